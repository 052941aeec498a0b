/*
 * Builds the model of a report from a runtime report object. Calls that pass no runtime object
 * open the report file with a short-lived application. load makes the loading options available
 * for its whole run. It reads the scalar options first, including the SQL query text, which may
 * show a logon prompt. It then reads the statistics (main reports only), the database, export and
 * printer parts, and the collections in a fixed order, ending with the areas.
 */
#include "tvReport.h"

#include "Application.h"
#include "LogonPrompt.h"
#include "tvArea.h"
#include "tvDatabase.h"
#include "tvExportObject.h"
#include "tvFieldDefinitions.h"
#include "tvPrinterObject.h"
#include "tvReportAlert.h"
#include "tvReportStatistics.h"
#include "tvRuntime.h"
#include "tvSortField.h"
#include "tvSubReportObject.h"
#include "tvTypes.h"

namespace {

const QString kUnableToOpen = QStringLiteral("Tavrin is unable to open this report");

// Builds one model collection from the runtime collection `member` of the report: for each
// runtime item in order, a new model object is added under its key and then loaded. Formula
// fields keep the first definition of a name; a later one is still read, then dropped.
template <class Item, class Collection, class KeyOf>
void loadCollection(const rt::Object& crReport, const char* member, Collection& collection,
                    tvReport& report, KeyOf keyOf) {
    const auto crItems = crReport.collection(member);
    const int count = crItems->count();
    collection.Reserve(count);
    for (int i = 1; i <= count; ++i) {
        const auto crItem = crItems->item(i);
        const QString key = keyOf(*crItem, i);
        auto item = std::make_unique<Item>();
        // The raw pointer is taken before the item is moved into the collection.
        Item* target = item.get();
        // Add returns false when it keeps an earlier entry with this key.
        if (!collection.Add(std::move(item), key)) {
            // The collection kept its first entry of this key; this one is read and dropped.
            auto dropped = std::make_unique<Item>();
            // The dropped item is still read, so a read failure in it still ends the load.
            dropped->init(*crItem, report);
            continue;
        }
        target->init(*crItem, report);
    }
}

QString nameOf(const rt::Object& crItem, int) { return crItem.text("name"); }
QString noKey(const rt::Object&, int) { return QString(); }

}  // namespace

// A subreport's load later discards the statistics created here.
tvReport::tvReport()
    : tvReportStatistics(std::make_unique<::tvReportStatistics>()),
      tvDatabase(std::make_unique<::tvDatabase>()),
      tvExportObject(std::make_unique<::tvExportObject>()),
      tvPrinterObject(std::make_unique<::tvPrinterObject>()) {}

tvReport::~tvReport() = default;

namespace {

// Opens a report file with an application of its own, released once the file is open.
std::unique_ptr<rt::Object> openReportFile(const QString& reportName,
                                           const rt::LibraryNotes& notes) {
    std::unique_ptr<rt::Object> crReport;
    // The application is local, so it is released when the function returns; only the opened
    // report outlives it.
    rt::Application application;
    QString cause;
    try {
        crReport = application.openReport(reportName, notes);
    } catch (const rt::Error& e) {
        crReport.reset();
        cause = e.description();
    }
    // A failed open, or an open that returned nothing, fails with the same message; the runtime's
    // cause is carried along when there is one.
    if (!crReport) throw rt::Error(rt::kErrUnableToOpen, kUnableToOpen, cause);
    return crReport;
}

}  // namespace

void tvReport::init(const QString& reportName, qint16 iShowSQL, qint16 gPromptForParameters) {
    // No logon handler or library notes are given, so a failed connection makes the logon prompt
    // cancel itself.
    tvLoadingOptions options{iShowSQL, gPromptForParameters, {}, {}};
    init(reportName, options);
}

void tvReport::init(const QString& reportName, tvLoadingOptions& options) {
    std::unique_ptr<rt::Object> none;
    init(reportName, options, none, false);
}

void tvReport::init(const QString& reportName, qint16 iShowSQL, qint16 gPromptForParameters,
                    std::unique_ptr<rt::Object>& crReport, bool isSubreport) {
    tvLoadingOptions options{iShowSQL, gPromptForParameters, {}, {}};
    init(reportName, options, crReport, isSubreport);
}

void tvReport::init(const QString& reportName, tvLoadingOptions& options,
                    std::unique_ptr<rt::Object>& crReport, bool isSubreport) {
    // A file opened here is freed when this scope ends. A caller's object is emptied only after a
    // load that returns normally.
    if (!crReport) {
        const auto opened = openReportFile(reportName, options.libraryNotes);
        load(reportName, options, *opened, isSubreport);
        return;
    }
    load(reportName, options, *crReport, isSubreport);
    crReport.reset();
}

