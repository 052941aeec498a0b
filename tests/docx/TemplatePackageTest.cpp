#include <gtest/gtest.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>
#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "DocxDocument.h"
#include "DocxPackage.h"

// A template's package as the document builder reads it: through the bounds that keep a small
// file from unpacking into gigabytes, and through a disk that fails.

using namespace tvdocx;

namespace {

constexpr qint64 kMegabyte = qint64(1) << 20;

class TemplatePackageTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// `size` bytes that pack about `ratio` times at the best level (1,000 and more: blanks only):
// each block of 4 KB opens with bytes that do not pack and is blank after them.
QByteArray packingAbout(qsizetype size, int ratio) {
    constexpr qsizetype kBlock = 4096;
    const qsizetype noise = ratio >= 1000 ? 0 : kBlock / ratio - kBlock / 1030;
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (qsizetype block = 0; block < size; block += kBlock)
        for (qsizetype i = block; i < std::min(size, block + noise); ++i) {
            state = state * 1103515245u + 12345u;
            bytes[i] = char(state >> 23);
        }
    return bytes;
}

// Writes the parts into a package at `file`, each packed at the best level, and answers the
// ratio of the last part's size to its packed size.
double writePacked(const QString& file, const std::vector<std::pair<QString, QByteArray>>& parts) {
    QuaZip zip(file);
    if (!zip.open(QuaZip::mdCreate)) return 0;
    for (const auto& [name, data] : parts) {
        QuaZipFile part(&zip);
        if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED,
                       Z_BEST_COMPRESSION) ||
            part.write(data) != data.size())
            return 0;
        part.close();
    }
    zip.close();
    QuaZip written(file);
    QuaZipFileInfo64 info;
    if (!written.open(QuaZip::mdUnzip) || !written.setCurrentFile(parts.back().first) ||
        !written.getCurrentFileInfo(&info) || info.compressedSize == 0)
        return 0;
    return double(info.uncompressedSize) / double(info.compressedSize);
}

// A picture is read whatever it packs to, up to the bound of a part's size; the parts read
// together are bound too.
TEST_F(TemplatePackageTest, APartIsReadWhateverItPacksToWithinTheSizeBounds) {
    const QString file = path(QStringLiteral("t.dotx"));
    const QString picture = QStringLiteral("word/media/picture.bmp");
    for (const qint64 size : {16 * kMegabyte - kMegabyte / 10, 16 * kMegabyte,
                              16 * kMegabyte + kMegabyte / 10, 64 * kMegabyte}) {
        for (const int ratio : {50, 100, 1000}) {
            SCOPED_TRACE(testing::Message() << size << " bytes at " << ratio << " to one");
            if (size == 64 * kMegabyte && ratio != 1000) continue;
            const QByteArray bytes = packingAbout(size, ratio);
            const double packed = writePacked(file, {{picture, bytes}});
            EXPECT_GT(packed, ratio * 0.8);
            EXPECT_LT(packed, ratio * 1.25);
            PackageReader package(file, kTemplateLimits);
            ASSERT_TRUE(package.open());
            QString error;
            const std::optional<QByteArray> read = package.read(picture, &error);
            ASSERT_TRUE(read) << error.toStdString();
            EXPECT_TRUE(*read == bytes);
        }
    }
    const QByteArray blank(64 * kMegabyte, '\0');
    const struct {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> parts;
        const char* reason;
    } refused[] = {
        {"a part a byte past 64 MB",
         {{picture, blank + '\0'}},
         "part word/media/picture.bmp unpacks to more than 64 MB"},
        // Four parts of 64 MB are read; one byte more is not.
        {"the parts a byte past 256 MB",
         {{"a.bmp", blank}, {"b.bmp", blank}, {"c.bmp", blank}, {"d.bmp", blank}, {picture, "x"}},
         "part word/media/picture.bmp takes the parts read past 256 MB in all"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(writePacked(file, c.parts), 0);
        PackageReader package(file, kTemplateLimits);
        ASSERT_TRUE(package.open());
        QString error;
        for (const auto& part : c.parts) {
            const bool last = &part == &c.parts.back();
            EXPECT_EQ(package.read(part.first, &error).has_value(), !last) << error.toStdString();
        }
        EXPECT_EQ(error, file + QStringLiteral(": ") + QLatin1String(c.reason));
    }
}

// A letterhead scanned at 300 dots an inch and kept as a bitmap: 26 MB of mostly white that
// packs to a few hundred kilobytes. The template is read, and the picture comes into the
// document as it stands; so does an empty picture.
TEST_F(TemplatePackageTest, ALetterheadBitmapOfAnA4PageComesIntoTheDocument) {
    QImage page(2480, 3508, QImage::Format_RGB888);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.fillRect(150, 150, 900, 300, Qt::darkBlue);
        for (int line = 0; line < 4; ++line)
            painter.fillRect(150, 560 + 70 * line, 1400, 40, Qt::gray);
        painter.fillRect(150, 3300, 2180, 6, Qt::black);
    }
    QByteArray letterhead;
    {
        QBuffer buffer(&letterhead);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && page.save(&buffer, "BMP"));
    }
    ASSERT_GT(letterhead.size(), 26 * 1000 * 1000);

    // A template that opens with the picture, made by the builder itself.
    Document made;
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::white);
    made.body().addParagraph().picture(small);
    made.body().addParagraph().text(QStringLiteral("Letter"));
    const QString source = path(QStringLiteral("source.docx"));
    QString error;
    ASSERT_TRUE(made.save(source, &error)) << error.toStdString();
    const std::optional<PackageParts> madeParts = readPackage(source);
    ASSERT_TRUE(madeParts);
    QString pictureName;
    for (const auto& [name, data] : *madeParts)
        if (name.startsWith(QLatin1String("word/media/"))) pictureName = name.mid(5);
    ASSERT_FALSE(pictureName.isEmpty());

    for (const QByteArray& bitmap : {letterhead, QByteArray()}) {
        SCOPED_TRACE(bitmap.size());
        PackageParts parts = *madeParts;
        parts.erase(QStringLiteral("word/") + pictureName);
        parts[QStringLiteral("word/media/letterhead.bmp")] = bitmap;
        for (auto& [name, data] : parts)
            if (name.endsWith(QLatin1String(".rels")) || name == u"[Content_Types].xml")
                data.replace(pictureName.toUtf8(), "media/letterhead.bmp")
                    .replace("<Default ",
                             "<Default Extension=\"bmp\" ContentType=\"image/bmp\"/>"
                             "<Default ");
        const QString file = path(QStringLiteral("letterhead.dotx"));
        ASSERT_TRUE(writePackage(file, parts));

        Document document;
        ASSERT_TRUE(document.loadTemplateContent(file, &error)) << error.toStdString();
        const QString saved = path(QStringLiteral("letter.docx"));
        ASSERT_TRUE(document.save(saved, &error)) << error.toStdString();
        const std::optional<PackageParts> written = readPackage(saved, &error);
        ASSERT_TRUE(written) << error.toStdString();
        EXPECT_EQ(std::count_if(written->begin(), written->end(),
                                [&](const auto& part) {
                                    return part.first.endsWith(u"/letterhead.bmp") &&
                                           part.second == bitmap;
                                }),
                  1);
    }
}

