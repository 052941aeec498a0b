/*
 * Checks how a report's database model is built from report XML. An empty database section gives
 * empty table, field and link lists, and the database points back to its report. Links find their
 * tables by exact, case-sensitive name, taking the first match. Link fields must be database
 * fields, and column names must differ across tables even when only letter case differs. Table
 * attributes are copied onto the table.
 */
#include <gtest/gtest.h>

#include "FieldFixtures.h"

namespace {

// Two tables and one link between the tables named.
QByteArray linkedReport(const char* sourceTable, const char* destinationTable,
                        const char* linkField = R"(<Field kind="1" name="Orders.OrderID"/>)") {
    // The third table repeats the name Orders with no fields, so taking the first or the last
    // match gives different tables.
    return QByteArray(R"(<Report><ExportOptions/><Database><Tables>
        <Table name="Orders"><Fields><Field kind="1" name="Orders.OrderID"/></Fields></Table>
        <Table name="Lines"><Fields><Field kind="1" name="Lines.OrderID"/></Fields></Table>
        <Table name="Orders"/>
      </Tables><Links><Link><sourceTable name=")") +
           sourceTable + R"("/><destinationTable name=")" + destinationTable +
           R"("/><sourceFields>)" + linkField +
           R"(</sourceFields><destinationFields><Field kind="1" name="Lines.OrderID"/>
        </destinationFields></Link></Links></Database></Report>)";
}

}  // namespace

TEST(Database, ReportWithoutTablesHasEmptyLists) {
    const auto report = loadReport("<Report><Database/><ExportOptions/></Report>");
    EXPECT_EQ(report->tvDatabase->tables.Count(), 0);
    EXPECT_EQ(report->tvDatabase->allFields.Count(), 0);
    EXPECT_EQ(report->tvDatabase->links.Count(), 0);
    EXPECT_EQ(report->tvDatabase->parent, report.get());
}

TEST(Database, LinkFindsTablesByExactNameFirstFirst) {
    const auto report = loadReport(linkedReport("Orders", "lines"));
    const tvTableLink& link = report->tvDatabase->links.Item(1);
    // Collections are indexed from 1, so Item(1) is the first Orders table.
    EXPECT_EQ(link.sourceTable, &report->tvDatabase->tables.Item(1));  // not the third table
    EXPECT_EQ(link.destinationTable, nullptr);                         // letter case counts
    // Even with no destination table found, the destination field still resolves to the first
    // field of the Lines table.
    EXPECT_EQ(&link.destinationFields.Item(1), &report->tvDatabase->tables.Item(2).fields.Item(1));
}

TEST(Database, LinkFieldMustBeADatabaseField) {
    // Kinds 4 and 0 are not database fields, so both give a type mismatch.
    EXPECT_EQ(loadError(linkedReport("Orders", "Lines", R"(<Field kind="4" name="PageNumber"/>)")),
              rt::kErrTypeMismatch);
    EXPECT_EQ(loadError(linkedReport("Orders", "Lines", R"(<Field kind="0" name="Nothing"/>)")),
              rt::kErrTypeMismatch);
}

TEST(Database, ColumnNamesMustDifferAcrossTables) {
    // Id and ID collide, so this comparison ignores letter case, unlike the table lookup for
    // links.
    EXPECT_EQ(loadError(R"(<Report><ExportOptions/><Database><Tables>
        <Table name="A"><Fields><Field kind="1" name="Id"/></Fields></Table>
        <Table name="B"><Fields><Field kind="1" name="ID"/></Fields></Table>
      </Tables></Database></Report>)"),
              rt::kErrDuplicateKey);
}

TEST(Database, TableCopiesItsValues) {
    const auto report = loadReport(R"(<Report><ExportOptions/><Database><Tables>
        <Table name="Orders" location="dbo.Orders" dllName="rdb_ado.dll" databaseType="2"
               connectBufferString="Provider=SQLOLEDB"/></Tables></Database></Report>)");
    const tvDatabaseTable& table = report->tvDatabase->tables.Item(1);
    EXPECT_EQ(table.location, u"dbo.Orders");
    EXPECT_EQ(table.dllName, u"rdb_ado.dll");
    EXPECT_EQ(table.databaseType, 2);
    EXPECT_EQ(table.connectBufferString, u"Provider=SQLOLEDB");
    // A table with no Fields element gets an empty field list rather than failing the load.
    EXPECT_EQ(table.fields.Count(), 0);
}
