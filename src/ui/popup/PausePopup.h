#pragma once
// The pause menu of the play screen: resume, restart, back to the title, the toy collection
// and the settings. Its buttons do nothing until the opening animation has finished; each one
// closes the menu first. The back key and the backdrop close it (play resumes).
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"

namespace KQ::UI {

class PausePopup : public KQ::Base::PopupBase {
  public:
    explicit PausePopup(std::string name = "PausePopup");
    static std::unique_ptr<PausePopup> Create();

    /// By the button's name (a PausePopupButtonType member): GoHome closes, stamps and stores the
    /// ad record's outDateTime, then changes to the title (goToTitle); Reset closes, then restarts
    /// at once on a score of 0, else answers the revive question and ends the game through the
    /// game-over path; Resume closes; Toy opens the toy list over this menu; Shop and Ranking do
    /// nothing. Ignored before the menu is shown and for unknown names.
    void OnPressedPausePopupButton(std::string_view stringButtonType);
    /// Base; the toy button shows only when this build has the toy list (the settings button
    /// takes the whole row otherwise).
    void Init() override;
    /// Opens the settings over this menu (ignored before the menu is shown).
    void OnPressedSettingButton();

    /// Changes the scene to the title; wired by the scene manager's owner.
    std::function<void()> goToTitle;

    engine::Image* panel = nullptr;
    engine::Text* titleText = nullptr;
    /// The dump's entry for this popup: its title and what it shows.
    void DumpInfo(nlohmann::json& out) const override;
    KQ::Base::ButtonBase* resumeButton = nullptr;
    KQ::Base::ButtonBase* restartButton = nullptr;
    KQ::Base::ButtonBase* homeButton = nullptr;
    KQ::Base::ButtonBase* toyButton = nullptr;
    KQ::Base::ButtonBase* settingButton = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;

  private:
    /// A menu button with an icon and an empty caption (LabelOf) for its term.
    KQ::Base::ButtonBase* AddMenuButton(const char* name, const char* icon, engine::Vec2 pos,
                                        engine::Vec2 size, engine::Color colour);
    static engine::Text* LabelOf(KQ::Base::ButtonBase& button);
};

}  // namespace KQ::UI