// A file on a failing disk. `failAt`: the read call that fails (1 the first), once, as the system
// refuses one read; or, with `cut`, the byte where the disk's fault lies: a read across it
// returns the bytes before it, and every read after fails.
class FailingFile : public QIODevice {
public:
    FailingFile(QByteArray bytes, qint64 failAt, bool cut)
        : bytes_(std::move(bytes)), failAt_(failAt), cut_(cut) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return bytes_.size(); }
    int calls = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        ++calls;
        const qint64 at = pos();
        if (cut_ ? at >= failAt_ && at < size() : calls == failAt_) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 end = cut_ && at < failAt_ ? failAt_ : size();
        const qint64 length = std::max<qint64>(0, std::min(maxSize, end - at));
        std::memcpy(data, bytes_.constData() + at, size_t(length));
        return length;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 failAt_;
    bool cut_;
};

// At whichever read the disk fails, the package either gives every part as a sound disk does, or
// names the file and the system's cause, for its opening and every part read after the fault:
// never "not a zip package", a part that "is damaged" or one the package seems not to hold.
TEST_F(TemplatePackageTest, AReadThatFailsNamesTheFileAndTheSystemsCause) {
    QFile house(QStringLiteral(TAV_TEST_DATA "/templates/House.dotx"));
    ASSERT_TRUE(house.open(QIODevice::ReadOnly));
    const QByteArray bytes = house.readAll();
    const QString name = QStringLiteral("House.dotx");
    const QString failure = name + QStringLiteral(" cannot be read: Input/output error");
    const std::optional<PackageParts> sound = readPackage(house.fileName());
    ASSERT_TRUE(sound);
    ASSERT_GT(sound->size(), 5u);

    // The clean run's reads, counted.
    auto counting = std::make_unique<FailingFile>(bytes, 0, false);
    FailingFile* counted = counting.get();
    {
        PackageReader package(std::move(counting), name, kTemplateLimits);
        ASSERT_TRUE(package.open());
        for (const auto& [part, data] : *sound) ASSERT_EQ(package.read(part), data);
    }
    const int calls = counted->calls;
    ASSERT_GT(calls, 20);

    int failed = 0;
    for (const bool cut : {false, true}) {
        for (qint64 at = cut ? 0 : 1; at <= (cut ? bytes.size() : calls + 1); at += cut ? 7 : 1) {
            SCOPED_TRACE(testing::Message() << (cut ? "cut at byte " : "read ") << at);
            PackageReader package(std::make_unique<FailingFile>(bytes, at, cut), name,
                                  kTemplateLimits);
            QString error;
            if (!package.open(&error)) {
                EXPECT_EQ(error, failure);
                ++failed;
                continue;
            }
            bool faulted = false;
            for (const auto& [part, data] : *sound) {
                EXPECT_TRUE(package.has(part));
                const std::optional<QByteArray> read = package.read(part, &error);
                if (read) {
                    EXPECT_FALSE(faulted) << part.toStdString();
                    EXPECT_TRUE(*read == data) << part.toStdString();
                    continue;
                }
                EXPECT_EQ(error, failure) << part.toStdString();
                faulted = true;
            }
            failed += faulted;
        }
    }
    EXPECT_GT(failed, calls / 2);
}

}  // namespace
