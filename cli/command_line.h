#pragma once
// The console front end: dispatch on the first parameter, the option scan,
// the error path, the banner and the batch run with its pause.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/desktop_request.h"
#include "cli/option_values.h"
#include "core/conversion_settings.h"
#include "engine/run/run_request.h"

namespace pixalto {

// The main and console options: input, output, conversion, profile and the
// console's own switches. The setting options are in cli/setting_options.h.
enum class MainAction { Input, Output, Conversion, Profile, Debug, Quiet, Pause, Shard, Journal, ExitStatus };

struct MainOption {
    std::string_view name;       // upper case, with the leading "--"
    std::string_view shortName;  // "" when the option has no short form
    OptionKind kind;
    MainAction action;
};

std::span<const MainOption> mainOptions();

// The title with the version, "Pixalto 2.9".
std::string productTitle();

// What the first parameter asks for. Only the first parameter is looked at.
enum class FirstRequest { None, Uninstall, Screenshot, Version, Help };
FirstRequest firstRequest(const Parameters& params);

// Outcome of scanning all parameters.
struct CommandLineScan {
    std::string errorText;  // the first option error, or ""
    bool quiet = false;
    bool pause = false;
    std::vector<std::string> bareWords;  // skipped parameters that are no option (and no option's value)
    // What the user should know beyond stdout's lines, one stderr line each:
    // the unknown options that were skipped, the option behind an error.
    std::vector<std::string> notes;
};

// Reads every option into the settings and the run request. Stops at the
// first failing option; unrecognised keys and bare words are skipped.
CommandLineScan scanCommandLine(const Parameters& params, ConversionSettings& settings, RunRequest& request);

// The help text for an executable name, one entry per printed line.
std::vector<std::string> helpLines(const std::string& executableName);

// The four banner lines.
std::vector<std::string> bannerLines();

// What start-up does after the front end.
enum class FrontEndEnd { Finished, RunDesktop };

// Runs the console front end for the parameters (the program not counted).
// executableName is the program's file name without extension (help text).
// Finished: the process is to end with *exitStatus (0 unless the options ask
// for scheduler statuses). RunDesktop: no parameters, none that names an
// input, "-U" or "-T"; desktop then says what to open.
FrontEndEnd runCommandLine(const std::string& executableName, const Parameters& params, DesktopRequest& desktop,
                           int* exitStatus = nullptr);

// True when the parameters ask for scheduler exit statuses: --exit-status
// with any value but zero, else --shard or --journal. Looks at the keys only,
// so an option that fails still counts.
bool schedulerStatusesWanted(const Parameters& params);

// The main window's request for a scan that read no input: the bare words,
// made absolute against the current folder, to be added as a drop would add
// them (a file manager's "Open with" starts "pixalto FILE...").
DesktopRequest mainWindowRequest(const CommandLineScan& scan);

// The files and folders this command line would have a new main window add
// ("Open with"), made absolute; empty when it asks for anything else (a
// console run, a first-parameter request, an option error). Runs nothing.
std::vector<std::string> openWithPaths(const Parameters& params);

}  // namespace pixalto
