/*
 * Turns the document's formatting values into WordprocessingML markup and checks markup already
 * made. Body blocks take a fast path: runs, paragraphs and their properties are appended as text
 * straight into a QString, with every value escaped by appendEscaped. Styles take a DOM path:
 * applyRunFormat and applyParagraphFormat set the same properties on the elements of a style tree.
 * serialize and writeNode write DOM trees out with their attributes in a fixed order, streamPart
 * and relationshipsPart build small parts through QXmlStreamWriter, and parseFailure reads markup
 * held in pieces to report where it fails to parse. The only state carried between calls is the
 * LastProperties a caller passes in, which holds the last paragraph properties written.
 */
#include "DocxMarkup.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace tvdocx::detail {

namespace {

// Appends `text` as it stands in an element or an attribute value: markup characters, quotes,
// tabs and line ends escaped, characters that XML 1.0 cannot carry left out (as xmlSafe does).
// Every value of the body goes through here, so it appends straight into the markup.
void appendEscaped(QString& out, QStringView text) {
    // Characters are scanned in one pass; runs of plain characters are copied in one append each,
    // from `plain` up to the character that needs handling.
    const QChar* chars = text.data();
    qsizetype plain = 0;  // the start of the characters that go in as they are
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = chars[i].unicode();
        // Fast path: anything at or above space, below U+FFFE and not one of the five escaped
        // characters is left for the next bulk copy.
        if (u >= 0x20 && u != u'&' && u != u'<' && u != u'>' && u != u'"' && u < 0xFFFE) continue;
        // The pending plain characters go out first, and `plain` moves past this one. A control
        // character other than tab, LF or CR, and U+FFFE or U+FFFF, matches no case below and so
        // is dropped. Example: "a<b" appends "a", then "&lt;", then "b" in the final copy.
        out.append(chars + plain, i - plain);
        plain = i + 1;
        if (u == u'&') out += QLatin1String("&amp;");
        if (u == u'<') out += QLatin1String("&lt;");
        if (u == u'>') out += QLatin1String("&gt;");
        if (u == u'"') out += QLatin1String("&quot;");
        // A reader turns a tab or line end written as it is in an attribute into a space.
        if (u == u'\t') out += QLatin1String("&#9;");
        if (u == u'\n') out += QLatin1String("&#10;");
        if (u == u'\r') out += QLatin1String("&#13;");
    }
    // The characters after the last handled one; for text needing no escaping this is the whole
    // text in one copy.
    out.append(chars + plain, text.size() - plain);
}

// Appends `<tag w:val="..."/>`, the value appended by `value`.
void appendValueOf(QString& out, const char* tag, const auto& value) {
    // `value` is a callable that appends the value itself into `out`, so no temporary string is
    // built for it.
    out += u'<';
    out += QLatin1String(tag);
    out += QLatin1String(" w:val=\"");
    value();
    out += QLatin1String("\"/>");
}

// Appends the run properties in the order the schema wants, as applyRunFormat writes them into a
// style; nothing when the format sets nothing.
void appendRunProperties(QString& out, const RunFormat& format) {
    // The opening tag is appended before knowing whether any property follows; `start` lets it be
    // removed again.
    const qsizetype start = out.size();
    out += QLatin1String("<w:rPr>");
    if (!format.fontName.isEmpty()) {
        // The one font name is given to the ASCII, high-ANSI and complex-script slots alike, each
        // copy escaped.
        for (const char* attribute : {"<w:rFonts w:ascii=\"", "\" w:hAnsi=\"", "\" w:cs=\""}) {
            out += QLatin1String(attribute);
            appendEscaped(out, format.fontName);
        }
        out += QLatin1String("\"/>");
    }
    if (format.bold) appendValue(out, "w:b", *format.bold ? "1" : "0");
    if (format.italic) appendValue(out, "w:i", *format.italic ? "1" : "0");
    if (!format.color.isEmpty()) appendValue(out, "w:color", format.color);
    if (format.sizePt > 0) {
        // Sizes are written in half-points: 10.5pt becomes 21, and 11pt becomes 22.
        const qsizetype halfPoints = std::lround(format.sizePt * 2);
        appendValue(out, "w:sz", halfPoints);
        appendValue(out, "w:szCs", halfPoints);
    }
    if (format.underline) appendValue(out, "w:u", *format.underline ? "single" : "none");
    // Seven is the length of "<w:rPr>": when nothing followed it, the lone tag is taken back, so a
    // run with no format has no property element.
    if (out.size() == start + 7)
        out.truncate(start);
    else
        out += QLatin1String("</w:rPr>");
}

