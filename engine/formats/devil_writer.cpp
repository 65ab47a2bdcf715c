#include "engine/formats/devil_writer.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <memory>
#include <mutex>
#include <new>

#include "platform/interrupts.h"

namespace pixalto {

std::mutex& devilLock() {
    static std::mutex lock;
    return lock;
}

void initDevIL() {
    static std::once_flag once;
    std::call_once(once, [] {
        ilInit();
        iluInit();
    });
}

namespace {

// DevIL writes through these while it saves: "opening" the file by name
// hands it the file that is already open, so every byte goes to a file
// whose write errors are seen (and DevIL never creates a file of its own).
std::FILE* devilTarget = nullptr;

ILHANDLE ILAPIENTRY devilOpen(ILconst_string) { return devilTarget; }
void ILAPIENTRY devilClose(ILHANDLE) {}
ILint ILAPIENTRY devilPutc(ILubyte c, ILHANDLE h) { return std::fputc(c, static_cast<std::FILE*>(h)); }
ILint ILAPIENTRY devilSeek(ILHANDLE h, ILint offset, ILint origin) {
    return std::fseek(static_cast<std::FILE*>(h), offset, origin);
}
ILint ILAPIENTRY devilTell(ILHANDLE h) { return static_cast<ILint>(std::ftell(static_cast<std::FILE*>(h))); }
ILint ILAPIENTRY devilWrite(const void* buffer, ILuint size, ILuint count, ILHANDLE h) {
    if (interrupted()) return 0;
    return static_cast<ILint>(std::fwrite(buffer, size, count, static_cast<std::FILE*>(h)));
}

}  // namespace

bool writeWithDevIL(Bitmap bitmap, bool buildMipmaps, const WriteJob& job) {
    const unsigned bpp = bitmap.bpp();
    if (!bitmap || FreeImage_GetImageType(bitmap.get()) != FIT_BITMAP || (bpp != 24 && bpp != 32)) return false;
    const unsigned bytesPerPixel = bpp / 8;
    const ILenum pixelFormat = bpp == 32 ? IL_BGRA : IL_BGR;
    const unsigned width = bitmap.width();
    const unsigned height = bitmap.height();
    const size_t pitch = static_cast<size_t>(width) * bytesPerPixel;
    std::unique_ptr<BYTE[]> bits(new (std::nothrow) BYTE[pitch * height]);
    if (!bits) return false;
    // Rows bottom-up, blue first.
    FreeImage_ConvertToRawBits(bits.get(), bitmap.get(), static_cast<int>(pitch), bpp, FI_RGBA_RED_MASK,
                               FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    bitmap.reset();

    initDevIL();
    std::lock_guard<std::mutex> guard(devilLock());
    ilEnable(IL_FILE_OVERWRITE);
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    const ILint depth = ilGetInteger(IL_IMAGE_DEPTH);
    bool ok = ilTexImage(width, height, depth > 0 ? depth : 1, static_cast<ILubyte>(bytesPerPixel), pixelFormat,
                         IL_UNSIGNED_BYTE, bits.get()) == IL_TRUE;
    bits.reset();  // DevIL holds its own copy now
    if (ok && buildMipmaps) ok = iluBuildMipmaps() == IL_TRUE;
    if (ok) {
        ok = job.intoFile([&](std::FILE* file) {
            devilTarget = file;
            ilSetWrite(devilOpen, devilClose, devilPutc, devilSeek, devilTell, devilWrite);
            const bool saved = ilSave(static_cast<ILenum>(job.formatId), job.path.c_str()) == IL_TRUE;
            ilResetWrite();
            devilTarget = nullptr;
            return saved;
        });
    }
    ilDeleteImages(1, &image);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return ok;
}

Bitmap readWithDevIL(const void* bytes, size_t size, int type) {
    initDevIL();
    const std::lock_guard<std::mutex> guard(devilLock());
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    Bitmap bitmap;
    if (ilLoadL(static_cast<ILenum>(type), bytes, static_cast<ILuint>(size)) == IL_TRUE) {
        const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
        const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
        bitmap.reset(width > 0 && height > 0 ? FreeImage_Allocate(width, height, 32) : nullptr);
        // FreeImage's rows are bottom-up.
        if (bitmap && (ilGetInteger(IL_IMAGE_ORIGIN) != IL_ORIGIN_LOWER_LEFT ? iluFlipImage() : IL_TRUE) != IL_TRUE)
            bitmap.reset();
        if (bitmap && FreeImage_GetPitch(bitmap.get()) != static_cast<unsigned>(width) * 4) bitmap.reset();
        if (bitmap && ilCopyPixels(0, 0, 0, static_cast<ILuint>(width), static_cast<ILuint>(height), 1, IL_BGRA,
                                   IL_UNSIGNED_BYTE, FreeImage_GetBits(bitmap.get())) == 0)
            bitmap.reset();
    }
    ilDeleteImages(1, &image);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return bitmap;
}

bool devilWriter(Bitmap bitmap, const WriteJob& job) {
    return writeWithDevIL(std::move(bitmap), false, job);
}

}  // namespace pixalto
