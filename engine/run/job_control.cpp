// Job control: the progress record and its lock, the stop request a job
// looks at between entries, and starting a job on a thread of its own.
#include "engine/run/job_control.h"

#include <chrono>

#include "engine/run/jobs.h"
#include "engine/run/pause_gate.h"
#include "platform/interrupts.h"

namespace pixalto {

WorkerProgress JobControl::snapshot() const {
    std::lock_guard<std::mutex> guard(lock_);
    return progress_;
}

void JobControl::requestStop() {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.runFlag = 0;
}

void JobControl::restart(bool clearResult) {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.progressIndex = 0;
    progress_.progressFile.clear();
    progress_.lastFileMillis = 0;
    progress_.finishedCount = 0;
    progress_.finishedBytes = 0;
    progress_.lastFinishedAt = 0;
    if (clearResult) progress_.resultCount = 0;
    progress_.runFlag = 1;
}

bool JobControl::mayGoOn() {
    if (interrupted()) return false;
    passPauseGate();
    if (interrupted()) return false;
    std::lock_guard<std::mutex> guard(lock_);
    return progress_.runFlag == 1;
}

void JobControl::countProgress() {
    std::lock_guard<std::mutex> guard(lock_);
    ++progress_.progressIndex;
}

void JobControl::addToResult(int32_t count) {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.resultCount += count;
}

void JobControl::setResult(int32_t count) {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.resultCount = count;
}

void JobControl::showEntry(int32_t index, const std::string& file, int64_t lastFileMillis) {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.progressIndex = index;
    progress_.progressFile = file;
    progress_.lastFileMillis = lastFileMillis;
}

void JobControl::showLaterEntry(int32_t index, const std::string& file) {
    std::lock_guard<std::mutex> guard(lock_);
    if (index <= progress_.progressIndex) return;
    progress_.progressIndex = index;
    progress_.progressFile = file;
}

int64_t steadyClockMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void JobControl::countFinished(int64_t inputBytes) {
    const int64_t now = steadyClockMillis();
    std::lock_guard<std::mutex> guard(lock_);
    ++progress_.finishedCount;
    progress_.finishedBytes += inputBytes;
    progress_.lastFinishedAt = now;
}

void JobControl::setLastFileMillis(int64_t millis) {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.lastFileMillis = millis;
}

bool JobControl::running() const {
    std::lock_guard<std::mutex> guard(lock_);
    return progress_.runFlag == 1;
}

void JobControl::setProgressIndex(int32_t index) {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.progressIndex = index;
}

std::thread startJob(JobControl& control, JobBody body) {
    control.restart(false);
    return std::thread([&control, body = std::move(body)] { body(control); });
}

void runJobAndWait(JobControl& control, JobBody body) {
    // Nobody watches the job meanwhile: it runs on the caller's own thread,
    // which spares starting one and handing the work over.
    control.restart(false);
    body(control);
}

}  // namespace pixalto
