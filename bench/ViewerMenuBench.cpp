#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "DatabaseConnection.h"
#include "ProgramRuns.h"

namespace {

// The eight items of the Reports menu, in menu order.
const QList<QByteArray> kMenuItems{"miRptList",  "miRptRTCRR",   "miRptRTCRT",  "miRptRCCRR",
                                   "miRptRCCRC", "miRptMetrics", "miRptOwnerR", "miRptOwnerO"};

// The files the menu reads: one this build wrote, one an earlier build wrote (which lacks the
// index on FormulaFields (Report_Id) that writing runs have added since: the viewer only reads a
// file, so it stays without), and such a file once a writing run of this build has upgraded it.
enum FileShape { ThisBuilds = 0, Earlier = 1, Upgraded = 2 };

}  // namespace

// The Reports menu over a database of many reports: the eight items chosen in turn in one
// window, each while the viewer shows the one before, against each item opened alone in a
// process of its own (a first open; their CPU times added up). CPU time of the processes,
// medians. An item opened over another costs what it costs opened first: the "ratio" stays near
// 1, and the time per report, in turn and of each item alone, stays about the same from 500 to
// 8,000 reports, over a file of every shape (see FileShape). With
// TAVBENCH_EARLIER_VIEWER_MENU_RUN naming the menu run of another build (an earlier one, say),
// that run is measured in the same turns, in turn ("earlier in turn ms") and each item alone
// ("earlier <item> us/report").
static void BM_ViewerMenuInTurnAgainstFirstOpens(benchmark::State& state) {
    const auto reports = state.range(0);
    const auto shape = static_cast<FileShape>(state.range(1));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("reports/"));
    const QString database = dir.filePath(QStringLiteral("db/"));
    if (!copySample("fields.rpt", folder, reports)) {
        state.SkipWithError("the reports cannot be copied");
        return;
    }
    const ProgramRuns runs(dir.filePath(QStringLiteral("config")));
    runs.sendOutputsTo(database);
    {
        QSettings settings(runs.settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Extract/UpdateDB"), 1);
        settings.setValue(QStringLiteral("Extract/CreateTVDFile"), 0);
    }
    // The database the menu reads: one Extract into it.
    if (!ranWell(state, {runs.run(TAVDESK4, {"-E", QFile::encodeName(folder)})})) return;
    if (shape != ThisBuilds) {
        tav::database::DatabaseConnection(database + QStringLiteral("tv.db"))
            .exec(QStringLiteral("DROP INDEX \"IX_FormulaFields_Report_Id\""));
    }
    if (shape == Upgraded) {
        const QString one = dir.filePath(QStringLiteral("one/"));
        if (!copySample("fields.rpt", one, 1) ||
            !ranWell(state, {runs.run(TAVDESK4, {"-E", QFile::encodeName(one)})})) {
            state.SkipWithError("the file cannot be upgraded");
            return;
        }
    }
    const QByteArray earlier = qgetenv("TAVBENCH_EARLIER_VIEWER_MENU_RUN");
    const QByteArray databaseArgument = QFile::encodeName(database);
    std::vector<double> inTurns, firsts, earliers;
    std::vector<std::vector<double>> alones(kMenuItems.size()), earlierAlones(kMenuItems.size());
    for (auto _ : state) {
        const ProgramRuns::Cost inTurn = runs.run(VIEWER_MENU_RUN, {databaseArgument});
        double first = 0;
        for (qsizetype i = 0; i < kMenuItems.size(); ++i) {
            const ProgramRuns::Cost alone =
                runs.run(VIEWER_MENU_RUN, {databaseArgument, kMenuItems[i]});
            if (!ranWell(state, {alone})) return;
            first += alone.cpu;
            alones[i].push_back(alone.cpu);
            if (earlier.isEmpty()) continue;
            const ProgramRuns::Cost earlierAlone =
                runs.run(earlier, {databaseArgument, kMenuItems[i]});
            if (!ranWell(state, {earlierAlone})) return;
            earlierAlones[i].push_back(earlierAlone.cpu);
        }
        const ProgramRuns::Cost byEarlier =
            earlier.isEmpty() ? ProgramRuns::Cost{0, 0, 0} : runs.run(earlier, {databaseArgument});
        if (!ranWell(state, {inTurn, byEarlier})) return;
        inTurns.push_back(inTurn.cpu);
        firsts.push_back(first);
        earliers.push_back(byEarlier.cpu);
    }
    state.counters["in turn ms"] = median(inTurns);
    state.counters["first opens ms"] = median(firsts);
    state.counters["ratio"] = median(inTurns) / median(firsts);
    state.counters["in turn ms/report"] = median(inTurns) / static_cast<double>(reports);
    if (!earlier.isEmpty()) state.counters["earlier in turn ms"] = median(earliers);
    // Each item opened alone, per report: about the same at every size where the item is linear.
    for (qsizetype i = 0; i < kMenuItems.size(); ++i) {
        state.counters[kMenuItems[i].toStdString() + " us/report"] =
            1000 * median(alones[i]) / static_cast<double>(reports);
        if (earlier.isEmpty()) continue;
        state.counters["earlier " + kMenuItems[i].toStdString() + " us/report"] =
            1000 * median(earlierAlones[i]) / static_cast<double>(reports);
    }
}
BENCHMARK(BM_ViewerMenuInTurnAgainstFirstOpens)
    ->ArgsProduct({{500, 2000, 8000}, {ThisBuilds, Earlier, Upgraded}})
    ->ArgNames({"reports", "file"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
