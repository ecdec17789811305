#pragma once

#include <QObject>
#include <functional>

class QWidget;

// GotFocus and LostFocus as the program's handlers expect them: raised only when the focus moves between
// controls of the same window (Tab, back-tab, mouse, shortcut, or code giving the focus). A message box or
// another window taking the activation raises neither.
namespace FocusEvents {
void onGotFocus(QWidget* control, std::function<void()> handler);
void onLostFocus(QWidget* control, std::function<void()> handler);
} // namespace FocusEvents

// KeyDown: the handler receives the key code of the desktop platform (8 Backspace, 46 Delete, 9 Tab, ...)
// and the shift state; it runs before the control handles the key. Every key raises it except a Tab or
// back-tab that moves the focus; a key that has no code here comes with 0.
namespace KeyEvents {
int platformKeyCode(int qtKey);
void onKeyDown(QWidget* control, std::function<void(int keyCode, int shift)> handler);
} // namespace KeyEvents
