// The score cell: the number at once, the punch only for a positive current score.
#include <algorithm>
#include <string>

#include "engine/Tween.h"
#include "ui/UiTestFixture.h"
#include "ui/scene/ScoreCell.h"

namespace KQ::Test {
namespace {

// Checks the score cell frame by frame: SetScore() must change the number at once, and the punch,
// a short swell of the number's scale, must follow only for a positive score in a cell that isn't
// the best-score one. The tests read the text's x scale and ask the tween system whether an
// animation is still running on it.
class ScoreCellTest : public UiTest {
  protected:
    KQ::UI::ScoreCell* Make(bool isBest) {
        auto* cell = static_cast<KQ::UI::ScoreCell*>(
            Root().Adopt(KQ::UI::ScoreCell::Create("Cell", isBest, {400, 100}, 80, engine::Color::White())));
        cell->PreInit();
        cell->Init();
        return cell;
    }
    // the largest x scale of the number over the next 0.4 s
    static float PeakScale(const KQ::UI::ScoreCell& cell) {
        float peak = cell.scoreText->LocalScale().x;
        // The 26 frames must outlast the punch, because the caller expects scale 1 right
        // afterwards.
        for (int i = 0; i < 26; ++i) {
            Frames(1);
            peak = std::max(peak, cell.scoreText->LocalScale().x);
        }
        return peak;
    }
};

TEST_F(ScoreCellTest, OnlyAPositiveCurrentScorePunches) {
    struct Case {
        bool isBest;
        int32_t score;
        bool punches;
    };
    // Covers the four combinations of cell kind and zero or positive score; one alone punches.
    for (const Case c :
         {Case{false, 25, true}, Case{false, 0, false}, Case{true, 25, false}, Case{true, 0, false}}) {
        SCOPED_TRACE(std::string(c.isBest ? "best " : "current ") + std::to_string(c.score));
        auto* cell = Make(c.isBest);
        cell->SetScore(c.score);
        EXPECT_EQ(cell->scoreText->GetText(), std::to_string(c.score));
        EXPECT_EQ(cell->CurrScore(), c.score);
        const float peak = PeakScale(*cell);
        if (c.punches)
            EXPECT_GT(peak, 1.15f);
        else
            EXPECT_FLOAT_EQ(peak, 1.f);
        EXPECT_FLOAT_EQ(cell->scoreText->LocalScale().x, 1.f) << "the punch ends where it started";
        cell->Destroy();
        Frames(1);
    }
}

TEST_F(ScoreCellTest, ANewScoreCutsARunningPunchShortAndReleaseReadsZero) {
    auto* cell = Make(false);
    cell->SetScore(40);
    Frames(3);
    // Makes sure a punch is really under way; without one the checks below would pass for nothing.
    ASSERT_NE(cell->scoreText->LocalScale().x, 1.f);
    cell->SetScore(0);  // mid-punch: back to scale 1 at once, no new punch
    EXPECT_FLOAT_EQ(cell->scoreText->LocalScale().x, 1.f);
    // Scale 1 alone could be overwritten on the next frame, so the old tween must be gone too.
    EXPECT_FALSE(engine::Tweens::IsTweening(cell->scoreText));

    cell->SetScore(75);
    Frames(3);
    // Released mid-punch with 75 showing, so number, scale and tween all have something to reset.
    cell->Release();
    EXPECT_EQ(cell->scoreText->GetText(), "0");
    EXPECT_EQ(cell->CurrScore(), 0);
    EXPECT_FLOAT_EQ(cell->scoreText->LocalScale().x, 1.f);
    EXPECT_FALSE(engine::Tweens::IsTweening(cell->scoreText));
}

}  // namespace
}  // namespace KQ::Test
