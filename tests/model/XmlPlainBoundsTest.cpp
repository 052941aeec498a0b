#include <gtest/gtest.h>

#include <QStringEncoder>

#include "BoundedXmlReader.h"
#include "SlowXmlShapes.h"
#include "XmlPlainBounds.h"

namespace {

// The reader's whole pass, without the walk over the bytes before it.
std::optional<rt::XmlLimitBreach> readerBreach(QByteArrayView xml) {
    rt::BoundedXmlReader reader(xml);
    while (!reader.atEnd()) reader.readNext();
    return reader.breach();
}

// The walk over the bytes may clear a document only where the reader's whole pass finds no
// breach, and the answer with the walk is the answer without it, line and reason included.
void expectSameAnswer(const QByteArray& xml, bool plain) {
    const std::optional<rt::XmlLimitBreach> whole = readerBreach(xml);
    const std::optional<rt::XmlLimitBreach> checked = rt::findXmlLimitBreach(xml);
    EXPECT_EQ(rt::plainlyKeepsXmlLimits(xml), plain);
    if (plain) {
        EXPECT_FALSE(whole.has_value()) << qPrintable(whole->reason);
    }
    ASSERT_EQ(checked.has_value(), whole.has_value());
    if (whole) {
        EXPECT_EQ(checked->line, whole->line);
        EXPECT_EQ(checked->reason, whole->reason);
    }
}

QByteArray declaredNamespaces(int first, int count) {
    QByteArray list;
    for (int i = first; i < first + count; ++i)
        list += " xmlns:n" + QByteArray::number(i) + "=\"urn:n\"";
    return list;
}

}  // namespace

// Every shape that costs a parser more than its size, and its neighbours at the bounds, with
// and without the declaration a word processor writes.
TEST(XmlPlainBounds, AnswersAsTheReaderOnEveryCostlyShape) {
    for (const QByteArray& declaration :
         {QByteArray(),
          QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n")}) {
        for (const SlowXmlShape& shape : slowXmlShapes("root", 1 << 16, 1, 1)) {
            SCOPED_TRACE(shape.what);
            const QByteArray xml =
                declaration + shape.prolog + "<root xmlns=\"urn:r\">" + shape.body + "</root>";
            // Comments, sections and instructions are the reader's to walk.
            const bool plain = shape.prolog.isEmpty() && shape.refusal == nullptr &&
                               !shape.body.contains("<!") && !shape.body.contains("<?");
            expectSameAnswer(xml, plain);
        }
    }
}

// The inputs beside the walk's: markup it leaves to the reader, and markup that looks like a
// breach in bytes but is none.
TEST(XmlPlainBounds, LeavesToTheReaderWhatItDoesNotClear) {
    const QByteArray deep = QByteArray("<a>").repeated(511) + "<b xmlns:z=\"urn:z\"/>" +
                            QByteArray("</a>").repeated(511);
    struct Case {
        const char* what;
        QByteArray xml;
        bool plain;
    };
    const Case cases[] = {
        {"quoted values holding '>', '=', '/' and 'xmlns'",
         "<r a=\"x>y=z\" b='xmlns=\"/\"'><e c=\"/\"/></r>", true},
        {"128 declarations made by empty siblings one after another",
         "<r" + declaredNamespaces(0, 100) + "><e" + declaredNamespaces(100, 28) + "/><e" +
             declaredNamespaces(100, 28) + "/></r>",
         true},
        {"declarations given back by end tags",
         "<r" + declaredNamespaces(0, 100) + "><e" + declaredNamespaces(100, 28) + "></e><f" +
             declaredNamespaces(100, 28) + "></f></r>",
         true},
        {"an empty element the 512th level deep", deep, true},
        {"references to characters and to the predefined entities",
         "<r a=\"&amp;&#60;\">&lt;&gt;&quot;&apos;&#x26;</r>", true},
        {"a byte order mark", "\xEF\xBB\xBF<r/>", true},
        {"a declaration in single quotes, encoding in capitals",
         "<?xml version='1.0' encoding='UTF-8'?><r/>", true},
        {"a comment", "<r><!-- <e> --></r>", false},
        {"a CDATA section", "<r><![CDATA[</r><r>]]></r>", false},
        {"a processing instruction", "<?xml version=\"1.0\"?><?mso-application a=\"b\"?><r/>",
         false},
        {"a processing instruction named like the declaration", "<?xml-stylesheet href=\"a\"?><r/>",
         false},
        {"a document type", "<!DOCTYPE r><r/>", false},
        {"a reference to an undeclared entity", "<r>&e;</r>", false},
        {"a reference to an undeclared entity in a value", "<r a=\"&e;\"/>", false},
        {"another encoding declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", false},
        {"'<' in a value", "<r a=\"<\"/>", false},
        {"a tag cut short", "<r><e a=\"1\"", false},
        {"an empty document", "", false},
        {"text before the first tag", " <r/>", false},
        {"an element 513 levels deep",
         QByteArray("<a>").repeated(512) + "<b/>" + QByteArray("</a>").repeated(512), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSameAnswer(c.xml, c.plain);
    }
    // A document in UTF-16, where the bytes of its declarations do not spell "xmlns".
    for (const QStringConverter::Encoding encoding :
         {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encode(encoding);
        const QByteArray xml =
            encode(QStringLiteral("<s") + QString::fromLatin1(declaredNamespaces(0, 129)) +
                   QStringLiteral("/>"));
        SCOPED_TRACE(int(encoding));
        expectSameAnswer(xml, false);
        EXPECT_TRUE(rt::findXmlLimitBreach(xml).has_value());
    }
}
