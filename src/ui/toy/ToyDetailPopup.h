#pragma once
// One placed toy up close: its portrait in a circle, its name, its progress, and a button that
// spends blocks to fill it once. The last fill plays the completion celebration (the gauge runs
// full, "Complete!" pops in, particles and the unlock sound, then the toy bounces and wiggles).
// It shows the cell of the request it was opened for (RequestOpen), and that cell stays
// GlobalValue::SelectedToyData() while it is open.
//
// Fills go through ToyCollection::FillToyOnce (one store, blocks and cell together); the popup
// only shows what happened. Wiring (start-up): ToyPopups::Register makes and registers it; the
// hooks below may stay empty.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/Text.h"
#include "save/ToyData.h"
#include "sdb/ToyCollectionSetting.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"
#include "ui/goods/InfoToast.h"
#include "ui/toy/ToyGauge.h"
#include "ui/toy/ToyPool.h"
#include "ui/toy/ToyPortrait.h"

namespace KQ::UI {

class PopupManager;

class ToyDetailPopup : public KQ::Base::PopupBase {
  public:
    explicit ToyDetailPopup(std::string name = "ToyDetailPopup");

    /// Makes the popup under the manager's layer and registers it as PopupType::ToyDetailPopup.
    static ToyDetailPopup* Register(PopupManager& mgr);

    /// Asks for the detail of the cell at `cellIdx` after `delay` seconds, with the completion
    /// celebration when `isDetailFullAnimation`. The cell and the flag travel with the request
    /// (GlobalValue::detailRequest) and the popup takes them when it opens, whatever is selected
    /// or asked for in the meantime; a request the popup manager drops leaves nothing behind.
    /// True when it was taken.
    static bool RequestOpen(int32_t cellIdx, bool isDetailFullAnimation, float delay = 0);

    /// Where the parts sit in each state of the toy (local positions in the panel).
    struct ButtonLayout {
        bool gaugeShown;
        engine::Vec2 gaugePos;
        bool fillShown;
        engine::Vec2 toysPos;
        bool completeShown;
        float completeY;
        int completeFontSize;
    };
    /// The layout for a toy that is not full, full, or full with the celebration to come.
    static ButtonLayout LayoutFor(bool isFull, bool isPlayFullAnimation);

    /// Base; collects the parts by path and takes the toy table. The portraits are made at the
    /// first Init (drawing them is not start-up work).
    void PreInit() override;
    /// At each opening (and again after a completion inside the popup): takes the request it
    /// was opened for (its cell becomes the selected one, its flag the celebration) and shows
    /// the cell. Shown again with no request (back on top), it shows the selected cell as it is.
    void Init() override;
    /// Base show; then the celebration when this opening plays it.
    engine::Routine ShowPopup(bool isSkipShow) override;
    /// Base; gives the portrait back; rebuilds the shelf when a fill happened; hides the
    /// counters bar again in play. Stops a running celebration.
    void Release() override;

    /// Places the parts for the toy's state.
    void UpdateButtons(bool isFull);
    /// One fill of the toy for its blocks-per-fill.
    void OnPressedFillPieceButton();
    /// Closes this popup and opens the toy list.
    void OnPressedToyListButton();
    /// The completion celebration; does nothing unless this opening plays it.
    engine::Routine PlayFullAnimationRoutine(float delay);

    void DumpInfo(nlohmann::json& out) const override;

    /// Rebuilds the title shelf (the popup changed the collection). Filled at start-up.
    std::function<void()> rebuildShelf;
    /// Whether the play scene is the current scene. Filled at start-up.
    std::function<bool()> isInGameScene;

    // ---- layout ----
    engine::Image* contentBG = nullptr;
    engine::Node* circleTrs = nullptr;
    engine::Text* fillOnceText = nullptr;
    InfoToast* infoToast = nullptr;
    ToyPool* toyPool = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;

    // ---- state, for tests and the dump ----
    ToyPortrait* CurrentPortrait() const { return _curPortrait; }
    ToyGauge* Gauge() const { return _toyGauge; }
    engine::Text* CompleteText() const { return _completeTextObject; }
    engine::Node* FillButton() const { return _fillPieceButtonTrs; }
    engine::Node* ToysButton() const { return _toyButtonTrs; }
    engine::ParticleEmitter* CompleteParticle() const { return _completeParticle; }
    engine::Text* TitleText() const { return _popupTitleLocalize; }
    engine::Text* CountText() const { return _blockCountText; }
    bool IsFilled() const { return _isFilled; }
    bool IsPlayFullAnimation() const { return _isPlayFullAnimation; }
    bool IsCelebrating() const { return _fullAniRoutine.IsRunning(); }

  private:
    /// The cell shown, read from the cached record (the list grows, which moves its cells).
    KQ::ToyData* CurrentCell() const;

    engine::Text* _blockCountText = nullptr;
    engine::Text* _gaugePercentText = nullptr;
    engine::Text* _popupTitleLocalize = nullptr;
    engine::Node* _portraitRoot = nullptr;
    ToyGauge* _toyGauge = nullptr;
    engine::Text* _completeTextObject = nullptr;
    engine::Node* _toyButtonTrs = nullptr;
    engine::Node* _fillPieceButtonTrs = nullptr;
    engine::ParticleEmitter* _completeParticle = nullptr;

    ToyPortrait* _curPortrait = nullptr;
    /// The shelf position of the cell shown (the cell itself moves when the list grows).
    int32_t _curCellIdx = -1;
    bool _isFilled = false;
    bool _isPlayFullAnimation = false;
    bool _isSelfComplete = false;
    engine::CoHandle _fullAniRoutine;
    const KQ::Sdb::ToyCollectionSetting* _toyCollectionSetting = nullptr;
};

}  // namespace KQ::UI
