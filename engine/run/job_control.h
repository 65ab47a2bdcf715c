#pragma once
// The control of one background job: whether it may go on, and the progress
// record through which it reports to the front end that started it. The
// front end owns it and hands it to the job body; every field is read and
// written under its lock.
#include <cstdint>
#include <mutex>
#include <string>

namespace pixalto {

struct WorkerProgress {
    int32_t progressIndex = 0;
    std::string progressFile;
    int64_t lastFileMillis = 0;
    int32_t resultCount = 0;
    int8_t runFlag = 0;
    // Entries whose conversion has ended (converted or not), the bytes of
    // their input files, and when the last of them ended (milliseconds of the
    // steady clock): what an estimate of the time left is based on.
    int32_t finishedCount = 0;
    int64_t finishedBytes = 0;
    int64_t lastFinishedAt = 0;
};

// The steady clock in milliseconds, as lastFinishedAt holds it.
int64_t steadyClockMillis();

class JobControl {
public:
    JobControl() = default;
    JobControl(const JobControl&) = delete;
    JobControl& operator=(const JobControl&) = delete;

    // Front end: a copy of the progress record as it is now.
    WorkerProgress snapshot() const;
    // Front end: asks the running job to stop after its current entry.
    void requestStop();
    // Before a job starts: progressIndex, progressFile and lastFileMillis
    // cleared, runFlag set. The result count stays unless clearResult.
    void restart(bool clearResult);

    // Job side: true while the job may go on (runFlag); waits first while the
    // pause gate is closed. False once the process is interrupted.
    bool mayGoOn();
    // One more entry done: progressIndex + 1.
    void countProgress();
    // Adds to resultCount; setResult replaces it.
    void addToResult(int32_t count);
    void setResult(int32_t count);
    // Shows the entry at index (1 for the first) as the current one, with the
    // time the entry before took.
    void showEntry(int32_t index, const std::string& file, int64_t lastFileMillis);
    // The same for a run on several threads: only an index beyond the one
    // shown is taken.
    void showLaterEntry(int32_t index, const std::string& file);
    void setLastFileMillis(int64_t millis);
    // One more entry ended; its input file held this many bytes.
    void countFinished(int64_t inputBytes);
    // Job side for a job that waits at the pause gate itself: runFlag alone,
    // and the entry shown by its index only.
    bool running() const;
    void setProgressIndex(int32_t index);

private:
    mutable std::mutex lock_;
    WorkerProgress progress_;
};

}  // namespace pixalto
