#pragma once

#include <QXmlStreamReader>
#include <vector>

#include "DocxPackage.h"

// Why a saved package does not open as a word processor opens it: it is no package, or one of
// its XML parts does not parse with its namespaces (a prefix not declared), or lists as
// ignorable a prefix it does not declare. Empty when it opens.
inline QString packageFault(const QString& path) {
    QString error;
    const std::optional<tvdocx::PackageParts> parts = tvdocx::readPackage(path, &error);
    if (!parts) return error;
    for (const auto& [name, data] : *parts) {
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        QXmlStreamReader xml(data);
        // The prefixes declared around each element: a list of markup a reader may ignore names
        // only those, or a strict reader refuses the document.
        std::vector<QStringList> declared{{QStringLiteral("xml")}};
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement()) declared.pop_back();
            if (!xml.isStartElement()) continue;
            declared.push_back(declared.back());
            for (const QXmlStreamNamespaceDeclaration& d : xml.namespaceDeclarations())
                declared.back() << d.prefix().toString();
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                if (a.name() != QLatin1String("Ignorable") ||
                    a.namespaceUri() != QLatin1String("http://schemas.openxmlformats.org/"
                                                      "markup-compatibility/2006"))
                    continue;
                for (const QString& prefix : a.value().toString().split(u' ', Qt::SkipEmptyParts))
                    if (!declared.back().contains(prefix))
                        return QStringLiteral(
                                   "%1 (line %2): the ignorable prefix %3 is not "
                                   "declared")
                            .arg(name)
                            .arg(xml.lineNumber())
                            .arg(prefix);
            }
        }
        if (xml.hasError())
            return QStringLiteral("%1 (line %2): %3")
                .arg(name)
                .arg(xml.lineNumber())
                .arg(xml.errorString());
    }
    return {};
}
