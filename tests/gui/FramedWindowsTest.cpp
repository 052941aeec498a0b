// The windows under a real display server and window manager, which draw a frame around each
// window: tests/framed-windows.sh starts them at several screen sizes, and on two monitors of
// different sizes, and runs these tests there. Elsewhere (offscreen) they are skipped.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWindow>
#include <functional>

#include "AboutDialog.h"
#include "DocxDocument.h"
#include "GuiTestSupport.h"
#include "HelpWindow.h"
#include "LogonDialog.h"
#include "LogonPrompt.h"
#include "ProgramSettings.h"
#include "ReportViewerWindow.h"
#include "SettingsStore.h"
#include "SplashWindow.h"
#include "StatusWindow.h"
#include "UpdateNoticeDialog.h"
#include "UtilitiesWindow.h"
#include "ViewerReport.h"
#include "WindowFit.h"

using namespace tav::core;
using namespace tav::gui;

namespace {

// Turns of the event loop, `milliseconds` long in all.
void settle(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// A window that the window manager draws a frame around.
bool framed(const QWidget& window) {
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint) &&
           window.windowType() != Qt::SplashScreen;
}

// Waits until the window manager has framed `window` and shown it, and the program has had its
// turn to fit it.
void waitForFrame(const QWidget& window) {
    for (int waited = 0; waited < 5000; waited += 10) {
        const QWindow* handle = window.windowHandle();
        if (handle && handle->isExposed() && (!framed(window) || !handle->frameMargins().isNull()))
            break;
        QApplication::processEvents();
        QThread::msleep(10);
    }
    settle(150);
}

// The smallest screen that shows the centre of `frame` (a display of two monitors may also have
// a screen that spans both), or the primary one.
QScreen* screenAt(const QRect& frame) {
    QScreen* at = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(frame.center()) &&
            (!at || screen->geometry().width() < at->geometry().width()))
            at = screen;
    return at ? at : QGuiApplication::primaryScreen();
}

QString text(const QRect& r) {
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x() < 0 ? "" : "+")
        .arg(r.x())
        .arg(r.y() < 0 ? "" : "+")
        .arg(r.y());
}

// What of `window` lies off its screen: its frame, and the buttons and status bar that show
// outside a scrolled area (those inside one are reached by scrolling it).
QStringList offScreenNow(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect room = screenAt(frame)->availableGeometry();
    QStringList off;
    if (framed(window) && window.windowHandle() && window.windowHandle()->frameMargins().isNull())
        off << QStringLiteral("no frame drawn");
    if (!room.contains(frame))
        off << QStringLiteral("frame %1 on a screen of %2").arg(text(frame), text(room));
    QList<QWidget*> parts;
    for (QWidget* button : window.findChildren<QAbstractButton*>()) parts << button;
    for (QWidget* bar : window.findChildren<QStatusBar*>()) parts << bar;
    for (QWidget* part : std::as_const(parts)) {
        if (!part->isVisible() || part->window() != &window) continue;
        bool scrolled = false;
        for (QWidget* w = part->parentWidget(); w && w != &window; w = w->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
                area && area->viewport() == w)
                scrolled = true;
        const QRect shown(part->mapToGlobal(QPoint()), part->size());
        if (!scrolled && !room.contains(shown))
            off << QStringLiteral("%1 %2 (%3)")
                       .arg(part->objectName(), text(shown), part->metaObject()->className());
    }
    return off;
}

// What of `window` still lies off its screen once the program and the window manager have had
// their turns: a loaded machine may take longer than a frame's drawing to bring them about.
QStringList offScreen(const QWidget& window) {
    QStringList off = offScreenNow(window);
    for (int waited = 0; !off.isEmpty() && waited < 3000; waited += 10) {
        QApplication::processEvents();
        QThread::msleep(10);
        off = offScreenNow(window);
    }
    return off;
}

