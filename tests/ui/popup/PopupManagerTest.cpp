/*
 * Tests the popup manager's stack, queue, backdrops and timing with popups that do little but
 * count the calls made to them. The fixture creates the layer, adds eight popups and then
 * initialises the manager; a test asks for popups, lets frames run and compares the stack, the
 * queue and the counters. Many checks rest on pairing: a popup is initialised when shown and
 * released when hidden or covered, with the game-over popup as the exception. Requests made in the
 * middle of an animation are tested by leaving out the settling time between two calls.
 */
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "ui/UiTestFixture.h"
#include "ui/base/ILoadContentPopup.h"
#include "ui/base/ITitleEditablePopup.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {
// Names in failure messages.
void PrintTo(PopupType t, std::ostream* os) {
    *os << PopupTypeName(t);
}
}  // namespace KQ::UI

namespace {

using KQ::UI::PopupManager;
using KQ::UI::PopupType;

// A popup that records what the manager does to it.
class TestPopup : public KQ::Base::PopupBase, public KQ::Base::ITitleEditablePopup {
  public:
    using PopupBase::PopupBase;
    void PreInit() override {
        PopupBase::PreInit();
        ++preInits;
    }
    void Init() override {
        PopupBase::Init();
        ++inits;
    }
    void Release() override {
        PopupBase::Release();
        ++releases;
    }
    // The flag is noted before the base routine is awaited, so the record holds even if the
    // opening is cut short later. It tells a fresh opening (false) from a return that keeps the
    // content (true).
    engine::Routine ShowPopup(bool isSkipInit) override {
        skipInits.push_back(isSkipInit);
        co_await PopupBase::ShowPopup(isSkipInit);
    }
    void SetTitle(PopupType t) override { titles.push_back(t); }
    // Compares with exactly 1, so a popup that is still fading does not count as visible.
    bool Visible() const { return group->alpha == 1.f; }

    int preInits = 0, inits = 0, releases = 0;
    std::vector<bool> skipInits;
    std::vector<PopupType> titles;
};

// Handles the back key itself.
class StubbornPopup : public TestPopup {
  public:
    using TestPopup::TestPopup;
    // Leaves out the base handler, which would close the popup; the key is just counted.
    void OnPressedBackKey() override { ++backKeys; }
    bool TakesOverBackKey() const override { return true; }
    int backKeys = 0;
};

// Loads content once shown, and counts the frames its content ran while it was not visible.
class ContentPopup : public TestPopup, public KQ::Base::ILoadContentPopup {
  public:
    using TestPopup::TestPopup;
    // Never returns by itself, so it ends only when it is stopped from outside. That lets a test
    // see from the scheduler's running count whether hiding the popup really stopped it.
    engine::Routine WaitforContent() override {
        ++contentStarts;
        for (;;) {
            if (!Visible()) ++hiddenFrames;
            co_await engine::NextFrame{};
        }
    }
    int contentStarts = 0;
    int hiddenFrames = 0;
};

// Queues another popup each time it opens, as the best-score popup queues the game-over popup.
class ChainPopup : public TestPopup {
  public:
    ChainPopup(std::string name, PopupType next) : TestPopup(std::move(name)), next(next) {}
    // The request is made while this popup's own opening still runs, so it goes into the queue
    // instead of opening at once.
    void Init() override {
        TestPopup::Init();
        PopupManager::Instance()->ShowPopup(next, true);
    }
    PopupType next;
};

class PopupManagerTest : public KQ::Test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        mgr = PopupManager::Instance();
        mgr->CreatePopupLayer(engine::Engine::Get().Root());
        // Six plain popups here and the two special ones below make eight objects. ShopLackPopup
        // is left out on purpose: the manager has to answer for it with the shop object.
        for (PopupType t : {PopupType::SettingPopup, PopupType::PausePopup, PopupType::GameOverPopup,
                            PopupType::ToyListPopup, PopupType::BestScorePopup, PopupType::ShopPopup})
            popups[t] = mgr->AddPopup<TestPopup>(t, std::string(KQ::UI::PopupTypeName(t)));
        tutorial = mgr->AddPopup<StubbornPopup>(PopupType::TutorialPopup, "Tutorial");
        content = mgr->AddPopup<ContentPopup>(PopupType::ToyDetailPopup, "ToyDetail");
        mgr->SetAllCancelShpaesHook([this] { ++shapeCancels; });
        // Comes after the popups are added, because this step prepares the registered popups and
        // makes one backdrop for each.
        mgr->InitPopupManager();
    }
    /// Lets every running opening and closing finish.
    void Settle() { RunFor(0.5f); }
    void Open(PopupType t) {
        mgr->ShowPopup(t);
        Settle();
    }
    void Close() {
        mgr->PopHidePopup();
        Settle();
    }
    // Knows the six plain popups; at() throws for the tutorial and toy detail types, which have
    // their own pointers.
    TestPopup* P(PopupType t) { return popups.at(t); }
    std::vector<PopupType> Stack() const { return mgr->PopupStack(); }

    PopupManager* mgr = nullptr;
    std::map<PopupType, TestPopup*> popups;
    StubbornPopup* tutorial = nullptr;
    ContentPopup* content = nullptr;
    int shapeCancels = 0;
};

