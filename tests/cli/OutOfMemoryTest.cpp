#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "GeneratedDesigns.h"
#include "ProgramRun.h"

// Memory that runs out is named with what was being done, wherever a run meets it: each run under
// a limit of its address space ends in a named failure or as a clean run, never in an abort. A
// report too large for the memory is named, its unfinished outputs thrown away, and the run goes
// on with the next report, whose outputs are those of a run without the large one.

namespace {

// From a limit under which the program barely starts to one under which the large report fits.
constexpr const char* kLimitsKb[] = {"100000", "150000", "200000", "300000",
                                     "400000", "600000", "2000000"};

class OutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"reports", "out", "config/Ombrel Group"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(folder)));
        QSettings settings(path("config/Ombrel Group/Tavrin.conf"), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Extract"));
        for (const char* folder : {"TVDPath", "DocPath", "DBPath"})
            settings.setValue(QLatin1String(folder), path("out/"));
        for (const char* output : {"CreateTVDFile", "CreateWordDocument", "UpdateDB"})
            settings.setValue(QLatin1String(output), QStringLiteral("1"));
    }
    void TearDown() override { removeRunFolder(dir_.path()); }

    QString path(const QString& relative) const { return dir_.filePath(relative); }

    void writeFile(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void clearOutputs() const {
        for (const QString& name : QDir(path("out")).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(path("out/" + name)));
    }

    // The program over `arguments` with its address space limited to `limitKb` (none for ""). A
    // run that does not end by itself, or ends by a signal, fails the test with what it wrote.
    Outcome run(const char* limitKb, const QStringList& arguments) const {
        QProcess process;
        if (*limitKb) {
            startWithoutDisplay(
                process, QStringLiteral("sh"),
                QStringList{"-c", "ulimit -v \"$0\" && exec \"$@\"", limitKb, TAVDESK4} + arguments,
                path("config"), dir_.path());
        } else {
            startWithoutDisplay(process, QStringLiteral(TAVDESK4), arguments, path("config"),
                                dir_.path());
        }
        const bool ended = process.waitForFinished(300000);
        Outcome outcome;
        outcome.errorLines = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
        if (outcome.errorLines.last().isEmpty()) outcome.errorLines.removeLast();
        outcome.output = QString::fromUtf8(process.readAllStandardOutput());
        if (!ended || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tavdesk4 did not end normally (" << process.exitCode()
                          << "): " << outcome.errorLines.join(u'\n').toStdString();
            return outcome;
        }
        outcome.exitStatus = process.exitCode();
        return outcome;
    }

    // Every run ends either as a clean one or with its first message naming memory as the cause
    // of what it stopped (`stopped`); answers which.
    static bool ranOut(const Outcome& outcome, const QString& stopped) {
        const QString errors = outcome.errorLines.join(u'\n');
        const QStringList named = outcome.errorLines.filter(QLatin1String("Not enough memory to "));
        EXPECT_TRUE(outcome.exitStatus == 0 || outcome.exitStatus == 1) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QLatin1String("bad_alloc"))) << errors.toStdString();
        if (outcome.exitStatus == 0) {
            EXPECT_TRUE(named.isEmpty()) << errors.toStdString();
            return false;
        }
        EXPECT_FALSE(named.isEmpty()) << errors.toStdString();
        EXPECT_TRUE(named.value(0).startsWith(stopped)) << errors.toStdString();
        return true;
    }

    QByteArray bytes(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("absent");
    }

    // The reports whose rows the database of out/ holds.
    QStringList storedReports() const {
        QStringList names;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stored"));
            db.setDatabaseName(path("out/tv.db"));
            if (db.open()) {
                QSqlQuery query(QStringLiteral("SELECT ReportFileName FROM Reports ORDER BY 1"),
                                db);
                while (query.next()) names << QFileInfo(query.value(0).toString()).fileName();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("stored"));
        return names;
    }

    QTemporaryDir dir_;
};

// An Extract over a folder whose first report is too large for the memory: the report is named
// with the step that ran out, and the next report's text, document and rows are written as a run
// without the large one writes them, its rows in a database that the run opened first after the
// large report failed.
TEST_F(OutOfMemory, AnExtractNamesTheReportAndTheStepAndDocumentsTheNext) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_SAMPLES "/list.rpt"), path("reports/b-small.rpt")));
    ASSERT_EQ(run("", {"-E", path("reports/")}).exitStatus, 0);
    const QByteArray smallText = bytes("out/b-small.tvd");
    ASSERT_EQ(storedReports(), QStringList{"b-small.rpt"});
    writeFile("reports/a-large.rpt", loadBenchDesign(100000));
    for (const char* limit : kLimitsKb) {
        SCOPED_TRACE(limit);
        clearOutputs();
        const Outcome outcome = run(limit, {"-E", path("reports/")});
        const QString errors = outcome.errorLines.join(u'\n');
        EXPECT_FALSE(errors.contains(QLatin1String("b-small.rpt"))) << errors.toStdString();
        EXPECT_EQ(bytes("out/b-small.tvd"), smallText);
        EXPECT_TRUE(QFileInfo::exists(path("out/b-small.docx")));
        const QStringList left = QDir(path("out")).entryList(QDir::Files | QDir::Hidden);
        if (!ranOut(outcome,
                    QStringLiteral("Not enough memory to document Report: a-large.rpt ("))) {
            EXPECT_EQ(storedReports(), (QStringList{"a-large.rpt", "b-small.rpt"}));
            continue;
        }
        EXPECT_EQ(storedReports(), QStringList{"b-small.rpt"});
        // Nothing unfinished stays: no temporary, and of the large report at most the text file
        // that was finished before the document ran out of memory.
        for (const QString& name : left) {
            EXPECT_TRUE(name.startsWith(u"b-small.") || name.startsWith(u"tv") ||
                        name == u"a-large.tvd")
                << name.toStdString();
        }
    }
}

// A report list too long for the memory, and two reports too large to be compared.
TEST_F(OutOfMemory, AListAndAComparisonAreNamedWithWhatRanOut) {
    {
        QFile list(path("reports/long.RML"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        const QByteArray lines = QByteArray("m.rpt\n").repeated(1 << 20);
        for (int i = 0; i < 48; ++i) ASSERT_EQ(list.write(lines), lines.size());
    }
    writeFile("reports/a.rpt", loadBenchDesign(100000));
    writeFile("reports/b.rpt", loadBenchDesign(99999));
    for (const char* limit : kLimitsKb) {
        SCOPED_TRACE(limit);
        ranOut(run(limit, {"-B", path("reports/long.RML")}),
               QStringLiteral("Not enough memory to read the report list ") +
                   path("reports/long.RML"));
        const Outcome compared =
            run(limit, {"-D", path("reports/a.rpt") + u',' + path("reports/b.rpt")});
        const QString named =
            compared.errorLines.filter(QLatin1String("Not enough memory")).value(0);
        if (ranOut(compared, QStringLiteral("Not enough memory to "))) {
            EXPECT_TRUE(named.startsWith(QLatin1String("Not enough memory to read Report: ")) ||
                        named.startsWith(QLatin1String("Not enough memory to compare Report: ")))
                << named.toStdString();
            EXPECT_TRUE(compared.output.isEmpty());
        }
    }
}

}  // namespace
