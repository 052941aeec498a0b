/*
 * Tests the word-processing document builder from end to end. Each test builds a Document through
 * its body, header, footer, styles and numbering, takes its parts or saves it, then parses the XML
 * parts and follows their relationships and content types to check the result. Templates are
 * written as packages into the fixture's temporary directory and loaded back, for their styles or
 * their content, to check what is carried over and what is left out. Other tests drive the package
 * reader's limits and damage checks, the PNG encoder, and writes to a full device. They also check
 * that a document's first failure stops every later change, part and save.
 */
#include <gtest/gtest.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "DocxDocument.h"
#include "DocxPackage.h"
#include "DocxTestSupport.h"
#include "FullDiskSeam.h"
#include "PackageParses.h"
#include "PngImage.h"
#include "QtPrinters.h"
#include "SlowXmlShapes.h"
#include "Watchdog.h"

using namespace tvdocx;
using namespace tvdocx::testing;

namespace {

// Builds one thing of each kind a package can hold: a header, a footer, a numbering, a contents
// field and a BMP picture. Every part the writer can make is then present and must be both
// declared and reachable.
TEST_F(DocxDocumentTest, EveryPartIsDeclaredAndEveryRelationshipHasItsPart) {
    Document document;
    const QString picture = path(QStringLiteral("temp0.bmp"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "BMP"));
    document.header().addParagraph().text(QStringLiteral("Report Documentation"));
    document.footer()
        .addParagraph()
        .text(QStringLiteral("Page "))
        .field(QStringLiteral(" PAGE "), QStringLiteral("1"));
    // One decimal level tied to Heading 1, so that numbering.xml has to be written and declared by
    // an Override.
    document.addNumbering({ListLevel{QStringLiteral("%1."), QStringLiteral("decimal"), 1, 0, 21.6,
                                     QStringLiteral("Heading 1")}});
    document.body().addTableOfContents(1, 3, QStringLiteral("TOC 1"));
    document.body().addParagraph().picture(picture);

    // Everything below reads the one saved package. Content types, relationships and part names
    // are all checked against the same bytes.
    const SavedPackage package = saved(document);
    const QDomDocument types = package.xml(QStringLiteral("[Content_Types].xml"));
    QStringList overridden;
    // Collects every declared PartName and checks that each names a part that exists. mid(1) drops
    // the leading slash, because the package's own names carry none.
    for (const QDomElement& o : elements(types, TYPES, QStringLiteral("Override"))) {
        overridden.append(o.attribute(QStringLiteral("PartName")));
        EXPECT_TRUE(package.has(o.attribute(QStringLiteral("PartName")).mid(1)))
            << o.attribute(QStringLiteral("PartName")).toStdString();
    }
    // Each of these XML parts must have its own Override. A Default for the xml extension does not
    // count for them.
    for (const char* part : {"/word/document.xml", "/word/styles.xml", "/word/settings.xml",
                             "/word/numbering.xml", "/word/header1.xml", "/word/footer1.xml"})
        EXPECT_TRUE(overridden.contains(QLatin1String(part))) << part;
    // Pictures are declared by extension, so the BMP must appear as the Default pair
    // "bmp=image/bmp".
    QStringList byExtension;
    for (const QDomElement& d : elements(types, TYPES, QStringLiteral("Default")))
        byExtension.append(d.attribute(QStringLiteral("Extension")) + "=" +
                           d.attribute(QStringLiteral("ContentType")));
    EXPECT_TRUE(byExtension.contains(QStringLiteral("bmp=image/bmp")));

    // The package root's relationship rId1 must lead to the main document part.
    EXPECT_EQ(
        relationshipTarget(package.xml(QStringLiteral("_rels/.rels")), QStringLiteral("rId1")),
        QStringLiteral("word/document.xml"));
    const QDomDocument rels = package.xml(QStringLiteral("word/_rels/document.xml.rels"));
    // Targets in the document's relationships are relative to word/, so each one must resolve to a
    // part there.
    for (const QDomElement& r : elements(rels, PKG, QStringLiteral("Relationship")))
        EXPECT_TRUE(package.has("word/" + r.attribute(QStringLiteral("Target"))))
            << r.attribute(QStringLiteral("Target")).toStdString();

    // The body's section names the header and footer through relationships of those kinds.
    const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
    // value(0) gives a null element when the section has no such reference, rather than indexing
    // past the list.
    const QDomElement header = elements(body, W, QStringLiteral("headerReference")).value(0);
    const QDomElement footer = elements(body, W, QStringLiteral("footerReference")).value(0);
    EXPECT_EQ(relationshipTarget(rels, header.attributeNS(R, QStringLiteral("id"))),
              QStringLiteral("header1.xml"));
    EXPECT_EQ(relationshipTarget(rels, footer.attributeNS(R, QStringLiteral("id"))),
              QStringLiteral("footer1.xml"));
    // The header part's text is the paragraph added to document.header().
    EXPECT_EQ(text(package.xml(QStringLiteral("word/header1.xml")).documentElement()),
              QStringLiteral("Report Documentation"));
    // The section comes last in the body.
    EXPECT_EQ(body.documentElement().firstChildElement().lastChildElement().localName(),
              QStringLiteral("sectPr"));
}

TEST_F(DocxDocumentTest, ParagraphsCarryTheirStyleFormatAndRuns) {
    Document document;
    RunFormat bold;
    bold.bold = true;
    // Points become twentieths of a point. A left indent of 54 pt is written as 1080, and a
    // first-line indent of -36 pt comes out as a hanging indent of 720, not as a negative first
    // line.
    ParagraphFormat indent;
    indent.leftIndentPt = 54;
    indent.firstLineIndentPt = -36;
    indent.alignment = Alignment::Center;
    document.body()
        .addParagraph(QStringLiteral("Heading 1"))
        .text(QStringLiteral("Sales\tReport"), bold)
        .format(indent);
    // Text that XML cannot carry is left out rather than spoiling the part.
    document.body().addParagraph().text(
        QStringLiteral("a\x01"
                       "b"));
    // The markup characters must survive escaping. The tab becomes a w:tab element and the CR LF
    // pair a single w:br, so neither stays in the text.
    document.body().addParagraph().text(QStringLiteral("1 < 2 & 3 > 2\tend\r\nnext"));

    const QDomDocument body = saved(document).xml(QStringLiteral("word/document.xml"));
    const QList<QDomElement> paragraphs = elements(body, W, QStringLiteral("p"));
    ASSERT_GE(paragraphs.size(), 2);
    const QDomElement first = paragraphs[0];
    EXPECT_EQ(
        elements(first, W, QStringLiteral("pStyle")).value(0).attributeNS(W, QStringLiteral("val")),
        QStringLiteral("Heading1"));
    // The expected text holds no tab, because the tab is carried by the one w:tab element checked
    // next.
    EXPECT_EQ(text(first), QStringLiteral("SalesReport"));
    EXPECT_EQ(elements(first, W, QStringLiteral("tab")).size(), 1);
    EXPECT_EQ(elements(first, W, QStringLiteral("b")).size(), 1);
    // 1080 and 720 are the twentieths worked out from the 54 and -36 points above.
    const QDomElement ind = elements(first, W, QStringLiteral("ind")).value(0);
    EXPECT_EQ(ind.attributeNS(W, QStringLiteral("left")), QStringLiteral("1080"));
    EXPECT_EQ(ind.attributeNS(W, QStringLiteral("hanging")), QStringLiteral("720"));
    EXPECT_EQ(
        elements(first, W, QStringLiteral("jc")).value(0).attributeNS(W, QStringLiteral("val")),
        QStringLiteral("center"));
    // Properties come before the runs.
    EXPECT_EQ(first.firstChildElement().localName(), QStringLiteral("pPr"));
    EXPECT_EQ(text(paragraphs[1]), QStringLiteral("ab"));
    // Markup characters come back as written once the part is parsed. The tab and the line break
    // have become elements.
    EXPECT_EQ(text(paragraphs[2]), QStringLiteral("1 < 2 & 3 > 2endnext"));
    EXPECT_EQ(elements(paragraphs[2], W, QStringLiteral("br")).size(), 1);
}

// Values in attributes of the body (font names, colours, field codes) may hold quotes,
// markup characters and characters XML cannot carry; each must come back as written, less those.
TEST_F(DocxDocumentTest, AttributeValuesOfTheBodyAreEscaped) {
    Document document;
    // Holds quotes of both kinds, markup characters, a control character and a tab. It is used
    // both as a font name and as a field code.
    const QString odd = QStringLiteral("A \"B\" & <C>\x01\t'D'");
    RunFormat font;
    font.fontName = odd;
    font.color = QStringLiteral("FF\"00");
    document.body().addParagraph().text(QStringLiteral("x"), font);
    document.body().addParagraph().field(odd);

    const QDomDocument body = saved(document).xml(QStringLiteral("word/document.xml"));
    // The same string with only the \x01 removed. The tab must come back, so the writer has to
    // keep it from being normalised to a space when the attribute is parsed.
    const QString kept = QStringLiteral("A \"B\" & <C>\t'D'");
    const auto value = [&](const QString& tag, const QString& attribute) {
        return elements(body, W, tag).value(0).attributeNS(W, attribute);
    };
    // The one font name fills all three rFonts attributes, ascii, hAnsi and cs.
    for (const char* attribute : {"ascii", "hAnsi", "cs"})
        EXPECT_EQ(value(QStringLiteral("rFonts"), QLatin1String(attribute)), kept) << attribute;
    EXPECT_EQ(value(QStringLiteral("color"), QStringLiteral("val")), QStringLiteral("FF\"00"));
    // The field code is element text, not an attribute, but it goes through the same filtering of
    // characters.
    EXPECT_EQ(elements(body, W, QStringLiteral("instrText")).value(0).text(), kept);
}

TEST_F(DocxDocumentTest, TablesHoldTheirRowsAndCells) {
    Document document;
    // Two rows by three columns. cell(row, column) follows that order, as cell(1, 2) shows.
    Table table = document.body().addTable(2, 3, QStringLiteral("Table Grid"));
    table.cell(0, 0).text(QStringLiteral("ID"));
    table.cell(1, 2).text(QStringLiteral("Text Object"));
    Table handle = table;  // copies are handles onto one table
    handle.addRow();
    // The row added through the copy shows in the original's row count, and its cells can be
    // reached through the original.
    EXPECT_EQ(table.rowCount(), 3);
    table.cell(2, 1).text(QStringLiteral("last"));

    const QDomDocument body = saved(document).xml(QStringLiteral("word/document.xml"));
    const QDomElement tbl = elements(body, W, QStringLiteral("tbl")).value(0);
    EXPECT_EQ(
        elements(tbl, W, QStringLiteral("tblStyle")).value(0).attributeNS(W, QStringLiteral("val")),
        QStringLiteral("TableGrid"));
    // One gridCol per column: three, however many rows the table has.
    EXPECT_EQ(elements(tbl, W, QStringLiteral("gridCol")).size(), 3);
    const QList<QDomElement> rows = elements(tbl, W, QStringLiteral("tr"));
    ASSERT_EQ(rows.size(), 3);
    // Each of the three rows, the added one included, has three cells.
    for (const QDomElement& row : rows) EXPECT_EQ(elements(row, W, QStringLiteral("tc")).size(), 3);
    // Every cell holds a paragraph, even an empty one.
    EXPECT_EQ(elements(tbl, W, QStringLiteral("p")).size(), 9);
    // Cells are indexed within their row, so [2] of the second row is the cell written as cell(1,
    // 2).
    EXPECT_EQ(text(elements(rows[0], W, QStringLiteral("tc"))[0]), QStringLiteral("ID"));
    EXPECT_EQ(text(elements(rows[1], W, QStringLiteral("tc"))[2]), QStringLiteral("Text Object"));
    EXPECT_EQ(text(elements(rows[2], W, QStringLiteral("tc"))[1]), QStringLiteral("last"));
    // A table is never the body's last block: a paragraph follows it.
    EXPECT_EQ(tbl.nextSiblingElement().localName(), QStringLiteral("p"));
}

// An operation that cannot do its work fails the document with its reason: what follows
// changes nothing, and neither a save nor the parts give a half-made document. Its neighbours,
// the operations just inside the bounds, leave the document whole.
TEST_F(DocxDocumentTest, AnOperationThatCannotWorkFailsTheDocumentWhichThenChangesNoMore) {
    const QString picture = path(QStringLiteral("small.png"));
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture, "PNG"));
    const QString notPicture = path(QStringLiteral("notes.txt"));
    QFile file(notPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // A style no new document holds. Every case that names a missing style uses it, and expects
    // the same reason.
    const QString noStyle = QStringLiteral("TV_Property_Title_Style");
    const char* const noStyleFailure = "the document holds no style TV_Property_Title_Style";
    const char* const writtenOut = "the block has been written out";

    // failure is the expected start of document.failure(). Some reasons end in ": " and carry a
    // detail after it, such as a file's error.
    struct Case {
        const char* what;
        std::function<void(Document&)> operation;
        const char* failure;  // nullptr: the document stays whole
    };
    const std::vector<Case> cases{
        {"a cell below the table", [](Document& d) { d.body().addTable(3, 2).cell(3, 0); },
         "no cell 3, 0 in a table of 3 by 2"},
        {"a cell right of the table", [](Document& d) { d.body().addTable(3, 2).cell(0, 2); },
         "no cell 0, 2 in a table of 3 by 2"},
        {"the last cell",
         [](Document& d) { d.body().addTable(3, 2).cell(2, 1).text(QStringLiteral("x")); },
         nullptr},
        {"a table without rows", [](Document& d) { d.body().addTable(0, 2); },
         "a table needs at least one row and one column"},
        {"a table without columns", [](Document& d) { d.header().addTable(1, 0); },
         "a table needs at least one row and one column"},
        {"a table of one cell", [](Document& d) { d.header().addTable(1, 1).cell(0, 0); }, nullptr},
        {"a style the document lacks",
         [&](Document& d) { d.body().addParagraph(noStyle).text(QStringLiteral("x")); },
         noStyleFailure},
        {"a style in a header", [&](Document& d) { d.header().addParagraph(noStyle); },
         noStyleFailure},
        {"a table's cell style", [&](Document& d) { d.body().addTable(1, 1, {}, noStyle); },
         noStyleFailure},
        {"a style named in other letters",
         [](Document& d) { d.body().addParagraph(QStringLiteral("HEADING 1")); }, nullptr},
        {"a style a new one is based on",
         [&](Document& d) {
             // Setting a style based on a missing one fails at once, not later when the style is
             // used.
             StyleDefinition mine;
             mine.name = QStringLiteral("Mine");
             mine.basedOn = noStyle;
             d.setStyle(mine);
         },
         noStyleFailure},
        {"a numbering of a style the document lacks",
         [&](Document& d) {
             // The level is tied to a missing paragraph style, so the whole numbering is refused.
             d.addNumbering({ListLevel{{}, {}, 1, 0, 0, noStyle}});
         },
         noStyleFailure},
        {"a numbering of ten levels",
         [](Document& d) { d.addNumbering(std::vector<ListLevel>(10)); },
         "a numbering has one to nine levels"},
        {"a numbering of nine levels",
         [](Document& d) { d.addNumbering(std::vector<ListLevel>(9)); }, nullptr},
        {"a file that is no picture",
         [&](Document& d) { d.body().addParagraph().picture(notPicture); },
         "not a picture that a document can hold: "},
        {"a picture file that is missing",
         [&](Document& d) { d.body().addParagraph().picture(path(QStringLiteral("no.png"))); },
         "picture cannot be read: "},
        {"a picture in a header", [&](Document& d) { d.header().addParagraph().picture(picture); },
         "pictures go in the body of the document"},
        {"a picture in the body", [&](Document& d) { d.body().addParagraph().picture(picture); },
         nullptr},
        {"a paragraph written out",
         [](Document& d) {
             // Adding a second paragraph writes the first one out. Text given to the first one
             // afterwards fails with writtenOut.
             Paragraph first = d.body().addParagraph();
             d.body().addParagraph();
             first.text(QStringLiteral("late"));
         },
         writtenOut},
        {"a table written out",
         [](Document& d) {
             // Once a paragraph follows the table, the table has been written out and can no
             // longer hand out a cell.
             Table table = d.body().addTable(1, 1);
             d.body().addParagraph();
             table.cell(0, 0);
         },
         writtenOut},
        {"the body's last block",
         [](Document& d) {
             // The table is still the body's last block, so it may grow a row and take text in the
             // new cell.
             Table table = d.body().addTable(1, 1);
             table.addRow();
             table.cell(1, 0).text(QStringLiteral("late"));
         },
         nullptr},
    };
    // One path used by every failing case. It is rewritten with known bytes before each save
    // attempt, so the check below can see whether the failed save touched it.
    const QString earlier = path(QStringLiteral("earlier.docx"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        // Each case runs on a fresh document that already holds one paragraph before the
        // operation.
        document.body().addParagraph().text(QStringLiteral("before"));
        c.operation(document);
        // What comes after a failure leaves no trace.
        document.body().addParagraph().text(QStringLiteral("after"));
        // A case that must not fail ends with "after" as the last text of the saved body. This
        // shows the operation left the body whole and in order.
        if (!c.failure) {
            EXPECT_EQ(document.failure(), QString());
            const QDomDocument body = saved(document).xml(QStringLiteral("word/document.xml"));
            EXPECT_TRUE(text(body.documentElement()).endsWith(QStringLiteral("after")));
            continue;
        }
        // The reason given by the operation under test.
        const QString first = document.failure();
        EXPECT_TRUE(first.startsWith(QLatin1String(c.failure))) << first.toStdString();
        // Two more operations that fail on their own terms. Their reasons must not replace the
        // first one.
        document.body().addTable(0, 0);
        document.body().addParagraph(QStringLiteral("No Such Style"));
        EXPECT_EQ(document.failure(), first);  // the first failure is the one kept
        QString error;
        // parts() gives an empty map and reports the kept failure through error.
        EXPECT_TRUE(document.parts(&error).empty());
        EXPECT_EQ(error, first);
        QFile old(earlier);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the earlier document");
        old.close();
        // The failed save leaves the earlier file with its old bytes. Its error joins the target's
        // name and " cannot be written: " to the kept failure.
        EXPECT_FALSE(document.save(earlier, &error));
        EXPECT_EQ(error, earlier + QStringLiteral(" cannot be written: ") + first);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("the earlier document"));
        old.close();
        // Even a template read fails with the kept failure, not with a complaint about the PNG
        // given as the template.
        EXPECT_FALSE(document.loadTemplateStyles(picture, &error));
        EXPECT_EQ(error, first);
    }
}

