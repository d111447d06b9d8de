// Best fit of a text: broken into lines at spaces to its box's width, and drawn smaller (down to
// its smallest size) until the lines fit the box; without best fit the text is drawn as set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Resources.h"
#include "engine/Text.h"

using namespace engine;

namespace {

// Every character is half the size wide, every line the size tall: numbers easy to follow.
class HalfEmMeasurer : public TextMeasurer {
  public:
    Vec2 Measure(const std::string& text, int fontSize, bool) override {
        ++calls;
        size_t widest = 0, line = 0, lines = 1;
        for (char c : text) {
            if (c == '\n') {
                ++lines;
                line = 0;
            } else {
                widest = std::max(widest, ++line);
            }
        }
        return {float(widest) * float(fontSize) / 2, float(lines) * float(fontSize)};
    }
    int calls = 0;
};

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override { TextMeasurer::Install(&measurer); }
    void TearDown() override { TextMeasurer::Install(nullptr); }
    static std::string Drawn(const Text& t, int* size = nullptr) {
        DrawList list;
        t.Draw(list, Affine2D{}, 1);
        if (list.Commands().empty()) return "<nothing>";
        if (size) *size = list.Commands().front().fontSize;
        return list.Commands().front().text;
    }
    HalfEmMeasurer measurer;
};

TEST_F(TextTest, BestFitWrapsAtSpacesThenShrinksUntilTheTextFitsItsBox) {
    struct Case {
        const char* what;
        const char* text;
        Vec2 box;
        int minSize;
        const char* shown;
        int shownSize;
        bool fits;
    };
    // 20 units a character at size 40; 29 characters
    const char* caption = "A complete toy opens new toys";
    const Case cases[] = {
        {"fits as it is", "Earn blocks", {300, 60}, 20, "Earn blocks", 40, true},
        {"two lines at full size", caption, {300, 130}, 20, "A complete toy\nopens new toys", 40, true},
        {"three lines at full size", caption, {200, 200}, 20, "A complete\ntoy opens\nnew toys", 40, true},
        {"two lines, smaller", caption, {300, 70}, 20, "A complete toy\nopens new toys", 35, true},
        {"one line, smaller", caption, {300, 30}, 16, caption, 20, true},
        {"its own line breaks stay", "Fill\na toy", {300, 90}, 20, "Fill\na toy", 40, true},
        {"a word too long for the box at the smallest size",
         "Unbreakablewordhere",
         {80, 60},
         10,
         "Unbreakablewordhere",
         10,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text t("Caption", c.text, 40);
        t.SetSizeDelta(c.box);
        t.SetBestFit(c.minSize);
        EXPECT_EQ(t.ShownText(), c.shown);
        EXPECT_EQ(t.ShownFontSize(), c.shownSize);
        const Vec2 shown = t.ShownSize();
        EXPECT_EQ(shown.x <= c.box.x && shown.y <= c.box.y, c.fits) << shown.x << " x " << shown.y;
        int size = 0;
        EXPECT_EQ(Drawn(t, &size), c.shown);
        EXPECT_EQ(size, c.shownSize);
    }
}

TEST_F(TextTest, WithoutBestFitTheTextIsDrawnAsSetAndOverflowShows) {
    Text t("Caption", "A complete toy opens new toys", 40);
    t.SetSizeDelta({300, 60});
    EXPECT_EQ(Drawn(t), "A complete toy opens new toys");
    EXPECT_EQ(t.ShownFontSize(), 40);
    EXPECT_GT(t.ShownSize().x, 300);
    // and turned off again after best fit
    t.SetBestFit(20);
    EXPECT_NE(Drawn(t), t.GetText());
    t.SetBestFit(0);
    EXPECT_EQ(Drawn(t), t.GetText());
}

// The fit is made again when the text, its size or its box changes, and only then.
TEST_F(TextTest, TheFitFollowsTheTextAndTheBox) {
    Text t("Caption", "A complete toy opens new toys", 40);
    t.SetSizeDelta({200, 200});
    t.SetBestFit(20);
    EXPECT_EQ(t.ShownText(), "A complete\ntoy opens\nnew toys");
    const int calls = measurer.calls;
    for (int i = 0; i < 5; ++i) Drawn(t);
    EXPECT_EQ(measurer.calls, calls) << "nothing changed: nothing is measured again";
    t.SetSizeDelta({700, 200});
    EXPECT_EQ(t.ShownText(), "A complete toy opens new toys");
    t.SetText("Earn blocks");
    EXPECT_EQ(Drawn(t), "Earn blocks");
    t.SetSizeDelta({100, 200});
    EXPECT_EQ(t.ShownText(), "Earn\nblocks");
}

}  // namespace

TEST_F(TextTest, BestFitIsMadeAgainWhenTheFontChanges) {
    // a wider face after the language changed: the same text in the same box must fit again
    class FaceMeasurer : public TextMeasurer {
      public:
        Vec2 Measure(const std::string& text, int fontSize, bool) override {
            const float perChar = Resources::FontGeneration() == narrowGeneration ? 0.5f : 1.f;
            return {float(text.size()) * float(fontSize) * perChar, float(fontSize)};
        }
        unsigned narrowGeneration = 0;
    } face;
    face.narrowGeneration = Resources::FontGeneration();
    TextMeasurer::Install(&face);
    Text t("T", "abcd", 40);
    t.SetSizeDelta({80, 40});
    t.SetBestFit(10);
    EXPECT_EQ(t.ShownFontSize(), 40);  // 4 × 20 = 80
    Resources::SetFontFiles("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
    EXPECT_EQ(t.ShownFontSize(), 20);  // 4 × 20 = 80 again
    Resources::SetFontFiles({}, {});
}
