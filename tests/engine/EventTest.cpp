#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

TEST(Event, HandlersRemovedOrAddedDuringACallFollowTheCurrentList) {
    engine::Event<int> ev;
    std::vector<std::string> calls;
    engine::Subscription first, second, third, added;
    first = ev.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Reset();  // e.g. the first handler destroys the second's owner
        added = ev.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    second = ev.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    third = ev.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });

    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));

    calls.clear();
    ev.Invoke(2);  // the handler added last time is replaced by the one added now before its turn
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "third 2"}));
    EXPECT_EQ(ev.Count(), 3u);
}

TEST(Event, AHandlerMayRemoveItself) {
    engine::Event<> ev;
    int runs = 0;
    engine::Subscription self;
    self = ev.Add([&] {
        ++runs;
        self.Reset();
    });
    ev.Invoke();
    ev.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ev.Empty());
}

TEST(Event, ASubscriptionUnsubscribesWhenItGoesAndSurvivesTheEvent) {
    engine::Event<int> ev;
    int calls = 0;
    {
        engine::Subscription s = ev.Add([&](int) { ++calls; });
        engine::Subscription moved = std::move(s);  // moving hands the handler on, once
        EXPECT_FALSE(s.Connected());
        EXPECT_TRUE(moved.Connected());
        ev.Invoke(1);
    }
    ev.Invoke(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ev.Empty());

    // a subscription that outlives its event does nothing when it goes
    auto gone = std::make_unique<engine::Event<int>>();
    engine::Subscription late = gone->Add([&](int) { ++calls; });
    gone.reset();
    EXPECT_FALSE(late.Connected());
    late.Reset();
}

TEST(Event, SubscribingTwiceFromASecondSetUpKeepsOneHandler) {
    // an object that keeps its subscription in a member and subscribes again on a second set-up
    // replaces the first handler instead of doubling it
    engine::Event<> ev;
    int calls = 0;
    engine::Subscription member;
    for (int setUp = 0; setUp < 2; ++setUp) member = ev.Add([&] { ++calls; });
    ev.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Event, AHandlerMayDestroyTheEventItRunsIn) {
    struct Owner {
        engine::Event<> ev;
    };
    auto owner = std::make_unique<Owner>();
    bool secondRan = false;
    owner->ev += [&] { owner.reset(); };
    owner->ev += [&] { secondRan = true; };  // its list is still alive until the call ends
    owner->ev.Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(secondRan);
}
