#include "core/format_catalogue.h"

namespace pixalto {

const std::vector<InputKind>& inputKinds() {
    static const std::vector<InputKind> table = [] {
        struct Family {
            const char* group;
            const char* description;
            std::vector<const char*> members;
        };
        const Family families[] = {
            {"bmp", "Windows or OS/2 Bitmap", {"bmp", "rle", "dib"}},
            {"dds", "DirectDraw Surface File", {"dds"}},
            {"emf", "Enhanced Metafile Format", {"emf", "emz"}},
            {"gif", "GIF File", {"gif"}},
            {"hdr", "High Dynamic Range File", {"hdr", "hdri"}},
            {"ico", "Windows Icon", {"ico"}},
            {"jpg", "JPEG File", {"jpg", "jpeg", "jpe", "jif"}},
            {"pcd", "Kodak PhotoCD File", {"pcd", "pcd1", "pcds", "ppcd"}},
            {"pcx", "ZSoft Paintbrush File", {"pcx"}},
            {"pic", "Macintosh PICT", {"pic", "pict", "pct"}},
            {"png", "Portable Network Graphics", {"png"}},
            {"psd", "Adobe Photoshop File", {"psd"}},
            {"tga", "Truevision Targa", {"tga", "targa"}},
            {"tiff", "Tagged Image File Format", {"tiff", "tif"}},
            {"wmf", "Windows Metafile Format", {"wmf", "wmz"}},
            {"raw", "Camera RAW Image", {"raw", "raw1", "raw2"}},
        };
        std::vector<InputKind> kinds;
        for (const Family& f : families)
            for (const char* m : f.members) kinds.push_back({m, f.group, f.description});
        // Members with a description of their own.
        auto insertAfter = [&kinds](const char* after, InputKind kind) {
            for (auto it = kinds.begin(); it != kinds.end(); ++it)
                if (std::string_view(it->extension) == after) {
                    kinds.insert(it + 1, kind);
                    return;
                }
        };
        insertAfter("wmz", {"apm", "wmf", "Aldus Placeable Metafile"});
        // Fax archives: several PCX pages in one file.
        insertAfter("pcx", {"dcx", "pcx", "Multi-page PCX File"});
        const std::pair<std::vector<const char*>, const char*> cameras[] = {
            {{"3fr"}, "Hasselblad Camera RAW Image"},
            {{"arw", "sr2", "srf"}, "Sony Camera RAW Image"},
            {{"bay"}, "Casio Camera RAW Image"},
            {{"bmq"}, "NuCore RAW Image"},
            {{"cap", "iiq", "eip"}, "Phase One Camera RAW Image"},
            {{"cine"}, "Phantom RAW Image"},
            {{"cr2", "crw"}, "Canon Camera RAW Image"},
            {{"cs1"}, "Capture Shop RAW Image"},
            {{"dc2", "dcr", "drf", "dsc", "k25", "kc2", "kdc", "dcs"}, "Kodak Camera RAW Image"},
            {{"dng"}, "Adobe Digital Negative Image"},
            {{"erf"}, "Epson Camera RAW Image"},
            {{"fff"}, "Imacon Camera RAW Image"},
            {{"ia", "sti"}, "Sinar RAW Image"},
            {{"mdc", "mrw"}, "Minolta Camera RAW Image"},
            {{"mef", "mos"}, "Mamiya Camera RAW Image"},
            {{"nef", "nrw"}, "Nikon Camera RAW Image"},
            {{"orf"}, "Olympus Camera RAW Image"},
            {{"pef", "ptx"}, "Pentax Camera RAW Image"},
            {{"pxn"}, "Logitech Camera RAW Image"},
            {{"qtk"}, "Apple Quicktake Camera RAW Image"},
            {{"raf"}, "Fuji Camera RAW Image"},
            {{"rdc"}, "Digital Foto Maker RAW Image"},
            {{"rw2"}, "Panasonic Camera RAW Image"},
            {{"rwz"}, "Rawzor Camera RAW Image"},
            {{"x3f"}, "Sigma Camera RAW Image"},
            {{"ari"}, "ARRI RAW Image"},
            {{"r3d"}, "RED RAW Image"},
            {{"rwl"}, "Leica Camera RAW Image"},
        };
        for (const auto& [members, description] : cameras)
            for (const char* m : members) kinds.push_back({m, "raw", description});
        return kinds;
    }();
    return table;
}

const std::vector<std::string>& inputExtensions() {
    static const std::vector<std::string> list = {"pcx"};
    return list;
}

const InputKind* findInputKind(std::string_view extension) {
    for (const InputKind& k : inputKinds())
        if (extension == k.extension) return &k;
    return nullptr;
}

std::vector<std::string> acceptedInputExtensions() {
    std::vector<std::string> out;
    for (const std::string& enabled : inputExtensions())
        for (const InputKind& k : inputKinds())
            if (enabled == k.group) out.emplace_back(k.extension);
    return out;
}

}  // namespace pixalto
