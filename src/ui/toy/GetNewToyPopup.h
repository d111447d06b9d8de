#pragma once
// The first toy, a gift: after the collection lesson the player taps the toy's picture and
// watches it fill up piece by piece for free, then it bounces, wiggles and goes onto the shelf.
// The toy is stored at the tap, in one store (ToyCollection::GiveFirstToy); the fills the popup
// shows are its own count. It gives its toy once per launch, and only the gift closes it: the
// back key and the backdrop do nothing. A gift that cannot be given (no toy in the table) closes
// it too, so that it never holds the title.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/AnimationPlayer.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/Text.h"
#include "sdb/ToyCollectionData.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"
#include "ui/toy/ToyPool.h"
#include "ui/toy/ToyPortrait.h"

namespace KQ::UI {

class PopupManager;

class GetNewToyPopup : public KQ::Base::PopupBase {
  public:
    /// Seconds between two fills of the gift.
    static constexpr float kFillInterval = 0.2f;
    /// Length of the "Tuto" entrance.
    static constexpr float kTutoLength = 2.f;

    explicit GetNewToyPopup(std::string name = "GetNewToyPopup");

    /// Makes the popup under the manager's layer and registers it as PopupType::GetNewToyPopup.
    static GetNewToyPopup* Register(PopupManager& mgr);

    /// Base; the toy is the first of the toy table.
    void PreInit() override;
    /// Base; places the toy's portrait, empty, and its name. The portraits are made at the first
    /// Init.
    void Init() override;
    /// Base; gives the portrait back.
    void Release() override;
    /// "Reset", the base show, then "Tuto"; the picture takes a tap once it has played.
    engine::Routine ShowPopup(bool isSkipShow) override;
    /// Base hide; then the coin counter takes taps again (the lesson before turned them off).
    engine::Routine HidePopup(bool ignoreRelease) override;
    /// Nothing: the gift is the way out.
    void OnPressedBackKey() override {}
    bool TakesOverBackKey() const override { return true; }
    /// The tap on the picture: receives the toy once the entrance is over, once.
    void OnPressedDuckItem();

    void DumpInfo(nlohmann::json& out) const override;

    /// Rebuilds the title shelf after the gift. Filled at start-up.
    std::function<void()> rebuildShelf;

    // ---- layout ----
    engine::AnimationPlayer* tutoAnimator = nullptr;
    engine::Node* circleTrs = nullptr;
    ToyPool* toyPool = nullptr;
    engine::ParticleEmitter* ps = nullptr;
    engine::Text* toyNameLocalize = nullptr;
    KQ::Base::ButtonBase* pictureButton = nullptr;
    engine::Node* hint = nullptr;

    // ---- state ----
    bool IsGetOnce() const { return _isGetOnce; }
    bool IsShowDone() const { return _isShowDone; }
    bool IsReceiving() const { return _receiveRoutine.IsRunning(); }
    /// The fills shown so far (blocks).
    int32_t ShownCount() const { return _shownCount; }
    ToyPortrait* Portrait() const { return _tutoToyPortrait; }

  private:
    engine::Routine ReceiveRoutine();
    void AddTutoStates(engine::Node& content);

    KQ::Sdb::ToyCollectionData _data;
    int32_t _toyDataIdx = 0;
    ToyPortrait* _tutoToyPortrait = nullptr;
    bool _isGetOnce = false;
    bool _isShowDone = false;
    int32_t _shownCount = 0;
    engine::CoHandle _receiveRoutine;
    const KQ::Sdb::ToyCollectionSetting* _toyCollectionSetting = nullptr;
};

}  // namespace KQ::UI
