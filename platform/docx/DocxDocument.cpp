#include "DocxDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "DocxMarkup.h"
#include "PngImage.h"
#include "XmlPlainBounds.h"
#include "XmlText.h"

namespace tvdocx {

using namespace detail;

namespace {

void addUsualStyles(Document& document) {
    for (int level = 1; level <= 4; ++level)
        document.setStyle(*usualStyle(QStringLiteral("heading %1").arg(level)));
    for (int level = 1; level <= 3; ++level)
        document.setStyle(*usualStyle(QStringLiteral("toc %1").arg(level)));
    document.setStyle(*usualStyle(QStringLiteral("Table Grid")));
}

}  // namespace

Document::Document() : Document(WithoutStyles{}) {
    // Every document starts with the same styles: they are made once, and copied.
    static const QDomDocument prototype = [] {
        Document first(WithoutStyles{});
        first.addDefaultStyles();
        return first.stylesXml_;
    }();
    stylesXml_ = prototype.cloneNode(true).toDocument();
}

Document::Document(WithoutStyles) : lastProperties_(std::make_unique<detail::LastProperties>()) {
    body_.reset(new Story(this, appendElement(newRoot(documentXml_, QStringLiteral("w:document")),
                                              QStringLiteral("w:body"))));
    for (std::size_t kind = 0; kind < headers_.size(); ++kind) {
        headers_[kind].reset(new Story(this, newRoot(headerXml_[kind], QStringLiteral("w:hdr"))));
        footers_[kind].reset(new Story(this, newRoot(footerXml_[kind], QStringLiteral("w:ftr"))));
    }
}

void Document::addDefaultStyles() {
    QDomElement styles = newRoot(stylesXml_, QStringLiteral("w:styles"));
    QDomElement defaults = appendElement(styles, QStringLiteral("w:docDefaults"));
    QDomElement rPr = appendElement(appendElement(defaults, QStringLiteral("w:rPrDefault")),
                                    QStringLiteral("w:rPr"));
    applyRunFormat(rPr, RunFormat{QStringLiteral("Times New Roman"), 10, {}, {}, {}, {}});
    QDomElement normal = appendElement(styles, QStringLiteral("w:style"));
    normal.setAttribute(QStringLiteral("w:type"), QStringLiteral("paragraph"));
    normal.setAttribute(QStringLiteral("w:default"), 1);
    normal.setAttribute(QStringLiteral("w:styleId"), QStringLiteral("Normal"));
    appendValue(normal, QStringLiteral("w:name"), QStringLiteral("Normal"));
    addUsualStyles(*this);
}

Document::~Document() = default;

QDomElement Document::styleElement(const QString& name) const {
    // Every paragraph names its style: the names are looked up in an index, made again after
    // the styles change.
    if (!styleIndex_) {
        styleIndex_.emplace();
        const QDomElement root = stylesXml_.documentElement();
        for (QDomElement s = root.lastChildElement(QStringLiteral("w:style")); !s.isNull();
             s = s.previousSiblingElement(QStringLiteral("w:style")))
            styleIndex_->byName[s.firstChildElement(QStringLiteral("w:name"))
                                    .attribute(QStringLiteral("w:val"))
                                    .toCaseFolded()] = s;
    }
    const auto found = styleIndex_->byName.find(name.toCaseFolded());
    return found == styleIndex_->byName.end() ? QDomElement() : found->second;
}

bool Document::hasStyle(const QString& name) const { return !styleElement(name).isNull(); }

QString Document::styleId(const QString& name) const {
    // The same few names come with every paragraph: their ids are kept as they were asked for.
    if (styleIndex_)
        if (const auto known = styleIndex_->ids.constFind(name); known != styleIndex_->ids.cend())
            return *known;
    const QDomElement style = styleElement(name);
    if (style.isNull()) return {};
    const QString id = style.attribute(QStringLiteral("w:styleId"));
    styleIndex_->ids.insert(name, id);
    return id;
}

bool Document::refusedForFailure(QString* error) const {
    if (!failed()) return false;
    if (error) *error = failure_;
    return true;
}

QString Document::heldStyleId(const QString& name) {
    const QString id = styleId(name);
    if (id.isEmpty() && !hasStyle(name))
        fail(QStringLiteral("the document holds no style ") + name);
    return id;
}

namespace {

// The names of the styles that `wanted` takes, in the order of the styles part.
template <class Wanted>
QStringList namesOfStyles(const QDomDocument& styles, Wanted&& wanted) {
    QStringList names;
    const QDomElement root = styles.documentElement();
    for (QDomElement s = root.firstChildElement(QStringLiteral("w:style")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("w:style")))
        if (wanted(s))
            names.append(
                s.firstChildElement(QStringLiteral("w:name")).attribute(QStringLiteral("w:val")));
    return names;
}

}  // namespace

QStringList Document::styleNames() const {
    return namesOfStyles(stylesXml_, [](const QDomElement&) { return true; });
}

QStringList Document::styleNames(StyleType type) const {
    static constexpr std::array kTypeNames{"paragraph", "character", "table", "numbering"};
    const QLatin1StringView typeName(kTypeNames[static_cast<size_t>(type)]);
    return namesOfStyles(stylesXml_, [&](const QDomElement& style) {
        return style.attribute(QStringLiteral("w:type")) == typeName;
    });
}

void Document::setStyle(const StyleDefinition& definition) {
    if (failed()) return;
    headingLevels_.reset();
    listIndex_.reset();
    QDomElement style = styleElement(definition.name);
    if (style.isNull()) {
        static constexpr std::array kTypes{"paragraph", "character", "table", "numbering"};
        QString id = styleIdFrom(definition.name);
        for (int n = 2; [&] {
                 const QDomElement root = stylesXml_.documentElement();
                 for (QDomElement s = root.firstChildElement(QStringLiteral("w:style"));
                      !s.isNull(); s = s.nextSiblingElement(QStringLiteral("w:style")))
                     if (s.attribute(QStringLiteral("w:styleId")) == id) return true;
                 return false;
             }();
             ++n)
            id = styleIdFrom(definition.name) + QString::number(n);
        style = appendElement(stylesXml_.documentElement(), QStringLiteral("w:style"));
        style.setAttribute(QStringLiteral("w:type"), kTypes[std::size_t(definition.type)]);
        style.setAttribute(QStringLiteral("w:styleId"), id);
        const QString name = valueElement(style, "w:name", definition.name, kStyleOrder)
                                 .attribute(QStringLiteral("w:val"));
        // The index takes the new style as it would when made again: after any of that name.
        if (styleIndex_) styleIndex_->byName.emplace(name.toCaseFolded(), style);
        valueElement(style, "w:qFormat", {}, kStyleOrder).removeAttribute(QStringLiteral("w:val"));
        if (definition.type == StyleType::Table) {
            // Single lines round every cell: what "Table Grid" means.
            QDomElement borders =
                appendElement(childInOrder(style, QStringLiteral("w:tblPr"), kStyleOrder),
                              QStringLiteral("w:tblBorders"));
            for (const char* edge :
                 {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
                QDomElement border = appendValue(borders, edge, QStringLiteral("single"));
                border.setAttribute(QStringLiteral("w:sz"), 4);
                border.setAttribute(QStringLiteral("w:space"), 0);
                border.setAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
            }
        }
    }
    for (auto [tag, name] :
         {std::pair{"w:basedOn", &definition.basedOn}, std::pair{"w:next", &definition.next}}) {
        if (name->isEmpty()) continue;
        const QString id = heldStyleId(*name);
        if (failed()) return;
        valueElement(style, tag, id, kStyleOrder);
    }
    applyParagraphFormat(childInOrder(style, QStringLiteral("w:pPr"), kStyleOrder),
                         definition.paragraph);
    applyRunFormat(childInOrder(style, QStringLiteral("w:rPr"), kStyleOrder), definition.font);
    for (const char* tag : {"w:pPr", "w:rPr"}) {
        QDomElement empty = style.firstChildElement(tag);
        if (!empty.hasChildNodes()) style.removeChild(empty);
    }
    // Headings carry their outline level: the table of contents gathers them by it.
    int level = definition.outlineLevel;
    if (definition.name.startsWith(QStringLiteral("heading "), Qt::CaseInsensitive)) {
        bool ok = false;
        const int named = definition.name.mid(8).toInt(&ok);
        if (ok) level = named;
    }
    if (level >= 1 && level <= 9)
        valueElement(childInOrder(style, QStringLiteral("w:pPr"), kStyleOrder), "w:outlineLvl",
                     QString::number(level - 1), kParagraphPropertyOrder);
}

namespace {

// The prefixes by which the builder reads and writes its vocabularies. A template may bind them
// to others, or make one the default namespace, as any word processor reads it: its names are
// given these prefixes when it is read, and a prefix of these that it binds to another
// vocabulary is renamed out of their way. The markup-compatibility vocabulary is one of them:
// the list of markup a reader may ignore is found by it under any prefix.
constexpr std::array kOwnPrefixes{std::pair{"w", kWordNamespace}, std::pair{"r", kRelNamespace},
                                  std::pair{"mc", kCompatibilityNamespace}};

// The prefix that `prefix`, bound to `uri`, takes; empty where it stays.
QString ownPrefix(const QString& prefix, const QString& uri) {
    for (const auto& [own, bound] : kOwnPrefixes)
        if (uri == QLatin1String(bound))
            return prefix == QLatin1String(own) ? QString() : QString::fromLatin1(own);
    for (const auto& [own, bound] : kOwnPrefixes)
        if (prefix == QLatin1String(own)) return QStringLiteral("tv_") + prefix;
    return {};
}

// What taking the builder's prefixes found in a template's part.
struct PrefixWalk {
    bool renamed = false;  // a name or a declaration now has another prefix
    QString undeclared;    // the first prefix used where no declaration binds it
};

// `prefix` as it is written once renamed by `scope` (prefix: uri).
QString renamedPrefix(const QString& prefix, const QHash<QString, QString>& scope,
                      PrefixWalk& walk) {
    if (prefix.isEmpty() || prefix == QLatin1String("xml") || prefix == QLatin1String("xmlns"))
        return prefix;
    const auto uri = scope.constFind(prefix);
    if (uri == scope.cend()) {
        if (walk.undeclared.isEmpty()) walk.undeclared = prefix;
        return prefix;
    }
    const QString own = ownPrefix(prefix, *uri);
    return own.isEmpty() ? prefix : own;
}

// `name` ("p:local" or "local") with its prefix renamed by `scope`; empty where it stays.
QString renamed(const QString& name, const QHash<QString, QString>& scope, bool element,
                PrefixWalk& walk) {
    const qsizetype colon = name.indexOf(u':');
    // An attribute without a prefix belongs to no vocabulary.
    if (colon < 0 && !element) return {};
    if (colon < 0) {
        const QString uri = scope.value(QString());
        const QString own = uri.isEmpty() ? QString() : ownPrefix(QString(), uri);
        return own.isEmpty() ? QString() : own + u':' + name;
    }
    const QString prefix = name.left(colon);
    const QString to = renamedPrefix(prefix, scope, walk);
    return to == prefix ? QString() : to + name.mid(colon);
}

// The value of a markup-compatibility attribute that names prefixes ("w14 wp14") or names
// with prefixes ("w14:sdt v:*"), each renamed as its prefix is.
QString renamedList(const QString& value, const QHash<QString, QString>& scope) {
    PrefixWalk walk;  // a prefix listed and not declared is left as it is
    QStringList items = value.split(u' ', Qt::SkipEmptyParts);
    for (QString& item : items) {
        const qsizetype colon = item.indexOf(u':');
        item = renamedPrefix(colon < 0 ? item : item.left(colon), scope, walk) +
               (colon < 0 ? QString() : item.mid(colon));
    }
    return items.join(u' ');
}

// The attributes of markup compatibility that list prefixes, or names with prefixes.
bool listsPrefixes(const QString& name) {
    if (!name.startsWith(QLatin1String("mc:"))) return false;
    for (const char* list : {"mc:Ignorable", "mc:MustUnderstand", "mc:ProcessContent",
                             "mc:PreserveElements", "mc:PreserveAttributes"})
        if (name == QLatin1String(list)) return true;
    return false;
}

void takeOwnPrefixes(QDomElement element, QHash<QString, QString> scope, PrefixWalk& walk) {
    // The map finds an attribute by its place only by walking to it: each is read once.
    QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    names.reserve(attributes.size());
    std::vector<std::pair<QString, QString>> declared;  // prefix, uri
    for (int i = 0; i < attributes.size(); ++i) {
        const QDomNode attribute = attributes.item(i);
        const QString& name = names.emplace_back(attribute.nodeName());
        if (name == QLatin1String("xmlns"))
            declared.emplace_back(QString(), attribute.nodeValue());
        else if (name.startsWith(QLatin1String("xmlns:")))
            declared.emplace_back(name.mid(6), attribute.nodeValue());
    }
    // Every declaration renamed goes before any is made under its new name: the word-processing
    // vocabulary taking "w" must not lose its declaration to a foreign "w" moving away.
    std::vector<std::pair<QString, QString>> made;  // prefix, uri
    for (const auto& [prefix, uri] : declared) {
        scope[prefix] = uri;
        const QString own = ownPrefix(prefix, uri);
        if (own.isEmpty()) continue;
        if (!prefix.isEmpty()) element.removeAttribute(QStringLiteral("xmlns:") + prefix);
        made.emplace_back(own, uri);
    }
    for (const auto& [prefix, uri] : made)
        element.setAttribute(QStringLiteral("xmlns:") + prefix, uri);
    walk.renamed = walk.renamed || !made.empty();
    if (const QString name = renamed(element.tagName(), scope, true, walk); !name.isEmpty()) {
        element.setTagName(name);
        walk.renamed = true;
    }
    std::vector<std::pair<QString, QString>> moved;  // old name, new name
    QStringList lists;                               // the names, as renamed, of prefix lists
    // A declaration moved changes the attributes, and the order in which the map gives them.
    if (!made.empty()) {
        names.clear();
        for (int i = 0; i < attributes.size(); ++i) names << attributes.item(i).nodeName();
    }
    for (const QString& name : std::as_const(names)) {
        if (name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:"))) continue;
        const QString to = renamed(name, scope, false, walk);
        if (!to.isEmpty()) moved.emplace_back(name, to);
        if (listsPrefixes(to.isEmpty() ? name : to)) lists << (to.isEmpty() ? name : to);
    }
    for (const auto& [from, to] : moved) {
        const QString value = element.attribute(from);
        element.removeAttribute(from);
        element.setAttribute(to, value);
    }
    walk.renamed = walk.renamed || !moved.empty();
    // The lists of prefixes that markup compatibility keeps name the prefixes as renamed.
    if (element.tagName() == QLatin1String("mc:Choice") &&
        element.hasAttribute(QStringLiteral("Requires")))
        lists << QStringLiteral("Requires");
    for (const QString& list : lists) {
        QString value = element.attribute(list);
        // A prefix listed as ignorable where no declaration binds it is no list's: a strict
        // reader refuses it.
        if (list == QLatin1String("mc:Ignorable")) {
            QStringList declared = value.split(u' ', Qt::SkipEmptyParts);
            declared.removeIf([&](const QString& prefix) { return !scope.contains(prefix); });
            value = declared.join(u' ');
            if (value.isEmpty()) {
                element.removeAttribute(list);
                continue;
            }
        }
        element.setAttribute(list, renamedList(value, scope));
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        takeOwnPrefixes(child, scope, walk);
}

bool isXmlPart(const QString& name) {
    return name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive);
}

// Why XML given in pieces does not parse, with its prefixes declared ("line 3: ..."); empty
// when it parses.
QString parseFailure(const std::vector<QByteArrayView>& pieces) {
    QXmlStreamReader xml;
    for (const QByteArrayView piece : pieces) {
        xml.addData(QByteArray::fromRawData(piece.data(), piece.size()));
        while (!xml.atEnd()) xml.readNext();
        if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) break;
    }
    const bool parsed = !xml.hasError() && xml.tokenType() == QXmlStreamReader::EndDocument;
    const QString why =
        parsed ? QString()
               : QStringLiteral("line %1: %2")
                     .arg(xml.lineNumber())
                     .arg(xml.hasError() ? xml.errorString() : QStringLiteral("it ends early"));
    return why;
}

// The namespace of an element's name, as the element and those around it declare it.
QString namespaceOf(const QDomElement& element) {
    const QString name = element.tagName();
    const qsizetype colon = name.indexOf(u':');
    const QString declaration =
        colon < 0 ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + name.left(colon);
    for (QDomNode n = element; n.isElement(); n = n.parentNode())
        if (n.toElement().hasAttribute(declaration)) return n.toElement().attribute(declaration);
    return {};
}

// A template's part as a tree whose names carry the builder's prefixes; false, with the reason,
// when it is not well formed or its vocabulary is the format's strict one, which the builder
// does not read. `part` names the part in the reason: "%1: <part> not well formed".
bool readTemplateXml(const QByteArray& data, QDomDocument& document, const QString& templatePath,
                     const QString& part, QString* reason, bool* renamedAny = nullptr) {
    QString message;
    int line = 0;
    bool parsed = false;
    // A part past the bounds, or with a document type, would cost the parser far more than its
    // size.
    if (const std::optional<rt::XmlLimitBreach> breach = rt::checkXmlLimits(data)) {
        message = breach->reason;
        line = int(breach->line);
    } else {
        // Without namespace processing the names keep their prefixes, as this builder writes
        // them.
        parsed = document.setContent(data, &message, &line);
    }
    if (!parsed) {
        *reason = QStringLiteral("%1: %2 not well formed (line %3: %4)")
                      .arg(templatePath, part)
                      .arg(line)
                      .arg(message);
        return false;
    }
    dropDeclaration(document);
    if (namespaceOf(document.documentElement()).startsWith(QLatin1String(kStrictNamespaces))) {
        *reason = QStringLiteral(
                      "%1 is a document in the strict form of Office Open XML, which is not read: "
                      "save it as a template in the usual (transitional) form")
                      .arg(templatePath);
        return false;
    }
    // A prefix that is not declared passes the reading above, which keeps the prefixes as they
    // are, but would leave a document that no reader opens.
    PrefixWalk walk;
    takeOwnPrefixes(document.documentElement(), {}, walk);
    if (!walk.undeclared.isEmpty()) {
        *reason = QStringLiteral("%1: %2 not well formed (the prefix %3 is not declared)")
                      .arg(templatePath, part, walk.undeclared);
        return false;
    }
    if (renamedAny) *renamedAny = *renamedAny || walk.renamed;
    return true;
}

}  // namespace

bool Document::loadTemplateStyles(const QString& templatePath, QString* error) {
    if (refusedForFailure(error)) return false;
    PackageReader package(templatePath, kTemplateLimits);
    if (!package.open(error)) return false;
    const QString name = QStringLiteral("word/styles.xml");
    if (!package.has(name)) {
        if (error) *error = templatePath + QStringLiteral(" holds no styles");
        return false;
    }
    const std::optional<QByteArray> styles = package.read(name, error);
    if (!styles) return false;
    QDomDocument loaded;
    QString reason;
    bool renamed = false;
    if (!readTemplateXml(*styles, loaded, templatePath, QStringLiteral("styles are"), &reason,
                         &renamed)) {
        if (error) *error = reason;
        return false;
    }
    if (loaded.documentElement().tagName() != QLatin1String("w:styles")) {
        if (error)
            *error =
                templatePath + QStringLiteral(" holds no styles of a word-processing document");
        return false;
    }
    stylesXml_ = loaded;
    renamedTemplateMarkup_ = renamedTemplateMarkup_ || renamed;
    headingLevels_.reset();
    listIndex_.reset();
    styleIndex_.reset();
    return true;
}

namespace {

// A run of `value`, formatted as `formatFrom` (a run or nothing), to stand where a field stood.
QDomElement valueRun(QDomDocument owner, const QDomElement& formatFrom, const QString& value) {
    QDomElement run = owner.createElement(QStringLiteral("w:r"));
    const QDomElement rPr = formatFrom.firstChildElement(QStringLiteral("w:rPr"));
    if (!rPr.isNull()) run.appendChild(rPr.cloneNode(true));
    QDomElement t = appendElement(run, QStringLiteral("w:t"));
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    t.appendChild(owner.createTextNode(xmlSafe(value)));
    return run;
}

QList<QDomElement> elementsOf(const QDomDocument& document, const QString& tag) {
    QList<QDomElement> found;
    const QDomNodeList list = document.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i) found.append(list.at(i).toElement());
    return found;
}

QString fieldCharType(const QDomElement& run) {
    return run.firstChildElement(QStringLiteral("w:fldChar"))
        .attribute(QStringLiteral("w:fldCharType"));
}

int replaceFieldsIn(QDomDocument& document,
                    const std::function<std::optional<QString>(const QString&)>& valueOf) {
    int replaced = 0;
    for (QDomElement field : elementsOf(document, QStringLiteral("w:fldSimple"))) {
        const auto value = valueOf(field.attribute(QStringLiteral("w:instr")));
        if (!value) continue;
        QDomNode parent = field.parentNode();
        parent.insertBefore(
            valueRun(document, field.firstChildElement(QStringLiteral("w:r")), *value), field);
        parent.removeChild(field);
        ++replaced;
    }
    // A field spread over runs: begin, its code, separate, its shown text, end; fields may nest.
    for (const QDomElement& paragraph : elementsOf(document, QStringLiteral("w:p"))) {
        QList<QDomElement> runs;
        QString code;
        int depth = 0;
        for (QDomElement run = paragraph.firstChildElement(QStringLiteral("w:r")); !run.isNull();) {
            QDomElement next = run.nextSiblingElement(QStringLiteral("w:r"));
            const QString type = fieldCharType(run);
            if (type == QLatin1String("begin")) {
                if (depth++ == 0) {
                    runs.clear();
                    code.clear();
                }
            }
            if (depth > 0) {
                runs.append(run);
                const QDomElement instruction =
                    run.firstChildElement(QStringLiteral("w:instrText"));
                if (depth == 1 && !instruction.isNull()) code += instruction.text();
            }
            if (type == QLatin1String("end") && depth > 0 && --depth == 0) {
                if (const auto value = valueOf(code)) {
                    QDomNode parent = runs.first().parentNode();
                    parent.insertBefore(valueRun(document, runs.first(), *value), runs.first());
                    for (QDomElement& r : runs) parent.removeChild(r);
                    ++replaced;
                }
            }
            run = next;
        }
    }
    return replaced;
}

}  // namespace

namespace {

// True when the element and everything in it numbers no list unless the numbering came along.
// Gathers the attributes in it that name another part of the template or an address (pictures,
// links: attributes of the relationships vocabulary, bound to `relationshipsPrefix`).
bool standsAlone(const QDomElement& element, const QString& relationshipsPrefix, bool withNumbering,
                 QList<QDomAttr>& references) {
    if (!withNumbering && element.tagName() == QLatin1String("w:numPr")) return false;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.size(); ++i)
        if (attributes.item(i).nodeName().startsWith(relationshipsPrefix))
            references.append(attributes.item(i).toAttr());
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        if (!standsAlone(child, relationshipsPrefix, withNumbering, references)) return false;
    return true;
}

// The prefix ("r:") that a part's root binds to the relationships vocabulary.
QString relationshipsPrefixOf(const QDomElement& root) {
    const QDomNamedNodeMap attributes = root.attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        const QDomNode a = attributes.item(i);
        if (a.nodeName().startsWith(QLatin1String("xmlns:")) &&
            a.nodeValue() == QLatin1String(kRelNamespace))
            return a.nodeName().mid(6) + u':';
    }
    return QStringLiteral("r:");
}