class FramedWindows : public testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            !qEnvironmentVariableIsSet("TAV_FRAMED_DISPLAY"))
            GTEST_SKIP() << "needs a display with a window manager: tests/framed-windows.sh";
        ASSERT_TRUE(dir.isValid());
        guiSeams().message = [this](QWidget*, const QString& text, const QString&,
                                    QMessageBox::Icon) { messages << text; };
        guiSeams().printerFonts = [] {
            return std::optional<QStringList>(QStringList{QStringLiteral("Arial")});
        };
        programSettings().setStore(std::make_unique<SettingsStore>(
            dir.filePath(QStringLiteral("Tavrin.conf")), dir.path()));
        programOptions().DBPath = dir.path() + u'/';
        programOptions().TVDPath = dir.path() + u'/';
    }

    // The screens of the display, the smallest first.
    static QList<QScreen*> screensBySize() {
        QList<QScreen*> screens = QGuiApplication::screens();
        std::sort(screens.begin(), screens.end(), [](const QScreen* a, const QScreen* b) {
            return a->geometry().width() * a->geometry().height() <
                   b->geometry().width() * b->geometry().height();
        });
        return screens;
    }

    // Shows the main window over the top left of `screen`, as the window manager frames it.
    void showMain(UtilitiesWindow& main, const QScreen* screen) {
        main.move(screen->availableGeometry().topLeft());
        main.show();
        main.activateWindow();
        waitForFrame(main);
    }

    // Opens the window `name` by the main window's menu item `item`, as the window manager frames
    // it; null where it did not open.
    static QWidget* openByMenu(UtilitiesWindow& main, const char* item, const char* name) {
        QAction* action = main.findChild<QAction*>(QLatin1String(item));
        if (!action) return nullptr;
        action->trigger();
        QWidget* window = openWindow(name);
        if (window) waitForFrame(*window);
        return window;
    }

    const KeptGuiSeams seams_;
    const ProgramSettings::Scope settings_;
    QTemporaryDir dir;
    QStringList messages;
};

// Each window of the program lies on the screen it opens on, frame, buttons and status bar, on
// the smallest screen of the display: the main window and the windows that open over it.
TEST_F(FramedWindows, EveryWindowLiesOnItsScreen) {
    QScreen* screen = screensBySize().first();
    SCOPED_TRACE(text(screen->geometry()).toStdString());
    UtilitiesWindow main;
    showMain(main, screen);
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");

    StatusWindow status(&main);
    QString statusText = QStringLiteral("Creating database");
    LogonPrompt prompt;
    LogonDialog logon(prompt, &main);
    AboutDialog about(&main);
    UpdateNoticeDialog notice(&main);
    HelpWindow help;
    ReportViewerWindow viewer;
    SplashWindow splash;
    const auto menuItem = [&main](const char* name) {
        return [&main, name] {
            QAction* action = main.findChild<QAction*>(QLatin1String(name));
            ASSERT_NE(action, nullptr) << name;
            action->trigger();
        };
    };
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"TV020", menuItem("miFSettings")},
        {"TVTemplates", menuItem("miFTemplates")},
        {"TVRptOwner", menuItem("miFRptOwners")},
        {"TVMessage", [&] { status.updateStatus(true, statusText); }},
        {"LogonDialog", [&] { logon.show(); }},
        {"TVAbout", [&] { about.show(); }},
        {"UpdateNotice", [&] { notice.show(); }},
        {"HelpWindow",
         [&] {
             help.showPage(QUrl::fromLocalFile(QStringLiteral(TAV_RESOURCES) +
                                               QStringLiteral("/help/index.html")));
         }},
        {"TVReportViewer",
         [&] {
             viewer.showReport({QStringLiteral("Report List"),
                                {QStringLiteral("Report")},
                                {{QStringLiteral("a.rpt")}},
                                -1,
                                {}});
         }},
        {"TVSplash", [&] { splash.show(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        QApplication::processEvents();
        QWidget* opened = QApplication::activeWindow();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &main && window->isVisible() && window->windowType() != Qt::Popup &&
                window->windowType() != Qt::ToolTip)
                opened = window;
        ASSERT_NE(opened, nullptr);
        waitForFrame(*opened);
        EXPECT_EQ(offScreen(*opened).join(QStringLiteral("; ")).toStdString(), "")
            << opened->objectName().toStdString();
        opened->hide();
        QApplication::processEvents();
    }
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");
}

