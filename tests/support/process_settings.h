#pragma once
// Tests that change the process's one set of settings give it back when
// they end, so that the next test in the same program starts clean.
#include "core/conversion_settings.h"
#include "core/general_settings.h"
#include "core/run_state.h"

namespace pixalto::test {

class SavedProcessSettings {
public:
    SavedProcessSettings() : settings_(conversionSettings()), general_(generalSettings()) {}
    ~SavedProcessSettings() {
        conversionSettings() = settings_;
        generalSettings() = general_;
    }
    SavedProcessSettings(const SavedProcessSettings&) = delete;
    SavedProcessSettings& operator=(const SavedProcessSettings&) = delete;

private:
    ConversionSettings settings_;
    GeneralSettings general_;
};

}  // namespace pixalto::test
