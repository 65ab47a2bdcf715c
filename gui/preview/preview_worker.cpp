#include "gui/preview/preview_worker.h"

#include <cstring>
#include <utility>

#include "engine/run/preview_conversion.h"
#include "engine/run/source_pages.h"

namespace pixalto {

namespace {

QImage reducedCopy(const QImage& image) {
    const int edge = PreviewWorker::kReducedEdge;
    if (image.width() <= edge && image.height() <= edge) return image;
    return image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage imageOfBitmap(const Bitmap& bitmap) {
    if (!bitmap || bitmap.bpp() != 32) return {};
    const int width = static_cast<int>(bitmap.width());
    const int height = static_cast<int>(bitmap.height());
    // FreeImage's BGRA rows are QImage's ARGB32 words on a little-endian machine.
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), FreeImage_GetScanLine(bitmap.get(), height - 1 - y), rowBytes);
    return image;
}

PreviewWorker::PreviewWorker(QObject* parent) : QObject(parent) {
    thread_ = std::thread([this] { run(); });
}

PreviewWorker::~PreviewWorker() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        waiting_.reset();
    }
    wake_.notify_one();
    thread_.join();
}

uint64_t PreviewWorker::request(PreviewRequest request) {
    uint64_t number = 0;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        waiting_ = std::move(request);
        number = ++lastNumber_;
    }
    wake_.notify_one();
    return number;
}

void PreviewWorker::run() {
    for (;;) {
        PreviewRequest request;
        uint64_t number = 0;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || waiting_.has_value(); });
            if (stopping_) return;
            request = std::move(*waiting_);
            waiting_.reset();
            number = lastNumber_;
        }
        deliver(convert(request, number));
    }
}

void PreviewWorker::deliver(std::shared_ptr<const PreviewResult> result) {
    // Queued to the main thread; the object outlives this thread.
    QMetaObject::invokeMethod(this, [this, result] { emit finished(result); }, Qt::QueuedConnection);
}

std::shared_ptr<PreviewResult> PreviewWorker::convert(const PreviewRequest& request, uint64_t number) {
    auto result = std::make_shared<PreviewResult>();
    result->number = number;
    if (request.file.path != beforePath_ || request.file.page != beforePage_) {
        PcxFault fault = PcxFault::None;
        before_ = imageOfBitmap(displayablePicture(loadSourcePicture(request.file, &fault)));
        beforeReduced_ = reducedCopy(before_);
        beforePath_ = request.file.path;
        beforePage_ = request.file.page;
        auto ahead = std::make_shared<PreviewResult>();
        ahead->number = number;
        ahead->complete = false;
        ahead->before = before_;
        ahead->beforeReduced = beforeReduced_;
        deliver(std::move(ahead));
    }
    result->before = before_;
    result->beforeReduced = beforeReduced_;
    if (!request.plan) return result;
    MemoryConversion memory = convertIntoMemory(*request.plan, request.file, request.sequence);
    result->outcome = std::move(memory.outcome);
    result->encodedBytes = memory.encoded.size();
    memory.encoded = {};
    result->after = imageOfBitmap(displayablePicture(std::move(memory.decoded)));
    result->afterReduced = reducedCopy(result->after);
    return result;
}

}  // namespace pixalto
