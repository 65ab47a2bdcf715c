#pragma once
// Which font families count as installed: fontconfig's answer for a
// requested family, without loading any drawing library.
#include <string>

namespace pixalto {

// The installed family that fontconfig gives for the requested one, when it
// is that family itself or a substitute configured for it (Liberation Sans
// for Arial); empty when the request only falls through to the default face.
// Answers are remembered; safe from any thread.
std::string resolveFontFamily(const std::string& family);

}  // namespace pixalto
