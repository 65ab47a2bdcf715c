#include "gui/service_windows/converter_search.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/language_table.h"
#include "gui/dialog_flags.h"
#include "gui/service_windows/about_box.h"
#include "gui/service_windows/link_label.h"

namespace pixalto {

ConverterSearch::ConverterSearch(QWidget* owner, MessageBoxes& boxes, TargetOpener& opener)
    : QDialog(owner, smallWindowFlags()), boxes_(boxes), opener_(opener) {
    setWindowTitle(qText(languageText("Custom-Converter", "Title")));
    setFixedSize(370, 60);

    auto* fromLabel = new QLabel(qText(languageText("Custom-Converter", "From")), this);
    fromLabel->setGeometry(10, 23, 40, 20);
    from_ = new QLineEdit(this);
    from_->setGeometry(50, 20, 80, 20);
    auto* toLabel = new QLabel(qText(languageText("Custom-Converter", "To")), this);
    toLabel->setGeometry(150, 23, 30, 20);
    to_ = new QLineEdit(this);
    to_->setGeometry(180, 20, 80, 20);

    // Enter in either field presses the default button; Escape closes the window.
    search_ = new QPushButton(qText(languageText("Custom-Converter", "Search")), this);
    search_->setGeometry(280, 18, 80, 25);
    search_->setDefault(true);
    connect(search_, &QPushButton::clicked, this, &ConverterSearch::search);

    setTabOrder(from_, to_);
    setTabOrder(to_, search_);
    from_->setFocus();
}

void ConverterSearch::search() {
    if (runConverterSearch(from_->text().toStdString(), to_->text().toStdString(), boxes_, opener_)) accept();
}

void openConverterSearch(QWidget* owner, MessageBoxes& boxes, TargetOpener& opener) {
    ConverterSearch window(owner, boxes, opener);
    runOverOwner(window, owner);
}

}  // namespace pixalto
