#pragma once
// "Find a File Converter": two extensions, and a search page of the maker's
// site for converting the one into the other.
#include <QDialog>

#include "config/message_boxes.h"
#include "services/targets.h"

class QLineEdit;
class QPushButton;

namespace pixalto {

class ConverterSearch : public QDialog {
public:
    ConverterSearch(QWidget* owner, MessageBoxes& boxes, TargetOpener& opener);

    QLineEdit* fromField() const { return from_; }
    QLineEdit* toField() const { return to_; }
    QPushButton* searchButton() const { return search_; }

    // The Search button: a warning when an extension is left empty after
    // cleaning (the window stays open), else the search page, and the window closes.
    void search();

private:
    MessageBoxes& boxes_;
    TargetOpener& opener_;
    QLineEdit* from_;
    QLineEdit* to_;
    QPushButton* search_;
};

// Shows the converter search over the owner until it closes.
void openConverterSearch(QWidget* owner, MessageBoxes& boxes, TargetOpener& opener);

}  // namespace pixalto
