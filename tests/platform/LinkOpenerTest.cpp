/*
 * Checks which links LinkOpener accepts and what it does with them. IsOpenable judges the text
 * alone; Open refuses and logs a bad link, and passes a good one to the installed sink, or just
 * records it when there is none. The sink, the last link and the count are static state shared by
 * the tests, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/LinkOpener.h"

namespace {

using KQ::Platform::LinkOpener;

class LinkOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override { LinkOpener::Reset(); }
    // The sink installed below captures a local vector by reference, so it must not outlive its
    // test.
    void TearDown() override { LinkOpener::Reset(); }
};

TEST_F(LinkOpenerTest, OnlyWebLinksWithAHostAreOpened) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.com/store/android/tile-tides", true},
        {"http://example.com/app?id=1&x=2#top", true},
        {"HTTPS://Example.com/", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"example.com/store", false},
        {"//example.com/store", false},
        {" https://example.com/", false},
        {"https://example.com/\n", false},
        {"https://example.com/a b", false},
        {"https://exa\tmple.com/", false},
        {"https://example.com/\x7f", false},
        {"", false},
    };
    // The scheme may be in either case but a host must follow it, and a space or control character
    // refuses the link wherever it stands.
    for (const auto& c : cases) EXPECT_EQ(LinkOpener::IsOpenable(c.url), c.opens) << "\"" << c.url << "\"";
}

TEST_F(LinkOpenerTest, AWebLinkGoesToTheSinkAndARefusedOneIsLoggedOnly) {
    std::vector<std::string> opened;
    LinkOpener::InstallSink([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::LogCapture log;
    EXPECT_FALSE(LinkOpener::Open("file:///home/player/.ssh/id_rsa"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("not a web link"));
    EXPECT_EQ(LinkOpener::LastOpened(), "");

    EXPECT_TRUE(LinkOpener::Open("https://example.com/store/android/marble-garden"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/store/android/marble-garden"});
    EXPECT_EQ(LinkOpener::LastOpened(), "https://example.com/store/android/marble-garden");
    // The refused link was not counted.
    EXPECT_EQ(LinkOpener::OpenedCount(), 1);
}

TEST_F(LinkOpenerTest, WithoutASinkALinkIsOnlyRecorded) {
    EXPECT_FALSE(LinkOpener::HasSink());
    EXPECT_TRUE(LinkOpener::Open("https://example.com/a"));
    EXPECT_EQ(LinkOpener::LastOpened(), "https://example.com/a");
}

}  // namespace
