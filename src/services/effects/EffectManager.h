#pragma once
// Fires the game's screen effects (particles, beams, score pop-ups) at a world position and
// forgets them: each kind has a pool of ready copies; a copy plays, and when its own time is up
// it goes back into its pool. No caller keeps a handle on an effect.
//
// Start-up, after the skin manager:
//
//   auto* effects = KQ::EffectManager::Instance();
//   effects->CreateEffectLayers(*playScene, *uiRoot);  // above the game, above the popups
//   effects->PreInit();                                // the pools, from the templates
//
// Both parents must be unscaled nodes that live for the whole run (the play scene and the UI
// root that holds the popup layer, not their canvases): each layer is a canvas of its own,
// scaled to the window like the others. Before PreInit, FireEffect and the other fire calls only
// record what was asked.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "lib/ObjectPool.h"
#include "lib/Singleton.h"
#include "services/effects/EffectBase.h"
#include "services/effects/EffectInfo.h"
#include "services/effects/EffectTemplates.h"
#include "services/effects/EffectType.h"

namespace KQ {

class EffectManager : public KQ::Util::Singleton<EffectManager> {
  public:
    struct FiredEffect {
        EffectType type;
        engine::Vec2 spawnPos;
        float rotation;
    };
    using EffectPool = KQ::Util::ObjectPool<EffectBase>;

    /// The dictionary starts with the game's templates (EffectTemplates::Defaults()).
    EffectManager();

    /// Makes the two effect layers as the last children of the given parents, so that they are
    /// drawn over what those hold: `gameLayerParent` for effects over the game, and
    /// `popupLayerParent` for effects over popups. Called again, it moves the layers there.
    void CreateEffectLayers(engine::Node& gameLayerParent, engine::Node& popupLayerParent);
    /// Once, last among the managers at start-up: scales both layers by the screen rule, takes
    /// the block colours from the skin manager and makes one pool per template (effectCount
    /// copies, growing by effectCount, in the popup layer for templates marked so). Without
    /// CreateEffectLayers first, the layers are made under the manager itself. Later calls do
    /// nothing.
    void PreInit();

    /// Plays one effect of that kind; a kind without a template does nothing.
    void FireEffect(EffectType particleType, engine::Vec2 spawnPos, float rotation = 0);
    /// A block's burst in the colour of shape `shapeId` (a Normal_Effect).
    void FireOnBoardBlock(engine::Vec2 spawnPos, int shapeId);
    /// Shows the points of a clearing flying up from `spawnPos` (a Score_Effect).
    void PlayScoreEffect(engine::Vec2 spawnPos, int32_t score);
    /// Takes a finished effect back into the pool of its kind, inactive.
    void CollectEffect(const EffectInfo& info);

    bool IsPreInit() const { return isPreInit; }
    engine::Canvas* EffectsParent() const { return _effectsParent; }
    engine::Canvas* EffectsOnPopupParent() const { return _effectsOnPopupParent; }
    /// The pool of a kind, or nullptr (before PreInit, or a kind without a template).
    EffectPool* GetPool(EffectType type) const;
    /// Effects of that kind playing now.
    int PlayingCount(EffectType type) const;

    /// Which template each kind uses; change it before PreInit.
    std::map<EffectType, EffectTemplates::Template> _effectDictionary;
    /// Colours of block bursts by shape id.
    std::vector<engine::Color> _normalEffectMats;
    /// Effects asked for so far, oldest first (the most recent few thousand).
    std::vector<FiredEffect> firedEffects;

  private:
    void Record(EffectType type, engine::Vec2 spawnPos, float rotation);
    /// A copy out of the kind's pool, active, counted as playing; nullptr without a pool.
    EffectBase* Pop(EffectType type);
    void Play(EffectBase* effect, EffectType type, engine::Vec2 spawnPos, float rotation);
    engine::Canvas* MakeLayer(engine::Node& parent, const char* name, engine::Canvas* layer);

    std::map<EffectType, std::unique_ptr<EffectPool>> _effectPoolDic;
    engine::Canvas* _effectsParent = nullptr;
    engine::Canvas* _effectsOnPopupParent = nullptr;
    std::array<int, kEffectTypeCount> playing{};
    bool isPreInit = false;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ
