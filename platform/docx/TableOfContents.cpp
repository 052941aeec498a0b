#include "TableOfContents.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <algorithm>
#include <functional>

#include "DocxMarkup.h"

namespace tvdocx::detail {

namespace {

// A field's code read as its word processor reads it: the field's name, its own argument, and
// each switch (its letter in lower case, or "*", "#", "@") with its argument if it has one.
struct FieldCode {
    QString name;
    std::optional<QString> argument;
    std::vector<std::pair<QChar, std::optional<QString>>> switches;
};

// The code's next argument (quoted, or up to a blank), taken from `rest`; none where a switch
// or the end comes next. False for a quote that does not end.
bool nextArgument(QStringView& rest, std::optional<QString>& argument) {
    rest = rest.trimmed();
    if (rest.startsWith(u'"')) {
        const qsizetype end = rest.indexOf(u'"', 1);
        if (end < 0) return false;
        argument = rest.mid(1, end - 1).toString();
        rest = rest.mid(end + 1);
    } else if (!rest.isEmpty() && rest[0] != u'\\') {
        qsizetype end = 0;
        while (end < rest.size() && !rest[end].isSpace()) ++end;
        argument = rest.left(end).toString();
        rest = rest.mid(end);
    }
    return true;
}

std::optional<FieldCode> fieldCode(const QString& code) {
    QStringView rest = QStringView(code).trimmed();
    FieldCode field;
    qsizetype end = 0;
    while (end < rest.size() && !rest[end].isSpace() && rest[end] != u'\\') ++end;
    field.name = rest.left(end).toString().toUpper();
    rest = rest.mid(end);
    if (!nextArgument(rest, field.argument)) return std::nullopt;
    for (;;) {
        rest = rest.trimmed();
        if (rest.isEmpty()) return field;
        if (rest.size() < 2 || rest[0] != u'\\') return std::nullopt;
        auto& [name, argument] = field.switches.emplace_back(rest[1].toLower(), std::nullopt);
        rest = rest.mid(2);
        if (!nextArgument(rest, argument)) return std::nullopt;
    }
}

// A range of levels ("1-3", or one level "2"); nothing for one that cannot be read.
std::optional<std::pair<int, int>> levelRange(const QString& text) {
    static const QRegularExpression range(QStringLiteral("^\\s*([1-9])\\s*(?:-\\s*([1-9])\\s*)?$"));
    const QRegularExpressionMatch match = range.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const int upper = match.captured(1).toInt();
    return std::pair{upper, match.hasCaptured(2) ? match.captured(2).toInt() : upper};
}

// What a contents field lists, as its code asks: the outline levels of \o (every level when
// it names none), the styles of \t, each with its level, the entry fields (TC) of \f, and how
// its entries look.
struct ContentsSwitches {
    int upper = 1, lower = 0;                        // none without \o
    std::vector<std::pair<QString, int>> styles;     // style names
    std::optional<QString> entryType;                // \f: the entry fields' type; empty for none
    std::optional<std::pair<int, int>> entryLevels;  // \l: the entry fields' levels
    std::pair<int, int> withoutPages{1, 0};          // \n: the levels listed without page numbers
    std::optional<QString> pageSeparator;            // \p: between an entry and its page number
    bool links = false;                              // \h: each entry a link to its heading
};

// Reads one switch of a contents field into `switches`; false for a switch that changes which
// entries are listed in a way the builder does not follow (\a, \b, \c ...), or an argument it
// cannot read.
bool readContentsSwitch(QChar name, const std::optional<QString>& argument, QChar separator,
                        ContentsSwitches& switches) {
    if (name == u'o') {
        switches.upper = 1;
        switches.lower = 9;
        if (!argument || argument->trimmed().isEmpty()) return true;
        const auto range = levelRange(*argument);
        if (!range || range->first > range->second) return false;
        std::tie(switches.upper, switches.lower) = *range;
    } else if (name == u't') {
        if (!argument) return false;
        const QStringList items = argument->split(separator);
        for (qsizetype i = 0; i < items.size(); i += 2) {
            const QString style = items[i].trimmed();
            bool ok = true;
            const int level = i + 1 < items.size() ? items[i + 1].trimmed().toInt(&ok) : 1;
            if (style.isEmpty() || !ok || level < 1 || level > 9) return false;
            switches.styles.emplace_back(style, level);
        }
    } else if (name == u'f') {
        switches.entryType = argument.value_or(QString()).trimmed();
    } else if (name == u'l' || name == u'n') {
        const auto range = argument ? levelRange(*argument) : std::pair{1, 9};
        if (!range) return false;
        if (name == u'l')
            switches.entryLevels = *range;
        else
            switches.withoutPages = *range;
    } else if (name == u'p') {
        if (!argument) return false;
        switches.pageSeparator = *argument;
    } else if (name == u'h') {
        switches.links = true;
    } else if (name == u'*' || name == u'#' || name == u'@' || name == u's' || name == u'd') {
        // The result's format, the page numbers' sequence and its separator: how it looks.
    } else if (name != u'z' && name != u'u' && name != u'w' && name != u'x') {
        return false;
    }
    return true;
}

// The switches of a contents field's code; nothing for a code the builder does not fill: one
// that lists neither outline levels (\o) nor styles (\t), one with a switch that lists other
// entries (\a, \b, \c ...) or an argument it cannot read.
std::optional<ContentsSwitches> contentsSwitches(const QString& code, QChar separator) {
    const std::optional<FieldCode> field = fieldCode(code);
    if (!field || field->name != QLatin1String("TOC") || field->argument) return std::nullopt;
    ContentsSwitches switches;
    bool listsHeadings = false;
    for (const auto& [name, argument] : field->switches) {
        if (!readContentsSwitch(name, argument, separator, switches)) return std::nullopt;
        listsHeadings = listsHeadings || name == u'o' || name == u't';
    }
    if (!listsHeadings) return std::nullopt;
    return switches;
}

}  // namespace

std::vector<EntryField> entryFieldsOf(const QDomElement& paragraph) {
    std::vector<EntryField> found;
    const auto take = [&](const QString& code) {
        const std::optional<FieldCode> field = fieldCode(code);
        if (!field || field->name != QLatin1String("TC") || !field->argument) return;
        EntryField entry{field->argument->simplified(), 1, {}, false};
        for (const auto& [name, argument] : field->switches) {
            if (name == u'f') entry.type = argument.value_or(QString()).trimmed();
            if (name == u'l' && argument) entry.level = std::clamp(argument->toInt(), 1, 9);
            if (name == u'n') entry.withoutPage = true;
        }
        if (!entry.text.isEmpty()) found.push_back(std::move(entry));
    };
    const QDomNodeList simple = paragraph.elementsByTagName(QStringLiteral("w:fldSimple"));
    for (int i = 0; i < simple.size(); ++i)
        take(simple.at(i).toElement().attribute(QStringLiteral("w:instr")));
    // A field spread over runs: its code lies between its begin and its separate or end.
    QString code;
    int depth = 0;
    const QDomNodeList runs = paragraph.elementsByTagName(QStringLiteral("w:r"));
    for (int i = 0; i < runs.size(); ++i) {
        const QDomElement run = runs.at(i).toElement();
        const QString type = fieldCharType(run);
        if (type == QLatin1String("begin") && depth++ == 0) code.clear();
        if (depth == 1) code += run.firstChildElement(QStringLiteral("w:instrText")).text();
        if ((type == QLatin1String("separate") || type == QLatin1String("end")) && depth == 1 &&
            !code.isEmpty()) {
            take(code);
            code.clear();
        }
        if (type == QLatin1String("end") && depth > 0) --depth;
    }
    return found;
}

namespace {

void appendShownText(const QDomElement& element, ShownText& shown) {
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("w:t")) {
            shown.add(e.text());
        } else if (tag == QLatin1String("w:tab") || tag == QLatin1String("w:cr") ||
                   tag == QLatin1String("w:ptab")) {
            shown.add(QStringLiteral(" "));
        } else if (tag == QLatin1String("w:br")) {
            // A line break stands as a space in the entry; a page or column break as nothing.
            const QString type = e.attribute(QStringLiteral("w:type"));
            if (type.isEmpty() || type == QLatin1String("textWrapping"))
                shown.add(QStringLiteral(" "));
        } else if (tag == QLatin1String("w:noBreakHyphen")) {
            shown.addMark(e, QChar(0x2011));
        } else if (tag == QLatin1String("w:softHyphen")) {
            shown.addMark(e, QChar(0x00AD));
        } else if (tag == QLatin1String("w:sym")) {
            bool ok = false;
            const uint code = e.attribute(QStringLiteral("w:char")).toUInt(&ok, 16);
            if (ok && code > 0 && code < 0xFFFE) shown.addMark(e, QChar(char16_t(code)));
        } else if (tag != QLatin1String("w:pPr") && tag != QLatin1String("w:rPr") &&
                   tag != QLatin1String("w:instrText") && tag != QLatin1String("w:delText") &&
                   tag != QLatin1String("w:del")) {
            appendShownText(e, shown);
        }
    }
}

}  // namespace

