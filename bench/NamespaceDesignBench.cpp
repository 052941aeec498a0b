#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "GeneratedDesigns.h"
#include "ProgramRuns.h"

namespace {

// A design of `objects` formatted field objects, full of namespaces: its root declares 28, and
// every object declares 100 of its own and gives its formatting through them, so that 128 are
// in scope at each object, as many as a document may have.
QByteArray namespaceDesign(int objects) {
    const auto declare = [](const char* prefix, int count) {
        QByteArray declarations;
        for (int i = 0; i < count; ++i)
            declarations += ' ' + QByteArray("xmlns:") + prefix + QByteArray::number(i) +
                            "=\"urn:tavrin:" + prefix + QByteArray::number(i) + '"';
        return declarations;
    };
    QByteArray design = fieldObjectsDesign(
        objects, declare("f", 100).mid(1) +
                     " f0:top=\"10\" f1:width=\"90\" f2:height=\"200\" f3:textColor=\"0\" "
                     "r27:fontName=\"Arial\" f99:fontSize=\"9\" r0:horAlignment=\"2\"");
    return design.replace("<Report ", "<Report" + declare("r", 28) + ' ');
}

}  // namespace

// Loading a design full of namespace declarations as a user meets it, at two sizes four times
// apart: CPU time (user and system) of an Extract with every output off over a folder holding
// the design, less that of one over an empty folder; medians of interleaved rounds, against a
// plain design of as many bytes as the larger. The cost is to grow with the size alone ("growth":
// the cost per object at the larger size over that at the smaller, about 1) and to stay within 3
// times the plain design's ("namespaces/plain" at the larger size).
static void BM_NamespaceDesignLoadGrowsWithItsSize(benchmark::State& state) {
    const int kSmall = 1000;  // about 2.7 MB
    const int kLarge = 4 * kSmall;
    QTemporaryDir dir;
    struct Folder {
        QString path;
        QByteArray design;
        std::vector<double> cpu;
    };
    const QByteArray largeDesign = namespaceDesign(kLarge);
    // A plain design of as many bytes.
    const int plainObjects = int(qint64(kLarge) * largeDesign.size() / fieldsDesign(kLarge).size());
    std::vector<Folder> folders{
        {dir.filePath(QStringLiteral("empty/")), {}, {}},
        {dir.filePath(QStringLiteral("ns-small/")), namespaceDesign(kSmall), {}},
        {dir.filePath(QStringLiteral("ns-large/")), largeDesign, {}},
        {dir.filePath(QStringLiteral("plain-large/")), fieldsDesign(plainObjects), {}}};
    for (const Folder& folder : folders) {
        QDir().mkpath(folder.path);
        if (folder.design.isEmpty()) continue;
        QFile file(folder.path + QStringLiteral("design.rpt"));
        if (!file.open(QIODevice::WriteOnly) || file.write(folder.design) < 0) {
            state.SkipWithError("the design cannot be written");
            return;
        }
    }
    const ProgramRuns runs(dir.filePath(QStringLiteral("config")));
    runs.onlyLoad(dir.filePath(QStringLiteral("out/")));
    const QByteArray program = measuredProgram();
    runs.run(program, {"-E", QFile::encodeName(folders[0].path)});  // writes the settings
    for (auto _ : state) {
        for (Folder& folder : folders) {
            const ProgramRuns::Cost cost =
                runs.run(program, {"-E", QFile::encodeName(folder.path)});
            if (!ranWell(state, {cost})) return;
            folder.cpu.push_back(cost.cpu);
        }
    }
    const double empty = median(folders[0].cpu);
    const double small = median(folders[1].cpu) - empty;
    const double large = median(folders[2].cpu) - empty;
    const double plain = median(folders[3].cpu) - empty;
    state.counters["small ms"] = small;
    state.counters["large ms"] = large;
    state.counters["plain large ms"] = plain;
    state.counters["growth"] = large / kLarge / (small / kSmall);
    state.counters["namespaces/plain"] = large / plain;
}
BENCHMARK(BM_NamespaceDesignLoadGrowsWithItsSize)->Iterations(10)->Unit(benchmark::kMillisecond);
