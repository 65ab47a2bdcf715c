#pragma once
// The list file decoder: a list file read as UTF-8 lines, whatever Unicode
// encoding its byte-order mark names.
#include <cstdio>
#include <string>

namespace pixalto {

// Reads a list file as UTF-8 lines. A byte-order mark picks the encoding:
// UTF-16 and UTF-32 text is turned into UTF-8, so a list saved by an editor
// in any of them names the same paths. Without a mark, the zero bytes of the
// first character tell UTF-16 and UTF-32 (in either byte order) from UTF-8,
// which never holds a zero byte in a path. A line ends with a line feed, a
// carriage return, or both (lists written on Windows, Unix and old Macs).
// Lines longer than any path can be are dropped without being held in
// memory. Damaged text (an unpaired surrogate, a character cut off by the
// end of the file) reads as U+FFFD, so such a line names no other file.
class ListFileReader {
public:
    static constexpr size_t kMaxLine = 16384;
    // Bytes taken from the file at a time.
    static constexpr size_t kReadSize = 65536;

    explicit ListFileReader(std::FILE* file) : file_(file) {}

    // Next line, without its line ending; false at the end of the file.
    // A dropped (overlong) line comes back empty.
    bool nextLine(std::string& line);

private:
    enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

    bool refill();
    void detectEncoding();
    // Moves the complete code units of raw_ into text_ as UTF-8.
    void decode();

    std::FILE* file_;
    std::string raw_;
    std::string text_;
    size_t pos_ = 0;
    bool first_ = true;
    bool afterCr_ = false;  // the last line ended with a carriage return
    Encoding encoding_ = Encoding::Utf8;
};

}  // namespace pixalto