TEST_F(DocxDocumentTest, InlinePictureIsEmbeddedThroughItsRelationship) {
    Document document;
    const QString picture = path(QStringLiteral("layout.png"));
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Sets the resolution the extent is worked out from below.
    image.setDotsPerMeterX(3780);  // 96 dots to the inch
    image.setDotsPerMeterY(3780);
    ASSERT_TRUE(image.save(picture, "PNG"));
    document.body().addParagraph().picture(picture);
    QFile::remove(picture);  // the document keeps its own copy

    const SavedPackage package = saved(document);
    const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
    // The blip's r:embed id leads, through the body's relationships, to the stored image part.
    const QDomElement blip = elements(body, A, QStringLiteral("blip")).value(0);
    const QString target =
        relationshipTarget(package.xml(QStringLiteral("word/_rels/document.xml.rels")),
                           blip.attributeNS(R, QStringLiteral("embed")));
    ASSERT_FALSE(target.isEmpty());
    QImage back;
    // The stored bytes decode back to the image's 96 by 48 pixels.
    ASSERT_TRUE(back.loadFromData(package.parts.at("word/" + target)));
    EXPECT_EQ(back.size(), QSize(96, 48));
    // Sizes are in English Metric Units, 914400 to the inch. 3780 dots per metre is about 96.01
    // dots per inch, so 96 pixels come to about 914280 rather than exactly 914400. The tolerance
    // of 1000 covers that difference.
    const QDomElement extent =
        elements(body,
                 QStringLiteral(
                     "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"),
                 QStringLiteral("extent"))
            .value(0);
    EXPECT_NEAR(extent.attribute(QStringLiteral("cx")).toDouble(), 914400, 1000);  // one inch
    EXPECT_NEAR(extent.attribute(QStringLiteral("cy")).toDouble(), 457200, 1000);
}

