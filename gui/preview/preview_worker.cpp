#include "gui/preview/preview_worker.h"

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

QImage imageOfPicture(Bitmap bitmap) {
    if (bitmap && FreeImage_GetImageType(bitmap.get()) != FIT_BITMAP) bitmap = displayablePicture(std::move(bitmap));
    if (!bitmap) return {};
    // Each row is converted straight into the image (BGRA bytes are QImage's
    // 32-bit words on a little-endian machine), top row first: no whole
    // 32-bit copy of a large picture on the way. Only a picture with alpha
    // needs the alpha format, which Qt converts once more to scale it.
    const QImage::Format format = bitmap.bpp() == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage image(static_cast<int>(bitmap.width()), static_cast<int>(bitmap.height()), format);
    if (image.isNull()) return {};
    FreeImage_ConvertToRawBits(image.bits(), bitmap.get(), static_cast<int>(image.bytesPerLine()), 32,
                               FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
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
        before_ = imageOfPicture(loadSourcePicture(request.file, &fault));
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
    result->after = imageOfPicture(std::move(memory.decoded));
    result->afterReduced = reducedCopy(result->after);
    return result;
}

}  // namespace pixalto