// Adds the prefixes of `prefixes` that `element`'s list of markup a reader may ignore lacks.
void listIgnorable(QDomElement element, const QStringList& prefixes) {
    if (prefixes.isEmpty()) return;
    const QString ignorable = QStringLiteral("mc:Ignorable");
    QStringList listed = element.attribute(ignorable).split(u' ', Qt::SkipEmptyParts);
    for (const QString& prefix : prefixes)
        if (!listed.contains(prefix)) listed << prefix;
    element.setAttribute(ignorable, listed.join(u' '));
}

// The namespace declarations that a block takes from the elements around it below the part's
// root (its body), declared on the block itself: it goes into another part without them. The
// prefixes those elements list as ignorable stay ignorable on the block.
void takeEnclosingDeclarations(QDomElement block) {
    for (QDomNode n = block.parentNode(); n.isElement() && !n.parentNode().isDocument();
         n = n.parentNode()) {
        const QDomNamedNodeMap attributes = n.attributes();
        for (int i = 0; i < attributes.size(); ++i) {
            const QString name = attributes.item(i).nodeName();
            if ((name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:"))) &&
                !block.hasAttribute(name))
                block.setAttribute(name, attributes.item(i).nodeValue());
            else if (name == QLatin1String("mc:Ignorable"))
                listIgnorable(block,
                              attributes.item(i).nodeValue().split(u' ', Qt::SkipEmptyParts));
        }
    }
}

// The declarations of a template part's root that go on each block carried over, as the
// document's part binds their prefixes otherwise, and those of them the root lists as ignorable.
struct ApartDeclarations {
    std::vector<std::pair<QString, QString>> declarations;  // xmlns:prefix, uri
    QStringList ignorable;
};

// The template's namespace declarations and its list of markup a reader may ignore, so that
// the markup carried over keeps its meaning. A prefix is listed as ignorable only where it is
// declared as the template declares it: one that `to` binds otherwise is declared, and listed,
// on each block carried over instead.
ApartDeclarations takeDeclarations(const QDomElement& from, QDomElement to) {
    ApartDeclarations apart;
    const QDomNamedNodeMap attributes = from.attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        const QDomNode a = attributes.item(i);
        const QString name = a.nodeName();
        if (!name.startsWith(QLatin1String("xmlns:"))) continue;
        if (!to.hasAttribute(name))
            to.setAttribute(name, a.nodeValue());
        else if (to.attribute(name) != a.nodeValue())
            apart.declarations.emplace_back(name, a.nodeValue());
    }
    QStringList ignorable;
    for (const QString& prefix :
         from.attribute(QStringLiteral("mc:Ignorable")).split(u' ', Qt::SkipEmptyParts)) {
        const QString declaration = QStringLiteral("xmlns:") + prefix;
        if (!from.hasAttribute(declaration)) continue;  // declared nowhere it could be listed
        (to.attribute(declaration) == from.attribute(declaration) ? ignorable : apart.ignorable)
            << prefix;
    }
    if (!ignorable.isEmpty()) {
        // The list names its prefixes under the markup-compatibility prefix, declared with it.
        if (!to.hasAttribute(QStringLiteral("xmlns:mc")))
            to.setAttribute(QStringLiteral("xmlns:mc"), QLatin1String(kCompatibilityNamespace));
        listIgnorable(to, ignorable);
    }
    return apart;
}

