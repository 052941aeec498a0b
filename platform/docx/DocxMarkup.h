#pragma once

// The markup helpers that the document's paragraphs, tables, stories and the document share:
// element order, formatting as markup and as trees, escaping, the parts beside the document.
// Internal to the document builder; callers include the class headers.

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "CarriedPart.h"
#include "DocxFormats.h"
#include "XmlText.h"

namespace tvdocx::detail {

inline constexpr auto kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr auto kRelNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr auto kRelTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr auto kDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr auto kPictureNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr auto kWordDrawingNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr auto kCompatibilityNamespace =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";
// The strict vocabularies of the format all live under this address.
inline constexpr auto kStrictNamespaces = "http://purl.oclc.org/ooxml/";
inline constexpr auto kMainTypes =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Children of these elements must stand in the schema's order; these are the ones we write.
// The schema's order of the properties of a paragraph, of a run and of a style, every one of
// them: a template's own properties stand among those the builder adds, which must go to their
// places among them.
inline constexpr std::array kParagraphPropertyOrder{"w:pStyle",
                                                    "w:keepNext",
                                                    "w:keepLines",
                                                    "w:pageBreakBefore",
                                                    "w:framePr",
                                                    "w:widowControl",
                                                    "w:numPr",
                                                    "w:suppressLineNumbers",
                                                    "w:pBdr",
                                                    "w:shd",
                                                    "w:tabs",
                                                    "w:suppressAutoHyphens",
                                                    "w:kinsoku",
                                                    "w:wordWrap",
                                                    "w:overflowPunct",
                                                    "w:topLinePunct",
                                                    "w:autoSpaceDE",
                                                    "w:autoSpaceDN",
                                                    "w:bidi",
                                                    "w:adjustRightInd",
                                                    "w:snapToGrid",
                                                    "w:spacing",
                                                    "w:ind",
                                                    "w:contextualSpacing",
                                                    "w:mirrorIndents",
                                                    "w:suppressOverlap",
                                                    "w:jc",
                                                    "w:textDirection",
                                                    "w:textAlignment",
                                                    "w:textboxTightWrap",
                                                    "w:outlineLvl",
                                                    "w:divId",
                                                    "w:cnfStyle",
                                                    "w:rPr",
                                                    "w:sectPr",
                                                    "w:pPrChange"};
inline constexpr std::array kRunPropertyOrder{"w:rStyle",
                                              "w:rFonts",
                                              "w:b",
                                              "w:bCs",
                                              "w:i",
                                              "w:iCs",
                                              "w:caps",
                                              "w:smallCaps",
                                              "w:strike",
                                              "w:dstrike",
                                              "w:outline",
                                              "w:shadow",
                                              "w:emboss",
                                              "w:imprint",
                                              "w:noProof",
                                              "w:snapToGrid",
                                              "w:vanish",
                                              "w:webHidden",
                                              "w:color",
                                              "w:spacing",
                                              "w:w",
                                              "w:kern",
                                              "w:position",
                                              "w:sz",
                                              "w:szCs",
                                              "w:highlight",
                                              "w:u",
                                              "w:effect",
                                              "w:bdr",
                                              "w:shd",
                                              "w:fitText",
                                              "w:vertAlign",
                                              "w:rtl",
                                              "w:cs",
                                              "w:em",
                                              "w:lang",
                                              "w:eastAsianLayout",
                                              "w:specVanish",
                                              "w:oMath",
                                              "w:rPrChange"};
inline constexpr std::array kStyleOrder{"w:name",          "w:aliases",
                                        "w:basedOn",       "w:next",
                                        "w:link",          "w:autoRedefine",
                                        "w:hidden",        "w:uiPriority",
                                        "w:semiHidden",    "w:unhideWhenUsed",
                                        "w:qFormat",       "w:locked",
                                        "w:personal",      "w:personalCompose",
                                        "w:personalReply", "w:rsid",
                                        "w:pPr",           "w:rPr",
                                        "w:tblPr",         "w:trPr",
                                        "w:tcPr",          "w:tblStylePr"};

// The parts beside the document, with their relationship ids and content types.
struct FixedPart {
    const char* name;
    const char* relationshipId;
    const char* relationshipType;
    const char* contentType;
};
inline constexpr FixedPart kStylesPart{"styles.xml", "rIdStyles", "styles", "styles+xml"};
inline constexpr FixedPart kSettingsPart{"settings.xml", "rIdSettings", "settings", "settings+xml"};
inline constexpr FixedPart kNumberingPart{"numbering.xml", "rIdNumbering", "numbering",
                                          "numbering+xml"};
// Headers and footers by PageKind.
inline constexpr std::array kHeaderParts{
    FixedPart{"header1.xml", "rIdHeader1", "header", "header+xml"},
    FixedPart{"header2.xml", "rIdHeader2", "header", "header+xml"},
    FixedPart{"header3.xml", "rIdHeader3", "header", "header+xml"}};
inline constexpr std::array kFooterParts{
    FixedPart{"footer1.xml", "rIdFooter1", "footer", "footer+xml"},
    FixedPart{"footer2.xml", "rIdFooter2", "footer", "footer+xml"},
    FixedPart{"footer3.xml", "rIdFooter3", "footer", "footer+xml"}};
inline constexpr std::array kPageKindNames{"default", "first", "even"};

struct ImageType {
    const char* format;  // as QImageReader names it
    const char* extension;
    const char* contentType;
};
inline constexpr std::array kImageTypes{
    ImageType{"png", "png", "image/png"}, ImageType{"jpeg", "jpeg", "image/jpeg"},
    ImageType{"bmp", "bmp", "image/bmp"}, ImageType{"gif", "gif", "image/gif"}};

inline constexpr int kFirstBookmarkId = 900000;

QString twips(double points);

// Kept here, templates over the order tables of every length.
inline int orderOf(const auto& order, const QString& tag) {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (tag == QLatin1String(order[i])) return int(i);
    return -1;
}

// The child `tag` of `parent`, made where the schema wants it when there is none.
inline QDomElement childInOrder(QDomElement parent, const QString& tag, const auto& order) {
    QDomElement existing = parent.firstChildElement(tag);
    if (!existing.isNull()) return existing;
    QDomElement child = parent.ownerDocument().createElement(tag);
    const int rank = orderOf(order, tag);
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (orderOf(order, e.tagName()) > rank) return parent.insertBefore(child, e).toElement();
    }
    return parent.appendChild(child).toElement();
}

