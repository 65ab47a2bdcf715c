#pragma once
// The About box: the banner, the title and notice lines, and links to the
// maker's site and support mail.
#include <QDialog>

#include "services/targets.h"

class QLabel;
class QPushButton;

namespace pixalto {

class LinkLabel;

class AboutBox : public QDialog {
public:
    AboutBox(QWidget* owner, const QPixmap& banner, TargetOpener& opener);

    LinkLabel* webLink() const { return webLink_; }
    LinkLabel* mailLink() const { return mailLink_; }
    QPushButton* okButton() const { return okButton_; }

private:
    LinkLabel* webLink_;
    LinkLabel* mailLink_;
    QPushButton* okButton_;
};

// Shows the About box over the owner until OK, Enter, Escape or the close box,
// then gives the owner the focus again.
void showAbout(QWidget* owner, const QPixmap& banner, TargetOpener& opener);

// Shows a dialog modally over its owner; the owner takes the focus back when
// it closes.
void runOverOwner(QDialog& dialog, QWidget* owner);

}  // namespace pixalto
