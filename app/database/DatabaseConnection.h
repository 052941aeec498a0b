#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringEncoder>
#include <QVariantList>
#include <functional>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace tav::database {

struct FileFailure;

// A failed statement or connection of the documentation database, with the engine's text. It
// stays inside this library: what other libraries call answers false with the text instead.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& text, bool outOfMemory = false)
        : std::runtime_error(text.toStdString()), text_(text), outOfMemory_(outOfMemory) {}
    const QString& text() const noexcept { return text_; }
    // Whether the engine could not get the memory it needed: the program's memory that ran out,
    // which a writer throws on as std::bad_alloc.
    bool outOfMemory() const noexcept { return outOfMemory_; }

private:
    QString text_;
    bool outOfMemory_;
};

// One connection of its own to the database file, closed when it goes out of scope: it lasts
// as long as its owner wants it (a call, or a run's session). Foreign keys are enforced on every
// connection. Values are always bound, never put into the statement text.
class DatabaseConnection {
public:
    // How long a connection waits by default for a lock that another process holds: two
    // minutes, the length of a long report.
    static constexpr int kDefaultBusyTimeoutMs = 120000;

    // Opens the file; `mayCreate` false refuses a path where no file exists. The connection
    // waits `busyTimeoutMs` for a lock that another process holds.
    explicit DatabaseConnection(const QString& path, bool mayCreate = false,
                                int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // Loads the engine's driver into the process, once, for every connection after: a run calls
    // it as it starts, while memory is to be had. Loading it takes room in the process's address
    // space that a report which ran out of memory may leave taken, and a driver that failed to
    // load is never tried again. False where it cannot be loaded.
    static bool loadDriver();

    // Memory that the engine cannot get fails a statement as a DatabaseError that says so.

    // Runs one statement; throws DatabaseError when it fails. The query is positioned before its
    // first row.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});

    // Runs one statement through a statement kept prepared for the connection's life: for the
    // statements that a writer runs once per row. The query stays valid until the next run of
    // the same text.
    QSqlQuery& run(const QString& sql, const QVariantList& values) {
        return run(sql, values.constData(), values.size());
    }
    // The same with `count` values from `values` on: one slice of a longer list.
    QSqlQuery& run(const QString& sql, const QVariant* values, qsizetype count);
    // Runs one statement that answers no rows (an insert, a delete, a savepoint) with `count`
    // values from `values` on, bound in the order of the statement's parameters, and answers the
    // row id of the last row inserted. The statement is kept prepared in the engine itself for
    // the connection's life: the writer's rows pass here, and binding through the engine's own
    // interface costs a fraction of the driver's.
    qint64 write(const QString& sql, const QVariant* values, qsizetype count);
    // The same for a query whose first column holds integers: their values, row by row.
    QList<qint64> integers(const QString& sql, const QVariant* values, qsizetype count);

    // Whether the file holds a table of that name, letter case of A to Z ignored as the engine
    // ignores it.
    bool hasTable(const QString& table);
    bool hasColumn(const QString& table, const QString& column);
    QStringList columns(const QString& table);

    // A write transaction: the file's write lock is taken at once, waiting while another
    // process holds it, so that two writers follow each other instead of failing halfway.
    void begin();
    void commit();
    void rollback() noexcept;
    // True while a transaction is open: the engine ends one by itself after some failures (a
    // full disk, no memory), whatever its savepoints.
    bool inTransaction();
    // A savepoint inside the transaction, and its two ends: kept, or undone alone.
    void savepoint(const QString& name);
    void release(const QString& name);
    void rollbackTo(const QString& name) noexcept;

    // Passes the file's committed bytes to `take`, a block at a time, until the end or until
    // `take` answers false. They are read through this connection's own descriptor: inside a
    // write transaction the file is read under its lock, never through a second descriptor
    // (closing one would drop the process's locks on it). Called before the transaction
    // changes anything.
    void readFile(const std::function<bool(QByteArrayView block)>& take);

    // Makes this a connection that only reads, for good: no statement changes the file after this
    // (its temporary views are made before). Its lower() then folds every letter, not A to Z
    // alone, so that what the user is shown ignores case in every script; no index of the file is
    // ever kept with that lower().
    void onlyRead();

    // True while the file holds no table: a new or 0-byte file, or one whose creation never
    // completed.
    bool isEmpty();

    // The failure of a file that does not hold what it should, with `cause`: named as damaged,
    // with the way back.
    DatabaseError damaged(const QString& cause) const;
    // The failure that names the file as one that may not be written (see rt::readOnlyCause), or
    // nothing where it may be: for a change that the engine would refuse.
    std::optional<DatabaseError> notWritable() const;

private:
    // Lets go of the statements and the file, and takes the connection out of Qt's list.
    void close() noexcept;
    // The failure of a statement from the engine's code and text: a damaged file is named so.
    DatabaseError failure(int code, const QString& text) const;
    DatabaseError failure(const QSqlError& error) const;
    // The failure of a read of the file that the system refused with `cause` (an errno value).
    DatabaseError unreadable(int cause) const;
    // The failure of a call that the system failed on the file or a file beside it, named with
    // the file and the system's cause.
    DatabaseError failed(const FileFailure& failure) const;
    // The system's error number of the last read or write of the file that failed, 0 for none.
    int lastSystemError() const noexcept;
    QSqlQuery& prepared(const QString& sql);
    // The statement of `sql`, kept prepared in the engine, with `values` bound.
    ::sqlite3_stmt* bound(const QString& sql, const QVariant* values, qsizetype count);
    // The engine's connection; null when there is none.
    ::sqlite3* engine() const noexcept;
    ::sqlite3* handle();

    QString name_;
    QString path_;
    int busyTimeoutMs_;
    QSqlDatabase db_;
    QHash<QString, QSqlQuery> prepared_;
    QHash<QString, ::sqlite3_stmt*> writes_;
    // The texts of the statement being written, in the file's encoding.
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray textBuffer_;
};

}  // namespace tav::database
