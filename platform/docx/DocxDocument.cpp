/*
 * Assembles a word-processing package from QDom trees: a styles part, a numbering part, one header
 * and one footer story for each page kind, and a body story whose blocks are turned into bytes as
 * they pile up. Styles, heading levels and list numbering are looked up through indexes built on
 * first use and dropped whenever the trees they read change. Templates may supply styles and
 * content, and field codes in the markup may be swapped for values. At a save, the blocks still in
 * the tree are written to a copy of the body state, the contents fields are filled from the
 * headings gathered, and the document part is handed over as views over the written pieces. Once
 * fail() records a failure, the methods that test failed() return early, and parts and save
 * refuse.
 */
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
#include "ListNumbering.h"
#include "PngImage.h"
#include "TableOfContents.h"
#include "TemplateContent.h"
#include "TemplatePrefixes.h"
#include "XmlText.h"

namespace tvdocx {

using namespace detail;

namespace {

// Adds four heading levels, three contents levels and the table grid style. Each goes through
// setStyle, so a style of that name that is already present is updated rather than added a second
// time.
void addUsualStyles(Document& document) {
    for (int level = 1; level <= 4; ++level)
        document.setStyle(*usualStyle(QStringLiteral("heading %1").arg(level)));
    for (int level = 1; level <= 3; ++level)
        document.setStyle(*usualStyle(QStringLiteral("toc %1").arg(level)));
    document.setStyle(*usualStyle(QStringLiteral("Table Grid")));
}

}  // namespace

// Delegates building the parts to the constructor without styles, then gives this document a
// styles tree of its own.
Document::Document() : Document(WithoutStyles{}) {
    // Every document starts with the same styles: they are made once, and copied.
    static const QDomDocument prototype = [] {
        // Built without styles, so making the prototype does not re-enter this constructor or its
        // static initialisation.
        Document first(WithoutStyles{});
        first.addDefaultStyles();
        return first.stylesXml_;
    }();
    // Copies of QDom objects share their nodes, so a deep clone keeps each document's style edits
    // away from the prototype and from every other document.
    stylesXml_ = prototype.cloneNode(true).toDocument();
}

// The body story's container is the w:body element under the w:document root. Each header kind and
// footer kind gets a tree of its own, rooted at w:hdr or w:ftr.
Document::Document(WithoutStyles) : lastProperties_(std::make_unique<detail::LastProperties>()) {
    body_.reset(new Story(this, appendElement(newRoot(documentXml_, QStringLiteral("w:document")),
                                              QStringLiteral("w:body"))));
    for (std::size_t kind = 0; kind < headers_.size(); ++kind) {
        headers_[kind].reset(new Story(this, newRoot(headerXml_[kind], QStringLiteral("w:hdr"))));
        footers_[kind].reset(new Story(this, newRoot(footerXml_[kind], QStringLiteral("w:ftr"))));
    }
}

// Writes the document defaults with a Times New Roman run format and a paragraph style "Normal"
// marked as the default, then the usual styles.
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

// Builds the name index on first use and answers from it; a name the part lacks gives a null
// element.
QDomElement Document::styleElement(const QString& name) const {
    // Every paragraph names its style: the names are looked up in an index, made again after
    // the styles change.
    if (!styleIndex_) {
        styleIndex_.emplace();
        const QDomElement root = stylesXml_.documentElement();
        // The walk runs from the last style to the first, and each write overwrites the one
        // before. So when two names match after case folding, the style earlier in the part wins:
        // "Heading 1" and "heading 1" share one key.
        for (QDomElement s = root.lastChildElement(QStringLiteral("w:style")); !s.isNull();
             s = s.previousSiblingElement(QStringLiteral("w:style")))
            styleIndex_->byName[s.firstChildElement(QStringLiteral("w:name"))
                                    .attribute(QStringLiteral("w:val"))
                                    .toCaseFolded()] = s;
    }
    // Matching ignores case, as the index does: "TOC 1" finds "toc 1".
    const auto found = styleIndex_->byName.find(name.toCaseFolded());
    return found == styleIndex_->byName.end() ? QDomElement() : found->second;
}

bool Document::hasStyle(const QString& name) const { return !styleElement(name).isNull(); }

// The id cache is keyed by the name exactly as it was asked for, without case folding, so "Normal"
// and "normal" take one entry each. A name with no style is not cached and is looked up again on
// every call.
QString Document::styleId(const QString& name) const {
    // The same few names come with every paragraph: their ids are kept as they were asked for.
    if (styleIndex_)
        if (const auto known = styleIndex_->ids.constFind(name); known != styleIndex_->ids.cend())
            return *known;
    const QDomElement style = styleElement(name);
    if (style.isNull()) return {};
    const QString id = style.attribute(QStringLiteral("w:styleId"));
    // By this point styleElement has built the index, so it exists to take the id.
    styleIndex_->ids.insert(name, id);
    return id;
}

// Copies the recorded failure into error, when one is given, so a caller refused because of an
// earlier failure still gets its reason.
bool Document::refusedForFailure(QString* error) const {
    if (!failed()) return false;
    if (error) *error = failure_;
    return true;
}

// A style that exists but has an empty id passes; only a name with no style fails the document.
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
    // Duplicate names stay in the list, and a style without a w:name gives an empty string.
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

// The enum's value indexes kTypeNames, so the enum must keep the order paragraph, character,
// table, numbering. The type attribute must match exactly.
QStringList Document::styleNames(StyleType type) const {
    static constexpr std::array kTypeNames{"paragraph", "character", "table", "numbering"};
    const QLatin1StringView typeName(kTypeNames[static_cast<size_t>(type)]);
    return namesOfStyles(stylesXml_, [&](const QDomElement& style) {
        return style.attribute(QStringLiteral("w:type")) == typeName;
    });
}

// Creates the style when the part lacks it, then applies its base, its next style, its paragraph
// and run formats and an outline level. The cached heading levels and numbering are dropped first,
// since both read the styles; the name index is kept and updated in place.
void Document::setStyle(const StyleDefinition& definition) {
    if (failed()) return;
    headingLevels_.reset();
    listIndex_.reset();
    QDomElement style = styleElement(definition.name);
    if (style.isNull()) {
        static constexpr std::array kTypes{"paragraph", "character", "table", "numbering"};
        // Style ids must be unique within the part. When the id that styleIdFrom gives is taken,
        // 2, 3 and so on are appended until one is free, and each try scans every style.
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
        // A new style is appended as the last one in the part.
        style = appendElement(stylesXml_.documentElement(), QStringLiteral("w:style"));
        style.setAttribute(QStringLiteral("w:type"), kTypes[std::size_t(definition.type)]);
        style.setAttribute(QStringLiteral("w:styleId"), id);
        const QString name = valueElement(style, "w:name", definition.name, kStyleOrder)
                                 .attribute(QStringLiteral("w:val"));
        // The index takes the new style as it would when made again: after any of that name.
        if (styleIndex_) styleIndex_->byName.emplace(name.toCaseFolded(), style);
        // An on-off element with no w:val switches its setting on.
        valueElement(style, "w:qFormat", {}, kStyleOrder).removeAttribute(QStringLiteral("w:val"));
        if (definition.type == StyleType::Table) {
            // Single lines round every cell: what "Table Grid" means.
            QDomElement borders =
                appendElement(childInOrder(style, QStringLiteral("w:tblPr"), kStyleOrder),
                              QStringLiteral("w:tblBorders"));
            for (const char* edge :
                 {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
                QDomElement border = appendValue(borders, edge, QStringLiteral("single"));
                // Border sizes count eighths of a point, so 4 draws half-point lines, with no
                // spacing and automatic colour.
                border.setAttribute(QStringLiteral("w:sz"), 4);
                border.setAttribute(QStringLiteral("w:space"), 0);
                border.setAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
            }
        }
    }
    // Both references are written as style ids. A name the document does not hold fails the
    // document and stops here, and whatever was already done to the style stays as it is.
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
    // Formats that set nothing leave an empty w:pPr or w:rPr behind; these are removed so the
    // style holds neither.
    for (const char* tag : {"w:pPr", "w:rPr"}) {
        QDomElement empty = style.firstChildElement(tag);
        if (!empty.hasChildNodes()) style.removeChild(empty);
    }
    // Headings carry their outline level: the table of contents gathers them by it.
    int level = definition.outlineLevel;
    // A "heading N" name outranks outlineLevel: "heading 3" gives 3, written as outline level 2
    // because the markup counts from 0. A level outside 1 to 9 writes nothing.
    if (definition.name.startsWith(QStringLiteral("heading "), Qt::CaseInsensitive)) {
        bool ok = false;
        const int named = definition.name.mid(8).toInt(&ok);
        if (ok) level = named;
    }
    if (level >= 1 && level <= 9)
        valueElement(childInOrder(style, QStringLiteral("w:pPr"), kStyleOrder), "w:outlineLvl",
                     QString::number(level - 1), kParagraphPropertyOrder);
}

// Replaces the whole styles part with the template's. Any failure before the replacement returns
// false and leaves the document as it was.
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
    // The style, heading-level and numbering indexes all read the old tree, so all three are
    // dropped.
    stylesXml_ = loaded;
    // Once any template markup has had its prefixes renamed, the flag stays set for the parse done
    // at the save.
    renamedTemplateMarkup_ = renamedTemplateMarkup_ || renamed;
    headingLevels_.reset();
    listIndex_.reset();
    styleIndex_.reset();
    return true;
}

namespace {

// A run of `value`, formatted as `formatFrom` (a run or nothing), to stand where a field stood.
QDomElement valueRun(QDomDocument owner, const QDomElement& formatFrom, const QString& value) {
    // The field's first run supplies the run properties, so the value keeps the field's
    // formatting. xml:space preserve keeps the value's leading and trailing spaces.
    QDomElement run = owner.createElement(QStringLiteral("w:r"));
    const QDomElement rPr = formatFrom.firstChildElement(QStringLiteral("w:rPr"));
    if (!rPr.isNull()) run.appendChild(rPr.cloneNode(true));
    QDomElement t = appendElement(run, QStringLiteral("w:t"));
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    t.appendChild(owner.createTextNode(xmlSafe(value)));
    return run;
}

// Gathers every element with the tag, in document order, into a list of its own.
QList<QDomElement> elementsOf(const QDomDocument& document, const QString& tag) {
    QList<QDomElement> found;
    const QDomNodeList list = document.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i) found.append(list.at(i).toElement());
    return found;
}

// Replaces simple fields, and fields spread over runs, with runs holding their values, and returns
// how many it replaced. A code for which valueOf has no value is left untouched.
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
        // For each paragraph, runs collects the whole outermost field, nested fields included,
        // while code collects only the outermost field's own instruction text. Example: begin,
        // "PAGE", separate, "3", end gives the code "PAGE" and five runs.
        QList<QDomElement> runs;
        QString code;
        int depth = 0;
        for (QDomElement run = paragraph.firstChildElement(QStringLiteral("w:r")); !run.isNull();) {
            QDomElement next = run.nextSiblingElement(QStringLiteral("w:r"));
            const QString type = fieldCharType(run);
            if (type == QLatin1String("begin")) {
                // Only the outermost begin clears what was gathered. A nested begin raises depth
                // to 2, which keeps its instructions out of the code.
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
            // The end that brings depth back to 0 closes the outermost field. A field whose end is
            // not within the same paragraph is never replaced.
            if (type == QLatin1String("end") && depth > 0 && --depth == 0) {
                if (const auto value = valueOf(code)) {
                    QDomNode parent = runs.first().parentNode();
                    parent.insertBefore(valueRun(document, runs.first(), *value), runs.first());
                    // The value run goes before the first run, then every run of the field, nested
                    // fields included, is removed.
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

// Takes a template's body, headers, footers, numbering, settings and page set-up into the
// document. Everything is read first, so a template that cannot be read leaves the document
// unchanged.
bool Document::loadTemplateContent(const QString& templatePath, QString* error) {
    if (refusedForFailure(error)) return false;
    // Everything is read before anything changes.
    std::optional<TemplateContent> content =
        readTemplateContent(templatePath, relationshipIds_,
                            {body_.get(),
                             {headers_[0].get(), headers_[1].get(), headers_[2].get()},
                             {footers_[0].get(), footers_[1].get(), footers_[2].get()}},
                            error);
    if (!content) return false;
    // The template's numbering replaces the document's only when the template has one. The list
    // index is dropped either way.
    if (content->numbering) numberingXml_ = *content->numbering;
    listIndex_.reset();
    // What the body holds already comes before what the template gives.
    writeOutBody();
    // The fields' lists stay the template's: its contents are read with its separator.
    const QString separator = content->settings.documentElement()
                                  .firstChildElement(QStringLiteral("w:listSeparator"))
                                  .attribute(QStringLiteral("w:val"));
    // Only a one-character separator is taken, because the contents use its first character.
    if (separator.size() == 1) listSeparator = separator;
    for (const StoryPlan& plan : content->plans) {
        Story& story = *plan.story;
        const std::vector<QDomElement> taken = appendBlocks(plan, story.container_, drawingIds_);
        // The template's own contents are filled at the save, as the document's own are.
        if (&story == body_.get()) takeContentsFields(taken);
        story.relationships_.insert(story.relationships_.end(), plan.relationships.begin(),
                                    plan.relationships.end());
    }
    // Markup whose prefixes were renamed may be wrong in ways that only show once it is put
    // together with the builder's: the blocks taken, under the declarations of the parts they
    // went into, are parsed (the save parses the rest).
    renamedTemplateMarkup_ = renamedTemplateMarkup_ || content->renamed;
    // The check runs only when this template's markup was renamed; otherwise the loop ends at
    // once.
    for (const StoryPlan& plan : content->plans) {
        if (!content->renamed) break;
        if (plan.blocks.empty()) continue;
        // The story's whole tree is serialized, so the blocks taken are parsed under the
        // declarations of their part.
        const QByteArray taken = serialize(plan.story->container_.ownerDocument());
        if (const QString why = parseFailure({QByteArrayView(taken)}); !why.isEmpty()) {
            // The document itself is failed, so later calls that test failed(), and the save,
            // refuse as well.
            fail(QStringLiteral("%1: the content taken from %2 is not well formed (%3)")
                     .arg(templatePath, plan.part, why));
            if (error) *error = failure_;
            return false;
        }
    }
    carried_.merge(content->carried);
    relationshipIds_ = content->relationshipIds;
    // Page size, margins and a distinct first page come from the template only when it has section
    // properties of its own; the odd-and-even setting is taken every time.
    if (!content->sectPr.isNull()) {
        takePageSetup(content->sectPr, page);
        differentFirstPage = isOn(content->sectPr.firstChildElement(QStringLiteral("w:titlePg")));
    }
    differentOddEven = content->oddEven;
    // The theme and font relationships are added to the body's own.
    body_->relationships_.insert(body_->relationships_.end(), content->themeAndFonts.begin(),
                                 content->themeAndFonts.end());
    // The settings that go with the theme and the fonts stay the template's.
    takeSettings(content->settings, templateSettings_);
    return true;
}

// Collects the contents fields among the blocks taken. The style names they list are kept as ids,
// and names the document has no id for are dropped. The flags only ever switch on.
void Document::takeContentsFields(const std::vector<QDomElement>& blocks) {
    const GatheredContents gathered =
        gatherContentsFields(body_->container_, blocks, listSeparator.at(0));
    for (const QString& name : gathered.styleNames)
        if (const QString id = styleId(name); !id.isEmpty()) contentsStyles_.insert(id);
    contentsFields_.insert(contentsFields_.end(), gathered.fields.begin(), gathered.fields.end());
    hasTableOfContents_ = hasTableOfContents_ || gathered.any;
    listsEntryFields_ = listsEntryFields_ || gathered.entryFields;
}

// Covers the kept markup of headers and footers, the body's pending paragraph and table, and the
// document, header and footer trees. Body blocks already written out to bytes are not visited.
// Returns the number of fields replaced; a failed document replaces none.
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
        // The root's children are written back as the paragraph's new run markup.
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

// Adds a list of one to nine levels and returns its numbering id, or 0 on failure. Every linked
// style is checked before anything changes: the comma expression looks the style up, which may
// fail the document, and then tests failed().
int Document::addNumbering(const std::vector<ListLevel>& levels) {
    if (failed()) return 0;
    if (levels.empty() || levels.size() > 9) {
        fail(QStringLiteral("a numbering has one to nine levels"));
        return 0;
    }
    // A style the document lacks fails it before anything changes.
    for (const ListLevel& level : levels)
        if (!level.linkedStyle.isEmpty() && (heldStyleId(level.linkedStyle), failed())) return 0;
    std::vector<QString> linkedStyleIds;
    for (const ListLevel& level : levels)
        linkedStyleIds.push_back(level.linkedStyle.isEmpty() ? QString()
                                                             : styleId(level.linkedStyle));
    // The linked styles' ids are passed in level order, with an empty id for a level that has no
    // linked style.
    const int id = appendNumbering(numberingXml_, levels, linkedStyleIds);
    listIndex_.reset();
    // Each linked style's numPr is emptied and pointed at this list. ilvl is the level's 0-based
    // index, so the third level writes 2.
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

QString Document::listNumber(int numberingId, int level, const QString& styleId,
                             BodyState& state) const {
    // A document without numbering numbers nothing. Otherwise the count is kept in the lists of
    // the given body state, so each call advances it.
    if (numberingXml_.isNull()) return {};
    return lists().number(numberingId, level, styleId, state.lists);
}

QString Document::listNumber(const QDomElement& paragraph, BodyState& state) const {
    if (numberingXml_.isNull()) return {};
    return lists().number(paragraph, state.lists);
}

// The index is built from the numbering and the styles together on first use, and any change to
// either drops it.
const detail::ListNumbering& Document::lists() const {
    if (!listIndex_) listIndex_.emplace(numberingXml_, stylesXml_);
    return *listIndex_;
}

// Names follow the count: the third image added becomes rIdImage3 and media/image3 with the given
// extension.
const Document::Image& Document::addImage(QByteArray data, const QString& extension) {
    const int n = int(images_.size()) + 1;
    images_.push_back(Image{QStringLiteral("rIdImage%1").arg(n),
                            QStringLiteral("media/image%1.%2").arg(n).arg(extension),
                            std::move(data)});
    return images_.back();
}

// Moves the body out of the tree into bytes: first the tree's blocks, then the pending paragraph
// or table, in that order. The body state carries over from one call to the next.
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
        // Emptying the container means the next call starts from the blocks added after this one.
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

// Writes the pending paragraph if there is one, and otherwise the pending table. It records
// whether the body now ends with a paragraph, which the save checks before adding the section
// properties.
void Document::writePending(QString& out, BodyState& state) const {
    if (body_->pendingParagraph_) {
        writeParagraph(out, *body_->pendingParagraph_, state);
        state.endsWithParagraph = true;
    } else if (body_->pendingTable_) {
        writeTable(out, *body_->pendingTable_, state);
        state.endsWithParagraph = false;
    }
}

// Writes one paragraph kept as text. Only a paragraph that may be listed in the contents, and that
// shows some text, gets a bookmark and is recorded as a heading.
void Document::writeParagraph(QString& out, const detail::TextParagraph& paragraph,
                              BodyState& state) const {
    const int level = styleHeadingLevel(paragraph.styleId);
    // simplified() trims the shown text and collapses its runs of white space. A heading that
    // simplifies to nothing is written as a plain paragraph.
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
    // The counter is raised before use, so the first heading gets kFirstBookmarkId + 1, and each
    // bookmark written from one body state is distinct.
    const QString bookmark = QStringLiteral("_TocTv") + id;
    // The heading is recorded with its level, style, text, bookmark and list number, for the
    // contents written at the save.
    state.headings.push_back(Heading{level, paragraph.styleId, heading, bookmark, number, {}});
    out += QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id, bookmark);
    out += paragraph.runs;
    out += QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/></w:p>").arg(id);
}

// Column widths come from the table's fixed widths and the body width, in twips. Each column's
// cell opening is built once and reused in every row. Each cell holds one paragraph written like
// any other, so headings inside cells are listed and bookmarked too.
void Document::writeTable(QString& out, const detail::TextTable& table, BodyState& state) const {
    const std::vector<double> widths = columnWidths(table.fixedWidths, page.bodyWidthPt());
    out += QStringLiteral("<w:tbl><w:tblPr>");
    if (!table.styleId.isEmpty()) appendValue(out, "w:tblStyle", table.styleId);
    // The table width is left automatic; the grid and cell widths set the layout.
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

// The paragraph's own outline level outranks its style's: a w:val of "1" gives level 2. Without
// one, the level comes from the named style, and is 0 when no style is named.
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
        // The walk starts at the style itself and then follows its bases for at most 16 steps, so
        // a ring of bases still ends. The first positive level wins, and a style not in bases
        // gives 0.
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
        // Every style gets an entry, with an empty base when it is based on no other.
        levels.bases[id] =
            st.firstChildElement(QStringLiteral("w:basedOn")).attribute(QStringLiteral("w:val"));
        const QDomElement level = st.firstChildElement(QStringLiteral("w:pPr"))
                                      .firstChildElement(QStringLiteral("w:outlineLvl"));
        // Levels are clamped to 1..10: "0" gives 1, "9" gives 10, which is body text, and anything
        // larger also gives 10.
        if (!level.isNull())
            levels.own[id] =
                std::clamp(level.attribute(QStringLiteral("w:val")).toInt() + 1, 1, 10);
    }
    return levels;
}

}  // namespace

// Returns the outline level of the style with this id, taken from the style or its bases, or 0 for
// none. Level 10 is stored as well, so body text is kept apart from having no level.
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
        // Each style in the part is resolved once, when the cache is made; later calls are map
        // lookups.
        for (const auto& [id, base] : levels.bases)
            if (const int level = levels.of(id, own); level > 0) (*headingLevels_)[id] = level;
    }
    const auto found = headingLevels_->find(styleId);
    return found == headingLevels_->end() ? 0 : found->second;
}

// Gives the styles named in headingStyles the levels from upper to lower, in order. It writes into
// the styles part only what changes the outcome.
void Document::giveHeadingLevels(int upper, int lower, const QStringList& headingStyles) {
    if (failed()) return;
    std::map<QString, int> given;  // style id: level
    // A name's position sets its level even when other names are skipped. With upper 1, lower 3
    // and [A, B, C, D], A gets 1, B 2, C 3 and D nothing; if B is missing, C still gets 3.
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
    // A style that already has the level asked for needs no change.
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
        // Only paragraph styles take a level, and a style without w:type counts as one. The value
        // written is the level minus one, so 10 is written as "9".
        if (found == levels.end() ||
            style.attribute(QStringLiteral("w:type"), QStringLiteral("paragraph")) !=
                QLatin1String("paragraph"))
            continue;
        valueElement(childInOrder(style, QStringLiteral("w:pPr"), kStyleOrder), "w:outlineLvl",
                     QString::number(found->second - 1), kParagraphPropertyOrder);
    }
    // Heading levels and numbering both read the styles that just changed.
    headingLevels_.reset();
    listIndex_.reset();
}

