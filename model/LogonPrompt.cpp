/*
 * Reads and writes logon details on a runtime table. Two tables map each database driver, matched
 * by its DLL name, to the connection properties that hold its server and database. ReadLogonValues
 * uses the read rules on any table. LogonPrompt keeps the state that setVars fills. pressOK writes
 * the prompt's texts into the database's first table by the write rules, and succeeds only when
 * that table's connectivity test passes; pressCancel just closes the prompt.
 */
#include "LogonPrompt.h"

#include <array>

#include "tvTypes.h"

namespace {

// Which connection properties hold the server and the database for each driver, when logon
// values are read from a table.
struct LogonReadRule {
    // A DLL file name, or a pattern whose first '*' stands for any run of characters (see
    // DriverMatches).
    const char* driver;
    const char* server;
    const char* serverWhenEmpty;  // read when the first server property is empty
    const char* database;
    const char* databaseWhenEmpty;  // read when the first is empty or cannot be read
};

// Searched in order and the first match wins. A driver with no row yields an empty server and
// database, but its user ID is still read.
constexpr std::array kLogonReadRules = {
    LogonReadRule{"rdb_odbc.dll", "DSN", "FILEDSN", "Database", nullptr},
    LogonReadRule{"rdb_ado.dll", "Data Source", nullptr, "Database", "Initial Catalog"},
    LogonReadRule{"rdb_dao.dll", "System Database Path", nullptr, "Database", nullptr},
    LogonReadRule{"rdb_oracle.dll", "Server", nullptr, nullptr, nullptr},
    LogonReadRule{"rdb_p2b*.dll", "Database Path", nullptr, nullptr, nullptr},
    LogonReadRule{"rdb_p2s*.dll", "Server", nullptr, "Database", nullptr},
    LogonReadRule{"rdb_query.dll", "Repository Object Name", nullptr, "Description", nullptr},
};

// Which connection properties OK writes the server and database texts into.
struct LogonWriteRule {
    const char* driver;
    const char* server;
    const char* serverWhenEmpty;  // written instead when the server property's value is empty
    const char* database;
};

// There is no row for rdb_query.dll. For it, OK writes only the user ID, password and
// UseDSNProperties, while ReadLogonValues still reads a server and database.
constexpr std::array kLogonWriteRules = {
    LogonWriteRule{"rdb_odbc.dll", "DSN", "FileDSN", "Database"},
    LogonWriteRule{"rdb_ado.dll", "Data Source", nullptr, "Initial Catalog"},
    LogonWriteRule{"rdb_dao.dll", "System Database Path", nullptr, "Database"},
    LogonWriteRule{"rdb_oracle.dll", "Server", nullptr, nullptr},
    LogonWriteRule{"rdb_p2b*.dll", "Database Path", nullptr, "Database"},
    LogonWriteRule{"rdb_p2s*.dll", "Server", nullptr, "Database"},
};

// Returns the first rule in table order whose pattern matches, or null. The cast gives both
// returns the same pointer type, so the auto return type can be deduced.
template <class Rules>
const auto* ruleFor(const Rules& rules, const QString& dllName) {
    for (const auto& rule : rules) {
        if (DriverMatches(QString::fromLatin1(rule.driver), dllName)) return &rule;
    }
    return static_cast<const typename Rules::value_type*>(nullptr);
}

QString property(const rt::Object& table, const char* name) {
    return table.connectionProperty(QString::fromLatin1(name));
}

// Item 1 of the Tables collection is the table whose properties stand for the connection. Nothing
// here catches a runtime error when it cannot be had.
std::unique_ptr<rt::Object> firstTable(rt::Object& crDatabase) {
    return crDatabase.collection("Tables")->item(1);
}

}  // namespace

// Only the first '*' is a wildcard, and the comparison is case-sensitive. For example,
// "rdb_p2s*.dll" against "rdb_p2sodbc.dll" gives head "rdb_p2s" (7) and tail ".dll" (4); 15 >= 11
// and both ends match, so it is true. The size check stops head and tail from overlapping: "ab*ba"
// does not match "aba".
bool DriverMatches(QStringView pattern, QStringView dllName) {
    const qsizetype star = pattern.indexOf(u'*');
    if (star < 0) return pattern == dllName;
    const QStringView head = pattern.left(star);
    const QStringView tail = pattern.mid(star + 1);
    return dllName.size() >= head.size() + tail.size() && dllName.startsWith(head) &&
           dllName.endsWith(tail);
}

