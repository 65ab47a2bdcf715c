// Picture tables and theme packs: the built-in set, finding packs, theme.cfg
// values, loading a pack's pictures over the tables, and packs that are
// damaged or hostile.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QImage>

#include <filesystem>

#include "core/general_settings.h"
#include "gui/pictures/picture_names.h"
#include "gui/pictures/picture_tables.h"
#include "gui/pictures/theme_pack.h"
#include "tests/gui/theme_zip_builder.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

using test::ZipEntry;
using test::zipArchive;

std::string solidPng(const QColor& colour, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string colourOf(const QPixmap& picture) {
    return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2).name().toStdString();
}

bool samePicture(const QPixmap& a, const QPixmap& b) {
    return a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

std::string crlf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

long peakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx_ = temp_.path() / "gfx";
        setThemeFolder(gfx_.string());
        general_.uiTheme = "handdrawn";
        general_.uiSize = 2;
        themePacks().clear();
        loadBuiltInPictures();
        builtIn_ = pictureTables();
    }
    void TearDown() override { setThemeFolder(""); }

    void writePack(const std::string& baseName, const std::vector<ZipEntry>& entries) {
        writeFileBytes(baseName + ".zip", zipArchive(entries));
    }
    void writeFileBytes(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(gfx_);
        test::writeFile(gfx_ / name, bytes);
    }
    // Every slot still holds its built-in picture.
    void expectBuiltInPictures() {
        const PictureTables& now = pictureTables();
        for (const auto& [name, picture] : builtIn_.window) EXPECT_TRUE(samePicture(now.window.at(name), picture)) << name;
        for (const auto& [name, picture] : builtIn_.small) EXPECT_TRUE(samePicture(now.small.at(name), picture)) << name;
        for (const auto& [name, picture] : builtIn_.toolbar) EXPECT_TRUE(samePicture(now.toolbar.at(name), picture)) << name;
    }

    test::TempDir temp_;
    std::filesystem::path gfx_;
    PictureTables builtIn_;
    GeneralSettings general_;
};

TEST_F(ThemeTest, BuiltInPicturesHaveTheirSizes) {
    const PictureTables& tables = pictureTables();
    ASSERT_EQ(tables.window.size(), 3u);
    EXPECT_EQ(tables.window.at("Convert").size(), QSize(64, 64));
    EXPECT_EQ(tables.window.at("InFiles").size(), QSize(48, 48));
    EXPECT_EQ(tables.window.at("InFolder").size(), QSize(48, 48));
    ASSERT_EQ(tables.small.size(), 23u);
    ASSERT_EQ(tables.toolbar.size(), 23u);
    for (const PictureName& icon : kIconNames) {
        EXPECT_EQ(tables.small.at(icon.name).size(), QSize(16, 16)) << icon.name;
        EXPECT_TRUE(samePicture(tables.toolbar.at(icon.name), tables.small.at(icon.name))) << icon.name;
        // A drawing, not an empty square: some pixels are opaque, some clear.
        const QImage image = tables.small.at(icon.name).toImage();
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 30) << icon.name;
        EXPECT_LT(opaque, 256) << icon.name;
    }
    EXPECT_EQ(tables.banner.size(), QSize(360, 40));
    for (const int size : kApplicationIconSizes) {
        EXPECT_EQ(applicationIcon().pixmap(size, size).size(), QSize(size, size)) << size;
    }
}

TEST_F(ThemeTest, ToolbarIconSizes) {
    const std::pair<int, int> cases[] = {{0, 16}, {1, 24}, {2, 32}, {3, 48}, {4, 64}, {5, 16}, {-1, 16}, {1000, 16}};
    for (const auto& [code, size] : cases) EXPECT_EQ(toolbarIconSize(code), size) << code;
}

TEST_F(ThemeTest, MissingFolderKeepsBuiltInPicturesAndTheme) {
    scanThemePacks();
    EXPECT_TRUE(themePacks().empty());
    loadTheme(general_, true, true, true);
    EXPECT_EQ(general_.uiTheme, "handdrawn");
    expectBuiltInPictures();
}

