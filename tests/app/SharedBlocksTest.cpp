/*
 * Tests for the blocks the text and Word writers share: the report summary and export option
 * lines, the naming and flag text of sections, lookups of reports, subreports and group formulas,
 * object detail text, and the general date form across locales. RecordingWriter stands in for a
 * writer's line sink and keeps each call in order, so a test can check a block line by line by
 * index. Fixtures clear or rebuild that record between calls, and the locale and time zone are
 * switched through scope objects around the date tests.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <functional>
#include <memory>

#include "CollectingLineSink.h"
#include "DetailFailures.h"
#include "ObjectDetailWriter.h"
#include "ScopedLocale.h"
#include "ScopedTimeZone.h"
#include "SharedBlocks.h"
#include "TestSupport.h"
#include "tvArea.h"
#include "tvExportObject.h"
#include "tvGroupNameField.h"
#include "tvIReportObject.h"
#include "tvReportStatistics.h"
#include "tvSection.h"
#include "tvTypes.h"

using namespace tav::doctext;

namespace {

// Every line written to it, with its role and level.
struct Line {
    LineRole role;
    LineKind kind;
    QString text;
    qint32 level;
};
// Keeps role, kind, text and level of every call in call order; the fourth string argument is left
// unnamed and dropped, so no test here can check it.
class RecordingWriter final : public LineSink {
public:
    void WriteDetails(LineRole role, LineKind kind, const QString& text, const QString&,
                      qint32 level) override {
        lines.push_back({role, kind, text, level});
    }
    // Public and only ever appended to, so tests clear it themselves before writing a second block
    // into the same sink.
    std::vector<Line> lines;
};

// A recording sink for each writer's blocks.
class SharedBlocks : public ::testing::Test {
protected:
    // Two sinks let the summary test show that a block writes only to the sink it is handed: word_
    // fills while text_ stays empty.
    RecordingWriter text_;
    RecordingWriter word_;
};

TEST_F(SharedBlocks, SummaryBlockWithAndWithoutStatistics) {
    const auto report = loadReport(R"(<Report reportTitle="T" fieldMappingType="1"
        reportFormatStyle="3"><Database/><ExportOptions/></Report>)");
    WriteSummaryInformation(*report, word_);
    const std::vector<Line> with = word_.lines;
    ASSERT_EQ(with.size(), 55u);
    EXPECT_TRUE(text_.lines.empty());
    EXPECT_EQ(with[0].text, QStringLiteral("Title = T"));
    EXPECT_EQ(with[0].role, LineRole::Label);
    EXPECT_EQ(with[0].level, 2);
    EXPECT_EQ(with[7].text, QStringLiteral("Report Statistics"));
    EXPECT_EQ(with[7].role, LineRole::Title);
    EXPECT_EQ(with[7].level, 1);
    // Report Options and Export Options both open with the mapping line; only the syntax line
    // after it differs in label, as the next two checks show.
    EXPECT_EQ(with[23].text, with[27].text);  // the field mapping line, twice
    EXPECT_EQ(with[23].text, QStringLiteral("Field Mapping Type = Prompt Field Mapping"));
    EXPECT_EQ(with[24].text, QStringLiteral("Formula Syntax = Report Syntax"));
    EXPECT_EQ(with[28].text, QStringLiteral("Formula Syntax Type = Report Syntax"));
    // Every summary line is written as a caption, whether its role is title or label.
    for (const Line& line : with) EXPECT_EQ(line.kind, LineKind::Caption);

    word_.lines.clear();
    // Without statistics the block is 47 lines instead of 55, so the statistics part is 8 lines,
    // and index 7 turns from the "Report Statistics" title into "Report Options".
    report->tvReportStatistics.reset();  // a subreport's model has none
    WriteSummaryInformation(*report, word_);
    const std::vector<Line>& without = word_.lines;
    ASSERT_EQ(without.size(), 47u);
    EXPECT_TRUE(without[6].text.isEmpty());  // the blank line before the options stays
    EXPECT_EQ(without[6].role, LineRole::Label);
    EXPECT_EQ(without[7].text, QStringLiteral("Report Options"));
    EXPECT_TRUE(without.back().text.isEmpty());
}

// The format style must convert to a number; "Table" cannot, so the call returns false and the
// error text is the conversion's "Type mismatch".
TEST_F(SharedBlocks, SummaryBlockFailsOnAFormatStyleThatIsNoNumber) {
    const auto report = loadReport("<Report><Database/><ExportOptions/></Report>");
    report->reportFormatStyle = QStringLiteral("Table");
    QString error;
    EXPECT_FALSE(WriteSummaryInformation(*report, text_, &error));
    EXPECT_EQ(error, QStringLiteral("Type mismatch"));
}

TEST_F(SharedBlocks, ExportBlockListsTheOptionsThatAreSet) {
    struct Case {
        std::function<void(tvExportObject&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {[](tvExportObject&) {}, ""},
        {[](tvExportObject& e) {
             e.htmlFileName = QStringLiteral("a.htm");
             e.htmlHasPageNavigator = true;
         },
         "HTML File Name = a.htm, HTML Has Page Navigator = True"},
        {[](tvExportObject& e) { e.destinationType = 1; }, "Destination Type = 1"},
        {[](tvExportObject& e) {
             // Numbers print as stored: 0.1 stays 0.1 and a negative page number keeps its sign,
             // while the Word options are strings written unchanged.
             e.excelConstantColumnWidth = 0.1;
             e.pdfLastPageNumber = -2;
             e.wordWExportAllPages = QStringLiteral("True");
             e.wordWLastPageNumber = QStringLiteral("7");
             // The comma inside this value is written as is, the same character that joins the
             // options, so the expected text shows no quoting.
             e.xmlFileName = QStringLiteral("x, y.xml");
         },
         "Excel Constant Column Width = 0.1, PDF Last Page Number = -2, Word Export All Pages = "
         "True, Word Last Page Number = 7, XML File Name = x, y.xml"},
    };
    for (const Case& c : cases) {
        const auto report = loadReport("<Report><Database/><ExportOptions/></Report>");
        c.set(*report->tvExportObject);
        text_.lines.clear();
        WriteExportInformation(*report, text_);
        // Each case yields exactly two lines, the joined options and a blank one, even when no
        // option is set and the first line is empty.
        ASSERT_EQ(text_.lines.size(), 2u);
        EXPECT_EQ(text_.lines[0].text, QString::fromUtf8(c.expected));
        EXPECT_EQ(text_.lines[0].level, 2);
        EXPECT_EQ(text_.lines[0].role, LineRole::Label);
        EXPECT_TRUE(text_.lines[1].text.isEmpty());
    }
}

TEST(SharedBlocksSections, LetterSuffixes) {
    // Letters count from 1 with no zero digit: 27 = 26 + 1 gives "aa", 702 = 26 + 26·26 is the
    // last two-letter "zz", 703 starts "aaa"; 0 and negatives give no suffix.
    const std::pair<qsizetype, const char*> cases[] = {
        {1, "a"},   {2, "b"},    {26, "z"},    {27, "aa"},   {28, "ab"}, {52, "az"},
        {53, "ba"}, {702, "zz"}, {703, "aaa"}, {704, "aab"}, {0, ""},    {-3, ""},
    };
    for (const auto& [n, suffix] : cases) {
        EXPECT_EQ(GetSectionLetterSuffix(n), QString::fromLatin1(suffix)) << n;
    }
}

TEST(SharedBlocksSections, DisplayNamesAndFlags) {
    const auto report = loadReport(R"(<Report><Database/><ExportOptions/><Areas>
        <Area kind="4" name="D"><Sections>
          <Section suppress="true" suppressIfBlank="true" minimumHeight="720" keepTogether="true"
                   backColor="-1"/>
          <Section minimumHeight="1440" backColor="0xFF" cssClass="c" underlaySection="true"
                   printAtBottom="true"/>
        </Sections></Area>
        <Area kind="5" name="F" groupNumber="3"><Sections>
          <Section suppress="true" minimumHeight="360" backColor="-1" newPageBefore="true"
                   newPageAfter="true" resetPageNumAfter="true"/>
        </Sections></Area>
        <Area kind="3" name="H" groupNumber="1"><Sections><Section/><Section/></Sections></Area>
      </Areas></Report>)");
    // Only an area with more than one section adds a letter: the detail area's two sections get a
    // and b, the single footer section none, and area 4 does not exist.
    EXPECT_EQ(GetSectionDisplayName(*report, 1, 1), QStringLiteral("Detaila"));
    EXPECT_EQ(GetSectionDisplayName(*report, 1, 2), QStringLiteral("Detailb"));
    EXPECT_EQ(GetSectionDisplayName(*report, 2, 1), QStringLiteral("Group Footer #3"));
    EXPECT_EQ(GetSectionDisplayName(*report, 3, 1), QStringLiteral("Group Header #1a"));
    EXPECT_EQ(errorOf([&] { GetSectionDisplayName(*report, 4, 1); }), rt::kErrSubscript);

    const auto section = [&](int area, int number) -> const tvSection& {
        return report->tvAreas.Item(area).tvSections.Item(number);
    };
    // 720 twips are half an inch at 1440 to the inch; with both suppress flags set only "Suppress
    // if blank" is written, and backColor -1 adds no colour.
    EXPECT_EQ(GetSectionFlagsText(section(1, 1)),
              QStringLiteral("Suppress if blank, Height = 0.5, Keep Together"));
    // 1440 twips print as a whole "1", with no trailing zeros.
    EXPECT_EQ(GetSectionFlagsText(section(1, 2)),
              QStringLiteral("Height = 1, Print at Bottom, Underlay Section , "
                             "Background Color=Red, CssClass = c"));
    // 360 twips are a quarter inch: to one place, halves go to the even neighbour.
    EXPECT_EQ(GetSectionFlagsText(section(2, 1)),
              QStringLiteral("Suppressed, Height = 0.2, New Page Before, New Page After, "
                             "Reset Page Number After"));
    // A section with no attributes still gets its height and a background colour name.
    EXPECT_EQ(GetSectionFlagsText(section(3, 1)),
              QStringLiteral("Height = 0, Background Color=Black"));
}

TEST(SharedBlocksReports, ReportOrSubreportAndGroupFormulas) {
    const auto report = loadReport(R"(<Report reportTitle="Main"><Database/><ExportOptions/>
      <GroupNameFields>
        <GroupNameField kind="5" groupNumber="1" groupNameFieldName="G" groupNameConditionFormula="f"/>
      </GroupNameFields>
      <Areas><Area kind="1" name="R"><Sections><Section><ReportObjects>
        <SubreportObject kind="5" subreportName="Inner"><Report><Database/><ExportOptions/></Report>
        </SubreportObject>
      </ReportObjects></Section></Sections></Area></Areas></Report>)");
    // Index 0 is the report itself; 1 is its first subreport, and 2, past the one subreport, fails
    // with a subscript error.
    EXPECT_EQ(answered(GetReportOrSubreport(*report, 0)), report.get());
    EXPECT_EQ(answered(GetReportOrSubreport(*report, 1)).value()->reportTitle,
              QStringLiteral("Inner"));
    EXPECT_EQ(errorOf([&] { GetReportOrSubreport(*report, 2); }), rt::kErrSubscript);
    // Group formulas are looked up by 1-based group number, and a number with no group fails as a
    // subscript.
    EXPECT_EQ(GetGroupNameConditionFormula(*report, 1), QStringLiteral("f"));
    EXPECT_EQ(errorOf([&] { GetGroupNameConditionFormula(*report, 2); }), rt::kErrSubscript);
    // Both a null field and a group name field give an empty definition name.
    EXPECT_EQ(GetFieldDefinitionName(nullptr), QString());
    EXPECT_EQ(GetFieldDefinitionName(&report->tvGroupNameFields.Item(1)), QString());
}

// The documentation gives a line or box that ends above its own section, or in a section its
// report does not list, the height it measures across the sections.
TEST(SharedBlocksReports, LinesAndBoxesEndingAboveOrOutsideTheListAreDocumentedWithTheirSize) {
    // The same coordinates give a line and a box different heights, and an end section missing
    // from the report gives another pair, so each case pins one path.
    const struct {
        const char* object;
        const char* size;
    } cases[] = {
        {"<LineObject kind='3' left='0' right='0' top='100' bottom='110' endSection='A'/>",
         "Size=(0 x 0.31)"},
        {"<BoxObject kind='4' left='0' right='1440' top='100' bottom='110' endSection='A'/>",
         "Size=(1 x 0.39)"},
        {"<LineObject kind='3' left='0' right='0' top='100' bottom='110' endSection='Nope'/>",
         "Size=(0 x 0.27)"},
        {"<BoxObject kind='4' left='0' right='1440' top='100' bottom='110' endSection='Nope'/>",
         "Size=(1 x 0.64)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const auto report = loadReport(
            "<Report><Database/><ExportOptions/><Areas><Area kind='1' name='RH'><Sections>"
            "<Section sectionName='A' height='400'/></Sections></Area><Area kind='4' name='D'>"
            "<Sections><Section sectionName='B' height='500'><ReportObjects>" +
            QByteArray(c.object) +
            "</ReportObjects></Section><Section sectionName='C' height='300'/></Sections></Area>"
            "</Areas></Report>");
        // Area 2, section 1 is section B, which holds the object; value_or turns a failed answer
        // into empty text, so the size check then fails instead of the test stopping.
        const QString details =
            answered(GetObjectDetailsText(report->tvAreas.Item(2).tvSections.Item(1), 1, 1))
                .value_or(QString());
        EXPECT_TRUE(details.contains(QLatin1String(c.size))) << details.toStdString();
    }
}

TEST(SharedBlocksReports, ObjectDetailsTextRunsTheLinesTogether) {
    const auto report = loadReport(R"(<Report><Database/><ExportOptions/><Areas>
      <Area kind="4" name="D"><Sections><Section><ReportObjects>
        <OlapGridObject kind="11" left="720" top="1440" width="2880" height="240"
                        backgroundColor="-1"/>
      </ReportObjects></Section></Sections></Area></Areas></Report>)");
    const tvSection& section = report->tvAreas.Item(1).tvSections.Item(1);
    // The number passed leads the first line; 720 and 1440 twips give position 0.5 and 1, 2880 a
    // width of 2, and 240/1440 ≈ 0.1667 rounds to 0.17; the three lines are joined with no break
    // between them.
    EXPECT_EQ(answered(GetObjectDetailsText(section, 1, 4)),
              QStringLiteral("    4, OLAP Grid: Position=(0.5, 1), Size=(2 x 0.17)"
                             "      Border: None"
                             "      Common: Close Border on Page Break = False, Keep Together = "
                             "False, Suppress = False, Suppress Embedded = False, Suppress if "
                             "Duplicated = False"));
    // Object 2 does not exist in a section holding one, so it fails as a subscript.
    EXPECT_EQ(errorOf([&] { GetObjectDetailsText(section, 2, 0); }), rt::kErrSubscript);
}

// The general date form of the locale: the short date, the long time without a zone unless it
// is midnight, the time alone on day zero.
TEST(SharedBlocksDates, GeneralDateFollowsTheLocale) {
    const QDateTime afternoon(QDate(2006, 12, 9), QTime(14, 5, 9));
    const QDateTime midnight(QDate(2006, 12, 9), QTime(0, 0));
    // 1899-12-30 is the day the expected text treats as day zero: 8:30 on it prints as time alone.
    const QDateTime dayZero(QDate(1899, 12, 30), QTime(8, 30));
    struct Case {
        QLocale locale;
        const char* afternoon;
        const char* midnight;
        const char* dayZero;
        const char* zero;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/9/06 2:05:09 PM", "12/9/06",
         "8:30:00 AM", "12:00:00 AM"},
        {QLocale(QLocale::German, QLocale::Germany), "09.12.06 14:05:09", "09.12.06", "08:30:00",
         "00:00:00"},
    };
    const ScopedLocale scope(QLocale::system());
    for (const Case& c : cases) {
        scope.set(c.locale);
        EXPECT_EQ(FormatGeneralDate(afternoon), QString::fromUtf8(c.afternoon));
        EXPECT_EQ(FormatGeneralDate(midnight), QString::fromUtf8(c.midnight));
        EXPECT_EQ(FormatGeneralDate(dayZero), QString::fromUtf8(c.dayZero));
        // tvZeroDate gives midnight on day zero, which prints the time "12:00:00 AM" rather than
        // an empty date: day zero wins over the midnight rule.
        EXPECT_EQ(FormatGeneralDate(tvZeroDate()), QString::fromUtf8(c.zero));
        // An invalid date and time gives empty text in every locale.
        EXPECT_EQ(FormatGeneralDate(QDateTime()), QString());
    }
}

// The zone leaves with its brackets and the comma or blank before it, wherever the locale puts
// it; a day period that Qt cannot write becomes its AM or PM.
TEST(SharedBlocksDates, TheTimeZoneLeavesWithWhatFramesIt) {
    const QDateTime morning(QDate(2024, 2, 20), QTime(8, 5));
    struct Case {
        const char* locale;
        const char* text;
    };
    // Each expected text is the locale's short date and long time with only the zone gone, so its
    // own words, like a day period or hour word, remain.
    const Case cases[] = {
        {"ca_ES", "20/2/24 8:05:00"},
        {"eu_ES", "24/2/20 08:05:00"},
        {"be_BY", "20.02.24 08:05:00"},
        {"sq_AL", "20.2.24 8:05:00 E PARADITES"},
        {"nds_DE", "20.02.24 Klock 8.05:00"},
        {"zh_TW", "2024/2/20 上午8:05:00"},
        {"yue_HK", "2024/2/20 上午8:05:00"},
        {"zh_HK", "20/2/2024 上午8:05:00"},
        {"my_MM", "၂၀-၀၂-၂၄ ၀၈:၀၅:၀၀"},
        {"fa_IR", "۲۰۲۴/۲/۲۰ ۸:۰۵:۰۰"},
        {"en_US", "2/20/24 8:05:00 AM"},
        // The locale's own words next to the zone keep every letter, mark and full stop.
        {"bg_BG", "20.02.24 г. 8:05:00 ч."},
        {"th_TH", "20/2/24 8 นาฬิกา 05 นาที 00 วินาที"},
        {"lo_LA", "20/2/2024 8 ໂມງ 5 ນາທີ 00 ວິນາທີ"},
        {"da_DK", "20.02.2024 08.05.00"},
        {"nus_SS", "20/02/2024 8:05:00 RW"},
    };
    const ScopedLocale scope(QLocale::system());
    for (const Case& c : cases) {
        scope.set(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(FormatGeneralDate(morning), QString::fromUtf8(c.text)) << c.locale;
    }
}

// Over every locale Qt knows: the time without its zone is the locale's long time less one
// piece, the zone with only blanks, commas or brackets around it; nothing else goes.
TEST(SharedBlocksDates, EveryLocaleLosesOnlyTheZoneFromItsLongTime) {
    // One fixed zone for every locale, so the zone piece that should vanish is the same zone each
    // time.
    const ScopedTimeZone utc("UTC");
    // Day zero makes FormatGeneralDate write the time alone, so its output compares directly with
    // the long time below.
    const QDateTime morning(QDate(1899, 12, 30), QTime(8, 5));
    const auto framing = [](QChar c) {
        return c.isSpace() || c == u',' || c == u'(' || c == u')' || c == u'[' || c == u']';
    };
    const ScopedLocale scope(QLocale::system());
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        // A day period Qt cannot write ("B") is written as AM or PM, with or without the zone.
        const QString format =
            locale.timeFormat(QLocale::LongFormat).replace(u'B', QStringLiteral("AP"));
        // The long time with zone, as the locale writes it; full is what FormatGeneralDate's text
        // is measured against.
        const QString full = locale.toString(morning.time(), format);
        // The "t" format writes the zone name alone, the piece that must be what disappears.
        const QString zone = locale.toString(morning.time(), QStringLiteral("t"));
        scope.set(locale);
        const QString kept = FormatGeneralDate(morning);
        // Losing the zone must leave a shorter text; an equal length means nothing was removed.
        ASSERT_LT(kept.size(), full.size()) << locale.name().toStdString();
        qsizetype prefix = 0;
        while (prefix < kept.size() && kept[prefix] == full[prefix]) ++prefix;
        const qsizetype suffix = kept.size() - prefix;
        // For full "8:05:00 AM UTC" and kept "8:05:00 AM", prefix is 10, suffix 0 and gone is "
        // UTC", the 4 characters by which the lengths differ.
        const QString gone = full.sliced(prefix, full.size() - kept.size());
        // The tails matching proves one unbroken slice was cut from full, with nothing changed
        // around it.
        EXPECT_EQ(full.sliced(full.size() - suffix), kept.sliced(prefix))
            << locale.name().toStdString();
        // No blank may be left at either end once the zone and its framing go.
        EXPECT_EQ(kept.trimmed(), kept) << locale.name().toStdString();
        // The cut must hold the whole zone and otherwise only framing characters or characters of
        // the zone itself.
        EXPECT_TRUE(gone.contains(zone) &&
                    std::all_of(gone.begin(), gone.end(),
                                [&](QChar c) { return framing(c) || zone.contains(c); }))
            << locale.name().toStdString() << ": " << full.toStdString() << " became "
            << kept.toStdString();
    }
}

// An object of a kind that no writer knows.
class UnknownObject final : public tvIReportObject {
public:
    // The kind is passed straight through and init does nothing, so the object carries only its
    // kind and no details.
    explicit UnknownObject(qint16 kind) : tvIReportObject(kind) {}
    void init(const rt::Object&, tvSection&) override {}
};

TEST(ObjectDetails, PositionsConditionalFormulasAndUnknownKinds) {
    tvPosition position;
    position.left = 720;
    position.top = 1440;
    position.width = 4500;  // 3.125 inches: halves go to the even neighbour
    position.height = 36;
    // 36 twips are 0.025 inch, which also rounds to the even neighbour, 0.02.
    EXPECT_EQ(PositionText(position), QStringLiteral("Position=(0.5, 1), Size=(3.12 x 0.02)"));

    CollectingLineSink sink;
    ObjectDetailWriter writer;
    // The writer writes into the sink given here; both formula checks read what it collected.
    writer.init(sink);
    tvConditionalFormulas formulas;
    writer.WriteConditionalFormulas(formulas);
    // An empty formula list writes nothing, not even its heading.
    EXPECT_EQ(sink.getDetails(), QString());
    auto formula = std::make_unique<tvConditionalFormula>();
    formula->conditionalFieldName = QStringLiteral("Enable Suppress:");
    formula->conditionalFormulaText = QStringLiteral("true");
    formulas.Add(std::move(formula));
    writer.WriteConditionalFormulas(formulas);
    // The heading and the formula land on the sink joined without a break, each with its own
    // indent.
    EXPECT_EQ(sink.getDetails(),
              QStringLiteral("      Conditional Formulas:       Enable Suppress: true"));

    tvSection section;
    section.reportObjects.Add(std::make_unique<UnknownObject>(0));
    section.reportObjects.Add(std::make_unique<UnknownObject>(12));
    // Objects whose kind no writer knows, here 0 and 12, give empty text, not an error.
    EXPECT_EQ(answered(GetObjectDetailsText(section, 1, 0)), QString());
    EXPECT_EQ(answered(GetObjectDetailsText(section, 2, 0)), QString());
}

}  // namespace
