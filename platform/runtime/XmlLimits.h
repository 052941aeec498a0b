#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace rt {

// Bounds that no real document of the program's comes near. Past them, parsing costs time that
// grows with the square of the document (the XML reader checks each attribute against every
// one before it, and each name against every namespace declaration in scope; the document object
// model slows with the depth of each node it adds), and code that walks the tree exhausts its
// stack.
constexpr int kMaxXmlDepth = 512;
constexpr int kMaxXmlAttributes = 256;
constexpr int kMaxXmlNamespaces = 128;  // declarations in scope at once

// What a document nested past kMaxXmlDepth is told.
QString tooDeepReason();

// Whether an attribute so named declares a namespace ("xmlns" or "xmlns:p").
bool isNamespaceDeclaration(QStringView name);

// Where a document breaks one of the bounds above, or declares a document type (whose attribute
// defaults and entities multiply what the elements cost), or refers to an entity.
struct XmlLimitBreach {
    qint64 line = 0;
    QString reason;
};

// The first breach in a whole pass over the document; nothing when it keeps the bounds. A
// document that is not well formed is left to its parser to refuse. A document that a walk over
// its bytes clears (XmlPlainBounds.h) is not read again by the reader: the documents a word
// processor saves cost their parse once rather than twice.
std::optional<XmlLimitBreach> findXmlLimitBreach(QByteArrayView xml);

}  // namespace rt
