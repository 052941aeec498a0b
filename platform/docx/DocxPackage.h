#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QuaZip;

namespace tvdocx::detail {
class WatchedDevice;
}

namespace tvdocx {

// The parts of a zip package, by part name ("word/document.xml"), in name order.
using PackageParts = std::map<QString, QByteArray>;

// What one part of a package may unpack to; a part past it is not read. 0: no limit.
struct PartLimits {
    qint64 maxSize = 0;   // bytes
    qint64 maxRatio = 0;  // times the bytes it takes packed
    qint64 maxTotal = 0;  // bytes of every part read from the package together
    // Bytes a part may unpack to whatever it takes packed: the ratio holds only past them.
    qint64 ratioFrom = 0;
};

// The limits on a template's parts: a small file must not unpack into gigabytes. The size of a
// part and of all parts read together bound what any template costs; no ratio to the packed size
// adds to that, and a ratio would refuse sound pictures that pack well (a letterhead scanned as a
// bitmap, mostly white, unpacks to 26 MB from a few hundred kilobytes).
constexpr PartLimits kTemplateLimits{qint64(64) << 20, 0, qint64(256) << 20};

// A package whose parts are read one at a time, by name (ignoring case, as package part names
// are compared), each through the limits given. Which parts the package holds is read once, when
// it is opened. A read that fails fails the package: every later read names the same cause.
class PackageReader {
public:
    explicit PackageReader(const QString& path, PartLimits limits = {});
    // The package in `file`, open for reading; `path` names it in reasons.
    PackageReader(std::unique_ptr<QIODevice> file, const QString& path, PartLimits limits = {});
    ~PackageReader();
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    // False, with the reason, when the path names no readable zip file: a read that the system
    // refuses is named with the system's cause ("<path> cannot be read: <cause>").
    bool open(QString* error = nullptr);
    bool has(const QString& name) const;
    // The part unpacked; nothing, with the reason, when it is missing, damaged, past a limit or
    // cannot be read.
    std::optional<QByteArray> read(const QString& name, QString* error = nullptr);
    // The names of the parts, as the package holds them.
    QStringList names() const;

private:
    // "<path> cannot be read: <the system's cause>" once a read of the file failed; else empty.
    QString readFailure() const;
    // Closes the package; false, with the reason, or the read that failed where one did.
    bool refuse(QString* error, const QString& reason);

    QString path_;
    PartLimits limits_;
    qint64 total_ = 0;
    std::unique_ptr<QIODevice> file_;
    std::unique_ptr<detail::WatchedDevice> device_;
    std::unique_ptr<QuaZip> zip_;
    QStringList names_;
    QStringList foldedNames_;  // the names in lower case, sorted
};

// Reads the parts of the package at `path` (every part, or those named in `only`); nothing, with
// the reason, when it is no zip file or a part is damaged.
std::optional<PackageParts> readPackage(const QString& path, QString* error = nullptr,
                                        const QStringList& only = {});

// Parts given in pieces, written one after the other: a large part need not be put together in
// one piece first. The bytes stay the caller's.
using PackagePieces = std::map<QString, std::vector<QByteArrayView>>;

// Writes the parts into a new package at `path`, through a temporary file renamed over the
// target: a failure leaves an earlier file as it was.
bool writePackage(const QString& path, const PackageParts& parts, QString* error = nullptr);
bool writePackage(const QString& path, const PackagePieces& parts, QString* error = nullptr);
// Writes the package into an open device; false, with the device's reason, when any write fails.
bool writePackage(QIODevice& device, const PackageParts& parts, QString* error = nullptr);

}  // namespace tvdocx
