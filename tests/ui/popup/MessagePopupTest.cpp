/*
 * Drives one message popup through the manager: it grows in, shrinks away, and closes by button,
 * backdrop or back key. The fixture builds the popup layer, adds the popup and then initialises
 * the manager; the tests move time on with OpenIt and Closed, which run half a second so that the
 * animation is over before they look.
 */
#include "ui/UiTestFixture.h"
#include "ui/popup/MessagePopup.h"
#include "ui/popup/PopupManager.h"

namespace {

using KQ::UI::PopupType;

class MessagePopupTest : public KQ::Test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        mgr = KQ::UI::PopupManager::Instance();
        mgr->CreatePopupLayer(engine::Engine::Get().Root());
        // The type is just the key the popup is stored under here, so OpenIt has to ask for this
        // same type.
        popup = mgr->AddPopup<KQ::UI::MessagePopup>(PopupType::SettingPopup, "Message", "Hello", "A message");
        mgr->InitPopupManager();
    }
    void OpenIt() {
        mgr->ShowPopup(PopupType::SettingPopup);
        RunFor(0.5f);
        ASSERT_TRUE(popup->isShown());
    }
    // Runs the closing time itself, so it can be asked directly after the closing action.
    bool Closed() {
        RunFor(0.5f);
        return mgr->PopupStack().empty() && !popup->isShown();
    }
    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::MessagePopup* popup = nullptr;
};

TEST_F(MessagePopupTest, GrowsInAndShrinksOut) {
    mgr->ShowPopup(PopupType::SettingPopup);
    Frames(2);
    EXPECT_LT(popup->LocalScale().x, 0.5f);
    RunFor(0.5f);
    EXPECT_EQ(popup->LocalScale(), engine::Vec3::One());
    mgr->PopHidePopup();
    Frames(4);
    EXPECT_LT(popup->LocalScale().x, 1.f);
    EXPECT_TRUE(Closed());
    EXPECT_FLOAT_EQ(popup->LocalScale().x, 0);
}

TEST_F(MessagePopupTest, TapOnThePanelKeepsItOpen) {
    OpenIt();
    Tap(CentreOf(*popup->messageText));
    EXPECT_FALSE(Closed());
}

TEST_F(MessagePopupTest, EveryWayOfClosingCloses) {
    struct Way {
        const char* name;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"backdrop tap",
         [] {
             Tap({40, 40});
         }},
        {"close button", [this] { Tap(CentreOf(*popup->closeButton)); }},
        {"ok button", [this] { Tap(CentreOf(*popup->okButton)); }},
        {"back key", [this] { mgr->OnPressedBackKey(); }},
    };
    for (const auto& w : ways) {
        OpenIt();
        audio->ClearLog();
        w.act();
        EXPECT_TRUE(Closed()) << w.name;
        EXPECT_EQ(mgr->CurrentDimming(), nullptr) << w.name;
    }
    Tap(CentreOf(*popup->okButton));  // hidden: nothing takes the tap
    // The log was last cleared before the back key, so this also shows that closing by that key
    // plays no effect.
    EXPECT_TRUE(audio->PlayedEffects().empty());
}

TEST_F(MessagePopupTest, ButtonsClickWithSound) {
    OpenIt();
    audio->ClearLog();
    Tap(CentreOf(*popup->okButton));
    EXPECT_EQ(EffectCount("ButtonClick"), 1);
    EXPECT_EQ(popup->okButtonText->buttonText->GetText(), "OK");
    popup->SetContent("Title", "Text");
    EXPECT_EQ(popup->titleText->GetText(), "Title");
    EXPECT_EQ(popup->messageText->GetText(), "Text");
}

}  // namespace
