#include "gui/pictures/picture_tables.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/ascii_case.h"
#include "core/general_settings.h"
#include "gui/pictures/picture_names.h"
#include "gui/pictures/theme_pack.h"
#include "platform/files.h"
#include "platform/paths.h"

// The built-in pictures live in a resource file of their own library.
static void initBuiltInPictureResources() { Q_INIT_RESOURCE(builtin_pictures); }

namespace pixalto {
namespace {

// A packed picture larger than this on either side is refused before it is
// decoded: no interface picture needs more.
constexpr int kMaxPackPictureSide = 1024;

std::string& themeFolderOverride() {
    static std::string folder;
    return folder;
}

QPixmap builtInPicture(const std::string& resourcePath) {
    QPixmap picture;
    picture.load(QString::fromStdString(resourcePath), "PNG");
    return picture;
}

bool hasPngSuffix(const std::string& value) {
    return findIgnoringAsciiCase(value, ".png") != std::string::npos;
}

// Decodes a packed PNG picture; a null image for anything else.
QImage decodePackPicture(const std::string& bytes) {
    static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.compare(0, 8, kPngSignature, 8) != 0) return {};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPackPictureSide || size.height() > kMaxPackPictureSide) return {};
    return reader.read();
}

template <size_t N>
std::vector<std::string> slotNames(const std::array<PictureName, N>& names) {
    std::vector<std::string> result;
    for (const PictureName& picture : names) result.emplace_back(picture.name);
    return result;
}

struct TableRequest {
    std::map<std::string, QPixmap>* table;
    std::vector<std::string> names;
    const char* section;
    std::string sizeText;
};

}  // namespace

PictureTables& pictureTables() {
    static PictureTables tables;
    return tables;
}

std::vector<std::pair<std::string, std::string>>& themePacks() {
    static std::vector<std::pair<std::string, std::string>> packs;
    return packs;
}

std::string themeFolder() {
    const std::string& chosen = themeFolderOverride();
    return chosen.empty() ? joinPath(programFolder(), "gfx/") : withTrailingSeparator(chosen);
}

void setThemeFolder(const std::string& folder) { themeFolderOverride() = folder; }

std::string themePackPath(const std::string& baseName) { return themeFolder() + baseName + ".zip"; }

void loadBuiltInPictures() {
    initBuiltInPictureResources();
    PictureTables& tables = pictureTables();
    for (const PictureName& picture : kWindowPictureNames) {
        tables.window[picture.name] = builtInPicture(std::string(":/pictures/window/") + picture.file + ".png");
    }
    for (const PictureName& icon : kIconNames) {
        const QPixmap picture = builtInPicture(std::string(":/pictures/icons/") + icon.file + ".png");
        tables.small[icon.name] = picture;
        tables.toolbar[icon.name] = picture;
    }
    tables.banner = builtInPicture(":/pictures/banner.png");
}

QIcon applicationIcon() {
    initBuiltInPictureResources();
    QIcon icon;
    for (const int size : kApplicationIconSizes) {
        icon.addFile(QStringLiteral(":/pictures/app/pixalto-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

void scanThemePacks() {
    auto& packs = themePacks();
    packs.clear();
    std::error_code error;
    std::vector<std::string> baseNames;
    for (std::filesystem::directory_iterator it(themeFolder(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".zip") != 0) continue;
        std::error_code kindError;
        if (!it->is_regular_file(kindError)) continue;
        baseNames.push_back(name.substr(0, name.size() - 4));
    }
    std::sort(baseNames.begin(), baseNames.end());
    for (const std::string& baseName : baseNames) packs.emplace_back(baseName, themeDisplayName(baseName));
}

std::string themeDisplayName(const std::string& baseName) {
    PackIndex index;
    if (!readPackIndex(themePackPath(baseName), kThemeNameCfgLimit, index)) return baseName;
    return cfgValue(index.cfgText, "Theme", "Name");
}

void loadTheme(GeneralSettings& general, bool windowPictures, bool smallIcons, bool toolbarIcons) {
    std::string& uiTheme = general.uiTheme;
    if (fileSizeOf(themePackPath(uiTheme)) < 0 && !themePacks().empty()) uiTheme = themePacks().back().first;
    const std::string path = themePackPath(uiTheme);

    PackIndex index;
    if (!readPackIndex(path, kThemeCfgLimit, index)) return;

    PictureTables& tables = pictureTables();
    std::vector<TableRequest> requests;
    if (windowPictures) requests.push_back({&tables.window, slotNames(kWindowPictureNames), "Buttons", "16"});
    if (smallIcons) requests.push_back({&tables.small, slotNames(kIconNames), "Icons", "16"});
    if (toolbarIcons) {
        requests.push_back({&tables.toolbar, slotNames(kIconNames), "Icons",
                            std::to_string(toolbarIconSize(general.uiSize))});
    }

    // Which slots each entry fills, so that the pack is unpacked in one pass.
    std::multimap<std::string, QPixmap*> targets;
    std::set<std::string> wanted;
    for (const TableRequest& request : requests) {
        for (const std::string& name : request.names) {
            const std::string value = cfgValue(index.cfgText, request.section, name);
            const std::string entry = hasPngSuffix(value) ? value : value + "_" + request.sizeText + ".png";
            const auto size = index.entrySizes.find(entry);
            if (size == index.entrySizes.end() || size->second == 0) continue;
            targets.emplace(entry, &(*request.table)[name]);
            wanted.insert(entry);
        }
    }
    readPackEntries(path, wanted, kPackPictureLimit, [&](const std::string& entry, const std::string& bytes) {
        const QImage image = decodePackPicture(bytes);
        if (image.isNull()) return;
        const QPixmap picture = QPixmap::fromImage(image);
        const auto [first, last] = targets.equal_range(entry);
        for (auto it = first; it != last; ++it) *it->second = picture;
    });
}

int toolbarIconSize(int uiSize) {
    static constexpr int kSizes[] = {16, 24, 32, 48, 64};
    return uiSize >= 0 && uiSize < 5 ? kSizes[uiSize] : 16;
}

}  // namespace pixalto
