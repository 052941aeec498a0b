#include "TemplatePrefixes.h"

#include <QHash>
#include <array>
#include <map>
#include <set>

#include "DocxMarkup.h"
#include "XmlLimits.h"

namespace tvdocx::detail {

namespace {

// The prefixes by which the builder reads and writes its vocabularies. A template may bind them
// to others, or make one the default namespace, as any word processor reads it: its names are
// given these prefixes when it is read, and a prefix of these that it binds to another
// vocabulary is renamed out of their way. The markup-compatibility vocabulary is one of them:
// the list of markup a reader may ignore is found by it under any prefix.
constexpr std::array kOwnPrefixes{std::pair{"w", kWordNamespace}, std::pair{"r", kRelNamespace},
                                  std::pair{"mc", kCompatibilityNamespace}};

// What taking the builder's prefixes found in a template's part.
struct PrefixWalk {
    bool renamed = false;  // a name or a declaration now has another prefix
    QString undeclared;    // the first prefix used where no declaration binds it
    // The prefix that each of the builder's prefixes takes where the part binds it to another
    // vocabulary: one that the part does not use.
    std::map<QString, QString> outOfTheWay;
};

// The prefixes that the element and everything in it declare or use.
void gatherPrefixes(const QDomElement& element, std::set<QString>& prefixes) {
    const auto prefixOf = [](const QString& name) {
        const qsizetype colon = name.indexOf(u':');
        return colon < 0 ? QString() : name.left(colon);
    };
    prefixes.insert(prefixOf(element.tagName()));
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        const QString name = attributes.item(i).nodeName();
        prefixes.insert(name.startsWith(QLatin1String("xmlns:")) ? name.mid(6) : prefixOf(name));
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        gatherPrefixes(child, prefixes);
}

// For each of the builder's prefixes, the prefix it takes when the part binds it to another
// vocabulary: "tv_w", or "tv_w2", "tv_w3" ... where the part uses that already.
std::map<QString, QString> prefixesOutOfTheWay(const QDomElement& root) {
    std::set<QString> used;
    gatherPrefixes(root, used);
    std::map<QString, QString> out;
    for (const auto& [own, bound] : kOwnPrefixes) {
        const QString base = QStringLiteral("tv_") + QLatin1String(own);
        QString prefix = base;
        for (int n = 2; used.count(prefix) == 1; ++n) prefix = base + QString::number(n);
        used.insert(prefix);
        out[QLatin1String(own)] = prefix;
    }
    return out;
}

// The prefix that `prefix`, bound to `uri`, takes; empty where it stays.
QString ownPrefix(const QString& prefix, const QString& uri, const PrefixWalk& walk) {
    for (const auto& [own, bound] : kOwnPrefixes)
        if (uri == QLatin1String(bound))
            return prefix == QLatin1String(own) ? QString() : QString::fromLatin1(own);
    const auto moved = walk.outOfTheWay.find(prefix);
    return moved == walk.outOfTheWay.end() ? QString() : moved->second;
}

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
    const QString own = ownPrefix(prefix, *uri, walk);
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
        const QString own = uri.isEmpty() ? QString() : ownPrefix(QString(), uri, walk);
        return own.isEmpty() ? QString() : own + u':' + name;
    }
    const QString prefix = name.left(colon);
    const QString to = renamedPrefix(prefix, scope, walk);
    return to == prefix ? QString() : to + name.mid(colon);
}

// The value of a markup-compatibility attribute that names prefixes ("w14 wp14") or names
// with prefixes ("w14:sdt v:*"), each renamed as its prefix is.
QString renamedList(const QString& value, const QHash<QString, QString>& scope,
                    const PrefixWalk& taken) {
    PrefixWalk walk = taken;  // a prefix listed and not declared is left as it is
    walk.undeclared.clear();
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
        const QString own = ownPrefix(prefix, uri, walk);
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
        element.setAttribute(list, renamedList(value, scope, walk));
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        takeOwnPrefixes(child, scope, walk);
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

}  // namespace

bool readTemplateXml(const QByteArray& data, QDomDocument& document, const QString& templatePath,
                     const QString& part, QString* reason, bool* renamedAny) {
    QString message;
    int line = 0;
    bool parsed = false;
    // A part past the bounds, or with a document type, would cost the parser far more than its
    // size.
    if (const std::optional<rt::XmlLimitBreach> breach = rt::findXmlLimitBreach(data)) {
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
    walk.outOfTheWay = prefixesOutOfTheWay(document.documentElement());
    takeOwnPrefixes(document.documentElement(), {}, walk);
    if (!walk.undeclared.isEmpty()) {
        *reason = QStringLiteral("%1: %2 not well formed (the prefix %3 is not declared)")
                      .arg(templatePath, part, walk.undeclared);
        return false;
    }
    if (renamedAny) *renamedAny = *renamedAny || walk.renamed;
    return true;
}

}  // namespace tvdocx::detail
