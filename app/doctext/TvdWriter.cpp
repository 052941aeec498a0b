/*
 * Writes one report and each of its subreports as a text file of CR LF lines, in the ".tvd" file
 * named after the report. init opens the output and a detail writer that sends its lines back
 * through WriteDetails; writeReport then writes the header, the optional summary and export
 * blocks, and one body per report. Each body part runs inside step, which records a failed part,
 * tells the reporter about it and moves on, while an output failure or running out of memory ends
 * the whole file. A file is committed only when every body has been written; otherwise cleanUp
 * drops it.
 */
#include "TvdWriter.h"

#include <QFileInfo>
#include <QLocale>
#include <QVersionNumber>
#include <algorithm>
#include <new>
#include <stdexcept>

#include "CodeTexts.h"
#include "DetailError.h"
#include "DetailPieces.h"
#include "ExtractOptions.h"
#include "FieldDetails.h"
#include "ReportBodyBlocks.h"
#include "SharedBlocks.h"
#include "Version.h"
#include "tvArea.h"
#include "tvDatabase.h"
#include "tvDatabaseFieldDefinition.h"
#include "tvDatabaseTable.h"
#include "tvFieldDefinitions.h"
#include "tvReport.h"
#include "tvReportAlert.h"
#include "tvSection.h"
#include "tvSortField.h"
#include "tvTableLink.h"

