#pragma once

#include <QObject>
#include <initializer_list>
#include <vector>

class QPushButton;
class QWidget;

namespace tav::gui {

// Enter in an editor of a flow takes the flow's next step: it presses the first of `steps` that
// is shown and enabled, never a button that merely held the focus before the user came to the
// editor. Where none of them is open, Enter goes on as it would. While an editor is open, the
// step that Enter presses is the window's default button, so that the screen and a screen reader
// show which one it is; outside the flow no step is the default, and Enter elsewhere presses none.
// Where the flows start from a control (`start`, a list to pick from) that takes input only while
// no flow is open, a flow is open only while that control is disabled: editors left on the screen
// after a flow was cancelled take no step. No other button of the window is its default either,
// as it opens or at any time after, but one that holds the focus, which Enter presses there.
class EnterStep : public QObject {
public:
    EnterStep(std::initializer_list<QWidget*> editors, std::vector<QPushButton*> steps,
              QObject* parent, QWidget* start = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first step shown and enabled, or null.
    QPushButton* openStep() const;
    // An editor is shown and enabled, in a flow that is open.
    bool editing() const;
    // Makes the open step the default button while an editor is shown, else the button that
    // holds the focus, and no other button of the window.
    void markDefault();

    std::vector<QWidget*> editors_;
    std::vector<QPushButton*> steps_;
    QWidget* start_;
};

}  // namespace tav::gui
