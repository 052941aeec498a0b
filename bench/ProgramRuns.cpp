/*
 * Runs a program as a separate process under an environment of the benchmark's own and reports
 * what the run cost. The constructor copies the inherited environment and appends its own config
 * folder and offscreen platform last; settingsFile depends on that order. sendOutputsTo and
 * onlyLoad write the INI settings there before runs. run spawns the process with stdout and stderr
 * discarded and waits with wait4 to collect its resource usage.
 */
#include "ProgramRuns.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <chrono>

extern char** environ;

ProgramRuns::ProgramRuns(const QString& configFolder) {
    // Inherited values of the two variables are dropped, so the ones appended below are the only
    // ones the child sees.
    for (char** e = environ; *e; ++e) {
        const QByteArray variable(*e);
        if (!variable.startsWith("XDG_CONFIG_HOME=") && !variable.startsWith("QT_QPA_PLATFORM="))
            environment_ << variable;
    }
    environment_ << "XDG_CONFIG_HOME=" + QFile::encodeName(configFolder)
                 << QByteArray("QT_QPA_PLATFORM=offscreen");
}

QString ProgramRuns::settingsFile() const {
    // The second-to-last entry is the XDG_CONFIG_HOME one added by the constructor; mid(16) strips
    // its "XDG_CONFIG_HOME=" prefix.
    const QByteArray home = environment_.value(environment_.size() - 2).mid(16);
    return QFile::decodeName(home) + QStringLiteral("/Ombrel Group/Tavrin.conf");
}

void ProgramRuns::sendOutputsTo(const QString& folder) const {
    QSettings settings(settingsFile(), QSettings::IniFormat);
    for (const char* key : {"DocPath", "TVDPath", "DBPath"})
        settings.setValue(QStringLiteral("Extract/") + QLatin1String(key), folder);
}

void ProgramRuns::onlyLoad(const QString& folder) const {
    sendOutputsTo(folder);
    QSettings settings(settingsFile(), QSettings::IniFormat);
    for (const char* output : {"CreateTVDFile", "CreateWordDocument", "UpdateDB"})
        settings.setValue(QStringLiteral("Extract/") + QLatin1String(output), 0);
}

bool copySample(const char* sample, const QString& folder, qsizetype count) {
    const QString name = QString::fromLatin1(sample);
    // Drops the four-character extension, so "objects.rpt" yields copies objects000.rpt,
    // objects001.rpt and so on.
    const QString stem = name.chopped(4);
    if (!QDir().mkpath(folder)) return false;
    for (qsizetype i = 0; i < count; ++i) {
        const QString copy =
            QDir(folder).filePath(QStringLiteral("%1%2.rpt").arg(stem).arg(i, 3, 10, QChar(u'0')));
        // QFile::copy does not overwrite, so copying into a folder that already holds these names
        // returns false.
        if (!QFile::copy(QStringLiteral(TAV_SAMPLES "/") + name, copy)) return false;
    }
    return true;
}

QByteArray measuredProgram() {
    return qEnvironmentVariableIsSet("TAVBENCH_PROGRAM") ? qgetenv("TAVBENCH_PROGRAM")
                                                         : QByteArray(TAVDESK4);
}

ProgramRuns::Cost ProgramRuns::run(const QByteArray& program,
                                   const QList<QByteArray>& arguments) const {
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& a : arguments) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const QByteArray& e : environment_) envp.push_back(const_cast<char*>(e.constData()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These redirections apply only in the child, so the benchmark's own output is untouched.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn uses the path as given, without a PATH search, so program must name the
    // executable's path.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // Any failure to spawn, wait or exit with status 0 returns the default Cost, all -1, which
    // ok() reports as failed.
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    // Converts a timeval to milliseconds: 1 s and 500000 µs give 1500.
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    // Wall time spans spawning through waiting. ru_maxrss is in kilobytes on Linux, hence the
    // division by 1024 to get megabytes.
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss / 1024.0};
}
