#pragma once
// The only place where scenes change. Start-up fills the scene table and calls ChangeScene once
// (the splash); from then on the scenes take turns:
//
//   splash ──3.5 s──▶ title ◀──▶ play
//
// A change runs as a routine of this manager: the old scene's DimissWill and DismissDone, then
// the new scene's ShowWill and ShowDone. A change asked for while one runs is dropped, not
// queued. The back key is off from the old scene's DismissDone until just before the new
// scene's ShowDone.
//
// The shared coin and block counters live in the counters bar (one for the whole game); the
// manager gives them to whoever counts coins or blocks and switches the bar on or off.
#include <functional>
#include <map>

#include "engine/Routine.h"
#include "lib/Singleton.h"
#include "ui/base/KQObject.h"
#include "ui/scene/SceneType.h"

namespace KQ::Base {
class SceneBase;
}
namespace KQ::UI {
class CoinArea;
class GoodsArea;
class GoodsBar;
}  // namespace KQ::UI

namespace KQ::Scene {

class GameSceneManager : public KQ::Util::Singleton<GameSceneManager, KQ::Base::KQObject> {
  public:
    using SceneDictionary = std::map<SceneType, KQ::Base::SceneBase*>;

    GameSceneManager();

    /// The scenes, filled by the layout before InitSceneManager.
    SceneDictionary sceneDic;
    /// The shared counters bar (its group is the bar's fader).
    KQ::UI::GoodsBar* goodsBar = nullptr;
    /// True while a scene change runs.
    bool isTransition = false;

    /// No scene yet; every scene's PreInit; the counters show the stored coins and blocks.
    void InitSceneManager();
    /// Starts the change to `newSceneType`: ignored during a change and when it is the scene
    /// already on screen. The first change shows the scene without dismissing another.
    void ChangeScene(SceneType newSceneType);

    SceneType CurrSceneType() const { return currSceneType_; }
    /// The scene on screen, or nullptr before the first change.
    KQ::Base::SceneBase* GetCurrScene() const;
    KQ::UI::CoinArea* GetCurrSceneCoinArea() const;
    KQ::UI::GoodsArea* GetCurrSceneBlockArea() const;
    /// The counters bar's alpha 1 or 0 and whether it takes input, all at once.
    void SetActiveGoodsArea(bool isEnable);

    /// Called when a change ends (after the new scene's ShowDone); for scripts and tests.
    std::function<void(SceneType)> onSceneShown;

  private:
    engine::Routine ShowFirstScene(SceneType firstSceneType);
    engine::Routine ChangeSceneRoutine(SceneType newSceneType);
    KQ::Base::SceneBase* SceneOf(SceneType t) const;
    void SetBackKey(bool enable);

    SceneType currSceneType_ = SceneType::None;
    engine::CoHandle changeRoutine_;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::Scene
