/*
 * Shows a score as a pop-up whose box is sized to the text, then animates it by tweens on itself
 * and its fader. PreInit must supply the fader before a play can fade.
 */
#include "services/effects/ScoreEffect.h"

#include <charconv>
#include <string>

#include "engine/Tween.h"

namespace KQ {

namespace {
// the box is this much wider than the text: a fixed margin plus one step per character
constexpr float kBoxMargin = 70;
constexpr float kBoxPerChar = 36;
}  // namespace

void ScoreEffect::PreInit() {
    EffectBase::PreInit();
    group = Group() ? Group() : &AddGroupFader();
}

void ScoreEffect::SetShowScore(int32_t score) {
    _showScore = score;
    // An int32_t needs at most 11 characters, so with the plus sign 12 of the 16 are used.
    char buf[16] = {'+'};
    const auto end = std::to_chars(buf + 1, buf + sizeof buf, score).ptr;
    const std::string text(buf, end);
    if (scoreText) scoreText->SetText(text);
    if (boxBg) {
        const engine::Vec2 size = boxBg->SizeDelta();
        // A score of 120 gives "+120", four characters, so the width is 70 + 36 * 4 = 214.
        boxBg->SetSizeDelta({kBoxMargin + kBoxPerChar * static_cast<float>(text.size()), size.y});
    }
}

void ScoreEffect::PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                             EffectType effectType) {
    // Tweens left from an earlier play would fight the new ones over scale, position and alpha.
    engine::Tweens::KillAll(this);
    if (group) {
        engine::Tweens::KillAll(group);
        group->alpha = 1;
    }
    EffectBase::PlayEffect(spawnPos, rotation, std::move(OnComplete), effectType);
    SetLocalScale({0, 0, 1});
    engine::Tweens::Scale(this, 1.f, 0.5f).SetEase(engine::Ease::OutBack, 3).OnComplete([this] {
        engine::Tweens::LocalMoveY(this, 100, 0.5f).SetRelative().SetEase(engine::Ease::OutSine);
        if (group) engine::Tweens::Fade(group, 0, 0.5f).SetEase(engine::Ease::OutCubic);
    });
}

}  // namespace KQ
