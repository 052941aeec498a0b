#pragma once

#include <dirent.h>

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "ReportFolder.h"
#include "ReportListFile.h"

// Reads that fail as a failing disk or a folder without the right to read it do, through the
// openers the readers of report lists and folders are given: they fail alike for root and for an
// ordinary user.

// A file on a failing disk: its bytes read well up to `failAt`, and every read after fails.
class FailingDevice : public QIODevice {
public:
    FailingDevice(QByteArray bytes, qint64 failAt) : bytes_(std::move(bytes)), failAt_(failAt) {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (read_ >= failAt_ && read_ < size()) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 length = std::min(maxSize, std::min(failAt_, size()) - read_);
        std::memcpy(data, bytes_.constData() + read_, static_cast<size_t>(length));
        read_ += length;
        return length;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 failAt_;
    qint64 read_ = 0;
};

// Opens the list at `path` as a device that reads well up to `failAt` bytes and fails after;
// any other list as it is.
inline tav::core::ReportListFile::OpenList failingListFile(const QString& path, qint64 failAt) {
    return [path, failAt](const QString& opened) -> std::unique_ptr<QIODevice> {
        auto file = std::make_unique<QFile>(opened);
        file->open(QIODevice::ReadOnly);
        if (opened != path) return file;
        return std::make_unique<FailingDevice>(file->readAll(), failAt);
    };
}

// Opens folders as opendir does, but `folder`, which fails as one the user may not read.
inline tav::core::ReportFolder::OpenFolder unreadableFolder(const QString& folder) {
    return [path = QFile::encodeName(folder)](const char* opened) -> DIR* {
        if (path == opened) {
            errno = EACCES;
            return nullptr;
        }
        return ::opendir(opened);
    };
}
