#include "SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

namespace rt {

namespace {

long systemWrite(int descriptor, const void* data, unsigned long length) {
    return ::write(descriptor, data, length);
}

std::atomic<SaveFile::WriteCall> writeCall{systemWrite};

// A new file is hidden and named after its target, with a marker no user's file has and this
// many characters that the system picks: ".list.tvd.tavtmp-a1B2c3". Only names of that form are
// ever removed as leftovers.
constexpr int kRandomLength = 6;
constexpr char kMarker[] = ".tavtmp-";
// How often a new file is made again when another run's sweep took it in the moment between its
// creation and its lock.
constexpr int kCreateAttempts = 8;

// Writes are gathered up to this size before they go to the system: a report's text file or run
// log in one or a few calls.
constexpr qsizetype kBufferSize = 64 * 1024;

QString causeOf(int cause) { return QString::fromLocal8Bit(std::strerror(cause)); }

// The mode of a file the program creates: what the user's umask lets through of 0666. Read
// where the system shows it, since asking umask(2) means changing it for every thread a moment.
mode_t readCreatedFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return 0666 & ~mask;
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// Read once a process: the program never changes its umask, and a run of many reports would
// otherwise read the system's status table at every save of a new file.
mode_t createdFileMode() {
    static const mode_t mode = readCreatedFileMode();
    return mode;
}

// The part of a new file's name before its random characters: ".<target>.tavtmp-", or the short
// ".tavtmp-" when the target's name leaves no room under the folder's longest name.
QByteArray newFilePrefix(const QByteArray& targetName, long longest) {
    const QByteArray full = '.' + targetName + kMarker;
    return full.size() + kRandomLength <= longest ? full : QByteArray(kMarker);
}

// Whether `name` is a new file's name of some target: hidden, and ending in the marker and the
// random characters that mkostemp picks (letters and digits). Its prefix, the name less those
// characters, then tells the target (".list.tvd.tavtmp-"), or that its target's name was too
// long (".tavtmp-"). Compared as bytes: a target's name is never read as a pattern, and names
// that are not valid text are matched as they are.
bool isNewFileName(const char* name, size_t length) {
    constexpr size_t markerLength = sizeof(kMarker) - 1;
    if (name[0] != '.' || length < markerLength + kRandomLength) return false;
    const char* random = name + length - kRandomLength;
    for (int i = 0; i < kRandomLength; ++i) {
        const char c = random[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return std::memcmp(random - markerLength, kMarker, markerLength) == 0;
}

// The prefixes of the new files that saves of the target `name` make, in either form.
std::array<QByteArray, 2> newFilePrefixes(const QByteArray& name) {
    return {'.' + name + kMarker, QByteArray(kMarker)};
}

long longestName(const QByteArray& folder) {
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : 255;
}

// Whether the open `descriptor` is still the file that `name` in the folder `directory` names.
bool stillNamed(int directory, const char* name, int descriptor) {
    struct stat open {};
    struct stat named {};
    return ::fstat(descriptor, &open) == 0 && open.st_nlink > 0 &&
           ::fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

enum class Leftover { Removed, Live, NotOne };

// Removes the file `name` of the folder `directory` where it is a leftover: a regular file that
// no live save holds locked. Never opened through a link, and never waiting on a pipe planted
// under the name.
Leftover tryRemoveLeftover(int directory, const char* name) {
    const int descriptor =
        ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return Leftover::NotOne;
    Leftover found = Leftover::NotOne;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        // A file that a live run still writes is locked by it until it has been renamed; one
        // renamed since it was listed is no longer under the name.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            found = Leftover::Live;
        } else if (stillNamed(directory, name, descriptor) && ::unlinkat(directory, name, 0) == 0) {
            found = Leftover::Removed;
        }
    }
    ::close(descriptor);
    return found;
}

// What the process knows of the folders it saved into: each as it was when last read or last
// changed by a save of the process, and the new files of other saves found in it, by prefix. A
// folder is known by what it is (its device and inode), not by how a path names it: one folder
// named two ways (a link to it, a bind mount, "..") is one folder, read once. A folder whose
// change time and modification time are still those needs no reading again: any new file, a
// killed run's leftover too, changes them. A file held by a live save when the folder was read,
// or one of another target's, is tried again at a save of its target.
//
// A change made in the same tick of the file system's clock as one of the process's own leaves
// the times as they were. Where the times are whole seconds (vfat's are two), that is any change
// of another run while this one saves, so a folder seen in a tick that was not over yet is read
// again once that tick surely is: at most once every two seconds, however many saves. Where the
// times have finer parts, the tick is the kernel's (a few milliseconds): a change of another run
// in the very tick of one of the process's own goes unseen, and its leftover waits for the next
// run. A file system whose clock is not the machine's (NFS) is taken as if it were.
class SweptFolders {
public:
    // Removes the leftovers of saves of the target `name` in `folder`.
    void sweep(const QByteArray& folder, const QByteArray& name) {
        const std::lock_guard lock(mutex_);
        struct stat now {};
        if (::stat(folder.constData(), &now) != 0) {
            Folder unknown;
            readWhole(folder, name, unknown, nullptr);
            return;
        }
        Folder& found = folders_[keyOf(now)];
        if (!found.isAsSeen(now) || found.mustSettle()) {
            readWhole(folder, name, found, &now);
            return;
        }
        for (const QByteArray& prefix : newFilePrefixes(name)) {
            const auto names = found.others.find(prefix);
            if (names == found.others.end()) continue;
            const int directory = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (directory < 0) return;
            names->removeIf([&](const QByteArray& other) {
                return removeLeftover(directory, other.constData(), found) != Leftover::Live;
            });
            if (names->isEmpty()) found.others.erase(names);
            ::close(directory);
        }
    }

    // Runs `change`, a change of the process's own to `folder`, and keeps the folder as seen when
    // nothing else changed it since.
    template <class Change>
    auto change(const QByteArray& folder, Change change) {
        const std::lock_guard lock(mutex_);
        struct stat before {};
        if (::stat(folder.constData(), &before) != 0) return change();
        const auto found = folders_.find(keyOf(before));
        if (found == folders_.end()) return change();
        const bool unchanged = found->second.isAsSeen(before);
        const auto result = change();
        struct stat after {};
        if (unchanged && ::stat(folder.constData(), &after) == 0 && keyOf(after) == found->first) {
            found->second.see(after);
        } else {
            found->second.forget();
        }
        return result;
    }

private:
    using Key = std::pair<dev_t, ino_t>;
    static Key keyOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

    // How long a tick of whole-second times may last: vfat's are two seconds.
    static constexpr time_t kCoarseTick = 2;

    static time_t clockNow() {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now.tv_sec;
    }

    struct Folder {
        timespec changed{};
        timespec modified{};
        bool seen = false;
        // Where the times are whole seconds: the moment from which the folder is to be read
        // again, since a change in a tick it was seen in may have left its times as they were.
        // 0: none is due.
        time_t settleAt = 0;
        QHash<QByteArray, QList<QByteArray>> others;  // new files' names, by prefix

        void see(const struct stat& info) {
            changed = info.st_ctim;
            modified = info.st_mtim;
            seen = true;
            if (settleAt != 0 || info.st_ctim.tv_nsec != 0 || info.st_mtim.tv_nsec != 0) return;
            const time_t tickEnd = std::max(info.st_ctim.tv_sec, info.st_mtim.tv_sec) + kCoarseTick;
            if (clockNow() < tickEnd) settleAt = tickEnd;
        }
        void forget() { seen = false; }
        bool mustSettle() const { return settleAt != 0 && clockNow() >= settleAt; }
        bool isAsSeen(const struct stat& info) const {
            return seen && info.st_ctim.tv_sec == changed.tv_sec &&
                   info.st_ctim.tv_nsec == changed.tv_nsec &&
                   info.st_mtim.tv_sec == modified.tv_sec &&
                   info.st_mtim.tv_nsec == modified.tv_nsec;
        }
    };

    // A leftover removed is a change of the process's own.
    static Leftover removeLeftover(int directory, const char* name, Folder& folder) {
        struct stat before {};
        const bool unchanged = ::fstat(directory, &before) == 0 && folder.isAsSeen(before);
        const Leftover found = tryRemoveLeftover(directory, name);
        struct stat after {};
        if (found == Leftover::Removed) {
            if (unchanged && ::fstat(directory, &after) == 0) {
                folder.see(after);
            } else {
                folder.forget();
            }
        }
        return found;
    }

    // Reads the whole folder at `path` into `folder`; `now` is the folder as it was before, when
    // known.
    void readWhole(const QByteArray& path, const QByteArray& name, Folder& folder,
                   const struct stat* now) {
        folder.others.clear();
        folder.forget();
        folder.settleAt = 0;
        DIR* listing = ::opendir(path.constData());
        if (!listing) return;
        // Seen as it was before the reading: a change while it is read shows at the next save.
        if (now) folder.see(*now);
        const int directory = ::dirfd(listing);
        const std::array<QByteArray, 2> prefixes = newFilePrefixes(name);
        while (const dirent* entry = ::readdir(listing)) {
            const size_t length = std::strlen(entry->d_name);
            if (!isNewFileName(entry->d_name, length)) continue;
            QByteArray other(entry->d_name, qsizetype(length));
            QByteArray prefix = other.first(other.size() - kRandomLength);
            if ((prefix == prefixes[0] || prefix == prefixes[1]) &&
                removeLeftover(directory, entry->d_name, folder) != Leftover::Live)
                continue;
            folder.others[prefix].append(std::move(other));
        }
        ::closedir(listing);
    }

    std::mutex mutex_;
    std::map<Key, Folder> folders_;  // by what the folder is
};

SweptFolders& sweptFolders() {
    static SweptFolders folders;
    return folders;
}

// The folder of a target, and the target's name in it, encoded for the system. The folder is
// the path up to its last name as written: the system finds it as it finds the target, a ".."
// after a link included, which a path cleaned as text would not be.
std::pair<QByteArray, QByteArray> folderAndName(const QString& path) {
    QByteArray full = QFile::encodeName(path);
    if (!full.startsWith('/')) full = QFile::encodeName(QDir::currentPath()) + '/' + full;
    const qsizetype slash = full.lastIndexOf('/');
    return {slash == 0 ? QByteArray("/") : full.first(slash), full.mid(slash + 1)};
}

int readOnlyCause(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS || errno == EPERM))
        return errno;
    return (info.st_mode & 0222) == 0 ? EACCES : 0;
}

}  // namespace