std::optional<double> pointsOf(const QDomElement& e, const char* attribute) {
    bool ok = false;
    const double twipsValue = e.attribute(QLatin1String(attribute)).toDouble(&ok);
    return ok ? std::optional(twipsValue / 20) : std::nullopt;
}

// The page size, orientation and margins of a template's last section.
void takePageSetup(const QDomElement& sectPr, PageSetup& page) {
    const QDomElement size = sectPr.firstChildElement(QStringLiteral("w:pgSz"));
    const QDomElement margins = sectPr.firstChildElement(QStringLiteral("w:pgMar"));
    for (auto [attribute, value] :
         {std::pair{"w:w", &page.widthPt}, std::pair{"w:h", &page.heightPt}})
        if (const auto points = pointsOf(size, attribute); points && *points > 0) *value = *points;
    page.landscape = size.attribute(QStringLiteral("w:orient")) == QLatin1String("landscape");
    for (auto [attribute, value] :
         {std::pair{"w:top", &page.topPt}, std::pair{"w:bottom", &page.bottomPt},
          std::pair{"w:left", &page.leftPt}, std::pair{"w:right", &page.rightPt},
          std::pair{"w:header", &page.headerPt}, std::pair{"w:footer", &page.footerPt}})
        // A negative top or bottom margin lets text run over the header; its size is what counts.
        if (const auto points = pointsOf(margins, attribute)) *value = std::abs(*points);
}

}  // namespace

namespace {

// A setting that is on: the element is there, and its value, if any, does not say off.
bool isOn(const QDomElement& setting) {
    if (setting.isNull()) return false;
    const QString value = setting.attribute(QStringLiteral("w:val")).toLower();
    return value != QLatin1String("0") && value != QLatin1String("false") &&
           value != QLatin1String("off");
}

QString folderOf(const QString& part) {
    return part.left(std::max<qsizetype>(part.lastIndexOf(u'/'), 0));
}

// The part that a relationship of `fromPart` names by `target`.
QString partNamed(const QString& fromPart, const QString& target) {
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    const QString path =
        decoded.startsWith(u'/') ? decoded : u'/' + folderOf(fromPart) + u'/' + decoded;
    return QDir::cleanPath(path).mid(1);
}

// The target by which a relationship of `fromPart` names `toPart`.
QString targetOf(const QString& fromPart, const QString& toPart) {
    return QDir(u'/' + folderOf(fromPart)).relativeFilePath(u'/' + toPart);
}

// The largest drawing id in the element: the document's own pictures take ids after it.
int largestDrawingId(const QDomElement& element) {
    int largest = element.tagName().endsWith(QLatin1String(":docPr"))
                      ? element.attribute(QStringLiteral("id")).toInt()
                      : 0;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        largest = std::max(largest, largestDrawingId(child));
    return largest;
}

// The blocks of one template part that go into one story of the document, with the
// relationships they need under the story's own ids.
struct StoryPlan {
    QDomDocument source;
    QString part;
    Story* story;
    std::vector<QDomElement> blocks;
    std::vector<detail::Relationship> relationships;
    std::map<QString, QString> freshIds;  // the template's id: the story's
};

// A template that cannot give its content, with the reason; it never leaves the reading of
// the template.
class TemplateRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads what a template's content needs, every part through the template limits, before
// anything of the document changes. A refusal throws TemplateRefusal, with its reason.
class TemplateReader {
public:
    TemplateReader(const QString& path, int idsTaken)
        : relationshipIds(idsTaken), path_(path), package_(path, kTemplateLimits) {
        QString error;
        if (!package_.open(&error)) throw TemplateRefusal(error.toStdString());
    }

    bool has(const QString& part) { return package_.has(part); }

    QDomDocument xml(const QString& part) {
        QString error;
        const std::optional<QByteArray> data = package_.read(part, &error);
        if (!data) throw TemplateRefusal(error.toStdString());
        QDomDocument document;
        QString reason;
        if (!readTemplateXml(*data, document, path_, part + QStringLiteral(" is"), &reason,
                             &renamed))
            throw TemplateRefusal(reason.toStdString());
        return document;
    }

    // The relationships of a part, by id, their targets as the template gives them.
    const std::map<QString, detail::Relationship>& relationshipsOf(const QString& part) {
        if (const auto known = relationships_.find(part); known != relationships_.end())
            return known->second;
        std::map<QString, detail::Relationship> found;
        const QString name = relationshipsPartOf(part);
        if (has(name)) {
            const QDomElement root = xml(name).documentElement();
            for (QDomElement r = root.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
                if (r.tagName() == QLatin1String("Relationship") ||
                    r.tagName().endsWith(QLatin1String(":Relationship")))
                    found[r.attribute(QStringLiteral("Id"))] = detail::Relationship{
                        r.attribute(QStringLiteral("Id")), r.attribute(QStringLiteral("Type")),
                        r.attribute(QStringLiteral("Target")),
                        r.attribute(QStringLiteral("TargetMode")).toLower() ==
                            QLatin1String("external")};
        }
        return relationships_[part] = std::move(found);
    }

    // The part that a relationship of `part` names within the package; empty for an address,
    // an id that names nothing, or a part the package lacks.
    QString target(const QString& part, const QString& id) {
        const auto& relationships = relationshipsOf(part);
        const auto found = relationships.find(id);
        if (found == relationships.end() || found->second.external) return {};
        const QString named = partNamed(part, found->second.target);
        return has(named) ? named : QString();
    }

    // The blocks of `from` (a part's root or its body) that go into `story`.
    StoryPlan plan(const QString& part, const QDomDocument& source, const QDomElement& from,
                   Story* story, bool withNumbering) {
        StoryPlan plan{source, part, story, {}, {}, {}};
        const QString prefix = relationshipsPrefixOf(source.documentElement());
        for (QDomElement e = from.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const bool block = e.tagName() == QLatin1String("w:p") ||
                               e.tagName() == QLatin1String("w:tbl") ||
                               e.tagName() == QLatin1String("w:sdt");
            QList<QDomAttr> references;
            if (block && standsAlone(e, prefix, withNumbering, references) &&
                carryReferences(plan, references)) {
                takeEnclosingDeclarations(e);
                plan.blocks.push_back(e);
            }
        }
        return plan;
    }

    std::map<QString, detail::CarriedPart> carried;  // by the document's part name
    int relationshipIds;
    bool renamed = false;  // a part read had prefixes renamed

private:
    // Gives each reference a relationship of the story's own, carrying over the part it names;
    // false, changing nothing, when one names nothing the template holds.
    bool carryReferences(StoryPlan& plan, const QList<QDomAttr>& references) {
        const auto& relationships = relationshipsOf(plan.part);
        for (const QDomAttr& reference : references) {
            const QString id = reference.value();
            const auto found = relationships.find(id);
            if (plan.freshIds.count(id) == 0 &&
                (found == relationships.end() ||
                 (!found->second.external && target(plan.part, id).isEmpty())))
                return false;
        }
        for (QDomAttr reference : references) {
            const QString id = reference.value();
            auto fresh = plan.freshIds.find(id);
            if (fresh == plan.freshIds.end()) {
                detail::Relationship relationship = relationships.at(id);
                relationship.id = QStringLiteral("rIdTpl%1").arg(++relationshipIds);
                // Every story is a part of the document's own folder.
                if (!relationship.external)
                    relationship.target =
                        targetOf(QStringLiteral("word/document.xml"), carry(target(plan.part, id)));
                plan.relationships.push_back(relationship);
                fresh = plan.freshIds.emplace(id, relationship.id).first;
            }
            reference.setValue(fresh->second);
        }
        return true;
    }

public:
    // Carries a part over, with what it refers to; answers its name in the document.
    QString carry(const QString& part) {
        if (const auto known = carriedAs_.find(part); known != carriedAs_.end())
            return known->second;
        const QString base =
            QStringLiteral("word/template/") +
            (part.startsWith(QLatin1String("word/"), Qt::CaseInsensitive) ? part.mid(5) : part);
        QString name = base;
        for (int n = 2; carried.count(name) == 1; ++n)
            name = folderOf(base) + u'/' + QString::number(n) + u'-' +
                   base.mid(base.lastIndexOf(u'/') + 1);
        carriedAs_[part] = name;
        QString error;
        std::optional<QByteArray> data = package_.read(part, &error);
        if (!data) throw TemplateRefusal(error.toStdString());
        // A theme or font table that does not parse would make the document unreadable.
        if (isXmlPart(part))
            if (const QString why = parseFailure({QByteArrayView(*data)}); !why.isEmpty())
                throw TemplateRefusal(QStringLiteral("%1: %2 is not well formed (%3)")
                                          .arg(path_, part, why)
                                          .toStdString());
        carried[name] = detail::CarriedPart{std::move(*data), contentTypeOf(part), {}};
        // The part's own markup keeps its ids: only the targets move.
        std::vector<detail::Relationship> own;
        for (auto [id, relationship] : relationshipsOf(part)) {
            if (!relationship.external) {
                const QString named = target(part, id);
                if (named.isEmpty()) continue;
                relationship.target = targetOf(name, carry(named));
            }
            own.push_back(relationship);
        }
        carried[name].relationships = std::move(own);
        return name;
    }

    // The parts that the document part's relationships of these types name, carried over, each
    // with a relationship of the document's own.
    std::vector<detail::Relationship> carryRelated(const QString& main,
                                                   std::initializer_list<const char*> types) {
        std::vector<detail::Relationship> related;
        for (const auto& [id, relationship] : relationshipsOf(main)) {
            const bool wanted = std::any_of(types.begin(), types.end(), [&](const char* type) {
                return relationship.type == QLatin1String(kRelTypes) + QLatin1String(type);
            });
            const QString part = wanted ? target(main, id) : QString();
            if (part.isEmpty()) continue;
            related.push_back({QStringLiteral("rIdTpl%1").arg(++relationshipIds), relationship.type,
                               targetOf(main, carry(part)), false});
        }
        return related;
    }

private:
    QString contentTypeOf(const QString& part) {
        if (!contentTypes_) {
            const QString name = QStringLiteral("[Content_Types].xml");
            contentTypes_ = has(name) ? xml(name) : QDomDocument();
        }
        const QString extension = part.mid(part.lastIndexOf(u'.') + 1);
        QString byExtension;
        const QDomElement root = contentTypes_->documentElement();
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.tagName().endsWith(QLatin1String("Override")) &&
                e.attribute(QStringLiteral("PartName")).compare(u'/' + part, Qt::CaseInsensitive) ==
                    0)
                return e.attribute(QStringLiteral("ContentType"));
            if (e.tagName().endsWith(QLatin1String("Default")) &&
                e.attribute(QStringLiteral("Extension")).compare(extension, Qt::CaseInsensitive) ==
                    0)
                byExtension = e.attribute(QStringLiteral("ContentType"));
        }
        return byExtension.isEmpty() ? QStringLiteral("application/octet-stream") : byExtension;
    }

    QString path_;
    PackageReader package_;
    std::map<QString, std::map<QString, detail::Relationship>> relationships_;
    std::map<QString, QString> carriedAs_;  // the template's part name: the document's
    std::optional<QDomDocument> contentTypes_;
};

}  // namespace

namespace {

// The settings that belong with a template's theme, fonts and fields, in the order their schema
// gives every setting, with the settings the builder writes itself among them.
constexpr std::array kSettingsOrder{
    "w:embedTrueTypeFonts", "w:embedSystemFonts", "w:saveSubsetFonts", "w:defaultTabStop",
    "w:evenAndOddHeaders",  "w:updateFields",     "w:compat",          "w:themeFontLang",
    "w:clrSchemeMapping",   "w:decimalSymbol",    "w:listSeparator"};
constexpr std::array kCarriedSettings{
    "w:embedTrueTypeFonts", "w:embedSystemFonts", "w:saveSubsetFonts", "w:compat",
    "w:themeFontLang",      "w:clrSchemeMapping", "w:decimalSymbol"};

}  // namespace