// Appends the container's blocks to out as UTF-8, bookmarking headings on copies. For each
// contents field it meets, it records the field's byte offset in out and its index. Text gathers
// in a QString and is converted only at each contents place and at the end, so the offsets are
// exact byte counts.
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
        // Set for every block, so after the loop it tells whether the last block was a paragraph.
        state.endsWithParagraph = paragraph;
        if (const auto field =
                paragraph ? std::find(contentsFields_.begin(), contentsFields_.end(), block)
                          : contentsFields_.end();
            field != contentsFields_.end()) {
            // The contents field's own paragraph is not written; its contents go in at this offset
            // at the save.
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
                std::vector<Heading> entries = entriesOf(p, state);
                if (entries.empty()) continue;
                // The block is cloned only once a heading inside it needs marking, so the tree
                // itself is never changed. The i-th paragraph of the clone is the i-th paragraph
                // of the block, as both lists are in document order.
                if (marked.isNull()) marked = block.cloneNode(true).toElement();
                const QDomElement copy =
                    marked.elementsByTagName(QStringLiteral("w:p")).at(i).toElement();
                for (Heading& entry : entries) markHeading(copy, std::move(entry), state);
            }
            // With no contents inside, the block, or its marked copy, is written whole.
            if (fields.empty()) {
                appendNode(text, marked.isNull() ? block : marked);
                continue;
            }
            // A contents in a content control: its place is marked, and found in the markup.
            if (marked.isNull()) marked = block.cloneNode(true).toElement();
            // The places are all gathered before any is replaced, so the indexes still point at
            // the right paragraphs.
            std::vector<QDomElement> places;
            const QDomNodeList copies = marked.elementsByTagName(QStringLiteral("w:p"));
            for (const auto& [at, field] : fields) places.push_back(copies.at(at).toElement());
            for (QDomElement place : places)
                place.parentNode().replaceChild(
                    marked.ownerDocument().createElement(QStringLiteral("tv_contents")), place);
            QString markup;
            appendNode(markup, marked);
            // The marker splits the markup into one piece more than there are fields. Field k goes
            // between piece k and piece k + 1, and the flush makes out's size that field's offset.
            const QStringList around = markup.split(QStringLiteral("<tv_contents/>"));
            for (qsizetype k = 0; k < around.size(); ++k) {
                text += around[k];
                if (k + 1 == around.size()) break;
                flush();
                state.contentsAt.emplace_back(out.size(), fields[std::size_t(k)].second);
            }
            continue;
        }
        // A paragraph with no entries is written straight from the tree, without a copy.
        std::vector<Heading> entries = entriesOf(block, state);
        if (entries.empty()) {
            appendNode(text, block);
            continue;
        }
        QDomElement marked = block.cloneNode(true).toElement();
        for (Heading& entry : entries) markHeading(marked, std::move(entry), state);
        appendNode(text, marked);
    }
    flush();
}

