/*
 * Runs effects in a cycle: a fire call records the request, pops a copy from the pool of its kind,
 * prepares it where the kind needs that, and starts it with CollectToManager as its callback. When
 * the effect's time is up, that callback leads to CollectEffect, which pushes the copy back. The
 * effect type travels with the copy and selects both the pool and the playing counter, so it must
 * be the same on the way out and back. PreInit builds the pools from _effectDictionary.
 */
#include "services/effects/EffectManager.h"

#include <string>

#include "engine/StateDump.h"
#include "lib/GameUtil.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"
#include "services/effects/ParticleEffect.h"
#include "services/effects/ScoreEffect.h"
#include "services/skin/SkinManager.h"

namespace KQ {

namespace {
// the record keeps at most this many, dropping the older half when full
constexpr size_t kMaxRecorded = 4096;

// Turns a kind into a slot of `playing`, or -1 when it lies outside the array; callers must check
// the sign before indexing.
int Index(EffectType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kEffectTypeCount ? i : -1;
}

/// The completion callback every effect gets: back to whichever manager exists then.
void CollectToManager(const EffectInfo& info) {
    if (auto* manager = EffectManager::Existing()) manager->CollectEffect(info);
}
}  // namespace

EffectManager::EffectManager() : _effectDictionary(EffectTemplates::Defaults()) {}

engine::Canvas* EffectManager::MakeLayer(engine::Node& parent, const char* name, engine::Canvas* layer) {
    if (!layer) {
        layer = parent.AddChild<engine::Canvas>(name, engine::Vec2{1080, 1920},
                                                KQ::Util::GameUtil::GetScaleMatch());
    } else if (layer->Parent() != &parent) {
        layer->SetParent(&parent, false);
    }
    // Also done for a reused layer, since siblings added after it was made would otherwise be
    // drawn over it.
    layer->SetAsLastSibling();
    return layer;
}

void EffectManager::CreateEffectLayers(engine::Node& gameLayerParent, engine::Node& popupLayerParent) {
    _effectsParent = MakeLayer(gameLayerParent, "EffectsCanvas", _effectsParent);
    _effectsOnPopupParent = MakeLayer(popupLayerParent, "EffectsOnPopupCanvas", _effectsOnPopupParent);
}

void EffectManager::PreInit() {
    if (isPreInit) return;
    isPreInit = true;
    // One missing layer is enough to put both under the manager.
    if (!_effectsParent || !_effectsOnPopupParent) CreateEffectLayers(*this, *this);
    // Layers made earlier by CreateEffectLayers hold the match of that moment, so it is set again
    // here.
    _effectsParent->SetMatch(KQ::Util::GameUtil::GetScaleMatch());
    _effectsOnPopupParent->SetMatch(KQ::Util::GameUtil::GetScaleMatch());

    // the colour of each shape's blocks, for their bursts
    _normalEffectMats.clear();
    if (auto* skin = SkinManager::Live()) {
        const auto& shapes = KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Get()->shapes;
        // The position in _normalEffectMats is the shape id, so no shape may be skipped. The
        // colour is the midpoint of the gradient: red 0.2 and 0.6 give 0.4. Without a skin manager
        // the list stays empty and bursts are white.
        for (size_t id = 0; id < shapes.size(); ++id) {
            const auto g = skin->GetGradient(static_cast<int>(id));
            _normalEffectMats.push_back({(g.startColor.r + g.endColor.r) / 2,
                                         (g.startColor.g + g.endColor.g) / 2,
                                         (g.startColor.b + g.endColor.b) / 2, 1});
        }
    }

    for (const auto& [type, make] : _effectDictionary) {
        if (!make) continue;
        // the template's own settings say how many copies and in which layer
        const std::unique_ptr<EffectBase> probe = make();
        if (!probe) continue;
        // At least 1, so that a template with a count of 0 still gets a pool that can grow.
        const int count = std::max(1, probe->effectCount);
        engine::Canvas* layer = probe->isOnPopupEffect ? _effectsOnPopupParent : _effectsParent;
        _effectPoolDic[type] = std::make_unique<EffectPool>(make, probe->Name(), layer, count, count, false);
    }

    // The handler reads this object, so its subscription is held in a member.
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json effects = nlohmann::json::object();
        for (int i = 0; i < kEffectTypeCount; ++i)
            if (playing[size_t(i)] > 0)
                effects[std::string(EffectTypeName(static_cast<EffectType>(i)))] = playing[size_t(i)];
        out["effects"] = effects;
    });
}

