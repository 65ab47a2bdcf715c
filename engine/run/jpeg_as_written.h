#pragma once
// A JPEG output read back while its writer is still writing it: the writer
// fills a file through a stream that tells how far it has got, and a reader
// on another thread decodes what is there, waiting for the rest. The picture
// goes straight into rows the caller gives, as 32-bit words, so that nothing
// of its size is copied or converted once the writer is done.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>

namespace pixalto {

// Where a picture of the size goes: its top row at first, each next row
// stride bytes on, 4 bytes a pixel (blue, green, red, 255 in memory). An
// empty first means the picture is not wanted.
struct DisplayRows {
    uint8_t* first = nullptr;
    size_t stride = 0;
};
using DisplayRowsFor = std::function<DisplayRows(unsigned width, unsigned height)>;

// How far a file has been written, shared by its writer and its reader.
class WriteProgress {
public:
    // The bytes from at on were written. Bytes written again below what the
    // reader may already have read make its reading void.
    void wrote(size_t at, size_t count);
    // The writer is done (whether it succeeded or not).
    void finish();
    // Waits until the file holds more than offset bytes or the writer is
    // done; returns how many it holds.
    size_t waitBeyond(size_t offset);
    bool rewritten() const;

private:
    mutable std::mutex lock_;
    std::condition_variable grown_;
    size_t end_ = 0;
    bool finished_ = false;
    bool rewritten_ = false;
};

// A stream that writes the descriptor's file from its start (at its own
// position, seeks included) and reports each write to the progress; null
// when none can be made. Closing it leaves the descriptor open.
std::FILE* openReportingStream(int fd, WriteProgress& progress);

// Reads the JPEG in the descriptor's file as it is written, into the rows
// for its size, the way FreeImage reads a JPEG by default (its fast
// transform, without smoothed chroma): the same pixels. False when the
// bytes are not a whole JPEG of YCbCr or grey samples read without a
// warning, or no rows were given: the caller then reads the finished file
// another way.
bool readJpegAsWritten(int fd, WriteProgress& progress, const DisplayRowsFor& rowsFor);

}  // namespace pixalto
