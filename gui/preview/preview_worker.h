#pragma once
// The preview's conversions, one at a time on a thread of their own. A new
// request replaces one still waiting; each result is handed to the main
// thread. The source picture read for the selected file is kept, so a change
// of settings converts it again without reading the file or showing the
// "before" anew.
#include <QImage>
#include <QObject>
#include <chrono>
#include <condition_variable>
#include <future>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/run/pipeline.h"
#include "engine/run/run_plan.h"
#include "gui/preview/picture_buffers.h"

namespace pixalto {

struct PreviewRequest {
    std::shared_ptr<const RunPlan> plan;
    SourceFile file;
    FileSequence sequence;
};

// What a preview shows. A picture has its full size and a reduced copy
// (at most kReducedEdge pixels each way) for showing it fitted.
struct PreviewResult {
    // Sent ahead of the complete result: the "before" of a newly read file,
    // and the "after" of a lossless output while its size is measured.
    enum class Stage { Before, After, Complete };
    uint64_t number = 0;  // of the request
    Stage stage = Stage::Complete;
    QImage before;
    QImage beforeReduced;
    // The output's bytes read again; of a lossless output, the finished
    // picture handed to its writer (the same pixels).
    QImage after;
    QImage afterReduced;
    // outputPath and the finished size (from the After stage on), the
    // reason when not converted
    ConvertOutcome outcome;
    size_t encodedBytes = 0;  // known at the Complete stage
};

// The picture (of any FreeImage type and depth) as a 32-bit QImage, in a
// block of the buffers when given.
QImage imageOfPicture(const Bitmap& bitmap, PictureBuffers* buffers = nullptr);

class PreviewWorker : public QObject {
    Q_OBJECT
public:
    static constexpr int kReducedEdge = 2048;

    explicit PreviewWorker(QObject* parent = nullptr);
    // Waits for the conversion under way.
    ~PreviewWorker() override;

    // Queues the request (replacing one not yet started); returns its number.
    uint64_t request(PreviewRequest request);

signals:
    // On the main thread, for each request converted (and ahead of that the
    // stages Before and After where they come early).
    void finished(std::shared_ptr<const PreviewResult> result);

private:
    void run();
    std::shared_ptr<PreviewResult> convert(const PreviewRequest& request, uint64_t number);
    void readSource(const SourceFile& file, uint64_t number);
    void prepareSpare();
    void deliver(std::shared_ptr<const PreviewResult> result);

    std::mutex lock_;
    std::condition_variable wake_;
    std::optional<PreviewRequest> waiting_;
    uint64_t lastNumber_ = 0;
    bool stopping_ = false;
    // The worker thread's own (and the making of a new "before" beside the
    // conversion, which it waits for): the source last read and its
    // pictures, dropped when another file is asked for.
    std::string sourcePath_;
    int32_t sourcePage_ = -1;
    std::shared_ptr<const LoadedSource> source_;
    // A copy of it made while nothing was asked, for the next conversion,
    // once nothing has been asked for this long.
    LoadedSource spare_;
    static constexpr std::chrono::milliseconds kSpareDelay{200};
    QImage before_;
    QImage beforeReduced_;
    std::future<void> beforeMade_;  // the "before" under way beside a conversion
    // The memory of the large pictures made, used again (both threads).
    const std::shared_ptr<PictureBuffers> buffers_ = std::make_shared<PictureBuffers>();
    std::thread thread_;
};

}  // namespace pixalto
