/*
 * Describes the documentation database as constant arrays and turns that description into SQL
 * text. Each table is a list of column definitions and a list of keys, gathered in kTables, and
 * the saved queries are kept as finished CREATE VIEW text. columnSql and createTableSql build a
 * table's statement from its definitions. schemaIndexes adds one index for each foreign key that
 * no primary or unique key already leads with, plus the indexes listed in kReadIndexes. fitText
 * cuts text to the limit that a short text column's check enforces, and name lookups ignore case.
 * All of it is read-only static data, so the functions share no changing state and can be called
 * in any order.
 */
#include "DatabaseSchema.h"

#include <algorithm>

#include "TextUtilities.h"

namespace tav::database {

namespace {

// These tables are the schema's source: new files are created from them and older ones upgraded
// to them. The golden schema dump of the tests pins every line; a change here changes both.
constexpr ColumnDef kReportOwnerColumns[] = {
    {"ReportOwner_id", IntegerColumn, 10, false, true},
    {"Name", ShortTextColumn, 255, false, false},
};
// A lone primary key on a column the engine numbers: createTableSql writes it inline on
// ReportOwner_id and skips this entry, so the table gets no separate PRIMARY KEY constraint.
// schemaIndexes still counts the entry among the table's leading keys.
constexpr KeyDef kReportOwnerKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "ReportOwner_id", "", "", DeleteRule::None},
};
// Report_Id is the one column here that the engine numbers, and ReportOwner_Id is the one that may
// be null, so a report row can stand without an owner. Each ShortTextColumn entry gets a CHECK of
// its length against its size. The LongTextColumn size of 2000 goes into no constraint, and
// neither do the sizes of the integer, double and boolean columns.
constexpr ColumnDef kReportsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, true},
    {"ReportFileName", ShortTextColumn, 255, false, false},
    {"RevisionNumber", IntegerColumn, 10, false, false},
    {"TopMargin", DoubleColumn, 10, false, false},
    {"BottomMargin", DoubleColumn, 10, false, false},
    {"LeftMargin", DoubleColumn, 10, false, false},
    {"RightMargin", DoubleColumn, 10, false, false},
    {"CanPerformGroupingOnServer", BooleanColumn, 1, false, false},
    {"CaseInsensitiveSQLData", BooleanColumn, 1, false, false},
    {"ConvertDateTimeType", ShortTextColumn, 255, false, false},
    {"ConvertNullFieldToDefault", BooleanColumn, 1, false, false},
    {"EnableAsyncQuery", BooleanColumn, 1, false, false},
    {"EnableGeneratingDataForHiddenObject", BooleanColumn, 1, false, false},
    {"EnableParameterPrompting", BooleanColumn, 1, false, false},
    {"EnablePerformQueriesAsynchronously", BooleanColumn, 1, false, false},
    {"EnableSelectDistinctRecords", BooleanColumn, 1, false, false},
    {"FieldMappingType", ShortTextColumn, 255, false, false},
    {"FormulaSyntax", ShortTextColumn, 255, false, false},
    {"GroupSelectionFormula", LongTextColumn, 2000, false, false},
    {"HasSavedData", BooleanColumn, 1, false, false},
    {"KeywordsInReport", LongTextColumn, 2000, false, false},
    {"LastGetFormulaSyntax", ShortTextColumn, 255, false, false},
    {"NumberOfGroups", IntegerColumn, 3, false, false},
    {"PerformGroupingOnServer", BooleanColumn, 1, false, false},
    {"RecordSelectionFormula", LongTextColumn, 2000, false, false},
    {"ReportFormatStyle", ShortTextColumn, 255, false, false},
    {"ReportOwner_Id", IntegerColumn, 10, true, false},
    {"Author", LongTextColumn, 2000, false, false},
    {"Comments", LongTextColumn, 2000, false, false},
    {"Subject", LongTextColumn, 2000, false, false},
    {"Template", LongTextColumn, 2000, false, false},
    {"Title", LongTextColumn, 2000, false, false},
    {"ReportName", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"SavePreviewPicture", BooleanColumn, 1, false, false},
    {"SQLQueryString", LongTextColumn, 2000, false, false},
    {"UseIndexForSpeed", BooleanColumn, 1, false, false},
    {"VerifyOnEveryPrint", BooleanColumn, 1, false, false},
};
// The primary key is again left to the numbered column. The unique key lets a file name appear
// once per revision number: two rows for one file at revisions 1 and 2 pass, two at revision 1 do
// not. No primary or unique key here starts with ReportOwner_Id, so schemaIndexes gives the
// foreign key its own index, IX_Reports_FK_Reports_RptOwner. DeleteRule::None adds no ON DELETE
// clause.
constexpr KeyDef kReportsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Reports_RptOwner", "ReportOwner_Id", "ReportOwner", "ReportOwner_id",
     DeleteRule::None},
    {KeyKind::Unique, "UniqueKey", "ReportFileName, RevisionNumber", "", "", DeleteRule::None},
};
// Report_Id is not numbered here; it holds the number of a Reports row. Several names begin in
// lower case. The metrics query reads them as rs.lastSaved and the like, and TableDef::column
// finds them whatever the case.
constexpr ColumnDef kReport_StatisticsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Created", DateColumn, 10, false, false},
    {"lastPrinted", DateColumn, 10, false, false},
    {"lastSaved", DateColumn, 10, false, false},
    {"lastSavedBy", ShortTextColumn, 255, false, false},
    {"revisionNumber", IntegerColumn, 5, false, false},
    {"totalEditTime", ShortTextColumn, 255, false, false},
};
// Report_Id is both the primary key and the foreign key, so a report has at most one statistics
// row. The primary key's first column already serves the foreign key, so schemaIndexes adds no
// index. ON DELETE CASCADE removes the row with its report.
constexpr KeyDef kReport_StatisticsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Stats_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
};
// Every column but Report_Id may be null, so a printer row needs nothing but the report's number.
constexpr ColumnDef kPrinterColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Driver", ShortTextColumn, 255, true, false},
    {"NumberOfPages", IntegerColumn, 4, true, false},
    {"PaperOrientation", ShortTextColumn, 255, true, false},
    {"PaperSize", ShortTextColumn, 255, true, false},
    {"PaperSource", ShortTextColumn, 255, true, false},
    {"PortName", ShortTextColumn, 255, true, false},
    {"PrintDate", DateColumn, 5, true, false},
    {"PrinterDuplex", ShortTextColumn, 255, true, false},
    {"PrinterName", ShortTextColumn, 255, true, false},
};
// At most one printer row per report, removed with its report. The primary key serves the foreign
// key, so no index is added.
constexpr KeyDef kPrinterKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Printer_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
};
// The table holds nothing but the number of a Reports row.
constexpr ColumnDef kReport_DatabaseColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
};
// Same shape as the statistics keys: one row per report, removed with it, and no extra index.
constexpr KeyDef kReport_DatabaseKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Database_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
};
// Table_Id is numbered within a report, not across the file. It is unique only together with
// Report_Id, as the primary key below requires.
constexpr ColumnDef kTablesColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Table_Id", IntegerColumn, 10, false, false},
    {"ConnectBufferString", LongTextColumn, 2000, false, false},
    {"DatabaseType", ShortTextColumn, 255, false, false},
    {"DescriptiveName", ShortTextColumn, 255, false, false},
    {"DllName", ShortTextColumn, 255, false, false},
    {"Location", ShortTextColumn, 255, false, false},
    {"Name", ShortTextColumn, 255, false, false},
};
// The unique key lets each table name appear once per report. The foreign key on Report_Id matches
// the first column of the primary key, so schemaIndexes treats it as served and adds nothing.
constexpr KeyDef kTablesKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, Table_Id", "", "", DeleteRule::None},
    {KeyKind::Unique, "RptID_TableName", "Report_Id, Name", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Tables_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
};
// Field_Id is likewise unique only within a report. Kind is an integer here, while the other
// tables' Kind columns are short text; the saved queries compare Fields.Kind with numbers.
constexpr ColumnDef kFieldsColumns[] = {
    {"Field_Id", IntegerColumn, 10, false, false},
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"Kind", IntegerColumn, 10, false, false},
};
// The primary key leads with Field_Id, so it does not serve the foreign key on Report_Id. The
// unique key on report and name does serve it, because its first column is Report_Id, and no index
// is added. A field name may appear once per report.
constexpr KeyDef kFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Field_Id, Report_Id", "", "", DeleteRule::None},
    {KeyKind::Unique, "IDX_Report_Id_Name", "Report_Id, Name", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Fields_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
};
// Table_Id ties each database field to a row of Tables in the same report. Name is the text that
// the saved queries search for inside formulas, ignoring case.
constexpr ColumnDef kDatabaseFieldsColumns[] = {
    {"Field_Id", IntegerColumn, 10, false, false},
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Table_Id", IntegerColumn, 10, false, false},
    {"DatabaseFieldDisplayName", ShortTextColumn, 255, false, false},
    {"DatabaseFieldName", ShortTextColumn, 255, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"NumberOfBytes", IntegerColumn, 3, false, false},
    {"TableAliasName", ShortTextColumn, 255, false, false},
    {"ValueType", ShortTextColumn, 255, false, false},
};
// The foreign key (Report_Id, Table_Id) fails the test in schemaIndexes. The primary key's first
// two columns are Report_Id and Field_Id, and the unique key's are Field_Id and Table_Id; neither
// pair holds both key columns, so IX_DatabaseFields_FK_DatabaseFields_Tables is added. Removing a
// Tables row removes its fields.
constexpr KeyDef kDatabaseFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, Field_Id", "", "", DeleteRule::None},
    {KeyKind::Unique, "IDX_Field_Id_Table_Id", "Field_Id, Table_Id, Report_Id", "", "",
     DeleteRule::None},
    {KeyKind::Foreign, "FK_DatabaseFields_Tables", "Report_Id, Table_Id", "Tables",
     "Report_Id, Table_Id", DeleteRule::Cascade},
};
// link_Id is numbered by the engine across the whole file, so a link's number alone finds it.
// Report_Id and the two table numbers are integers whose sizes go into no constraint.
constexpr ColumnDef kTableLinksColumns[] = {
    {"Report_Id", IntegerColumn, 4, false, false},
    {"link_Id", IntegerColumn, 10, false, true},
    {"SourceTable_Id", IntegerColumn, 5, false, false},
    {"DestinationTable_Id", IntegerColumn, 5, false, false},
    {"JoinType", ShortTextColumn, 255, false, false},
    {"LookupType", ShortTextColumn, 255, false, false},
};
// The primary key is written inline on link_Id. Each foreign key pairs the report with one end of
// the link. The leading keys begin with link_Id, or with Report_Id then link_Id, so neither holds
// the table number in its first two columns. Both foreign keys therefore get indexes,
// IX_TableLinks_FK_Tables_Links1 and IX_TableLinks_FK_Tables_Links2. Removing either linked table
// removes the link.
constexpr KeyDef kTableLinksKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "link_Id", "", "", DeleteRule::None},
    {KeyKind::Unique, "IDX_Report_Id_link_Id", "Report_Id, link_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Tables_Links1", "Report_Id, SourceTable_Id", "Tables",
     "Report_Id, Table_Id", DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_Tables_Links2", "Report_Id, DestinationTable_Id", "Tables",
     "Report_Id, Table_Id", DeleteRule::Cascade},
};
// Link_Id refers to a TableLinks row by its file-wide number. The two field numbers are read
// within the report given by Report_Id.
constexpr ColumnDef kFieldLinksColumns[] = {
    {"Link_Id", IntegerColumn, 5, false, false},
    {"Report_Id", IntegerColumn, 10, false, false},
    {"SourceField_Id", IntegerColumn, 5, false, false},
    {"DestinationField_Id", IntegerColumn, 5, false, false},
};
// The primary key's first column, Link_Id, serves the first foreign key. The two keys into
// DatabaseFields start with Report_Id, which the primary key's first two columns lack, so each
// gets an index. Deleting the link or either field removes the row.
constexpr KeyDef kFieldLinksKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Link_Id, SourceField_Id, DestinationField_Id", "", "",
     DeleteRule::None},
    {KeyKind::Foreign, "FK_LinkFields_Links", "Link_Id", "TableLinks", "link_Id",
     DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_LinkFields_DatabaseFields1", "Report_Id, SourceField_Id",
     "DatabaseFields", "Report_Id, Field_Id", DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_LinkFields_DatabaseFields2", "Report_Id, DestinationField_Id",
     "DatabaseFields", "Report_Id, Field_Id", DeleteRule::Cascade},
};
// Only Report_Id and Field_Id take part in keys. The rest are plain values, and each short text
// one is held to 255 characters by its check.
constexpr ColumnDef kParameterFieldsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Field_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"ParameterFieldName", ShortTextColumn, 255, false, false},
    {"ParameterType", ShortTextColumn, 255, false, false},
    {"Prompt", ShortTextColumn, 255, false, false},
    {"DisallowEditing", BooleanColumn, 1, false, false},
    {"DiscreteOrRangeKind", ShortTextColumn, 255, false, false},
    {"EditMask", ShortTextColumn, 255, false, false},
    {"EnableExclusiveGroup", BooleanColumn, 1, false, false},
    {"EnableMultipleValues", BooleanColumn, 1, false, false},
    {"EnableNullValue", BooleanColumn, 1, false, false},
    {"EnableRangeLimit", BooleanColumn, 1, false, false},
    {"EnableShowDescriptionOnly", BooleanColumn, 1, false, false},
    {"EnableSortBasedOnDesc", BooleanColumn, 1, false, false},
    {"GroupNumber", IntegerColumn, 3, false, false},
    {"IsCurrentValueSet", BooleanColumn, 1, false, false},
    {"IsDefaultValueSet", BooleanColumn, 1, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"MaximumValue", ShortTextColumn, 255, false, false},
    {"MinimumValue", ShortTextColumn, 255, false, false},
    {"NeedsCurrentValue", BooleanColumn, 1, false, false},
    {"NumberOfBytes", IntegerColumn, 3, false, false},
    {"NumberOfCurrentRanges", IntegerColumn, 3, false, false},
    {"NumberOfCurrentValues", IntegerColumn, 3, false, false},
    {"NumberOfDefaultValues", IntegerColumn, 3, false, false},
    {"PicklistSortMethod", ShortTextColumn, 255, false, false},
    {"PlaceInGroup", BooleanColumn, 1, false, false},
    {"ReportName", ShortTextColumn, 255, false, false},
    {"ValueType", ShortTextColumn, 255, false, false},
};
// The primary key is (Report_Id, Field_Id), and the foreign key names the same two columns in the
// other order. schemaIndexes accepts any order within the leading columns, so no index is added. A
// parameter row is removed with its Fields row.
constexpr KeyDef kParameterFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, Field_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_ParemeterFields_Fields1", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// Every text column here is short text, so each gets a length check of 255; the integers and flags
// get none.
constexpr ColumnDef kExport_OptionsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ApplicationFileName", ShortTextColumn, 255, false, false},
    {"CharFieldDelimeter", ShortTextColumn, 255, false, false},
    {"CharStringDelimeter", ShortTextColumn, 255, false, false},
    {"DestinationDllName", ShortTextColumn, 255, false, false},
    {"DestinationType", ShortTextColumn, 255, false, false},
    {"DiskFileName", ShortTextColumn, 255, false, false},
    {"ExcelAreaGroupNumber", IntegerColumn, 3, false, false},
    {"ExcelAreaKind", ShortTextColumn, 255, false, false},
    {"ExcelConstantColumnWidth", IntegerColumn, 3, false, false},
    {"ExcelConvertDateToString", BooleanColumn, 1, false, false},
    {"ExcelExportAllPages", BooleanColumn, 1, false, false},
    {"ExcelFirstPageNumber", IntegerColumn, 3, false, false},
    {"ExcelLastPageNumber", IntegerColumn, 3, false, false},
    {"ExcelPageBreaks", BooleanColumn, 1, false, false},
    {"ExcelTabHasColumnHeadings", BooleanColumn, 1, false, false},
    {"ExcelUseConstantColumnWidth", BooleanColumn, 1, false, false},
    {"ExcelUseTabularFormat", BooleanColumn, 1, false, false},
    {"ExcelUseWorksheetFunctions", BooleanColumn, 1, false, false},
    {"ExchangeDestinationType", ShortTextColumn, 255, false, false},
    {"ExchangeFolderPath", ShortTextColumn, 255, false, false},
    {"ExchangePassword", ShortTextColumn, 255, false, false},
    {"ExchangePathHasColumnHeadings", BooleanColumn, 1, false, false},
    {"ExchangeProfile", ShortTextColumn, 255, false, false},
    {"FormatDllName", ShortTextColumn, 255, false, false},
    {"FormatType", ShortTextColumn, 255, false, false},
    {"HTMLEnableSeparatePages", BooleanColumn, 1, false, false},
    {"HTMLFileName", ShortTextColumn, 255, false, false},
    {"HTMLHasPageNavigator", BooleanColumn, 1, false, false},
    {"LotusDominoComments", ShortTextColumn, 255, false, false},
    {"LotusDominoDatabaseName", ShortTextColumn, 255, false, false},
    {"LotusNotesFormName", ShortTextColumn, 255, false, false},
    {"MailBccList", ShortTextColumn, 255, false, false},
    {"MailCcList", ShortTextColumn, 255, false, false},
    {"MailMessage", ShortTextColumn, 255, false, false},
    {"MailSubject", ShortTextColumn, 255, false, false},
    {"MailToList", ShortTextColumn, 255, false, false},
    {"MailUserName", ShortTextColumn, 255, false, false},
    {"NumberOfLinesPerPage", IntegerColumn, 10, false, false},
    {"ODBCDataSourceName", ShortTextColumn, 255, false, false},
    {"ODBCDataSourcePassword", ShortTextColumn, 255, false, false},
    {"ODBCDataSourceUserID", ShortTextColumn, 255, false, false},
    {"ODBCExportTableName", ShortTextColumn, 255, false, false},
    {"PDFExportAllPages", BooleanColumn, 1, false, false},
    {"PDFFirstPageNumber", IntegerColumn, 10, false, false},
    {"PDFLastPageNumber", IntegerColumn, 10, false, false},
    {"RTFExportAllPages", BooleanColumn, 1, false, false},
    {"RTFFirstPageNumber", IntegerColumn, 10, false, false},
    {"RTFLastPageNumber", IntegerColumn, 10, false, false},
    {"UseDefaultCharactersPerInch", BooleanColumn, 1, false, false},
    {"UserDefinedCharactersPerInch", IntegerColumn, 10, false, false},
    {"UseReportDateFormat", BooleanColumn, 1, false, false},
    {"UseReportNumberFormat", BooleanColumn, 1, false, false},
    {"WORDWExportAllPages", BooleanColumn, 1, false, false},
    {"WORDWFirstPageNumber", IntegerColumn, 10, false, false},
    {"WORDWLastPageNumber", IntegerColumn, 10, false, false},
    {"XMLAllowMultipleFiles", BooleanColumn, 1, false, false},
    {"XMLFileName", ShortTextColumn, 255, false, false},
};
// One row of export settings per report, removed with it. The primary key serves the foreign key.
constexpr KeyDef kExport_OptionsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_ExportOptions_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
};
// FormulaText is long text, so it carries no length check. The saved queries search it for
// database field names.
constexpr ColumnDef kFormulaFieldsColumns[] = {
    {"Field_Id", IntegerColumn, 10, false, false},
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"FieldName", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"NumberOfBytes", IntegerColumn, 3, false, false},
    {"ValueType", ShortTextColumn, 255, false, false},
    {"FormulaText", LongTextColumn, 2000, false, false},
};
// The primary and foreign keys name the same columns, so no index is derived. Both lead with
// Field_Id, so a search for a report's formulas by Report_Id alone relies on
// IX_FormulaFields_Report_Id, which kReadIndexes adds.
constexpr KeyDef kFormulaFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Field_Id, Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_FormulaFields_Fields", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// Only Field_Id and Report_Id enter keys; GroupNumber and the name columns are plain values.
constexpr ColumnDef kGroupNameFieldsColumns[] = {
    {"Field_Id", IntegerColumn, 10, false, false},
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"GroupNameConditionFormula", ShortTextColumn, 255, false, false},
    {"GroupNameFieldName", ShortTextColumn, 255, false, false},
    {"GroupNumber", IntegerColumn, 3, false, false},
    {"NumberOfBytes", IntegerColumn, 3, false, false},
    {"ValueType", ShortTextColumn, 255, false, false},
};
// Two foreign keys reach this table: one straight from Reports, one through Fields. The first, on
// Report_Id alone, is not served because the primary key leads with Field_Id, so
// IX_GroupNameFields_FK_GroupNameFields_Reports is added. The second matches the primary key and
// needs no index.
constexpr KeyDef kGroupNameFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Field_Id, Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_GroupNameFields_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_GroupNameFields_Fields", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// SortField_Id is numbered by the engine across the file. Field_Id may be null, while Report_Id
// may not.
constexpr ColumnDef kSortFieldsColumns[] = {
    {"SortField_Id", IntegerColumn, 10, false, true},
    {"Report_Id", IntegerColumn, 10, false, false},
    // Null for a sort on a field without a definition.
    {"Field_Id", IntegerColumn, 10, true, false},
    {"SortDirection", ShortTextColumn, 255, false, false},
};
// The primary key is written inline. The foreign key (Field_Id, Report_Id) is not served by the
// only leading key, SortField_Id, so it gets IX_SortFields_FK_SortFields_Fields. A row whose
// Field_Id is null passes the foreign key, as SQL checks a foreign key only when each of its
// columns holds a value.
constexpr KeyDef kSortFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "SortField_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_SortFields_Fields", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// Links a report to one of its sort fields. The two columns are the whole row and together its
// primary key, so a pair appears once.
constexpr ColumnDef kGroupSortFieldsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"SortField_Id", IntegerColumn, 10, false, false},
};
// Report_Id leads the primary key and serves the first foreign key. SortField_Id comes second, so
// the key into SortFields gets IX_GroupSortFields_FK_GroupSortFields_SortFields. Removing the
// report or the sort field removes the row.
constexpr KeyDef kGroupSortFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, SortField_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_GroupSortFields_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_GroupSortFields_SortFields", "SortField_Id", "SortFields",
     "SortField_Id", DeleteRule::Cascade},
};
// Same two columns as GroupSortFields, held in a table of their own.
constexpr ColumnDef kRecordSortFieldsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"SortField_Id", IntegerColumn, 10, false, false},
};
// Same derivation as for GroupSortFields: one index,
// IX_RecordSortFields_FK_RecordSortFields_SortFields, for the key into SortFields.
constexpr KeyDef kRecordSortFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, SortField_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_RecordSortFields_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_RecordSortFields_SortFields", "SortField_Id", "SortFields",
     "SortField_Id", DeleteRule::Cascade},
};
// ExpressionText is short text, so writing an expression of more than 255 characters fails its
// check unless fitText has cut it first.
constexpr ColumnDef kSQLExpressionFieldsColumns[] = {
    {"Field_Id", IntegerColumn, 10, false, false},
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"SQLExpressionFieldName", ShortTextColumn, 255, false, false},
    {"ExpressionText", ShortTextColumn, 255, false, false},
    {"NumberOfBytes", IntegerColumn, 3, false, false},
    {"ValueType", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
};
// Keys as for FormulaFields: the foreign key matches the primary key and adds no index.
constexpr KeyDef kSQLExpressionFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Field_Id, Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_SQLExpressionFields_Fields", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// SecondarySummarizedField_Id, HeaderAreaId and FooterAreaId may also be null and belong to no
// key, so their values are checked against no table.
constexpr ColumnDef kSummaryFieldsColumns[] = {
    {"Field_Id", IntegerColumn, 10, false, false},
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    // Null for a summary of a field without a definition.
    {"SummarizedField_Id", IntegerColumn, 10, true, false},
    {"SecondarySummarizedField_Id", IntegerColumn, 10, true, false},
    {"HeirarchicalSummaryType", ShortTextColumn, 255, false, false},
    {"NumberOfBytes", IntegerColumn, 3, false, false},
    {"ValueType", ShortTextColumn, 255, false, false},
    {"SummaryType", ShortTextColumn, 255, false, false},
    {"SummaryOperationParameter", IntegerColumn, 10, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"ForCrossTab", BooleanColumn, 1, false, false},
    {"HeaderAreaId", IntegerColumn, 10, true, false},
    {"FooterAreaId", IntegerColumn, 10, true, false},
};
// The second foreign key starts with SummarizedField_Id, which the primary key's first two columns
// (Field_Id, Report_Id) lack, so IX_SummaryFields_FK_SummaryFields_Fields2 is added. Both keys
// point into Fields, so deleting either the summary's own field or the summarized one removes the
// row. A null SummarizedField_Id leaves the second key unchecked.
constexpr KeyDef kSummaryFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Field_Id, Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_SummaryFields_Fields1", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_SummaryFields_Fields2", "SummarizedField_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// None of the four field numbers that may be null belongs to a key. EvaluateGroupNumber and
// ResetGroupNumber are plain integers.
constexpr ColumnDef kRunningTotalFieldsColumns[] = {
    {"Field_Id", IntegerColumn, 10, false, false},
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"RunningTotalFieldName", ShortTextColumn, 255, false, false},
    {"SecondarySummarizedField_Id", IntegerColumn, 10, true, false},
    {"SummarizedField_Id", IntegerColumn, 10, true, false},
    {"EvaluateCondition", ShortTextColumn, 255, false, false},
    {"EvaluateConditionField_Id", IntegerColumn, 10, true, false},
    {"EvaluateConditionFormula", LongTextColumn, 2000, false, false},
    {"EvaluateGroupNumber", IntegerColumn, 10, false, false},
    {"HierarchicalSummaryType", ShortTextColumn, 255, false, false},
    {"NumberOfBytes", IntegerColumn, 10, false, false},
    {"ResetCondition", ShortTextColumn, 255, false, false},
    {"ResetConditionField_Id", IntegerColumn, 10, true, false},
    {"ResetConditionFormula", LongTextColumn, 2000, false, false},
    {"ResetGroupNumber", IntegerColumn, 10, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"ValueType", ShortTextColumn, 255, false, false},
    {"SummaryType", ShortTextColumn, 255, false, false},
    {"SummaryOperationParameter", IntegerColumn, 10, false, false},
};
// Only the row's own field is a foreign key, and it matches the primary key, so no index is added.
constexpr KeyDef kRunningTotalFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Field_Id, Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_RunningTotalFields_Fields1", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// Name is long text here, so unlike the short text Name of most tables it has no length check.
constexpr ColumnDef kSpecialVarFieldsColumns[] = {
    {"Field_Id", IntegerColumn, 10, false, false},
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Name", LongTextColumn, 2000, false, false},
    {"SpecialVarType", ShortTextColumn, 255, false, false},
    {"ValueType", ShortTextColumn, 255, false, false},
    {"NumberOfBytes", IntegerColumn, 10, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
};
// Same keys as FormulaFields, with no index derived.
constexpr KeyDef kSpecialVarFieldsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Field_Id, Report_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_SpecialVarFields_Fields", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// Area_Id is numbered within a report. GroupConditionField_Id and TopOrBottomNSortField_ID may be
// null and belong to no key.
constexpr ColumnDef kAreasColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Area_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"CopiesToPrint", IntegerColumn, 10, false, false},
    {"DetailHeight", IntegerColumn, 10, false, false},
    {"DetailWidth", IntegerColumn, 10, false, false},
    {"DiscardOtherGroups", BooleanColumn, 1, false, false},
    {"EnableHierarchicalGroupSorting", BooleanColumn, 1, false, false},
    {"GroupCondition", ShortTextColumn, 255, false, false},
    {"GroupConditionField_Id", IntegerColumn, 10, true, false},
    {"GroupIndent", IntegerColumn, 3, false, false},
    {"GroupNumber", IntegerColumn, 3, false, false},
    {"HideForDrillDown", BooleanColumn, 1, false, false},
    {"HorizontalGap", IntegerColumn, 10, false, false},
    {"KeepGroupTogether", BooleanColumn, 1, false, false},
    {"KeepTogether", BooleanColumn, 1, false, false},
    {"NewPageAfter", BooleanColumn, 1, false, false},
    {"NewPageBefore", BooleanColumn, 1, false, false},
    {"NumberOfTopOrBottomNGroups", IntegerColumn, 3, false, false},
    {"PrintAtBottomOfPage", BooleanColumn, 1, false, false},
    {"RepeatGroupHeader", BooleanColumn, 1, false, false},
    {"ResetPageNumberAfter", BooleanColumn, 1, false, false},
    {"SortDirection", ShortTextColumn, 255, false, false},
    {"Suppress", BooleanColumn, 1, false, false},
    {"TopOrBottomNGroupSortOrder", ShortTextColumn, 255, false, false},
    {"TopOrBottomNSortField_ID", IntegerColumn, 10, true, false},
};
// The primary key's first column serves the foreign key on Report_Id. Removing a report removes
// its areas, and through the cascading keys of Sections, ReportObjects and the tables that refer
// to objects, the rows laid out in them.
constexpr KeyDef kAreasKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, Area_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Areas_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
};
// Section_Id is numbered within an area of a report, as the three-column primary key shows.
constexpr ColumnDef kSectionsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Area_Id", IntegerColumn, 10, false, false},
    {"Section_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"SectionFriendlyName", ShortTextColumn, 255, false, false},
    {"SectionNumber", IntegerColumn, 10, false, false},
    {"BackColor", ShortTextColumn, 255, false, false},
    {"CssClass", ShortTextColumn, 255, false, false},
    {"Height", IntegerColumn, 10, false, false},
    {"Width", IntegerColumn, 10, false, false},
    {"MinimumHeight", IntegerColumn, 10, false, false},
    {"KeepTogether", BooleanColumn, 1, false, false},
    {"NewPageAfter", BooleanColumn, 1, false, false},
    {"NewPageBefore", BooleanColumn, 1, false, false},
    {"PrintAtBottom", BooleanColumn, 1, false, false},
    {"ResetPageNumAfter", BooleanColumn, 1, false, false},
    {"Suppress", BooleanColumn, 1, false, false},
    {"SuppressIfBlank", BooleanColumn, 1, false, false},
    {"UnderlaySection", BooleanColumn, 1, false, false},
};
// The foreign key is the primary key's first two columns, so it is served without an index. A
// section is removed with its area.
constexpr KeyDef kSectionsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, Area_Id, Section_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Sections_Areas", "Report_Id, Area_Id", "Areas", "Report_Id, Area_Id",
     DeleteRule::Cascade},
};
// A conditional formula belongs to a report and may name an area, a section or an object. Those
// three may be null and belong to no key.
constexpr ColumnDef kConditionalFormulasColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ConditionalFormula_Id", IntegerColumn, 10, false, false},
    {"Area_Id", IntegerColumn, 10, true, false},
    {"Section_Id", IntegerColumn, 10, true, false},
    {"ReportObject_Id", IntegerColumn, 10, true, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"FormulaText", LongTextColumn, 2000, false, false},
};
// Only Report_Id is a foreign key, and the primary key's first column serves it.
constexpr KeyDef kConditionalFormulasKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ConditionalFormula_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_ConditionalFormulas_Reports", "Report_Id", "Reports", "Report_Id",
     DeleteRule::Cascade},
};
// ReportObject_Id is numbered within the report, not within the section: the primary key below is
// (Report_Id, ReportObject_Id) alone.
constexpr ColumnDef kReportObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Area_Id", IntegerColumn, 10, false, false},
    {"Section_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"Name", LongTextColumn, 2000, false, false},
};
// The foreign key has three columns and the primary key only two, so the size test in
// schemaIndexes fails and IX_ReportObjects_FK_ReportObjects_Sections is added. Tables that
// describe one object refer here by (Report_Id, ReportObject_Id) with cascade, so removing an
// object removes its rows in them.
constexpr KeyDef kReportObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_ReportObjects_Sections", "Report_Id, Area_Id, Section_Id", "Sections",
     "Report_Id, Area_Id, Section_Id", DeleteRule::Cascade},
};
// Name and ObjectText are long text and carry no length check.
constexpr ColumnDef kTextObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"Name", LongTextColumn, 2000, false, false},
    {"ObjectText", LongTextColumn, 2000, false, false},
};
// One text row per object. The foreign key equals the primary key, so no index is added.
constexpr KeyDef kTextObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_TextObjects_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// EndSection_ID names a section by number alone and belongs to no key.
constexpr ColumnDef kLineObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"CssClass", ShortTextColumn, 255, false, false},
    {"EndSection_ID", IntegerColumn, 10, false, false},
    {"ExtendToBottomOfSection", BooleanColumn, 1, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"LineColor", ShortTextColumn, 255, false, false},
    {"LineStyle", ShortTextColumn, 255, false, false},
    {"LineThickness", IntegerColumn, 10, false, false},
    {"Suppress", BooleanColumn, 1, false, false},
};
// One line row per object, removed with it; no index is derived.
constexpr KeyDef kLineObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_LineObject_ReportObjects", "Report_Id, ReportObject_Id", "ReportObjects",
     "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Field_Id may be null, and then the key into Fields is not checked for that row.