namespace tav::doctext {

using namespace core;

namespace {

// The file could not take what was written: no step of a body can go on after it.
class OutputFailure : public std::runtime_error {
public:
    // step and passOver pass this on instead of recording it, because no later line could reach
    // the file either.
    explicit OutputFailure(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

// A report-level block that could not document a value of the model: the file stops there.
class BlockFailure : public std::runtime_error {
public:
    // Caught by writeReport as a std::exception, so the summary or export block's reason ends the
    // whole file.
    explicit BlockFailure(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

// A file that is not there to be written or documented.
class FileFailure : public std::runtime_error {
public:
    // Raised by writeLine when no file is open and by writeHeader when the report file is not
    // there.
    explicit FileFailure(const char* reason) : std::runtime_error(reason) {}
};

const QString kTab = QStringLiteral("\t");
const QString kSeparator = QStringLiteral(", ");

// The default output opener, used when the constructor is given none.
std::unique_ptr<rt::SaveFile> openSaveFile(const QString& path) {
    return std::make_unique<rt::SaveFile>(path);
}

// The items of a model collection, each turned into text by `text`.
template <class Collection, class Text>
QStringList texts(const Collection& items, Text text) {
    QStringList list;
    for (const auto& item : items) list << text(item);
    return list;
}

// "Orders.IDOrders.Region": the table's name and each field's column, run together. A piece
// that cannot be read is left out.
QString linkSide(const tvDatabaseTable* table, const tvDatabaseFieldDefinitionRefs& fields) {
    // A table that cannot be read adds nothing for any of its fields, so that side of the link may
    // be empty.
    QString side;
    for (const tvDatabaseFieldDefinition& field : fields) {
        if (table) side += table->name + u'.' + field.databaseFieldName;
    }
    return side;
}

}  // namespace

// An empty opener falls back to openSaveFile, so openOutput_ can always be called.
TvdWriter::TvdWriter(const ExtractOptions& options, RunReporter& reporter, OutputOpener openOutput)
    : options_(options),
      reporter_(reporter),
      openOutput_(openOutput ? std::move(openOutput) : OutputOpener(openSaveFile)) {}

TvdWriter::~TvdWriter() = default;

bool TvdWriter::init(const QString& fileName, const QString& outputFolder,
                     const QString& reportPath, QString* error) {
    // Drops any file left by an earlier report before a new name is worked out.
    cleanUp();
    // The last four characters are taken as the extension and cut off, so a shorter name has
    // nothing left to name the output with.
    if (fileName.size() < 4) {
        if (error) *error = QStringLiteral("the report file name %1 is too short").arg(fileName);
        return false;
    }
    // "Sales.rpt" in the folder "out/" gives "out/Sales.tvd"; the folder is joined as it stands,
    // so it must end in a separator.
    path_ = outputFolder + fileName.left(fileName.size() - 4) + QStringLiteral(".tvd");
    reportPath_ = reportPath;
    file_ = openOutput_(path_);
    // The opener may give no file at all, and that case has no errorString to report, hence the
    // fixed text.
    if (!file_ || !file_->open(QIODevice::WriteOnly)) {
        if (error) {
            *error = path_ + QStringLiteral(": ") +
                     (file_ ? file_->errorString() : QStringLiteral("cannot be opened"));
        }
        file_.reset();
        return false;
    }
    // The detail writer sends its lines back through this object's WriteDetails, so they go
    // through writeLine like every other line.
    detailWriter_ = std::make_unique<ObjectDetailWriter>();
    detailWriter_->init(*this);
    return true;
}

bool TvdWriter::writeReport(const tvReport& report, const QString& fileName, QString* error) {
    QString reason;
    try {
        const ExtractOptions& settings = options_;
        QString why;  // of a block that stops the file
        // The header throws FileFailure when the report file is missing, which ends the file
        // before any block is written.
        writeHeader(fileName);
        if (settings.ShowRptSummary) {
            caption(QStringLiteral("Report Summary Information"), 1, LineRole::Title);
            if (!WriteSummaryInformation(report, *this, &why)) throw BlockFailure(why);
        }
        if (settings.ShowExport) {
            caption(QStringLiteral("Report Export Information"), 1, LineRole::Title);
            if (!WriteExportInformation(report, *this, &why)) throw BlockFailure(why);
        }
        // Set only here, after the header and report-level blocks, so the messages of step name
        // the report from then on.
        fileName_ = fileName;
        // Runs through subreports.Count() + 1 bodies: index 0 is passed to GetReportOrSubreport
        // for the main body and needs no caption, while each later index gets a "Subreport:"
        // caption first.
        for (qsizetype i = 0; i <= report.subReports.Count(); ++i) {
            const tvReport& body = *valueOf(GetReportOrSubreport(report, i));
            if (i > 0) caption(QStringLiteral("Subreport: ") + body.reportTitle, 1);
            // step reads these two fields to say which subreport a failed part belongs to.
            inSubreport_ = i > 0;
            subreportTitle_ = body.reportTitle;
            writeBody(body);
        }
        // Nothing reaches the final file unless every body was written and the commit itself
        // succeeds.
        if (!file_->commit()) throw OutputFailure(file_->errorString());
        file_.reset();
        return true;
    } catch (const std::bad_alloc&) {
        // Memory that runs out ends the report, not a part of it: the caller names it.
        cleanUp();
        throw;
    } catch (const rt::Error& e) {
        // Any failure other than running out of memory ends up here and is reported with the
        // output path in front, and the uncommitted file is dropped below.
        reason = path_ + QStringLiteral(": ") + e.description();
    } catch (const std::exception& e) {
        reason = path_ + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
    if (error) *error = reason;
    cleanUp();
    return false;
}

void TvdWriter::cleanUp() {
    // A file that was not committed is thrown away, and the old one stays.
    file_.reset();
    detailWriter_.reset();
}

void TvdWriter::WriteDetails(LineRole, LineKind kind, const QString& text, const QString& value,
                             qint32 level) {
    // The role is not used here; only the kind, the texts and the level decide the line.
    writeLine(detailLine(kind, text, value, level));
}

void TvdWriter::writeLine(const QString& line) {
    // A line written after cleanUp, or before a successful init, has no file to go to.
    if (!file_) throw FileFailure("Bad file name or number");
    // A value written unchanged may hold line breaks of its own (a formula's, the SQL text's):
    // they end in CR LF like every other line of the file. Most lines hold none and are encoded
    // as they stand, with no copy of the text.
    QByteArray bytes;
    if (line.contains(u'\n')) {
        // "a\r\nb\nc" first becomes "a\nb\nc" and then "a\r\nb\r\nc"; collapsing first keeps an
        // existing CR LF from turning into CR CR LF.
        QString text = line;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\n', QStringLiteral("\r\n"));
        bytes = text.toUtf8();
    } else {
        bytes = line.toUtf8();
    }
    bytes.append("\r\n", 2);
    // A short write counts as a failure of the file, so it ends the report rather than one part of
    // it.
    if (file_->write(bytes) != bytes.size()) throw OutputFailure(file_->errorString());
}

void TvdWriter::writeHeader(const QString& fileName) {
    const QFileInfo report(reportPath_);
    // The header needs the report file's modified time, so a missing file stops the output before
    // any line is written.
    if (!report.exists()) throw FileFailure("File not found");
    writeLine(QStringLiteral("Report File: ") + fileName);
    // The C locale gives English month abbreviations whatever the system locale is: day, month
    // name and four-digit year, "at", then 24-hour time.
    writeLine(QStringLiteral("Report File DateTime: ") +
              QLocale::c().toString(report.lastModified(), u"dd-MMM-yyyy 'at' HH:mm:ss"));
    writeLine(QString());
    writeLine(QStringLiteral("Tavrin, Version ") + shortVersionText());
    blank(1);
}

template <class Step>
void TvdWriter::step(const QString& part, Step&& body) {
    QString description;
    try {
        body();
        return;
    } catch (const OutputFailure&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const rt::Error& e) {
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    }
    // The user is told at once which report, and which part of it, is incomplete.
    QString where =
        QStringLiteral("Unable to write the ") + part + QStringLiteral(" of Report: ") + fileName_;
    if (inSubreport_) where += QStringLiteral(", Subreport: ") + subreportTitle_;
    const QString fault = where + QStringLiteral(" (") + description + u')';
    bodyFaults_ << fault;
    reporter_.message(fault);
}

void TvdWriter::caption(const QString& text, qint32 level, LineRole role) {
    WriteDetails(role, LineKind::Caption, text, QString(), level);
}

void TvdWriter::blank(qint32 level) { caption(QString(), level); }

void TvdWriter::writeBody(const tvReport& report) {
    // The options decide which blocks a body has and in what order they come.
    const std::vector<BodyBlock> blocks = ReportBodyBlocks(options_);
    // The columns of each table stand under it, in the tables block.
    const bool withColumns =
        std::find(blocks.begin(), blocks.end(), BodyBlock::TableColumns) != blocks.end();
    for (const BodyBlock block : blocks) {
        switch (block) {
            case BodyBlock::Alerts:
                step(QStringLiteral("Report Alerts"), [&] { writeAlerts(report); });
                break;
            case BodyBlock::RecordSelectionFormula:
                step(QStringLiteral("Record Selection Formula"), [&] {
                    writeFormula("Record Selection Formula", report.recordSelectionFormula);
                });
                break;
            case BodyBlock::GroupSelectionFormula:
                step(QStringLiteral("Group Selection Formula"), [&] {
                    writeFormula("Group Selection Formula", report.groupSelectionFormula);
                });
                break;
            case BodyBlock::UserFormulas:
                step(QStringLiteral("User Formulas"), [&] { writeUserFormulas(report); });
                break;
            case BodyBlock::Parameters:
                step(QStringLiteral("Parameters"), [&] { writeParameters(report); });
                break;
            case BodyBlock::Groups:
                step(QStringLiteral("Groups"), [&] { writeGroups(report); });
                break;
            case BodyBlock::GroupSortFields:
                step(QStringLiteral("Group Sort Fields"),
                     [&] { writeSortFields("Group Sort Fields", report, true); });
                break;
            case BodyBlock::RecordSortFields:
                step(QStringLiteral("Record Sort Fields"),
                     [&] { writeSortFields("Record Sort Fields", report, false); });
                break;
            case BodyBlock::SqlQuery:
                step(QStringLiteral("SQL Query"), [&] { writeSqlQuery(report); });
                break;
            case BodyBlock::Tables:
                step(QStringLiteral("Tables"), [&] { writeTables(report, withColumns); });
                break;
            case BodyBlock::TableColumns:
                break;
            case BodyBlock::DatabaseLinks:
                // Not run in step: the links block catches its own failures and leaves out what
                // cannot be read.
                writeDatabaseLinks(report);
                break;
            case BodyBlock::RunningTotals:
                step(QStringLiteral("Running Totals"), [&] { writeRunningTotals(report); });
                break;
            case BodyBlock::Sections:
                // Not run in step as a whole: writeSection runs each part of a section and each
                // object in step of its own, so one failed object leaves the rest of the areas in
                // place.
                writeAreas(report);
                break;
        }
    }
}

void TvdWriter::writeAlerts(const tvReport& report) {
    // A report with no alerts writes nothing, not even the trailing blank.
    if (report.reportAlerts.Count() < 1) return;
    caption(QStringLiteral("Report Alerts"), 1);
    for (const tvReportAlert& alert : report.reportAlerts) {
        caption(QStringLiteral("Name = ") + alert.name, 2);
        // The alert's details carry a tab at the front and the Label role, under the alert's name
        // line.
        caption(kTab + QStringLiteral("Condition Formula = ") + alert.conditionForumla, 2,
                LineRole::Label);
        caption(kTab + QStringLiteral("Enabled = ") + tvBooleanText(alert.isEnabled), 2,
                LineRole::Label);
        caption(kTab + QStringLiteral("Default Message = ") + alert.defaultMessage, 2,
                LineRole::Label);
        caption(kTab + QStringLiteral("Message Formula = ") + alert.messageFormula, 2,
                LineRole::Label);
    }
    blank(1);
}

void TvdWriter::writeFormula(const char* title, const QString& formula) {
    // An empty formula leaves the whole block out, title included.
    if (formula.isEmpty()) return;
    caption(QLatin1StringView(title), 1);
    caption(kTab + formula, 2);
    blank(1);
}

void TvdWriter::writeUserFormulas(const tvReport& report) {
    if (report.tvFormulaFields.Count() < 1) return;
    caption(QStringLiteral("User Formulas"), 1);
    caption(QStringLiteral("Name, Formula"), 1);
    for (const tvFormulaField& formula : report.tvFormulaFields) {
        // The header line above sets the columns; each formula line is the display name, ", " and
        // the formula text.
        caption(valueOf(GetFieldDisplayName(&formula)) + kSeparator + formula.text, 1);
    }
    blank(1);
}

void TvdWriter::writeParameters(const tvReport& report) {
    if (report.tvParameters.Count() < 1) return;
    caption(QStringLiteral("Parameters"), 1);
    caption(QStringLiteral("Name, Description, Data Type"), 1);
    for (const tvParameterFieldDefinition& parameter : report.tvParameters) {
        caption(QStringList{parameter.parameterFieldName, parameter.prompt,
                            GetValueTypeName(parameter.valueType)}
                    .join(kSeparator),
                2);
    }
    blank(1);
}

void TvdWriter::writeGroups(const tvReport& report) {
    // The caption lines come only when the report has group name fields, but the trailing blank is
    // written in either case.
    if (report.tvGroupNameFields.Count() != 0) {
        caption(QStringLiteral("Groups"), 1);
        caption(QStringLiteral("Group, Field, Break On, Sort Direction"), 1);
        for (const tvArea& area : report.tvAreas) {
            // Only group header areas name a group; every other area is skipped.
            if (area.kind != tvGroupHeaderArea) continue;
            caption(QStringList{QStringLiteral("Group #") + QString::number(area.groupNumber),
                                GetFieldDefinitionName(area.groupConditionField),
                                GetGroupConditionText(area.groupCondition),
                                GetSortDirectionText(area.sortDirection)}
                        .join(kSeparator),
                    2);
            const QString formula = GetGroupNameConditionFormula(report, area.groupNumber);
            if (!formula.isEmpty()) {
                caption(kTab + QStringLiteral("Group Name Condition Formula = ") + formula, 1);
            }
        }
    }
    blank(1);
}

void TvdWriter::writeSortFields(const char* title, const tvReport& report, bool groupSort) {
    // One writer serves both blocks; the flag picks the group sort fields or the record sort
    // fields.
    const auto& sortFields = groupSort ? report.tvGroupSortFields : report.tvRecordSortFields;
    if (sortFields.Count() < 1) return;
    caption(QLatin1StringView(title), 1);
    caption(QStringLiteral("Sort Field, Direction"), 1);
    for (const tvSortField& sortField : sortFields) {
        // The direction is held as text, so codeOfText turns it into the code GetSortDirectionText
        // looks up, which gives "Unknown" for a code it does not list.
        caption(valueOf(GetFieldDisplayName(sortField.field)) + kSeparator +
                    GetSortDirectionText(detail::codeOfText(sortField.sortDirection)),
                2);
    }
    blank(1);
}

void TvdWriter::writeSqlQuery(const tvReport& report) {
    if (report.sqlQueryString.isEmpty()) return;
    caption(QStringLiteral("SQL Query"), 1);
    caption(report.sqlQueryString, 2);
    blank(1);
}

void TvdWriter::writeTables(const tvReport& report, bool withColumns) {
    // A report with no database fails here; within step that records the tables part as unwritten.
    if (!report.tvDatabase) failObjectRequired();
    if (report.tvDatabase->tables.Count() < 1) return;
    caption(QStringLiteral("Tables"), 1);
    caption(QStringLiteral("Table, Alias, Location, Driver"), 1);
    for (const tvDatabaseTable& table : report.tvDatabase->tables) {
        // The descriptive name is shown when there is one, otherwise the table's own name, which
        // also fills the alias column.
        const QString& shownName =
            table.descriptiveName.isEmpty() ? table.name : table.descriptiveName;
        caption(QStringList{shownName, table.name, table.location, table.dllName}.join(kSeparator),
                2);
        // A table gets a column list only when the options ask for one and it has fields; only
        // then does a blank follow it.
        if (!withColumns || table.fields.Count() < 1) continue;
        caption(kTab + QStringLiteral("Column, DataType, Size"), 1);
        for (const tvDatabaseFieldDefinition& field : table.fields) {
            caption(kTab + QStringList{field.name, GetValueTypeText(field.valueType),
                                       QString::number(field.numberOfBytes)}
                               .join(kSeparator),
                    2);
        }
        blank(1);
    }
}

void TvdWriter::writeDatabaseLinks(const tvReport& report) {
    // Runs `body` and lets through only an OutputFailure or running out of memory; any other
    // std::exception is dropped without a message.
    const auto passOver = [this](auto&& body) {
        try {
            body();
        } catch (const OutputFailure&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The links are a courtesy: what cannot be read is left out.
        }
    };
    passOver([&] {
        if (!report.tvDatabase) failObjectRequired();
        const tvTableLinks& links = report.tvDatabase->links;
        if (links.Count() < 1) return;
        caption(QStringLiteral("Database Links"), 1);
        caption(QStringLiteral("SourceTable, JoinType, Destination, LookupType"), 1);
        for (const tvTableLink& link : links) {
            // Each link runs in its own passOver, so one unreadable link drops only its own line
            // and the rest are still listed.
            passOver([&] {
                caption(QStringList{linkSide(link.sourceTable, link.sourceFields),
                                    GetJoinTypeText(link.joinType),
                                    linkSide(link.destinationTable, link.destinationFields),
                                    GetLookupTypeText(link.lookupType)}
                            .join(kSeparator),
                        2);
            });
        }
    });
    // The blank comes even when there were no links or the block failed.
    blank(1);
}

void TvdWriter::writeRunningTotals(const tvReport& report) {
    if (report.runningTotalFields.Count() == 0) return;
    const QString formula = QStringLiteral("Formula");
    caption(QStringLiteral("Running Totals"), 1);
    caption(QStringLiteral("Name, Total Field, Total Type, Evaluation Condition, Reset Condition"),
            1);
    for (const tvRunningTotalFieldDefinition& total : report.runningTotalFields) {
        // Both texts are kept, so the formula lines below can test them.
        const QString evaluate = GetRunningTotalConditionText(total.evaluateCondition);
        const QString reset = GetRunningTotalConditionText(total.resetCondition);
        // The total type is written as its raw number, not through a lookup.
        caption(
            QStringList{total.name, total.name, QString::number(total.summaryType), evaluate, reset}
                .join(kSeparator),
            2);
        // A condition's formula is written only when its text is exactly "Formula".
        if (evaluate == formula) {
            caption(
                QStringLiteral("Evaluation Condition Formula = ") + total.evaluateConditionFormula,
                2);
        }
        if (reset == formula) {
            caption(QStringLiteral("Reset Condition Formula = ") + total.resetConditionFormula, 2);
        }
    }
    blank(1);
}

void TvdWriter::writeAreas(const tvReport& report) {
    caption(QStringLiteral("Areas"), 1);
    // Starts at 0 for each body, so the first object of a body is numbered 0 and the count runs on
    // across all of its areas.
    double objectNumber = 0;  // counts the objects of every section of the body
    for (qsizetype i = 1; i <= report.tvAreas.Count(); ++i) {
        const qsizetype sections = report.tvAreas.Item(i).tvSections.Count();
        // An area with no sections writes nothing, not even a blank line.
        if (sections == 0) continue;
        for (qsizetype j = 1; j <= sections; ++j) writeSection(report, i, j, objectNumber);
        blank(1);
    }
}

void TvdWriter::writeSection(const tvReport& report, qsizetype area, qsizetype section,
                             double& objectNumber) {
    const tvSection& s = report.tvAreas.Item(area).tvSections.Item(section);
    const QString place = QStringLiteral("section %1 of area %2").arg(section).arg(area);
    // The name, the flags and the section's formulas each run in a step of their own, so one that
    // fails still lets the others be written.
    step(place, [&] { caption(GetSectionDisplayName(report, area, section), 1); });
    step(place, [&] { caption(GetSectionFlagsText(s), 1); });
    step(place, [&] { detailWriter_->WriteConditionalFormulas(s.ConditionalFormulas); });
    const qsizetype objects = s.reportObjects.Count();
    // An empty section writes a note and a blank line instead of the column header.
    if (objects < 1) {
        caption(QStringLiteral("No objects in this section."), 2);
        blank(2);
        return;
    }
    caption(QStringLiteral("Name, Location(LxT), Size (WxH), Type, Contents, Suppress"), 2);
    // The object index follows the same numbering as the area and section indices.
    for (qsizetype k = 1; k <= objects; ++k) {
        // The object is named by the number the file gives it, so that the user can find it; a
        // count is a whole number, written as such without the general format's cost.
        step(QStringLiteral("object ") + QString::number(static_cast<qint64>(objectNumber)) +
                 QStringLiteral(" of ") + place,
             [&] { detailWriter_->WriteObjectDetails(s, k, objectNumber); });
        // The count goes up even when the object's step failed, so later objects keep the numbers
        // their order gives them.
        objectNumber += 1;
        // A blank line at level 2 follows each object, and one at level 1 follows the whole
        // section.
        blank(2);
    }
    blank(1);
}

}  // namespace tav::doctext
