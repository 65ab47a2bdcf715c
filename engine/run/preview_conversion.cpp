#include "engine/run/preview_conversion.h"

#include <IL/il.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/formats/devil_writer.h"
#include "engine/formats/library_messages.h"
#include "engine/run/job_control.h"

namespace pixalto {

namespace {

// A file that lives in memory only, with a name under /proc for encoders
// that open their file by name.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("pixalto-output", MFD_CLOEXEC)) {}
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

    int fd() const { return fd_; }

    // Lets the filler write the file from its start through a stream of its
    // own; with a progress, one that reports each write to it.
    bool fill(const FileFiller& filler, WriteProgress* progress = nullptr) const {
        if (fd_ < 0 || ::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
        std::FILE* file = progress ? openReportingStream(fd_, *progress) : nullptr;
        if (!progress) {
            const int own = ::dup(fd_);
            if (own < 0) return false;
            file = ::fdopen(own, "wb");
            if (!file) ::close(own);
        }
        if (!file) return false;
        bool ok = filler(file);
        if (std::ferror(file) || std::fflush(file) != 0) ok = false;
        if (std::fclose(file) != 0) ok = false;
        return ok;
    }

    size_t size() const {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size <= 0) return 0;
        return static_cast<size_t>(st.st_size);
    }

    // Everything the file holds.
    std::vector<uint8_t> bytes() const {
        const size_t size = this->size();
        if (size == 0) return {};
        std::vector<uint8_t> data(size);
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t got = ::pread(fd_, data.data() + done, data.size() - done, static_cast<off_t>(done));
            if (got <= 0) return {};
            done += static_cast<size_t>(got);
        }
        return data;
    }

    // The reader given the file's bytes where they lie (mapped, not
    // copied); the mapping ends with it.
    Bitmap read(const std::function<Bitmap(const uint8_t* data, size_t size)>& reader) const {
        const size_t size = this->size();
        if (size == 0) return Bitmap();
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd_, 0);
        if (mapped == MAP_FAILED) {
            const std::vector<uint8_t> data = bytes();
            return reader(data.data(), data.size());
        }
        Bitmap picture = reader(static_cast<const uint8_t*>(mapped), size);
        ::munmap(mapped, size);
        return picture;
    }

private:
    int fd_;
};

// Whether one of the picture libraries reads the format back (its descriptor
// says so); JPEG XR, read back by jxrlib's decoder only, is not among them.
bool readsBack(const RunPlan& plan) {
    return plan.format && (plan.format->readBack == Readback::DevIL || plan.format->readBack == Readback::FreeImage);
}

// The output holds exactly the finished picture's pixels, read as any
// reader reads them: the format keeps every pixel with the settings and
// writes the picture as it is (no layout of its own first), and the
// picture is a plain one that is not of 16 bits (whose two layouts readers
// take differently).
bool showsAsFinished(const RunPlan& plan, const Bitmap& bitmap) {
    const OutputFormatDescriptor* format = plan.format;
    if (!format || format->beforeWrite || (format->lossy && format->lossy(plan.settings))) return false;
    return FreeImage_GetImageType(bitmap.get()) == FIT_BITMAP && bitmap.bpp() != 16;
}

// The writer fills the memory file. With rows, a JPEG is read while it is
// written, beside its writer, into them; displayed tells whether it was.
bool writeIntoMemory(Bitmap bitmap, const RunPlan& plan, int32_t bitDepth, const MemoryFile& memory,
                     const DisplayRowsFor& rows, bool& displayed) {
    WriteProgress progress;
    std::future<bool> reading;
    if (rows && plan.format && plan.format->formatId == FIF_JPEG) {
        try {
            reading = std::async(std::launch::async, [&] { return readJpegAsWritten(memory.fd(), progress, rows); });
        } catch (const std::system_error&) {  // no thread for it: read back once written
        }
    }
    // The reader ends however the writer does (before the future waits for it).
    const std::unique_ptr<WriteProgress, void (*)(WriteProgress*)> ends(&progress,
                                                                        [](WriteProgress* p) { p->finish(); });
    WriteProgress* reported = reading.valid() ? &progress : nullptr;
    const std::function<bool(const FileFiller&)> intoMemory = [&memory, reported](const FileFiller& fill) {
        return memory.fill(fill, reported);
    };
    const bool written = writeFinishedPicture(std::move(bitmap), plan, bitDepth, intoMemory, memory.path());
    progress.finish();
    displayed = reading.valid() && reading.get() && written;
    return written;
}

