#pragma once
// What a writer handed to its output file, kept small enough to hold for
// every file of a run: the checksum of the bytes from the file's start on as
// they were first written, the few places written again later (a header
// that learns its offsets at the end), and parts written ahead of the rest
// until the rest reaches them (a directory placed before the data behind
// it). A file read back from disk either holds exactly these bytes or was
// changed on its way there, whatever the change means to a decoder.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pixalto {

class WriteRecord {
public:
    // Notes size bytes written at the stream's position at, in the file
    // behind fd (where an overwritten stretch is read before it is
    // replaced); gives up on a file written out of order beyond a few
    // places.
    void wrote(int fd, off64_t at, const char* data, size_t size);

    // Whether the record covers the whole file: it does not when the writer
    // filled the file by its name, past the stream.
    bool complete() const { return complete_ && used_; }

    // Why the file at path does not hold the bytes noted, or "" when it does
    // (and when the record is not complete).
    std::string differenceIn(const std::string& path) const;

private:
    void rewrite(int fd, off64_t at, const char* data, size_t size);
    void keepAhead(off64_t at, const char* data, size_t size);
    void append(const char* data, size_t size);

    struct Rewrite {
        off64_t at;
        std::string before, after;
    };
    uint32_t crc_ = 0;  // of the bytes as first written, in order
    uint64_t length_ = 0;
    std::vector<Rewrite> rewrites_;
    std::map<off64_t, std::string> ahead_;  // written past the checksummed part, by start
    size_t keptBytes_ = 0;                  // of rewrites and parts ahead
    bool complete_ = true;
    bool used_ = false;
};

}  // namespace pixalto
