#include "cli/batch_validation.h"

#include "cli/console_progress.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>

#include "core/ascii_case.h"
#include "core/format_catalogue.h"
#include "core/keywords.h"
#include "core/settings_table.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/run_check.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using S = ConversionSettings;

// The value of a row as the listing shows it: a keyword's word (a compression
// word of the output format's family), a decimal with two decimals.
std::string listedValue(const SettingRow& row, const S& s) {
    if (row.kind != OptionKind::Keyword) return settingValueText(row.field, s);
    return std::visit(
        [&](auto member) -> std::string {
            if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(s.*member)>>)
                return rowKeyword(row, s.*member);
            return settingValueText(row.field, s);
        },
        row.field);
}

// The rows of an output format's options: its keys in the settings file
// start with the extension ("JPG Quality").
bool isFormatRow(const SettingRow& row, std::string_view extension) {
    const std::string prefix = upperAscii(extension) + " ";
    return std::string_view(row.fileGroup) == "Output" && std::string_view(row.fileKey).starts_with(prefix);
}

// The checks and the debug listing, in the order in which the run makes them.
class Validation {
public:
    Validation(RunRequest& job, const S& settings, const LineSink& print)
        : job_(job), s_(settings), print_(print), debug_(job.debug) {}

    bool outputFolderFailed() const { return outputFolderFailed_; }
    bool run() {
        return checkInput() && checkOutputFolder() && checkFormat() && checkFormatOptions() &&
               listRotation() && checkResize() && listFlips() && checkColorCorrection() && listEffects() &&
               listFrame() && checkWatermark() && listAdvanced();
    }

private:
    void show(const std::string& label, const std::string& value) {
        if (debug_) print_(label + value);
    }
    // The error line on stdout, as the design has it, and what lies behind
    // it on stderr when there is more to say.
    bool fail(const std::string& text, const std::string& why = {}) {
        print_("Error: " + text);
        if (!why.empty()) printErrorLine("pixalto: " + why);
        return false;
    }
    bool holds(RunRule rule) {
        const std::optional<RunCheckFailure> failure = checkRunRule(rule, s_, job_.outputExtension);
        return !failure || fail(failure->consoleText, failure->reason);
    }

    // Lists the rows that pass the filter, in table order, joining rows onto
    // the line before them.
    template <class Filter>
    void listWhere(Filter&& listed) {
        std::string line;
        for (const SettingRow& row : settingRows()) {
            if (!row.debugLabel || !listed(row)) continue;
            if (!row.debugJoins && !line.empty()) {
                show(line, {});
                line.clear();
            }
            line += row.debugLabel + listedValue(row, s_);
        }
        if (!line.empty()) show(line, {});
    }
    // Lists the rows from the first field to the last, both included.
    void list(const SettingField& first, const SettingField& last) {
        bool inside = false;
        listWhere([&](const SettingRow& row) {
            inside = inside || row.field == first;
            const bool listed = inside;
            if (row.field == last) inside = false;
            return listed;
        });
    }
    void list(const SettingField& field) { list(field, field); }

    bool checkInput() {
        show("Input: ", job_.inputRoot);
        // A name with an extension is a file, unless a folder of that name
        // exists ("photos.2024", "v1.2").
        if (!fileExtensionOf(job_.inputRoot).empty() && !isExistingFolder(job_.inputRoot)) {
            job_.inputPath = job_.inputRoot;
            job_.inputRoot.clear();
            const int64_t size = fileSizeOf(job_.inputPath);
            if (size <= 0)
                return fail("Invalid input file", job_.inputPath + (size == 0 ? ": the file is empty" : ": no such file"));
            return true;
        }
        return checkFolder(job_.inputRoot, "input");
    }

    bool checkOutputFolder() {
        if (job_.outputFolder.empty())
            job_.outputFolder = folderPart(job_.inputRoot.empty() ? job_.inputPath : job_.inputRoot);
        show("Output: ", job_.outputFolder);
        outputFolderFailed_ = !checkFolder(job_.outputFolder, "output");
        return !outputFolderFailed_;
    }

