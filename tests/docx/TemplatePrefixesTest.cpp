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

// A template is read by its vocabularies, whatever prefixes it binds them to: its styles, body
// and settings come along as they do from a template with the usual prefixes.
TEST_F(DocxDocumentTest, ATemplateIsReadWhateverPrefixesItsVocabulariesHave) {
    QString error;
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    const QByteArray word = "=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    struct Case {
        const char* what;
        QByteArray prefix;  // the word-processing vocabulary's, with its colon; empty: default
        QByteArray otherW;  // a declaration that binds "w" to another vocabulary, or nothing
    };
    const Case cases[] = {
        {"the usual prefix", "w:", ""},
        {"another prefix", "x:", ""},
        {"the default namespace", "", ""},
        {"w bound to another vocabulary", "x:", " xmlns:w=\"urn:example:other\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageParts parts = *house;
        for (const char* name : {"word/document.xml", "word/styles.xml", "word/settings.xml"}) {
            QByteArray& xml = parts[QLatin1String(name)];
            xml.replace("xmlns:w" + word,
                        "xmlns" + (c.prefix.isEmpty() ? QByteArray() : ':' + c.prefix.chopped(1)) +
                            word + c.otherW);
            xml.replace("<w:", '<' + c.prefix).replace("</w:", "</" + c.prefix);
            // Attributes keep a prefix: unprefixed, they would belong to no vocabulary.
            if (!c.prefix.isEmpty())
                xml.replace(" w:", ' ' + c.prefix);
            else
                xml.replace(" w:", " x:")
                    .replace("xmlns" + word, "xmlns" + word + " xmlns:x" + word);
        }
        parts[QStringLiteral("word/settings.xml")].replace(
            "listSeparator " + (c.prefix.isEmpty() ? QByteArray("x:") : c.prefix) + "val=\",\"",
            "listSeparator " + (c.prefix.isEmpty() ? QByteArray("x:") : c.prefix) + "val=\";\"");
        const QString file = path(QStringLiteral("prefixed.dotx"));
        ASSERT_TRUE(writePackage(file, parts));
        Document document;
        ASSERT_TRUE(document.loadTemplateStyles(file, &error)) << error.toStdString();
        ASSERT_TRUE(document.loadTemplateContent(file, &error)) << error.toStdString();
        EXPECT_TRUE(document.hasStyle(QStringLiteral("House Heading 2")));
        EXPECT_EQ(document.listSeparator, QStringLiteral(";"));
        document.body()
            .addParagraph(QStringLiteral("House Heading 2"))
            .text(QStringLiteral("Sales"));
        const SavedPackage package = saved(document);
        QStringList paragraphs;
        for (const QDomElement& p :
             elements(package.xml(QStringLiteral("word/document.xml")), W, QStringLiteral("p")))
            paragraphs << elements(p, W, QStringLiteral("pStyle"))
                                  .value(0)
                                  .attributeNS(W, QStringLiteral("val")) +
                              u'|' + text(p);
        EXPECT_EQ(paragraphs, QStringList({"Title|House of Tavrin", "HouseHeading2|Sales"}));
    }
}

