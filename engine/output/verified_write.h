#pragma once
// Writing an output that is read back before it is published.
#include "engine/formats/output_format.h"
#include "engine/output/verify_output.h"

namespace pixalto {

// Lends the picture to the format's writer, reads the finished temporary
// file back and compares it with the picture, and only then puts the file
// in place (or, while this thread defers its commits, hands it on). A file
// that fails verification is removed: an older output of its name stays as
// it was. The picture is released before the file is put in place.
bool writeVerified(Bitmap bitmap, const OutputFormatDescriptor& format, const WriteJob& job,
                   Verification& verification);

}  // namespace pixalto
