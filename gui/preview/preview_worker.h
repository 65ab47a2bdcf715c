#pragma once
// The preview's conversions, one at a time on a thread of their own. A new
// request replaces one still waiting; each result is handed to the main
// thread. The source picture read for the last file is kept, so a change of
// settings converts again without showing the "before" anew.
#include <QImage>
#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/run/pipeline.h"
#include "engine/run/run_plan.h"

namespace pixalto {

struct PreviewRequest {
    std::shared_ptr<const RunPlan> plan;
    SourceFile file;
    FileSequence sequence;
};

// What a preview shows. A picture has its full size and a reduced copy
// (at most kReducedEdge pixels each way) for showing it fitted.
struct PreviewResult {
    uint64_t number = 0;  // of the request
    // False for the "before" alone, sent ahead while a newly read file converts.
    bool complete = true;
    QImage before;
    QImage beforeReduced;
    QImage after;          // the output's bytes read again
    QImage afterReduced;
    ConvertOutcome outcome;  // outputPath, the finished size, the reason when not converted
    size_t encodedBytes = 0;
};

// The picture (of any FreeImage type and depth) as a 32-bit QImage.
QImage imageOfPicture(Bitmap bitmap);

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
    // "before" of a file read anew, incomplete).
    void finished(std::shared_ptr<const PreviewResult> result);

private:
    void run();
    std::shared_ptr<PreviewResult> convert(const PreviewRequest& request, uint64_t number);
    void deliver(std::shared_ptr<const PreviewResult> result);

    std::mutex lock_;
    std::condition_variable wake_;
    std::optional<PreviewRequest> waiting_;
    uint64_t lastNumber_ = 0;
    bool stopping_ = false;
    // The worker thread's own: the source last read and its pictures.
    std::string beforePath_;
    int32_t beforePage_ = -1;
    QImage before_;
    QImage beforeReduced_;
    std::thread thread_;
};

}  // namespace pixalto
