/*
 * Finds the report's definition for a runtime field by reading the field's kind and calling the
 * lookup that the kind indexes in a table. Most lookups fetch a definition by name from one of the
 * report's collections, and group name fields are fetched by group number. Special fields get a
 * new definition, which the report stores. A summary returns its listed definition if there is
 * one; otherwise it resolves the field it summarizes and caches that result in the report's
 * summary chains. Value type predicates follow.
 */
#include "tvFieldResolver.h"

#include <array>

#include "tvDatabase.h"
#include "tvFieldDefinitions.h"
#include "tvIReportObject.h"
#include "tvReport.h"
#include "tvRuntime.h"
#include "tvTypes.h"

namespace {

using Lookup = tvIFieldDefinition* (*)(const rt::Object& crField, tvReport& report,
                                       const tvFieldUser& user);

tvIFieldDefinition* databaseField(const rt::Object& crField, tvReport& report, const tvFieldUser&) {
    // Looked up by name among all of the database's fields, not among the report's collections.
    return &report.tvDatabase->allFields.Item(crField.text("name"));
}

// A definition the report lists by name; a name it does not list fails with the collection's
// not-found error.
template <auto Collection>
tvIFieldDefinition* listedByName(const rt::Object& crField, tvReport& report, const tvFieldUser&) {
    return &(report.*Collection).Item(crField.text("name"));
}

tvIFieldDefinition* groupNameField(const rt::Object& crField, tvReport& report,
                                   const tvFieldUser&) {
    // The group number is used as a position, not a key: groupNumber 2 gives the second group name
    // field.
    const qsizetype position = tvInteger(crField.integer("groupNumber"));
    return &report.tvGroupNameFields.Item(position);
}

tvIFieldDefinition* specialField(const rt::Object& crField, tvReport& report, const tvFieldUser&) {
    // A new definition is created on every call, and the report's specialVarFields takes ownership
    // of it; the pointer returned is the one that collection gives back.
    auto definition = std::make_unique<tvSpecialVarFieldDefinition>();
    definition->init(crField, report);
    return report.specialVarFields.Add(std::move(definition));
}

tvIFieldDefinition* summaryField(const rt::Object& crField, tvReport& report,
                                 const tvFieldUser& user) {
    tvSummaryFieldDefinition* listed = nullptr;
    QString name;
    // A failure here leaves `listed` null and `name` with whatever was read (empty if the read
    // failed), so the code goes on to the summarized field.
    try {
        name = crField.text("name");
        listed = report.tvSummaryFieldDefinitions.Find(name);
    } catch (const rt::Error&) {
        // A summary whose name cannot be read is taken as one the report does not list.
    }
    if (listed) return listed;
    // A summary that the report does not list stands for the field it summarizes.
    const tvSummaryPathGuard guard(report.fieldPath, name, crField.identity());
    // A field already resolved under this name reuses its earlier result, so the summarized field
    // is resolved only once.
    if (const auto known = report.summaryChains.standsFor(crField, name)) return *known;
    auto crSummarized = tvSummarizedField(crField, [&] {
        // The failure text names the summary, then " of " and the user if one is given, or else
        // the subreport suffix.
        return tvSummaryNamed(name) +
               (user ? QStringLiteral(" of ") + user() : tvInSubreport(report));
    });
    // Recurses with the same user, so a summary of an unlisted summary resolves down the chain.
    tvIFieldDefinition* definition = ResolveFieldDefinition(*crSummarized, report, user);
    // The summary chains take ownership of the summarized runtime field together with the
    // definition found for it.
    report.summaryChains.remember(crField, name, std::move(crSummarized), definition);
    return definition;
}

// Where each field kind finds its definition, by kind code.
constexpr std::array<Lookup, 9> kLookups = {
    nullptr,
    databaseField,
    listedByName<&tvReport::tvFormulaFields>,
    summaryField,
    specialField,
    groupNameField,
    listedByName<&tvReport::tvParameters>,
    listedByName<&tvReport::runningTotalFields>,
    listedByName<&tvReport::tvSQLExpressionFields>,
};

}  // namespace

tvIFieldDefinition* ResolveFieldDefinition(const rt::Object& crField, tvReport& report,
                                           const tvFieldUser& user) {
    const qint64 kind = crField.integer("kind");
    // Kind 0 (a null slot) and any kind of 9 or more return nullptr before the table is indexed.
    if (kind < 1 || kind >= static_cast<qint64>(kLookups.size())) return nullptr;
    return kLookups[static_cast<size_t>(kind)](crField, report, user);
}

bool IsTimeValueType(qint16 t) { return t == 11 || t == 16; }
bool IsDateValueType(qint16 t) { return t == 10 || t == 16; }
bool IsCurrencyValueType(qint16 t) { return t == 8; }
bool IsDateTimeValueType(qint16 t) { return t == 16; }
bool IsNumberValueType(qint16 t) { return t >= 1 && t <= 7; }
bool IsStringValueType(qint16 t) { return t == 12 || t == 13; }
bool IsBooleanValueType(qint16 t) { return t == 9; }
