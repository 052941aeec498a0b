/*
 * Writes a report's documentation into a Word document. `init` builds the document, either from a
 * profile's template or as a new one set up by DocumentSetup, and creates the line sink over it.
 * `writeReport` then writes the title page, the optional summary and export parts, and one body
 * for each index up to the subreport count, and finally saves. Both run their steps through
 * `guarded`, so a failure names the step held in `step_`, drops the document and returns false.
 * `init` must come first: without a document `writeReport` stops at once.
 */
#include "DocxWriter.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "CodeTexts.h"
#include "DocumentSetup.h"
#include "DocxLineSink.h"
#include "ExtractOptions.h"
#include "FieldDetails.h"
#include "LayoutPicture.h"
#include "PngImage.h"
#include "ReportBodyBlocks.h"
#include "RtError.h"
#include "RunLog.h"
#include "RunReporter.h"
#include "SharedBlocks.h"
#include "TemplateStore.h"
#include "TextUtilities.h"
#include "WritingFailure.h"
#include "tvArea.h"
#include "tvDatabase.h"
#include "tvDatabaseFieldDefinition.h"
#include "tvDatabaseTable.h"
#include "tvFieldObject.h"
#include "tvFormulaField.h"
#include "tvParameterFieldDefinition.h"
#include "tvReport.h"
#include "tvReportAlert.h"
#include "tvRunningTotalFieldDefinition.h"
#include "tvSection.h"
#include "tvSortField.h"

