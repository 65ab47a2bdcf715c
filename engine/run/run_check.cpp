/*
 * Checks a run's settings rule by rule and, for a broken rule, builds a failure with a console
 * text, a desktop text from the language table's "Msg" entries and a reason naming the option, its
 * value and what the rule wants. Ranges come from the settings table, with decimal fields held
 * there in hundredths. checkRunSettings walks runRules() and stops at the first failure, so the
 * order of that list decides which message the user sees. The watermark rules load the font or
 * picture while checking, and their failures do not stop the run's status.
 */
#include "engine/run/run_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "config/language_table.h"
#include "core/ascii_case.h"
#include "core/format_catalogue.h"
#include "core/settings_table.h"
#include "engine/drawing/drawing_layer.h"
#include "engine/formats/output_format.h"

namespace pixalto {

namespace {

std::string message(const char* key) {
    return languageText("Msg", key);
}

// The reason starts empty and is filled in by withReason; only the watermark rules pass false for
// stopsRun.
RunCheckFailure failure(RunRule rule, std::string consoleText, std::string desktopText,
                        bool stopsRun = true) {
    return {rule, std::move(consoleText), std::move(desktopText), {}, stopsRun};
}

bool isOutputExtension(std::string_view extension) {
    const std::vector<std::string>& extensions = outputExtensions();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// The range the settings table gives a field.
ValueRange rangeOf(const SettingField& field) {
    const SettingRow* row = findSettingRow(field);
    // A field with no row, or a row with no range, gets the whole int32 range, so an integer check
    // of it always passes.
    return row && row->range ? *row->range : ValueRange{INT32_MIN, INT32_MAX};
}

bool inRange(int32_t ConversionSettings::*field, const ConversionSettings& s) {
    return rangeOf(field).contains(s.*field);
}

// A decimal's range is held in hundredths. Written as "within" so that a
// value that is not a number fails too.
bool inRange(float ConversionSettings::*field, const ConversionSettings& s) {
    const ValueRange range = rangeOf(field);
    // The range bounds are divided by 100 before comparing: a range of {-100, 100} accepts -1.00
    // to 1.00, so 1.01 fails.
    return s.*field >= static_cast<float>(range.minimum) / 100.0f &&
           s.*field <= static_cast<float>(range.maximum) / 100.0f;
}

// "a, b or c".
std::string spokenList(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        // Only the last gap is " or ": {"a","b","c"} gives "a, b or c", two items give "a or b",
        // one item gives "a" and none gives "".
        if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
        text += items[i];
    }
    return text;
}

// "--jpg-quality=150": the field's console option with its value as the
// run holds it.
std::string optionWithValue(const SettingField& field, const ConversionSettings& s) {
    const SettingRow* row = findSettingRow(field);
    // The option name is lowered; a field missing from the table prints as "?=value".
    return (row ? lowerAscii(row->option) : std::string("?")) + "=" + settingValueText(field, s);
}

// "--brightness=150: not within -100 to 100" (a decimal's range in hundredths).
std::string outOfRange(const SettingField& field, const ConversionSettings& s) {
    const ValueRange range = rangeOf(field);
    // A decimal range is printed with two places after dividing by 100, so {1, 999} reads "0.01 to
    // 9.99"; an integer range prints as stored, such as "-100 to 100".
    if (std::holds_alternative<float ConversionSettings::*>(field)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f to %.2f", range.minimum / 100.0, range.maximum / 100.0);
        return optionWithValue(field, s) + ": not within " + text;
    }
    return optionWithValue(field, s) + ": not within " + std::to_string(range.minimum) + " to " +
           std::to_string(range.maximum);
}

RunCheckFailure withReason(RunCheckFailure failed, std::string reason) {
    failed.reason = std::move(reason);
    return failed;
}

std::optional<RunCheckFailure> checkQuality(const ConversionSettings& s, std::string_view extension) {
    const SettingRow* row = qualitySettingOf(extension);
    // Extensions with no quality setting pass this rule.
    if (!row || inRange(std::get<int32_t ConversionSettings::*>(row->field), s)) return std::nullopt;
    return withReason(failure(RunRule::Quality, "Invalid " + std::string(extension) + "-quality value",
                              fillPlaceholders(message("Invalid quality"), upperAscii(extension))),
                      outOfRange(row->field, s));
}

}  // namespace

const std::vector<RunRule>& runRules() {
    // Kept in the order of RunRule. Because checkRunSettings reports only the first failure, an
    // unknown extension is reported as a conversion type error before any depth or quality rule is
    // tried.
    static const std::vector<RunRule> rules = {
        RunRule::ConversionType, RunRule::BitDepth,       RunRule::Quality,  RunRule::Width,
        RunRule::Height,         RunRule::Brightness,     RunRule::Contrast, RunRule::Gamma,
        RunRule::WatermarkFont,  RunRule::WatermarkImage,
    };
    return rules;
}

std::optional<RunCheckFailure> checkRunRule(RunRule rule, const ConversionSettings& s,
                                            std::string_view extension) {
    // Only a value of exactly 1 turns these rules on; any other value skips the width, height and
    // colour checks.
    const bool resizing = s.doImageResize == 1;
    const bool correcting = s.doImageColorCorrection == 1;
    switch (rule) {
        case RunRule::ConversionType:
            // The match is exact, so "PNG" fails when the list holds "png".
            if (isOutputExtension(extension)) return std::nullopt;
            return withReason(failure(rule, "Invalid conversion type", message("Invalid conversion type")),
                              "-c " + std::string(extension) + ": the output formats are " +
                                  spokenList(outputExtensions()) + ", in lower case");
        case RunRule::BitDepth: {
            const auto depth = bitDepthSettingOf(extension);
            // An extension with no bit depth setting is reported under the conversion type rule,
            // with that rule's texts and an empty reason.
            if (!depth)
                return failure(RunRule::ConversionType, "Invalid conversion type",
                               message("Invalid conversion type"));
            if (isBitDepthAllowed(extension, s.*depth)) return std::nullopt;
            std::vector<std::string> depths;
            // The format's allowed depths are listed in the reason: {1, 4, 8} reads "1, 4 or 8
            // bits".
            for (const int allowed : allowedDepthList(extension)) depths.push_back(std::to_string(allowed));
            return withReason(failure(rule, "Invalid " + std::string(extension) + "-bpp value",
                                      fillPlaceholders(message("Invalid bit depth"), upperAscii(extension))),
                              optionWithValue(depth, s) + ": " + std::string(extension) + " is written at " +
                                  spokenList(depths) + " bits, or 0 for the automatic depth");
        }
        case RunRule::Quality:
            return checkQuality(s, extension);
        case RunRule::Width:
            // Only a width of 0 fails here; any other value passes this rule.
            if (!resizing || s.imageWidth != 0) return std::nullopt;
            return withReason(failure(rule, "Invalid width value", message("Invalid width")),
                              "--width=0: resizing needs a width other than 0");
        case RunRule::Height:
            if (!resizing || s.imageHeight != 0) return std::nullopt;
            return withReason(failure(rule, "Invalid height value", message("Invalid height")),
                              "--height=0: resizing needs a height other than 0");
        case RunRule::Brightness:
            if (!correcting || inRange(&ConversionSettings::imageBrightness, s)) return std::nullopt;
            return withReason(failure(rule, "Invalid brightness value", message("Invalid brightness")),
                              outOfRange(&ConversionSettings::imageBrightness, s));
        case RunRule::Contrast:
            if (!correcting || inRange(&ConversionSettings::imageContrast, s)) return std::nullopt;
            return withReason(failure(rule, "Invalid contrast value", message("Invalid contrast")),
                              outOfRange(&ConversionSettings::imageContrast, s));
        case RunRule::Gamma:
            if (!correcting || inRange(&ConversionSettings::imageGamma, s)) return std::nullopt;
            return withReason(failure(rule, "Invalid gamma value", message("Invalid gamma")),
                              outOfRange(&ConversionSettings::imageGamma, s));
        case RunRule::WatermarkFont:
            // Text watermarks are mode 1. A font that loads passes, and stays loaded for the run.
            if (s.doWatermark != 1 || loadWatermarkFont(s)) return std::nullopt;
            return withReason(failure(rule, "Invalid watermark font",
                                      fillPlaceholders(message("Invalid watermark font"), s.wmFont), false),
                              optionWithValue(&ConversionSettings::wmFont, s) +
                                  ": no font of that family could be loaded");
        case RunRule::WatermarkImage:
            if (s.doWatermark != 2 || watermarkPictureLoads(s.wmImage)) return std::nullopt;
            // An empty path gets its own message. It is checked only after the load has failed.
            if (s.wmImage.empty())
                return withReason(failure(rule, "Invalid watermark image", message("Empty watermark image"), false),
                                  "--wm-image: a picture watermark needs a picture");
            return withReason(failure(rule, "Invalid watermark image",
                                      fillPlaceholders(message("Invalid watermark image"), s.wmImage), false),
                              optionWithValue(&ConversionSettings::wmImage, s) + ": cannot be read as a picture");
    }
    // Reached only for a value outside RunRule's enumerators.
    return std::nullopt;
}

std::optional<RunCheckFailure> checkRunSettings(const ConversionSettings& settings,
                                                std::string_view extension) {
    // Stops at the first rule that fails; later rules are not checked, so later side effects such
    // as loading the watermark font are skipped.
    for (const RunRule rule : runRules())
        if (std::optional<RunCheckFailure> failed = checkRunRule(rule, settings, extension)) return failed;
    return std::nullopt;
}

}  // namespace pixalto
