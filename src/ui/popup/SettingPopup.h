#pragma once
// The settings dialog opened from the title: a switch for the music and one for the sound
// effects (a switch that is on means that sound is off), kept through the sound manager, and
// the application's version. The close button, the back key and the backdrop close it.
#include <memory>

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

    engine::Image* panel = nullptr;
    engine::Text* titleText = nullptr;
    /// The dump's entry for this popup: its title and what it shows.
    void DumpInfo(nlohmann::json& out) const override;
    engine::Toggle* bgmToggle = nullptr;
    engine::Toggle* sfxToggle = nullptr;
    engine::Image* bgmCircleImage = nullptr;
    engine::Image* soundCircleImage = nullptr;
    engine::Text* versionText = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;

  private:
    /// One labelled row with an icon, a caption and a switch; returns the switch, its knob in `knob`.
    engine::Toggle* AddSwitchRow(const std::string& toggleName, const char* icon, const char* caption,
                                 float y, engine::Image*& knob);
    /// Colour and place of a knob for its switch's state.
    static void SetKnob(engine::Image& knob, bool isOn);
};

}  // namespace KQ::UI