// Gives the contents entries of one paragraph. First a heading, when its level and style may be
// listed and it shows text; then its entry fields, when the contents list them.
std::vector<Document::Heading> Document::entriesOf(const QDomElement& paragraph,
                                                   BodyState& state) const {
    std::vector<Heading> entries;
    // Every numbered paragraph counts on its list, whether the contents list it or not.
    const QString number = listNumber(paragraph, state);
    const int level = headingLevel(paragraph);
    const QString style = paragraphStyleOf(paragraph);
    if (mayBeListed(level, style)) {
        ShownText heading = shownText(paragraph);
        if (!heading.text.isEmpty())
            entries.push_back(Heading{
                level, style, std::move(heading.text), {}, number, std::move(heading.pieces)});
    }
    // Entry fields carry their own level, text and type, and whether they show a page. The
    // heading's list number is not given to them.
    if (listsEntryFields_)
        for (EntryField& field : entryFieldsOf(paragraph))
            entries.push_back(Heading{field.level,
                                      style,
                                      std::move(field.text),
                                      {},
                                      {},
                                      {},
                                      std::move(field.type),
                                      field.withoutPage});
    return entries;
}

// Changes the paragraph in place: QDom handles share their nodes, so the caller's copy is marked.
// The bookmark start goes after the paragraph properties, which must stay first, or at the very
// start when there are none. The end goes last, so the bookmark spans the whole paragraph.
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

