#include "ReportLoad.h"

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

void openListedReport(tvReport& report, const QString& path, core::ParameterPrompt prompt) {
    try {
        report.init(path, 0, qint16(prompt));
    } catch (const rt::Error& e) {
        throw rt::Error(e.number(), QStringLiteral("Unable to open Report: ") + path +
                                        QStringLiteral(" (") + e.reason() + u')');
    }
}

}  // namespace tav::utilities
