#include "TemplateContent.h"

#include <QDir>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "DocxMarkup.h"
#include "DocxPackage.h"
#include "TemplatePrefixes.h"

namespace tvdocx::detail {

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

std::optional<TemplateContent> readTemplateContent(const QString& templatePath, int idsTaken,
                                                   const TemplateStories& stories, QString* error) {
    const QString main = QStringLiteral("word/document.xml");
    const QString numberingName = QStringLiteral("word/numbering.xml");
    const QString settingsName = QStringLiteral("word/settings.xml");
    TemplateContent content;
    try {
        TemplateReader reader(templatePath, idsTaken);
        if (!reader.has(main))
            throw TemplateRefusal(
                (templatePath + QStringLiteral(" holds no ") + main).toStdString());
        const QDomDocument body = reader.xml(main);
        if (reader.has(numberingName)) content.numbering = reader.xml(numberingName);
        if (reader.has(settingsName)) {
            content.settings = reader.xml(settingsName);
            content.oddEven = isOn(content.settings.documentElement().firstChildElement(
                QStringLiteral("w:evenAndOddHeaders")));
        }
        const bool withNumbering = content.numbering.has_value();
        // The styles name the theme's fonts and colours, and the font table says how to find
        // the fonts: without them the house look is lost.
        content.themeAndFonts = reader.carryRelated(main, {"theme", "fontTable"});
        const QDomElement from = body.documentElement().firstChildElement(QStringLiteral("w:body"));
        content.sectPr = from.lastChildElement(QStringLiteral("w:sectPr"));
        content.plans.push_back(reader.plan(main, body, from, stories.body, withNumbering));
        // The headers and footers are those the section names, for the pages it names them.
        const QString prefix = relationshipsPrefixOf(body.documentElement());
        for (QDomElement reference = content.sectPr.firstChildElement(); !reference.isNull();
             reference = reference.nextSiblingElement()) {
            const bool header = reference.tagName() == QLatin1String("w:headerReference");
            if (!header && reference.tagName() != QLatin1String("w:footerReference")) continue;
            const QString pages = reference.attribute(QStringLiteral("w:type"));
            std::size_t kind = 0;
            while (kind < kPageKindNames.size() && pages != QLatin1String(kPageKindNames[kind]))
                ++kind;
            if (kind == kPageKindNames.size()) kind = 0;  // no type: every page
            const QString part =
                reader.target(main, reference.attribute(prefix + QStringLiteral("id")));
            if (part.isEmpty()) continue;
            const QDomDocument margin = reader.xml(part);
            content.plans.push_back(
                reader.plan(part, margin, margin.documentElement(),
                            header ? stories.headers[kind] : stories.footers[kind], withNumbering));
        }
        content.carried = std::move(reader.carried);
        content.relationshipIds = reader.relationshipIds;
        content.renamed = reader.renamed;
    } catch (const TemplateRefusal& refused) {
        if (error) *error = QString::fromUtf8(refused.what());
        return std::nullopt;
    }
    return content;
}

std::vector<QDomElement> appendBlocks(const StoryPlan& plan, QDomElement container,
                                      int& drawingIds) {
    QDomDocument owner = container.ownerDocument();
    const ApartDeclarations apart =
        takeDeclarations(plan.source.documentElement(), owner.documentElement());
    const bool declaresCompatibility =
        owner.documentElement().hasAttribute(QStringLiteral("xmlns:mc"));
    std::vector<QDomElement> taken;
    for (const QDomElement& block : plan.blocks) {
        drawingIds = std::max(drawingIds, largestDrawingId(block));
        QDomElement added = container.appendChild(owner.importNode(block, true)).toElement();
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
    return taken;
}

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

void takeSettings(const QDomDocument& settings, QDomDocument& into) {
    // The settings that belong with a template's theme, fonts and fields.
    static constexpr std::array kCarriedSettings{
        "w:embedTrueTypeFonts", "w:embedSystemFonts", "w:saveSubsetFonts", "w:compat",
        "w:themeFontLang",      "w:clrSchemeMapping", "w:decimalSymbol"};
    const QDomElement from = settings.documentElement();
    for (const char* tag : kCarriedSettings) {
        const QDomElement setting = from.firstChildElement(QLatin1String(tag));
        if (setting.isNull()) continue;
        if (into.isNull()) into.appendChild(into.createElement(QStringLiteral("w:settings")));
        QDomElement root = into.documentElement();
        takeDeclarations(from, root);
        const QDomElement earlier = root.firstChildElement(QLatin1String(tag));
        if (!earlier.isNull()) root.removeChild(earlier);
        root.appendChild(into.importNode(setting, true));
    }
}

}  // namespace tvdocx::detail
