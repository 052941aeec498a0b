#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ProgramRun.h"

// A call on the database or its journal that the system fails, injected by strace into the
// program's own system calls, is named with the file and the system's cause, never as damage nor
// in the engine's bare words: the report fails alone, the next report of the run is written, and
// the file keeps the rows it held.

namespace {

QString straceProgram() { return QStandardPaths::findExecutable(QStringLiteral("strace")); }

class DatabaseFileFailure : public ::testing::Test {
protected:
    void SetUp() override {
        if (straceProgram().isEmpty() ||
            QProcess::execute(straceProgram(), {"-qq", "-o", "/dev/null", "true"}) != 0)
            GTEST_SKIP() << "strace cannot trace a process here";
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"reports", "out", "config/Ombrel Group"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(folder)));
        for (const char* name : {"a.rpt", "b.rpt"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_SAMPLES "/list.rpt"),
                                    path("reports/") + QLatin1String(name)));
        QSettings settings(path("config/Ombrel Group/Tavrin.conf"), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Extract"));
        for (const char* folder : {"TVDPath", "DocPath", "DBPath"})
            settings.setValue(QLatin1String(folder), path("out/"));
        settings.setValue(QStringLiteral("CreateTVDFile"), QStringLiteral("0"));
        settings.setValue(QStringLiteral("UpdateDB"), QStringLiteral("1"));
    }
    void TearDown() override { removeRunFolder(dir_.path()); }

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString database() const { return path("out/tv.db"); }

    // An Extract of `reports` under strace, which fails the `when`-th call of `call` on `file`
    // as `fault` says (error=EIO, retval=0, ...).
    Outcome run(const QString& reports, const QString& file = {}, const QString& call = {},
                const QString& fault = {}, int when = 0) const {
        QStringList arguments{"-f", "-qq", "-o", "/dev/null"};
        if (!file.isEmpty()) {
            arguments << "-P" << file << "-e"
                      << "trace=" + call << "-e"
                      << QStringLiteral("inject=%1:%2:when=%3").arg(call, fault).arg(when);
        }
        return runWithoutDisplay(straceProgram(),
                                 arguments << QStringLiteral(TAVDESK4) << "-E" << reports,
                                 path("config"), dir_.path(), 120000);
    }

    // The reports whose rows the database holds, each with its number of fields.
    QStringList rows() const {
        QStringList found;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
            db.setDatabaseName(database());
            if (!db.open()) return {QStringLiteral("cannot be opened")};
            QSqlQuery check(QStringLiteral("PRAGMA integrity_check"), db);
            found << (check.next() ? check.value(0).toString() : QStringLiteral("not checked"));
            QSqlQuery query(QStringLiteral("SELECT r.ReportFileName, count(f.Field_Id) FROM "
                                           "Reports r LEFT JOIN Fields f USING (Report_Id) "
                                           "GROUP BY r.Report_Id ORDER BY 1"),
                            db);
            while (query.next())
                found << query.value(0).toString() + u' ' + query.value(1).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
        return found;
    }

    // Leaves the database with a journal that a writer killed midway left: hot, to be read back
    // into the file by the next connection.
    void leaveHotJournal() const {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hot"));
            db.setDatabaseName(database());
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA cache_size = 1")));
            ASSERT_TRUE(query.exec(QStringLiteral("BEGIN")));
            ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM Fields")));
            ASSERT_TRUE(query.exec(QStringLiteral("UPDATE Reports SET RevisionNumber = 99")));
            for (const char* suffix : {"", "-journal"}) {
                ASSERT_TRUE(QFile::copy(database() + QLatin1String(suffix),
                                        path("hot") + QLatin1String(suffix)));
            }
            ASSERT_TRUE(query.exec(QStringLiteral("ROLLBACK")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("hot"));
        for (const char* suffix : {"", "-journal"}) {
            QFile::remove(database() + QLatin1String(suffix));
            ASSERT_TRUE(QFile::rename(path("hot") + QLatin1String(suffix),
                                      database() + QLatin1String(suffix)));
        }
    }

    QTemporaryDir dir_;
};

TEST_F(DatabaseFileFailure, IsNamedWithTheFileAndTheCause) {
    ASSERT_EQ(run(path("reports/a.rpt")).exitStatus, 0);
    const QStringList written = rows();
    ASSERT_EQ(written.value(0), "ok");
    ASSERT_EQ(written.size(), 2);
    const QString journal = database() + QStringLiteral("-journal");
    const struct {
        const char* what;
        bool hotJournal;
        bool ofJournal;
        const char* call;
        const char* fault;
        int when;
        bool atCommit;  // the run's one commit fails: both reports' rows are lost, and named
        QString told;
    } cases[] = {
        {"a page read that comes back empty", false, false, "pread64", "retval=0", 3, false,
         "The database file " + database() +
             " could not be read (the system gave fewer bytes than the file holds)"},
        {"a page read that fails", false, false, "pread64", "error=EIO", 5, false,
         "The database file " + database() + " could not be read (Input/output error)"},
        {"a write of the file", false, false, "pwrite64", "error=EIO", 1, true,
         "The database file " + database() + " could not be written (Input/output error)"},
        {"a write of the journal", false, true, "pwrite64", "error=EIO", 2, false,
         "The database journal " + journal + " could not be written (Input/output error)"},
        {"a full disk", false, true, "pwrite64", "error=ENOSPC", 1, false,
         "The database journal " + journal + " could not be written (No space left on device)"},
        {"a sync", false, true, "fdatasync", "error=EIO", 1, true,
         "The database journal " + journal +
             " could not be written through to the disk (Input/output error)"},
        {"a read of a hot journal", true, true, "pread64", "error=EIO", 1, false,
         "The database journal " + journal + " could not be read (Input/output error)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hotJournal) leaveHotJournal();
        const Outcome outcome = run(path("reports/"), c.ofJournal ? journal : database(),
                                    QLatin1String(c.call), QLatin1String(c.fault), c.when);
        const QString errors = outcome.errorLines.join(u'\n');
        EXPECT_EQ(outcome.exitStatus, 1) << errors.toStdString();
        const QString told =
            c.atCommit ? "Unable to save the database rows (" + c.told +
                             "; the rows of these reports were not saved: a.rpt, b.rpt)"
                       : "Unable to write the database rows of Report: a.rpt (" + c.told + u')';
        EXPECT_TRUE(errors.contains(told)) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QLatin1String("damaged"))) << errors.toStdString();
        // The file is sound and holds the report of before, and the next one of the run where
        // its rows were not lost with the first's.
        const QStringList after = rows();
        EXPECT_EQ(after.value(0), "ok");
        EXPECT_EQ(after.value(1), written.value(1));
        EXPECT_EQ(after.size(), c.atCommit ? 2 : 3);
        if (!c.atCommit) {
            EXPECT_FALSE(errors.contains(QLatin1String("b.rpt"))) << errors.toStdString();
            EXPECT_TRUE(after.value(2).startsWith(path("reports/b.rpt")))
                << after.join(u'\n').toStdString();
        }
        // Back to the one report, for the next case.
        ASSERT_TRUE(QFile::remove(database()));
        ASSERT_EQ(run(path("reports/a.rpt")).exitStatus, 0);
    }
}

}  // namespace