// The run properties as a string of their own, for callers that build a run around them.
QString runPropertiesMarkup(const RunFormat& format) {
    QString properties;
    appendRunProperties(properties, format);
    return properties;
}

// Appends the paragraph's properties, in the schema's order, to `out`.
void appendParagraphProperties(QString& out, const detail::TextParagraph& paragraph) {
    // Indexed by the enumerator's value: Left, Center, Right and Justify map to left, center,
    // right and both, the last being the schema's word for justified.
    static constexpr std::array kAlignments{"left", "center", "right", "both"};
    // TabStop alignments index this table; its fourth entry has no Alignment enumerator and so is
    // never reached.
    static constexpr std::array kTabKinds{"left", "center", "right", "decimal"};
    const ParagraphFormat& format = paragraph.format;
    const qsizetype start = out.size();
    out += QLatin1String("<w:pPr>");
    if (!paragraph.styleId.isEmpty()) appendValue(out, "w:pStyle", paragraph.styleId);
    // A numbering id of 0 or less means the paragraph is not numbered, and then no numPr is
    // written.
    if (paragraph.numberingId > 0) {
        out += QLatin1String("<w:numPr>");
        appendValue(out, "w:ilvl", paragraph.numberingLevel);
        appendValue(out, "w:numId", paragraph.numberingId);
        out += QLatin1String("</w:numPr>");
    }
    if (format.topBorder || format.bottomBorder) {
        out += QLatin1String("<w:pBdr>");
        if (format.topBorder)
            out += QLatin1String(
                "<w:top w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"auto\"/>");
        if (format.bottomBorder)
            out += QLatin1String(
                "<w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"auto\"/>");
        out += QLatin1String("</w:pBdr>");
    }
    if (!format.tabStops.empty()) {
        out += QLatin1String("<w:tabs>");
        for (const TabStop& stop : format.tabStops) {
            out += QLatin1String("<w:tab w:val=\"");
            out += QLatin1String(kTabKinds[std::size_t(stop.alignment)]);
            out += QLatin1String("\" w:pos=\"") + twips(stop.positionPt) + QLatin1String("\"/>");
        }
        out += QLatin1String("</w:tabs>");
    }
    // A hanging indent is written as a positive w:hanging: a first-line indent of -18pt gives
    // w:hanging="360".
    if (format.leftIndentPt || format.firstLineIndentPt) {
        out += QLatin1String("<w:ind");
        if (format.leftIndentPt)
            out += QLatin1String(" w:left=\"") + twips(*format.leftIndentPt) + u'"';
        if (format.firstLineIndentPt)
            out += (*format.firstLineIndentPt < 0 ? QLatin1String(" w:hanging=\"")
                                                  : QLatin1String(" w:firstLine=\"")) +
                   twips(std::abs(*format.firstLineIndentPt)) + u'"';
        out += QLatin1String("/>");
    }
    if (format.alignment) appendValue(out, "w:jc", kAlignments[std::size_t(*format.alignment)]);
    // As in appendRunProperties, seven is the length of "<w:pPr>", so a paragraph with no
    // properties gets no pPr element.
    if (out.size() == start + 7)
        out.truncate(start);  // no properties
    else
        out += QLatin1String("</w:pPr>");
}