// An rt::Error outside the inner try stops reading. Whatever server was read is kept and the
// database is cleared. If the server read itself throws, the user ID is never read.
tvLogonValues ReadLogonValues(const rt::Object& crTable) {
    tvLogonValues values;
    try {
        const QString dllName = crTable.text("dllName");
        if (const LogonReadRule* rule = ruleFor(kLogonReadRules, dllName)) {
            values.server = property(crTable, rule->server);
            if (values.server.isEmpty() && rule->serverWhenEmpty) {
                values.server = property(crTable, rule->serverWhenEmpty);
            }
            if (rule->database) {
                // Only a rule with a fallback tolerates a failing first database read. For ADO, an
                // empty or unreadable "Database" falls back to "Initial Catalog", and an error
                // there goes to the outer catch.
                if (rule->databaseWhenEmpty) {
                    try {
                        values.database = property(crTable, rule->database);
                    } catch (const rt::Error&) {
                        values.database.clear();
                    }
                    if (values.database.isEmpty()) {
                        values.database = property(crTable, rule->databaseWhenEmpty);
                    }
                } else {
                    values.database = property(crTable, rule->database);
                }
            }
        }
        // Read for every driver, matched or not.
        values.userId = property(crTable, "User ID");
    } catch (const rt::Error&) {
        values.database.clear();
    }
    return values;
}

// The runtime database is kept by address: readServerLabel and pressOK dereference it later, so it
// must outlive those calls.
void LogonPrompt::setVars(rt::Object& crDatabase, const QString& dllName, const QString& serverName,
                          const QString& dbName, const QString& reportPath, const QString& userName,
                          rt::Object* crReport) {
    crDatabase_ = &crDatabase;
    dllName_ = dllName;
    serverName_ = serverName;
    dbName_ = dbName;
    userName_ = userName;
    crReport_ = crReport;
    // The server label follows the table of this report, not of the first report shown.
    readServerLabel();
    txtServer = serverName;
    txtDatabase = dbName;
    txtUserName = userName;

    lblInstruction =
        QStringLiteral("Enter the database login information for report ") + tvFileName(reportPath);
    // Each new report starts not logged in, even if an earlier one succeeded.
    LoginSucceeded = false;
}

// Only an exact "rdb_odbc.dll" gets "DSN"; every other driver, patterns included, gets "Server". A
// missing table or an unreadable DLL name throws out of here, and so out of setVars.
void LogonPrompt::readServerLabel() {
    const QString dllName = firstTable(*crDatabase_)->text("dllName");
    lblServer = dllName == u"rdb_odbc.dll" ? QStringLiteral("DSN") : QStringLiteral("Server");
}

bool LogonPrompt::pressOK() {
    // Every step is tried on its own: a property the driver does not have is skipped, and only
    // the final connectivity test decides.
    auto attempt = [](auto&& step) {
        try {
            step();
        } catch (const rt::Error&) {
        }
    };
    std::unique_ptr<rt::Object> table;
    QString dllName;
    // If this fails, table stays null, nothing is written, and the login fails below.
    attempt([&] { table = firstTable(*crDatabase_); });
    if (table) {
        attempt([&] { dllName = table->text("dllName"); });
        // When the DLL name cannot be read it stays empty, no rule matches, and the server and
        // database texts are not written.
        if (const LogonWriteRule* rule = ruleFor(kLogonWriteRules, dllName)) {
            attempt([&] {
                const char* serverProperty = rule->server;
                // For ODBC with an empty DSN, the server text goes into FileDSN instead. If
                // reading the DSN throws, the server write is skipped entirely.
                if (rule->serverWhenEmpty && property(*table, rule->server).isEmpty()) {
                    serverProperty = rule->serverWhenEmpty;
                }
                table->setConnectionProperty(QString::fromLatin1(serverProperty), txtServer);
            });
            if (rule->database) {
                attempt([&] {
                    table->setConnectionProperty(QString::fromLatin1(rule->database), txtDatabase);
                });
            }
        }
        attempt([&] { table->setConnectionProperty(QStringLiteral("User ID"), txtUserName); });
        attempt([&] { table->setConnectionProperty(QStringLiteral("Password"), txtPassword); });
        attempt([&] {
            table->setConnectionProperty(QStringLiteral("UseDSNProperties"),
                                         QStringLiteral("False"));
        });
    }
    bool connects = false;
    // A missing table and a test that throws both count as not connected.
    attempt([&] { connects = table && table->testConnectivity(); });
    if (connects) {
        LoginSucceeded = true;
        visible = false;
        return true;
    }
    // The prompt stays visible and LoginSucceeded stays as it was, so the user can retry.
    showMessage(QString::fromLatin1(kInvalidLogin), QString::fromLatin1(kCaption));
    return false;
}

void LogonPrompt::pressCancel() {
    LoginSucceeded = false;
    visible = false;
}
