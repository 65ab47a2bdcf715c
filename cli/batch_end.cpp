#include "cli/batch_end.h"

#include <array>
#include <cerrno>
#include <cstddef>

namespace pixalto {

BatchEnd endOfFileFailure(int writeError) {
    // The output's folder or name cannot take a file: the place is wrong,
    // not the disk; anything else that stopped a write is an I/O error.
    static constexpr std::array kUncreatable = {EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, EEXIST, ENAMETOOLONG};
    if (writeError == 0) return BatchEnd::FilesFailed;
    for (const int error : kUncreatable)
        if (writeError == error) return BatchEnd::OutputUncreatable;
    return BatchEnd::WriteFailed;
}

int exitStatusFor(BatchEnd end, bool schedulerStatuses) {
    // EX_OK, EX_DATAERR, EX_IOERR, EX_CANTCREAT, EX_USAGE, EX_TEMPFAIL
    static constexpr std::array<int, 6> kSysexits = {0, 65, 74, 73, 64, 75};
    return schedulerStatuses ? kSysexits[static_cast<size_t>(end)] : 0;
}

}  // namespace pixalto