bool Document::loadTemplateContent(const QString& templatePath, QString* error) {
    if (refusedForFailure(error)) return false;
    const QString main = QStringLiteral("word/document.xml");
    const QString numberingName = QStringLiteral("word/numbering.xml");
    const QString settingsName = QStringLiteral("word/settings.xml");
    std::optional<QDomDocument> numbering;
    std::vector<StoryPlan> plans;
    QDomElement sectPr;
    bool oddEven = false;
    QDomDocument settings;
    std::vector<detail::Relationship> themeAndFonts;
    std::optional<TemplateReader> reader;
    // Everything is read before anything changes.
    try {
        reader.emplace(templatePath, relationshipIds_);
        if (!reader->has(main))
            throw TemplateRefusal(
                (templatePath + QStringLiteral(" holds no ") + main).toStdString());
        const QDomDocument body = reader->xml(main);
        if (reader->has(numberingName)) numbering = reader->xml(numberingName);
        if (reader->has(settingsName)) {
            settings = reader->xml(settingsName);
            oddEven = isOn(settings.documentElement().firstChildElement(
                QStringLiteral("w:evenAndOddHeaders")));
        }
        // The styles name the theme's fonts and colours, and the font table says how to find
        // the fonts: without them the house look is lost.
        themeAndFonts = reader->carryRelated(main, {"theme", "fontTable"});
        const QDomElement from = body.documentElement().firstChildElement(QStringLiteral("w:body"));
        sectPr = from.lastChildElement(QStringLiteral("w:sectPr"));
        plans.push_back(reader->plan(main, body, from, body_.get(), numbering.has_value()));
        // The headers and footers are those the section names, for the pages it names them.
        const QString prefix = relationshipsPrefixOf(body.documentElement());
        for (QDomElement reference = sectPr.firstChildElement(); !reference.isNull();
             reference = reference.nextSiblingElement()) {
            const bool header = reference.tagName() == QLatin1String("w:headerReference");
            if (!header && reference.tagName() != QLatin1String("w:footerReference")) continue;
            const QString pages = reference.attribute(QStringLiteral("w:type"));
            std::size_t kind = 0;
            while (kind < kPageKindNames.size() && pages != QLatin1String(kPageKindNames[kind]))
                ++kind;
            if (kind == kPageKindNames.size()) kind = 0;  // no type: every page
            const QString part =
                reader->target(main, reference.attribute(prefix + QStringLiteral("id")));
            if (part.isEmpty()) continue;
            const QDomDocument margin = reader->xml(part);
            plans.push_back(reader->plan(part, margin, margin.documentElement(),
                                         header ? headers_[kind].get() : footers_[kind].get(),
                                         numbering.has_value()));
        }
    } catch (const TemplateRefusal& refused) {
        if (error) *error = QString::fromUtf8(refused.what());
        return false;
    }
    if (numbering) numberingXml_ = *numbering;
    listIndex_.reset();
    // What the body holds already comes before what the template gives.
    writeOutBody();
    for (const StoryPlan& plan : plans) {
        Story& story = *plan.story;
        QDomDocument owner = story.container_.ownerDocument();
        const ApartDeclarations apart =
            takeDeclarations(plan.source.documentElement(), owner.documentElement());
        const bool declaresCompatibility =
            owner.documentElement().hasAttribute(QStringLiteral("xmlns:mc"));
        std::vector<QDomElement> taken;
        for (const QDomElement& block : plan.blocks) {
            drawingIds_ = std::max(drawingIds_, largestDrawingId(block));
            QDomElement added =
                story.container_.appendChild(owner.importNode(block, true)).toElement();
            for (const auto& [name, uri] : apart.declarations)
                if (!added.hasAttribute(name)) added.setAttribute(name, uri);
            if (!apart.ignorable.isEmpty()) {
                if (!declaresCompatibility && !added.hasAttribute(QStringLiteral("xmlns:mc")))
                    added.setAttribute(QStringLiteral("xmlns:mc"),
                                       QLatin1String(kCompatibilityNamespace));
                listIgnorable(added, apart.ignorable);
            }
            taken.push_back(added);
        }
        // The template's own contents are filled at the save, as the document's own are.
        if (&story == body_.get()) takeContentsFields(taken);
        story.relationships_.insert(story.relationships_.end(), plan.relationships.begin(),
                                    plan.relationships.end());
    }
    // Markup whose prefixes were renamed may be wrong in ways that only show once it is put
    // together with the builder's: the blocks taken, under the declarations of the parts they
    // went into, are parsed (the save parses the rest).
    renamedTemplateMarkup_ = renamedTemplateMarkup_ || reader->renamed;
    for (const StoryPlan& plan : plans) {
        if (!reader->renamed) break;
        if (plan.blocks.empty()) continue;
        const QByteArray taken = serialize(plan.story->container_.ownerDocument());
        if (const QString why = parseFailure({QByteArrayView(taken)}); !why.isEmpty()) {
            fail(QStringLiteral("%1: the content taken from %2 is not well formed (%3)")
                     .arg(templatePath, plan.part, why));
            if (error) *error = failure_;
            return false;
        }
    }
    carried_.merge(reader->carried);
    relationshipIds_ = reader->relationshipIds;
    if (!sectPr.isNull()) {
        takePageSetup(sectPr, page);
        differentFirstPage = isOn(sectPr.firstChildElement(QStringLiteral("w:titlePg")));
    }
    differentOddEven = oddEven;
    body_->relationships_.insert(body_->relationships_.end(), themeAndFonts.begin(),
                                 themeAndFonts.end());
    // The settings that go with the theme, the fonts and the fields' lists stay the template's.
    const QDomElement from = settings.documentElement();
    const QString separator = from.firstChildElement(QStringLiteral("w:listSeparator"))
                                  .attribute(QStringLiteral("w:val"));
    if (separator.size() == 1) listSeparator = separator;
    for (const char* tag : kCarriedSettings) {
        const QDomElement setting = from.firstChildElement(QLatin1String(tag));
        if (setting.isNull()) continue;
        if (templateSettings_.isNull())
            templateSettings_.appendChild(
                templateSettings_.createElement(QStringLiteral("w:settings")));
        QDomElement root = templateSettings_.documentElement();
        takeDeclarations(from, root);
        const QDomElement earlier = root.firstChildElement(QLatin1String(tag));
        if (!earlier.isNull()) root.removeChild(earlier);
        root.appendChild(templateSettings_.importNode(setting, true));
    }
    return true;
}

int Document::replaceFields(
    const std::function<std::optional<QString>(const QString& code)>& valueOf) {
    if (failed()) return 0;
    // Paragraphs kept as markup are looked at as trees.
    const auto inMarkup = [&](detail::TextParagraph& paragraph) {
        if (std::none_of(paragraph.fieldCodes.cbegin(), paragraph.fieldCodes.cend(),
                         [&](const QString& code) { return valueOf(code).has_value(); }))
            return 0;
        QDomDocument tree;
        if (!tree.setContent(QStringLiteral("<w:p>") + paragraph.runs + QStringLiteral("</w:p>")))
            return 0;
        const int replaced = replaceFieldsIn(tree, valueOf);
        if (replaced == 0) return 0;
        QString runs;
        for (QDomNode n = tree.documentElement().firstChild(); !n.isNull(); n = n.nextSibling())
            appendNode(runs, n);
        paragraph.runs = runs;
        return replaced;
    };
    int replaced = 0;
    for (const auto* stories : {&headers_, &footers_})
        for (const auto& story : *stories)
            for (const auto& paragraph : story->kept_) replaced += inMarkup(*paragraph);
    if (body_->pendingParagraph_) replaced += inMarkup(*body_->pendingParagraph_);
    if (body_->pendingTable_)
        for (auto& row : body_->pendingTable_->rows)
            for (auto& cell : row) replaced += inMarkup(*cell);
    replaced += replaceFieldsIn(documentXml_, valueOf);
    for (auto* trees : {&headerXml_, &footerXml_})
        for (QDomDocument& tree : *trees) replaced += replaceFieldsIn(tree, valueOf);
    return replaced;
}

int Document::addNumbering(const std::vector<ListLevel>& levels) {
    if (failed()) return 0;
    if (levels.empty() || levels.size() > 9) {
        fail(QStringLiteral("a numbering has one to nine levels"));
        return 0;
    }
    // A style the document lacks fails it before anything changes.
    for (const ListLevel& level : levels)
        if (!level.linkedStyle.isEmpty() && (heldStyleId(level.linkedStyle), failed())) return 0;
    if (numberingXml_.isNull()) newRoot(numberingXml_, QStringLiteral("w:numbering"));
    QDomElement root = numberingXml_.documentElement();
    // Ids follow those that a template's numbering uses already.
    int abstractId = 0, id = 1;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("w:abstractNum"))
            abstractId =
                std::max(abstractId, e.attribute(QStringLiteral("w:abstractNumId")).toInt() + 1);
        if (e.tagName() == QLatin1String("w:num"))
            id = std::max(id, e.attribute(QStringLiteral("w:numId")).toInt() + 1);
    }
    // Every abstract numbering stands before the first numbering that names one.
    QDomElement abstract = numberingXml_.createElement(QStringLiteral("w:abstractNum"));
    const QDomElement firstNum = root.firstChildElement(QStringLiteral("w:num"));
    if (firstNum.isNull())
        root.appendChild(abstract);
    else
        root.insertBefore(abstract, firstNum);
    abstract.setAttribute(QStringLiteral("w:abstractNumId"), abstractId);
    appendValue(abstract, QStringLiteral("w:multiLevelType"), QStringLiteral("multilevel"));
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const ListLevel& l = levels[level];
        QDomElement lvl = appendElement(abstract, QStringLiteral("w:lvl"));
        lvl.setAttribute(QStringLiteral("w:ilvl"), int(level));
        appendValue(lvl, QStringLiteral("w:start"), QString::number(l.startAt));
        appendValue(lvl, QStringLiteral("w:numFmt"), l.numberStyle);
        if (!l.linkedStyle.isEmpty())
            appendValue(lvl, QStringLiteral("w:pStyle"), styleId(l.linkedStyle));
        appendValue(lvl, QStringLiteral("w:lvlText"), l.numberFormat);
        appendValue(lvl, QStringLiteral("w:lvlJc"), QStringLiteral("left"));
        QDomElement pPr = appendElement(lvl, QStringLiteral("w:pPr"));
        appendValue(appendElement(pPr, QStringLiteral("w:tabs")), QStringLiteral("w:tab"),
                    QStringLiteral("num"))
            .setAttribute(QStringLiteral("w:pos"), twips(l.textPositionPt));
        QDomElement ind = appendElement(pPr, QStringLiteral("w:ind"));
        ind.setAttribute(QStringLiteral("w:left"), twips(l.textPositionPt));
        ind.setAttribute(QStringLiteral("w:hanging"),
                         twips(std::max(0.0, l.textPositionPt - l.numberPositionPt)));
    }
    listIndex_.reset();
    QDomElement num = appendElement(root, QStringLiteral("w:num"));
    num.setAttribute(QStringLiteral("w:numId"), id);
    appendValue(num, QStringLiteral("w:abstractNumId"), QString::number(abstractId));

    for (std::size_t level = 0; level < levels.size(); ++level) {
        if (levels[level].linkedStyle.isEmpty()) continue;
        QDomElement style = styleElement(levels[level].linkedStyle);
        QDomElement numPr = childInOrder(childInOrder(style, QStringLiteral("w:pPr"), kStyleOrder),
                                         QStringLiteral("w:numPr"), kParagraphPropertyOrder);
        while (numPr.hasChildNodes()) numPr.removeChild(numPr.firstChild());
        appendValue(numPr, QStringLiteral("w:ilvl"), QString::number(level));
        appendValue(numPr, QStringLiteral("w:numId"), QString::number(id));
    }
    return id;
}

const Document::Image& Document::addImage(QByteArray data, const QString& extension) {
    const int n = int(images_.size()) + 1;
    images_.push_back(Image{QStringLiteral("rIdImage%1").arg(n),
                            QStringLiteral("media/image%1.%2").arg(n).arg(extension),
                            std::move(data)});
    return images_.back();
}

void Document::writeOutBody() {
    if (!body_) return;
    Story& body = *body_;
    if (body.container_.hasChildNodes()) {
        // The contents' places are found in these blocks, after the blocks written before them.
        const std::size_t contentsWritten = bodyState_.contentsAt.size();
        blocks_.truncate(0);
        writeBlocks(body.container_, blocks_, bodyState_);
        for (std::size_t i = contentsWritten; i < bodyState_.contentsAt.size(); ++i)
            bodyState_.contentsAt[i].first += bodyWritten_.size();
        bodyWritten_.append(blocks_);
        while (body.container_.hasChildNodes())
            body.container_.removeChild(body.container_.firstChild());
        body.written_ = true;
    }
    if (body.pendingParagraph_ || body.pendingTable_) {
        // One text serves every block: it keeps its room, where a new one would grow each time.
        markup_.truncate(0);
        writePending(markup_, bodyState_);
        bodyWritten_.append(markup_.toUtf8());
        if (body.pendingParagraph_) body.pendingParagraph_->written = true;
        if (body.pendingTable_) body.pendingTable_->written = true;
        body.pendingParagraph_.reset();
        body.pendingTable_.reset();
        body.written_ = true;
    }
}

void Document::writePending(QString& out, BodyState& state) const {
    if (body_->pendingParagraph_) {
        writeParagraph(out, *body_->pendingParagraph_, state);
        state.endsWithParagraph = true;
    } else if (body_->pendingTable_) {
        writeTable(out, *body_->pendingTable_, state);
        state.endsWithParagraph = false;
    }
}

void Document::writeParagraph(QString& out, const detail::TextParagraph& paragraph,
                              BodyState& state) const {
    const int level = styleHeadingLevel(paragraph.styleId);
    const QString heading =
        mayBeListed(level, paragraph.styleId) ? paragraph.shown.simplified() : QString();
    // Every numbered paragraph counts on its list, whether the contents list it or not.
    const QString number =
        listNumber(paragraph.numberingId, paragraph.numberingLevel, paragraph.styleId, state);
    if (heading.isEmpty()) {
        appendParagraph(out, paragraph, lastProperties_.get());
        return;
    }
    out += QStringLiteral("<w:p>");
    appendParagraphProperties(out, paragraph, lastProperties_.get());
    // A heading carries a bookmark that the contents' page number refers to. Its id and name
    // stay clear of the bookmarks that content taken from a template may hold; the leading
    // underscore keeps it out of a word processor's list of bookmarks.
    const QString id = QString::number(kFirstBookmarkId + ++state.bookmarks);
    const QString bookmark = QStringLiteral("_TocTv") + id;
    state.headings.push_back(Heading{level, paragraph.styleId, heading, bookmark, number, {}});
    out += QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id, bookmark);
    out += paragraph.runs;
    out += QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/></w:p>").arg(id);
}

