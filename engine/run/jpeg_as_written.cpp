#include "engine/run/jpeg_as_written.h"

// jpeglib.h wants size_t and FILE declared before it.
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <vector>

namespace pixalto {

void WriteProgress::wrote(size_t at, size_t count) {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (at < end_) rewritten_ = true;
        end_ = std::max(end_, at + count);
    }
    grown_.notify_all();
}

void WriteProgress::finish() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        finished_ = true;
    }
    grown_.notify_all();
}

size_t WriteProgress::waitBeyond(size_t offset) {
    std::unique_lock<std::mutex> guard(lock_);
    grown_.wait(guard, [&] { return finished_ || end_ > offset; });
    return end_;
}

bool WriteProgress::rewritten() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return rewritten_;
}

namespace {

// The stream's own state: its position and the file's end as written.
struct ReportingFile {
    int fd;
    WriteProgress* progress;
    off64_t position = 0;
    off64_t end = 0;
};

ssize_t writeReporting(void* cookie, const char* data, size_t size) {
    auto* file = static_cast<ReportingFile*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(file->fd, data + done, size - done, file->position + static_cast<off64_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > 0) file->progress->wrote(static_cast<size_t>(file->position), done);
    file->position += static_cast<off64_t>(done);
    file->end = std::max(file->end, file->position);
    return done > 0 || size == 0 ? static_cast<ssize_t>(done) : -1;
}

int seekReporting(void* cookie, off64_t* offset, int whence) {
    auto* file = static_cast<ReportingFile*>(cookie);
    const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : file->end;
    if (base + *offset < 0) return -1;
    file->position = base + *offset;
    *offset = file->position;
    return 0;
}

int closeReporting(void* cookie) {
    delete static_cast<ReportingFile*>(cookie);
    return 0;
}

// Bytes of the file as they are written, in blocks read from where the
// writer has got to.
struct GrowingSource {
    jpeg_source_mgr manager{};
    int fd = -1;
    WriteProgress* progress = nullptr;
    size_t offset = 0;        // of the next byte to read from the file
    bool cutShort = false;    // the file ended before the JPEG did
    std::vector<JOCTET> block = std::vector<JOCTET>(size_t{1} << 16);
};

GrowingSource& sourceOf(j_decompress_ptr info) { return *reinterpret_cast<GrowingSource*>(info->src); }

void startSource(j_decompress_ptr) {}
void endSource(j_decompress_ptr) {}

boolean fillSource(j_decompress_ptr info) {
    GrowingSource& source = sourceOf(info);
    const size_t end = source.progress->waitBeyond(source.offset);
    ssize_t got = 0;
    if (end > source.offset) {
        const size_t want = std::min(source.block.size(), end - source.offset);
        do {
            got = ::pread(source.fd, source.block.data(), want, static_cast<off_t>(source.offset));
        } while (got < 0 && errno == EINTR);
    }
    if (got <= 0) {
        // An end of image of its own lets the library finish; the picture
        // is then not taken.
        source.cutShort = true;
        source.block[0] = 0xFF;
        source.block[1] = JPEG_EOI;
        got = 2;
    } else {
        source.offset += static_cast<size_t>(got);
    }
    source.manager.next_input_byte = source.block.data();
    source.manager.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    GrowingSource& source = sourceOf(info);
    const auto skip = static_cast<size_t>(count);
    if (skip <= source.manager.bytes_in_buffer) {
        source.manager.next_input_byte += skip;
        source.manager.bytes_in_buffer -= skip;
        return;
    }
    source.offset += skip - source.manager.bytes_in_buffer;
    source.manager.bytes_in_buffer = 0;
}

struct Failure {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

[[noreturn]] void failed(j_common_ptr info) { std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1); }
// Warnings are counted, not printed.
void quiet(j_common_ptr) {}

// The scanlines of the started decompression into the rows.
bool readRows(j_decompress_ptr info, const DisplayRows& rows) {
    JSAMPROW lines[4];
    while (info->output_scanline < info->output_height) {
        const unsigned count =
            std::min({static_cast<unsigned>(info->rec_outbuf_height), 4u, info->output_height - info->output_scanline});
        for (unsigned i = 0; i < count; ++i) lines[i] = rows.first + (info->output_scanline + i) * rows.stride;
        if (jpeg_read_scanlines(info, lines, count) == 0) return false;
    }
    return true;
}

// The decompression once the library has been set up; on an error of the
// library it does not return.
bool decode(j_decompress_ptr info, const DisplayRowsFor& rowsFor) {
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
    const bool colour = info->jpeg_color_space == JCS_YCbCr && info->num_components == 3;
    const bool grey = info->jpeg_color_space == JCS_GRAYSCALE && info->num_components == 1;
    if (!colour && !grey) return false;
    info->out_color_space = JCS_EXT_BGRA;
    info->dct_method = JDCT_IFAST;
    info->do_fancy_upsampling = FALSE;
    jpeg_start_decompress(info);
    const DisplayRows rows = rowsFor(info->output_width, info->output_height);
    if (!rows.first || !readRows(info, rows)) return false;
    jpeg_finish_decompress(info);
    return !sourceOf(info).cutShort && info->err->num_warnings == 0;
}

}  // namespace

std::FILE* openReportingStream(int fd, WriteProgress& progress) {
    auto* state = new ReportingFile{fd, &progress};
    std::FILE* stream = ::fopencookie(state, "wb", {nullptr, writeReporting, seekReporting, closeReporting});
    if (!stream) {
        delete state;
        return nullptr;
    }
    // Fewer, larger writes: each wakes the reader.
    std::setvbuf(stream, nullptr, _IOFBF, size_t{1} << 16);
    return stream;
}

bool readJpegAsWritten(int fd, WriteProgress& progress, const DisplayRowsFor& rowsFor) {
    GrowingSource source;
    source.fd = fd;
    source.progress = &progress;
    source.manager.init_source = startSource;
    source.manager.fill_input_buffer = fillSource;
    source.manager.skip_input_data = skipSource;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = endSource;
    Failure failure;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = failed;
    failure.manager.output_message = quiet;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.src = &source.manager;
    bool read = false;
    try {
        read = decode(&info, rowsFor);
    } catch (...) {  // from the caller's rows, which it may fail to make
    }
    jpeg_destroy_decompress(&info);
    return read && !progress.rewritten();
}

}  // namespace pixalto