constexpr ColumnDef kFieldObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    // Null for an object whose field has no definition.
    {"Field_Id", IntegerColumn, 10, true, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"SuppressIfZero", BooleanColumn, 11, false, false},
};
// The key into Fields starts with Field_Id, which the primary key's first two columns lack, so
// IX_FieldObjects_FK_FieldObjects_Fields is added. The key into ReportObjects equals the primary
// key. The row is removed when either its object or its field is.
constexpr KeyDef kFieldObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_FieldObjects_Fields", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_FieldObjects_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Position and size are DoubleColumn, which sqlType writes as REAL.
constexpr ColumnDef kObjectPositionColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"ObjectTop", DoubleColumn, 10, false, false},
    {"ObjectLeft", DoubleColumn, 10, false, false},
    {"Height", DoubleColumn, 10, false, false},
    {"Width", DoubleColumn, 10, false, false},
};
// One position per object; no index is derived.
constexpr KeyDef kObjectPositionKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_ObjectPosition_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// The colours and styles are short text, each held to 255 characters by its check.
constexpr ColumnDef kBorderFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"BackgroundColor", ShortTextColumn, 255, false, false},
    {"BorderColor", ShortTextColumn, 255, false, false},
    {"BottomStyle", ShortTextColumn, 255, false, false},
    {"DropShadow", BooleanColumn, 1, false, false},
    {"LeftStyle", ShortTextColumn, 255, false, false},
    {"RightStyle", ShortTextColumn, 255, false, false},
    {"TightHorizontal", BooleanColumn, 1, false, false},
    {"TopStyle", ShortTextColumn, 255, false, false},
    {"UseBGColor", BooleanColumn, 1, false, false},
};
// Same key shape as the other per-object tables, so schemaIndexes adds nothing.
constexpr KeyDef kBorderFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_BorderFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// ToolTip is long text with a size of 1000 that no constraint uses. CssClass is the one short text
// column here, so it is the only one with a length check.
constexpr ColumnDef kCommonFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"CanGrow", BooleanColumn, 1, false, false},
    {"CloseBorderonPageBreak", BooleanColumn, 1, false, false},
    {"CssClass", ShortTextColumn, 255, false, false},
    {"HorizontalAlignment", IntegerColumn, 10, false, false},
    {"KeepTogether", BooleanColumn, 1, false, false},
    {"MaxLines", IntegerColumn, 10, false, false},
    {"Suppress", BooleanColumn, 1, false, false},
    {"SuppressEmbedded", BooleanColumn, 1, false, false},
    {"SuppressIfDuplicated", BooleanColumn, 1, false, false},
    {"TextRotationAngle", IntegerColumn, 10, false, false},
    {"ToolTip", LongTextColumn, 1000, false, false},
};
// One row per object, removed with it; no index is derived.
constexpr KeyDef kCommonFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_CommonFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// LineSpacing is the one REAL column here; the indents are integers.
constexpr ColumnDef kParagraphFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"FirstLineIndent", IntegerColumn, 10, false, false},
    {"LeftIndent", IntegerColumn, 10, false, false},
    {"LineSpacing", DoubleColumn, 10, false, false},
    {"LineSpacingType", ShortTextColumn, 255, false, false},
    {"RightIndent", IntegerColumn, 10, false, false},
    {"TextFormat", IntegerColumn, 10, false, false},
};
// Per-object keys again, served by the primary key.
constexpr KeyDef kParagraphFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_ParagraphFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Fonts are numbered within a report. FontFormatting refers to them by that number, so one row can
// serve several objects.
constexpr ColumnDef kFontColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"Font_Id", IntegerColumn, 10, false, false},
    {"Bold", BooleanColumn, 1, false, false},
    {"Charset", IntegerColumn, 10, false, false},
    {"Italic", BooleanColumn, 1, false, false},
    {"FontName", ShortTextColumn, 255, false, false},
    {"FontSize", DoubleColumn, 10, false, false},
    {"Strikethrough", BooleanColumn, 1, false, false},
    {"Underline", BooleanColumn, 1, false, false},
    {"Weight", IntegerColumn, 10, false, false},
};
// The primary key's first column serves the foreign key on Report_Id.
constexpr KeyDef kFontKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, Font_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_Font_Reports", "Report_Id", "Reports", "Report_Id", DeleteRule::Cascade},
};
// Font_Id picks the object's font among the Font rows of the same report.
constexpr ColumnDef kFontFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Font_Id", IntegerColumn, 10, false, false},
    {"CharacterSpacing", IntegerColumn, 10, false, false},
    {"Color", ShortTextColumn, 255, false, false},
};
// The key into Font is (Report_Id, Font_Id), and Font_Id is not among the primary key's first two
// columns, so IX_FontFormatting_FK_FontFormatting_Font is added. Removing a font removes the
// formatting rows that use it.
constexpr KeyDef kFontFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_FontFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_FontFormatting_Font", "Report_Id, Font_Id", "Font", "Report_Id, Font_Id",
     DeleteRule::Cascade},
};
// HyperlinkText is short text, held to 255 characters by its check.
constexpr ColumnDef kHyperlinkFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"HyperlinkType", ShortTextColumn, 255, false, false},
    {"HyperlinkText", ShortTextColumn, 255, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kHyperlinkFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_HyperlinkFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// An object may list several field elements: FieldElement_Id completes the key, and
// FieldElementSeq is a plain number.
constexpr ColumnDef kFieldElementsMappingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"FieldElement_Id", IntegerColumn, 10, false, false},
    {"FieldElementSeq", IntegerColumn, 10, false, false},
};
// The foreign key is the first two of the three primary key columns, so it is served.
constexpr KeyDef kFieldElementsMappingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id, FieldElement_Id", "", "",
     DeleteRule::None},
    {KeyKind::Foreign, "FK_FieldElementsMapping_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Corner sizes and thickness are integers; colours and styles are short text with length checks.
constexpr ColumnDef kBoxObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"CloseAtPageBreak", BooleanColumn, 1, false, false},
    {"CornerEllipseHeight", IntegerColumn, 10, false, false},
    {"CornerEllipseWidth", IntegerColumn, 10, false, false},
    {"CssClass", ShortTextColumn, 255, false, false},
    {"ExtendToBottomOfSection", BooleanColumn, 1, false, false},
    {"FillColor", ShortTextColumn, 255, false, false},
    {"HasDropShadow", BooleanColumn, 1, false, false},
    {"LineColor", ShortTextColumn, 255, false, false},
    {"LineStyle", ShortTextColumn, 255, false, false},
    {"LineThickness", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"Suppress", BooleanColumn, 1, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kBoxObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_BoxObject_ReportObjects", "Report_Id, ReportObject_Id", "ReportObjects",
     "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// DatabaseField_Id may be null, and then the key into DatabaseFields is not checked for that row.
constexpr ColumnDef kBlobObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"BottomCropping", IntegerColumn, 10, false, false},
    {"LeftCropping", IntegerColumn, 10, false, false},
    {"TopCropping", IntegerColumn, 10, false, false},
    {"RightCropping", IntegerColumn, 10, false, false},
    {"XScaling", IntegerColumn, 10, false, false},
    {"YScaling", IntegerColumn, 10, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    // Null for an object whose field has no definition.
    {"DatabaseField_Id", IntegerColumn, 10, true, false},
};
// The key into DatabaseFields pairs Report_Id with DatabaseField_Id, a column the primary key
// lacks, so IX_BlobObjects_FK_BlobObjects_DatabaseFields is added.
constexpr KeyDef kBlobObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_BlobObjects_DatabaseFields", "Report_Id, DatabaseField_Id",
     "DatabaseFields", "Report_Id, Field_Id", DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_BlobObjects_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// One short text setting per object.
