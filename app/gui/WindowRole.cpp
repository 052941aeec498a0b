#include "WindowRole.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace tav::gui {

namespace {

// Asked for each class of an object, from its own up to QObject, before the toolkit's own
// answer for that class: dialogs, main windows and the rest are answered by their own classes
// before QWidget is reached, so only plain widgets come here.
QAccessibleInterface* plainWindow(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow()) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void announceAsWindow() {
    static const bool installed = [] {
        QAccessible::installFactory(plainWindow);
        return true;
    }();
    (void)installed;
}

}  // namespace tav::gui
