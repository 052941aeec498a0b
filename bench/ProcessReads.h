#pragma once

#include <QByteArray>
#include <QFile>

// The bytes this process has read so far, as the system counts them (the reads of files and
// pipes alike); -1 where the system does not say.
inline qint64 bytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}