constexpr ColumnDef kBooleanFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"BooleanOutputType", ShortTextColumn, 255, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kBooleanFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_BooleanFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// UseOneSymbolPerPage is the one flag here; the rest are short text.
constexpr ColumnDef kCurrencyFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"PositionType", ShortTextColumn, 255, false, false},
    {"Symbol", ShortTextColumn, 255, false, false},
    {"SymbolType", ShortTextColumn, 255, false, false},
    {"UseOneSymbolPerPage", BooleanColumn, 1, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kCurrencyFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_CurrencyFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Every setting after the two key columns is short text with a length check.
constexpr ColumnDef kDateFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"CalendarType", ShortTextColumn, 255, false, false},
    {"DayType", ShortTextColumn, 255, false, false},
    {"EraType", ShortTextColumn, 255, false, false},
    {"FirstSeparator", ShortTextColumn, 255, false, false},
    {"LeadingDayPosition", ShortTextColumn, 255, false, false},
    {"LeadingDaySeparator", ShortTextColumn, 255, false, false},
    {"LeadingDayType", ShortTextColumn, 255, false, false},
    {"MonthType", ShortTextColumn, 255, false, false},
    {"DateOrder", ShortTextColumn, 255, false, false},
    {"PrefixSeparator", ShortTextColumn, 255, false, false},
    {"SecondSeparator", ShortTextColumn, 255, false, false},
    {"SuffixSeparator", ShortTextColumn, 255, false, false},
    {"YearType", ShortTextColumn, 255, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kDateFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_DateFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// One short text setting per object.
constexpr ColumnDef kDateTimeFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"DateWindowsDefaultType", ShortTextColumn, 255, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kDateTimeFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_DateTimeFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// DecimalPlaces is the one integer setting and ThousandsSeparators the one flag; the rest are
// short text.
constexpr ColumnDef kNumberFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"DecimalPlaces", IntegerColumn, 10, false, false},
    {"DecimalSymbol", ShortTextColumn, 255, false, false},
    {"DisplayReverseSign", ShortTextColumn, 255, false, false},
    {"NegativeType", ShortTextColumn, 255, false, false},
    {"RoundingType", ShortTextColumn, 255, false, false},
    {"ThousandsSeparators", BooleanColumn, 1, false, false},
    {"ThousandSymbol", ShortTextColumn, 255, false, false},
    {"ZeroValueString", ShortTextColumn, 255, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kNumberFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_NumberFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Two flags close the list; the other settings are short text.
constexpr ColumnDef kTimeFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"AmPmPosition", ShortTextColumn, 255, false, false},
    {"AmString", ShortTextColumn, 255, false, false},
    {"HourMinuteSeparator", ShortTextColumn, 255, false, false},
    {"HourType", ShortTextColumn, 255, false, false},
    {"MinuteSecondSeparator", ShortTextColumn, 255, false, false},
    {"MinuteType", ShortTextColumn, 255, false, false},
    {"PmString", ShortTextColumn, 255, false, false},
    {"SecondType", ShortTextColumn, 255, false, false},
    {"TimeBase", ShortTextColumn, 255, false, false},
    {"UseLeadingZero", BooleanColumn, 1, false, false},
    {"UseSystemDefaults", BooleanColumn, 1, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kTimeFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_TimeFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Cross-tab settings: colours and kind as short text, the rest as flags stored as INTEGER.
constexpr ColumnDef kCrossTabObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"ColumnGrandTotalColor", ShortTextColumn, 255, false, false},
    {"EnableKeepColumnsTogether", BooleanColumn, 1, false, false},
    {"EnableRepeatRowLabels", BooleanColumn, 1, false, false},
    {"EnableShowCellMargins", BooleanColumn, 1, false, false},
    {"EnableShowGrid", BooleanColumn, 1, false, false},
    {"EnableSuppressColumnGrandTotals", BooleanColumn, 1, false, false},
    {"enableSuppressEmptyCols", BooleanColumn, 1, false, false},
    {"EnableSuppressEmptyRows", BooleanColumn, 1, false, false},
    {"EnableSuppressRowGrandTotals", BooleanColumn, 1, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"RowGrandTotalColor", ShortTextColumn, 255, false, false},
};
// Per-object keys, served by the primary key. CrossTabGroups refers here instead of straight to
// ReportObjects.
constexpr KeyDef kCrossTabObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_CrossTabObject_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Group_Id is numbered within one Type of one cross-tab object, as the four-column primary key
// shows. Field_Id may be null, and then its key is not checked.
constexpr ColumnDef kCrossTabGroupsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Type", ShortTextColumn, 255, false, false},
    {"Group_Id", IntegerColumn, 10, false, false},
    // Null for a group whose field has no definition.
    {"Field_Id", IntegerColumn, 10, true, false},
    {"BackgroundColor", ShortTextColumn, 255, false, false},
    {"Condition", ShortTextColumn, 255, false, false},
    {"EnableSuppressLabel", BooleanColumn, 1, false, false},
    {"EnableSuppressSubtotal", BooleanColumn, 1, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"SortDirection", ShortTextColumn, 255, false, false},
};
// The key into CrossTabObjects is the primary key's first two columns and is served. The key into
// Fields starts with Field_Id, which those columns lack, so
// IX_CrossTabGroups_FK_CrossTabGroup_Fields is added.
constexpr KeyDef kCrossTabGroupsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id, Type, Group_Id", "", "",
     DeleteRule::None},
    {KeyKind::Foreign, "FK_CrossTabGroup_CrossTabObjects", "Report_Id, ReportObject_Id",
     "CrossTabObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_CrossTabGroup_Fields", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// OleSource is short text, held to 255 characters.
constexpr ColumnDef kOleObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"OleSource", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kOleObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_OleObject_ReportObjects", "Report_Id, ReportObject_Id", "ReportObjects",
     "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Cropping, scaled size and scaling are all integers.
constexpr ColumnDef kPictureFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"BottomCropping", IntegerColumn, 10, false, false},
    {"TopCropping", IntegerColumn, 10, false, false},
    {"LeftCropping", IntegerColumn, 10, false, false},
    {"RightCropping", IntegerColumn, 10, false, false},
    {"ScaledHeight", IntegerColumn, 10, false, false},
    {"ScaledWidth", IntegerColumn, 10, false, false},
    {"XScaling", IntegerColumn, 10, false, false},
    {"YScaling", IntegerColumn, 10, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kPictureFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_PictureFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Name and kind only.
constexpr ColumnDef kOlapGridObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kOlapGridObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_OlapGridObjects_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// The many *Font_Id columns and CrossTabObject_Id are plain integers in no key, so they are
// checked against neither Font nor CrossTabObjects. The AutoRange flags are BooleanColumn like the
// others and become INTEGER; the titles are long text with no length check.
constexpr ColumnDef kGraphObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"AutoRangeData2Axis", BooleanColumn, 10, false, false},
    {"AutoRangeDataAxis", BooleanColumn, 10, false, false},
    {"AutoRangeSeriesAxis", BooleanColumn, 10, false, false},
    {"BarSize", ShortTextColumn, 255, false, false},
    {"CrossTabObject_Id", IntegerColumn, 10, false, false},
    {"Data2AxisDivisionMethod", ShortTextColumn, 255, false, false},
    {"Data2AxisDivisionNumber", IntegerColumn, 10, false, false},
    {"Data2AxisGridline", ShortTextColumn, 255, false, false},
    {"Data2AxisNumberFormat", ShortTextColumn, 255, false, false},
    {"Data2LabelFont_Id", IntegerColumn, 10, false, false},
    {"Data2Title", LongTextColumn, 2000, false, false},
    {"Data2TitleFont_Id", IntegerColumn, 10, false, false},
    {"DataAxisDivisionMethod", ShortTextColumn, 255, false, false},
    {"DataAxisDivisionNumber", IntegerColumn, 10, false, false},
    {"DataAxisGridline", ShortTextColumn, 255, false, false},
    {"DataAxisNumberFormat", ShortTextColumn, 255, false, false},
    {"DataLabelFont_Id", IntegerColumn, 10, false, false},
    {"DataPoint", ShortTextColumn, 255, false, false},
    {"DataTitle", LongTextColumn, 2000, false, false},
    {"DataTitleFont_Id", IntegerColumn, 10, false, false},
    {"DataType", ShortTextColumn, 255, false, false},
    {"DataValueNumberFormat", ShortTextColumn, 255, false, false},
    {"EnableAutoScaleData2Axis", BooleanColumn, 1, false, false},
    {"EnableAutoScaleDataAxis", BooleanColumn, 1, false, false},
    {"EnableAutoScaleSeriesAxis", BooleanColumn, 1, false, false},
    {"EnableForEachRecord", BooleanColumn, 1, false, false},
    {"EnableShowLegend", BooleanColumn, 1, false, false},
    {"EnableSummarizeValues", BooleanColumn, 1, false, false},
    {"FootNote", LongTextColumn, 2000, false, false},
    {"FootnoteFont_Id", IntegerColumn, 10, false, false},
    {"GraphColor", ShortTextColumn, 255, false, false},
    {"GraphDirection", ShortTextColumn, 255, false, false},
    {"GraphType", ShortTextColumn, 255, false, false},
    {"GroupAxisGridline", ShortTextColumn, 255, false, false},
    {"GroupLabelFont_Id", IntegerColumn, 10, false, false},
    {"GroupsTitle", LongTextColumn, 2000, false, false},
    {"GroupTitleFont_Id", IntegerColumn, 10, false, false},
    {"IsData2TitleByDefault", BooleanColumn, 1, false, false},
    {"IsDataTitleByDefault", BooleanColumn, 1, false, false},
    {"IsFootnoteByDefault", BooleanColumn, 1, false, false},
    {"IsGroupsTitleByDefault", BooleanColumn, 1, false, false},
    {"IsSeriesTitleByDefault", BooleanColumn, 1, false, false},
    {"IsSubTitleByDefault", BooleanColumn, 1, false, false},
    {"IsTitleByDefault", BooleanColumn, 1, false, false},
    {"IsXAxisTitleByDefault", BooleanColumn, 1, false, false},
    {"IsYAxisTitleByDefault", BooleanColumn, 1, false, false},
    {"IsZAxisTitleByDefault", BooleanColumn, 1, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"LegendFont_Id", IntegerColumn, 10, false, false},
    {"LegendLayout", ShortTextColumn, 255, false, false},
    {"LegendPosition", ShortTextColumn, 255, false, false},
    {"MarkerShape", ShortTextColumn, 255, false, false},
    {"MarkerSize", ShortTextColumn, 255, false, false},
    {"MaxData2AxisValue", IntegerColumn, 10, false, false},
    {"MaxDataAxisValue", IntegerColumn, 10, false, false},
    {"MaxSeriesAxisValue", IntegerColumn, 10, false, false},
    {"MinData2AxisValue", IntegerColumn, 10, false, false},
    {"MinDataAxisValue", IntegerColumn, 10, false, false},
    {"MinsSeriesAxisValue", IntegerColumn, 10, false, false},
    {"PieSize", ShortTextColumn, 255, false, false},
    {"SeriesAxisDivisionMethod", ShortTextColumn, 255, false, false},
    {"SeriesAxisDivisionNumber", IntegerColumn, 10, false, false},
    {"SeriesAxisGridline", ShortTextColumn, 255, false, false},
    {"SeriesAxisNumberFormat", ShortTextColumn, 255, false, false},
    {"SeriesLabelFont_Id", IntegerColumn, 10, false, false},
    {"SeriesTitle", LongTextColumn, 2000, false, false},
    {"SeriesTitleFont_Id", IntegerColumn, 10, false, false},
    {"SliceDetachment", ShortTextColumn, 255, false, false},
    {"SubTitle", LongTextColumn, 2000, false, false},
    {"SubTitleFont_Id", IntegerColumn, 10, false, false},
    {"Title", LongTextColumn, 2000, false, false},
    {"TitleFont_Id", IntegerColumn, 10, false, false},
    {"ViewingAngle", ShortTextColumn, 255, false, false},
    {"XAxisTitle", LongTextColumn, 2000, false, false},
    {"Y2AxisTitle", LongTextColumn, 2000, false, false},
    {"YAxisTitle", LongTextColumn, 2000, false, false},
    {"ZAxisTitle", LongTextColumn, 2000, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kGraphObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_GraphObjects_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Lists the fields an object uses: one row for each field of each object.
constexpr ColumnDef kObjectFieldMappingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Field_Id", IntegerColumn, 10, false, false},
};
// The key into ReportObjects is the primary key's first two columns. The key into Fields starts
// with Field_Id, which those columns lack, so IX_ObjectFieldMapping_FK_ObjectFieldMapping_Fields
// is added.
constexpr KeyDef kObjectFieldMappingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id, Field_Id", "", "",
     DeleteRule::None},
    {KeyKind::Foreign, "FK_ObjectFieldMapping_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
    {KeyKind::Foreign, "FK_ObjectFieldMapping_Fields", "Field_Id, Report_Id", "Fields",
     "Field_Id, Report_Id", DeleteRule::Cascade},
};
// Name and kind only.
constexpr ColumnDef kMapObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kMapObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_MapObject_ReportObjects", "Report_Id, ReportObject_Id", "ReportObjects",
     "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// SubReport_Report_Id holds another report's number but belongs to no key, so removing that report
