#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include "DatabaseConnection.h"
#include "DatabaseCreator.h"
#include "DatabaseReader.h"
#include "DatabaseSchema.h"

using namespace tav::database;

// The first column of every row that `sql` answers, through a connection of the engine alone
// with none of this program's settings, as the engine's own command-line tool makes one: how a
// user or another program reads and changes the file. An error answers its text alone.
inline QStringList engineRun(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QStringList found;
    sqlite3_stmt* statement = nullptr;
    int status =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (status == SQLITE_OK) status = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (status == SQLITE_OK || status == SQLITE_ROW) {
        status = sqlite3_step(statement);
        if (status == SQLITE_ROW)
            found << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    if (status != SQLITE_DONE) found = QStringList{QString::fromUtf8(sqlite3_errmsg(db))};
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

// The engine's own integrity check of the file at `path`: "ok" for a sound file, else what it
// found.
inline QString integrityCheck(const QString& path) {
    return engineRun(path, "PRAGMA integrity_check").join(u'\n');
}

// A temporary database folder, and the texts that the database module shows while a test runs.
// Every database file that a test leaves there passes the engine's integrity check, but those
// that it damaged on purpose.
class DatabaseFixture : public ::testing::Test {
protected:
    void TearDown() override {
        QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QFile header(file);
            if (damaged.contains(file) || !header.open(QIODevice::ReadOnly) ||
                header.read(16) != QByteArray("SQLite format 3", 16)) {
                continue;
            }
            EXPECT_EQ(integrityCheck(file).toStdString(), "ok") << file.toStdString();
        }
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        progress.status = [this](bool show, const QString& text) {
            if (show) statuses << text;
            statusShown = show;
        };
        progress.message = [this](const QString& text, const QString& title) {
            messages << title + QLatin1String(": ") + text;
        };
    }

    QString path() const { return DatabaseCreator::DatabasePath(dir.path() + QLatin1Char('/')); }

    QStringList backups() const {
        return QDir(dir.path()).entryList({QStringLiteral("tv_Backup*")}, QDir::Files, QDir::Name);
    }

    static QByteArray bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    DatabaseProgress progress;  // catches what the database module tells
    QStringList statuses;
    bool statusShown = false;  // whether the status is shown still
    QStringList messages;
    QSet<QString> damaged;  // files damaged on purpose
};

// A row with every column of the live table filled: the values given, else 0 or "".
inline void insertRow(DatabaseConnection& db, const QString& table, const QVariantMap& values) {
    QSqlQuery info =
        db.exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    QStringList names;
    QStringList marks;
    QVariantList bound;
    while (info.next()) {
        const QString name = info.value(0).toString();
        names << name;
        marks << QStringLiteral("?");
        bound << (values.contains(name) ? values.value(name)
                  : info.value(1).toString() == QLatin1String("TEXT")
                      ? QVariant(QString(QLatin1String("")))
                      : QVariant(0));
    }
    db.exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
                .arg(table, names.join(QLatin1String("\", \"")), marks.join(QLatin1String(", "))),
            bound);
}

// The control table's version row, as a file of another version holds it.
inline void setVersion(DatabaseConnection& db, const QString& version) {
    db.exec(QStringLiteral("UPDATE TVDBControl SET ControlValue = ? WHERE ControlKey = 'version'"),
            {version});
}

