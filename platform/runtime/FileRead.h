#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace rt {

// The bytes of `file`, open for reading, from where it stands, at most `limit` of them (all of
// them where `limit` is negative). The file is read until the system answers that it ends: a
// read that returns part of what was asked is followed by the next, so that a read the system
// refuses after part of the file came back (an unreadable block) is told as a failure, never
// taken for the end. Such a read fails with a ReadError naming `path` and the system's cause; a
// file that ends early gives what it holds.
QByteArray readFileBytes(QFile& file, const QString& path, qint64 limit = -1);
// The same, without an exception: false, with the system's cause in `cause`, when a read fails.
bool readFileBytes(QFile& file, QByteArray& bytes, QString* cause, qint64 limit = -1);

}  // namespace rt
