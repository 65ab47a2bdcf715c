#pragma once
// Picture steps of the pipeline. Each takes the working bitmap and returns the
// bitmap to continue with (empty when the step failed); a step that is
// switched off returns its input unchanged.
#include <string_view>
#include <vector>

#include "core/conversion_settings.h"
#include "engine/bitmap.h"

namespace pixalto {

Bitmap rotateImage(Bitmap bitmap, const ConversionSettings& settings);
Bitmap resizeImage(Bitmap bitmap, const ConversionSettings& settings);
Bitmap flipImage(Bitmap bitmap, const ConversionSettings& settings);
Bitmap correctColors(Bitmap bitmap, const ConversionSettings& settings);
Bitmap convertToGreyscale(Bitmap bitmap, const ConversionSettings& settings);
Bitmap applyThreshold(Bitmap bitmap, const ConversionSettings& settings);
Bitmap applyDither(Bitmap bitmap, const ConversionSettings& settings);

// How an output format stores some depths.
struct DepthRules {
    // 8-bit pictures hold grey levels only: the writer keeps no palette at
    // 8 bits, or would store the palette indices as grey levels.
    bool greyOnlyAtEightBits = false;
    // 16-bit pictures are 5-5-5 rather than 5-6-5.
    bool rgb555AtSixteenBits = false;
};

// Converts to the target depth (1, 4, 8, 16, 24, 32, 48, 96); any other depth
// gives an empty bitmap. The rules pick greyscale or colour quantising for
// 8 bits and the 16-bit layout.
Bitmap convertBitDepth(Bitmap bitmap, int targetDepth, DepthRules rules = {});

// The depth of automatic mode among the allowed depths (ascending): the
// first that holds the loaded depth, or, when that depth would turn the
// colour picture grey, the colour depth (as for 24 bits).
int automaticBitDepth(FIBITMAP* dib, const std::vector<int>& allowedDepths, DepthRules rules, int sourceDepth);

// The first allowed depth at least the source depth, or the largest; 0 when
// there are none.
int firstDepthHolding(const std::vector<int>& allowedDepths, int sourceDepth);

}  // namespace pixalto
