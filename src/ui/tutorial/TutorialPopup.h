#pragma once
// The lesson's explanation: two pages (clearing lines; turning pieces and the game's end), shown
// one after the other. A tap anywhere on it, or the back key, raises OnSkipPopup: the lesson
// decides when a page changes and when the popup closes, so neither closes it by itself.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Text.h"
#include "ui/base/PopupBase.h"

namespace KQ::UI {
class PopupManager;
}

namespace KQ::Tutorial {

class TutorialPopup : public KQ::Base::PopupBase {
  public:
    explicit TutorialPopup(std::string name = "TutorialPopup");
    /// Makes the popup under the manager's layer and registers it as PopupType::TutorialPopup.
    static TutorialPopup* Register(KQ::UI::PopupManager& mgr);

    /// One fader per page; the page's animation player ("Tutorial"), or nullptr.
    std::vector<engine::GroupFader*> tutoGroups;
    std::vector<engine::AnimationPlayer*> tutoAnimators;
    int32_t currIdx = 0;
    /// Raised by a tap on the popup and by the back key.
    engine::Event<> OnSkipPopup;
    /// The tap catcher over the whole popup ("TutorialPopupTap").
    engine::Button* tapButton = nullptr;
    std::vector<engine::Text*> pageTexts;

    /// Page 0, the base show, then page 0's animation.
    engine::Routine ShowPopup(bool isSkipShow) override;
    /// Every page hidden with its animation off, then the base hide.
    engine::Routine HidePopup(bool ignoreRelease) override;
    /// Shows page `idx` alone (logs and changes nothing for a page that does not exist).
    void SetTutorialGroup(int32_t idx);
    /// The next page, when there is one.
    void NextTutorial();
    void OnPressedBackKey() override;
    bool TakesOverBackKey() const override { return true; }
    void OnPressedTutorialPopup();
    void DumpInfo(nlohmann::json& out) const override;

  private:
    void BuildPage(int idx);
    void SetPageAnimation(int idx, bool on);
};

}  // namespace KQ::Tutorial
