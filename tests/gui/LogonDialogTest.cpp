/*
 * Tests the login dialog against a LogonPrompt controller set up on a parsed report whose only
 * table is an ODBC one with a stored user and password. Each test opens the dialog on the
 * controller and works it through child widgets found by object name: the texts it shows, its tab
 * order, a wrong password retried until the right one, and Cancel. Message boxes go through the
 * guiSeams message hook, which the first test replaces to record each one as title and text while
 * a KeptGuiSeams object is held.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "DesignDocument.h"
#include "GuiTestSupport.h"
#include "LogonDialog.h"
#include "LogonPrompt.h"

using namespace tav::gui;

namespace {

// Builds the report's Database object from a one-table XML report; the password "pw" stored here
// is the one the retry test's second attempt logs in with.
std::unique_ptr<rt::Object> database() {
    static const QByteArray xml = R"(<Report><Database><Tables>
      <Table dllName="rdb_odbc.dll" logonUser="sa" logonPassword="pw"><ConnectionProperties>
        <Property name="DSN" value="Sales"/></ConnectionProperties></Table>
    </Tables></Database></Report>)";
    return rt::DesignDocument::parse(xml, QStringLiteral("t"))->report()->object("Database");
}

// The controller of a report's ODBC table, as the loader hands it to the dialog.
struct Prompt {
    // Declared before controller, so the object exists when the constructor hands it to setVars
    // and is destroyed only after the controller.
    std::unique_ptr<rt::Object> db = database();
    LogonPrompt controller;
    Prompt() {
        // Server, database and user are left empty, because the tests built on Prompt look only at
        // focus, tab order and Cancel.
        controller.setVars(*db, QStringLiteral("rdb_odbc.dll"), {}, {}, QStringLiteral("a.rpt"), {},
                           nullptr);
    }
};

TEST(LogonDialog, OpensWithTheControllersTextsAndRetriesUntilTheLoginWorks) {
    auto db = database();
    LogonPrompt controller;
    controller.setVars(*db, QStringLiteral("rdb_odbc.dll"), QStringLiteral("Sales"),
                       QStringLiteral("salesdb"), QStringLiteral("/r/Sales.rpt"),
                       QStringLiteral("sa"), nullptr);
    const KeptGuiSeams seams;
    QStringList messages;
    guiSeams().message = [&](QWidget*, const QString& text, const QString& title,
                             QMessageBox::Icon) { messages << title + u':' + text; };
    LogonDialog dialog(controller);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblServer"))->text(),
              QStringLiteral("DSN"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtServer"))->text(),
              QStringLiteral("Sales"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->echoMode(),
              QLineEdit::Password);
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    password->setText(QStringLiteral("nope"));
    // A wrong password leaves the dialog open and shows exactly one message; the second attempt,
    // with the stored password, closes it as Accepted.
    ok->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Login:Invalid Login, try again!")});
    password->setText(QStringLiteral("pw"));
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(controller.LoginSucceeded);
}

// The boxes are typed in the order they read, top to bottom, starting on the first: a user who
// types server, database, user and password with Tab between them fills each box.
TEST(LogonDialog, TabGoesDownTheBoxesFromTheFirstThenToTheButtons) {
    Prompt prompt;
    LogonPrompt& controller = prompt.controller;
    LogonDialog dialog(controller);
    showActive(dialog);
    EXPECT_EQ(QApplication::focusWidget(), control(dialog, "txtServer"));
    EXPECT_EQ(tabOrder(dialog).join(u' ').toStdString(),
              "txtServer txtDatabase txtUserName txtPassword cmdOK cmdCancel");
}

TEST(LogonDialog, CancelClosesIt) {
    Prompt prompt;
    LogonPrompt& controller = prompt.controller;
    LogonDialog dialog(controller);
    // exec runs its own event loop, so the click is queued on a zero-delay timer that fires once
    // the dialog is running.
    QTimer::singleShot(
        0, &dialog, [&] { dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(controller.LoginSucceeded);
}

}  // namespace
