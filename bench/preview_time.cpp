// How long the desktop's preview takes from its request to the pictures it
// shows: the conversion into memory, the output read back and both pictures
// made ready for the window, on the preview's worker thread.
//
//   preview_time FILE.pcx EXTENSION [REPEATS]
//
// Prints the time of the first request (the source picture read for the
// "before" as well, as when the selection moves; with the time the "before"
// was ready) and of each repeat (the settings changed, the source kept), in
// milliseconds; for a lossless output also when its picture was shown,
// ahead of its size.
#include <FreeImage.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/conversion_settings.h"
#include "engine/formats/library_messages.h"
#include "engine/run/run_plan.h"
#include "gui/preview/preview_worker.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: preview_time FILE.pcx EXTENSION [REPEATS]\n");
        return 2;
    }
    FreeImage_Initialise(FALSE);
    pixalto::routeLibraryMessages();
    QCoreApplication app(argc, argv);
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 3;

    pixalto::ConversionSettings settings;
    pixalto::applyDefaults(settings, false);
    pixalto::RunRequest request;
    request.outputExtension = argv[2];
    request.outputFolder = "/nonexistent/";
    const auto plan = pixalto::prepareRun(settings, request);

    pixalto::SourceFile source;
    source.path = argv[1];
    pixalto::PreviewWorker worker;
    for (int i = 0; i <= repeats; ++i) {
        QEventLoop loop;
        std::shared_ptr<const pixalto::PreviewResult> result;
        const auto started = std::chrono::steady_clock::now();
        long long beforeMillis = -1, afterMillis = -1;
        QObject::connect(&worker, &pixalto::PreviewWorker::finished, &loop,
                         [&](std::shared_ptr<const pixalto::PreviewResult> done) {
                             const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       std::chrono::steady_clock::now() - started)
                                                       .count();
                             if (done->stage == pixalto::PreviewResult::Stage::Before) {
                                 beforeMillis = now;
                                 return;
                             }
                             if (done->stage == pixalto::PreviewResult::Stage::After) {
                                 afterMillis = now;
                                 return;
                             }
                             result = std::move(done);
                             loop.quit();
                         });
        worker.request({plan, source, pixalto::startFileSequence()});
        loop.exec();
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        if (!result || !result->outcome.converted) {
            std::fprintf(stderr, "not converted: %s\n", result ? result->outcome.reason.c_str() : "no result");
            return 1;
        }
        std::printf("%s %s: %lld ms (%dx%d, %zu bytes)", i == 0 ? "first " : "repeat", argv[2],
                    static_cast<long long>(millis), result->after.width(), result->after.height(),
                    result->encodedBytes);
        if (beforeMillis >= 0) std::printf(", the before shown after %lld ms", beforeMillis);
        if (afterMillis >= 0) std::printf(", the after (size still measured) after %lld ms", afterMillis);
        std::printf("\n");
    }
    return 0;
}
