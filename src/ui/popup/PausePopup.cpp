/*
 * Builds the pause menu and turns its button presses into actions on the popup stack, the save
 * data and the running game. Most buttons pass a name to OnPressedPausePopupButton, which parses
 * it and switches on the result; the settings button has its own handler. Actions that leave the
 * menu pop it before doing anything else, while the toy list and the settings open with the menu
 * still on the stack. Init adapts the bottom row to the popups that are registered at that moment.
 */
#include "ui/popup/PausePopup.h"

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "lib/Localize.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "ui/base/ButtonWithText.h"
#include "ui/popup/PausePopupButtonType.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

namespace {
constexpr engine::Color kInkColor = PopupLook::kInkColor;
constexpr engine::Color kResumeColor = engine::Color::Hex(0xFF970D);
constexpr engine::Color kRestartColor = engine::Color::Hex(0x4FA3E0);
constexpr engine::Color kHomeColor = engine::Color::Hex(0x7A6F9B);
constexpr engine::Color kToyColor = engine::Color::Hex(0x58B368);
}  // namespace

PausePopup::PausePopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    panel = PopupLook::AddPanel(*this, {880, 1080});
    titleText = PopupLook::AddTitle(*panel, "", 80, {700, 120}, 420);
    titleText->SetBestFit(52);
    KQ::Util::Localize::On(*titleText, "pauseTitle");

    // The rows are placed by their centres. Resume spans y 145 to 315, restart -45 to 105, home
    // -225 to -75 and the bottom row -415 to -265, leaving gaps of 40, 30 and 40. A change to one
    // height or position has to keep these apart.
    resumeButton = AddMenuButton("ResumeButton", "play", {0, 230}, {640, 170}, kResumeColor);
    KQ::Util::Localize::On(*LabelOf(*resumeButton), "resume");
    restartButton = AddMenuButton("RestartButton", "refresh", {0, 30}, {640, 150}, kRestartColor);
    KQ::Util::Localize::On(*LabelOf(*restartButton), "restart");
    homeButton = AddMenuButton("HomeButton", "home", {0, -150}, {640, 150}, kHomeColor);
    KQ::Util::Localize::On(*LabelOf(*homeButton), "home");
    toyButton = AddMenuButton("ToyButton", "gift", {-165, -340}, {310, 150}, kToyColor);
    KQ::Util::Localize::On(*LabelOf(*toyButton), "toyList");
    settingButton = AddMenuButton("SettingButton", "settings", {165, -340}, {310, 150}, kHomeColor);
    KQ::Util::Localize::On(*LabelOf(*settingButton), "settingsTitle");

    // These strings must match the names in ParsePausePopupButtonType exactly; a misspelt one
    // compiles but makes the button do nothing.
    resumeButton->button->onClick += [this] { OnPressedPausePopupButton("Resume"); };
    restartButton->button->onClick += [this] { OnPressedPausePopupButton("Reset"); };
    homeButton->button->onClick += [this] { OnPressedPausePopupButton("GoHome"); };
    toyButton->button->onClick += [this] { OnPressedPausePopupButton("Toy"); };
    settingButton->button->onClick += [this] { OnPressedSettingButton(); };

    closeButton = panel->AddChild<KQ::Base::ButtonBase>("PauseCloseButton",
                                                        engine::SpriteCanvas::Icon("close", 96, kInkColor));
    closeButton->SetSizeDelta({110, 110});
    closeButton->SetAnchoredPosition({370, 470});
    // Closing with the cross is the same as resuming, so it shares that path and its check that
    // the menu is shown.
    closeButton->button->onClick += [this] { OnPressedPausePopupButton("Resume"); };
}

// The caller owns the returned popup; nothing here puts it under a layer or registers it with the
// manager.
std::unique_ptr<PausePopup> PausePopup::Create() {
    return std::make_unique<PausePopup>();
}

// Works only for buttons made by AddMenuButton, since it looks up their "Label" child and uses it
// without a null check. The close button has no such child.
engine::Text* PausePopup::LabelOf(KQ::Base::ButtonBase& button) {
    return button.button->GetChildOrNull<KQ::Base::ButtonWithText>("Label")->buttonText;
}

