#pragma once
// Two-colour files that hold black and white only (PBM, WBMP): the picture's
// darker colour becomes black and the lighter white, with the index each file
// gives black, so what the writer stores is the picture handed to it.
#include <FreeImage.h>

namespace pixalto {

// For a 1-bit picture: flips the bits when the darker colour is not at
// blackIndex (0 or 1), then sets the palette to black and white.
void holdBlackAndWhite(FIBITMAP* dib, unsigned blackIndex);

}  // namespace pixalto