void Document::writeTable(QString& out, const detail::TextTable& table, BodyState& state) const {
    const std::vector<double> widths = columnWidths(table.fixedWidths, page.bodyWidthPt());
    out += QStringLiteral("<w:tbl><w:tblPr>");
    if (!table.styleId.isEmpty()) appendValue(out, "w:tblStyle", table.styleId);
    out += QStringLiteral(
        "<w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLook w:val=\"04A0\"/>"
        "</w:tblPr><w:tblGrid>");
    QStringList cellStarts;
    for (double width : widths) {
        out += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(twips(width));
        cellStarts << QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>")
                          .arg(twips(width));
    }
    out += QStringLiteral("</w:tblGrid>");
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        out += QStringLiteral("<w:tr>");
        // The caption row is repeated at the top of every page the table runs on.
        if (r == 0 && table.headingRow) out += QStringLiteral("<w:trPr><w:tblHeader/></w:trPr>");
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            out += cellStarts[qsizetype(c)];
            writeParagraph(out, *table.rows[r][c], state);
            out += QStringLiteral("</w:tc>");
        }
        out += QStringLiteral("</w:tr>");
    }
    out += QStringLiteral("</w:tbl>");
}

namespace {

void writeNode(QXmlStreamWriter& xml, const QDomNode& node);

void writeChildren(QXmlStreamWriter& xml, const QDomNode& node) {
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(xml, child);
}

// Names are written as the tree holds them, prefixes included.
void writeNode(QXmlStreamWriter& xml, const QDomNode& node) {
    if (node.isElement()) {
        const QDomElement e = node.toElement();
        xml.writeStartElement(e.tagName());
        for (const QDomNode& attribute : inWritingOrder(e.attributes()))
            xml.writeAttribute(attribute.nodeName(), attribute.nodeValue());
        writeChildren(xml, node);
        xml.writeEndElement();
    } else if (node.isText() || node.isCDATASection()) {
        xml.writeCharacters(node.nodeValue());
    }
}

// What a contents field lists, as its code asks: the outline levels of \o (every level when
// it names none), the styles of \t, each with its level.
struct ContentsSwitches {
    int upper = 1, lower = 0;                     // none without \o
    std::vector<std::pair<QString, int>> styles;  // style names
};

// The switches of a contents field's code; nothing for a code the builder does not fill, one
// with a switch it does not fill (\c, \a, \f, \l, \n ...) or an argument it cannot read.
std::optional<ContentsSwitches> contentsSwitches(const QString& code, QChar separator) {
    QStringView rest = QStringView(code).trimmed();
    if (!rest.startsWith(QLatin1String("TOC"), Qt::CaseInsensitive)) return std::nullopt;
    rest = rest.mid(3);
    ContentsSwitches switches;
    for (;;) {
        rest = rest.trimmed();
        if (rest.isEmpty()) return switches;
        if (rest.size() < 2 || rest[0] != u'\\') return std::nullopt;
        const QChar name = rest[1];
        rest = rest.mid(2).trimmed();
        std::optional<QString> argument;
        if (rest.startsWith(u'"')) {
            const qsizetype end = rest.indexOf(u'"', 1);
            if (end < 0) return std::nullopt;
            argument = rest.mid(1, end - 1).toString();
            rest = rest.mid(end + 1);
        } else if (!rest.isEmpty() && rest[0] != u'\\') {
            qsizetype end = 0;
            while (end < rest.size() && !rest[end].isSpace()) ++end;
            argument = rest.left(end).toString();
            rest = rest.mid(end);
        }
        if (name == u'o') {
            switches.upper = 1;
            switches.lower = 9;
            if (!argument || argument->trimmed().isEmpty()) continue;
            static const QRegularExpression range(QStringLiteral("^\\s*(\\d)\\s*-\\s*(\\d)\\s*$"));
            const QRegularExpressionMatch match = range.match(*argument);
            if (!match.hasMatch()) return std::nullopt;
            switches.upper = match.captured(1).toInt();
            switches.lower = match.captured(2).toInt();
        } else if (name == u't') {
            if (!argument) return std::nullopt;
            const QStringList items = argument->split(separator);
            for (qsizetype i = 0; i < items.size(); i += 2) {
                const QString style = items[i].trimmed();
                bool ok = true;
                const int level = i + 1 < items.size() ? items[i + 1].trimmed().toInt(&ok) : 1;
                if (style.isEmpty() || !ok || level < 1 || level > 9) return std::nullopt;
                switches.styles.emplace_back(style, level);
            }
        } else if (name == u'h' || name == u'z' || name == u'u' || name == u'w' || name == u'x') {
            if (argument) return std::nullopt;  // these take none
        } else {
            return std::nullopt;
        }
    }
}

// A paragraph's text as its entry in the contents shows it, and its pieces where it holds marks.
struct ShownText {
    QString text;
    std::vector<detail::EntryPiece> pieces;
    bool marked = false;  // a piece is a mark
    void add(const QString& more) {
        text += more;
        if (pieces.empty() || pieces.back().tag != QLatin1String("w:t"))
            pieces.push_back({QStringLiteral("w:t"), {}, {}});
        pieces.back().text += more;
    }
    void addMark(const QDomElement& e, QChar shown) {
        text += shown;
        detail::EntryPiece piece{e.tagName(), shown, {}};
        for (const char* name : {"w:font", "w:char"})
            if (e.hasAttribute(QLatin1String(name)))
                piece.attributes.emplace_back(QLatin1String(name),
                                              e.attribute(QLatin1String(name)));
        pieces.push_back(std::move(piece));
        marked = true;
    }
};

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

QString paragraphStyleOf(const QDomElement& paragraph) {
    return paragraph.firstChildElement(QStringLiteral("w:pPr"))
        .firstChildElement(QStringLiteral("w:pStyle"))
        .attribute(QStringLiteral("w:val"));
}

// The text of a paragraph as its entry in the contents shows it: its runs' texts, a tab or a
// line break as a space, field codes and deleted text left out, with the pieces of a text that
// holds marks, trimmed as the text is.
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
    std::erase_if(shown.pieces, [](const detail::EntryPiece& piece) {
        return piece.tag == QLatin1String("w:t") && piece.text.isEmpty();
    });
    shown.text = trimmed;
    return shown;
}

}  // namespace

int Document::headingLevel(const QDomElement& paragraph) const {
    const QDomElement pPr = paragraph.firstChildElement(QStringLiteral("w:pPr"));
    const QDomElement own = pPr.firstChildElement(QStringLiteral("w:outlineLvl"));
    if (!own.isNull()) return own.attribute(QStringLiteral("w:val")).toInt() + 1;
    return styleHeadingLevel(
        pPr.firstChildElement(QStringLiteral("w:pStyle")).attribute(QStringLiteral("w:val")));
}

namespace {

// Each paragraph style's own outline level (10: body text), and the style each is based on.
struct StyleLevels {
    std::map<QString, int> own;        // style id: level
    std::map<QString, QString> bases;  // style id: the id of the style it is based on
    // The level a style has, its own or the one it takes from the styles it is based on; 0 for
    // none. `own` stands in for the styles' own levels where given.
    template <class Own>
    int of(const QString& id, Own&& ownLevel) const {
        auto at = bases.find(id);
        for (int depth = 0; at != bases.end() && depth < 16; ++depth, at = bases.find(at->second))
            if (const int level = ownLevel(at->first); level > 0) return level;
        return 0;
    }
};

StyleLevels styleLevelsOf(const QDomDocument& styles) {
    StyleLevels levels;
    const QDomElement root = styles.documentElement();
    for (QDomElement st = root.firstChildElement(QStringLiteral("w:style")); !st.isNull();
         st = st.nextSiblingElement(QStringLiteral("w:style"))) {
        const QString id = st.attribute(QStringLiteral("w:styleId"));
        levels.bases[id] =
            st.firstChildElement(QStringLiteral("w:basedOn")).attribute(QStringLiteral("w:val"));
        const QDomElement level = st.firstChildElement(QStringLiteral("w:pPr"))
                                      .firstChildElement(QStringLiteral("w:outlineLvl"));
        if (!level.isNull())
            levels.own[id] =
                std::clamp(level.attribute(QStringLiteral("w:val")).toInt() + 1, 1, 10);
    }
    return levels;
}

}  // namespace

int Document::styleHeadingLevel(const QString& styleId) const {
    if (styleId.isEmpty()) return 0;
    if (!headingLevels_) {
        // A style's outline level, its own or that of the style it is based on, as a word
        // processor's update takes it.
        headingLevels_.emplace();
        const StyleLevels levels = styleLevelsOf(stylesXml_);
        const auto own = [&](const QString& id) {
            const auto found = levels.own.find(id);
            return found == levels.own.end() ? 0 : found->second;
        };
        for (const auto& [id, base] : levels.bases)
            if (const int level = levels.of(id, own); level > 0) (*headingLevels_)[id] = level;
    }
    const auto found = headingLevels_->find(styleId);
    return found == headingLevels_->end() ? 0 : found->second;
}

void Document::giveHeadingLevels(int upper, int lower, const QStringList& headingStyles) {
    if (failed()) return;
    std::map<QString, int> given;  // style id: level
    for (qsizetype i = 0; i < headingStyles.size() && upper + i <= lower; ++i) {
        const QString& name = headingStyles[i];
        if (name.isEmpty() || !hasStyle(name)) continue;
        const QString id = styleId(name);
        if (given.count(id) == 0) given[id] = upper + int(i);  // named twice: the first level
    }
    const StyleLevels before = styleLevelsOf(stylesXml_);
    const auto ownBefore = [&](const QString& id) {
        const auto found = before.own.find(id);
        return found == before.own.end() ? 0 : found->second;
    };
    // The levels given that the styles did not have of their own.
    std::map<QString, int> added;  // style id: level
    for (const auto& [id, level] : given)
        if (ownBefore(id) != level) added[id] = level;
    std::map<QString, int> levels = added;  // style id: the level to write
    // A style with no level of its own that would take one of those levels from a style it is
    // based on is body text: said in so many words, as word processors differ in whether a
    // level passes to the styles based on a style. One that takes the level the template gave
    // keeps it.
    for (const auto& [id, base] : before.bases) {
        if (given.count(id) == 1 || ownBefore(id) > 0) continue;
        auto at = before.bases.find(base);
        for (int depth = 0; at != before.bases.end() && depth < 16;
             ++depth, at = before.bases.find(at->second)) {
            if (added.count(at->first) == 1) {
                levels[id] = 10;
                break;
            }
            if (given.count(at->first) == 1 || ownBefore(at->first) > 0) break;
        }
    }
    const QDomElement root = stylesXml_.documentElement();
    for (QDomElement style = root.firstChildElement(QStringLiteral("w:style")); !style.isNull();
         style = style.nextSiblingElement(QStringLiteral("w:style"))) {
        const auto found = levels.find(style.attribute(QStringLiteral("w:styleId")));
        if (found == levels.end() ||
            style.attribute(QStringLiteral("w:type"), QStringLiteral("paragraph")) !=
                QLatin1String("paragraph"))
            continue;
        valueElement(childInOrder(style, QStringLiteral("w:pPr"), kStyleOrder), "w:outlineLvl",
                     QString::number(found->second - 1), kParagraphPropertyOrder);
    }
    headingLevels_.reset();
    listIndex_.reset();
}