KQ::Base::ButtonBase* PausePopup::AddMenuButton(const char* name, const char* icon, engine::Vec2 pos,
                                                engine::Vec2 size, engine::Color colour) {
    auto* b = panel->AddChild<KQ::Base::ButtonBase>(
        name, engine::SpriteCanvas::RoundedRect(120, 120, 44, engine::Color::White()));
    b->button->SetType(engine::Image::Type::Sliced);
    b->button->SetColor(colour);
    b->SetSizeDelta(size);
    b->SetAnchoredPosition(pos);

    // Splits the menu's two button shapes: the 640 wide rows get the larger icon, margins and
    // font, the 310 wide halves the smaller ones.
    const bool wide = size.x > 400;
    const float iconSize = size.y * (wide ? 0.5f : 0.42f);
    auto* iconImage = b->button->AddChild<engine::Image>(
        "Icon", engine::SpriteCanvas::Icon(icon, 96, engine::Color::White()));
    iconImage->SetSizeDelta({iconSize, iconSize});
    const float margin = wide ? 36 : 24, gap = wide ? 20 : 14;
    // Positions count from the button's centre, so the left edge is -size.x / 2. For 640 x 170 the
    // icon is 85 and sits at -320 + 36 + 42.5 = -241.5.
    const float iconX = -size.x / 2 + margin + iconSize * 0.5f;
    iconImage->SetAnchoredPosition({iconX, 0});
    iconImage->SetRaycastTarget(false);

    auto* label = b->button->AddChild<KQ::Base::ButtonWithText>("Label");
    label->StretchToParent();
    label->buttonText = label->AddChild<engine::Text>("ButtonText", "", wide ? 60 : 40);
    label->buttonText->SetBestFit(wide ? 40 : 26);
    // the label keeps a clear gap after the icon, however long the word of the language
    const float textLeft = iconX + iconSize * 0.5f + gap, textRight = size.x / 2 - margin;
    // The text takes what is left between the icon's gap and the right margin. For 640 x 170 that
    // is -179 to 284, a width of 463 centred on 52.5; for 310 x 150 it is -54 to 131, a width of
    // 185 centred on 38.5.
    label->buttonText->SetSizeDelta({textRight - textLeft, size.y});
    label->buttonText->SetAnchoredPosition({(textLeft + textRight) * 0.5f, 0});
    label->buttonText->SetBold(true);
    label->buttonText->SetRaycastTarget(false);
    return b;
}

void PausePopup::OnPressedPausePopupButton(std::string_view stringButtonType) {
    if (!isShown()) return;
    const auto type = ParsePausePopupButtonType(stringButtonType);
    if (!type) return;
    auto* popups = PopupManager::Instance();
    switch (*type) {
        case PausePopupButtonType::GoHome: {
            popups->PopHidePopup();
            auto* data = KQ::GameDataManager2::Instance();
            // The time is stamped only if the record has that field, but the save runs either way.
            // Both come before goToTitle, so the record is handed to the save before the scene
            // changes.
            if (data->adInfo_Cache.outDateTime) data->adInfo_Cache.outDateTime->val = engine::Clock::Now();
            data->SaveCache(KQ::DataType::AdInfo);
            if (goToTitle)
                goToTitle();
            else
                engine::Log::Warning("PausePopup: goToTitle is not wired");
            break;
        }
        case PausePopupButtonType::Reset: {
            popups->PopHidePopup();
            auto* inGameData = KQ::Logic::InGameData::Instance();
            auto* controller = KQ::Logic::InGameController::Instance();
            // With no points there is no result to show, so the game restarts directly. Any other
            // score goes through the game-over path instead.
            if (inGameData->Score() == 0) {
                controller->ResetGame();
            } else {
                // Set before OnGameOver so that the flag is already in place when the game-over
                // path runs.
                inGameData->isReviveRespone = true;
                controller->OnGameOver(false, false);
            }
            break;
        }
        case PausePopupButtonType::Resume:
            popups->PopHidePopup();
            break;
        case PausePopupButtonType::Toy:
            // No pop here: the menu stays on the stack beneath the toy list.
            popups->ShowPopup(PopupType::ToyListPopup);
            break;
        // The parser accepts these two names, but no button of this menu sends them. Listing them
        // keeps the switch complete for the enum.
        case PausePopupButtonType::Shop:
        case PausePopupButtonType::Ranking:
            break;
    }
}

void PausePopup::OnPressedSettingButton() {
    if (!isShown()) return;
    PopupManager::Instance()->ShowPopup(PopupType::SettingPopup);
}

void PausePopup::DumpInfo(nlohmann::json& out) const {
    // A missing title text gives an empty string, so the key is present in the dump either way.
    out["title"] = titleText ? titleText->GetText() : "";
}

void PausePopup::Init() {
    PopupBase::Init();
    // Registration is looked up on each Init, not in the constructor, so a toy list registered
    // after this menu was built is still found. Without a manager the result is simply no toy
    // button.
    const auto* popups = PopupManager::Existing();
    const bool hasToys = popups && popups->IsInPopupDic(PopupType::ToyListPopup);
    toyButton->SetActive(hasToys);
    // Both layouts fill the same row, x -320 to 320: two halves of 310 with a gap of 20, or one
    // button of 640. Size and position are set in both cases, so a later Init can switch back.
    settingButton->SetSizeDelta(hasToys ? engine::Vec2{310, 150} : engine::Vec2{640, 150});
    settingButton->SetAnchoredPosition(hasToys ? engine::Vec2{165, -340} : engine::Vec2{0, -340});
}

}  // namespace KQ::UI
