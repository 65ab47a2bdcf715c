#include "engine/inputs/list_file_reader.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string_view>

namespace pixalto {

namespace {

// Code points past Unicode's range and lone surrogate halves become U+FFFD.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || U_IS_SURROGATE(cp)) cp = 0xFFFD;
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(cp));
    out.append(bytes, static_cast<size_t>(length));
}

}  // namespace

bool ListFileReader::nextLine(std::string& line) {
    line.clear();
    bool overlong = false;
    bool any = false;
    for (;;) {
        if (pos_ == text_.size() && !refill()) {
            if (overlong) line.clear();
            return any;
        }
        if (afterCr_ && pos_ < text_.size()) {
            // A line feed right after a carriage return ends the same line.
            afterCr_ = false;
            if (text_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        any = true;
        const size_t ending = text_.find_first_of("\r\n", pos_);
        const size_t end = ending == std::string::npos ? text_.size() : ending;
        if (!overlong) {
            line.append(text_, pos_, end - pos_);
            if (line.size() > kMaxLine) {
                overlong = true;
                line.clear();
            }
        }
        pos_ = ending == std::string::npos ? text_.size() : ending + 1;
        if (ending != std::string::npos) {
            afterCr_ = text_[ending] == '\r';
            if (overlong) line.clear();
            return true;
        }
    }
}

bool ListFileReader::refill() {
    text_.clear();
    pos_ = 0;
    while (text_.empty()) {
        unsigned char buffer[kReadSize];
        const size_t n = std::fread(buffer, 1, sizeof buffer, file_);
        raw_.append(reinterpret_cast<const char*>(buffer), n);
        if (first_) {
            // Wait for enough bytes to tell the encodings apart (or the end of file).
            if (n > 0 && raw_.size() < 4 && !std::feof(file_) && !std::ferror(file_)) continue;
            first_ = false;
            detectEncoding();
        }
        if (n == 0 && raw_.empty()) return false;
        decode();
        if (n == 0 && !raw_.empty()) {
            // The file ends inside a character: an odd byte of UTF-16, a high
            // surrogate without its low half.
            appendUtf8(text_, 0xFFFD);
            raw_.clear();
        }
    }
    return true;
}

void ListFileReader::detectEncoding() {
    const auto starts = [this](std::string_view mark) { return raw_.compare(0, mark.size(), mark) == 0; };
    using namespace std::string_view_literals;
    struct Mark {
        std::string_view bytes;
        Encoding encoding;
    };
    // UTF-32 LE before UTF-16 LE: its mark begins with the same two bytes.
    static const Mark marks[] = {{"\xFF\xFE\x00\x00"sv, Encoding::Utf32LE},
                                 {"\x00\x00\xFE\xFF"sv, Encoding::Utf32BE},
                                 {"\xEF\xBB\xBF"sv, Encoding::Utf8},
                                 {"\xFF\xFE"sv, Encoding::Utf16LE},
                                 {"\xFE\xFF"sv, Encoding::Utf16BE}};
    for (const Mark& m : marks)
        if (starts(m.bytes)) {
            encoding_ = m.encoding;
            raw_.erase(0, m.bytes.size());
            return;
        }
    // No mark: the zero ('0') and other ('x') bytes of a first character
    // below U+0100. Four bytes before two, as with the marks.
    static const Mark shapes[] = {{"x000"sv, Encoding::Utf32LE},
                                  {"000x"sv, Encoding::Utf32BE},
                                  {"x0"sv, Encoding::Utf16LE},
                                  {"0x"sv, Encoding::Utf16BE}};
    const auto hasShape = [this](std::string_view shape) {
        if (raw_.size() < shape.size()) return false;
        for (size_t i = 0; i < shape.size(); ++i)
            if ((raw_[i] == '\0') != (shape[i] == '0')) return false;
        return true;
    };
    for (const Mark& s : shapes)
        if (hasShape(s.bytes)) {
            encoding_ = s.encoding;
            return;
        }
}

void ListFileReader::decode() {
    if (encoding_ == Encoding::Utf8) {
        text_.swap(raw_);
        raw_.clear();
        return;
    }
    const auto byte = [this](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(raw_[i])); };
    const bool wide = encoding_ == Encoding::Utf32LE || encoding_ == Encoding::Utf32BE;
    const bool little = encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf32LE;
    const size_t unit = wide ? 4 : 2;
    const auto unitAt = [&](size_t i) -> uint32_t {
        uint32_t v = 0;
        for (size_t k = 0; k < unit; ++k) v |= byte(i + k) << (8 * (little ? k : unit - 1 - k));
        return v;
    };
    size_t i = 0;
    while (i + unit <= raw_.size()) {
        uint32_t cp = unitAt(i);
        size_t used = unit;
        if (!wide && U16_IS_LEAD(cp)) {
            if (i + 2 * unit > raw_.size()) break;  // the low half is still to come
            const uint32_t low = unitAt(i + unit);
            if (U16_IS_TRAIL(low)) {
                cp = static_cast<uint32_t>(U16_GET_SUPPLEMENTARY(cp, low));
                used = 2 * unit;
            }
        }
        appendUtf8(text_, cp);
        i += used;
    }
    raw_.erase(0, i);
}

}  // namespace pixalto