// A picture drawn in memory is stored without loss: every pixel, its transparency and its
// resolution come back as they were, whatever the image's format and width.
TEST(PngImage, PicturesComeBackPixelForPixel) {
    // Draws a diagonal pattern and one full middle row in varied colours. Pixels alternate between
    // alpha 255 and alpha 90, so formats with an alpha channel have transparency to compare.
    const auto drawing = [](QSize size, QImage::Format format) {
        QImage image(size, format);
        image.fill(Qt::white);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if ((x * 7 + y * 3) % 11 < 3 || y == size.height() / 2)
                    image.setPixelColor(
                        x, y, QColor((x * 37) % 256, (y * 91) % 256, 200, (x + y) % 2 ? 255 : 90));
        return image;
    };
    struct Case {
        QSize size;
        QImage::Format format;
    };
    // The cases cover a single pixel, odd sizes, each pixel format given to the encoder, and two
    // wide images that get the extra rows below.
    for (const Case& c :
         {Case{{1, 1}, QImage::Format_RGB32}, Case{{33, 17}, QImage::Format_RGB32},
          Case{{40, 9}, QImage::Format_ARGB32}, Case{{7, 30}, QImage::Format_RGB888},
          Case{{5, 5}, QImage::Format_Grayscale8}, Case{{700, 40}, QImage::Format_RGB32},
          Case{{300, 20}, QImage::Format_ARGB32}}) {
        QImage image = drawing(c.size, c.format);
        if (c.size.width() >= 300) {
            // Runs of many lengths, some longer than a copy, and noise of every byte value.
            QRandomGenerator random(c.size.width());
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < c.size.width(); ++x)
                    image.setPixel(x, y, random.generate() | (y % 2 ? 0xFF000000u : 0u));
            // Rows in fours that repeat the row above.
            for (int y = 6; y < c.size.height(); ++y)
                for (int x = 0; x < c.size.width(); ++x)
                    image.setPixel(x, y,
                                   x < (y / 4 * 29) % c.size.width() ? 0xFF103050 : 0xFFFFFFFF);
        }
        // Different horizontal and vertical resolutions show that each is written and read back on
        // its own.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(5000);
        const QByteArray png = pngOf(image);
        QImage back;
        ASSERT_TRUE(back.loadFromData(png, "PNG")) << c.size.width();
        // The packed rows unpack whole, their checksum agreeing.
        const qsizetype idat = png.indexOf("IDAT");
        ASSERT_GT(idat, 4);
        const quint32 packedSize = qFromBigEndian<quint32>(png.constData() + idat - 4);
        // The unpacked scanlines: one filter byte per row plus 3 bytes a pixel, or 4 with alpha.
        // Greyscale counts 3 as well. A 33 by 17 RGB32 image gives 17 * (1 + 33 * 3) = 1700.
        const quint32 rowsSize =
            quint32(image.height() * (1 + image.width() * (image.hasAlphaChannel() ? 4 : 3)));
        char expected[4];
        qToBigEndian(rowsSize, expected);
        // qUncompress wants the unpacked size as a 4-byte big-endian prefix ahead of the zlib
        // stream, so the expected size is put in front of the chunk's data. A bad stream or
        // checksum gives an empty result and fails this check.
        EXPECT_EQ(qUncompress(QByteArray(expected, 4) + png.mid(idat + 4, packedSize)).size(),
                  rowsSize)
            << c.size.width();
        EXPECT_EQ(back.size(), image.size());
        EXPECT_EQ(back.hasAlphaChannel(), image.hasAlphaChannel());
        EXPECT_EQ(back.dotsPerMeterX(), 3780);
        EXPECT_EQ(back.dotsPerMeterY(), 5000);
        // Both images are compared in one common format, so the format the decoder picks for what
        // it reads back does not matter.
        const QImage::Format common =
            image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        EXPECT_EQ(back.convertToFormat(common), image.convertToFormat(common))
            << c.size.width() << "x" << c.size.height();
    }
    // A null image encodes to no bytes at all.
    EXPECT_TRUE(pngOf(QImage()).isEmpty());
}

TEST_F(DocxDocumentTest, FieldsKeepTheirCodes) {
    Document document;
    document.footer()
        .addParagraph()
        .text(QStringLiteral("Page "))
        .field(QStringLiteral(" PAGE "), QStringLiteral("1"));
    // Contents for levels 1 to 3, whose code is checked below.
    document.body().addTableOfContents(1, 3, QStringLiteral("TOC 1"));
    document.body().addParagraph().field(QStringLiteral(" DOCPROPERTY ReportName "));

    const SavedPackage package = saved(document);
    const QDomDocument footer = package.xml(QStringLiteral("word/footer1.xml"));
    QStringList sequence;
    for (const QDomElement& c : elements(footer, W, QStringLiteral("fldChar")))
        sequence.append(c.attributeNS(W, QStringLiteral("fldCharType")));
    // The PAGE field is written as a complex field, with begin, separate and end markers around
    // its code and its shown result.
    EXPECT_EQ(sequence, QStringList({"begin", "separate", "end"}));
    EXPECT_EQ(elements(footer, W, QStringLiteral("instrText")).value(0).text(),
              QStringLiteral(" PAGE "));

    const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
    const QList<QDomElement> codes = elements(body, W, QStringLiteral("instrText"));
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0].text(), QStringLiteral(" TOC \\o \"1-3\" \\h \\z \\u "));
    EXPECT_EQ(codes[1].text(), QStringLiteral(" DOCPROPERTY ReportName "));
    // The table of contents is filled when the document is opened.
    EXPECT_EQ(elements(body, W, QStringLiteral("fldChar"))
                  .value(0)
                  .attributeNS(W, QStringLiteral("dirty")),
              QStringLiteral("true"));
    // settings.xml holds exactly one updateFields element.
    EXPECT_EQ(elements(package.xml(QStringLiteral("word/settings.xml")), W,
                       QStringLiteral("updateFields"))
                  .size(),
              1);
}

// In a template's body, in the document's own body and in its header; in the short form and
// spread over runs.
TEST_F(DocxDocumentTest, FieldsAreReplacedByTheirValuesWhereTheCodeMatchesExactly) {
    Document dotx;
    dotx.body()
        .addParagraph()
        .text(QStringLiteral("Report: "))
        .text(QStringLiteral("#1"))
        .field(QStringLiteral(" ReportName "), QStringLiteral("y"))  // adjacent: both go
        .text(QStringLiteral("#2"))
        .field(QStringLiteral(" reportname "))
        .text(QStringLiteral(" end"));
    // The template's parts are edited as raw XML. The markers #1 and #2 become short fields: one
    // with the exact code " ReportName " and result x, one with "ReportName" (no spaces) and no
    // result.
    PackageParts parts = dotx.parts();
    parts[QStringLiteral("word/document.xml")]
        .replace(textRun("#1"), shortField(" ReportName ", "x"))
        .replace(textRun("#2"), shortField("ReportName", ""));
    ASSERT_TRUE(writePackage(path(QStringLiteral("fields.dotx")), parts));
    Document document;
    QString error;
    ASSERT_TRUE(document.loadTemplateContent(path(QStringLiteral("fields.dotx")), &error))
        << error.toStdString();
    document.header().addParagraph().field(QStringLiteral(" ReportRevision "));
    // Matches codes exactly, spaces and letter case included. Any other code keeps its field.
    const auto valueOf = [](const QString& code) -> std::optional<QString> {
        if (code == QLatin1String(" ReportName ")) return QStringLiteral("Sales.rpt");
        if (code == QLatin1String(" ReportRevision ")) return QStringLiteral("12");
        return std::nullopt;
    };
    // Three replacements. They are the short and the complex " ReportName " in the template's body
    // and " ReportRevision " in the header. "ReportName" and " reportname " differ and stay.
    EXPECT_EQ(document.replaceFields(valueOf), 3);
    // The template's body is written out as the document's own grows: the own paragraph is
    // replaced apart.
    document.body()
        .addParagraph()
        .field(QStringLiteral(" ReportName "))
        .field(QStringLiteral("ReportName "));
    // Only the new paragraph's first field matches. Fields replaced earlier are text now and are
    // not counted again.
    EXPECT_EQ(document.replaceFields(valueOf), 1);

    const SavedPackage package = saved(document);
    const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
    const QList<QDomElement> paragraphs = elements(body, W, QStringLiteral("p"));
    ASSERT_EQ(paragraphs.size(), 2);
    // Each replaced field leaves its value as plain text. The two kept fields add nothing, since
    // neither has a shown result.
    EXPECT_EQ(text(paragraphs[0]), QStringLiteral("Report: Sales.rptSales.rpt end"));
    EXPECT_EQ(text(paragraphs[1]), QStringLiteral("Sales.rpt"));
    // The one short field left is the one whose code lacks its spaces.
    const QList<QDomElement> shortFields = elements(body, W, QStringLiteral("fldSimple"));
    ASSERT_EQ(shortFields.size(), 1);
    EXPECT_EQ(shortFields[0].attributeNS(W, QStringLiteral("instr")), QStringLiteral("ReportName"));
    // Two complex field codes remain: the template's lower-case one, and the new paragraph's with
    // only a trailing space.
    const QList<QDomElement> codes = elements(body, W, QStringLiteral("instrText"));
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0].text(), QStringLiteral(" reportname "));
    EXPECT_EQ(codes[1].text(), QStringLiteral("ReportName "));
    const QDomDocument header = package.xml(QStringLiteral("word/header1.xml"));
    EXPECT_EQ(text(header.documentElement()), QStringLiteral("12"));
    // The header's field is gone entirely, markers and all.
    EXPECT_TRUE(elements(header, W, QStringLiteral("fldChar")).isEmpty());
}

