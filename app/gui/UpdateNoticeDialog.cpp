/*
 * Builds the update notice: a message above a link to the downloads path under TavrinWebServer(),
 * stacked in one column at a fixed starting size.
 */
#include "UpdateNoticeDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "LinkLabel.h"
#include "UpdateCheck.h"

namespace tav::gui {

// Qt::Window gives the dialog a frame of its own even when it has a parent.
UpdateNoticeDialog::UpdateNoticeDialog(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(QStringLiteral("TVUpdate"));
    setWindowTitle(QStringLiteral("Check For Updates"));
    auto* lblMessage = new QLabel(
        QStringLiteral("An update is available!  Please download the latest version from:"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    auto* link = linkLabel(QStringLiteral("lblLink"),
                           TavrinWebServer() + QStringLiteral("/Downloads/"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(link);
    // At 15 twips a pixel, 6195 / 15 = 413 and 2085 / 15 = 139.
    resize(413, 139);  // 6195 by 2085 twips
}

}  // namespace tav::gui
