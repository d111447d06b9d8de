/*
 * Builds the settings dialog in code and keeps its controls in step with the stored settings. The
 * constructor makes the rows and connects their handlers, PreInit writes the version, and Init
 * reads the sound settings and the language again for each opening. Both switches are inverted: on
 * means silent, so values are negated on the way in from the sound manager and on the way out to
 * it. A language press goes through ChooseLanguage, which saves the code, updates the button and
 * then switches the whole game's language.
 */
#include "ui/popup/SettingPopup.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/SpriteCanvas.h"
#include "lib/AppVersion.h"
#include "lib/GameUtil.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "save/GameDataManager2.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/PopupLook.h"

namespace KQ::UI {

namespace {
constexpr engine::Color kInkColor = PopupLook::kInkColor;
constexpr engine::Color kTrackColor = engine::Color::Hex(0xEADFD3);
constexpr engine::Color kRowColor = engine::Color::Hex(0xF6ECDF);
constexpr engine::Vec2 kTrackSize{220, 100};
// With the 220 wide track the knob's centre moves (220 - 84) / 2 - 8 = 60 units to either side,
// which leaves 8 units between the knob and the end of the track.
constexpr float kKnobSize = 84;
constexpr float kLanguageWidth = 300;
// the knob rests on the left while the switch is on (sound off), on the right while off
constexpr float kKnobTravel = (kTrackSize.x - kKnobSize) / 2 - 8;
}  // namespace

SettingPopup::SettingPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    panel = PopupLook::AddPanel(*this, {880, 940});
    titleText = PopupLook::AddTitle(*panel, "", 76, {700, 110}, 360);
    titleText->SetBestFit(48);
    KQ::Util::Localize::On(*titleText, "settingsTitle");

    // Each row built below overwrites this pointer, so a caption has to be given its text key
    // before the next row is added.
    engine::Text* caption = nullptr;
    bgmToggle = AddSwitchRow("MusicToggle", "music", 190, bgmCircleImage, caption);
    KQ::Util::Localize::On(*caption, "music");
    sfxToggle = AddSwitchRow("SoundToggle", "sound", 10, soundCircleImage, caption);
    KQ::Util::Localize::On(*caption, "sound");
    bgmToggle->onValueChanged += [this](bool isOff) { OnToggleChangedBGM(isOff); };
    sfxToggle->onValueChanged += [this](bool isOff) { OnToggleChangedSFX(isOff); };

    // the language: a pill in the switches' place showing the choice; a press goes to the next
    auto* languageRow = AddRow("LanguageRow", "globe", -170, caption);
    KQ::Util::Localize::On(*caption, "language");
    languageButton = languageRow->AddChild<KQ::Base::ButtonBase>(
        "LanguageButton", engine::SpriteCanvas::RoundedRect(120, 120, 50, engine::Color::White()));
    languageButton->button->SetType(engine::Image::Type::Sliced);
    languageButton->button->SetColor(kTrackColor);
    languageButton->SetSizeDelta({kLanguageWidth, kTrackSize.y});
    // The centre is 370 - 20 - 150 = 200, so the pill's right edge lies at 350, 30 units inside
    // the row's edge at 380.
    languageButton->SetAnchoredPosition({370 - 20 - kLanguageWidth / 2, 0});
    languageText = languageButton->button->AddChild<engine::Text>("LanguageText", "", 46);
    languageText->SetBold(true);
    languageText->SetColor(kInkColor);
    languageText->SetSizeDelta({kLanguageWidth - 40, kTrackSize.y});
    languageText->SetBestFit(28);
    languageText->SetRaycastTarget(false);
    languageButton->button->onClick += [this] { OnPressedLanguageButton(); };

    versionText = panel->AddChild<engine::Text>("VersionText", "", 40);
    versionText->SetColor(engine::Color::Hex(0x3B3552, 0.6f));
    versionText->SetSizeDelta({700, 70});
    versionText->SetAnchoredPosition({0, -350});
    versionText->SetRaycastTarget(false);

    closeButton = panel->AddChild<KQ::Base::ButtonBase>("CloseButton",
                                                        engine::SpriteCanvas::Icon("close", 96, kInkColor));
    closeButton->SetSizeDelta({110, 110});
    closeButton->SetAnchoredPosition({370, 400});
    closeButton->button->onClick += [this] { OnPressedCloseButton(); };
}

std::unique_ptr<SettingPopup> SettingPopup::Create() {
    return std::make_unique<SettingPopup>();
}

// Builds the part that switch rows and the language row share and leaves the right side free for
// the control. The caption comes back empty through the reference, for the caller to localize.
// Frame, icon and caption take no presses, so only the control reacts.
engine::Image* SettingPopup::AddRow(const std::string& rowName, const char* icon, float y,
                                    engine::Text*& caption) {
    auto* row = panel->AddChild<engine::Image>(
        rowName, engine::SpriteCanvas::RoundedRect(120, 120, 40, engine::Color::White()));
    row->SetType(engine::Image::Type::Sliced);
    row->SetColor(kRowColor);
    row->SetSizeDelta({760, 150});
    row->SetAnchoredPosition({0, y});
    row->SetRaycastTarget(false);

    auto* iconImage = row->AddChild<engine::Image>("Icon", engine::SpriteCanvas::Icon(icon, 96, kInkColor));
    iconImage->SetSizeDelta({96, 96});
    iconImage->SetAnchoredPosition({-300, 0});
    iconImage->SetRaycastTarget(false);

    caption = row->AddChild<engine::Text>("Caption", "", 56);
    caption->SetBold(true);
    caption->SetColor(kInkColor);
    caption->SetSizeDelta({320, 100});
    // The caption spans -240 to 80, between the icon, which ends at -252, and a switch, which
    // begins at 120.
    caption->SetAnchoredPosition({-80, 0});
    caption->SetBestFit(34);
    caption->SetRaycastTarget(false);
    return row;
}

