#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "CompoundFile.h"
#include "ProcessReads.h"
#include "PropertySet.h"
#include "RtError.h"
#include "ScopedTimeZone.h"
#include "TestSupport.h"
#include "Watchdog.h"
#include "tvReport.h"
#include "tvReportStatistics.h"
#include "tvTypes.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A date-time as the fixtures write it: "0" for the zero date-time.
QString shown(const QDateTime& value) {
    return value == tvZeroDate() ? QStringLiteral("0") : value.toString(kDateFormat);
}

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// The rows of real-reports/expected.csv: file, revision, editMinutes, lastSavedBy, lastPrinted,
// lastSaved, created.
std::vector<QStringList> expectedStatistics() {
    QFile csv(testData(QStringLiteral("real-reports/expected.csv")));
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList header = QString::fromUtf8(csv.readLine()).trimmed().split(u',');
    EXPECT_EQ(header, QStringList({"file", "revision", "editMinutes", "lastSavedBy", "lastPrinted",
                                   "lastSaved", "created"}));
    std::vector<QStringList> rows;
    while (!csv.atEnd()) {
        const QStringList row = QString::fromUtf8(csv.readLine()).trimmed().split(u',');
        if (row.size() == header.size()) rows.push_back(row);
    }
    return rows;
}

void expectRow(const tvReportStatistics& s, const QStringList& row) {
    EXPECT_EQ(s.revisionNumber, row[1].toInt());
    EXPECT_EQ(s.totalEditTime, row[2].toInt());
    EXPECT_EQ(s.lastSavedBy, row[3]);
    EXPECT_EQ(shown(s.lastPrinted), row[4]);
    EXPECT_EQ(shown(s.lastSaved), row[5]);
    EXPECT_EQ(shown(s.created), row[6]);
}

