/*
 * Puts a file-system layer over the engine's default one that passes every call down to it and,
 * when a call fails for the file's sake (an I/O error, a full disk, a file that cannot be opened),
 * keeps on the calling thread what failed: the call, the kind of file, the system's error number
 * and the path. Each file the engine opens is a LayerFile with the lower file's own block right
 * after it, and the method tables below forward each call to that block. recordFileFailures
 * installs the layer once, as the default; takeFileFailure hands over the kept failure and clears
 * it, while fileFailureKept only looks. A later failure on the thread overwrites an earlier one
 * not yet taken.
 */
#include "EngineFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tav::database {

namespace {

using Call = FileFailure::Call;
using File = FileFailure::File;

// The last failure met on this thread; each connection lives on one thread.
thread_local bool kept = false;
// Holds something only while `kept` is true.
thread_local FileFailure lastFailure;

// The engine's own file system, which every file of the layer goes through.
sqlite3_vfs* lower = nullptr;
// Zero-filled, so the entries of versions the layer does not reach stay null.
sqlite3_vfs layer{};

// The engine gives each file szOsFile bytes, set to this struct's size plus the lower file's, so
// the lower file fits right after it; `base` comes first so that the engine's file pointer is this
// struct's address.
struct LayerFile {
    sqlite3_file base;
    sqlite3_file* real;  // the lower file system's, right after this
    const char* name;    // the engine keeps it until the file is closed
    File file;
};

// Only for files that layerOpen set up.
LayerFile& own(sqlite3_file* file) { return *reinterpret_cast<LayerFile*>(file); }
sqlite3_file* real(sqlite3_file* file) { return own(file).real; }

// Only the low byte, the primary code, is compared, so extended codes such as SQLITE_IOERR_WRITE
// count as SQLITE_IOERR.
bool isFailure(int status) {
    const int primary = status & 0xff;
    // SQLITE_IOERR_NOMEM is 3082, whose low byte is 10 (SQLITE_IOERR), so without this line a
    // failed allocation would be kept as a file failure.
    if (status == SQLITE_IOERR_NOMEM) return false;  // memory, not the file
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
}

// A null name gives an empty path; a name longer than the buffer keeps only its first sizeof(path)
// - 1 bytes, so the path always ends in '\0'.
void keep(const char* name, File file, Call call, int cause, bool shortRead = false) noexcept {
    kept = true;
    lastFailure.call = call;
    lastFailure.file = file;
    lastFailure.cause = cause;
    lastFailure.shortRead = shortRead;
    const size_t length = name ? std::min(std::strlen(name), sizeof lastFailure.path - 1) : 0;
    if (length) std::memcpy(lastFailure.path, name, length);
    lastFailure.path[length] = '\0';
}

// The system's error number that the lower file keeps for its last failed call.
int systemError(sqlite3_file* file) {
    int cause = 0;
    sqlite3_file* lowerFile = real(file);
    // A lower file that does not answer this control gives 0.
    if (lowerFile->pMethods->xFileControl(lowerFile, SQLITE_FCNTL_LAST_ERRNO, &cause) != SQLITE_OK)
        return 0;
    return cause;
}

// Answers `status` of `call` on `file`, kept where it is the system's failure.
int answered(sqlite3_file* file, Call call, int status) {
    // Busy, locked and other codes pass back without being kept.
    if (status != SQLITE_OK && isFailure(status)) {
        // The engine's file layer answers a full disk with no error number of its own.
        int cause = systemError(file);
        if (!cause && (status & 0xff) == SQLITE_FULL) cause = ENOSPC;
        keep(own(file).name, own(file).file, call, cause);
    }
    return status;
}

// Closing is passed down and never kept.
int fileClose(sqlite3_file* file) { return real(file)->pMethods->xClose(real(file)); }

int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* lowerFile = real(file);
    const int status = lowerFile->pMethods->xRead(lowerFile, buffer, amount, offset);
    if (status == SQLITE_IOERR_SHORT_READ) {
        // Short at the file's end is how the engine finds where a file ends; short inside it,
        // the system gave less than the file holds: the engine would read zeros for the rest.
        sqlite3_int64 size = 0;
        // A failed size query, or a read reaching past the end, passes the short read on. Example:
        // a 4096-byte file read for 1024 bytes at offset 3584 needs 4608 > 4096, so the read
        // simply ended; the same read at offset 0 is short inside the file, so it is kept and
        // answered as SQLITE_IOERR_READ, which the engine fails on.
        if (lowerFile->pMethods->xFileSize(lowerFile, &size) != SQLITE_OK || size < offset + amount)
            return status;
        // No system error number goes with a short read, so the cause is 0.
        keep(own(file).name, own(file).file, Call::Read, 0, true);
        return SQLITE_IOERR_READ;
    }
    return answered(file, Call::Read, status);
}

