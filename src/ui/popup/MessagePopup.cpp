/*
 * Builds the whole dialog in the constructor and fills its texts through localization terms, not
 * literal strings. Both buttons run the same inherited close handler, so the dialog reports no
 * choice to its opener. SetContent later puts other terms on the same two text objects, which lets
 * one instance serve several messages.
 */
#include "ui/popup/MessagePopup.h"

#include "engine/SpriteCanvas.h"
#include "lib/Localize.h"

namespace KQ::UI {

namespace {
constexpr engine::Color kPanelColor = engine::Color::Hex(0xFFF7EA);
constexpr engine::Color kInkColor = engine::Color::Hex(0x3B3552);
constexpr engine::Color kAccentColor = engine::Color::Hex(0xFF8A3D);
}  // namespace

MessagePopup::MessagePopup(std::string name, std::string titleTerm, std::string messageTerm)
    : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    panel = AddChild<engine::Image>("Panel",
                                    engine::SpriteCanvas::RoundedRect(160, 160, 56, engine::Color::White()));
    panel->SetType(engine::Image::Type::Sliced);
    panel->SetColor(kPanelColor);
    panel->SetSizeDelta({880, 680});

    titleText = panel->AddChild<engine::Text>("TitleText", "", 72);
    titleText->SetBestFit(48);
    titleText->SetBold(true);
    titleText->SetColor(kInkColor);
    titleText->SetSizeDelta({700, 110});
    titleText->SetAnchoredPosition({0, 230});
    // The title's box reaches x = 350 while the close button starts at 370 - 55 = 315, so the two
    // overlap. With raycasts off, the title cannot take taps meant for the button.
    titleText->SetRaycastTarget(false);

    messageText = panel->AddChild<engine::Text>("MessageText", "", 48);
    messageText->SetBestFit(32);
    messageText->SetColor(kInkColor);
    messageText->SetSizeDelta({760, 240});
    messageText->SetAnchoredPosition({0, 30});
    messageText->SetRaycastTarget(false);

    closeButton = panel->AddChild<KQ::Base::ButtonBase>("CloseButton",
                                                        engine::SpriteCanvas::Icon("close", 96, kInkColor));
    closeButton->SetSizeDelta({110, 110});
    closeButton->SetAnchoredPosition({370, 270});
    closeButton->button->onClick += [this] { OnPressedCloseButton(); };

    okButton = panel->AddChild<KQ::Base::ButtonBase>(
        "OkButton", engine::SpriteCanvas::RoundedRect(120, 120, 44, engine::Color::White()));
    okButton->button->SetType(engine::Image::Type::Sliced);
    okButton->button->SetColor(kAccentColor);
    okButton->SetSizeDelta({420, 140});
    okButton->SetAnchoredPosition({0, -220});
    okButton->button->onClick += [this] { OnPressedCloseButton(); };
    // The label hangs under the inner button, not under okButton itself, and stretches with it, so
    // its text follows whatever size the button gets.
    okButtonText = okButton->button->AddChild<KQ::Base::ButtonWithText>("Label");
    okButtonText->StretchToParent();
    okButtonText->buttonText = okButtonText->AddChild<engine::Text>("ButtonText", "", 60);
    KQ::Util::Localize::On(*okButtonText->buttonText, "ok");
    okButtonText->buttonText->StretchToParent();
    okButtonText->buttonText->SetBold(true);
    okButtonText->buttonText->SetRaycastTarget(false);
    // An empty title term falls back to the general notice title, while an empty message term
    // leaves the message blank until SetContent is called.
    if (titleTerm.empty())
        KQ::Util::Localize::On(*titleText, "noticeTitle");
    else
        KQ::Util::Localize::On(*titleText, titleTerm);
    if (!messageTerm.empty()) KQ::Util::Localize::On(*messageText, messageTerm);
}

void MessagePopup::SetContent(const std::string& titleTerm, const std::string& messageTerm) {
    // Both terms are passed on as given; the constructor's fallback for an empty title does not
    // apply here.
    KQ::Util::Localize::On(*titleText, titleTerm);
    KQ::Util::Localize::On(*messageText, messageTerm);
}

}  // namespace KQ::UI
