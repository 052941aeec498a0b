#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "DatabaseFixture.h"
#include "DatabaseReader.h"

namespace {

using DatabaseReaderTest = DatabaseFixture;

constexpr const char* kWayBack =
    "Restore it from its latest backup copy beside it, or move it aside so that a new one is "
    "made.";

// A file that holds no documentation database is named as damaged, with the way back, whatever
// it holds instead; a database of the current version without reports is read as it is.
TEST_F(DatabaseReaderTest, AFileWithoutTheReportsTableIsNamedAsDamaged) {
    enum Content { Empty, ReportsGone, Text, NoReportsYet };
    const struct {
        const char* name;
        Content content;
        const char* cause;  // nothing where the file opens
    } cases[] = {
        {"a file of 0 bytes", Empty, "is damaged (it holds no tables)"},
        {"a database without Reports", ReportsGone, "is damaged (it holds no table Reports)"},
        {"a text file", Text, "is damaged (file is not a database"},
        {"a database without reports", NoReportsYet, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.content == Empty || c.content == Text) {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            if (c.content == Text) file.write(QByteArray(4096, 'x'));
        } else {
            ASSERT_TRUE(DatabaseCreator::CreateDatabase(path(), progress));
            if (c.content == ReportsGone) {
                DatabaseConnection db(path());
                db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
                db.exec(QStringLiteral("DROP TABLE Reports"));
            }
        }
        const QByteArray before = bytes(path());
        DatabaseReader reader;
        QString error;
        const bool opened = reader.open(path(), &error);
        if (c.cause) {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(error.startsWith(
                QStringLiteral("The database file %1 %2").arg(path(), QLatin1String(c.cause))))
                << error.toStdString();
            EXPECT_TRUE(error.endsWith(QLatin1String(kWayBack))) << error.toStdString();
        } else {
            ASSERT_TRUE(opened) << error.toStdString();
            QList<QStringList> rows;
            EXPECT_TRUE(reader.rows(QStringLiteral("SELECT count(*) FROM Reports"), &rows, &error));
            EXPECT_EQ(rows, QList<QStringList>{QStringList{QStringLiteral("0")}});
        }
        EXPECT_EQ(bytes(path()), before);
    }
}

// The files that the engine keeps beside the database are its own: a link at one of their names
// (leading nowhere, or to a file of the user's) is named, for the viewer and for the writer, and
// the link and the user's file stay as they were. A journal that is a plain file is the engine's
// to use, and the database itself may be a link to the file.
TEST_F(DatabaseReaderTest, ALinkAtTheJournalsNameIsNamedAndLeftAsItIs) {
    const QString usersFile = dir.filePath(QStringLiteral("notes.txt"));
    const QString journal = path() + QStringLiteral("-journal");
    const QString linked = dir.filePath(QStringLiteral("linked.db"));
    enum Beside { LinkNowhere, LinkToUsersFile, LinkToWal, PlainJournal, DatabaseLink };
    const struct {
        const char* name;
        Beside beside;
    } cases[] = {{"a link leading nowhere", LinkNowhere},
                 {"a link to a file of the user's", LinkToUsersFile},
                 {"a link as the write-ahead log", LinkToWal},
                 {"an empty journal", PlainJournal},
                 {"the database as a link", DatabaseLink}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : {path(), journal, path() + QStringLiteral("-wal"), linked})
            QFile::remove(name);
        {
            QFile file(usersFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the user's own words\n");
        }
        ASSERT_TRUE(DatabaseCreator::CreateDatabase(path(), progress));
        QString opened = path();
        QString special;
        switch (c.beside) {
            case LinkNowhere:
                special = journal;
                ASSERT_EQ(::symlink("nowhere", QFile::encodeName(journal).constData()), 0);
                break;
            case LinkToUsersFile:
                special = journal;
                ASSERT_TRUE(QFile::link(usersFile, journal));
                break;
            case LinkToWal:
                special = path() + QStringLiteral("-wal");
                ASSERT_TRUE(QFile::link(usersFile, special));
                break;
            case PlainJournal: {
                QFile file(journal);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                break;
            }
            case DatabaseLink:
                ASSERT_TRUE(QFile::link(path(), linked));
                opened = linked;
                break;
        }
        DatabaseReader reader;
        QString readError;
        const bool read = reader.open(opened, &readError);
        QString writeError;
        const bool written =
            DatabaseCreator::OpenOrCreateDatabase(opened, progress, &writeError, 100);
        if (!special.isEmpty()) {
            const QString named = special + QStringLiteral(" is not a regular file");
            EXPECT_FALSE(read);
            EXPECT_TRUE(readError.contains(named)) << readError.toStdString();
            EXPECT_FALSE(written);
            EXPECT_TRUE(writeError.contains(named)) << writeError.toStdString();
            EXPECT_TRUE(QFileInfo(special).isSymLink());
        } else {
            EXPECT_TRUE(read) << readError.toStdString();
            EXPECT_TRUE(written) << writeError.toStdString();
        }
        EXPECT_EQ(bytes(usersFile), QByteArray("the user's own words\n"));
    }
}

}  // namespace

namespace {

// The viewer reads this build's saved queries whatever build wrote the file, and its lower() folds
// every letter: in a file whose queries an earlier build made (names found with their case), one
// that may not be written too, Report-Column Cross Reference finds {t.amount} and {ω.ΣΎΝΟΛΟ} as
// the fields they name. The file is left as it is, its own queries as they were.
TEST_F(DatabaseReaderTest, TheViewerFindsFieldsWhateverBuildWroteTheFile) {
    const std::pair<const char*, const char*> spellings[] = {{"T.Amount", "t.amount"},
                                                             {"Ω.Σύνολο", "ω.ΣΎΝΟΛΟ"}};
    for (const bool readOnly : {false, true}) {
        for (const auto& [fieldText, referenceText] : spellings) {
            const QString field = QString::fromUtf8(fieldText);
            const QString reference = QString::fromUtf8(referenceText);
            SCOPED_TRACE(reference.toStdString() + (readOnly ? " read-only" : ""));
            QFile::remove(path());
            ASSERT_TRUE(DatabaseCreator::CreateDatabase(path(), progress));
            {
                DatabaseConnection db(path());
                db.exec(QStringLiteral("DELETE FROM Reports"));
                putEarlierQueries(db);
                putReportReferringTo(db, field, reference);
            }
            if (readOnly) {
                ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
            }
            const QByteArray before = bytes(path());
            const QStringList rows = savedQueryRows(path(), field.toLower());
            EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^CrossRef\\|"))).size(), 5)
                << rows.join(u'\n').toStdString();
            EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^All\\|"))).size(), 1);
            EXPECT_EQ(bytes(path()), before);
            ::chmod(QFile::encodeName(path()).constData(), 0644);
            DatabaseConnection db(path());
            QSqlQuery stored =
                db.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' "
                                       "AND sql LIKE '%lower(%'"));
            ASSERT_TRUE(stored.next());
            EXPECT_EQ(stored.value(0).toInt(), 0);
        }
    }
}

}  // namespace