void Document::WrittenBody::append(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    // Each new piece is twice as large as the one before, up to a limit: a small body takes
    // little memory, a large one few pieces.
    constexpr qsizetype kFirstPiece = 64 * 1024, kLargestPiece = 8 * 1024 * 1024;
    // Example: the first append opens a 64 KiB piece. When the last piece lacks room, the next one
    // gets twice its capacity (128 KiB, then 256 KiB, up to 8 MiB), and an append larger than that
    // gets a piece of its own size. Appends stay within a piece's reserved room, so a piece is not
    // reallocated by the appends that follow.
    if (pieces_.empty() || pieces_.back().capacity() - pieces_.back().size() < bytes.size()) {
        const qsizetype room =
            pieces_.empty() ? kFirstPiece : std::min(pieces_.back().capacity() * 2, kLargestPiece);
        pieces_.emplace_back().reserve(std::max(room, bytes.size()));
    }
    pieces_.back().append(bytes);
    size_ += bytes.size();
}

// Pushes views of the bytes from `from` up to `to`, counted over the whole body, one view for each
// piece the range crosses. Example: with pieces of 65536 and 131072 bytes, 60000..70000 gives
// bytes 60000..65536 of the first piece and 0..4464 of the second.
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

// Gives the part in order: the head, the body up to each contents offset followed by that
// contents' markup, and the tail. Offsets count over the written bytes and rest taken as one run,
// and they rise in writing order. Example: with 1000 bytes written, 500 in rest and contents at
// 1200, this gives all written bytes and rest 0..200, then the contents, then rest 200..500.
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

