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

// Decodes the file at path; false when jxrlib cannot read it or its pixel
// layout is none that the JPEG XR writer uses.
bool decodeJpegXr(const std::string& path, JxrPicture& picture);

}  // namespace pixalto
