/*
 * Benchmarks writing .tvd files. Every .rpt in the samples folder is loaded into a tvReport before
 * timing starts. Each timed iteration then writes all of them, in name order, into one temporary
 * folder.
 */
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "TvdWriter.h"
#include "tvReport.h"

using namespace tav::core;
using namespace tav::doctext;

// Loads each sample report once, then writes its .tvd file once per iteration.
static void BM_WriteTvdSamples(benchmark::State& state) {
    const QDir dir(QStringLiteral(TAV_SAMPLES));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
    std::vector<std::unique_ptr<tvReport>> reports;
    for (const QString& f : files) {
        reports.push_back(std::make_unique<tvReport>());
        reports.back()->init(dir.filePath(f), 0, 0);
    }
    QTemporaryDir out;
    const QString folder = out.path() + u'/';
    // Loading stays outside this loop, so only the writes are timed.
    for (auto _ : state) {
        for (size_t i = 0; i < reports.size(); ++i) {
            StandardErrorReporter reporter;
            // Each report gets a fresh reporter and writer. The writer is set up with the file
            // name, the output folder and the source path, and cleaned up before the next report.
            TvdWriter writer{ExtractOptions(), reporter};
            writer.init(files[static_cast<qsizetype>(i)], folder,
                        dir.filePath(files[static_cast<qsizetype>(i)]));
            // DoNotOptimize keeps the write's result from being discarded as unused.
            benchmark::DoNotOptimize(
                writer.writeReport(*reports[i], files[static_cast<qsizetype>(i)]));
            writer.cleanUp();
        }
    }
    // With no sample files the loop writes nothing and this counter is 0.
    state.counters["reports"] = static_cast<double>(files.size());
}
BENCHMARK(BM_WriteTvdSamples)->Unit(benchmark::kMillisecond);
