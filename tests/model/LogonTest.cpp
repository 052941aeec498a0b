/*
 * Tests how loading a report fills its SQL query text, and how the logon prompt reads and writes a
 * table's connection properties, using design documents built in memory by runtimeReport.
 * loadWithSql runs tvReport::init with loading options whose presenter receives the LogonPrompt.
 * The presenter may set the prompt's fields and press OK or Cancel. The test then reads
 * sqlQueryString and what the load left of the showSQL option. Tests add fail and connects
 * attributes to a Table element to decide whether its connectivity test and property reads throw
 * or connect. The LogonValues and LogonDialog tests call ReadLogonValues and LogonPrompt::setVars
 * directly, to check which properties each driver name maps to server, database and user.
 */
#include <gtest/gtest.h>

#include "LogonPrompt.h"
#include "TestSupport.h"
#include "tvTypes.h"

namespace {

// Wraps one table's markup in a report whose query text is SELECT * FROM Orders and whose
// parameter prompting is off, so the table is the only thing a test varies; an empty argument
// gives a report with no tables.
QByteArray reportWithTable(const QByteArray& table) {
    return "<Report enableParameterPrompting=\"false\"><sqlQueryString>SELECT * FROM Orders"
           "</sqlQueryString><Database><Tables>" +
           table + "</Tables></Database><ExportOptions/></Report>";
}

// An ODBC table whose stored logon is sa with password pw, while its connection properties name
// the user guest. The dialog shows the property values, and only the password pw is accepted at
// OK.
const QByteArray kOdbcTable = R"(<Table dllName="rdb_odbc.dll" logonUser="sa" logonPassword="pw">
  <ConnectionProperties>
    <Property name="DSN" value="Sales"/><Property name="Database" value="salesdb"/>
    <Property name="User ID" value="guest"/>
  </ConnectionProperties></Table>)";

// Loads with the SQL text asked for, answering the logon dialog with `presenter`; `showSQL`
// tells what the load left of the option.
std::unique_ptr<tvReport> loadWithSql(const QByteArray& xml, LogonPrompt::Presenter presenter = {},
                                      qint16 showSQL = 1, qint16* showSQLAfter = nullptr) {
    auto report = std::make_unique<tvReport>();
    auto crReport = runtimeReport(xml);
    // options is handed to init, which may change showSQL during the load; it is read back from
    // the same object afterwards.
    tvLoadingOptions options{showSQL, 1, std::move(presenter), {}};
    // The instruction in the logon dialog names only the file part of this path, Sales.rpt; false
    // is the flag that the subreport test sets to true.
    report->init(QStringLiteral("/reports/Sales.rpt"), options, crReport, false);
    if (showSQLAfter) *showSQLAfter = options.showSQL;
    return report;
}

TEST(SqlQueryText, ShowSqlOffReadsNothingFromTheDatabase) {
    // Any touch of the table would fail the load.
    QByteArray table = kOdbcTable;
    // fail lists the table operations that throw. With showSQL 0 the load still finishes with
    // empty text, so neither the connectivity test nor a property read ran.
    table.replace("<Table ", "<Table fail=\"testConnectivity connectionProperty\" ");
    const auto report = loadWithSql(reportWithTable(table), {}, 0);
    EXPECT_TRUE(report->sqlQueryString.isEmpty());
}

TEST(SqlQueryText, NoTablesGivesEmptyText) {
    // With no table there is nothing to log on to, so the text stays empty even though showSQL is
    // 1 and the report holds a query.
    EXPECT_TRUE(loadWithSql(reportWithTable(""))->sqlQueryString.isEmpty());
}

TEST(SqlQueryText, AConnectingTableGivesTheText) {
    QByteArray table = kOdbcTable;
    // connects="true" lets the connectivity test succeed without a logon, so the report's query
    // string is copied as it stands.
    table.replace("<Table ", "<Table connects=\"true\" ");
    EXPECT_EQ(loadWithSql(reportWithTable(table))->sqlQueryString,
              QStringLiteral("SELECT * FROM Orders"));
}

