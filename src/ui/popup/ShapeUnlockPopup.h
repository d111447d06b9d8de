#pragma once
// "New block!": shown during play when a kind of piece has just become available to the tray.
// The piece is shown (it cannot be moved, dragged or turned), with the unlock sound and
// confetti, and the popup closes itself 3.5 s after it has come in.
//
// It closes only itself: when another popup opens above it (the revive offer, say) the timer
// stops with it, and the 3.5 s start again once it is back on top.
//
// Wiring (start-up): ShapeUnlockPopup::Register(mgr), then, once the play scene exists,
// popup->shapeGene = the play scene's generator (its blocks are borrowed from its pool).
#include <memory>
#include <string>
#include <vector>

#include "engine/ParticleEmitter.h"
#include "engine/Text.h"
#include "sdb/ShapeArray.h"
#include "ui/base/PopupBase.h"

namespace KQ::Logic {
class ShapeGenerator;
class Shape;
class DynamicOnBoardBlockPool;
}  // namespace KQ::Logic

namespace KQ::UI {

class PopupManager;

class ShapeUnlockPopup : public KQ::Base::PopupBase {
  public:
    /// Seconds the popup stays after its show animation.
    static constexpr float kCloseDelay = 3.5f;

    explicit ShapeUnlockPopup(std::string name = "ShapeUnlockPopup");
    ~ShapeUnlockPopup() override;

    /// Makes the popup under the manager's layer and registers it as PopupType::ShapeUnlockPopup.
    static ShapeUnlockPopup* Register(PopupManager& mgr);

    /// Base; takes the shape table.
    void PreInit() override;
    /// Base; lays out the shape InGameData::unlockShowShapeID with blocks of the generator's
    /// pool, after cancelling any drag on the board.
    void Init() override;
    /// The unlock sound and the confetti, the base show, then the close timer.
    engine::Routine ShowPopup(bool isSkipShow) override;
    /// Base; stops the timer and gives the blocks back to the pool.
    void Release() override;

    void DumpInfo(nlohmann::json& out) const override;

    /// The play scene's generator; set by the start-up wiring. Without one no shape is shown.
    KQ::Logic::ShapeGenerator* shapeGene = nullptr;
    KQ::Logic::DynamicOnBoardBlockPool* blockPool = nullptr;
    KQ::Logic::Shape* showShape = nullptr;
    std::vector<engine::ParticleEmitter*> congParticles;
    engine::Text* titleText = nullptr;

    int ShownShapeID() const { return shownShapeId_; }
    bool IsWaitingForClose() const { return waitCo.IsRunning(); }

  private:
    /// Waits 3.5 s, then closes this popup as soon as it is the one on top.
    engine::Routine WaitForClose();

    engine::Node* shapeRoot_ = nullptr;
    const KQ::Sdb::ShapeArray* shapeDatas = nullptr;
    engine::CoHandle waitCo;
    int shownShapeId_ = -1;
};

}  // namespace KQ::UI
