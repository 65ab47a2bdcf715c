#pragma once
// Verification of a written output: the file, read back by a decoder of its
// own, against the picture that was handed to the writer. A lossless output
// must give every pixel's colour back (palette colours, not indices); a
// lossy one is measured by its peak signal-to-noise ratio. A float JPEG XR
// output is measured too, and must lie within the rounding of its coding.
#include <FreeImage.h>

#include <string>

namespace pixalto {

enum class VerifyStatus {
    NotRun,     // verification was off, or the file failed before it was written
    Identical,  // lossless output: every pixel read back as written
    Measured,   // lossy output, or float JPEG XR (which rounds): read back and measured
    Failed,     // read back differing (lossless), or not readable at all
    Unchecked,  // no reader for the format: published unchecked
};

// How the reason of a file that failed verification begins.
inline constexpr const char* kVerificationFailed = "verification failed";
inline bool isVerificationFailure(const std::string& reason) { return reason.rfind(kVerificationFailed, 0) == 0; }

// The PSNR noted for a lossy output that reads back without a change.
inline constexpr double kIdenticalPsnr = 100.0;

struct Verification {
    VerifyStatus status = VerifyStatus::NotRun;
    double psnr = 0;     // dB over the colour (and alpha) channels; 0 when not measured
    std::string reason;  // why it failed, one line
    bool passed() const { return status != VerifyStatus::Failed; }
};

// The library that reads an output back: never the one that wrote it, where
// the other can read the format at all; jxrlib's decoder for JPEG XR, which
// neither of them reads.
enum class Readback { DevIL, FreeImage, JxrLib, None };

// Reads the file at path back with the reader and compares it with written,
// row by row, keeping no copy of the picture besides the one decode.
Verification verifyWrittenFile(const std::string& path, FIBITMAP* written, bool lossy, Readback reader);

// "identical", "measured", "failed", "unchecked" or "" (not run).
const char* verifyStatusName(VerifyStatus status);

}  // namespace pixalto
