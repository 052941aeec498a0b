/*
 * Turns one loaded report model into rows of the documentation database, for a DatabaseSession
 * that owns the connection, the prepared statements and the batch of rows that wait. writeReport
 * opens the file through the session and runs writeRows inside the session's store. writeRows
 * first deletes the report's earlier rows, found by stored path and revision, then fills table
 * after table; field definitions are entered in a Fields registry under per-report ids that later
 * rows refer to. Subreports are written by writers built from the main one, which share its
 * connection and a map of the subreports stored so far. A writer built on a hash stores nothing
 * and instead sums the same rows into a digest, which is how two designs under one subreport name
 * are compared. Rows wait in the session's batch until the main report flushes them, except those
 * whose ids are needed at once.
 */
#include "DatabaseWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <limits>
#include <new>

#include "CodeTexts.h"
#include "DatabaseConnection.h"
#include "DatabaseCreator.h"
#include "DatabaseSchema.h"
#include "DatabaseSession.h"
#include "ExtractOptions.h"
#include "InsertStatements.h"
#include "RowBatch.h"
#include "RunLog.h"
#include "RunLogStep.h"
#include "RunReporter.h"
#include "SharedBlocks.h"
#include "TextUtilities.h"
#include "tvArea.h"
#include "tvBlobObject.h"
#include "tvBoxObject.h"
#include "tvConditionalFormula.h"
#include "tvCrossTabObject.h"
#include "tvDatabase.h"
#include "tvDatabaseFieldDefinition.h"
#include "tvDatabaseTable.h"
#include "tvExportObject.h"
#include "tvFieldElement.h"
#include "tvFieldObject.h"
#include "tvFormulaField.h"
#include "tvGraphObject.h"
#include "tvGroupNameField.h"
#include "tvIReportObject.h"
#include "tvLineObject.h"
#include "tvMapObject.h"
#include "tvOLAPGridObject.h"
#include "tvOleObject.h"
#include "tvParameterFieldDefinition.h"
#include "tvPrinterObject.h"
#include "tvReport.h"
#include "tvReportStatistics.h"
#include "tvRunningTotalFieldDefinition.h"
#include "tvSQLExpressionFieldDefinition.h"
#include "tvSection.h"
#include "tvSortField.h"
#include "tvSpecialVarFieldDefinition.h"
#include "tvSubReportObject.h"
#include "tvSummaryFieldDefinition.h"
#include "tvTextObject.h"

