#include "gui/preview/picture_buffers.h"

#include <cstdlib>

namespace pixalto {

namespace {

// A block lent to a picture, and where it goes back.
struct Loan {
    std::shared_ptr<PictureBuffers> owner;
    void* data;
    size_t size;
};

}  // namespace

PictureBuffers::~PictureBuffers() {
    for (const Block& block : kept_) std::free(block.data);
}

QImage PictureBuffers::image(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0) return {};
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t size = stride * static_cast<size_t>(height);
    Block block{nullptr, 0};
    {
        // A kept block serves when it is large enough and not much larger.
        const std::lock_guard<std::mutex> guard(lock_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->size >= size && it->size - size <= size / 4) {
                block = *it;
                kept_.erase(it);
                break;
            }
        }
    }
    if (!block.data) block = {std::malloc(size), size};
    if (!block.data) return {};
    auto* loan = new Loan{shared_from_this(), block.data, block.size};
    QImage image(static_cast<uchar*>(block.data), width, height, static_cast<qsizetype>(stride), format, released,
                 loan);
    if (image.isNull()) released(loan);
    return image;
}

size_t PictureBuffers::kept() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return kept_.size();
}

void PictureBuffers::giveBack(Block block) {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (kept_.size() < kKept) {
            kept_.push_back(block);
            return;
        }
    }
    std::free(block.data);
}

// The last copy of a picture went (on whichever thread): its block comes
// back, or is freed with the keeper once that is gone too.
void PictureBuffers::released(void* lent) {
    std::unique_ptr<Loan> loan(static_cast<Loan*>(lent));
    loan->owner->giveBack({loan->data, loan->size});
}

}  // namespace pixalto
