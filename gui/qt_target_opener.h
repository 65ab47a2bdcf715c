#pragma once
// Hands documents, web pages and mail links to the desktop's default handler.
#include <QUrl>

#include "services/targets.h"

namespace pixalto {

class QtTargetOpener : public TargetOpener {
public:
    void openTarget(const std::string& target) override;
};

// The address handed over: an absolute file path becomes a file URL, anything
// else (web pages, "mailto:" links) is taken as an address.
QUrl targetUrl(const std::string& target);

}  // namespace pixalto