namespace {

// The settings that belong with a template's theme, fonts and fields, in the order their schema
// gives every setting, with the settings the builder writes itself among them.
constexpr std::array kSettingsOrder{
    "w:embedTrueTypeFonts", "w:embedSystemFonts", "w:saveSubsetFonts", "w:defaultTabStop",
    "w:evenAndOddHeaders",  "w:updateFields",     "w:compat",          "w:themeFontLang",
    "w:clrSchemeMapping",   "w:decimalSymbol",    "w:listSeparator"};

}  // namespace

// Lists only the headers and footers that hold something, each with its story, its part, its
// reference tag and the name of its page kind.
std::vector<Document::Margin> Document::margins() const {
    std::vector<Margin> margins;
    for (auto [stories, fixedParts, reference] :
         {std::tuple{&headers_, &kHeaderParts, "w:headerReference"},
          std::tuple{&footers_, &kFooterParts, "w:footerReference"}})
        for (std::size_t kind = 0; kind < stories->size(); ++kind)
            if (!(*stories)[kind]->isEmpty())
                margins.push_back(Margin{(*stories)[kind].get(), &(*fixedParts)[kind], reference,
                                         kPageKindNames[kind]});
    return margins;
}

// Writes the section properties in this order: header and footer references, page size, margins
// (header and footer distances and a zero gutter included), then a distinct first page. Points
// become twips here.
QByteArray Document::sectionMarkup(const std::vector<Margin>& margins) const {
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
    QString markup;
    appendNode(markup, sectPr);
    return markup.toUtf8();
}