// leaves this row in place.
constexpr ColumnDef kSubreportObjectsColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"Name", ShortTextColumn, 255, false, false},
    {"Kind", ShortTextColumn, 255, false, false},
    {"SubReport_Report_Id", IntegerColumn, 10, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kSubreportObjectsKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_SubreportObject_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// SubreportName is long text, with no length check.
constexpr ColumnDef kSubreportFormattingColumns[] = {
    {"Report_Id", IntegerColumn, 10, false, false},
    {"ReportObject_Id", IntegerColumn, 10, false, false},
    {"SubreportName", LongTextColumn, 2000, false, false},
    {"EnableOnDemand", BooleanColumn, 1, false, false},
};
// Per-object keys, served by the primary key.
constexpr KeyDef kSubreportFormattingKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "Report_Id, ReportObject_Id", "", "", DeleteRule::None},
    {KeyKind::Foreign, "FK_SubreportFormatting_ReportObjects", "Report_Id, ReportObject_Id",
     "ReportObjects", "Report_Id, ReportObject_Id", DeleteRule::Cascade},
};
// Pairs of key and value, both short text of at most 255 characters.
constexpr ColumnDef kTVDBControlColumns[] = {
    {"ControlKey", ShortTextColumn, 255, false, false},
    {"ControlValue", ShortTextColumn, 255, false, false},
};
// ControlKey is not numbered by the engine, so createTableSql writes this key as a PRIMARY KEY
// constraint. With no foreign keys, the table gets no index.
constexpr KeyDef kTVDBControlKeys[] = {
    {KeyKind::Primary, "PrimaryKey", "ControlKey", "", "", DeleteRule::None},
};

