#pragma once
// One number of the score view: the best score or the current score. Setting a score writes it
// at once; the current score's number gives a short punch whenever it changes to a positive score.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Text.h"
#include "ui/base/KQObject.h"

namespace KQ::UI {

class ScoreCell : public KQ::Base::KQObject {
  public:
    explicit ScoreCell(std::string name = "ScoreCell") : KQ::Base::KQObject(std::move(name)) {}

    /// A cell with its number text (named "ScoreText") filling `size`. The best cell gets a small
    /// trophy left of its number.
    static std::unique_ptr<ScoreCell> Create(std::string name, bool isBest, engine::Vec2 size, int fontSize,
                                             engine::Color color);

    /// Layout: the number, and whether this cell shows the best score (it never punches).
    engine::Text* scoreText = nullptr;
    bool isBest = false;
    /// What the punch scales (the number text, taken at PreInit).
    engine::Node* scoreTextTrs = nullptr;

    int32_t CurrScore() const { return currScore; }
    /// Writes the number to the text as a plain decimal.
    void CurrScore(int32_t value);

    void PreInit() override;
    /// Shows `newScore` at once; the current score's cell punches for a positive score.
    void SetScore(int32_t newScore);
    /// The number reads 0 until the next score.
    void Release() override;

  private:
    engine::Node* PunchTarget() const { return scoreTextTrs ? scoreTextTrs : scoreText; }
    int32_t currScore = 0;
};

}  // namespace KQ::UI
