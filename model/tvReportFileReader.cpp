/*
 * Opens a report file unbuffered and read-only, and reads its head from offset 0. Failures carry
 * the path and Qt's error string.
 */
#include "tvReportFileReader.h"

#include <QFile>

#include "FileRead.h"
#include "RtError.h"

void OpenReportFile(QFile& file, const QString& path) {
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw rt::Error(rt::kErrUnableToOpen,
                        QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
}

QByteArray ReadReportFileHead(QFile& file, const QString& path) {
    // Seeks to the start first, so earlier reads of the file do not shift the head.
    if (!file.seek(0)) {
        throw rt::ReadError(rt::kErrUnableToOpen,
                            QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    return rt::readFileBytes(file, path, kReportFileHeadSize);
}