// Each table here comes after every table its foreign keys name, ReportOwner before Reports and
// ReportObjects before the object tables; a new table keeps that order. schemaTables returns the
// tables in this order, and schemaIndexes walks them the same way.
constexpr TableDef kTables[] = {
    {"ReportOwner", kReportOwnerColumns, kReportOwnerKeys},
    {"Reports", kReportsColumns, kReportsKeys},
    {"Report_Statistics", kReport_StatisticsColumns, kReport_StatisticsKeys},
    {"Printer", kPrinterColumns, kPrinterKeys},
    {"Report_Database", kReport_DatabaseColumns, kReport_DatabaseKeys},
    {"Tables", kTablesColumns, kTablesKeys},
    {"Fields", kFieldsColumns, kFieldsKeys},
    {"DatabaseFields", kDatabaseFieldsColumns, kDatabaseFieldsKeys},
    {"TableLinks", kTableLinksColumns, kTableLinksKeys},
    {"FieldLinks", kFieldLinksColumns, kFieldLinksKeys},
    {"ParameterFields", kParameterFieldsColumns, kParameterFieldsKeys},
    {"Export_Options", kExport_OptionsColumns, kExport_OptionsKeys},
    {"FormulaFields", kFormulaFieldsColumns, kFormulaFieldsKeys},
    {"GroupNameFields", kGroupNameFieldsColumns, kGroupNameFieldsKeys},
    {"SortFields", kSortFieldsColumns, kSortFieldsKeys},
    {"GroupSortFields", kGroupSortFieldsColumns, kGroupSortFieldsKeys},
    {"RecordSortFields", kRecordSortFieldsColumns, kRecordSortFieldsKeys},
    {"SQLExpressionFields", kSQLExpressionFieldsColumns, kSQLExpressionFieldsKeys},
    {"SummaryFields", kSummaryFieldsColumns, kSummaryFieldsKeys},
    {"RunningTotalFields", kRunningTotalFieldsColumns, kRunningTotalFieldsKeys},
    {"SpecialVarFields", kSpecialVarFieldsColumns, kSpecialVarFieldsKeys},
    {"Areas", kAreasColumns, kAreasKeys},
    {"Sections", kSectionsColumns, kSectionsKeys},
    {"ConditionalFormulas", kConditionalFormulasColumns, kConditionalFormulasKeys},
    {"ReportObjects", kReportObjectsColumns, kReportObjectsKeys},
    {"TextObjects", kTextObjectsColumns, kTextObjectsKeys},
    {"LineObjects", kLineObjectsColumns, kLineObjectsKeys},
    {"FieldObjects", kFieldObjectsColumns, kFieldObjectsKeys},
    {"ObjectPosition", kObjectPositionColumns, kObjectPositionKeys},
    {"BorderFormatting", kBorderFormattingColumns, kBorderFormattingKeys},
    {"CommonFormatting", kCommonFormattingColumns, kCommonFormattingKeys},
    {"ParagraphFormatting", kParagraphFormattingColumns, kParagraphFormattingKeys},
    {"Font", kFontColumns, kFontKeys},
    {"FontFormatting", kFontFormattingColumns, kFontFormattingKeys},
    {"HyperlinkFormatting", kHyperlinkFormattingColumns, kHyperlinkFormattingKeys},
    {"FieldElementsMapping", kFieldElementsMappingColumns, kFieldElementsMappingKeys},
    {"BoxObjects", kBoxObjectsColumns, kBoxObjectsKeys},
    {"BlobObjects", kBlobObjectsColumns, kBlobObjectsKeys},
    {"BooleanFormatting", kBooleanFormattingColumns, kBooleanFormattingKeys},
    {"CurrencyFormatting", kCurrencyFormattingColumns, kCurrencyFormattingKeys},
    {"DateFormatting", kDateFormattingColumns, kDateFormattingKeys},
    {"DateTimeFormatting", kDateTimeFormattingColumns, kDateTimeFormattingKeys},
    {"NumberFormatting", kNumberFormattingColumns, kNumberFormattingKeys},
    {"TimeFormatting", kTimeFormattingColumns, kTimeFormattingKeys},
    {"CrossTabObjects", kCrossTabObjectsColumns, kCrossTabObjectsKeys},
    {"CrossTabGroups", kCrossTabGroupsColumns, kCrossTabGroupsKeys},
    {"OleObjects", kOleObjectsColumns, kOleObjectsKeys},
    {"PictureFormatting", kPictureFormattingColumns, kPictureFormattingKeys},
    {"OlapGridObjects", kOlapGridObjectsColumns, kOlapGridObjectsKeys},
    {"GraphObjects", kGraphObjectsColumns, kGraphObjectsKeys},
    {"ObjectFieldMapping", kObjectFieldMappingColumns, kObjectFieldMappingKeys},
    {"MapObjects", kMapObjectsColumns, kMapObjectsKeys},
    {"SubreportObjects", kSubreportObjectsColumns, kSubreportObjectsKeys},
    {"SubreportFormatting", kSubreportFormattingColumns, kSubreportFormattingKeys},
    {"TVDBControl", kTVDBControlColumns, kTVDBControlKeys},
};

