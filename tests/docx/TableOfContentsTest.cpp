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

// The contents gather the headings by their outline levels, in a field that names no style: a
// list of names would be read with the reader's own separator, would drop names holding it, and
// would list twice a heading whose style has a level already. The heading styles get their
// levels where they lack them, and the saved contents list every heading, the template's own.
TEST_F(DocxDocumentTest, TheContentsFindEveryHeadingByItsOutlineLevel) {
    const QStringList house{"House Heading 1", "House Heading 2", "House Heading 3"};
    struct Case {
        const char* file;
        QStringList styles;    // of levels 1 to 3
        QStringList ownLevel;  // the styles that carry a level of their own when saved
    };
    const Case cases[] = {
        {"HouseComma", house, house},
        {"HouseSemicolon", house, house},
        // Based on the usual headings: a level does not pass to the styles based on a style,
        // so each is given its own.
        {"HouseBased", house, house},
        {"HouseBased", {"House Heading 2", "House Heading 1", "House Heading 3"}, house},
        {"HouseNamed",
         {"Kapitel, Stufe 1", "Kapitel; Stufe 2", "Kapitel, Stufe 3"},
         {"Kapitel, Stufe 1", "Kapitel, Stufe 3", "Kapitel; Stufe 2"}},
        // A style named for two levels keeps the first.
        {"HouseComma",
         {"House Heading 1", "House Heading 1", "House Heading 3"},
         {"House Heading 1", "House Heading 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (u' ' + c.styles.join(u'|')).toStdString());
        const QString file =
            QStringLiteral(TAV_TEST_DATA "/templates/contents/%1.dotx").arg(QLatin1String(c.file));
        QString error;
        Document document;
        ASSERT_TRUE(document.loadTemplateStyles(file, &error)) << error.toStdString();
        ASSERT_TRUE(document.loadTemplateContent(file, &error)) << error.toStdString();
        document.body().addTableOfContents(1, 3, QStringLiteral("House Contents"), c.styles);
        for (int level = 0; level < 3; ++level)
            document.body()
                .addParagraph(c.styles[level])
                .text(QStringLiteral("Level %1").arg(level + 1));
        document.body().addParagraph(QStringLiteral("Normal")).text(QStringLiteral("Body"));
        const SavedPackage package = saved(document);

        const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
        QString code;
        for (const QDomElement& instr : elements(body, W, QStringLiteral("instrText")))
            if (instr.text().contains(QLatin1String("TOC"))) code = instr.text();
        EXPECT_EQ(code, QStringLiteral(" TOC \\o \"1-3\" \\h \\z \\u "));
        QStringList entries;
        for (const QDomElement& link : elements(body, W, QStringLiteral("hyperlink")))
            entries << text(link);
        const bool twice = c.styles[0] == c.styles[1];
        EXPECT_EQ(entries, QStringList({"ACME Report Book", "Level 1", "Level 2", "Level 3"}));
        const auto levels = outlineLevels(package.xml(QStringLiteral("word/styles.xml")));
        QStringList own;
        for (int level = 0; level < 3; ++level) {
            const auto found = levels.find(c.styles[level]);
            ASSERT_NE(found, levels.end());
            EXPECT_EQ(found->second.first, twice && level == 1 ? 1 : level + 1) << level;
            if (found->second.second && !own.contains(c.styles[level])) own << c.styles[level];
        }
        own.sort();
        EXPECT_EQ(own, c.ownLevel);
    }
}

// The contents as saved list what a word processor's update lists: the headings of the field's
// levels only, those in a table's cell or a content control too, a tab or a line break in one
// as a space; a style based on a heading style and without a level of its own is body text.
TEST_F(DocxDocumentTest, TheContentsAsSavedListWhatTheUpdateLists) {
    QString error;
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    PackageParts parts = *house;
    const auto paragraph = [](const QByteArray& style, const QByteArray& runs) {
        return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>" + runs + "</w:p>";
    };
    const auto run = [](const QByteArray& text) { return "<w:r><w:t>" + text + "</w:t></w:r>"; };
    parts[QStringLiteral("word/styles.xml")].replace(
        "</w:styles>",
        "<w:style w:type=\"paragraph\" w:styleId=\"Level4\"><w:name w:val=\"Level Four\"/>"
        "<w:pPr><w:outlineLvl w:val=\"3\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"CoverTitle\"><w:name w:val=\"Cover Title\"/>"
        "<w:basedOn w:val=\"HouseHeading1\"/></w:style></w:styles>");
    const QByteArray body =
        paragraph("CoverTitle", run("Cover")) + paragraph("Level4", run("Too deep")) +
        "<w:p><w:pPr><w:outlineLvl w:val=\"2\"/></w:pPr>" + run("Own level three") + "</w:p>" +
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>" +
        paragraph("Normal", run("Plain cell")) + paragraph("HouseHeading2", run("In a cell")) +
        "</w:tc></w:tr></w:tbl><w:sdt><w:sdtPr/><w:sdtContent>" +
        paragraph("HouseHeading2", run("In a control")) + "</w:sdtContent></w:sdt>" +
        paragraph("HouseHeading1",
                  "<w:r><w:t>Tab</w:t><w:tab/><w:t>and</w:t><w:br/><w:t>break</w:t></w:r>");
    parts[QStringLiteral("word/document.xml")].replace("<w:sectPr>", body + "<w:sectPr>");
    Document document;
    ASSERT_NO_FATAL_FAILURE(
        takeWithContents(document, parts, path(QStringLiteral("contents.dotx"))));
    document.body().addParagraph(QStringLiteral("House Heading 3")).text(QStringLiteral("Last"));
    const SavedPackage package = saved(document);
    QStringList entries;
    for (const QDomElement& link : elements(package.xml(QStringLiteral("word/document.xml")), W,
                                            QStringLiteral("hyperlink"))) {
        QString entry;
        for (QDomElement r = link.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
            for (QDomElement e = r.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                entry += e.localName() == QLatin1String("t")     ? e.text()
                         : e.localName() == QLatin1String("br")  ? QStringLiteral("|")
                         : e.localName() == QLatin1String("tab") ? QStringLiteral(">")
                                                                 : QString();
        entries << entry;
    }
    // The last ">" of each entry leads to its page number.
    EXPECT_EQ(entries, QStringList({"Own level three>", "In a cell>", "In a control>",
                                    "Tab and break>", "Last>"}));
    const auto levels = outlineLevels(package.xml(QStringLiteral("word/styles.xml")));
    EXPECT_EQ(levels.at(QStringLiteral("Cover Title")), std::pair(10, true));
}

// A style based on a heading style that has a level of its own in the template takes that level,
// one step or two below it, unless it has one of its own; only a style that would take a level
// the builder gave, directly or through another, is made body text, used or not.
TEST_F(DocxDocumentTest, AStyleKeepsTheLevelItTakesFromTheTemplatesHeadingStyle) {
    QString error;
    auto parts = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(parts) << error.toStdString();
    const auto style = [](const QByteArray& id, const QByteArray& base, const QByteArray& level) {
        return "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"" + id +
               "\"/><w:basedOn w:val=\"" + base + "\"/>" +
               (level.isEmpty() ? QByteArray()
                                : "<w:pPr><w:outlineLvl w:val=\"" + level + "\"/></w:pPr>") +
               "</w:style>";
    };
    (*parts)[QStringLiteral("word/styles.xml")].replace(
        "</w:styles>",
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading "
        "1\"/><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>" +
            style("Kapitel", "Heading1", {}) + style("Unter", "Kapitel", {}) +
            style("Anhang", "Kapitel", "1") + style("Unused", "Heading1", {}) +
            style("Cover", "HouseHeading1", {}) + style("CoverSub", "Cover", {}) + "</w:styles>");
    const auto paragraph = [](const QByteArray& style, const char* text) {
        return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>" + textRun(text) + "</w:p>";
    };
    (*parts)[QStringLiteral("word/document.xml")].replace(
        "<w:sectPr>", paragraph("Kapitel", "Vorwort") + paragraph("Unter", "Two steps") +
                          paragraph("Anhang", "Own level") + paragraph("Cover", "Cover") +
                          paragraph("CoverSub", "Cover too") + "<w:sectPr>");
    Document document;
    ASSERT_NO_FATAL_FAILURE(takeWithContents(document, *parts, path(QStringLiteral("k.dotx"))));
    const SavedPackage package = saved(document);
    QStringList entries;
    for (const QDomElement& link :
         elements(package.xml(QStringLiteral("word/document.xml")), W, QStringLiteral("hyperlink")))
        entries << text(link);
    EXPECT_EQ(entries, QStringList({"Vorwort", "Two steps", "Own level"}));
    const auto levels = outlineLevels(package.xml(QStringLiteral("word/styles.xml")));
    for (const char* name : {"Kapitel", "Unter", "Unused"})
        EXPECT_EQ(levels.at(QLatin1String(name)), std::pair(1, false)) << name;
    EXPECT_EQ(levels.at(QStringLiteral("Anhang")), std::pair(2, true));
    EXPECT_EQ(levels.at(QStringLiteral("Cover")), std::pair(10, true));
    EXPECT_EQ(levels.at(QStringLiteral("CoverSub")), std::pair(10, true));
}

// A template's own contents, in a content control as a word processor writes one or among the
// body's paragraphs, are filled as the document's own are, each by its own switches: none of
// their stale entries stays.
TEST_F(DocxDocumentTest, EveryContentsOfTheDocumentIsFilledByItsOwnSwitches) {
    QString error;
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    const QByteArray field =
        "<w:p><w:pPr><w:pStyle w:val=\"HouseContents\"/></w:pPr>"
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
        " TOC \\o \"1-2\" \\h \\z \\u </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:hyperlink w:anchor=\"_Toc1\">"
        "<w:r><w:t>Gone heading</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:instrText> PAGEREF _Toc1 \\h </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>2</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:hyperlink></w:p>"
        "<w:p><w:r><w:t>Stale entry</w:t></w:r></w:p>"
        "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    for (const bool inControl : {true, false}) {
        SCOPED_TRACE(inControl ? "in a content control" : "among the body's paragraphs");
        PackageParts parts = *house;
        parts[QStringLiteral("word/document.xml")].replace(
            "<w:sectPr>", (inControl ? "<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery "
                                       "w:val=\"Table of Contents\"/></w:docPartObj></w:sdtPr>"
                                       "<w:sdtContent>" +
                                           field + "</w:sdtContent></w:sdt>"
                                     : field) +
                              "<w:p><w:pPr><w:pStyle w:val=\"HouseHeading1\"/></w:pPr><w:r><w:t>"
                              "Template heading</w:t></w:r></w:p><w:sectPr>");
        Document document;
        ASSERT_NO_FATAL_FAILURE(
            takeWithContents(document, parts, path(QStringLiteral("own.dotx"))));
        document.body().addParagraph(QStringLiteral("House Heading 2")).text(QStringLiteral("Two"));
        document.body()
            .addParagraph(QStringLiteral("House Heading 3"))
            .text(QStringLiteral("Three"));
        const QDomDocument body = saved(document).xml(QStringLiteral("word/document.xml"));
        QStringList contents;  // each contents' code, then its entries
        const std::function<void(const QDomElement&)> walk = [&](const QDomElement& e) {
            if (e.localName() == QLatin1String("instrText") &&
                e.text().contains(QLatin1String("TOC")))
                contents << e.text().trimmed();
            if (e.localName() == QLatin1String("hyperlink")) contents.last() += u'|' + text(e);
            if (e.localName() == QLatin1String("t") && e.text() == QLatin1String("Stale entry"))
                contents << QStringLiteral("stale");
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                walk(c);
        };
        walk(body.documentElement());
        EXPECT_EQ(contents,
                  QStringList({"TOC \\o \"1-2\" \\h \\z \\u|Template heading|Two",
                               "TOC \\o \"1-3\" \\h \\z \\u|Template heading|Two|Three"}));
    }
}

// Each list field of a template's body, as saved: its code, then its entries ("|entry"), and
// "stale" for each stale entry the template gave it that stays.
QStringList listsOf(const QDomDocument& body) {
    QStringList lists;
    const std::function<void(const QDomElement&)> walk = [&](const QDomElement& e) {
        if (e.localName() == QLatin1String("instrText") && e.text().contains(QLatin1String("TOC")))
            lists << e.text().trimmed();
        if (e.localName() == QLatin1String("fldSimple") &&
            e.attributeNS(W, QStringLiteral("instr")).contains(QLatin1String("TOC")))
            lists << e.attributeNS(W, QStringLiteral("instr")).trimmed();
        if (e.localName() == QLatin1String("hyperlink")) lists.last() += u'|' + text(e);
        if (e.localName() == QLatin1String("t") && e.text() == QLatin1String("Stale entry"))
            lists.last() += QStringLiteral("|stale");
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            walk(c);
        // An entry without a link: a paragraph of the list with the entries' dotted tab stop,
        // but for the one that ends the list.
        int opened = 0;
        for (const QDomElement& c : elements(e, W, QStringLiteral("fldChar")))
            opened += c.attributeNS(W, QStringLiteral("fldCharType")) == QLatin1String("begin") ? 1
                      : c.attributeNS(W, QStringLiteral("fldCharType")) == QLatin1String("end") ? -1
                                                                                                : 0;
        if (e.localName() == QLatin1String("p") && !lists.isEmpty() && opened >= 0 &&
            elements(e, W, QStringLiteral("hyperlink")).isEmpty() && !text(e).isEmpty() &&
            text(e) != QLatin1String("Stale entry"))
            for (const QDomElement& tab : elements(e, W, QStringLiteral("tab")))
                if (tab.attributeNS(W, QStringLiteral("leader")) == QLatin1String("dot"))
                    lists.last() += u'|' + text(e);
    };
    walk(body.documentElement());
    return lists;
}

// A list of the template that the builder can fill (outline levels with or without a range,
// styles by name, both) is filled as the update fills it, wherever the body holds it (a table's
// cell, a simple field, a field without a result part); any other (by caption label, by entry
// fields, ...) keeps the template's stale entries for the update. Text beside a list in its
// first and last paragraph stays.
TEST_F(DocxDocumentTest, EachListOfTheTemplateIsFilledAsTheUpdateFillsItOrLeftForTheUpdate) {
    QString error;
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    const auto list = [](const QByteArray& code, const QByteArray& before = {},
                         const QByteArray& after = {}) {
        return "<w:p><w:pPr><w:pStyle w:val=\"HouseContents\"/></w:pPr>" + before +
               "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
               "xml:space=\"preserve\">" +
               code +
               "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
               "<w:r><w:t>Stale entry</w:t></w:r></w:p>"
               "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" +
               after + "</w:p>";
    };
    const QByteArray annex = " TOC \\t \"Annex,1\" \\h \\z ";
    // Entry fields: in runs, in the short form, of another type, at a level past the outline
    // levels listed, which list them unless \l names their levels.
    const QByteArray entryFields =
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> TC \"Entry "
        "two\" \\l 2 </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" +
        textRun("Plain text") +
        "</w:p><w:p><w:fldSimple w:instr=\" TC &quot;Entry five&quot; \\l 5 \"/>"
        "<w:fldSimple w:instr=\" tc &quot;Entry typed&quot; \\F X\"/></w:p>";
    const auto textBox = [](const QByteArray& paragraphs) {
        return "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:textbox>"
               "<w:txbxContent>" +
               paragraphs + "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
    };
    struct Case {
        const char* what;
        QByteArray body;
        QString listed;               // the template's list, as saved
        const char* separator = ",";  // of a list in a field's code, as the template's settings say
    };
    const Case cases[] = {
        {"every level", list(" TOC \\o \\h \\z \\u "),
         "TOC \\o \\h \\z \\u|Template heading|Deep|Two"},
        {"a range", list(" TOC \\o \"2-4\" "), "TOC \\o \"2-4\"|Deep|Two"},
        {"a style", list(annex), "TOC \\t \"Annex,1\" \\h \\z|Annex A"},
        {"levels beside a style", list(" TOC \\o \"1-1\" \\t \"Annex,2\" "),
         "TOC \\o \"1-1\" \\t \"Annex,2\"|Template heading|Annex A"},
        {"by caption label", list(" TOC \\h \\z \\c \"Figure\" "),
         "TOC \\h \\z \\c \"Figure\"|stale"},
        {"captions without labels", list(" TOC \\a \"Figure\" "), "TOC \\a \"Figure\"|stale"},
        {"entry fields", list(" TOC \\f "), "TOC \\f|stale"},
        {"entry field levels", list(" TOC \\l \"1-2\" "), "TOC \\l \"1-2\"|stale"},
        {"no page numbers", list(" TOC \\o \"1-3\" \\n "),
         "TOC \\o \"1-3\" \\n|Template heading|Two"},
        // Whatever else it carries, a list of levels or styles is filled; switch letters in
        // either case. Entry fields (TC) of the body are listed by type and level.
        {"LibreOffice's own", list(" TOC \\f \\o \"1-3\" \\h "),
         "TOC \\f \\o \"1-3\" \\h|Template heading|Entry two|Two"},
        {"entry fields of every level", list(" TOC \\f \\l \"1-9\" \\o \"1-1\" "),
         "TOC \\f \\l \"1-9\" \\o \"1-1\"|Template heading|Entry two|Entry five"},
        {"upper case", list(" TOC \\O \"1-3\" \\H "), "TOC \\O \"1-3\" \\H|Template heading|Two"},
        {"entry fields of a type", list(" TOC \\F x \\t \"Annex,1\" "),
         "TOC \\F x \\t \"Annex,1\"|Annex A|Entry typed"},
        {"entry fields of some levels", list(" TOC \\f \\l \"1-2\" \\o \"1-1\" "),
         "TOC \\f \\l \"1-2\" \\o \"1-1\"|Template heading|Entry two"},
        {"entry fields of the default type named", list(" TOC \\f c \\l \"1-2\" \\o \"1-1\" "),
         "TOC \\f c \\l \"1-2\" \\o \"1-1\"|Template heading|Entry two"},
        {"how it looks", list(" TOC \\o \"1-3\" \\n \"2-3\" \\p \"-\" \\h \\* MERGEFORMAT "),
         "TOC \\o \"1-3\" \\n \"2-3\" \\p \"-\" \\h \\* MERGEFORMAT|Template heading-|Two"},
        {"page numbers' look", list(" TOC \\o \"1-1\" \\S chapter \\d \":\" "),
         "TOC \\o \"1-1\" \\S chapter \\d \":\"|Template heading"},
        {"levels beside captions", list(" TOC \\o \\c \"Figure\" "),
         "TOC \\o \\c \"Figure\"|stale"},
        {"levels in a bookmark", list(" TOC \\o \\b Part "), "TOC \\o \\b Part|stale"},
        {"neither levels nor styles", list(" TOC \\h \\z "), "TOC \\h \\z|stale"},
        {"a locked list",
         QByteArray(list(annex))
             .replace("fldCharType=\"begin\"", "fldCharType=\"begin\" w:fldLock=\"true\""),
         "TOC \\t \"Annex,1\" \\h \\z|stale"},
        {"styles under the template's separator", list(" TOC \\t \"Annex;1\" "),
         "TOC \\t \"Annex;1\"|Annex A", ";"},
        {"two lists", list(" TOC \\o \"1-1\" ") + list(annex),
         "TOC \\o \"1-1\"|Template heading\nTOC \\t \"Annex,1\" \\h \\z|Annex A"},
        {"in a table's cell",
         "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc>" + list(annex) +
             "</w:tc></w:tr></w:tbl>",
         "TOC \\t \"Annex,1\" \\h \\z|Annex A"},
        {"a simple field",
         "<w:p><w:fldSimple w:instr=\" TOC \\t &quot;Annex,1&quot; \"><w:r><w:t>Stale entry"
         "</w:t></w:r></w:fldSimple></w:p>",
         "TOC \\t \"Annex,1\"|Annex A"},
        {"a simple field left alone",
         "<w:p><w:fldSimple w:instr=\" TOC \\c &quot;Figure&quot; \"><w:r><w:t>Stale entry"
         "</w:t></w:r></w:fldSimple></w:p>",
         "TOC \\c \"Figure\"|stale"},
        {"no result part",
         "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>" + annex +
             "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
         "TOC \\t \"Annex,1\" \\h \\z|Annex A"},
        {"text beside", list(annex, textRun("Before "), textRun(" after")),
         "TOC \\t \"Annex,1\" \\h \\z|Annex A"},
        // A list in a text box, even one in a table's cell, is left as it is.
        {"in a text box", textBox(list(annex)), "TOC \\t \"Annex,1\" \\h \\z|stale"},
        {"in a text box in a cell",
         "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc>" +
             textBox(list(annex)) + "</w:tc></w:tr></w:tbl>",
         "TOC \\t \"Annex,1\" \\h \\z|stale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageParts parts = *house;
        parts[QStringLiteral("word/settings.xml")].replace(
            "w:listSeparator w:val=\",\"",
            QByteArray("w:listSeparator w:val=\"") + c.separator + '"');
        parts[QStringLiteral("word/styles.xml")].replace(
            "</w:styles>",
            "<w:style w:type=\"paragraph\" w:styleId=\"Deep\"><w:name w:val=\"Deep\"/><w:pPr>"
            "<w:outlineLvl w:val=\"3\"/></w:pPr></w:style><w:style w:type=\"paragraph\" "
            "w:styleId=\"Annex\"><w:name w:val=\"Annex\"/></w:style></w:styles>");
        parts[QStringLiteral("word/document.xml")].replace(
            "<w:sectPr>", c.body +
                              "<w:p><w:pPr><w:pStyle w:val=\"HouseHeading1\"/></w:pPr><w:r><w:t>"
                              "Template heading</w:t></w:r></w:p><w:p><w:pPr><w:pStyle "
                              "w:val=\"Deep\"/></w:pPr><w:r><w:t>Deep</w:t></w:r></w:p><w:p>"
                              "<w:pPr><w:pStyle w:val=\"Annex\"/></w:pPr><w:r><w:t>Annex A</w:t>"
                              "</w:r></w:p>" +
                              entryFields + "<w:sectPr>");
        Document document;
        ASSERT_NO_FATAL_FAILURE(
            takeWithContents(document, parts, path(QStringLiteral("lists.dotx"))));
        document.body().addParagraph(QStringLiteral("House Heading 2")).text(QStringLiteral("Two"));
        const SavedPackage package = saved(document);
        const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
        EXPECT_EQ(listsOf(body).join(u'\n'),
                  c.listed + QStringLiteral("\nTOC \\o \"1-3\" \\h \\z \\u|Template heading|Two"));
        // Every list is brought up to date when the document is opened.
        EXPECT_TRUE(package.parts.at(QStringLiteral("word/settings.xml")).contains("updateFields"));
        if (QByteArray(c.what) == "text beside") {
            QStringList paragraphs;
            for (const QDomElement& p : elements(body, W, QStringLiteral("p")))
                paragraphs << text(p);
            EXPECT_TRUE(paragraphs.contains(QStringLiteral("Before Annex A")))
                << paragraphs.join(u'\n').toStdString();
            EXPECT_TRUE(paragraphs.contains(QStringLiteral(" after")));
        }
    }
}

// A list left for the update is the template's, element for element, text beside it included.
TEST_F(DocxDocumentTest, AListLeftForTheUpdateIsTheTemplates) {
    QString error;
    auto parts = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(parts) << error.toStdString();
    const QByteArray list =
        "<w:p><w:pPr><w:pStyle w:val=\"HouseContents\"/></w:pPr><w:r><w:t>Figures: </w:t></w:r>"
        "<w:r><w:fldChar w:dirty=\"false\" w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
        "xml:space=\"preserve\"> TOC \\h \\z \\c &quot;Figure&quot; "
        "</w:instrText></w:r><w:r><w:fldChar "
        "w:fldCharType=\"separate\"/></w:r><w:hyperlink w:anchor=\"_Toc1\" w:history=\"1\"><w:r>"
        "<w:t>Figure 1: Sales</w:t></w:r></w:hyperlink></w:p><w:p><w:r><w:fldChar "
        "w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\"> (end)</w:t></w:r></w:p>";
    (*parts)[QStringLiteral("word/document.xml")].replace("<w:sectPr>", list + "<w:sectPr>");
    Document document;
    ASSERT_NO_FATAL_FAILURE(takeWithContents(document, *parts, path(QStringLiteral("f.dotx"))));
    const SavedPackage package = saved(document);
    const QByteArray& saved = package.parts.at(QStringLiteral("word/document.xml"));
    EXPECT_TRUE(saved.contains(list)) << saved.mid(saved.indexOf("HouseContents") - 40).constData();
}

// An entry shows a heading's no-break and soft hyphens and its symbols as the heading does, a
// positional tab as a space; a heading that is only a symbol has its entry.
TEST_F(DocxDocumentTest, AnEntryKeepsTheMarksOfItsHeading) {
    QString error;
    auto parts = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(parts) << error.toStdString();
    const auto heading = [](const QByteArray& runs) {
        return "<w:p><w:pPr><w:pStyle w:val=\"HouseHeading2\"/></w:pPr>" + runs + "</w:p>";
    };
    (*parts)[QStringLiteral("word/document.xml")].replace(
        "<w:sectPr>",
        heading(textRun("Ost") + "<w:r><w:noBreakHyphen/></w:r>" + textRun("West")) +
            heading(textRun("Ab") + "<w:r><w:softHyphen/></w:r>" + textRun("schnitt")) +
            heading(textRun("Links") + "<w:r><w:ptab w:alignment=\"right\"/></w:r>" +
                    textRun("Rechts")) +
            heading("<w:r><w:sym w:font=\"Symbol\" w:char=\"F0A7\"/></w:r>") + "<w:sectPr>");
    Document document;
    ASSERT_NO_FATAL_FAILURE(takeWithContents(document, *parts, path(QStringLiteral("m.dotx"))));
    QStringList entries;
    for (const QDomElement& link :
         elements(saved(document).xml(QStringLiteral("word/document.xml")), W,
                  QStringLiteral("hyperlink"))) {
        QString entry;
        for (QDomElement e = link.firstChildElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            entry += e.localName() == QLatin1String("t") ? e.text()
                     : e.localName() == QLatin1String("sym")
                         ? u'[' + e.attributeNS(W, QStringLiteral("font")) + u' ' +
                               e.attributeNS(W, QStringLiteral("char")) + u']'
                         : u'<' + e.localName() + u'>';
        entries << entry;
    }
    EXPECT_EQ(entries, QStringList({"Ost<noBreakHyphen>West", "Ab<softHyphen>schnitt",
                                    "Links Rechts", "[Symbol F0A7]"}));
}

}  // namespace
