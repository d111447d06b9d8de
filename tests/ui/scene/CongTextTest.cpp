// The congratulation word: the common words in turn, the high-score word, the sounds, the pop
// and fade, and what the words look like.
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "lib/GameUtil.h"
#include "ui/UiTestFixture.h"
#include "ui/scene/CongText.h"
#include "ui/scene/HudShots.h"

namespace KQ::Test {
namespace {

using KQ::UI::CongText;
using KQ::UI::CongTextType;

// Plays the congratulation word as a coroutine on a separate node, the way a controller would, and
// checks its text, plate, sounds, timing and pixels. Show() restarts the routine through the kept
// handle, so a new word replaces a running one, while CongText itself remembers whose turn is next
// among the common words. The state dump's "cong" entry is the outside view: the word's type while
// it shows, null otherwise.
class CongTextTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Build();
    }
    // Apart from SetUp so that a test can build the canvas again after changing the screen size.
    void Build() {
        canvas = Root().AddChild<engine::Canvas>("Canvas", engine::Vec2{1080, 1920},
                                                 KQ::Util::GameUtil::GetScaleMatch());
        cong = static_cast<CongText*>(canvas->Adopt(CongText::Create()));
        cong->PreInit();
        cong->Init();
    }
    // what the controller does: a new word replaces the running one
    void Show(CongTextType type) { co = host.RestartCo(co, cong->ShowCongText(type), "congTextCo"); }
    std::string Word() const {
        // The letters are a child of the plate image. If it is missing, the returned text fails
        // the comparison instead of crashing the test.
        auto* face = dynamic_cast<engine::Text*>(cong->textImage->Find("Face"));
        return face ? face->GetText() : "(no face)";
    }
    static nlohmann::json Cong() { return engine::StateDump::Build()["cong"]; }

    engine::Canvas* canvas = nullptr;
    CongText* cong = nullptr;
    // Runs the routine outside the word, so stopping the routine and releasing the word are two
    // separate steps.
    engine::Node host{"Controller"};
    engine::CoHandle co;
};

TEST_F(CongTextTest, CommonWordsTakeTurnsAndTheHighScoreWordKeepsTheirPlace) {
    ASSERT_EQ(cong->textSources.size(), 4u);
    ASSERT_FALSE(cong->textImage->ActiveSelf());
    EXPECT_TRUE(Cong().is_null());
    const std::vector<std::string> words{"Great!", "Excellent!", "Amazing!", "Fantastic!"};
    // common words 0 1, the high score, then 2 3 and round again to 0 1
    const std::vector<int> order{0, 1, -1, 2, 3, 0, 1};
    // At i = 2 the high score comes between "Excellent!" and "Amazing!", so i = 3 must still give
    // word 2; i = 5 wraps round to word 0.
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        const bool high = order[i] < 0;
        Show(high ? CongTextType::HighScore : CongTextType::Common);
        // No frame has run since Show(), so the routine must set the word and plate as soon as it
        // starts.
        EXPECT_EQ(Word(), high ? "New best!" : words[size_t(order[i])]);
        EXPECT_EQ(cong->textImage->GetSprite(),
                  high ? cong->hightScoreSource.plate : cong->textSources[size_t(order[i])].plate);
        EXPECT_EQ(Cong(), high ? "HighScore" : "Common");
        // The wait below gives up after 5 s, so a routine that never ends fails the duration check
        // instead of hanging.
        const double start = Now();
        while (co.IsRunning() && Now() - start < 5) Frames(1);
        // pop 0.05 s, punch 0.3 s, hold 1 s, fade 0.3 s
        EXPECT_NEAR(Now() - start, 1.65, 0.08);
        EXPECT_FALSE(cong->textImage->ActiveSelf());
        EXPECT_TRUE(Cong().is_null());
    }
    EXPECT_EQ(EffectCount("Congratulate"), 6);
    EXPECT_EQ(EffectCount("HighScoreText"), 1);
}