// True when two paragraphs would get the same pPr markup; it compares every input
// appendParagraphProperties reads, tab stops one by one and in order.
bool sameProperties(const detail::TextParagraph& a, const detail::TextParagraph& b) {
    const ParagraphFormat &f = a.format, &g = b.format;
    return a.styleId == b.styleId && a.numberingId == b.numberingId &&
           a.numberingLevel == b.numberingLevel && f.alignment == g.alignment &&
           f.leftIndentPt == g.leftIndentPt && f.firstLineIndentPt == g.firstLineIndentPt &&
           std::equal(f.tabStops.begin(), f.tabStops.end(), g.tabStops.begin(), g.tabStops.end(),
                      [](const TabStop& s, const TabStop& t) {
                          return s.positionPt == t.positionPt && s.alignment == t.alignment;
                      }) &&
           f.bottomBorder == g.bottomBorder && f.topBorder == g.topBorder;
}

}  // namespace

// One point is 20 twips, rounded to the nearest whole: 36pt gives "720", 0.6pt gives "12".
QString twips(double points) { return QString::number(std::lround(points * 20)); }

QDomElement appendElement(QDomElement parent, const QString& tag) {
    // The new element is created by the parent's own document, as QDom requires, and is appended
    // as the parent's last child.
    return parent.appendChild(parent.ownerDocument().createElement(tag)).toElement();
}

QDomElement appendValue(QDomElement parent, const QString& tag, const QString& value) {
    QDomElement e = appendElement(parent, tag);
    // The value passes through xmlSafe before it is stored as w:val.
    e.setAttribute(QStringLiteral("w:val"), xmlSafe(value));
    return e;
}

// Changes only what the format sets, leaving the style's other run properties; childInOrder and
// valueElement place each element according to kRunPropertyOrder.
void applyRunFormat(QDomElement rPr, const RunFormat& format) {
    if (!format.fontName.isEmpty()) {
        QDomElement fonts = childInOrder(rPr, QStringLiteral("w:rFonts"), kRunPropertyOrder);
        for (const char* attribute : {"w:ascii", "w:hAnsi", "w:cs"})
            fonts.setAttribute(attribute, xmlSafe(format.fontName));
    }
    // A flag that is set writes `on` when true and "0" when false; an unset flag leaves the
    // element as it was.
    auto flag = [&](const char* tag, const std::optional<bool>& value, const char* on) {
        if (value) valueElement(rPr, tag, *value ? on : "0", kRunPropertyOrder);
    };
    flag("w:b", format.bold, "1");
    flag("w:i", format.italic, "1");
    flag("w:u", format.underline, "single");
    // An underline turned off is given again as "none", the value appendRunProperties writes for
    // it, after `flag` wrote "0".
    if (format.underline && !*format.underline) valueElement(rPr, "w:u", "none", kRunPropertyOrder);
    if (!format.color.isEmpty()) valueElement(rPr, "w:color", format.color, kRunPropertyOrder);
    if (format.sizePt > 0) {
        // Half-points, as in appendRunProperties: 12pt gives "24".
        const QString halfPoints = QString::number(std::lround(format.sizePt * 2));
        valueElement(rPr, "w:sz", halfPoints, kRunPropertyOrder);
        valueElement(rPr, "w:szCs", halfPoints, kRunPropertyOrder);
    }
}

