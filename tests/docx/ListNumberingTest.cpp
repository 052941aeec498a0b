/*
 * Tests that lists are written tied to the heading styles, and that each contents entry in a saved
 * document starts with the heading's number, counted as the word processor counts it. Most tests
 * copy the house template's parts and write numbering, style and body XML into them as byte
 * strings. takeWithContents then writes them to a template, takes its styles and content into a
 * Document, and adds contents for levels 1 to 3. The document is saved and opened again through
 * SavedPackage. The text of every hyperlink in the body, taken in document order, is compared with
 * the expected entries.
 */
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTemporaryDir>
#include <functional>

#include "DocxDocument.h"
#include "DocxPackage.h"
#include "DocxTestSupport.h"

using namespace tvdocx;
using namespace tvdocx::testing;

namespace {

// addNumbering gets three levels, each of which names a heading style. The test checks three
// things: each lvl in numbering.xml points at the style's id, the num carries the id that
// addNumbering returned, and the style points back at the list.
TEST_F(DocxDocumentTest, HeadingNumberingIsLinkedToTheHeadingStyles) {
    Document document;
    std::vector<ListLevel> levels;
    // Only the last field of each ListLevel is checked here: it names "Heading 1" to "Heading 3",
    // one per level.
    for (int level = 1; level <= 3; ++level)
        levels.push_back(ListLevel{QStringLiteral("%1."), QStringLiteral("decimal"), 1, 0, 21.6,
                                   QStringLiteral("Heading %1").arg(level)});
    const int id = document.addNumbering(levels);

    const SavedPackage package = saved(document);
    const QDomDocument numbering = package.xml(QStringLiteral("word/numbering.xml"));
    const QList<QDomElement> lvls = elements(numbering, W, QStringLiteral("lvl"));
    // lvls[1] is the second level, so its pStyle must be the id of "Heading 2", which is written
    // without the space.
    ASSERT_EQ(lvls.size(), 3);
    EXPECT_EQ(elements(lvls[1], W, QStringLiteral("pStyle"))
                  .value(0)
                  .attributeNS(W, QStringLiteral("val")),
              QStringLiteral("Heading2"));
    // Only one list was added, so the first num must carry the returned id.
    EXPECT_EQ(elements(numbering, W, QStringLiteral("num"))
                  .value(0)
                  .attributeNS(W, QStringLiteral("numId")),
              QString::number(id));
    // The style names the list, so every heading of that style is numbered.
    const QDomDocument styles = package.xml(QStringLiteral("word/styles.xml"));
    // "Heading 3" is the third level, and ilvl counts from zero, so the style must carry ilvl "2"
    // and the same numId.
    for (const QDomElement& style : elements(styles, W, QStringLiteral("style"))) {
        if (style.attributeNS(W, QStringLiteral("styleId")) != QLatin1String("Heading3")) continue;
        EXPECT_EQ(elements(style, W, QStringLiteral("ilvl"))
                      .value(0)
                      .attributeNS(W, QStringLiteral("val")),
                  QStringLiteral("2"));
        EXPECT_EQ(elements(style, W, QStringLiteral("numId"))
                      .value(0)
                      .attributeNS(W, QStringLiteral("val")),
                  QString::number(id));
    }
}

// A numbered heading's entry starts with its number, as the update writes it: counted over every
// paragraph of its list, in its level's format, the lower levels starting again under a higher.
TEST_F(DocxDocumentTest, TheContentsAsSavedGiveEachNumberedHeadingItsNumber) {
    QString error;
    // The house template is read once. Its numbering part is then replaced by abstract numbering
    // 4, which has level 0 in upper roman as "%1." and level 1 in lower letters as "%1-%2)", used
    // by num 7.
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    PackageParts parts = *house;
    parts[QStringLiteral("word/numbering.xml")] =
        "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:abstractNum w:abstractNumId=\"4\">"
        "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"upperRoman\"/>"
        "<w:lvlText w:val=\"%1.\"/></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/>"
        "<w:lvlText w:val=\"%1-%2)\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"4\"/></w:num></w:numbering>";
    QByteArray& styles = parts[QStringLiteral("word/styles.xml")];
    // For "0" and "1", char('1' + digit) gives '1' and '2'. So HouseHeading1 gets ilvl 0 and
    // HouseHeading2 gets ilvl 1, both on numId 7, through a pPr inserted right after the style's
    // name element.
    for (const char* level : {"0", "1"})
        styles.replace(QByteArray("w:styleId=\"HouseHeading") + char('1' + (level[0] - '0')) +
                           "\"><w:name w:val=\"House Heading " + char('1' + (level[0] - '0')) +
                           "\"/>",
                       QByteArray("w:styleId=\"HouseHeading") + char('1' + (level[0] - '0')) +
                           "\"><w:name w:val=\"House Heading " + char('1' + (level[0] - '0')) +
                           "\"/><w:pPr><w:numPr><w:ilvl w:val=\"" + level +
                           "\"/><w:numId w:val=\"7\"/></w:numPr></w:pPr>");
    // The replace only works if the template's styles hold exactly that id and name text; this
    // check fails instead of letting the headings go unnumbered without notice.
    ASSERT_TRUE(styles.contains("<w:numId w:val=\"7\"/>"));
    // A paragraph of the list that is no heading counts on it.
    parts[QStringLiteral("word/document.xml")].replace(
        "<w:sectPr>",
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr></w:pPr>"
        "<w:r><w:t>Counted</w:t></w:r></w:p><w:sectPr>");
    // The template's content comes before the added paragraphs, so the "Counted" paragraph takes
    // level 0's first number.
    Document document;
    ASSERT_NO_FATAL_FAILURE(
        takeWithContents(document, parts, path(QStringLiteral("numbered.dotx"))));
    // HouseHeading3 has no numPr, so "Unnumbered" gets no number. Level 1 starts again under each
    // level 0 heading.
    for (const auto& [style, text] :
         {std::pair{"House Heading 1", "One"}, std::pair{"House Heading 2", "One a"},
          std::pair{"House Heading 2", "One b"}, std::pair{"House Heading 3", "Unnumbered"},
          std::pair{"House Heading 1", "Two"}, std::pair{"House Heading 2", "Two a"}})
        document.body().addParagraph(QLatin1String(style)).text(QLatin1String(text));
    // The only hyperlinks in the saved body are the contents entries, so their texts are the
    // entries in order.
    QStringList entries;
    for (const QDomElement& link :
         elements(saved(document).xml(QStringLiteral("word/document.xml")), W,
                  QStringLiteral("hyperlink")))
        entries << text(link);
    // Trace: "Counted" is I, "One" is II, "One a" and "One b" are II-a and II-b, "Two" is III, and
    // "Two a" starts again at a, giving III-a.
    EXPECT_EQ(entries, QStringList({"II. One", "II-a) One a", "II-b) One b", "Unnumbered",
                                    "III. Two", "III-a) Two a"}));
}

// A numbered heading's entry is numbered as the word processor numbers it, whatever the
// numbering part holds: a format of any kind, a numbering that overrides its levels' starts or
// a whole level, a list reached through a numbering style, legal numbering. A number in a
// format the builder does not know is left to the update.
TEST_F(DocxDocumentTest, EveryNumberingOfTheTemplateGivesTheEntryItsNumber) {
    // The template is read into an optional that stays optional here, so its parts are reached
    // through (*parts).
    QString error;
    auto parts = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(parts) << error.toStdString();
    // Builds one lvl element. The `own` bytes, such as isLgl, go between numFmt and lvlText.
    const auto level = [](int ilvl, const char* format, const char* text, int start = 1,
                          const QByteArray& own = {}) {
        return QByteArray("<w:lvl w:ilvl=\"") + QByteArray::number(ilvl) + "\"><w:start w:val=\"" +
               QByteArray::number(start) + "\"/><w:numFmt w:val=\"" + format + "\"/>" + own +
               "<w:lvlText w:val=\"" + text + "\"/></w:lvl>";
    };
    // One format to try. Each row becomes its own abstract numbering with a single level that
    // starts at `start`.
    struct Format {
        const char* format;
        int start;
        const char* shown;  // empty: left to the update
    };
    // The expected entry is `shown`, a space, then the format name, which is also the heading's
    // text. When `shown` is empty, the entry is just the format name.
    const Format formats[] = {
        {"ordinal", 1, "1st"},
        {"ordinal", 12, "12th"},
        {"ordinal", 22, "22nd"},
        {"cardinalText", 14, "Fourteen"},
        {"cardinalText", 21, "Twenty-one"},
        {"cardinalText", 100, "One hundred"},
        {"ordinalText", 1, "First"},
        {"ordinalText", 12, "Twelfth"},
        {"ordinalText", 40, "Fortieth"},
        {"ordinalText", 23, "Twenty-third"},
        {"decimalEnclosedCircle", 20, "⑳"},
        {"decimalEnclosedCircle", 21, "21"},
        {"chineseCounting", 1, "一"},
        {"chineseCounting", 11, "十一"},
        {"japaneseCounting", 20, "二十"},
        {"ideographDigital", 10, "一〇"},
        {"hebrew1", 1, "א"},
        {"hebrew1", 15, "טו"},
        {"hebrew1", 11, "יא"},
        {"decimalFullWidth", 12, "１２"},
        {"decimalZero", 7, "07"},
        {"upperRoman", 4, "IV"},
        {"lowerLetter", 27, "aa"},
        {"thaiCounting", 1, ""},
    };
    // Abstract 0 has two decimal levels, "Kap. %1" and "%1.%2". Abstract 1 only links by
    // numStyleLink to the numbering style HouseList. Abstract 2 is that style's own definition,
    // through styleLink, with "(%1)" in lower roman. Abstract 3 is upper roman at level 0 and
    // legal numbering at level 1.
    QByteArray numbering =
        "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:abstractNum w:abstractNumId=\"0\">" +
        level(0, "decimal", "Kap. %1") + level(1, "decimal", "%1.%2") +
        "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\"><w:numStyleLink "
        "w:val=\"HouseList\"/></w:abstractNum><w:abstractNum w:abstractNumId=\"2\"><w:styleLink "
        "w:val=\"HouseList\"/>" +
        level(0, "lowerRoman", "(%1)") + "</w:abstractNum><w:abstractNum w:abstractNumId=\"3\">" +
        level(0, "upperRoman", "%1") + level(1, "decimal", "%1.%2", 1, "<w:isLgl/>") +
        "</w:abstractNum>";
    // Nums 1 to 4 all take abstract 0. Num 1 restarts level 0 at 5, num 2 replaces level 0 with
    // "Teil %1" in upper roman, num 3 restarts level 1 at 3, and num 4 overrides nothing. Nums 5,
    // 6 and 7 take abstracts 1, 2 and 3.
    QByteArray nums =
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">"
        "<w:startOverride w:val=\"5\"/></w:lvlOverride></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">" +
        level(0, "upperRoman", "Teil %1") +
        "</w:lvlOverride></w:num><w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/>"
        "<w:lvlOverride w:ilvl=\"1\"><w:startOverride w:val=\"3\"/></w:lvlOverride></w:num>"
        "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"1\"/></w:num>"
        "<w:num w:numId=\"6\"><w:abstractNumId w:val=\"2\"/></w:num>"
        "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"3\"/></w:num>";
    // A paragraph in style HouseHeading<style> whose own numPr names the list and level.
    const auto heading = [](int style, int num, int ilvl, const QByteArray& text) {
        return "<w:p><w:pPr><w:pStyle w:val=\"HouseHeading" + QByteArray::number(style) +
               "\"/><w:numPr><w:ilvl w:val=\"" + QByteArray::number(ilvl) +
               "\"/><w:numId w:val=\"" + QByteArray::number(num) + "\"/></w:numPr></w:pPr>" +
               textRun(text.constData()) + "</w:p>";
    };
    // Trace on abstract 0's one count: Vorwort is 5 from num 1's override, then Dank is 5.1 and
    // Einleitung 6. Teil is 7, shown by num 2's own level as VII. Anhang is 8, and Tabellen is 8.3
    // from num 3's override. Shared is 9. Num 5 reaches num 6's list through HouseList, giving (i)
    // and then (ii). Under isLgl, Legal sub shows level 0 in decimal: 1.1.
    QByteArray body =
        heading(1, 1, 0, "Vorwort") + heading(2, 1, 1, "Dank") + heading(1, 1, 0, "Einleitung") +
        heading(1, 2, 0, "Teil") + heading(1, 3, 0, "Anhang") + heading(2, 3, 1, "Tabellen") +
        heading(1, 4, 0, "Shared") + heading(1, 5, 0, "Linked") + heading(1, 6, 0, "Linked again") +
        heading(1, 7, 0, "Legal") + heading(2, 7, 1, "Legal sub");
    // The numberings of one abstract numbering count on one list; an overridden start counts
    // again from there the first time the numbering meets its level.
    QStringList expected{"Kap. 5 Vorwort",    "5.1 Dank",     "Kap. 6 Einleitung", "Teil VII Teil",
                         "Kap. 8 Anhang",     "8.3 Tabellen", "Kap. 9 Shared",     "(i) Linked",
                         "(ii) Linked again", "I Legal",      "1.1 Legal sub"};
    // Each format gets ids from 10 up, clear of the ids 0 to 7 above, with one abstract numbering,
    // one num and one level 2 heading each.
    for (std::size_t i = 0; i < std::size(formats); ++i) {
        const QByteArray id = QByteArray::number(int(i) + 10);
        numbering += "<w:abstractNum w:abstractNumId=\"" + id + "\">" +
                     level(0, formats[i].format, "%1", formats[i].start) + "</w:abstractNum>";
        nums += "<w:num w:numId=\"" + id + "\"><w:abstractNumId w:val=\"" + id + "\"/></w:num>";
        body += heading(2, int(i) + 10, 0, formats[i].format);
        // *shown tests the first character, so an empty `shown` adds no number and no space.
        expected << (*formats[i].shown ? QString::fromUtf8(formats[i].shown) + u' ' : QString()) +
                        QLatin1String(formats[i].format);
    }
    (*parts)[QStringLiteral("word/numbering.xml")] = numbering + nums + "</w:numbering>";
    (*parts)[QStringLiteral("word/styles.xml")].replace(
        "</w:styles>",
        "<w:style w:type=\"numbering\" w:styleId=\"HouseList\"><w:name w:val=\"House List\"/>"
        "<w:pPr><w:numPr><w:numId w:val=\"6\"/></w:numPr></w:pPr></w:style></w:styles>");
    (*parts)[QStringLiteral("word/document.xml")].replace("<w:sectPr>", body + "<w:sectPr>");
    // The edited parts are written to n.dotx inside takeWithContents before they are loaded. The
    // numbering style HouseList was appended to styles.xml just above, pointing at num 6.
    Document document;
    ASSERT_NO_FATAL_FAILURE(takeWithContents(document, *parts, path(QStringLiteral("n.dotx"))));
    // Every row of `formats` adds one entry after the eleven fixed ones, so the two lists are
    // compared whole and in order.
    QStringList entries;
    for (const QDomElement& link :
         elements(saved(document).xml(QStringLiteral("word/document.xml")), W,
                  QStringLiteral("hyperlink")))
        entries << text(link);
    EXPECT_EQ(entries, expected);
}

// A level counts from its start, 0 included, as a word processor's update counts: "not started"
// is no count. A deeper level starts again after a higher one, or only after the levels its
// restart names (none for 0); a numbering that overrides a start counts from there. A paragraph
// may give its level alone, its list coming from its style, its list alone, or both.
TEST_F(DocxDocumentTest, ListsCountFromTheirStartsAndRestartAsTheUpdateCounts) {
    QString error;
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    // Like the earlier level builder, but it takes a format and adds lvlRestart only when
    // `restart` is given.
    const auto level = [](int ilvl, int start, const char* text, const char* format = "decimal",
                          const char* restart = nullptr) {
        return QByteArray("<w:lvl w:ilvl=\"") + QByteArray::number(ilvl) + "\"><w:start w:val=\"" +
               QByteArray::number(start) + "\"/><w:numFmt w:val=\"" + format + "\"/>" +
               (restart ? QByteArray("<w:lvlRestart w:val=\"") + restart + "\"/>" : QByteArray()) +
               "<w:lvlText w:val=\"" + text + "\"/></w:lvl>";
    };
    // A paragraph: its heading style (1 to 3) and its numbering ("n:l" numId and level, "n:"
    // or ":l" one of them, "" none), "-" for a paragraph that numbers nothing.
    const auto paragraph = [](const char* shape) {
        // "2 1:" splits into "2" and "1:", then into "1" and "", so only numId 1 is written. ":2"
        // writes only ilvl 2. A shape with no second part, such as "2", writes no numPr at all, so
        // the style alone decides.
        const QList<QByteArray> parts = QByteArray(shape).split(' ');
        QByteArray numPr;
        if (parts.size() > 1) {
            const QList<QByteArray> ids = parts[1].split(':');
            numPr = "<w:numPr>" +
                    (ids.value(1).isEmpty() ? QByteArray()
                                            : "<w:ilvl w:val=\"" + ids.value(1) + "\"/>") +
                    (ids.value(0).isEmpty() ? QByteArray()
                                            : "<w:numId w:val=\"" + ids.value(0) + "\"/>") +
                    "</w:numPr>";
        }
        // Every heading has the text "H", so each entry is just its number followed by " H".
        return "<w:p><w:pPr><w:pStyle w:val=\"HouseHeading" + parts[0] + "\"/>" + numPr +
               "</w:pPr>" + textRun("H") + "</w:p>";
    };
    // One scenario, all on abstract numbering 0 with nums 1 to 3. The style numbering is spliced
    // into HouseHeading2 only when it is not empty.
    struct Case {
        const char* what;
        QByteArray levels;              // of abstract numbering 0, which numbering 1 takes
        QByteArray styleNumbering;      // the numPr of the style HouseHeading2, if any
        std::vector<const char*> body;  // paragraphs
        QStringList entries;
    };
    // "after the first only": level 2 has restart 1, so the second 1.2 gives 1.2.2 and not 1.2.1.
    // It starts again only under "2". In "both by the paragraph", numId 0 takes the paragraph off
    // the style's list, so it shows "H" and leaves the count alone.
    const Case cases[] = {
        {"a start of 0",
         level(0, 0, "Kap. %1"),
         {},
         {"1 1:0", "1 1:0", "1 1:0"},
         {"Kap. 0 H", "Kap. 1 H", "Kap. 2 H"}},
        {"a start of 0 in upper roman",
         level(0, 0, "Teil %1", "upperRoman"),
         {},
         {"1 1:0", "1 1:0"},
         {"Teil 0 H", "Teil I H"}},
        {"a start of 1",
         level(0, 1, "%1") + level(1, 1, "%1.%2"),
         {},
         {"1 1:0", "2 1:1", "1 1:0", "2 1:1"},
         {"1 H", "1.1 H", "2 H", "2.1 H"}},
        {"a start of 5 below, starting again",
         level(0, 1, "%1") + level(1, 5, "%1.%2"),
         {},
         {"1 1:0", "2 1:1", "2 1:1", "1 1:0", "2 1:1"},
         {"1 H", "1.5 H", "1.6 H", "2 H", "2.5 H"}},
        {"a start of 0 below, starting again",
         level(0, 0, "%1") + level(1, 0, "%1.%2"),
         {},
         {"1 1:0", "2 1:1", "2 1:1", "1 1:0", "2 1:1"},
         {"0 H", "0.0 H", "0.1 H", "1 H", "1.0 H"}},
        {"a level that never starts again",
         level(0, 1, "%1") + level(1, 1, "%1.%2", "decimal", "0"),
         {},
         {"1 1:0", "2 1:1", "1 1:0", "2 1:1"},
         {"1 H", "1.1 H", "2 H", "2.2 H"}},
        {"a level that starts again after the first only",
         level(0, 1, "%1") + level(1, 1, "%1.%2") + level(2, 1, "%1.%2.%3", "decimal", "1"),
         {},
         {"1 1:0", "2 1:1", "3 1:2", "2 1:1", "3 1:2", "1 1:0", "2 1:1", "3 1:2"},
         {"1 H", "1.1 H", "1.1.1 H", "1.2 H", "1.2.2 H", "2 H", "2.1 H", "2.1.1 H"}},
        {"a start overridden to 0 and to 5",
         level(0, 1, "%1"),
         {},
         {"1 1:0", "1 2:0", "1 2:0", "1 3:0"},
         {"1 H", "0 H", "1 H", "5 H"}},
        {"the level by the style",
         level(0, 1, "%1") + level(1, 1, "%1.%2"),
         "<w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr>",
         {"1 1:0", "2", "2"},
         {"1 H", "1.1 H", "1.2 H"}},
        {"the level by the paragraph, the list by the style",
         level(0, 1, "%1") + level(1, 1, "%1.%2") + level(2, 1, "%1.%2.%3"),
         "<w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr>",
         {"1 1:0", "2 :2", "2", "2 :2", "2 :0"},
         {"1 H", "1.1.1 H", "1.1 H", "1.1.1 H", "2 H"}},
        {"the list by the paragraph, the level by the style",
         level(0, 1, "%1") + level(1, 1, "%1.%2"),
         "<w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr>",
         {"1 1:0", "2 1:", "2 1:0"},
         {"1 H", "1.1 H", "2 H"}},
        {"both by the paragraph",
         level(0, 1, "%1") + level(1, 1, "%1.%2"),
         "<w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr>",
         {"2 1:0", "2 1:1", "2 0:0", "2 1:1"},
         {"1 H", "1.1 H", "H", "1.2 H"}},
    };
    // Each case starts again from the untouched house parts and a new Document, so no count
    // carries over from one case to the next.
    for (const Case& c : cases) {
        // Names the case in any failure message, because all cases run inside this one test.
        SCOPED_TRACE(c.what);
        PackageParts parts = *house;
        // Num 1 takes abstract 0 as it is; nums 2 and 3 restart level 0 at 0 and at 5. So "a start
        // overridden to 0 and to 5" shows 1, then 0 and 1 on num 2, then 5 on num 3.
        parts[QStringLiteral("word/numbering.xml")] =
            "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
            "<w:abstractNum w:abstractNumId=\"0\">" +
            c.levels +
            "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
            "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">"
            "<w:startOverride w:val=\"0\"/></w:lvlOverride></w:num>"
            "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">"
            "<w:startOverride w:val=\"5\"/></w:lvlOverride></w:num></w:numbering>";
        if (!c.styleNumbering.isEmpty()) {
            QByteArray& styles = parts[QStringLiteral("word/styles.xml")];
            // The numPr goes into the first pPr found after HouseHeading2's id, and the assert
            // stops the case if the template has no such style.
            const qsizetype style = styles.indexOf("w:styleId=\"HouseHeading2\"");
            ASSERT_GE(style, 0);
            const qsizetype pPr = styles.indexOf("<w:pPr>", style);
            ASSERT_GE(pPr, 0);
            // 7 is the length of "<w:pPr>", so the numPr becomes the first child of that pPr.
            styles.insert(pPr + 7, c.styleNumbering);
        }
        QByteArray body;
        for (const char* p : c.body) body += paragraph(p);
        parts[QStringLiteral("word/document.xml")].replace("<w:sectPr>", body + "<w:sectPr>");
        Document document;
        // Each case writes its own parts over s.dotx before loading them.
        ASSERT_NO_FATAL_FAILURE(takeWithContents(document, parts, path(QStringLiteral("s.dotx"))));
        QStringList entries;
        for (const QDomElement& link :
             elements(saved(document).xml(QStringLiteral("word/document.xml")), W,
                      QStringLiteral("hyperlink")))
            entries << text(link);
        // Compared in order, so an entry that is missing, added or misnumbered fails this case
        // under its trace name.
        EXPECT_EQ(entries, c.entries);
    }
}

}  // namespace