TEST_F(DocxDocumentTest, StylesAreFoundByNameAndChangedInPlace) {
    Document document;
    EXPECT_TRUE(document.hasStyle(QStringLiteral("Heading 1")));
    EXPECT_TRUE(document.hasStyle(QStringLiteral("TOC 1")));
    EXPECT_FALSE(document.hasStyle(QStringLiteral("TV_Property_Title_Style")));

    StyleDefinition title{QStringLiteral("TV_Property_Title_Style"),
                          StyleType::Paragraph,
                          QStringLiteral("Normal"),
                          {},
                          {},
                          {},
                          0};
    title.font.underline = true;
    title.font.italic = true;
    // A new paragraph style based on Normal, underlined and italic.
    document.setStyle(title);
    StyleDefinition heading{QStringLiteral("Heading 1"), StyleType::Paragraph, {}, {}, {}, {}, 0};
    heading.font.fontName = QStringLiteral("Arial");
    heading.font.color = QStringLiteral("FF0000");
    // Changes the built-in Heading 1. Setting it a second time must leave the number of style
    // names as it was.
    document.setStyle(heading);
    const int before = document.styleNames().size();
    document.setStyle(heading);
    EXPECT_EQ(document.styleNames().size(), before);
    document.body()
        .addParagraph(QStringLiteral("TV_Property_Title_Style"))
        .text(QStringLiteral("Name:"));

    const SavedPackage package = saved(document);
    const QDomDocument styles = package.xml(QStringLiteral("word/styles.xml"));
    int headings = 0;
    for (const QDomElement& style : elements(styles, W, QStringLiteral("style"))) {
        // Style ids drop spaces and underscores from the names. Heading 1 becomes Heading1, and
        // TV_Property_Title_Style becomes TVPropertyTitleStyle.
        const QString id = style.attributeNS(W, QStringLiteral("styleId"));
        if (id == QLatin1String("Heading1")) {
            ++headings;
            // The change keeps what the style had: bold stays, the font and colour are added.
            EXPECT_EQ(elements(style, W, QStringLiteral("b")).size(), 1);
            EXPECT_EQ(elements(style, W, QStringLiteral("rFonts"))
                          .value(0)
                          .attributeNS(W, QStringLiteral("ascii")),
                      QStringLiteral("Arial"));
            EXPECT_EQ(elements(style, W, QStringLiteral("color"))
                          .value(0)
                          .attributeNS(W, QStringLiteral("val")),
                      QStringLiteral("FF0000"));
            // The built-in heading keeps its outline level 0 through the change.
            EXPECT_EQ(elements(style, W, QStringLiteral("outlineLvl"))
                          .value(0)
                          .attributeNS(W, QStringLiteral("val")),
                      QStringLiteral("0"));
        }
        if (id == QLatin1String("TVPropertyTitleStyle")) {
            EXPECT_EQ(elements(style, W, QStringLiteral("u"))
                          .value(0)
                          .attributeNS(W, QStringLiteral("val")),
                      QStringLiteral("single"));
            // The new style keeps the base style it was given.
            EXPECT_EQ(elements(style, W, QStringLiteral("basedOn"))
                          .value(0)
                          .attributeNS(W, QStringLiteral("val")),
                      QStringLiteral("Normal"));
        }
    }
    // Exactly one Heading1 style, so setStyle changed the style in place rather than adding a
    // second one.
    EXPECT_EQ(headings, 1);
}

TEST_F(DocxTemplateTest, StylesOfATemplateReplaceTheDocumentsOwn) {
    // A template of three styles only: Normal, a bold paragraph style whose id CorpHead differs
    // from its name, and a table style.
    const QString file = makeTemplate(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"CorpHead\"><w:name w:val=\"Corporate Heading\"/>"
        "<w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"CorpTable\"><w:name w:val=\"Corporate "
        "Table\"/></w:style>"
        "</w:styles>");
    Document document;
    QString error;
    ASSERT_TRUE(document.loadTemplateStyles(file, &error)) << error.toStdString();
    // The template's styles replace the built-in ones entirely, in the template's order.
    EXPECT_EQ(document.styleNames(),
              QStringList({"Normal", "Corporate Heading", "Corporate Table"}));
    EXPECT_FALSE(document.hasStyle(QStringLiteral("Heading 1")));
    // The name is found whatever its letter case. The body must then name the template's own id,
    // not one made from the name.
    document.body().addParagraph(QStringLiteral("corporate heading")).text(QStringLiteral("Sales"));
    document.body().addTable(1, 1, QStringLiteral("Corporate Table"));

    const SavedPackage package = saved(document);
    const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
    EXPECT_EQ(
        elements(body, W, QStringLiteral("pStyle")).value(0).attributeNS(W, QStringLiteral("val")),
        QStringLiteral("CorpHead"));
    EXPECT_EQ(elements(body, W, QStringLiteral("tblStyle"))
                  .value(0)
                  .attributeNS(W, QStringLiteral("val")),
              QStringLiteral("CorpTable"));
    // Only the template's three styles are written.
    EXPECT_EQ(
        elements(package.xml(QStringLiteral("word/styles.xml")), W, QStringLiteral("style")).size(),
        3);
}

