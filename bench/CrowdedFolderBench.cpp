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
// "ratio"), at any size of the folder, and so when the settings name it two ways. Arguments: the
// reports, the other files.
static constexpr int kFieldsAReport = 1500;

// Makes `reports` reports in `sources`, and `others` files of other names in `crowded`, below
// `dir`; false, the benchmark told why, when they cannot be made.
static bool makeFolders(benchmark::State& state, const QTemporaryDir& dir, int reports, int others,
                        QString& sources, QString& crowded) {
    sources = dir.filePath(QStringLiteral("reports/"));
    crowded = dir.filePath(QStringLiteral("crowded/"));
    for (const QString& folder : {sources, crowded}) QDir().mkpath(folder);
    // Reports of a few hundred formatted fields each: a run into an empty folder costs about
    // what the user's nightly run of that many reports does.
    const QByteArray design = fieldsDesign(kFieldsAReport);
    for (int i = 0; i < reports; ++i) {
        QFile report(sources + QStringLiteral("r%1.rpt").arg(i, 4, 10, QChar(u'0')));
        if (!report.open(QIODevice::WriteOnly) || report.write(design) != design.size()) {
            state.SkipWithError("the reports cannot be written");
            return false;
        }
    }
    for (int i = 0; i < others; ++i) {
        const QByteArray name =
            QFile::encodeName(crowded) + "other-" + QByteArray::number(i) + ".txt";
        const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0) {
            state.SkipWithError("the other files cannot be written");
            return false;
        }
        ::close(file);
    }
    return true;
}

// Runs an Extract of `sources` with the settings of `first` and of `second` in turns, an
// iteration of `state` each: the medians of their CPU times, as counters named `firstName` and
// `secondName`, and the second's over the first's as "ratio".
static void extractInTurns(benchmark::State& state, const QString& sources,
                           const ProgramRuns& first, const ProgramRuns& second,
                           const char* firstName, const char* secondName) {
    const QByteArray program = measuredProgram();
    const QList<QByteArray> extract{"-E", QFile::encodeName(sources)};
    // The first runs write the settings and the outputs: the rounds replace them, as a nightly
    // run does.
    if (!ranWell(state, {first.run(program, extract), second.run(program, extract)})) return;
    std::vector<double> firstCpu, secondCpu;
    for (auto _ : state) {
        const ProgramRuns::Cost a = first.run(program, extract);
        const ProgramRuns::Cost b = second.run(program, extract);
        if (!ranWell(state, {a, b})) return;
        firstCpu.push_back(a.cpu);
        secondCpu.push_back(b.cpu);
    }
    state.counters[firstName] = median(firstCpu);
    state.counters[secondName] = median(secondCpu);
    state.counters["ratio"] = median(secondCpu) / median(firstCpu);
}

static void BM_ExtractIntoACrowdedFolder(benchmark::State& state) {
    QTemporaryDir dir;
    QString sources, crowded;
    if (!makeFolders(state, dir, int(state.range(0)), int(state.range(1)), sources, crowded))
        return;
    const QString empty = dir.filePath(QStringLiteral("empty/"));
    QDir().mkpath(empty);
    const ProgramRuns emptyRuns(dir.filePath(QStringLiteral("config-empty")));
    const ProgramRuns crowdedRuns(dir.filePath(QStringLiteral("config-crowded")));
    emptyRuns.sendOutputsTo(empty);
    crowdedRuns.sendOutputsTo(crowded);
    extractInTurns(state, sources, emptyRuns, crowdedRuns, "empty ms", "crowded ms");
}
BENCHMARK(BM_ExtractIntoACrowdedFolder)
    ->Args({24, 25000})
    ->Args({24, 100000})
    ->Args({96, 100000})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// The same crowded folder named two ways by the settings, the text files' by its path and the
// documents' through a link to it, against one name for all: the folder is one, read as seldom,
// so the ratio is to be at most 1.2 as well.
static void BM_ExtractIntoACrowdedFolderNamedTwoWays(benchmark::State& state) {
    QTemporaryDir dir;
    QString sources, crowded;
    if (!makeFolders(state, dir, int(state.range(0)), int(state.range(1)), sources, crowded))
        return;
    const QString link = dir.filePath(QStringLiteral("link"));
    if (!QFile::link(crowded.chopped(1), link)) {
        state.SkipWithError("the link cannot be made");
        return;
    }
    const ProgramRuns oneName(dir.filePath(QStringLiteral("config-one")));
    const ProgramRuns twoNames(dir.filePath(QStringLiteral("config-two")));
    // Text files and documents both: saves into the folder under each of its names, in turns.
    for (const ProgramRuns* runs : {&oneName, &twoNames}) {
        runs->sendOutputsTo(crowded);
        QSettings settings(runs->settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Extract/CreateWordDocument"), 1);
    }
    {
        QSettings settings(twoNames.settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Extract/DocPath"), link + u'/');
    }
    extractInTurns(state, sources, oneName, twoNames, "one name ms", "two names ms");
}
BENCHMARK(BM_ExtractIntoACrowdedFolderNamedTwoWays)
    ->Args({96, 100000})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
