#pragma once
// The PRONOM identifiers of the Netpbm files PBM, PGM and PPM, which the
// writer stores in binary or in plain text as the settings say.
#include "engine/formats/output_format.h"

namespace pixalto {

// By the file's magic number, as the "Just Solve the File Format Problem"
// page on the Netpbm formats lists them: P1 (PBM, text) x-fmt/164, P4 (PBM,
// binary) fmt/409, P2 (PGM, text) fmt/407, P5 (PGM, binary) fmt/406, P3
// (PPM, text) x-fmt/178, P6 (PPM, binary) fmt/408.
inline const char* netpbmPronom(const WrittenBytes& bytes) {
    if (bytes.head.size() < 2 || bytes.head[0] != 'P') return "";
    switch (bytes.head[1]) {
    case '1': return "x-fmt/164";
    case '4': return "fmt/409";
    case '2': return "fmt/407";
    case '5': return "fmt/406";
    case '3': return "x-fmt/178";
    case '6': return "fmt/408";
    default: return "";
    }
}

}  // namespace pixalto
