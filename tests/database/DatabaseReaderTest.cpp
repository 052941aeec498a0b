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
