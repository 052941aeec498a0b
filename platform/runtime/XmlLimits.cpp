/*
 * Checks a document against the XML bounds: a walk over its bytes clears plain documents at once,
 * and only the rest get a whole pass of the bounded reader, whose first breach is returned.
 */
#include "XmlLimits.h"

#include "BoundedXmlReader.h"
#include "XmlPlainBounds.h"

namespace rt {

bool isNamespaceDeclaration(QStringView name) {
    return name.startsWith(u"xmlns") && (name.size() == 5 || name[5] == u':');
}

QString tooDeepReason() {
    return QStringLiteral("elements are nested more than %1 levels deep").arg(kMaxXmlDepth);
}

std::optional<XmlLimitBreach> findXmlLimitBreach(QByteArrayView xml) {
    if (plainlyKeepsXmlLimits(xml)) return std::nullopt;
    BoundedXmlReader reader(xml);
    while (!reader.atEnd()) reader.readNext();
    return reader.breach();
}

}  // namespace rt
