#pragma once

// What the tests of the document builder share: saved packages opened again with namespaces,
// the lookups into them, and the fixtures.

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <stdexcept>

#include "DocxDocument.h"
#include "DocxPackage.h"
#include "PackageParses.h"

namespace tvdocx::testing {

inline const QString W =
    QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
inline const QString R =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline const QString A = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
inline const QString PKG =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
inline const QString TYPES =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");

// A saved package, opened again with every XML part parsed with namespaces: a prefix that is
// not declared fails the parse.
class SavedPackage {
public:
    explicit SavedPackage(const QString& path) {
        // Every part of every document saved here parses, whatever the test looks at.
        if (const QString fault = packageFault(path); !fault.isEmpty())
            throw std::runtime_error(fault.toStdString());
        QString error;
        auto read = readPackage(path, &error);
        if (!read) throw std::runtime_error(error.toStdString());
        parts = *read;
    }
    QDomDocument xml(const QString& name) const {
        const auto it = parts.find(name);
        if (it == parts.end()) throw std::runtime_error(("no part " + name).toStdString());
        QDomDocument document;
        QString message;
        if (!document.setContent(it->second, true, &message))
            throw std::runtime_error((name + ": " + message).toStdString());
        return document;
    }
    bool has(const QString& name) const { return parts.count(name) == 1; }
    PackageParts parts;
};

inline QList<QDomElement> elements(const QDomNode& root, const QString& ns, const QString& name) {
    QList<QDomElement> found;
    const QDomNodeList list = root.isDocument() ? root.toDocument().elementsByTagNameNS(ns, name)
                                                : root.toElement().elementsByTagNameNS(ns, name);
    for (int i = 0; i < list.size(); ++i) found.append(list.at(i).toElement());
    return found;
}

inline QString text(const QDomElement& element) {
    QString all;
    for (const QDomElement& t : elements(element, W, QStringLiteral("t"))) all += t.text();
    return all;
}

inline QByteArray textRun(const char* text) {
    return QByteArrayLiteral("<w:r><w:t xml:space=\"preserve\">") + text + "</w:t></w:r>";
}

// A field in its short form, as a word processor writes one: one element carrying the code.
inline QByteArray shortField(const char* code, const char* shown) {
    return QByteArrayLiteral("<w:fldSimple w:instr=\"") + code + "\">" + textRun(shown) +
           "</w:fldSimple>";
}

inline QString relationshipTarget(const QDomDocument& rels, const QString& id) {
    for (const QDomElement& r : elements(rels, PKG, QStringLiteral("Relationship")))
        if (r.attribute(QStringLiteral("Id")) == id) return r.attribute(QStringLiteral("Target"));
    return {};
}

class DocxDocumentTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    SavedPackage saved(const Document& document, const QString& name = QStringLiteral("out.docx")) {
        QString error;
        EXPECT_TRUE(document.save(path(name), &error)) << error.toStdString();
        return SavedPackage(path(name));
    }
    QTemporaryDir dir;
};

// A template as a word processor saves one: its own styles, its own names.
class DocxTemplateTest : public DocxDocumentTest {
protected:
    QString makeTemplate(const QByteArray& styles) {
        const QString file = path(QStringLiteral("corporate.dotx"));
        PackageParts parts;
        parts[QStringLiteral("[Content_Types].xml")] =
            "<?xml version=\"1.0\"?><Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument."
            "wordprocessingml.template.main+xml\"/></Types>";
        parts[QStringLiteral("word/styles.xml")] = styles;
        EXPECT_TRUE(writePackage(file, parts));
        return file;
    }
};

// The outline level of each style, its own or that of the style it is based on (0: none), and
// whether it is its own.
inline std::map<QString, std::pair<int, bool>> outlineLevels(const QDomDocument& styles) {
    std::map<QString, std::pair<int, QString>> own;  // name: own level, base id
    std::map<QString, QString> names;                // id: name
    for (const QDomElement& style : elements(styles, W, QStringLiteral("style"))) {
        const QString name = elements(style, W, QStringLiteral("name"))
                                 .value(0)
                                 .attributeNS(W, QStringLiteral("val"));
        const QList<QDomElement> level = elements(style, W, QStringLiteral("outlineLvl"));
        names[style.attributeNS(W, QStringLiteral("styleId"))] = name;
        own[name] = {
            level.isEmpty() ? 0 : level[0].attributeNS(W, QStringLiteral("val")).toInt() + 1,
            elements(style, W, QStringLiteral("basedOn"))
                .value(0)
                .attributeNS(W, QStringLiteral("val"))};
    }
    std::map<QString, std::pair<int, bool>> levels;
    for (const auto& [name, entry] : own) {
        auto at = own.find(name);
        for (int depth = 0; at != own.end() && at->second.first == 0 && depth < 9; ++depth)
            at = own.find(names[at->second.second]);
        levels[name] = {at == own.end() ? 0 : at->second.first, entry.first > 0};
    }
    return levels;
}

// The house template names its fonts and colours through its theme ("majorHAnsi", "accent1"),
// as current word processors save templates; its heading styles carry no outline level.
inline const QString kHouseTemplate = QStringLiteral(TAV_TEST_DATA "/templates/House.dotx");

// Takes the template `parts` (written to `file`) into `document`, with contents of levels 1 to 3
// in the house style, as the Word writer does.
inline void takeWithContents(Document& document, const PackageParts& parts, const QString& file) {
    QString error;
    ASSERT_TRUE(writePackage(file, parts));
    ASSERT_TRUE(document.loadTemplateStyles(file, &error)) << error.toStdString();
    ASSERT_TRUE(document.loadTemplateContent(file, &error)) << error.toStdString();
    document.body().addTableOfContents(
        1, 3, QStringLiteral("House Contents"),
        {QStringLiteral("House Heading 1"), QStringLiteral("House Heading 2"),
         QStringLiteral("House Heading 3")});
}

}  // namespace tvdocx::testing