// Leaves the document unchanged. The state is copied, the tree blocks and the pending block are
// written after what bodyWritten_ holds, and their offsets are moved past it, as writeOutBody
// does.
void Document::documentPieces(DocumentPieces& pieces, const std::vector<Margin>& margins) const {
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
    const ContentsPage contentsPage{
        listSeparator.at(0), page.bodyWidthPt(), [this](const QString& name) {
            return hasStyle(name) ? std::optional(styleId(name)) : std::nullopt;
        }};
    // Each contents place gets markup made from every heading gathered across the whole body, so
    // contents placed ahead of their headings still list them.
    for (const auto& [at, field] : state.contentsAt)
        pieces.contents.emplace_back(
            at, writeContents(contentsFields_[field], state.headings, contentsPage));
    // The body ends with the section's page set-up, after a paragraph: Word wants one last.
    if (!state.endsWithParagraph) blocks += "<w:p/>";
    blocks += sectionMarkup(margins);
    // The root and its declarations, then the body around the blocks.
    QDomDocument shell = documentXml_.cloneNode(false).toDocument();
    QDomElement root = documentXml_.documentElement().cloneNode(false).toElement();
    shell.appendChild(root);
    // The body holds the single character @, so the serialized frame splits at "@</w:body>". The
    // head ends with the body's opening tag, and the tail, taken from one past the @, begins with
    // its closing tag.
    appendElement(root, QStringLiteral("w:body"))
        .appendChild(shell.createTextNode(QStringLiteral("@")));
    const QByteArray frame = serialize(shell);
    const qsizetype at = frame.indexOf("@</w:body>");
    pieces.head = frame.left(at);
    // rest takes the blocks by move, without a copy.
    pieces.rest = std::move(blocks);
    pieces.tail = frame.mid(at + 1);
}

