#pragma once
// JPEG XR files read back with jxrlib's own decoder. Kept apart from
// FreeImage's header, whose Windows-style type names change the layout of
// jxrlib's structures.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/jxr/jxr_encoder.h"

namespace pixalto {

// A decoded JPEG XR picture in the pixel layout its file declares.
struct JxrPicture {
    unsigned width = 0;
    unsigned height = 0;
    JxrPixels layout = JxrPixels::Bgr24;
    size_t stride = 0;            // bytes from one row to the next
    std::vector<uint8_t> pixels;  // rows top first
};

// How far a float channel read back from JPEG XR may lie from the value
// written: one step of the float coding at the encoder's settings. From 1/8
// up a channel keeps kJxrFloatMantissaBits bits of mantissa (a step of 2^-13
// of its value at most); below 1/8 the coding steps evenly by 2^-16. The
// coding rounds to the nearest step, so a channel farther off than one step
// was changed, not rounded.
double jxrFloatTolerance(float written);

// Decodes the file at path; false when jxrlib cannot read it or its pixel
// layout is none that the JPEG XR writer uses.
bool decodeJpegXr(const std::string& path, JxrPicture& picture);

}  // namespace pixalto