void applyParagraphFormat(QDomElement pPr, const ParagraphFormat& format) {
    static constexpr std::array kAlignments{"left", "center", "right", "both"};
    if (format.alignment)
        valueElement(pPr, "w:jc", kAlignments[std::size_t(*format.alignment)],
                     kParagraphPropertyOrder);
    if (format.leftIndentPt || format.firstLineIndentPt) {
        QDomElement ind = childInOrder(pPr, QStringLiteral("w:ind"), kParagraphPropertyOrder);
        if (format.leftIndentPt)
            ind.setAttribute(QStringLiteral("w:left"), twips(*format.leftIndentPt));
        // Both attributes are removed first, so that a style that had a hanging indent and now
        // gets a first-line one keeps only the new attribute.
        if (format.firstLineIndentPt) {
            const double first = *format.firstLineIndentPt;
            ind.removeAttribute(QStringLiteral("w:hanging"));
            ind.removeAttribute(QStringLiteral("w:firstLine"));
            ind.setAttribute(
                first < 0 ? QStringLiteral("w:hanging") : QStringLiteral("w:firstLine"),
                twips(std::abs(first)));
        }
    }
    // The stops are appended to any w:tabs the style has already; stops it held before stay.
    if (!format.tabStops.empty()) {
        static constexpr std::array kTabKinds{"left", "center", "right", "decimal"};
        QDomElement tabs = childInOrder(pPr, QStringLiteral("w:tabs"), kParagraphPropertyOrder);
        for (const TabStop& stop : format.tabStops) {
            QDomElement tab =
                appendValue(tabs, QStringLiteral("w:tab"), kTabKinds[std::size_t(stop.alignment)]);
            tab.setAttribute(QStringLiteral("w:pos"), twips(stop.positionPt));
        }
    }
    if (format.topBorder || format.bottomBorder) {
        QDomElement borders = childInOrder(pPr, QStringLiteral("w:pBdr"), kParagraphPropertyOrder);
        for (auto [wanted, tag] :
             {std::pair{format.topBorder, "w:top"}, std::pair{format.bottomBorder, "w:bottom"}}) {
            // A border the style already has is left unchanged, so applying the same format twice
            // does not add a second one.
            if (!wanted || !borders.firstChildElement(tag).isNull()) continue;
            QDomElement border = appendValue(borders, tag, QStringLiteral("single"));
            border.setAttribute(QStringLiteral("w:sz"), 6);
            border.setAttribute(QStringLiteral("w:space"), 1);
            border.setAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
        }
        // top must come before bottom
        QDomElement top = borders.firstChildElement(QStringLiteral("w:top"));
        // Moving the top border to the front puts it before a bottom border that was there
        // earlier.
        if (!top.isNull()) borders.insertBefore(top, borders.firstChild());
    }
}

// Builds an id from the name's letters and digits, capitalising each one that follows a space, a
// punctuation mark or the start: "heading 1" gives "Heading1", "Table Grid" gives "TableGrid",
// "my-style x" gives "MyStyleX". Other letters keep their case. A name with no letter or digit
// gives "Style".
QString styleIdFrom(const QString& name) {
    QString id;
    bool wordStart = true;
    for (QChar c : name) {
        if (c.isLetterOrNumber()) id.append(wordStart ? c.toUpper() : c);
        wordStart = !c.isLetterOrNumber();
    }
    return id.isEmpty() ? QStringLiteral("Style") : id;
}

QDomElement newRoot(QDomDocument& document, const QString& tag) {
    QDomElement root = document.createElement(tag);
    // The root declares the w, r and wp prefixes, so every element and attribute below it can use
    // them.
    root.setAttribute(QStringLiteral("xmlns:w"), kWordNamespace);
    root.setAttribute(QStringLiteral("xmlns:r"), kRelNamespace);
    root.setAttribute(QStringLiteral("xmlns:wp"), kWordDrawingNamespace);
    document.appendChild(root);
    return root;
}

QByteArray streamPart(const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray data;
    QXmlStreamWriter xml(&data);
    // The declaration is written with standalone set to yes; `body` writes everything between it
    // and the end.
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    body(xml);
    xml.writeEndDocument();
    return data;
}

void writeRelationship(QXmlStreamWriter& xml, const QString& id, const QString& type,
                       const QString& target, bool external) {
    xml.writeEmptyElement(QStringLiteral("Relationship"));
    xml.writeAttribute(QStringLiteral("Id"), id);
    xml.writeAttribute(QStringLiteral("Type"), type);
    xml.writeAttribute(QStringLiteral("Target"), target);
    if (external) xml.writeAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
}

QByteArray relationshipsPart(const std::vector<detail::Relationship>& own,
                             const std::vector<detail::Relationship>& carried) {
    return streamPart([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("Relationships"));
        xml.writeDefaultNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
        // The document's own relationships come before the carried ones, under the relationships
        // default namespace.
        for (const auto* list : {&own, &carried})
            for (const detail::Relationship& r : *list)
                writeRelationship(xml, r.id, r.type, r.target, r.external);
        xml.writeEndElement();
    });
}

// The relationships of a part sit in a _rels folder beside it: "word/document.xml" gives
// "word/_rels/document.xml.rels". A name with no slash makes lastIndexOf answer -1, so
// "document.xml" gives "_rels/document.xml.rels".
QString relationshipsPartOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// Namespace declarations come first, then the other attributes sorted by name, so the written
// attributes do not follow the order of QDom's attribute map: {w:val, xmlns:w} is written as
// xmlns:w, w:val.
std::vector<QDomNode> inWritingOrder(const QDomNamedNodeMap& attributes) {
    std::vector<QDomNode> nodes;
    nodes.reserve(attributes.size());
    for (int i = 0; i < attributes.size(); ++i) nodes.push_back(attributes.item(i));
    if (nodes.size() > 1) {
        std::sort(nodes.begin(), nodes.end(), [](const QDomNode& a, const QDomNode& b) {
            const QString an = a.nodeName(), bn = b.nodeName();
            const bool aDeclares = an.startsWith(QLatin1String("xmlns"));
            const bool bDeclares = bn.startsWith(QLatin1String("xmlns"));
            return aDeclares != bDeclares ? aDeclares : an < bn;
        });
    }
    return nodes;
}

// Writes the markup of one node and its subtree into `out`. Elements, text, CDATA, processing
// instructions and comments are written; any other kind of node is dropped.
void appendNode(QString& out, const QDomNode& node) {
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        const QString tag = element.tagName();
        out += u'<';
        out += tag;
        for (const QDomNode& attribute : inWritingOrder(element.attributes())) {
            out += u' ';
            out += attribute.nodeName();
            out += QLatin1String("=\"");
            appendEscaped(out, attribute.nodeValue());
            out += u'"';
        }
        // An element with no children is closed in its own tag, as "<w:b/>".
        if (!element.hasChildNodes()) {
            out += QLatin1String("/>");
            return;
        }
        out += u'>';
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            appendNode(out, child);
        out += QLatin1String("</");
        out += tag;
        out += u'>';
    } else if (node.isText() || node.isCDATASection()) {
        // CDATA is written as escaped text, not as a CDATA section; a reader gets the same
        // characters back.
        appendEscaped(out, node.nodeValue());
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        out += QLatin1String("<?") + instruction.target() + u' ' + instruction.data() +
               QLatin1String("?>");
    } else if (node.isComment()) {
        out += QLatin1String("<!--") + node.nodeValue() + QLatin1String("-->");
    }
}

// Only the root element and its subtree follow the declaration; nodes lying outside the root are
// not written. The text is then encoded as UTF-8, the encoding the declaration names.
QByteArray serialize(const QDomDocument& document) {
    QString markup =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    appendNode(markup, document.documentElement());
    return markup.toUtf8();
}

