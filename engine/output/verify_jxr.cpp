#include "engine/output/verify_jxr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

// jxrlib's header defines min and max as macros.
#include <JXRGlue.h>
#undef min
#undef max

namespace pixalto {

namespace {

struct Layout {
    const PKPixelFormatGUID* format;
    JxrPixels pixels;
    size_t bytesPerPixel;
};

// The layouts the writer encodes (engine/formats/jxr.cpp), by the pixel
// format GUID a file declares.
const std::array<Layout, 5> kLayouts = {{
    {&GUID_PKPixelFormat8bppGray, JxrPixels::Grey8, 1},
    {&GUID_PKPixelFormat24bppBGR, JxrPixels::Bgr24, 3},
    {&GUID_PKPixelFormat32bppBGRA, JxrPixels::Bgra32, 4},
    {&GUID_PKPixelFormat48bppRGB, JxrPixels::Rgb48, 6},
    {&GUID_PKPixelFormat96bppRGBFloat, JxrPixels::RgbFloat96, 12},
}};

const Layout* layoutOf(const PKPixelFormatGUID& format) {
    for (const Layout& layout : kLayouts)
        if (IsEqualGUID(format, *layout.format)) return &layout;
    return nullptr;
}

}  // namespace

double jxrFloatTolerance(float written) {
    return std::ldexp(std::max(std::fabs(static_cast<double>(written)), 0.125), -kJxrFloatMantissaBits);
}

bool decodeJpegXr(const std::string& path, JxrPicture& picture) {
    PKImageDecode* decoder = nullptr;
    if (PKCodecFactory_CreateDecoderFromFile(path.c_str(), &decoder) < 0 || !decoder) return false;
    PKPixelFormatGUID format;
    I32 width = 0;
    I32 height = 0;
    const Layout* layout = nullptr;
    bool ok = decoder->GetPixelFormat(decoder, &format) >= 0 && decoder->GetSize(decoder, &width, &height) >= 0 &&
              width > 0 && height > 0 && (layout = layoutOf(format)) != nullptr;
    // The alpha plane is decoded only when asked for (2: colour and alpha).
    if (ok && decoder->WMP.bHasAlpha) decoder->WMP.wmiSCP.uAlphaMode = 2;
    if (ok) {
        picture.width = static_cast<unsigned>(width);
        picture.height = static_cast<unsigned>(height);
        picture.layout = layout->pixels;
        picture.stride = picture.width * layout->bytesPerPixel;
        // jxrlib decodes 16 rows (a macroblock row) at a time; the buffer
        // has room for the last one whole.
        const size_t rows = (picture.height + 15) / 16 * 16;
        try {
            picture.pixels.assign(picture.stride * rows, 0);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        const PKRect all = {0, 0, width, height};
        ok = ok && decoder->Copy(decoder, &all, picture.pixels.data(), static_cast<U32>(picture.stride)) >= 0;
    }
    decoder->Release(&decoder);
    return ok;
}

}  // namespace pixalto
