#pragma once

#include <QXmlStreamReader>

#include "DocxPackage.h"

// Why a saved package does not open as a word processor opens it: it is no package, or one of
// its XML parts does not parse with its namespaces (a prefix not declared). Empty when it opens.
inline QString packageFault(const QString& path) {
    QString error;
    const std::optional<tvdocx::PackageParts> parts = tvdocx::readPackage(path, &error);
    if (!parts) return error;
    for (const auto& [name, data] : *parts) {
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) xml.readNext();
        if (xml.hasError())
            return QStringLiteral("%1 (line %2): %3")
                .arg(name)
                .arg(xml.lineNumber())
                .arg(xml.errorString());
    }
    return {};
}
