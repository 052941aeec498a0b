/*
 * Builds the About box as a window of its own, with a large bold title, the version text, the
 * maker's web address as a clickable label, and two buttons. OK closes the box, and System Info
 * looks for the system information tool and starts it. The tool's path is read through the GUI
 * seams: first its own value, then a folder value joined with MSINFO32.EXE. Where no path turns up
 * or the program will not start, the user is told.
 */
#include "AboutDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "GuiSeams.h"
#include "LinkLabel.h"
#include "UpdateCheck.h"
#include "Version.h"

namespace tav::gui {

// Passes core::versionText through unchanged; HelpMenu hands the same text to the update check.
QString TavrinVersionText() { return core::versionText(); }

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(QStringLiteral("TVAbout"));
    setWindowTitle(QStringLiteral("About Tavrin Extract"));
    auto* lblTitle = new QLabel(QStringLiteral("Tavrin - Extract"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    // The title is six points larger than the label's default font.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTitle->setFont(big);
    auto* lblVersion = new QLabel(QStringLiteral("Version ") + TavrinVersionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    // The maker's web address: it looks like a link, and one click opens it like one.
    auto* web = linkLabel(QStringLiteral("Label4"), TavrinWebServer() + u'/', this);
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // Close only hides the dialog, so HelpMenu's kept pointer can show the same box again.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { startSystemInformation(); });

    // OK keeps the focus when the box opens; Tab goes on to System Info and then the address.
    setTabOrder(cmdOK, cmdSysInfo);
    setTabOrder(cmdSysInfo, web);
    cmdOK->setFocus();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addWidget(web);
    text->addStretch();
    auto* layout = new QHBoxLayout(this);
    // Stretch factor 1 gives the text column all spare width, so the buttons keep their natural
    // size.
    layout->addLayout(text, 1);
    layout->addLayout(buttons);
}

void AboutDialog::startSystemInformation() {
    const QString root = QStringLiteral("HKEY_LOCAL_MACHINE");
    // Reads one value under HKEY_LOCAL_MACHINE, or answers nullopt when there is none.
    const auto value = [&](const char* keyName, const char* subKeyRef) {
        return guiSeams().readKeyValue(root, QLatin1String(keyName), QLatin1String(subKeyRef));
    };
    std::optional<QString> program = value("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH");
    if (!program) {
        const std::optional<QString> folder =
            value("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO");
        // The folder is taken only when MSINFO32.EXE really exists inside it.
        if (folder && QFileInfo::exists(*folder + QStringLiteral("\\MSINFO32.EXE")))
            program = *folder + QStringLiteral("\\MSINFO32.EXE");
    }
    // An empty path counts as no path; the message's empty title becomes the program's default.
    if (!program || program->isEmpty() || !guiSeams().startProgram(*program))
        guiSeams().message(this, QStringLiteral("System Information Is Unavailable At This Time"),
                           QString(), QMessageBox::NoIcon);
}

}  // namespace tav::gui
