#include "tvReportFileReader.h"

#include <QFile>

#include "Application.h"
#include "RtError.h"

QByteArray ReadReportFileHead(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw rt::Error(rt::kErrUnableToOpen,
                        QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    return rt::readFileBytes(file, path, kReportFileHeadSize);
}
