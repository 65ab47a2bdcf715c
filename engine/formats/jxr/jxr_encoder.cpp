#include "engine/formats/jxr/jxr_encoder.h"

#include <cstring>

// jxrlib's header defines min and max as macros.
#include <JXRGlue.h>
#undef min
#undef max

namespace pixalto {

namespace {

// jxrlib's stream over a file it opens by name writes past the C library's
// stream it is given; this one writes through it, as every other writer
// does, and leaves closing the file to its owner.
ERR closeStream(WMPStream** stream) {
    delete *stream;
    *stream = nullptr;
    return WMP_errSuccess;
}
Bool atEnd(WMPStream* stream) { return std::feof(stream->state.file.pFile) != 0; }
ERR readStream(WMPStream* stream, void* data, size_t size) {
    return std::fread(data, 1, size, stream->state.file.pFile) == size ? WMP_errSuccess : WMP_errFileIO;
}
ERR writeStream(WMPStream* stream, const void* data, size_t size) {
    return size == 0 || std::fwrite(data, 1, size, stream->state.file.pFile) == size ? WMP_errSuccess : WMP_errFileIO;
}
ERR setPosition(WMPStream* stream, size_t at) {
    return fseeko(stream->state.file.pFile, static_cast<off_t>(at), SEEK_SET) == 0 ? WMP_errSuccess : WMP_errFileIO;
}
ERR getPosition(WMPStream* stream, size_t* at) {
    const off_t here = ftello(stream->state.file.pFile);
    if (here < 0) return WMP_errFileIO;
    *at = static_cast<size_t>(here);
    return WMP_errSuccess;
}

WMPStream* streamOver(std::FILE* file) {
    auto* stream = new WMPStream{};
    stream->state.file.pFile = file;
    stream->fMem = FALSE;
    stream->Close = closeStream;
    stream->EOS = atEnd;
    stream->Read = readStream;
    stream->Write = writeStream;
    stream->SetPos = setPosition;
    stream->GetPos = getPosition;
    return stream;
}

}  // namespace

bool encodeJpegXr(std::FILE* file, const uint8_t* pixels, unsigned width, unsigned height, size_t stride,
                  JxrPixels layout) {
    const PKPixelFormatGUID* format = &GUID_PKPixelFormat24bppBGR;
    if (layout == JxrPixels::Grey8) format = &GUID_PKPixelFormat8bppGray;
    if (layout == JxrPixels::Bgra32) format = &GUID_PKPixelFormat32bppBGRA;
    if (layout == JxrPixels::Rgb48) format = &GUID_PKPixelFormat48bppRGB;
    if (layout == JxrPixels::RgbFloat96) format = &GUID_PKPixelFormat96bppRGBFloat;

    PKCodecFactory* codecs = nullptr;
    PKImageEncode* encoder = nullptr;
    WMPStream* stream = streamOver(file);
    bool ok = PKCreateCodecFactory(&codecs, WMP_SDK_VERSION) >= 0 &&
              codecs->CreateCodec(&IID_PKImageWmpEncode, reinterpret_cast<void**>(&encoder)) >= 0;
    if (ok) {
        CWMIStrCodecParam params;
        std::memset(&params, 0, sizeof params);
        params.bVerbose = FALSE;
        params.cfColorFormat = layout == JxrPixels::Grey8 ? Y_ONLY : YUV_444;
        params.bdBitDepth = BD_LONG;
        params.bfBitstreamFormat = FREQUENCY;
        params.bProgressiveMode = TRUE;
        params.olOverlap = OL_ONE;
        params.sbSubband = SB_ALL;
        params.uAlphaMode = layout == JxrPixels::Bgra32 ? 2 : 0;
        params.uiDefaultQPIndex = 1;  // lossless
        params.uiDefaultQPIndexAlpha = 1;
        // Float layouts only; the exponent bias stays jxrlib's own (0).
        params.nLenMantissaOrShift = layout == JxrPixels::RgbFloat96 ? kJxrFloatMantissaBits : 0;
        ok = encoder->Initialize(encoder, stream, &params, sizeof params) >= 0;
        if (ok) stream = nullptr;  // the encoder closes it when released
        ok = ok && encoder->SetPixelFormat(encoder, *format) >= 0 &&
             encoder->SetSize(encoder, static_cast<I32>(width), static_cast<I32>(height)) >= 0 &&
             encoder->SetResolution(encoder, 96.0f, 96.0f) >= 0 &&
             encoder->WritePixels(encoder, height, const_cast<U8*>(pixels), static_cast<U32>(stride)) >= 0;
    }
    if (encoder) encoder->Release(&encoder);  // finishes the file and lets go of the stream
    if (stream) stream->Close(&stream);
    if (codecs) codecs->Release(&codecs);
    return ok;
}

}  // namespace pixalto
