#include <gtest/gtest.h>
#include <quazip.h>
#include <quazipfile.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <set>

#include "ProgramRun.h"

// A read that the system refuses, injected by strace at one read of a whole Extract after
// another: the run either succeeds as a clean one does, or names what it could not read with the
// system's cause, fails, and leaves every earlier output as it was. Nothing read badly stands in
// for what a file holds: no empty statistics, no settings file set aside or replaced.

namespace {

QString straceProgram() { return QStandardPaths::findExecutable(QStringLiteral("strace")); }

// Why strace cannot inject a failed read here, or "" when it can.
QString whyNoInjection() {
    if (straceProgram().isEmpty()) return QStringLiteral("strace is not installed");
    QProcess probe;
    probe.start(straceProgram(), {"-qq", "-o", "/dev/null", "-e", "trace=read", "-e",
                                  "inject=read:error=EIO:when=65535", "true"});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        return QStringLiteral("strace cannot trace a process here (no ptrace): ") +
               QString::fromUtf8(probe.readAllStandardError()).trimmed();
    }
    return {};
}

// Every file below `folder` by its path there, with its bytes; the database by its rows, which a
// run that writes them again writes alike, though its pages change; the run log left out, as
// every run writes its own.
using Snapshot = QMap<QString, QByteArray>;

QByteArray databaseRows(const QString& file) {
    QByteArray rows;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("snapshot"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) return "cannot be opened";
        QSqlQuery tables(db);
        tables.exec(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
            "ORDER BY name"));
        QStringList names;
        while (tables.next()) names << tables.value(0).toString();
        for (const QString& table : names) {
            std::multiset<QByteArray> lines;
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
            while (query.next()) {
                // Ids are given afresh each time a report's rows are written.
                QByteArray line;
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i) {
                    const QString column = record.fieldName(i);
                    if (column.endsWith(QLatin1String("_Id"), Qt::CaseInsensitive) ||
                        column.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                        continue;
                    line += query.value(i).toString().toUtf8() + '|';
                }
                lines.insert(line);
            }
            rows += table.toUtf8() + ":\n";
            for (const QByteArray& line : lines) rows += line + '\n';
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("snapshot"));
    return rows;
}

// The parts of a document, each after its name, with the time of writing that its footer shows
// masked (the package's own times are not compared).
QByteArray documentParts(const QString& file) {
    QuaZip zip(file);
    if (!zip.open(QuaZip::mdUnzip)) return "cannot be opened";
    static const QRegularExpression printed(
        QStringLiteral("\\d\\d-[A-Z][a-z][a-z]-\\d\\d at \\d\\d:\\d\\d:\\d\\d"));
    QByteArray parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile part(&zip);
        if (!part.open(QIODevice::ReadOnly)) return "a part cannot be read";
        parts +=
            zip.getCurrentFileName().toUtf8() + ":\n" +
            QString::fromUtf8(part.readAll()).replace(printed, QStringLiteral("TIME")).toUtf8();
    }
    return parts;
}

Snapshot snapshot(const QString& folder) {
    Snapshot files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (name.endsWith(QLatin1String("tvLog.txt"))) continue;
        if (name.endsWith(QLatin1String(".db"))) {
            files.insert(name, databaseRows(path));
            continue;
        }
        if (name.endsWith(QLatin1String(".docx"))) {
            files.insert(name, documentParts(path));
            continue;
        }
        QFile file(path);
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "cannot be read");
    }
    return files;
}

// Where `found` differs from `expected`: each file that is not the same, with its first line that
// differs; "" when they are alike.
std::string differences(const Snapshot& found, const Snapshot& expected) {
    std::string text;
    QStringList names = found.keys() + expected.keys();
    names.removeDuplicates();
    for (const QString& name : names) {
        if (found.value(name) == expected.value(name)) continue;
        const QList<QByteArray> a = found.value(name, "(absent)").split('\n');
        const QList<QByteArray> b = expected.value(name, "(absent)").split('\n');
        qsizetype line = 0;
        while (line < a.size() && line < b.size() && a[line] == b[line]) ++line;
        text += name.toStdString() + ": " + a.value(line).left(200).toStdString() + " | " +
                b.value(line).left(200).toStdString() + "\n";
    }
    return text;
}

