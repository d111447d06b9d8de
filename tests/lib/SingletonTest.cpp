/*
 * Exercises lazily created singletons that live as nodes in the engine's tree. The first
 * Instance() call either adopts an object found in the tree or makes one under the root, later
 * calls return the stored pointer, and destruction sets a per-type quit flag that stops a new one
 * from being made. That state is static and outlives a test, so the fixture resets the engine and
 * the registry around each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "lib/Singleton.h"
#include "lib/SingletonRegistry.h"
#include "lib/crosspromo/Singleton.h"
#include "ui/base/KQObject.h"

namespace KQ {
class FooManager : public KQ::Util::Singleton<FooManager> {
  public:
    // Starts at 0, so a value written to one object shows whether a later object is new or the
    // same one.
    int value = 0;
};
class NamedManager : public KQ::Util::Singleton<NamedManager> {
  public:
    // Replaces the class name in the object's name, giving "[Singleton]Named" and not
    // "[Singleton]NamedManager".
    static constexpr const char* TypeName = "Named";
};
class BarManager : public KQ::Util::Singleton<BarManager> {};
// A manager that is also a screen object.
class ScreenManager : public KQ::Util::Singleton<ScreenManager, KQ::Base::KQObject> {};
}  // namespace KQ

namespace NewCrossPromotion {
class PromoManager : public NewCrossPromotion::Pattern::Singleton<PromoManager> {};
}  // namespace NewCrossPromotion

namespace {

using KQ::FooManager;

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    // The order matters: resetting the engine destroys the tree's singletons, which sets their
    // quit flags, and the registry reset then clears those flags. The other way round, the flags
    // would stay set and Instance() would return null in the next test.
    static void Clean() {
        engine::Engine::Get().Reset();
        KQ::Util::SingletonRegistry::ResetAllForTests();
    }
    // Searches the tree without calling Instance(), so counting can't create the object being
    // counted.
    static int CountInTree() {
        std::vector<FooManager*> all;
        engine::Engine::Get().Root().FindAllInChildren<FooManager>(all);
        return static_cast<int>(all.size());
    }
};

TEST_F(SingletonTest, FirstAccessMakesOneNamedObjectUnderTheRoot) {
    engine::LogCapture log;
    FooManager* first = FooManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "[Singleton]FooManager");
    EXPECT_EQ(first->Parent(), &engine::Engine::Get().Root());
    EXPECT_TRUE(log.Contains("[singleton] [Singleton]FooManager created"));

    first->value = 7;
    EXPECT_EQ(FooManager::Instance(), first);
    EXPECT_EQ(CountInTree(), 1);
    // Counted before the other types are touched, since creating them would add log lines of their
    // own.
    EXPECT_EQ(log.Count("created"), 1);

    EXPECT_EQ(KQ::NamedManager::Instance()->Name(), "[Singleton]Named");
    KQ::Base::KQObject* screen = KQ::ScreenManager::Instance();
    EXPECT_EQ(screen->Name(), "[Singleton]ScreenManager");
}

TEST_F(SingletonTest, UsesAnObjectAlreadyInTheTree) {
    auto* holder = engine::Engine::Get().Root().AddChild<engine::Node>("Scene");
    auto* placed = holder->AddChild<FooManager>();
    EXPECT_EQ(FooManager::Instance(), placed);
    EXPECT_EQ(CountInTree(), 1);
}

// The object under Scene/Group sits deeper but comes first in depth-first order; a breadth-first
// search would return the root's direct child. The surplus object is reported, not removed.
TEST_F(SingletonTest, TwoInTheTreeLogsAndTheFirstFoundServes) {
    auto& root = engine::Engine::Get().Root();
    auto* scene = root.AddChild<engine::Node>("Scene");
    auto* deep = scene->AddChild<engine::Node>("Group")->AddChild<FooManager>();
    root.AddChild<FooManager>();  // later in depth-first order
    engine::LogCapture log;
    EXPECT_EQ(FooManager::Instance(), deep);
    EXPECT_TRUE(log.Contains("[Singleton] Singleton more than 1...! It's wrong!"));
    EXPECT_EQ(CountInTree(), 2);
}

TEST_F(SingletonTest, AfterDestructionAccessMakesNothingAndNeverDangles) {
    FooManager* first = FooManager::Instance();
    EXPECT_FALSE(FooManager::IsQuit());
    first->Destroy();
    engine::Engine::Get().RunFrame(0.016f);

    EXPECT_TRUE(FooManager::IsQuit());
    EXPECT_EQ(FooManager::Instance(), nullptr);
    EXPECT_EQ(CountInTree(), 0);
    // Another type, and the same rule under the cross promotion, keep their own state.
    EXPECT_FALSE(KQ::BarManager::IsQuit());
    EXPECT_NE(KQ::BarManager::Instance(), nullptr);
    EXPECT_NE(NewCrossPromotion::PromoManager::Instance(), nullptr);
}

// The extra object never enters the tree, yet its destructor sets the type's quit flag. Instance()
// still returns the stored pointer, so IsQuit() being true does not by itself mean that Instance()
// is null.
TEST_F(SingletonTest, DestroyingASecondObjectKeepsTheStoredOne) {
    FooManager* first = FooManager::Instance();
    auto extra = std::make_unique<FooManager>();
    extra.reset();
    EXPECT_TRUE(FooManager::IsQuit());
    EXPECT_EQ(FooManager::Instance(), first);
}

TEST_F(SingletonTest, ResetForTestsStartsOver) {
    FooManager::Instance()->value = 5;
    engine::Engine::Get().Reset();
    EXPECT_TRUE(FooManager::IsQuit());

    KQ::Util::SingletonRegistry::ResetAllForTests();
    EXPECT_FALSE(FooManager::IsQuit());
    FooManager* fresh = FooManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->value, 0);

    // A made instance still in the tree is removed, so the next access makes a new one.
    FooManager::ResetForTests();
    // Checked without running a frame: the removal has already taken effect when ResetForTests
    // returns.
    EXPECT_EQ(CountInTree(), 0);
    EXPECT_NE(FooManager::Instance(), nullptr);
    EXPECT_EQ(CountInTree(), 1);
}

}  // namespace
