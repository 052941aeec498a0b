/*
 * Turns report-model load errors into return values: loadReport catches rt::Error into a
 * LoadFailure, and openListedReport wraps that load in runUtilityStep and reports plain load
 * failures through the reporter.
 */
#include "ReportLoad.h"

#include "ResultGrid.h"
#include "RtError.h"

namespace tav::utilities {

bool loadReport(tvReport& report, const QString& path, tvLoadingOptions& options,
                LoadFailure* failure) {
    try {
        report.init(path, options);
        return true;
    } catch (const rt::Error& e) {
        if (failure) *failure = {e.description(), e.cause()};
        return false;
    }
}

bool openListedReport(tvReport& report, const QString& path, core::ParameterPrompt prompt,
                      core::RunReporter& reporter) {
    tvLoadingOptions options{0, qint16(prompt), {}, {}};
    LoadFailure failure;
    bool opened = false;
    // False here means the step threw past loadReport and runUtilityStep has already reported it;
    // a plain load failure is told below.
    if (!runUtilityStep([&] { opened = loadReport(report, path, options, &failure); }, reporter,
                        QStringLiteral("read Report: ") + path)) {
        return false;
    }
    if (!opened) {
        reporter.message(QStringLiteral("Unable to open Report: ") + path + QStringLiteral(" (") +
                         failure.reason() + u')');
    }
    return opened;
}

}  // namespace tav::utilities
