#pragma once
// X11 pixmaps written by our own code. FreeImage's XPM writer builds every
// colour name in one static buffer shared by all its calls: two pictures
// saved at the same time on different threads overwrite each other's names,
// so a file's pixels name colours its table gives to others, and the bytes
// change from run to run. Its names also use '/' and '*', and a row holding
// "/*" or "*/" is taken for a comment by readers that strip C comments.
//
// The file lists each colour once, in the order of first use from the top
// left, named by a fixed number of characters per pixel: the fewest that
// give every colour a name of its own (1 up to 89 colours, 2 up to 7,921,
// 3 up to 704,969 and 4 beyond, which covers every 24-bit colour). Names are
// printable ASCII without space, '"', '\', '/', '*' and '?', so a row is
// never a comment, an escape or a C trigraph.
#include <cstdint>
#include <cstdio>
#include <string>

#include <FreeImage.h>

namespace pixalto {

// Characters per pixel for a picture of the number of colours.
int xpmCharsPerPixel(uint64_t colours);

// The name of colour number n (0-based) in a file of the given characters
// per pixel.
std::string xpmColourName(uint64_t n, int charsPerPixel);

// Writes the picture: palette pictures of up to 8 bits by the colours of
// their palette that the pixels use, others by their own RGB colours (an
// alpha channel is left out). False when the picture has no pixels or the
// file cannot be written.
bool writeXpm(FIBITMAP* dib, std::FILE* file);

}  // namespace pixalto
