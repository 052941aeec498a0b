#pragma once

#include <QString>

#include "ExtractOptions.h"
#include "RunReporter.h"
#include "tvReport.h"

namespace tav::utilities {

// Why a report could not be opened: its load error as the model tells it.
struct LoadFailure {
    QString description;  // the general description
    QString cause;        // what lies behind it; "" when the description says it all
    // The cause when one is known, else the description.
    const QString& reason() const { return cause.isEmpty() ? description : cause; }
};

// Loads the report at `path` into `report` as `options` say. The model's load error stops here,
// so that a window opening a report never meets the model's exceptions: false, with the error in
// `failure`, when the report cannot be opened.
bool loadReport(tvReport& report, const QString& path, tvLoadingOptions& options,
                LoadFailure* failure = nullptr);

// Opens the report at `path` for a utility that runs over a list of reports. A report that cannot
// be opened is told through `reporter` naming it, as "Unable to open Report: <path> (<reason>)",
// so that the user can tell which entry of the list failed (memory that runs out as "Not enough
// memory to read Report: <path>"): false, and the utility goes on with the next.
bool openListedReport(tvReport& report, const QString& path, core::ParameterPrompt prompt,
                      core::RunReporter& reporter);

}  // namespace tav::utilities
