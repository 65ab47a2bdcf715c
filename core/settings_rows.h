#pragma once
// The rows of the settings table, one function per group of the settings
// file (core/settings_table.h gives them in one list).
#include <vector>

#include "core/settings_table.h"

namespace pixalto {

std::vector<SettingRow> outputSettingRows();     // Input and Output
std::vector<SettingRow> pictureSettingRows();    // Transform, Adjustment and Frame
std::vector<SettingRow> watermarkSettingRows();  // Watermark
std::vector<SettingRow> advancedSettingRows();   // Advanced

}  // namespace pixalto
