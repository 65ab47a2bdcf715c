#include "tools/reference/option_texts.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "core/settings_table.h"
#include "engine/formats/output_format.h"

namespace pixalto::reference {

namespace {

constexpr OptionText kMain[] = {
    {"--INPUT", "FILE",
     "The input: one PCX file, a list file (.txt or .lst, one path per line) or a folder, which is scanned "
     "with its subfolders. A relative folder is taken relative to the program folder."},
    {"--OUTPUT", "PATH",
     "The output folder. Without it the outputs go beside their inputs. A relative folder is taken relative "
     "to the program folder."},
    {"--CONVERSION", "STR",
     "The output format, written as its extension in lower case (png, jpg, tiff, ...). The default is bmp."},
    {"--PROFILE", "FILE",
     "Applies a profile file at this point of the command line: options before it are overridden by the "
     "profile, options after it override the profile. May be given more than once."},
    {"--DEBUG", "", "Prints, for every input, the kind of file found from its first bytes."},
    {"--QUIET", "", "Prints no banner and no status lines; error lines are still printed."},
    {"--PAUSE", "", "Waits for a key before the program ends."},
    {"--SHARD", "K/N",
     "Converts shard K of N of the batch (K from 0): the inputs whose place in the list, counted from 0, "
     "leaves K when divided by N. Every input takes its output name and its %n% and %rnd% from its place in "
     "the whole list, so N processes with K = 0 to N-1 leave the outputs of one run. env/N takes K from the "
     "task of a Slurm array, a Kubernetes indexed job or an AWS Batch array; env takes N from the array too "
     "and counts K from its first task (a whole array only). "
     "Switches the scheduler exit statuses on."},
    {"--JOURNAL", "FILE",
     "Appends one JSON line per input as it ends (input, size, mtime_ns, output, status, reason, sha256, "
     "width, height, depth, ms). Given again, skips the inputs it shows converted whose input is unchanged "
     "and whose output still has the recorded checksum. Names files as --shard does; switches the scheduler "
     "exit statuses on."},
    {"--EXIT-STATUS", "WORD",
     "sysexits: ends with 0 when every input was converted, 65 when some could not be, 73 or 74 when outputs "
     "could not be created or written, 64 after an option error and 75 when SIGTERM or SIGHUP stopped the "
     "run. zero: always 0."},
};

constexpr std::string_view kInput[] = {
    "--DDS-LOAD-AS", "--GIF-FRAME-LOADING", "--ICO-FRAME-LOADING", "--TIFF-FRAME-LOADING", "--PSD-COLOR-MODE",
    "--RAW-LOAD-AS", "--RAW-HEADER-SIZE", "--RAW-WIDTH", "--RAW-HEIGHT", "--RAW-TONE-MAPPING",
};

// The options of the output formats, in the order of the format lists: each
// format's bit depth (its first setting) or its own further settings. A new
// format's options join the manual without a line here.
std::vector<std::string_view> formatOptions(bool depths) {
    std::vector<std::string_view> names;
    for (const OutputFormatDescriptor* format : outputFormats()) {
        const size_t first = depths ? 0 : 1;
        const size_t end = depths ? std::min<size_t>(1, format->options.size()) : format->options.size();
        for (size_t i = first; i < end; ++i) {
            const SettingField field = std::visit([](auto member) { return SettingField(member); }, format->options[i]);
            if (const SettingRow* row = findSettingRow(field)) names.push_back(row->option);
        }
    }
    return names;
}

constexpr std::string_view kTransforms[] = {
    "--ROTATION-TYPE", "--ROTATION", "--ROTATION-BACK-COLOR", "--WIDTH", "--WIDTH-UNIT", "--HEIGHT",
    "--HEIGHT-UNIT", "--KEEP-ASPECT-RATIO", "--RESIZE-TYPE", "--RESIZE-ALGORITHM", "--FLIP-HORIZONTAL",
    "--FLIP-VERTICAL", "--BRIGHTNESS", "--CONTRAST", "--GAMMA", "--INVERT", "--GREYSCALE", "--THRESHOLD",
    "--DITHER",
};

constexpr std::string_view kFrame[] = {
    "--FR-SOLID-LEFT", "--FR-SOLID-RIGHT", "--FR-SOLID-TOP", "--FR-SOLID-BOTTOM", "--FR-SOLID-LEFT-COLOR",
    "--FR-SOLID-RIGHT-COLOR", "--FR-SOLID-TOP-COLOR", "--FR-SOLID-BOTTOM-COLOR", "--FR-SOLID-OPACITY",
};

constexpr std::string_view kWatermark[] = {
    "--WM-TEXT", "--WM-FONT", "--WM-FONT-SIZE", "--WM-FONT-LEADING", "--WM-FONT-COLOR", "--WM-FONT-STYLE",
    "--WM-FONT-EFFECT", "--WM-TEXT-ANTIALIASING", "--WM-TEXT-ALIGNMENT", "--WM-TEXT-PADDING",
    "--WM-TEXT-OPACITY", "--WM-BACK-COLOR", "--WM-BACK-OPACITY", "--WM-TEXT-BOUNDARY", "--WM-TEXT-POSITION",
    "--WM-TEXT-X-OFFSET", "--WM-TEXT-Y-OFFSET", "--WM-TEXT-ROTATION", "--WM-TEXT-SIZE", "--WM-IMAGE",
    "--WM-IMAGE-GREYSCALE", "--WM-IMAGE-OPACITY", "--WM-IMAGE-BOUNDARY", "--WM-IMAGE-POSITION",
    "--WM-IMAGE-X-OFFSET", "--WM-IMAGE-Y-OFFSET", "--WM-IMAGE-ROTATION", "--WM-IMAGE-SIZE",
};

constexpr std::string_view kAdvanced[] = {
    "--FILENAME-MASK", "--FILE-TIMESTAMP", "--FILE-TIMESTAMP-CUSTOM", "--NO-SUBFOLDERS", "--VERIFY", "--MANIFEST",
};

constexpr PlaceholderText kPlaceholders[] = {
    {"%filename%", "the input's file name without its extension"},
    {"%filename[u]%", "the same in upper case"},
    {"%filename[l]%", "the same in lower case"},
    {"%filename[t]%", "the same in title case"},
    {"%ext%", "the output extension, as given with -c"},
    {"%ext[u]%", "the output extension in upper case"},
    {"%ext[t]%", "the output extension in title case"},
    {"%yyyy%", "the year of the conversion, four digits"},
    {"%mm%", "the month, two digits"},
    {"%dd%", "the day of the month, two digits"},
    {"%hh%", "the hour, two digits"},
    {"%ii%", "the minute, two digits"},
    {"%ss%", "the second, two digits"},
    {"%bpp%", "the output's bits per pixel"},
    {"%width%", "the output's width in pixels"},
    {"%height%", "the output's height in pixels"},
    {"%frame%", "the number of the frame or page"},
    {"%rnd%", "a random number, five digits, new for every file"},
    {"%n%", "the number of the file in this run, five digits, from 00001"},
    {"%page%", "the number of the page of a multi-page (DCX) input, from 1; empty for an input of one page"},
};

}  // namespace

std::span<const OptionText> mainOptionTexts() { return kMain; }
std::span<const OptionGroup> settingGroups() {
    static const std::vector<std::string_view> depths = formatOptions(true);
    static const std::vector<std::string_view> formatsOwn = formatOptions(false);
    static const OptionGroup groups[] = {
        {"Input options", "How pictures of other formats would be loaded; PCX files need none of them.", kInput},
        {"Bit depths",
         "One option per output format. 0 chooses the depth automatically: the first allowed depth that keeps "
         "the picture's colours.",
         depths},
        {"Output format options", "", formatsOwn},
        {"Transforms and adjustments", "Applied in this order: rotation, resize, flips, colour correction, "
         "greyscale, threshold, dither.", kTransforms},
        {"Frame", "A solid frame drawn over the edges of each picture.", kFrame},
        {"Watermark", "A text or a picture stamped on each picture; the option given last chooses which.",
         kWatermark},
        {"Output files", "", kAdvanced},
    };
    return groups;
}
std::span<const PlaceholderText> placeholderTexts() { return kPlaceholders; }

}  // namespace pixalto::reference