QString paragraphStyleOf(const QDomElement& paragraph) {
    return paragraph.firstChildElement(QStringLiteral("w:pPr"))
        .firstChildElement(QStringLiteral("w:pStyle"))
        .attribute(QStringLiteral("w:val"));
}

ShownText shownText(const QDomElement& paragraph) {
    ShownText shown;
    appendShownText(paragraph, shown);
    const QString trimmed = shown.text.trimmed();
    if (!shown.marked) {
        shown.text = trimmed;
        shown.pieces.clear();
        return shown;
    }
    // The spaces trimmed at either end are the first and last text pieces'.
    qsizetype lead = shown.text.indexOf(trimmed), trail = shown.text.size() - lead - trimmed.size();
    for (auto piece = shown.pieces.begin(); lead > 0 && piece != shown.pieces.end(); ++piece) {
        const qsizetype cut = std::min(lead, piece->text.size());
        piece->text.remove(0, cut);
        lead -= cut;
    }
    for (auto piece = shown.pieces.rbegin(); trail > 0 && piece != shown.pieces.rend(); ++piece) {
        const qsizetype cut = std::min(trail, piece->text.size());
        piece->text.chop(cut);
        trail -= cut;
    }
    std::erase_if(shown.pieces, [](const EntryPiece& piece) {
        return piece.tag == QLatin1String("w:t") && piece.text.isEmpty();
    });
    shown.text = trimmed;
    return shown;
}