// The saved queries. Those that prompted for a value return the rows of every report instead and
// carry the prompted value as a column (Report_Id, or the field's Name), which callers filter on.
// Names are found in formulas and compared ignoring case, as the file's first engine did: a
// formula may spell a field {t.amount} where the table says T.Amount. The program's connections
// fold every letter in lower(); another reader of the file folds at least A to Z.
constexpr ViewDef kViews[] = {
    {"AllDatabaseFieldsUsedInReport",
     "CREATE VIEW AllDatabaseFieldsUsedInReport AS "
     "SELECT Reports.ReportName, DatabaseFields.DatabaseFieldDisplayName, "
     "DatabaseFields.DatabaseFieldName, DatabaseFields.NumberOfBytes, DatabaseFields.ValueType, "
     "DatabaseFields.TableAliasName, Reports.Report_Id "
     "FROM Fields INNER JOIN DatabaseFields ON Fields.Report_Id = DatabaseFields.Report_Id "
     "INNER JOIN Reports ON DatabaseFields.Report_Id = Reports.Report_Id "
     "WHERE Fields.Kind IN (5, 3) "
     "AND instr(lower(Fields.Name), lower(DatabaseFields.Name)) <> 0 "
     "UNION "
     "SELECT Reports.ReportName, DatabaseFields.DatabaseFieldDisplayName, "
     "DatabaseFields.DatabaseFieldName, DatabaseFields.NumberOfBytes, DatabaseFields.ValueType, "
     "DatabaseFields.TableAliasName, Reports.Report_Id "
     "FROM Fields INNER JOIN Reports ON Reports.Report_Id = Fields.Report_Id "
     "INNER JOIN DatabaseFields ON Reports.Report_Id = DatabaseFields.Report_Id "
     "AND Fields.Report_Id = DatabaseFields.Report_Id AND Fields.Field_Id = "
     "DatabaseFields.Field_Id "
     "UNION "
     "SELECT Reports.ReportName, DatabaseFields.DatabaseFieldDisplayName, "
     "DatabaseFields.DatabaseFieldName, DatabaseFields.NumberOfBytes, DatabaseFields.ValueType, "
     "DatabaseFields.TableAliasName, Reports.Report_Id "
     "FROM DatabaseFields INNER JOIN Reports ON DatabaseFields.Report_Id = Reports.Report_Id "
     "WHERE instr(lower(Reports.RecordSelectionFormula), lower(DatabaseFields.Name)) <> 0 "
     "UNION "
     "SELECT Reports.ReportName, DatabaseFields.DatabaseFieldDisplayName, "
     "DatabaseFields.DatabaseFieldName, DatabaseFields.NumberOfBytes, DatabaseFields.ValueType, "
     "DatabaseFields.TableAliasName, Reports.Report_Id "
     "FROM DatabaseFields INNER JOIN Reports ON DatabaseFields.Report_Id = Reports.Report_Id "
     "WHERE instr(lower(Reports.GroupSelectionFormula), lower(DatabaseFields.Name)) <> 0 "
     "UNION "
     "SELECT Reports.ReportName, DatabaseFields.DatabaseFieldDisplayName, "
     "DatabaseFields.DatabaseFieldName, DatabaseFields.NumberOfBytes, DatabaseFields.ValueType, "
     "DatabaseFields.TableAliasName, Reports.Report_Id "
     "FROM DatabaseFields INNER JOIN Reports ON DatabaseFields.Report_Id = Reports.Report_Id "
     "INNER JOIN FormulaFields ON Reports.Report_Id = FormulaFields.Report_Id "
     "WHERE instr(lower(FormulaFields.FormulaText), lower(DatabaseFields.Name)) <> 0"},
    {"ReportsWhereFieldIsUsed",
     "CREATE VIEW ReportsWhereFieldIsUsed AS "
     "SELECT Fields.Name COLLATE NOCASE AS Name, Reports.ReportFileName "
     "FROM Reports INNER JOIN Fields ON Reports.Report_Id = Fields.Report_Id"},
    {"TextObjectsUsedInReport",
     "CREATE VIEW TextObjectsUsedInReport AS "
     "SELECT Reports.ReportFileName, TextObjects.Name, ObjectPosition.ObjectTop, "
     "ObjectPosition.ObjectLeft, ObjectPosition.Height, ObjectPosition.Width, Font.FontName, "
     "Font.FontSize, FontFormatting.Color, Reports.Report_Id "
     "FROM Reports INNER JOIN ReportObjects ON Reports.Report_Id = ReportObjects.Report_Id "
     "INNER JOIN TextObjects ON ReportObjects.Report_Id = TextObjects.Report_Id "
     "AND ReportObjects.ReportObject_Id = TextObjects.ReportObject_Id "
     "INNER JOIN FontFormatting ON ReportObjects.Report_Id = FontFormatting.Report_Id "
     "AND ReportObjects.ReportObject_Id = FontFormatting.ReportObject_Id "
     "INNER JOIN Font ON Font.Font_Id = FontFormatting.Font_Id "
     "AND Font.Report_Id = FontFormatting.Report_Id "
     "INNER JOIN ObjectPosition ON ReportObjects.Report_Id = ObjectPosition.Report_Id "
     "AND ReportObjects.ReportObject_Id = ObjectPosition.ReportObject_Id"},
    // The metrics count each report's rows of six tables in one pass over them, grouped by report
    // and joined once: a count made report by report would look each one up, which takes an index
    // that a file an earlier build wrote may lack, and the viewer only reads a file.
    {"viewReportMetrics",
     "CREATE VIEW viewReportMetrics AS "
     "SELECT r.Report_Id, r.ReportFileName, r.Title, r.RevisionNumber, r.Author, rs.Created, "
     "rs.totalEditTime AS TotalEditTime, rs.lastSavedBy AS LastSavedBy, rs.lastSaved AS LastSaved, "
     "c.ObjectCount, c.SubReportCount, c.TableCount, c.GroupCount, c.SectionCount, "
     "c.FormulaCount "
     "FROM Reports AS r INNER JOIN Report_Statistics AS rs ON r.Report_Id = rs.Report_Id "
     "INNER JOIN (SELECT Report_Id, sum(Part = 1) AS ObjectCount, sum(Part = 2) AS SubReportCount, "
     "sum(Part = 3) AS TableCount, sum(Part = 4) AS GroupCount, sum(Part = 5) AS SectionCount, "
     "sum(Part = 6) AS FormulaCount "
     "FROM (SELECT Report_Id, 0 AS Part FROM Reports "
     "UNION ALL SELECT Report_Id, 1 FROM ReportObjects "
     "UNION ALL SELECT Report_Id, 2 FROM SubreportObjects "
     "UNION ALL SELECT Report_Id, 3 FROM Tables "
     "UNION ALL SELECT Report_Id, 4 FROM GroupNameFields "
     "UNION ALL SELECT Report_Id, 5 FROM Sections "
     "UNION ALL SELECT Report_Id, 6 FROM FormulaFields) "
     "GROUP BY Report_Id) AS c ON c.Report_Id = r.Report_Id"},
    {"viewReportColumnCrossRef",
     "CREATE VIEW viewReportColumnCrossRef AS "
     "SELECT r.ReportName, dbf.DatabaseFieldDisplayName, dbf.DatabaseFieldName, "
     "dbf.NumberOfBytes, dbf.ValueType, dbf.TableAliasName, r.Report_Id, 'Ref' AS Reference "
     "FROM Fields f, DatabaseFields dbf, Reports r "
     "WHERE f.Report_Id = dbf.Report_Id AND dbf.Report_Id = r.Report_Id AND f.Kind IN (5, 3) "
     "AND instr(lower(f.Name), lower(dbf.Name)) <> 0 "
     "UNION "
     "SELECT r.ReportName, dbf.DatabaseFieldDisplayName, dbf.DatabaseFieldName, "
     "dbf.NumberOfBytes, dbf.ValueType, dbf.TableAliasName, r.Report_Id, 'Field' "
     "FROM Fields f, DatabaseFields dbf, Reports r "
     "WHERE r.Report_Id = dbf.Report_Id AND r.Report_Id = f.Report_Id AND f.Field_Id = "
     "dbf.Field_Id "
     "UNION "
     "SELECT r.ReportName, dbf.DatabaseFieldDisplayName, dbf.DatabaseFieldName, "
     "dbf.NumberOfBytes, dbf.ValueType, dbf.TableAliasName, r.Report_Id, 'Selection' "
     "FROM DatabaseFields dbf, Reports r "
     "WHERE dbf.Report_Id = r.Report_Id "
     "AND instr(lower(r.RecordSelectionFormula), lower(dbf.Name)) <> 0 "
     "UNION "
     "SELECT r.ReportName, dbf.DatabaseFieldDisplayName, dbf.DatabaseFieldName, "
     "dbf.NumberOfBytes, dbf.ValueType, dbf.TableAliasName, r.Report_Id, 'Group' "
     "FROM DatabaseFields dbf, Reports r "
     "WHERE dbf.Report_Id = r.Report_Id "
     "AND instr(lower(r.GroupSelectionFormula), lower(dbf.Name)) <> 0 "
     "UNION "
     "SELECT r.ReportName, dbf.DatabaseFieldDisplayName, dbf.DatabaseFieldName, "
     "dbf.NumberOfBytes, dbf.ValueType, dbf.TableAliasName, r.Report_Id, 'Formula' "
     "FROM DatabaseFields dbf, Reports r, FormulaFields ff "
     "WHERE dbf.Report_Id = r.Report_Id AND r.Report_Id = ff.Report_Id "
     "AND instr(lower(ff.FormulaText), lower(dbf.Name)) <> 0"},
};

