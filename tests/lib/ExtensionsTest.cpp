/*
 * Checks the small helpers for collections, numbers, strings and engine nodes against known
 * results. Random picks are compared with a replay of the same seed, plain functions run through
 * tables of cases, and the view helpers work on a node below a moved, turned and scaled parent, so
 * that local and world values differ. The tests share the one engine instance, which the fixture
 * resets before and after each of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "lib/zdlib/CollectionExtensions.h"
#include "lib/zdlib/NumberExtensions.h"
#include "lib/zdlib/StringExtensions.h"
#include "lib/zdlib/ViewExtensions.h"

namespace {

namespace ext = ZDLib::Extensions;

class ExtensionsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Engine::Get().Reset(); }
    void TearDown() override { engine::Engine::Get().Reset(); }
};

TEST_F(ExtensionsTest, RandomPicksFollowTheSharedRandomSource) {
    const std::vector<int> vec{10, 20, 30, 40};
    const std::list<std::string> lst{"a", "b", "c"};
    const std::map<std::string, int> dict{{"x", 1}, {"y", 2}, {"z", 3}};
    const std::vector<std::string> keysInOrder{"x", "y", "z"};

    engine::Random::Seed(42);
    std::vector<int> picked, keyIdx, valIdx;
    std::vector<std::string> pickedStr;
    // Each round draws four times in a fixed order: vector, list, key, value. The replay below has
    // to draw in the same order, or the two sequences drift apart.
    for (int i = 0; i < 50; ++i) {
        picked.push_back(ext::GetRandom(vec));
        pickedStr.push_back(ext::GetRandom(lst));
        // The map is ordered by key, so a key's place in keysInOrder is its index in the map; an
        // unknown key would give 3, which no draw matches.
        keyIdx.push_back(
            static_cast<int>(std::find(keysInOrder.begin(), keysInOrder.end(), ext::GetRandomKey(dict)) -
                             keysInOrder.begin()));
        valIdx.push_back(ext::GetRandomValue(dict) - 1);
    }
    // The same seed restarts the sequence. The upper end of Range is exclusive here: 4 stands for
    // the indices 0 to 3 of vec.
    engine::Random::Seed(42);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(picked[i], vec[engine::Random::Range(0, 4)]);
        EXPECT_EQ(pickedStr[i], *std::next(lst.begin(), engine::Random::Range(0, 3)));
        EXPECT_EQ(keyIdx[i], engine::Random::Range(0, 3));
        EXPECT_EQ(valIdx[i], engine::Random::Range(0, 3));
    }
    // Every element can come up.
    for (int v : vec) EXPECT_NE(std::find(picked.begin(), picked.end(), v), picked.end()) << v;
}

TEST_F(ExtensionsTest, LastEvenAndReplaceAt) {
    EXPECT_EQ(ext::GetLast(std::vector<int>{1, 2, 3}), 3);
    EXPECT_EQ(ext::GetLast(std::list<char>{'q'}), 'q');
    EXPECT_EQ(ext::GetLast(std::array<int, 2>{5, 6}), 6);

    struct EvenCase {
        long long n;
        bool even;
    };
    // The negative odd numbers matter because -7 % 2 is -1 in C++, so a test for a remainder of 1
    // would call them even.
    for (auto c : {EvenCase{0, true}, {1, false}, {2, true}, {-1, false}, {-2, true}, {-7, false}})
        EXPECT_EQ(ext::IsEvenNumber(c.n), c.even) << c.n;

    struct ReplaceCase {
        const char* str;
        size_t index, length;
        const char* rep;
        const char* want;
    };
    // The cases cover a plain replacement, a length running past the end (only "ef" is left to
    // drop), an index equal to the size, which appends, a length of 0, which inserts, and an empty
    // replacement, which deletes.
    for (auto c : {ReplaceCase{"abcdef", 1, 2, "XY", "aXYdef"},
                   {"abcdef", 4, 10, "Z", "abcdZ"},
                   {"abc", 3, 1, "d", "abcd"},
                   {"abc", 0, 0, ">", ">abc"},
                   {"abc", 1, 1, "", "ac"}})
        EXPECT_EQ(ext::ReplaceAt(c.str, c.index, c.length, c.rep), c.want) << c.str << " @" << c.index;
}

TEST_F(ExtensionsTest, ViewOperationsChangeOneThingEach) {
    auto& root = engine::Engine::Get().Root();
    auto* holder = root.AddChild<engine::Node>("Holder");
    holder->SetLocalPosition({100, 50, 0});
    holder->SetLocalRotationZ(30);
    holder->SetLocalScale({2, 2, 2});
    auto* img = holder->AddChild<engine::Image>("Img");

    img->SetColor({0.2f, 0.4f, 0.6f, 1});
    ext::SetAlpha(img, 0.25f);
    EXPECT_EQ(img->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));

    // z starts at 3 and must still be 3 after x and y are set one by one.
    img->SetLocalPosition({1, 2, 3});
    ext::SetLocalX(img, 7);
    ext::SetLocalY(img, 8);
    EXPECT_EQ(img->LocalPosition(), engine::Vec3(7, 8, 3));

    img->SetAnchoredPosition({1, 2});
    ext::SetAnchoredPositionX(img, 5);
    ext::SetAnchoredPositionY(img, 6);
    EXPECT_EQ(img->AnchoredPosition(), engine::Vec2(5, 6));
    img->SetSizeDelta({10, 20});
    ext::SetSizeDeltaY(img, 40);
    EXPECT_EQ(img->SizeDelta(), engine::Vec2(10, 40));

    ext::SetScaleXYZ(img, 3);
    EXPECT_EQ(img->LocalScale(), engine::Vec3(3, 3, 3));
    ext::ResetScale(img);
    EXPECT_EQ(img->LocalScale(), engine::Vec3::One());

    // SetRotationZ works in world space: 90 under a parent turned by 30 leaves a local angle of
    // 60. ResetLocalRotation clears the local angle, ResetRotation the world one.
    ext::SetRotationZ(img, 90);
    EXPECT_NEAR(img->RotationZ(), 90, 1e-3);
    EXPECT_NEAR(img->LocalRotationZ(), 60, 1e-3);
    ext::ResetLocalRotation(img);
    EXPECT_FLOAT_EQ(img->LocalRotationZ(), 0);
    ext::ResetRotation(img);
    EXPECT_NEAR(img->RotationZ(), 0, 1e-3);

    img->SetLocalScale({4, 4, 4});
    // The cast picks the Reset for nodes. Position and rotation are cleared in world space,
    // although the parent stands at (100, 50) and is turned, while the scale is reset locally.
    ext::Reset(static_cast<engine::Node*>(img));
    EXPECT_NEAR(img->Position().x, 0, 1e-3);
    EXPECT_NEAR(img->Position().y, 0, 1e-3);
    EXPECT_NEAR(img->RotationZ(), 0, 1e-3);
    EXPECT_EQ(img->LocalScale(), engine::Vec3::One());

    EXPECT_EQ(ext::WithIncY(engine::Vec3(1, 2, 3), 5), engine::Vec3(1, 7, 3));
    EXPECT_EQ(ext::WithIncY(engine::Vec2(1, 2), -2), engine::Vec2(1, 0));

    // The name and the type must both fit: "Img" asked for as a ParticleEmitter gives null, just
    // like a name that does not exist.
    EXPECT_EQ(ext::GetChildOrNull<engine::Image>(holder, "Img"), img);
    EXPECT_EQ(ext::GetChildOrNull<engine::ParticleEmitter>(holder, "Img"), nullptr);
    EXPECT_EQ(ext::GetChildOrNull<engine::Image>(holder, "Missing"), nullptr);
}

// Never finishes by itself, so a handle that stops running shows that the stop worked.
engine::Routine WaitForever() {
    while (true) co_await engine::NextFrame{};
}

TEST_F(ExtensionsTest, StopCoroutineAndParticleReset) {
    auto* host = engine::Engine::Get().Root().AddChild<engine::Node>("Host");
    engine::CoHandle co = host->StartCo(WaitForever(), "forever");
    ASSERT_TRUE(co.IsRunning());
    // The second handle shows that the coroutine itself has ended, not merely that co was cleared.
    engine::CoHandle copy = co;
    ext::StopCoroutine(host, co);
    EXPECT_FALSE(copy.IsRunning());
    EXPECT_FALSE(co.IsRunning());
    ext::StopCoroutine(host, co);  // nothing referenced: nothing happens

    auto* fx = engine::Engine::Get().Root().AddChild<engine::ParticleEmitter>("Fx");
    // Playing with live particles gives Reset both things to undo: the particles and the playing
    // state.
    fx->Play();
    fx->Emit(5);
    ASSERT_GT(fx->ParticleCount(), 0);
    ext::Reset(fx);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsPlaying());
}

}  // namespace