namespace {

// True for a field (its begin, or its short form) that its word processor does not update.
bool isLocked(const QDomElement& field) {
    const QString lock = field.attribute(QStringLiteral("w:fldLock")).toLower();
    return lock == QLatin1String("1") || lock == QLatin1String("true") ||
           lock == QLatin1String("on");
}

// The field characters in `element` and below, in document order.
QList<QDomElement> fieldCharsIn(const QDomElement& element) {
    QList<QDomElement> found;
    if (element.tagName() == QLatin1String("w:fldChar")) found.append(element);
    const QDomNodeList below = element.elementsByTagName(QStringLiteral("w:fldChar"));
    for (int i = 0; i < below.size(); ++i) found.append(below.at(i).toElement());
    return found;
}

// A run that holds one field character of that type.
QDomElement fieldCharRun(QDomDocument owner, const QString& type) {
    QDomElement run = owner.createElement(QStringLiteral("w:r"));
    appendElement(run, QStringLiteral("w:fldChar"))
        .setAttribute(QStringLiteral("w:fldCharType"), type);
    return run;
}

// The runs of a paragraph that start a contents field (begin, its code, separate), from the
// field's first run, and its code; none when the paragraph starts no contents field there. A
// field without a result part (begin, code, end) is given a separate run of its own.
std::pair<QList<QDomElement>, QString> contentsStart(const QDomElement& paragraph) {
    QList<QDomElement> runs;
    QString code;
    const auto isContents = [&] {
        const QString trimmed = code.trimmed();
        return trimmed.compare(QLatin1String("TOC"), Qt::CaseInsensitive) == 0 ||
               trimmed.startsWith(QLatin1String("TOC "), Qt::CaseInsensitive);
    };
    for (QDomElement e = paragraph.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QLatin1String("w:r")) {
            if (!runs.isEmpty()) return {};  // the code goes on in other markup
            continue;
        }
        const QString type = fieldCharType(e);
        if (runs.isEmpty() && type != QLatin1String("begin")) continue;
        if (!runs.isEmpty() && type == QLatin1String("begin")) return {};
        if (type == QLatin1String("end")) {
            if (!isContents()) return {};
            runs.append(fieldCharRun(paragraph.ownerDocument(), QStringLiteral("separate")));
            return {runs, code};
        }
        runs.append(e);
        code += e.firstChildElement(QStringLiteral("w:instrText")).text();
        if (type == QLatin1String("separate"))
            return isContents() ? std::pair{runs, code} : std::pair<QList<QDomElement>, QString>{};
    }
    return {};
}