TEST_F(PopupManagerTest, InitPreparesPopupsBackdropPoolAndShopLackAlias) {
    for (auto& [t, p] : popups) {
        EXPECT_EQ(p->preInits, 1);
        EXPECT_FALSE(p->Visible());
    }
    EXPECT_EQ(mgr->GetPopup(PopupType::ShopLackPopup), P(PopupType::ShopPopup));
    EXPECT_TRUE(mgr->IsInPopupDic(PopupType::ShopLackPopup));
    EXPECT_FALSE(mgr->IsInPopupDic(PopupType::DailyRewardPopup));
    EXPECT_EQ(mgr->GetPopup(PopupType::DailyRewardPopup), nullptr);
    EXPECT_EQ(mgr->CurrentDimming(), nullptr);
    engine::Node* layer = engine::Engine::Get().Root().Find("PopupCanvas");
    ASSERT_NE(layer, nullptr);
    // one backdrop per registered popup, made active and hidden
    int backdrops = 0;
    for (size_t i = 0; i < layer->ChildCount(); ++i) {
        // Popups and backdrops are children of the same layer, so the cast picks out the
        // backdrops.
        auto* dim = dynamic_cast<KQ::UI::Dimming*>(layer->Child(i));
        if (!dim) continue;
        ++backdrops;
        EXPECT_TRUE(dim->ActiveSelf()) << dim->Name();
        EXPECT_FLOAT_EQ(dim->group->alpha, 0);
        EXPECT_FALSE(dim->group->blocksPointer);
    }
    // Six plain popups, the tutorial and the toy detail. The shop-lack alias shares the shop's
    // object and gets no backdrop of its own.
    EXPECT_EQ(backdrops, 8);
}

TEST_F(PopupManagerTest, TypeWithoutObjectOnlyLogs) {
    engine::LogCapture log;
    for (PopupType t : {PopupType::LackStarPopup, PopupType::DailyRewardPopup}) mgr->ShowPopup(t);
    EXPECT_EQ(log.Count("This PopupType is Not Impl!!"), 2);
    // Checked before any frame runs: a request for a missing type must not even begin an opening,
    // as that would block the requests after it.
    EXPECT_FALSE(mgr->IsTransition());
    Settle();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(mgr->CurrentDimming(), nullptr);
    EXPECT_EQ(shapeCancels, 0);
}

TEST_F(PopupManagerTest, SameTypeTwiceOpensOnce) {
    mgr->ShowPopup(PopupType::SettingPopup);
    EXPECT_TRUE(mgr->IsTransition());
    mgr->ShowPopup(PopupType::SettingPopup);  // while opening
    mgr->ShowPopup(PopupType::PausePopup);    // any other opening is dropped too
    Settle();
    mgr->ShowPopup(PopupType::SettingPopup);  // while open
    Settle();
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::SettingPopup});
    EXPECT_EQ(P(PopupType::SettingPopup)->inits, 1);
    EXPECT_EQ(P(PopupType::PausePopup)->inits, 0);
    // The hook ran for the one opening that was accepted; the three refused requests did not reach
    // it.
    EXPECT_EQ(shapeCancels, 1);
}

