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
#include <QScreen>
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
    QAction* templates = main.findChild<QAction*>(QStringLiteral("miFTemplates"));
    ASSERT_NE(templates, nullptr);
    templates->trigger();
    QWidget* window = openWindow("TVTemplates");
    ASSERT_NE(window, nullptr);
    waitForFrame(*window);
    // The window manager places it, on the screen of the main window or another.
    QScreen* opened = screenAt(window->frameGeometry());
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

// The window system may give a window a size the program asked for before it brought the window
// back on its screen, as it answers late: the window is brought back again. A size that fits the
// screen, the user's, stands.
TEST_F(FramedWindows, AWindowGivenASizePastItsScreenLateIsBroughtBack) {
    QScreen* screen = screensBySize().first();
    SCOPED_TRACE(text(screen->geometry()).toStdString());
    UtilitiesWindow main;
    showMain(main, screen);
    const QSize smaller = (main.size() - QSize(40, 40)).expandedTo(main.minimumSizeHint());
    main.windowHandle()->resize(smaller);
    settle(200);
    EXPECT_EQ(main.size(), smaller);
    const QRect room = screenAt(main.frameGeometry())->availableGeometry();
    main.windowHandle()->resize(main.width(), room.height() + 200);
    settle(200);
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");
}

// The neighbours of a window fitted as it opens: a window the user made smaller keeps its size
// when it opens again; one the user moved half off the screen stays there while it is open and
// opens whole again; a maximised one fills the screen, with its status bar.
TEST_F(FramedWindows, WhatTheUserDidToAWindowStands) {
    QScreen* screen = screensBySize().first();
    const QRect room = screen->availableGeometry();
    UtilitiesWindow main;
    showMain(main, screen);

    const QSize smaller = (main.size() - QSize(60, 40)).expandedTo(main.minimumSizeHint());
    main.resize(smaller);
    settle(200);
    main.hide();
    main.show();
    waitForFrame(main);
    EXPECT_EQ(main.size(), smaller);
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");

    main.move(room.right() - main.frameGeometry().width() / 2, main.y());
    settle(300);
    const QPoint halfOff = main.pos();
    EXPECT_GT(main.frameGeometry().right(), room.right());
    main.hide();
    main.show();
    waitForFrame(main);
    EXPECT_NE(main.pos(), halfOff);
    EXPECT_EQ(offScreen(main).join(QStringLiteral("; ")).toStdString(), "");

    // Maximised, the window is the window manager's to place: it may draw the frame's border
    // past the screen's edge, but what the window shows lies on the screen.
    main.showMaximized();
    waitForFrame(main);
    settle(300);
    EXPECT_TRUE(main.isMaximized());
    EXPECT_TRUE(room.contains(main.geometry())) << text(main.geometry()).toStdString();
    const QStatusBar* bar = main.statusBar();
    EXPECT_TRUE(room.contains(QRect(bar->mapToGlobal(QPoint()), bar->size())));
    EXPECT_GT(main.frameGeometry().width(), room.width() - 10);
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
    QAction* settings = main.findChild<QAction*>(QStringLiteral("miFSettings"));
    ASSERT_NE(settings, nullptr);
    settings->trigger();
    QWidget* form = openWindow("TV020");
    ASSERT_NE(form, nullptr);
    waitForFrame(*form);
    // The window manager may place the window before the program moves it over the main window.
    for (int waited = 0; screenAt(form->frameGeometry()) != screens.first() && waited < 3000;
         waited += 10)
        settle(10);
    EXPECT_EQ(screenAt(form->frameGeometry()), screens.first())
        << text(form->frameGeometry()).toStdString();
    EXPECT_EQ(offScreen(*form).join(QStringLiteral("; ")).toStdString(), "");
}

}  // namespace