QString escaped(const QString& text) {
    QString out;
    // Escaping mostly keeps the length, so reserving the text's size avoids most regrowth.
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

void appendValue(QString& out, const char* tag, QStringView value) {
    appendValueOf(out, tag, [&] { appendEscaped(out, value); });
}

// The value is appended without escaping, so it must be markup-safe already, as the literals the
// callers pass are.
void appendValue(QString& out, const char* tag, const char* value) {
    appendValueOf(out, tag, [&] { out += QLatin1String(value); });
}

void appendValue(QString& out, const char* tag, qsizetype value) {
    appendValueOf(out, tag, [&] { out += QString::number(value); });
}

// `content` goes in without escaping: it must be run content that is already markup.
QString runMarkup(const QString& content, const RunFormat& format) {
    return QStringLiteral("<w:r>") + runPropertiesMarkup(format) + content +
           QStringLiteral("</w:r>");
}

// Tabs and line feeds become <w:tab/> and <w:br/> between w:t elements, and a w:t is opened only
// when text follows. Example: "a\tb" gives a w:t holding "a", then <w:tab/>, then a w:t holding
// "b". Empty text gives a run with no w:t. xml:space="preserve" keeps leading and trailing spaces.
void appendTextRun(QString& out, const QString& text, const RunFormat& format) {
    static const QString open = QStringLiteral("<w:t xml:space=\"preserve\">");
    out += QLatin1String("<w:r>");
    appendRunProperties(out, format);
    bool inText = false;
    const QChar* chars = text.constData();
    qsizetype plain = 0;  // the start of the characters that go in as they are
    // Copies the plain characters before `end` into an open w:t, opening one if needed, then moves
    // `plain` past the character at `end`, which the caller deals with.
    const auto flushPlain = [&](qsizetype end) {
        if (end > plain) {
            if (!inText) out += open;
            inText = true;
            out.append(chars + plain, end - plain);
        }
        plain = end + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = chars[i].unicode();
        // Unlike appendEscaped, a double quote is not escaped here: in element content it needs
        // none.
        if (u >= 0x20 && u != u'&' && u != u'<' && u != u'>' && u < 0xFFFE) continue;
        flushPlain(i);
        // A tab or line end closes the open w:t, since w:tab and w:br are siblings of w:t inside
        // the run.
        if (u == u'\t' || u == u'\n') {
            if (inText) out += QLatin1String("</w:t>");
            inText = false;
            out += u == u'\t' ? QLatin1String("<w:tab/>") : QLatin1String("<w:br/>");
            continue;
        }
        // Characters that XML 1.0 cannot carry are left out, as xmlSafe does.
        if (u < 0x20 || u >= 0xFFFE) continue;
        if (!inText) out += open;
        inText = true;
        out += u == u'&'   ? QLatin1String("&amp;")
               : u == u'<' ? QLatin1String("&lt;")
                           : QLatin1String("&gt;");
    }
    // The last plain characters; `end` is the text's size, so no character is skipped.
    flushPlain(text.size());
    if (inText) out += QLatin1String("</w:t>");
    out += QLatin1String("</w:r>");
}

QString textRunMarkup(const QString& text, const RunFormat& format) {
    QString markup;
    appendTextRun(markup, text, format);
    return markup;
}

// `type` is inserted as it stands into the fldCharType attribute, so it must be markup-safe
// already.
QString fieldCharMarkup(const char* type, const RunFormat& format) {
    return runMarkup(QStringLiteral("<w:fldChar w:fldCharType=\"%1\"/>").arg(QLatin1String(type)),
                     format);
}

void appendParagraphProperties(QString& out, const detail::TextParagraph& paragraph,
                               detail::LastProperties* last) {
    // With no LastProperties, the properties are written out again each time.
    if (!last) return appendParagraphProperties(out, paragraph);
    // Consecutive paragraphs often share their properties: the markup is rebuilt only when these
    // differ from the last paragraph's, and is otherwise copied from the cache. The fields stored
    // are those sameProperties compares.
    if (!sameProperties(paragraph, last->paragraph)) {
        last->paragraph.styleId = paragraph.styleId;
        last->paragraph.format = paragraph.format;
        last->paragraph.numberingId = paragraph.numberingId;
        last->paragraph.numberingLevel = paragraph.numberingLevel;
        last->markup.truncate(0);
        appendParagraphProperties(last->markup, paragraph);
    }
    out += last->markup;
}

void appendParagraph(QString& out, const detail::TextParagraph& paragraph,
                     detail::LastProperties* last) {
    out += QLatin1String("<w:p>");
    appendParagraphProperties(out, paragraph, last);
    // The runs are already markup and go in as they are.
    out += paragraph.runs;
    out += QLatin1String("</w:p>");
}

// Layers `format` over `into`: set alignment and indents replace what `into` has, while tab stops
// are appended, with duplicates kept. A border, once set, is never turned off by a later format.
void mergeFormat(ParagraphFormat& into, const ParagraphFormat& format) {
    if (format.alignment) into.alignment = format.alignment;
    if (format.leftIndentPt) into.leftIndentPt = format.leftIndentPt;
    if (format.firstLineIndentPt) into.firstLineIndentPt = format.firstLineIndentPt;
    into.tabStops.insert(into.tabStops.end(), format.tabStops.begin(), format.tabStops.end());
    into.topBorder = into.topBorder || format.topBorder;
    into.bottomBorder = into.bottomBorder || format.bottomBorder;
}

// Columns with a width of zero or less share what the fixed ones leave of the body width. Example:
// {100, 0, 0} with a 468pt body gives a share of (468 - 100) / 2 = 184, so {100, 184, 184}. When
// the fixed widths exceed the body, each shared column gets 0.
std::vector<double> columnWidths(const std::vector<double>& fixedWidths, double bodyWidthPt) {
    double fixed = 0;
    int shared = 0;
    for (double w : fixedWidths) {
        fixed += w;
        shared += w > 0 ? 0 : 1;
    }
    const double share = shared > 0 ? std::max(0.0, bodyWidthPt - fixed) / shared : 0;
    std::vector<double> widths;
    for (double w : fixedWidths) widths.push_back(w > 0 ? w : share);
    return widths;
}

bool isXmlPart(const QString& name) {
    // Parts named .xml or .rels, in any letter case, are taken as markup.
    return name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive);
}