TEST_F(PopupManagerTest, OpeningOverAnotherHidesItAndClosingBringsItBack) {
    TestPopup* a = P(PopupType::SettingPopup);
    TestPopup* b = P(PopupType::PausePopup);
    Open(PopupType::SettingPopup);
    Open(PopupType::PausePopup);
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::SettingPopup, PopupType::PausePopup}));
    // Being covered counts as hiding, so the lower popup is released although it stays on the
    // stack. It is initialised a second time when it comes back, which keeps the two counts in
    // step.
    EXPECT_EQ(a->releases, 1);
    EXPECT_FALSE(a->Visible());
    EXPECT_TRUE(b->Visible());
    EXPECT_TRUE(b->isShown());

    Close();
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::SettingPopup});
    EXPECT_EQ(b->releases, 1);
    EXPECT_FALSE(b->Visible());
    EXPECT_EQ(a->inits, 2);
    EXPECT_EQ(a->skipInits, (std::vector<bool>{false, false}));
    EXPECT_TRUE(a->Visible());
    EXPECT_NE(mgr->CurrentDimming(), nullptr);  // one popup is still open
}

TEST_F(PopupManagerTest, GameOverPopupComesBackWithoutReinitialising) {
    TestPopup* gameOver = P(PopupType::GameOverPopup);
    Open(PopupType::GameOverPopup);
    Open(PopupType::ToyListPopup);
    EXPECT_EQ(gameOver->releases, 0);  // hidden but keeps its content
    EXPECT_FALSE(gameOver->Visible());
    Close();
    EXPECT_EQ(gameOver->inits, 1);
    EXPECT_EQ(gameOver->releases, 0);
    // The first opening initialises; the return after the toy list closes passes true, so inits
    // stays at 1 and the content is kept.
    EXPECT_EQ(gameOver->skipInits, (std::vector<bool>{false, true}));
    EXPECT_TRUE(gameOver->Visible());
}

TEST_F(PopupManagerTest, QueuedPopupOpensAtOnceOnAnEmptyStack) {
    mgr->ShowPopup(PopupType::BestScorePopup, true);
    EXPECT_TRUE(mgr->IsTransition());
    // With nothing open or opening, a queued request skips the queue; it would otherwise wait for
    // a closing that never comes.
    EXPECT_TRUE(mgr->PopupQueue().empty());
    Settle();
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::BestScorePopup});
}

TEST_F(PopupManagerTest, QueuedRequestWaitsWhileAnOpeningRuns) {
    TestPopup* setting = P(PopupType::SettingPopup);
    mgr->ShowPopup(PopupType::SettingPopup);  // opening: nothing is on the stack yet
    // The stack is still empty here, so the manager has to take the running opening into account
    // too. The type that is opening may itself be queued, whereas an unqueued repeat is dropped.
    mgr->ShowPopup(PopupType::SettingPopup, true);
    mgr->ShowPopup(PopupType::BestScorePopup, true);
    Settle();
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::SettingPopup});
    EXPECT_EQ(mgr->PopupQueue(), (std::deque<PopupType>{PopupType::SettingPopup, PopupType::BestScorePopup}));
    EXPECT_EQ(setting->inits, 1);

    Close();  // the queued request opens it again, once the first one has closed
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::SettingPopup});
    EXPECT_EQ(setting->inits, 2);
    EXPECT_EQ(setting->releases, 1);
    // The queue empties in order: the first close reopened the settings, this one brings the best
    // score, and the next leaves nothing.
    Close();
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::BestScorePopup});
    Close();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(setting->releases, 2);
    EXPECT_EQ(mgr->CurrentDimming(), nullptr);
}