TEST_F(ThemeTest, ScanListsZipFilesSortedWithTheirDisplayNames) {
    writePack("zeta", {{"theme.cfg", crlf("[Theme]\nName=Last One\n")}});
    writePack("alpha", {{"theme.cfg", crlf("[Theme]\nName=First\n")}});
    writePack("noname", {{"theme.cfg", crlf("[Theme]\nAuthor=x\n")}});
    writeFileBytes("broken.zip", "this is not an archive");
    writeFileBytes("readme.txt", "not a pack");
    std::filesystem::create_directories(gfx_ / "folder.zip");
    scanThemePacks();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"alpha", "First"}, {"broken", "broken"}, {"noname", ""}, {"zeta", "Last One"}};
    EXPECT_EQ(themePacks(), expected);
    EXPECT_EQ(themeDisplayName("missing"), "missing");
}

TEST_F(ThemeTest, DisplayNameReadsOnlyTheStartOfThemeCfg) {
    // The name lies beyond the first 255 bytes.
    writePack("late", {{"theme.cfg", crlf("[Theme]\n;" + std::string(300, '-') + "\nName=Too Late\n")}});
    EXPECT_EQ(themeDisplayName("late"), "");
}

TEST_F(ThemeTest, MissingPackFallsBackToTheLastOneFound) {
    const std::string cfg = crlf("[Theme]\nName=X\n[Icons]\nNew=new\n");
    writePack("first", {{"theme.cfg", cfg}, {"new_16.png", solidPng(Qt::red, 16)}});
    writePack("second", {{"theme.cfg", cfg}, {"new_16.png", solidPng(Qt::blue, 16)}});
    general_.uiTheme = "deleted";
    scanThemePacks();
    loadTheme(general_, true, true, true);
    EXPECT_EQ(general_.uiTheme, "second");
    EXPECT_EQ(colourOf(pictureTables().small.at("New")), "#0000ff");
}

TEST_F(ThemeTest, ToolbarIconsOfTheHugeSizeComeFromTheirOwnEntries) {
    writePack("big", {{"theme.cfg", crlf("[Icons]\nNew=new\nAdd=add\n")},
                      {"new_16.png", solidPng(Qt::red, 16)},
                      {"new_64.png", solidPng(Qt::blue, 64)},
                      {"add_16.png", solidPng(Qt::green, 16)}});
    general_.uiTheme = "big";
    general_.uiSize = 4;
    loadTheme(general_, true, true, true);
    const PictureTables& tables = pictureTables();
    EXPECT_EQ(tables.toolbar.at("New").size(), QSize(64, 64));
    EXPECT_EQ(colourOf(tables.toolbar.at("New")), "#0000ff");
    EXPECT_EQ(colourOf(tables.small.at("New")), "#ff0000");
    // No add_64.png: the toolbar keeps the built-in 16 px icon, the menu takes the pack's.
    EXPECT_TRUE(samePicture(tables.toolbar.at("Add"), builtIn_.toolbar.at("Add")));
    EXPECT_EQ(colourOf(tables.small.at("Add")), "#00ff00");
}

TEST_F(ThemeTest, EntryNamesFromValues) {
    writePack("names", {{"theme.cfg", crlf("[Buttons]\nConvert=Buttons/Go.PNG\n[Icons]\nNew=icons/new\nAdd=icons/add.png\n")},
                        {"Buttons/Go.PNG", solidPng(Qt::cyan, 64)},
                        {"icons/new_16.png", solidPng(Qt::red, 16)},
                        {"icons/new_24.png", solidPng(Qt::blue, 24)},
                        {"icons/add.png", solidPng(Qt::green, 20)},
                        {"icons/add_16.png", solidPng(Qt::black, 16)},
                        {"icons/add.png_24.png", solidPng(Qt::black, 24)}});
    general_.uiTheme = "names";
    general_.uiSize = 1;
    loadTheme(general_, true, true, true);
    const PictureTables& tables = pictureTables();
    EXPECT_EQ(colourOf(tables.window.at("Convert")), "#00ffff");
    EXPECT_EQ(colourOf(tables.small.at("New")), "#ff0000");
    EXPECT_EQ(colourOf(tables.toolbar.at("New")), "#0000ff");
    EXPECT_EQ(tables.toolbar.at("New").size(), QSize(24, 24));
    EXPECT_EQ(colourOf(tables.small.at("Add")), "#00ff00");
    EXPECT_EQ(colourOf(tables.toolbar.at("Add")), "#00ff00");
}

