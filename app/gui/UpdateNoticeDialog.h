#pragma once

#include <QDialog>

namespace tav::gui {

// The update notice: where to download the newer version.
class UpdateNoticeDialog : public QDialog {
public:
    explicit UpdateNoticeDialog(QWidget* parent = nullptr);
};

}  // namespace tav::gui