TEST(SqlQueryText, QueryDriverReturnsItsDatabaseValue) {
    const QByteArray table = R"(<Table dllName="rdb_query.dll"><ConnectionProperties>
      <Property name="Repository Object Name" value="repo"/><Property name="Description" value="Q1"/>
      <Property name="User ID" value="u"/></ConnectionProperties></Table>)";
    // For the query driver the text is the Description property, Q1, rather than the report's SQL.
    EXPECT_EQ(loadWithSql(reportWithTable(table))->sqlQueryString, QStringLiteral("Q1"));
    // Without the repository's object name or the user, the value is empty, and no logon is
    // asked for.
    for (const char* property : {R"(<Property name="Repository Object Name" value="repo"/>)",
                                 R"(<Property name="User ID" value="u"/>)",
                                 R"(<Property name="Description" value="Q1"/>)"}) {
        // Starts at 0 so the check below proves the load wrote 1 back, leaving the option on.
        qint16 showSQL = 0;
        const auto report = loadWithSql(
            reportWithTable(QByteArray(table).replace(property, "")),
            [](LogonPrompt&) { ADD_FAILURE() << "a logon was asked"; }, 1, &showSQL);
        EXPECT_TRUE(report->sqlQueryString.isEmpty()) << property;
        EXPECT_EQ(showSQL, 1) << property;
    }
    // In capitals it still takes that branch, but its values are read as for an unknown driver.
    QByteArray upper = table;
    upper.replace("rdb_query.dll", "RDB_QUERY.DLL");
    EXPECT_TRUE(loadWithSql(reportWithTable(upper))->sqlQueryString.isEmpty());
}

TEST(SqlQueryText, WrongThenRightLogonGivesTheText) {
    QStringList messages;
    int shown = 0;
    qint16 showSQL = -1;
    const auto report = loadWithSql(
        reportWithTable(kOdbcTable),
        [&](LogonPrompt& dialog) {
            ++shown;
            // Replacing showMessage inside the presenter, before any press, records each refusal
            // instead of displaying it.
            dialog.showMessage = [&](const QString& text, const QString& title) {
                messages << title + u':' + text;
            };
            // The dialog opens with the connection property values (DSN Sales, database salesdb,
            // user guest), not with the table's stored logon user.
            EXPECT_EQ(dialog.lblServer, QStringLiteral("DSN"));
            EXPECT_EQ(dialog.txtServer, QStringLiteral("Sales"));
            EXPECT_EQ(dialog.txtDatabase, QStringLiteral("salesdb"));
            EXPECT_EQ(dialog.txtUserName, QStringLiteral("guest"));
            EXPECT_EQ(dialog.lblInstruction,
                      QStringLiteral("Enter the database login information for report Sales.rpt"));
            dialog.txtUserName = QStringLiteral("sa");
            dialog.txtPassword = QStringLiteral("wrong");
            // Each refused OK keeps the dialog open and shows one message, so the presenter runs
            // only once for all three presses.
            EXPECT_FALSE(dialog.pressOK());
            EXPECT_FALSE(dialog.pressOK());
            dialog.txtPassword = QStringLiteral("pw");
            EXPECT_TRUE(dialog.pressOK());
            EXPECT_TRUE(dialog.LoginSucceeded);
        },
        1, &showSQL);
    EXPECT_EQ(shown, 1);
    // Two refusals give two identical messages, each recorded as title, colon, text.
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("Login:Invalid Login, try again!")));
    EXPECT_EQ(report->sqlQueryString, QStringLiteral("SELECT * FROM Orders"));
    // A successful logon leaves showSQL at 1.
    EXPECT_EQ(showSQL, 1);
}

TEST(SqlQueryText, CancelGivesEmptyTextAndStopsAskingForTheLoad) {
    // Without a presenter (no display) Cancel is pressed.
    qint16 showSQL = -1;
    const auto report = loadWithSql(reportWithTable(kOdbcTable), {}, 1, &showSQL);
    EXPECT_TRUE(report->sqlQueryString.isEmpty());
    // Cancelling sets the caller's showSQL to 0, so no further logon is asked for during the same
    // load.
    EXPECT_EQ(showSQL, 0);
}

TEST(SqlQueryText, AConnectivityTestThatFailsToRunDoesNotConnect) {
    QByteArray table = kOdbcTable;
    // Only the connectivity test throws here. That counts as not connected, so the dialog is still
    // shown, and cancelling it leaves the text empty.
    table.replace("<Table ", "<Table fail=\"testConnectivity\" ");
    int shown = 0;
    const auto report = loadWithSql(reportWithTable(table), [&](LogonPrompt& dialog) {
        ++shown;
        dialog.pressCancel();
    });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(report->sqlQueryString.isEmpty());
}

