#include "WindowFit.h"

#include <QApplication>
#include <QHash>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "GuiSeams.h"

namespace tav::gui {

namespace {

// Small enough for a quarter of a laptop's screen, big enough for a few rows.
constexpr QSize kSmallestResultWindow(480, 260);

}  // namespace

void fitWindowToContents(QWidget* content) {
    if (content->layout()) content->layout()->activate();
    const QStyle* style = content->style();
    // When the rows do not all fit, the vertical bar takes its width from the columns.
    QSize size = content->sizeHint() +
                 QSize(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, content), 0);
    auto* sub = qobject_cast<QMdiSubWindow*>(content->parentWidget());
    if (!sub) {
        content->resize(size.expandedTo(kSmallestResultWindow));
        return;
    }
    // A maximised window fills the area, as the area's other windows do while one is maximised:
    // sized to its contents it would keep the maximised look and uncover the windows behind it.
    if (sub->isMaximized()) return;
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    size = (size + QSize(2 * border, titleBar + 2 * border)).expandedTo(kSmallestResultWindow);
    if (QMdiArea* area = sub->mdiArea()) {
        const QSize room = area->viewport()->size();
        size = size.boundedTo(room);
        // Kept inside the area, so that the window's right and bottom edges can be reached.
        sub->move(std::clamp(sub->x(), 0, std::max(0, room.width() - size.width())),
                  std::clamp(sub->y(), 0, std::max(0, room.height() - size.height())));
    }
    sub->resize(size);
}

QWidget* programMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("TVUtility") && window->isVisible())
            return window;
    return nullptr;
}

namespace {

// The place of `frame` moved as little as it takes to lie inside `room`; a frame larger than
// the room keeps its top left corner in it, so that the title bar can still be reached.
QPoint keptInside(QRect frame, const QRect& room) {
    if (room.isEmpty()) return frame.topLeft();
    frame.moveLeft(std::clamp(frame.left(), room.left(),
                              std::max(room.left(), room.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), room.top(),
                             std::max(room.top(), room.bottom() + 1 - frame.height())));
    return frame.topLeft();
}

// The frame the window system has drawn around `window`, which is on the screen; none before it
// shows. While the window manager takes the window over, the toolkit may read a frame of odd
// widths from a half-made window tree: only a window shown has its frame for sure.
QMargins drawnFrame(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->handle() || !handle->isExposed()) return {};
    const QMargins frame = handle->frameMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) return {};
    return frame;
}

// The frame that `window` has or will have: the one drawn around it, and before that the one
// drawn around another window of the program (the main window first), which the window system
// draws alike. A window without a frame has none.
QMargins frameOf(const QWidget* window) {
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    if (const QMargins own = drawnFrame(window); !own.isNull()) return own;
    QWidgetList others = QApplication::topLevelWidgets();
    if (QWidget* main = programMainWindow()) others.prepend(main);
    for (const QWidget* other : std::as_const(others)) {
        if (other == window || !other->isVisible() ||
            other->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        if (const QMargins drawn = drawnFrame(other); !drawn.isNull()) return drawn;
    }
    return {};
}

}  // namespace

namespace {

// The places (by their inside) that the program gave windows before they were shown. A window
// system may place a window of its own as it maps it, wherever its policy says (on another
// monitor, at its top left), before the user could have moved it: once the window is framed, it
// goes back to the place it was given. Kept on the window itself, forgotten then, or as the
// window hides.
constexpr char kPlaceGiven[] = "tavPlaceGiven";

}  // namespace

void placeOverMainWindow(QWidget* window) {
    const QWidget* main = programMainWindow();
    if (!main || main == window) return;
    const QMargins frame = frameOf(window);
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(main->geometry().marginsAdded(frameOf(main)).center());
    const QPoint place = keptInside(outer, guiSeams().screenRoom(main));
    // Placed by its inside: a window whose frame is not drawn yet would otherwise get its frame
    // drawn above and left of the place, its title bar off the screen.
    window->setGeometry(QRect(place + QPoint(frame.left(), frame.top()), window->size()));
    if (!window->isVisible()) window->setProperty(kPlaceGiven, window->geometry().topLeft());
}

namespace {

// The sizes past its screen that the program asked the window system to give each window shown,
// and then took back: the window system may still answer such a request late, after the size
// that replaced it. Forgotten as the window hides.
QHash<const QWindow*, QList<QSize>>& takenBackSizes() {
    static QHash<const QWindow*, QList<QSize>> sizes;
    return sizes;
}

void rememberTakenBack(const QWidget* window, QSize size) {
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->handle()) return;  // never asked of the window system
    QList<QSize>& sizes = takenBackSizes()[handle];
    if (!sizes.contains(size)) sizes.append(size);
}

// The room of every screen beside the one that holds `window`, and that one's: a window may lie
// across monitors.
QRect desktopRoom(const QWidget* window, const QRect& room) {
    QRect desktop = room;
    if (const QScreen* screen = window->screen())
        for (const QScreen* sibling : screen->virtualSiblings())
            desktop |= sibling->availableGeometry();
    return desktop;
}

}  // namespace

