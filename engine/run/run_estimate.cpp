/*
 * Estimates how long a run has left from the progress its workers report. runFiguresAt takes a
 * snapshot of the finished and total counts and the times around the last finish, and
 * estimateMillisLeft projects the remaining work from that snapshot. The projection uses bytes
 * when both byte counts are known and file counts otherwise.
 */
#include "engine/run/run_estimate.h"

#include <algorithm>

namespace pixalto {

int64_t inputBytes(const InputFileList& inputs) {
    int64_t bytes = 0;
    // The sum of the entries' sizes, used by the run as its byte total.
    for (const InputFileEntry* entry : inputs.entries()) bytes += entry->size;
    return bytes;
}

RunFigures runFiguresAt(const WorkerProgress& progress, int32_t totalFiles, int64_t totalBytes, int64_t startedAt,
                        int64_t now) {
    RunFigures figures;
    figures.totalFiles = totalFiles;
    figures.totalBytes = totalBytes;
    figures.finishedFiles = progress.finishedCount;
    figures.finishedBytes = progress.finishedBytes;
    // This is negative when the last finish lies before the start, and the estimate then reports
    // -1.
    figures.untilLastFinish = progress.lastFinishedAt - startedAt;
    figures.sinceLastFinish = now - progress.lastFinishedAt;
    return figures;
}

int64_t estimateMillisLeft(const RunFigures& f) {
    if (f.finishedFiles <= 0 || f.untilLastFinish < 0) return -1;
    // Long double: a million files of many megabytes times hours of
    // milliseconds stays exact enough and never overflows.
    long double projected;
    // For example: 400 ms until the last finish, with 100 of 500 bytes done, leaves 400 bytes, so
    // 400 × 400 / 100 = 1600 ms.
    if (f.totalBytes > 0 && f.finishedBytes > 0) {
        const int64_t rest = std::max<int64_t>(f.totalBytes - f.finishedBytes, 0);
        projected = static_cast<long double>(f.untilLastFinish) * rest / f.finishedBytes;
    } else {
        // If either byte count is 0, the estimate falls back to file counts at the same rate per
        // file.
        const int32_t rest = std::max<int32_t>(f.totalFiles - f.finishedFiles, 0);
        projected = static_cast<long double>(f.untilLastFinish) * rest / f.finishedFiles;
    }
    // Time already spent since the last finish is taken off the projection: 1600 − 200 = 1400 ms.
    // The result never drops below 0.
    const long double left = projected - static_cast<long double>(std::max<int64_t>(f.sinceLastFinish, 0));
    return left > 0 ? static_cast<int64_t>(left) : 0;
}

}  // namespace pixalto
