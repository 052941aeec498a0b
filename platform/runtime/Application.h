#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "CompoundFile.h"
#include "RtObject.h"

namespace rt {

// Opens report files. A report file is a design document or a compound file holding one.
class Application {
public:
    // Fails with an Error telling why the file cannot be opened.
    std::unique_ptr<Object> openReport(const QString& path, const LibraryNotes& notes = {}) const;
};

}  // namespace rt