// Reads markup held in pieces as one stream, without joining them; fromRawData wraps each piece
// without copying it. Each piece is read up to its end: a premature-end error only means more data
// is needed, and any other error stops the reading.
QString parseFailure(const std::vector<QByteArrayView>& pieces) {
    QXmlStreamReader xml;
    for (const QByteArrayView piece : pieces) {
        xml.addData(QByteArray::fromRawData(piece.data(), piece.size()));
        while (!xml.atEnd()) xml.readNext();
        if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) break;
    }
    // It parsed only when the reader reached the end of the document with no error. Otherwise the
    // answer is "line N: " with the reader's message, or "it ends early" when the reader stopped
    // with no error set, as happens with no pieces at all. An empty string means it parsed.
    const bool parsed = !xml.hasError() && xml.tokenType() == QXmlStreamReader::EndDocument;
    const QString why =
        parsed ? QString()
               : QStringLiteral("line %1: %2")
                     .arg(xml.lineNumber())
                     .arg(xml.hasError() ? xml.errorString() : QStringLiteral("it ends early"));
    return why;
}

// The field character type of a run, such as "begin", "separate" or "end"; empty for a run with no
// w:fldChar.
QString fieldCharType(const QDomElement& run) {
    return run.firstChildElement(QStringLiteral("w:fldChar"))
        .attribute(QStringLiteral("w:fldCharType"));
}

// A present setting with no w:val is on. Only "0", "false" and "off", in any letter case, turn it
// off; a missing setting, the null element, is off.
bool isOn(const QDomElement& setting) {
    if (setting.isNull()) return false;
    const QString value = setting.attribute(QStringLiteral("w:val")).toLower();
    return value != QLatin1String("0") && value != QLatin1String("false") &&
           value != QLatin1String("off");
}

// Writes elements, with attributes in the same order appendNode uses, and text through the stream
// writer, which does the escaping. CDATA is written as text; processing instructions and comments
// are left out.
void writeNode(QXmlStreamWriter& xml, const QDomNode& node) {
    if (node.isElement()) {
        const QDomElement e = node.toElement();
        xml.writeStartElement(e.tagName());
        for (const QDomNode& attribute : inWritingOrder(e.attributes()))
            xml.writeAttribute(attribute.nodeName(), attribute.nodeValue());
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(xml, child);
        xml.writeEndElement();
    } else if (node.isText() || node.isCDATASection()) {
        xml.writeCharacters(node.nodeValue());
    }
}

}  // namespace tvdocx::detail