    // The folder absolute with a trailing separator; relative folders are
    // taken below the program folder.
    std::string absoluteFolder(std::string folder) const {
        if (!isAbsolutePath(folder)) {
            if (folder.starts_with("./")) folder.erase(0, 2);
            folder = withTrailingSeparator(job_.programFolder) + folder;
        }
        return withTrailingSeparator(folder);
    }

    bool isExistingFolder(const std::string& folder) const {
        std::error_code ec;
        return !folder.starts_with("..") && fs::is_directory(absoluteFolder(folder), ec);
    }

    // Makes the folder absolute. The folder must exist: it is never created.
    bool checkFolder(std::string& folder, const std::string& which) {
        if (folder.starts_with(".."))
            return fail("Incorrect " + which + " folder", folder + ": a folder may not begin with \"..\"");
        const bool relative = !isAbsolutePath(folder);
        folder = absoluteFolder(folder);
        std::error_code ec;
        if (fs::is_directory(folder, ec)) return true;
        std::string why = "no folder " + folder;
        if (relative) why += " (a relative folder is taken from the program's folder, " +
                             withTrailingSeparator(job_.programFolder) + ")";
        return fail("Invalid " + which + " folder", why);
    }

    bool checkFormat() {
        if (job_.outputExtension.empty()) job_.outputExtension = outputExtensions().front();
        show("Conversion: ", job_.outputExtension);
        return holds(RunRule::ConversionType);
    }

    bool checkFormatOptions() {
        const std::string& extension = job_.outputExtension;
        listWhere([&](const SettingRow& row) { return isFormatRow(row, extension); });
        return holds(RunRule::BitDepth) && holds(RunRule::Quality);
    }

    bool listRotation() {
        if (s_.doImageRotation == 1) list(&S::imageRotationType, &S::imageRotationBackColor);
        return true;
    }

    bool checkResize() {
        if (s_.doImageResize != 1) return true;
        list(&S::imageWidth, &S::imageWidthUnit);
        if (!holds(RunRule::Width)) return false;
        list(&S::imageHeight, &S::imageHeightUnit);
        if (!holds(RunRule::Height)) return false;
        list(&S::keepAspectRatio, &S::imageResizeAlgorithm);
        return true;
    }

    bool listFlips() {
        list(&S::doImageFlipHorizontal, &S::doImageFlipVertical);
        return true;
    }

    bool checkColorCorrection() {
        if (s_.doImageColorCorrection != 1) return true;
        list(&S::imageBrightness);
        if (!holds(RunRule::Brightness)) return false;
        list(&S::imageContrast);
        if (!holds(RunRule::Contrast)) return false;
        list(&S::imageGamma);
        if (!holds(RunRule::Gamma)) return false;
        list(&S::imageInvert);
        return true;
    }

    bool listEffects() {
        list(&S::doImageGreyscale);
        if (s_.doImageThreshold == 1) list(&S::imageThreshold);
        if (s_.doImageDither == 1) list(&S::imageDitherAlgorithm);
        return true;
    }

    bool listFrame() {
        list(&S::doFrame);
        if (s_.doFrame == 1) list(&S::frameSolidLeft, &S::frameSolidOpacity);
        return true;
    }

    bool checkWatermark() {
        list(&S::doWatermark);
        if (s_.doWatermark == 1) list(&S::wmText, &S::wmTextSize);
        if (s_.doWatermark == 2) list(&S::wmImage, &S::wmImageSize);
        return holds(RunRule::WatermarkFont) && holds(RunRule::WatermarkImage);
    }

    bool listAdvanced() {
        list(&S::filenameMask, &S::fileTimestamp);
        if (s_.fileTimestamp == 2) list(&S::customTimestamp);
        list(&S::keepSubfolders);
        return true;
    }

    RunRequest& job_;
    const S& s_;
    const LineSink& print_;
    const bool debug_;
    bool outputFolderFailed_ = false;
};

}  // namespace

bool validateBatch(RunRequest& request, const ConversionSettings& settings, const LineSink& print,
                   bool* outputFolderFailed) {
    Validation validation(request, settings, print);
    const bool passed = validation.run();
    if (outputFolderFailed) *outputFolderFailed = validation.outputFolderFailed();
    return passed;
}

}  // namespace pixalto