// A contents written as a simple field that the builder fills becomes one of begin, code,
// separate, its result and end.
void spreadSimpleContents(QDomElement paragraph, QChar separator) {
    for (QDomElement e = paragraph.firstChildElement(QStringLiteral("w:fldSimple")); !e.isNull();) {
        const QDomElement next = e.nextSiblingElement(QStringLiteral("w:fldSimple"));
        const QString code = e.attribute(QStringLiteral("w:instr"));
        if (!isLocked(e) && contentsSwitches(code, separator)) {
            QDomDocument owner = paragraph.ownerDocument();
            paragraph.insertBefore(fieldCharRun(owner, QStringLiteral("begin")), e);
            QDomElement codeRun = owner.createElement(QStringLiteral("w:r"));
            QDomElement instr = appendElement(codeRun, QStringLiteral("w:instrText"));
            instr.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            instr.appendChild(owner.createTextNode(code));
            paragraph.insertBefore(codeRun, e);
            paragraph.insertBefore(fieldCharRun(owner, QStringLiteral("separate")), e);
            while (e.hasChildNodes()) paragraph.insertBefore(e.firstChild(), e);
            paragraph.insertBefore(fieldCharRun(owner, QStringLiteral("end")), e);
            paragraph.removeChild(e);
        }
        e = next;
    }
}

// The paragraphs that may hold a contents field of the template's body: the body's own, those
// of a content control and those of a table's cell, but for one in a text box.
std::vector<QDomElement> contentsContainers(QDomElement body,
                                            const std::vector<QDomElement>& blocks) {
    std::vector<QDomElement> containers{body};
    for (const QDomElement& block : blocks) {
        if (block.tagName() == QLatin1String("w:p")) continue;
        for (const char* tag : {"w:sdtContent", "w:tc"}) {
            const QDomNodeList inside = block.elementsByTagName(QLatin1String(tag));
            for (int i = 0; i < inside.size(); ++i) {
                const QDomElement container = inside.at(i).toElement();
                bool inTextBox = false;
                for (QDomNode n = container.parentNode(); !n.isNull() && n != block;
                     n = n.parentNode())
                    inTextBox = inTextBox || n.nodeName() == QLatin1String("w:txbxContent");
                if (!inTextBox) containers.push_back(container);
            }
        }
    }
    return containers;
}

// The run that ends the field begun by `begin` in `first`, and the paragraph that holds it: the
// first end that closes it, past the entries' own fields; none for a field whose end lies
// outside the paragraphs that follow.
std::pair<QDomElement, QDomElement> contentsEnd(const QDomElement& first,
                                                const QDomElement& begin) {
    int depth = 0;
    bool begun = false;
    for (QDomElement p = first; !p.isNull(); p = p.nextSiblingElement()) {
        if (p.tagName() != QLatin1String("w:p")) break;
        for (QDomElement e = p.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (p == first && e == begin) begun = true;
            if (!begun) continue;
            for (const QDomElement& c : fieldCharsIn(e)) {
                const QString type = c.attribute(QStringLiteral("w:fldCharType"));
                if (type == QLatin1String("begin")) ++depth;
                if (type == QLatin1String("end") && --depth == 0)
                    return {p, e.tagName() == QLatin1String("w:r") ? e : QDomElement()};
            }
        }
    }
    return {};
}

