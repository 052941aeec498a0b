#pragma once

#include <sqlite3.h>

#include <cerrno>

// The engine's own file system, as the default for every connection while an instance lives,
// with one read of a database file failing as a failing disk fails it: the engine's file system
// answers such a read (EIO) with an error that the engine reports as a malformed file, and keeps
// the system's error number for the file, as the system leaves it for the process. Reads of the
// files beside the database (the journal) never fail.
class FailingReads {
public:
    FailingReads() : base_(sqlite3_vfs_find(nullptr)) {
        vfs_ = *base_;
        vfs_.iVersion = 1;  // the calls the connections use, without the system's others
        vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
        vfs_.zName = "failing-reads";
        vfs_.pAppData = this;
        vfs_.xOpen = open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingReads() { sqlite3_vfs_unregister(&vfs_); }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    // The `n`th read of a database file from now on fails (1 for the next); 0 for none.
    void failRead(int n) {
        failAt_ = n;
        reads_ = 0;
    }
    // Whether the read chosen has failed.
    bool failed() const { return failAt_ > 0 && reads_ >= failAt_; }

private:
    struct File {
        sqlite3_file file;
        sqlite3_file* real;
        FailingReads* owner;
        bool database;
        int lastErrno;
    };

    static File& own(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* real(sqlite3_file* file) { return own(file).real; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<FailingReads*>(vfs->pAppData);
        File& wrapper = own(file);
        wrapper.real = reinterpret_cast<sqlite3_file*>(&wrapper + 1);
        wrapper.owner = self;
        wrapper.database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        wrapper.lastErrno = 0;
        wrapper.file.pMethods = nullptr;
        const int status = self->base_->xOpen(self->base_, name, wrapper.real, flags, outFlags);
        if (wrapper.real->pMethods) wrapper.file.pMethods = &kMethods;
        return status;
    }

    static int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        File& wrapper = own(file);
        FailingReads& owner = *wrapper.owner;
        if (wrapper.database && owner.failAt_ > 0 && ++owner.reads_ == owner.failAt_) {
            wrapper.lastErrno = EIO;
            errno = EIO;
            return SQLITE_IOERR_CORRUPTFS;
        }
        return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
    }

    static int fileControl(sqlite3_file* file, int op, void* argument) {
        if (op == SQLITE_FCNTL_LAST_ERRNO && own(file).lastErrno) {
            *static_cast<int*>(argument) = own(file).lastErrno;
            return SQLITE_OK;
        }
        return real(file)->pMethods->xFileControl(real(file), op, argument);
    }

    static int close(sqlite3_file* file) { return real(file)->pMethods->xClose(real(file)); }
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        return real(file)->pMethods->xWrite(real(file), data, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        return real(file)->pMethods->xTruncate(real(file), size);
    }
    static int sync(sqlite3_file* file, int flags) {
        return real(file)->pMethods->xSync(real(file), flags);
    }
    static int fileSize(sqlite3_file* file, sqlite3_int64* size) {
        return real(file)->pMethods->xFileSize(real(file), size);
    }
    static int lock(sqlite3_file* file, int level) {
        return real(file)->pMethods->xLock(real(file), level);
    }
    static int unlock(sqlite3_file* file, int level) {
        return real(file)->pMethods->xUnlock(real(file), level);
    }
    static int checkReservedLock(sqlite3_file* file, int* held) {
        return real(file)->pMethods->xCheckReservedLock(real(file), held);
    }
    static int sectorSize(sqlite3_file* file) {
        return real(file)->pMethods->xSectorSize(real(file));
    }
    static int deviceCharacteristics(sqlite3_file* file) {
        return real(file)->pMethods->xDeviceCharacteristics(real(file));
    }

    // Version 1: no shared memory (no write-ahead log) and no memory-mapped reads, so that every
    // read of a page passes here.
    static constexpr sqlite3_io_methods kMethods = {1,
                                                    close,
                                                    read,
                                                    write,
                                                    truncate,
                                                    sync,
                                                    fileSize,
                                                    lock,
                                                    unlock,
                                                    checkReservedLock,
                                                    fileControl,
                                                    sectorSize,
                                                    deviceCharacteristics,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr};

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_{};
    int failAt_ = 0;
    int reads_ = 0;
};
