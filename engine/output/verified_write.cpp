#include "engine/output/verified_write.h"

#include "engine/output/save.h"
#include "engine/output/write_record.h"

namespace pixalto {

bool writeVerified(Bitmap bitmap, const OutputFormatDescriptor& format, const WriteJob& job,
                   Verification& verification) {
    if (!format.write) return false;
    PendingCommit* const outer = deferredCommitSlot();
    PendingCommit written;
    WriteRecord bytes;
    deferCommitsOnThisThread(&written);
    recordWritesOnThisThread(&bytes);
    // The writer borrows the picture, so it is still here to compare with
    // once the writer has let go of all it used.
    const bool ok = format.write(Bitmap::borrowed(bitmap.get()), job);
    recordWritesOnThisThread(nullptr);
    deferCommitsOnThisThread(outer);
    if (!ok) return false;
    // First the bytes: a change on the way to the disk that a decoder would
    // pass over (a header field, an ancillary chunk, a lossy picture's
    // coefficients) still fails the file.
    if (const std::string difference = bytes.differenceIn(written.tempPath); !difference.empty()) {
        verification = {VerifyStatus::Failed, 0, std::string(kVerificationFailed) + ": " + difference};
    } else {
        const bool lossy = format.lossy && format.lossy(job.settings);
        verification = verifyWrittenFile(written.tempPath, bitmap.get(), lossy, format.readBack);
    }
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
