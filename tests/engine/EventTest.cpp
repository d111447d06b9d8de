#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"

TEST(Event, HandlersRemovedOrAddedDuringACallFollowTheCurrentList) {
    engine::Event<int> ev;
    std::vector<std::string> calls;
    int second = 0, added = 0;
    ev.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        ev.Remove(second);  // e.g. the first handler destroys the second's owner
        added = ev.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    second = ev.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    ev.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });

    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));

    calls.clear();
    ev.Remove(added);
    ev.Invoke(2);  // the first handler adds another one again, called from the next call on
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "third 2"}));
}

TEST(Event, AHandlerMayRemoveItself) {
    engine::Event<> ev;
    int runs = 0, id = 0;
    id = ev.Add([&] {
        ++runs;
        ev.Remove(id);
    });
    ev.Invoke();
    ev.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ev.Empty());
}
