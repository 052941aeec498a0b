#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "GeneratedDesigns.h"
#include "ProgramRuns.h"

// An Extract of many reports into an output folder beside many files of other names, against
// the same Extract into an empty folder: CPU time (user and system) of the whole process, medians
// of interleaved rounds. The leftovers of killed runs are looked for in the folder, which is not
// to be read whole at every save: the crowded run is to cost at most 1.2 times the empty one (the
// "ratio"), at any size of the folder. Arguments: the reports, the other files.
static constexpr int kFieldsAReport = 1500;

static void BM_ExtractIntoACrowdedFolder(benchmark::State& state) {
    const int reports = int(state.range(0));
    const int others = int(state.range(1));
    QTemporaryDir dir;
    const QString sources = dir.filePath(QStringLiteral("reports/"));
    const QString empty = dir.filePath(QStringLiteral("empty/"));
    const QString crowded = dir.filePath(QStringLiteral("crowded/"));
    for (const QString& folder : {sources, empty, crowded}) QDir().mkpath(folder);
    // Reports of a few hundred formatted fields each: a run into an empty folder costs about
    // what the user's nightly run of that many reports does.
    const QByteArray design = fieldsDesign(kFieldsAReport);
    for (int i = 0; i < reports; ++i) {
        QFile report(sources + QStringLiteral("r%1.rpt").arg(i, 4, 10, QChar(u'0')));
        if (!report.open(QIODevice::WriteOnly) || report.write(design) != design.size()) {
            state.SkipWithError("the reports cannot be written");
            return;
        }
    }
    for (int i = 0; i < others; ++i) {
        const QByteArray name =
            QFile::encodeName(crowded) + "other-" + QByteArray::number(i) + ".txt";
        const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0) {
            state.SkipWithError("the other files cannot be written");
            return;
        }
        ::close(file);
    }
    const ProgramRuns emptyRuns(dir.filePath(QStringLiteral("config-empty")));
    const ProgramRuns crowdedRuns(dir.filePath(QStringLiteral("config-crowded")));
    emptyRuns.sendOutputsTo(empty);
    crowdedRuns.sendOutputsTo(crowded);
    // Another build of the program, an earlier one say, may be measured in its place.
    const QByteArray program = qEnvironmentVariableIsSet("TAVBENCH_PROGRAM")
                                   ? qgetenv("TAVBENCH_PROGRAM")
                                   : QByteArray(TAVDESK4);
    const QList<QByteArray> extract{"-E", QFile::encodeName(sources)};
    // The first runs write the settings and the outputs: the rounds replace them, as a nightly
    // run does.
    if (!ranWell(state, {emptyRuns.run(program, extract), crowdedRuns.run(program, extract)}))
        return;
    std::vector<double> emptyCpu, crowdedCpu;
    for (auto _ : state) {
        const ProgramRuns::Cost intoEmpty = emptyRuns.run(program, extract);
        const ProgramRuns::Cost intoCrowded = crowdedRuns.run(program, extract);
        if (!ranWell(state, {intoEmpty, intoCrowded})) return;
        emptyCpu.push_back(intoEmpty.cpu);
        crowdedCpu.push_back(intoCrowded.cpu);
    }
    state.counters["empty ms"] = median(emptyCpu);
    state.counters["crowded ms"] = median(crowdedCpu);
    state.counters["ratio"] = median(crowdedCpu) / median(emptyCpu);
}
BENCHMARK(BM_ExtractIntoACrowdedFolder)
    ->Args({24, 25000})
    ->Args({24, 100000})
    ->Args({96, 100000})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
