// The list import: every path a list file names, one a line, added with the
// add-file rule (a folder's files with the folder scan).
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/inputs/list_file_reader.h"
#include "platform/paths.h"

namespace pixalto {

namespace {

std::string trimmed(const std::string& text) {
    static constexpr const char* kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

void importListFile(JobControl& control, InputIntake& intake, const std::string& listPath) {
    int32_t count = 0;
    std::FILE* file = std::fopen(listPath.c_str(), "rb");
    if (file) {
        ListFileReader reader(file);
        std::string line;
        while (control.mayGoOn() && reader.nextLine(line)) {
            const std::string path = trimmed(line);
            // A NUL cannot be part of a path: such a line (a binary file)
            // would otherwise name whatever precedes the NUL.
            if (path.empty() || path.find('\0') != std::string::npos) continue;
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0) continue;
            control.countProgress();
            if (S_ISDIR(st.st_mode)) count += scanFolderTree(intake, withTrailingSeparator(path));
            else if (addInputFile(intake, path)) ++count;
        }
        std::fclose(file);
    }
    control.addToResult(count);
}

}  // namespace pixalto
