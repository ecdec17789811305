#include "platform/ui/help_context.h"

#include <QObject>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kProperty = "numoraHelpContextId";
}

namespace HelpContext {

void set(QObject* object, int contextId) {
    object->setProperty(kProperty, contextId);
}

int get(const QObject* object) {
    if (!object)
        return 0;
    const QVariant value = object->property(kProperty);
    return value.isValid() ? value.toInt() : 0;
}

int forWidget(const QObject* widget) {
    for (const QObject* o = widget; o; o = o->parent()) {
        if (const int id = get(o))
            return id;
        // The walk ends at the widget's window: a dialog does not borrow its owner's context.
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return 0;
}

} // namespace HelpContext
