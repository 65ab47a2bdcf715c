// Entry point: start-up, then the console front end; the desktop face follows
// when the command line names no input.
#include <FreeImage.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/desktop_launch.h"
#include "cli/batch_end.h"
#include "cli/command_line.h"
#include "core/format_catalogue.h"
#include "engine/formats/library_messages.h"
#include "engine/formats/output_format.h"
#include "platform/allocator.h"
#include "platform/instance_channel.h"
#include "platform/instance_guard.h"
#include "platform/paths.h"

namespace {

// File name of the running program without its extension ("pixalto").
std::string executableName(const char* argv0) {
    std::string name = pixalto::filePart(argv0 ? argv0 : "pixalto");
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? std::string("pixalto") : name;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pixalto;

    // Status lines are informative only: a reader that goes away (pixalto ... | head)
    // must not kill a conversion halfway, and the exit code stays 0.
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit makes a write fail (that file is not converted)
    // instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    keepPictureBuffersInHeap();

    // The format lists.
    inputExtensions();
    outputExtensions();

    FreeImage_Initialise(FALSE);
    routeLibraryMessages();
    // DevIL is initialised by its first reader or writer: most runs never
    // use it.

    const Parameters params(argv + (argc > 0 ? 1 : 0), argv + argc);
    // A second instance ends at once, with one line that says why. Files and
    // folders it was to open go to the running desktop's window, if it takes them.
    if (!acquireInstanceGuard(productTitle())) {
        const std::string title = productTitle();
        const std::vector<std::string> paths = openWithPaths(params);
        if (paths.empty())
            std::fprintf(stderr, "pixalto: %s is already running; nothing was done\n", title.c_str());
        else if (handOverPaths(instanceSocketPath(title), paths) == HandOver::Taken)
            std::fprintf(stderr, "pixalto: %s is already running; its window adds the files and folders given\n",
                         title.c_str());
        else
            std::fprintf(stderr,
                         "pixalto: %s is already running and takes no files now; the files and folders were not "
                         "handed over\n",
                         title.c_str());
        // A scheduler may start the task again later.
        return exitStatusFor(BatchEnd::Interrupted, schedulerStatusesWanted(params));
    }

    DesktopRequest desktop;
    int exitStatus = 0;
    if (runCommandLine(executableName(argc > 0 ? argv[0] : nullptr), params, desktop, &exitStatus) ==
        FrontEndEnd::Finished)
        return exitStatus;

    desktop.releaseInstanceGuard = &releaseInstanceGuard;
    return launchDesktop(desktop);
}
