#pragma once
// What a front end asks of a conversion run, before anything is worked out.
#include <string>

namespace pixalto {

struct RunRequest {
    std::string programFolder;  // relative folders are taken below it
    // The input: a folder in inputRoot, or a picture or list file in
    // inputPath. The console's checks move a file named as the input root
    // into inputPath; the desktop adds its files before the run and leaves
    // both as its last choices were.
    std::string inputRoot;
    std::string inputPath;
    std::string outputFolder;
    std::string outputExtension;  // the one name of the output format of the run
    bool consoleRun = false;
    bool debug = false;  // the console's debug lines
};

}  // namespace pixalto
