// The preview's pictures lend their memory to the next ones once their last
// copy is gone, and only then; a block is kept for pictures of about its
// size; no more blocks are kept than the limit; pictures outlive the keeper.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/preview/picture_buffers.h"

namespace pixalto::test {
namespace {

TEST(PictureBuffersTest, MemoryComesBackWhenTheLastCopyGoes) {
    const auto buffers = std::make_shared<PictureBuffers>();
    QImage first = buffers->image(300, 200, QImage::Format_RGB32);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.bytesPerLine(), 1200);
    first.fill(Qt::red);
    const uchar* memory = first.constBits();
    QImage copy = first;
    first = QImage();
    EXPECT_EQ(buffers->kept(), 0u) << "taken back while a copy shows it";
    EXPECT_EQ(copy.pixel(299, 199), qRgb(255, 0, 0));
    copy = QImage();
    EXPECT_EQ(buffers->kept(), 1u);

    QImage second = buffers->image(300, 200, QImage::Format_ARGB32);
    EXPECT_EQ(second.constBits(), memory);
    EXPECT_EQ(buffers->kept(), 0u);
    // Written through its own rows, in place (not copied away first).
    second.bits()[0] = 7;
    EXPECT_EQ(second.constBits(), memory);
}

TEST(PictureBuffersTest, AKeptBlockServesPicturesOfAboutItsSize) {
    struct SizeCase {
        int width, height;
        bool fromKept;
    };
    const SizeCase cases[] = {
        {400, 300, true},   // the same
        {400, 260, true},   // a little smaller
        {300, 400, true},   // turned
        {200, 300, false},  // half: the block would be mostly idle
        {401, 300, false},  // larger
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto buffers = std::make_shared<PictureBuffers>();
        const uchar* memory = nullptr;
        {
            const QImage kept = buffers->image(400, 300, QImage::Format_RGB32);
            memory = kept.constBits();
        }
        ASSERT_EQ(buffers->kept(), 1u);
        const QImage next = buffers->image(c.width, c.height, QImage::Format_RGB32);
        ASSERT_FALSE(next.isNull());
        EXPECT_EQ(next.size(), QSize(c.width, c.height));
        EXPECT_EQ(next.constBits() == memory, c.fromKept);
        EXPECT_EQ(buffers->kept(), c.fromKept ? 0u : 1u);
    }
}

TEST(PictureBuffersTest, KeepsNoMoreThanItsLimitAndOutlivesNoPicture) {
    auto buffers = std::make_shared<PictureBuffers>();
    std::vector<QImage> pictures;
    for (int i = 0; i < 3; ++i) pictures.push_back(buffers->image(64, 64, QImage::Format_RGB32));
    pictures.clear();
    EXPECT_EQ(buffers->kept(), PictureBuffers::kKept);
    EXPECT_TRUE(buffers->image(0, 10, QImage::Format_RGB32).isNull());

    // A picture that outlives the keeper stays whole; its memory goes with it.
    QImage last = buffers->image(50, 40, QImage::Format_RGB32);
    buffers.reset();
    last.fill(Qt::blue);
    EXPECT_EQ(last.pixel(49, 39), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace pixalto::test
