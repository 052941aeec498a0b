#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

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

// Runs `program` as startWithoutDisplay() starts it. A run that does not end normally within
// `timeoutMs` fails the test.
inline Outcome runWithoutDisplay(const QString& program, const QStringList& arguments,
                                 const QString& configFolder, const QString& workingFolder,
                                 int timeoutMs = 60000) {
    QProcess process;
    startWithoutDisplay(process, program, arguments, configFolder, workingFolder);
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