TEST_F(PopupManagerTest, QueuedPopupSurvivesWhatStartsWhileThePopupBeforeItCloses) {
    // The best-score popup queues the game-over popup as it opens, as at the end of a game, and
    // closes over 0.2 s. Whatever starts during those 0.2 s, the game-over popup still follows.
    struct Case {
        const char* name;
        std::function<void()> start;
        std::vector<PopupType> next;  // what is open after the closing, then after one more close
    };
    const Case cases[] = {
        {"an opening with a delay",
         [this] { mgr->ShowPopup(PopupType::PausePopup, false, 0.5f); },
         {PopupType::PausePopup, PopupType::GameOverPopup}},
        {"a queued request",
         [this] { mgr->ShowPopup(PopupType::ToyListPopup, true); },
         {PopupType::GameOverPopup, PopupType::ToyListPopup}},
    };
    // Takes over the type from the plain popup added in SetUp. The popups map still points to that
    // older object, so the test works through this pointer.
    auto* best = mgr->AddPopup<ChainPopup>(PopupType::BestScorePopup, "Best", PopupType::GameOverPopup);
    best->popupHideType = KQ::Base::PopupHideType::ScaleDown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mgr->ShowPopup(PopupType::BestScorePopup, true);
        Settle();
        ASSERT_EQ(mgr->PopupQueue(), std::deque<PopupType>{PopupType::GameOverPopup});
        mgr->PopHidePopup();
        // No frame runs between the close and this call, so the closing is certainly still under
        // way.
        c.start();
        // Covers the 0.2 s closing and the 0.5 s delay even one after the other, 0.7 s in all,
        // with time left for the opening.
        RunFor(1);
        // The delayed opening goes first and the game-over popup waits for its close. In the other
        // case both are in the queue, and the game-over popup was there earlier.
        EXPECT_EQ(Stack(), std::vector<PopupType>{c.next[0]});
        Close();
        EXPECT_EQ(Stack(), std::vector<PopupType>{c.next[1]});
        Close();
        EXPECT_TRUE(Stack().empty());
        EXPECT_TRUE(mgr->PopupQueue().empty());
        EXPECT_EQ(mgr->CurrentDimming(), nullptr);
    }
}

TEST_F(PopupManagerTest, QueuedPopupsOpenOneAfterAnotherUnderOneBackdrop) {
    Open(PopupType::SettingPopup);
    KQ::UI::Dimming* dim = mgr->CurrentDimming();
    ASSERT_NE(dim, nullptr);
    mgr->ShowPopup(PopupType::BestScorePopup, true);
    mgr->ShowPopup(PopupType::GameOverPopup, true);
    EXPECT_EQ(mgr->PopupQueue(),
              (std::deque<PopupType>{PopupType::BestScorePopup, PopupType::GameOverPopup}));
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::SettingPopup});

    // One entry for each close; the empty last one means that nothing follows, so the backdrop may
    // fade and the checks on each frame are skipped.
    const std::vector<PopupType> expected[] = {{PopupType::BestScorePopup}, {PopupType::GameOverPopup}, {}};
    for (const auto& next : expected) {
        mgr->PopHidePopup();
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            if (!next.empty()) {
                // Checked on each of the 30 frames, not just at the end, so that even a single
                // frame without the backdrop between two popups is caught.
                ASSERT_EQ(mgr->CurrentDimming(), dim) << "the backdrop stays while popups follow";
                EXPECT_FLOAT_EQ(dim->group->alpha, 1);
            }
        }
        EXPECT_EQ(Stack(), next);
    }
    EXPECT_TRUE(mgr->PopupQueue().empty());
    EXPECT_EQ(mgr->CurrentDimming(), nullptr);
    EXPECT_FLOAT_EQ(dim->group->alpha, 0);
}