TEST_F(ThemeTest, OnlyTheRequestedTablesChange) {
    writePack("some", {{"theme.cfg", crlf("[Buttons]\nConvert=go\n[Icons]\nNew=new\n")},
                       {"go_16.png", solidPng(Qt::cyan, 64)},
                       {"new_16.png", solidPng(Qt::red, 16)},
                       {"new_32.png", solidPng(Qt::blue, 32)}});
    general_.uiTheme = "some";
    loadTheme(general_, false, false, true);
    EXPECT_TRUE(samePicture(pictureTables().window.at("Convert"), builtIn_.window.at("Convert")));
    EXPECT_TRUE(samePicture(pictureTables().small.at("New"), builtIn_.small.at("New")));
    EXPECT_EQ(colourOf(pictureTables().toolbar.at("New")), "#0000ff");
    loadTheme(general_, true, false, false);
    EXPECT_EQ(colourOf(pictureTables().window.at("Convert")), "#00ffff");
}

TEST_F(ThemeTest, ASecondPackReplacesOnlyWhatItHas) {
    writePack("one", {{"theme.cfg", crlf("[Icons]\nNew=new\nAdd=add\n")},
                      {"new_16.png", solidPng(Qt::red, 16)},
                      {"add_16.png", solidPng(Qt::red, 16)}});
    writePack("two", {{"theme.cfg", crlf("[Icons]\nNew=new\n")}, {"new_16.png", solidPng(Qt::blue, 16)}});
    general_.uiTheme = "one";
    loadTheme(general_, true, true, true);
    general_.uiTheme = "two";
    loadTheme(general_, true, true, true);
    EXPECT_EQ(colourOf(pictureTables().small.at("New")), "#0000ff");
    EXPECT_EQ(colourOf(pictureTables().small.at("Add")), "#ff0000");
}

TEST_F(ThemeTest, KeyOnTheLastLineWithoutLineBreakLoadsNothing) {
    writePack("open", {{"theme.cfg", crlf("[Icons]\nAdd=add\n") + "New=new"},
                       {"new_16.png", solidPng(Qt::red, 16)},
                       {"add_16.png", solidPng(Qt::blue, 16)}});
    general_.uiTheme = "open";
    loadTheme(general_, true, true, true);
    EXPECT_TRUE(samePicture(pictureTables().small.at("New"), builtIn_.small.at("New")));
    EXPECT_EQ(colourOf(pictureTables().small.at("Add")), "#0000ff");
}

TEST_F(ThemeTest, EntriesOfSizeZeroAreIgnored) {
    writePack("zero", {{"theme.cfg", crlf("[Icons]\nNew=new\n")}, {"new_16.png", ""}});
    general_.uiTheme = "zero";
    loadTheme(general_, true, true, true);
    expectBuiltInPictures();
}

