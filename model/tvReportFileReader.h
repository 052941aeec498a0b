#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// The most of a report file that the statistics scan looks at.
inline constexpr qint64 kReportFileHeadSize = 500000;

// Opens the report file at `path` into `file` for reading. Fails with an rt::Error when it
// cannot be opened.
void OpenReportFile(QFile& file, const QString& path);

// The leading bytes of `file` (the report file at `path`), from its start, at most
// kReportFileHeadSize of them (all of a shorter file, none of an empty one). Fails with an
// rt::ReadError when a read of it fails.
QByteArray ReadReportFileHead(QFile& file, const QString& path);
