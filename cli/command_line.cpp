#include "cli/command_line.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>
#include <string_view>

#include "cli/batch_run.h"
#include "cli/console_progress.h"
#include "cli/shard_option.h"
#include "cli/setting_options.h"
#include "config/language_table.h"
#include "core/ascii_case.h"
#include "core/format_catalogue.h"
#include "core/settings_table.h"
#include "engine/formats/output_format.h"
#include "core/version.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "services/targets.h"

namespace pixalto {

namespace {

constexpr const char* kIncorrectParameters = "Incorrect number of parameters";
constexpr const char* kInvalidProfile = "Invalid profile file";
constexpr const char* kInvalidShard = "Invalid shard";
constexpr const char* kInvalidExitStatus = "Invalid exit status";

const MainOption* findMainOption(std::string_view key) {
    if (key.empty()) return nullptr;
    for (const MainOption& option : mainOptions())
        if (option.name == key || option.shortName == key) return &option;
    return nullptr;
}

// Applies a main option whose value has been read. False with the error text
// set when the option fails.
bool applyMainOption(MainAction action, const std::string& value, ConversionSettings& settings,
                     RunRequest& request, CommandLineScan& scan) {
    switch (action) {
    case MainAction::Input: request.inputRoot = value; break;
    case MainAction::Output: request.outputFolder = value; break;
    case MainAction::Conversion: request.outputExtension = value; break;
    case MainAction::Profile:
        if (!loadProfile(value, settings)) {
            scan.errorText = kInvalidProfile;
            return false;
        }
        break;
    case MainAction::Debug: request.debug = true; break;
    case MainAction::Quiet: scan.quiet = true; break;
    case MainAction::Pause: scan.pause = true; break;
    case MainAction::Shard: {
        std::string why;
        request.shard = parseShard(value, processEnvironment, why);
        if (!request.shard) {
            scan.errorText = kInvalidShard;
            scan.notes.push_back("--shard=" + value + ": " + why);
            return false;
        }
        break;
    }
    case MainAction::Journal: request.journalPath = value; break;
    case MainAction::ExitStatus:
        if (value != "sysexits" && value != "zero") {
            scan.errorText = kInvalidExitStatus;
            scan.notes.push_back("--exit-status=" + value + ": the value is sysexits or zero");
            return false;
        }
        break;
    }
    return true;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

}  // namespace

std::span<const MainOption> mainOptions() {
    static constexpr MainOption kMainOptions[] = {
        {"--INPUT", "-I", OptionKind::Path, MainAction::Input},
        {"--OUTPUT", "-O", OptionKind::Path, MainAction::Output},
        {"--CONVERSION", "-C", OptionKind::Extension, MainAction::Conversion},
        {"--PROFILE", "", OptionKind::Text, MainAction::Profile},
        {"--DEBUG", "-D", OptionKind::Switch, MainAction::Debug},
        {"--QUIET", "-Q", OptionKind::Switch, MainAction::Quiet},
        {"--PAUSE", "-P", OptionKind::Switch, MainAction::Pause},
        {"--SHARD", "", OptionKind::Text, MainAction::Shard},
        {"--JOURNAL", "", OptionKind::Path, MainAction::Journal},
        {"--EXIT-STATUS", "", OptionKind::Text, MainAction::ExitStatus},
    };
    return kMainOptions;
}

std::string productTitle() { return kProductTitle; }

FirstRequest firstRequest(const Parameters& params) {
    const std::string key = optionKey(params, 0);
    if (key == "-U") return FirstRequest::Uninstall;
    if (key == "-T") return FirstRequest::Screenshot;
    if (key == "-V" || key == "--VERSION") return FirstRequest::Version;
    if (key == "-H" || key == "-?" || key == "--HELP") return FirstRequest::Help;
    return FirstRequest::None;
}

namespace {

// The stderr note behind "Incorrect number of parameters".
std::string missingValueNote(const std::string& param) {
    return param + ": the option needs a value (--name=VALUE, or -x VALUE for the short forms)";
}

}  // namespace

CommandLineScan scanCommandLine(const Parameters& params, ConversionSettings& settings, RunRequest& request) {
    CommandLineScan scan;
    for (size_t i = 0; i < params.size(); ++i) {
        const size_t start = i;  // reading a value may move i on
        const std::string key = optionKey(params, i);
        std::string value;
        if (const MainOption* option = findMainOption(key)) {
            if (option->action == MainAction::Input) request.consoleRun = true;  // also when the value fails
            if (!readOptionValue(params, i, option->kind, value)) {
                scan.errorText = kIncorrectParameters;
                scan.notes.push_back(missingValueNote(params[start]));
                break;
            }
            if (!applyMainOption(option->action, value, settings, request, scan)) {
                if (option->action == MainAction::Profile) scan.notes.push_back(value + ": cannot be read as a profile");
                break;
            }
        } else if (const SettingOption* setting = findSettingOption(key)) {
            if (!readOptionValue(params, i, setting->kind, value)) {
                scan.errorText = kIncorrectParameters;
                scan.notes.push_back(missingValueNote(params[start]));
                break;
            }
            storeSettingValue(*setting, value, settings);
        } else if (key.empty() && !optionValue(params, i).empty()) {
            scan.bareWords.push_back(optionValue(params, i));
        } else if (!key.empty()) {
            scan.notes.push_back("unknown option " + params[i] + " ignored");
        }
    }
    return scan;
}

namespace {

// "  --width=NUM               Set output image width": the form in a column
// of 26 characters, then the text.
std::string helpLine(std::string form, std::string_view text) {
    constexpr size_t kFormColumn = 26;
    if (form.size() < kFormColumn) form.resize(kFormColumn, ' ');
    return "  " + form + std::string(text);
}

// The settings the help lists, in their help places.
std::vector<std::string> settingHelpLines() {
    std::vector<const SettingRow*> listed;
    for (const SettingRow& row : settingRows())
        if (row.helpPlace > 0) listed.push_back(&row);
    std::sort(listed.begin(), listed.end(),
              [](const SettingRow* a, const SettingRow* b) { return a->helpPlace < b->helpPlace; });
    std::vector<std::string> lines;
    for (const SettingRow* row : listed) {
        std::string form = lowerAscii(row->option);
        if (row->kind != OptionKind::Switch) form.append("=").append(row->valueName);
        lines.push_back(helpLine(form, row->helpText));
    }
    return lines;
}

}  // namespace

std::vector<std::string> helpLines(const std::string& executableName) {
    static const char* const kHead[] = {
        " ",
        "Usage: %s1% -i <filename> [options]",
        " ",
        "  %s1% -i example.%s2%",
        "  %s1% -i /tmp/example.%s2%",
        "  %s1% -i /tmp/example.%s2% -o ~/converted",
        "  %s1% -i /tmp/filelist.txt",
        "  %s1% -i /tmp/ -o ~/converted --jpg-quality=95",
        "  %s1% -i /tmp/ -o ~/converted -c %s2% --jpg-quality=95",
        " ",
        "Options:",
        " ",
        "  -h, -?, --help            Display this help and exit",
        "  -i FILE, --input=FILE     Set input file/list/folder",
        "  -o PATH, --output=PATH    Set output folder",
        "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
        " ",
        "Advanced options:",
        " ",
    };
    constexpr size_t kLastExample = 8;  // its %s2% is the first output extension
    static const char* const kTail[] = {
        "  --profile=FILE            Set configuration file with required settings",
        "    ...                     Refer documentation for all available options",
        " ",
        "Other options:",
        " ",
        "  -q, --quiet               Don't print status messages to stdout",
        "  -d, --debug               Print debug information to stdout",
        "  -p, --pause               Pause at exit",
        "  -v, --version             Display version information and exit",
    };

    const std::vector<std::string>& inputs = inputExtensions();
    std::random_device seed;
    std::uniform_int_distribution<size_t> pick(0, inputs.empty() ? 0 : inputs.size() - 1);
    const std::string inputExtension = inputs.empty() ? std::string() : inputs[pick(seed)];
    const std::string& outputExtension = outputExtensions().front();

    std::vector<std::string> lines;
    for (size_t n = 0; n < std::size(kHead); ++n)
        lines.push_back(
            fillPlaceholders(kHead[n], executableName, n == kLastExample ? outputExtension : inputExtension));
    for (std::string& line : settingHelpLines()) lines.push_back(std::move(line));
    lines.insert(lines.end(), std::begin(kTail), std::end(kTail));
    return lines;
}

std::vector<std::string> bannerLines() {
    return {productTitle(), replaceAll(kRightsNotice, "\xC2\xA9", "(c)"), kMakerSite, " "};
}

DesktopRequest mainWindowRequest(const CommandLineScan& scan) {
    DesktopRequest request;
    for (const std::string& word : scan.bareWords) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(word, error);
        request.paths.push_back(error ? word : absolute.lexically_normal().string());
    }
    return request;
}

std::vector<std::string> openWithPaths(const Parameters& params) {
    if (params.empty() || firstRequest(params) != FirstRequest::None) return {};
    inputKinds();
    outputFormats();
    ConversionSettings settings;
    RunRequest request;
    applyDefaults(settings, true);
    const CommandLineScan scan = scanCommandLine(params, settings, request);
    if (!scan.errorText.empty() || request.consoleRun) return {};
    return mainWindowRequest(scan).paths;
}

bool schedulerStatusesWanted(const Parameters& params) {
    bool wanted = false;
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string key = optionKey(params, i);
        if (key == "--EXIT-STATUS") return optionValue(params, i) != "zero";
        wanted = wanted || key == "--SHARD" || key == "--JOURNAL";
    }
    return wanted;
}

