#pragma once
// Reading theme packs: ZIP archives that anybody may drop into gfx/. A pack
// is untrusted, so every read stops at a cap whatever the archive's headers
// claim, and a damaged archive ends the reading quietly.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace pixalto {

// Caps on what a pack may make us read.
inline constexpr size_t kThemeCfgLimit = 64 * 1024;          // theme.cfg text
inline constexpr size_t kThemeNameCfgLimit = 255;            // theme.cfg for the display name
inline constexpr size_t kPackPictureLimit = 4 * 1024 * 1024;  // one packed picture
inline constexpr size_t kPackEntryLimit = 10000;             // entries listed per pack

struct PackIndex {
    std::map<std::string, int64_t> entrySizes;  // unpacked sizes; -1 when the archive does not say
    std::string cfgText;                        // the first bytes of theme.cfg, "" without one
};

// Lists a pack's entries and reads at most cfgLimit bytes of "theme.cfg".
// False when the file is missing, empty or does not open as a ZIP archive.
bool readPackIndex(const std::string& path, size_t cfgLimit, PackIndex& index);

// Calls found(entry name, bytes) for every entry of the pack whose name is in
// names and whose data unpacks to at most maxBytes. Larger, unreadable and
// damaged entries are skipped; reading stops at the first damage.
void readPackEntries(const std::string& path, const std::set<std::string>& names, size_t maxBytes,
                     const std::function<void(const std::string& name, const std::string& bytes)>& found);

// The value of key in section of a theme.cfg text, or "".
std::string cfgValue(const std::string& text, const std::string& section, const std::string& key);

}  // namespace pixalto