void tvReport::load(const QString& reportName, tvLoadingOptions& options, rt::Object& crReport,
                    bool isSubreport) {
    // The options are the load's for as long as it runs, however it ends.
    struct Loading {
        tvReport& report;
        ~Loading() {
            report.loadingOptions = nullptr;
            report.summaryChains.clear();
        }
    } loading{*this};
    loadingOptions = &options;
    // Must follow setting loadingOptions, because LoadSqlQueryString dereferences them.
    readOptions(crReport, reportName);

    // A subreport keeps no statistics, so tvInSubreport names it by reportFileName. Its title
    // becomes the name it was loaded under.
    if (isSubreport) {
        tvReportStatistics.reset();
        reportTitle = reportName;
    } else {
        tvReportStatistics->init(reportName, this);
    }

    tvDatabase->init(*tvRequiredObject(crReport, "Database"), *this);
    tvExportObject->init(*tvRequiredObject(crReport, "ExportOptions"), *this);
    tvPrinterObject->init(crReport, *this);

    // Summaries come after the collections that summaries may resolve into. Areas come last, after
    // every collection that ResolveFieldDefinition searches.
    loadCollection<tvReportAlert>(crReport, "ReportAlerts", reportAlerts, *this, nameOf);
    loadCollection<tvGroupNameField>(crReport, "GroupNameFields", tvGroupNameFields, *this,
                                     [](const rt::Object&, int i) { return QString::number(i); });
    loadCollection<tvParameterFieldDefinition>(crReport, "ParameterFields", tvParameters, *this,
                                               nameOf);
    loadCollection<tvFormulaField>(crReport, "FormulaFields", tvFormulaFields, *this, nameOf);
    loadCollection<tvRunningTotalFieldDefinition>(crReport, "RunningTotalFields",
                                                  runningTotalFields, *this, nameOf);
    loadCollection<tvSQLExpressionFieldDefinition>(crReport, "SQLExpressionFields",
                                                   tvSQLExpressionFields, *this, nameOf);
    {
        const auto crSummaryFields = crReport.collection("SummaryFields");
        const int count = crSummaryFields->count();
        // Not loaded through loadCollection: AddSummaryFieldDefinition adds a secondary summary
        // before the summary that uses it, and skips names already listed.
        for (int i = 1; i <= count; ++i) AddSummaryFieldDefinition(*crSummaryFields->item(i));
    }
    loadCollection<tvSortField>(crReport, "GroupSortFields", tvGroupSortFields, *this, noKey);
    loadCollection<tvSortField>(crReport, "RecordSortFields", tvRecordSortFields, *this,
                                [](const rt::Object& crSortField, int) {
                                    // Record sort fields are keyed by the name of the field they
                                    // sort on.
                                    return tvRequiredObject(crSortField, "field")->text("name");
                                });
    loadCollection<tvArea>(crReport, "Areas", tvAreas, *this, nameOf);
}

void tvReport::readOptions(rt::Object& cr, const QString& reportName) {
    bottomMargin = tvLong(cr.integer("bottomMargin"));
    try {
        canPerformGroupingOnServer = tvLong(cr.integer("canPerformGroupingOnServer"));
    } catch (const rt::Error&) {
        // The runtime cannot always answer; the option then stays 0.
    }
    caseInsensitiveSQLData = cr.flag("caseInsensitiveSQLData");
    convertDateTimeType = tvInteger(cr.integer("convertDateTimeType"));
    convertNullFieldToDefault = cr.flag("convertNullFieldToDefault");
    enableAsyncQuery = cr.flag("enableAsyncQuery");
    enableGeneratingDataForHiddenObject = cr.flag("enableGeneratingDataForHiddenObject");
    enableParameterPrompting = cr.flag("enableParameterPrompting");
    enablePerformQueriesAsynchronously = cr.flag("enablePerformQueriesAsynchronously");
    enableSelectDistinctRecords = cr.flag("enableSelectDistinctRecords");
    fieldMappingType = tvInteger(cr.integer("fieldMappingType"));
    groupSelectionFormula = cr.text("groupSelectionFormula");
    hasSavedData = cr.flag("hasSavedData");
    keywordsInReport = cr.text("keywordsInReport");
    reportKind = tvInteger(cr.integer("reportKind"));
    lastGetFormulaSyntax = tvInteger(cr.integer("lastGetFormulaSyntax"));
    leftMargin = tvLong(cr.integer("leftMargin"));
    needUpdatedPages = cr.flag("needUpdatedPages");
    numberOfGroups = tvLong(cr.integer("numberOfGroups"));
    performGroupingOnServer = cr.flag("performGroupingOnServer");
    recordSelectionFormula = cr.text("recordSelectionFormula");
    reportAuthor = cr.text("reportAuthor");
    reportComments = cr.text("reportComments");
    // Stored as the number's text, e.g. 3 becomes "3".
    reportFormatStyle = QString::number(tvLong(cr.integer("reportFormatStyle")));
    reportFileName = reportName;
    reportSubject = cr.text("reportSubject");
    reportTemplate = cr.text("reportTemplate");
    reportTitle = cr.text("reportTitle");
    rightMargin = tvLong(cr.integer("rightMargin"));
    savePreviewPicture = cr.flag("savePreviewPicture");
    // enableParameterPrompting was read above, before LoadSqlQueryString may overwrite that flag
    // on the runtime object.
    sqlQueryString = LoadSqlQueryString(cr, reportName);
    topMargin = tvLong(cr.integer("topMargin"));
    useIndexForSpeed = cr.flag("useIndexForSpeed");
    verifyOnEveryPrint = cr.flag("verifyOnEveryPrint");
}

