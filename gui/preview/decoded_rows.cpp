#include "gui/preview/decoded_rows.h"

namespace pixalto {

void DecodedRows::finished(FIBITMAP* picture, uint32_t rows) {
    std::unique_lock<std::mutex> guard(lock_);
    if (picture) {
        picture_ = picture;
        rows_ = rows;
        changed_.notify_all();
        return;
    }
    gone_ = true;
    changed_.notify_all();
    changed_.wait(guard, [this] { return !reading_; });
}

void DecodedRows::end() {
    const std::lock_guard<std::mutex> guard(lock_);
    ended_ = true;
    changed_.notify_all();
}

QImage DecodedRows::follow(PictureBuffers& buffers) {
    QImage image;
    uint32_t done = 0;
    FIBITMAP* picture = nullptr;
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return gone_ || ended_ || rows_ > done; });
        if (gone_ || rows_ <= done) break;
        picture = picture_;
        const uint32_t ready = rows_;
        const int width = static_cast<int>(FreeImage_GetWidth(picture));
        const int height = static_cast<int>(FreeImage_GetHeight(picture));
        if (FreeImage_GetBPP(picture) != 24 || FreeImage_GetImageType(picture) != FIT_BITMAP) break;
        reading_ = true;
        guard.unlock();
        // The rows as imageOfPicture converts them (FreeImage's own line
        // conversion, opaque), top row first.
        if (image.isNull()) image = buffers.image(width, height, QImage::Format_RGB32);
        if (!image.isNull()) {
            uchar* first = image.bits();
            const auto stride = static_cast<size_t>(image.bytesPerLine());
            for (uint32_t y = done; y < ready; ++y)
                FreeImage_ConvertLine24To32(first + y * stride,
                                            FreeImage_GetScanLine(picture, height - 1 - static_cast<int>(y)), width);
        }
        guard.lock();
        reading_ = false;
        changed_.notify_all();
        if (image.isNull()) break;
        done = ready;
    }
    // Whatever stopped the following, the caller reads the source once the
    // load is over.
    changed_.wait(guard, [this] { return ended_; });
    const bool whole = !gone_ && picture && !image.isNull() && done == FreeImage_GetHeight(picture);
    followed_ = whole ? picture : nullptr;
    return whole ? image : QImage();
}

}  // namespace pixalto