TEST_F(PopupManagerTest, ClosingsAndOpeningsThatOverlapKeepInitAndReleasePaired) {
    // The pause popup shrinks over 0.2 s after the setting popup had been opened under it;
    // during those 0.2 s something else happens.
    struct Case {
        const char* name;
        std::function<void()> during;
        std::vector<PopupType> open;  // open once everything has settled, bottom first
    };
    const Case cases[] = {
        {"another opening",
         [this] { mgr->ShowPopup(PopupType::ToyListPopup); },
         {PopupType::SettingPopup, PopupType::ToyListPopup}},
        {"a second close", [this] { mgr->PopHidePopup(); }, {}},
    };
    // Gives the closing a length; the call made in during() has to land inside it.
    P(PopupType::PausePopup)->popupHideType = KQ::Base::PopupHideType::ScaleDown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(PopupType::SettingPopup);
        Open(PopupType::PausePopup);
        mgr->PopHidePopup();
        c.during();
        Settle();
        EXPECT_EQ(Stack(), c.open);
        for (auto& [t, p] : popups) {
            const bool onTop = !Stack().empty() && Stack().back() == t;
            EXPECT_EQ(p->Visible(), onTop) << KQ::UI::PopupTypeName(t);
            // The popup on top has one init not yet released and the others have none. This rule
            // would not fit a covered game-over popup, which keeps its init, so the cases do not
            // open one.
            EXPECT_EQ(p->inits - p->releases, onTop ? 1 : 0) << KQ::UI::PopupTypeName(t);
        }
        while (!Stack().empty()) Close();
        // Back to equal counts before the next case, which goes on with the same popups and
        // counters.
        for (auto& [t, p] : popups) EXPECT_EQ(p->inits, p->releases) << KQ::UI::PopupTypeName(t);
    }
}

TEST_F(PopupManagerTest, BackdropLiesBehindTheOpenPopupAndGoesBackToThePool) {
    mgr->ShowPopup(PopupType::SettingPopup);
    EXPECT_EQ(mgr->CurrentDimming(), nullptr);  // the opening waits a frame first
    Settle();
    KQ::UI::Dimming* dim = mgr->CurrentDimming();
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->ActiveSelf());
    EXPECT_TRUE(dim->group->blocksPointer);
    EXPECT_LT(dim->SiblingIndex(), P(PopupType::SettingPopup)->SiblingIndex());
    // An opened popup becomes the last child of the layer, so it is drawn above its backdrop and
    // the other popups.
    EXPECT_EQ(P(PopupType::SettingPopup)->SiblingIndex(), static_cast<int>(dim->Parent()->ChildCount()) - 1);

    Close();
    EXPECT_EQ(mgr->CurrentDimming(), nullptr);
    EXPECT_FALSE(dim->ActiveSelf());
    EXPECT_FALSE(dim->isInit);
    Open(PopupType::PausePopup);
    // The pool holds eight backdrops, so getting this one back shows that the returned one is
    // handed out first.
    EXPECT_EQ(mgr->CurrentDimming(), dim);  // the same backdrop, taken from the pool again
}

TEST_F(PopupManagerTest, DelayedOpeningWaitsAndRefusesCloseRequests) {
    Open(PopupType::SettingPopup);
    const double start = Now();
    mgr->ShowPopup(PopupType::PausePopup, false, 0.5f);
    RunFor(0.25f);
    // Half of the delay has passed and the settings are still on top. A close let through now
    // would take away the popup that the coming one is to open over.
    mgr->PopHidePopup();      // dropped: an opening runs
    mgr->OnPressedBackKey();  // dropped too
    EXPECT_TRUE(P(PopupType::SettingPopup)->Visible());
    while (!P(PopupType::PausePopup)->isShown() && Now() - start < 2) Frames(1);
    // Only the lower bound is exact; the loop above gives up after 2 s, so a popup that never
    // opens fails the test instead of hanging it.
    EXPECT_GE(Now() - start, 0.5);
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::SettingPopup, PopupType::PausePopup}));
}

TEST_F(PopupManagerTest, BackKeyGoesToTheTopPopup) {
    mgr->OnPressedBackKey();  // nothing open: nothing happens
    Open(PopupType::SettingPopup);
    Open(PopupType::TutorialPopup);
    mgr->OnPressedBackKey();
    Settle();
    EXPECT_EQ(tutorial->backKeys, 1);  // it handles the key itself and stays
    EXPECT_EQ(Stack().size(), 2u);
    // Closing through the manager does not ask the popup's key handler, so the tutorial goes away
    // here although it kept itself open on the back key.
    Close();
    mgr->OnPressedBackKey();  // the default closes
    Settle();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(mgr->CurrentDimming(), nullptr);
}