// One ReadLogonValues case: the driver file name, its properties as name=value pairs joined by
// ';', and the expected server, database and user id.
struct DriverCase {
    const char* dll;
    const char* properties;
    const char* server;
    const char* database;
    const char* user;
};

TEST(LogonValues, ReadByDriver) {
    // ODBC falls back from an empty DSN to FILEDSN. ADO falls back to Initial Catalog when
    // Database is empty or absent. Oracle and p2bxbse leave the database empty. An upper-case or
    // unknown driver gives only the user. In the last case the missing Database read also leaves
    // the user empty.
    const DriverCase cases[] = {
        {"rdb_odbc.dll", "DSN=Sales;FILEDSN=f.dsn;Database=db;User ID=u", "Sales", "db", "u"},
        {"rdb_odbc.dll", "DSN=;FILEDSN=f.dsn;Database=db;User ID=u", "f.dsn", "db", "u"},
        {"rdb_ado.dll", "Data Source=srv;Database=db;Initial Catalog=cat;User ID=u", "srv", "db",
         "u"},
        {"rdb_ado.dll", "Data Source=srv;Database=;Initial Catalog=cat;User ID=u", "srv", "cat",
         "u"},
        {"rdb_ado.dll", "Data Source=srv;Initial Catalog=cat;User ID=u", "srv", "cat",
         "u"},  // unreadable
        {"rdb_dao.dll", "System Database Path=sys.mdw;Database=a.mdb;User ID=u", "sys.mdw", "a.mdb",
         "u"},
        {"rdb_oracle.dll", "Server=ora;Database=ignored;User ID=u", "ora", "", "u"},
        {"rdb_p2bxbse.dll", "Database Path=/data;Database=ignored;User ID=u", "/data", "", "u"},
        {"rdb_p2ssql.dll", "Server=sql1;Database=db;User ID=u", "sql1", "db", "u"},
        {"rdb_query.dll", "Repository Object Name=r;Description=d;User ID=u", "r", "d", "u"},
        {"RDB_ODBC.DLL", "DSN=Sales;Database=db;User ID=u", "", "", "u"},  // compared exactly
        {"rdb_other.dll", "Server=s;User ID=u", "", "", "u"},
        {"rdb_p2ssql.dll", "Server=sql1", "sql1", "", ""},  // a failing read ends the reading
    };
    for (const DriverCase& c : cases) {
        QByteArray props;
        // Each pair is split at '=' and kv[1] is taken as the value, so every pair must hold one;
        // a value containing '=' would be cut at its second '='.
        for (const QString& pair : QString::fromLatin1(c.properties).split(u';')) {
            const auto kv = pair.split(u'=');
            props += "<Property name=\"" + kv[0].toUtf8() + "\" value=\"" + kv[1].toUtf8() + "\"/>";
        }
        const auto report = runtimeReport("<Report><Table dllName=\"" + QByteArray(c.dll) +
                                          "\"><ConnectionProperties>" + props +
                                          "</ConnectionProperties></Table></Report>");
        // ReadLogonValues takes the Table object itself, with no Database around it.
        const tvLogonValues v = ReadLogonValues(*report->object("Table"));
        EXPECT_EQ(v.server, QString::fromLatin1(c.server)) << c.dll << " " << c.properties;
        EXPECT_EQ(v.database, QString::fromLatin1(c.database)) << c.dll << " " << c.properties;
        EXPECT_EQ(v.userId, QString::fromLatin1(c.user)) << c.dll << " " << c.properties;
    }
}

// One OK case: the driver name, the DSN the table holds before OK, and the property values
// expected after it.
struct OkCase {
    const char* dll;
    const char* dsn;       // the table's DSN value before OK
    const char* expected;  // properties after OK, "name=value;..."
};

