/*
 * Checks how Resources turns a path below its root into a file and its text, and how it finds that
 * root. The fixture builds a temporary folder with one JSON file under the root and one outside
 * it, points the global root there, and puts the earlier root back afterwards. PathOf throws for a
 * path that leaves the root, while LoadText answers the same input with nullopt.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/Resources.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

class ResourcesTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::path(testing::TempDir()) / "resources-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the folder's real name can be read from tmpl only
        // after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        root_ = dir_ / "resources";
        fs::create_directories(root_ / "Sdb");
        std::ofstream(root_ / "Sdb" / "GameSetting.json") << "{\"boardSize\":10}";
        std::ofstream(dir_ / "secret.json") << "outside";
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot_);
        fs::remove_all(dir_);
    }
    // Initialized when the fixture is constructed, before SetUp changes the root, so it holds the
    // value TearDown has to restore.
    fs::path oldRoot_ = Resources::Root();
    fs::path dir_, root_;
};

TEST_F(ResourcesTest, LoadsByPathWithExtensionAdded) {
    EXPECT_EQ(Resources::PathOf("Sdb/GameSetting"), root_ / "Sdb" / "GameSetting.json");
    EXPECT_EQ(Resources::PathOf("Sdb/GameSetting.json"), root_ / "Sdb" / "GameSetting.json");
    EXPECT_EQ(Resources::LoadText("Sdb/GameSetting"), "{\"boardSize\":10}");
    EXPECT_EQ(Resources::LoadText("Sdb/GameSetting.json"), "{\"boardSize\":10}");
    EXPECT_EQ(Resources::LoadText("Sdb/Missing"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Sdb/GameSetting", ".txt"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Sdb", ""), std::nullopt);  // a folder
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRejected) {
    const std::string bads[] = {"../secret", "Sdb/../../secret", "/etc/passwd", (dir_ / "secret").string(),
                                ""};
    for (const std::string& bad : bads) {
        EXPECT_THROW(Resources::PathOf(bad), std::invalid_argument) << bad;
        EXPECT_EQ(Resources::LoadText(bad), std::nullopt) << bad;
    }
}

TEST_F(ResourcesTest, FindsRootNextToOrAboveTheExecutable) {
    EXPECT_TRUE(Resources::FindRootNear(dir_ / "blockyard"));
    EXPECT_EQ(Resources::Root(), root_);
    // Without this, the next Root() check could pass on the value the first call left.
    Resources::SetRoot("/nowhere");
    EXPECT_TRUE(Resources::FindRootNear(dir_ / "bin" / "blockyard"));
    EXPECT_EQ(Resources::Root(), root_);
}

TEST(ResourcesFontTest, DejaVuFilesExist) {
    EXPECT_EQ(Resources::FontFile(false).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(Resources::FontFile(true).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_TRUE(fs::is_regular_file(Resources::FontFile(true)));
}

}  // namespace