TEST(ThemeCfgTest, Values) {
    const std::string text = crlf(
        "[Theme]\nName = My Theme \n"
        "[Icons]\nnew=\tnew\t\nNames=names\nCopy=a=b=c\nDelete\nExit=\n"
        "[Other]\nAdd=other");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Theme", "Name", "My Theme"},
        {"THEME", "name", "My Theme"},        // letter case of section and key is ignored
        {"Icons", "New", "new"},              // tabs removed
        {"Icons", "Name", "names"},           // the key matches the beginning of a line
        {"Icons", "Copy", "a"},               // the text between the first and second "="
        {"Icons", "Delete", ""},              // no "="
        {"Icons", "Exit", ""},
        {"Icons", "Add", ""},                 // in another section only
        {"Other", "Add", ""},                 // the last line has no line break
        {"Theme", "Add", ""},
        {"Missing", "Name", ""},
        {"Theme", "Missing", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cfgValue(text, c.section, c.key), c.value) << c.section << "/" << c.key;
    // The first key line right after the header, and lines broken by LF alone.
    EXPECT_EQ(cfgValue("[Icons]\r\nNew=first\r\n", "Icons", "New"), "first");
    EXPECT_EQ(cfgValue("[Icons]\nNew=first\n", "Icons", "New"), "");
    EXPECT_EQ(cfgValue("", "Icons", "New"), "");
}

// Packs that are damaged or made to hurt: every one leaves the built-in
// pictures, and none makes the reader hold more than its caps.
TEST_F(ThemeTest, HostilePacksLeaveThePictures) {
    const std::string cfg = crlf("[Theme]\nName=Bad\n[Buttons]\nConvert=go.png\n[Icons]\nNew=new\n");
    const std::string goodPack = zipArchive({{"theme.cfg", cfg},
                                             {"new_16.png", solidPng(Qt::red, 16)},
                                             {"new_32.png", solidPng(Qt::red, 32)},
                                             {"go.png", solidPng(Qt::red, 64)}});
    // A PNG header that announces a picture of 100000 x 100000 pixels.
    std::string hugePng = solidPng(Qt::red, 16);
    hugePng.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
    const std::string bomb = test::deflatedZeros(size_t{256} << 20);
    const std::string pngBomb = "\x89PNG\r\n\x1a\n";

    const struct {
        const char* what;
        std::string bytes;
    } packs[] = {
        {"empty file", ""},
        {"not a ZIP", "PK but nothing else, just a line of text\n"},
        {"truncated", goodPack.substr(0, goodPack.size() / 2)},
        {"no directory", goodPack.substr(0, goodPack.size() - 22)},
        {"bomb with an honest size", zipArchive({{"theme.cfg", cfg},
                                                 ZipEntry::prepacked("new_16.png", bomb, int64_t{256} << 20),
                                                 ZipEntry::prepacked("new_32.png", bomb, int64_t{256} << 20)})},
        {"bomb that claims 100 bytes", zipArchive({{"theme.cfg", cfg},
                                                   ZipEntry::prepacked("new_16.png", bomb, 100),
                                                   ZipEntry::prepacked("new_32.png", bomb, 100),
                                                   ZipEntry::prepacked("go.png", bomb, 100)})},
        {"theme.cfg bomb", zipArchive({ZipEntry::prepacked("theme.cfg", bomb, 100), {"new_16.png", solidPng(Qt::red, 16)}})},
        {"theme.cfg without line breaks",
         zipArchive({{"theme.cfg", "[Icons]New=new" + std::string(10 << 20, ' ')}, {"new_16.png", solidPng(Qt::red, 16)}})},
        {"entries that are not PNG", zipArchive({{"theme.cfg", cfg},
                                                 {"new_16.png", "GIF89a not really"},
                                                 {"new_32.png", std::string(5000, 'x')},
                                                 {"go.png", pngBomb + "garbage after the signature"}})},
        {"PNG of 100000 x 100000", zipArchive({{"theme.cfg", cfg}, {"new_16.png", hugePng}, {"new_32.png", hugePng}})},
        {"more entries than a pack may hold", [&] {
             std::vector<ZipEntry> entries;
             for (int i = 0; i < 12000; ++i) entries.emplace_back("filler/" + std::to_string(i), "x");
             entries.emplace_back("new_16.png", solidPng(Qt::red, 16));
             entries.emplace_back("theme.cfg", cfg);
             return zipArchive(entries);
         }()},
        {"damaged compressed data", [&] {
             // theme.cfg stays whole; the pictures after it are damaged.
             std::string damaged = goodPack;
             const size_t directory = static_cast<unsigned char>(damaged[damaged.size() - 6]) +
                                      static_cast<unsigned char>(damaged[damaged.size() - 5]) * 256u;
             for (size_t i = 30 + 9 + test::deflateRaw(cfg).size() + 40; i < directory; i += 5) {
                 damaged[i] = static_cast<char>(~damaged[i]);
             }
             return damaged;
         }()},
    };
    const long memoryBefore = peakMemoryKiB();
    for (const auto& pack : packs) {
        SCOPED_TRACE(pack.what);
        std::filesystem::remove_all(gfx_);
        writeFileBytes("bad.zip", pack.bytes);
        general_.uiTheme = "bad";
        scanThemePacks();
        loadTheme(general_, true, true, true);
        EXPECT_EQ(general_.uiTheme, "bad");
        expectBuiltInPictures();
    }
    EXPECT_LT(peakMemoryKiB() - memoryBefore, 64 * 1024) << "the reader held far more than its caps";
}

