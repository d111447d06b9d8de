/*
 * Builds the settings dialog in its constructor and keeps two switches and their knobs in step
 * with the sound manager. Init reads the stored settings into the switches, and from then on a
 * flip travels the other way: handler, knob, sound manager. Both directions negate the value,
 * because the switches hold "off" while the manager holds "on". The constructor fills the widget
 * pointers that PreInit, Init and the handlers use without a check.
 */
#include "ui/popup/SettingPopup.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/SpriteCanvas.h"
#include "lib/AppVersion.h"
#include "lib/GameUtil.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/PopupLook.h"

namespace KQ::UI {

namespace {
constexpr engine::Color kInkColor = PopupLook::kInkColor;
constexpr engine::Color kTrackColor = engine::Color::Hex(0xEADFD3);
constexpr engine::Color kRowColor = engine::Color::Hex(0xF6ECDF);
constexpr engine::Vec2 kTrackSize{220, 100};
// An 84-wide knob in a 220-wide track has (220 - 84) / 2 = 68 units of play on each side of the
// centre. Keeping 8 of them as a margin gives a travel of 60, so the knob rests at x = -60 or x =
// 60.
constexpr float kKnobSize = 84;
// the knob rests on the left while the switch is on (sound off), on the right while off
constexpr float kKnobTravel = (kTrackSize.x - kKnobSize) / 2 - 8;
}  // namespace

SettingPopup::SettingPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    panel = PopupLook::AddPanel(*this, {880, 760});
    titleText = PopupLook::AddTitle(*panel, "Settings", 76, {700, 110}, 270);

    // AddSwitchRow hangs its row on the panel, so the panel has to exist by now. The knob pointers
    // go in by reference and are set by the call. The rows are 150 high with centres at 100 and
    // -80, which leaves a gap of 30 between them.
    bgmToggle = AddSwitchRow("MusicToggle", "music", "Music", 100, bgmCircleImage);
    sfxToggle = AddSwitchRow("SoundToggle", "sound", "Sound", -80, soundCircleImage);
    bgmToggle->onValueChanged += [this](bool isOff) { OnToggleChangedBGM(isOff); };
    sfxToggle->onValueChanged += [this](bool isOff) { OnToggleChangedSFX(isOff); };

    // The label starts empty; PreInit writes the version into it.
    versionText = panel->AddChild<engine::Text>("VersionText", "", 40);
    versionText->SetColor(engine::Color::Hex(0x3B3552, 0.6f));
    versionText->SetSizeDelta({700, 70});
    versionText->SetAnchoredPosition({0, -260});
    versionText->SetRaycastTarget(false);

    closeButton = panel->AddChild<KQ::Base::ButtonBase>("CloseButton",
                                                        engine::SpriteCanvas::Icon("close", 96, kInkColor));
    closeButton->SetSizeDelta({110, 110});
    closeButton->SetAnchoredPosition({370, 310});
    closeButton->button->onClick += [this] { OnPressedCloseButton(); };
}

std::unique_ptr<SettingPopup> SettingPopup::Create() {
    return std::make_unique<SettingPopup>();
}

engine::Toggle* SettingPopup::AddSwitchRow(const std::string& toggleName, const char* icon,
                                           const char* caption, float y, engine::Image*& knob) {
    auto* row = panel->AddChild<engine::Image>(
        toggleName + "Row", engine::SpriteCanvas::RoundedRect(120, 120, 40, engine::Color::White()));
    row->SetType(engine::Image::Type::Sliced);
    row->SetColor(kRowColor);
    row->SetSizeDelta({760, 150});
    row->SetAnchoredPosition({0, y});
    row->SetRaycastTarget(false);

    auto* iconImage = row->AddChild<engine::Image>("Icon", engine::SpriteCanvas::Icon(icon, 96, kInkColor));
    iconImage->SetSizeDelta({96, 96});
    iconImage->SetAnchoredPosition({-300, 0});
    iconImage->SetRaycastTarget(false);

    auto* label = row->AddChild<engine::Text>("Caption", caption, 56);
    label->SetBold(true);
    label->SetColor(kInkColor);
    label->SetSizeDelta({320, 100});
    label->SetAnchoredPosition({-80, 0});
    label->SetRaycastTarget(false);

    auto* toggle = row->AddChild<engine::Toggle>(
        toggleName, engine::SpriteCanvas::RoundedRect(120, 120, 50, engine::Color::White()));
    toggle->SetType(engine::Image::Type::Sliced);
    toggle->SetColor(kTrackColor);
    toggle->SetSizeDelta(kTrackSize);
    toggle->SetAnchoredPosition({230, 0});

    knob = toggle->AddChild<engine::Image>("Knob", engine::SpriteCanvas::Circle(96, engine::Color::White()));
    knob->SetSizeDelta({kKnobSize, kKnobSize});
    // The knob covers part of the track, so it is taken out of pointer hits and leaves them to the
    // toggle below.
    knob->SetRaycastTarget(false);
    // Gives the new knob a colour and place that match the toggle's initial state; Init sets both
    // again from the stored setting.
    SetKnob(*knob, toggle->IsOn());
    return toggle;
}

// The sign of x and the colour come from the same flag, so they cannot disagree. It does not touch
// the switch itself, so callers pass the state the switch already has.
void SettingPopup::SetKnob(engine::Image& knob, bool isOn) {
    knob.SetColor(KQ::Util::GameUtil::HexToColor(isOn ? kKnobOffSoundColor : kKnobOnSoundColor));
    knob.SetAnchoredPosition({isOn ? -kKnobTravel : kKnobTravel, 0});
}

void SettingPopup::PreInit() {
    PopupBase::PreInit();
    versionText->SetText("Ver. " + std::string(KQ::Util::AppVersion::Text()));
}

void SettingPopup::Init() {
    PopupBase::Init();
    auto* sound = KQ::SoundManager::Instance();
    // The manager answers "is it on" and the switch means "is it off", hence the negation: with
    // effects on, the switch is set to false and its knob goes to x = 60. The knobs are then set
    // directly from the switches, so their look does not depend on the change handlers having run.
    sfxToggle->SetIsOn(!sound->IsSFXOn(), false);
    bgmToggle->SetIsOn(!sound->IsBGMOn(), false);
    SetKnob(*soundCircleImage, sfxToggle->IsOn());
    SetKnob(*bgmCircleImage, bgmToggle->IsOn());
}

void SettingPopup::OnToggleChangedSFX(bool isOff) {
    SetKnob(*soundCircleImage, isOff);
    // The setting must be stored before the click is played. In the other order the click would be
    // judged by the old setting, silent on turning effects on and heard on turning them off.
    KQ::SoundManager::Instance()->SetSound(KQ::SoundType::SFX, !isOff);
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ButtonClick);
}

void SettingPopup::OnToggleChangedBGM(bool isOff) {
    SetKnob(*bgmCircleImage, isOff);
    KQ::SoundManager::Instance()->SetSound(KQ::SoundType::Bgm, !isOff);
}

void SettingPopup::DumpInfo(nlohmann::json& out) const {
    out["title"] = titleText ? titleText->GetText() : "";
    // a switch that is on means that sound is off
    out["musicOn"] = bgmToggle && !bgmToggle->IsOn();
    // The pointer test comes first, so a switch that does not exist is written as false, the same
    // as sound that is off.
    out["soundOn"] = sfxToggle && !sfxToggle->IsOn();
    out["version"] = versionText ? versionText->GetText() : "";
}

}  // namespace KQ::UI
