/*
 * Tests the mining settings window. Each test stores keys into an INI settings file in a temporary
 * folder, loads them into the program settings, opens the window and works it through its named
 * controls. It then checks both the in-memory options from programOptions and what a fresh store
 * reads back from the file. The fixture answers the printer font list, message boxes and folder
 * picker through guiSeams, recording messages and folder requests. A control commits its edit when
 * the focus leaves it, which leave() imitates, and Save writes the file and hides the window.
 * Further tests cover accessible names, tab order and how the utilities window opens the form.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include "DatabaseCreator.h"
#include "GuiSeams.h"
#include "GuiTestSupport.h"
#include "MiningSettingsWindow.h"
#include "ProgramSettings.h"
#include "RecordingReporter.h"
#include "ReportOwnerStore.h"
#include "SettingsStore.h"
#include "UtilitiesWindow.h"

using namespace tav::core;
using namespace tav::database;
using namespace tav::gui;

namespace {

// The window on a settings file of its own, with two printer fonts, and its message boxes and
// folder picker answered here.
class MiningSettings : public ::testing::Test {
protected:
    mutable RecordingReporter reporter_;  // what loading the settings tells
    void SetUp() override {
        // Verdana is offered before Arial here, yet the heading font list later shows Arial first,
        // so the form does not keep the order it is given.
        guiSeams().printerFonts = [] { return std::optional<QStringList>({"Verdana", "Arial"}); };
        // Only each message's text is recorded; a test expecting no error checks that this list
        // stays empty.
        guiSeams().message = [this](QWidget*, const QString& text, const QString&,
                                    QMessageBox::Icon) { messages << text; };
        // Each folder request is recorded as title:starting folder and answered with nextFolder,
        // which starts empty and acts as a cancelled picker until a test sets it.
        guiSeams().browseForFolder = [this](QWidget*, const QString& title,
                                            const QString& initial) {
            browsed << title + u':' + initial;
            return nextFolder;
        };
        // DBPath points at the temporary folder, with the trailing slash the form keeps on
        // folders, so the database box starts on a real folder; the owner test creates its
        // database file there.
        stored(QStringLiteral("Extract/DBPath"), dir_.path() + u'/');
    }

    QString path(const QString& relative) const { return dir_.filePath(relative); }

    void stored(const QString& key, const QString& value) const {
        // The QSettings temporary is destroyed at the end of the statement, which writes the value
        // to the file before anything reads it.
        QSettings(path("Tavrin.conf"), QSettings::IniFormat).setValue(key, value);
    }

    std::unique_ptr<SettingsStore> store(
        const QString& file = QStringLiteral("Tavrin.conf")) const {
        // A new store on a file in the temporary folder; reloaded uses one to read what Save
        // actually wrote, not the options held in memory.
        return std::make_unique<SettingsStore>(path(file), path("program"));
    }

    // The window as the utilities window opens it, on the settings stored so far.
    std::unique_ptr<MiningSettingsWindow> open() {
        // Loading happens here, so values stored before open are what the window shows; a value
        // stored after open is seen only by the next open, as the owner test relies on.
        programSettings().setStore(store());
        programSettings().load(reporter_);
        auto form = std::make_unique<MiningSettingsWindow>();
        form->show();
        return form;
    }

    ExtractOptions reloaded() const {
        ExtractOptions settings;
        store()->load(settings);
        return settings;
    }

    // The user leaves the control, which is when it writes its setting.
    static void leave(QWidget* widget) {
        // The event is sent straight to the widget, so no real focus change or active window is
        // needed for the control to commit its edit.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(widget, &out);
    }

    const KeptGuiSeams seams_;
    const ProgramSettings::Scope settings_;
    QStringList messages;
    QStringList browsed;
    QString nextFolder;
    QTemporaryDir dir_;
};

TEST_F(MiningSettings, ShowsTheSettingsAndSaveStoresEveryEdit) {
    stored(QStringLiteral("Extract/ShowTOC"), QStringLiteral("-1"));
    stored(QStringLiteral("Extract/SummaryOnly"), QStringLiteral("-1"));
    stored(QStringLiteral("Extract/ShowGroups"), QStringLiteral("2"));
    stored(QStringLiteral("Extract/ShowAllValues"), QStringLiteral("-1"));  // no box of its own
    stored(QStringLiteral("Extract/ShowFormula"), QStringLiteral("0"));
    stored(QStringLiteral("Extract/CreateWordDocument"), QStringLiteral("1"));
    stored(QStringLiteral("Extract/UseTemplate"), QStringLiteral("-1"));
    stored(QStringLiteral("Extract/OutputTemplate"), QStringLiteral("Not listed"));
    stored(QStringLiteral("Extract/TVDPath"), path("out/tvd/"));
    stored(QStringLiteral("Extract/HeadingFontName"), QStringLiteral("Verdana"));
    stored(QStringLiteral("Extract/HeadingFontStyle"), QStringLiteral("Bold"));
    const auto form = open();

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tavrin - Mining Settings"));
    EXPECT_TRUE(control<QCheckBox>(*form, "chkTOC")->isChecked());
    EXPECT_TRUE(programOptions().ShowTOC);
    // SummaryOnly loads as true from -1 while ChkSummary shows unticked; one click on it later
    // stores the flag as false, written as 0.
    EXPECT_FALSE(control<QCheckBox>(*form, "ChkSummary")->isChecked());
    EXPECT_TRUE(programOptions().SummaryOnly);
    EXPECT_TRUE(control<QCheckBox>(*form, "chkCreateWordDoc")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*form, "optUseTemplate")->isChecked());
    EXPECT_TRUE(control<QComboBox>(*form, "cboTemplate")->isEnabled());
    EXPECT_EQ(control<QComboBox>(*form, "cboTemplate")->currentText(),
              QStringLiteral("Not listed"));
    EXPECT_EQ(control<QLineEdit>(*form, "txtTVDOutputPath")->text(), path("out/tvd/"));
    EXPECT_EQ(control<QLineEdit>(*form, "txtDBOutputPath")->text(), dir_.path() + u'/');
    auto* headingFont = control<QComboBox>(*form, "cboHeadingFont");
    EXPECT_EQ(headingFont->currentText(), QStringLiteral("Verdana"));
    EXPECT_EQ(headingFont->itemText(0), QStringLiteral("Arial"));
    EXPECT_EQ(control<QComboBox>(*form, "cboHeadingStyle")->currentText(), QStringLiteral("Bold"));
    EXPECT_EQ(control<QComboBox>(*form, "cboValueCOlor")->count(), 13);
    EXPECT_EQ(control<QComboBox>(*form, "cboTableSize")->itemText(6), QStringLiteral("14"));

    control<QCheckBox>(*form, "chkFormulas")->click();
    control<QCheckBox>(*form, "ChkSummary")->click();
    auto* style = control<QComboBox>(*form, "cboSectionStyle");
    // A typed style is committed only when the focus leaves the combo; "Bold Italic" then sets
    // both the Bold and Italic flags read back below.
    style->setEditText(QStringLiteral("Bold Italic"));
    leave(style);
    auto* tvdPath = control<QLineEdit>(*form, "txtTVDOutputPath");
    tvdPath->setText(path("other"));
    leave(tvdPath);
    // Leaving the folder box appends a trailing slash to what was typed.
    EXPECT_EQ(tvdPath->text(), path("other/"));
    control<QPushButton>(*form, "cmdSave")->click();

    EXPECT_FALSE(form->isVisible());
    const ExtractOptions saved = reloaded();
    EXPECT_TRUE(saved.ShowTOC);
    EXPECT_TRUE(saved.ShowFormula);
    EXPECT_FALSE(saved.SummaryOnly);
    EXPECT_TRUE(saved.UseTemplate);
    EXPECT_EQ(saved.OutputTemplate, QStringLiteral("Not listed"));
    EXPECT_EQ(saved.TVDPath, path("other/"));
    EXPECT_EQ(saved.SectionFont.FontStyle, QStringLiteral("Bold Italic"));
    EXPECT_TRUE(saved.SectionFont.Bold);
    EXPECT_TRUE(saved.SectionFont.Italic);
    EXPECT_TRUE(messages.isEmpty());
    // A ticked box stores 1, whatever number set its flag; a flag the form shows no box for
    // keeps its number.
    const QSettings file(path("Tavrin.conf"), QSettings::IniFormat);
    // ShowGroups was stored as 2 and its box was never clicked, yet it comes back as 1;
    // ShowAllValues, which has no box, keeps -1.
    const std::pair<const char*, const char*> texts[] = {
        {"ShowTOC", "1"},     {"ShowGroups", "1"},  {"ShowFormula", "1"},
        {"SummaryOnly", "0"}, {"UseTemplate", "1"}, {"ShowAllValues", "-1"}};
    for (const auto& [key, text] : texts)
        EXPECT_EQ(file.value(QStringLiteral("Extract/") + QLatin1String(key)).toString(),
                  QLatin1String(text))
            << key;
}

// The style, size and colour of a font come from their lists: a text typed that is not an entry
// changes nothing, and the combo shows the setting again; an entry typed is taken.
TEST_F(MiningSettings, FontStyleSizeAndColourAreTakenFromTheirListsOnly) {
    const auto form = open();
    struct Case {
        const char* combo;
        const char* typed;
        const char* shown;  // after the focus left
    };
    // The cases run in order on one window, so each rejected text shows the current setting again.
    // Size 9 survives abc, 0 and 16, colour Black survives Purple, and style Normal survives a
    // lowercase bold; 12 and Maroon are list entries and stick.
    const Case cases[] = {
        {"cboTableSize", "abc", "9"},         {"cboTableSize", "0", "9"},
        {"cboTableSize", "16", "9"},          {"cboTableColor", "Purple", "Black"},
        {"cboTableStyle", "bold", "Normal"},  {"cboTableSize", "12", "12"},
        {"cboTableColor", "Maroon", "Maroon"}};
    for (const Case& c : cases) {
        auto* combo = control<QComboBox>(*form, c.combo);
        combo->setEditText(QString::fromLatin1(c.typed));
        leave(combo);
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.shown)) << c.combo << ' ' << c.typed;
    }
    // Only the two accepted entries reach the options; the style never changed, so Bold stays
    // false.
    const FontSetting& table = programOptions().TableFont;
    EXPECT_EQ(table.FontSize, QStringLiteral("12"));
    EXPECT_EQ(table.FontColor, QStringLiteral("Maroon"));
    EXPECT_EQ(table.FontStyle, QStringLiteral("Normal"));
    EXPECT_FALSE(table.Bold);
}

TEST_F(MiningSettings, EditsWaitForTheFocusToLeaveAndResetBringsTheStoredValuesBack) {
    stored(QStringLiteral("Extract/PromptForParameters"), QStringLiteral("2"));
    const auto form = open();
    auto* prompt = control<QCheckBox>(*form, "chkParameterPrompt");
    // A stored 2 shows as the partial third state of the tristate box.
    EXPECT_EQ(prompt->checkState(), Qt::PartiallyChecked);
    // The click changes the box, but the option keeps 2 until the focus leaves, when the now
    // ticked box writes 1.
    prompt->click();
    EXPECT_EQ(programOptions().PromptForParameters, ParameterPrompt(2));
    leave(prompt);
    EXPECT_EQ(programOptions().PromptForParameters, ParameterPrompt(1));

    auto* dbPath = control<QLineEdit>(*form, "txtDBOutputPath");
    dbPath->clear();
    leave(dbPath);
    EXPECT_EQ(programOptions().DBPath, dir_.path() + u'/');  // an empty box keeps the folder

    control<QCheckBox>(*form, "chkSort")->click();
    // Reset reloads from the file, which nothing has saved to. The prompt returns to 2 and
    // partial, Sort returns to its stored value, and the emptied folder box refills.
    control<QPushButton>(*form, "cmdReset")->click();
    EXPECT_EQ(programOptions().PromptForParameters, ParameterPrompt(2));
    EXPECT_EQ(prompt->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(control<QCheckBox>(*form, "chkSort")->isChecked(), reloaded().ShowSort);
    EXPECT_EQ(dbPath->text(), dir_.path() + u'/');
    // The colour list still holds 13 entries after Reset, the same count as on opening.
    EXPECT_EQ(control<QComboBox>(*form, "cboHeadingColor")->count(), 13);
}

TEST_F(MiningSettings, BoxesSwitchTheirDependentsOffAndOn) {
    stored(QStringLiteral("Extract/CreateWordDocument"), QStringLiteral("1"));
    struct Case {
        const char* master;
        const char* dependent;
        // A pointer to the option member lets each case check the flag that its dependent box
        // writes.
        bool ExtractOptions::*flag;
    };
    for (const Case& c :
         {Case{"chkLayout", "chkHiddenSections", &ExtractOptions::ShowHiddenSections},
          Case{"ChkRptSummary", "chkPrinter", &ExtractOptions::ShowPrinter},
          Case{"ChkRptSummary", "chkExport", &ExtractOptions::ShowExport},
          Case{"chkShowTables", "chkIncludeFields", &ExtractOptions::ShowDBCols}}) {
        SCOPED_TRACE(c.dependent);
        // Each case gets a fresh window loaded from the unsaved file, so one case's clicks do not
        // carry into the next.
        const auto form = open();
        auto* master = control<QCheckBox>(*form, c.master);
        auto* dependent = control<QCheckBox>(*form, c.dependent);
        // setChecked alone updates the options, as the flag check right after shows.
        master->setChecked(true);
        dependent->setChecked(true);
        EXPECT_TRUE(programOptions().*c.flag);
        // Unticking the master unticks and disables the dependent and clears its flag; ticking it
        // again enables the dependent but leaves it unticked.
        master->click();
        EXPECT_FALSE(dependent->isChecked());
        EXPECT_FALSE(dependent->isEnabled());
        EXPECT_EQ(programOptions().*c.flag, 0);
        master->click();
        EXPECT_TRUE(dependent->isEnabled());
        EXPECT_FALSE(dependent->isChecked());
    }
}

TEST_F(MiningSettings, WordOutputOpensItsControlsAndTheTemplateListOnlyForATemplate) {
    stored(QStringLiteral("Extract/CreateWordDocument"), QStringLiteral("1"));
    stored(QStringLiteral("Extract/UseTemplate"), QStringLiteral("0"));
    const auto form = open();
    auto* templates = control<QComboBox>(*form, "cboTemplate");
    EXPECT_TRUE(control<QRadioButton>(*form, "optUseFonts")->isChecked());
    EXPECT_FALSE(templates->isEnabled());
    control<QRadioButton>(*form, "optUseTemplate")->click();
    EXPECT_TRUE(templates->isEnabled());
    EXPECT_TRUE(programOptions().UseTemplate);
    control<QRadioButton>(*form, "optUseFonts")->click();
    EXPECT_FALSE(programOptions().UseTemplate);

    // Turning Word output off disables every listed control; turning it on again reopens them
    // except the template list, because fonts were chosen.
    control<QCheckBox>(*form, "chkCreateWordDoc")->click();
    EXPECT_FALSE(programOptions().CreateWordDocument);
    for (const char* name :
         {"txtWordDocOutputPath", "cmdGetWordDocOutputPath", "chkTOC", "chkLayout",
          "chkHiddenSections", "optUseFonts", "optUseTemplate", "cboTemplate"})
        EXPECT_FALSE(control(*form, name)->isEnabled()) << name;
    // Word output back on with fonts chosen: the template list stays closed.
    control<QCheckBox>(*form, "chkCreateWordDoc")->click();
    EXPECT_TRUE(control(*form, "chkTOC")->isEnabled());
    EXPECT_FALSE(templates->isEnabled());
}

TEST_F(MiningSettings, FolderButtonsAskForAFolderAndACancelChangesNothing) {
    stored(QStringLiteral("Extract/CreateTVDFile"), QStringLiteral("1"));
    stored(QStringLiteral("Extract/TVDPath"), path("out/tvd/"));
    const auto form = open();
    auto* button = control<QPushButton>(*form, "cmdGetTVDOutputPath");
    // nextFolder is still empty, so this first click acts as a cancel and the folder stays.
    button->click();
    EXPECT_EQ(programOptions().TVDPath, path("out/tvd/"));
    nextFolder = QStringLiteral("/chosen");
    button->click();
    // Both requests carry the same title and the unchanged folder as their starting point, since
    // the cancel stored nothing.
    EXPECT_EQ(browsed, QStringList(2, QStringLiteral("Enter the output path for the generated "
                                                     "text(.tvd) files:") +
                                          path("out/tvd/")));
    // The chosen folder gains a trailing slash in both the option and the box.
    EXPECT_EQ(programOptions().TVDPath, QStringLiteral("/chosen/"));
    EXPECT_EQ(control<QLineEdit>(*form, "txtTVDOutputPath")->text(), QStringLiteral("/chosen/"));
}

// Enter in a field presses Save, which stores what the field holds; a folder is chosen only
// with its own button.
TEST_F(MiningSettings, EnterInAnyFieldSavesAndNeverBrowses) {
    struct Case {
        const char* field;
        QString ExtractOptions::*folder;  // the setting that the field's text goes to, if any
    };
    const Case cases[] = {{"txtTVDOutputPath", &ExtractOptions::TVDPath},
                          {"txtWordDocOutputPath", &ExtractOptions::DocPath},
                          {"txtDBOutputPath", &ExtractOptions::DBPath},
                          {"chkSQL", nullptr},
                          {"cboTemplate", nullptr},
                          {"cmbGeneralRptOwners", nullptr},
                          {"cboHeadingSize", nullptr}};
    for (const auto& [field, folder] : cases) {
        SCOPED_TRACE(field);
        // These are stored again on every pass so each starts from the same values, whatever the
        // previous pass's Save wrote. With all three outputs on and a template chosen, every field
        // in the cases is enabled.
        for (const char* output : {"CreateTVDFile", "CreateWordDocument", "UpdateDB"})
            stored(QStringLiteral("Extract/") + QLatin1String(output), QStringLiteral("1"));
        stored(QStringLiteral("Extract/UseTemplate"), QStringLiteral("1"));
        browsed.clear();
        const auto form = open();
        EXPECT_TRUE(control<QPushButton>(*form, "cmdSave")->isDefault());
        auto* edit = control(*form, field);
        form->activateWindow();
        QCoreApplication::processEvents();
        // The focus passes a browse button on its way, which is the default only meanwhile.
        control(*form, "cmdGetTVDOutputPath")->setFocus();
        edit->setFocus();
        if (folder) qobject_cast<QLineEdit*>(edit)->setText(path("typed"));
        // Return in the field must press Save, the default button, and close the window without
        // asking for a folder; a typed folder is saved with its trailing slash.
        pressKey(edit, Qt::Key_Return);
        EXPECT_TRUE(browsed.isEmpty()) << browsed.join(u'\n').toStdString();
        EXPECT_FALSE(form->isVisible());
        if (folder) {
            EXPECT_EQ(reloaded().*folder, path("typed/"));
        }
    }
}

TEST_F(MiningSettings, OwnerListStartsEmptyAndSelectsTheStoredOwner) {
    // The database file sits in the folder DBPath points at; with Ann and Bob added, the list
    // holds an empty first entry plus both, three items.
    ASSERT_TRUE(DatabaseCreator::CreateDatabase(path("tv.db")));
    ASSERT_TRUE(ReportOwnerStore::AddReportOwner(path("tv.db"), QStringLiteral("Ann")));
    ASSERT_TRUE(ReportOwnerStore::AddReportOwner(path("tv.db"), QStringLiteral("Bob")));
    stored(QStringLiteral("Extract/UpdateDB"), QStringLiteral("1"));
    stored(QStringLiteral("Extract/ReportOwner"), QStringLiteral("Bob"));
    auto form = open();
    auto* owners = control<QComboBox>(*form, "cmbGeneralRptOwners");
    ASSERT_EQ(owners->count(), 3);
    EXPECT_EQ(owners->itemText(0), QString());
    EXPECT_EQ(owners->currentText(), QStringLiteral("Bob"));
    // Picking the empty entry and leaving the combo clears the owner.
    owners->setCurrentIndex(0);
    leave(owners);
    EXPECT_EQ(programOptions().ReportOwner, QString());

    // An owner that is not in the list shows as the empty entry, but the options keep it
    // unchanged.
    stored(QStringLiteral("Extract/ReportOwner"), QStringLiteral("Zed"));
    form = open();
    owners = control<QComboBox>(*form, "cmbGeneralRptOwners");
    EXPECT_EQ(owners->currentText(), QString());
    EXPECT_EQ(programOptions().ReportOwner, QStringLiteral("Zed"));
}

TEST_F(MiningSettings, NoPrinterLeavesTheFontListsEmptyButShowsTheFonts) {
    // With no printer the form shows one message and leaves the font lists empty, but each combo
    // still shows its stored font as text.
    guiSeams().printerFonts = [] { return std::optional<QStringList>(); };
    stored(QStringLiteral("Extract/ValueFontName"), QStringLiteral("Verdana"));
    const auto form = open();
    EXPECT_EQ(
        messages,
        QStringList{QStringLiteral("Printer not installed; font data will not be available")});
    auto* valueFont = control<QComboBox>(*form, "cboValueFont");
    EXPECT_EQ(valueFont->count(), 0);
    EXPECT_EQ(valueFont->currentText(), QStringLiteral("Verdana"));
}

// A family that several foundries supply is offered once, by the name a word processor
// resolves; the installed fonts of this machine are offered that way too.
TEST_F(MiningSettings, FontListsOfferFamilyNamesOnlyOnceEach) {
    // A trailing bracketed tag is dropped whatever its case or spacing, and a duplicate keeps the
    // place where the name first appears; a bracket that is not at the end, as in Wingdings [x]
    // Pro, stays.
    EXPECT_EQ(fontFamilyNames({"C059 [urw]", "Nimbus Sans [URW ]", "Nimbus Sans [UKWN]",
                               "DejaVu Sans", "C059 [UKWN]", "Wingdings [x] Pro"}),
              QStringList({"C059", "Nimbus Sans", "DejaVu Sans", "Wingdings [x] Pro"}));
    // On this machine's own fonts, neither list may repeat a name or end one with a bracket.
    guiSeams().printerFonts = installedFontFamilies;
    const auto form = open();
    for (const char* combo : {"cboHeadingFont", "cboValueFont"}) {
        QStringList offered;
        auto* fonts = control<QComboBox>(*form, combo);
        for (int i = 0; i < fonts->count(); ++i) offered << fonts->itemText(i);
        ASSERT_FALSE(offered.isEmpty()) << combo;
        EXPECT_EQ(offered.size(), QSet<QString>(offered.begin(), offered.end()).size()) << combo;
        for (const QString& name : offered)
            EXPECT_FALSE(name.endsWith(u']')) << combo << " offers " << name.toStdString();
    }
}

TEST_F(MiningSettings, AFailedSaveIsReportedAndTheWindowStaysOpen) {
    const auto form = open();
    // A plain file named blocker stands where the store needs a folder, so writing
    // blocker/Tavrin.conf fails.
    QFile blocker(path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    programSettings().setStore(store(QStringLiteral("blocker/Tavrin.conf")));
    control<QPushButton>(*form, "cmdSave")->click();
    // The message names the file that could not be written.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path("blocker/Tavrin.conf"))) << messages[0].toStdString();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MiningSettings, TheUtilitiesWindowOpensOneInstanceNotModal) {
    programSettings().setStore(store());
    programSettings().load(reporter_);
    UtilitiesWindow utilities;
    auto* settings = control<QAction>(utilities, "miFSettings");
    // The form is opened, closed with Exit, then opened twice more; afterwards only one instance
    // is among the utilities window's children, and it is shown and not modal.
    settings->trigger();
    control<QPushButton>(*utilities.findChild<MiningSettingsWindow*>(), "cmdExit")->click();
    settings->trigger();
    settings->trigger();
    const auto forms = utilities.findChildren<MiningSettingsWindow*>();
    ASSERT_EQ(forms.size(), 1);
    EXPECT_TRUE(forms.front()->isVisible());
    EXPECT_FALSE(forms.front()->isModal());
}

}  // namespace

// A screen reader reads each control of the fonts grid by its row and column, not by the value it
// holds, and each folder button ("...") by its row's label: what it reads of the part that takes
// the keyboard, the text box of an editable combo.
TEST_F(MiningSettings, AScreenReaderReadsEachControlByItsLabel) {
    const auto form = open();
    // Reads the name the accessibility layer gives the widget, or the name of its focus child when
    // it has one, which for an editable combo is its text box.
    const auto heard = [](QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (!face) return QString();
        if (QAccessibleInterface* keys = face->focusChild()) face = keys;
        return face->text(QAccessible::Name);
    };
    QSet<QString> names;
    const char* rows[] = {"Heading", "Section", "Table", "Setting", "Value"};
    const char* rowNames[] = {"Page Heading", "Section Heading", "Table Entries", "Setting",
                              "Value"};
    const char* columns[] = {"Font", "Style", "Size", "Color"};
    for (size_t row = 0; row < std::size(rows); ++row) {
        for (const char* column : columns) {
            QString name = QStringLiteral("cbo%1%2").arg(QLatin1String(rows[row]), column);
            // This combo's object name is spelled cboValueCOlor in the form.
            if (name == QLatin1String("cboValueColor")) name = QStringLiteral("cboValueCOlor");
            SCOPED_TRACE(name.toStdString());
            auto* combo = control<QComboBox>(*form, name.toLatin1().constData());
            EXPECT_EQ(heard(combo), QLatin1String(rowNames[row]) + u' ' + QLatin1String(column));
            names.insert(heard(combo));
        }
    }
    // Five rows by four columns give twenty names, and all of them must differ.
    EXPECT_EQ(names.size(), 20);
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdGetTVDOutputPath", "Text File Output Directory"},
        {"cmdGetWordDocOutputPath", "Word Document Output Directory"},
        {"cmdGetDBOutputPath", "Database Output Directory"},
    };
    // Each folder button shows "..." but is read by its row's label.
    for (const auto& [button, label] : buttons) {
        EXPECT_EQ(heard(control<QPushButton>(*form, button)), QLatin1String(label)) << button;
        EXPECT_EQ(control<QPushButton>(*form, button)->text(), QStringLiteral("..."));
    }
    EXPECT_EQ(heard(control<QComboBox>(*form, "cboTemplate")), QStringLiteral("Use Template"));
    EXPECT_EQ(heard(control<QComboBox>(*form, "cmbGeneralRptOwners")),
              QStringLiteral("Report Owner"));
}

TEST_F(MiningSettings, TabFollowsTheGeneralTabAsItReads) {
    const auto form = open();
    const QStringList reading = {"chkParameterPrompt",
                                 "chkSQL",
                                 "chkCreateTvdDoc",
                                 "txtTVDOutputPath",
                                 "cmdGetTVDOutputPath",
                                 "chkCreateWordDoc",
                                 "txtWordDocOutputPath",
                                 "cmdGetWordDocOutputPath",
                                 "chkTOC",
                                 "chkLayout",
                                 "chkHiddenSections",
                                 "optUseFonts",
                                 "optUseTemplate",
                                 "cboTemplate",
                                 "chkWriteToDB",
                                 "txtDBOutputPath",
                                 "cmdGetDBOutputPath",
                                 "cmbGeneralRptOwners",
                                 "ChkRptSummary",
                                 "chkPrinter",
                                 "chkExport",
                                 "chkFormulas",
                                 "chkParameters",
                                 "chkGroups",
                                 "chkSort",
                                 "chkShowTables",
                                 "chkIncludeFields",
                                 "ChkSummary"};
    QStringList visited;
    QWidget* first = control(*form, "chkParameterPrompt");
    QWidget* widget = first;
    // Walks the focus chain once round from the first control, keeping each listed name the first
    // time it is met and skipping widgets not in the list, so only the relative order of the
    // listed controls is checked.
    do {
        if (reading.contains(widget->objectName()) && !visited.contains(widget->objectName()))
            visited << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    EXPECT_EQ(visited, reading);
}

// Tab goes from control to control, round the whole form: never to the scrolling panel itself,
// where no focus shows.
TEST_F(MiningSettings, TabStopsOnlyOnControls) {
    const auto form = open();
    form->activateWindow();
    QApplication::processEvents();
    QWidget* first = control(*form, "chkParameterPrompt");
    first->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), first);
    QStringList stops;
    // The 200 presses bound the walk in case Tab never comes back to the first control; no stop
    // may be a scroll area, and reaching the first control again ends the walk.
    for (int press = 0; press < 200; ++press) {
        pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(focus), nullptr)
            << "after " << stops.join(u' ').toStdString();
        if (focus == first) break;
        stops << focus->objectName();
    }
    // ChkSummary, the last control in the General tab's reading order, must be reached on the way
    // round.
    EXPECT_TRUE(stops.contains(QStringLiteral("ChkSummary"))) << stops.join(u' ').toStdString();
}
