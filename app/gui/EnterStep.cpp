#include "EnterStep.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace tav::gui {

EnterStep::EnterStep(std::initializer_list<QWidget*> editors, std::vector<QPushButton*> steps,
                     QObject* parent, QWidget* start)
    : QObject(parent), editors_(editors), steps_(std::move(steps)), start_(start) {
    for (QWidget* editor : editors) {
        editor->installEventFilter(this);
        // An editable list's keys reach its text box first.
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
    // A step or an editor opens and closes as it, or a frame that holds it, is shown, hidden or
    // enabled.
    std::vector<QWidget*> watched(editors_);
    watched.insert(watched.end(), steps_.begin(), steps_.end());
    for (QWidget* widget : watched)
        for (QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            w->installEventFilter(this);
    for (QPushButton* step : steps_) step->installEventFilter(this);
    if (start_) start_->installEventFilter(this);
    // A dialog shown without a default button makes the first it finds its default, and one
    // that the focus leaves gives the default back to the dialog's last: the choice is made
    // here again as the focus moves. A dialog that has had a default button makes none its
    // default as it shows.
    if (!steps_.empty() && !steps_.front()->isDefault()) {
        steps_.front()->setDefault(true);
        steps_.front()->setDefault(false);
    }
    connect(qApp, &QApplication::focusChanged, this, &EnterStep::markDefault);
    markDefault();
}

QPushButton* EnterStep::openStep() const {
    for (QPushButton* step : steps_)
        if (step->isVisibleTo(step->window()) && step->isEnabled()) return step;
    return nullptr;
}

bool EnterStep::editing() const {
    if (start_ && start_->isEnabled()) return false;
    return std::any_of(editors_.begin(), editors_.end(), [](const QWidget* editor) {
        return editor->isVisibleTo(editor->window()) && editor->isEnabled();
    });
}

void EnterStep::markDefault() {
    if (steps_.empty()) return;
    const QWidget* window = steps_.front()->window();
    QPushButton* open = editing() ? openStep() : nullptr;
    // A button that holds the focus takes Enter itself, and shows so meanwhile.
    if (auto* focused = qobject_cast<QPushButton*>(window->focusWidget());
        focused && focused->hasFocus() && focused->autoDefault())
        open = focused;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button != open && button->isDefault() && button->window() == window)
            button->setDefault(false);
    if (open && !open->isDefault()) open->setDefault(true);
}

bool EnterStep::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::EnabledChange:
            markDefault();
            return QObject::eventFilter(watched, event);
        case QEvent::KeyPress:
            break;
        default:
            return QObject::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QObject::eventFilter(watched, event);
    if (QPushButton* step = editing() ? openStep() : nullptr) {
        step->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tav::gui
