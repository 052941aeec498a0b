#include "ReportFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "ReportListFile.h"
#include "TextUtilities.h"

namespace tav::core {

namespace {

struct Listing {
    QStringList files;
    QStringList folders;
    // Entries that could have been taken but cannot be examined, each with its cause.
    QList<std::pair<QString, int>> unexamined;
};

// An entry that cannot be examined is told when it might be what the read takes: a report file,
// or, where subfolders are walked, a folder (as far as the listing says what it is). Any other
// name would have been passed over anyway.
bool couldBeTaken(const char* name, unsigned char type, ReportFolder::Subfolders subfolders) {
    if (ReportListFile::namesReport(QFile::decodeName(name))) return true;
    return subfolders == ReportFolder::Subfolders::Walked && (type == DT_DIR || type == DT_UNKNOWN);
}

// The files and folders of the open `listing`, by name. A name that is not valid text (UTF-8)
// is listed all the same, with replacement characters, so that the run names it instead of
// passing over it. False, with errno set, when the listing breaks off.
bool list(DIR* listing, ReportFolder::Subfolders subfolders, ReportFolder::Hidden hidden,
          Listing& found) {
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (!entry) return errno == 0;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (name[0] == '.' && hidden == ReportFolder::Hidden::Left) continue;
        struct stat target;
        struct stat itself;
        // A link to a file counts as the file; a link to a folder is not followed, since a link
        // back up the tree would never end the walk.
        if (::fstatat(::dirfd(listing), name, &target, 0) == 0) {
            if (S_ISREG(target.st_mode)) {
                found.files << QFile::decodeName(name);
                continue;
            }
        } else {
            const int cause = errno;
            // A link to nothing is examined well enough: only one named as a report is missed.
            const bool dangling =
                cause == ENOENT &&
                ::fstatat(::dirfd(listing), name, &itself, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(itself.st_mode);
            if (dangling ? ReportListFile::namesReport(QFile::decodeName(name))
                         : couldBeTaken(name, entry->d_type, subfolders))
                found.unexamined.emplaceBack(QFile::decodeName(name), cause);
            continue;
        }
        if (::fstatat(::dirfd(listing), name, &itself, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(itself.st_mode))
            found.folders << QFile::decodeName(name);
    }
}

QString causeText(int cause) { return QString::fromLocal8Bit(std::strerror(cause)); }

// Adds `line` to what the user is told.
void tell(ReportFolder& result, const QString& line) {
    if (!result.error.isEmpty()) result.error += u'\n';
    result.error += line;
}

bool walk(const QString& folder, ReportFolder::Subfolders subfolders, ReportFolder::Hidden hidden,
          const std::function<void()>& yield, const ReportFolder::OpenFolder& open,
          ReportFolder& result) {
    const auto failed = [&] {
        tell(result, withVisibleControls(folder) + QStringLiteral(": ") + causeText(errno));
        return false;
    };
    errno = 0;
    const QByteArray path = QFile::encodeName(folder);
    DIR* listing = open ? open(path.constData()) : ::opendir(path.constData());
    if (!listing) return failed();
    Listing found;
    const bool listed = list(listing, subfolders, hidden, found);
    const int cause = errno;
    ::closedir(listing);
    errno = cause;
    if (!listed) return failed();
    std::stable_sort(found.files.begin(), found.files.end());
    std::stable_sort(found.folders.begin(), found.folders.end());
    std::stable_sort(found.unexamined.begin(), found.unexamined.end());
    // The rest of the folder is still read: each entry passed over is named, and the run fails.
    for (const auto& [name, why] : std::as_const(found.unexamined))
        tell(result, withVisibleControls(folder + name) + QStringLiteral(": ") + causeText(why));
    for (const QString& name : std::as_const(found.files)) {
        if (ReportListFile::namesReport(name)) result.reports << folder + name;
        if (yield) yield();
    }
    if (subfolders == ReportFolder::Subfolders::Left) return true;
    for (const QString& name : std::as_const(found.folders)) {
        if (yield) yield();
        if (!walk(folder + name + u'/', subfolders, hidden, yield, open, result)) return false;
    }
    return true;
}

}  // namespace

ReportFolder ReportFolder::read(const QString& folder, Subfolders subfolders, Hidden hidden,
                                const std::function<void()>& yield, const OpenFolder& open) {
    ReportFolder result;
    // A '\' ends no folder here: it is a character of the folder's name.
    walk(folder.endsWith(u'/') ? folder : folder + u'/', subfolders, hidden, yield, open, result);
    return result;
}

}  // namespace tav::core
