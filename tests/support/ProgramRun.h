#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "FolderTree.h"

// What one run of the program left: its exit status and what it wrote.
struct Outcome {
    int exitStatus = -1;
    QStringList errorLines;  // standard error, one entry a line
    QString output;          // standard output
};

// Starts `program` in `process` as a scheduled job would: without any display, with its settings
// under `configFolder`, in `workingFolder`.
inline void startWithoutDisplay(QProcess& process, const QString& program,
                                const QStringList& arguments, const QString& configFolder,
                                const QString& workingFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    // A program that wanted a display would fail to start.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
}

// Whom a run's permissions bind.
enum class RunAs {
    Caller,
    // A user whom the files of another user (65534) bind by their bits for others: the caller
    // where it is an ordinary user; where it is root, which ignores permissions, root in a user
    // namespace of its own (`unshare -r`), where another user's files are beyond its rights.
    OrdinaryUser,
};

// Whether root can run as RunAs::OrdinaryUser here: the system lets it make a user namespace.
inline bool userNamespacesWork() {
    static const bool work = QProcess::execute(QStringLiteral("unshare"), {"-r", "true"}) == 0;
    return work;
}

// Runs `program` as startWithoutDisplay() starts it, as `runAs` says. A run that does not end
// normally within `timeoutMs` fails the test.
inline Outcome runWithoutDisplay(const QString& program, const QStringList& arguments,
                                 const QString& configFolder, const QString& workingFolder,
                                 int timeoutMs = 60000, RunAs runAs = RunAs::Caller) {
    QProcess process;
    if (runAs == RunAs::OrdinaryUser && ::geteuid() == 0) {
        startWithoutDisplay(process, QStringLiteral("unshare"),
                            QStringList{QStringLiteral("-r"), program} + arguments, configFolder,
                            workingFolder);
    } else {
        startWithoutDisplay(process, program, arguments, configFolder, workingFolder);
    }
    Outcome result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "tavdesk4 did not end normally: " << arguments.join(u' ').toStdString();
        return result;
    }
    result.exitStatus = process.exitCode();
    result.errorLines = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
    if (result.errorLines.last().isEmpty()) result.errorLines.removeLast();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

// Removes the folder a test ran the program in, by the names' bytes (FolderTree.h): Qt can
// neither list nor remove a name that is not valid text, and a run's folder leaves nothing behind.
inline void removeRunFolder(const QString& folder) {
    removeFolderTree(QFile::encodeName(folder).constData());
}

// Copies `program` into the folder `bin`, made for it, with the templates that lie beside it
// (its Templates folder): a run of the copy finds them as the program finds its own.
inline bool copyProgramFolder(const QString& program, const QString& bin) {
    if (!QDir().mkpath(bin + QStringLiteral("/Templates")) ||
        !QFile::copy(program, bin + u'/' + QFileInfo(program).fileName()))
        return false;
    const QString templates = QFileInfo(program).absolutePath() + QStringLiteral("/Templates");
    for (const QString& name : QDir(templates).entryList(QDir::Files))
        if (!QFile::copy(templates + u'/' + name, bin + QStringLiteral("/Templates/") + name))
            return false;
    return true;
}
