/*
 * Makes sure output folders exist. createFolder does the system work with std::filesystem and
 * returns only the system's cause. createOutputFolder wraps that cause in a message that names the
 * folder. createOutputFolders applies this to both folders of the settings and drops any error.
 */
#include "OutputFiles.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

namespace tav::core {

bool createFolder(const QString& folder, QString* cause) {
    if (folder.isEmpty()) return true;
    std::error_code failure;
    const std::filesystem::path path(
        QFile::encodeName(QDir::fromNativeSeparators(folder)).toStdString());
    if (std::filesystem::is_directory(path, failure)) return true;
    std::filesystem::create_directories(path, failure);
    if (!failure && std::filesystem::is_directory(path, failure)) return true;
    // When no call reported an error but the path is still not a folder, not_a_directory is given
    // as the cause, so `cause` is never left empty on failure.
    if (!failure) failure = std::make_error_code(std::errc::not_a_directory);
    if (cause) *cause = QString::fromLocal8Bit(failure.message());
    return false;
}

bool createOutputFolder(const QString& folder, QString* error) {
    QString cause;
    if (createFolder(folder, &cause)) return true;
    if (error) {
        *error = QStringLiteral("Unable to create the folder %1: %2")
                     .arg(QDir::toNativeSeparators(folder), cause);
    }
    return false;
}

void createOutputFolders(const ExtractOptions& settings) {
    for (const QString* folder : {&settings.DocPath, &settings.TVDPath})
        createOutputFolder(*folder, nullptr);
}

}  // namespace tav::core
