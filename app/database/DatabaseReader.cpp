#include "DatabaseReader.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "DatabaseConnection.h"
#include "DatabaseCreator.h"
#include "DatabaseSchema.h"

namespace tav::database {

DatabaseReader::DatabaseReader() = default;
DatabaseReader::~DatabaseReader() = default;

bool DatabaseReader::open(const QString& path, QString* error) {
    try {
        connection_ = std::make_unique<DatabaseConnection>(path);
        // Every version of the documentation database has held its reports' table; a file
        // without it (empty, or the table gone) holds no documentation to show.
        if (!connection_->hasTable(QStringLiteral("Reports"))) {
            throw connection_->damaged(connection_->isEmpty()
                                           ? QStringLiteral("it holds no tables")
                                           : QStringLiteral("it holds no table Reports"));
        }
        useOwnQueries();
        connection_->onlyRead();
        return true;
    } catch (const DatabaseError& failure) {
        connection_.reset();
        if (error) *error = failure.text();
        return false;
    }
}

// The saved queries that the file holds are as the build that last wrote it phrased them, which
// may find a field in fewer spellings than this one. The viewer reads this build's own, made in
// the connection's temporary schema, where they stand before the file's of the same name; the
// file is not changed. A file of a later version keeps its own, and so does any query that the
// file's tables cannot answer.
void DatabaseReader::useOwnQueries() {
    if (!DatabaseCreator::NewerVersion(*connection_).isEmpty()) return;
    static const QLatin1String kCreate("CREATE VIEW ");
    for (const ViewDef& view : schemaViews()) {
        const QString sql = QLatin1String(view.sql);
        if (!sql.startsWith(kCreate)) continue;
        const QString name = QLatin1String(view.name);
        try {
            connection_->exec(QStringLiteral("CREATE TEMP VIEW ") + sql.mid(kCreate.size()));
        } catch (const DatabaseError&) {
            continue;
        }
        try {
            connection_->exec(QStringLiteral("SELECT * FROM temp.\"%1\" LIMIT 0").arg(name));
        } catch (const DatabaseError&) {
            connection_->exec(QStringLiteral("DROP VIEW temp.\"%1\"").arg(name));
        }
    }
}

QStringList DatabaseReader::columns(const QString& table) {
    if (!connection_) return {};
    try {
        return connection_->columns(table);
    } catch (const DatabaseError&) {
        return {};
    }
}

bool DatabaseReader::rows(const QString& sql, QList<QStringList>* rows, QString* error) {
    if (!connection_) {
        if (error) *error = QStringLiteral("The database connection is closed.");
        return false;
    }
    try {
        QSqlQuery query = connection_->exec(sql);
        const int width = query.record().count();
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < width; ++i) row << query.value(i).toString();
            if (rows) *rows << row;
        }
        return true;
    } catch (const DatabaseError& failure) {
        if (error) *error = failure.text();
        return false;
    }
}

}  // namespace tav::database
