#include "cli/console_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/run/jobs.h"
#include "platform/paths.h"
#include "services/progress_text.h"

namespace pixalto {

std::string progressLineText(int32_t index, int32_t total, const std::string& file, int64_t millisLeft,
                             int columns) {
    const std::string left = millisLeft < 0 ? std::string("--:--:--") : formatDuration(millisLeft);
    std::string head(1, '[');
    head.append(std::to_string(index)).append(1, '/').append(std::to_string(total)).append("] ");
    const std::string tail = "  " + left + " left";
    const int room = columns - 1 - static_cast<int>(head.size() + tail.size());
    if (room < 8) return (head + left).substr(0, columns > 1 ? static_cast<size_t>(columns - 1) : 1);
    return head + shortenPath(filePart(file), room) + tail;
}

bool progressLineWanted() { return ::isatty(STDERR_FILENO) == 1; }

namespace {

int terminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// stderr is shared by the progress line (main thread) and the lines of files
// not converted (job thread).
std::mutex stderrLock;
std::string progressShown;  // the progress line on the terminal now, or ""

void writeStderr(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

void drawLine(const std::string& text) {
    std::lock_guard<std::mutex> guard(stderrLock);
    if (text == progressShown) return;
    // Carriage return, the text, then clear to the end of the line.
    writeStderr("\r" + text + "\x1B[K");
    progressShown = text;
}

}  // namespace

void printErrorLine(const std::string& line) {
    std::lock_guard<std::mutex> guard(stderrLock);
    if (progressShown.empty()) {
        writeStderr(line + "\n");
    } else {
        writeStderr("\r\x1B[K" + line + "\n\r" + progressShown + "\x1B[K");
    }
}

int32_t runConversionWithProgress(const JobBody& body, bool show, const InputFileList& inputs, size_t files) {
    const int32_t total = static_cast<int32_t>(files);
    JobControl control;
    if (!show) {
        runJobAndWait(control, body);
        return control.snapshot().resultCount;
    }
    std::atomic<bool> workerEnded{false};
    std::thread worker = startJob(control, [&body, &workerEnded](JobControl& own) {
        body(own);
        workerEnded = true;
    });
    const int64_t started = steadyClockMillis();
    const int64_t totalBytes = inputBytes(inputs);
    for (;;) {
        const bool running = !workerEnded;
        const WorkerProgress progress = control.snapshot();
        if (progress.progressIndex > 0) {
            const RunFigures figures = runFiguresAt(progress, total, totalBytes, started, steadyClockMillis());
            const std::string text = progressLineText(progress.progressIndex, total, progress.progressFile,
                                                      estimateMillisLeft(figures), terminalColumns());
            drawLine(text);
        }
        if (!running) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    worker.join();
    drawLine("");
    return control.snapshot().resultCount;
}

}  // namespace pixalto
