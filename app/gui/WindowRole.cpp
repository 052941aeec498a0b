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
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // The boxes of the splash's picture group its texts: as the toolkit's borders, which a
    // screen reader meets as frames of windows, they would be announced as windows with no name.
    if (className == QLatin1String("QFrame") && !widget->isWindow() &&
        widget->window()->windowType() == Qt::SplashScreen)
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className != QLatin1String("QWidget")) return nullptr;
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