// The Templates window grows as a flow opens, past the height of a small screen: it stays on the
// screen it opened on, its form scrolled, its buttons and the control that takes the focus in view,
// in each flow the keyboard opens and after each is cancelled.
TEST_F(FramedWindows, TheTemplatesWindowLiesOnItsScreenWithAFlowOpen) {
    QScreen* screen = screensBySize().first();
    SCOPED_TRACE(text(screen->geometry()).toStdString());
    // A profile to modify and to copy.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Templates")));
    QFile config(dir.filePath(QStringLiteral("Templates/template_config.xml")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(
        "<tavrin_templates><tavrin_template name=\"Corporate\"><path>Corp.dotx</path>"
        "<normalStyle>Normal</normalStyle><tocStyle>TOC 1</tocStyle><heading1Style>Heading 1"
        "</heading1Style><heading2Style>Heading 2</heading2Style><heading3Style>Heading 3"
        "</heading3Style><tableStyle>Table Grid</tableStyle></tavrin_template>"
        "</tavrin_templates>");
    config.close();
    ASSERT_TRUE(tvdocx::Document().save(dir.filePath(QStringLiteral("Templates/Corp.dotx"))));
    UtilitiesWindow main;
    showMain(main, screen);
    QWidget* window = openByMenu(main, "miFTemplates", "TVTemplates");
    ASSERT_NE(window, nullptr);
    // It opens over the main window, on its monitor (with two, the smaller one, on the right).
    QScreen* opened = screenAt(window->frameGeometry());
    EXPECT_EQ(opened, screenAt(main.frameGeometry()))
        << text(window->frameGeometry()).toStdString();
    EXPECT_TRUE(main.frameGeometry().contains(window->frameGeometry().center()))
        << text(window->frameGeometry()).toStdString();
    const auto press = [window](const char* name) {
        auto* button = control<QAbstractButton>(*window, name);
        button->setFocus(Qt::TabFocusReason);
        pressKey(button, Qt::Key_Space);
        settle(400);
    };
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(screenAt(window->frameGeometry()), opened);
        EXPECT_EQ(offScreen(*window).join(QStringLiteral("; ")).toStdString(), "");
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Shown on the screen, and not scrolled out of view.
        const QRect shown(focus->mapToGlobal(QPoint()), focus->size());
        QRect seen = opened->availableGeometry();
        for (const QWidget* w = focus->parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
                area && area->viewport() == w)
                seen &= QRect(w->mapToGlobal(QPoint()), w->size());
        EXPECT_TRUE(seen.contains(shown))
            << focus->objectName().toStdString() << " " << text(shown).toStdString();
    };
    check("opened");
    for (const char* flow : {"cmdModify", "cmdCopyTemplate", "cmdNewTemplate"}) {
        SCOPED_TRACE(flow);
        press(flow);
        check("flow open");
        press("cmdCancel");
        check("cancelled");
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    window->close();
}

// The window system may answer late, with a size the program asked for and took back as it kept
// the window on its screen: the window is brought back again. So is a window larger than all the
// screens together. Sizes the user gives stand (see below).
TEST_F(FramedWindows, ASizeTakenBackOrLargerThanAllTheScreensIsBroughtBack) {
    QScreen* screen = screensBySize().first();
    SCOPED_TRACE(text(screen->geometry()).toStdString());
    UtilitiesWindow main;
    showMain(main, screen);
    const QRect room = screenAt(main.frameGeometry())->availableGeometry();
    const QSize past(main.width(), room.height() + 120);
    main.resize(past);
    keepOnScreen(&main);
    settle(200);
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");
    main.windowHandle()->resize(past);  // the late answer
    settle(200);
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");

    const QSize smaller = (main.size() - QSize(40, 40)).expandedTo(main.minimumSizeHint());
    main.windowHandle()->resize(smaller);
    settle(200);
    EXPECT_EQ(main.size(), smaller);
    QRect desktop;
    for (const QScreen* each : QGuiApplication::screens()) desktop |= each->availableGeometry();
    main.windowHandle()->resize(main.width(), desktop.height() + 200);
    settle(200);
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");
}

// A window the user made smaller keeps its size when it opens again, whole on its screen.
TEST_F(FramedWindows, AWindowTheUserMadeSmallerKeepsItsSizeWhenItOpensAgain) {
    UtilitiesWindow main;
    showMain(main, screensBySize().first());
    const QSize smaller = (main.size() - QSize(60, 40)).expandedTo(main.minimumSizeHint());
    main.windowHandle()->resize(smaller);
    settle(200);
    EXPECT_EQ(main.size(), smaller);
    main.hide();
    main.show();
    waitForFrame(main);
    EXPECT_EQ(main.size(), smaller);
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");
}

// A window the user moved half off the screen stays there while it is open; it opens whole on the
// screen again, so that a window left out of reach comes back.
TEST_F(FramedWindows, AWindowMovedHalfOffTheScreenStaysThereWhileOpenAndOpensWholeAgain) {
    QScreen* screen = screensBySize().first();
    const QRect room = screen->availableGeometry();
    UtilitiesWindow main;
    showMain(main, screen);
    main.move(room.right() - main.frameGeometry().width() / 2, main.y());
    settle(300);
    const QPoint halfOff = main.pos();
    EXPECT_GT(main.frameGeometry().right(), room.right());
    settle(500);
    EXPECT_EQ(main.pos(), halfOff);
    main.hide();
    main.show();
    waitForFrame(main);
    EXPECT_NE(main.pos(), halfOff);
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");
}

// Maximised, the window is the window manager's to place: it may draw the frame's border past the
// screen's edge, but what the window shows lies on the screen, its status bar too.
TEST_F(FramedWindows, AMaximisedWindowShowsItsStatusBarOnTheScreen) {
    QScreen* screen = screensBySize().first();
    const QRect room = screen->availableGeometry();
    UtilitiesWindow main;
    showMain(main, screen);
    main.showMaximized();
    waitForFrame(main);
    settle(300);
    EXPECT_TRUE(main.isMaximized());
    EXPECT_TRUE(room.contains(main.geometry())) << text(main.geometry()).toStdString();
    const QStatusBar* bar = main.statusBar();
    EXPECT_TRUE(room.contains(QRect(bar->mapToGlobal(QPoint()), bar->size())));
    EXPECT_GT(main.frameGeometry().width(), room.width() - 10);
}

// With two monitors, the user stretches the main window with the mouse across both (Alt and the
// right button, the window manager's way to resize): the size the user gave stands, while the
// mouse is held and after it is let go.
TEST_F(FramedWindows, AWindowTheUserStretchesAcrossTwoMonitorsKeepsItsSize) {
    QList<QScreen*> screens = screensBySize();
    if (screens.size() < 2) GTEST_SKIP() << "one monitor";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        GTEST_SKIP() << "xdotool is missing: it moves the mouse as the user does (apt-get install "
                        "xdotool)";
    // The larger monitor on the left, at the display's origin; the other beside it.
    QScreen* left = nullptr;
    for (QScreen* screen : screens)
        if (screen->geometry().topLeft() == QPoint(0, 0) && screen != screens.last()) left = screen;
    ASSERT_NE(left, nullptr);
    const QRect room = left->availableGeometry();
    UtilitiesWindow main;
    showMain(main, left);
    main.setGeometry(QRect(room.topLeft() + QPoint(50, 60), QSize(room.width() - 124, 500)));
    settle(500);
    const QRect before = main.geometry();
    ASSERT_TRUE(room.contains(main.frameGeometry())) << text(main.frameGeometry()).toStdString();
    const auto run = [&xdotool](const QStringList& arguments) {
        ASSERT_EQ(QProcess::execute(xdotool, arguments), 0) << arguments.join(u' ').toStdString();
    };
    // Grabbed near the right edge, half way down: the right edge follows the mouse.
    const QPoint grab(main.frameGeometry().right() - 20, main.frameGeometry().center().y());
    const int stretch = 500;
    run({"mousemove", QString::number(grab.x()), QString::number(grab.y())});
    run({"keydown", "alt", "mousedown", "3"});
    for (int step = 1; step <= 5; ++step) {
        run({"mousemove", QString::number(grab.x() + stretch * step / 5),
             QString::number(grab.y())});
        settle(150);
    }
    settle(300);
    const QSize held = main.size();
    run({"mouseup", "3", "keyup", "alt"});
    settle(800);
    SCOPED_TRACE(text(main.frameGeometry()).toStdString());
    EXPECT_GT(main.frameGeometry().right(), room.right() + stretch / 2);
    EXPECT_GE(main.width(), before.width() + stretch - 20);
    EXPECT_EQ(main.size(), held);
    EXPECT_EQ(main.geometry().topLeft(), before.topLeft());
    settle(500);
    EXPECT_EQ(main.size(), held);
}

// The settings form on any screen: its form scrolls where the screen is short, and Save, Reset
// and Exit lie below it, on the screen, however far the form is scrolled.
TEST_F(FramedWindows, TheSettingsButtonsStayInViewBelowTheScrollingForm) {
    QScreen* screen = screensBySize().first();
    SCOPED_TRACE(text(screen->geometry()).toStdString());
    UtilitiesWindow main;
    showMain(main, screen);
    QWidget* form = openByMenu(main, "miFSettings", "TV020");
    ASSERT_NE(form, nullptr);
    auto* scroll = form->findChild<QAbstractScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QRect room = screenAt(form->frameGeometry())->availableGeometry();
    for (const int scrolled : {0, 1}) {
        SCOPED_TRACE(scrolled ? "scrolled to the end" : "at the top");
        if (scrolled) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            settle(100);
        }
        for (const char* name : {"cmdSave", "cmdReset", "cmdExit"}) {
            auto* button = control<QAbstractButton>(*form, name);
            EXPECT_FALSE(scroll->isAncestorOf(button)) << name;
            const QRect shown(button->mapToGlobal(QPoint()), button->size());
            EXPECT_TRUE(button->isVisible()) << name;
            EXPECT_TRUE(room.contains(shown)) << name << " " << text(shown).toStdString();
            EXPECT_TRUE(form->geometry().contains(shown))
                << name << " " << text(shown).toStdString();
        }
    }
    EXPECT_EQ(offScreen(*form).join(QStringLiteral("; ")).toStdString(), "");
    form->close();
}

// With two monitors of different sizes, a window opened over the main window on the smaller one
// is fitted to that one, where it lands, not to the larger one.
TEST_F(FramedWindows, AWindowIsFittedToTheMonitorItOpensOn) {
    const QList<QScreen*> screens = screensBySize();
    if (screens.size() < 2) GTEST_SKIP() << "one monitor";
    UtilitiesWindow main;
    showMain(main, screens.first());
    ASSERT_EQ(screenAt(main.frameGeometry()), screens.first());
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");
    QWidget* form = openByMenu(main, "miFSettings", "TV020");
    ASSERT_NE(form, nullptr);
    // The window manager may place the window before the program moves it over the main window.
    for (int waited = 0; screenAt(form->frameGeometry()) != screens.first() && waited < 3000;
         waited += 10)
        settle(10);
    EXPECT_EQ(screenAt(form->frameGeometry()), screens.first())
        << text(form->frameGeometry()).toStdString();
    EXPECT_EQ(offScreen(*form).join(QStringLiteral("; ")).toStdString(), "");
}

}  // namespace