// A template may bind the builder's own prefixes to a third party's vocabulary, listed among the
// markup a reader may ignore, and bind markup compatibility to a prefix of its own: the foreign
// prefixes are renamed together with their declarations and the lists that name them, so that
// every part parses and the list still names the third party's markup, not the builder's.
TEST_F(DocxDocumentTest,
       ForeignMarkupUnderTheBuildersPrefixesKeepsItsDeclarationsAndItsIgnorableList) {
    QString error;
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    const QByteArray word = "\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const QByteArray rels =
        "\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray mc = "\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
    const QString other = QStringLiteral("urn:example:other");
    struct Case {
        const char* what;
        QByteArray wordPrefix;    // the word-processing vocabulary's
        QByteArray relPrefix;     // the relationships vocabulary's
        QByteArray mcPrefix;      // markup compatibility's
        QByteArray foreign;       // the prefix of the third party's vocabulary
        bool inRoot;              // the third party is declared in the root, else on each element
        bool onBody = false;      // in the document, on its body rather than its paragraph
        bool listOnBody = false;  // the document lists it as ignorable on the body, not the root
        // Prefixes the document binds already, each to a vocabulary of its own, with an
        // attribute of it on the paragraph.
        std::vector<QByteArray> taken = {};
    };
    const Case cases[] = {
        {"w bound to a third party", "x", "r", "mc", "w", true},
        {"w bound to a third party in the part", "x", "r", "mc", "w", false},
        {"w bound to a third party on the body", "x", "r", "mc", "w", false, true},
        {"r bound to a third party", "w", "rel", "mc", "r", true},
        {"markup compatibility under ve", "w", "r", "ve", "v14", true},
        {"markup compatibility under ve, declared in the part", "w", "r", "ve", "v14", false},
        {"the usual prefixes", "w", "r", "mc", "w14", true},
        // The builder binds wp to its drawing vocabulary: that stays unlisted.
        {"wp bound to a third party", "w", "r", "mc", "wp", true},
        {"listed on the body", "w", "r", "mc", "acme", false, true, true},
        // A renamed prefix is one that the part does not use.
        {"w bound to a third party, tv_w used", "x", "r", "mc", "w", true, false, false, {"tv_w"}},
        {"w bound to a third party, every tv_ prefix used",
         "x",
         "r",
         "mc",
         "w",
         false,
         false,
         false,
         {"tv_w", "tv_w2", "tv_w3", "tv_r", "tv_mc"}},
        {"r bound to a third party, tv_r used",
         "w",
         "rel",
         "mc",
         "r",
         true,
         false,
         false,
         {"tv_r", "tv_r2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageParts parts = *house;
        const QByteArray declareForeign = " xmlns:" + c.foreign + "=\"" + other.toUtf8() + '"';
        for (const char* name : {"word/document.xml", "word/styles.xml", "word/settings.xml"}) {
            QByteArray& xml = parts[QLatin1String(name)];
            xml.replace("<w:", "<" + c.wordPrefix + ':')
                .replace("</w:", "</" + c.wordPrefix + ':')
                .replace(" w:", ' ' + c.wordPrefix + ':')
                .replace("xmlns:w=" + word, "xmlns:" + c.wordPrefix + '=' + word)
                .replace("xmlns:r=" + rels, "xmlns:" + c.relPrefix + '=' + rels);
            // After the root's own declarations.
            const QByteArray root = '<' + c.wordPrefix + ':' + QByteArray(name).mid(5).chopped(4);
            xml.insert(xml.indexOf('>', xml.indexOf(root)),
                       " xmlns:" + c.mcPrefix + '=' + mc +
                           (c.listOnBody && root.endsWith("document")
                                ? QByteArray()
                                : ' ' + c.mcPrefix + ":Ignorable=\"" + c.foreign + "\"") +
                           (c.inRoot ? declareForeign : QByteArray()));
        }
        // The third party's attributes on the template's paragraph and on a style.
        const QByteArray note =
            (c.inRoot ? QByteArray() : declareForeign) + ' ' + c.foreign + ":note=\"kept\"";
        QByteArray& main = parts[QStringLiteral("word/document.xml")];
        if (c.onBody)
            main.replace("<" + c.wordPrefix + ":body>",
                         "<" + c.wordPrefix + ":body" + declareForeign +
                             (c.listOnBody ? ' ' + c.mcPrefix + ":Ignorable=\"" + c.foreign + '"'
                                           : QByteArray()) +
                             '>')
                .replace("<" + c.wordPrefix + ":p>",
                         "<" + c.wordPrefix + ":p " + c.foreign + ":note=\"kept\">");
        else
            main.replace("<" + c.wordPrefix + ":p>", "<" + c.wordPrefix + ":p" + note + '>');
        parts[QStringLiteral("word/styles.xml")].replace(
            c.wordPrefix + ":styleId=\"Title\"", c.wordPrefix + ":styleId=\"Title\"" + note);
        for (const QByteArray& prefix : c.taken) {
            const QByteArray root = '<' + c.wordPrefix + ":document";
            main.insert(main.indexOf(root) + root.size(),
                        " xmlns:" + prefix + "=\"urn:example:taken:" + prefix + '"');
            main.replace("<" + c.wordPrefix + ":p ",
                         "<" + c.wordPrefix + ":p " + prefix + ":mark=\"" + prefix + "\" ");
        }
        const QString file = path(QStringLiteral("foreign.dotx"));
        ASSERT_TRUE(writePackage(file, parts));
        Document document;
        ASSERT_TRUE(document.loadTemplateStyles(file, &error)) << error.toStdString();
        ASSERT_TRUE(document.loadTemplateContent(file, &error)) << error.toStdString();
        document.body()
            .addParagraph(QStringLiteral("House Heading 2"))
            .text(QStringLiteral("Sales"));
        const SavedPackage package = saved(document);
        for (const char* name : {"word/document.xml", "word/styles.xml", "word/settings.xml"}) {
            SCOPED_TRACE(name);
            const QDomDocument xml = package.xml(QLatin1String(name));
            EXPECT_EQ(xml.documentElement().namespaceURI(), W);
        }
        const QDomDocument body = package.xml(QStringLiteral("word/document.xml"));
        QDomElement title = elements(body, W, QStringLiteral("p")).value(0);
        EXPECT_EQ(text(title), QStringLiteral("House of Tavrin"));
        const QDomAttr kept = title.attributeNodeNS(other, QStringLiteral("note"));
        ASSERT_FALSE(kept.isNull());
        EXPECT_EQ(kept.value(), QStringLiteral("kept"));
        for (const QByteArray& prefix : c.taken)
            EXPECT_EQ(title.attributeNS(QStringLiteral("urn:example:taken:") + prefix,
                                        QStringLiteral("mark")),
                      QString::fromUtf8(prefix))
                << prefix.constData();
        // The lists around the paragraph name the third party's prefix as it is now, and none
        // of the builder's.
        QStringList ignorable;
        for (QDomNode n = title; n.isElement(); n = n.parentNode())
            ignorable += n.toElement()
                             .attributeNS(QString::fromUtf8(mc.mid(1).chopped(1)),
                                          QStringLiteral("Ignorable"))
                             .split(u' ', Qt::SkipEmptyParts);
        if (c.inRoot || c.listOnBody) {
            EXPECT_TRUE(ignorable.contains(kept.prefix())) << ignorable.join(u' ').toStdString();
            // The root binds w, r and wp to the builder's vocabularies.
            const QStringList rootList = body.documentElement()
                                             .attributeNS(QString::fromUtf8(mc.mid(1).chopped(1)),
                                                          QStringLiteral("Ignorable"))
                                             .split(u' ', Qt::SkipEmptyParts);
            for (const char* own : {"w", "r", "wp"})
                EXPECT_FALSE(rootList.contains(QLatin1String(own))) << own;
        }
        const QDomDocument styles = package.xml(QStringLiteral("word/styles.xml"));
        bool styleKept = false;
        for (const QDomElement& style : elements(styles, W, QStringLiteral("style")))
            styleKept = styleKept || style.attributeNS(other, QStringLiteral("note")) == "kept";
        EXPECT_TRUE(styleKept);
    }
}

TEST_F(DocxDocumentTest, ATemplatePartWithAPrefixItDoesNotDeclareIsRefused) {
    QString error;
    const auto house = readPackage(kHouseTemplate, &error);
    ASSERT_TRUE(house) << error.toStdString();
    for (const char* name : {"word/document.xml", "word/styles.xml"}) {
        SCOPED_TRACE(name);
        PackageParts parts = *house;
        QByteArray& xml = parts[QLatin1String(name)];
        xml.insert(xml.indexOf("<w:", xml.indexOf("<w:", xml.indexOf("<w:") + 1) + 1),
                   "<w14:unknown/>");
        const QString file = path(QStringLiteral("undeclared.dotx"));
        ASSERT_TRUE(writePackage(file, parts));
        Document document;
        EXPECT_FALSE(document.loadTemplateStyles(file, &error) &&
                     document.loadTemplateContent(file, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("not declared"))) << error.toStdString();
    }
}

}  // namespace