// Puts in place of the paragraphs from `first` to `last` one paragraph that holds the field's
// start and its end, with the text beside them in a "tv_before" and a "tv_after" element.
QDomElement gatherField(QDomElement container, const QDomElement& first, const QDomElement& last,
                        const QList<QDomElement>& start, const QDomElement& endRun) {
    QDomDocument owner = container.ownerDocument();
    QDomElement field = owner.createElement(QStringLiteral("w:p"));
    const QDomElement pPr = first.firstChildElement(QStringLiteral("w:pPr"));
    if (!pPr.isNull()) field.appendChild(pPr.cloneNode(true));
    // The text beside the field in its first and last paragraph stays there.
    QDomElement before = owner.createElement(QStringLiteral("tv_before"));
    for (QDomElement e = first.firstChildElement(); !e.isNull() && e != start.first();
         e = e.nextSiblingElement())
        if (e.tagName() != QLatin1String("w:pPr")) before.appendChild(e.cloneNode(true));
    field.appendChild(before);
    for (const QDomElement& run : start) field.appendChild(run.cloneNode(true));
    field.appendChild(endRun.cloneNode(true));
    QDomElement after = owner.createElement(QStringLiteral("tv_after"));
    for (QDomElement e = endRun.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement())
        after.appendChild(e.cloneNode(true));
    field.appendChild(after);
    container.insertBefore(field, first);
    for (QDomElement p = first; !p.isNull();) {
        const QDomElement next = p.nextSiblingElement();
        const bool done = p == last;
        container.removeChild(p);
        if (done) break;
        p = next;
    }
    return field;
}

}  // namespace

GatheredContents gatherContentsFields(QDomElement body, const std::vector<QDomElement>& blocks,
                                      QChar separator) {
    GatheredContents gathered;
    for (QDomElement container : contentsContainers(body, blocks)) {
        for (QDomElement first = container.firstChildElement(); !first.isNull();
             first = first.nextSiblingElement()) {
            if (first.tagName() != QLatin1String("w:p")) continue;
            if (!first.firstChildElement(QStringLiteral("w:fldSimple")).isNull())
                spreadSimpleContents(first, separator);
            const auto [start, code] = contentsStart(first);
            if (start.isEmpty()) continue;
            // A locked field is left as it is, as the update leaves it.
            const bool locked =
                isLocked(start.first().firstChildElement(QStringLiteral("w:fldChar")));
            // A contents the builder cannot fill stays as the template has it, for the update.
            const std::optional<ContentsSwitches> switches =
                locked ? std::nullopt : contentsSwitches(code, separator);
            if (!switches) {
                gathered.any = true;
                continue;
            }
            const auto [last, endRun] = contentsEnd(first, start.first());
            if (endRun.isNull()) continue;  // a field whose end lies elsewhere stays as it is
            gathered.any = true;
            for (const auto& [name, level] : switches->styles) gathered.styleNames << name;
            gathered.entryFields = gathered.entryFields || switches->entryType.has_value();
            first = gatherField(container, first, last, start, endRun);
            gathered.fields.push_back(first);
        }
    }
    return gathered;
}

