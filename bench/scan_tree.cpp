// Scans a folder tree into the conversion queue the way a console run does,
// and prints how many files were queued. Used by bench/scan.sh.
#include <cstdio>
#include <string>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scan_tree FOLDER\n");
        return 2;
    }
    pixalto::InputFileList inputs;
    pixalto::InputIntake intake{inputs, pixalto::withTrailingSeparator(argv[1]), {}};
    pixalto::JobControl control;
    pixalto::runJobAndWait(control, [&intake](pixalto::JobControl& own) { pixalto::scanInputFolder(own, intake); });
    std::printf("%d\n", control.snapshot().resultCount);
    return 0;
}
