#include "ExtractResultsWindow.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "GuiSeams.h"
#include "NamedWidgets.h"
#include "WindowFit.h"

namespace tav::gui {

namespace {

// The list of results. The entry that the keys move the cursor to is the one chosen: a key that
// finds the cursor there already (Home on the first entry, where the list put its cursor as it
// took the focus, with nothing chosen yet) chooses it as well, so that Enter then opens it.
class ResultList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QListWidget::keyPressEvent(event);
        switch (event->key()) {
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                if (QListWidgetItem* item = currentItem(); item && selectedItems().isEmpty())
                    setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
                break;
            default:
                break;
        }
    }
};

}  // namespace

ExtractResultsWindow::ExtractResultsWindow(QWidget* parent)
    : QWidget(parent), list_(new ResultList(this)) {
    setObjectName(QStringLiteral("TVUExtract"));
    setWindowTitle(QStringLiteral("Tavrin Extract"));
    list_->setObjectName(QStringLiteral("lstExtract"));
    list_->setAccessibleName(QStringLiteral("Extract results"));
    auto* lblTip =
        named(new QLabel(QStringLiteral("Double-click on file to open"), this), "lblTip");
    // The window opens wide enough for the full paths where there is room.
    list_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(lblTip);
    connect(list_, &QListWidget::itemDoubleClicked, this, &ExtractResultsWindow::openEntry);
    list_->installEventFilter(this);
}

bool ExtractResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    // The keyboard opens the selected entry as a double-click does. The list's own activation
    // is not used: where the desktop activates on one click, a click would open the file.
    if (watched != list_) return QWidget::eventFilter(watched, event);
    bool opens = false;
    bool menuKey = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        menuKey = key == Qt::Key_Menu;
        opens = key == Qt::Key_Return || key == Qt::Key_Enter || menuKey;
    } else if (event->type() == QEvent::ContextMenu) {
        menuKey = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        opens = menuKey;
    }
    if (!opens) return QWidget::eventFilter(watched, event);
    if (menuKey) {
        if (menuKeyTaken_) return true;  // the same press, told the other way
        menuKeyTaken_ = true;
        QTimer::singleShot(0, this, [this] { menuKeyTaken_ = false; });
    }
    if (QListWidgetItem* item = list_->currentItem(); item && item->isSelected()) openEntry(item);
    return true;
}

void ExtractResultsWindow::setResults(const QStringList& results) {
    list_->clear();
    list_->addItems(results);
    fitWindowToContents(this);
}

QStringList ExtractResultsWindow::results() const {
    QStringList list;
    for (int i = 0; i < list_->count(); ++i) list << list_->item(i)->text();
    return list;
}

QString ExtractResultsWindow::openerFor(const QString& entry) {
    if (entry.endsWith(QLatin1String(".tvd"))) return QStringLiteral("text");
    if (entry.endsWith(QLatin1String(".doc")) || entry.endsWith(QLatin1String(".docx")))
        return QStringLiteral("word");
    return QString();
}

void ExtractResultsWindow::openEntry(QListWidgetItem* item) {
    if (!item || openerFor(item->text()).isEmpty()) return;
    const QString path = item->text();
    if (!QFileInfo::exists(path)) {
        tell(QStringLiteral("Unable to open %1: the file does not exist.").arg(path));
        return;
    }
    // The desktop's own program for each kind; the path goes as one argument, blanks and all.
    // The desktop may tell its failure after the window has gone.
    guiSeams().openUrl(QUrl::fromLocalFile(path), [window = QPointer<ExtractResultsWindow>(this),
                                                   path] {
        if (window)
            window->tell(
                QStringLiteral("Unable to open %1: no program is set up to open it.").arg(path));
    });
}

void ExtractResultsWindow::tell(const QString& text) {
    guiSeams().message(this, text, QString(), QMessageBox::Warning);
}

}  // namespace tav::gui
