#pragma once
// The settings dialog opened from the title: a switch for the music and one for the sound
// effects (a switch that is on means that sound is off), kept through the sound manager, the
// language (System, English, Deutsch, 한국어: a press goes to the next one, kept in the user
// record) and the application's version. The close button, the back key and the backdrop close it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"

namespace KQ::UI {

class SettingPopup : public KQ::Base::PopupBase {
  public:
    /// Knob colour of a switch that is on (sound off) and off (sound on).
    static constexpr const char* kKnobOffSoundColor = "#D3C0AF";
    static constexpr const char* kKnobOnSoundColor = "#FF970D";

    explicit SettingPopup(std::string name = "SettingPopup");
    static std::unique_ptr<SettingPopup> Create();

    /// The version label reads "Ver. " and the application's version.
    void PreInit() override;
    /// Each switch shows the opposite of the sound manager's setting, its knob coloured by it.
    void Init() override;

    /// The effects switch flipped: knob, store the setting, then a click (heard only when the
    /// effects have just been turned on).
    void OnToggleChangedSFX(bool isOff);
    /// The music switch flipped: knob, store the setting (music stops or starts). No click.
    void OnToggleChangedBGM(bool isOff);
    /// The language button pressed: the next language of the list is stored and set at once.
    void OnPressedLanguageButton();
    /// Stores `code` (empty: the system's language) as the player's choice and plays in it.
    void ChooseLanguage(const std::string& code);
    /// The choices in the order the button goes through them: code (empty for the system's)
    /// and the name shown, in its own language.
    static const std::vector<std::pair<std::string, std::string>>& LanguageChoices();

    engine::Image* panel = nullptr;
    engine::Text* titleText = nullptr;
    /// The dump's entry for this popup: its title and what it shows.
    void DumpInfo(nlohmann::json& out) const override;
    engine::Toggle* bgmToggle = nullptr;
    engine::Toggle* sfxToggle = nullptr;
    engine::Image* bgmCircleImage = nullptr;
    engine::Image* soundCircleImage = nullptr;
    engine::Text* versionText = nullptr;
    KQ::Base::ButtonBase* languageButton = nullptr;
    engine::Text* languageText = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;

  private:
    /// One labelled row with an icon, a caption and a switch; returns the switch, its knob in `knob`.
    engine::Toggle* AddSwitchRow(const std::string& toggleName, const char* icon, float y,
                                 engine::Image*& knob, engine::Text*& caption);
    /// The row's frame, icon and caption.
    engine::Image* AddRow(const std::string& rowName, const char* icon, float y, engine::Text*& caption);
    /// The language button shows the stored choice.
    void ShowLanguage();
    /// Colour and place of a knob for its switch's state.
    static void SetKnob(engine::Image& knob, bool isOn);
};

}  // namespace KQ::UI
