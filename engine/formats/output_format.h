#pragma once
// What an output format is: its name, the library's number for it, the bit
// depths it stores and how, the settings it reads, and how a finished
// picture becomes its file. Each format describes itself in a file of its
// own beside this one; registry.cpp lists them.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/conversion_settings.h"
#include "engine/bitmap.h"
#include "engine/output/verify_output.h"
#include "engine/transforms/transforms.h"

namespace pixalto {

// A setting of the format in the settings record.
using OptionField = std::variant<int32_t ConversionSettings::*, int8_t ConversionSettings::*>;

// Fills an open file; false when it cannot.
using FileFiller = std::function<bool(std::FILE* file)>;

// What a writer gets besides the picture.
struct WriteJob {
    const ConversionSettings& settings;
    int formatId;
    int saveFlags;
    int bitDepth;  // the depth the picture was converted to
    // Runs the filler on the output's open temporary file, which takes the
    // output's name once it is complete; a writer prepares what it can first.
    const std::function<bool(const FileFiller& fill)>& intoFile;
    const std::string& path;  // the temporary file's name while it is open, for encoders that open it themselves
};

// The first and the last bytes of a written file (up to kWrittenHeadBytes
// and kWrittenTailBytes), where its variant shows.
struct WrittenBytes {
    std::string_view head;
    std::string_view tail;
};
inline constexpr size_t kWrittenHeadBytes = 64;
inline constexpr size_t kWrittenTailBytes = 32;

struct OutputFormatDescriptor {
    const char* extension = "";    // lower case, also the name of the format in lists and options
    const char* description = "";  // "Portable Network Graphics"
    // The identifier in The National Archives' PRONOM registry of the
    // version written; "" where none is noted.
    const char* pronom = "";
    // For a format whose written variant depends on the picture or the
    // settings: the identifier of the file's variant, from its bytes ("" for
    // a variant without one); nullptr: `pronom` for every file.
    const char* (*pronomOf)(const WrittenBytes& bytes) = nullptr;
    int formatId = 0;              // FreeImage format number, or the DevIL type for DevIL's writers
    std::vector<int> depths = {};  // the depths it stores, ascending
    DepthRules depthRules = {};
    std::vector<OptionField> options = {};  // its settings, the bit depth first
    // Save flags for the settings; nullptr: none.
    int (*saveFlags)(const ConversionSettings& settings) = nullptr;
    // A picture step after resizing, for limits of the format; nullptr: none.
    Bitmap (*fitPicture)(Bitmap bitmap) = nullptr;
    // Puts the finished picture into the layout the writer assumes; nullptr: none.
    void (*beforeWrite)(FIBITMAP* dib) = nullptr;
    // Writes the picture through job.intoFile; false when it cannot.
    bool (*write)(Bitmap bitmap, const WriteJob& job) = nullptr;
    // Whether the file loses detail with the settings (verification then
    // measures it instead of asking for every pixel); nullptr: lossless.
    bool (*lossy)(const ConversionSettings& settings) = nullptr;
    // The library that reads an output back for verification.
    Readback readBack = Readback::DevIL;
};

// A lossy row for a format that always loses detail.
inline bool alwaysLossy(const ConversionSettings&) { return true; }

// Every output format, in the order of the format lists.
const std::vector<const OutputFormatDescriptor*>& outputFormats();
// The format of the extension (exact, lower case), or nullptr.
const OutputFormatDescriptor* outputFormatFor(std::string_view extension);

// The extensions of outputFormats(), in the same order.
const std::vector<std::string>& outputExtensions();
// The depths of the format; empty for an extension that is no output format.
std::vector<int> allowedDepthList(std::string_view extension);
// 0 (automatic) is always valid; otherwise the depth must be one the format stores.
bool isBitDepthAllowed(std::string_view extension, int depth);
// First allowed depth at least the source depth, or the largest.
int chooseAutoBitDepth(std::string_view extension, int sourceDepth);
// "PNG (Portable Network Graphics)".
std::string outputFormatLabel(std::string_view extension);
// The bit-depth setting of the format (bmpBpp for bmp, ...), or nullptr for
// an extension that is no output format.
int32_t ConversionSettings::*bitDepthSettingOf(std::string_view extension);
// Save flags of the format for the settings (0 for one without).
int saveFlagsFor(const ConversionSettings& settings, std::string_view extension);
// The depth of automatic mode for the picture in the format.
int automaticBitDepth(FIBITMAP* dib, const OutputFormatDescriptor& format, int sourceDepth);

// The flag of a setting whose code picks one of a list; 0 for a code off the list.
inline int pickFlag(int code, std::initializer_list<int> flags) {
    return code >= 0 && code < static_cast<int>(flags.size()) ? flags.begin()[code] : 0;
}

}  // namespace pixalto