// The live schema, one line per column (in column order), unique key and foreign key, in the
// form of the golden schema file.
inline QStringList dumpSchema(const QString& path) {
    DatabaseConnection db(path);
    QStringList lines;
    QSqlQuery tables = db.exec(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY rowid"));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        const bool numbered = tables.value(1).toString().contains(QLatin1String("AUTOINCREMENT"));
        QSqlQuery columns = db.exec(
            QStringLiteral(
                "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"),
            {table});
        while (columns.next()) {
            const int pk = columns.value(3).toInt();
            lines << table + QLatin1String(" column ") + columns.value(0).toString() +
                         QLatin1Char(' ') + columns.value(1).toString() +
                         (columns.value(2).toBool() ? QLatin1String(" notnull")
                                                    : QLatin1String(" null")) +
                         (pk ? QStringLiteral(" pk%1").arg(pk) : QString()) +
                         (pk == 1 && numbered &&
                                  columns.value(1).toString() == QLatin1String("INTEGER")
                              ? QLatin1String(" autoincrement")
                              : QLatin1String(""));
        }
        QStringList keys;
        QSqlQuery unique = db.exec(
            QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE origin = 'u'"), {table});
        while (unique.next()) {
            QSqlQuery cols =
                db.exec(QStringLiteral("SELECT group_concat(name, ',') FROM "
                                       "(SELECT name FROM pragma_index_info(?) ORDER BY seqno)"),
                        {unique.value(0)});
            cols.next();
            keys << table + QLatin1String(" unique ") + cols.value(0).toString();
        }
        QSqlQuery foreign =
            db.exec(QStringLiteral(
                        "SELECT \"table\", group_concat(\"from\", ','), group_concat(\"to\", ','), "
                        "on_delete FROM "
                        "(SELECT * FROM pragma_foreign_key_list(?) ORDER BY id, seq) GROUP BY id"),
                    {table});
        QStringList foreignKeys;
        while (foreign.next()) {
            foreignKeys << table + QLatin1String(" foreign ") + foreign.value(1).toString() +
                               QLatin1String(" -> ") + foreign.value(0).toString() +
                               QLatin1Char('(') + foreign.value(2).toString() +
                               QLatin1String(") on delete ") + foreign.value(3).toString();
        }
        keys.sort();
        foreignKeys.sort();
        lines << keys << foreignKeys;
    }
    return lines;
}

// The saved queries as builds before this one phrased them: names found with their case.
inline void putEarlierQueries(DatabaseConnection& db) {
    for (const ViewDef& view : schemaViews()) {
        QString sql = QLatin1String(view.sql);
        sql.replace(QRegularExpression(QStringLiteral("instr\\(lower\\(([\\w.]+)\\), "
                                                      "lower\\(([\\w.]+)\\)\\)")),
                    QStringLiteral("instr(\\1, \\2)"));
        sql.remove(QStringLiteral(" COLLATE NOCASE AS Name"));
        db.exec(QStringLiteral("DROP VIEW IF EXISTS ") + QLatin1String(view.name));
        db.exec(sql);
    }
}

// One report whose database field is `field` and whose every piece (group name and summary
// fields, selection formulas, a formula) spells it `reference`.
inline void putReportReferringTo(DatabaseConnection& db, const QString& field,
                                 const QString& reference) {
    db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    const QString braced = QLatin1Char('{') + reference + QLatin1Char('}');
    insertRow(
        db, QStringLiteral("Reports"),
        {{QStringLiteral("Report_Id"), 1},
         {QStringLiteral("ReportName"), QStringLiteral("Sales")},
         {QStringLiteral("ReportFileName"), QStringLiteral("sales.rpt")},
         {QStringLiteral("RecordSelectionFormula"), braced + QLatin1String(" > 0")},
         {QStringLiteral("GroupSelectionFormula"), QStringLiteral("Sum (%1) > 9").arg(braced)}});
    const std::pair<QString, int> fields[] = {{field, 1},
                                              {QStringLiteral("Group #1: ") + reference, 5},
                                              {QStringLiteral("Sum of ") + braced, 3}};
    int id = 0;
    for (const auto& [name, kind] : fields) {
        insertRow(db, QStringLiteral("Fields"),
                  {{QStringLiteral("Report_Id"), 1},
                   {QStringLiteral("Field_Id"), ++id},
                   {QStringLiteral("Name"), name},
                   {QStringLiteral("Kind"), kind}});
    }
    insertRow(db, QStringLiteral("DatabaseFields"),
              {{QStringLiteral("Report_Id"), 1},
               {QStringLiteral("Field_Id"), 1},
               {QStringLiteral("Name"), field},
               {QStringLiteral("DatabaseFieldName"), field.section(u'.', 1)},
               {QStringLiteral("TableAliasName"), field.section(u'.', 0, 0)}});
    insertRow(db, QStringLiteral("FormulaFields"),
              {{QStringLiteral("Report_Id"), 1},
               {QStringLiteral("Field_Id"), 9},
               {QStringLiteral("Name"), QStringLiteral("Twice")},
               {QStringLiteral("FormulaText"), braced + QLatin1String(" * 2")}});
}

// Every row that the saved queries answer for the report, sorted, each with its query's name, as
// the viewer reads them; ReportsWhereFieldIsUsed asked for the field as `asked`.
inline QStringList savedQueryRows(const QString& path, const QString& asked) {
    DatabaseReader reader;
    QString error;
    EXPECT_TRUE(reader.open(path, &error)) << error.toStdString();
    const QString statements[] = {
        QStringLiteral("SELECT 'All', * FROM AllDatabaseFieldsUsedInReport WHERE Report_Id = 1"),
        QStringLiteral("SELECT 'Used', * FROM ReportsWhereFieldIsUsed WHERE Name = '%1'")
            .arg(QString(asked).replace(u'\'', QLatin1String("''"))),
        QStringLiteral("SELECT 'CrossRef', * FROM viewReportColumnCrossRef")};
    QList<QStringList> found;
    for (const QString& sql : statements)
        EXPECT_TRUE(reader.rows(sql, &found, &error)) << error.toStdString();
    QStringList rows;
    for (const QStringList& row : found) rows << row.join(u'|');
    rows.sort();
    return rows;
}