engine::Toggle* SettingPopup::AddSwitchRow(const std::string& toggleName, const char* icon, float y,
                                           engine::Image*& knob, engine::Text*& caption) {
    auto* row = AddRow(toggleName + "Row", icon, y, caption);

    auto* toggle = row->AddChild<engine::Toggle>(
        toggleName, engine::SpriteCanvas::RoundedRect(120, 120, 50, engine::Color::White()));
    toggle->SetType(engine::Image::Type::Sliced);
    toggle->SetColor(kTrackColor);
    toggle->SetSizeDelta(kTrackSize);
    toggle->SetAnchoredPosition({230, 0});

    knob = toggle->AddChild<engine::Image>("Knob", engine::SpriteCanvas::Circle(96, engine::Color::White()));
    knob->SetSizeDelta({kKnobSize, kKnobSize});
    knob->SetRaycastTarget(false);
    // Gives the knob a valid colour and place from the start; Init sets both again from the stored
    // setting.
    SetKnob(*knob, toggle->IsOn());
    return toggle;
}

// Here isOn is the switch's state, so true means silent: the knob goes to x = -60 in the sound-off
// colour, and false puts it at x = 60 in the other.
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
    // Effects that are on give a switch that is off. The knobs are set directly below instead of
    // through the change handlers, which would also write the setting back and play a click.
    sfxToggle->SetIsOn(!sound->IsSFXOn(), false);
    bgmToggle->SetIsOn(!sound->IsBGMOn(), false);
    SetKnob(*soundCircleImage, sfxToggle->IsOn());
    SetKnob(*bgmCircleImage, bgmToggle->IsOn());
    ShowLanguage();
}

// The order is the order of the presses. The empty code stands for the system's language; its name
// is empty too, because ShowLanguage takes that label from the text table.
const std::vector<std::pair<std::string, std::string>>& SettingPopup::LanguageChoices() {
    // every name but the first in its own language, as a player looking for theirs reads it
    static const std::vector<std::pair<std::string, std::string>> choices{
        {"", ""}, {"en", "English"}, {"de", "Deutsch"}, {"ko", "한국어"}};
    return choices;
}

void SettingPopup::ShowLanguage() {
    const auto& stored = KQ::GameDataManager2::Instance()->userInfo_Cache.language;
    // A user record with no language entry counts as the empty code, the system's language.
    const std::string code = stored ? stored->val : std::string();
    for (const auto& [c, name] : LanguageChoices()) {
        if (c != code) continue;
        // "System" follows the language; a language's own name stays as it is
        auto& label = KQ::Util::Localize::On(*languageText, "languageSystem");
        // Clearing the format lets the translated word for the system choice show again after a
        // language was chosen. For a language, the format ignores the translated text and returns
        // the name, held as a copy because the label uses it after this loop has ended.
        if (c.empty())
            label.SetFormat(nullptr);
        else
            label.SetFormat([shown = name](const std::string&) { return shown; });
        return;
    }
}

void SettingPopup::OnPressedLanguageButton() {
    const auto& stored = KQ::GameDataManager2::Instance()->userInfo_Cache.language;
    const std::string code = stored ? stored->val : std::string();
    const auto& choices = LanguageChoices();
    size_t at = 0;
    while (at < choices.size() && choices[at].first != code) ++at;
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ButtonClick);
    // The remainder wraps the list round: from "ko" at 3, (3 + 1) % 4 = 0 gives the system's
    // language. A stored code that is not in the list leaves at = 4, and 5 % 4 = 1 gives "en".
    ChooseLanguage(choices[(at + 1) % choices.size()].first);
}

void SettingPopup::ChooseLanguage(const std::string& code) {
    auto* data = KQ::GameDataManager2::Instance();
    // The entry may be absent from the user record, so it is made before its value is written.
    if (!data->userInfo_Cache.language) data->userInfo_Cache.language = KQ::MakeSave<std::string>("");
    // A code the game does not ship is stored as empty, which falls back to the system's language.
    data->userInfo_Cache.language->val = KQ::Util::Localization::IsShipped(code) ? code : std::string();
    data->SaveCache(KQ::DataType::UserInfo);
    // The button gets its new format before SetLanguage refreshes the labels, so that refresh
    // already shows the new choice.
    ShowLanguage();
    const std::string& chosen = data->userInfo_Cache.language->val;
    // every label on screen sets its text again in the new language
    KQ::Util::Localization::SetLanguage(chosen.empty() ? KQ::Util::Localization::SystemLanguage() : chosen);
}

void SettingPopup::OnToggleChangedSFX(bool isOff) {
    SetKnob(*soundCircleImage, isOff);
    // Stored before the click is asked for; the other way round, switching the effects off would
    // still click and switching them on would be silent.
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
    out["soundOn"] = sfxToggle && !sfxToggle->IsOn();
    out["version"] = versionText ? versionText->GetText() : "";
    const auto& stored = KQ::GameDataManager2::Instance()->userInfo_Cache.language;
    // This is the stored code, empty for the system's language, while languageShown is the text on
    // the button.
    out["language"] = stored ? stored->val : "";
    out["languageShown"] = languageText ? languageText->GetText() : "";
}

}  // namespace KQ::UI
