#pragma once

#include <QVariant>

#include "RtObject.h"
#include "tvIFieldDefinition.h"

class tvArea;
class tvIReportObject;

// One summary (a sum, a count, an average ...) over a field. The report holds one per distinct
// name; a cross-tab or chart holds its own, named after the object.
class tvSummaryFieldDefinition : public tvIFieldDefinition {
public:
    tvSummaryFieldDefinition() : tvIFieldDefinition(tvSummaryFieldKind) {}

    // A summary of an object (the `position`th of the object `owner`, named `objectName`) is
    // named "<object>-<position>: <operation> <field>"; a summary the report lists keeps its own
    // name. A summary without a summarized field fails, naming the summary, its object (by its
    // place where it has no name) and the subreport that holds them.
    void init(const rt::Object& crSummaryField, tvReport& objectParent,
              const QString& objectName = QString(), int position = 0,
              const tvIReportObject* owner = nullptr);

    // The operation text of a summary operation code; empty for an unknown code.
    static QString getSummaryType(qint16 summaryType);

    QVariant value;
    qint16 summaryType = 0;
    qint32 summaryOperationParameter = 0;
    tvIFieldDefinition* summarizedField = nullptr;
    tvIFieldDefinition* secondarySummarizedField = nullptr;
    qint16 numberOfBytes = 0;
    qint16 heirarchicalSummaryType = 0;
    tvArea* headerArea = nullptr;  // never set by a load
    bool forCrossTab = false;
    tvArea* footerArea = nullptr;  // never set by a load
};
