#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// A template's parts read under the prefixes by which the builder reads and writes its own
// vocabularies, whatever prefixes the template binds them to. Internal to the document builder.
namespace tvdocx::detail {

// A template's part as a tree whose names carry the builder's prefixes; false, with the reason,
// when it is not well formed or its vocabulary is the format's strict one, which the builder
// does not read. `part` names the part in the reason: "%1: <part> not well formed".
// `renamedAny` is set where a name or a declaration of the part now has another prefix.
bool readTemplateXml(const QByteArray& data, QDomDocument& document, const QString& templatePath,
                     const QString& part, QString* reason, bool* renamedAny = nullptr);

}  // namespace tvdocx::detail