namespace {

// The field's start (begin, code, separate) and its end, as the paragraph of a gathered
// contents holds them, and the text beside them.
struct GatheredField {
    explicit GatheredField(const QDomElement& field)
        : pPr(field.firstChildElement(QStringLiteral("w:pPr"))),
          before(field.firstChildElement(QStringLiteral("tv_before"))),
          after(field.firstChildElement(QStringLiteral("tv_after"))) {
        bool separated = false;
        for (QDomElement run = field.firstChildElement(QStringLiteral("w:r")); !run.isNull();
             run = run.nextSiblingElement(QStringLiteral("w:r"))) {
            (separated ? end : start).append(run);
            if (fieldCharType(run) == QLatin1String("separate")) separated = true;
        }
        for (const QDomElement& r : start)
            code += r.firstChildElement(QStringLiteral("w:instrText")).text();
    }
    QDomElement pPr, before, after;
    QList<QDomElement> start, end;
    QString code;
};

// The headings a contents lists, each with its level in the contents: the headings of the
// levels the field asks for (\o "1-3"), and the paragraphs of the styles it names (\t), at the
// levels it gives them.
std::vector<std::pair<const Heading*, int>> listedHeadings(const ContentsSwitches& switches,
                                                           const std::vector<Heading>& headings,
                                                           const ContentsPage& page) {
    std::map<QString, int> styleLevels;  // style id: level
    for (const auto& [name, level] : switches.styles)
        if (const QString id = page.styleId(name).value_or(QString()); !id.isEmpty())
            styleLevels.emplace(id, level);
    // An entry field without a type is of the contents' own type, "C".
    const auto typeOf = [](const QString& type) {
        return (type.isEmpty() ? QStringLiteral("C") : type).toCaseFolded();
    };
    // Entry fields of the levels \l names; without it, of the outline levels listed, as the
    // update lists them.
    const auto [entryUpper, entryLower] = switches.entryLevels.value_or(
        switches.lower > 0 ? std::pair{switches.upper, switches.lower} : std::pair{1, 9});
    std::vector<std::pair<const Heading*, int>> listed;
    for (const Heading& heading : headings) {
        if (heading.entryType) {
            if (switches.entryType && typeOf(*heading.entryType) == typeOf(*switches.entryType) &&
                heading.level >= entryUpper && heading.level <= entryLower)
                listed.emplace_back(&heading, heading.level);
            continue;
        }
        if (const auto byStyle = styleLevels.find(heading.styleId); byStyle != styleLevels.end())
            listed.emplace_back(&heading, byStyle->second);
        else if (heading.level >= switches.upper && heading.level <= switches.lower)
            listed.emplace_back(&heading, heading.level);
    }
    return listed;
}

// Writes a contents' paragraphs: its field's start in the first, one entry in each.
class ContentsWriter {
public:
    ContentsWriter(QByteArray& out, const GatheredField& field, const ContentsSwitches& switches,
                   const ContentsPage& page)
        : xml_(&out), field_(field), switches_(switches), page_(page) {}

    // The field as it is, with no entry: the paragraph it was gathered into.
    void writeEmpty() {
        xml_.writeStartElement(QStringLiteral("w:p"));
        if (!field_.pPr.isNull()) writeNode(xml_, field_.pPr);
        writeChildrenOf(field_.before);
        for (const QDomElement& r : field_.start) writeNode(xml_, r);
        for (const QDomElement& r : field_.end) writeNode(xml_, r);
        writeChildrenOf(field_.after);
        xml_.writeEndElement();
    }

