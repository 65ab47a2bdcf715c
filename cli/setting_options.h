#pragma once
// The options that set conversion settings: the rows of the settings table
// that have a console option. The same rows serve the command line and
// profile files (group "CLI" of an INI file whose keys are the long option
// names); findSettingOption and findProfileKey (core/settings_table.h) find them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/option_values.h"
#include "core/conversion_settings.h"
#include "core/settings_table.h"

namespace pixalto {

// A settings-table row seen from the console: its option and profile key.
using SettingOption = SettingRow;

// Every row that has a console option, in the table's order.
const std::vector<std::reference_wrapper<const SettingRow>>& settingOptions();

// Stores an already read value: converts it by the option's kind, writes the
// field and switches the option's group on. A switch ignores the value.
void storeSettingValue(const SettingOption& option, std::string_view value, ConversionSettings& settings);

// Largest profile file that is read; a bigger one counts as unreadable.
inline constexpr uint64_t kMaxProfileBytes = 16u * 1024u * 1024u;

// Applies the group "CLI" of a profile file. False when the path is empty or
// the file cannot be read as a regular file; a file without that group
// applies nothing and still gives true.
bool loadProfile(const std::string& path, ConversionSettings& settings);

}  // namespace pixalto
