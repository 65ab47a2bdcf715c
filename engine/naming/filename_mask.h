#pragma once
// Output names from the filename mask, the watermark text, temporary names.
//
// Placeholders, processed in this order: %filename% %filename[u]%
// %filename[l]% %filename[t]% %ext% %ext[u]% %ext[t]% %yyyy% %mm% %dd% %hh%
// %ii% %ss% %bpp% %width% %height% %frame% %rnd% %n% %page%, matched in any
// letter case. A replacement is never searched again, so a file name that
// holds a placeholder's text keeps it literally.
//
// Pages: %page% is the number of the page (from 1) of an input with several
// pages, empty otherwise. A mask without it gives the pages of such an input
// distinct names all the same: "-p" and the page's number go before the
// name's extension ("fax-p2.png"). A one-page input gets the plain name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pixalto {

// What the placeholders of one file are filled from.
struct FileNaming {
    std::string inputPath;
    std::string outputExtension;
    int32_t bitDepth = 0;  // %bpp%
    int32_t width = 0;     // of the finished picture
    int32_t height = 0;
    int32_t frame = 0;
    int32_t randomNumber = 1;  // %rnd%
    int32_t fileCounter = 1;   // %n%
    int32_t page = 0;          // from 0, of pageCount
    int32_t pageCount = 0;     // pages of a DCX input; 0 for a PCX input
};

// The filename mask expanded for the file (the default mask when it is empty),
// with the page's mark when the mask names no page (above).
std::string expandFilenameMask(const std::string& mask, const FileNaming& file);
// The watermark text expanded the same way.
std::string expandWatermarkText(const std::string& text, const FileNaming& file);
// A plain-ASCII temporary file name without extension.
std::string makeTempName();

// The same with the moment of conversion given as a local date value (seconds
// since 1970-01-01 00:00:00 local time); the forms above read the clock once.
std::string expandFilenameMask(const std::string& mask, const FileNaming& file, int64_t localNow);
std::string expandWatermarkText(const std::string& text, const FileNaming& file, int64_t localNow);
std::string makeTempName(int64_t localNow);

// The placeholders' texts ("%filename%" ...), lower case, in processing order.
std::vector<std::string_view> filenamePlaceholders();

// True when the text names a value that depends on the files converted before
// ("%n%", "%rnd%" or "%bpp%", any letter case): such a mask, or watermark
// text, needs the files converted one after the other in list order.
bool maskDependsOnFileOrder(const std::string& mask);

}  // namespace pixalto
