#pragma once

#include <optional>

namespace tav::database {

// A call on one of the database engine's files (the database, its journal) that the system
// failed, as the engine's file layer met it. The engine itself tells no more than its code of
// such a failure ("disk I/O error"): neither which file, nor the system's cause.
struct FileFailure {
    enum class Call { Open, Read, Write, Sync, Truncate, Size, Lock, Delete, Examine };
    enum class File { Database, Journal, Other };

    Call call = Call::Read;
    File file = File::Other;
    // The system's error number; 0 where it gave none.
    int cause = 0;
    // A read that came back short of the bytes that the file holds: the system's failure, not
    // the file's end (the engine would take the missing bytes for zeros).
    bool shortRead = false;
    // The file's path as the engine holds it, cut to the room here.
    char path[1024] = {};
};

// Puts the engine's files, from now on, through a layer that keeps the last failure of the
// system on any of them for the thread that met it, and answers a read cut short inside the file
// as the failed read it is. Call before the first connection; later calls do nothing.
void recordFileFailures();

// The failure kept since the last call of either, which is forgotten: the cause of an input or
// output error that the engine has just answered.
std::optional<FileFailure> takeFileFailure();
bool fileFailureKept();

}  // namespace tav::database