SaveFile::SaveFile(const QString& path) : path_(path) {}

SaveFile::~SaveFile() { discard(); }

SaveFile::WriteCall SaveFile::setWriteCall(WriteCall call) {
    return writeCall.exchange(call ? call : systemWrite);
}

bool SaveFile::open(OpenMode mode) {
    discard();
    failed_ = false;
    if ((mode & ReadOnly) || !(mode & WriteOnly)) {
        setErrorString(QStringLiteral("A save file is only written"));
        return false;
    }
    const auto [folder, name] = folderAndName(path_);
    const long longest = longestName(folder);
    if (name.isEmpty() || name.size() > longest) {
        fail(name.isEmpty() ? EISDIR : ENAMETOOLONG);
        return false;
    }
    const QByteArray targetName = QFile::encodeName(path_);
    if (const int cause = readOnlyCause(targetName)) {
        fail(cause);
        return false;
    }
    folder_ = folder;
    SweptFolders& swept = sweptFolders();
    swept.sweep(folder, name);
    const QByteArray prefix = folder + '/' + newFilePrefix(name, longest);
    for (int attempt = 1; descriptor_ < 0; ++attempt) {
        QByteArray pattern = prefix + QByteArray(kRandomLength, 'X');
        // mkostemp creates the file exclusively: a link or a file planted under the name is
        // refused.
        const int descriptor = swept.change(folder, [&pattern] {
            const int created = ::mkostemp(pattern.data(), O_CLOEXEC);
            return created >= 0 ? created : -errno;
        });
        if (descriptor < 0) {
            fail(-descriptor);
            return false;
        }
        // Locked until it is renamed or removed, so that another run's sweep sees it is no
        // leftover. A sweep may have taken it in the moment before the lock: it then holds the
        // lock, or has removed the file already. The sweep removes it; a new one is made. A
        // file system without locks leaves the file unlocked, as there is no other way.
        bool taken = false;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            taken = errno == EWOULDBLOCK;
        } else {
            struct stat info {};
            taken = ::fstat(descriptor, &info) != 0 || info.st_nlink == 0;
        }
        if (!taken) {
            descriptor_ = descriptor;
            temporary_ = pattern;
        } else {
            ::close(descriptor);
            if (attempt == kCreateAttempts) {
                fail(EAGAIN);
                return false;
            }
        }
    }
    // An existing file keeps its mode; a new one gets a created file's, not mkostemp's 0600.
    struct stat earlier {};
    const mode_t permissions =
        ::stat(targetName.constData(), &earlier) == 0 && S_ISREG(earlier.st_mode)
            ? earlier.st_mode & 07777
            : createdFileMode();
    ::fchmod(descriptor_, permissions);
    buffer_.reserve(kBufferSize);
    // Buffered here, not by QIODevice: each flush is checked.
    return QIODevice::open(mode | Unbuffered);
}

