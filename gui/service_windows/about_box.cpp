#include "gui/service_windows/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "config/language_table.h"
#include "core/conversion_settings.h"
#include "core/version.h"
#include "gui/dialog_flags.h"
#include "gui/service_windows/link_label.h"

namespace pixalto {

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 240;

QLabel* label(const QString& text, const QRect& place, Qt::Alignment alignment, QWidget* parent) {
    auto* line = new QLabel(text, parent);
    line->setGeometry(place);
    line->setAlignment(alignment | Qt::AlignVCenter);
    return line;
}

}  // namespace

void runOverOwner(QDialog& dialog, QWidget* owner) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
    if (owner != nullptr) owner->activateWindow();
}

AboutBox::AboutBox(QWidget* owner, const QPixmap& banner, TargetOpener& opener) : QDialog(owner, smallWindowFlags()) {
    setWindowTitle(qText(languageText("About", "Title")));
    setFixedSize(kWidth, kHeight);

    auto* picture = new QLabel(this);
    picture->setGeometry(0, 0, kWidth, 40);
    picture->setPixmap(banner);

    auto* panel = new QFrame(this);
    panel->setGeometry(0, 40, kWidth, 150);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);

    label(qText(kProductTitle), {20, 50, 320, 20}, Qt::AlignHCenter, this);
    label(qText(kRightsNotice), {20, 70, 320, 20}, Qt::AlignHCenter, this);
    label(qText(languageText("About", "Website")), {80, 100, 60, 20}, Qt::AlignLeft, this);
    label(qText(languageText("About", "Email")), {80, 120, 50, 20}, Qt::AlignLeft, this);

    webLink_ = new LinkLabel(qText(kMakerSite), makerSiteTarget(), opener, this);
    webLink_->setGeometry(140, 100, 215, 20);
    mailLink_ = new LinkLabel(qText(kSupportAddress), supportMailTarget(), opener, this);
    mailLink_->setGeometry(140, 120, 215, 20);

    // Enter presses the default button; Escape rejects the dialog: both close it like OK.
    okButton_ = new QPushButton(qText(languageText("Dialog", "OK")), this);
    okButton_->setGeometry(140, 200, 80, 25);
    okButton_->setDefault(true);
    okButton_->setFocus();
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void showAbout(QWidget* owner, const QPixmap& banner, TargetOpener& opener) {
    AboutBox box(owner, banner, opener);
    runOverOwner(box, owner);
}

}  // namespace pixalto
