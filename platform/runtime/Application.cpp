#include "Application.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "CompoundFile.h"
#include "DesignDocument.h"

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

std::unique_ptr<Object> Application::openReport(const QString& path,
                                                const LibraryNotes& notes) const {
    // No file name can hold a NUL: asking the system about one would only bring Qt's warning
    // and a cause that says nothing of why.
    if (path.contains(QChar(u'\0'))) {
        throw Error(kErrUnableToOpen,
                    QStringLiteral("%1: the file name holds a NUL character, which no file name "
                                   "can hold")
                        .arg(path));
    }
    // A device or a pipe is no report file: reading one would never end, or wait for ever.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        throw Error(kErrUnableToOpen, QStringLiteral("%1 is not a regular file").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // Qt decodes a file name that is not valid UTF-8 with replacement characters, and no
        // file answers to the decoded name: the file may well be there, under its own name.
        if (path.contains(QChar::ReplacementCharacter)) {
            throw Error(kErrUnableToOpen,
                        QStringLiteral("%1: the file name is not valid text (UTF-8); rename the "
                                       "file to open it")
                            .arg(path));
        }
        throw Error(kErrUnableToOpen, QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    // An empty file says so, rather than leave the XML reader to find that the document ends.
    if (file.size() == 0) {
        throw Error(kErrUnableToOpen, QStringLiteral("%1: the file is empty").arg(path));
    }
    // A compound file is read at the sectors its design stream needs, however large the file;
    // a design document is read whole. Either way each byte is read once, and a read that fails
    // is named as such.
    QByteArray design = readFileBytes(file, path, kCompoundSignatureSize);
    if (isCompoundFile(design)) {
        auto stream =
            readCompoundStream(file, path, QString::fromLatin1(kReportDesignStream), notes);
        if (!stream) {
            throw Error(kErrUnableToOpen,
                        QStringLiteral("%1: the compound file holds no report design").arg(path));
        }
        design = std::move(*stream);
    } else if (file.seek(0)) {
        design = readFileBytes(file, path);
    } else {
        throw ReadError(kErrUnableToOpen, QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    file.close();
    return DesignDocument::parse(design, path)->report();
}

}  // namespace rt
