#include "gui/pictures/theme_pack.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <string_view>

#include "core/ascii_case.h"
#include "platform/files.h"

namespace pixalto {
namespace {

// One pass over the entries of a ZIP archive, read through its central
// directory: an archive cut short does not open, and every entry's unpacked
// size is known before its data is touched.
class ZipReader {
public:
    explicit ZipReader(const std::string& path) {
        if (fileSizeOf(path) <= 0) return;
        archive_ = archive_read_new();
        if (!archive_) return;
        archive_read_support_format_zip_seekable(archive_);
        if (archive_read_open_filename(archive_, path.c_str(), 64 * 1024) != ARCHIVE_OK) {
            archive_read_free(archive_);
            archive_ = nullptr;
        }
    }
    ~ZipReader() {
        if (archive_) archive_read_free(archive_);
    }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return archive_ != nullptr; }

    // Steps to the next entry; false at the end, on damage and past the
    // entry cap.
    bool next(std::string& name, int64_t& size) {
        if (!archive_ || ++entriesSeen_ > kPackEntryLimit) return false;
        archive_entry* entry = nullptr;
        const int result = archive_read_next_header(archive_, &entry);
        if (result != ARCHIVE_OK && result != ARCHIVE_WARN) return false;
        const char* entryName = archive_entry_pathname(entry);
        name = entryName ? entryName : "";
        size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        return true;
    }

    // Unpacks the current entry, never more than limit bytes plus one
    // buffer. False when it holds more than limit bytes or cannot be read;
    // out then keeps what was read up to the limit.
    bool read(size_t limit, std::string& out) {
        out.clear();
        char buffer[16 * 1024];
        for (;;) {
            const la_ssize_t n = archive_read_data(archive_, buffer, sizeof buffer);
            if (n < 0) return false;
            if (n == 0) return true;
            const size_t room = limit - out.size();
            out.append(buffer, std::min(room, static_cast<size_t>(n)));
            if (static_cast<size_t>(n) > room) return false;
        }
    }

private:
    archive* archive_ = nullptr;
    size_t entriesSeen_ = 0;
};

}  // namespace

bool readPackIndex(const std::string& path, size_t cfgLimit, PackIndex& index) {
    index = PackIndex{};
    ZipReader zip(path);
    if (!zip.isOpen()) return false;
    bool haveCfg = false;
    std::string name;
    int64_t size = 0;
    while (zip.next(name, size)) {
        index.entrySizes[name] = size;
        if (name == "theme.cfg" && !haveCfg) {
            haveCfg = true;
            // A longer theme.cfg counts with its first cfgLimit bytes.
            if (!zip.read(cfgLimit, index.cfgText) && index.cfgText.size() < cfgLimit) index.cfgText.clear();
        }
    }
    return true;
}

void readPackEntries(const std::string& path, const std::set<std::string>& names, size_t maxBytes,
                     const std::function<void(const std::string& name, const std::string& bytes)>& found) {
    if (names.empty()) return;
    ZipReader zip(path);
    std::string name;
    std::string bytes;
    int64_t size = 0;
    while (zip.next(name, size)) {
        if (size == 0 || !names.count(name)) continue;
        if (size > 0 && static_cast<uint64_t>(size) > maxBytes) continue;
        if (zip.read(maxBytes, bytes)) found(name, bytes);
    }
}

std::string cfgValue(const std::string& text, const std::string& section, const std::string& key) {
    const std::string_view all(text);
    const std::string header = "[" + section + "]";
    const size_t sectionStart = findIgnoringAsciiCase(all, header, 0);
    if (sectionStart == std::string_view::npos) return "";
    size_t sectionEnd = all.find('[', sectionStart + 1);
    if (sectionEnd == std::string_view::npos) sectionEnd = all.size();

    const size_t lineBreak = findIgnoringAsciiCase(all, "\r\n" + key, sectionStart);
    if (lineBreak == std::string_view::npos || lineBreak >= sectionEnd) return "";
    const size_t lineEnd = all.find("\r\n", lineBreak + 2);
    if (lineEnd == std::string_view::npos) return "";  // a last line without a break reads as empty
    const std::string_view line = all.substr(lineBreak, lineEnd - lineBreak);

    const size_t firstEquals = line.find('=');
    if (firstEquals == std::string_view::npos) return "";
    std::string_view field = line.substr(firstEquals + 1);
    field = field.substr(0, field.find('='));
    std::string value;
    for (const char c : field) {
        if (c != '\t' && c != '\r' && c != '\n') value += c;
    }
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

}  // namespace pixalto