inline QDomElement valueElement(QDomElement parent, const QString& tag, const QString& value,
                                const auto& order) {
    QDomElement e = childInOrder(parent, tag, order);
    e.setAttribute(QStringLiteral("w:val"), xmlSafe(value));
    return e;
}

QDomElement appendElement(QDomElement parent, const QString& tag);
QDomElement appendValue(QDomElement parent, const QString& tag, const QString& value);
void applyRunFormat(QDomElement rPr, const RunFormat& format);
void applyParagraphFormat(QDomElement pPr, const ParagraphFormat& format);

// "heading 1" is "Heading1", as Word names its own styles.
QString styleIdFrom(const QString& name);

QDomElement newRoot(QDomDocument& document, const QString& tag);

// A small part written as a stream: relationships, content types, settings.
QByteArray streamPart(const std::function<void(QXmlStreamWriter&)>& body);

void writeRelationship(QXmlStreamWriter& xml, const QString& id, const QString& type,
                       const QString& target, bool external = false);

// A part's relationships: those of the builder's own, then those of content carried over.
QByteArray relationshipsPart(const std::vector<detail::Relationship>& own,
                             const std::vector<detail::Relationship>& carried);

// "word/_rels/document.xml.rels" for "word/document.xml".
QString relationshipsPartOf(const QString& part);

// A block of the body as markup: what a paragraph or table of the body is until it is written
// out, far smaller and quicker than a tree.
struct TextParagraph {
    QString styleId;
    ParagraphFormat format;
    int numberingId = 0, numberingLevel = 0;
    QString runs;
    QString shown;  // the text a reader sees, for the contents
    bool written = false;
    bool inBody = true;      // or in a header or footer
    QStringList fieldCodes;  // of the fields in the runs
};

struct TextTable {
    QString styleId;
    QString cellStyleId;  // of every cell's paragraph
    std::vector<double> fixedWidths;
    bool headingRow = false;
    std::vector<std::vector<std::shared_ptr<TextParagraph>>> rows;
    bool written = false;
};

// A tree keeps an element's attributes in an order of its own that changes from one run of the
// program to the next; written in a fixed order (declarations first, then by name), the same
// report gives the same document every time.
std::vector<QDomNode> inWritingOrder(const QDomNamedNodeMap& attributes);

// Appends the node as markup, names as the tree holds them, prefixes included. A tree's own
// writer goes through a text stream character by character; this one appends whole strings.
void appendNode(QString& out, const QDomNode& node);

QByteArray serialize(const QDomDocument& document);

// The text escaped as it stands in an element or an attribute value.
QString escaped(const QString& text);

// Appends `<tag w:val="..."/>`.
void appendValue(QString& out, const char* tag, QStringView value);
// A value of this builder's own, which needs no escaping.
void appendValue(QString& out, const char* tag, const char* value);
void appendValue(QString& out, const char* tag, qsizetype value);

QString runMarkup(const QString& content, const RunFormat& format = {});

// Appends a run of text to `out`; a tab or a line break inside the text is an element of its
// own. One pass over the text, straight into the markup: every line of the document goes
// through here.
void appendTextRun(QString& out, const QString& text, const RunFormat& format);

QString textRunMarkup(const QString& text, const RunFormat& format);

QString fieldCharMarkup(const char* type, const RunFormat& format);

// The properties of the paragraph written last, as markup: paragraphs in a row mostly share
// their style and format.
struct LastProperties {
    TextParagraph paragraph;  // its properties only
    QString markup;
};

// Appends the paragraph's properties, in the schema's order, to `out`; from `last` when they are
// those of the paragraph written before.
void appendParagraphProperties(QString& out, const detail::TextParagraph& paragraph,
                               detail::LastProperties* last);

void appendParagraph(QString& out, const detail::TextParagraph& paragraph,
                     detail::LastProperties* last = nullptr);

// Later formatting adds to earlier: what it sets replaces, tab stops and borders add up.
void mergeFormat(ParagraphFormat& into, const ParagraphFormat& format);

// The widths of a table's columns: those given, and an equal share of the rest for the others.
std::vector<double> columnWidths(const std::vector<double>& fixedWidths, double bodyWidthPt);

// True for a part that holds XML: one that ends in .xml or .rels.
bool isXmlPart(const QString& name);

// Why XML given in pieces does not parse, with its prefixes declared ("line 3: ..."); empty
// when it parses.
QString parseFailure(const std::vector<QByteArrayView>& pieces);

// The type of the field character a run holds ("begin", "separate", "end"); empty for none.
QString fieldCharType(const QDomElement& run);

// A setting that is on: the element is there, and its value, if any, does not say off.
bool isOn(const QDomElement& setting);

// Writes the node, names as the tree holds them, prefixes included.
void writeNode(QXmlStreamWriter& xml, const QDomNode& node);

// The mark in a header's or footer's tree where a paragraph kept as markup goes.
inline constexpr auto kKeptBlock = "tavrin-block";

inline constexpr auto kWrittenOut =
    "the block has been written out: only the body's last block can change";

}  // namespace tvdocx::detail
