#pragma once
// What the job bodies share with job control: whether to go on, and the
// progress counters they advance. The front ends use engine/jobs.h.
#include <cstdint>

namespace pixalto {

// True while the running job may go on (runFlag, read under the lock); waits
// first while the pause gate is closed.
bool mayGoOn();

// One more entry done: progressIndex + 1, under the lock.
void countProgress();
// Adds to resultCount, under the lock.
void addToResult(int32_t count);

}  // namespace pixalto
