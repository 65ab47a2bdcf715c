#include "gui/conversion_run/failed_files.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/language_table.h"
#include "engine/output/verify_output.h"

namespace pixalto {

void FailedFiles::add(const std::string& path, const std::string& reason) {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.push_back(path + ": " + reason);
    if (isVerificationFailure(reason)) ++verificationFailures_;
}

size_t FailedFiles::verificationFailures() const {
    std::lock_guard<std::mutex> guard(lock_);
    return verificationFailures_;
}

std::vector<std::string> FailedFiles::lines() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lines_;
}

FailedFilesWindow::FailedFilesWindow(QWidget* parent, const std::vector<std::string>& lines) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(languageText("Dialog", "Failed Files")));
    resize(520, 260);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    for (const std::string& line : lines) list_->addItem(QString::fromStdString(line));
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromStdString(languageText("Dialog", "OK")), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace pixalto
