// Job control: the shared progress record and its lock, starting a job on a
// thread of its own, and the stop request a job looks at between entries.
#include "engine/job_control.h"

#include "engine/jobs.h"
#include "engine/pause_gate.h"
#include "platform/interrupts.h"

namespace pixalto {

WorkerProgress& workerProgress() {
    static WorkerProgress progress;
    return progress;
}

std::mutex& progressLock() {
    static std::mutex lock;
    return lock;
}

std::thread startJob(JobBody body) {
    {
        std::lock_guard<std::mutex> guard(progressLock());
        WorkerProgress& p = workerProgress();
        p.progressIndex = 0;
        p.progressFile.clear();
        p.runFlag = 1;
    }
    return std::thread(body);
}

void runJobAndWait(JobBody body) { startJob(body).join(); }

void requestStop() {
    std::lock_guard<std::mutex> guard(progressLock());
    workerProgress().runFlag = 0;
}

bool mayGoOn() {
    if (interrupted()) return false;
    passPauseGate();
    if (interrupted()) return false;
    std::lock_guard<std::mutex> guard(progressLock());
    return workerProgress().runFlag == 1;
}

void countProgress() {
    std::lock_guard<std::mutex> guard(progressLock());
    ++workerProgress().progressIndex;
}

void addToResult(int32_t count) {
    std::lock_guard<std::mutex> guard(progressLock());
    workerProgress().resultCount += count;
}

}  // namespace pixalto
