#include "engine/run_check.h"

#include <algorithm>
#include <cstdint>

#include "config/language_table.h"
#include "core/ascii_case.h"
#include "core/format_catalogue.h"
#include "core/settings_table.h"
#include "engine/drawing/drawing_layer.h"
#include "engine/run_preparation.h"

namespace pixalto {

namespace {

std::string message(const char* key) {
    return languageText("Msg", key);
}

RunCheckFailure failure(RunRule rule, std::string consoleText, std::string desktopText,
                        bool stopsRun = true) {
    return {rule, std::move(consoleText), std::move(desktopText), stopsRun};
}

bool isOutputExtension(std::string_view extension) {
    const std::vector<std::string>& extensions = outputExtensions();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// The range the settings table gives a field.
ValueRange rangeOf(const SettingField& field) {
    const SettingRow* row = findSettingRow(field);
    return row && row->range ? *row->range : ValueRange{INT32_MIN, INT32_MAX};
}

bool inRange(int32_t ConversionSettings::*field, const ConversionSettings& s) {
    return rangeOf(field).contains(s.*field);
}

// A decimal's range is held in hundredths. Written as "within" so that a
// value that is not a number fails too.
bool inRange(float ConversionSettings::*field, const ConversionSettings& s) {
    const ValueRange range = rangeOf(field);
    return s.*field >= static_cast<float>(range.minimum) / 100.0f &&
           s.*field <= static_cast<float>(range.maximum) / 100.0f;
}

std::optional<RunCheckFailure> checkQuality(const ConversionSettings& s, std::string_view extension) {
    const SettingRow* row = qualitySettingOf(extension);
    if (!row || inRange(std::get<int32_t ConversionSettings::*>(row->field), s)) return std::nullopt;
    return failure(RunRule::Quality, "Invalid " + std::string(extension) + "-quality value",
                   fillPlaceholders(message("Invalid quality"), upperAscii(extension)));
}

}  // namespace

const std::vector<RunRule>& runRules() {
    static const std::vector<RunRule> rules = {
        RunRule::ConversionType, RunRule::BitDepth,       RunRule::Quality,  RunRule::Width,
        RunRule::Height,         RunRule::Brightness,     RunRule::Contrast, RunRule::Gamma,
        RunRule::WatermarkFont,  RunRule::WatermarkImage,
    };
    return rules;
}

std::optional<RunCheckFailure> checkRunRule(RunRule rule, const ConversionSettings& s,
                                            std::string_view extension) {
    const bool resizing = s.doImageResize == 1;
    const bool correcting = s.doImageColorCorrection == 1;
    switch (rule) {
        case RunRule::ConversionType:
            if (isOutputExtension(extension)) return std::nullopt;
            return failure(rule, "Invalid conversion type", message("Invalid conversion type"));
        case RunRule::BitDepth: {
            const auto depth = bitDepthSettingOf(extension);
            if (!depth)
                return failure(RunRule::ConversionType, "Invalid conversion type",
                               message("Invalid conversion type"));
            if (isBitDepthAllowed(extension, s.*depth)) return std::nullopt;
            return failure(rule, "Invalid " + std::string(extension) + "-bpp value",
                           fillPlaceholders(message("Invalid bit depth"), upperAscii(extension)));
        }
        case RunRule::Quality:
            return checkQuality(s, extension);
        case RunRule::Width:
            if (!resizing || s.imageWidth != 0) return std::nullopt;
            return failure(rule, "Invalid width value", message("Invalid width"));
        case RunRule::Height:
            if (!resizing || s.imageHeight != 0) return std::nullopt;
            return failure(rule, "Invalid height value", message("Invalid height"));
        case RunRule::Brightness:
            if (!correcting || inRange(&ConversionSettings::imageBrightness, s)) return std::nullopt;
            return failure(rule, "Invalid brightness value", message("Invalid brightness"));
        case RunRule::Contrast:
            if (!correcting || inRange(&ConversionSettings::imageContrast, s)) return std::nullopt;
            return failure(rule, "Invalid contrast value", message("Invalid contrast"));
        case RunRule::Gamma:
            if (!correcting || inRange(&ConversionSettings::imageGamma, s)) return std::nullopt;
            return failure(rule, "Invalid gamma value", message("Invalid gamma"));
        case RunRule::WatermarkFont:
            if (s.doWatermark != 1 || loadWatermarkFont(s)) return std::nullopt;
            return failure(rule, "Invalid watermark font",
                           fillPlaceholders(message("Invalid watermark font"), s.wmFont), false);
        case RunRule::WatermarkImage:
            if (s.doWatermark != 2 || watermarkPictureLoads(s.wmImage)) return std::nullopt;
            if (s.wmImage.empty())
                return failure(rule, "Invalid watermark image", message("Empty watermark image"), false);
            return failure(rule, "Invalid watermark image",
                           fillPlaceholders(message("Invalid watermark image"), s.wmImage), false);
    }
    return std::nullopt;
}

std::optional<RunCheckFailure> checkRunSettings(const ConversionSettings& settings,
                                                std::string_view extension) {
    for (const RunRule rule : runRules())
        if (std::optional<RunCheckFailure> failed = checkRunRule(rule, settings, extension)) return failed;
    return std::nullopt;
}

}  // namespace pixalto
