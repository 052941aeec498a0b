/*
 * Fills a running total from its runtime object. Integer codes are narrowed with tvInteger or
 * tvLong, which throw an overflow error when a value does not fit, names are read as text, and the
 * summarized fields are resolved against the report. The secondary field may be absent, but the
 * main one may not: its absence throws an error that names the running total and its subreport.
 */
#include "tvRunningTotalFieldDefinition.h"

#include "tvFieldResolver.h"
#include "tvIReportObject.h"
#include "tvRuntime.h"
#include "tvTypes.h"

void tvRunningTotalFieldDefinition::init(const rt::Object& cr, tvReport& objectParent) {
    evaluateCondition = tvInteger(cr.integer("evaluateCondition"));
    hierarchicalSummaryType = tvInteger(cr.integer("hierarchicalSummaryType"));
    // The name is set before the summarized field is read, because the lambda below names the
    // running total by it in the error.
    name = cr.text("name");
    numberOfBytes = tvInteger(cr.integer("numberOfBytes"));
    parent = &objectParent;
    resetCondition = tvInteger(cr.integer("resetCondition"));
    // Only an rt::Error is caught; resetGroupNumber then keeps the value it had.
    try {
        resetGroupNumber = tvInteger(cr.integer("resetGroupNumber"));
    } catch (const rt::Error&) {
        // A running total that does not reset on a group has no group number to give.
    }
    runningTotalFieldName = cr.text("runningTotalFieldName");
    if (const auto secondary = cr.object("secondarySummarizedField")) {
        secondarySummarizedField = ResolveFieldDefinition(*secondary, objectParent);
    }
    // The lambda runs only when the summarized field is absent, so the message is built only on
    // failure.
    summarizedField = ResolveFieldDefinition(
        *tvSummarizedField(cr,
                           [&] {
                               return (name.isEmpty()
                                           ? QStringLiteral("the running total without a name")
                                           : QStringLiteral("the running total \"%1\"").arg(name)) +
                                      tvInSubreport(objectParent);
                           }),
        objectParent);
    // A parameter beyond 32 bits throws an overflow error.
    summaryOperationParameter = tvLong(cr.integer("summaryOperationParameter"));
    summaryType = tvInteger(cr.integer("summaryType"));
    valueType = tvInteger(cr.integer("valueType"));
}