    void writeEntries(const std::vector<std::pair<const Heading*, int>>& listed) {
        for (std::size_t i = 0; i < listed.size(); ++i) {
            paragraphStart(entryStyle(listed[i].second));
            if (i == 0) {
                writeChildrenOf(field_.before);
                for (const QDomElement& r : field_.start) writeNode(xml_, r);
            }
            writeEntry(*listed[i].first, listed[i].second);
            xml_.writeEndElement();  // p
        }
        paragraphStart(firstStyle());
        for (const QDomElement& r : field_.end) writeNode(xml_, r);
        writeChildrenOf(field_.after);
        xml_.writeEndElement();
    }

private:
    void writeChildrenOf(const QDomElement& holder) {
        for (QDomElement e = holder.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            writeNode(xml_, e);
    }
    QString firstStyle() const {
        return field_.pPr.firstChildElement(QStringLiteral("w:pStyle"))
            .attribute(QStringLiteral("w:val"));
    }
    QString entryStyle(int level) const {
        if (level <= 1) return firstStyle();
        return page_.styleId(QStringLiteral("toc %1").arg(level)).value_or(firstStyle());
    }
    void run(const std::function<void()>& content) {
        xml_.writeStartElement(QStringLiteral("w:r"));
        content();
        xml_.writeEndElement();
    }
    void fieldChar(const char* type) {
        run([&] {
            xml_.writeEmptyElement(QStringLiteral("w:fldChar"));
            xml_.writeAttribute(QStringLiteral("w:fldCharType"), QLatin1String(type));
        });
    }
    void paragraphStart(const QString& style) {
        xml_.writeStartElement(QStringLiteral("w:p"));
        xml_.writeStartElement(QStringLiteral("w:pPr"));
        if (!style.isEmpty()) {
            xml_.writeEmptyElement(QStringLiteral("w:pStyle"));
            xml_.writeAttribute(QStringLiteral("w:val"), style);
        }
        // The page number stands at the right margin, dots leading to it.
        xml_.writeStartElement(QStringLiteral("w:tabs"));
        xml_.writeEmptyElement(QStringLiteral("w:tab"));
        xml_.writeAttribute(QStringLiteral("w:val"), QStringLiteral("right"));
        xml_.writeAttribute(QStringLiteral("w:leader"), QStringLiteral("dot"));
        xml_.writeAttribute(QStringLiteral("w:pos"), twips(page_.bodyWidthPt));
        xml_.writeEndElement();
        xml_.writeEndElement();
    }
    void textPiece(const QString& text) {
        xml_.writeStartElement(QStringLiteral("w:t"));
        xml_.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        xml_.writeCharacters(xmlSafe(text));
        xml_.writeEndElement();
    }
    // The heading's number goes ahead of it, as the update writes it; its marks stay what they
    // are.
    void writeHeadingText(const Heading& heading) {
        if (heading.pieces.empty()) {
            textPiece(heading.number.isEmpty() ? heading.text
                                               : heading.number + u' ' + heading.text);
            return;
        }
        if (!heading.number.isEmpty()) textPiece(heading.number + u' ');
        for (const EntryPiece& piece : heading.pieces) {
            if (piece.tag == QLatin1String("w:t")) {
                textPiece(piece.text);
                continue;
            }
            xml_.writeEmptyElement(piece.tag);
            for (const auto& [name, value] : piece.attributes) xml_.writeAttribute(name, value);
        }
    }
    void writeEntry(const Heading& heading, int level) {
        if (switches_.links) {
            xml_.writeStartElement(QStringLiteral("w:hyperlink"));
            xml_.writeAttribute(QStringLiteral("w:anchor"), heading.bookmark);
            xml_.writeAttribute(QStringLiteral("w:history"), QStringLiteral("1"));
        }
        run([&] { writeHeadingText(heading); });
        const auto [upper, lower] = switches_.withoutPages;
        if (!heading.withoutPage && (level < upper || level > lower)) {
            if (switches_.pageSeparator)
                run([&] { textPiece(*switches_.pageSeparator); });
            else
                run([&] { xml_.writeEmptyElement(QStringLiteral("w:tab")); });
            fieldChar("begin");
            run([&] {
                xml_.writeStartElement(QStringLiteral("w:instrText"));
                xml_.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                xml_.writeCharacters(QStringLiteral(" PAGEREF %1 \\h ").arg(heading.bookmark));
                xml_.writeEndElement();
            });
            fieldChar("separate");
            fieldChar("end");
        }
        if (switches_.links) xml_.writeEndElement();  // hyperlink
    }

    QXmlStreamWriter xml_;
    const GatheredField& field_;
    const ContentsSwitches& switches_;
    const ContentsPage& page_;
};

}  // namespace

QByteArray writeContents(const QDomElement& field, const std::vector<Heading>& headings,
                         const ContentsPage& page) {
    QByteArray out;
    const GatheredField gathered(field);
    const ContentsSwitches switches =
        contentsSwitches(gathered.code, page.separator).value_or(ContentsSwitches{});
    ContentsWriter writer(out, gathered, switches, page);
    const auto listed = listedHeadings(switches, headings, page);
    if (listed.empty())
        writer.writeEmpty();
    else
        writer.writeEntries(listed);
    return out;
}

}  // namespace tvdocx::detail