void Document::writeBlocks(const QDomElement& container, QByteArray& out, BodyState& state) const {
    // Written as text first: a device would take every small piece on its own.
    QString text;
    const auto flush = [&] {
        out += text.toUtf8();
        text.clear();
    };
    for (QDomElement block = container.firstChildElement(); !block.isNull();
         block = block.nextSiblingElement()) {
        const bool paragraph = block.tagName() == QLatin1String("w:p");
        state.endsWithParagraph = paragraph;
        if (const auto field =
                paragraph ? std::find(contentsFields_.begin(), contentsFields_.end(), block)
                          : contentsFields_.end();
            field != contentsFields_.end()) {
            flush();
            state.contentsAt.emplace_back(out.size(), std::size_t(field - contentsFields_.begin()));
            continue;
        }
        if (!paragraph) {
            // A table or a content control may hold headings of its own.
            const QDomNodeList inside = block.elementsByTagName(QStringLiteral("w:p"));
            QDomElement marked;
            std::vector<std::pair<int, std::size_t>> fields;  // the paragraph's place, the field
            for (int i = 0; i < inside.size(); ++i) {
                const QDomElement p = inside.at(i).toElement();
                if (const auto field = std::find(contentsFields_.begin(), contentsFields_.end(), p);
                    field != contentsFields_.end()) {
                    fields.emplace_back(i, std::size_t(field - contentsFields_.begin()));
                    continue;
                }
                const QString number = listNumber(p, state);
                const int level = headingLevel(p);
                const QString style = paragraphStyleOf(p);
                if (!mayBeListed(level, style)) continue;
                ShownText heading = shownText(p);
                if (heading.text.isEmpty()) continue;
                if (marked.isNull()) marked = block.cloneNode(true).toElement();
                markHeading(marked.elementsByTagName(QStringLiteral("w:p")).at(i).toElement(),
                            Heading{level,
                                    style,
                                    std::move(heading.text),
                                    {},
                                    number,
                                    std::move(heading.pieces)},
                            state);
            }
            if (fields.empty()) {
                appendNode(text, marked.isNull() ? block : marked);
                continue;
            }
            // A contents in a content control: its place is marked, and found in the markup.
            if (marked.isNull()) marked = block.cloneNode(true).toElement();
            std::vector<QDomElement> places;
            const QDomNodeList copies = marked.elementsByTagName(QStringLiteral("w:p"));
            for (const auto& [at, field] : fields) places.push_back(copies.at(at).toElement());
            for (QDomElement place : places)
                place.parentNode().replaceChild(
                    marked.ownerDocument().createElement(QStringLiteral("tv_contents")), place);
            QString markup;
            appendNode(markup, marked);
            const QStringList around = markup.split(QStringLiteral("<tv_contents/>"));
            for (qsizetype k = 0; k < around.size(); ++k) {
                text += around[k];
                if (k + 1 == around.size()) break;
                flush();
                state.contentsAt.emplace_back(out.size(), fields[std::size_t(k)].second);
            }
            continue;
        }
        const QString number = listNumber(block, state);
        const int level = headingLevel(block);
        const QString style = paragraphStyleOf(block);
        ShownText heading = mayBeListed(level, style) ? shownText(block) : ShownText{};
        if (heading.text.isEmpty()) {
            appendNode(text, block);
            continue;
        }
        QDomElement marked = block.cloneNode(true).toElement();
        markHeading(
            marked,
            Heading{level, style, std::move(heading.text), {}, number, std::move(heading.pieces)},
            state);
        appendNode(text, marked);
    }
    flush();
}

namespace {

// Numbers in words, as a word processor writes them in English: "One", "First".
QString numberInWords(int n, bool ordinal) {
    static constexpr std::array<const char*, 20> kOnes{
        "zero",     "one",     "two",     "three",     "four",     "five",    "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static constexpr std::array<const char*, 10> kTens{
        "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    static constexpr std::array<std::pair<const char*, const char*>, 7> kOrdinal{
        {{"one", "first"},
         {"two", "second"},
         {"three", "third"},
         {"five", "fifth"},
         {"eight", "eighth"},
         {"nine", "ninth"},
         {"twelve", "twelfth"}}};
    std::function<QString(int)> words = [&](int v) -> QString {
        if (v < 20) return QLatin1String(kOnes[std::size_t(v)]);
        if (v < 100)
            return QLatin1String(kTens[std::size_t(v / 10)]) +
                   (v % 10 ? u'-' + words(v % 10) : QString());
        if (v < 1000)
            return words(v / 100) + QStringLiteral(" hundred") +
                   (v % 100 ? QStringLiteral(" ") + words(v % 100) : QString());
        return words(v / 1000) + QStringLiteral(" thousand") +
               (v % 1000 ? QStringLiteral(" ") + words(v % 1000) : QString());
    };
    QString text = words(n);
    if (ordinal) {
        const qsizetype from = std::max(text.lastIndexOf(u' '), text.lastIndexOf(u'-')) + 1;
        QString last = text.mid(from);
        const auto special = std::find_if(kOrdinal.begin(), kOrdinal.end(), [&](const auto& pair) {
            return last == QLatin1String(pair.first);
        });
        if (special != kOrdinal.end())
            last = QLatin1String(special->second);
        else if (last.endsWith(u'y'))
            last = last.chopped(1) + QStringLiteral("ieth");
        else
            last += QStringLiteral("th");
        text = text.left(from) + last;
    }
    text[0] = text[0].toUpper();
    return text;
}

// Each digit of a number as the digit of a script whose zero is `zero`.
QString digitsFrom(int n, char16_t zero) {
    QString text = QString::number(n);
    for (QChar& c : text) c = QChar(char16_t(zero + (c.unicode() - u'0')));
    return text;
}

// A number counted in CJK ideographs: 十一, 二十, 一百.
QString ideographCounting(int n) {
    static constexpr char16_t kDigits[] = u"〇一二三四五六七八九";
    if (n <= 0) return QString(QChar(kDigits[0]));
    QString text;
    const std::array<std::pair<int, char16_t>, 3> units{{{1000, u'千'}, {100, u'百'}, {10, u'十'}}};
    for (auto [value, unit] : units) {
        const int digit = n / value % 10;
        if (digit == 0) continue;
        // Ten to nineteen are written without the one.
        if (!(value == 10 && digit == 1 && n < 20)) text += QChar(kDigits[digit]);
        text += QChar(unit);
    }
    if (n % 10) text += QChar(kDigits[n % 10]);
    return n >= 10000 ? QString::number(n) : text;
}

// A number in Hebrew letters, by their values (gematria): א, י, יא, טו for fifteen.
QString hebrewNumber(int n) {
    static constexpr std::array<std::pair<int, char16_t>, 22> kLetters{
        {{400, u'ת'}, {300, u'ש'}, {200, u'ר'}, {100, u'ק'}, {90, u'צ'}, {80, u'פ'},
         {70, u'ע'},  {60, u'ס'},  {50, u'נ'},  {40, u'מ'},  {30, u'ל'}, {20, u'כ'},
         {10, u'י'},  {9, u'ט'},   {8, u'ח'},   {7, u'ז'},   {6, u'ו'},  {5, u'ה'},
         {4, u'ד'},   {3, u'ג'},   {2, u'ב'},   {1, u'א'}}};
    QString text;
    int rest = n;
    while (rest >= 400) {
        text += QChar(u'ת');
        rest -= 400;
    }
    // Fifteen and sixteen are written as nine and six, nine and seven.
    if (rest % 100 == 15 || rest % 100 == 16) {
        for (auto [value, letter] : kLetters)
            for (; rest - rest % 100 >= value && value >= 100; rest -= value) text += QChar(letter);
        text += QChar(u'ט');
        text += QChar(rest == 15 ? u'ו' : u'ז');
        return text;
    }
    for (auto [value, letter] : kLetters)
        for (; rest >= value; rest -= value) text += QChar(letter);
    return text;
}

// A list number in the format of its level, as a word processor shows it; nothing for a format
// this builder does not know, whose number is left to the update.
std::optional<QString> formattedNumber(int n, const QString& format) {
    if (format == QLatin1String("decimal") || format == QLatin1String("decimalHalfWidth"))
        return QString::number(n);
    if (format == QLatin1String("upperRoman") || format == QLatin1String("lowerRoman")) {
        static constexpr std::array<std::pair<int, const char*>, 13> kRoman{{{1000, "M"},
                                                                             {900, "CM"},
                                                                             {500, "D"},
                                                                             {400, "CD"},
                                                                             {100, "C"},
                                                                             {90, "XC"},
                                                                             {50, "L"},
                                                                             {40, "XL"},
                                                                             {10, "X"},
                                                                             {9, "IX"},
                                                                             {5, "V"},
                                                                             {4, "IV"},
                                                                             {1, "I"}}};
        QString roman;
        for (auto [value, digits] : kRoman)
            for (; n >= value; n -= value) roman += QLatin1String(digits);
        return format == QLatin1String("lowerRoman") ? roman.toLower() : roman;
    }
    if ((format == QLatin1String("upperLetter") || format == QLatin1String("lowerLetter")) &&
        n > 0) {
        // A, B ... Z, AA, BB ...
        const QChar letter(
            char16_t((format == QLatin1String("upperLetter") ? u'A' : u'a') + (n - 1) % 26));
        return QString((n - 1) / 26 + 1, letter);
    }
    if (format == QLatin1String("decimalZero")) return QString::number(n).rightJustified(2, u'0');
    if (format == QLatin1String("none") || format == QLatin1String("bullet")) return QString();
    if (format == QLatin1String("ordinal")) {
        const int tens = n % 100, ones = n % 10;
        const char* suffix = tens >= 11 && tens <= 13 ? "th"
                             : ones == 1              ? "st"
                             : ones == 2              ? "nd"
                             : ones == 3              ? "rd"
                                                      : "th";
        return QString::number(n) + QLatin1String(suffix);
    }
    if ((format == QLatin1String("cardinalText") || format == QLatin1String("ordinalText")) &&
        n > 0 && n < 1000000)
        return numberInWords(n, format == QLatin1String("ordinalText"));
    if (format == QLatin1String("decimalFullWidth") || format == QLatin1String("decimalFullWidth2"))
        return digitsFrom(n, u'０');
    // Enclosed numbers go up to twenty; past them the number stands as it is.
    const std::array<std::pair<const char*, char16_t>, 3> enclosed{
        {{"decimalEnclosedCircle", u'①'},
         {"decimalEnclosedFullstop", u'⒈'},
         {"decimalEnclosedParen", u'⑴'}}};
    for (auto [name, one] : enclosed)
        if (format == QLatin1String(name))
            return n >= 1 && n <= 20 ? QString(QChar(char16_t(one + n - 1))) : QString::number(n);
    if (format == QLatin1String("chineseCounting") || format == QLatin1String("japaneseCounting") ||
        format == QLatin1String("chineseCountingThousand"))
        return ideographCounting(n);
    if (format == QLatin1String("ideographDigital")) {
        static constexpr char16_t kDigits[] = u"〇一二三四五六七八九";
        QString text = QString::number(n);
        for (QChar& c : text) c = QChar(kDigits[c.unicode() - u'0']);
        return text;
    }
    if (format == QLatin1String("hebrew1") && n > 0) return hebrewNumber(n);
    return std::nullopt;
}

int valueOf(const QDomElement& parent, const char* tag, int otherwise) {
    const QDomElement e = parent.firstChildElement(QLatin1String(tag));
    bool ok = false;
    const int value = e.attribute(QStringLiteral("w:val")).toInt(&ok);
    return ok ? value : otherwise;
}

}  // namespace

const Document::ListIndex& Document::listIndex() const {
    if (listIndex_) return *listIndex_;
    ListIndex& index = listIndex_.emplace();
    const auto levelOf = [](const QDomElement& lvl) {
        const QDomElement legal = lvl.firstChildElement(QStringLiteral("w:isLgl"));
        return ListFormat{
            valueOf(lvl, "w:start", 1),
            lvl.firstChildElement(QStringLiteral("w:numFmt"))
                .attribute(QStringLiteral("w:val"), QStringLiteral("decimal")),
            lvl.firstChildElement(QStringLiteral("w:lvlText")).attribute(QStringLiteral("w:val")),
            !legal.isNull() && isOn(legal)};
    };
    std::map<QString, std::array<ListFormat, 9>> abstractLevels;  // by abstract id
    std::map<QString, QString> styleLinks;      // abstract id: the numbering style it takes
    std::map<QString, QDomElement> numberings;  // by numbering id
    const QDomElement root = numberingXml_.documentElement();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("w:abstractNum")) {
            const QString id = e.attribute(QStringLiteral("w:abstractNumId"));
            auto& levels = abstractLevels[id];
            for (QDomElement lvl = e.firstChildElement(QStringLiteral("w:lvl")); !lvl.isNull();
                 lvl = lvl.nextSiblingElement(QStringLiteral("w:lvl"))) {
                const int at = lvl.attribute(QStringLiteral("w:ilvl")).toInt();
                if (at >= 0 && at <= 8) levels[std::size_t(at)] = levelOf(lvl);
            }
            styleLinks[id] = e.firstChildElement(QStringLiteral("w:numStyleLink"))
                                 .attribute(QStringLiteral("w:val"));
        } else if (e.tagName() == QLatin1String("w:num")) {
            numberings[e.attribute(QStringLiteral("w:numId"))] = e;
        }
    }
    // A style's numbering, its own or that of the style it is based on.
    std::map<QString, std::pair<QDomElement, QString>> styles;  // id: numbering, base
    const QDomElement styleRoot = stylesXml_.documentElement();
    for (QDomElement st = styleRoot.firstChildElement(QStringLiteral("w:style")); !st.isNull();
         st = st.nextSiblingElement(QStringLiteral("w:style")))
        styles[st.attribute(QStringLiteral("w:styleId"))] = {
            st.firstChildElement(QStringLiteral("w:pPr"))
                .firstChildElement(QStringLiteral("w:numPr")),
            st.firstChildElement(QStringLiteral("w:basedOn")).attribute(QStringLiteral("w:val"))};
    for (const auto& [id, entry] : styles) {
        auto at = styles.find(id);
        for (int depth = 0; at != styles.end() && depth < 16;
             ++depth, at = styles.find(at->second.second)) {
            const QDomElement numPr = at->second.first;
            if (numPr.isNull()) continue;
            index.styleNumbering[id] = {valueOf(numPr, "w:numId", 0), valueOf(numPr, "w:ilvl", 0)};
            break;
        }
    }
    const auto abstractOf = [&](const QString& numberingId) {
        const auto found = numberings.find(numberingId);
        return found == numberings.end()
                   ? QString()
                   : found->second.firstChildElement(QStringLiteral("w:abstractNumId"))
                         .attribute(QStringLiteral("w:val"));
    };
    for (const auto& [id, num] : numberings) {
        // A list reached through a numbering style takes the levels of the style's numbering.
        QString abstract = abstractOf(id);
        for (int depth = 0; depth < 4; ++depth) {
            const QString link = styleLinks[abstract];
            const auto style = index.styleNumbering.find(link);
            if (link.isEmpty() || style == index.styleNumbering.end()) break;
            abstract = abstractOf(QString::number(style->second.first));
        }
        const auto levels = abstractLevels.find(abstract);
        if (levels == abstractLevels.end()) continue;
        Numbering& numbering = index.numberings[id];
        numbering.list = abstract;
        numbering.levels = levels->second;
        // A numbering may override a level, its format or its start: its paragraphs count on
        // the list of the abstract numbering, at an overridden start counted again from there.
        for (QDomElement o = num.firstChildElement(QStringLiteral("w:lvlOverride")); !o.isNull();
             o = o.nextSiblingElement(QStringLiteral("w:lvlOverride"))) {
            const int at = o.attribute(QStringLiteral("w:ilvl")).toInt();
            if (at < 0 || at > 8) continue;
            ListFormat& format = numbering.levels[std::size_t(at)];
            const QDomElement lvl = o.firstChildElement(QStringLiteral("w:lvl"));
            if (!lvl.isNull()) format = levelOf(lvl);
            const int start = valueOf(o, "w:startOverride", -1);
            if (start >= 0) {
                format.start = start;
                numbering.restarts[std::size_t(at)] = true;
            }
        }
    }
    return *listIndex_;
}

