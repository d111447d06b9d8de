// The promotion rules on plain text and values: the list file, the link file, names and colours,
// the region and bucket by language, the path segments, the time stamp and the settings file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "services/crosspromo/CrossPromoSettings.h"
#include "services/crosspromo/CrossPromoText.h"
#include "services/crosspromo/NewCrossPromotionUtil.h"

namespace {

using namespace NewCrossPromotion;
using Apps = std::vector<std::string>;

// One list text and the apps expected in three of its sections, compared in order and with
// repeats. The name goes into the failure message to tell which row broke.
struct ListCase {
    const char* name;
    std::string text;
    Apps inter, video, banner;
};

// Runs the parser over whole list texts. A line starting with a dash switches the section if it
// names a known kind, and the lines after it are added to the section in force. In the second row
// GameB follows -none and so still lands in inter beside GameA, until -banner opens a new section
// for GameC.
TEST(CrossPromoListTest, SectionsOfTheList) {
    const std::vector<ListCase> cases = {
        {"the list example",
         "-inter\nGameA\nGameB\nBlockyard\n-video\nGameA",
         {"GameA", "GameB"},
         {"GameA"},
         {}},
        {"a header naming none keeps the section before it",
         "-inter\nGameA\n-none\nGameB\n-banner\nGameC",
         {"GameA", "GameB"},
         {},
         {"GameC"}},
        {"empty lines are skipped, a final line feed too",
         "-video\n\nGameA\n\n\nGameB\n",
         {},
         {"GameA", "GameB"},
         {}},
        {"CR LF lines", "-inter\r\nGameA\r\n-video\r\nGameB\r\n", {"GameA"}, {"GameB"}, {}},
        {"names before the first header belong nowhere", "GameZ\n-inter\nGameA", {"GameA"}, {}, {}},
        {"a header of no kind keeps the section", "-inter\nGameA\n-bogus\nGameB", {"GameA", "GameB"}, {}, {}},
        {"the same app twice stays twice", "-inter\nGameA\nGameA", {"GameA", "GameA"}, {}, {}},
        {"an empty text", "", {}, {}, {}},
    };
    for (const auto& c : cases) {
        // The second argument is a name to leave out of the lists: the first row has Blockyard
        // under -inter, yet expects just GameA and GameB.
        const CrossAppDic dic = CrossPromoText::ParsePromoteList(c.text, "Blockyard");
        // All five sections exist even for an empty text. Code that reads a section with at(), as
        // the lines below do, relies on that, since at() throws on a missing key.
        EXPECT_EQ(dic.size(), 5u) << c.name;
        EXPECT_FALSE(dic.contains(CrossPromoType::none)) << c.name;
        EXPECT_EQ(dic.at(CrossPromoType::inter), c.inter) << c.name;
        EXPECT_EQ(dic.at(CrossPromoType::video), c.video) << c.name;
        EXPECT_EQ(dic.at(CrossPromoType::banner), c.banner) << c.name;
        // This goes through the whole map, so it also covers the sections the three comparisons
        // above leave out.
        for (const auto& [type, apps] : dic)
            for (const auto& app : apps) EXPECT_FALSE(app.empty()) << c.name;
    }
}

TEST(CrossPromoListTest, TheLinkFileNeedsExactlyTwoParts) {
    struct Case {
        std::string text;
        bool ok;
        std::string andLink, iosLink;
    };
    // The text is split at line feeds and the carriage returns are trimmed from the parts, so the
    // second row gives two clean links. In the third row the final line feed opens an empty third
    // part, and the whole file is refused rather than its first two links kept.
    const std::vector<Case> cases = {
        {"https://a.example/and\nhttps://a.example/ios", true, "https://a.example/and",
         "https://a.example/ios"},
        {"https://a\r\nhttps://b\r", true, "https://a", "https://b"},
        // two lines and a final line feed: three parts, no links
        {"https://a\nhttps://b\n", false, "", ""},
        {"https://a", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        // Both start with a stale value, so a refused text has to clear them; leaving them
        // untouched would fail the comparison with the empty string.
        std::string andLink = "old", iosLink = "old";
        EXPECT_EQ(CrossPromoText::ParseAppLink(c.text, andLink, iosLink), c.ok) << c.text;
        EXPECT_EQ(andLink, c.andLink) << c.text;
        EXPECT_EQ(iosLink, c.iosLink) << c.text;
    }
}

// A name or colour code is trimmed at its ends, but a name that is bad inside comes back empty
// rather than repaired. Callers can therefore take an empty result as no usable name.
TEST(CrossPromoListTest, NamesAndColoursAreTrimmedAndChecked) {
    EXPECT_EQ(CrossPromoText::CleanAppName("  Puzzle Pals\r\n"), "Puzzle Pals");
    // Well-formed UTF-8 of several bytes to a character passes unchanged.
    EXPECT_EQ(CrossPromoText::CleanAppName("\xED\x95\x9C\xEA\xB8\x80"), "\xED\x95\x9C\xEA\xB8\x80");
    EXPECT_EQ(CrossPromoText::CleanAppName("two\nlines"), "");
    // The byte C3 announces a two-byte character, but the bracket after it cannot be its second
    // byte, so the text is not valid UTF-8.
    EXPECT_EQ(CrossPromoText::CleanAppName("bad \xC3("), "");
    EXPECT_EQ(CrossPromoText::CleanAppName(std::string(101, 'x')), "");

    EXPECT_EQ(CrossPromoText::CleanColorCode(" FF8800\n"), "FF8800");
    EXPECT_EQ(CrossPromoText::CleanColorCode("#ff8800"), "ff8800");
    // An assertion that stops the test, because the next line dereferences the result.
    ASSERT_TRUE(NewCrossPromotionUtil::TryParseColor("FF8800").has_value());
    EXPECT_FLOAT_EQ(NewCrossPromotionUtil::TryParseColor("FF8800")->r, 1.f);
    EXPECT_TRUE(NewCrossPromotionUtil::TryParseColor("FF880080").has_value());
    // Six or eight hex digits parse, other lengths do not. FF88 is refused here although
    // ParseHtmlColor accepts four digits after a hash, so the two parsers cannot be swapped for
    // one another.
    for (const char* bad : {"", "zzzzzz", "FF88", "0xFF88", "<html>", "FF8800FF00", "12345g"})
        EXPECT_FALSE(NewCrossPromotionUtil::TryParseColor(bad).has_value()) << bad;
}

TEST(CrossPromoUtilTest, RegionAndBucketByTheSystemLanguage) {
    struct Case {
        std::vector<std::string> locales;
        RegionEndPoint region;
        const char* bucket;
    };
    // The first locale alone decides: ko before en_US gives Korea, the other way round gives the
    // default. An empty list falls back to the default region and bucket.
    const std::vector<Case> cases = {
        // the generic Chinese value and Simplified Chinese fall on different rows
        {{"zh"}, RegionEndPoint::SoutheastAsia, "new-kqcrosspromotion-us/"},
        {{"zh_CN"}, RegionEndPoint::Default, "new-kqcrosspromotion-cn/"},
        {{"zh-Hans"}, RegionEndPoint::Default, "new-kqcrosspromotion-cn/"},
        {{"zh_CN.UTF-8"}, RegionEndPoint::Default, "new-kqcrosspromotion-cn/"},
        {{"zh_TW"}, RegionEndPoint::Default, "new-kqcrosspromotion-us/"},
        {{"zh-Hant-HK"}, RegionEndPoint::Default, "new-kqcrosspromotion-us/"},
        {{"ja_JP"}, RegionEndPoint::Japan, "new-kqcrosspromotion-jp/"},
        {{"ko", "en_US"}, RegionEndPoint::Korea, "new-kqcrosspromotion-kr/"},
        {{"en_US", "ko"}, RegionEndPoint::Default, "new-kqcrosspromotion-us/"},
        {{}, RegionEndPoint::Default, "new-kqcrosspromotion-us/"},
    };
    // Every bucket and endpoint gets a value of its own, so a wrong choice shows up in the
    // comparison. SetSettings stores them for the URL functions further down, which take no
    // settings argument.
    CrossPromoSettings s;
    s.bucketDefault = "new-kqcrosspromotion-us/";
    s.bucketSimplifiedChinese = "new-kqcrosspromotion-cn/";
    s.bucketJapanese = "new-kqcrosspromotion-jp/";
    s.bucketKorean = "new-kqcrosspromotion-kr/";
    s.endpointDefault = "http://default.test/";
    s.endpointSoutheastAsia = "http://sea.test/";
    s.endpointJapan = "http://jp.test/";
    s.endpointKorea = "http://kr.test/";
    NewCrossPromotionUtil::SetSettings(s);
    for (const auto& c : cases) {
        // front() on an empty vector is undefined, hence the stand-by name for the row without
        // locales.
        const std::string name = c.locales.empty() ? "(none)" : c.locales.front();
        const SystemLanguage lang = NewCrossPromotionUtil::LanguageOf(c.locales);
        EXPECT_EQ(NewCrossPromotionUtil::RegionOf(lang), c.region) << name;
        EXPECT_EQ(NewCrossPromotionUtil::BucketOf(lang, s), c.bucket) << name;
    }
    // The base URL is the region's endpoint followed by the language's bucket, and the two are
    // chosen separately: zh_CN joins the default endpoint to the cn bucket, while plain zh joins
    // the Southeast Asia endpoint to the us bucket.
    NewCrossPromotionUtil::SetSystemLocales({"zh_CN"});
    EXPECT_EQ(NewCrossPromotionUtil::GetCurRegionBaseURL(), "http://default.test/new-kqcrosspromotion-cn/");
    NewCrossPromotionUtil::SetSystemLocales({"zh"});
    EXPECT_EQ(NewCrossPromotionUtil::GetResourceBaseAppURL(CrossPromoType::banner_video, "GameA"),
              "http://sea.test/new-kqcrosspromotion-us/res/banner_video/GameA/");
    // Without an app name there is no URL at all, instead of one that ends at the folder of the
    // type.
    EXPECT_EQ(NewCrossPromotionUtil::GetResourceBaseAppURL(CrossPromoType::inter, ""), "");
    // Locales and settings outlive the test, so both are emptied again for whichever test runs
    // next.
    NewCrossPromotionUtil::SetSystemLocales({});
    NewCrossPromotionUtil::SetSettings({});
}

// Letters, digits and the marks - . _ ~ pass as they are, other bytes become a percent sign and
// two capital hex digits. A name of just two dots has its dots encoded as well, since it would
// otherwise mean the parent folder. In ../../etc the encoded slashes already make it one segment,
// so its dots stay.
TEST(CrossPromoUtilTest, AnAppNameStaysOneFolder) {
    EXPECT_EQ(NewCrossPromotionUtil::EncodePathSegment("Game_A-2.v~"), "Game_A-2.v~");
    EXPECT_EQ(NewCrossPromotionUtil::EncodePathSegment(".."), "%2E%2E");
    EXPECT_EQ(NewCrossPromotionUtil::EncodePathSegment("../../etc"), "..%2F..%2Fetc");
    EXPECT_EQ(NewCrossPromotionUtil::EncodePathSegment("a?b#c d%"), "a%3Fb%23c%20d%25");
    EXPECT_EQ(NewCrossPromotionUtil::EncodePathSegment("\xED\x95\x9C"), "%ED%95%9C");
}

// The stamp drops the fraction instead of rounding: 999 milliseconds past t0 still gives
// 1700000000 and 1000 give 1700000001. The last value, 4102444800, lies above 2147483647, the
// largest signed 32-bit number.
TEST(CrossPromoUtilTest, TheTimeStampCountsWholeSecondsIn64Bits) {
    using namespace std::chrono;
    const system_clock::time_point t0{seconds{1700000000}};
    EXPECT_EQ(NewCrossPromotionUtil::TimeStampOf(t0), "?t=1700000000");
    // within one second the same, a second later another
    EXPECT_EQ(NewCrossPromotionUtil::TimeStampOf(t0 + milliseconds{999}), "?t=1700000000");
    EXPECT_EQ(NewCrossPromotionUtil::TimeStampOf(t0 + milliseconds{1000}), "?t=1700000001");
    // past 2038, where 32 bits end
    EXPECT_EQ(NewCrossPromotionUtil::TimeStampOf(system_clock::time_point{seconds{4102444800}}),
              "?t=4102444800");
}

TEST(CrossPromoSettingsTest, TheShippedFileHasNoEndpointAndBadFilesAreRefused) {
    std::string error;
    const auto shipped = CrossPromoSettings::Load(BLOCKYARD_RESOURCES "/CrossPromo/Settings.json", error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_TRUE(shipped->endpointDefault.empty() && shipped->endpointSoutheastAsia.empty() &&
                shipped->endpointJapan.empty() && shipped->endpointKorea.empty());
    EXPECT_EQ(shipped->bucketSimplifiedChinese, "new-kqcrosspromotion-cn/");

    const std::string good = R"({"appName": "", "downInter": true, "downVideo": true, "downBanner": true,
        "downBannerIcon": true, "downBannerVideo": true,
        "endpoints": {"default": "ENDPOINT", "southeastAsia": "", "japan": "", "korea": ""},
        "buckets": {"default": "BUCKET", "simplifiedChinese": "b-cn/", "japanese": "b-jp/", "korean": "b-kr/"},
        "connectTimeoutSeconds": 5, "totalTimeoutSeconds": 20,
        "maxTextBytes": 1000, "maxPictureBytes": 1000, "maxVideoBytes": 1000})";
    // Fills the two placeholders of the good text. The search is case-sensitive, so it passes over
    // the keys endpoints and buckets, and the counts 8 and 6 are the placeholders' lengths.
    auto with = [&](const std::string& endpoint, const std::string& bucket) {
        std::string t = good;
        t.replace(t.find("ENDPOINT"), 8, endpoint);
        t.replace(t.find("BUCKET"), 6, bucket);
        return t;
    };
    // The template has to parse with fitting values first; otherwise the refusals below could come
    // from a fault in the template itself.
    EXPECT_TRUE(CrossPromoSettings::Parse(with("https://cdn.test/", "b-us/"), "f", error)) << error;
    struct Bad {
        std::string text, field;
    };
    // An endpoint needs http or https and a final slash, and a bucket may be neither a parent
    // folder nor a path of two folders. The bucket rows leave the endpoint empty, which is
    // allowed, so the error must name the bucket.
    const std::vector<Bad> bads = {
        {with("file:///etc/", "b-us/"), "endpoints.default"},
        {with("https://cdn.test", "b-us/"), "endpoints.default"},
        {with("", "../"), "buckets.default"},
        {with("", "b/us/"), "buckets.default"},
        {"[]", "one JSON object"},
    };
    for (const auto& b : bads) {
        EXPECT_FALSE(CrossPromoSettings::Parse(b.text, "f", error)) << b.text;
        EXPECT_NE(error.find(b.field), std::string::npos) << error;
    }
    CrossPromoSettings s;
    // The missing final slash is added here, whereas Parse refuses an endpoint without one.
    EXPECT_TRUE(s.SetEveryEndpoint("http://127.0.0.1:8080"));
    EXPECT_EQ(s.endpointKorea, "http://127.0.0.1:8080/");
    EXPECT_FALSE(s.SetEveryEndpoint("ftp://127.0.0.1/"));
}

}  // namespace