QString tvReport::LoadSqlQueryString(rt::Object& crReport, const QString& reportName) {
    // Valid only during load, which sets loadingOptions.
    tvLoadingOptions& options = *loadingOptions;
    // With SQL display off, the database is not touched and no prompt can appear.
    if (options.showSQL == 0) return QString();
    const auto crDatabase = tvRequiredObject(crReport, "Database");
    if (crDatabase->collection("Tables")->count() == 0) return QString();
    // Written onto the runtime object before any connection attempt, from the caller's option.
    crReport.setFlag("enableParameterPrompting", options.promptForParameters != 0);

    // A connectivity test that fails to run means the table does not connect.
    const auto connects = [&] {
        try {
            return crDatabase->collection("Tables")->item(1)->testConnectivity();
        } catch (const rt::Error&) {
            return false;
        }
    };
    {
        const auto crTable = crDatabase->collection("Tables")->item(1);
        const tvLogonValues logon = ReadLogonValues(*crTable);
        // The DLL name is compared in lower case. For this DLL the logon's database value is
        // returned, without any connectivity test.
        if (crTable->text("dllName").toLower() == u"rdb_query.dll") return logon.database;
    }
    if (connects()) return crReport.text("sqlQueryString");

    {
        const auto crTable = crDatabase->collection("Tables")->item(1);
        const tvLogonValues logon = ReadLogonValues(*crTable);
        const QString dllName = crTable->text("dllName");
        LogonPrompt dialog;
        // The dialog receives the database, the table's DLL name, the logon values and the runtime
        // report.
        dialog.setVars(*crDatabase, dllName, logon.server, logon.database, reportName, logon.userId,
                       &crReport);
        dialog.visible = true;
        // Without a handler the dialog is cancelled at once, and the second connectivity test
        // decides.
        if (options.logon) {
            options.logon(dialog);
        } else {
            dialog.pressCancel();
        }
        dialog.visible = false;
    }
    if (connects()) return crReport.text("sqlQueryString");
    // Clears showSQL in the caller's options, so any later load that shares these options skips
    // the SQL.
    options.showSQL = 0;
    return QString();
}

void tvReport::AddSummaryFieldDefinition(const rt::Object& crSummaryField) {
    const QString name = crSummaryField.text("name");
    // The guard holds this summary's name on summaryPath while the recursion for its secondary
    // field runs.
    const tvSummaryPathGuard guard(summaryPath, name);
    // A name already listed is added once only, whether it was repeated or reached again as a
    // secondary field.
    if (FindSummaryFieldDefinition(name)) return;
    // A summary of a summary finds its target already listed. A secondary field of another
    // kind (the weight of a weighted average, the second column of a correlation) is no
    // summary and is not listed here.
    if (const auto secondary = crSummaryField.object("secondarySummarizedField")) {
        if (secondary->integer("kind") == tvSummaryFieldKind) AddSummaryFieldDefinition(*secondary);
    }
    tvSummaryFieldDefinition* definition =
        tvSummaryFieldDefinitions.Add(std::make_unique<tvSummaryFieldDefinition>(), name);
    // summaryChains learns of the name before init runs.
    summaryChains.listed(name);
    definition->init(crSummaryField, *this, QString());
}

bool tvReport::FindSummaryFieldDefinition(const QString& name) const {
    return tvSummaryFieldDefinitions.Find(name) != nullptr;
}

tvArea* tvReport::getArea(const QString& areaName) const {
    // The loop does not stop at a match, so the last area with the name wins; nullptr when none
    // matches.
    tvArea* found = nullptr;
    for (tvArea& area : tvAreas) {
        if (area.name == areaName) found = &area;
    }
    return found;
}
