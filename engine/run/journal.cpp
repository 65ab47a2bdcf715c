#include "engine/run/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <variant>

#include "core/version.h"

namespace pixalto {
namespace {

constexpr std::array<const char*, 3> kStatusNames = {"converted", "failed", "skipped"};

// The record's fields in the order a line holds them.
struct Field {
    const char* name;
    std::variant<std::string JournalRecord::*, int64_t JournalRecord::*, int32_t JournalRecord::*,
                 JournalStatus JournalRecord::*, double JournalRecord::*>
        member;
};
const std::array<Field, 22> kFields = {{
    {"input", &JournalRecord::input},
    {"page", &JournalRecord::page},  // written only for a page
    {"size", &JournalRecord::size},
    {"mtime_ns", &JournalRecord::mtimeNs},
    {"output", &JournalRecord::output},
    {"status", &JournalRecord::status},
    {"reason", &JournalRecord::reason},
    {"sha256", &JournalRecord::sha256},
    {"width", &JournalRecord::width},
    {"height", &JournalRecord::height},
    {"depth", &JournalRecord::depth},
    {"ms", &JournalRecord::millis},
    {"source_pronom", &JournalRecord::sourcePronom},
    {"source_width", &JournalRecord::sourceWidth},
    {"source_height", &JournalRecord::sourceHeight},
    {"source_depth", &JournalRecord::sourceDepth},
    {"source_palette", &JournalRecord::sourcePalette},
    {"output_pronom", &JournalRecord::outputPronom},
    {"palette", &JournalRecord::palette},
    {"verification", &JournalRecord::verification},
    {"psnr", &JournalRecord::psnr},
    {"program", &JournalRecord::program},
}};

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;  // bytes of file names pass as they are
        }
    }
    out += '"';
}

// Reads the JSON value at `at` of the line: a string or a whole number.
class LineReader {
public:
    explicit LineReader(const std::string& line) : s_(line) {}
    bool take(char c) {
        skipBlanks();
        if (at_ >= s_.size() || s_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool atEnd() {
        skipBlanks();
        return at_ == s_.size();
    }
    bool string(std::string& out) {
        if (!take('"')) return false;
        out.clear();
        while (at_ < s_.size() && s_[at_] != '"') {
            char c = s_[at_++];
            if (c == '\\') {
                if (at_ >= s_.size()) return false;
                c = s_[at_++];
                if (c == 'u') {
                    if (at_ + 4 > s_.size()) return false;
                    const unsigned long code = std::stoul(s_.substr(at_, 4), nullptr, 16);
                    at_ += 4;
                    if (code >= 0x80) return false;  // this program writes only control characters so
                    c = static_cast<char>(code);
                } else if (c != '"' && c != '\\' && c != '/') {
                    static const std::string kEscapes = "b\bf\fn\nr\rt\t";
                    const size_t e = kEscapes.find(c);
                    if (e == std::string::npos || e % 2 != 0) return false;
                    c = kEscapes[e + 1];
                }
            }
            out += c;
        }
        return take('"');
    }
    bool number(int64_t& out) {
        skipBlanks();
        const char* begin = s_.c_str() + at_;
        char* end = nullptr;
        errno = 0;
        out = std::strtoll(begin, &end, 10);
        if (end == begin || errno != 0) return false;
        at_ += static_cast<size_t>(end - begin);
        return true;
    }

    bool decimal(double& out) {
        skipBlanks();
        const char* begin = s_.c_str() + at_;
        char* end = nullptr;
        errno = 0;
        out = std::strtod(begin, &end);
        if (end == begin || errno != 0) return false;
        at_ += static_cast<size_t>(end - begin);
        return true;
    }

private:
    void skipBlanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r')) ++at_;
    }
    const std::string& s_;
    size_t at_ = 0;
};

// A decimal with two places ("41.27"), as JSON reads it in any locale.
std::string decimalText(double value) {
    const long long hundredths = std::llround(value * 100.0);
    const long long whole = hundredths / 100;
    const long long rest = hundredths % 100;
    return std::to_string(whole) + "." + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// The page a record names: from 1, or 0 for an input of one picture.
int32_t recordedPage(const SourceFile& file) { return file.pageCount > 0 ? file.page + 1 : 0; }

std::string hexOf(const unsigned char* bytes, size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

}  // namespace

std::string journalLine(const JournalRecord& record) {
    std::string line = "{";
    for (const Field& field : kFields) {
        const auto* number = std::get_if<int32_t JournalRecord::*>(&field.member);
        if (number && *number == &JournalRecord::page && record.page == 0) continue;
        if (line.size() > 1) line += ',';
        appendQuoted(line, field.name);
        line += ':';
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::string>) appendQuoted(line, value);
                else if constexpr (std::is_same_v<Value, JournalStatus>)
                    appendQuoted(line, kStatusNames[static_cast<size_t>(value)]);
                else if constexpr (std::is_same_v<Value, double>) line += decimalText(value);
                else line += std::to_string(value);
            },
            field.member);
    }
    line += "}\n";
    return line;
}

bool parseJournalLine(const std::string& line, JournalRecord& record) {
    LineReader in(line);
    record = JournalRecord();
    if (!in.take('{')) return false;
    for (bool first = true; !in.take('}'); first = false) {
        std::string key;
        if ((!first && !in.take(',')) || !in.string(key) || !in.take(':')) return false;
        const Field* field = nullptr;
        for (const Field& f : kFields)
            if (key == f.name) field = &f;
        if (!field) return false;
        const bool read = std::visit(
            [&](auto member) {
                auto& value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    return in.string(value);
                } else if constexpr (std::is_same_v<Value, JournalStatus>) {
                    std::string name;
                    if (!in.string(name)) return false;
                    for (size_t i = 0; i < kStatusNames.size(); ++i)
                        if (name == kStatusNames[i]) {
                            value = static_cast<JournalStatus>(i);
                            return true;
                        }
                    return false;
                } else if constexpr (std::is_same_v<Value, double>) {
                    return in.decimal(value);
                } else {
                    int64_t number = 0;
                    if (!in.number(number)) return false;
                    value = static_cast<Value>(number);
                    return true;
                }
            },
            field->member);
        if (!read) return false;
    }
    return in.atEnd();
}

