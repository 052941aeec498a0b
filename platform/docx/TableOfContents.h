#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The contents of a document: its headings as entries, and the contents fields of a template
// gathered so that the builder fills them when the document is saved, as a word processor's
// update fills them. Internal to the document builder.
namespace tvdocx::detail {

// A piece of a heading as its entry in the contents shows it: text, or a mark of its own (a
// no-break or soft hyphen, a symbol) as an element with its attributes.
struct EntryPiece {
    QString tag;  // "w:t", "w:noBreakHyphen", "w:softHyphen", "w:sym"
    QString text;
    std::vector<std::pair<QString, QString>> attributes;
};

// A paragraph of the body that a contents may list.
struct Heading {
    int level;        // outline level; 0 for a paragraph listed by its style alone
    QString styleId;  // of the paragraph's own style
    QString text;     // the marks as the characters they show
    QString bookmark;
    QString number;                  // its list number ("2.1"), or empty
    std::vector<EntryPiece> pieces;  // where the text holds marks; else none
    // For the entry of an entry field (TC): its type, empty for none; else nothing.
    std::optional<QString> entryType = std::nullopt;
    bool withoutPage = false;  // an entry field's that asks for no page number
};

// An entry field (TC) of a paragraph: an entry that a contents listing such fields (\f) lists.
struct EntryField {
    QString text;
    int level;     // 1 to 9
    QString type;  // \f; empty for none
    bool withoutPage;
};

// The entry fields of a paragraph, in its order.
std::vector<EntryField> entryFieldsOf(const QDomElement& paragraph);

// A paragraph's text as its entry in the contents shows it, and its pieces where it holds marks.
struct ShownText {
    QString text;
    std::vector<EntryPiece> pieces;
    bool marked = false;  // a piece is a mark
    void add(const QString& more) {
        text += more;
        if (pieces.empty() || pieces.back().tag != QLatin1String("w:t"))
            pieces.push_back({QStringLiteral("w:t"), {}, {}});
        pieces.back().text += more;
    }
    void addMark(const QDomElement& e, QChar shown) {
        text += shown;
        EntryPiece piece{e.tagName(), shown, {}};
        for (const char* name : {"w:font", "w:char"})
            if (e.hasAttribute(QLatin1String(name)))
                piece.attributes.emplace_back(QLatin1String(name),
                                              e.attribute(QLatin1String(name)));
        pieces.push_back(std::move(piece));
        marked = true;
    }
};

// The text of a paragraph as its entry in the contents shows it: its runs' texts, a tab or a
// line break as a space, field codes and deleted text left out, with the pieces of a text that
// holds marks, trimmed as the text is.
ShownText shownText(const QDomElement& paragraph);

// The id of the paragraph's own style; empty for none.
QString paragraphStyleOf(const QDomElement& paragraph);

// The contents fields of a template's body that the builder fills.
struct GatheredContents {
    // Each field's paragraphs gathered into one that holds its start and its end: the text
    // beside the field in its first and last paragraph in a "tv_before" and a "tv_after"
    // element, around its start (begin, code, separate) and its end.
    std::vector<QDomElement> fields;
    QStringList styleNames;    // the styles they list by name
    bool entryFields = false;  // one lists entry fields (TC)
    bool any = false;          // a contents, filled by the builder or left for the update
};

// Gathers each contents field of the template's blocks, taken into `body`, its stale entries in
// paragraphs of its own, into one paragraph, as the builder's own contents: each is filled with
// the document's headings when it is saved. A contents field in its short form that the builder
// fills is spread over runs first. `separator` parts the items of a list in a field's code.
GatheredContents gatherContentsFields(QDomElement body, const std::vector<QDomElement>& blocks,
                                      QChar separator);

// What the entries of a contents take from the document.
struct ContentsPage {
    QChar separator;     // of the items of a list in a field's code
    double bodyWidthPt;  // where the page numbers stand
    // The style id of a style name; nothing for a style the document does not hold.
    std::function<std::optional<QString>(const QString& name)> styleId;
};

// The paragraphs of a gathered contents `field`, filled with the entries of `headings` that its
// code lists, its start in the first paragraph and its end in the last.
QByteArray writeContents(const QDomElement& field, const std::vector<Heading>& headings,
                         const ContentsPage& page);

}  // namespace tvdocx::detail
