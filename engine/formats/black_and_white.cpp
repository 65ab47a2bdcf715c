#include "engine/formats/black_and_white.h"

namespace pixalto {

void holdBlackAndWhite(FIBITMAP* dib, unsigned blackIndex) {
    if (FreeImage_GetBPP(dib) != 1 || blackIndex > 1) return;
    RGBQUAD* palette = FreeImage_GetPalette(dib);
    if (!palette) return;
    const auto level = [](const RGBQUAD& c) { return c.rgbRed + c.rgbGreen + c.rgbBlue; };
    const unsigned whiteIndex = 1 - blackIndex;
    if (level(palette[blackIndex]) > level(palette[whiteIndex])) {
        const unsigned bytes = FreeImage_GetLine(dib);
        for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y) {
            BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(y));
            for (unsigned x = 0; x < bytes; ++x) line[x] = static_cast<BYTE>(~line[x]);
        }
    }
    palette[blackIndex] = RGBQUAD{0, 0, 0, 0};
    palette[whiteIndex] = RGBQUAD{255, 255, 255, 0};
}

}  // namespace pixalto
