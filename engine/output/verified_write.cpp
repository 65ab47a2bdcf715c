#include "engine/output/verified_write.h"

#include "engine/output/save.h"

namespace pixalto {

bool writeVerified(Bitmap bitmap, const OutputFormatDescriptor& format, const WriteJob& job,
                   Verification& verification) {
    if (!format.write) return false;
    PendingCommit* const outer = deferredCommitSlot();
    PendingCommit written;
    deferCommitsOnThisThread(&written);
    // The writer borrows the picture, so it is still here to compare with
    // once the writer has let go of all it used.
    const bool ok = format.write(Bitmap::borrowed(bitmap.get()), job);
    deferCommitsOnThisThread(outer);
    if (!ok) return false;
    const bool lossy = format.lossy && format.lossy(job.settings);
    verification = verifyWrittenFile(written.tempPath, bitmap.get(), lossy, format.readBack);
    bitmap.reset();
    if (!verification.passed()) {
        discardPending(written);
        return false;
    }
    if (outer) {
        *outer = written;
        return true;
    }
    return commitPending(written);
}

}  // namespace pixalto
