#include "services/effects/EffectBase.h"

#include "engine/Engine.h"

namespace KQ {

namespace {
constexpr const char* kPlayedCall = "PlayedEffect";
}

void EffectBase::PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                            EffectType effectType) {
    SetPosition({0, 0, 0});
    SetRotationZ(0);
    SetLocalScale({1, 1, 1});

    SetRotationZ(rotation);
    SetPosition({spawnPos.x, spawnPos.y, 0});
    _onComplete = std::move(OnComplete);
    _effectType = effectType;

    // scheduled as the node, so that the call goes with it
    const engine::Node* owner = this;
    auto& engine = engine::Engine::Get();
    engine.CancelInvoke(owner, kPlayedCall);  // played again before it ended: one report only
    engine.Invoke(owner, kPlayedCall, GetEffectingTime(), [this] { PlayedEffect(); });
}

void EffectBase::PlayedEffect() {
    if (_onComplete) _onComplete(EffectInfo{this, _effectType});
}

}  // namespace KQ
