#include "FileRead.h"

#include <QFile>
#include <algorithm>
#include <limits>

#include "RtError.h"

namespace rt {

bool readFileBytes(QFile& file, QByteArray& bytes, QString* cause, qint64 limit) {
    // Room for what the file says it holds and one byte more, so that a file read whole is
    // seen to end without growing the bytes; a file that grows meanwhile is read on.
    constexpr qint64 kFirstRoom = 64 * 1024;
    const qint64 unbounded = std::numeric_limits<qint64>::max();
    const qint64 most = limit < 0 ? unbounded : limit;
    const qint64 expected = std::max<qint64>(file.size() - file.pos(), 0) + 1;
    bytes.resize(qsizetype(std::min(most, expected > 1 ? expected : kFirstRoom)));
    qint64 got = 0;
    while (got < most) {
        if (got == bytes.size()) bytes.resize(qsizetype(std::min(most, got * 2)));
        const qint64 read = file.read(bytes.data() + got, bytes.size() - got);
        if (read < 0) {
            bytes.clear();
            if (cause) *cause = file.errorString();
            return false;
        }
        if (read == 0) break;
        got += read;
    }
    bytes.truncate(qsizetype(got));
    return true;
}

QByteArray readFileBytes(QFile& file, const QString& path, qint64 limit) {
    QByteArray bytes;
    if (QString cause; !readFileBytes(file, bytes, &cause, limit)) {
        throw ReadError(kErrUnableToOpen, QStringLiteral("%1: %2").arg(path, cause));
    }
    return bytes;
}

}  // namespace rt
