#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStringList>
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
// folder holding the design, less that of one over an empty folder, at 4 MB and at four times
// that; medians of interleaved rounds. A load in linear time costs four times as much at the
// larger size ("growth" near 4, where one that reads the stretch again at each piece comes near
// 16), and at either size what a design holding as much plain text costs ("to text", at most 3,
// the same at both sizes).
static void BM_LongStretchLoad(benchmark::State& state) {
    const Stretch& stretch = kStretches[state.range(0)];
    constexpr qsizetype kSmall = qsizetype(4) << 20;
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty/"));
    QDir().mkpath(empty);
    QStringList folders;  // the stretch, then text, at the two sizes
    for (const qsizetype size : {kSmall, 4 * kSmall}) {
        for (const Stretch* each : {&stretch, &kStretches[3]}) {
            folders << dir.filePath(QStringLiteral("%1-%2/").arg(folders.size()).arg(size));
            if (!writeDesign(folders.back(), designWith(*each, size))) {
                state.SkipWithError("the designs cannot be written");
                return;
            }
        }
    }
    const ProgramRuns runs(dir.filePath(QStringLiteral("config")));
    runs.onlyLoad(dir.filePath(QStringLiteral("out/")));
    const QByteArray program = measuredProgram();
    const auto extract = [&](const QString& folder) {
        return [&, folder] { return runs.run(program, {"-E", QFile::encodeName(folder)}); };
    };
    extract(empty)();  // the first run writes the settings
    const std::vector<double> cpu =
        cpuMediansInTurns(state, {extract(empty), extract(folders[0]), extract(folders[1]),
                                  extract(folders[2]), extract(folders[3])});
    if (cpu.empty()) return;
    const double smallMs = cpu[1] - cpu[0];
    const double largeMs = cpu[3] - cpu[0];
    state.counters["4 MB ms"] = smallMs;
    state.counters["16 MB ms"] = largeMs;
    state.counters["growth"] = largeMs / smallMs;
    state.counters["to text 4 MB"] = smallMs / (cpu[2] - cpu[0]);
    state.counters["to text 16 MB"] = largeMs / (cpu[4] - cpu[0]);
}
BENCHMARK(BM_LongStretchLoad)
    ->ArgName("stretch")
    ->DenseRange(0, 3)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
