#pragma once
// The checks a conversion run makes of its settings before it starts, the
// same for the console and the desktop. Each rule has two texts: the
// console's (printed after "Error: ") and the desktop's message box.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversion_settings.h"

namespace pixalto {

// In the order in which the run applies them.
enum class RunRule {
    ConversionType,  // the extension is one of the output formats, letter case included
    BitDepth,        // the format's bit depth is 0 or one of its depths
    Quality,         // jpg and webp: the quality lies in its range
    Width,           // resizing: the width is not 0
    Height,          // resizing: the height is not 0
    Brightness,      // colour correction: within -100..100
    Contrast,        // colour correction: within -100..100
    Gamma,           // colour correction: within 0.01..9.99
    WatermarkFont,   // text watermark: the font loads
    WatermarkImage,  // picture watermark: the picture loads
};

// Every rule, in the order of RunRule.
const std::vector<RunRule>& runRules();

struct RunCheckFailure {
    RunRule rule;
    std::string consoleText;  // "Invalid png-bpp value"
    std::string desktopText;  // the message box's text
    // The option and value behind it, and what the rule wants, for the
    // console's stderr: "--png-bpp=7: png is written at 1, 4, 8, 24 or 32
    // bits, or 0 for the automatic depth".
    std::string reason;
    // The desktop's status text becomes "Conversion stopped" (the watermark
    // rules leave it at "Preparing...").
    bool stopsRun = true;
};

// The failure of one rule, or nothing when it holds. The watermark font rule
// loads the run's font as a side effect (releaseWatermarkFont after the run).
std::optional<RunCheckFailure> checkRunRule(RunRule rule, const ConversionSettings& settings,
                                            std::string_view extension);

// The first rule the settings break for a run to the output extension, or
// nothing when the run may start.
std::optional<RunCheckFailure> checkRunSettings(const ConversionSettings& settings,
                                                std::string_view extension);

}  // namespace pixalto
