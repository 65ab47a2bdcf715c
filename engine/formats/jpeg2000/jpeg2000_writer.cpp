#include "engine/formats/jpeg2000/jpeg2000_writer.h"

#include <openjpeg.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

namespace {

constexpr int kFreeImageLevels = 6;

OPJ_SIZE_T writeBytes(void* buffer, OPJ_SIZE_T bytes, void* file) {
    return std::fwrite(buffer, 1, bytes, static_cast<std::FILE*>(file));
}
OPJ_OFF_T skipBytes(OPJ_OFF_T bytes, void* file) {
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(bytes), SEEK_CUR) == 0 ? bytes : -1;
}
OPJ_BOOL seekTo(OPJ_OFF_T position, void* file) {
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(position), SEEK_SET) == 0;
}

struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

// Resolution levels a side of this many pixels holds: each level halves it.
int levelsFor(unsigned side) {
    int levels = 1;
    while (levels < kFreeImageLevels && (side >> levels) > 0) ++levels;
    return levels;
}

// The picture as OpenJPEG components, top row first.
std::unique_ptr<opj_image_t, ImageDeleter> makeImage(FIBITMAP* dib) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
    const unsigned bpp = FreeImage_GetBPP(dib);
    const bool wide = type == FIT_RGB16 || type == FIT_RGBA16;
    unsigned count = 0;
    if (type == FIT_BITMAP && bpp == 8 && FreeImage_GetColorType(dib) == FIC_MINISBLACK) count = 1;
    if (type == FIT_BITMAP && (bpp == 24 || bpp == 32)) count = bpp / 8;
    if (wide) count = type == FIT_RGB16 ? 3 : 4;
    if (count == 0) return nullptr;

    const unsigned width = FreeImage_GetWidth(dib), height = FreeImage_GetHeight(dib);
    opj_image_cmptparm_t params[4] = {};
    for (unsigned c = 0; c < count; ++c) {
        params[c].dx = params[c].dy = 1;
        params[c].w = width;
        params[c].h = height;
        params[c].prec = wide ? 16 : 8;
    }
    std::unique_ptr<opj_image_t, ImageDeleter> image(
        opj_image_create(count, params, count >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY));
    if (!image) return nullptr;
    image->x1 = width;
    image->y1 = height;
    if (count == 4) image->comps[3].alpha = 1;

    // Channel order of a FreeImage pixel: blue, green, red, alpha in 8-bit
    // bitmaps, red, green, blue, alpha in 16-bit ones.
    const unsigned eightBit[4] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(height - 1 - y));
        for (unsigned x = 0; x < width; ++x)
            for (unsigned c = 0; c < count; ++c) {
                OPJ_INT32 value;
                if (wide)
                    value = reinterpret_cast<const WORD*>(line)[x * count + c];
                else
                    value = count == 1 ? line[x] : line[x * count + eightBit[c]];
                image->comps[c].data[size_t{y} * width + x] = value;
            }
    }
    return image;
}

}  // namespace

bool freeImageWritesJpeg2000(FIBITMAP* dib) {
    const unsigned smallest = std::min(FreeImage_GetWidth(dib), FreeImage_GetHeight(dib));
    return smallest >= (1u << (kFreeImageLevels - 1));
}

bool writeJpeg2000(FIBITMAP* dib, bool codestream, std::FILE* file) {
    if (!dib) return false;
    const std::unique_ptr<opj_image_t, ImageDeleter> image = makeImage(dib);
    if (!image) return false;

    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    // Lossless: at FreeImage's ratio of 16:1 the headers alone would take the
    // budget of a picture this small, and its colours would be dropped.
    params.tcp_numlayers = 1;
    params.tcp_rates[0] = 0;
    params.cp_disto_alloc = 1;
    params.numresolution = levelsFor(std::min(FreeImage_GetWidth(dib), FreeImage_GetHeight(dib)));
    params.tcp_mct = image->numcomps >= 3 ? 1 : 0;

    const std::unique_ptr<opj_codec_t, CodecDeleter> codec(
        opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
    if (!codec || !opj_setup_encoder(codec.get(), &params, image.get())) return false;
    const std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream) return false;
    opj_stream_set_user_data(stream.get(), file, nullptr);
    opj_stream_set_write_function(stream.get(), writeBytes);
    opj_stream_set_skip_function(stream.get(), skipBytes);
    opj_stream_set_seek_function(stream.get(), seekTo);
    return opj_start_compress(codec.get(), image.get(), stream.get()) && opj_encode(codec.get(), stream.get()) &&
           opj_end_compress(codec.get(), stream.get());
}

bool writeJpeg2000Output(Bitmap bitmap, const WriteJob& job, bool codestream) {
    if (!bitmap) return false;
    if (!freeImageWritesJpeg2000(bitmap.get()))
        return job.intoFile([&](std::FILE* file) { return writeJpeg2000(bitmap.get(), codestream, file); });
    return freeImageWriter(std::move(bitmap), job);
}

}  // namespace pixalto