qint64 SaveFile::readData(char*, qint64) { return -1; }

qint64 SaveFile::writeData(const char* data, qint64 length) {
    if (descriptor_ < 0 || failed_) return -1;
    if (buffer_.size() + length > kBufferSize) {
        if (!flushBuffer()) return -1;
        // A piece as large as the buffer goes to the system as it is.
        if (length >= kBufferSize) return writeOut(data, length) ? length : -1;
    }
    buffer_.append(data, length);
    return length;
}

bool SaveFile::flushBuffer() {
    const bool written = writeOut(buffer_.constData(), buffer_.size());
    buffer_.resize(0);
    return written;
}

bool SaveFile::writeOut(const char* data, qint64 length) {
    qint64 written = 0;
    while (written < length) {
        const long result = writeCall.load()(descriptor_, data + written,
                                             static_cast<unsigned long>(length - written));
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) {
            fail(result < 0 ? errno : ENOSPC);
            return false;
        }
        written += result;
    }
    return true;
}

bool SaveFile::commit() {
    if (descriptor_ < 0 || failed_) {
        if (!failed_) setErrorString(QStringLiteral("The file is not open"));
        discard();
        return false;
    }
    if (!flushBuffer()) return false;
    // The data must be on the disk before the name points at it: after a crash the earlier
    // file or the whole new one is there, never an empty one.
    if (::fdatasync(descriptor_) != 0) {
        fail(errno);
        return false;
    }
    // Made read-only while it was written: kept all the same.
    const QByteArray target = QFile::encodeName(path_);
    if (const int cause = readOnlyCause(target)) {
        fail(cause);
        return false;
    }
    // Renamed while still locked: another run's sweep never takes it for a leftover, at any
    // moment. rename(2) replaces a link at the target itself, never the file it points at.
    const int renamed = sweptFolders().change(folder_, [&] {
        return std::rename(temporary_.constData(), target.constData()) == 0 ? 0 : errno;
    });
    if (renamed != 0) {
        fail(renamed);
        return false;
    }
    temporary_.clear();
    const int descriptor = std::exchange(descriptor_, -1);
    QIODevice::close();
    // The file is complete on the disk and in place: a failing close can lose nothing more.
    ::close(descriptor);
    return true;
}

void SaveFile::cancelWriting() { discard(); }

void SaveFile::fail(int cause) {
    failed_ = true;
    setErrorString(causeOf(cause));
    removeNewFile();
}

void SaveFile::removeNewFile() {
    buffer_.clear();
    // Removed before it is unlocked, so that no sweep meets it half gone.
    if (!temporary_.isEmpty()) {
        const QByteArray temporary = std::exchange(temporary_, QByteArray());
        sweptFolders().change(folder_, [&temporary] { return ::unlink(temporary.constData()); });
    }
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

void SaveFile::discard() {
    removeNewFile();
    if (isOpen()) QIODevice::close();
}

int readOnlyCause(const QString& path) { return readOnlyCause(QFile::encodeName(path)); }

bool saveWhole(const QString& path, const QByteArray& data, QString* error) {
    SaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    if (error) *error = file.errorString();
    return false;
}

}  // namespace rt