FrontEndEnd runCommandLine(const std::string& executableName, const Parameters& params, DesktopRequest& desktop,
                           int* exitStatus) {
    desktop = DesktopRequest();
    int unused = 0;
    int& status = exitStatus ? *exitStatus : unused;
    status = 0;
    if (params.empty()) return FrontEndEnd::RunDesktop;

    // The catalogue's tables are built on first use.
    inputKinds();
    outputFormats();
    ConversionSettings settings;
    RunRequest request;
    request.programFolder = programFolder();
    applyDefaults(settings, true);
    loadLanguage();

    switch (firstRequest(params)) {
    case FirstRequest::Uninstall:
        desktop.mode = DesktopRequest::Mode::UninstallPage;
        return FrontEndEnd::RunDesktop;
    case FirstRequest::Screenshot:
        desktop.mode = DesktopRequest::Mode::Screenshots;
        desktop.screenshotFolder = optionValue(params, 1);
        return FrontEndEnd::RunDesktop;
    case FirstRequest::Version:
        setConsoleTitle(productTitle());
        printLine(kProductVersion);
        return FrontEndEnd::Finished;
    case FirstRequest::Help:
        setConsoleTitle(productTitle());
        for (const std::string& line : helpLines(executableName)) printLine(line);
        return FrontEndEnd::Finished;
    case FirstRequest::None:
        break;
    }

    const CommandLineScan scan = scanCommandLine(params, settings, request);
    const auto printNotes = [&scan] {
        for (const std::string& note : scan.notes) printErrorLine("pixalto: " + note);
    };
    const bool schedulerStatuses = schedulerStatusesWanted(params);
    if (!scan.errorText.empty()) {
        setConsoleTitle(productTitle());
        printLine("Error: " + scan.errorText);
        printNotes();
        if (scan.pause) waitForKey();
        status = exitStatusFor(BatchEnd::Usage, schedulerStatuses);
        return FrontEndEnd::Finished;
    }
    if (request.consoleRun) {
        setConsoleTitle(productTitle());
        printNotes();
        if (!scan.quiet)
            for (const std::string& line : bannerLines()) printLine(line);
        status = exitStatusFor(runBatch(settings, request, scan.quiet, schedulerStatuses), schedulerStatuses);
        if (scan.pause) {
            printLine("Press any key to exit.");
            waitForKey();
        }
        return FrontEndEnd::Finished;
    }
    printNotes();
    desktop = mainWindowRequest(scan);
    return FrontEndEnd::RunDesktop;
}

}  // namespace pixalto
