// Build-time generator of the man page and the user manual: copies a template
// and replaces its marker lines with the reference built from the program's
// own option tables, so the documents cannot drift from the program.
//
//   pixalto-reference roff|html TEMPLATE OUTPUT PICTURE_FOLDER PROGRAM_FOLDER
//
// "@VERSION@" anywhere becomes the version text, "@PROGRAM_FOLDER@" the
// installed program folder, "@FORMAT_COUNT@" and "@FORMAT_NAMES@" the number
// and the names of the output formats; in HTML, "@PICTURE:name@"
// becomes a data address holding PICTURE_FOLDER/name, so the manual stays one file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "core/version.h"
#include "tools/reference/reference.h"

namespace {

using pixalto::reference::Format;

std::string base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[at + k]) : 0u);
        for (size_t k = 0; k < 4; ++k) out += k <= count ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

bool readFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

std::string mimeTypeOf(const std::string& name) {
    if (name.ends_with(".png")) return "image/png";
    if (name.ends_with(".svg")) return "image/svg+xml";
    return "image/jpeg";
}

void replaceAll(std::string& line, const std::string& marker, const std::string& value) {
    for (size_t at = 0; (at = line.find(marker, at)) != std::string::npos; at += value.size())
        line.replace(at, marker.size(), value);
}

// Replaces the version, the program folder and the picture markers of one line.
bool fillLine(std::string& line, const std::string& pictureFolder, const std::string& programFolder) {
    replaceAll(line, "@VERSION@", pixalto::kProductVersion);
    replaceAll(line, "@PROGRAM_FOLDER@", programFolder);
    replaceAll(line, "@FORMAT_COUNT@", pixalto::reference::formatCountText());
    replaceAll(line, "@FORMAT_NAMES@", pixalto::reference::formatNamesText());
    static const std::string kPicture = "@PICTURE:";
    for (size_t at; (at = line.find(kPicture)) != std::string::npos;) {
        const size_t end = line.find('@', at + kPicture.size());
        if (end == std::string::npos) break;
        const std::string name = line.substr(at + kPicture.size(), end - at - kPicture.size());
        std::string bytes;
        if (!readFile(pictureFolder + "/" + name, bytes)) {
            std::cerr << "pixalto-reference: cannot read the picture " << pictureFolder << "/" << name << "\n";
            return false;
        }
        line.replace(at, end + 1 - at, "data:" + mimeTypeOf(name) + ";base64," + base64(bytes));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 || (std::string(argv[1]) != "roff" && std::string(argv[1]) != "html")) {
        std::cerr << "usage: pixalto-reference roff|html TEMPLATE OUTPUT PICTURE_FOLDER PROGRAM_FOLDER\n";
        return 2;
    }
    const Format format = std::string(argv[1]) == "roff" ? Format::Roff : Format::Html;
    const std::string pictureFolder = argv[4];
    const std::string programFolder = argv[5];

    const std::vector<std::string> problems = pixalto::reference::tableMismatches();
    for (const std::string& problem : problems) std::cerr << "pixalto-reference: " << problem << "\n";
    if (!problems.empty()) return 1;

    std::ifstream in(argv[2]);
    if (!in) {
        std::cerr << "pixalto-reference: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::string generated;
        if (line.starts_with('@') && line.ends_with('@') && pixalto::reference::markerText(line, format, generated)) {
            out += generated;
            continue;
        }
        if (!fillLine(line, pictureFolder, programFolder)) return 1;
        out += line + "\n";
    }
    const std::string temporary = std::string(argv[3]) + ".part";
    std::ofstream file(temporary, std::ios::binary);
    file << out;
    file.close();
    if (!file || std::rename(temporary.c_str(), argv[3]) != 0) {
        std::cerr << "pixalto-reference: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
