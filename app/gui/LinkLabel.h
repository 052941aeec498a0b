#pragma once

#include <QLabel>
#include <QString>

namespace tav::gui {

// A label showing an address that one click opens; Enter or Space open it too while it holds the
// focus, so that a user without a mouse reaches it by Tab.
QLabel* linkLabel(const QString& name, const QString& text, QWidget* parent);

}  // namespace tav::gui