QString Document::listNumber(int numberingId, int level, const QString& styleId,
                             BodyState& state) const {
    if (numberingXml_.isNull()) return {};
    const ListIndex& index = listIndex();
    if (numberingId == 0 && !styleId.isEmpty())
        if (const auto own = index.styleNumbering.find(styleId); own != index.styleNumbering.end())
            std::tie(numberingId, level) = own->second;
    if (numberingId <= 0 || level < 0 || level > 8) return {};
    const auto numbering = index.numberings.find(QString::number(numberingId));
    if (numbering == index.numberings.end()) return {};
    std::array<int, 9>& counts = state.listCounts[numbering->second.list];
    const std::array<ListFormat, 9>& lvl = numbering->second.levels;
    const std::size_t at = std::size_t(level);
    const bool restart =
        numbering->second.restarts[at] && state.restarted.emplace(numberingId, level).second;
    counts[at] = counts[at] == 0 || restart ? lvl[at].start : counts[at] + 1;
    for (std::size_t deeper = at + 1; deeper < counts.size(); ++deeper) counts[deeper] = 0;
    QString text = lvl[std::size_t(level)].text;
    const bool legal = lvl[std::size_t(level)].legal;
    for (int k = 9; k >= 1; --k) {
        const QString mark = QStringLiteral("%") + QString::number(k);
        if (!text.contains(mark)) continue;
        const std::size_t at = std::size_t(k - 1);
        const int n = counts[at] == 0 ? lvl[at].start : counts[at];
        // A level in legal form shows every level of its text as a decimal number.
        const std::optional<QString> shown =
            formattedNumber(n, legal ? QStringLiteral("decimal") : lvl[at].format);
        if (!shown) return {};
        text.replace(mark, *shown);
    }
    return text.trimmed();
}

QString Document::listNumber(const QDomElement& paragraph, BodyState& state) const {
    if (numberingXml_.isNull()) return {};
    const QDomElement pPr = paragraph.firstChildElement(QStringLiteral("w:pPr"));
    const QDomElement numPr = pPr.firstChildElement(QStringLiteral("w:numPr"));
    const QString styleId =
        pPr.firstChildElement(QStringLiteral("w:pStyle")).attribute(QStringLiteral("w:val"));
    if (numPr.isNull()) return listNumber(0, 0, styleId, state);
    const int id = valueOf(numPr, "w:numId", -1);
    if (id == 0) return {};  // numbering taken off
    return listNumber(std::max(id, 0), valueOf(numPr, "w:ilvl", 0), styleId, state);
}

namespace {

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
        if (contentsSwitches(code, separator)) {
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

}  // namespace

void Document::takeContentsFields(const std::vector<QDomElement>& blocks) {
    // The field's paragraphs stand together in the body, in a content control or in a table's
    // cell; one in a text box is left as it is.
    std::vector<QDomElement> containers{body_->container_};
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
    for (QDomElement container : containers) {
        for (QDomElement first = container.firstChildElement(); !first.isNull();
             first = first.nextSiblingElement()) {
            if (first.tagName() != QLatin1String("w:p")) continue;
            if (!first.firstChildElement(QStringLiteral("w:fldSimple")).isNull())
                spreadSimpleContents(first, listSeparator.at(0));
            const auto [start, code] = contentsStart(first);
            if (start.isEmpty()) continue;
            // A contents the builder cannot fill stays as the template has it, for the update.
            const std::optional<ContentsSwitches> switches =
                contentsSwitches(code, listSeparator.at(0));
            if (!switches) {
                hasTableOfContents_ = true;
                continue;
            }
            // The field's end: the first end that closes it, past the entries' own fields.
            int depth = 0;
            QDomElement last, endRun;
            bool begun = false;
            for (QDomElement p = first; !p.isNull() && endRun.isNull();
                 p = p.nextSiblingElement()) {
                if (p.tagName() != QLatin1String("w:p")) break;
                for (QDomElement e = p.firstChildElement(); !e.isNull() && endRun.isNull();
                     e = e.nextSiblingElement()) {
                    if (p == first && e == start.first()) begun = true;
                    if (!begun) continue;
                    for (const QDomElement& c : fieldCharsIn(e)) {
                        const QString type = c.attribute(QStringLiteral("w:fldCharType"));
                        if (type == QLatin1String("begin")) ++depth;
                        if (type == QLatin1String("end") && --depth == 0) {
                            if (e.tagName() == QLatin1String("w:r")) endRun = e;
                            last = p;
                            break;
                        }
                    }
                }
            }
            if (endRun.isNull()) continue;  // a field whose end lies elsewhere stays as it is
            for (const auto& [name, level] : switches->styles)
                if (const QString id = styleId(name); !id.isEmpty()) contentsStyles_.insert(id);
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
            for (QDomElement e = endRun.nextSiblingElement(); !e.isNull();
                 e = e.nextSiblingElement())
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
            contentsFields_.push_back(field);
            hasTableOfContents_ = true;
            first = field;
        }
    }
}

void Document::markHeading(QDomElement paragraph, Heading heading, BodyState& state) const {
    // A heading carries a bookmark that the contents' page number refers to. Its id and name
    // stay clear of the bookmarks that content taken from a template may hold; the leading
    // underscore keeps it out of a word processor's list of bookmarks.
    const QString id = QString::number(kFirstBookmarkId + ++state.bookmarks);
    const QString bookmark = QStringLiteral("_TocTv") + id;
    heading.bookmark = bookmark;
    state.headings.push_back(std::move(heading));
    QDomElement start = paragraph.ownerDocument().createElement(QStringLiteral("w:bookmarkStart"));
    start.setAttribute(QStringLiteral("w:id"), id);
    start.setAttribute(QStringLiteral("w:name"), bookmark);
    const QDomElement pPr = paragraph.firstChildElement(QStringLiteral("w:pPr"));
    if (pPr.isNull())
        paragraph.insertBefore(start, paragraph.firstChild());
    else
        paragraph.insertAfter(start, pPr);
    appendElement(paragraph, QStringLiteral("w:bookmarkEnd"))
        .setAttribute(QStringLiteral("w:id"), id);
}

QByteArray Document::tableOfContents(const QDomElement& field,
                                     const std::vector<Heading>& headings) const {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    const QDomElement pPr = field.firstChildElement(QStringLiteral("w:pPr"));
    // The field's start (begin, code, separate) and its end, as the paragraph holds them, and
    // the text beside them.
    QList<QDomElement> start, end;
    const QDomElement before = field.firstChildElement(QStringLiteral("tv_before"));
    const QDomElement after = field.firstChildElement(QStringLiteral("tv_after"));
    bool separated = false;
    for (QDomElement run = field.firstChildElement(QStringLiteral("w:r")); !run.isNull();
         run = run.nextSiblingElement(QStringLiteral("w:r"))) {
        const QString type = run.firstChildElement(QStringLiteral("w:fldChar"))
                                 .attribute(QStringLiteral("w:fldCharType"));
        (separated ? end : start).append(run);
        if (type == QLatin1String("separate")) separated = true;
    }
    // Only the headings of the levels the field asks for (\o "1-3") are listed, and the
    // paragraphs of the styles it names (\t), at the levels it gives them.
    QString code;
    for (const QDomElement& r : start)
        code += r.firstChildElement(QStringLiteral("w:instrText")).text();
    const ContentsSwitches switches =
        contentsSwitches(code, listSeparator.at(0)).value_or(ContentsSwitches{});
    std::map<QString, int> styleLevels;  // style id: level
    for (const auto& [name, level] : switches.styles)
        if (const QString id = styleId(name); !id.isEmpty()) styleLevels.emplace(id, level);
    std::vector<std::pair<const Heading*, int>> listed;  // with its level in the contents
    for (const Heading& heading : headings) {
        if (const auto byStyle = styleLevels.find(heading.styleId); byStyle != styleLevels.end())
            listed.emplace_back(&heading, byStyle->second);
        else if (heading.level >= switches.upper && heading.level <= switches.lower)
            listed.emplace_back(&heading, heading.level);
    }
    const auto writeChildrenOf = [&](const QDomElement& holder) {
        for (QDomElement e = holder.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            writeNode(xml, e);
    };
    if (listed.empty()) {
        xml.writeStartElement(QStringLiteral("w:p"));
        if (!pPr.isNull()) writeNode(xml, pPr);
        writeChildrenOf(before);
        for (const QDomElement& r : start) writeNode(xml, r);
        for (const QDomElement& r : end) writeNode(xml, r);
        writeChildrenOf(after);
        xml.writeEndElement();
        return out;
    }
    const QString firstStyle =
        pPr.firstChildElement(QStringLiteral("w:pStyle")).attribute(QStringLiteral("w:val"));
    auto entryStyle = [&](int level) {
        const QString name = QStringLiteral("toc %1").arg(level);
        return level > 1 && hasStyle(name) ? styleId(name) : firstStyle;
    };
    auto run = [&](const std::function<void()>& content) {
        xml.writeStartElement(QStringLiteral("w:r"));
        content();
        xml.writeEndElement();
    };
    auto fieldChar = [&](const char* type) {
        run([&] {
            xml.writeEmptyElement(QStringLiteral("w:fldChar"));
            xml.writeAttribute(QStringLiteral("w:fldCharType"), QLatin1String(type));
        });
    };
    auto paragraphStart = [&](const QString& style) {
        xml.writeStartElement(QStringLiteral("w:p"));
        xml.writeStartElement(QStringLiteral("w:pPr"));
        if (!style.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("w:pStyle"));
            xml.writeAttribute(QStringLiteral("w:val"), style);
        }
        // The page number stands at the right margin, dots leading to it.
        xml.writeStartElement(QStringLiteral("w:tabs"));
        xml.writeEmptyElement(QStringLiteral("w:tab"));
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("right"));
        xml.writeAttribute(QStringLiteral("w:leader"), QStringLiteral("dot"));
        xml.writeAttribute(QStringLiteral("w:pos"), twips(page.bodyWidthPt()));
        xml.writeEndElement();
        xml.writeEndElement();
    };
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Heading& heading = *listed[i].first;
        paragraphStart(entryStyle(listed[i].second));
        if (i == 0) {
            writeChildrenOf(before);
            for (const QDomElement& r : start) writeNode(xml, r);
        }
        xml.writeStartElement(QStringLiteral("w:hyperlink"));
        xml.writeAttribute(QStringLiteral("w:anchor"), heading.bookmark);
        xml.writeAttribute(QStringLiteral("w:history"), QStringLiteral("1"));
        run([&] {
            // The heading's number goes ahead of it, as the update writes it; its marks stay
            // what they are.
            const auto textPiece = [&](const QString& text) {
                xml.writeStartElement(QStringLiteral("w:t"));
                xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                xml.writeCharacters(xmlSafe(text));
                xml.writeEndElement();
            };
            if (heading.pieces.empty()) {
                textPiece(heading.number.isEmpty() ? heading.text
                                                   : heading.number + u' ' + heading.text);
                return;
            }
            if (!heading.number.isEmpty()) textPiece(heading.number + u' ');
            for (const detail::EntryPiece& piece : heading.pieces) {
                if (piece.tag == QLatin1String("w:t")) {
                    textPiece(piece.text);
                    continue;
                }
                xml.writeEmptyElement(piece.tag);
                for (const auto& [name, value] : piece.attributes) xml.writeAttribute(name, value);
            }
        });
        run([&] { xml.writeEmptyElement(QStringLiteral("w:tab")); });
        fieldChar("begin");
        run([&] {
            xml.writeStartElement(QStringLiteral("w:instrText"));
            xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            xml.writeCharacters(QStringLiteral(" PAGEREF %1 \\h ").arg(heading.bookmark));
            xml.writeEndElement();
        });
        fieldChar("separate");
        fieldChar("end");
        xml.writeEndElement();  // hyperlink
        xml.writeEndElement();  // p
    }
    paragraphStart(firstStyle);
    for (const QDomElement& r : end) writeNode(xml, r);
    writeChildrenOf(after);
    xml.writeEndElement();
    return out;
}

