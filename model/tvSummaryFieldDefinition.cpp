/*
 * Fills a summary from its runtime object and names it. A summary that belongs to an object takes
 * a name built from the object's name and its position, the operation text and the summarized
 * field's name. A summary the report lists keeps the runtime's name. Operation codes map to texts
 * through a fixed table of twenty entries.
 */
#include "tvSummaryFieldDefinition.h"

#include <array>

#include "tvFieldResolver.h"
#include "tvIReportObject.h"
#include "tvRuntime.h"
#include "tvTypes.h"

namespace {

// Operation texts by summary operation code.
constexpr std::array<const char*, 20> kSummaryTypes = {
    "Sum of",
    "Average of",
    "Sample Variance of",
    "Sample Standard Deviation of",
    "Maximum of",
    "Minimum of",
    "Count of",
    "Pop Variance of",
    "Pop Standard Deviation of",
    "Distinct Count of",
    "Correlation of",
    "Covariance of",
    "Weighted Avg of",
    "Median of",
    "Percentile of",
    "Nth Largest of",
    "Nth Smallest of",
    "Mode of",
    "Nth Most Frequent",
    "Percentage of",
};

}  // namespace

QString tvSummaryFieldDefinition::getSummaryType(qint16 code) {
    // Codes 0 to 19 index the table, so 4 gives "Maximum of"; a negative code, or one of 20 and
    // up, gives an empty string.
    if (code < 0 || static_cast<size_t>(code) >= kSummaryTypes.size()) return QString();
    return QString::fromLatin1(kSummaryTypes[static_cast<size_t>(code)]);
}

void tvSummaryFieldDefinition::init(const rt::Object& cr, tvReport& objectParent,
                                    const QString& objectName, int position,
                                    const tvIReportObject* owner) {
    // Example: object "Graph1" at position 2 gives "Graph1-2"; an empty object name marks a
    // summary the report lists.
    const QString parentObjectName =
        objectName.isEmpty() ? QString() : objectName + u'-' + QString::number(position);
    parent = &objectParent;
    forCrossTab = cr.flag("forCrossTab");
    heirarchicalSummaryType = tvInteger(cr.integer("heirarchicalSummaryType"));
    numberOfBytes = tvInteger(cr.integer("numberOfBytes"));
    if (const auto secondary = cr.object("secondarySummarizedField")) {
        secondarySummarizedField = ResolveFieldDefinition(*secondary, objectParent);
    }
    // The lambda runs only when the summary has no summarized field. With an owner it names the
    // summary by its position and its object; otherwise by its own name and its subreport.
    summarizedField = ResolveFieldDefinition(
        *tvSummarizedField(cr,
                           [&] {
                               if (owner) {
                                   return QStringLiteral("the summary %1 of ").arg(position) +
                                          owner->describedAs(objectName);
                               }
                               return tvSummaryNamed(cr.text("name")) + tvInSubreport(objectParent);
                           }),
        objectParent);
    summaryOperationParameter = tvLong(cr.integer("summaryOperationParameter"));
    summaryType = tvInteger(cr.integer("summaryType"));
    value = tvFieldValue(cr, "value");
    valueType = tvInteger(cr.integer("valueType"));
    // Example for an object's summary: type 0 over a field named Amount gives "Graph1-2: Sum of
    // Amount". The summary type is narrowed again for the name, with the same overflow check.
    if (parentObjectName.isEmpty()) {
        name = cr.text("name");
        return;
    }
    // A field of a kind the model does not know resolves to nothing: its name is empty, as every
    // other user of such a field shows it.
    name = parentObjectName + QStringLiteral(": ") +
           getSummaryType(tvInteger(cr.integer("summaryType"))) + u' ' +
           (summarizedField ? summarizedField->name : QString());
}
