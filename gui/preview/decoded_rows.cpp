#include "gui/preview/decoded_rows.h"

#include <cstring>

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
        if (copyAsked_ && !copy_ && done == 0)
            copy_.reset(FreeImage_Allocate(width, height, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
        if (!image.isNull()) {
            uchar* first = image.bits();
            const auto stride = static_cast<size_t>(image.bytesPerLine());
            const unsigned pitch = FreeImage_GetPitch(picture);
            for (uint32_t y = done; y < ready; ++y) {
                const BYTE* row = FreeImage_GetScanLine(picture, height - 1 - static_cast<int>(y));
                FreeImage_ConvertLine24To32(first + y * stride, const_cast<BYTE*>(row), width);
                if (copy_) std::memcpy(FreeImage_GetScanLine(copy_.get(), height - 1 - static_cast<int>(y)), row, pitch);
            }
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
    if (!whole) copy_.reset();
    copyDone_ = true;
    changed_.notify_all();
    return whole ? image : QImage();
}

Bitmap DecodedRows::copied(const Bitmap& loaded) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return copyDone_; });
    if (!copy_ || !loaded || followed_ != loaded.get()) return Bitmap();
    // The header as the loaded picture has it (its resolution, set once
    // its rows were decoded), as FreeImage_Clone copies it.
    std::memcpy(FreeImage_GetInfoHeader(copy_.get()), FreeImage_GetInfoHeader(loaded.get()), sizeof(BITMAPINFOHEADER));
    FreeImage_CloneMetadata(copy_.get(), loaded.get());
    return std::move(copy_);
}

}  // namespace pixalto