class Statistics : public ::testing::Test {
protected:
    tvReportStatistics read(const QString& path) {
        tvReportStatistics statistics;
        statistics.init(path, nullptr);
        return statistics;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    static void expectUnread(const tvReportStatistics& s) {
        EXPECT_EQ(s.revisionNumber, -1);
        EXPECT_EQ(s.totalEditTime, 0);
        EXPECT_TRUE(s.lastSavedBy.isEmpty());
        EXPECT_EQ(s.lastPrinted, tvZeroDate());
        EXPECT_EQ(s.lastSaved, tvZeroDate());
        EXPECT_EQ(s.created, tvZeroDate());
    }

    ScopedTimeZone zone_{"UTC"};
    QTemporaryDir dir_;
};

// ---- Compound files: the summary information property set, read by property id ----------------

TEST_F(Statistics, RealReportsGiveWhatTheirSummaryInformationSays) {
    const std::vector<QStringList> rows = expectedStatistics();
    EXPECT_EQ(rows.size(), 6u);
    for (const QStringList& row : rows) {
        SCOPED_TRACE(row[0].toStdString());
        expectRow(read(testData(QStringLiteral("real-reports/") + row[0])), row);
    }
}

TEST_F(Statistics, PackedFileReadsBackItsOwnValues) {
    rt::SummaryInformation info;
    info.lastSavedBy = QStringLiteral("Zoë\tŁukasz\x01 東京");
    info.revisionNumber = QStringLiteral("1234");
    info.editTimeMinutes = 4321;
    info.lastPrinted = utc("2023-05-06T07:08:09Z");
    info.created = utc("2001-02-03T04:05:06Z");
    info.lastSaved = utc("2024-12-31T23:59:59Z");
    rt::writeReportFile(path("packed.rpt"), "<Report/>", info);

    const tvReportStatistics s = read(path("packed.rpt"));
    EXPECT_EQ(s.revisionNumber, 1234);
    EXPECT_EQ(s.totalEditTime, 4321);
    EXPECT_EQ(s.lastSavedBy, QStringLiteral("ZoëŁukasz 東京"));  // control characters dropped
    EXPECT_EQ(shown(s.lastPrinted), "2023-05-06 07:08:09");
    EXPECT_EQ(shown(s.created), "2001-02-03 04:05:06");
    EXPECT_EQ(shown(s.lastSaved), "2024-12-31 23:59:59");
}

TEST_F(Statistics, DatesAreShownInLocalTimeAndNeverIsTheZeroDate) {
    rt::SummaryInformation info;
    info.revisionNumber = QStringLiteral("2");
    info.created = utc("2020-06-30T23:30:00Z");
    info.lastSaved = utc("2020-07-01T10:00:00Z");
    rt::writeReportFile(path("local.rpt"), "<Report/>", info);

    ScopedTimeZone plusTwo("<+02>-2");
    const tvReportStatistics s = read(path("local.rpt"));
    EXPECT_EQ(s.created.toString(kDateFormat), "2020-07-01 01:30:00");
    EXPECT_EQ(s.lastSaved.toString(kDateFormat), "2020-07-01 12:00:00");
    EXPECT_EQ(s.lastPrinted, tvZeroDate());
}

TEST_F(Statistics, EditTimeIsRoundedToWholeMinutesAndSaturates) {
    struct Case {
        quint64 ticks;
        qint16 minutes;
    };
    constexpr quint64 kMinute = 600000000;
    const Case cases[] = {
        {0, 0},
        {kMinute / 2, 0},      // half a minute: to even
        {kMinute * 3 / 2, 2},  // one and a half: to even
        {kMinute * 5 / 2, 2},
        {kMinute * 5 / 2 + 1, 3},
        {kMinute * 32767, 32767},
        {kMinute * 40000, 32767},  // too long for 16 bits: saturated
        {~quint64(0), 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        rt::PropertySetWriter writer;
        writer.addText(rt::kPidRevisionNumber, QStringLiteral("7"));
        writer.addFileTime(rt::kPidEditTime, c.ticks);
        writer.addFileTime(rt::kPidCreated, 1);  // read after the edit time
        rt::writeCompoundFile(path("edit.rpt"),
                              {{QString::fromLatin1(rt::kSummaryInformationStream),
                                writer.toByteArray(rt::summaryInformationFormatId())}});
        const tvReportStatistics s = read(path("edit.rpt"));
        EXPECT_EQ(s.totalEditTime, c.minutes);
        EXPECT_EQ(shown(s.created), "1601-01-01 00:00:00");
    }
}

TEST_F(Statistics, RevisionTextIsANumberOrZero) {
    struct Case {
        const char* text;
        qint16 revision;
    };
    const Case cases[] = {{"12", 12}, {" 12 ", 12}, {"2.5", 2}, {"3.5", 4},
                          {"", 0},    {"x12", 0},   {"-3", -3}, {"32767", 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rt::SummaryInformation info;
        info.revisionNumber = QString::fromLatin1(c.text);
        rt::writeReportFile(path("revision.rpt"), "<Report/>", info);
        EXPECT_EQ(read(path("revision.rpt")).revisionNumber, c.revision);
    }
}

// A revision beyond 16 bits is held at the nearest 16-bit value; nothing else of the file is lost.
TEST_F(Statistics, ARevisionBeyond16BitsIsHeldAndTheRestIsRead) {
    struct Case {
        const char* text;
        qint16 revision;
    };
    const Case cases[] = {{"32768", 32767}, {"40000", 32767}, {"1e12", 32767}, {"-40000", -32768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rt::SummaryInformation info;
        info.revisionNumber = QString::fromLatin1(c.text);
        info.lastSavedBy = QStringLiteral("Ann");
        info.editTimeMinutes = 5;
        info.lastPrinted = utc("2019-01-01T00:00:00Z");
        info.lastSaved = utc("2021-01-01T00:00:00Z");
        info.created = utc("2020-01-01T00:00:00Z");
        rt::writeReportFile(path("overflow.rpt"), "<Report/>", info);
        const tvReportStatistics s = read(path("overflow.rpt"));
        EXPECT_EQ(s.revisionNumber, c.revision);
        EXPECT_EQ(s.lastSavedBy, QStringLiteral("Ann"));
        EXPECT_EQ(s.totalEditTime, 5);
        EXPECT_EQ(shown(s.lastPrinted), "2019-01-01 00:00:00");
        EXPECT_EQ(shown(s.lastSaved), "2021-01-01 00:00:00");
        EXPECT_EQ(shown(s.created), "2020-01-01 00:00:00");
    }
}

TEST_F(Statistics, SixteenBitStringsAndIntegerRevisionsAreRead) {
    // A set that holds its strings as VT_LPWSTR and the revision as a VT_I4.
    QByteArray set = rt::PropertySetWriter().toByteArray(rt::summaryInformationFormatId());
    const auto appendValue = [&](quint32 id, const QByteArray& value) {
        // Append one entry to the table and its value at the end of the section.
        const qsizetype section = 48;
        const quint32 count = qFromLittleEndian<quint32>(set.constData() + section + 4);
        const qsizetype table = section + 8 + qsizetype(count) * 8;
        QByteArray entry(8, '\0');
        qToLittleEndian<quint32>(id, entry.data());
        set.insert(table, entry);
        for (quint32 i = 0; i < count; ++i) {  // earlier values moved 8 bytes on
            char* offset = set.data() + section + 8 + i * 8 + 4;
            qToLittleEndian<quint32>(qFromLittleEndian<quint32>(offset) + 8, offset);
        }
        qToLittleEndian<quint32>(quint32(set.size() - section), set.data() + table + 4);
        set.append(value);
        qToLittleEndian<quint32>(count + 1, set.data() + section + 4);
        qToLittleEndian<quint32>(quint32(set.size() - section), set.data() + section);
    };
    appendValue(rt::kPidRevisionNumber, QByteArray::fromHex("0300000039300000"));  // 12345
    appendValue(rt::kPidLastSavedBy,
                QByteArray::fromHex("1f0000000400000041000c015a000000"));  // "AČZ"
    rt::writeCompoundFile(path("wide.rpt"),
                          {{QString::fromLatin1(rt::kSummaryInformationStream), set}});
    const tvReportStatistics s = read(path("wide.rpt"));
    EXPECT_EQ(s.revisionNumber, 12345);
    EXPECT_EQ(s.lastSavedBy, QStringLiteral("AČZ"));
}

TEST_F(Statistics, BrokenSummaryInformationEndsQuietly) {
    rt::SummaryInformation info;
    info.lastSavedBy = QStringLiteral("Dana");
    info.revisionNumber = QStringLiteral("9");
    info.editTimeMinutes = 61;
    info.created = utc("2020-01-01T00:00:00Z");
    info.lastSaved = utc("2021-01-01T00:00:00Z");
    const QByteArray good = rt::summaryInformationStream(info);
    const QString stream = QString::fromLatin1(rt::kSummaryInformationStream);

    // Every truncation: a value is either read whole or left unset, never read past the end.
    for (qsizetype size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        rt::writeCompoundFile(path("cut.rpt"), {{stream, good.first(size)}});
        const tvReportStatistics s = read(path("cut.rpt"));
        EXPECT_TRUE(s.revisionNumber == -1 || s.revisionNumber == 9);
        EXPECT_TRUE(s.totalEditTime == 0 || s.totalEditTime == 61);
        EXPECT_TRUE(s.lastSavedBy.isEmpty() || s.lastSavedBy == u"Dana");
        EXPECT_TRUE(s.created == tvZeroDate() || shown(s.created) == "2020-01-01 00:00:00");
    }

    // Corruptions of the header, the table and the values: what stays readable is read.
    // Where the table holds the offset of property `id`.
    const auto offsetField = [](QByteArray& set, quint32 id) -> char* {
        const quint32 count = qFromLittleEndian<quint32>(set.constData() + 52);
        for (quint32 i = 0; i < count; ++i) {
            if (qFromLittleEndian<quint32>(set.constData() + 56 + i * 8) == id) {
                return set.data() + 56 + i * 8 + 4;
            }
        }
        return nullptr;
    };
    struct Patch {
        const char* what;
        std::function<void(QByteArray&)> apply;
        qint16 revision;
        const char* lastSavedBy;
    };
    const Patch patches[] = {
        {"section offset outside the stream",
         [](QByteArray& set) { qToLittleEndian<quint32>(0x7FFFFFF0, set.data() + 44); }, -1, ""},
        {"byte order", [](QByteArray& set) { set[0] = 'x'; }, -1, ""},
        {"absurd property count",
         [](QByteArray& set) { qToLittleEndian<quint32>(0xFFFFFFFF, set.data() + 52); }, 9, "Dana"},
        {"offsets outside the stream",
         [&](QByteArray& set) {
             for (quint32 id = 1; id <= 13; ++id) {
                 qToLittleEndian<quint32>(0x7FFFFFF0 - id, offsetField(set, id));
             }
         },
         -1, ""},
        {"string size beyond the stream",
         [&](QByteArray& set) {
             const quint32 offset = qFromLittleEndian<quint32>(offsetField(set, 8));
             qToLittleEndian<quint32>(0xFFFFFFF0, set.data() + 48 + offset + 4);
         },
         9, ""},
    };
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.what);
        QByteArray bad = good;
        p.apply(bad);
        rt::writeCompoundFile(path("bad.rpt"), {{stream, bad}});
        const tvReportStatistics s = read(path("bad.rpt"));
        EXPECT_EQ(s.revisionNumber, p.revision);
        EXPECT_EQ(s.lastSavedBy, QString::fromLatin1(p.lastSavedBy));
    }

    // A compound file without summary information, a damaged compound file, no file at all.
    rt::writeCompoundFile(path("none.rpt"), {{QStringLiteral("ReportDesign"), "<Report/>"}});
    expectUnread(read(path("none.rpt")));
    QFile packed(path("none.rpt"));
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    expectUnread(read(writeFile(QStringLiteral("damaged.rpt"), packed.read(600))));
    expectUnread(read(path("missing.rpt")));
}

// ---- Files that are not compound files: the byte scan --------------------------------------

// A run of summary values as the older formats store them: strings with their type tag and
// count, time values with theirs, other values as given.
class Head {
public:
    explicit Head(bool wide) : wide_(wide) {}

    Head& raw(const QByteArray& bytes) {
        bytes_ += bytes;
        return *this;
    }
    Head& string(const QString& text) {
        bytes_ += wide_ ? QByteArray("\x1F\x00\x00\x00", 4) : QByteArray("\x1E\x00\x00\x00", 4);
        QByteArray value;
        if (wide_) {
            for (QChar c : text + QChar(0)) value += le<quint16>(c.unicode());
        } else {
            value = text.toLatin1() + '\0';
        }
        bytes_ += le<quint32>(quint32(text.size() + 1));
        bytes_ += value;
        while (bytes_.size() % 4 != 0) bytes_ += '\0';
        return *this;
    }
    Head& time(quint64 ticks) {
        bytes_ += QByteArray("\x40\x00\x00\x00", 4) + le<quint64>(ticks);
        return *this;
    }
    // The summary strings 2 to 8, the revision, the edit time and the three dates in the
    // order the scan reads them, the page count and the application name.
    Head& summary(const QString& lastSavedBy, const QString& revision, quint64 edit,
                  const QDateTime& printed, const QDateTime& saved, const QDateTime& created) {
        for (const char* s : {"Title", "Subject", "Author", "Keys", "Comments", "Template"}) {
            string(QString::fromLatin1(s));
        }
        string(lastSavedBy).string(revision).time(edit);
        time(rt::dateTimeToFileTime(printed)).time(rt::dateTimeToFileTime(saved));
        time(rt::dateTimeToFileTime(created));
        raw(QByteArray("\x03\x00\x00\x00\x02\x00\x00\x00", 8));
        return string(QStringLiteral("Designer"));
    }
    QByteArray bytes() const { return bytes_; }

private:
    template <class T>
    static QByteArray le(T value) {
        QByteArray out(sizeof(T), '\0');
        qToLittleEndian<T>(value, out.data());
        return out;
    }

    bool wide_;
    QByteArray bytes_;
};

const QByteArray kVersion7("\x03\x99\x9B\x9B", 4);
constexpr quint64 kMinuteTicks = 600000000;

TEST_F(Statistics, ScanReadsTheEightBitAndSixteenBitForms) {
    struct Case {
        const char* what;
        bool wide;
        QByteArray prefix;
        const char* revision;
    };
    const Case cases[] = {
        {"5.0/6.0", false, "head RDReportDefinition ", "130"},
        {"7.0/8.0", false, "head " + kVersion7 + " ", "130"},
        {"9.0", true, "head ", "130"},
        {"9.0, one digit", true, "head ", "5"},
        {"7.0/8.0, four digits", false, "head " + kVersion7 + " ", "1234"},
        {"9.0, four digits", true, "head ", "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray head =
            Head(c.wide)
                .raw(c.prefix)
                .summary(c.wide ? QStringLiteral("Dana\x01 Wh\u0130tlock")
                                : QStringLiteral("Dana\x01 Whitl\u00F6ck"),
                         QString::fromLatin1(c.revision), 95 * kMinuteTicks + kMinuteTicks / 2,
                         utc("2009-08-18T12:57:26Z"), utc("2009-08-18T14:26:23Z"),
                         utc("2003-07-08T07:54:54Z"))
                .bytes();
        const tvReportStatistics s = read(writeFile(QStringLiteral("scan.rpt"), head));
        EXPECT_EQ(s.revisionNumber, QByteArray(c.revision).toInt());
        EXPECT_EQ(s.totalEditTime, 96);  // 95.5 minutes: to even
        EXPECT_EQ(shown(s.lastPrinted), "2009-08-18 12:57:26");
        EXPECT_EQ(shown(s.lastSaved), "2009-08-18 14:26:23");
        EXPECT_EQ(shown(s.created), "2003-07-08 07:54:54");
        // Read as the string it is: the 16-bit form keeps the whole character.
        EXPECT_EQ(s.lastSavedBy, c.wide ? QStringLiteral("Dana Wh\u0130tlock")
                                        : QStringLiteral("Dana Whitl\u00F6ck"));
    }
}

TEST_F(Statistics, ScanEdgeCases) {
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
    const QByteArray oneBlock =
        Head(true)
            .summary("A", "7", 0, {}, utc("2010-01-01T00:00:00Z"), utc("2009-01-01T00:00:00Z"))
            .bytes();

    {
        SCOPED_TRACE("3.0: the first byte is 00");
        expectUnread(read(writeFile("old.rpt", QByteArray(1, '\0') + oneBlock)));
    }
    {
        SCOPED_TRACE("empty file");
        expectUnread(read(writeFile("empty.rpt", QByteArray())));
    }
    {
        SCOPED_TRACE("fewer than 8 string tags");
        Head head(true);
        head.raw("x");
        for (int i = 0; i < 7; ++i) head.string(QStringLiteral("s"));
        const tvReportStatistics s = read(writeFile("few.rpt", head.bytes()));
        EXPECT_EQ(s.revisionNumber, 0);
        EXPECT_EQ(s.totalEditTime, 0);
        EXPECT_TRUE(s.lastSavedBy.isEmpty());
        EXPECT_EQ(s.lastPrinted, epoch);
        EXPECT_EQ(s.lastSaved, epoch);
        EXPECT_EQ(s.created, epoch);
    }
    {
        SCOPED_TRACE("no block among many strings");
        Head head(true);
        head.raw("x");
        for (int i = 0; i < 12; ++i) head.string(QStringLiteral("s"));
        expectUnread(read(writeFile("noblock.rpt", head.bytes())));
    }
    {
        SCOPED_TRACE("zero times and only the first block");
        const QByteArray second =
            Head(true)
                .summary("B", "8", kMinuteTicks * 9, utc("2011-01-01T00:00:00Z"),
                         utc("2012-01-01T00:00:00Z"), utc("2013-01-01T00:00:00Z"))
                .bytes();
        const tvReportStatistics s = read(writeFile("two.rpt", "x" + oneBlock + second));
        EXPECT_EQ(s.revisionNumber, 7);
        EXPECT_EQ(s.totalEditTime, 0);
        EXPECT_EQ(s.lastSavedBy, "A");
        EXPECT_EQ(s.lastPrinted, tvZeroDate());
        EXPECT_EQ(shown(s.lastSaved), "2010-01-01 00:00:00");
        EXPECT_EQ(shown(s.created), "2009-01-01 00:00:00");
    }
}

// Two of the real files keep their summary strings in the 8-bit form that the scan finds; with
// their signature spoilt they are scanned, and the scan must agree with the property set.
TEST_F(Statistics, ScanAgreesWithThePropertySetOnRealFiles) {
    for (const QStringList& row : expectedStatistics()) {
        if (row[0] != u"real-01.rpt" && row[0] != u"real-03.rpt") continue;
        SCOPED_TRACE(row[0].toStdString());
        QFile file(testData(QStringLiteral("real-reports/") + row[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        bytes[0] = 'X';
        expectRow(read(writeFile(QStringLiteral("scanned.rpt"), bytes)), row);
    }
}

}  // namespace

// A read that the system refuses is no file without statistics: it fails with the system's
// cause, and no value stands in for what the file holds. Reading this process's own memory from
// its start fails as a failing disk does (EIO). Files that are absent, empty or hold no summary
// information of a readable shape stay quiet.
TEST_F(Statistics, AReadThatFailsIsNamedAndAbsentOrBrokenOnesStayQuiet) {
    const QString failing = QStringLiteral("/proc/self/mem");
    try {
        read(failing);
        ADD_FAILURE() << "a failed read passed for a file without statistics";
    } catch (const rt::ReadError& e) {
        EXPECT_EQ(e.reason(), failing + QStringLiteral(": Input/output error"));
    }
    EXPECT_THROW(rt::readCompoundStream(failing, QStringLiteral("ReportDesign")), rt::ReadError);

    rt::writeCompoundFile(path("none.rpt"), {{QStringLiteral("ReportDesign"), "<Report/>"}});
    for (const QString& quiet : {path("absent.rpt"), writeFile(QStringLiteral("empty.rpt"), {}),
                                 writeFile(QStringLiteral("odd.rpt"),
                                           "\xD0\xCF\x11\xE0\xA1\xB1"
                                           "\x1A\xE1 cut short"),
                                 path("none.rpt")}) {
        SCOPED_TRACE(quiet.toStdString());
        tvReportStatistics s;
        EXPECT_NO_THROW(s.init(quiet, nullptr));
        expectUnread(s);
    }
}

namespace {

// A packed report's load reads the sectors its design and its statistics need, however large the
// file: a tail of 1 GB that holds nothing (a sparse file) is neither read nor held, and the
// statistics are those of the report without it.
TEST_F(Statistics, APackedReportIsReadAtItsSectorsHoweverLargeTheFile) {
    const QString small = path("small.rpt");
    const QString large = path("large.rpt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_SAMPLES "/grouped.rpt"), small));
    ASSERT_TRUE(QFile::copy(small, large));
    ASSERT_TRUE(QFile::resize(large, qint64(1) << 30));
    const tvReportStatistics expected = read(small);
    EXPECT_GT(expected.revisionNumber, 0);

    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const qint64 readBefore = bytesReadSoFar();
    tvReport report;
    report.init(large, 0, 0);
    const qint64 bytesRead = bytesReadSoFar() - readBefore;
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_GT(bytesRead, 0);
    EXPECT_LT(bytesRead, 1 << 20);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);  // kilobytes
    const tvReportStatistics& s = *report.tvReportStatistics;
    EXPECT_EQ(s.revisionNumber, expected.revisionNumber);
    EXPECT_EQ(s.lastSavedBy, expected.lastSavedBy);
    EXPECT_EQ(s.lastSaved, expected.lastSaved);
}

// Ends the process of a death test, which runs the test anew with a temporary folder and a home of
// its own (the "threadsafe" style): no destructor runs, so what it made goes here first, the
// folder of `report` (the test's temporary folder) and the home.
[[noreturn]] void endDeathTestProcess(int status, const QString& report) {
    QDir(QFileInfo(report).absolutePath()).removeRecursively();
    ProcessFolders::removeAll();
    std::_Exit(status);
}

// Reads the statistics of `report` with room for 32 MB more in this process's address space, and
// ends it: status 3 and "not enough memory" when memory ran out, 0 and the revision otherwise.
[[noreturn]] void readStatisticsInLittleMemory(const QString& report) {
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 size = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                size = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    const rlimit limit{rlim_t(size + (32 << 20)), rlim_t(size + (32 << 20))};
    ::setrlimit(RLIMIT_AS, &limit);
    try {
        tvReportStatistics s;
        s.init(report, nullptr);
        std::fprintf(stderr, "revision %d\n", s.revisionNumber);
        endDeathTestProcess(0, report);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "not enough memory\n");
        endDeathTestProcess(3, report);
    }
}

// Memory that runs out while the statistics are read is no file without statistics: the read
// fails so, and no revision of -1 stands in. The summary information here is 64 MB, read under
// an address space that leaves room for less.
TEST_F(Statistics, MemoryThatRunsOutIsNotTakenForAFileWithoutStatistics) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    const QString report = path("large-summary.rpt");
    rt::writeCompoundFile(
        report, {{QStringLiteral("ReportDesign"), "<Report/>"},
                 {QString::fromLatin1(rt::kSummaryInformationStream), QByteArray(64 << 20, '\0')}});
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readStatisticsInLittleMemory(report), ::testing::ExitedWithCode(3),
                "not enough memory");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
