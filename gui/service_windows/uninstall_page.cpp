#include "gui/service_windows/uninstall_page.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "config/language_table.h"
#include "gui/dialog_flags.h"
#include "gui/service_windows/about_box.h"
#include "gui/service_windows/link_label.h"

namespace pixalto {

UninstallPage::UninstallPage(TargetOpener& opener) : QDialog(nullptr, smallWindowFlags()), opener_(opener) {
    setWindowTitle(qText(languageText("Uninstall", "Title")));
    setFixedSize(300, 100);

    visit_ = new QCheckBox(qText(languageText("Uninstall", "Uninstall Text")), this);
    visit_->setGeometry(30, 20, 250, 20);
    visit_->setChecked(true);

    next_ = new QPushButton(qText(languageText("Uninstall", "Next")), this);
    next_->setGeometry(200, 60, 80, 25);
    next_->setDefault(true);
    connect(next_, &QPushButton::clicked, this, &UninstallPage::next);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
}

void UninstallPage::next() {
    if (visit_->isChecked()) opener_.openTarget(uninstallPageTarget());
    accept();
}

int runUninstallPage(TargetOpener& opener) {
    UninstallPage page(opener);
    page.exec();
    return 0;
}

}  // namespace pixalto