// The outline level a heading style is given goes to its place among the properties the template
// gives it, the schema's order, however many of them stand after it.
TEST_F(DocxTemplateTest, AnAddedOutlineLevelStandsInTheSchemasOrder) {
    // Each case puts other properties before or after where outlineLvl belongs: some after it,
    // several after it with nested content, only one before it, or none.
    const struct {
        const char* properties;  // of the style's paragraph, in the schema's order
        const char* expected;    // their names once the level is added
    } cases[] = {
        {"<w:keepNext/><w:spacing w:before=\"240\"/><w:divId w:val=\"7\"/>",
         "keepNext spacing outlineLvl divId"},
        {"<w:jc w:val=\"left\"/><w:cnfStyle w:val=\"1\"/><w:rPr><w:b/></w:rPr>"
         "<w:pPrChange w:id=\"1\" w:author=\"A\"><w:pPr/></w:pPrChange>",
         "jc outlineLvl cnfStyle rPr pPrChange"},
        {"<w:textAlignment w:val=\"auto\"/>", "textAlignment outlineLvl"},
        {"", "outlineLvl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        // One default Normal style and a Chapter style whose paragraph properties are the case's
        // own.
        const QString file = makeTemplate(
            QByteArray("<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                       "2006/main\"><w:style w:type=\"paragraph\" w:default=\"1\" "
                       "w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
                       "<w:style w:type=\"paragraph\" w:styleId=\"Chapter\"><w:name "
                       "w:val=\"Chapter\"/><w:pPr>") +
            c.properties + "</w:pPr></w:style></w:styles>");
        Document document;
        QString error;
        ASSERT_TRUE(document.loadTemplateStyles(file, &error)) << error.toStdString();
        // Gives Chapter a heading level. It must come out as an outlineLvl element placed in
        // schema order among the properties already there.
        document.giveHeadingLevels(1, 1, {QStringLiteral("Chapter")});
        const QDomDocument styles = saved(document).xml(QStringLiteral("word/styles.xml"));
        QStringList names;
        // Lists the names of Chapter's paragraph-property children in document order.
        for (const QDomElement& style : elements(styles, W, QStringLiteral("style")))
            if (style.attributeNS(W, QStringLiteral("styleId")) == QLatin1String("Chapter"))
                for (QDomElement e =
                         elements(style, W, QStringLiteral("pPr")).value(0).firstChildElement();
                     !e.isNull(); e = e.nextSiblingElement())
                    names << e.localName();
        EXPECT_EQ(names.join(u' '), QLatin1String(c.expected));
    }
}

// A picture inline in a paragraph, as a word processor writes one, naming its part by `id`.
QByteArray inlinePicture(const char* id, int drawingId) {
    // drawingId becomes the docPr id, which must be unique across the document's drawings. The w,
    // wp and r prefixes come from the enclosing part's root, while a and pic are declared here.
    return QByteArrayLiteral(
               "<w:r><w:drawing><wp:inline><wp:extent cx=\"457200\" cy=\"228600\"/>"
               "<wp:docPr id=\"") +
           QByteArray::number(drawingId) +
           "\" name=\"Logo\"/><a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/"
           "2006/main\"><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
           "picture\"><pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/"
           "picture\"><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"logo.png\"/><pic:cNvPicPr/>"
           "</pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" +
           id +
           "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
           "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"457200\" cy=\"228600\"/></a:xfrm><a:prstGeom "
           "prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
           "</a:graphic></wp:inline></w:drawing></w:r>";
}

// A house template as a word processor saves one: the section names its headers and footer by
// relationship, in parts of any name; the first page and the even pages have headers of their
// own; the default header holds the house logo beside its text, and the body a link.
PackageParts houseTemplate(const QByteArray& logo) {
    // Namespaces every part below declares on its root, so that inlinePicture's w, r and wp
    // prefixes resolve.
    const QByteArray ns =
        " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
        " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const QByteArray types = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    auto relationships = [&](const QByteArray& list) {
        return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
               "relationships\">" +
               list + "</Relationships>";
    };
    // Builds one Relationship. type is appended to the common relationship-type prefix, and an
    // external one is marked TargetMode External.
    auto relationship = [&](const char* id, const char* type, const char* target,
                            bool external = false) {
        return QByteArrayLiteral("<Relationship Id=\"") + id + "\" Type=\"" + rel + type +
               "\" Target=\"" + target + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
    };
    // A header or footer root (tag hdr or ftr) holding one paragraph of the given runs.
    auto margin = [&](const char* tag, const QByteArray& content) {
        return QByteArrayLiteral("<w:") + tag + ns + "><w:p>" + content + "</w:p></w:" + tag + ">";
    };
    PackageParts parts;
    QByteArray overrides;
    // Only the three headers and the main part get Overrides. The footer and settings stay
    // undeclared, and PNG is declared by an upper-case Default extension. The saved document must
    // therefore declare what it writes on its own.
    for (const char* part : {"header1", "header2", "header3"})
        overrides += QByteArrayLiteral("<Override PartName=\"/word/") + part +
                     ".xml\" ContentType=\"" + types + "header+xml\"/>";
    parts[QStringLiteral("[Content_Types].xml")] =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
        "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"PNG\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"" +
        types + "template.main+xml\"/>" + overrides + "</Types>";
    // The section names its headers in the order even, default, first, unlike their part numbers.
    parts[QStringLiteral("word/document.xml")] =
        "<w:document" + ns + "><w:body><w:p>" + textRun("Visit ") +
        "<w:hyperlink r:id=\"rIdSite\">" + textRun("our site") +
        "</w:hyperlink></w:p><w:sectPr>"
        "<w:headerReference w:type=\"even\" r:id=\"rIdEven\"/>"
        "<w:headerReference w:type=\"default\" r:id=\"rIdPages\"/>"
        "<w:headerReference w:type=\"first\" r:id=\"rIdCover\"/>"
        "<w:footerReference w:type=\"default\" r:id=\"rIdFoot\"/>"
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:titlePg/></w:sectPr></w:body></w:document>";
    // Targets come in three forms: relative (header1.xml), absolute from the package root
    // (/word/header3.xml), and an unusual part name (footer7.xml). The hyperlink points outside
    // the package.
    parts[QStringLiteral("word/_rels/document.xml.rels")] =
        relationships(relationship("rIdCover", "header", "header1.xml") +
                      relationship("rIdPages", "header", "header2.xml") +
                      relationship("rIdEven", "header", "/word/header3.xml") +
                      relationship("rIdFoot", "footer", "footer7.xml") +
                      relationship("rIdSite", "hyperlink", "https://house.example/about", true));
    parts[QStringLiteral("word/header1.xml")] = margin("hdr", textRun("Cover page"));
    // The default header's one paragraph holds text, then the logo, then more text. The logo's
    // relationship lives in the header's own rels part.
    parts[QStringLiteral("word/header2.xml")] =
        margin("hdr", textRun("House ") + inlinePicture("rId1", 7) + textRun("Report"));
    parts[QStringLiteral("word/_rels/header2.xml.rels")] =
        relationships(relationship("rId1", "image", "media/logo.PNG"));
    parts[QStringLiteral("word/header3.xml")] = margin("hdr", textRun("Even page"));
    parts[QStringLiteral("word/footer7.xml")] = margin("ftr", textRun("House footer"));
    parts[QStringLiteral("word/settings.xml")] =
        "<w:settings" + ns + "><w:evenAndOddHeaders/></w:settings>";
    // logo may be empty. The missing-part test removes this entry afterwards.
    parts[QStringLiteral("word/media/logo.PNG")] = logo;
    return parts;
}

// The text of each header and footer the section names, by its kind and pages ("header
// first"); each part declared in the content types.
std::map<QString, QString> marginTexts(const SavedPackage& package) {
    const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
    const QDomDocument rels = package.xml(QStringLiteral("word/_rels/document.xml.rels"));
    QStringList overridden;
    for (const QDomElement& o :
         elements(package.xml(QStringLiteral("[Content_Types].xml")), TYPES, "Override"))
        overridden << o.attribute(QStringLiteral("PartName"));
    std::map<QString, QString> texts;
    // Each reference is keyed by the tag's first six letters ("header" or "footer") plus its
    // w:type, for example "header first".
    for (const char* tag : {"headerReference", "footerReference"}) {
        for (const QDomElement& reference : elements(body, W, QLatin1String(tag))) {
            const QString target =
                relationshipTarget(rels, reference.attributeNS(R, QStringLiteral("id")));
            // Also checks that each referenced part is declared by an Override under its saved
            // name.
            EXPECT_TRUE(overridden.contains("/word/" + target)) << target.toStdString();
            texts[QLatin1String(tag).left(6) + u' ' + reference.attributeNS(W, "type")] =
                text(package.xml("word/" + target).documentElement());
        }
    }
    return texts;
}

TEST_F(DocxDocumentTest, TemplateHeadersComeThroughTheSectionWithTheirPicturesAndLinks) {
    // The logo's PNG bytes are kept so the stored part can be compared byte for byte.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    const QByteArray logoBytes = pngOf(logo);
    ASSERT_TRUE(writePackage(path(QStringLiteral("house.dotx")), houseTemplate(logoBytes)));

    Document document;
    QString error;
    ASSERT_TRUE(document.loadTemplateContent(path(QStringLiteral("house.dotx")), &error))
        << error.toStdString();
    // Set from the template's titlePg and evenAndOddHeaders.
    EXPECT_TRUE(document.differentFirstPage);
    EXPECT_TRUE(document.differentOddEven);
    // A picture of the document's own makes a second drawing, whose id must differ from the logo's
    // id 7.
    document.body().addParagraph().picture(logo);  // the document's own picture
    const SavedPackage package = saved(document);

    // Each header and footer as the section names it, for the pages it names it.
    const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
    const QDomDocument rels = package.xml(QStringLiteral("word/_rels/document.xml.rels"));
    // The expected texts per kind and pages. The inline picture adds no text between "House " and
    // "Report".
    const std::map<QString, QString> expected{{"header default", "House Report"},
                                              {"header first", "Cover page"},
                                              {"header even", "Even page"},
                                              {"footer default", "House footer"}};
    EXPECT_EQ(marginTexts(package), expected);
    QStringList overridden;
    for (const QDomElement& o :
         elements(package.xml(QStringLiteral("[Content_Types].xml")), TYPES, "Override"))
        overridden << o.attribute(QStringLiteral("PartName"));
    // The section keeps titlePg, and settings keep evenAndOddHeaders.
    EXPECT_EQ(elements(body, W, QStringLiteral("titlePg")).size(), 1);
    EXPECT_EQ(elements(package.xml(QStringLiteral("word/settings.xml")), W,
                       QStringLiteral("evenAndOddHeaders"))
                  .size(),
              1);

    // The logo stays in its paragraph, and its relationship names the logo, declared.
    QString pagesHeader;
    // Finds the default header by relationship, since its saved part name may differ from the
    // template's header2.xml.
    for (const QDomElement& reference : elements(body, W, QStringLiteral("headerReference")))
        if (reference.attributeNS(W, "type") == QLatin1String("default"))
            pagesHeader = relationshipTarget(rels, reference.attributeNS(R, QStringLiteral("id")));
    const QDomDocument header = package.xml("word/" + pagesHeader);
    const QDomElement blip = elements(header, A, QStringLiteral("blip")).value(0);
    // The logo's relationship is looked up in the header's own rels part, not in the document's.
    const QString logoTarget =
        relationshipTarget(package.xml("word/_rels/" + pagesHeader + ".rels"),
                           blip.attributeNS(R, QStringLiteral("embed")));
    ASSERT_FALSE(logoTarget.isEmpty());
    ASSERT_TRUE(package.has("word/" + logoTarget)) << logoTarget.toStdString();
    EXPECT_EQ(package.parts.at("word/" + logoTarget), logoBytes);
    // The image must be declared by an Override too, not only through the template's upper-case
    // PNG Default.
    EXPECT_TRUE(overridden.contains("/word/" + logoTarget));

    // The link keeps its address, outside the package.
    const QDomElement link = elements(body, W, QStringLiteral("hyperlink")).value(0);
    EXPECT_EQ(text(link), QStringLiteral("our site"));
    // Checks the raw relationship for the link: its address is kept and it is marked external.
    for (const QDomElement& r : elements(rels, PKG, QStringLiteral("Relationship")))
        if (r.attribute(QStringLiteral("Id")) == link.attributeNS(R, QStringLiteral("id"))) {
            EXPECT_EQ(r.attribute(QStringLiteral("Target")),
                      QStringLiteral("https://house.example/about"));
            EXPECT_EQ(r.attribute(QStringLiteral("TargetMode")), QStringLiteral("External"));
        }
    // The id must resolve at all. The loop above checks nothing if no relationship matched.
    EXPECT_FALSE(relationshipTarget(rels, link.attributeNS(R, QStringLiteral("id"))).isEmpty());

    // The document's own picture takes a drawing id of its own.
    QStringList drawingIds;
    // Gathers the docPr ids of the body's picture and the default header's logo.
    for (const QDomDocument& part : {body, header})
        for (const QDomElement& docPr :
             elements(part,
                      QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/"
                                     "wordprocessingDrawing"),
                      QStringLiteral("docPr")))
            drawingIds << docPr.attribute(QStringLiteral("id"));
    ASSERT_EQ(drawingIds.size(), 2);
    EXPECT_NE(drawingIds[0], drawingIds[1]);
}

