#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

#include "CompoundFile.h"
#include "RtObject.h"

namespace rt {

// Opens report files. A report file is a design document or a compound file holding one.
class Application {
public:
    // Fails with an Error telling why the file cannot be opened.
    std::unique_ptr<Object> openReport(const QString& path, const LibraryNotes& notes = {}) const;
};

// The bytes of `file`, open for reading, at most `limit` of them (all of them where `limit` is
// negative). A read that the system refuses fails with a ReadError naming `path` and the
// system's cause; a file that ends early gives what it holds.
QByteArray readFileBytes(QFile& file, const QString& path, qint64 limit = -1);

}  // namespace rt