namespace tav::word {

using namespace core;
using namespace doctext;

namespace {

using tvdocx::Alignment;
using tvdocx::RunFormat;

// Room on the layout picture's page for the report heading, "Report Layout" and the page break.
constexpr double kHeadingsRoomPt = 90;

// Each font setting by the name it is stored under.
struct FontSettingName {
    const char* name;
    FontSetting ExtractOptions::*font;
};
// The settings that holdFontSizes checks; each name is used only in the log line about its
// setting.
constexpr std::array kFontSettings{FontSettingName{"HeadingFontSize", &ExtractOptions::HeadingFont},
                                   FontSettingName{"SectionFontSize", &ExtractOptions::SectionFont},
                                   FontSettingName{"SettingFontSize", &ExtractOptions::SettingFont},
                                   FontSettingName{"ValueFontSize", &ExtractOptions::ValueFont},
                                   FontSettingName{"TableFontSize", &ExtractOptions::TableFont}};

// Holds the font sizes of the settings to what a document can give; the run log tells of each
// one that was out of range.
void holdFontSizes(ExtractOptions& options, RunLog& log) {
    // Example: a HeadingFont size of "2000" is stored back as "1638", and the log gets "Font size
    // 2000 of HeadingFontSize is out of range: 1638 pt is used"; a size of "0.5" becomes 1.
    for (const FontSettingName& setting : kFontSettings) {
        FontSetting& font = options.*setting.font;
        const std::optional<double> size = settingSize(font);
        // A size that is no number is left alone, as fontOf then gives the style's own size (0);
        // sizes already in range are left as written.
        if (!size || (*size >= kSmallestPointSize && *size <= kLargestPointSize)) continue;
        const double held = std::clamp(*size, kSmallestPointSize, kLargestPointSize);
        const QString line = QStringLiteral("Font size %1 of %2 is out of range: %3 pt is used")
                                 .arg(font.FontSize, QLatin1StringView(setting.name))
                                 .arg(held);
        // The setting itself is rewritten, so every later fontOf on these options reads the held
        // size.
        font.FontSize = QString::number(held);
        // A log that cannot be written is told of when it closes; the document goes on.
        log.write(line);
    }
}

// The text of a cell starts at its edge, whatever indent the paragraph style gives.
tvdocx::ParagraphFormat cellFormat() {
    // Used for every caption and value cell, so a table's text is not pushed in by the hanging
    // indent of the style it is written in.
    tvdocx::ParagraphFormat format;
    format.alignment = Alignment::Left;
    format.leftIndentPt = 0;
    format.firstLineIndentPt = 0;
    return format;
}

}  // namespace

DocxWriter::DocxWriter(const ExtractOptions& options, RunLog& log, RunReporter& reporter)
    : options_(options), log_(log), reporter_(reporter) {
    // One picture memory serves the whole writer; each report's LayoutPicture is given it.
    pictureMemory_ = LayoutPicture::NewMemory();
    // Sizes are held once, before any document exists, so each out-of-range size is logged once
    // per writer and not once per report.
    holdFontSizes(options_, log_);
}
DocxWriter::~DocxWriter() = default;

// What stops a step is this library's own failure or the model's error; either ends the
// document with nothing saved, so that an earlier document of the same name stays as it was.
template <class Steps>
bool DocxWriter::guarded(Steps&& steps, QString* error) {
    // Turns a caught failure into "step: reason" (for example "saving the document: …"), drops the
    // unsaved document and makes the step return false.
    const auto stopped = [&](const std::exception& met) {
        if (error) *error = step_ + QStringLiteral(": ") + failureReason(met);
        closeDocument();
        return false;
    };
    try {
        // Only WritingFailure and rt::Error become a false result; any other exception leaves this
        // function as it is.
        steps();
        return true;
    } catch (const WritingFailure& e) {
        return stopped(e);
    } catch (const rt::Error& e) {
        return stopped(e);
    } catch (const std::bad_alloc&) {
        // Memory that runs out ends the report: the document is dropped, and the caller names
        // the report.
        closeDocument();
        throw;
    }
}

bool DocxWriter::init(const QString& fileName, const QString& documentFolder,
                      const QString& reportPath, const QString& templateName, QString* error) {
    // Set before the guard so that a failure while the document is being created is reported under
    // this step.
    step_ = QStringLiteral("preparing the document");
    return guarded(
        [&] {
            // Starting Word: a document builder of our own for this report.
            closeDocument();
            // Each report gets a new builder; closeDocument has already dropped the previous
            // report's document and sink.
            wordDocument_ = std::make_unique<tvdocx::Document>();
            prepareDocument(templateName, reportPath, fileName);
            // A failure the builder recorded while loading a template or defining styles, without
            // throwing, surfaces here as a WritingFailure.
            checkDocument();
            // Built only after prepareDocument has settled profile_, so the sink gets the final
            // style names.
            sink_ = std::make_unique<DocxLineSink>(*wordDocument_, profile_, options_);
            documentFolder_ = documentFolder;
        },
        error);
}

void DocxWriter::beginStep(const QString& step) {
    // The check runs before step_ changes, so a failure left by the step just ended is reported
    // under that step's name.
    checkDocument();
    step_ = step;
}

void DocxWriter::checkDocument() const {
    // Turns a failure recorded in the builder into a WritingFailure that carries its text.
    if (wordDocument_ && wordDocument_->failed())
        throw WritingFailure(wordDocument_->failure().toStdString());
}

QString DocxWriter::failureReason(const std::exception& met) const {
    // When the builder has failed, its own reason wins over the exception's text, because the
    // exception may only be a consequence of that failure.
    return wordDocument_ && wordDocument_->failed() ? wordDocument_->failure()
                                                    : QString::fromUtf8(met.what());
}

void DocxWriter::closeDocument() {
    // The sink goes before the document because it was built on a reference to that document.
    if (!wordDocument_) return;
    sink_.reset();
    wordDocument_.reset();
}

void DocxWriter::prepareDocument(const QString& templateName, const QString& reportPath,
                                 const QString& fileName) {
    if (options_.UseTemplate) {
        profile_ = TemplateStore(options_.ProgramFolder).GetTemplate(templateName, reporter_);
        QString error;
        // Styles are loaded before content; with && a failed style load skips the content load,
        // and `error` holds the reason of whichever load failed.
        if (wordDocument_->loadTemplateStyles(profile_.templatePath, &error) &&
            wordDocument_->loadTemplateContent(profile_.templatePath, &error)) {
            // False keeps writeTitlePage from typing its generated title lines into the template's
            // own first page.
            newDocument_ = false;
            DocumentSetup setup(*wordDocument_, profile_, options_);
            QStringList refused;
            // Refusals are reported first, then one message for all missing styles. Example with
            // two missing: "holds no styles "A", "B": the document uses the default definitions
            // instead."
            const QStringList missing = setup.completeTemplateStyles(&refused);
            for (const QString& refusal : refused) reporter_.message(refusal);
            if (!missing.isEmpty()) {
                reporter_.message(
                    QStringLiteral(
                        "The document template %1 of the profile \"%2\" holds no %3 \"%4\": "
                        "the document uses the default %5 instead.")
                        .arg(profile_.templatePath, profile_.templateName,
                             missing.size() == 1 ? QStringLiteral("style")
                                                 : QStringLiteral("styles"),
                             missing.join(QStringLiteral("\", \"")),
                             missing.size() == 1 ? QStringLiteral("definition")
                                                 : QStringLiteral("definitions")));
            }
            // Runs after the styles are completed, so a property title style based on Normal gets
            // the role's resolved Normal style.
            setup.setUpPropertyTitleStyle();
            // Tables of a template document are written in the template's Normal style.
            profile_.tableFontStyle = profile_.normalStyleName;
            return;
        }
        reporter_.message(
            QStringLiteral("The selected document template: ") + profile_.templatePath +
            QStringLiteral(" could not be opened.  Please ensure that this file still "
                           "exists and is not corrupted.  Using the default normal style.  (") +
            error + u')');
        // A fresh builder replaces the one that failed, so nothing partly loaded from the template
        // is kept; control then falls through to the new-document setup.
        wordDocument_ = std::make_unique<tvdocx::Document>();
    }
    newDocument_ = true;
    // The default profile holds the style names that setUpNewDocument defines.
    profile_ = TemplateStore::GetDefaultTemplate();
    DocumentSetup(*wordDocument_, profile_, options_).setUpNewDocument(reportPath, fileName);
}

void DocxWriter::saveDocument(const QString& fileName) {
    // The table of contents is marked for Word to bring up to date when it opens the document.
    if (fileName.size() < 4) throw WritingFailure("the report's file name is too short");
    const QString documentPath =
        documentFolder_ + fileName.left(fileName.size() - 4) + QStringLiteral(".docx");
    QString error;
    // The document is saved whole: an earlier one stays until the new one is complete.
    if (!wordDocument_->save(documentPath, &error)) throw WritingFailure(error.toStdString());
}

// ---------------------------------------------------------------------------------------------
// Assembly

bool DocxWriter::writeReport(const tvReport& report, const QString& fileName, QString* error) {
    step_ = QStringLiteral("writing the title page");
    return guarded(
        [&] {
            // writeReport without a successful init, or after a failed step has closed the
            // document, stops here.
            if (!wordDocument_) throw WritingFailure("no document was prepared");
            const ExtractOptions& settings = options_;
            // Each report's pictures are drawn with the settings it is written with.
            pictures_.reset();
            // Margins that leave the page no width cost the pictures, not the whole document.
            if (settings.ShowLayout && !LayoutPicture::HasRoom(report)) {
                reporter_.message(
                    QStringLiteral("The margins of the report %1 leave no room on the "
                                   "page: its document is written without the layout "
                                   "picture.")
                        .arg(fileName));
            } else if (settings.ShowLayout) {
                pictures_ = std::make_unique<LayoutPicture>(
                    settings.SettingFont.FontName, settings.ShowHiddenSections, pictureMemory_);
            }
            // Runs before any report text is written, so only fields already in the template are
            // replaced; other codes, such as the new footer's PAGE and NUMPAGES, are left as they
            // are.
            DocumentSetup(*wordDocument_, profile_, options_)
                .replaceTemplateFields(report, fileName);
            writeTitlePage(report);
            if (settings.ShowRptSummary) {
                sink_->setStyle(profile_.heading1StyleName);
                sink_->line(QStringLiteral("Report Summary Information"));
                sink_->setStyle(profile_.normalStyleName);
                QString error;
                documented(WriteSummaryInformation(report, *sink_, &error), error);
                sink_->pageBreak();
            }
            if (settings.ShowExport) {
                // Written with the Title role in whatever style is current, with no heading style
                // set first.
                sink_->line(QStringLiteral("Report Export Information"), 1, LineRole::Title);
                QString error;
                documented(WriteExportInformation(report, *sink_, &error), error);
            }
            // i runs from 0 up to and including Count(), so with two subreports the bodies for
            // indexes 0, 1 and 2 are written.
            for (qsizetype i = 0; i <= report.subReports.Count(); ++i) {
                beginStep(QStringLiteral("writing the body of report %1").arg(i));
                writeReportBody(*documented(GetReportOrSubreport(report, i)), report, i);
            }
            // Saving comes last; a failure in any earlier step ends the document before it is
            // saved.
            beginStep(QStringLiteral("saving the document"));
            saveDocument(fileName);
        },
        error);
}

void DocxWriter::writeTitlePage(const tvReport& report) {
    const ExtractOptions& settings = options_;
    // newDocument_ is also true when a template failed to load while UseTemplate is set; the
    // generated title is then left out as well.
    if (newDocument_ && !settings.UseTemplate) {
        sink_->setStyle(profile_.normalStyleName);
        // The title lines are centred through the sink's current paragraph format, which is set
        // back to left alignment after them.
        sink_->paragraphFormat().alignment = Alignment::Center;
        RunFormat bold;
        bold.bold = true;
        sink_->typeText(QStringLiteral("Report Documentation"), bold);
        sink_->typeParagraph();
        sink_->typeText(
            report.reportTitle.isEmpty() ? QStringLiteral("Main Report") : report.reportTitle,
            bold);
        sink_->typeParagraph();
        sink_->typeParagraph();
        sink_->paragraphFormat().alignment = Alignment::Left;
    }
    if (settings.ShowTOC) {
        // The open paragraph is closed first so the contents are added as their own block after
        // it; they list levels 1 to 3 from the three heading styles.
        sink_->closeParagraph();
        wordDocument_->body().addTableOfContents(
            1, 3, profile_.tocStyleName,
            {profile_.heading1StyleName, profile_.heading2StyleName, profile_.heading3StyleName});
    }
    sink_->setStyle(profile_.normalStyleName);
    sink_->blank();
    // The page break follows only the contents, so without them the body goes on from the same
    // page.
    if (settings.ShowTOC) sink_->pageBreak();
}

void DocxWriter::writeLayoutPicture(const tvReport& mainReport, qsizetype index) {
    sink_->pageBreak();
    sink_->setStyle(profile_.heading1StyleName);
    const QString title = documented(GetReportOrSubreport(mainReport, index))->reportTitle;
    // A body whose report has no title is headed by the main report's file name.
    sink_->line(title.isEmpty() ? reportFileName(mainReport.reportFileName) : title);
    sink_->setStyle(profile_.normalStyleName);
    // Without a picture drawer the body gets only its Heading 1 line.
    if (!pictures_) return;
    sink_->setStyle(profile_.heading2StyleName);
    sink_->line(QStringLiteral("Report Layout"));
    sink_->setStyle(profile_.normalStyleName);
    // The step is renamed only while the size is measured, so a failure there is named as drawing;
    // the earlier name is then restored for the steps that follow.
    const QString step = step_;
    beginStep(QStringLiteral("drawing the layout picture"));
    const QSize size = pictures_->SizeOfReport(mainReport, index);
    step_ = step;
    sink_->typeText(QString());
    // The picture keeps its page with the two headings above it and the break below.
    const tvdocx::PageSetup& page = wordDocument_->page;
    // The picture is limited to the body width and to the body height less kHeadingsRoomPt, so it
    // fits on the page together with the two headings and the break.
    sink_->paragraph().picture(tvdocx::pngOf(pictures_->DrawReport(mainReport, index)), size,
                               LayoutPicture::kDotsPerMeter, page.bodyWidthPt(),
                               page.bodyHeightPt() - kHeadingsRoomPt);
    sink_->typeParagraph();
    sink_->pageBreak();
    sink_->setStyle(profile_.normalStyleName);
}

void DocxWriter::writeReportBody(const tvReport& report, const tvReport& mainReport,
                                 qsizetype index) {
    writeLayoutPicture(mainReport, index);
    // Which blocks are written, and in what order, comes from ReportBodyBlocks for these options.
    for (const BodyBlock block : ReportBodyBlocks(options_)) {
        switch (block) {
            case BodyBlock::Alerts:
                writeAlertsTable(report);
                break;
            case BodyBlock::RecordSelectionFormula:
                writeSelectionFormula(QStringLiteral("Record Selection Formula"),
                                      report.recordSelectionFormula);
                break;
            case BodyBlock::GroupSelectionFormula:
                writeSelectionFormula(QStringLiteral("Group Selection Formula"),
                                      report.groupSelectionFormula);
                break;
            case BodyBlock::UserFormulas:
                writeFormulaTable(report);
                break;
            case BodyBlock::Parameters:
                writeParameterTable(report);
                break;
            case BodyBlock::Groups:
                writeGroupTable(report);
                break;
            case BodyBlock::GroupSortFields:
                writeSortFieldTable(QStringLiteral("Sort Fields"), report.tvGroupSortFields);
                break;
            case BodyBlock::RecordSortFields:
                writeSortFieldTable(QStringLiteral("Record Sort Fields"),
                                    report.tvRecordSortFields);
                break;
            case BodyBlock::SqlQuery:
                writeSqlQuery(report);
                break;
            case BodyBlock::Tables:
                writeTableList(report);
                break;
            case BodyBlock::TableColumns:
                writeTableColumnTables(report);
                break;
            case BodyBlock::DatabaseLinks:
                break;  // the links of the report's tables are not part of the document
            case BodyBlock::RunningTotals:
                writeRunningTotalTable(report);
                break;
            case BodyBlock::Sections:
                writeSections(report);
                break;
        }
    }
}

tvdocx::Table DocxWriter::addTable(qsizetype rows, std::initializer_list<const char*> captions) {
    // The current style becomes the table font style before the paragraph is closed, matching the
    // style given to the cells' paragraphs.
    sink_->setStyle(profile_.tableFontStyle);
    sink_->closeParagraph();
    // A profile that names no table style leaves the table plain.
    const QString style =
        wordDocument_->hasStyle(profile_.tableStyle) ? profile_.tableStyle : QString();
    // The cells' paragraphs are in the table font style, as Word gives a new table the style of
    // the paragraph it is added at.
    tvdocx::Table table = wordDocument_->body().addTable(int(rows) + 1, int(captions.size()), style,
                                                         profile_.tableFontStyle);
    RunFormat bold;
    bold.bold = true;
    int column = 0;
    for (const char* caption : captions)
        table.cell(0, column++).format(cellFormat()).text(QLatin1StringView(caption), bold);
    // Marks row 0 as the heading row.
    table.setHeadingRow();
    return table;
}

void DocxWriter::moveToEndOfTable() {
    // Closes whatever paragraph is open after the table and sets the hanging indent that the new
    // document's styles use (half an inch, first line back to the margin) for the text that
    // follows.
    sink_->closeParagraph();
    sink_->paragraphFormat().leftIndentPt = ptHalfInch;
    sink_->paragraphFormat().firstLineIndentPt = ptMinusHalfInch;
}

// Fills row `row` (0 the captions) of a table, cell by cell.
static void fillRow(tvdocx::Table& table, qsizetype row, const QStringList& values) {
    // Writes one cell for each value; callers number data rows from 1, as row 0 holds the
    // captions.
    for (qsizetype column = 0; column < values.size(); ++column)
        table.cell(int(row), int(column)).format(cellFormat()).text(values[column]);
}

void DocxWriter::writeAlertsTable(const tvReport& report) {
    if (report.reportAlerts.Count() < 1) return;
    sink_->heading(QStringLiteral("Report Alerts"));
    tvdocx::Table table =
        addTable(report.reportAlerts.Count(),
                 {"Name", "Enabled", "Condition Formula", "Default Message", "Message Formula"});
    qsizetype row = 0;
    // Pre-increment places the first alert in row 1.
    for (const tvReportAlert& alert : report.reportAlerts)
        fillRow(table, ++row,
                {alert.name, tvBooleanText(alert.isEnabled), alert.conditionForumla,
                 alert.defaultMessage, alert.messageFormula});
    moveToEndOfTable();
    sink_->blank();
}

void DocxWriter::writeSelectionFormula(const QString& title, const QString& formula) {
    if (formula.isEmpty()) return;
    sink_->heading(title);
    sink_->setStyle(profile_.normalStyleName);
    sink_->line(QStringLiteral("\t") + formula, 2);
    sink_->blank();
}

void DocxWriter::writeSqlQuery(const tvReport& report) {
    if (report.sqlQueryString.isEmpty()) return;
    sink_->heading(QStringLiteral("SQL Query"));
    sink_->setStyle(profile_.normalStyleName);
    sink_->line(report.sqlQueryString, 2);
    sink_->blank();
}

void DocxWriter::writeFormulaTable(const tvReport& report) {
    if (report.tvFormulaFields.Count() < 1) return;
    sink_->heading(QStringLiteral("User Formulas"));
    tvdocx::Table table = addTable(report.tvFormulaFields.Count(), {"Name", "Definition"});
    qsizetype row = 0;
    for (const tvFormulaField& formula : report.tvFormulaFields)
        fillRow(table, ++row,
                {formula.name + QStringLiteral(" (") + GetValueTypeText(formula.valueType) +
                     QStringLiteral(")"),
                 formula.text});
    moveToEndOfTable();
    sink_->blank();
}

void DocxWriter::writeParameterTable(const tvReport& report) {
    if (report.tvParameters.Count() < 1) return;
    sink_->heading(QStringLiteral("Parameters"));
    tvdocx::Table table =
        addTable(report.tvParameters.Count(), {"Parameter", "Prompt Description", "Data Type"});
    qsizetype row = 0;
    for (const tvParameterFieldDefinition& parameter : report.tvParameters)
        fillRow(table, ++row,
                {parameter.parameterFieldName, parameter.prompt,
                 GetValueTypeName(parameter.valueType)});
    moveToEndOfTable();
    sink_->blank();
}

void DocxWriter::writeGroupTable(const tvReport& report) {
    const qsizetype groups = report.tvGroupNameFields.Count();
    if (groups < 1) return;
    sink_->heading(QStringLiteral("Groups"));
    tvdocx::Table table = addTable(groups, {"Group", "Field", "Break-on", "Direction", "Formula"});
    for (const tvArea& area : report.tvAreas) {
        if (area.kind != tvGroupHeaderArea) continue;
        // A group numbered outside the table gets a row of its own rather than losing it.
        qsizetype row = area.groupNumber;
        // Example: with two groups the table has rows 0 to 2; a header numbered 3, or 0, gets a
        // new row at the end, and its Formula cell stays empty because the number is not between 1
        // and groups.
        if (row < 1 || row >= table.rowCount()) {
            table.addRow();
            row = table.rowCount() - 1;
        }
        fillRow(
            table, row,
            {QStringLiteral("Group #") + QString::number(area.groupNumber),
             GetFieldDefinitionName(area.groupConditionField),
             GetGroupConditionText(area.groupCondition), GetSortDirectionText(area.sortDirection),
             area.groupNumber >= 1 && area.groupNumber <= groups
                 ? GetGroupNameConditionFormula(report, area.groupNumber)
                 : QString()});
    }
    moveToEndOfTable();
    sink_->blank();
}

void DocxWriter::writeSortFieldTable(const QString& title,
                                     const tvCollection<tvSortField>& sortFields) {
    if (sortFields.Count() < 1) return;
    sink_->heading(title);
    tvdocx::Table table = addTable(sortFields.Count(), {"Sort Field", "Direction"});
    qsizetype row = 0;
    for (const tvSortField& sortField : sortFields)
        fillRow(table, ++row,
                {documented(GetFieldDisplayName(sortField.field)),
                 GetSortDirectionText(documented(CodeOfText(sortField.sortDirection)))});
    moveToEndOfTable();
}

void DocxWriter::writeTableList(const tvReport& report) {
    if (!report.tvDatabase) WritingFailure::objectRequired();
    const auto& tables = report.tvDatabase->tables;
    if (tables.Count() < 1) return;
    sink_->blank();
    sink_->heading(QStringLiteral("Tables"));
    tvdocx::Table table = addTable(tables.Count(), {"Table", "Alias", "Location", "Driver"});
    qsizetype row = 0;
    for (const tvDatabaseTable& t : tables)
        fillRow(table, ++row,
                {t.name, t.descriptiveName.isEmpty() ? t.name : t.descriptiveName, t.location,
                 t.dllName});
    moveToEndOfTable();
    sink_->blank();
}

void DocxWriter::writeTableColumnTables(const tvReport& report) {
    if (!report.tvDatabase) WritingFailure::objectRequired();
    const auto& tables = report.tvDatabase->tables;
    if (tables.Count() < 1) return;
    sink_->setStyle(profile_.heading3StyleName);
    // The heading is written in the Heading 3 style with the Label line role, not through
    // sink_->heading.
    sink_->line(QStringLiteral("Database Table Columns"), 1, LineRole::Label);
    sink_->setStyle(profile_.normalStyleName);
    sink_->blank(LineRole::Label);
    for (const tvDatabaseTable& t : tables) {
        sink_->setStyle(profile_.normalStyleName);
        sink_->line(QStringLiteral("Table: ") + t.name, 1, LineRole::Label);
        // A table with no fields is listed by its label line only, with no column table.
        if (t.fields.Count() < 1) continue;
        tvdocx::Table table = addTable(t.fields.Count(), {"Column", "DataType", "Size"});
        qsizetype row = 0;
        for (const tvDatabaseFieldDefinition& field : t.fields)
            fillRow(table, ++row,
                    {field.name, GetValueTypeText(field.valueType),
                     QString::number(field.numberOfBytes)});
        moveToEndOfTable();
        sink_->blank(LineRole::Label);
    }
    // Runs once more after the loop; if the last table had no fields, this also sets the hanging
    // indent that its skipped table would have set.
    moveToEndOfTable();
    sink_->blank();
}

void DocxWriter::writeRunningTotalTable(const tvReport& report) {
    if (report.runningTotalFields.Count() < 1) return;
    sink_->heading(QStringLiteral("Running Totals"));
    tvdocx::Table table =
        addTable(report.runningTotalFields.Count(),
                 {"Name", "Total Field", "Total Type", "Evaluation Condition", "Reset Condition"});
    const auto condition = [](qint32 code, const QString& formula) {
        // When the condition's text is "Formula", the cell shows the formula itself instead of
        // that word.
        const QString text = GetRunningTotalConditionText(code);
        return text == QLatin1StringView("Formula") ? formula : text;
    };
    qsizetype row = 0;
    for (const tvRunningTotalFieldDefinition& total : report.runningTotalFields)
        fillRow(table, ++row,
                {total.name, total.name, QString::number(total.summaryType),
                 condition(total.evaluateCondition, total.evaluateConditionFormula),
                 condition(total.resetCondition, total.resetConditionFormula)});
    moveToEndOfTable();
    sink_->blank();
}

void DocxWriter::writeSections(const tvReport& report) {
    const bool summaryOnly = options_.SummaryOnly;
    sink_->heading(QStringLiteral("Sections"));
    sink_->setStyle(profile_.normalStyleName);
    // The count runs across every section of the body, so object IDs continue from one section to
    // the next.
    double objectNumber = 0;  // numbers the objects of every section of this body
    // Areas and sections are counted from 1 by Item.
    for (qsizetype i = 1; i <= report.tvAreas.Count(); ++i) {
        const tvArea& area = report.tvAreas.Item(i);
        if (area.tvSections.Count() < 1) continue;
        for (qsizetype j = 1; j <= area.tvSections.Count(); ++j) {
            const tvSection& section = area.tvSections.Item(j);
            writeSectionDetails(report, section, i, j);
            // With SummaryOnly set, each section gets only its heading, flags and conditional
            // formulas.
            if (summaryOnly) continue;
            const qsizetype objects = section.reportObjects.Count();
            if (objects < 1) {
                sink_->line(QStringLiteral("No objects in this section."), 2);
                sink_->line(QString(), 2);
                continue;
            }
            // Example: with objectNumber 0 and three objects, the table gets IDs 1, 2 and 3, the
            // detail lines get objectNumber + 1 = 1, 2, 3, and objectNumber ends at 3, so the next
            // section starts at 4.
            writeObjectTable(section, objectNumber);
            for (qsizetype k = 1; k <= objects; ++k) {
                sink_->setStyle(profile_.normalStyleName);
                QString error;
                documented(WriteObjectDetailLines(section, k, objectNumber + 1, *sink_, &error),
                           error);
                objectNumber += 1;
                sink_->blank();
            }
        }
        // A blank line follows each area that has sections, after the blank lines of its objects.
        sink_->blank();
    }
}

void DocxWriter::writeSectionDetails(const tvReport& report, const tvSection& section,
                                     qsizetype areaIndex, qsizetype sectionIndex) {
    sink_->setStyle(profile_.heading3StyleName);
    sink_->line(GetSectionDisplayName(report, areaIndex, sectionIndex));
    sink_->setStyle(profile_.normalStyleName);
    sink_->line(GetSectionFlagsText(section), 2, LineRole::Label);
    QString error;
    documented(WriteConditionalFormulaLines(section.ConditionalFormulas, *sink_, &error), error);
}

void DocxWriter::writeObjectTable(const tvSection& section, double idBase) {
    const qsizetype n = section.reportObjects.Count();
    tvdocx::Table table = addTable(n, {"ID", "Text/Field", "Position", "Size (w x h)", "Type"});
    // Narrows the ID column, which holds only short numbers.
    table.setColumnWidth(0, 26);
    for (qsizetype i = 1; i <= n; ++i) {
        const tvIReportObject& object = section.reportObjects.Item(i);
        const auto* field =
            object.kind == tvFieldObjectKind ? static_cast<const tvFieldObject*>(&object) : nullptr;
        const tvPosition& p = object.position;
        fillRow(table, i,
                {FormatGeneralNumber(idBase + double(i)),
                 field ? documented(GetFieldDisplayName(field->field)) : object.objectName,
                 InchesText(p.left) + QStringLiteral(", ") + InchesText(p.top),
                 InchesText(p.width) + QStringLiteral(" x ") + InchesText(p.height),
                 GetObjectKindText(object.kind)});
    }
    moveToEndOfTable();
    sink_->blank();
}

}  // namespace tav::word