// Fills the conversion; false (with the outcome's reason set) when it fails.
bool convert(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence,
             const MemoryConversionUse& use, MemoryConversion& result) {
    ConvertOutcome& outcome = result.outcome;
    FileNaming naming = namingOf(plan, file, sequence);
    Bitmap bitmap;
    if (use.copied && use.copied->picture)
        bitmap = finishedPicture(plan, file, std::move(*use.copied), naming, outcome);
    else if (use.source)
        bitmap = finishedPicture(plan, file, copyOfSource(*use.source), naming, outcome);
    else
        bitmap = finishedPicture(plan, file, naming, outcome);
    if (!bitmap) return false;
    outcome.outputPath = outputPathOf(plan, file, naming);

    // A lossless output is what was handed to its writer: a caller that
    // only shows it sees that picture, and nothing is read back. A format
    // the picture libraries cannot read back shows that picture too.
    const bool shown = use.showLossless && showsAsFinished(plan, bitmap);
    if (shown) use.showLossless(bitmap, outcome);
    Bitmap handed;
    if (!readsBack(plan) && !shown) handed = bitmap.then(FreeImage_Clone);
    const unsigned width = bitmap.width(), height = bitmap.height();

    const MemoryFile memory;
    if (!memory.isOpen()) {
        outcome.fail("cannot hold the output in memory");
        return false;
    }
    const bool written = writeIntoMemory(std::move(bitmap), plan, outcome.writtenDepth, memory,
                                         shown ? DisplayRowsFor() : use.displayRows, result.displayed);
    if (!written) {
        outcome.fail("cannot encode the picture");
        return false;
    }
    result.encodedSize = memory.size();
    if (use.keepBytes) result.encoded = memory.bytes();
    if (result.displayed) {
        outcome.converted = true;
        return true;
    }
    // Read back once, from the bytes where they lie.
    result.decoded = handed || shown ? std::move(handed) : memory.read([&](const uint8_t* data, size_t size) {
        Bitmap read = decodeEncodedPicture(data, size, plan.outputExtension);
        // FreeImage reads some formats only in part (DDS in whole blocks of
        // 4 x 4 pixels): DevIL, which finds the type itself, reads those.
        if (!read || read.width() != width || read.height() != height) {
            Bitmap whole = readWithDevIL(data, size, IL_TYPE_UNKNOWN);
            if (whole) read = std::move(whole);
        }
        return read;
    });
    outcome.converted = true;
    return true;
}

// A picture of float colours (0 to 1) as 32-bit BGRA, values clamped.
Bitmap floatColoursToBgra(const Bitmap& bitmap) {
    const unsigned width = bitmap.width();
    const unsigned height = bitmap.height();
    const unsigned channels = FreeImage_GetImageType(bitmap.get()) == FIT_RGBAF ? 4 : 3;
    Bitmap out(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32));
    if (!out) return out;
    const auto level = [](float value) {
        return static_cast<BYTE>(value <= 0.0f ? 0 : value >= 1.0f ? 255 : static_cast<int>(value * 255.0f + 0.5f));
    };
    for (unsigned y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y)));
        BYTE* row = FreeImage_GetScanLine(out.get(), static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, in += channels, row += 4) {
            row[FI_RGBA_RED] = level(in[0]);
            row[FI_RGBA_GREEN] = level(in[1]);
            row[FI_RGBA_BLUE] = level(in[2]);
            row[FI_RGBA_ALPHA] = channels == 4 ? level(in[3]) : 255;
        }
    }
    return out;
}

}  // namespace

LoadedSource copyOfSource(const LoadedSource& source) {
    LoadedSource copy{source.picture.then(FreeImage_Clone), source.fault, source.header};
    if (source.picture && !copy.picture) throw std::bad_alloc();
    return copy;
}

MemoryConversion convertIntoMemory(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence,
                                   const MemoryConversionUse& use) {
    const int64_t started = steadyClockMillis();
    MemoryConversion result;
    LibraryMessages messages;
    try {
        convert(plan, file, sequence, use, result);
    } catch (const std::bad_alloc&) {
        result.outcome.fail("not enough memory");
    } catch (const std::exception& e) {
        result.outcome.fail(e.what());
    }
    result.outcome.libraryMessages = messages.summary();
    result.outcome.millis = steadyClockMillis() - started;
    return result;
}

Bitmap decodeEncodedPicture(const std::vector<uint8_t>& bytes, const std::string& extension) {
    return decodeEncodedPicture(bytes.data(), bytes.size(), extension);
}

Bitmap decodeEncodedPicture(const uint8_t* data, size_t size, const std::string& extension) {
    if (size == 0) return Bitmap();
    // FreeImage reads the memory without changing it.
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size));
    if (!memory) return Bitmap();
    FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    // Formats without a signature (TGA) are known by their extension.
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(("picture." + extension).c_str());
    Bitmap picture;
    if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format))
        picture.reset(FreeImage_LoadFromMemory(format, memory, 0));
    FreeImage_CloseMemory(memory);
    return picture;
}

Bitmap displayablePicture(Bitmap bitmap) {
    if (!bitmap) return bitmap;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap.get());
    if (type == FIT_RGBF || type == FIT_RGBAF) return floatColoursToBgra(bitmap);
    // Single-channel types of more than 8 bits become 8-bit grey first.
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16)
        bitmap = bitmap.then([](FIBITMAP* dib) { return FreeImage_ConvertToStandardType(dib, TRUE); });
    if (bitmap && (FreeImage_GetImageType(bitmap.get()) != FIT_BITMAP || bitmap.bpp() != 32))
        bitmap = bitmap.then(FreeImage_ConvertTo32Bits);
    return bitmap;
}

}  // namespace pixalto
