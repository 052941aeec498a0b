// The Reports menu as a user goes through it: the utilities window, offscreen, over the database
// in FOLDER, each item chosen in turn while the viewer still shows the one before (all eight in
// menu order unless items are named). Usage: viewer_menu_run FOLDER [ITEM...]. Ends with 1 when
// the program told the user anything (a database that is not there, say) or the viewer showed
// nothing.
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <cstdio>
#include <memory>

#include "GuiSeams.h"
#include "ProgramSettings.h"
#include "SettingsStore.h"
#include "UtilitiesWindow.h"

using namespace tav;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: viewer_menu_run FOLDER [ITEM...]\n");
        return 2;
    }
    // Settings of its own, and the definitions of the source tree as the program's folder.
    const QTemporaryDir settingsFolder;
    gui::programSettings().setStore(std::make_unique<core::SettingsStore>(
        settingsFolder.filePath(QStringLiteral("settings.ini")), QStringLiteral(TAV_RESOURCES)));
    QString folder = arguments.at(1);
    if (!folder.endsWith(u'/')) folder += u'/';
    gui::programOptions().DBPath = folder;
    int told = 0;
    gui::guiSeams().message = [&told](QWidget*, const QString& text, const QString&,
                                      QMessageBox::Icon) {
        ++told;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    };

    gui::UtilitiesWindow window;
    window.show();
    QStringList items = arguments.mid(2);
    if (items.isEmpty())
        items = {"miRptList",  "miRptRTCRR",   "miRptRTCRT",  "miRptRCCRR",
                 "miRptRCCRC", "miRptMetrics", "miRptOwnerR", "miRptOwnerO"};
    for (const QString& item : items) {
        auto* action = window.findChild<QAction*>(item);
        if (!action) {
            std::fprintf(stderr, "no menu item %s\n", qPrintable(item));
            return 1;
        }
        action->trigger();
        // What the user sees of it: the viewer painted once.
        QApplication::processEvents();
    }
    // The viewer is a window of its own.
    const QTextBrowser* viewer = nullptr;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (!viewer) viewer = top->findChild<QTextBrowser*>(QStringLiteral("viewer"));
    return told == 0 && viewer && !viewer->document()->isEmpty() ? 0 : 1;
}
