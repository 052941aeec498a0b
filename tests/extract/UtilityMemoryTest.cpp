#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "../../bench/GeneratedDesigns.h"
#include "CrossReference.h"
#include "RecordingReporter.h"
#include "SiteSurvey.h"

// Cross Reference and Site Survey over a report too large for the memory that the process may
// take: the report is named with what ran out, "Not enough memory to " and the step, in the message
// the window shows, never the library's text for it, and the next report gets its row. Each run
// is a child process of its own under a limit of its address space, so that what runs out is the
// child's alone.

using namespace tav::core;
using namespace tav::utilities;

namespace {

// The process's address space now, in bytes.
rlim_t addressSpace() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    return rlim_t(status.readAll().split(' ').value(0).toULongLong()) * rlim_t(::getpagesize());
}

// What `utility` told and how many rows it gave over `reports`, run in a child process whose
// address space may grow by `room` bytes; the child's messages, a line each, then the count.
QStringList runLimited(const std::function<ResultGrid(RecordingReporter&)>& utility, rlim_t room) {
    int out[2];
    if (::pipe(out) != 0) return {QStringLiteral("no pipe")};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const rlim_t limit = addressSpace() + room;
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        RecordingReporter reporter;
        QByteArray told;
        try {
            const ResultGrid grid = utility(reporter);
            for (const QString& message : reporter.messages)
                told += message.simplified().toUtf8() + '\n';
            told += QByteArray::number(grid.rows().size()) + '\n';
        } catch (...) {
            told = "escaped\n";
        }
        const ssize_t written = ::write(out[1], told.constData(), size_t(told.size()));
        ::_exit(written == told.size() ? 0 : 1);
    }
    ::close(out[1]);
    QByteArray told;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) told.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {QStringLiteral("the child ended abnormally: %1").arg(status)};
    return QString::fromUtf8(told).split(u'\n', Qt::SkipEmptyParts);
}

TEST(UtilityMemory, ALargeReportIsNamedWithWhatRanOutAndTheNextGetsItsRow) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString large = dir.filePath(QStringLiteral("large.rpt"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(loadBenchDesign(100000));
    }
    const QString small = QStringLiteral(TAV_SAMPLES "/fields.rpt");
    const struct {
        const char* name;
        ResultGrid (*run)(const QStringList&, ParameterPrompt, RunReporter&,
                          const ProgressHandler&);
    } utilities[] = {{"Cross Reference", RunCrossReference}, {"Site Survey", RunSiteSurvey}};
    for (const auto& utility : utilities) {
        RecordingReporter alone;
        const qsizetype smallRows =
            utility.run({small}, ParameterPrompt::Off, alone, {}).rows().size();
        ASSERT_GT(smallRows, 0);
        const auto run = [&](RecordingReporter& reporter) {
            return utility.run({large, small}, ParameterPrompt::Off, reporter, {});
        };
        int named = 0;
        for (const int megabytes : {20, 60, 150, 400}) {
            SCOPED_TRACE(
                QStringLiteral("%1, %2 MB").arg(utility.name).arg(megabytes).toStdString());
            const QStringList told = runLimited(run, rlim_t(megabytes) << 20);
            ASSERT_FALSE(told.isEmpty());
            const QString all = told.join(u'\n');
            EXPECT_FALSE(all.contains(QLatin1String("bad_alloc"))) << all.toStdString();
            EXPECT_FALSE(all.contains(QLatin1String("abnormally"))) << all.toStdString();
            EXPECT_FALSE(all.contains(small)) << all.toStdString();
            const qsizetype rows = told.last().toLongLong();
            if (told.size() == 1) {
                // A clean run: every report has its rows.
                EXPECT_GT(rows, smallRows);
                continue;
            }
            EXPECT_TRUE(told.first().startsWith(QLatin1String("Not enough memory to ")) &&
                        told.first().endsWith(QStringLiteral("Report: ") + large))
                << all.toStdString();
            EXPECT_GE(rows, smallRows);
            ++named;
        }
        EXPECT_GT(named, 0) << utility.name;
    }
}

}  // namespace
