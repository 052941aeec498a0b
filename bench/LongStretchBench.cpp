#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "GeneratedDesigns.h"
#include "ProgramRuns.h"

namespace {

// How a long stretch of a design opens and closes; nothing: it is the root's text.
struct Stretch {
    const char* opening;
    const char* closing;
};

// The benchmark's argument: 0 a comment, 1 a CDATA section, 2 a processing instruction, 3 text.
constexpr Stretch kStretches[] = {
    {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?note ", "?>"}, {"", ""}};

// A small design holding, ahead of its areas, a stretch of numbered lines of about `size` bytes.
QByteArray designWith(const Stretch& stretch, qsizetype size) {
    QByteArray lines;
    for (qsizetype i = 0; lines.size() < size; ++i) lines += "line " + QByteArray::number(i) + '\n';
    QByteArray design = fieldsDesign(20);
    design.insert(design.indexOf('>') + 1, stretch.opening + lines + stretch.closing);
    return design;
}

bool writeDesign(const QString& folder, const QByteArray& design) {
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("long.rpt"));
    return file.open(QIODevice::WriteOnly) && file.write(design) == design.size();
}

}  // namespace

// Loading a design that holds one long comment, CDATA section, processing instruction or text,
// as a user meets it: CPU time (user and system) of an Extract with every output off over a
// folder holding the design, less that of one over an empty folder, at 8 MB and at four times
// that; medians of interleaved rounds. A load in linear time costs four times as much at the
// larger size ("growth" near 4, where one that reads the stretch again at each piece comes near
// 16), and the larger costs at most 3 times a design holding as much plain text ("to text").
static void BM_LongStretchLoad(benchmark::State& state) {
    const Stretch& stretch = kStretches[state.range(0)];
    constexpr qsizetype kSmall = qsizetype(8) << 20;
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty/"));
    const QString small = dir.filePath(QStringLiteral("small/"));
    const QString large = dir.filePath(QStringLiteral("large/"));
    const QString text = dir.filePath(QStringLiteral("text/"));
    QDir().mkpath(empty);
    if (!writeDesign(small, designWith(stretch, kSmall)) ||
        !writeDesign(large, designWith(stretch, 4 * kSmall)) ||
        !writeDesign(text, designWith(kStretches[3], 4 * kSmall))) {
        state.SkipWithError("the designs cannot be written");
        return;
    }
    const ProgramRuns runs(dir.filePath(QStringLiteral("config")));
    runs.onlyLoad(dir.filePath(QStringLiteral("out/")));
    const QByteArray program = measuredProgram();
    const auto extract = [&](const QString& folder) {
        return runs.run(program, {"-E", QFile::encodeName(folder)});
    };
    extract(empty);  // the first run writes the settings
    const std::vector<double> cpu =
        cpuMediansInTurns(state, {[&] { return extract(empty); }, [&] { return extract(small); },
                                  [&] { return extract(large); }, [&] { return extract(text); }});
    if (cpu.empty()) return;
    const double smallMs = cpu[1] - cpu[0];
    const double largeMs = cpu[2] - cpu[0];
    state.counters["8 MB ms"] = smallMs;
    state.counters["32 MB ms"] = largeMs;
    state.counters["growth"] = largeMs / smallMs;
    state.counters["to text"] = largeMs / (cpu[3] - cpu[0]);
}
BENCHMARK(BM_LongStretchLoad)
    ->ArgName("stretch")
    ->DenseRange(0, 3)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