// The indexes that the saved queries need beside those of the keys, as (table, column).
constexpr std::pair<const char*, const char*> kReadIndexes[] = {{"FormulaFields", "Report_Id"}};

// Double quotes make the engine read a name as an identifier, even a name such as Tables or Font.
// The name is placed between them as it stands.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Quotes each name and joins them with comma and space: ["Report_Id", "Table_Id"] gives
// "Report_Id", "Table_Id" with each name in quotes. An empty list gives an empty string.
QString quotedList(const QStringList& names) {
    QStringList out;
    for (const QString& name : names) out << quoted(name);
    return out.join(QLatin1String(", "));
}

}  // namespace

// Walks the table's columns in order and returns the first whose name matches ignoring case, so
// "report_id" finds Report_Id. The pointer is into static data and stays valid; null means no such
// column.
const ColumnDef* TableDef::column(const QString& columnName) const {
    for (const ColumnDef& c : columns) {
        if (columnName.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

// The span views the static array, so it stays valid for the program's life and costs no copy.
std::span<const TableDef> schemaTables() { return kTables; }

// Lookup by table name ignoring case, first match in kTables order; null when the name is not a
// table of the schema.
const TableDef* schemaTable(const QString& name) {
    for (const TableDef& t : kTables) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return &t;
    }
    return nullptr;
}

// Returns the saved queries in declared order. viewReportMetrics puts a Part 0 row for every
// report into its union, so each report has a group and each count is 0 rather than missing. For
// example, 3 objects and 1 section give ObjectCount 3, SectionCount 1 and zero for the rest. The
// inner join with Report_Statistics leaves out a report that has no statistics row.
// viewReportColumnCrossRef tags each way a field was found, so one field found in a formula and in
// a selection gives two rows.
std::span<const ViewDef> schemaViews() { return kViews; }

// IntegerColumn and BooleanColumn map to INTEGER and DoubleColumn to REAL. The three text-like
// kinds, dates among them, break out of the switch to TEXT, and so would any value the switch does
// not list.
QString sqlType(ColumnType type) {
    switch (type) {
        case IntegerColumn:
        case BooleanColumn:
            return QStringLiteral("INTEGER");
        case DoubleColumn:
            return QStringLiteral("REAL");
        case DateColumn:
        case ShortTextColumn:
        case LongTextColumn:
            break;
    }
    return QStringLiteral("TEXT");
}

// Splits a key's column text on the exact separator comma-space: "Report_Id, Table_Id" gives two
// names.
QStringList keyColumns(const char* columns) {
    // An empty text gives an empty list; Qt's split would give one empty name, which would fail
    // every column match.
    if (!*columns) return {};
    return QString::fromLatin1(columns).split(QLatin1String(", "));
}

// Only a ShortTextColumn value longer than its size is cut, by core::leftWholeCharacters with the
// column's size: 300 units of text for a 255 column are cut, while 3000 units for a LongTextColumn
// come back whole. Length is counted in QString units. Applied before writing, it keeps a value
// inside the check that columnSql writes.
QString fitText(const ColumnDef& column, const QString& text) {
    return column.type == ShortTextColumn && text.size() > column.definedSize
               ? core::leftWholeCharacters(text, column.definedSize)
               : text;
}

// Builds one column's definition. RevisionNumber gives "RevisionNumber" INTEGER NOT NULL, and Name
// of ReportOwner gives "Name" TEXT NOT NULL CHECK (length("Name") <= 255), with both names in
// quotes.
QString columnSql(const ColumnDef& column) {
    QString sql = quoted(QLatin1String(column.name)) + QLatin1Char(' ') + sqlType(column.type);
    // Columns marked as nullable get no NOT NULL. A null in a nullable short text column still
    // passes its CHECK, as SQL rejects a row only when the check is false.
    if (!column.nullable) sql += QLatin1String(" NOT NULL");
    // Short text keeps its limit, so that every file holds what any reader of it accepts.
    if (column.type == ShortTextColumn) {
        sql += QStringLiteral(" CHECK (length(%1) <= %2)")
                   .arg(quoted(QLatin1String(column.name)))
                   .arg(column.definedSize);
    }
    // No PRIMARY KEY is added here; createTableSql appends that for numbered columns.
    return sql;
}

// Builds a CREATE TABLE statement from one definition. asName, when not empty, names the new table
// instead; the constraint names stay those of the definition. keep, when set, drops the columns
// for which it answers false, and every key that uses one of them.
QString createTableSql(const TableDef& table, const QString& asName,
                       const std::function<bool(const ColumnDef&)>& keep) {
    // kept collects the names of the written columns, for the key test below.
    QStringList kept;
    // parts holds the column and constraint clauses in the order they are written.
    QStringList parts;
    for (const ColumnDef& column : table.columns) {
        // An empty std::function tests false, so without a filter every column is written.
        if (keep && !keep(column)) continue;
        kept << QLatin1String(column.name);
        QString sql = columnSql(column);
        // The engine numbers only a column that is the whole primary key on its own.
        if (column.autoIncrement)
            sql += QLatin1String(" CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT");
        // Columns go first, in definition order, so the created table's column order matches the
        // definition.
        parts << sql;
    }
    // A key is written only if each of its columns was kept. The test is case-sensitive, so a
    // key's column text must spell the names exactly as the column definitions do.
    const auto present = [&kept](const QStringList& columns) {
        for (const QString& c : columns) {
            if (!kept.contains(c)) return false;
        }
        return true;
    };
    // Keys follow the columns, in the order the table lists them.
    for (const KeyDef& key : table.keys) {
        const QStringList columns = keyColumns(key.columns);
        // A key that names a dropped column is left out whole, so the statement never refers to a
        // column it does not create.
        if (!present(columns)) continue;
        // Every constraint carries the key's own name from the definition, quoted.
        const QString head = QLatin1String("CONSTRAINT ") + quoted(QLatin1String(key.name));
        switch (key.kind) {
            case KeyKind::Primary:
                // The lookup cannot fail here, as present has confirmed that the column was kept.
                // For ReportOwner, the one-column key on the numbered ReportOwner_id is skipped,
                // as the column already carries it.
                if (columns.size() == 1 && table.column(columns.front())->autoIncrement) break;
                // A primary key of several columns, or of one that is not numbered, becomes a
                // table constraint, as for TVDBControl's ControlKey.
                parts << head + QLatin1String(" PRIMARY KEY (") + quotedList(columns) +
                             QLatin1Char(')');
                break;
            case KeyKind::Unique:
                // The unique key of Reports gives CONSTRAINT "UniqueKey" UNIQUE ("ReportFileName",
                // "RevisionNumber"), with every name quoted.
                parts << head + QLatin1String(" UNIQUE (") + quotedList(columns) + QLatin1Char(')');
                break;
            case KeyKind::Foreign:
                // SortFields' key gives CONSTRAINT "FK_SortFields_Fields" FOREIGN KEY ("Field_Id",
                // "Report_Id") REFERENCES "Fields" ("Field_Id", "Report_Id") ON DELETE CASCADE,
                // names quoted. DeleteRule::None adds nothing after the column list.
                parts << head + QLatin1String(" FOREIGN KEY (") + quotedList(columns) +
                             QLatin1String(") REFERENCES ") +
                             quoted(QLatin1String(key.relatedTable)) + QLatin1String(" (") +
                             quotedList(keyColumns(key.relatedColumns)) + QLatin1Char(')') +
                             (key.deleteRule == DeleteRule::Cascade
                                  ? QLatin1String(" ON DELETE CASCADE")
                                  : QLatin1String(""));
                break;
        }
    }
    // The clauses are joined with comma-space inside one pair of parentheses.
    return QLatin1String("CREATE TABLE ") +
           quoted(asName.isEmpty() ? QLatin1String(table.name) : asName) + QLatin1String(" (") +
           parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

// Returns one entry per index, each with its name and its statement. IF NOT EXISTS lets a
// statement run on a file that already has the index without failing.
QList<IndexDef> schemaIndexes() {
    QList<IndexDef> indexes;
    // The three-argument arg fills %1, %2 and %3 in one pass, so text placed for one marker is not
    // searched for the next.
    const auto add = [&indexes](const char* table, const QString& name,
                                const QStringList& columns) {
        indexes.append(
            {name, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(quoted(name), quoted(QLatin1String(table)), quotedList(columns))});
    };
    // Each table is handled on its own; an index never spans tables.
    for (const TableDef& table : schemaTables()) {
        // The column lists of the primary and unique keys; each is one that the engine can already
        // search by its leading columns.
        QList<QStringList> leading;
        for (const KeyDef& key : table.keys) {
            // Numbered primary keys count too, though createTableSql writes them inline.
            if (key.kind != KeyKind::Foreign) leading << keyColumns(key.columns);
        }
        for (const KeyDef& key : table.keys) {
            // Only foreign keys are considered for a new index.
            if (key.kind != KeyKind::Foreign) continue;
            const QStringList columns = keyColumns(key.columns);
            // An index whose first columns are the key's, in any order, serves it already.
            const bool served =
                std::any_of(leading.begin(), leading.end(), [&](const QStringList& l) {
                    if (l.size() < columns.size()) return false;
                    for (const QString& c : columns) {
                        // mid takes the first n columns, and contains allows any order among them,
                        // so (Field_Id, Report_Id) matches a key starting with Report_Id,
                        // Field_Id.
                        if (!l.mid(0, columns.size()).contains(c)) return false;
                    }
                    return true;
                });
            if (served) continue;
            // The name joins table and key names: Reports with FK_Reports_RptOwner gives
            // IX_Reports_FK_Reports_RptOwner. As key names differ within a table, the names differ
            // within the list.
            add(table.name,
                QStringLiteral("IX_%1_%2").arg(QLatin1String(table.name), QLatin1String(key.name)),
                columns);
        }
    }
    // A report's formulas found by its number, as a reader of the file may look them up. Files
    // written before it lack it, and the viewer only reads a file: no saved query needs it.
    for (const auto& [table, column] : kReadIndexes) {
        // FormulaFields with Report_Id gives IX_FormulaFields_Report_Id on that one column.
        add(table, QStringLiteral("IX_%1_%2").arg(QLatin1String(table), QLatin1String(column)),
            {QLatin1String(column)});
    }
    // Derived indexes come first in table order, then the kReadIndexes ones in their order.
    return indexes;
}

}  // namespace tav::database
