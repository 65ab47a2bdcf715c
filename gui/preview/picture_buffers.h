#pragma once
// Memory for the preview's large pictures, used again once the window has
// let go of a picture. A new block of a picture the size of a photograph
// costs the kernel a fault on each of its pages, which takes longer than
// filling the picture; the window holds the pictures of one result while
// the next is made, so one block kept serves each next result.
#include <QImage>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace pixalto {

class PictureBuffers : public std::enable_shared_from_this<PictureBuffers> {
public:
    // Blocks kept at most; the others go back to the system.
    static constexpr size_t kKept = 1;

    ~PictureBuffers();

    // A picture of the size in a 32-bit format (not initialised) in a kept
    // block large enough, else in a new one; its block comes back when its
    // last copy goes. Null when there is no memory for it.
    QImage image(int width, int height, QImage::Format format);

    // Blocks kept now (for the tests).
    size_t kept() const;

private:
    struct Block {
        void* data;
        size_t size;
    };
    void giveBack(Block block);
    static void released(void* loan);

    mutable std::mutex lock_;
    std::vector<Block> kept_;
};

}  // namespace pixalto
