#pragma once
// Allocator settings for a process that allocates and frees picture-sized
// buffers one after another.

namespace pixalto {

// Keeps freed picture buffers (up to 32 MiB each) in the process's heap for
// the next picture instead of giving them back to the system and taking fresh
// zeroed pages for every file. Call once, before the first conversion.
void keepPictureBuffersInHeap();

// Gives the heap's free memory back to the system now. For a rare moment
// when the process is about to grow for good (libraries loaded mid-run), so
// that it does not grow on top of buffers it no longer uses.
void returnFreeMemory();

}  // namespace pixalto
