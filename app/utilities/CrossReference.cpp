/*
 * Builds the Cross Reference grid from a list of report files. Each entry is opened, then that
 * report and its subreports are walked, adding one row per database table with the owning report's
 * title and its selection formula on one line. Each report's rows are written inside
 * runUtilityStep, so a failure there is reported and the loop goes on to the next entry.
 */
#include "CrossReference.h"

#include <array>

#include "DocumentedValue.h"
#include "ExtractOptions.h"
#include "ReportLoad.h"
#include "RunReporter.h"
#include "SharedBlocks.h"
#include "TextUtilities.h"
#include "tvDatabase.h"
#include "tvDatabaseTable.h"
#include "tvReport.h"

namespace tav::utilities {

using namespace core;
using namespace doctext;

namespace {

constexpr std::array<GridColumn, 6> kColumns{{
    {"ReportFile", 2000, GridLeft},
    {"ReportTitle", 2000, GridLeft},
    {"Subreport", 1000, GridLeft},
    {"Table", 1000, GridLeft},
    {"Alias", 1000, GridLeft},
    {"SelectionFormula", 2000, GridLeft},
}};

// The bare table of a qualified location: Sales.dbo.Customer gives Customer.
QString bareTable(const QString& location) { return location.mid(location.lastIndexOf(u'.') + 1); }

// Adds the rows of one report file, opened. A value that cannot be documented throws
// DocumentationFailure: runUtilityStep tells the user and the run goes on with the next report.
void WriteCrossReferences(const tvReport& report, const QString& path, ResultGrid& grid) {
    // The bound is inclusive, so the loop runs Count()+1 times: with two subreports, i takes 0, 1
    // and 2.
    for (qsizetype i = 0; i <= report.subReports.Count(); ++i) {
        const tvReport& r = *documented(GetReportOrSubreport(report, i));
        const QString formula = oneLine(r.recordSelectionFormula);
        if (!r.tvDatabase) continue;
        for (const tvDatabaseTable& t : r.tvDatabase->tables) {
            const QString& alias = t.name;
            // A table without a location is named by its alias. A location without a dot gives
            // lastIndexOf -1, so mid(0) keeps the whole string.
            const QString table = bareTable(t.location.isEmpty() ? alias : t.location);
            grid.addItem({path, r.reportTitle, QString(), table, alias, formula});
        }
    }
}

}  // namespace

std::span<const GridColumn> CrossReferenceColumns() { return kColumns; }

ResultGrid RunCrossReference(const QStringList& reportList, ParameterPrompt prompt,
                             RunReporter& reporter, const ProgressHandler& progress) {
    ResultGrid grid(kColumns);
    for (qsizetype i = 0; i < reportList.size(); ++i) {
        const QString& entry = reportList.at(i);
        if (!entry.isEmpty()) {
            const QString fileName = reportFileName(entry);
            reporter.status(fileName + QStringLiteral(" - Mining"));
            tvReport report;
            const QString name = QStringLiteral("Report: ") + entry;
            if (openListedReport(report, entry, prompt, reporter)) {
                reporter.status(fileName + QStringLiteral(" - Writing Cross References"));
                runUtilityStep([&] { WriteCrossReferences(report, entry, grid); }, reporter,
                               QStringLiteral("list the tables of ") + name);
            }
        }
        // Called for every entry, including empty ones and ones that failed to open, so a progress
        // display advances once per list entry.
        if (progress) progress(i, grid);
    }
    return grid;
}

}  // namespace tav::utilities