// A paragraph that names what the template lacks is left out; the rest comes over.
TEST_F(DocxDocumentTest, TemplateBlocksNamingMissingPartsAreLeftOut) {
    // An empty logo, then the logo part removed, so the header's image relationship names a part
    // that is not there.
    PackageParts parts = houseTemplate({});
    parts.erase(QStringLiteral("word/media/logo.PNG"));
    ASSERT_TRUE(writePackage(path(QStringLiteral("nologo.dotx")), parts));
    Document document;
    QString error;
    ASSERT_TRUE(document.loadTemplateContent(path(QStringLiteral("nologo.dotx")), &error))
        << error.toStdString();
    const SavedPackage package = saved(document);
    // The expected map has no default header. The section no longer names it once its only
    // paragraph, the one holding the picture, is left out.
    const std::map<QString, QString> expected{{"header first", "Cover page"},
                                              {"header even", "Even page"},
                                              {"footer default", "House footer"}};
    EXPECT_EQ(marginTexts(package), expected);
    // The body's paragraph with the link comes over whole.
    EXPECT_EQ(text(package.xml(QStringLiteral("word/document.xml")).documentElement()),
              QStringLiteral("Visit our site"));
}

// As a current word processor saves a template: markup of later vocabularies on every
// paragraph, an A4 page with 2 cm margins, and its own list numbering.
TEST_F(DocxDocumentTest, TemplateMarkupPageAndNumberingAreCarriedOver) {
    // Root namespaces with mc:Ignorable naming w14. The w14 attributes on paragraphs are ignorable
    // markup the saved document must still carry.
    const QByteArray root =
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\"";
    PackageParts parts;
    // Two paragraphs: one numbered with numId 5 and w14 ids, and one whose drawing names rId9,
    // which has no relationship.
    parts[QStringLiteral("word/document.xml")] =
        "<w:document " + root +
        "><w:body>"
        "<w:p w14:paraId=\"1A2B3C4D\" w14:textId=\"77777777\"><w:pPr><w:numPr><w:ilvl w:val=\"0\"/>"
        "<w:numId w:val=\"5\"/></w:numPr></w:pPr><w:r><w:t>Intro</w:t></w:r></w:p>"
        "<w:p><w:r><w:drawing><w:blip r:embed=\"rId9\"/></w:drawing></w:r></w:p>"
        "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rIdF\"/>"
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" "
        "w:bottom=\"1134\" w:left=\"1134\" w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/>"
        "</w:sectPr></w:body></w:document>";
    parts[QStringLiteral("word/_rels/document.xml.rels")] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdF\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/footer\" Target=\"footer1.xml\"/></Relationships>";
    parts[QStringLiteral("word/footer1.xml")] =
        "<w:ftr " + root +
        "><w:p w14:paraId=\"00000001\"><w:r><w:t>Confidential</w:t></w:r></w:p></w:ftr>";
    // numId 5 points at abstract numbering 3, a one-level bullet list.
    parts[QStringLiteral("word/numbering.xml")] =
        "<w:numbering " + root +
        "><w:abstractNum w:abstractNumId=\"3\"><w:lvl w:ilvl=\"0\">"
        "<w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum><w:num w:numId=\"5\">"
        "<w:abstractNumId w:val=\"3\"/></w:num></w:numbering>";
    ASSERT_TRUE(writePackage(path(QStringLiteral("a4.dotx")), parts));

    Document document;
    QString error;
    ASSERT_TRUE(document.loadTemplateContent(path(QStringLiteral("a4.dotx")), &error))
        << error.toStdString();
    // The A4 width of 11906 twips less two 1134 margins is 9638 twips, which is 481.9 points.
    EXPECT_DOUBLE_EQ(document.page.bodyWidthPt(), (11906 - 2 * 1134) / 20.0);
    // The number after the template's 5.
    const int added = document.addNumbering({ListLevel{}});
    EXPECT_EQ(added, 6);
    document.body().addParagraph().text(QStringLiteral("Body"));

    const SavedPackage package = saved(document);
    const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
    const QList<QDomElement> paragraphs = elements(body, W, QStringLiteral("p"));
    ASSERT_EQ(paragraphs.size(), 2);  // the picture, naming a part the template lacks, is left out
    const QString w14 = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordml");
    EXPECT_EQ(paragraphs[0].attributeNS(w14, QStringLiteral("paraId")), QStringLiteral("1A2B3C4D"));
    EXPECT_EQ(text(paragraphs[0]), QStringLiteral("Intro"));
    EXPECT_EQ(elements(paragraphs[0], W, QStringLiteral("numId")).value(0).attributeNS(W, "val"),
              QStringLiteral("5"));
    EXPECT_EQ(text(package.xml(QStringLiteral("word/footer1.xml")).documentElement()),
              QStringLiteral("Confidential"));
    const QDomElement size = elements(body, W, QStringLiteral("pgSz")).value(0);
    EXPECT_EQ(size.attributeNS(W, QStringLiteral("w")), QStringLiteral("11906"));
    EXPECT_EQ(size.attributeNS(W, QStringLiteral("h")), QStringLiteral("16838"));
    const QDomElement margins = elements(body, W, QStringLiteral("pgMar")).value(0);
    for (const char* side : {"top", "right", "bottom", "left"})
        EXPECT_EQ(margins.attributeNS(W, QLatin1String(side)), QStringLiteral("1134")) << side;
    const QDomDocument numbering = package.xml(QStringLiteral("word/numbering.xml"));
    QStringList ids;
    for (const QDomElement& num : elements(numbering, W, QStringLiteral("num")))
        ids << num.attributeNS(W, QStringLiteral("numId"));
    // The template's numbering and the added one, in that order.
    EXPECT_EQ(ids, QStringList({"5", "6"}));
    // Abstract numberings come before the numberings that name them.
    EXPECT_EQ(numbering.documentElement().lastChildElement().localName(), QStringLiteral("num"));
    // The template's abstract numbering plus the one made for the added list.
    EXPECT_EQ(elements(numbering, W, QStringLiteral("abstractNum")).size(), 2);
}

// The part that the document's relationship of `type` names, and its content type.
std::pair<QString, QString> relatedPart(const SavedPackage& package, const char* type) {
    // Whichever relationship whose type ends in '/' plus type comes last wins. If none matches,
    // part and contentType both stay empty.
    const QDomDocument rels = package.xml(QStringLiteral("word/_rels/document.xml.rels"));
    QString part;
    for (const QDomElement& r : elements(rels, PKG, QStringLiteral("Relationship")))
        if (r.attribute(QStringLiteral("Type")).endsWith(u'/' + QLatin1String(type)))
            part = QStringLiteral("word/") + r.attribute(QStringLiteral("Target"));
    QString contentType;
    for (const QDomElement& o :
         elements(package.xml(QStringLiteral("[Content_Types].xml")), TYPES, "Override"))
        if (o.attribute(QStringLiteral("PartName")) == u'/' + part)
            contentType = o.attribute(QStringLiteral("ContentType"));
    return {part, contentType};
}

TEST_F(DocxDocumentTest, ATemplatesThemeFontTableAndTheirSettingsComeAlong) {
    QString error;
    // kHouseTemplate is read once, and each case edits a copy of its parts.
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    struct Case {
        const char* separator;  // the template's list separator
    };
    // In the first case the separator stays ','. In the second the ',' setting in settings.xml is
    // replaced by ';'.
    for (const Case c : {Case{","}, Case{";"}}) {
        PackageParts parts = *house;
        parts[QStringLiteral("word/settings.xml")].replace(
            "w:listSeparator w:val=\",\"",
            QByteArray("w:listSeparator w:val=\"") + c.separator + '"');
        // The bool becomes 0 or 1, naming house0.dotx and house1.dotx.
        const QString file = path(QStringLiteral("house%1.dotx").arg(c.separator[0] == ';'));
        ASSERT_TRUE(writePackage(file, parts));
        Document document;
        ASSERT_TRUE(document.loadTemplateStyles(file, &error)) << error.toStdString();
        ASSERT_TRUE(document.loadTemplateContent(file, &error)) << error.toStdString();
        // A contents list built from the house's own heading styles, in the style House Contents.
        document.body().addTableOfContents(
            1, 3, QStringLiteral("House Contents"),
            {"House Heading 1", "House Heading 2", "House Heading 3"});
        document.body().addParagraph(QStringLiteral("House Heading 2")).text("Sales by Region");
        const SavedPackage package = saved(document);

        const auto [theme, themeType] = relatedPart(package, "theme");
        ASSERT_TRUE(package.has(theme)) << theme.toStdString();
        // The theme is copied byte for byte and declared with the theme content type.
        EXPECT_EQ(package.parts.at(theme), house->at(QStringLiteral("word/theme/theme1.xml")));
        EXPECT_EQ(themeType,
                  QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));
        const auto [fonts, fontsType] = relatedPart(package, "fontTable");
        ASSERT_TRUE(package.has(fonts)) << fonts.toStdString();
        // The template's font table comes over with its two fonts.
        EXPECT_EQ(elements(package.xml(fonts), W, QStringLiteral("font")).size(), 2);
        EXPECT_TRUE(fontsType.endsWith(QLatin1String("fontTable+xml"))) << fontsType.toStdString();
        // The styles still name the theme font majorHAnsi, which resolves through the theme part.
        EXPECT_TRUE(package.parts.at(QStringLiteral("word/styles.xml")).contains("majorHAnsi"));

        // The settings that read the theme stay with it, in the order their schema wants.
        QStringList settings;
        const QDomElement root = package.xml(QStringLiteral("word/settings.xml")).documentElement();
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            settings << e.localName() + u'=' + e.attributeNS(W, QStringLiteral("val"));
        // Exact order and values. Elements without w:val show an empty value, and the last setting
        // carries each case's separator.
        EXPECT_EQ(settings, QStringList({"defaultTabStop=720", "updateFields=true",
                                         "compat=", "themeFontLang=en-GB",
                                         "clrSchemeMapping=", "decimalSymbol=.",
                                         QStringLiteral("listSeparator=") + c.separator}));

        // The contents list the house headings.
        const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
        QStringList anchors;
        for (const QDomElement& link : elements(body, W, QStringLiteral("hyperlink")))
            anchors << text(link);
        // Only the one House Heading 2 paragraph becomes a contents entry.
        EXPECT_EQ(anchors, QStringList{"Sales by Region"});
    }
}

