#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>

#include "ProcessReads.h"
#include "tvReport.h"

// A packed report followed by a tail of state.range(0) MB that holds nothing (a sparse file):
// a load reads the sectors its design and its statistics need, not the tail, and holds no more of
// the file than those. The counters give the bytes the process read per load and its peak
// resident memory, which the tail must leave where a small report has them.

static void BM_LoadReportWithSparseTail(benchmark::State& state) {
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("tail.rpt"));
    if (!QFile::copy(QStringLiteral(TAV_SAMPLES "/grouped.rpt"), report) ||
        (state.range(0) > 0 && !QFile::resize(report, state.range(0) << 20))) {
        state.SkipWithError("the report cannot be made");
        return;
    }
    qint64 read = 0;
    for (auto _ : state) {
        const qint64 before = bytesReadSoFar();
        tvReport loaded;
        loaded.init(report, 0, 0);
        read += bytesReadSoFar() - before;
        benchmark::DoNotOptimize(loaded.tvAreas.Count());
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["bytes_read_per_load"] = double(read) / double(state.iterations());
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LoadReportWithSparseTail)->Arg(0)->Arg(1024)->Unit(benchmark::kMillisecond);