void keepOnScreen(QWidget* window, QSize wanted) {
    const QRect inside = window->geometry();
    if (!wanted.isValid()) wanted = inside.size();
    const QRect room = guiSeams().screenRoom(window);
    if (window->isMaximized() || window->isFullScreen() || room.isEmpty()) {
        if (wanted != inside.size()) window->resize(wanted);
        return;
    }
    // The frame that the window system draws around the window takes room too.
    const QMargins frame = frameOf(window);
    const QSize most = room.size().shrunkBy(frame);
    QSize size = wanted;
    if (size.width() > most.width() || size.height() > most.height()) {
        size = size.boundedTo(most).expandedTo(window->minimumSize());
        if (size != inside.size()) rememberTakenBack(window, inside.size());
        if (size != wanted) rememberTakenBack(window, wanted);
    }
    // A window that was never placed is placed by the window system, which keeps it on the
    // screen; one placed by the program or shown already is kept there here.
    QPoint place = inside.topLeft();
    const QWindow* handle = window->windowHandle();
    if (window->testAttribute(Qt::WA_Moved) || (handle && handle->isExposed())) {
        const QPoint offset(frame.left(), frame.top());
        place = keptInside(QRect(inside.topLeft() - offset, size.grownBy(frame)), room) + offset;
    }
    // The size and the place in one request: the window system, answering a size past the
    // screen and then a place apart, may take the size of the second and leave the place.
    if (place != inside.topLeft())
        window->setGeometry(QRect(place, size));
    else if (size != inside.size())
        window->resize(size);
}

namespace {

// The window of its own that `handle` shows, or null.
QWidget* windowShownBy(const QWindow* handle) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowHandle() == handle) return window;
    return nullptr;
}

bool keptOnScreen(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
           type != Qt::SplashScreen && type != Qt::Desktop;
}

// Keeps each window of its own on its screen as it is shown: one made for a larger screen, or
// placed past the edge, is brought within the room the screen leaves for windows. It is fitted
// once it has taken its place (a dialog centres itself over its owner as it is shown, perhaps on
// another screen), and again once the window system has drawn its frame, whose size is known
// only then: the first fit could only guess it.
class ScreenKeeper : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (auto* handle = qobject_cast<QWindow*>(watched)) shown(handle);
                break;
            case QEvent::Expose:
            case QEvent::Move:
                if (auto* handle = qobject_cast<QWindow*>(watched);
                    handle && framing_.contains(handle))
                    framed(handle);
                break;
            case QEvent::Resize:
                if (auto* handle = qobject_cast<QWindow*>(watched)) {
                    if (framing_.contains(handle))
                        framed(handle);
                    else
                        resized(handle);
                }
                break;
            case QEvent::Hide:
                if (auto* handle = qobject_cast<QWindow*>(watched)) {
                    framing_.remove(handle);
                    takenBackSizes().remove(handle);
                    if (QWidget* window = windowShownBy(handle))
                        window->setProperty(kPlaceGiven, QVariant());
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The window shows `handle` after its widget's own show handling, just before the window
    // system gets it.
    void shown(QWindow* handle) {
        QWidget* window = windowShownBy(handle);
        if (!window || !keptOnScreen(window)) return;
        keepOnScreen(window);
        if (!drawnFrame(window).isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
            return;
        if (!watched_.contains(handle)) {
            watched_.insert(handle);
            connect(handle, &QObject::destroyed, this, [this, handle] {
                framing_.remove(handle);
                watched_.remove(handle);
                takenBackSizes().remove(handle);
            });
        }
        framing_.insert(handle);
        // A window system that draws no frame never tells one: the wait ends.
        QTimer::singleShot(kFrameWait, handle, [this, handle] { framing_.remove(handle); });
    }

    // Called as the window system places or shows `handle`, until its frame is known.
    void framed(QWindow* handle) {
        QWidget* window = windowShownBy(handle);
        if (!window) return;
        if (drawnFrame(window).isNull()) return;
        framing_.remove(handle);
        if (const QVariant given = window->property(kPlaceGiven); given.isValid()) {
            window->setProperty(kPlaceGiven, QVariant());
            if (window->geometry().topLeft() != given.toPoint())
                window->setGeometry(QRect(given.toPoint(), window->size()));
        }
        keepOnScreen(window);
    }

    // Called as `handle`, shown and framed, takes a new size. The window system may answer a
    // window's requests late and out of turn: a window that grew past its screen and was brought
    // back can be given the larger size after it. Such a window is kept on its screen again, and
    // so is one larger than all the screens together. Any other size is the user's and stands,
    // one stretched across two monitors too, and so does a window's place (the user may move it
    // half off the screen).
    void resized(QWindow* handle) {
        if (!handle->isExposed()) return;
        QWidget* window = windowShownBy(handle);
        if (!window || !keptOnScreen(window)) return;
        const QSize size = handle->size();
        const QRect room = guiSeams().screenRoom(window);
        const QSize desktop = desktopRoom(window, room).size().shrunkBy(frameOf(window));
        const bool pastDesktop = size.width() > desktop.width() || size.height() > desktop.height();
        if (!pastDesktop && !takenBackSizes().value(handle).contains(size)) return;
        // Once the window has taken the size, as it hears of it after this keeper.
        QMetaObject::invokeMethod(
            window, [window] { keepOnScreen(window); }, Qt::QueuedConnection);
    }

    // How long a window shown waits for its frame.
    static constexpr std::chrono::seconds kFrameWait{10};
    QSet<QWindow*> framing_;  // windows shown whose frame is not drawn yet
    QSet<QWindow*> watched_;  // windows whose end this keeper hears of
};

}  // namespace

void keepWindowsOnScreen() {
    static ScreenKeeper* keeper = nullptr;
    if (keeper || !qApp) return;
    keeper = new ScreenKeeper;
    keeper->setParent(qApp);
    qApp->installEventFilter(keeper);
}

}  // namespace tav::gui