void Document::WrittenBody::append(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    // Each new piece is twice as large as the one before, up to a limit: a small body takes
    // little memory, a large one few pieces.
    constexpr qsizetype kFirstPiece = 64 * 1024, kLargestPiece = 8 * 1024 * 1024;
    if (pieces_.empty() || pieces_.back().capacity() - pieces_.back().size() < bytes.size()) {
        const qsizetype room =
            pieces_.empty() ? kFirstPiece : std::min(pieces_.back().capacity() * 2, kLargestPiece);
        pieces_.emplace_back().reserve(std::max(room, bytes.size()));
    }
    pieces_.back().append(bytes);
    size_ += bytes.size();
}

void Document::WrittenBody::viewsOf(qsizetype from, qsizetype to,
                                    std::vector<QByteArrayView>& views) const {
    qsizetype start = 0;  // of the piece in the whole
    for (const QByteArray& piece : pieces_) {
        const qsizetype first = std::max(from - start, qsizetype(0));
        const qsizetype last = std::min(to - start, piece.size());
        if (first < last) views.push_back(QByteArrayView(piece).sliced(first, last - first));
        start += piece.size();
    }
}

std::vector<QByteArrayView> Document::DocumentPieces::views(const WrittenBody& written) const {
    // The contents stand in the blocks written out or in the rest, taken as one run.
    const QByteArrayView more(rest);
    std::vector<QByteArrayView> views{head};
    const auto run = [&](qsizetype from, qsizetype to) {
        written.viewsOf(std::min(from, written.size()), std::min(to, written.size()), views);
        const qsizetype restFrom = std::max<qsizetype>(0, from - written.size());
        const qsizetype restTo = std::max<qsizetype>(0, to - written.size());
        if (restFrom < restTo) views.push_back(more.sliced(restFrom, restTo - restFrom));
    };
    qsizetype from = 0;
    for (const auto& [at, contents] : this->contents) {
        run(from, at);
        views.push_back(contents);
        from = at;
    }
    run(from, written.size() + rest.size());
    views.push_back(tail);
    return views;
}

std::optional<PackageParts> Document::packageParts(DocumentPieces& pieces, QString* reason) const {
    PackageParts parts;
    // The headers and footers that hold anything, each with its part and the pages it is for.
    struct Margin {
        const Story* story;
        const FixedPart* part;
        const char* reference;
        const char* pages;
    };
    std::vector<Margin> margins;
    for (auto [stories, fixedParts, reference] :
         {std::tuple{&headers_, &kHeaderParts, "w:headerReference"},
          std::tuple{&footers_, &kFooterParts, "w:footerReference"}})
        for (std::size_t kind = 0; kind < stories->size(); ++kind)
            if (!(*stories)[kind]->isEmpty())
                margins.push_back(Margin{(*stories)[kind].get(), &(*fixedParts)[kind], reference,
                                         kPageKindNames[kind]});
    const bool withNumbering =
        !numberingXml_.isNull() && numberingXml_.documentElement().hasChildNodes();

    // The blocks still in the tree are written as the others were, to a copy of the state, after
    // the blocks written out, which are not copied.
    BodyState state = bodyState_;
    QByteArray blocks;
    const std::size_t contentsWritten = state.contentsAt.size();
    writeBlocks(body_->container_, blocks, state);
    for (std::size_t i = contentsWritten; i < state.contentsAt.size(); ++i)
        state.contentsAt[i].first += bodyWritten_.size();
    QString pending;
    writePending(pending, state);
    blocks += pending.toUtf8();
    for (const auto& [at, field] : state.contentsAt)
        pieces.contents.emplace_back(at, tableOfContents(contentsFields_[field], state.headings));
    // The body ends with the section's page set-up, after a paragraph: Word wants one last.
    if (!state.endsWithParagraph) blocks += "<w:p/>";
    QDomDocument section;
    QDomElement sectPr =
        section.appendChild(section.createElement(QStringLiteral("w:sectPr"))).toElement();
    for (const Margin& margin : margins) {
        QDomElement e = appendElement(sectPr, margin.reference);
        e.setAttribute(QStringLiteral("w:type"), QLatin1String(margin.pages));
        e.setAttribute(QStringLiteral("r:id"), margin.part->relationshipId);
    }
    QDomElement size = appendElement(sectPr, QStringLiteral("w:pgSz"));
    size.setAttribute(QStringLiteral("w:w"), twips(page.widthPt));
    size.setAttribute(QStringLiteral("w:h"), twips(page.heightPt));
    if (page.landscape) size.setAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
    QDomElement pageMargins = appendElement(sectPr, QStringLiteral("w:pgMar"));
    for (auto [attribute, points] :
         {std::pair{"w:top", page.topPt}, std::pair{"w:right", page.rightPt},
          std::pair{"w:bottom", page.bottomPt}, std::pair{"w:left", page.leftPt},
          std::pair{"w:header", page.headerPt}, std::pair{"w:footer", page.footerPt},
          std::pair{"w:gutter", 0.0}})
        pageMargins.setAttribute(attribute, twips(points));
    if (differentFirstPage) appendElement(sectPr, QStringLiteral("w:titlePg"));
    QString sectionMarkup;
    appendNode(sectionMarkup, sectPr);
    blocks += sectionMarkup.toUtf8();
    // The root and its declarations, then the body around the blocks.
    QDomDocument shell = documentXml_.cloneNode(false).toDocument();
    QDomElement root = documentXml_.documentElement().cloneNode(false).toElement();
    shell.appendChild(root);
    appendElement(root, QStringLiteral("w:body"))
        .appendChild(shell.createTextNode(QStringLiteral("@")));
    const QByteArray frame = serialize(shell);
    const qsizetype at = frame.indexOf("@</w:body>");
    pieces.head = frame.left(at);
    pieces.rest = std::move(blocks);
    pieces.tail = frame.mid(at + 1);
    parts[QStringLiteral("word/styles.xml")] = serialize(stylesXml_);
    for (const Margin& margin : margins) {
        const QString name = QStringLiteral("word/") + QLatin1String(margin.part->name);
        parts[name] = margin.story->serialized();
        if (!margin.story->relationships_.empty())
            parts[relationshipsPartOf(name)] = relationshipsPart({}, margin.story->relationships_);
    }
    for (const Image& image : images_) parts[QStringLiteral("word/") + image.partName] = image.data;
    for (const auto& [name, part] : carried_) {
        parts[name] = part.data;
        if (!part.relationships.empty())
            parts[relationshipsPartOf(name)] = relationshipsPart({}, part.relationships);
    }

    parts[QStringLiteral("word/settings.xml")] = streamPart([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("w:settings"));
        xml.writeAttribute(QStringLiteral("xmlns:w"), kWordNamespace);
        const QDomElement carried = templateSettings_.documentElement();
        for (const QDomNode& declaration : inWritingOrder(carried.attributes()))
            if (declaration.nodeName() != QLatin1String("xmlns:w"))
                xml.writeAttribute(declaration.nodeName(), declaration.nodeValue());
        for (const char* tag : kSettingsOrder) {
            const QLatin1StringView name(tag);
            if (name == QLatin1String("w:defaultTabStop")) {
                xml.writeEmptyElement(name);
                xml.writeAttribute(QStringLiteral("w:val"), twips(defaultTabStopPt));
            } else if (name == QLatin1String("w:evenAndOddHeaders")) {
                if (differentOddEven) xml.writeEmptyElement(name);
            } else if (name == QLatin1String("w:updateFields")) {
                if (hasTableOfContents_) {
                    xml.writeEmptyElement(name);
                    xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("true"));
                }
            } else if (name == QLatin1String("w:listSeparator")) {
                // The separator the fields' lists were written with, whatever the reader's
                // locale.
                xml.writeEmptyElement(name);
                xml.writeAttribute(QStringLiteral("w:val"), listSeparator);
            } else if (const QDomElement setting = carried.firstChildElement(name);
                       !setting.isNull()) {
                writeNode(xml, setting);
            }
        }
        xml.writeEndElement();
    });

    if (withNumbering) parts[QStringLiteral("word/numbering.xml")] = serialize(numberingXml_);

    std::vector<const FixedPart*> fixed{&kStylesPart, &kSettingsPart};
    if (withNumbering) fixed.push_back(&kNumberingPart);
    for (const Margin& margin : margins) fixed.push_back(margin.part);

    std::vector<detail::Relationship> relationships;
    for (const FixedPart* part : fixed)
        relationships.push_back({QLatin1String(part->relationshipId),
                                 QLatin1String(kRelTypes) + QLatin1String(part->relationshipType),
                                 QLatin1String(part->name)});
    for (const Image& image : images_)
        relationships.push_back({image.relationshipId,
                                 QLatin1String(kRelTypes) + QStringLiteral("image"),
                                 image.partName});
    parts[QStringLiteral("word/_rels/document.xml.rels")] =
        relationshipsPart(relationships, body_->relationships_);
    parts[QStringLiteral("_rels/.rels")] = streamPart([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("Relationships"));
        xml.writeDefaultNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
        writeRelationship(xml, QStringLiteral("rId1"),
                          QLatin1String(kRelTypes) + QStringLiteral("officeDocument"),
                          QStringLiteral("word/document.xml"));
        xml.writeEndElement();
    });
    parts[QStringLiteral("[Content_Types].xml")] = streamPart([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("Types"));
        xml.writeDefaultNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        auto byExtension = [&](const QString& extension, const QString& type) {
            xml.writeEmptyElement(QStringLiteral("Default"));
            xml.writeAttribute(QStringLiteral("Extension"), extension);
            xml.writeAttribute(QStringLiteral("ContentType"), type);
        };
        byExtension(QStringLiteral("rels"),
                    QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        byExtension(QStringLiteral("xml"), QStringLiteral("application/xml"));
        for (const ImageType& type : kImageTypes) {
            const QString suffix = QStringLiteral(".") + QLatin1String(type.extension);
            if (std::any_of(images_.begin(), images_.end(),
                            [&](const Image& image) { return image.partName.endsWith(suffix); }))
                byExtension(QLatin1String(type.extension), QLatin1String(type.contentType));
        }
        auto byName = [&](const QString& name, const QString& type) {
            xml.writeEmptyElement(QStringLiteral("Override"));
            xml.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/word/") + name);
            xml.writeAttribute(QStringLiteral("ContentType"), QLatin1String(kMainTypes) + type);
        };
        byName(QStringLiteral("document.xml"), QStringLiteral("document.main+xml"));
        for (const FixedPart* part : fixed) byName(part->name, part->contentType);
        for (const auto& [name, part] : carried_) {
            xml.writeEmptyElement(QStringLiteral("Override"));
            xml.writeAttribute(QStringLiteral("PartName"), u'/' + name);
            xml.writeAttribute(QStringLiteral("ContentType"), part.contentType);
        }
        xml.writeEndElement();
    });
    // A document whose parts do not parse is never saved as a whole one. What the builder
    // writes parses as it is written, and so does a template's markup, checked when it was
    // read, as long as its prefixes stay. Where they were renamed, the parts that hold it are
    // parsed: the body's blocks and the parts carried over when they were taken, the rest
    // (styles, settings, numbering, headers and footers, the body's root) here.
    if (!renamedTemplateMarkup_) return parts;
    for (const auto& [name, data] : parts) {
        if (!isXmlPart(name) || name.endsWith(QLatin1String(".rels")) ||
            carried_.count(name) == 1 || name == QLatin1String("[Content_Types].xml"))
            continue;
        if (const QString why = parseFailure({QByteArrayView(data)}); !why.isEmpty()) {
            *reason = QStringLiteral("part %1 is not well formed (%2)").arg(name, why);
            return std::nullopt;
        }
    }
    if (const QString why = parseFailure({pieces.head, pieces.tail}); !why.isEmpty()) {
        *reason = QStringLiteral("part word/document.xml is not well formed (%1)").arg(why);
        return std::nullopt;
    }
    return parts;
}

PackageParts Document::parts(QString* error) const {
    DocumentPieces pieces;
    QString reason = failure_;
    std::optional<PackageParts> made;
    if (reason.isEmpty()) made = packageParts(pieces, &reason);
    if (!made) {
        if (error) *error = reason;
        return {};
    }
    PackageParts& parts = *made;
    const std::vector<QByteArrayView> views = pieces.views(bodyWritten_);
    QByteArray& xml = parts[QStringLiteral("word/document.xml")];
    qsizetype size = 0;
    for (const QByteArrayView view : views) size += view.size();
    xml.reserve(size);
    for (const QByteArrayView view : views) xml += view;
    return std::move(parts);
}

bool Document::save(const QString& path, QString* error) const {
    // The document's own part goes into the package in its pieces: a large body is never copied.
    DocumentPieces pieces;
    // A failed document, or a picture that could not be made, leaves the earlier file alone.
    QString reason = failure_;
    std::optional<PackageParts> parts;
    if (reason.isEmpty()) parts = packageParts(pieces, &reason);
    if (!parts) {
        if (error) *error = QStringLiteral("%1 cannot be written: %2").arg(path, reason);
        return false;
    }
    PackagePieces package;
    for (const auto& [name, data] : *parts) package[name] = {QByteArrayView(data)};
    package[QStringLiteral("word/document.xml")] = pieces.views(bodyWritten_);
    return writePackage(path, package, error);
}

}  // namespace tvdocx
