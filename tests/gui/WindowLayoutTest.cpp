/*
 * Drives the program's windows under Qt and checks their layout: texts that neither overlap nor
 * are cut short, forms that scroll only downwards, windows that fit the screen's available room
 * with their buttons in reach, accessibility roles, and help links that resolve. Two helpers scan
 * a parent's visible labels and line edits for overlapping rectangles or too little room, and the
 * tests call them after processing events so that layouts have settled. The fixture points the
 * program's paths at a temporary folder and records every message text in `messages`, so a test
 * can require that no message was raised. The screen-size test reruns the whole-screen test in a
 * child process of this same executable, on an offscreen screen of a set size, and that test
 * confirms the size through TAV_SCREEN_SIZE.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

#include "AboutDialog.h"
#include "DocxDocument.h"
#include "ExtractDriver.h"
#include "ExtractOptions.h"
#include "ExtractResultsWindow.h"
#include "GuiSeams.h"
#include "GuiTestSupport.h"
#include "HelpWindow.h"
#include "MiningSettingsWindow.h"
#include "ProgramSettings.h"
#include "ReportOwnersWindow.h"
#include "ReportViewerWindow.h"
#include "ResultGridWindow.h"
#include "SettingsStore.h"
#include "SplashWindow.h"
#include "StatusWindow.h"
#include "TemplatesWindow.h"
#include "UtilitiesWindow.h"

using namespace tav::core;
using namespace tav::doctext;
using namespace tav::utilities;
using namespace tav::extract;
using namespace tav::gui;

namespace {

// Widgets of `parent` that are shown and hold text, and whose places overlap.
QStringList overlappingTexts(const QWidget& parent) {
    // Only visible labels and line edits are gathered, so children of hidden tabs or steps take no
    // part in the comparison.
    QList<const QWidget*> shown;
    for (const QWidget* w : parent.findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w)))
            shown << w;
    QStringList overlaps;
    // Each unordered pair is compared once because j starts past i; for three widgets the pairs
    // are (0,1), (0,2) and (1,2).
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            // Both rectangles are mapped into the parent's coordinates, because a widget's own
            // geometry is relative to its immediate parent and widgets in different nested layouts
            // would not otherwise compare.
            const QRect a(shown[i]->mapTo(&parent, QPoint()), shown[i]->size());
            const QRect b(shown[j]->mapTo(&parent, QPoint()), shown[j]->size());
            // QRect::intersects is false for rectangles that only touch: one at x 0 with width 100
            // ends at x 99, so a neighbour starting at x 100 does not count as an overlap.
            if (a.intersects(b))
                overlaps << shown[i]->objectName() + QStringLiteral(" over ") +
                                shown[j]->objectName();
        }
    // An empty list means no overlap; the object names in each entry let a failure message point
    // at the pair.
    return overlaps;
}

// Wrapped labels cut short: shown lower than their text needs at their width.
QStringList clippedLabels(const QWidget& parent) {
    QStringList clipped;
    for (const QLabel* label : parent.findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        // A wrapped label needs heightForWidth at its current width, which may be several lines;
        // an unwrapped one needs only its size hint's height.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        // An unwrapped label also fails when it is narrower than its minimum size hint, since its
        // text cannot move onto another line.
        if (label->height() < needed ||
            (!label->wordWrap() && label->width() < label->minimumSizeHint().width()))
            clipped << label->objectName() + u':' + label->text();
    }
    return clipped;
}

// Each test gets a fresh temporary folder as its database and TVD path, and the texts of any
// messages the program raises.
class WindowLayout : public testing::Test {
protected:
    void SetUp() override {
        // Stops the test before any option is set if the temporary folder could not be made.
        ASSERT_TRUE(dir.isValid());
        programOptions().DBPath = dir.path() + u'/';
        programOptions().TVDPath = dir.path() + u'/';
        // Only the TVD file is written and the database is not updated; the tests that need the
        // database set UpdateDB back to 1 themselves.
        programOptions().CreateTVDFile = 1;
        programOptions().CreateWordDocument = 0;
        programOptions().UpdateDB = 0;
        // The message seam only appends the text, so tests can assert that `messages` stays empty
        // and print it when it is not.
        guiSeams().message = [this](QWidget*, const QString& text, const QString&,
                                    QMessageBox::Icon) { messages << text; };
    }

    // Held as members so they exist for the whole test; members are destroyed in reverse order, so
    // messages and dir go before these two.
    const KeptGuiSeams seams_;
    const ProgramSettings::Scope settings_;
    // Removed together with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    QStringList messages;
};

// The settings form is checked on each tab at its own size, with a long font name, a long path
// with spaces and both heading flags set.
TEST_F(WindowLayout, TheSettingsFormFitsItsOwnSizeOnBothTabs) {
    // On a screen with room for its own size.
    guiSeams().screenRoom = [](const QWidget*) { return QRect(0, 0, 1024, 768); };
    // A long printer font name puts pressure on the width of the font boxes.
    guiSeams().printerFonts = [] {
        return std::optional<QStringList>({"DejaVu Sans Condensed Bold Oblique", "Arial"});
    };
    programSettings().setStore(
        std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("Tavrin.conf")), dir.path()));
    programOptions().DocPath = QStringLiteral("/home/someone/Tavrin app/Output/");
    programOptions().ReportOwner = QStringLiteral("Unassigned Owner");
    // Both flags are set to -1 before the form is built; the heading style box is then measured
    // against "Bold Italic" below.
    programOptions().HeadingFont.Bold = -1;
    programOptions().HeadingFont.Italic = -1;
    MiningSettingsWindow form;
    form.show();
    auto* scroll = form.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // Each tab is checked only after it has been made current and events processed, so its layout
    // has run.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tab);
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        // The form must keep 611x658 on every tab; the 1024x768 room leaves space for it.
        EXPECT_EQ(form.size(), QSize(611, 658));
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        // The panel's minimum width must fit the viewport, which is checked directly as well as
        // through the scroll bar's visibility.
        EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
        EXPECT_TRUE(overlappingTexts(*tabs->currentWidget()).isEmpty())
            << overlappingTexts(*tabs->currentWidget()).join(u'\n').toStdString();
        EXPECT_TRUE(clippedLabels(*tabs->currentWidget()).isEmpty())
            << clippedLabels(*tabs->currentWidget()).join(u'\n').toStdString();
    }
    // Each combo and path box shows its whole text.
    const QString folder = programOptions().DocPath;
    // Each pair names a box and the text it must show in full.
    const std::pair<const char*, QString> boxes[] = {
        {"txtTVDOutputPath", folder},
        {"txtWordDocOutputPath", folder},
        {"txtDBOutputPath", folder},
        {"cmbGeneralRptOwners", QStringLiteral("Unassigned Owner")},
        {"cboHeadingStyle", QStringLiteral("Bold Italic")},
        {"cboSectionColor", QStringLiteral("Yellow")},
        {"cboTemplate", QStringLiteral("Classic Blue")},
    };
    for (const auto& [name, text] : boxes) {
        auto* box = form.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        auto* edit = qobject_cast<QLineEdit*>(box);
        // A name that is not a line edit is taken as a combo box and its own line edit is
        // measured, so each combo listed here must have one.
        if (!edit) edit = qobject_cast<QComboBox*>(box)->lineEdit();
        // The width must be at least the text's pixel advance in the edit's own font; frame and
        // margins are not added.
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(text)) << name;
    }
    // Every row caption of the fonts grid names its row's first combo, so its '&' marks a key.
    auto* frame = form.findChild<QWidget*>(QStringLiteral("Frame2"));
    int captions = 0;
    // The bold labels are taken as the row captions; exactly five are expected, each with a buddy
    // whose name ends in "Font".
    for (const QLabel* label : frame->findChildren<QLabel*>()) {
        if (!label->font().bold()) continue;
        ++captions;
        // Without a buddy, the caption's '&' mnemonic would move focus nowhere.
        ASSERT_NE(label->buddy(), nullptr) << label->text().toStdString();
        EXPECT_TRUE(label->buddy()->objectName().endsWith(QLatin1String("Font")))
            << label->text().toStdString();
    }
    EXPECT_EQ(captions, 5);
}

// Made shorter, the settings form scrolls up and down only; made narrower, it keeps its panel
// whole beside the scroll bar. A font's drop-down list shows whole names, however long.
TEST_F(WindowLayout, TheSettingsFormScrollsDownwardsOnlyAndItsFontListsShowWholeNames) {
    const QString longest = QStringLiteral("DejaVu Sans Condensed Bold Oblique Extra Long");
    guiSeams().printerFonts = [longest] { return std::optional<QStringList>({longest, "Arial"}); };
    MiningSettingsWindow form;
    form.show();
    auto* scroll = form.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Two shorter heights, a narrower width, and a much narrower width at full height; a vertical
    // bar is required only where the height is below 658.
    const QSize sizes[] = {{611, 400}, {611, 250}, {400, 400}, {300, 658}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        form.resize(size);
        QApplication::processEvents();
        if (size.height() < 658) {
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
        }
        // At every size, including the 300-wide one, the panel must never scroll sideways.
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
    }

    // Moves to the second tab at full size before measuring the heading font combo.
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    tabs->setCurrentIndex(1);
    form.resize(611, 658);
    QApplication::processEvents();
    auto* font = control<QComboBox>(form, "cboHeadingFont");
    // Precondition: the combo itself is narrower than the long name, so only the drop-down list
    // can show the name whole.
    ASSERT_LT(font->width(), font->fontMetrics().horizontalAdvance(longest));
    font->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = font->view();
    EXPECT_TRUE(list->isVisible());
    const int row = font->findText(longest);
    ASSERT_GE(row, 0);
    // The row's visual rectangle must be wide enough for the name and must end inside the
    // viewport, so the name is neither cut off nor scrolled out of sight.
    EXPECT_GE(list->visualRect(list->model()->index(row, 0)).width(),
              list->fontMetrics().horizontalAdvance(longest));
    EXPECT_LE(list->visualRect(list->model()->index(row, 0)).right(), list->viewport()->width());
    // Closes the popup before the form is destroyed.
    font->hidePopup();
}

TEST_F(WindowLayout, TheOwnerEditorOpensWithoutCoveringTheTexts) {
    // UpdateDB is set to 1 before the window is built.
    programOptions().UpdateDB = 1;
    ReportOwnersWindow window;
    window.show();
    QApplication::processEvents();
    // Adding an owner shows the owner text box; the layout checks run while it is visible.
    window.findChild<QPushButton*>(QStringLiteral("cmdAddRptOwner"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(window.findChild<QLineEdit*>(QStringLiteral("rptOwnerText"))->isVisible());
    EXPECT_TRUE(overlappingTexts(window).isEmpty())
        << overlappingTexts(window).join(u'\n').toStdString();
    EXPECT_TRUE(clippedLabels(window).isEmpty()) << clippedLabels(window).join(u'\n').toStdString();
}

// Each step of the Templates window shows more or fewer rows, and its texts wrap to more lines
// as it narrows: in every step, at its opening width and at its narrowest, no text is cut short.
TEST_F(WindowLayout, TheTemplatesWindowShowsItsTextsWholeInEveryStep) {
    // A template folder holding an empty configuration, plus a blank document saved as Corp.dotx,
    // gives the window a source file for the new-template step.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Templates")));
    QFile config(dir.filePath(QStringLiteral("Templates/template_config.xml")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<tavrin_templates/>");
    config.close();
    const QString source = dir.filePath(QStringLiteral("Corp.dotx"));
    ASSERT_TRUE(tvdocx::Document().save(source));
    TemplatesWindow window(dir.path());
    window.show();
    auto* profiles = control<QComboBox>(window, "cmbAvailableTemplates");
    // Three rounds of processEvents let layouts that post further layout requests settle before
    // anything is measured.
    const auto check = [&](const char* step) {
        for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
        EXPECT_TRUE(clippedLabels(window).isEmpty())
            << step << ": " << clippedLabels(window).join(u'\n').toStdString();
        EXPECT_TRUE(overlappingTexts(window).isEmpty())
            << step << ": " << overlappingTexts(window).join(u'\n').toStdString();
    };
    // The first pass runs at the opening width; the second repeats every step at the minimum size
    // hint's width, where texts wrap to the most lines, using another template name.
    for (const bool narrowest : {false, true}) {
        if (narrowest) window.resize(window.minimumSizeHint().width(), window.height());
        check("opening");
        window.newTemplate();
        check("new");
        control<QLineEdit>(window, "txtTemplateName")
            ->setText(narrowest ? QStringLiteral("Plain") : QStringLiteral("Corporate"));
        control<QLineEdit>(window, "txtTemplatePath")->setText(source);
        // Moves from the name and path step to the styles step.
        window.nextStep();
        check("styles");
        control<QComboBox>(window, "cmbTableStyle")->setCurrentIndex(0);
        window.saveTemplate();
        check("saved");
        // Selects the first available profile so that copy and modify act on it.
        profiles->setCurrentIndex(0);
        window.copyTemplate();
        check("copy");
        window.cancelTemplateEdit();
        check("cancelled");
        window.modifyTemplate();
        check("modify");
        // Cancelling leaves the window out of editing before the next pass begins.
        window.cancelTemplateEdit();
    }
}

TEST_F(WindowLayout, ResultWindowsOpenShowingTheirRowsAndWearTheProgramIcon) {
    // On a screen with room for the window's size.
    guiSeams().screenRoom = [](const QWidget*) { return QRect(0, 0, 1280, 1024); };
    UtilitiesWindow window;
    window.resize(1280, 800);
    window.show();
    // Two sample reports are added and the three report buttons clicked; any message raised on the
    // way fails the check just below.
    window.addReports(
        {QStringLiteral(TAV_SAMPLES "/list.rpt"), QStringLiteral(TAV_SAMPLES "/fields.rpt")});
    for (const char* button : {"cmdRM_0", "cmdRM_1", "cmdRM_2"})
        control<QPushButton>(window, button)->click();
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // A grid shows all its columns, or its window takes the whole width there is.
    auto* area = control<QMdiArea>(window, "mdiArea");
    const QSize room = area->viewport()->size();
    // For each grid, either all columns fit the viewport with no horizontal bar, or its subwindow
    // takes the whole width of the MDI viewport.
    for (int button : {UtilitiesWindow::CrossReference, UtilitiesWindow::SiteSurvey}) {
        ResultGridWindow& results = window.gridWindow(button);
        auto* grid = results.findChild<QTableWidget*>();
        SCOPED_TRACE(grid->objectName().toStdString());
        // The header's length is the total width of all columns, so comparing it with the
        // viewport's width tells whether every column fits.
        if (grid->horizontalHeader()->length() <= grid->viewport()->width())
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        else
            EXPECT_EQ(results.parentWidget()->width(), room.width());
        EXPECT_FALSE(grid->verticalScrollBar()->isVisible());  // a few rows all show
    }
    auto* list = window.findChild<QListWidget*>(QStringLiteral("lstExtract"));
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // Both added reports appear in the extract list, which also needs no sideways scroll bar.
    EXPECT_EQ(list->count(), 2);
    // Each subwindow must be at least 480x260 and lie within the MDI viewport's rectangle at the
    // origin; equal cache keys mean it uses the application's icon.
    for (QMdiSubWindow* sub : area->subWindowList()) {
        SCOPED_TRACE(sub->widget()->objectName().toStdString());
        EXPECT_GE(sub->width(), 480);
        EXPECT_GE(sub->height(), 260);
        EXPECT_TRUE(QRect(QPoint(), room).contains(sub->geometry()));
        EXPECT_EQ(sub->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }
    // The application icon must actually produce a picture at 64 pixels.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(64).isNull());
}

TEST_F(WindowLayout, HelpOpensTheManualBesideTheProgram) {
    // Uses the resources folder as the program folder, so the manual's path is
    // TAV_RESOURCES/help/index.html.
    programSettings().setStore(std::make_unique<SettingsStore>(
        dir.filePath(QStringLiteral("Tavrin.conf")), QStringLiteral(TAV_RESOURCES)));
    QList<QUrl> opened;
    // Records the URL without calling the failure callback, so the desktop counts as having opened
    // the manual.
    guiSeams().openUrl = [&](const QUrl& url, const std::function<void()>&) { opened << url; };
    UtilitiesWindow window;
    window.findChild<QAction*>(QStringLiteral("miHelp"))->trigger();
    EXPECT_EQ(opened,
              QList<QUrl>{QUrl::fromLocalFile(QStringLiteral(TAV_RESOURCES "/help/index.html"))});
    // When the desktop opens the manual, no help window of the program's own exists.
    EXPECT_EQ(openWindow("TVHelp"), nullptr);
}

// Where the desktop has no browser, the manual opens in the program's own help window, over the
// main window, and its links lead from page to page.
TEST_F(WindowLayout, HelpFallsBackToItsOwnWindowWhereTheDesktopCannotOpenTheManual) {
    // Copies the help pages into a fresh program folder so that the browser's source can be
    // compared with a known path.
    QTemporaryDir program;
    ASSERT_TRUE(QDir().mkpath(program.filePath(QStringLiteral("help"))));
    for (const QString& page : QDir(QStringLiteral(TAV_RESOURCES "/help")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_RESOURCES "/help/") + page,
                                program.filePath(QStringLiteral("help/") + page)));
    programSettings().setStore(std::make_unique<SettingsStore>(
        dir.filePath(QStringLiteral("Tavrin.conf")), program.path() + u'/'));
    // Every open request fails at once, which forces the fallback to the program's own window.
    guiSeams().openUrl = [](const QUrl&, const std::function<void()>& failed) { failed(); };
    UtilitiesWindow window;
    window.show();
    window.findChild<QAction*>(QStringLiteral("miHelp"))->trigger();

    // A second request brings the same window forward.
    window.findChild<QAction*>(QStringLiteral("miHelp"))->trigger();
    // The window is looked up only after the second trigger, so what follows checks the window
    // that remains.
    auto* found = openWindow<HelpWindow>("TVHelp");
    ASSERT_NE(found, nullptr);
    HelpWindow& help = *found;
    ASSERT_TRUE(help.isVisible());
    auto* browser = control<QTextBrowser>(help, "browser");
    EXPECT_EQ(browser->accessibleName(), QStringLiteral("Help page"));
    EXPECT_EQ(browser->source(),
              QUrl::fromLocalFile(program.filePath(QStringLiteral("help/index.html"))));
    EXPECT_FALSE(browser->toPlainText().isEmpty());
    EXPECT_TRUE(window.frameGeometry().intersects(help.frameGeometry()));
    // Counting top-level widgets by name shows that the second trigger reused the window and did
    // not make another.
    int helpWindows = 0;
    for (const QWidget* top : QApplication::topLevelWidgets())
        helpWindows += top->objectName() == QLatin1String("TVHelp");
    EXPECT_EQ(helpWindows, 1);

    // A click on the first link to another page opens that page.
    QTextCursor link(browser->document());
    QString target;
    // The outer loop ends once a target is found, because the break leaves only the fragment loop.
    for (QTextBlock block = browser->document()->begin(); block.isValid() && target.isEmpty();
         block = block.next())
        for (auto piece = block.begin(); !piece.atEnd(); ++piece)
            if (piece.fragment().charFormat().isAnchor() &&
                piece.fragment().charFormat().anchorHref().endsWith(QLatin1String(".html")) &&
                piece.fragment().charFormat().anchorHref() != QLatin1String("index.html")) {
                target = piece.fragment().charFormat().anchorHref();
                link.setPosition(piece.fragment().position() + 1);
                break;
            }
    ASSERT_FALSE(target.isEmpty());
    // Putting the cursor on the link and scrolling it into view makes the synthesized click land
    // on it.
    browser->setTextCursor(link);
    browser->ensureCursorVisible();
    const QPoint at = browser->cursorRect(link).center();
    QWidget* viewport = browser->viewport();
    // A press and then a release are sent at the link's centre, in viewport coordinates, as a real
    // click would produce.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The buttons held are the left one during the press and none during the release.
        QMouseEvent click(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &click);
    }
    // Only file names are compared, since the href may be relative while the source is an absolute
    // file URL.
    EXPECT_EQ(browser->source().fileName(), QUrl(target).fileName());
    auto* back = control<QPushButton>(help, "cmdBack");
    EXPECT_TRUE(back->isEnabled());
    // Back returns to index.html, the first page shown.
    back->click();
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("index.html"));

    // The caption names the help once, then the page's topic where it has one.
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Tavrin Help"));
    help.showPage(QUrl::fromLocalFile(program.filePath(QStringLiteral("help/utilities.html"))));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Tavrin Help - The utilities"));
    // On every page the caption holds "Tavrin Help" exactly once, whether or not the page has a
    // topic.
    for (const QString& page : QDir(program.filePath(QStringLiteral("help")))
                                   .entryList({QStringLiteral("*.html")}, QDir::Files)) {
        help.showPage(QUrl::fromLocalFile(program.filePath(QStringLiteral("help/") + page)));
        EXPECT_EQ(help.windowTitle().count(QStringLiteral("Tavrin Help")), 1)
            << help.windowTitle().toStdString();
    }
}

// Every page and picture the manual links to ships with it, so no link leads nowhere.
TEST(Manual, EveryLinkResolvesToAShippedFile) {
    const QDir help(QStringLiteral(TAV_RESOURCES "/help"));
    ASSERT_TRUE(QFileInfo::exists(help.filePath(QStringLiteral("index.html"))));
    // Captures the quoted value of an href or src attribute: href="a.html#top" captures
    // a.html#top.
    const QRegularExpression link(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"));
    int links = 0;
    QStringList reached;
    QDirIterator pages(help.path(), {QStringLiteral("*.html")}, QDir::Files);
    while (pages.hasNext()) {
        const QString page = pages.next();
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const auto& match : link.globalMatch(text)) {
            // Drops the fragment; an empty result is a link within the same page and "://" marks
            // an outside URL, and both are skipped.
            const QString target = match.captured(1).section(u'#', 0, 0);
            if (target.isEmpty() || target.contains(QLatin1String("://"))) continue;
            ++links;
            // Each target is resolved against the folder of the page that links to it.
            const QString path = QFileInfo(page).dir().filePath(target);
            EXPECT_TRUE(QFileInfo(path).isFile())
                << QFileInfo(page).fileName().toStdString() << " -> " << target.toStdString();
            // Only file names are kept, which the reachability check below compares with the page
            // names.
            reached << QFileInfo(path).fileName();
        }
    }
    // Guards against a pattern that matches nothing, which would let the checks above pass without
    // testing anything.
    EXPECT_GT(links, 0);
    // And every page can be reached from another.
    for (const QString& page : help.entryList({QStringLiteral("*.html")})) {
        // index.html is the entry point, so it needs no link from another page.
        if (page != QLatin1String("index.html")) {
            EXPECT_TRUE(reached.contains(page)) << page.toStdString();
        }
    }
}

}  // namespace

namespace {

// A screen reader that switches to a window of the program announces it as a window, by its
// title; the windows inside the main window and the dialogs keep their own roles.
TEST(AssistiveTechnology, EveryWindowOfItsOwnIsAnnouncedAsAWindowByItsTitle) {
    HelpWindow help;
    ReportViewerWindow viewer;
    StatusWindow status;
    UtilitiesWindow main;
    AboutDialog about;
    SplashWindow splash;
    // An expected role and name for each widget; an empty name skips the name check, as for the
    // extract client window.
    const struct {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    } cases[] = {
        {&help, QAccessible::Window, QStringLiteral("Tavrin Help")},
        {&viewer, QAccessible::Window, QStringLiteral("Tavrin Viewer")},
        {&status, QAccessible::Window, QStringLiteral("Tavrin")},
        {&main, QAccessible::Window, QStringLiteral("Tavrin")},
        {&splash, QAccessible::Window, QStringLiteral("Tavrin")},
        {&about, QAccessible::Dialog, about.windowTitle()},
        {&main.extractWindow(), QAccessible::Client, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        // Each widget must have an accessibility interface before its role and name are read.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), c.role);
        if (!c.name.isEmpty()) {
            EXPECT_EQ(face->text(QAccessible::Name), c.name);
        }
    }
    // The splash's boxes group the texts of its picture: no frames of windows of their own.
    for (const QWidget* box : splash.findChildren<QFrame*>()) {
        // QLabel derives from QFrame, so labels are left out and only the boxes are checked.
        if (qobject_cast<const QLabel*>(box)) continue;
        SCOPED_TRACE(box->objectName().toStdString());
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(const_cast<QWidget*>(box));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Grouping);
    }
}

}  // namespace

namespace {

// Where `widget` is cut short: by its window's edge, or by a frame or scroll area that holds it.
// A control in a scroll area is first scrolled into view, as Tab brings it there.
bool outOfReach(QWidget* widget) {
    QWidget* window = widget->window();
    // For each ancestor that is the widget of a scroll area, that area scrolls the control into
    // view with zero margins.
    for (QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w->parentWidget()); area && area->widget() == w)
            area->ensureWidgetVisible(widget, 0, 0);
    // Lets the scrolling take effect before any rectangle is measured.
    QApplication::processEvents();
    // Walks the ancestors up to and including the window: a button at y 590 with height 30 in a
    // holder 600 high ends at y 619, beyond the holder's last row at 599, and counts as cut.
    for (QWidget* holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        if (!holder->rect().contains(QRect(widget->mapTo(holder, QPoint()), widget->size())))
            return true;
        // Stops at the window, so its parent, if any, is never measured.
        if (holder == window) break;
    }
    return false;
}

// The program's windows that are shown, with all that is wrong with their place: a window that
// leaves the room on the screen, a button or status bar that cannot be reached.
QStringList windowsOutOfRoom(const QRect& room) {
    QStringList faults;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Popups and tooltips are skipped; every other visible top-level window is checked.
        if (!window->isVisible() || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip)
            continue;
        const QString name = window->objectName();
        // The frame geometry includes the title bar and borders, so the whole outer window must
        // lie in the room.
        if (!room.contains(window->frameGeometry()))
            faults << QStringLiteral("%1 at %2,%3 %4x%5")
                          .arg(name)
                          .arg(window->frameGeometry().x())
                          .arg(window->frameGeometry().y())
                          .arg(window->frameGeometry().width())
                          .arg(window->frameGeometry().height());
        QList<QWidget*> controls;
        // Buttons whose parent is a tab bar, such as its scroll arrows, are left out.
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (!qobject_cast<QTabBar*>(button->parentWidget())) controls << button;
        for (QStatusBar* bar : window->findChildren<QStatusBar*>()) controls << bar;
        // Only visible controls of this window itself are checked, not those of a separate
        // top-level window among its children.
        for (QWidget* control : controls)
            if (control->window() == window && control->isVisible() && outOfReach(control))
                faults << name + u' ' + control->objectName() + u' ' +
                              control->property("text").toString();
    }
    return faults;
}

// Every window of the program, opened from the main window's menus as far into its steps as a
// keyboard user goes, lies in the room its screen leaves for windows, with its buttons in reach:
// in view, or brought there by its own scroll bar. It holds on any screen; the test below runs it
// on the smallest and a common one.
TEST_F(WindowLayout, EveryWindowLiesOnTheScreenWithItsButtonsInReach) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // When run by the screen-size test, this first confirms that the offscreen screen really has
    // the requested size.
    if (const QString size = qEnvironmentVariable("TAV_SCREEN_SIZE"); !size.isEmpty()) {
        ASSERT_EQ(QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height()),
                  size);
    }
    // The available geometry is the screen less what the platform reserves.
    const QRect room = screen->availableGeometry();
    programSettings().setStore(std::make_unique<SettingsStore>(
        dir.filePath(QStringLiteral("Tavrin.conf")), QStringLiteral(TAV_RESOURCES "/")));
    programOptions().UpdateDB = 1;
    // Help falls back to its own window, so that window is opened and checked too.
    guiSeams().openUrl = [](const QUrl&, const std::function<void()>& failed) { failed(); };
    guiSeams().printerFonts = [] { return std::optional<QStringList>(QStringList{"Arial"}); };

    UtilitiesWindow main;
    main.show();
    QApplication::processEvents();
    // Opens each of these windows through the main window's actions, in turn.
    for (const char* menu :
         {"miFRptOwners", "miFTemplates", "miFSettings", "miHelp", "miHAbout", "miRptList"}) {
        main.findChild<QAction*>(QLatin1String(menu))->trigger();
        QApplication::processEvents();
    }
    QString text = QStringLiteral("Creating new Tavrin database");
    // Sends one message to the main window's status window before the checks.
    main.findChild<StatusWindow*>()->updateStatus(true, text);
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // Each named window must be visible; if two share a name, the last visible one found is kept.
    for (const char* name : {"TVUtility", "TV020", "TVTemplates", "TVRptOwner", "TVHelp", "TVAbout",
                             "TVReportViewer", "TVMessage"}) {
        QWidget* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String(name) && window->isVisible()) shown = window;
        EXPECT_NE(shown, nullptr) << name;
    }
    EXPECT_TRUE(windowsOutOfRoom(room).isEmpty())
        << windowsOutOfRoom(room).join(u'\n').toStdString();

    // The settings form's other tab; the editors' steps, which make their windows taller.
    auto* settings = openWindow("TV020");
    ASSERT_NE(settings, nullptr);
    control<QTabWidget>(*settings, "SSTab1")->setCurrentIndex(1);
    auto* templates = openWindow<TemplatesWindow>("TVTemplates");
    ASSERT_NE(templates, nullptr);
    templates->newTemplate();
    control<QLineEdit>(*templates, "txtTemplateName")->setText(QStringLiteral("Corporate"));
    const QString source = dir.filePath(QStringLiteral("Corp.dotx"));
    ASSERT_TRUE(tvdocx::Document().save(source));
    control<QLineEdit>(*templates, "txtTemplatePath")->setText(source);
    templates->nextStep();
    auto* owners = openWindow("TVRptOwner");
    ASSERT_NE(owners, nullptr);
    control<QPushButton>(*owners, "cmdAddRptOwner")->click();
    // Three rounds of processEvents let the grown layouts settle before the second check.
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(windowsOutOfRoom(room).isEmpty())
        << windowsOutOfRoom(room).join(u'\n').toStdString();
    // The windows go with the test.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &main && window->isVisible()) window->close();
}

// The test above on screens of 800x600, the smallest the program is made for, and 1024x768: the
// windows are opened in a run of their own on such a screen.
TEST(ScreenSizes, EveryWindowFitsTheSmallestScreenAndACommonOne) {
    // Each size runs in a child process of its own, since the platform and its screen are chosen
    // when a process starts.
    for (const QSize size : {QSize(800, 600), QSize(1024, 768)}) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // An offscreen platform configuration describing a single screen of the given size at 96
        // DPI with a device pixel ratio of 1.
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0,
            "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                         .arg(size.width())
                         .arg(size.height())
                         .toUtf8());
        config.close();
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM makes the child use the offscreen platform with this configuration file.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + config.fileName());
        // Lets the child confirm that its screen has the requested size.
        environment.insert(QStringLiteral("TAV_SCREEN_SIZE"), name);
        run.setProcessEnvironment(environment);
        // Merged channels put the child's error output into the failure message as well.
        run.setProcessChannelMode(QProcess::MergedChannels);
        // Reruns this executable with only the whole-screen test selected by the gtest filter.
        run.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral(
                "--gtest_filter=WindowLayout.EveryWindowLiesOnTheScreenWithItsButtonsInReach")});
        // Waits at most 120000 ms, two minutes, for the child to finish.
        ASSERT_TRUE(run.waitForFinished(120000));
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        // An exit code of 0 alone would also come from a filter that matches no test; the PASSED
        // line confirms that exactly one test ran and passed.
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

}  // namespace
