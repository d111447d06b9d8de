// The sample bucket tools/promo-server.sh serves: its generator writes, for every region's
// bucket name, a list this game's promotion run can read and every file each listed game needs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be read gives an empty string, so it shows up as a failed check
// on its content.
std::string Read(const fs::path& p) {
    return engine::Resources::ReadFile(p).value_or("");
}

// Runs the generator script as a child process, then walks each list as the game would and checks
// the files of each game under its section.
TEST(PromoSampleBucket, TheGeneratorWritesAWellFormedBucketForEachRegion) {
    const fs::path dir = fs::path(testing::TempDir()) / "promo-bucket";
    // Clears what a broken-off earlier run may have left, so old files cannot stand in for ones
    // the script failed to write.
    fs::remove_all(dir);
    // The single quotes keep paths with spaces in one piece for the shell.
    const std::string cmd = std::string("'") + BLOCKYARD_SOURCE_DIR + "/tools/promo-server.sh' --build '" +
                            BLOCKYARD_BUILD_DIR + "' --make-bucket '" + dir.string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    for (const char* bucket : {"new-kqcrosspromotion-us", "new-kqcrosspromotion-kr"}) {
        const fs::path root = dir / bucket;
        const std::string list = Read(root / "app_list/Blockyard/promote_list.txt");
        ASSERT_FALSE(list.empty()) << bucket;
        EXPECT_EQ(list.find('\r'), std::string::npos);
        std::istringstream lines(list);
        std::string line, kind;
        int apps = 0;
        while (std::getline(lines, line)) {
            ASSERT_FALSE(line.empty()) << "no empty line in the list";
            if (line[0] == '-') {
                // The section name without its dash is also the folder name: "-inter" followed by
                // "GameA" leads to res/inter/GameA.
                kind = line.substr(1);
                continue;
            }
            ASSERT_FALSE(kind.empty()) << "the list begins with a section";
            // The game's own name may be listed but is never promoted, so it needs no files and
            // does not count.
            if (line == "Blockyard") continue;
            ++apps;
            const fs::path app = root / "res" / kind / line;
            SCOPED_TRACE(app.string());
            const std::string links = Read(app / "app_link.txt");
            const size_t lf = links.find('\n');
            ASSERT_NE(lf, std::string::npos);
            // A second line feed, even at the very end, would make a third part and leave the
            // record incomplete.
            EXPECT_EQ(links.find('\n', lf + 1), std::string::npos) << "exactly two parts";
            EXPECT_EQ(links.rfind("https://", 0), 0u);
            EXPECT_EQ(links.compare(lf + 1, 8, "https://"), 0);
            // The banner is the one kind that needs no name.
            if (kind != "banner") {
                EXPECT_FALSE(Read(app / "app_name.txt").empty());
            }
            if (kind == "inter" || kind == "video") {
                const std::string color = Read(app / "play_color.txt");
                // Six hex digits with no leading '#', as in "FF8800".
                EXPECT_EQ(color.size(), 6u) << color;
                EXPECT_EQ(color.find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos) << color;
            }
            auto png = [&](const char* name) {
                EXPECT_EQ(Read(app / name).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
            };
            if (kind == "inter") {
                png("content.png");
            }
            if (kind == "banner" || kind == "banner_icon") {
                png("app_icon.png");
            }
            if (kind == "banner") {
                png("banner_bg.png");
            }
            if (kind == "video" || kind == "banner_video") {
                const std::string mp4 = Read(app / "content.mp4");
                EXPECT_GT(mp4.size(), 1000u);
                // An mp4 opens with a box whose first four bytes are its size and the next four
                // its type.
                EXPECT_EQ(mp4.substr(4, 4), "ftyp") << "an mp4 file";
            }
        }
        // Counts entries, so a game listed in two sections counts twice. It also catches a list
        // that holds only section lines.
        EXPECT_GE(apps, 5) << bucket;
    }
    fs::remove_all(dir);
}

}  // namespace
