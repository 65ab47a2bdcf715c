#include "core/conversion_settings.h"
#include "core/format_catalogue.h"
#include "platform/dates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pixalto {
namespace {

TEST(FormatCatalogue, InputKindsAreDistinctAndGroupedUnderKindsOfTheTable) {
    std::set<std::string> extensions;
    for (const InputKind& kind : inputKinds()) {
        SCOPED_TRACE(kind.extension);
        const std::string ext = kind.extension;
        EXPECT_TRUE(extensions.insert(ext).second) << "listed twice";
        EXPECT_EQ(findInputKind(ext), &kind);
        EXPECT_NE(std::string(kind.description), "");
        for (char c : ext) EXPECT_FALSE(c >= 'A' && c <= 'Z');
        ASSERT_NE(findInputKind(kind.group), nullptr) << "group " << kind.group;
        EXPECT_STREQ(findInputKind(kind.group)->group, kind.group);
    }
    EXPECT_STREQ(findInputKind("jpeg")->group, "jpg");
    EXPECT_STREQ(findInputKind("pcx")->group, "pcx");
    EXPECT_EQ(findInputKind("nope"), nullptr);
}

// PCX pictures and the multi-page files (DCX) that hold them; no other kind.
TEST(FormatCatalogue, AcceptsPcxAndDcxOnly) {
    EXPECT_EQ(acceptedInputExtensions(), (std::vector<std::string>{"pcx", "dcx"}));
    EXPECT_STREQ(findInputKind("dcx")->group, "pcx");
}

TEST(ConversionSettings, DefaultsDependOnFlavourAndTime) {
    ConversionSettings s;
    s.jpgQuality = 3;
    const int64_t before = localDateValueNow();
    applyDefaults(s, true);
    const int64_t after = localDateValueNow();
    EXPECT_EQ(s.jpgQuality, 95);
    EXPECT_EQ(s.keepAspectRatio, 0);
    EXPECT_EQ(s.wmBackOpacity, 1);
    EXPECT_EQ(s.wmText, kRightsNotice);
    EXPECT_GE(s.customTimestamp, before);
    EXPECT_LE(s.customTimestamp, after);
    applyDefaults(s, false);
    EXPECT_EQ(s.keepAspectRatio, 1);
}

TEST(ConversionSettings, FontAttributes) {
    EXPECT_EQ(fontAttributesFor(3, 2), (FontAttributes{true, true, false, true}));
    EXPECT_EQ(fontAttributesFor(1, 1), (FontAttributes{true, false, true, false}));
    EXPECT_EQ(fontAttributesFor(0, 0), FontAttributes{});
}

}  // namespace
}  // namespace pixalto
