#pragma once
// The points of a line clearing popping up over the board: "+N" in a box that grows in, rises
// and fades. The effect manager sets the number before playing it.
#include <cstdint>

#include "engine/Image.h"
#include "engine/Text.h"
#include "services/effects/EffectBase.h"

namespace KQ {

class ScoreEffect : public EffectBase {
  public:
    explicit ScoreEffect(std::string name = "ScoreEffect") : EffectBase(std::move(name)) {}

    /// Finds the fader (made when missing).
    void PreInit() override;
    void PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                    EffectType effectType) override;
    float GetEffectingTime() const override { return 1.2f; }

    int32_t ShowScore() const { return _showScore; }
    /// Writes "+" and the number, and fits the box around it.
    void SetShowScore(int32_t score);

    engine::Text* scoreText = nullptr;
    engine::GroupFader* group = nullptr;
    engine::Image* boxBg = nullptr;

  private:
    int32_t _showScore = 0;
};

}  // namespace KQ
