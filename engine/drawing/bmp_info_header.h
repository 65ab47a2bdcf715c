#pragma once
// FreeImage reads BMP files whose info header is the 40-byte one, but refuses
// the longer headers of version 4 (108 bytes) and 5 (124 bytes) that many
// programs write. Their first 40 bytes are that header and the rest only adds
// colour-space details, so the same file with the plain header reads the same.
#include <string>

namespace pixalto {

// The BMP file with its version 4 or 5 info header cut to the 40-byte one
// (and the three colour masks that follow it when the pixels are bit fields),
// offsets and sizes mended; "" when the bytes are no such BMP file.
std::string withPlainBmpInfoHeader(const std::string& bytes);

}  // namespace pixalto
