#include "engine/formats/library_messages.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>

namespace pixalto {

namespace {

thread_local LibraryMessages* listening = nullptr;

void DLL_CALLCONV fromFreeImage(FREE_IMAGE_FORMAT format, const char* message) {
    const char* name = format == FIF_UNKNOWN ? nullptr : FreeImage_GetFormatFromFIF(format);
    passLibraryMessage(std::string("FreeImage") + (name ? std::string(" ") + name : std::string()) + ": " +
                       (message ? message : ""));
}

void fromTiff(thandle_t, const char* module, const char* format, va_list args) {
    if (!listening) return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    passLibraryMessage(std::string("libtiff: ") +
                       (module && *module ? std::string(module) + ": " : std::string()) + text);
}

}  // namespace

void passLibraryMessage(std::string message) {
    if (listening) listening->add(std::move(message));
}

void routeLibraryMessages() {
    FreeImage_SetOutputMessage(fromFreeImage);
    // The plain handlers print on stderr; the extended ones are called as well.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandlerExt(fromTiff);
    TIFFSetErrorHandlerExt(fromTiff);
}

LibraryMessages::LibraryMessages() : outer_(listening) {
    listening = this;
}

LibraryMessages::~LibraryMessages() {
    listening = outer_;
}

void LibraryMessages::add(std::string message) {
    if (count_++ == 0) first_ = std::move(message);
}

std::string LibraryMessages::summary() const {
    if (count_ <= 1) return first_;
    const size_t more = count_ - 1;
    return first_ + "; " + std::to_string(more) + (more == 1 ? " more message" : " more messages");
}

}  // namespace pixalto
