// The output formats, one line each, in the order of the format lists.
#include "engine/formats/output_format.h"

#define PIXALTO_OUTPUT_FORMATS(FORMAT) \
    FORMAT(bmp)                        \
    FORMAT(dds)                        \
    FORMAT(exr)                        \
    FORMAT(gif)                        \
    FORMAT(hdr)                        \
    FORMAT(ico)                        \
    FORMAT(j2k)                        \
    FORMAT(jng)                        \
    FORMAT(jp2)                        \
    FORMAT(jpg)                        \
    FORMAT(jxr)                        \
    FORMAT(pbm)                        \
    FORMAT(pcx)                        \
    FORMAT(pfm)                        \
    FORMAT(pgm)                        \
    FORMAT(png)                        \
    FORMAT(ppm)                        \
    FORMAT(psd)                        \
    FORMAT(tga)                        \
    FORMAT(tiff)                       \
    FORMAT(wbmp)                       \
    FORMAT(webp)                       \
    FORMAT(xpm)

namespace pixalto {

// Each format's file defines its <extension>Format().
#define PIXALTO_DECLARE_FORMAT(name) const OutputFormatDescriptor& name##Format();
PIXALTO_OUTPUT_FORMATS(PIXALTO_DECLARE_FORMAT)
#undef PIXALTO_DECLARE_FORMAT

const std::vector<const OutputFormatDescriptor*>& outputFormats() {
#define PIXALTO_LIST_FORMAT(name) &name##Format(),
    static const std::vector<const OutputFormatDescriptor*> list = {PIXALTO_OUTPUT_FORMATS(PIXALTO_LIST_FORMAT)};
#undef PIXALTO_LIST_FORMAT
    return list;
}

}  // namespace pixalto
