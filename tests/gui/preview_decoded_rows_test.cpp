// The rows of a picture followed while it is decoded: the image made of them
// and the copy made beside them are the loaded picture's, header and all,
// whatever the number of blocks of rows; a picture dropped on the way or
// with a colour table leaves neither.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <memory>
#include <string>

#include "engine/pcx/pcx_loader.h"
#include "gui/preview/decoded_rows.h"
#include "gui/preview/preview_worker.h"
#include "tests/engine/pcx_samples.h"

namespace pixalto::test {
namespace {

TEST(DecodedRowsTest, TheImageAndTheCopyAreTheLoadedPictures) {
    struct RowsCase {
        const char* what;
        uint8_t planes;
        unsigned height;
        bool cut;
        bool made;  // the image and the copy
    };
    const RowsCase cases[] = {
        {"24 bits, several blocks", 3, 150, false, true},
        {"24 bits, one block", 3, 9, false, true},
        {"24 bits, cut short", 3, 150, true, false},
        {"8 bits with a colour table", 1, 80, false, false},
    };
    const auto buffers = std::make_shared<PictureBuffers>();
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.what);
        PcxPicture picture = patternPicture(71, c.height, 8, c.planes);
        picture.dotsPerInchX = 300;  // a resolution of its own, in the header
        picture.dotsPerInchY = 150;
        std::string file = encodePcx(picture);
        if (c.cut) file.resize(file.size() * 2 / 3);

        DecodedRows rows;
        rows.askCopy();
        auto follower = std::async(std::launch::async, [&] { return rows.follow(*buffers); });
        const Bitmap loaded =
            loadPcxFromMemory(file, nullptr, [&](FIBITMAP* p, uint32_t count) { rows.finished(p, count); });
        rows.end();
        const QImage image = follower.get();
        const Bitmap copy = rows.copied(loaded);
        ASSERT_EQ(static_cast<bool>(loaded), !c.cut);
        EXPECT_EQ(!image.isNull(), c.made);
        EXPECT_EQ(static_cast<bool>(copy), c.made);
        if (!c.made) continue;

        EXPECT_TRUE(image == imageOfPicture(loaded)) << "the image is not the picture's";
        const Bitmap clone = loaded.then(FreeImage_Clone);
        EXPECT_EQ(std::memcmp(FreeImage_GetInfoHeader(copy.get()), FreeImage_GetInfoHeader(clone.get()),
                              sizeof(BITMAPINFOHEADER)),
                  0)
            << "the header is not the picture's";
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(copy.get()), FreeImage_GetDotsPerMeterX(loaded.get()));
        ASSERT_EQ(FreeImage_GetPitch(copy.get()), FreeImage_GetPitch(clone.get()));
        EXPECT_EQ(std::memcmp(FreeImage_GetBits(copy.get()), FreeImage_GetBits(clone.get()),
                              size_t{FreeImage_GetPitch(clone.get())} * c.height),
                  0)
            << "the rows are not the picture's";
    }
}

}  // namespace
}  // namespace pixalto::test