// The root keeps the attributes of the template's settings; xmlns:w is written first and not
// repeated. Only the settings in kSettingsOrder appear: four are written from the document, the
// others are copied where the template has them, and any other template setting is dropped.
QByteArray Document::settingsPart() const {
    return streamPart([&](QXmlStreamWriter& xml) {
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
                // updateFields set to true asks a word processor to refresh the fields when it
                // opens the file, so the contents are refreshed.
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
}

// Writes defaults for .rels and .xml and one for each image type in use, then overrides for the
// main part, each fixed part and each carried part.
QByteArray Document::contentTypesPart(const std::vector<const FixedPart*>& fixed) const {
    return streamPart([&](QXmlStreamWriter& xml) {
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
        // A type gets its default only when the part name of at least one image ends with its
        // extension.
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
}

// Parses the XML parts one by one, skipping relationships, carried parts and the content types.
// document.xml is parsed as its head and tail only, as the blocks between them were parsed when
// they were taken.
bool Document::renamedMarkupParses(const PackageParts& parts, const DocumentPieces& pieces,
                                   QString* reason) const {
    // A document whose parts do not parse is never saved as a whole one. What the builder
    // writes parses as it is written, and so does a template's markup, checked when it was
    // read, as long as its prefixes stay. Where they were renamed, the parts that hold it are
    // parsed: the body's blocks and the parts carried over when they were taken, the rest
    // (styles, settings, numbering, headers and footers, the body's root) here.
    if (!renamedTemplateMarkup_) return true;
    for (const auto& [name, data] : parts) {
        if (!isXmlPart(name) || name.endsWith(QLatin1String(".rels")) ||
            carried_.count(name) == 1 || name == QLatin1String("[Content_Types].xml"))
            continue;
        if (const QString why = parseFailure({QByteArrayView(data)}); !why.isEmpty()) {
            *reason = QStringLiteral("part %1 is not well formed (%2)").arg(name, why);
            return false;
        }
    }
    if (const QString why = parseFailure({pieces.head, pieces.tail}); !why.isEmpty()) {
        *reason = QStringLiteral("part word/document.xml is not well formed (%1)").arg(why);
        return false;
    }
    return true;
}

// Makes every part except word/document.xml, whose pieces go into pieces. Returns nullopt with a
// reason when renamed markup does not parse.
std::optional<PackageParts> Document::packageParts(DocumentPieces& pieces, QString* reason) const {
    PackageParts parts;
    // The headers and footers that hold anything, each with its part and the pages it is for.
    const std::vector<Margin> margins = this->margins();
    const bool withNumbering =
        !numberingXml_.isNull() && numberingXml_.documentElement().hasChildNodes();
    documentPieces(pieces, margins);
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
    parts[QStringLiteral("word/settings.xml")] = settingsPart();
    if (withNumbering) parts[QStringLiteral("word/numbering.xml")] = serialize(numberingXml_);

    // The same list gives both the relationships and the content types, so each fixed part written
    // is declared in both. Numbering joins the list only when the numbering part has content.
    std::vector<const FixedPart*> fixed{&kStylesPart, &kSettingsPart};
    if (withNumbering) fixed.push_back(&kNumberingPart);
    for (const Margin& margin : margins) fixed.push_back(margin.part);

    std::vector<detail::Relationship> relationships;
    // Each fixed part's relationship uses that part's own id and type, and images take rIdImageN.
    // The body's own relationships, template ones among them, follow.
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
    // The package root relates only the main document part.
    parts[QStringLiteral("_rels/.rels")] = streamPart([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("Relationships"));
        xml.writeDefaultNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
        writeRelationship(xml, QStringLiteral("rId1"),
                          QLatin1String(kRelTypes) + QStringLiteral("officeDocument"),
                          QStringLiteral("word/document.xml"));
        xml.writeEndElement();
    });
    parts[QStringLiteral("[Content_Types].xml")] = contentTypesPart(fixed);
    if (!renamedMarkupParses(parts, pieces, reason)) return std::nullopt;
    return parts;
}

// Gives every part as a whole byte array; document.xml is joined from its views after reserving
// their total size. On failure it returns an empty map and sets the reason.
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

// Fails before writing anything when the document has failed or a part cannot be made, and the
// message names the path. Every part is passed as views. The document part goes as its pieces, so
// the body's bytes reach writePackage from where they lie, and the parts and pieces stay alive
// until it returns.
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
