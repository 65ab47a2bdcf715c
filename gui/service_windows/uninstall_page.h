#pragma once
// The page that "-U" shows after an uninstall: a ticked box, and "Next",
// which opens the maker's uninstall page only while the box is ticked.
#include <QDialog>

#include "services/targets.h"

class QCheckBox;
class QPushButton;

namespace pixalto {

class UninstallPage : public QDialog {
public:
    explicit UninstallPage(TargetOpener& opener);

    QCheckBox* visitBox() const { return visit_; }
    QPushButton* nextButton() const { return next_; }

    // "Next": the uninstall page when the box is ticked; the window closes.
    void next();

private:
    TargetOpener& opener_;
    QCheckBox* visit_;
    QPushButton* next_;
};

// Shows the page centred on the screen until Next or the close box; the exit code.
int runUninstallPage(TargetOpener& opener);

}  // namespace pixalto