int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    return answered(file, Call::Write,
                    real(file)->pMethods->xWrite(real(file), data, amount, offset));
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return answered(file, Call::Truncate, real(file)->pMethods->xTruncate(real(file), size));
}

int fileSync(sqlite3_file* file, int flags) {
    return answered(file, Call::Sync, real(file)->pMethods->xSync(real(file), flags));
}

int fileSizeOf(sqlite3_file* file, sqlite3_int64* size) {
    return answered(file, Call::Size, real(file)->pMethods->xFileSize(real(file), size));
}

// Taking, releasing and checking locks are all kept as Call::Lock.
int fileLock(sqlite3_file* file, int level) {
    return answered(file, Call::Lock, real(file)->pMethods->xLock(real(file), level));
}

int fileUnlock(sqlite3_file* file, int level) {
    return answered(file, Call::Lock, real(file)->pMethods->xUnlock(real(file), level));
}

int fileCheckReservedLock(sqlite3_file* file, int* held) {
    return answered(file, Call::Lock, real(file)->pMethods->xCheckReservedLock(real(file), held));
}

// Controls, including the SQLITE_FCNTL_LAST_ERRNO that systemError asks for, are never kept; the
// same holds for the calls down to fileUnfetch.
int fileControlOf(sqlite3_file* file, int op, void* argument) {
    return real(file)->pMethods->xFileControl(real(file), op, argument);
}

int fileSectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }

int fileDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return real(file)->pMethods->xShmMap(real(file), region, size, extend, memory);
}

int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}

void fileShmBarrier(sqlite3_file* file) { real(file)->pMethods->xShmBarrier(real(file)); }

int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}

int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, pages);
}

int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
    return real(file)->pMethods->xUnfetch(real(file), offset, pages);
}

// The calls of a file, one table for each version of the lower file's: the engine calls only
// those of the version it is told.
constexpr sqlite3_io_methods methodsOfVersion(int version) {
    // The three tables have the same entries and differ only in iVersion: version 1 ends at
    // xDeviceCharacteristics, 2 adds the shared-memory calls and 3 the fetch calls.
    return {version,
            fileClose,
            fileRead,
            fileWrite,
            fileTruncate,
            fileSync,
            fileSizeOf,
            fileLock,
            fileUnlock,
            fileCheckReservedLock,
            fileControlOf,
            fileSectorSize,
            fileDeviceCharacteristics,
            fileShmMap,
            fileShmLock,
            fileShmBarrier,
            fileShmUnmap,
            fileFetch,
            fileUnfetch};
}
// Indexed by version minus one.
constexpr sqlite3_io_methods kMethods[] = {methodsOfVersion(1), methodsOfVersion(2),
                                           methodsOfVersion(3)};

// The main database is tested first; write-ahead logs, temporary files and the rest are Other.
File fileOfFlags(int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB) return File::Database;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) return File::Journal;
    return File::Other;
}

int layerOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    LayerFile& layerFile = own(file);
    layerFile.real = reinterpret_cast<sqlite3_file*>(&layerFile + 1);
    layerFile.name = name;
    layerFile.file = fileOfFlags(flags);
    // The layer's methods are set only when the lower open set its own, so a lower file that was
    // never opened is never closed through the layer.
    layerFile.base.pMethods = nullptr;
    layerFile.real->pMethods = nullptr;
    const int status = lower->xOpen(lower, name, layerFile.real, flags, outFlags);
    // Read right after the lower open, before another call can change errno.
    const int cause = errno;
    if (const sqlite3_io_methods* methods = layerFile.real->pMethods)
        layerFile.base.pMethods = &kMethods[std::clamp(methods->iVersion, 1, 3) - 1];
    if (status != SQLITE_OK && isFailure(status)) keep(name, layerFile.file, Call::Open, cause);
    return status;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    const int status = lower->xDelete(lower, name, syncFolder);
    const int cause = errno;
    // A file already gone is what a removal wants.
    if (status != SQLITE_OK && status != SQLITE_IOERR_DELETE_NOENT && isFailure(status)) {
        // The suffix is checked only when at least one character comes before "-journal".
        const size_t length = std::strlen(name);
        const bool journal = length > 8 && std::strcmp(name + length - 8, "-journal") == 0;
        keep(name, journal ? File::Journal : File::Other, Call::Delete, cause);
    }
    return status;
}

int layerAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    const int status = lower->xAccess(lower, name, flags, result);
    const int cause = errno;
    if (status != SQLITE_OK && isFailure(status)) keep(name, File::Other, Call::Examine, cause);
    return status;
}

// These calls go to the lower file system unchanged and are never kept.
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return lower->xFullPathname(lower, name, size, out);
}
void* dlOpen(sqlite3_vfs*, const char* name) { return lower->xDlOpen(lower, name); }
void dlError(sqlite3_vfs*, int size, char* out) { lower->xDlError(lower, size, out); }
void (*dlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return lower->xDlSym(lower, library, symbol);
}
void dlClose(sqlite3_vfs*, void* library) { lower->xDlClose(lower, library); }
int randomness(sqlite3_vfs*, int size, char* out) { return lower->xRandomness(lower, size, out); }
int layerSleep(sqlite3_vfs*, int microseconds) { return lower->xSleep(lower, microseconds); }
int currentTime(sqlite3_vfs*, double* now) { return lower->xCurrentTime(lower, now); }
int getLastError(sqlite3_vfs*, int size, char* out) {
    return lower->xGetLastError(lower, size, out);
}
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return lower->xCurrentTimeInt64(lower, now);
}
int setSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return lower->xSetSystemCall(lower, name, call);
}
sqlite3_syscall_ptr getSystemCall(sqlite3_vfs*, const char* name) {
    return lower->xGetSystemCall(lower, name);
}
const char* nextSystemCall(sqlite3_vfs*, const char* name) {
    return lower->xNextSystemCall(lower, name);
}

}  // namespace

void recordFileFailures() {
    // A function-local static, so the layer is set up once even when several threads call this;
    // later calls do nothing. Without a default file system nothing is installed.
    static const bool installed = [] {
        lower = sqlite3_vfs_find(nullptr);
        if (!lower) return false;
        // Capped at 3, the highest version the layer has entries for.
        layer.iVersion = std::min(lower->iVersion, 3);
        layer.szOsFile = int(sizeof(LayerFile)) + lower->szOsFile;
        layer.mxPathname = lower->mxPathname;
        layer.zName = "tavrin-files";
        layer.xOpen = layerOpen;
        layer.xDelete = layerDelete;
        layer.xAccess = layerAccess;
        layer.xFullPathname = fullPathname;
        layer.xDlOpen = dlOpen;
        layer.xDlError = dlError;
        layer.xDlSym = dlSym;
        layer.xDlClose = dlClose;
        layer.xRandomness = randomness;
        layer.xSleep = layerSleep;
        layer.xCurrentTime = currentTime;
        layer.xGetLastError = getLastError;
        // Later-version entries are set only when the lower file system has them too, so a
        // forwarded call never reaches a null lower entry.
        if (layer.iVersion >= 2) layer.xCurrentTimeInt64 = currentTimeInt64;
        if (layer.iVersion >= 3) {
            layer.xSetSystemCall = setSystemCall;
            layer.xGetSystemCall = getSystemCall;
            layer.xNextSystemCall = nextSystemCall;
        }
        // Registered as the default, so connections opened after this without naming a file system
        // go through the layer; connections opened before it do not.
        return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
    }();
    (void)installed;
}

// Clears `kept` and returns a copy, so a failure is handed over once.
std::optional<FileFailure> takeFileFailure() {
    if (!std::exchange(kept, false)) return std::nullopt;
    return lastFailure;
}

// Looks without clearing.
bool fileFailureKept() { return kept; }

}  // namespace tav::database
