#include "DocxPackage.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "SaveFile.h"

namespace tvdocx {

namespace {

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString sizeText(qint64 bytes) {
    return bytes % (1 << 20) == 0 ? QStringLiteral("%1 MB").arg(bytes >> 20)
                                  : QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace

namespace detail {

// The package's file as the archive reads it. Each read is carried on to the bytes asked for or
// the file's end: a disk that fails partway returns the bytes before the fault without a word,
// and only the read after it names the fault. The first read that fails is kept with its cause,
// and every read after it fails too: nothing read after a fault stands in for the package.
class WatchedDevice : public QIODevice {
public:
    explicit WatchedDevice(QIODevice& file) : file_(file) {
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    const QString& failure() const { return failure_; }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 pos) override { return file_.seek(pos) && QIODevice::seek(pos); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (!failure_.isEmpty()) return -1;
        qint64 got = 0;
        while (got < maxSize) {
            const qint64 read = file_.read(data + got, maxSize - got);
            if (read < 0) {
                failure_ = file_.errorString();
                setErrorString(failure_);
                return -1;
            }
            if (read == 0) break;
            got += read;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& file_;
    QString failure_;
};

}  // namespace detail

PackageReader::PackageReader(const QString& path, PartLimits limits)
    : path_(path), limits_(limits) {}

PackageReader::PackageReader(std::unique_ptr<QIODevice> file, const QString& path,
                             PartLimits limits)
    : path_(path), limits_(limits), file_(std::move(file)) {}

PackageReader::~PackageReader() = default;

QString PackageReader::readFailure() const {
    return device_ && !device_->failure().isEmpty()
               ? QStringLiteral("%1 cannot be read: %2").arg(path_, device_->failure())
               : QString();
}

bool PackageReader::refuse(QString* error, const QString& reason) {
    zip_.reset();
    names_.clear();
    foldedNames_.clear();
    const QString failure = readFailure();
    setError(error, failure.isEmpty() ? reason : failure);
    return false;
}

bool PackageReader::open(QString* error) {
    if (!file_) {
        // A folder, a device or a pipe is refused before it is opened: a pipe would block for
        // ever.
        const QFileInfo info(path_);
        if (!info.exists()) return refuse(error, QStringLiteral("%1 does not exist").arg(path_));
        if (info.isDir())
            return refuse(error, QStringLiteral("%1 is a folder, not a file").arg(path_));
        if (!info.isFile())
            return refuse(error, QStringLiteral("%1 is not a regular file").arg(path_));
        auto file = std::make_unique<QFile>(path_);
        if (!file->open(QIODevice::ReadOnly))
            return refuse(error,
                          QStringLiteral("%1 cannot be read: %2").arg(path_, file->errorString()));
        file_ = std::move(file);
    }
    if (file_->size() == 0) return refuse(error, QStringLiteral("%1 is an empty file").arg(path_));
    device_ = std::make_unique<detail::WatchedDevice>(*file_);
    zip_ = std::make_unique<QuaZip>(device_.get());
    if (!zip_->open(QuaZip::mdUnzip))
        return refuse(error, QStringLiteral("%1 is not a zip package").arg(path_));
    // The names are read here, once: whether the package holds a part never hangs on a later
    // read, which may fail.
    for (bool more = zip_->goToFirstFile(); more; more = zip_->goToNextFile())
        names_ << zip_->getCurrentFileName();
    if (!device_->failure().isEmpty()) return refuse(error, {});
    for (const QString& name : names_) foldedNames_ << name.toLower();
    foldedNames_.sort();
    return true;
}

bool PackageReader::has(const QString& name) const {
    return std::binary_search(foldedNames_.begin(), foldedNames_.end(), name.toLower());
}

QStringList PackageReader::names() const { return names_; }

std::optional<QByteArray> PackageReader::read(const QString& name, QString* error) {
    const auto fail = [&](const QString& why) {
        const QString failure = readFailure();
        setError(error, failure.isEmpty() ? QStringLiteral("%1: part %2 %3").arg(path_, name, why)
                                          : failure);
        return std::nullopt;
    };
    if (!zip_ || !readFailure().isEmpty()) return fail(QStringLiteral("cannot be read"));
    if (!has(name)) {
        setError(error, QStringLiteral("%1 holds no part %2").arg(path_, name));
        return std::nullopt;
    }
    QuaZipFile part(zip_.get());
    QuaZipFileInfo64 info;
    if (!zip_->setCurrentFile(name, QuaZip::csInsensitive) || !zip_->getCurrentFileInfo(&info) ||
        !part.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read"));
    // The sizes the package states are checked first, then the bytes that really come out: a
    // package may state anything.
    qint64 limit = std::numeric_limits<qint64>::max();
    QString past;
    if (limits_.maxSize > 0) {
        limit = limits_.maxSize;
        past = QStringLiteral("unpacks to more than %1").arg(sizeText(limits_.maxSize));
    }
    if (limits_.maxRatio > 0 && qint64(info.compressedSize) <= limit / limits_.maxRatio &&
        limits_.ratioFrom <= limit) {
        limit = std::max(qint64(info.compressedSize) * limits_.maxRatio, limits_.ratioFrom);
        past =
            QStringLiteral("unpacks to more than %1 times its packed size").arg(limits_.maxRatio);
    }
    if (limits_.maxTotal > 0 && limits_.maxTotal - total_ < limit) {
        limit = limits_.maxTotal - total_;
        past =
            QStringLiteral("takes the parts read past %1 in all").arg(sizeText(limits_.maxTotal));
    }
    if (info.uncompressedSize > quint64(limit)) return fail(past);
    QByteArray data;
    data.reserve(qsizetype(info.uncompressedSize));
    constexpr qint64 kChunk = 1 << 16;
    uLong crc = crc32(0, nullptr, 0);
    for (;;) {
        const qsizetype at = data.size();
        data.resize(at + kChunk);
        const qint64 got = part.read(data.data() + at, kChunk);
        data.resize(at + std::max<qint64>(got, 0));
        if (got < 0) return fail(QStringLiteral("is damaged"));
        if (data.size() > limit) return fail(past);
        if (got == 0) break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData() + at), uInt(got));
    }
    part.close();
    // The archive checks the checksum only of a part read to its stated end: a part whose
    // packed bytes end early comes out short, and is caught here by its size and checksum.
    if (part.getZipError() != UNZ_OK || quint64(data.size()) != info.uncompressedSize ||
        crc != info.crc)
        return fail(QStringLiteral("is damaged"));
    total_ += data.size();
    return data;
}

std::optional<PackageParts> readPackage(const QString& path, QString* error,
                                        const QStringList& only) {
    PackageReader package(path);
    if (!package.open(error)) return std::nullopt;
    PackageParts parts;
    for (const QString& name : package.names()) {
        // Pictures and other large parts are not read when nobody wants them.
        if (!only.isEmpty() && !only.contains(name)) continue;
        std::optional<QByteArray> data = package.read(name, error);
        if (!data) return std::nullopt;
        parts[name] = std::move(*data);
    }
    return parts;
}

namespace {

// Entries are plain files readable by all and writable by their owner (0644): a package
// unpacked by a zip tool must not come out unreadable.
constexpr QFileDevice::Permissions kEntryPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
    QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Parts smaller than this are stored without compression.
constexpr qsizetype kSmallPart = 8 * 1024;

bool isPicture(const QString& name) {
    for (const char* extension : {".png", ".jpeg", ".jpg", ".gif"})
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive)) return true;
    return false;
}

// The zip of the parts, built in memory: the archive closes its device when it is done, which a
// save file must not see before its commit.
std::optional<QByteArray> zipParts(const PackagePieces& parts, QString* error) {
    QBuffer buffer;
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) {
        setError(error, QStringLiteral("the package cannot be built"));
        return std::nullopt;
    }
    auto writePart = [&](const QString& name, const std::vector<QByteArrayView>& pieces) {
        QuaZipNewInfo info(name);
        info.setPermissions(kEntryPermissions);
        QuaZipFile part(&zip);
        qsizetype size = 0;
        for (const QByteArrayView piece : pieces) size += piece.size();
        // Pictures are compressed already, and a small part gains a few hundred bytes at most
        // while setting up the compressor costs more than writing it: both are stored as they
        // are. The rest, mostly text, packs well at the fastest level.
        const bool store = size < kSmallPart || isPicture(name);
        if (!part.open(QIODevice::WriteOnly, info, nullptr, 0, store ? 0 : Z_DEFLATED,
                       store ? 0 : Z_BEST_SPEED))
            return false;
        bool written = true;
        // An empty piece is passed over: a checksum of no bytes at no address starts anew.
        for (const QByteArrayView piece : pieces)
            written = written &&
                      (piece.isEmpty() || part.write(piece.data(), piece.size()) == piece.size());
        part.close();
        return written && part.getZipError() == ZIP_OK;
    };
    // [Content_Types].xml comes first: some readers look for it there.
    const QString contentTypes = QStringLiteral("[Content_Types].xml");
    if (auto it = parts.find(contentTypes);
        it != parts.end() && !writePart(it->first, it->second)) {
        setError(error, QStringLiteral("the package cannot be built"));
        return std::nullopt;
    }
    for (const auto& [name, data] : parts) {
        if (name == contentTypes) continue;
        if (!writePart(name, data)) {
            setError(error, QStringLiteral("part %1 cannot be written").arg(name));
            return std::nullopt;
        }
    }
    zip.close();
    if (zip.getZipError() != ZIP_OK) {
        setError(error, QStringLiteral("the package cannot be built"));
        return std::nullopt;
    }
    return buffer.data();
}

// Every write is checked: a device that takes only part of the bytes (a full disk) fails here
// rather than leaving a short file behind.
bool writeAll(QIODevice& device, const QByteArray& data) {
    constexpr qsizetype kChunk = 1 << 16;
    for (qsizetype at = 0; at < data.size(); at += kChunk) {
        const qsizetype size = std::min(kChunk, data.size() - at);
        if (device.write(data.constData() + at, size) != size) return false;
    }
    return true;
}

PackagePieces piecesOf(const PackageParts& parts) {
    PackagePieces pieces;
    for (const auto& [name, data] : parts) pieces[name] = {QByteArrayView(data)};
    return pieces;
}

bool writeZip(QIODevice& device, const PackagePieces& parts, QString* error) {
    const std::optional<QByteArray> zip = zipParts(parts, error);
    if (!zip) return false;
    if (!writeAll(device, *zip)) {
        setError(error,
                 QStringLiteral("the package cannot be written: %1").arg(device.errorString()));
        return false;
    }
    return true;
}

}  // namespace

bool writePackage(QIODevice& device, const PackageParts& parts, QString* error) {
    return writeZip(device, piecesOf(parts), error);
}

bool writePackage(const QString& path, const PackageParts& parts, QString* error) {
    return writePackage(path, piecesOf(parts), error);
}

bool writePackage(const QString& path, const PackagePieces& parts, QString* error) {
    rt::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
        return false;
    }
    QString reason;
    if (!writeZip(file, parts, &reason) || !file.commit()) {
        if (reason.isEmpty() || file.hasFailed()) reason = file.errorString();
        setError(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason));
        return false;
    }
    return true;
}

}  // namespace tvdocx