TEST_F(DocxDocumentTest, ALongBodyIsWrittenOutAsItGrowsAndOnlyItsLastBlockChanges) {
    Document document;
    // Text is given to first before anything else is added, which is while it is still the body's
    // last block.
    Paragraph first = document.body().addParagraph();
    first.text(QStringLiteral("one"));
    Table table = document.body().addTable(2, 2);
    table.cell(1, 1).text(QStringLiteral("cell"));
    document.body().addParagraph().text(QStringLiteral("three"));
    const QDomDocument body = saved(document).xml(QStringLiteral("word/document.xml"));
    QStringList texts;
    for (const QDomElement& p : elements(body, W, QStringLiteral("p"))) texts << text(p);
    // The order is "one", the table's four cell paragraphs with cell(1, 1) as the last of them,
    // then "three".
    EXPECT_EQ(texts, QStringList({"one", "", "", "", "cell", "three"}));
}

// The saved document's own part is the one that parts() gives, whether the contents stand among
// the blocks written out (a long body's anywhere in it), among those still held, or nowhere.
TEST_F(DocxDocumentTest, TheSavedBodyIsTheBodyOfTheParts) {
    // Paragraphs ahead of the contents (-1: no contents) and after them.
    for (auto [before, after] : {std::pair{0, 200}, std::pair{3, 200}, std::pair{3, 0},
                                 std::pair{-1, 200}, std::pair{2000, 30}}) {
        // The cases are: contents at the start; after three headings; with nothing after them; no
        // contents at all; and after 2000 paragraphs, so the contents stand among blocks already
        // written out.
        Document document;
        for (int i = 0; i < before; ++i)
            document.body()
                .addParagraph(QStringLiteral("Heading 2"))
                .text(QStringLiteral("before %1").arg(i));
        // A before of -1 adds no contents.
        if (before >= 0) document.body().addTableOfContents(1, 3, QStringLiteral("TOC 1"));
        // Every fiftieth later paragraph is a Heading 1, giving the contents entries that come
        // after them.
        for (int i = 0; i < after; ++i)
            document.body()
                .addParagraph(i % 50 ? QString() : QStringLiteral("Heading 1"))
                .text(QStringLiteral("line %1").arg(i));
        const SavedPackage package = saved(document);
        // saved() and parts() must give the same bytes for the main part.
        EXPECT_EQ(package.parts.at(QStringLiteral("word/document.xml")),
                  document.parts().at(QStringLiteral("word/document.xml")))
            << before;
        // The contents' first entry follows the paragraphs ahead of them.
        const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
        const QList<QDomElement> paragraphs = elements(body, W, QStringLiteral("p"));
        // The first paragraph holding a hyperlink is the contents' first entry. The paragraphs
        // ahead of the contents hold no links, so its index equals before. With no contents the
        // search reaches the end, so paragraphs.size() is expected.
        const auto entry = std::find_if(paragraphs.begin(), paragraphs.end(), [](auto& p) {
            return !elements(p, W, QStringLiteral("hyperlink")).isEmpty();
        });
        EXPECT_EQ(entry - paragraphs.begin(), before < 0 ? paragraphs.size() : before) << before;
    }
}

