#pragma once
// A line of blue text with a hand pointer that opens a target when clicked.
#include <QLabel>
#include <string>

#include "services/targets.h"

namespace pixalto {

class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, std::string target, TargetOpener& opener, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string target_;
    TargetOpener& opener_;
};

// A window's text in Qt's form.
inline QString qText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace pixalto
