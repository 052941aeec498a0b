/*
 * Builds the program's splash window: a boxed outer frame holds an inner frame whose vertical
 * layout stacks the program name in large bold type, a caption and the version text. The
 * constructor also calls useProgramIcon, so the icon is set before the window is shown.
 */
#include "SplashWindow.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "AboutDialog.h"
#include "WindowRole.h"

namespace tav::gui {

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent) {
    // The icon is set for the whole application, not this window alone, so every window opened
    // later shares it.
    useProgramIcon();
    setObjectName(QStringLiteral("TVSplash"));
    announceAsWindow();
    setWindowFlags(Qt::SplashScreen);
    // A screen reader names the window by its title, though no title bar shows it.
    setWindowTitle(QStringLiteral("Tavrin"));
    auto* picMain2 = new QFrame(this);
    picMain2->setObjectName(QStringLiteral("picMain2"));
    picMain2->setFrameShape(QFrame::Box);
    auto* picMain = new QFrame(picMain2);
    picMain->setObjectName(QStringLiteral("picMain"));
    auto* title = new QLabel(QStringLiteral("Tavrin"), picMain);
    QFont big = title->font();
    big.setPointSize(24);
    big.setBold(true);
    title->setFont(big);
    auto* caption = new QLabel(QStringLiteral("Documentation Utilities for Report Files"), picMain);
    auto* lblVersion = new QLabel(picMain);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(QFont(QStringLiteral("Arial")));
    lblVersion->setText(QStringLiteral("Version ") + TavrinVersionText());
    auto* inner = new QVBoxLayout(picMain);
    inner->addWidget(title);
    inner->addWidget(caption);
    inner->addWidget(lblVersion);
    auto* middle = new QVBoxLayout(picMain2);
    middle->addWidget(picMain);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(picMain2);
    resize(420, 137);  // the banner's proportions
}

void useProgramIcon() {
    QIcon icon;
    // Each size comes from its own file, so QIcon can pick the closest image for each place an
    // icon is drawn, rather than scaling a single one.
    for (int size : {16, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/tavrin-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

}  // namespace tav::gui