namespace tav::database {

using namespace core;
using namespace doctext;

namespace {

// Flags are stored as the engine's own true and false.
QVariant flag(bool value) { return value ? 1 : 0; }

// A date as the engine's date text; a date that was never set is the runtime's zero date.
QVariant dateText(const QDateTime& date) {
    // An unset date is written as the runtime's zero date rather than as null, so the column
    // always holds a date text in the pattern below; a date that is set is first converted to
    // local time, and seconds are the finest unit kept.
    const QDateTime shown = date.isValid() ? date.toLocalTime() : tvZeroDate();
    return shown.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The model keeps a few switches and numbers as the runtime's texts.
QVariant flagText(const QString& text) {
    // A text counts as true when it is "True" in any case, or when its whole text reads as a
    // nonzero integer: "TRUE" and "-1" give 1, while "False", "0", "" and "abc" give 0, because
    // toInt answers 0 for a text it cannot read.
    return flag(text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text.toInt() != 0);
}

// `value` as its text, whatever its type; numbers with '.'.
QString valueText(const QVariant& value) {
    // A double is written with up to 15 significant digits in 'g' form, which QString::number
    // always writes with '.', so 0.1 stays "0.1" in any locale. Every other type goes through
    // QVariant::toString, and an invalid value gives "".
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// Wraps `text` in single quotes and doubles each quote inside it, as an SQL literal does: O'Brien
// becomes 'O''Brien'. Here it only quotes a summary's name in the message shown when that
// summary's row fails.
QString sqlQuote(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A subreport's stored file name: its main report's, this separator, its own name.
const QString kSubreportSeparator = QStringLiteral("|");
// The longest object name stored.
constexpr qsizetype kObjectNameLength = 1996;

// The report's path as stored and compared: absolute, cleaned, links resolved, so that every
// spelling of one file names one report.
QString storedReportPath(const QString& path) {
    // canonicalFilePath is empty when the file does not exist, so an unresolvable path falls back
    // to its absolute, cleaned spelling. "a/./b.rpt" and "a/b.rpt" then still compare equal,
    // although a link inside such a path is not followed.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Looks a column up in the schema description and dereferences both the table and the column
// without a check, so the names given must exist there. Callers keep the result in function
// statics, so the lookup runs once per call site.
const ColumnDef& schemaColumn(const char* table, const char* column) {
    return *schemaTable(QLatin1String(table))->column(QLatin1String(column));
}

// A report's path as its row stores it and every lookup finds it: whole where the column holds
// it, else its beginning and a digest of the whole path, so that two long paths alike in their
// beginning stay two reports and the next run finds its own row again.
QString pathDigest(const QString& path) {
    // The digest is '~' followed by the first 16 hex digits of the SHA-256 of the path's UTF-8
    // bytes. It is therefore always 17 characters, all ASCII, and its length never depends on the
    // path.
    return QLatin1Char('~') +
           QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(16));
}

// A path that fits the column is its own key. A longer path keeps as much of its beginning as
// leaves room for the 17-character digest: with a 100-character column, a 150-character path
// becomes its first 83 characters, cut by leftWholeCharacters, followed by the digest. The digest
// covers the whole path, so two long paths that share those 83 characters still get different
// keys.
QString storedPathText(const QString& path) {
    static const ColumnDef& column = schemaColumn("Reports", "ReportFileName");
    if (path.size() <= column.definedSize) return path;
    const QString digest = pathDigest(path);
    return leftWholeCharacters(path, column.definedSize - digest.size()) + digest;
}

// The same key as builds before this one made it: the beginning was cut only between the halves
// of a surrogate pair, so an accent or a joined emoji could be split. A file they wrote holds its
// report under that key; "" where it is the same as this build's.
QString earlierPathText(const QString& path) {
    // Rebuilds the key with a plain cut at the same length, moving back one unit only when the cut
    // would leave a high surrogate on its own. When the result equals the current key, the answer
    // is "", so deleteReportData makes no second lookup for the same text. A path that fits the
    // column has no earlier key either.
    static const ColumnDef& column = schemaColumn("Reports", "ReportFileName");
    if (path.size() <= column.definedSize) return {};
    const QString digest = pathDigest(path);
    qsizetype length = column.definedSize - digest.size();
    if (path[length - 1].isHighSurrogate()) --length;
    const QString earlier = path.left(length) + digest;
    return earlier == storedPathText(path) ? QString() : earlier;
}

// A number that the model keeps as text: whole numbers as integers, others with their fraction.
QVariant numberText(const QString& text) {
    // Trims the text and reads it as a double; an empty or unreadable text reads as 0 and is
    // stored as the integer 0. A value counts as whole when casting it to qint64 and back leaves
    // it unchanged: "2.0" gives the integer 2, "1.25" the double 1.25.
    const double value = text.trimmed().toDouble();
    const qint64 whole = static_cast<qint64>(value);
    return static_cast<double>(whole) == value ? QVariant(whole) : QVariant(value);
}

// A row's key columns followed by its own: the columns of one insert.
QVarLengthArray<DatabaseWriter::Column, 32> withKeys(
    std::initializer_list<DatabaseWriter::Column> keys,
    std::initializer_list<DatabaseWriter::Column> columns) {
    // Up to 32 columns fit in the array's own storage without a heap allocation. The keys come
    // first, then the columns in the order given, and that order is the order of the insert.
    QVarLengthArray<DatabaseWriter::Column, 32> all;
    all.reserve(qsizetype(keys.size() + columns.size()));
    all.append(keys.begin(), qsizetype(keys.size()));
    all.append(columns.begin(), qsizetype(columns.size()));
    return all;
}

// A name that `column` holds once per report, where the report may have two: the second is
// stored as "<name> (2)", the third as "<name> (3)", each cut so that its number stays. `taken`
// holds the names stored so far. A name stored as it came is cut where rows are written, which
// says so in the run log.
QString distinctName(const ColumnDef& column, const QString& name, QSet<QString>& taken) {
    // fitText gives the name as the column would keep it, so names that differ only beyond the
    // column's length collide here. Example with "Orders" taken already: n=2 makes " (2)", the
    // base is cut to leave room for those 4 characters, and "Orders (2)" is tried; when that is
    // taken too, n=3 tries "Orders (3)". Every result goes into `taken`, and when no number was
    // needed the caller gets the name uncut.
    const QString stored = fitText(column, name);
    QString distinct = stored;
    for (int n = 2; taken.contains(distinct); ++n) {
        const QString number = QStringLiteral(" (%1)").arg(n);
        distinct = leftWholeCharacters(stored, column.definedSize - number.size()) + number;
    }
    taken.insert(distinct);
    return distinct == stored ? name : distinct;
}

// Increments before answering, so a counter reset to 0 hands out 1, 2, 3 and so on. At the largest
// qint32 it throws a DatabaseError with the text "Overflow" instead of wrapping, and writeReport
// then answers the report as failed.
qint32 nextId(qint32& counter) {
    if (counter == std::numeric_limits<qint32>::max())
        throw DatabaseError(QStringLiteral("Overflow"));
    return ++counter;
}

}  // namespace

// The main writer, on a session the caller owns. It keeps its own map of stored subreports, and
// writeRows clears that map when each report starts.
DatabaseWriter::DatabaseWriter(const QString& reportOwner, DatabaseSession& session)
    : session_(&session), subreportIds_(&ownSubreportIds_), reportOwner_(reportOwner) {}
// Makes a session of its own on the given log and reporter and owns it, so the session is
// destroyed, saving what waits, together with this writer.
DatabaseWriter::DatabaseWriter(const QString& reportOwner, RunLog& log, RunReporter& reporter)
    : ownSession_(std::make_unique<DatabaseSession>(log, reporter)),
      session_(ownSession_.get()),
      subreportIds_(&ownSubreportIds_),
      reportOwner_(reportOwner) {}
// A subreport's writer: it shares the main writer's session and open connection, and writes into
// the map of stored subreports it is given, so subreports at every depth of one report share one
// map. subreport_ keeps writeRows from clearing that map and the waiting rows, and from flushing.
DatabaseWriter::DatabaseWriter(const DatabaseWriter& main,
                               QHash<QString, StoredSubreport>& subreports)
    : session_(main.session_),
      connection_(main.connection_),
      subreportIds_(&subreports),
      subreport_(true),
      reportOwner_(main.reportOwner_) {}
// A writer that stores nothing: insertRow adds each row to `digest` instead, insertNow answers
// counted ids, and logStep, deleteReportData and flush do nothing. It still shares the connection,
// which fillReport reads when it looks up an owner.
DatabaseWriter::DatabaseWriter(const DatabaseWriter& main, QCryptographicHash& digest)
    : session_(main.session_),
      connection_(main.connection_),
      digest_(&digest),
      subreport_(true),
      reportOwner_(main.reportOwner_) {}
DatabaseWriter::~DatabaseWriter() = default;

RunLog& DatabaseWriter::log() const { return session_->log(); }

// Only writers that store rows write steps to the run log; a digest writer's steps are dropped, so
// a design summed for comparison adds no lines.
void DatabaseWriter::logStep(const QString& line) {
    if (!digest_) database::logStep(log(), line);
}

// Answers true when the report's rows were stored. On failure it answers false, with the reason in
// `error` when given. Memory running out is not answered but thrown as std::bad_alloc, also when
// the engine reports it as a DatabaseError. On every path connection_ is cleared: the connection
// belongs to the session, and the writer points at it only while a report is being written.
bool DatabaseWriter::writeReport(const tvReport& model, const QString& reportName,
                                 const QString& databasePath, const QString&, QString* error) {
    // Every false answer goes through this lambda, so the reason is set and the borrowed
    // connection dropped the same way on each path.
    const auto failed = [&](const QString& reason) {
        if (error) *error = reason;
        connection_ = nullptr;
        return false;
    };
    try {
        logStep(QStringLiteral("Generating DB for report: ") + withVisibleControls(reportName));
        try {
            // connect throws DatabaseError when the file cannot be opened, created or brought up
            // to date. That failure is logged and answered before anything has been written or
            // deleted.
            connection_ = &session_->connect(databasePath);
        } catch (const DatabaseError& failure) {
            logStep(QStringLiteral("Unable to open the database: ") + failure.text());
            return failed(failure.text());
        }
        session_->reporter().status(reportName + QStringLiteral(" - Writing database"));
        try {
            // A model without statistics is stored with default statistics, and their revision
            // number then keys the report's rows and the lookup of its earlier ones.
            const tvReportStatistics none;
            // store runs the lambda inside a transaction, or inside a savepoint while commits are
            // grouped. A throw from writeRows undoes this report alone and comes back out of store
            // to the handlers below.
            session_->store(reportName, [&] {
                writeRows(model, storedReportPath(model.reportFileName),
                          model.tvReportStatistics ? *model.tvReportStatistics : none);
            });
        } catch (const std::bad_alloc&) {
            // Memory that ran out ends the report, not its rows alone: the caller names it.
            connection_ = nullptr;
            throw;
        } catch (const std::exception& failure) {
            // A DatabaseError is told apart from other exceptions by a dynamic_cast. Its text
            // becomes the reason; any other exception gives its what() decoded as UTF-8.
            const auto* databaseError = dynamic_cast<const DatabaseError*>(&failure);
            if (databaseError && databaseError->outOfMemory()) {
                connection_ = nullptr;
                throw std::bad_alloc();
            }
            const QString reason =
                databaseError ? databaseError->text() : QString::fromUtf8(failure.what());
            connection_ = nullptr;
            logStep(QStringLiteral("Database update failed: ") + reason);
            return failed(reason);
        }
    } catch (const RunLogLost& lost) {
        // A report whose steps the run log cannot take fails with the log's reason.
        return failed(QString::fromUtf8(lost.what()));
    }
    connection_ = nullptr;
    return true;
}

// The rows of one report; a subreport's writer starts here, inside its main report's
// transaction.
void DatabaseWriter::writeRows(const tvReport& model, const QString& storedFileName,
                               const tvReportStatistics& statistics) {
    // statistics_ and storedPath_ must be set before deleteReportData, which looks the old rows up
    // by the stored key and the revision number. model_ is set only afterwards, because the fill
    // functions are the first to read it.
    statistics_ = &statistics;
    storedPath_ = storedFileName;
    // The key stored in Reports.ReportFileName: the whole path, or its beginning followed by a
    // digest when the column is too short for it.
    storedFileName_ = storedPathText(storedFileName);
    deleteReportData();
    model_ = &model;
    // Rows that a failed report left waiting are not stored with this one, nor are the subreports
    // of an earlier report known to it.
    if (!subreport_) {
        session_->rows().clear();
        subreportIds_->clear();
    }
    // Ids and names are per report: every fill counter restarts at 0, so each report's first
    // field, table, formula and font get id 1, and the maps from names to ids start empty. A
    // writer that writes several reports thus starts each one afresh.
    fieldIds_.clear();
    databaseFieldIds_.clear();
    written_.clear();
    tableNames_.clear();
    registryNames_.clear();
    fieldIdCounter_ = 0;
    tableIdCounter_ = 0;
    formulaIdCounter_ = 0;
    fontIdCounter_ = 0;

    // The order matters. fillReport inserts the Reports row at once to learn reportId_, which
    // every later row carries. Tables come before any reference to a database field, because
    // getFieldId finds database fields only in the map that fillTables fills. The definitions come
    // before the areas, whose objects refer to them by field id.
    fillReport(model);
    fillReportStatistics(statistics);
    if (model.tvPrinterObject) fillPrinter(*model.tvPrinterObject);
    fillReportDatabase();
    if (model.tvDatabase) fillTables(*model.tvDatabase);
    fillParameterFields();
    if (model.tvExportObject) fillExportOptions(*model.tvExportObject);
    fillFormulaFields();
    fillGroupNameFields();
    fillSQLExpressionFields();
    fillSummaryFields(model.tvSummaryFieldDefinitions);
    fillRunningTotalFields();
    fillSortFields();
    fillSpecialVarFields();
    fillAreas();
    // A subreport's rows wait with its main report's, to be stored together.
    if (!subreport_) flush();
}

// The report's rows go with its reports row, through the cascading relations; its subreports
// are reports of their own that its subreport objects link to, and go with it, their own
// subreports too, at every depth. The links, not the subreports' names, find them: a path may
// hold any character, and a subreport that was taken out of its parent since has no name to
// look for.
void DatabaseWriter::deleteReportData() {
    // A digest writer reads nothing and deletes nothing.
    if (digest_) return;
    logStep(QStringLiteral("Deleting report Data"));
    QList<qint64> found;
    // A long path is found under the key that earlier builds made of it too.
    for (const QString& stored : {storedFileName_, earlierPathText(storedPath_)}) {
        if (stored.isEmpty()) continue;
        // Both the key and the revision must match, so rows stored for the same path under another
        // revision are kept.
        const QVariant key[] = {stored, statistics_->revisionNumber};
        // The recursive query starts from the report's row and follows SubreportObjects to each
        // subreport's report id, then on to theirs. UNION drops ids that are met twice, so a
        // subreport shown by two objects is listed once, and a loop of links ends the recursion
        // instead of repeating it.
        found += connection_->integers(
            QStringLiteral("WITH RECURSIVE Found(Id) AS (SELECT Report_Id FROM Reports WHERE "
                           "ReportFileName = ? AND RevisionNumber = ? UNION SELECT "
                           "s.SubReport_Report_Id FROM SubreportObjects s JOIN Found f ON "
                           "s.Report_Id = f.Id) SELECT Id FROM Found"),
            key, std::size(key));
    }
    QVariantList reports;
    for (const qint64 report : found) reports << report;
    // Nothing is deleted when neither key matches, as happens the first time a report is stored.
    if (reports.isEmpty()) return;
    // Table by table, the rows that refer to others first: see InsertStatements::deletes.
    const QStringList& statements = session_->statements().deletes(reports.size());
    const QVariantList twice = reports + reports;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        // The first, of the sorts on no field, names the reports twice.
        const QVariantList& values = i == 0 ? twice : reports;
        connection_->write(statements[i], values.constData(), values.size());
    }
}

void DatabaseWriter::insert(const char* table, std::initializer_list<Column> columns) {
    insertRow(table, std::span<const Column>(columns.begin(), columns.size()));
}

// Every row leaves the writer through here. A storing writer hands the row, with this connection,
// to the session's batch, where it waits until a flush. A digest writer folds the row into the
// hash instead.
void DatabaseWriter::insertRow(const char* table, std::span<const Column> columns) {
    if (!digest_) {
        session_->rows().add(*connection_, table, columns);
        return;
    }
    // The ids that place the rows of a report, and of its subreports, in the database differ
    // from one copy to the next; every other value is the design's.
    // Each piece ends in a NUL, so that no two rows sum up alike; a value comes with its type and
    // whether it is null, so that 0, "" and null differ.
    auto piece = [this](QByteArrayView bytes) {
        digest_->addData(bytes);
        digest_->addData(QByteArrayView("", 1));
    };
    piece(table);
    for (const Column& column : columns) {
        const QByteArrayView name(column.name);
        // These two columns are skipped by name, so they never affect the digest. The ids of
        // fields, tables, formulas and fonts are included, and they agree between copies because
        // every counter restarts with each writeRows.
        if (name == "Report_Id" || name == "SubReport_Report_Id") continue;
        piece(name);
        // The type id and the null flag go in as the raw bytes of two ints, so an invalid value
        // and an empty text, both "" as text, sum up differently.
        const int type[] = {column.value.typeId(), column.value.isNull()};
        piece(QByteArrayView(reinterpret_cast<const char*>(type), sizeof type));
        // The text goes in as its UTF-16 code units in the machine's byte order, so a digest is
        // only comparable with digests made by the same process.
        const QString text = column.value.toString();
        piece(QByteArrayView(reinterpret_cast<const char*>(text.utf16()),
                             text.size() * qsizetype(sizeof(char16_t))));
    }
}

// Used where the caller needs a row's id at once: the report, a summary and a sort field. A
// storing writer has the batch insert the row now and answers the id the batch returns. A digest
// writer counts digestIds_ up instead, so the ids stay distinct within its sum.
qint64 DatabaseWriter::insertNow(const char* table, std::initializer_list<Column> columns) {
    const std::span<const Column> row(columns.begin(), columns.size());
    if (digest_) {
        insertRow(table, row);
        return ++digestIds_;
    }
    return session_->rows().insertNow(*connection_, table, row);
}

// Has the batch write the rows that wait, on this connection. fillSummaryFields calls it for one
// table before an insert whose failure it handles alone; writeRows calls it with no table named
// once a main report is filled.
void DatabaseWriter::flush(const char* table) {
    if (!digest_) session_->rows().flush(*connection_, table);
}

// Field ids are shared by the Fields registry, the DatabaseFields rows and the report objects, all
// drawn from fieldIdCounter_, so within a report no object id equals a field id. Tables have their
// own sequence.
qint32 DatabaseWriter::nextFieldId() { return nextId(fieldIdCounter_); }
qint32 DatabaseWriter::nextTableId() { return nextId(tableIdCounter_); }

// Enters one definition in the fields registry, under `fieldId` or, when it is 0, a new id.
// The registry holds a name once per report: a second definition of a name already there (of
// another kind, or alike in the characters the column keeps) is entered under a numbered name.
qint32 DatabaseWriter::fillField(const QString& name, qint16 kind, qint32 fieldId) {
    static const ColumnDef& nameColumn = schemaColumn("Fields", "Name");
    // A caller that has an id already passes it: a database field registered on its first
    // reference uses the id of its DatabaseFields row, so both rows share one Field_Id.
    const qint32 id = fieldId == 0 ? nextFieldId() : fieldId;
    insert("Fields", {{"Field_Id", id},
                      {"Report_Id", reportId_},
                      {"Name", distinctName(nameColumn, name, registryNames_)},
                      {"Kind", kind}});
    // The lookup key is the kind and the whole name as given, not the stored and possibly numbered
    // name, so getFieldId finds a definition by what the model calls it.
    fieldIds_.insert({kind, name}, id);
    return id;
}

// Definitions of two kinds may share a name (a parameter and a formula both called Region), and
// two names may differ only beyond what the column keeps: each is a definition of its own, found
// by its kind and its whole name.
qint32 DatabaseWriter::getFieldId(const QString& name, qint16 kind) {
    // A definition registered already answers its id. Only database fields are registered on
    // demand here, under the id that their DatabaseFields row got. Any other unknown kind, or a
    // database field name that no table holds, answers -1, and fieldRef then registers it under a
    // new id.
    const auto known = fieldIds_.constFind({kind, name});
    if (known != fieldIds_.cend()) return *known;
    if (kind != tvDatabaseFieldKind) return -1;
    const qint32 databaseFieldId = getDatabaseFieldId(name);
    if (databaseFieldId == -1) return -1;
    return fillField(name, kind, databaseFieldId);
}

qint32 DatabaseWriter::getDatabaseFieldId(const QString& name) {
    // Answers -1 when no table of this report has a field of that name. When two tables share a
    // field name, the first field written wins.
    return databaseFieldIds_.value(name, -1);
}

// A definition that is referred to before its own rows are written (a special field that a
// sort or a summary uses) enters the registry now; its own rows find it there later.
QVariant DatabaseWriter::fieldRef(const tvIFieldDefinition* definition) {
    // A missing definition gives a null QVariant, so the referring column is stored as null and
    // the mapping functions skip it. Example: a sort on a formula not yet written calls
    // getFieldId, gets -1 and registers the formula under the next field id; fillFormulaFields
    // later finds that id through definitionId.
    if (!definition) return {};
    const qint32 id = getFieldId(definition->name, definition->kind);
    return id == -1 ? fillField(definition->name, definition->kind, 0) : id;
}

// The id for a definition's own row: the one it was registered under when something referred
// to it first, else a new one. Nothing when its row of `table` is written already (a definition
// of the same kind and name met again).
std::optional<qint32> DatabaseWriter::definitionId(const tvIFieldDefinition& definition,
                                                   const char* table) {
    // written_ holds, for each table name, the ids whose rows are there. A definition listed twice
    // in the model, or a special field that is met again through a field object, therefore gets
    // its row only once.
    const qint32 id = fieldRef(&definition).toInt();
    QSet<qint32>& rows = written_[QLatin1String(table)];
    if (rows.contains(id)) return std::nullopt;
    rows.insert(id);
    return id;
}

void DatabaseWriter::fillReport(const tvReport& r) {
    logStep(QStringLiteral("Writing report data"));
    // Stays null, and so stores a null owner, when no owner name is given or when no row of
    // ReportOwner matches it; the first matching row wins.
    QVariant ownerId;
    const QString& owner = reportOwner_;
    if (!owner.isEmpty()) {
        // Owner names compare ignoring case, as when they are added; in code, since the
        // engine folds the case of ASCII letters only.
        QSqlQuery query =
            connection_->exec(QStringLiteral("SELECT ReportOwner_id, Name FROM ReportOwner"));
        // Reads every owner row and compares them in code, so an accented owner name written in
        // another case still matches, which an engine comparison that folds ASCII letters alone
        // would miss.
        while (ownerId.isNull() && query.next()) {
            if (query.value(1).toString().compare(owner, Qt::CaseInsensitive) == 0)
                ownerId = query.value(0).toInt();
        }
    }
    QString sql = r.sqlQueryString;
    // Windows line breaks inside the query text are flattened to single spaces; a lone \n or \r is
    // kept as it is.
    sql.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // Uses insertNow, not insert, because the Reports row's id becomes reportId_, which every
    // other row of the report carries, so that row must exist before anything else is written.
    reportId_ = static_cast<qint32>(insertNow(
        "Reports",
        {{"TopMargin", r.topMargin},
         {"BottomMargin", r.bottomMargin},
         {"LeftMargin", r.leftMargin},
         {"RightMargin", r.rightMargin},
         {"CanPerformGroupingOnServer", r.canPerformGroupingOnServer},
         {"CaseInsensitiveSQLData", flag(r.caseInsensitiveSQLData)},
         {"ConvertDateTimeType", GetDateTimeConversionText(r.convertDateTimeType)},
         {"ConvertNullFieldToDefault", flag(r.convertNullFieldToDefault)},
         {"EnableAsyncQuery", flag(r.enableAsyncQuery)},
         {"EnableGeneratingDataForHiddenObject", flag(r.enableGeneratingDataForHiddenObject)},
         {"EnableParameterPrompting", flag(r.enableParameterPrompting)},
         {"EnablePerformQueriesAsynchronously", flag(r.enablePerformQueriesAsynchronously)},
         {"EnableSelectDistinctRecords", flag(r.enableSelectDistinctRecords)},
         {"FieldMappingType", GetFieldMappingText(r.fieldMappingType)},
         {"FormulaSyntax", GetFormulaSyntaxText(r.formulaSyntax)},
         {"GroupSelectionFormula", r.groupSelectionFormula},
         {"HasSavedData", flag(r.hasSavedData)},
         {"KeywordsInReport", r.keywordsInReport},
         {"LastGetFormulaSyntax", GetFormulaSyntaxText(r.lastGetFormulaSyntax)},
         {"NumberOfGroups", r.numberOfGroups},
         {"PerformGroupingOnServer", flag(r.performGroupingOnServer)},
         {"RecordSelectionFormula", r.recordSelectionFormula},
         {"ReportFormatStyle", GetReportFormatStyleText(r.reportFormatStyle.toInt())},
         {"Author", r.reportAuthor},
         {"Comments", r.reportComments},
         {"Subject", r.reportSubject},
         {"Template", r.reportTemplate},
         {"Title", r.reportTitle},
         // A main report's name is the file name of its stored path (the target of a link it
         // was reached through); a subreport's is its own.
         {"ReportName",
          reportFileName(subreportIds_ == &ownSubreportIds_ ? storedPath_ : r.reportFileName)},
         {"ReportFileName", storedFileName_},
         {"RevisionNumber", statistics_->revisionNumber},
         {"Kind", GetReportKindText(r.reportKind)},
         {"SavePreviewPicture", flag(r.savePreviewPicture)},
         {"SQLQueryString", sql},
         {"UseIndexForSpeed", flag(r.useIndexForSpeed)},
         {"VerifyOnEveryPrint", flag(r.verifyOnEveryPrint)},
         {"ReportOwner_Id", ownerId}}));
}

void DatabaseWriter::fillReportStatistics(const tvReportStatistics& s) {
    // A date left unset in the model gets the zero date text, and the total edit time is stored as
    // its decimal text.
    insert("Report_Statistics", {{"Report_Id", reportId_},
                                 {"Created", dateText(s.created)},
                                 {"lastPrinted", dateText(s.lastPrinted)},
                                 {"lastSaved", dateText(s.lastSaved)},
                                 {"lastSavedBy", s.lastSavedBy},
                                 {"revisionNumber", s.revisionNumber},
                                 {"totalEditTime", QString::number(s.totalEditTime)}});
}

void DatabaseWriter::fillPrinter(const tvPrinterObject& p) {
    logStep(QStringLiteral("Writing printer data"));
    // One printer row per report, written only when the model has a printer object; the paper
    // settings and the duplex mode are stored as the texts of their codes.
    insert("Printer", {{"Report_Id", reportId_},
                       {"Driver", p.driver},
                       {"PaperOrientation", GetPaperOrientationText(p.PaperOrientation)},
                       {"PaperSize", GetPaperSizeText(p.PaperSize)},
                       {"PaperSource", GetPaperSourceText(p.PaperSource)},
                       {"PortName", p.PortName},
                       {"PrintDate", dateText(p.PrintDate)},
                       {"PrinterDuplex", GetPrinterDuplexText(p.PrinterDuplex)},
                       {"PrinterName", p.printerName}});
}

void DatabaseWriter::fillReportDatabase() {
    logStep(QStringLiteral("Writing DB data"));
    // The row holds only the report's key; the tables and their fields are separate rows, keyed by
    // report and table id.
    insert("Report_Database", {{"Report_Id", reportId_}});
}

void DatabaseWriter::fillExportOptions(const tvExportObject& e) {
    logStep(QStringLiteral("Writing export options data"));
    // Most switches are booleans stored through flag. The Word page settings are texts in the
    // model, so WORDWExportAllPages goes through flagText and its page numbers through toInt,
    // where an unreadable text gives 0.
    insert("Export_Options",
           {{"Report_Id", reportId_},
            {"ApplicationFileName", e.applicationFileName},
            {"CharFieldDelimeter", e.charFieldDelimeter},
            {"CharStringDelimeter", e.charStringDelimeter},
            {"DestinationDllName", e.destinationDLLName},
            {"DestinationType", GetExportDestinationText(e.destinationType)},
            {"DiskFileName", e.diskFileName},
            {"ExcelAreaGroupNumber", e.excelAreaGroupNumber},
            {"ExcelAreaKind", GetAreaKindText(e.excelAreaKind)},
            {"ExcelConstantColumnWidth", e.excelConstantColumnWidth},
            {"ExcelConvertDateToString", flag(e.excelConvertDateToString)},
            {"ExcelExportAllPages", flag(e.excelExportAllPages)},
            {"ExcelFirstPageNumber", e.excelFirstPageNumber},
            {"ExcelLastPageNumber", e.excelLastPageNumber},
            {"ExcelPageBreaks", flag(e.excelPageBreaks)},
            {"ExcelTabHasColumnHeadings", flag(e.excelTabHasColumnHeadings)},
            {"ExcelUseConstantColumnWidth", flag(e.excelUseConstantColumnWidth)},
            {"ExcelUseTabularFormat", flag(e.excelUseTabularFormat)},
            {"ExcelUseWorksheetFunctions", flag(e.excelUseWorksheetFunctions)},
            {"ExchangeDestinationType", GetExchangeDestinationTypeText(e.exchangeDestinationType)},
            {"ExchangeFolderPath", e.exchangeFolderPath},
            {"ExchangePassword", e.exchangePassword},
            {"ExchangePathHasColumnHeadings", flag(e.exchangePathHasColumnHeadings)},
            {"ExchangeProfile", e.exchangeProfile},
            {"FormatDllName", e.formatDLLName},
            {"FormatType", GetExportFormatText(e.formatType)},
            {"HTMLEnableSeparatePages", flag(e.htmlEnableSeparatePages)},
            {"HTMLFileName", e.htmlFileName},
            {"HTMLHasPageNavigator", flag(e.htmlHasPageNavigator)},
            {"LotusDominoComments", e.lotusDominoComments},
            {"LotusDominoDatabaseName", e.lotusDominoDatabaseName},
            {"LotusNotesFormName", e.lotusNotesFormName},
            {"MailBccList", e.mailBccList},
            {"MailCcList", e.mailCcList},
            {"MailMessage", e.mailMessage},
            {"MailSubject", e.mailSubject},
            {"MailToList", e.mailToList},
            {"MailUserName", e.mailUserName},
            {"NumberOfLinesPerPage", e.numberOfLinesPerPage},
            {"ODBCDataSourceName", e.odbcDataSourceName},
            {"ODBCDataSourcePassword", e.odbcDataSourcePassword},
            {"ODBCDataSourceUserID", e.odbcDataSourceUserId},
            {"ODBCExportTableName", e.odbcExportTableName},
            {"PDFExportAllPages", flag(e.pdfExportAllPages)},
            {"PDFFirstPageNumber", e.pdfFirstPageNumber},
            {"PDFLastPageNumber", e.pdfLastPageNumber},
            {"RTFExportAllPages", flag(e.rtfExportAllPages)},
            {"RTFFirstPageNumber", e.rtfFirstPageNumber},
            {"RTFLastPageNumber", e.rtfLastPageNumber},
            {"UseDefaultCharactersPerInch", flag(e.useDefaultCharactersPerInch)},
            {"UserDefinedCharactersPerInch", e.userDefinedCharactersPerInch},
            {"UseReportDateFormat", flag(e.useReportDateFormat)},
            {"UseReportNumberFormat", flag(e.useReportNumberFormat)},
            {"WORDWExportAllPages", flagText(e.wordWExportAllPages)},
            {"WORDWFirstPageNumber", e.wordWFirstPageNumber.toInt()},
            {"WORDWLastPageNumber", e.wordWLastPageNumber.toInt()},
            {"XMLAllowMultipleFiles", flag(e.xmlAllowMultipleFiles)},
            {"XMLFileName", e.xmlFileName}});
}

void DatabaseWriter::fillTables(const tvDatabase& database) {
    logStep(QStringLiteral("Writing DB tables data"));
    static const ColumnDef& nameColumn = schemaColumn("Tables", "Name");
    // Each table gets the next table id, counting from 1, and its fields are written right after
    // it under that id. Two tables that share a name are stored as "Name" and "Name (2)", each cut
    // to the column, as distinctName does.
    for (const tvDatabaseTable& table : database.tables) {
        const qint32 tableId = nextTableId();
        const QString name = distinctName(nameColumn, table.name, tableNames_);
        insert("Tables", {{"Report_Id", reportId_},
                          {"Table_Id", tableId},
                          {"ConnectBufferString", table.connectBufferString},
                          {"DatabaseType", GetDatabaseTypeText(table.databaseType)},
                          {"DescriptiveName", table.descriptiveName},
                          {"DllName", table.dllName},
                          {"Location", table.location},
                          {"Name", name}});
        fillDatabaseFields(table.fields, tableId);
    }
}

// A database field enters the fields registry only when something refers to it.
void DatabaseWriter::fillDatabaseFields(const tvDatabaseFieldDefinitions& fields, qint32 tableId) {
    // Every field takes a field id, whether it is ever registered or not, so its DatabaseFields
    // row and any later Fields row for it share that id, and no report object reuses it.
    for (const tvDatabaseFieldDefinition& field : fields) {
        const qint32 fieldId = nextFieldId();
        // A later lookup by name finds the first field of that name.
        if (!databaseFieldIds_.contains(field.name)) databaseFieldIds_.insert(field.name, fieldId);
        insert("DatabaseFields", {{"Report_Id", reportId_},
                                  {"Field_Id", fieldId},
                                  {"Table_Id", tableId},
                                  {"DatabaseFieldDisplayName", field.databaseFieldDisplayName},
                                  {"DatabaseFieldName", field.databaseFieldName},
                                  {"Name", field.name},
                                  {"NumberOfBytes", field.numberOfBytes},
                                  {"TableAliasName", field.tableAliasName},
                                  {"ValueType", GetValueTypeText(field.valueType)}});
    }
}

void DatabaseWriter::fillParameterFields() {
    logStep(QStringLiteral("Writing parameter fields data"));
    // definitionId skips a parameter whose row was written already, so a parameter listed twice
    // under one name and kind gets one row; one referred to earlier keeps the id it was registered
    // under then.
    for (const tvParameterFieldDefinition& p : model_->tvParameters) {
        const std::optional<qint32> id = definitionId(p, "ParameterFields");
        if (!id) continue;
        insert("ParameterFields",
               {{"Report_Id", reportId_},
                {"Field_Id", *id},
                {"Name", p.name},
                {"ParameterFieldName", p.parameterFieldName},
                {"ParameterType", GetParameterTypeText(p.parameterType)},
                {"Prompt", p.prompt},
                {"Kind", GetFieldKindText(p.kind)},
                {"DisallowEditing", flag(p.disallowEditing)},
                {"DiscreteOrRangeKind", GetParameterValueKindText(p.discreteOrRangeKind)},
                {"EditMask", p.editMask},
                {"EnableExclusiveGroup", flag(p.enableExclusiveGroup)},
                {"EnableMultipleValues", flag(p.enableMultipleValues)},
                {"EnableNullValue", flag(p.enableNullValue)},
                {"EnableRangeLimit", flag(p.enableRangeLimit)},
                {"EnableShowDescriptionOnly", flag(p.enableShowDescriptionOnly)},
                {"EnableSortBasedOnDesc", flag(p.enableSortBasedOnDesc)},
                {"GroupNumber", p.groupNumber},
                {"IsCurrentValueSet", flag(p.isCurrentValueSet)},
                {"IsDefaultValueSet", flag(p.isDefaultValueSet)},
                {"MaximumValue", valueText(p.maximumValue)},
                {"MinimumValue", valueText(p.minimumValue)},
                {"NeedsCurrentValue", flag(p.needsCurrentValue)},
                {"NumberOfBytes", p.numberOfBytes},
                {"NumberOfCurrentRanges", p.numberOfCurrentRanges},
                {"NumberOfCurrentValues", p.numberOfCurrentValues},
                {"NumberOfDefaultValues", p.numberOfDefaultValues},
                {"PicklistSortMethod", GetPickListSortText(p.pickListSortMethod)},
                {"PlaceInGroup", flag(p.placeInGroup)},
                {"ReportName", p.reportName},
                {"ValueType", GetValueTypeText(p.valueType)}});
    }
}

void DatabaseWriter::fillFormulaFields() {
    logStep(QStringLiteral("Writing formula fields data"));
    // Name is the model's own name. The registry row that definitionId may create can hold a
    // numbered name instead, when another definition already uses those characters.
    for (const tvFormulaField& f : model_->tvFormulaFields) {
        const std::optional<qint32> id = definitionId(f, "FormulaFields");
        if (!id) continue;
        insert("FormulaFields", {{"Field_Id", *id},
                                 {"Report_Id", reportId_},
                                 {"Name", f.name},
                                 {"FieldName", f.fieldName},
                                 {"Kind", GetFieldKindText(f.kind)},
                                 {"NumberOfBytes", f.numberOfBytes},
                                 {"ValueType", GetValueTypeText(f.valueType)},
                                 {"FormulaText", f.text}});
    }
}

void DatabaseWriter::fillGroupNameFields() {
    logStep(QStringLiteral("Writing group name fields data"));
    // definitionId keys by kind and name, so a group name field and a formula of one name are two
    // definitions, each with its own id and its own row.
    for (const tvGroupNameField& g : model_->tvGroupNameFields) {
        const std::optional<qint32> id = definitionId(g, "GroupNameFields");
        if (!id) continue;
        insert("GroupNameFields", {{"Field_Id", *id},
                                   {"Report_Id", reportId_},
                                   {"Name", g.name},
                                   {"GroupNameConditionFormula", g.groupNameConditionFormula},
                                   {"GroupNameFieldName", g.groupNameFieldName},
                                   {"GroupNumber", g.groupNumber},
                                   {"NumberOfBytes", g.numberOfBytes},
                                   {"ValueType", GetValueTypeText(g.valueType)}});
    }
}

void DatabaseWriter::fillSQLExpressionFields() {
    logStep(QStringLiteral("Writing SQL Expression fields data"));
    for (const tvSQLExpressionFieldDefinition& s : model_->tvSQLExpressionFields) {
        const std::optional<qint32> id = definitionId(s, "SQLExpressionFields");
        if (!id) continue;
        insert("SQLExpressionFields", {{"Field_Id", *id},
                                       {"Report_Id", reportId_},
                                       {"Name", s.name},
                                       {"SQLExpressionFieldName", s.sqlExpressionFieldName},
                                       {"ExpressionText", s.text},
                                       {"NumberOfBytes", s.numberOfBytes},
                                       {"ValueType", GetValueTypeText(s.valueType)},
                                       {"Kind", GetFieldKindText(s.kind)}});
    }
}

// A summary that cannot be stored is shown and ends the summaries of this collection; the rest
// of the report is still written.
template <class Summaries>
void DatabaseWriter::fillSummaryFields(const Summaries& summaries) {
    logStep(QStringLiteral("Writing summary fields data"));
    // Used for the report's summaries and again for those of each chart and cross-tab object.
    // definitionId then skips a summary written already, so a summary that appears in both places
    // is stored once.
    for (const tvSummaryFieldDefinition& s : summaries) {
        const std::optional<qint32> id = definitionId(s, "SummaryFields");
        if (!id) continue;
        // Resolving these may register their definitions, which puts their registry rows among the
        // waiting rows; a missing field is stored as null.
        const QVariant summarized = fieldRef(s.summarizedField);
        const QVariant secondary = fieldRef(s.secondarySummarizedField);
        // Only this row's own failure is handled here: the rows it names are stored first.
        flush("SummaryFields");
        try {
            // The header and footer areas are never set by a load: both stay null.
            insertNow("SummaryFields", {{"Field_Id", *id},
                                        {"Report_Id", reportId_},
                                        {"Name", s.name},
                                        {"SummarizedField_Id", summarized},
                                        {"SecondarySummarizedField_Id", secondary},
                                        {"HeirarchicalSummaryType",
                                         GetHierarchicalSummaryText(s.heirarchicalSummaryType)},
                                        {"NumberOfBytes", s.numberOfBytes},
                                        {"ValueType", GetValueTypeText(s.valueType)},
                                        {"SummaryType", GetSummaryOperationText(s.summaryType)},
                                        {"SummaryOperationParameter", s.summaryOperationParameter},
                                        {"Kind", GetFieldKindText(s.kind)},
                                        {"ForCrossTab", flag(s.forCrossTab)},
                                        {"HeaderAreaId", QVariant()},
                                        {"FooterAreaId", QVariant()}});
        } catch (const DatabaseError& error) {
            // A failed summary row is shown through the reporter instead of being thrown, and the
            // return leaves the remaining summaries of this collection unwritten; the rows that
            // wait and the rest of the report go on.
            session_->reporter().message(
                QStringLiteral("Error occurred inserting Summary Field ") + sqlQuote(s.name) +
                QStringLiteral(" into database.  Error = ") + error.text());
            return;
        }
    }
}

void DatabaseWriter::fillRunningTotalFields() {
    logStep(QStringLiteral("Writing running total fields data"));
    // Each of the four referred fields may be missing and is then stored as null; one that is
    // present is registered on its first reference, which may be here.
    for (const tvRunningTotalFieldDefinition& t : model_->runningTotalFields) {
        const std::optional<qint32> id = definitionId(t, "RunningTotalFields");
        if (!id) continue;
        insert("RunningTotalFields",
               {{"Field_Id", *id},
                {"Report_Id", reportId_},
                {"Name", t.name},
                {"RunningTotalFieldName", t.runningTotalFieldName},
                {"SecondarySummarizedField_Id", fieldRef(t.secondarySummarizedField)},
                {"SummarizedField_Id", fieldRef(t.summarizedField)},
                {"EvaluateCondition", GetRunningTotalConditionText(t.evaluateCondition)},
                {"EvaluateConditionField_Id", fieldRef(t.evaluateConditionField)},
                {"EvaluateConditionFormula", t.evaluateConditionFormula},
                {"EvaluateGroupNumber", t.evaluateGroupNumber},
                {"HierarchicalSummaryType", GetHierarchicalSummaryText(t.hierarchicalSummaryType)},
                {"NumberOfBytes", t.numberOfBytes},
                {"ResetCondition", GetRunningTotalConditionText(t.resetCondition)},
                {"ResetConditionField_Id", fieldRef(t.resetConditionField)},
                {"ResetConditionFormula", t.resetConditionFormula},
                {"ResetGroupNumber", t.resetGroupNumber},
                {"Kind", GetFieldKindText(t.kind)},
                {"ValueType", GetValueTypeText(t.valueType)},
                {"SummaryType", GetSummaryOperationText(t.summaryType)},
                {"SummaryOperationParameter", t.summaryOperationParameter}});
    }
}

void DatabaseWriter::fillSortFields() {
    logStep(QStringLiteral("Writing sort fields data"));
    // Each sort gets its own SortFields row, inserted at once because the link row in `table`
    // needs its id. Group sorts and record sorts share the SortFields table and are told apart
    // only by their link table.
    const auto write = [this](const auto& sortFields, const char* table) {
        for (const tvSortField& sort : sortFields) {
            const qint64 sortFieldId =
                insertNow("SortFields",
                          {{"Report_Id", reportId_},
                           {"Field_Id", fieldRef(sort.field)},
                           {"SortDirection", GetSortDirectionText(sort.sortDirection.toInt())}});
            insert(table, {{"Report_Id", reportId_}, {"SortField_Id", sortFieldId}});
        }
    };
    write(model_->tvGroupSortFields, "GroupSortFields");
    write(model_->tvRecordSortFields, "RecordSortFields");
}

void DatabaseWriter::fillSpecialVarFields() {
    logStep(QStringLiteral("Writing special var fields data"));
    for (const tvSpecialVarFieldDefinition& s : model_->specialVarFields) fillSpecialVarField(s);
}

// A special field met again (several field objects show it) is written once.
void DatabaseWriter::fillSpecialVarField(const tvSpecialVarFieldDefinition& s) {
    const std::optional<qint32> id = definitionId(s, "SpecialVarFields");
    if (!id) return;
    insert("SpecialVarFields", {{"Field_Id", *id},
                                {"Report_Id", reportId_},
                                {"Name", s.name},
                                {"SpecialVarType", GetSpecialVarTypeText(s.specialVarType)},
                                {"ValueType", GetValueTypeText(s.valueType)},
                                {"NumberOfBytes", s.numberOfBytes},
                                {"Kind", GetFieldKindText(s.kind)}});
}

void DatabaseWriter::fillAreas() {
    // Area ids start at 1 in model order and restart with each report. Sections are numbered from
    // 1 inside each area, so a section is named by both ids together.
    qint32 areaId = 0;
    for (const tvArea& area : model_->tvAreas) {
        ++areaId;
        logStep(QStringLiteral("\tWriting area ") + area.name);
        // groupConditionField and topOrBottomNSortField are resolved through fieldRef, which
        // registers them when nothing did before, so these columns hold a registry id or null.
        insert(
            "Areas",
            {{"Report_Id", reportId_},
             {"Area_Id", areaId},
             {"Name", area.name},
             {"CopiesToPrint", area.copiesToPrint},
             {"DetailHeight", area.detailHeight},
             {"DetailWidth", area.detailWidth},
             {"DiscardOtherGroups", flag(area.discardOtherGroups)},
             {"EnableHierarchicalGroupSorting", flag(area.enableHierarchicalGroupSorting)},
             {"GroupCondition", GetGroupConditionFullText(area.groupCondition)},
             {"GroupConditionField_Id", fieldRef(area.groupConditionField)},
             {"GroupIndent", area.groupIndent},
             {"GroupNumber", area.groupNumber},
             {"HideForDrillDown", flag(area.hideForDrillDown.toBool())},
             {"HorizontalGap", area.horizontalGap},
             {"KeepGroupTogether", flag(area.keepGroupTogether)},
             {"KeepTogether", flag(area.keepTogether)},
             {"Kind", GetAreaKindText(area.kind)},
             {"NewPageAfter", flag(area.newPageAfter)},
             {"NewPageBefore", flag(area.newPageBefore)},
             {"NumberOfTopOrBottomNGroups", area.numberOfTopOrBottomNGroups},
             {"PrintAtBottomOfPage", flag(area.printAtBottomOfPage)},
             {"RepeatGroupHeader", flag(area.repeatGroupHeader)},
             {"ResetPageNumberAfter", flag(area.resetPageNumberAfter)},
             {"SortDirection", GetSortDirectionText(area.sortDirection)},
             {"Suppress", flag(area.suppress)},
             {"TopOrBottomNGroupSortOrder", GetGroupSortOrderText(area.topOrBottomNGroupSortOrder)},
             {"TopOrBottomNSortField_ID", fieldRef(area.topOrBottomNSortField)}});
        fillSections(areaId, area.tvSections);
    }
}

void DatabaseWriter::fillSections(qint32 areaId, const tvSections& sections) {
    qint32 sectionId = 0;
    for (const tvSection& section : sections) {
        ++sectionId;
        // The friendly name is worked out from the whole model and both ids, so it depends on the
        // order in which areas and sections were loaded.
        const QString displayName = GetSectionDisplayName(*model_, areaId, sectionId);
        logStep(QStringLiteral("\t\tWriting Sections Data: ") + displayName);
        insert("Sections", {{"Report_Id", reportId_},
                            {"Area_Id", areaId},
                            {"Section_Id", sectionId},
                            {"Name", section.sectionName},
                            {"SectionFriendlyName", displayName},
                            {"SectionNumber", section.number},
                            {"BackColor", GetColorText(section.backColor)},
                            {"CssClass", section.cssClass},
                            {"Height", section.height},
                            {"Width", section.width},
                            {"MinimumHeight", section.minimumHeight},
                            {"KeepTogether", flag(section.keepTogether)},
                            {"NewPageAfter", flag(section.newPageAfter)},
                            {"NewPageBefore", flag(section.newPageBefore)},
                            {"PrintAtBottom", flag(section.printAtBottom)},
                            {"ResetPageNumAfter", flag(section.resetPageNumAfter)},
                            {"Suppress", flag(section.suppress)},
                            {"SuppressIfBlank", flag(section.suppressIfBlank)},
                            {"UnderlaySection", flag(section.underlaySection)}});
        // A section's formulas carry its area and section ids and a null object id; an object's
        // formulas carry the reverse.
        fillConditionalFormulas(section.ConditionalFormulas, areaId, sectionId, QVariant());
        fillReportObjects(areaId, sectionId, section.reportObjects);
    }
}

// The formulas of a section (its area and section ids) or of a report object (its object id);
// the owner columns that do not apply stay null.
void DatabaseWriter::fillConditionalFormulas(const tvConditionalFormulas& formulas,
                                             const QVariant& areaId, const QVariant& sectionId,
                                             const QVariant& reportObjectId) {
    for (const tvConditionalFormula& formula : formulas) {
        // Formula ids count up from 1 across all the sections and objects of a report, in the
        // order they are written.
        insert("ConditionalFormulas", {{"Report_Id", reportId_},
                                       {"ConditionalFormula_Id", nextId(formulaIdCounter_)},
                                       {"Area_Id", areaId},
                                       {"Section_Id", sectionId},
                                       {"ReportObject_Id", reportObjectId},
                                       {"Name", formula.conditionalFieldName},
                                       {"FormulaText", formula.conditionalFormulaText}});
    }
}

void DatabaseWriter::fillReportObjects(qint32 areaId, qint32 sectionId,
                                       const tvReportObjects& objects) {
    for (const tvIReportObject& object : objects) {
        // Object ids come from the field counter, interleaved with field ids in the order things
        // are met, so an object's id depends on how many fields were numbered before it.
        const qint32 objectId = nextFieldId();
        logStep(QStringLiteral("\t\t\tWriting Report Object: ") + object.objectName +
                QStringLiteral(". kind = ") + QString::number(object.kind));
        // Names longer than kObjectNameLength are cut by leftWholeCharacters here, while the row
        // of the object's own type stores the name as the model holds it.
        insert("ReportObjects",
               {{"Report_Id", reportId_},
                {"Area_Id", areaId},
                {"Section_Id", sectionId},
                {"ReportObject_Id", objectId},
                {"Kind", GetObjectKindText(object.kind)},
                {"Name", leftWholeCharacters(object.objectName, kObjectNameLength)}});
        fillReportObjectDetails(objectId, object);
    }
}

// The rows of the object's kind; an object of an unknown kind has its ReportObjects row only.
void DatabaseWriter::fillReportObjectDetails(qint32 objectId, const tvIReportObject& object) {
    // Kinds outside the range from field objects to OLAP grids have no detail tables, so such an
    // object keeps its ReportObjects row but gets no position row.
    if (object.kind < tvFieldObjectKind || object.kind > tvOLAPGridObjectKind) return;
    const QString kind = GetObjectKindText(object.kind);
    // Rows of the object's own type carry the report id, the object id and the kind text ahead of
    // their own columns, joined by withKeys.
    const auto ownRow = [&](const char* table, std::initializer_list<Column> columns) {
        insertRow(
            table,
            withKeys({{"Report_Id", reportId_}, {"ReportObject_Id", objectId}, {"Kind", kind}},
                     columns));
    };
    const auto formulas = [&](const tvConditionalFormulas& list) {
        fillConditionalFormulas(list, QVariant(), QVariant(), objectId);
    };
    // Every object of a kind within the range gets its position row before the casts below pick
    // the rows of its type.
    insert("ObjectPosition", {{"Report_Id", reportId_},
                              {"ReportObject_Id", objectId},
                              {"ObjectTop", object.position.top},
                              {"ObjectLeft", object.position.left},
                              {"Height", object.position.height},
                              {"Width", object.position.width}});
    // The first cast that succeeds picks the object's rows, so an object takes one branch at most;
    // an object that matches none keeps only its position and ReportObjects rows.
    if (const auto* text = dynamic_cast<const tvTextObject*>(&object)) {
        ownRow("TextObjects", {{"Name", text->objectName},
                               {"ObjectText", leftWholeCharacters(text->text, kObjectNameLength)}});
        formulas(text->ConditionalFormulas);
        fillBorderFormatting(objectId, text->borderFormatting);
        fillCommonFormatting(objectId, text->commonFormatting);
        // The fields embedded in a text are mapped by their place in the text, and each reference
        // may register the field on the way.
        fillFieldElementsMapping(objectId, text->fieldElements);
        fillFontFormatting(objectId, text->fontFormatting);
        fillParagraphFormatting(objectId, &text->paragraphFormatting);
        fillHyperlinkFormatting(objectId, text->hyperlinkFormatting);
    } else if (const auto* field = dynamic_cast<const tvFieldObject*>(&object)) {
        // A special field shown by a field object gets its SpecialVarFields row now if the
        // report's own list did not give it one, so the Field_Id of the FieldObjects row names a
        // definition that has a row.
        if (const auto* special = dynamic_cast<const tvSpecialVarFieldDefinition*>(field->field)) {
            fillSpecialVarField(*special);
        }
        ownRow("FieldObjects", {{"Field_Id", fieldRef(field->field)},
                                {"Name", field->objectName},
                                {"SuppressIfZero", flag(field->suppressIfZero)}});
        fillBorderFormatting(objectId, field->borderFormatting);
        fillCommonFormatting(objectId, field->commonFormatting);
        formulas(field->ConditionalFormulas);
        fillValueFormattings(objectId, *field);
        fillFontFormatting(objectId, field->fontFormatting);
        // A field object may have no paragraph formatting; fillParagraphFormatting then writes
        // nothing for a null pointer.
        fillParagraphFormatting(objectId, field->paragraphFormatting.get());
        fillHyperlinkFormatting(objectId, field->hyperlinkFormatting);
    } else if (const auto* line = dynamic_cast<const tvLineObject*>(&object)) {
        // The model never sets a line's end section.
        ownRow("LineObjects", {{"Name", line->name},
                               {"CssClass", line->cssClass},
                               {"EndSection_ID", -1},
                               {"ExtendToBottomOfSection", flag(line->extendToBottomOfSection)},
                               {"LineColor", GetColorText(line->lineColor)},
                               {"LineStyle", GetLineStyleText(line->lineStyle)},
                               {"LineThickness", line->lineThickness},
                               {"Suppress", flag(line->suppress)}});
    } else if (const auto* box = dynamic_cast<const tvBoxObject*>(&object)) {
        // Several of the box's numbers are variants or texts in the model; toInt turns an
        // unreadable one into 0.
        ownRow("BoxObjects", {{"CloseAtPageBreak", flag(box->closeAtPageBreak)},
                              {"CornerEllipseHeight", box->cornerEllipseHeight},
                              {"CornerEllipseWidth", box->cornerEllipseWidth.toInt()},
                              {"CssClass", box->cssClass},
                              {"ExtendToBottomOfSection", flag(box->extendToBottomOfSection)},
                              {"FillColor", GetColorText(box->fillColor)},
                              {"HasDropShadow", flag(box->hasDropShadow)},
                              {"LineColor", GetColorText(box->lineColor)},
                              {"LineStyle", GetLineStyleText(box->lineStyle.toInt())},
                              {"LineThickness", box->lineThickness.toInt()},
                              {"Name", box->name},
                              {"Suppress", flag(box->suppress)}});
    } else if (const auto* blob = dynamic_cast<const tvBlobObject*>(&object)) {
        // The scalings are numbers kept as text: numberText stores whole ones as integers and the
        // others as doubles.
        ownRow("BlobObjects", {{"Name", blob->objectName},
                               {"BottomCropping", blob->bottomCropping.toInt()},
                               {"LeftCropping", blob->leftCropping.toInt()},
                               {"TopCropping", blob->topCropping.toInt()},
                               {"RightCropping", blob->rightCropping.toInt()},
                               {"XScaling", numberText(blob->xScaling)},
                               {"YScaling", numberText(blob->yScaling)},
                               {"DatabaseField_Id", fieldRef(blob->field)}});
        fillBorderFormatting(objectId, blob->borderFormatting);
        fillCommonFormatting(objectId, blob->commonFormatting);
        fillHyperlinkFormatting(objectId, blob->hyperlinkFormatting);
        formulas(blob->ConditionalFormulas);
    } else if (const auto* ole = dynamic_cast<const tvOleObject*>(&object)) {
        ownRow("OleObjects", {{"Name", ole->objectName}, {"OleSource", ole->oleSource}});
        fillBorderFormatting(objectId, ole->borderFormatting);
        fillCommonFormatting(objectId, ole->commonFormatting);
        formulas(ole->ConditionalFormulas);
        fillHyperlinkFormatting(objectId, ole->hyperlinkFormatting);
        fillPictureFormatting(objectId, ole->pictureFormatting);
    } else if (const auto* map = dynamic_cast<const tvMapObject*>(&object)) {
        ownRow("MapObjects", {{"Name", map->objectName}});
        fillBorderFormatting(objectId, map->borderFormatting);
        fillCommonFormatting(objectId, map->commonFormatting);
        fillHyperlinkFormatting(objectId, map->hyperlinkFormatting);
        formulas(map->ConditionalFormulas);
    } else if (const auto* olap = dynamic_cast<const tvOLAPGridObject*>(&object)) {
        ownRow("OlapGridObjects", {{"Name", olap->objectName}});
        fillBorderFormatting(objectId, olap->borderFormatting);
        fillCommonFormatting(objectId, olap->commonFormatting);
        formulas(olap->ConditionalFormulas);
    } else if (const auto* chart = dynamic_cast<const tvGraphObject*>(&object)) {
        // The chart's fonts and its own row come first. Its summaries are then written as
        // definitions of their own, and only after that mapped to the chart, so each mapping names
        // a registered field.
        fillGraphObject(objectId, *chart);
        fillBorderFormatting(objectId, chart->borderFormatting);
        fillCommonFormatting(objectId, chart->commonFormatting);
        formulas(chart->ConditionalFormulas);
        fillSummaryFields(chart->summaryFields);
        fillHyperlinkFormatting(objectId, chart->hyperlinkFormatting);
        // One set serves the summaries and the condition fields together, so a field that is in
        // both lists is mapped once.
        QSet<qint32> mapped;
        for (const tvSummaryFieldDefinition& summary : chart->summaryFields) {
            fillObjectFieldMapping(objectId, summary, mapped);
        }
        for (const tvIFieldDefinition& field : chart->ConditionFields) {
            fillObjectFieldMapping(objectId, field, mapped);
        }
    } else if (const auto* crossTab = dynamic_cast<const tvCrossTabObject*>(&object)) {
        ownRow(
            "CrossTabObjects",
            {{"Name", crossTab->objectName},
             {"ColumnGrandTotalColor", GetColorText(crossTab->columnGrandTotalColor)},
             {"EnableKeepColumnsTogether", flag(crossTab->enableKeepColumnsTogether)},
             {"EnableRepeatRowLabels", flag(crossTab->enableRepeatRowLabels)},
             {"EnableShowCellMargins", flag(crossTab->enableShowCellMargins)},
             {"EnableShowGrid", flag(crossTab->enableShowGrid)},
             {"EnableSuppressColumnGrandTotals", flag(crossTab->enableSuppressColumnGrandTotals)},
             {"enableSuppressEmptyCols", flag(crossTab->enableSuppressEmptyCols)},
             {"EnableSuppressEmptyRows", flag(crossTab->enableSuppressEmptyRows)},
             {"EnableSuppressRowGrandTotals", flag(crossTab->enableSuppressRowGrandTotals)},
             {"RowGrandTotalColor", GetColorText(crossTab->rowGrandTotalColor)}});
        // Column and row groups are numbered separately, each from 1, and told apart by the Type
        // text.
        fillCrossTabGroups(objectId, QStringLiteral("Column"), crossTab->columnGroups);
        fillCrossTabGroups(objectId, QStringLiteral("Row"), crossTab->rowGroups);
        fillBorderFormatting(objectId, crossTab->borderFormatting);
        fillHyperlinkFormatting(objectId, crossTab->hyperlinkFormatting);
        formulas(crossTab->ConditionalFormulas);
        fillSummaryFields(crossTab->summaryFields);
        QSet<qint32> mapped;
        for (const tvSummaryFieldDefinition& summary : crossTab->summaryFields) {
            fillObjectFieldMapping(objectId, summary, mapped);
        }
    } else if (const auto* subreport = dynamic_cast<const tvSubReportObject*>(&object)) {
        // A subreport object writes or reuses its subreport's whole report first, because its link
        // row needs that report's id.
        fillSubreportObject(objectId, *subreport);
    }
}

// The fields of a text in their order. The table keeps one row per field of a text, so a
// field shown again keeps the place where it first appears.
void DatabaseWriter::fillFieldElementsMapping(qint32 objectId,
                                              const tvCollection<tvFieldElement>& elements) {
    QList<QVariant> mapped;
    qint32 sequence = 0;
    for (const tvFieldElement& element : elements) {
        // The sequence counts every element, skipped ones included, so each position matches its
        // place in the text. Example: elements A, B, A, none, C give rows for A at 1, B at 2 and C
        // at 5.
        ++sequence;
        const QVariant fieldId = fieldRef(element.fieldDefinition);
        if (fieldId.isNull() || mapped.contains(fieldId)) continue;
        mapped << fieldId;
        insert("FieldElementsMapping", {{"Report_Id", reportId_},
                                        {"ReportObject_Id", objectId},
                                        {"FieldElement_Id", fieldId},
                                        {"FieldElementSeq", sequence}});
    }
}

// The subreport becomes a report of its own under its main report's revision, stored under its main
// report's file name and its own name, so that subreports of one name in different reports never
// replace each other.
void DatabaseWriter::fillSubreportObject(qint32 objectId, const tvSubReportObject& object) {
    // The subreport's report id comes first; the link row and the formatting rows below are the
    // main report's own.
    const qint32 subreportId = storedSubreport(object);
    insert("SubreportObjects", {{"Report_Id", reportId_},
                                {"ReportObject_Id", objectId},
                                {"SubReport_Report_Id", subreportId},
                                {"Name", object.objectName},
                                {"Kind", GetObjectKindText(object.kind)}});
    fillBorderFormatting(objectId, object.borderFormatting);
    fillCommonFormatting(objectId, object.commonFormatting);
    fillConditionalFormulas(object.ConditionalFormulas, QVariant(), QVariant(), objectId);
    insert("SubreportFormatting",
           {{"Report_Id", reportId_},
            {"ReportObject_Id", objectId},
            {"SubreportName", object.subreportFormatting.subreportName},
            {"EnableOnDemand", flag(object.subreportFormatting.enableOnDemand)}});
}

// The report id of the subreport that `object` shows. A subreport that another object showed
// already is stored once: writing it again would delete the copy that the first object names.
// Two objects may name one subreport and hold different designs, though: each design is stored,
// the second under its name numbered as registry names are, and each object names its own.
qint32 DatabaseWriter::storedSubreport(const tvSubReportObject& object) {
    // The subreport inherits the main report's revision number, so deleteReportData finds it under
    // that revision by its link, and later runs store it again under the same pair.
    const tvReport& subreport = *object.report;
    tvReportStatistics statistics;
    statistics.revisionNumber = statistics_->revisionNumber;
    // The name is the main report's stored path, then "|", then the subreport's own file name, as
    // in /r/sales.rpt|Totals; writeRows cuts it to the column like any other path.
    const QString name = storedPath_ + kSubreportSeparator + subreport.reportFileName;
    if (digest_) {
        // A writer that stores nothing sums up the subreports with the report that shows them.
        DatabaseWriter(*this, *digest_).writeRows(subreport, name, statistics);
        // This id is never summed, because SubReport_Report_Id is left out of every digest.
        return 0;
    }
    QString storedName = name;
    QByteArray digest;  // of this design, made when another of its name is met
    // Walks the names the subreport could be stored under: the plain one, then "(2)", "(3)" and so
    // on. Example: a second object names Totals with another design; Totals is taken and the
    // digests differ, so Totals (2) is tried, found free, and the design is stored there. A third
    // object with the first design gets Totals' id at the first step.
    for (int n = 2;; ++n) {
        const auto stored = subreportIds_->find(storedName);
        if (stored == subreportIds_->end()) break;
        // The very same design object was stored already, so its id is answered without making a
        // digest.
        if (stored->design == &subreport) return stored->id;
        // Digests are made only when a name clashes with another design, and each is kept on its
        // map entry, so it is computed once. Both are summed under the plain name, not the
        // numbered one, so only the designs' rows can make them differ.
        if (stored->digest.isEmpty())
            stored->digest = rowsDigest(*stored->design, name, statistics);
        if (digest.isEmpty()) digest = rowsDigest(subreport, name, statistics);
        if (stored->digest == digest) return stored->id;
        storedName = name + QStringLiteral(" (%1)").arg(n);
    }
    logStep(QStringLiteral("Generating DB for report: ") +
            object.subreportFormatting.subreportName);
    // The subreport goes on its main report's connection, made ready already; its block of the
    // run log reads as every report's does.
    logStep(QStringLiteral("Initialized the DB"));
    // The new writer shares the map, so subreports nested inside this one are found and reused
    // across the whole main report.
    DatabaseWriter writer(*this, *subreportIds_);
    writer.writeRows(subreport, storedName, statistics);
    // Entered after the writing, with an empty digest that the loop above fills only if another
    // design of this name turns up.
    subreportIds_->insert(storedName, {writer.reportId_, &subreport, QByteArray()});
    return writer.reportId_;
}

QByteArray DatabaseWriter::rowsDigest(const tvReport& subreport, const QString& storedName,
                                      const tvReportStatistics& statistics) const {
    // Runs the subreport's whole writeRows on a digest writer made from this one and answers the
    // raw 32 bytes of the SHA-256; nothing reaches the database or the run log.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    DatabaseWriter(*this, digest).writeRows(subreport, storedName, statistics);
    return digest.result();
}

// The formatting bags of a report object, one row each, keyed by the object.
void DatabaseWriter::fillCommonFormatting(qint32 objectId, const tvCommonFormatting& bag) {
    // Several of these switches are texts in the model and go through flagText, while
    // SuppressEmbedded and SuppressIfDuplicated are booleans and go through flag.
    insert("CommonFormatting", {{"Report_Id", reportId_},
                                {"ReportObject_Id", objectId},
                                {"CanGrow", flagText(bag.canGrow)},
                                {"CloseBorderonPageBreak", flagText(bag.closeBorderonPageBreak)},
                                {"CssClass", bag.cssClass},
                                {"HorizontalAlignment", bag.horizontalAlignment},
                                {"KeepTogether", flagText(bag.keepTogether)},
                                {"MaxLines", bag.maxLines},
                                {"Suppress", flagText(bag.suppress)},
                                {"SuppressEmbedded", flag(bag.suppressEmbedded)},
                                {"SuppressIfDuplicated", flag(bag.suppressIfDuplicated)},
                                {"TextRotationAngle", bag.textRotationAngle},
                                {"ToolTip", bag.toolTip}});
}

void DatabaseWriter::fillBorderFormatting(qint32 objectId, const tvBorderFormatting& bag) {
    // The line styles are codes in variants turned into their texts; UseBGColor is stored as the
    // model holds it, without flag.
    insert("BorderFormatting", {{"Report_Id", reportId_},
                                {"ReportObject_Id", objectId},
                                {"BackgroundColor", GetColorText(bag.backgroundColor)},
                                {"BorderColor", GetColorText(bag.borderColor)},
                                {"BottomStyle", GetLineStyleText(bag.bottomStyle.toInt())},
                                {"DropShadow", flagText(bag.dropshadow)},
                                {"LeftStyle", GetLineStyleText(bag.leftStyle.toInt())},
                                {"RightStyle", GetLineStyleText(bag.rightStyle.toInt())},
                                {"TightHorizontal", flagText(bag.tightHorizontal)},
                                {"TopStyle", GetLineStyleText(bag.topStyle.toInt())},
                                {"UseBGColor", bag.useBGColor}});
}

// Only a link that leads somewhere is stored.
void DatabaseWriter::fillHyperlinkFormatting(qint32 objectId, const tvHyperlinkFormatting& bag) {
    // A link type set without any text is dropped together with the rest of the bag.
    if (bag.hyperlinkText.isEmpty()) return;
    insert("HyperlinkFormatting", {{"Report_Id", reportId_},
                                   {"ReportObject_Id", objectId},
                                   {"HyperlinkText", bag.hyperlinkText},
                                   {"HyperlinkType", GetHyperlinkTypeText(bag.hyperlinkType)}});
}

void DatabaseWriter::fillParagraphFormatting(qint32 objectId, const tvParagraphFormatting* bag) {
    // A null pointer means the object has no paragraph formatting, and then no row is written.
    if (!bag) return;
    insert("ParagraphFormatting",
           {{"Report_Id", reportId_},
            {"ReportObject_Id", objectId},
            {"FirstLineIndent", bag->firstLineIndent},
            {"LeftIndent", bag->leftIndent},
            {"LineSpacing", bag->lineSpacing},
            {"LineSpacingType", GetLineSpacingTypeText(bag->lineSpacingType)},
            {"RightIndent", bag->rightIndent},
            {"TextFormat", bag->textFormat}});
}

qint32 DatabaseWriter::fillFont(const tvFont& font) {
    // Every call writes a new font row under the next font id, so two identical fonts are stored
    // once for each use.
    const qint32 fontId = nextId(fontIdCounter_);
    insert("Font", {{"Report_Id", reportId_},
                    {"Font_Id", fontId},
                    {"Bold", flag(font.bold)},
                    {"Charset", font.charset},
                    {"Italic", flag(font.italic)},
                    {"FontName", font.name},
                    {"FontSize", font.size},
                    {"Strikethrough", flag(font.strikethrough)},
                    {"Underline", flag(font.underline)},
                    {"Weight", font.weight}});
    return fontId;
}

void DatabaseWriter::fillFontFormatting(qint32 objectId, const tvFontFormatting& bag) {
    // The font row goes first, because the formatting row names the font by its id.
    const qint32 fontId = fillFont(bag.font);
    insert("FontFormatting", {{"Report_Id", reportId_},
                              {"ReportObject_Id", objectId},
                              {"CharacterSpacing", bag.characterSpacing},
                              {"Color", GetColorText(bag.color.toInt())},
                              {"Font_Id", fontId}});
}

void DatabaseWriter::fillPictureFormatting(qint32 objectId, const tvPictureFormatting& bag) {
    insert("PictureFormatting", {{"Report_Id", reportId_},
                                 {"ReportObject_Id", objectId},
                                 {"BottomCropping", bag.bottomCropping},
                                 {"TopCropping", bag.topCropping},
                                 {"LeftCropping", bag.leftCropping},
                                 {"RightCropping", bag.rightCropping},
                                 {"ScaledHeight", bag.scaledHeight},
                                 {"ScaledWidth", bag.scaledWidth},
                                 {"XScaling", bag.xScaling},
                                 {"YScaling", bag.yScaling}});
}

// The value formattings of a field object: only those its value type uses exist.
void DatabaseWriter::fillValueFormattings(qint32 objectId, const tvFieldObject& field) {
    // Each formatting that the field object holds gets one row keyed by report and object, keys
    // first. An absent formatting gives no row, so a number field without date formatting has no
    // DateFormatting row.
    const auto row = [&](const char* table, std::initializer_list<Column> columns) {
        insertRow(table,
                  withKeys({{"Report_Id", reportId_}, {"ReportObject_Id", objectId}}, columns));
    };
    if (const auto* b = field.booleanFormatting.get()) {
        row("BooleanFormatting",
            {{"BooleanOutputType", GetBooleanOutputText(b->booleanOutputType)}});
    }
    if (const auto* c = field.currencyFormatting.get()) {
        row("CurrencyFormatting", {{"PositionType", GetCurrencyPositionText(c->positionType)},
                                   {"Symbol", c->symbol},
                                   {"SymbolType", GetCurrencySymbolTypeText(c->symbolType)},
                                   {"UseOneSymbolPerPage", flag(c->useOneSymbolPerPage)}});
    }
    if (const auto* d = field.dateFormatting.get()) {
        row("DateFormatting",
            {{"CalendarType", GetCalendarTypeText(d->calendarType)},
             {"DayType", GetDayFormatText(d->dayType)},
             {"EraType", GetEraTypeText(d->eraType)},
             {"FirstSeparator", d->firstSeparator},
             {"LeadingDayPosition", GetDayOfWeekPositionText(d->leadingDayPosition)},
             {"LeadingDaySeparator", d->leadingDaySeparator},
             {"LeadingDayType", GetDayOfWeekTypeText(d->leadingDayType)},
             {"MonthType", GetMonthFormatText(d->monthType)},
             {"DateOrder", GetDateOrderText(d->order)},
             {"PrefixSeparator", d->prefixSeparator},
             {"SecondSeparator", d->secondSeparator},
             {"SuffixSeparator", d->suffixSeparator},
             {"YearType", GetYearFormatText(d->yearType)}});
    }
    if (const auto* dt = field.dateTimeFormatting.get()) {
        row("DateTimeFormatting",
            {{"DateWindowsDefaultType", GetWindowsDateDefaultText(dt->dateWindowsDefaultType)}});
    }
    if (const auto* n = field.numberFormatting.get()) {
        row("NumberFormatting", {{"DecimalPlaces", n->decimalPlaces},
                                 {"DecimalSymbol", n->decimalSymbol},
                                 {"DisplayReverseSign", flag(n->displayReverseSign)},
                                 {"NegativeType", GetNegativeFormatText(n->negativeType)},
                                 {"RoundingType", GetRoundingText(n->roundingType)},
                                 {"ThousandsSeparators", flag(n->thousandsSeparators)},
                                 {"ThousandSymbol", n->thousandSymbol},
                                 {"ZeroValueString", n->zeroValueString}});
    }
    if (const auto* t = field.timeFormatting.get()) {
        row("TimeFormatting", {{"AmPmPosition", GetAmPmPositionText(t->amPmPosition)},
                               {"AmString", t->amString},
                               {"HourMinuteSeparator", t->hourMinuteSeparator},
                               {"HourType", GetHourFormatText(t->hourType)},
                               {"MinuteSecondSeparator", t->minuteSecondSeparator},
                               {"MinuteType", GetMinuteFormatText(t->minuteType)},
                               {"PmString", t->pmString},
                               {"SecondType", GetSecondFormatText(t->secondType)},
                               {"TimeBase", GetTimeBaseText(t->timeBase)},
                               {"UseLeadingZero", flag(t->useLeadingZero)},
                               {"UseSystemDefaults", flag(t->useSystemDefaults)}});
    }
}

void DatabaseWriter::fillCrossTabGroups(qint32 objectId, const QString& type,
                                        const tvCrossTabGroups& groups) {
    // Group ids restart at 1 with each call, so within one object a column group and a row group
    // may share an id, and only Type keeps them apart.
    qint32 groupId = 0;
    for (const tvCrossTabGroup& group : groups) {
        insert("CrossTabGroups", {{"Report_Id", reportId_},
                                  {"ReportObject_Id", objectId},
                                  {"Group_Id", ++groupId},
                                  {"Field_Id", fieldRef(group.field)},
                                  {"Type", type},
                                  {"BackgroundColor", GetColorText(group.backgroundColor)},
                                  {"Condition", GetGroupConditionFullText(group.condition)},
                                  {"EnableSuppressLabel", flag(group.enableSuppressLabel)},
                                  {"EnableSuppressSubtotal", flag(group.enableSuppressSubtotal)},
                                  {"Kind", GetObjectKindText(group.kind)},
                                  {"SortDirection", GetSortDirectionText(group.sortDirection)}});
    }
}

// One row per field that the object uses; a field used twice is one row.
void DatabaseWriter::fillObjectFieldMapping(qint32 objectId, const tvIFieldDefinition& field,
                                            QSet<qint32>& mapped) {
    // A definition is mapped under its registry id and registered first when needed. A null id is
    // skipped, and `mapped` is shared by the caller across the lists of one object.
    const QVariant fieldId = fieldRef(&field);
    if (fieldId.isNull() || mapped.contains(fieldId.toInt())) return;
    mapped.insert(fieldId.toInt());
    insert("ObjectFieldMapping",
           {{"Report_Id", reportId_}, {"ReportObject_Id", objectId}, {"Field_Id", fieldId}});
}

// The chart's twelve fonts come first, so that its row can name them.
void DatabaseWriter::fillGraphObject(qint32 objectId, const tvGraphObject& g) {
    // The fonts take font ids in this fixed order, before the chart row, which refers to each of
    // them by its id.
    const qint32 data2Label = fillFont(g.Data2LabelFont);
    const qint32 data2Title = fillFont(g.Data2TitleFont);
    const qint32 dataLabel = fillFont(g.dataLabelFont);
    const qint32 dataTitle = fillFont(g.dataTitleFont);
    const qint32 footNote = fillFont(g.footNoteFont);
    const qint32 groupLabel = fillFont(g.groupLabelFont);
    const qint32 groupTitle = fillFont(g.groupTitleFont);
    const qint32 legend = fillFont(g.legendFont);
    const qint32 seriesLabel = fillFont(g.seriesLabelFont);
    const qint32 seriesTitle = fillFont(g.seriesTitleFont);
    const qint32 subTitle = fillFont(g.subTitleFont);
    const qint32 title = fillFont(g.titleFont);
    insert("GraphObjects",
           {{"Report_Id", reportId_},
            {"ReportObject_Id", objectId},
            {"Name", g.objectName},
            {"AutoRangeData2Axis", flag(g.autoRangeData2Axis)},
            {"AutoRangeDataAxis", flag(g.autoRangeDataAxis)},
            {"AutoRangeSeriesAxis", flag(g.autoRangeSeriesAxis)},
            {"BarSize", GetBarSizeText(g.barSize)},
            {"CrossTabObject_Id", -1},
            {"Data2AxisDivisionMethod", GetDivisionMethodText(g.data2AxisDivisionMethod)},
            {"Data2AxisDivisionNumber", g.data2AxisDivisionNumber},
            {"Data2AxisGridline", GetGridlineText(g.data2AxisGridline)},
            {"Data2AxisNumberFormat", GetNumberFormatText(g.data2AxisNumberFormat)},
            {"Data2LabelFont_Id", data2Label},
            {"Data2Title", g.Data2Title},
            {"Data2TitleFont_Id", data2Title},
            {"DataAxisDivisionMethod", GetDivisionMethodText(g.dataAxisDivisionMethod)},
            {"DataAxisDivisionNumber", g.dataAxisDivisionNumber},
            {"DataAxisGridline", GetGridlineText(g.dataAxisGridline)},
            {"DataAxisNumberFormat", GetNumberFormatText(g.dataAxisNumberFormat)},
            {"DataLabelFont_Id", dataLabel},
            {"DataPoint", GetDataPointText(g.dataPoint)},
            {"DataTitle", g.DataTitle},
            {"DataTitleFont_Id", dataTitle},
            {"DataType", GetGraphDataTypeText(g.dataType)},
            {"DataValueNumberFormat", GetNumberFormatText(g.dataValueNumberFormat)},
            {"EnableAutoScaleData2Axis", flag(g.enableAutoScaleData2Axis)},
            {"EnableAutoScaleDataAxis", flag(g.enableAutoScaleDataAxis)},
            {"EnableAutoScaleSeriesAxis", flag(g.enableAutoScaleSeriesAxis)},
            {"EnableForEachRecord", flag(g.enableForEachRecord)},
            {"EnableShowLegend", flag(g.enableShowLegend)},
            {"EnableSummarizeValues", flag(g.enableSummarizeValues)},
            {"FootNote", g.footNote},
            {"FootnoteFont_Id", footNote},
            {"GraphColor", GetGraphColorText(static_cast<qint16>(g.graphColor))},
            {"GraphDirection", GetGraphDirectionText(g.graphDirection)},
            {"GraphType", GetGraphTypeText(g.graphType)},
            {"GroupAxisGridline", GetGridlineText(g.groupAxisGridline)},
            {"GroupLabelFont_Id", groupLabel},
            {"GroupsTitle", g.groupsTitle},
            {"GroupTitleFont_Id", groupTitle},
            {"IsData2TitleByDefault", flag(g.IsData2TitleByDefault)},
            {"IsDataTitleByDefault", flag(g.IsDataTitleByDefault)},
            {"IsFootnoteByDefault", flag(g.isFootnoteByDefault)},
            {"IsGroupsTitleByDefault", flag(g.isGroupsTitleByDefault)},
            {"IsSeriesTitleByDefault", flag(g.isSeriesTitleByDefault)},
            {"IsSubTitleByDefault", flag(g.isSubTitleByDefault)},
            {"IsTitleByDefault", flag(g.isTitleByDefault)},
            {"IsXAxisTitleByDefault", flag(g.isXAxisTitleByDefault)},
            {"IsYAxisTitleByDefault", flag(g.isYAxisTitleByDefault)},
            {"IsZAxisTitleByDefault", flag(g.isZAxisTitleByDefault)},
            {"Kind", GetObjectKindText(g.kind)},
            {"LegendFont_Id", legend},
            {"LegendLayout", GetPieLegendLayoutText(g.legendLayout)},
            {"LegendPosition", GetLegendPositionText(g.legendPosition)},
            {"MarkerShape", GetMarkerShapeText(g.markerShape)},
            {"MarkerSize", GetMarkerSizeText(g.markerSize)},
            {"MaxData2AxisValue", g.maxData2AxisValue},
            {"MaxDataAxisValue", g.maxDataAxisValue},
            {"MaxSeriesAxisValue", g.maxSeriesAxisValue},
            {"MinData2AxisValue", g.minData2AxisValue},
            {"MinDataAxisValue", g.minDataAxisValue},
            {"MinsSeriesAxisValue", g.minsSeriesAxisValue},
            {"PieSize", GetPieSizeText(g.pieSize)},
            {"SeriesAxisDivisionMethod", GetDivisionMethodText(g.seriesAxisDivisionMethod)},
            {"SeriesAxisDivisionNumber", g.seriesAxisDivisionNumber},
            {"SeriesAxisGridline", GetGridlineText(g.seriesAxisGridline)},
            {"SeriesAxisNumberFormat", GetNumberFormatText(g.seriesAxisNumberFormat)},
            {"SeriesLabelFont_Id", seriesLabel},
            {"SeriesTitle", g.seriesTitle},
            {"SeriesTitleFont_Id", seriesTitle},
            {"SliceDetachment", GetSliceDetachText(g.sliceDetachment)},
            {"SubTitle", g.subTitle},
            {"SubTitleFont_Id", subTitle},
            {"Title", g.title},
            {"TitleFont_Id", title},
            {"ViewingAngle", GetViewingAngleText(g.viewingAngle)},
            {"XAxisTitle", g.xAxisTitle},
            {"Y2AxisTitle", g.y2AxisTitle},
            {"YAxisTitle", g.yAxisTitle},
            {"ZAxisTitle", g.zAxisTitle}});
}

}  // namespace tav::database