TEST_F(PopupManagerTest, BackdropTapClosesOnlyPopupsThatCloseOnTheBackKey) {
    Open(PopupType::TutorialPopup);
    KQ::UI::Dimming* dim = mgr->CurrentDimming();
    ASSERT_NE(dim, nullptr);
    // Worked out once while the backdrop is in place, and used again for the later taps.
    const engine::Vec2 backdrop = CentreOf(*dim->dimmingImg);
    Tap(backdrop);
    Settle();
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::TutorialPopup});
    EXPECT_EQ(tutorial->backKeys, 0);  // nor is the tap taken for the back key

    Open(PopupType::SettingPopup);  // over the tutorial: this one closes on a tap
    Tap(backdrop);
    Settle();
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::TutorialPopup});
    // The tutorial is back on top after the settings closed, and must still ignore the tap.
    Tap(backdrop);
    Settle();
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::TutorialPopup});
}

TEST_F(PopupManagerTest, ShopAndShopLackShareOneObjectTitledByType) {
    TestPopup* shop = P(PopupType::ShopPopup);
    Open(PopupType::ShopLackPopup);
    // The answer depends on the type that is open, not on the shared object: LackStarPopup gives
    // false while the shop is open as ShopLackPopup, and true further down when it is open as
    // ShopPopup.
    EXPECT_TRUE(mgr->IsOverlapPopup(PopupType::ShopLackPopup));
    EXPECT_FALSE(mgr->IsOverlapPopup(PopupType::LackStarPopup));
    Open(PopupType::SettingPopup);
    Close();  // re-shown under its own type
    Close();
    Open(PopupType::ShopPopup);
    // Three titles for three showings: the first opening, the return after the settings closed,
    // and the opening as the plain shop. The return keeps the type that was asked for.
    EXPECT_EQ(shop->titles, (std::vector<PopupType>{PopupType::ShopLackPopup, PopupType::ShopLackPopup,
                                                    PopupType::ShopPopup}));
    EXPECT_TRUE(mgr->IsOverlapPopup(PopupType::LackStarPopup));
    EXPECT_FALSE(mgr->IsOverlapPopup(PopupType::SettingPopup));
}

TEST_F(PopupManagerTest, ContentRoutineRunsOnlyWhileItsPopupIsShown) {
    Open(PopupType::ToyDetailPopup);
    EXPECT_EQ(content->contentStarts, 1);
    // The opening is over, so the one routine left is the endless content routine.
    EXPECT_EQ(engine::Scheduler::Get().RunningCount(), 1);
    Open(PopupType::SettingPopup);  // covers it
    RunFor(0.5f);
    Close();  // shown again: its content loads again
    EXPECT_EQ(content->contentStarts, 2);
    RunFor(0.5f);
    Close();
    // Covering and closing must stop the content before the popup loses full alpha, and showing
    // must reach full alpha before it starts; one frame outside that would be counted.
    EXPECT_EQ(content->hiddenFrames, 0);
    EXPECT_EQ(engine::Scheduler::Get().RunningCount(), 0);
}

TEST_F(PopupManagerTest, LoadingPopupShowsOutsideTheStackForItsDuration) {
    // Set before the popup is shown. The checks then lie on both sides of the 2 s: still shown
    // after 1.9 s, gone after 2.1 s.
    KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get()->loadingPopupDuration = 2;
    KQ::UI::LoadingPopup* loading = mgr->GetLoadingPopup();
    ASSERT_NE(loading, nullptr);
    mgr->ShowLoadingPopup();
    EXPECT_TRUE(loading->isShown());
    EXPECT_TRUE(loading->isInit);
    EXPECT_TRUE(mgr->IsShowLoading());
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(mgr->CurrentDimming(), nullptr);
    RunFor(1.9f);
    EXPECT_TRUE(loading->isShown());
    RunFor(0.2f);
    EXPECT_FALSE(loading->isShown());
    EXPECT_FALSE(mgr->IsShowLoading());
    EXPECT_FLOAT_EQ(loading->group->alpha, 0);

    mgr->ShowLoadingPopup();
    mgr->HideLoadingPopup();
    EXPECT_FALSE(loading->isShown());
    // Hiding early must also cancel the timed hide, since a call left waiting could cut short a
    // later showing.
    EXPECT_FALSE(engine::Engine::Get().IsInvoking(mgr, "HideLoadingPopup"));
}

}  // namespace
