#include "gui/preview/preview_worker.h"

#include <memory>
#include <new>
#include <utility>

#include "engine/run/preview_conversion.h"
#include "engine/run/source_pages.h"
#include "gui/preview/decoded_rows.h"

namespace pixalto {

namespace {

QImage reducedCopy(const QImage& image) {
    const int edge = PreviewWorker::kReducedEdge;
    if (image.width() <= edge && image.height() <= edge) return image;
    return image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage imageOfPicture(const Bitmap& picture, PictureBuffers* buffers) {
    if (!picture) return {};
    // A picture of another type is made displayable first.
    Bitmap other;
    if (FreeImage_GetImageType(picture.get()) != FIT_BITMAP) {
        other = displayablePicture(Bitmap::borrowed(picture.get()));
        if (!other) return {};
    }
    const Bitmap& bitmap = other ? other : picture;
    // Each row is converted straight into the image (BGRA bytes are QImage's
    // 32-bit words on a little-endian machine), top row first: no whole
    // 32-bit copy of a large picture on the way, and the picture itself is
    // only read. Only a picture with alpha needs the alpha format, which Qt
    // converts once more to scale it.
    const QImage::Format format = bitmap.bpp() == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const int width = static_cast<int>(bitmap.width()), height = static_cast<int>(bitmap.height());
    QImage image = buffers ? buffers->image(width, height, format) : QImage(width, height, format);
    if (image.isNull()) return {};
    FreeImage_ConvertToRawBits(image.bits(), bitmap.get(), static_cast<int>(image.bytesPerLine()), 32,
                               FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    return image;
}

PreviewWorker::PreviewWorker(QObject* parent) : QObject(parent) {
    thread_ = std::thread([this] { run(); });
}

PreviewWorker::~PreviewWorker() {
    if (beforeMade_.valid()) beforeMade_.wait();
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
        prepareSpare();
    }
}

// The copy that the next conversion of the source changes is made while
// nothing is asked, not when the settings have changed. Requests that come
// one after the other (the selection moving from file to file) do not wait
// for a copy they do not need: it is made once none has come for a moment.
// A change of settings that comes meanwhile waits for it, which it would
// have made itself.
void PreviewWorker::prepareSpare() {
    if (!source_ || !source_->picture || spare_.picture) return;
    {
        std::unique_lock<std::mutex> guard(lock_);
        if (wake_.wait_for(guard, kSpareDelay, [this] { return stopping_ || waiting_.has_value(); })) return;
    }
    try {
        spare_ = copyOfSource(*source_);
    } catch (const std::bad_alloc&) {
        spare_ = {};  // the conversion makes its own, or says there is no memory
    }
}

void PreviewWorker::deliver(std::shared_ptr<const PreviewResult> result) {
    // Queued to the main thread; the object outlives this thread.
    QMetaObject::invokeMethod(this, [this, result] { emit finished(result); }, Qt::QueuedConnection);
}

// Reads the new file's source once; its "before" is made on a thread beside
// the reading (from the rows as they are decoded) and the conversion (both
// only read the picture), and sent ahead once ready.
void PreviewWorker::readSource(const SourceFile& file, uint64_t number) {
    source_.reset();
    spare_ = {};
    before_ = beforeReduced_ = QImage();
    sourcePath_ = file.path;
    sourcePage_ = file.page;
    const auto rows = std::make_shared<DecodedRows>();
    rows->askCopy();  // the first conversion's copy, made beside the decoding
    beforeMade_ = std::async(std::launch::async, [this, number, rows] {
        QImage followed = rows->follow(*buffers_);
        // The load is over: the source is there (or none, if it failed).
        const Bitmap* picture = source_ ? &source_->picture : nullptr;
        if (picture && *picture && rows->followed() == picture->get())
            before_ = std::move(followed);
        else
            before_ = picture ? imageOfPicture(*picture, buffers_.get()) : QImage();
        beforeReduced_ = reducedCopy(before_);
        auto ahead = std::make_shared<PreviewResult>();
        ahead->number = number;
        ahead->stage = PreviewResult::Stage::Before;
        ahead->before = before_;
        ahead->beforeReduced = beforeReduced_;
        deliver(std::move(ahead));
    });
    // The load ends for the follower however it ends.
    std::unique_ptr<DecodedRows, void (*)(DecodedRows*)> ends(rows.get(), [](DecodedRows* r) { r->end(); });
    source_ = std::make_shared<const LoadedSource>(
        loadSource(file, [&rows](FIBITMAP* picture, uint32_t count) { rows->finished(picture, count); }));
    ends.reset();
    spare_ = LoadedSource{rows->copied(source_->picture), source_->fault, source_->header};
}

std::shared_ptr<PreviewResult> PreviewWorker::convert(const PreviewRequest& request, uint64_t number) {
    auto result = std::make_shared<PreviewResult>();
    result->number = number;
    if (request.file.path != sourcePath_ || request.file.page != sourcePage_) readSource(request.file, number);
    const auto takeBefore = [this, &result] {
        if (beforeMade_.valid()) beforeMade_.get();
        result->before = before_;
        result->beforeReduced = beforeReduced_;
    };
    if (!request.plan) {
        takeBefore();
        return result;
    }
    // A lossless output is shown as soon as its picture is finished; its
    // size follows when it is encoded. Of the bytes only their number is
    // kept.
    MemoryConversionUse use;
    use.keepBytes = false;
    use.source = source_.get();
    use.copied = &spare_;
    use.showLossless = [&](const Bitmap& finished, const ConvertOutcome& sofar) {
        result->after = imageOfPicture(finished, buffers_.get());
        result->afterReduced = reducedCopy(result->after);
        takeBefore();
        auto early = std::make_shared<PreviewResult>(*result);  // the pictures are shared, not copied
        early->stage = PreviewResult::Stage::After;
        early->outcome = sofar;
        deliver(std::move(early));
    };
    // A JPEG is read back into the "after" itself, beside its encoding.
    QImage readBack;
    use.displayRows = [this, &readBack](unsigned width, unsigned height) {
        readBack = buffers_->image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
        return readBack.isNull() ? DisplayRows{}
                                 : DisplayRows{readBack.bits(), static_cast<size_t>(readBack.bytesPerLine())};
    };
    MemoryConversion memory = convertIntoMemory(*request.plan, request.file, request.sequence, use);
    takeBefore();
    result->outcome = std::move(memory.outcome);
    result->encodedBytes = memory.encodedSize;
    memory.encoded = {};
    if (!memory.displayed && !memory.decoded) return result;
    result->after = memory.displayed ? std::move(readBack) : imageOfPicture(memory.decoded, buffers_.get());
    memory.decoded.reset();
    result->afterReduced = reducedCopy(result->after);
    return result;
}

}  // namespace pixalto