// A run folder: the program's copy in bin/ with its templates (the defaults of settings that
// cannot be read lie below the program's folder), the report, its settings sending every output,
// all three switched on, to out/.
class ReadFailure : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"bin/Templates", "reports", "out", "config/Ombrel Group"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(folder)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVDESK4), path("bin/tavdesk4")));
        const QString templates = QFileInfo(QStringLiteral(TAVDESK4)).absolutePath() + "/Templates";
        for (const QString& name : QDir(templates).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(templates + u'/' + name, path("bin/Templates/" + name)));
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Extract"));
        for (const char* folder : {"TVDPath", "DocPath", "DBPath"})
            settings.setValue(QLatin1String(folder), path("out/"));
        for (const char* output : {"CreateTVDFile", "CreateWordDocument", "UpdateDB"})
            settings.setValue(QLatin1String(output), QStringLiteral("1"));
    }
    void TearDown() override { removeRunFolder(dir_.path()); }

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString settingsFile() const { return path("config/Ombrel Group/Tavrin.conf"); }

    // The program run over `arguments` under strace, which fails the `when`-th call of `call`
    // (read or pread64) of each of its threads with EIO; none when `when` is 0. strace counts the
    // calls of each system call apart, and injects only into calls it traces.
    Outcome run(const QStringList& arguments, const QString& call = QStringLiteral("read"),
                int when = 0) const {
        QStringList traced{"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call};
        if (when > 0)
            traced << "-e" << QStringLiteral("inject=%1:error=EIO:when=%2").arg(call).arg(when);
        return runWithoutDisplay(straceProgram(), traced << path("bin/tavdesk4") << arguments,
                                 path("config"), dir_.path(), 120000);
    }

    // The calls of `call` of a run's first thread, in order: the file each one read.
    QStringList callsOfARun(const QStringList& arguments, const QString& call) const {
        const QString trace = path("calls.trace");
        QProcess process;
        startWithoutDisplay(
            process, straceProgram(),
            QStringList{"-qq", "-y", "-e", "trace=" + call, "-o", trace, path("bin/tavdesk4")} +
                arguments,
            path("config"), dir_.path());
        EXPECT_TRUE(process.waitForFinished(120000));
        QFile file(trace);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList calls;
        const QRegularExpression made(u'^' + call + QStringLiteral("\\(\\d+<([^>]*)>"));
        for (const QByteArray& line : file.readAll().split('\n')) {
            const auto match = made.match(QString::fromUtf8(line));
            if (match.hasMatch()) calls << match.captured(1);
        }
        file.remove();
        return calls;
    }

    // Puts the outputs of `from` in place of those in out/, as they were before a run.
    void restoreOutputs(const QString& from) const {
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
            QFile::copy(from + u'/' + name, path("out/") + name);
    }

    // Fails each read of the run whose file lies in the run's folder (the report, a list, the
    // settings), every tenth read of the database, and every `sample`-th read of the rest (the
    // program's libraries and the system's files), one run each, and the read after the last
    // one, which harms nothing; and checks each outcome against a clean run's, every run starting
    // from the same outputs.
    void failEachRead(const QStringList& arguments, const QString& reportName, int sample) {
        if (const QString why = whyNoInjection(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        cleanRuns(arguments);
        if (HasFatalFailure()) return;
        const QString earlier = path("earlier");
        const Snapshot& outputs = cleanOutputs_;
        const QByteArray& settings = cleanSettings_;

        int failed = 0;
        for (const char* call : {"read", "pread64"}) {
            restoreOutputs(earlier);
            const QStringList calls = callsOfARun(arguments, call);
            for (int n = 1; n <= calls.size() + 1; ++n) {
                const bool last = n > calls.size();
                const QString file = last ? QString() : calls[n - 1];
                // The database's pages are read by the hundred: every tenth of them.
                const bool database = file.startsWith(path("out/tv.db"));
                const bool ours = file.startsWith(dir_.path()) && !database;
                if (!ours && !last && n % (database ? 10 : sample) != 0) continue;
                SCOPED_TRACE(QStringLiteral("%1 %2 of %3 (%4)")
                                 .arg(call)
                                 .arg(n)
                                 .arg(calls.size())
                                 .arg(last ? QStringLiteral("none") : calls[n - 1])
                                 .toStdString());
                restoreOutputs(earlier);
                const Outcome outcome = run(arguments, call, n);
                const QString errors = outcome.errorLines.join(u'\n');
                // Whatever failed, every output is as the clean run left it: written again
                // alike, or not touched; no temporary is left beside them; the settings stay.
                EXPECT_EQ(differences(snapshot(path("out")), outputs), "") << errors.toStdString();
                EXPECT_EQ(readAll(settingsFile()), settings);
                EXPECT_FALSE(QFileInfo::exists(settingsFile() + ".bad"));
                if (last) {
                    EXPECT_EQ(outcome.exitStatus, 0) << errors.toStdString();
                    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
                    continue;
                }
                if (outcome.exitStatus == 0 && !errors.contains(QLatin1String("settings file"))) {
                    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
                    continue;
                }
                // The system's loader could not read one of the program's libraries: the
                // program never started.
                if (outcome.exitStatus == 127 &&
                    errors.contains(QLatin1String("error while loading shared libraries")))
                    continue;
                ++failed;
                // A settings file that could not be read leaves its defaults to this run, whose
                // outputs go below the program's folder.
                if (errors.contains(QLatin1String("settings file"))) {
                    EXPECT_TRUE(errors.contains(QStringLiteral("The settings file %1 cannot be "
                                                               "read (Input/output error)")
                                                    .arg(settingsFile())))
                        << errors.toStdString();
                    continue;
                }
                EXPECT_EQ(outcome.exitStatus, 1) << errors.toStdString();
                // The database names its engine's own cause ("disk I/O error").
                if (database) {
                    EXPECT_TRUE(
                        errors.contains(QLatin1String("database rows of Report: ") + reportName))
                        << errors.toStdString();
                    continue;
                }
                // A library or other file of the system that the run reads on its way (a
                // plugin, a font) fails what needed it, in the words of what read it: Qt's
                // plugin loader, say, keeps the system's cause to itself.
                if (!ours) {
                    EXPECT_FALSE(errors.isEmpty());
                    continue;
                }
                EXPECT_TRUE(errors.contains(QLatin1String("Input/output error")))
                    << errors.toStdString();
                if (errors.contains(QLatin1String("Report: "))) {
                    EXPECT_TRUE(errors.contains(reportName)) << errors.toStdString();
                }
            }
        }
        // The report's own reads failed, at the least.
        EXPECT_GT(failed, 0);
    }

    // The program run over `arguments` with the reads of `file` cut at the `when`-th (none when
    // `when` is 0), as a disk with an unreadable block there cuts them: that read returns part of
    // what it asked for, and every read from where it stopped fails (support/preload). With `log`,
    // each read of a file in the run's folder is written there, one path a line.
    Outcome runCut(const QStringList& arguments, const QString& file, int when,
                   const QString& log = {}) const {
        QStringList environment{QStringLiteral("LD_PRELOAD=") + QStringLiteral(CUT_READS),
                                QStringLiteral("CUT_READ_FILE=") + file,
                                QStringLiteral("CUT_READ_AT=") + QString::number(when)};
        if (!log.isEmpty())
            environment << QStringLiteral("CUT_READ_LOG=") + log
                        << QStringLiteral("CUT_READ_UNDER=") + dir_.path() + u'/';
        return runWithoutDisplay(QStringLiteral("env"),
                                 environment << path("bin/tavdesk4") << arguments, path("config"),
                                 dir_.path(), 120000);
    }

    // Runs `arguments` twice from no outputs, and keeps the first run's outputs in earlier/ for
    // each later run to start from; the second run's outputs and the settings are what every
    // run must leave.
    void cleanRuns(const QStringList& arguments) {
        const Outcome first = run(arguments);
        ASSERT_EQ(first.exitStatus, 0) << first.errorLines.join(u'\n').toStdString();
        QDir().mkpath(path("earlier"));
        for (const QString& name : QDir(path("out")).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(path("out/") + name, path("earlier/") + name));
        const Outcome clean = run(arguments);
        ASSERT_EQ(clean.exitStatus, 0) << clean.errorLines.join(u'\n').toStdString();
        ASSERT_TRUE(clean.errorLines.isEmpty()) << clean.errorLines.join(u'\n').toStdString();
        cleanOutputs_ = snapshot(path("out"));
        ASSERT_TRUE(cleanOutputs_.contains(QStringLiteral("tv.db")));
        ASSERT_EQ(differences(snapshot(path("earlier")), cleanOutputs_), "");
        cleanSettings_ = readAll(settingsFile());
    }

    // Cuts each read of a run over a list naming `report` (in reports/), with every output on
    // and the documents made on their template, of the report alone or of every file the run
    // reads, and checks each outcome: as a clean run's, or the file named with the system's cause
    // and every output as it was (a template that cannot be read leaves the document made
    // without it). A settings file is named, left as it is and not said to fail a write.
    void cutEachRead(const QString& report, bool reportOnly) {
        QFile list(path("reports/reports.RML"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(QFile::encodeName(path("reports/") + report) + "\r\n");
        list.close();
        {
            QSettings settings(settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Extract/UseTemplate"), QStringLiteral("1"));
        }
        const QStringList arguments{"-B", path("reports/reports.RML")};
        cleanRuns(arguments);
        if (HasFatalFailure()) return;

        // Which files the run reads, and how often.
        restoreOutputs(path("earlier"));
        const QString log = path("reads.log");
        ASSERT_EQ(runCut(arguments, {}, 0, log).exitStatus, 0);
        QMap<QString, int> reads;
        for (const QByteArray& line : readAll(log).split('\n'))
            if (!line.isEmpty()) ++reads[QFile::decodeName(line)];
        QFile::remove(log);
        for (const char* file : {"reports/reports.RML", "bin/Templates/Classic.dotx",
                                 "bin/Templates/template_config.xml", "out/tv.db"})
            EXPECT_GT(reads.value(path(QLatin1String(file))), 0) << file;
        EXPECT_GT(reads.value(path("reports/") + report), 0);
        EXPECT_GT(reads.value(settingsFile()), 0);

        int named = 0;
        for (auto file = reads.cbegin(); file != reads.cend(); ++file) {
            if (reportOnly && file.key() != path("reports/") + report) continue;
            const QString name = QFileInfo(file.key()).fileName();
            const bool templateFile = file.key().startsWith(path("bin/Templates/"));
            const bool settings = file.key() == settingsFile();
            const bool database = file.key().startsWith(path("out/tv.db"));
            for (int n = 1; n <= file.value() + 1; ++n) {
                SCOPED_TRACE(QStringLiteral("read %1 of %2 of %3")
                                 .arg(n)
                                 .arg(file.value())
                                 .arg(file.key())
                                 .toStdString());
                restoreOutputs(path("earlier"));
                const Outcome outcome = runCut(arguments, file.key(), n);
                const QString errors = outcome.errorLines.join(u'\n');
                EXPECT_EQ(readAll(settingsFile()), cleanSettings_);
                EXPECT_FALSE(QFileInfo::exists(settingsFile() + ".bad"));
                if (outcome.exitStatus == 0 && errors.isEmpty()) {
                    EXPECT_EQ(differences(snapshot(path("out")), cleanOutputs_), "");
                    continue;
                }
                ++named;
                // The file, and the system's cause.
                EXPECT_TRUE(errors.contains(QLatin1String("Input/output error")))
                    << errors.toStdString();
                EXPECT_TRUE(errors.contains(database ? path("out/tv.db") : file.key()) ||
                            errors.contains(QLatin1String("Report: ") + name))
                    << errors.toStdString();
                if (settings) {
                    // The run goes on with the defaults, below the program's folder.
                    EXPECT_FALSE(errors.contains(QLatin1String("cannot be written")))
                        << errors.toStdString();
                    EXPECT_EQ(differences(snapshot(path("out")), cleanOutputs_), "");
                    continue;
                }
                Snapshot outputs = snapshot(path("out"));
                Snapshot expected = cleanOutputs_;
                if (templateFile) {
                    outputs.remove(QStringLiteral("r.docx"));
                    expected.remove(QStringLiteral("r.docx"));
                } else {
                    EXPECT_EQ(outcome.exitStatus, 1) << errors.toStdString();
                }
                EXPECT_EQ(differences(outputs, expected), "") << errors.toStdString();
            }
        }
        EXPECT_GT(named, 0);
    }

    static QByteArray readAll(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
    }

    QTemporaryDir dir_;
    Snapshot cleanOutputs_;
    QByteArray cleanSettings_;
};

// A packed report: the design stream and the summary information are read from one compound file.
TEST_F(ReadFailure, AtEachReadOfAnExtractTheRunSucceedsOrNamesTheCause) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_SAMPLES "/grouped.rpt"), path("reports/r.rpt")));
    failEachRead({"-E", path("reports/r.rpt")}, QStringLiteral("r.rpt"), 7);
}

// A design document read as it stands, named in a report list.
TEST_F(ReadFailure, AtEachReadOfAListedDesignTheRunSucceedsOrNamesTheCause) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_SAMPLES "/list.xml"), path("reports/d.rpt")));
    QFile list(path("reports/reports.RML"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QFile::encodeName(path("reports/d.rpt")) + "\r\n");
    list.close();
    failEachRead({"-B", path("reports/reports.RML")}, QStringLiteral("d.rpt"), 11);
}

// A read that a failing disk cuts short, at each read of each file of an Extract of one packed
// report named in a list, with every output on (the text file, the document on its template,
// the database): the report, the list, the settings, the template's profile, the template and
// the database. The bytes that came are never taken for the whole file.
TEST_F(ReadFailure, AtEachReadCutShortTheRunSucceedsOrNamesTheCause) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_SAMPLES "/grouped.rpt"), path("reports/r.rpt")));
    cutEachRead(QStringLiteral("r.rpt"), false);
}

// The same, at each read of a design document read as it stands.
TEST_F(ReadFailure, AtEachReadOfADesignCutShortTheRunSucceedsOrNamesTheCause) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_SAMPLES "/list.xml"), path("reports/d.rpt")));
    cutEachRead(QStringLiteral("d.rpt"), true);
}

}  // namespace