bool fileStamp(const std::string& path, int64_t& size, int64_t& mtimeNs) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    size = static_cast<int64_t>(st.st_size);
    mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::string fileSha256(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
    std::array<char, 1 << 16> buffer;
    for (ssize_t n; ok && (n = ::read(fd, buffer.data(), buffer.size())) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(n)) == 1;
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ok || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return {};
    return hexOf(digest, length);
}

RunJournal::RunJournal(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) error_ = path + ": " + std::error_code(errno, std::generic_category()).message();
}

RunJournal::~RunJournal() {
    if (fd_ >= 0) ::close(fd_);
}

bool RunJournal::append(const JournalRecord& record) {
    const std::string line = journalLine(record);
    std::lock_guard<std::mutex> guard(lock_);
    // One write per record: with O_APPEND the line lands whole at the end,
    // also beside other processes appending to the same file.
    ssize_t written;
    do written = ::write(fd_, line.data(), line.size());
    while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(line.size());
}

JournalRecord RunJournal::recordOf(const SourceFile& file, const ConvertOutcome& outcome) {
    JournalRecord record;
    record.input = file.path;
    record.page = recordedPage(file);
    fileStamp(file.path, record.size, record.mtimeNs);
    record.status = outcome.converted ? JournalStatus::Converted : JournalStatus::Failed;
    record.reason = outcome.reason;
    record.millis = outcome.millis;
    if (outcome.converted) {
        record.output = outcome.outputPath;
        record.sha256 = fileSha256(outcome.outputPath);
        record.width = outcome.width;
        record.height = outcome.height;
        record.depth = outcome.writtenDepth;
        record.outputPronom = outcome.outputPronom;
        record.palette = outcome.writtenPalette;
    }
    if (outcome.sourceHeader) {
        const PcxHeader& header = *outcome.sourceHeader;
        record.sourcePronom = pcxPronomId(header.version);
        record.sourceWidth = static_cast<int32_t>(header.width);
        record.sourceHeight = static_cast<int32_t>(header.height);
        record.sourceDepth = header.bitsPerPixel * header.planes;
        record.sourcePalette = record.sourceDepth <= 8 ? 1 << record.sourceDepth : 0;
    }
    record.verification = verifyStatusName(outcome.verification.status);
    record.psnr = outcome.verification.status == VerifyStatus::Measured ? outcome.verification.psnr : 0;
    record.program = std::string(kProductTitle);
    return record;
}

// The identifiers of The National Archives' PRONOM registry for the PCX
// versions, as listed on the PCX page of the "Just Solve the File Format
// Problem" wiki (Identifiers: PCX v0 fmt/86, v2 fmt/87, v3 fmt/88, v4
// fmt/89, v5 fmt/90) and in kaitai_struct_formats' image/pcx.ksy.
std::string pcxPronomId(uint8_t version) {
    switch (version) {
    case 0: return "fmt/86";
    case 2: return "fmt/87";
    case 3: return "fmt/88";
    case 4: return "fmt/89";
    case 5: return "fmt/90";
    default: return {};
    }
}

std::vector<JournalRecord> journalRecords(const std::string& path, size_t* unreadLines) {
    std::vector<JournalRecord> records;
    size_t unread = 0;
    std::ifstream in(path, std::ios::binary);
    JournalRecord record;
    for (std::string line; std::getline(in, line);) {
        // A line cut short by a kill has no newline; getline cannot tell,
        // the parser can.
        if (parseJournalLine(line, record)) records.push_back(std::move(record));
        else ++unread;
    }
    if (unreadLines) *unreadLines = unread;
    return records;
}

JournalRecords readJournal(const std::string& path) {
    JournalRecords last;
    for (JournalRecord& record : journalRecords(path)) last[journalKeyOf(record.input, record.page)] = std::move(record);
    return last;
}

std::string journalKeyOf(const std::string& input, int32_t page) {
    std::string key = input;
    if (page > 0) {
        key += '\0';  // in no path
        key += std::to_string(page);
    }
    return key;
}

bool stillConverted(const JournalRecord& record, const std::string& inputPath, const std::string& outputPath) {
    if (record.status == JournalStatus::Failed || record.output != outputPath || record.sha256.empty()) return false;
    int64_t size = -1, mtimeNs = -1;
    return fileStamp(inputPath, size, mtimeNs) && size == record.size && mtimeNs == record.mtimeNs &&
           fileSha256(outputPath) == record.sha256;
}

std::vector<JournalRecord> dropStillConverted(FileSelection& selection, const JournalRecords& records) {
    std::vector<JournalRecord> skipped;
    FileSelection rest;
    for (SelectedFile& file : selection) {
        const SourceFile& input = file.file;
        const auto it = records.find(journalKeyOf(input.path, recordedPage(input)));
        if (it != records.end() && stillConverted(it->second, input.path, file.outputPath)) {
            JournalRecord record = it->second;
            record.status = JournalStatus::Skipped;
            record.reason = "converted before";
            record.millis = 0;
            skipped.push_back(std::move(record));
        } else {
            rest.push_back(std::move(file));
        }
    }
    selection = std::move(rest);
    return skipped;
}

}  // namespace pixalto
