// A disk with an unreadable block, for a program run with this library preloaded (LD_PRELOAD):
// the reads of one file answer as the kernel answers at such a block. The `CUT_READ_AT`-th read
// of the file `CUT_READ_FILE` returns half of what it asked for that the file holds (nothing
// where that is one byte or none), and from there on the block is unreadable: every later read of
// the file, by any descriptor, that starts at or after where that read stopped fails with EIO, and
// one that starts before it returns the bytes up to it. Reads of other files go through untouched.
//
// With `CUT_READ_LOG` set, each read of a file whose path starts with `CUT_READ_UNDER` appends
// the file's path and a line break to that log, which tells a test every read it can cut.
//
// The reads are those of read, pread and pread64 (the C library's own, fortified or not), which
// are all that Qt's files, the compound-file reader and the database engine call.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadCall = ssize_t (*)(int, void*, size_t);
using PreadCall = ssize_t (*)(int, void*, size_t, off_t);

template <class Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

// The path of the file that `fd` reads, into `path`; false for none (a pipe, a socket).
bool pathOf(int fd, char* path, size_t size) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, size - 1);
    if (length <= 0 || path[0] != '/') return false;
    path[length] = '\0';
    return true;
}

std::atomic<long> readsOfTarget{0};
// Where the unreadable block starts, once the cut read was made; -1 before.
std::atomic<long long> unreadableFrom{-1};

void logRead(const char* path) {
    const char* log = std::getenv("CUT_READ_LOG");
    const char* under = std::getenv("CUT_READ_UNDER");
    if (!log || !under || std::strncmp(path, under, std::strlen(under)) != 0) return;
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    char line[4200];
    const int length = std::snprintf(line, sizeof line, "%s\n", path);
    if (length > 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, line, size_t(length));
    }
    ::close(fd);
}

// A read of `count` bytes at `offset` of `fd`, made by `call` once this library has had its say.
template <class Read>
ssize_t cutRead(int fd, void* buffer, size_t count, off_t offset, Read read) {
    const int saved = errno;
    char path[4096];
    const char* target = std::getenv("CUT_READ_FILE");
    if (!pathOf(fd, path, sizeof path)) {
        errno = saved;
        return read(buffer, count);
    }
    logRead(path);
    if (!target || std::strcmp(path, target) != 0) {
        errno = saved;
        return read(buffer, count);
    }
    const long n = ++readsOfTarget;
    const char* at = std::getenv("CUT_READ_AT");
    const long cutAt = at ? std::atol(at) : 0;
    const long long bad = unreadableFrom.load();
    if (bad >= 0) {
        if (offset >= bad) {
            errno = EIO;
            return -1;
        }
        count = size_t(std::min<long long>(count, bad - offset));
    } else if (n == cutAt) {
        // Half of what the file holds from there, so that the cut falls inside the file.
        struct stat status {};
        if (::fstat(fd, &status) == 0) {
            count = size_t(std::clamp<long long>(status.st_size - offset, 0, (long long)count));
        }
        if (count <= 1) {
            unreadableFrom = offset;
            errno = EIO;
            return -1;
        }
        const ssize_t got = read(buffer, count / 2);
        if (got >= 0) unreadableFrom = offset + got;
        return got;
    }
    errno = saved;
    return read(buffer, count);
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buffer, size_t count) {
    static const ReadCall real = next<ReadCall>("read");
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    // A descriptor that cannot seek (a pipe) has no offset to cut at.
    if (offset < 0) return real(fd, buffer, count);
    return cutRead(fd, buffer, count, offset,
                   [&](void* into, size_t size) { return real(fd, into, size); });
}

ssize_t __read_chk(int fd, void* buffer, size_t count, size_t) { return read(fd, buffer, count); }

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
    static const PreadCall real = next<PreadCall>("pread64");
    return cutRead(fd, buffer, count, offset,
                   [&](void* into, size_t size) { return real(fd, into, size, offset); });
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    return pread64(fd, buffer, count, offset);
}

ssize_t __pread64_chk(int fd, void* buffer, size_t count, off_t offset, size_t) {
    return pread64(fd, buffer, count, offset);
}

}  // extern "C"
