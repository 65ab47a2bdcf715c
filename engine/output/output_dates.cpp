#include "engine/output/output_dates.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "platform/dates.h"

namespace pixalto {

namespace {

// Sets the last-write time of a file to whole seconds (the access time stays).
void setLastWriteTime(const std::string& path, std::time_t seconds) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

void stampOutputDate(const std::string& inputPath, const std::string& outputPath, const ConversionSettings& settings) {
    if (settings.fileTimestamp == 1) {
        struct stat st {};
        if (::stat(inputPath.c_str(), &st) == 0) setLastWriteTime(outputPath, st.st_mtime);
    } else if (settings.fileTimestamp == 2) {
        setLastWriteTime(outputPath, systemTimeFromLocalDateValue(settings.customTimestamp));
    }
}

}  // namespace pixalto
