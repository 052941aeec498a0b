#include <gtest/gtest.h>
#include <quazip.h>
#include <quazipfile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ProgramRun.h"

// A house template on a failing disk: strace fails one read of the template after another, each
// in an Extract of its own that writes the report's document on the template. Each run writes
// the document that a clean run writes, or names the template with the system's cause and
// writes the document of a template that cannot be opened: the template is used whole or not at
// all, never with one of its parts left out.

namespace {

class TemplateReadFailure : public ::testing::Test {
protected:
    void SetUp() override {
        strace_ = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace_.isEmpty()) GTEST_SKIP() << "strace is not installed";
        if (QProcess::execute(strace_, {"-qq", "-o", "/dev/null", "true"}) != 0)
            GTEST_SKIP() << "strace cannot trace a process here";
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"reports", "out", "config/Ombrel Group"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(folder)));
        ASSERT_TRUE(copyProgramFolder(QStringLiteral(TAVDESK4), path("bin")));
        ASSERT_TRUE(QFile::exists(templateFile()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_SAMPLES "/grouped.rpt"), path("reports/r.rpt")));
        QSettings settings(path("config/Ombrel Group/Tavrin.conf"), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Extract"));
        for (const char* folder : {"TVDPath", "DocPath", "DBPath"})
            settings.setValue(QLatin1String(folder), path("out/"));
        for (const auto& [key, value] :
             {std::pair{"CreateWordDocument", "1"}, std::pair{"UseTemplate", "1"},
              std::pair{"CreateTVDFile", "0"}, std::pair{"UpdateDB", "0"}})
            settings.setValue(QLatin1String(key), QLatin1String(value));
    }
    void TearDown() override { removeRunFolder(dir_.path()); }

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString templateFile() const { return path("bin/Templates/Classic.dotx"); }

    // An Extract of the report, its `failRead`-th read failing with EIO (none where 0); strace
    // traces, and fails, the reads of the program's first thread only.
    Outcome run(int failRead = 0) const {
        QStringList traced{"-qq", "-o", "/dev/null", "-e", "trace=read"};
        if (failRead > 0)
            traced << "-e" << QStringLiteral("inject=read:error=EIO:when=%1").arg(failRead);
        return runWithoutDisplay(strace_,
                                 traced << path("bin/tavdesk4") << "-E"
                                        << "reports/r.rpt",
                                 path("config"), dir_.path(), 120000);
    }

    // The numbers of the reads of a run that read the template.
    QList<int> templateReads() const {
        const QString trace = path("reads.trace");
        Outcome traced = runWithoutDisplay(strace_,
                                           {"-qq", "-y", "-e", "trace=read", "-o", trace,
                                            path("bin/tavdesk4"), "-E", "reports/r.rpt"},
                                           path("config"), dir_.path(), 120000);
        EXPECT_EQ(traced.exitStatus, 0);
        QFile file(trace);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QList<int> reads;
        int n = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.startsWith("read(")) continue;
            ++n;
            if (line.contains("<" + QFile::encodeName(templateFile()) + ">")) reads << n;
        }
        file.remove();
        return reads;
    }

    // The document the run wrote, each part after its name, the time of printing masked; taken
    // away for the next run.
    QByteArray takeDocument() const {
        const QString file = path("out/r.docx");
        QByteArray parts;
        {
            QuaZip zip(file);
            if (!zip.open(QuaZip::mdUnzip)) return "no document";
            static const QRegularExpression printed(
                QStringLiteral("Printed \\d\\d-[A-Z][a-z][a-z]-\\d\\d at \\d\\d:\\d\\d:\\d\\d"));
            for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
                QuaZipFile part(&zip);
                if (!part.open(QIODevice::ReadOnly)) return "a part cannot be read";
                parts += zip.getCurrentFileName().toUtf8() + ":\n" +
                         QString::fromUtf8(part.readAll())
                             .replace(printed, QStringLiteral("Printed"))
                             .toUtf8() +
                         '\n';
            }
        }
        QFile::remove(file);
        return parts;
    }

    QString strace_;
    QTemporaryDir dir_;
};

TEST_F(TemplateReadFailure, AtEachReadOfTheTemplateTheRunUsesItWholeOrNotAtAll) {
    const Outcome clean = run();
    ASSERT_EQ(clean.exitStatus, 0);
    ASSERT_EQ(clean.errorLines, QStringList());
    const QByteArray onTemplate = takeDocument();
    ASSERT_TRUE(onTemplate.contains("word/footer1.xml")) << onTemplate.left(300).toStdString();

    // A template that cannot be opened: the default style, and the message that says why.
    {
        QFile::rename(templateFile(), templateFile() + ".kept");
        QFile empty(templateFile());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const Outcome unopened = run();
    const QByteArray withoutTemplate = takeDocument();
    ASSERT_EQ(unopened.errorLines.size(), 1);
    const QString emptyReason = templateFile() + QStringLiteral(" is an empty file");
    ASSERT_TRUE(unopened.errorLines[0].contains(emptyReason));
    QString unreadable = unopened.errorLines[0];
    unreadable.replace(emptyReason,
                       templateFile() + QStringLiteral(" cannot be read: Input/output error"));
    ASSERT_TRUE(QFile::remove(templateFile()));
    ASSERT_TRUE(QFile::rename(templateFile() + ".kept", templateFile()));

    const QList<int> reads = templateReads();
    ASSERT_GT(reads.size(), 10);
    int failed = 0;
    for (const int n : reads) {
        SCOPED_TRACE(testing::Message() << "read " << n);
        const Outcome outcome = run(n);
        const QByteArray document = takeDocument();
        if (outcome.errorLines.isEmpty()) {
            EXPECT_EQ(outcome.exitStatus, 0);
            EXPECT_TRUE(document == onTemplate) << document.left(2000).toStdString();
            continue;
        }
        ++failed;
        EXPECT_EQ(outcome.errorLines, QStringList{unreadable});
        EXPECT_EQ(outcome.exitStatus, unopened.exitStatus);
        EXPECT_TRUE(document == withoutTemplate) << document.left(2000).toStdString();
    }
    // Most reads of the template fail its use; the rest are those past the file's end.
    EXPECT_GT(failed, reads.size() / 3);
}

}  // namespace
