#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLatin1String>
#include <QMouseEvent>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include "GuiSeams.h"

// Hands a key to the shortcuts as the keyboard does; true when a shortcut took it. Qt's own,
// declared in none of its public headers.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(),
                                               bool autorep = false, ushort count = 1);

// Keeps the program's GUI seams as they are when it is made, and puts them back when it goes:
// a test answers the seams meanwhile.
class KeptGuiSeams {
public:
    KeptGuiSeams() : saved_(tav::gui::guiSeams()) {}
    ~KeptGuiSeams() { tav::gui::guiSeams() = saved_; }
    KeptGuiSeams(const KeptGuiSeams&) = delete;
    KeptGuiSeams& operator=(const KeptGuiSeams&) = delete;

private:
    tav::gui::GuiSeams saved_;
};

// Controls and windows found by their object names, as the windows' own code finds them.

// The child of `parent` named `name`; a failure of the test when there is none.
template <class W = QWidget>
W* control(const QObject& parent, const char* name) {
    auto* found = parent.findChild<W*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The window of its own named `name` (a window no other window owns), or null.
template <class W = QWidget>
W* openWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name)) return qobject_cast<W*>(window);
    return nullptr;
}

// The named controls of `window` that Tab reaches, in the order it reaches them.
inline QStringList tabOrder(QWidget& window) {
    QStringList order;
    for (QWidget* widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&window) &&
            !widget->objectName().isEmpty())
            order << widget->objectName();
    return order;
}

// Shows `window` as the active window, as a user's click would, so that the keyboard goes to it.
inline void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::processEvents();
}

// The user presses `key` while `widget` holds the focus: the key goes where the widget leaves it.
inline void pressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The user presses `key` with `modifiers` where the focus is, as the keyboard delivers it: the
// shortcuts first, then the focused control; the click that a button shows is over before it
// returns.
inline void pressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    const QString text =
        modifiers.testFlag(Qt::ControlModifier) ? QString() : QString(QChar(key).toLower());
    if (!qt_sendShortcutOverrideEvent(focus, 0, key, modifiers, text)) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(focus, &event);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(focus, &release);
    }
    for (int k = 0; k < 40; ++k) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// The user presses Alt and `key` where the focus is.
inline void pressAltKey(Qt::Key key) { pressKeys(key, Qt::AltModifier); }

// The user types `text` where `widget` leaves it, a key at a time.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The user double-clicks `widget` at `at` with the left button.
inline void doubleClick(QWidget* widget, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}
