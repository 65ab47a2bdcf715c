// How long the desktop's preview takes from its request to the pictures it
// shows: the conversion into memory, the output read back and both pictures
// made ready for the window, on the preview's worker thread.
//
//   preview_time FILE.pcx EXTENSION [REPEATS [PAUSE_MS]]
//
// Prints the time of the first request (the source picture read for the
// "before" as well, as when the selection moves; with the time the "before"
// was ready) and of each repeat (the settings changed, the source kept), in
// milliseconds; for a lossless output also when its picture was shown,
// ahead of its size. Each repeat comes PAUSE_MS (default 0) after the
// result before it, as a user's next change would: the worker prepares the
// next conversion's copy of the source meanwhile. With OTHER.pcx, as many
// requests follow that select it and FILE.pcx in turn, each a newly
// selected file (the first request is not counted: the process is new).
// Ends with the medians.
#include <FreeImage.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/conversion_settings.h"
#include "engine/formats/library_messages.h"
#include "engine/run/run_plan.h"
#include "gui/preview/preview_worker.h"

namespace {

// One request and its results, timed from the request.
struct Timed {
    long long millis = -1;
    long long beforeMillis = -1;  // the "before" sent ahead
    long long afterMillis = -1;   // a lossless "after" sent ahead of its size
    std::shared_ptr<const pixalto::PreviewResult> result;
};

Timed timedRequest(pixalto::PreviewWorker& worker, pixalto::PreviewRequest request) {
    Timed timed;
    QEventLoop loop;
    const auto started = std::chrono::steady_clock::now();
    const auto since = [&started] {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count());
    };
    const auto connection = QObject::connect(
        &worker, &pixalto::PreviewWorker::finished, &loop, [&](std::shared_ptr<const pixalto::PreviewResult> done) {
            if (done->stage == pixalto::PreviewResult::Stage::Before) {
                timed.beforeMillis = since();
            } else if (done->stage == pixalto::PreviewResult::Stage::After) {
                timed.afterMillis = since();
            } else {
                timed.result = std::move(done);
                loop.quit();
            }
        });
    worker.request(std::move(request));
    loop.exec();
    QObject::disconnect(connection);
    timed.millis = since();
    return timed;
}

long long median(std::vector<long long> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: preview_time FILE.pcx EXTENSION [REPEATS [PAUSE_MS [OTHER.pcx]]]\n");
        return 2;
    }
    FreeImage_Initialise(FALSE);
    pixalto::routeLibraryMessages();
    QCoreApplication app(argc, argv);
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 3;
    const int pauseMillis = argc > 4 ? std::atoi(argv[4]) : 0;

    pixalto::ConversionSettings settings;
    pixalto::applyDefaults(settings, false);
    pixalto::RunRequest request;
    request.outputExtension = argv[2];
    request.outputFolder = "/nonexistent/";
    const auto plan = pixalto::prepareRun(settings, request);

    pixalto::SourceFile sources[2];
    sources[0].path = argv[1];
    sources[1].path = argc > 5 ? argv[5] : "";
    const int selections = sources[1].path.empty() ? 0 : repeats;
    pixalto::PreviewWorker worker;
    // Until the result was complete, and until its "after" was shown (a
    // lossless output's ahead of its size).
    std::vector<long long> repeated, selected, repeatedShown, selectedShown;
    // The result shown, held (as the window holds its pictures) until the
    // next one is complete.
    std::shared_ptr<const pixalto::PreviewResult> shown;
    // The first file, its repeats, then (with another file) as many newly
    // selected files, the two in turn.
    for (int i = 0; i <= repeats + selections; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMillis));
        const bool newFile = i == 0 || i > repeats;
        const Timed timed = timedRequest(worker, {plan, sources[i > repeats ? (i - repeats) % 2 : 0],
                                                  pixalto::startFileSequence()});
        const auto& result = timed.result;
        if (!result || !result->outcome.converted) {
            std::fprintf(stderr, "not converted: %s\n", result ? result->outcome.reason.c_str() : "no result");
            return 1;
        }
        shown = result;
        if (i > 0) {
            (newFile ? selected : repeated).push_back(timed.millis);
            (newFile ? selectedShown : repeatedShown)
                .push_back(timed.afterMillis >= 0 ? timed.afterMillis : timed.millis);
        }
        std::printf("%s %s: %lld ms (%dx%d, %zu bytes)", newFile ? "new file" : "repeat  ", argv[2], timed.millis,
                    result->after.width(), result->after.height(), result->encodedBytes);
        if (timed.beforeMillis >= 0) std::printf(", the before shown after %lld ms", timed.beforeMillis);
        if (timed.afterMillis >= 0)
            std::printf(", the after (size still measured) after %lld ms", timed.afterMillis);
        std::printf("\n");
    }
    std::printf("median %s: repeat %lld ms (after shown %lld ms)", argv[2], median(repeated),
                median(repeatedShown));
    if (!selected.empty())
        std::printf(", newly selected file %lld ms (after shown %lld ms)", median(selected), median(selectedShown));
    std::printf("\n");
    return 0;
}
