#include "tools/reference/option_texts.h"

namespace pixalto::reference {

namespace {

constexpr OptionText kMain[] = {
    {"--INPUT", "FILE",
     "The input: one PCX file, a list file (.txt or .lst, one path per line) or a folder, which is scanned "
     "with its subfolders. A relative folder is taken relative to the program folder."},
    {"--OUTPUT", "PATH",
     "The output folder. Without it the outputs go beside their inputs. A relative folder is taken relative "
     "to the program folder."},
    {"--CONVERSION", "STR",
     "The output format, written as its extension in lower case (png, jpg, tiff, ...). The default is bmp."},
    {"--PROFILE", "FILE",
     "Applies a profile file at this point of the command line: options before it are overridden by the "
     "profile, options after it override the profile. May be given more than once."},
    {"--DEBUG", "", "Prints, for every input, the kind of file found from its first bytes."},
    {"--QUIET", "", "Prints no banner and no status lines; error lines are still printed."},
    {"--PAUSE", "", "Waits for a key before the program ends."},
};

constexpr OptionText kInput[] = {
    {"--DDS-LOAD-AS", "WORD", "How DDS pictures are loaded."},
    {"--GIF-FRAME-LOADING", "WORD", "Which frames of a GIF animation are loaded."},
    {"--ICO-FRAME-LOADING", "WORD", "Which pictures of an icon file are loaded."},
    {"--TIFF-FRAME-LOADING", "WORD", "Which pages of a TIFF file are loaded."},
    {"--PSD-COLOR-MODE", "WORD", "The colour model of PSD pictures."},
    {"--RAW-LOAD-AS", "WORD", "How raw camera pictures are loaded."},
    {"--RAW-HEADER-SIZE", "NUM", "Bytes to skip at the start of a headerless raw file."},
    {"--RAW-WIDTH", "NUM", "Width of a headerless raw picture, in pixels."},
    {"--RAW-HEIGHT", "NUM", "Height of a headerless raw picture, in pixels."},
    {"--RAW-TONE-MAPPING", "WORD", "Tone mapping of high-dynamic-range raw pictures."},
};

constexpr OptionText kDepths[] = {
    {"--BMP-BPP", "NUM", "Bits per pixel of BMP outputs."},
    {"--DDS-BPP", "NUM", "Bits per pixel of DDS outputs."},
    {"--EXR-BPP", "NUM", "Bits per pixel of EXR outputs."},
    {"--GIF-BPP", "NUM", "Bits per pixel of GIF outputs."},
    {"--HDR-BPP", "NUM", "Bits per pixel of HDR outputs."},
    {"--ICO-BPP", "NUM", "Bits per pixel of ICO outputs."},
    {"--J2K-BPP", "NUM", "Bits per pixel of J2K (JPEG-2000 code stream) outputs."},
    {"--JNG-BPP", "NUM", "Bits per pixel of JNG outputs."},
    {"--JP2-BPP", "NUM", "Bits per pixel of JP2 (JPEG-2000) outputs."},
    {"--JPG-BPP", "NUM", "Bits per pixel of JPEG outputs."},
    {"--JXR-BPP", "NUM", "Bits per pixel of JPEG XR outputs."},
    {"--PBM-BPP", "NUM", "Bits per pixel of PBM outputs."},
    {"--PCX-BPP", "NUM", "Bits per pixel of PCX outputs."},
    {"--PFM-BPP", "NUM", "Bits per pixel of PFM outputs."},
    {"--PGM-BPP", "NUM", "Bits per pixel of PGM outputs."},
    {"--PNG-BPP", "NUM", "Bits per pixel of PNG outputs."},
    {"--PPM-BPP", "NUM", "Bits per pixel of PPM outputs."},
    {"--PSD-BPP", "NUM", "Bits per pixel of PSD outputs."},
    {"--TGA-BPP", "NUM", "Bits per pixel of TGA outputs."},
    {"--TIFF-BPP", "NUM", "Bits per pixel of TIFF outputs."},
    {"--WBMP-BPP", "NUM", "Bits per pixel of WBMP outputs."},
    {"--WEBP-BPP", "NUM", "Bits per pixel of WebP outputs."},
    {"--XPM-BPP", "NUM", "Bits per pixel of XPM outputs."},
};

constexpr OptionText kFormats[] = {
    {"--BMP-COMPRESSION", "WORD", "Compression of BMP outputs."},
    {"--BMP-COLOR-TABLE", "WORD", "How the colour table of a paletted BMP output is chosen."},
    {"--EXR-COMPRESSION", "WORD", "Compression of EXR outputs."},
    {"--JPG-QUALITY", "NUM", "JPEG quality, 1 (smallest file) to 100 (best picture)."},
    {"--JPG-CHROMA", "WORD", "Chroma subsampling of JPEG outputs."},
    {"--JPG-SAVE-AS", "WORD", "The kind of JPEG file written."},
    {"--PNG-COMPRESSION", "WORD", "zlib compression level of PNG outputs."},
    {"--PNG-INTERLACED", "", "Writes interlaced (Adam7) PNG files."},
    {"--TGA-COMPRESSION", "WORD", "Compression of TGA outputs."},
    {"--TIFF-COMPRESSION", "WORD", "Compression of TIFF outputs."},
    {"--TIFF-COLOR-MODE", "WORD", "Colour model of TIFF outputs."},
    {"--WEBP-QUALITY", "NUM", "WebP quality, 1 to 100."},
};

constexpr OptionText kTransforms[] = {
    {"--ROTATION-TYPE", "WORD", "simple turns by multiples of 90 degrees; advanced turns by any angle."},
    {"--ROTATION", "NUM", "Turns every picture by this many degrees, counter-clockwise. Switches rotation on."},
    {"--ROTATION-BACK-COLOR", "RRGGBB", "Colour of the corners that an advanced rotation uncovers."},
    {"--WIDTH", "NUM", "Output width. Switches resizing on; resizing then needs a height as well."},
    {"--WIDTH-UNIT", "WORD", "Whether the width is in pixels or a percentage of the input's width."},
    {"--HEIGHT", "NUM", "Output height. Switches resizing on; resizing then needs a width as well."},
    {"--HEIGHT-UNIT", "WORD", "Whether the height is in pixels or a percentage of the input's height."},
    {"--KEEP-ASPECT-RATIO", "", "Keeps the picture's proportions: it is fitted inside width and height."},
    {"--RESIZE-TYPE", "WORD", "Resizes all pictures, or only those larger than width and height."},
    {"--RESIZE-ALGORITHM", "WORD", "The filter used for resizing."},
    {"--FLIP-HORIZONTAL", "", "Mirrors every picture left to right."},
    {"--FLIP-VERTICAL", "", "Mirrors every picture top to bottom."},
    {"--BRIGHTNESS", "NUM", "Brightness change, -100 to 100. Switches colour correction on."},
    {"--CONTRAST", "NUM", "Contrast change, -100 to 100. Switches colour correction on."},
    {"--GAMMA", "NUM", "Gamma, 0.01 to 9.99 (1.0 changes nothing). Switches colour correction on."},
    {"--INVERT", "", "Inverts the colours. Switches colour correction on."},
    {"--GREYSCALE", "", "Turns every picture to shades of grey."},
    {"--THRESHOLD", "NUM", "Turns every picture to black and white at this level, 0 to 255."},
    {"--DITHER", "WORD", "Dithers every picture to black and white with this algorithm."},
};

constexpr OptionText kFrame[] = {
    {"--FR-SOLID-LEFT", "NUM", "Width of the frame's left side in pixels. Switches the frame on."},
    {"--FR-SOLID-RIGHT", "NUM", "Width of the frame's right side in pixels. Switches the frame on."},
    {"--FR-SOLID-TOP", "NUM", "Height of the frame's top side in pixels. Switches the frame on."},
    {"--FR-SOLID-BOTTOM", "NUM", "Height of the frame's bottom side in pixels. Switches the frame on."},
    {"--FR-SOLID-LEFT-COLOR", "RRGGBB", "Colour of the left side."},
    {"--FR-SOLID-RIGHT-COLOR", "RRGGBB", "Colour of the right side."},
    {"--FR-SOLID-TOP-COLOR", "RRGGBB", "Colour of the top side."},
    {"--FR-SOLID-BOTTOM-COLOR", "RRGGBB", "Colour of the bottom side."},
    {"--FR-SOLID-OPACITY", "NUM", "Opacity of the frame, 0 (clear) to 255 (solid)."},
};

constexpr OptionText kWatermark[] = {
    {"--WM-TEXT", "TEXT",
     "Stamps this text on every picture; it may hold the name-mask placeholders. Chooses the text watermark."},
    {"--WM-FONT", "NAME", "Font family of the text, found through fontconfig."},
    {"--WM-FONT-SIZE", "NUM", "Font size in points."},
    {"--WM-FONT-LEADING", "NUM", "Extra space between the lines of the text, in pixels."},
    {"--WM-FONT-COLOR", "RRGGBB", "Colour of the text."},
    {"--WM-FONT-STYLE", "WORD", "Style of the font."},
    {"--WM-FONT-EFFECT", "WORD", "Line drawn with the text."},
    {"--WM-TEXT-ANTIALIASING", "", "Draws the text with smooth edges."},
    {"--WM-TEXT-ALIGNMENT", "WORD", "Alignment of the lines of the text."},
    {"--WM-TEXT-PADDING", "NUM", "Space between the text and the edge of its background, in pixels."},
    {"--WM-TEXT-OPACITY", "NUM", "Opacity of the text, 0 to 255."},
    {"--WM-BACK-COLOR", "RRGGBB", "Colour of the box behind the text."},
    {"--WM-BACK-OPACITY", "NUM", "Opacity of the box behind the text, 0 to 255 (0: no box)."},
    {"--WM-TEXT-BOUNDARY", "WORD", "Whether the text is placed within the picture or within the frame."},
    {"--WM-TEXT-POSITION", "WORD", "Where the text is placed."},
    {"--WM-TEXT-X-OFFSET", "NUM", "Horizontal shift of the text from its position, in pixels."},
    {"--WM-TEXT-Y-OFFSET", "NUM", "Vertical shift of the text from its position, in pixels."},
    {"--WM-TEXT-ROTATION", "NUM", "Turns the text by this many degrees."},
    {"--WM-TEXT-SIZE", "WORD", "Size mode of the text watermark."},
    {"--WM-IMAGE", "FILE", "Stamps this PNG or JPEG picture on every picture. Chooses the picture watermark."},
    {"--WM-IMAGE-GREYSCALE", "", "Turns the watermark picture to shades of grey."},
    {"--WM-IMAGE-OPACITY", "NUM", "Opacity of the watermark picture, 0 to 255."},
    {"--WM-IMAGE-BOUNDARY", "WORD", "Whether the picture is placed within the picture or within the frame."},
    {"--WM-IMAGE-POSITION", "WORD", "Where the watermark picture is placed."},
    {"--WM-IMAGE-X-OFFSET", "NUM", "Horizontal shift of the watermark picture, in pixels."},
    {"--WM-IMAGE-Y-OFFSET", "NUM", "Vertical shift of the watermark picture, in pixels."},
    {"--WM-IMAGE-ROTATION", "NUM", "Turns the watermark picture by this many degrees."},
    {"--WM-IMAGE-SIZE", "WORD", "Size mode of the picture watermark."},
};

constexpr OptionText kAdvanced[] = {
    {"--FILENAME-MASK", "STR", "The output file name, built from the placeholders below."},
    {"--FILE-TIMESTAMP", "WORD",
     "The date given to each output file: the moment of conversion, the input's date, or the custom date."},
    {"--FILE-TIMESTAMP-CUSTOM", "NUM",
     "The custom date, in seconds since 1970-01-01 00:00:00 local time."},
    {"--NO-SUBFOLDERS", "", "Writes every output straight into the output folder, without the input's subfolders."},
};

constexpr OptionGroup kGroups[] = {
    {"Input options", "How pictures of other formats would be loaded; PCX files need none of them.", kInput},
    {"Bit depths",
     "One option per output format. 0 chooses the depth automatically: the first allowed depth that keeps "
     "the picture's colours.",
     kDepths},
    {"Output format options", "", kFormats},
    {"Transforms and adjustments", "Applied in this order: rotation, resize, flips, colour correction, "
     "greyscale, threshold, dither.", kTransforms},
    {"Frame", "A solid frame drawn over the edges of each picture.", kFrame},
    {"Watermark", "A text or a picture stamped on each picture; the option given last chooses which.",
     kWatermark},
    {"Output files", "", kAdvanced},
};

constexpr PlaceholderText kPlaceholders[] = {
    {"%filename%", "the input's file name without its extension"},
    {"%filename[u]%", "the same in upper case"},
    {"%filename[l]%", "the same in lower case"},
    {"%filename[t]%", "the same in title case"},
    {"%ext%", "the output extension, as given with -c"},
    {"%ext[u]%", "the output extension in upper case"},
    {"%ext[t]%", "the output extension in title case"},
    {"%yyyy%", "the year of the conversion, four digits"},
    {"%mm%", "the month, two digits"},
    {"%dd%", "the day of the month, two digits"},
    {"%hh%", "the hour, two digits"},
    {"%ii%", "the minute, two digits"},
    {"%ss%", "the second, two digits"},
    {"%bpp%", "the output's bits per pixel"},
    {"%width%", "the output's width in pixels"},
    {"%height%", "the output's height in pixels"},
    {"%frame%", "the number of the frame or page"},
    {"%rnd%", "a random number, five digits, new for every file"},
    {"%n%", "the number of the file in this run, five digits, from 00001"},
};

}  // namespace

std::span<const OptionText> mainOptionTexts() { return kMain; }
std::span<const OptionGroup> settingGroups() { return kGroups; }
std::span<const PlaceholderText> placeholderTexts() { return kPlaceholders; }

}  // namespace pixalto::reference