EffectManager::EffectPool* EffectManager::GetPool(EffectType type) const {
    auto it = _effectPoolDic.find(type);
    return it == _effectPoolDic.end() ? nullptr : it->second.get();
}

int EffectManager::PlayingCount(EffectType type) const {
    const int i = Index(type);
    return i < 0 ? 0 : playing[size_t(i)];
}

void EffectManager::Record(EffectType type, engine::Vec2 spawnPos, float rotation) {
    // At 4096 entries the oldest 2048 go at once, leaving 2049 after the push; dropping one at a
    // time would shift the whole vector on each call.
    if (firedEffects.size() >= kMaxRecorded)
        firedEffects.erase(firedEffects.begin(), firedEffects.begin() + kMaxRecorded / 2);
    firedEffects.push_back({type, spawnPos, rotation});
}

EffectBase* EffectManager::Pop(EffectType type) {
    EffectPool* pool = GetPool(type);
    if (!pool) return nullptr;
    EffectBase* effect = pool->Pop(true);
    // Paired with the decrement in CollectEffect, so a popped copy has to be played to be counted
    // out again.
    if (const int i = Index(type); i >= 0) ++playing[size_t(i)];
    return effect;
}

void EffectManager::Play(EffectBase* effect, EffectType type, engine::Vec2 spawnPos, float rotation) {
    effect->PlayEffect(spawnPos, rotation, &CollectToManager, type);
}

void EffectManager::FireEffect(EffectType particleType, engine::Vec2 spawnPos, float rotation) {
    Record(particleType, spawnPos, rotation);
    if (EffectBase* effect = Pop(particleType)) Play(effect, particleType, spawnPos, rotation);
}

void EffectManager::FireOnBoardBlock(engine::Vec2 spawnPos, int shapeId) {
    Record(EffectType::Normal_Effect, spawnPos, 0);
    EffectBase* effect = Pop(EffectType::Normal_Effect);
    if (!effect) return;
    if (auto* particles = dynamic_cast<ParticleEffect*>(effect)) {
        // An unknown id gets white instead of being skipped, because the pooled copy may still
        // carry the colour of an earlier shape.
        const bool known = shapeId >= 0 && size_t(shapeId) < _normalEffectMats.size();
        particles->SetMaterial(known ? _normalEffectMats[size_t(shapeId)] : engine::Color::White());
    }
    Play(effect, EffectType::Normal_Effect, spawnPos, 0);
}

void EffectManager::PlayScoreEffect(engine::Vec2 spawnPos, int32_t score) {
    Record(EffectType::Score_Effect, spawnPos, 0);
    EffectBase* effect = Pop(EffectType::Score_Effect);
    if (!effect) return;
    // The cast allows for a replaced template in _effectDictionary: another class still plays,
    // without the number.
    if (auto* scoreEffect = dynamic_cast<ScoreEffect*>(effect)) scoreEffect->SetShowScore(score);
    Play(effect, EffectType::Score_Effect, spawnPos, 0);
}

void EffectManager::CollectEffect(const EffectInfo& info) {
    EffectPool* pool = GetPool(info.psType);
    if (!pool || !info.ps) return;
    // The count stops at 0, so an effect that was handed in without having been popped cannot make
    // it negative.
    if (const int i = Index(info.psType); i >= 0 && playing[size_t(i)] > 0) --playing[size_t(i)];
    pool->Push(info.ps, false);
}

}  // namespace KQ