TEST_F(DocxTemplateTest, ABrokenTemplateIsRefusedWithTheReasonAndChangesNothing) {
    struct Case {
        const char* what;
        QByteArray styles;
        bool asZip;
    };
    // Three zips, each with its styles part broken in a different way, and one file that is no zip
    // at all.
    const Case cases[] = {
        {"not well formed", "<w:styles xmlns:w=\"x\"><w:style></w:styles>", true},
        {"not styles", "<root/>", true},
        {"the strict vocabulary",
         "<w:styles xmlns:w=\"http://purl.oclc.org/ooxml/wordprocessingml/main\"/>", true},
        {"no zip at all", {}, false},
    };
    for (const Case& c : cases) {
        QString file;
        if (c.asZip) {
            file = makeTemplate(c.styles);
        } else {
            file = path(QStringLiteral("plain.dotx"));
            QFile plain(file);
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            // QFile closes when the block ends, so the text is on disk before the load.
            plain.write("plain text");
        }
        Document document;
        // The style names are kept to show that a refused template changes none of them.
        const QStringList before = document.styleNames();
        QString error;
        EXPECT_FALSE(document.loadTemplateStyles(file, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        // A template of the strict vocabulary is named as such, not as one without styles.
        if (QByteArray(c.what) == "the strict vocabulary") {
            EXPECT_TRUE(error.contains(QStringLiteral("strict form"))) << error.toStdString();
        }
        EXPECT_EQ(document.styleNames(), before) << c.what;
    }
    Document document;
    QString error;
    // A file that does not exist is refused too.
    EXPECT_FALSE(document.loadTemplateStyles(path(QStringLiteral("missing.dotx")), &error));
}

// A template part shaped to cost the parser far more than its size (a document type, deep,
// wide, namespaces declared by the hundred thousand) is refused with the bound it breaks, before
// it costs more than a plain part of its size; one that meets the bounds exactly is read.
TEST_F(DocxTemplateTest, APartShapedToBeSlowIsRefusedWithTheBoundOrRead) {
    // Bounds the whole run to sixty seconds. The temporary directory's path is handed to the
    // watchdog.
    const Watchdog watchdog("reading the shaped template parts", std::chrono::seconds(60),
                            {QFile::encodeName(dir.path()).toStdString()});
    for (const SlowXmlShape& shape : slowXmlShapes("w:styles", 2 << 20, 1, 1)) {
        SCOPED_TRACE(shape.what);
        // Each shape puts its prolog before the root and its body after one real style. A shape
        // that meets the bounds therefore yields the style Shaped.
        const QString file = makeTemplate(
            shape.prolog + "<w:styles xmlns:w=\"" + W.toUtf8() +
            "\"><w:style w:type=\"paragraph\" w:styleId=\"Shaped\"><w:name w:val=\"Shaped\"/>"
            "</w:style>" +
            shape.body + "</w:styles>");
        Document document;
        QString error;
        const bool loaded = document.loadTemplateStyles(file, &error);
        if (!shape.refusal) {
            EXPECT_TRUE(loaded) << error.toStdString();
            EXPECT_TRUE(document.hasStyle(QStringLiteral("Shaped")));
            continue;
        }
        EXPECT_FALSE(loaded);
        // A refusal names the file and the styles part, and ends with the broken bound followed by
        // ')'.
        EXPECT_TRUE(error.startsWith(file + QStringLiteral(": styles ")) &&
                    error.endsWith(QLatin1String(shape.refusal) + u')'))
            << error.toStdString();
        // A refused template adds none of its styles.
        EXPECT_FALSE(document.hasStyle(QStringLiteral("Shaped")));
    }
}

TEST_F(DocxDocumentTest, SavingReplacesAnEarlierFileAndReportsAFailure) {
    const QString target = path(QStringLiteral("Sales.docx"));
    {
        // The block closes the earlier file before the save replaces it.
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier document");
    }
    Document document;
    document.body().addParagraph().text(QStringLiteral("new"));
    ASSERT_TRUE(document.save(target));
    // The saved file is a package whose body holds the new text, not the earlier bytes.
    EXPECT_EQ(text(SavedPackage(target).xml(QStringLiteral("word/document.xml")).documentElement()),
              QStringLiteral("new"));

    QString error;
    // A target in folders that do not exist fails with a reason.
    EXPECT_FALSE(document.save(path(QStringLiteral("no/such/folder/out.docx")), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A device that takes `room` bytes and then refuses every write, as a full disk does.
class FullDevice : public QIODevice {
public:
    // Opens itself for writing, so every write goes straight to writeData.
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    // Bytes accepted so far.
    qint64 taken = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A write that would pass room is refused whole, never in part. With room 100, a 150-byte
    // write takes nothing.
    qint64 writeData(const char*, qint64 size) override {
        if (taken + size > room_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        taken += size;
        return size;
    }

private:
    qint64 room_;
};

TEST_F(DocxDocumentTest, AWriteThatFailsPartWayFailsTheSave) {
    Document document;
    for (int i = 0; i < 2000; ++i)
        document.body().addParagraph().text(QStringLiteral("line %1 of a long body").arg(i));
    const PackageParts parts = document.parts();
    // Room of 0 refuses the very first write, while 100 and 3000 refuse a later one. The error
    // must carry the device's own message.
    for (qint64 room : {qint64(0), qint64(100), qint64(3000)}) {
        FullDevice device(room);
        QString error;
        EXPECT_FALSE(writePackage(device, parts, &error)) << room;
        EXPECT_TRUE(error.contains(QStringLiteral("No space left on device")))
            << error.toStdString();
    }
    FullDevice roomy(qint64(1) << 30);
    EXPECT_TRUE(writePackage(roomy, parts));
    // The whole package takes more than 3000 bytes, so the 3000-byte case really fails part way.
    EXPECT_GT(roomy.taken, 3000);

    // Saved to a file on a full disk, the earlier document stays byte for byte, and the failure
    // names the system's cause.
    const QString saved = path(QStringLiteral("earlier.docx"));
    // A small earlier package that must survive the failed saves.
    ASSERT_TRUE(writePackage(saved, PackageParts{{QStringLiteral("a.xml"), "earlier"}}));
    const auto readFile = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray earlier = readFile(saved);
    for (const long room : {0L, 3000L}) {
        QString error;
        {
            // room is handed to the seam, which stays in force until the end of this block.
            const FullDiskSeam full(room);
            EXPECT_FALSE(writePackage(saved, parts, &error)) << room;
        }
        // The error joins the file name to the system's message.
        EXPECT_EQ(error, saved + QStringLiteral(" cannot be written: No space left on device"));
        EXPECT_EQ(readFile(saved), earlier) << room;
        // No other file whose name starts with "earlier" is left in the directory after the
        // failure.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("earlier*")}, QDir::Files),
                  QStringList{QStringLiteral("earlier.docx")});
    }
}

// A part is read only within the limits: its own size, its size to its packed size past the
// size from which that holds, and the parts read before it together. Whatever the package states,
// the bytes that come out count.
TEST_F(DocxDocumentTest, PartsAreReadThroughTheLimitsOnly) {
    // 3000 bytes cycling through the values 0 to 250.
    QByteArray noise(3000, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919) % 251);
    PackageParts parts;
    parts[QStringLiteral("a.xml")] = QByteArray(900, 'a');
    parts[QStringLiteral("blank.xml")] = QByteArray(50000, ' ');  // packs to a few dozen bytes
    parts[QStringLiteral("noise.bin")] = noise;                   // stored as it is
    parts[QStringLiteral("b.xml")] = QByteArray(900, 'b');
    ASSERT_TRUE(writePackage(path(QStringLiteral("p.zip")), parts));
    // Limits are given in order: the size of one part, the ratio of unpacked to packed size, the
    // total of the parts read, and the size from which the ratio holds. A 0 in the first three
    // sets no bound, as the cases reading 900-byte parts under {0, 0, 1500} show.
    const struct {
        QStringList reads;
        PartLimits limits;
        const char* reason;  // of the last read; none: every read succeeds
    } cases[] = {
        {{"a.xml", "b.xml"}, {1000, 100, 2000}, nullptr},
        {{"blank.xml"},
         {0, 100, 0},
         "part blank.xml unpacks to more than 100 times its packed size"},
        // Up to the size from which the ratio holds, a part is read however well it packs.
        {{"blank.xml"}, {0, 100, 0, 50000}, nullptr},
        {{"blank.xml"},
         {0, 100, 0, 49999},
         "part blank.xml unpacks to more than 100 times its packed size"},
        {{"blank.xml"}, {40000, 100, 0, 50000}, "part blank.xml unpacks to more than 40000 bytes"},
        {{"noise.bin"}, {2000, 100, 0}, "part noise.bin unpacks to more than 2000 bytes"},
        {{"a.xml", "b.xml"},
         {0, 0, 1500},
         "part b.xml takes the parts read past 1500 bytes in all"},
        {{"c.xml"}, {}, "holds no part c.xml"},
    };
    // a.xml and b.xml together make 1800 bytes. That is within 2000 in the first case, but over
    // 1500 in the seventh, where b.xml fails. blank.xml's 50000 bytes are read when the ratio
    // holds from 50000 and refused from 49999. A size bound of 40000 refuses it whatever the
    // threshold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reads.join(u' ').toStdString());
        PackageReader package(path(QStringLiteral("p.zip")), c.limits);
        ASSERT_TRUE(package.open());
        QString error;
        std::optional<QByteArray> data;
        // data holds only the last read's result, and that result is what the case judges.
        for (const QString& name : c.reads) data = package.read(name, &error);
        EXPECT_EQ(data.has_value(), c.reason == nullptr);
        if (c.reason) {
            EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        }
    }
    PackageReader unlimited(path(QStringLiteral("p.zip")));
    ASSERT_TRUE(unlimited.open());
    // A reader with no limits finds blank.xml under another letter case of its name.
    EXPECT_EQ(unlimited.read(QStringLiteral("BLANK.xml")), parts[QStringLiteral("blank.xml")]);
}

// A part whose bytes do not come to the size and checksum the package states is damaged, the
// package's entry cut short among them: a template's theme that is never comes into a document.
TEST_F(DocxDocumentTest, APartThatFailsItsSizeOrChecksumIsDamaged) {
    QString error;
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    const QString theme = QStringLiteral("word/theme/theme1.xml");
    const QByteArray& bytes = house->at(theme);
    // zlib's crc32 of the theme's bytes, the checksum a whole entry states.
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    const struct {
        const char* what;
        qint64 statedSize;
        quint32 statedCrc;
        bool damaged;
    } cases[] = {
        {"whole", bytes.size(), crc, false},
        {"cut short", bytes.size() + 100, crc, true},
        {"another checksum", bytes.size(), crc ^ 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("damaged.dotx"));
        {
            // Rewrites the template with every entry stored (method 0, level 0). Only the theme is
            // written raw, so its stated size and checksum are taken as given instead of being
            // computed.
            QuaZip zip(file);
            ASSERT_TRUE(zip.open(QuaZip::mdCreate));
            for (const auto& [name, data] : *house) {
                QuaZipNewInfo info(name);
                const bool raw = name == theme;
                // A stated size 100 bytes larger than the bytes makes the entry look cut short.
                info.uncompressedSize = raw ? c.statedSize : data.size();
                QuaZipFile part(&zip);
                ASSERT_TRUE(part.open(QIODevice::WriteOnly, info, nullptr, raw ? c.statedCrc : 0, 0,
                                      0, raw));
                ASSERT_EQ(part.write(data), data.size());
                part.close();
            }
            zip.close();
        }
        PackageReader package(file);
        ASSERT_TRUE(package.open());
        const std::optional<QByteArray> read = package.read(theme, &error);
        // The reader gives the theme back only when the size and checksum both agree, and then
        // byte for byte.
        EXPECT_EQ(read.has_value(), !c.damaged);
        if (read) {
            EXPECT_EQ(*read, bytes);
        }
        Document document;
        // Loading the template's content fails on the damaged theme, and the error ends by naming
        // the part.
        EXPECT_EQ(document.loadTemplateContent(file, &error), !c.damaged);
        if (c.damaged) {
            EXPECT_TRUE(error.endsWith(QStringLiteral("part word/theme/theme1.xml is damaged")))
                << error.toStdString();
        }
    }
}

TEST_F(DocxDocumentTest, PackageEntriesAreReadableFiles) {
    Document document;
    document.body().addParagraph().text(QStringLiteral("x"));
    ASSERT_TRUE(document.save(path(QStringLiteral("p.docx"))));
    QuaZip zip(path(QStringLiteral("p.docx")));
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    int entries = 0;
    // The counter is raised in the loop's step, once for each entry.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++entries) {
        QuaZipFileInfo64 info;
        ASSERT_TRUE(zip.getCurrentFileInfo(&info));
        // The upper 16 bits of externalAttr hold the Unix mode. 0644 is read and write for the
        // owner and read for everyone else.
        EXPECT_EQ(info.externalAttr >> 16 & 0777, 0644u) << info.name.toStdString();
    }
    // At least five entries.
    EXPECT_GT(entries, 4);
}

}  // namespace

// A picture given as PNG bytes is saved as it is; one without bytes fails the document, which
// then saves nothing.
TEST_F(DocxDocumentTest, APictureGivenAsBytesIsSavedAndOneWithoutBytesFailsTheDocument) {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QByteArray png = pngOf(image);
    const QString target = path(QStringLiteral("picture.docx"));
    // One case with the encoded PNG and one with no bytes.
    for (const QByteArray& bytes : {png, QByteArray()}) {
        SCOPED_TRACE(bytes.isEmpty() ? "no bytes" : "made");
        QFile::remove(target);
        Document document;
        // The bytes, the picture's size in pixels and 3780 dots per metre.
        document.body().addParagraph().picture(bytes, QSize(8, 4), 3780);
        QString error;
        // parts() is taken before save, so in the empty case it must already be empty.
        const PackageParts parts = document.parts(&error);
        // Only the case with bytes may save. A failed save reports its reason through error.
        EXPECT_EQ(document.save(target, &error), !bytes.isEmpty()) << error.toStdString();
        if (!bytes.isEmpty()) {
            // The bytes are stored unchanged as the first image part.
            EXPECT_EQ(parts.at(QStringLiteral("word/media/image1.png")), png);
            continue;
        }
        EXPECT_EQ(document.failure(), QStringLiteral("the picture cannot be stored"));
        EXPECT_TRUE(parts.empty());
        // The failed save leaves no file behind, since the target was removed before each case.
        EXPECT_FALSE(QFile::exists(target));
    }
}
