/*
 * Checks the two object pools side by side: the game's own in KQ::Util and the shared one in
 * ZDLib::Patterns. Both fill themselves from a factory, hand out the object returned last, grow
 * when they run empty and refuse an object that is already inside. They differ in how copies are
 * numbered, which hooks they call, and in the list of handed-out objects that the shared pool
 * keeps. The probes count their hook calls, so the tests can tell which pool called what.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "lib/IManagedObject.h"
#include "lib/ObjectPool.h"
#include "lib/zdlib/ObjectPool.h"
#include "ui/base/KQObject.h"

namespace {

// A pooled view object that counts its managed hooks.
class Probe : public engine::Node, public ZDLib::Patterns::IManagedObject {
  public:
    // The pools must replace this name with their prefix and a number, which the tests use to tell
    // copies apart.
    Probe() : engine::Node("ProbeTemplate") {}
    void PreInit() override { ++preInits; }
    void Release() override { ++releases; }
    int preInits = 0;
    int releases = 0;
};

// A screen object: the game's pool drives its life-cycle hooks.
class ScreenProbe : public KQ::Base::KQObject {
  public:
    void PreInit() override {
        // The base hooks have to run as well: a test below reads isInit, which belongs to the
        // base.
        KQObject::PreInit();
        ++preInits;
    }
    void Release() override {
        KQObject::Release();
        ++releases;
    }
    int preInits = 0;
    int releases = 0;
};

// The game's pool drives the life cycle of screen objects only, recognised by their operations.
static_assert(KQ::Util::LifeCycleObject<ScreenProbe>);
// Probe has PreInit and Release too, so these two operations alone do not make a screen object.
static_assert(!KQ::Util::LifeCycleObject<Probe>);

std::unique_ptr<Probe> MakeProbe() {
    auto p = std::make_unique<Probe>();
    p->AddChild<engine::Node>("Face");  // templates build whole trees
    return p;
}

std::vector<std::string> Names(const std::vector<Probe*>& v) {
    std::vector<std::string> out;
    for (auto* p : v) out.push_back(p->Name());
    return out;
}

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        // Created after the reset, so that each test gets an empty parent whose children are just
        // the copies made by its pools.
        parent = engine::Engine::Get().Root().AddChild<engine::Node>("Pool");
    }
    void TearDown() override { engine::Engine::Get().Reset(); }
    engine::Node* parent = nullptr;
};

TEST_F(ObjectPoolTest, GrowsWhenEmptyAndRepeatsNames) {
    // Three copies to start with, and two more each time the pool runs empty.
    KQ::Util::ObjectPool<Probe> pool(MakeProbe, "prefix", parent, 3, 2, false);
    ASSERT_EQ(pool.GetCurPoolCount(), 3);
    ASSERT_EQ(parent->ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* p = static_cast<Probe*>(parent->Child(i));
        EXPECT_EQ(p->Name(), "prefix" + std::to_string(i));
        EXPECT_FALSE(p->ActiveSelf());
        EXPECT_EQ(p->preInits, 1);
        EXPECT_NE(p->Find("Face"), nullptr);
    }

    std::vector<Probe*> popped;
    for (int i = 0; i < 3; ++i) popped.push_back(pool.Pop(true));
    EXPECT_EQ(Names(popped), (std::vector<std::string>{"prefix2", "prefix1", "prefix0"}));
    EXPECT_TRUE(popped[0]->ActiveSelf());

    // The pool is empty, so it makes two more copies, numbered from 0 again. The last one made, a
    // second "prefix1", is handed out, and the second "prefix0" stays behind as child 3.
    Probe* fourth = pool.Pop(true);
    EXPECT_EQ(fourth->Name(), "prefix1");
    EXPECT_EQ(pool.GetCurPoolCount(), 1);
    EXPECT_EQ(parent->ChildCount(), 5u);
    EXPECT_EQ(parent->Child(3)->Name(), "prefix0");
    EXPECT_FALSE(parent->Child(3)->ActiveSelf());  // the pool's own active state

    pool.Push(popped[1], false);
    EXPECT_EQ(pool.Pop(false), popped[1]);  // last in, first out
}

TEST_F(ObjectPoolTest, PushTwiceLogsOverlapAndKeepsOneEntry) {
    KQ::Util::ObjectPool<Probe> pool(MakeProbe, "p", parent, 2, 1, false);
    Probe* obj = pool.Pop(true);
    pool.Push(obj, false);
    EXPECT_EQ(pool.GetCurPoolCount(), 2);

    // Capturing starts after the first Push, so the message must come from the second one.
    engine::LogCapture log;
    pool.Push(obj, true);
    EXPECT_TRUE(log.Contains("OVERLAP!!"));
    EXPECT_EQ(pool.GetCurPoolCount(), 2);
    EXPECT_TRUE(obj->ActiveSelf());  // set before the overlap check
    // The game's pool leaves the managed Release to the shared library's pool.
    EXPECT_EQ(obj->releases, 0);
}

TEST_F(ObjectPoolTest, GamePoolDrivesScreenObjectHooksAndSharedPoolDoesNot) {
    auto make = [] { return std::make_unique<ScreenProbe>(); };
    KQ::Util::ObjectPool<ScreenProbe> pool(make, "Dimming", parent, 2, 4, true);
    ScreenProbe* obj = pool.Pop(true);
    EXPECT_EQ(obj->preInits, 1);
    EXPECT_TRUE(obj->ActiveSelf());  // made active
    // Init is called so that there is something to undo: the Push must run Release, which leaves
    // isInit false.
    obj->Init();
    pool.Push(obj, false);
    EXPECT_EQ(obj->releases, 1);
    EXPECT_FALSE(obj->isInit);
    pool.Push(obj, false);  // overlap: no second Release
    EXPECT_EQ(obj->releases, 1);

    // The same kind of object in the shared pool gets neither hook, though it has both.
    ZDLib::Patterns::ObjectPool<ScreenProbe> shared(make, "row", parent, 1, 1, false, false);
    ScreenProbe* row = shared.Pop(true);
    shared.Push(row, false, true);
    EXPECT_EQ(row->preInits, 0);
    EXPECT_EQ(row->releases, 0);
}

TEST_F(ObjectPoolTest, EmptyPoolWithoutOverAllocationStillHandsOutAFreshCopy) {
    // Nothing to start with and no growth: each Pop still makes one copy and hands it straight
    // out, so the count stays 0.
    KQ::Util::ObjectPool<Probe> pool(MakeProbe, "solo", parent, 0, 0, false);
    Probe* first = pool.Pop(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "solo0");
    EXPECT_EQ(first->preInits, 1);
    EXPECT_NE(pool.Pop(true), first);  // still empty: one more copy
    EXPECT_EQ(pool.GetCurPoolCount(), 0);
    EXPECT_EQ(parent->ChildCount(), 2u);

    ZDLib::Patterns::ObjectPool<Probe> shared(MakeProbe, "row", parent, 1, 0, false, false);
    Probe* a = shared.Pop(true);
    Probe* b = shared.Pop(true);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The numbering goes on from the first copy, while PopList keeps the order of handing out.
    EXPECT_EQ(b->Name(), "row1");
    EXPECT_EQ(shared.GetCurPoolCount(), 0);
    EXPECT_EQ(Names(shared.PopList()), (std::vector<std::string>{"row0", "row1"}));
}

TEST_F(ObjectPoolTest, SharedPoolKeepsNamesUniqueAndTracksHandedOut) {
    // Starts like the first test, but the growth continues the numbering: the fourth Pop makes
    // "prefix3" and "prefix4", hands out the last one and keeps "prefix3".
    ZDLib::Patterns::ObjectPool<Probe> pool(MakeProbe, "prefix", parent, 3, 2, false, false);
    std::vector<Probe*> popped;
    for (int i = 0; i < 4; ++i) popped.push_back(pool.Pop(true));
    EXPECT_EQ(Names(popped), (std::vector<std::string>{"prefix2", "prefix1", "prefix0", "prefix4"}));
    EXPECT_EQ(Names(pool.PopList()), Names(popped));
    EXPECT_EQ(parent->Child(3)->Name(), "prefix3");

    // A returned object comes back under the pool's parent and leaves the list.
    auto* elsewhere = engine::Engine::Get().Root().AddChild<engine::Node>("Elsewhere");
    // Moved away first, so that Push has to bring it back under the pool's parent.
    popped[1]->SetParent(elsewhere);
    pool.Push(popped[1], false, true);
    EXPECT_EQ(popped[1]->Parent(), parent);
    EXPECT_EQ(popped[1]->releases, 1);
    EXPECT_EQ(Names(pool.PopList()), (std::vector<std::string>{"prefix2", "prefix0", "prefix4"}));

    engine::LogCapture log;
    pool.Push(popped[1], false, true);
    EXPECT_TRUE(log.Contains("OVERLAP!!"));
    EXPECT_EQ(popped[1]->releases, 1);
    // "prefix3" and the returned "prefix1"; the refused second Push added nothing and called no
    // Release.
    EXPECT_EQ(pool.GetCurPoolCount(), 2);

    // The list is pushed front to back, so popped[2] goes in last and is the next to come out.
    pool.Push(std::vector<Probe*>{popped[0], popped[2]}, false);
    EXPECT_EQ(Names(pool.PopList()), (std::vector<std::string>{"prefix4"}));
    EXPECT_EQ(pool.Pop(true), popped[2]);
}

TEST_F(ObjectPoolTest, PushAllReturnsEverythingInHandOutOrder) {
    ZDLib::Patterns::ObjectPool<Probe> pool(MakeProbe, "row", parent, 2, 2, false, false);
    pool.PushAll(false);  // nothing handed out: nothing changes
    EXPECT_EQ(pool.GetCurPoolCount(), 2);
    EXPECT_TRUE(pool.PopList().empty());

    Probe* a = pool.Pop(true);
    Probe* b = pool.Pop(true);
    // Returns a first and then b, and calls Release once on each.
    pool.PushAll(false);
    EXPECT_TRUE(pool.PopList().empty());
    EXPECT_EQ(pool.GetCurPoolCount(), 2);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->releases + b->releases, 2);
    EXPECT_EQ(pool.Pop(true), b);  // b went back last
}

TEST_F(ObjectPoolTest, SharedPoolWithParentSelfLeavesObjectsWhereTheyAre) {
    // The last argument is what differs from the other tests: Push takes the object back into the
    // pool but leaves it under its current parent.
    ZDLib::Patterns::ObjectPool<Probe> pool(MakeProbe, "fx", parent, 1, 1, false, true);
    Probe* obj = pool.Pop(true);
    auto* elsewhere = engine::Engine::Get().Root().AddChild<engine::Node>("Elsewhere");
    obj->SetParent(elsewhere);
    pool.Push(obj, false, true);
    EXPECT_EQ(obj->Parent(), elsewhere);
    EXPECT_EQ(pool.GetCurPoolCount(), 1);
}

}  // namespace