TEST(LogonDialog, OkWritesTheDriversProperties) {
    // ODBC writes FileDSN and leaves DSN empty when the table's DSN was empty, and otherwise
    // writes the server into DSN. ADO writes Data Source and Initial Catalog. Every case writes
    // User ID, Password and UseDSNProperties=False, and the upper-case ADO name writes only those.
    const OkCase cases[] = {
        {"rdb_odbc.dll", "",
         "DSN=;Database=D;FileDSN=S;User ID=U;Password=P;UseDSNProperties=False"},
        {"rdb_odbc.dll", "x", "DSN=S;Database=D;User ID=U;Password=P;UseDSNProperties=False"},
        {"rdb_ado.dll", "",
         "DSN=;Data Source=S;Initial Catalog=D;User ID=U;Password=P;UseDSNProperties=False"},
        {"rdb_oracle.dll", "", "DSN=;Server=S;User ID=U;Password=P;UseDSNProperties=False"},
        {"rdb_p2bxbse.dll", "",
         "DSN=;Database Path=S;Database=D;User ID=U;Password=P;UseDSNProperties=False"},
        {"RDB_ADO.DLL", "", "DSN=;User ID=U;Password=P;UseDSNProperties=False"},
    };
    for (const OkCase& c : cases) {
        auto report = runtimeReport(
            "<Report><Database><Tables><Table dllName=\"" + QByteArray(c.dll) +
            "\"><ConnectionProperties><Property name=\"DSN\" value=\"" + QByteArray(c.dsn) +
            "\"/></ConnectionProperties></Table>"
            "</Tables></Database></Report>");
        auto db = report->object("Database");
        LogonPrompt dialog;
        int messages = 0;
        dialog.showMessage = [&](const QString&, const QString&) { ++messages; };
        // Only the database, the driver name and the report name are passed; r.rpt is what the
        // instruction would name.
        dialog.setVars(*db, QString::fromLatin1(c.dll), {}, {}, QStringLiteral("r.rpt"), {},
                       nullptr);
        dialog.txtServer = QStringLiteral("S");
        dialog.txtDatabase = QStringLiteral("D");
        dialog.txtUserName = QStringLiteral("U");
        dialog.txtPassword = QStringLiteral("P");
        // OK is refused with one message, yet the properties below are already written, so writing
        // them comes before the connection is tried.
        EXPECT_FALSE(dialog.pressOK());
        EXPECT_EQ(messages, 1);
        // Collections count from 1; this is the only table.
        const auto table = db->collection("Tables")->item(1);
        QStringList actual;
        const auto props = QString::fromLatin1(c.expected).split(u';');
        for (const QString& pair : props) {
            const QString name = pair.section(u'=', 0, 0);
            actual << name + u'=' + table->connectionProperty(name);
        }
        EXPECT_EQ(actual.join(u';'), QString::fromLatin1(c.expected)) << c.dll;
        // No property beyond the driver's own was written.
        for (const char* other : {"Server", "Initial Catalog", "FileDSN", "Database"}) {
            if (!QByteArray(c.expected).contains(QByteArray(other) + '=')) {
                // Reading a property that was never set throws rt::Error, so the throw proves the
                // property was not written.
                EXPECT_THROW(table->connectionProperty(QString::fromLatin1(other)), rt::Error)
                    << c.dll << " " << other;
            }
        }
    }
}

// The same dialog is set up twice with no driver name given. The label follows the current
// database's table (DSN for ODBC, Server for ADO), and a report name with no folder is used as it
// stands.
TEST(LogonDialog, ServerLabelFollowsEachReport) {
    auto odbc = runtimeReport(reportWithTable(kOdbcTable));
    auto ado = runtimeReport(reportWithTable("<Table dllName=\"rdb_ado.dll\"/>"));
    LogonPrompt dialog;
    dialog.setVars(*odbc->object("Database"), {}, {}, {}, QStringLiteral("/r/a.rpt"), {}, nullptr);
    EXPECT_EQ(dialog.lblServer, QStringLiteral("DSN"));
    EXPECT_EQ(dialog.lblInstruction,
              QStringLiteral("Enter the database login information for report a.rpt"));
    dialog.setVars(*ado->object("Database"), {}, {}, {}, QStringLiteral("plain"), {}, nullptr);
    EXPECT_EQ(dialog.lblServer, QStringLiteral("Server"));
    EXPECT_EQ(dialog.lblInstruction,
              QStringLiteral("Enter the database login information for report plain"));
}

}  // namespace