TEST_F(CongTextTest, ANewWordDuringTheFadeShowsInFullLetsTheBoardBeTouchedAndGoesAtRelease) {
    // a button under the word, as the board lies under it
    auto* under = canvas->AddChild<engine::Button>("Under", engine::SpriteCanvas::White());
    under->SetSizeDelta({400, 200});
    // Behind the word, so a tap at its centre reaches it only if the word lets touches through.
    under->SetAsFirstSibling();
    int clicks = 0;
    under->onClick += [&clicks] { ++clicks; };

    Show(CongTextType::Common);
    // The fade starts at 0.05 + 0.3 + 1 = 1.35 s, so 1.5 s is halfway through its 0.3 s.
    RunFor(1.5f);  // fading out
    ASSERT_LT(cong->textImage->Group()->alpha, 0.9f);
    Show(CongTextType::HighScore);
    // Past the pop and punch, which end at 0.35 s, and inside the hold: the alpha left over from
    // the cut-off fade must be back at 1, and the scale at its resting 0.9.
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(cong->textImage->Group()->alpha, 1.f);
    EXPECT_FLOAT_EQ(cong->textImage->LocalScale().x, 0.9f);
    EXPECT_EQ(Cong(), "HighScore");
    Tap(CentreOf(*under));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(cong->currIdx, 1) << "the high score does not take a common word's turn";

    // leaving the screen mid-word: the controller stops the routine, the word goes with it
    host.StopCo(co);
    // Called with the routine already stopped, so nothing else is left to hide the word: Release()
    // must do it.
    cong->Release();
    EXPECT_FALSE(cong->textImage->ActiveSelf());
    EXPECT_TRUE(Cong().is_null());
}

TEST_F(CongTextTest, EveryWordIsDrawnOverItsPlate) {
    // The old canvas goes, with a frame to let it, before Build() makes another for the half-size
    // screen; otherwise both would be drawn.
    canvas->Destroy();
    Frames(1);
    engine::Screen::SetSize(540, 960);
    Build();
    auto* bg = canvas->AddChild<engine::Image>("Background", engine::SpriteCanvas::White());
    bg->StretchToParent();
    bg->SetColor(engine::Color::Hex(0x1E2A4A));
    bg->SetAsFirstSibling();
    engine::headless::OffscreenRenderer r(540, 960);
    ASSERT_TRUE(r.Ok()) << r.Error();

    struct Shot {
        CongTextType type;
        const char* file;
    };
    const std::vector<Shot> shots{{CongTextType::Common, "cong_great"},
                                  {CongTextType::Common, "cong_excellent"},
                                  {CongTextType::Common, "cong_amazing"},
                                  {CongTextType::Common, "cong_fantastic"},
                                  {CongTextType::HighScore, "cong_new_best"}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        // Picked before Show(), which moves currIdx on: for the first shot it is 0 here and 1
        // afterwards.
        const CongText::WordImage& word = s.type == CongTextType::HighScore
                                              ? cong->hightScoreSource
                                              : cong->textSources[size_t(cong->currIdx)];
        Show(s.type);
        // The punch runs from 0.05 s to 0.35 s.
        RunFor(0.2f);  // in the middle of the punch
        RenderShot(r, s.file);
        // the face of the letters shows over the plate, and the plate around them
        EXPECT_GT(CountPixels(r, 40, 380, 500, 580, [&word](engine::Color c) { return Near(c, word.face); }),
                  2000);
        EXPECT_GT(CountPixels(r, 40, 380, 500, 580, [&word](engine::Color c) { return Near(c, word.edge); }),
                  800);
        // With y up, this is the full width of the bottom 300 rows, where only the background
        // colour may appear.
        EXPECT_EQ(CountPixels(r, 0, 0, 540, 300,
                              [](engine::Color c) { return !Near(c, engine::Color::Hex(0x1E2A4A)); }),
                  0)
            << "nothing beyond the word's own place";
        // Longer than the 1.45 s the word has left, so it is gone before the next shot.
        RunFor(2);
    }
}

}  // namespace
}  // namespace KQ::Test