TEST_F(ThemeTest, AHugeThemeCfgCountsWithItsStart) {
    const std::string cfg = crlf("[Theme]\nName=Long\n[Icons]\nNew=new\n") + std::string(10 << 20, ';');
    writePack("long", {{"theme.cfg", cfg}, {"new_16.png", solidPng(Qt::red, 16)}});
    general_.uiTheme = "long";
    const long memoryBefore = peakMemoryKiB();
    loadTheme(general_, true, true, true);
    EXPECT_LT(peakMemoryKiB() - memoryBefore, 8 * 1024);
    EXPECT_EQ(colourOf(pictureTables().small.at("New")), "#ff0000");
    EXPECT_EQ(themeDisplayName("long"), "Long");
    PackIndex index;
    ASSERT_TRUE(readPackIndex(themePackPath("long"), kThemeCfgLimit, index));
    EXPECT_EQ(index.cfgText.size(), kThemeCfgLimit);
    EXPECT_EQ(index.entrySizes.at("theme.cfg"), static_cast<int64_t>(cfg.size()));
}

// The packs built beside the program hold a picture for every slot at
// every size.
TEST_F(ThemeTest, OwnPacksFillEverySlot) {
    setThemeFolder(std::filesystem::path(PIXALTO_BINARY).parent_path().string() + "/gfx");
    scanThemePacks();
    std::vector<std::string> names;
    for (const auto& [baseName, displayName] : themePacks()) names.push_back(baseName);
    EXPECT_EQ(names, (std::vector<std::string>{"flat", "handdrawn"}));
    EXPECT_EQ(themeDisplayName("handdrawn"), "Hand-drawn");
    EXPECT_EQ(themeDisplayName("flat"), "Flat");
    for (const char* theme : {"handdrawn", "flat"}) {
        for (int uiSize = 0; uiSize <= 4; ++uiSize) {
            SCOPED_TRACE(std::string(theme) + " at size code " + std::to_string(uiSize));
            loadBuiltInPictures();
            general_.uiTheme = theme;
            general_.uiSize = uiSize;
            loadTheme(general_, true, true, true);
            const int size = toolbarIconSize(uiSize);
            const PictureTables& tables = pictureTables();
            for (const PictureName& icon : kIconNames) {
                EXPECT_EQ(tables.toolbar.at(icon.name).size(), QSize(size, size)) << icon.name;
                EXPECT_FALSE(samePicture(tables.small.at(icon.name), builtIn_.small.at(icon.name))) << icon.name;
            }
            for (const PictureName& picture : kWindowPictureNames) {
                EXPECT_EQ(tables.window.at(picture.name).size(), builtIn_.window.at(picture.name).size());
                EXPECT_FALSE(samePicture(tables.window.at(picture.name), builtIn_.window.at(picture.name)));
            }
        }
    }
}

}  // namespace
}  // namespace pixalto
