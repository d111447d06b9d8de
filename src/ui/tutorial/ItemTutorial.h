#pragma once
// The change item's first-use aid: while the player chooses the piece to change for the first
// time, a finger taps on it. The change item prepares it and stops it (ChangeItem::itemTutorial).
#include <memory>
#include <string>

#include "logic/ItemTutorialInterface.h"
#include "ui/base/CanvasRootObject.h"
#include "ui/tutorial/TutoFinger.h"

namespace KQ::Tutorial {

class ItemTutorial : public KQ::Base::CanvasRootObject, public KQ::Logic::ItemTutorialInterface {
  public:
    explicit ItemTutorial(std::string name = "ItemTutorial");
    static std::unique_ptr<ItemTutorial> Create();

    TutoFinger* tutoFinger = nullptr;
    bool isPlaying = false;

    /// Hidden.
    void PreInit() override;
    /// Its finger ready (hidden).
    void Init() override;
    void StopTutoFinger() override;

    // ---- ItemTutorialInterface ----
    void PreInitItemTutorial() override { PreInit(); }
    void InitItemTutorial() override { Init(); }
    void PlayItemTutorial(engine::Vec3 worldPos) override;
    bool IsPlayingItemTutorial() const override { return isPlaying; }
};

}  // namespace KQ::Tutorial
