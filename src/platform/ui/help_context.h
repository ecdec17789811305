#pragma once

class QObject;

// The help context number carried by a window, control or menu entry (F1 opens it).
namespace HelpContext {
void set(QObject* object, int contextId);
int get(const QObject* object); // 0 when none is set
// The context of a widget, walking up to its window when the widget has none.
int forWidget(const QObject* widget);
} // namespace HelpContext
