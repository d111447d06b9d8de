// The promotion download run against real servers on the loopback address: a whole bucket
// served by nginx, and a scripted server's faults (slow, 404, huge bodies, a file:// redirect,
// a stalled video, names that try to leave their folder). Nothing may be written outside the
// data folder, and the run always reaches its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StateDump.h"
#include "services/crosspromo/NewCrossPromotionManager.h"
#include "services/crosspromo/NewCrossPromotionUtil.h"
#include "services/crosspromo/PromoNetFixture.h"
#include "ui/UiTestFixture.h"

namespace {

using namespace NewCrossPromotion;
using KQ::Test::TempFolder;

// Stands in for the interstitial view. It keeps the record it was last given, so a test can
// compare it with the manager's own pointer, and counts the calls that reach it.
struct FakeInterView : IInterView {
    std::shared_ptr<const InterModel> bound;
    int shows = 0;
    // Sampled inside ReleaseResources, because after ReleaseAssets returns the order of the two
    // steps can no longer be told.
    bool recordAliveAtRelease = false;
    void BindResources(std::shared_ptr<const InterModel> model, bool) override { bound = model; }
    void ShowIntersitial() override { ++shows; }
    void ReleaseResources() override {
        // Asks the manager at the moment of the call: true means the view is released before the
        // manager drops its own pointer.
        recordAliveAtRelease = NewCrossPromotionManager::Instance()->CurInterModel != nullptr;
        bound.reset();
    }
};

// PlayVideo ends at once, so nothing is played and a test sees only which record was bound and
// whether it was let go.
struct FakeVideoView : IVideoView {
    std::shared_ptr<const VideoModel> bound;
    void BindResources(std::shared_ptr<const VideoModel> model, bool) override { bound = model; }
    engine::Routine PlayVideo(bool) override { co_return; }
    void ReleaseResources() override { bound.reset(); }
};

struct FakeBannerVideoView : IBannerVideoView {
    std::shared_ptr<const BannerVideoModel> bound;
    void BindResources(std::shared_ptr<const BannerVideoModel> model, bool) override { bound = model; }
    engine::Routine PlayVideo(bool) override { co_return; }
    void HideAndPauseVideo() override {}
    void HideBanner() override {}
    void ReleaseResources() override { bound.reset(); }
};

// A test calls Start, which sets up the singleton manager and launches its run, then pumps frames
// through RunUntilDone, since the run is a coroutine that moves on with the engine's frames. The
// fake views are members, so they stand for the whole test while the manager holds their
// addresses.
class PromoNetTest : public KQ::Test::UiTest {
  protected:
    void TearDown() override {
        UiTest::TearDown();
        // Settings and locales are set through static calls and would otherwise carry over into
        // the next test.
        NewCrossPromotionUtil::SetSettings({});
        NewCrossPromotionUtil::SetSystemLocales({});
    }

    static CrossPromoSettings Settings(const std::string& root) {
        CrossPromoSettings s;
        s.bucketDefault = "new-kqcrosspromotion-us/";
        s.bucketSimplifiedChinese = "new-kqcrosspromotion-cn/";
        s.bucketJapanese = "new-kqcrosspromotion-jp/";
        s.bucketKorean = "new-kqcrosspromotion-kr/";
        s.connectTimeoutSeconds = 1;
        // Half a second keeps the fault cases short; a test that needs real transfers or a long
        // wait raises it on its copy.
        s.totalTimeoutSeconds = 0.5;
        s.maxTextBytes = 64 * 1024;
        s.maxPictureBytes = 256 * 1024;
        s.maxVideoBytes = 256 * 1024;
        // A root that is turned down fails here, rather than showing up later as a run that made
        // no requests.
        EXPECT_TRUE(s.SetEveryEndpoint(root));
        return s;
    }

    /// A fresh manager with the fake views, its run started against `settings`.
    NewCrossPromotionManager* Start(const CrossPromoSettings& settings,
                                    const std::filesystem::path& dataDir) {
        NewCrossPromotionUtil::SetSettings(settings);
        // This locale leads to the "us" bucket, the one the nginx test fills and the fault test
        // expects in the request paths.
        NewCrossPromotionUtil::SetSystemLocales({"en_US"});
        auto* m = NewCrossPromotionManager::Instance();
        m->dataDir = dataDir;
        // Only the size in the PNG header is read, so a picture's width and height can be checked
        // but not its pixels.
        m->decodePicture = KQ::Test::StandInDecode;
        m->crossIntersitial = &inter;
        m->crossVideo = &video;
        m->bannerVideo = &bannerVideo;
        // Must come last: the run begins inside this call and can even finish in it, as the test
        // without an endpoint shows.
        m->StartCo(m->InitNewCrossPromotionManager(false, false, false), "InitNewCrossPromotionManager");
        return m;
    }

    /// Frames until the run is done, for at most `seconds` of real time.
    static bool RunUntilDone(NewCrossPromotionManager* m, double seconds = 4) {
        // Real time rather than engine time, since the servers and sockets run outside the
        // engine's frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!m->IsDownDone() && std::chrono::steady_clock::now() < end) {
            Frames(1);
            // Gives the server processes time to answer; without the pause the loop would burn
            // through frames while nothing arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more after the loop, so a run that ends in the very last frame still counts
        // and a run out of time gives false.
        return m->IsDownDone();
    }

    /// Every file below `folder` (relative paths).
    static std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
        std::vector<std::string> out;
        std::error_code ec;
        // With the error code a missing folder gives the end iterator, and so an empty list
        // instead of an exception. Folders are listed too, which is why the fault test finds
        // "data" in its work folder.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            out.push_back(std::filesystem::relative(it->path(), folder).string());
        // A directory is walked in no fixed order; sorting lets the result be compared with a
        // literal list.
        std::sort(out.begin(), out.end());
        return out;
    }

    FakeInterView inter;
    FakeVideoView video;
    FakeBannerVideoView bannerVideo;
};

// Writes a whole bucket, serves it, lets one run finish and then checks each kind's record, the
// view or callback that received it, the data folder, the random draws and the state dump.
TEST_F(PromoNetTest, ABucketServedByNginxFillsTheRecordsAndBindsTheViews) {
    TempFolder tmp;
    const auto bucket = tmp.path / "www/new-kqcrosspromotion-us";
    const std::string mp4 = (tmp.path / "clip.mp4").string();
    // A real one-second clip, tiny so that it stays below the 256 KiB video limit of Settings.
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 1 "
                           "-pix_fmt yuv420p " +
                           mp4)
                              .c_str()),
              0);
    const std::string clip = KQ::Test::ReadWhole(mp4);
    ASSERT_GT(clip.size(), 100u);
    using KQ::Test::WriteFile;
    // A line with a leading dash opens a section and the lines below it name its games. Blockyard
    // is this game itself and is dropped from the inter list, so one of the two names is left.
    WriteFile(bucket / "app_list/Blockyard/promote_list.txt",
              "-inter\nGameA\nBlockyard\n-video\nGameA\n-banner\nGameA\n-banner_video\nGameB\n"
              "-banner_icon\nGameA\nGameB\n");
    const auto res = bucket / "res";
    ASSERT_TRUE(KQ::Test::WritePicture(res / "inter/GameA/content.png", 120, 80, {0.9f, 0.4f, 0.1f, 1}));
    // The line feed at the end of the name and of the colour must not reach the record: "Puzzle
    // Pals" and "FF8800" are expected below.
    WriteFile(res / "inter/GameA/app_name.txt", "Puzzle Pals\n");
    WriteFile(res / "inter/GameA/play_color.txt", "FF8800\n");
    // Two links with one line feed between them and none at the end, which is the form a complete
    // record needs.
    WriteFile(res / "inter/GameA/app_link.txt", "https://play.test/a\nhttps://apps.test/a");
    WriteFile(res / "video/GameA/content.mp4", clip);
    WriteFile(res / "video/GameA/app_name.txt", "Puzzle Pals");
    WriteFile(res / "video/GameA/play_color.txt", "22AA44");
    WriteFile(res / "video/GameA/app_link.txt", "https://play.test/a\nhttps://apps.test/a");
    ASSERT_TRUE(KQ::Test::WritePicture(res / "banner/GameA/app_icon.png", 64, 64, {0.2f, 0.5f, 0.9f, 1}));
    ASSERT_TRUE(KQ::Test::WritePicture(res / "banner/GameA/banner_bg.png", 400, 100, {0.1f, 0.1f, 0.3f, 1}));
    WriteFile(res / "banner/GameA/app_link.txt", "https://play.test/a\nhttps://apps.test/a");
    // No play colour is written for this kind and no name for the banner above; both records must
    // still come out complete.
    WriteFile(res / "banner_video/GameB/content.mp4", clip);
    WriteFile(res / "banner_video/GameB/app_name.txt", "Brick Bros");
    WriteFile(res / "banner_video/GameB/app_link.txt", "https://play.test/b\nhttps://apps.test/b");
    for (const char* app : {"GameA", "GameB"}) {
        ASSERT_TRUE(KQ::Test::WritePicture(res / "banner_icon" / app / "app_icon.png", 48, 48, {1, 1, 0, 1}));
        WriteFile(res / "banner_icon" / app / "app_name.txt", app);
    }
    WriteFile(res / "banner_icon/GameA/app_link.txt", "https://play.test/a\nhttps://apps.test/a");
    // two lines and a final line feed: GameB's icon stays incomplete
    WriteFile(res / "banner_icon/GameB/app_link.txt", "https://play.test/b\nhttps://apps.test/b\n");

    // Declared after the temporary folder, so the server is stopped before its files are removed.
    KQ::Test::NginxServer nginx(tmp.path / "nginx", tmp.path / "www");
    ASSERT_TRUE(nginx.Ready());
    engine::LogCapture log;
    std::shared_ptr<const BannerModel> banner;
    int iconLists = 0;
    const auto dataDir = tmp.path / "data";
    auto* m = NewCrossPromotionManager::Instance();
    // Subscribed before the run starts, so no notice can be missed. The banner has no fake view
    // here, and this callback is how the test gets its record.
    const engine::Subscription onBanner =
        m->onDownloadDoneBannerAction.Add([&](std::shared_ptr<const BannerModel> b) { banner = b; });
    const engine::Subscription onIcons =
        m->onDownloadDoneBannerIconAction.Add([&](const std::vector<BannerIconModel>&) { ++iconLists; });
    // The counters are compared as differences, since earlier draws may already have been counted.
    const uint64_t rulesBefore = engine::Random::RulesDraws(), promoBefore = engine::Random::PromoDraws();
    auto settings = Settings(nginx.Root());
    // Enough for real transfers; the 4 s of RunUntilDone still bound the run as a whole.
    settings.totalTimeoutSeconds = 5;
    // a run killed in the middle of a video left its part behind: the next run clears it
    std::filesystem::create_directories(dataDir);
    KQ::Test::WriteFile(dataDir / "crossVideo.mp4.part7", "torn");
    Start(settings, dataDir);
    ASSERT_TRUE(RunUntilDone(m));

    EXPECT_TRUE(log.Contains("_crossAppDic. COUNT :1"));
    EXPECT_TRUE(log.Contains("interAppList: 1"));
    EXPECT_EQ(log.Count("Download Done"), 1);
    EXPECT_EQ(log.Count("Download Fail"), 0) << ::testing::PrintToString(log.Lines());
    // Exactly GameA: the game's own name is gone from the list the run picks from.
    EXPECT_EQ(m->CrossAppDictionary().at(CrossPromoType::inter), std::vector<std::string>{"GameA"});

    ASSERT_TRUE(m->CurInterModel && m->CurInterModel->IsDownDone());
    EXPECT_EQ(m->CurInterModel->content->width, 120);
    EXPECT_EQ(m->CurInterModel->content->height, 80);
    EXPECT_EQ(m->CurInterModel->appName, "Puzzle Pals");
    EXPECT_EQ(m->CurInterModel->playColorCode, "FF8800");
    // Compares pointers: the view holds the very record the manager holds, not an equal one.
    EXPECT_EQ(inter.bound, m->CurInterModel);

    ASSERT_TRUE(m->CurVideoModel && m->CurVideoModel->IsDownDone());
    EXPECT_EQ(m->CurVideoModel->videoPath, (dataDir / "crossVideo.mp4").string());
    EXPECT_EQ(KQ::Test::ReadWhole(dataDir / "crossVideo.mp4"), clip);
    EXPECT_EQ(video.bound, m->CurVideoModel);
    ASSERT_TRUE(m->CurBannerVideoModel && m->CurBannerVideoModel->IsDownDone());
    EXPECT_EQ(KQ::Test::ReadWhole(dataDir / "bannerVideo.mp4"), clip);
    EXPECT_EQ(bannerVideo.bound, m->CurBannerVideoModel);
    ASSERT_TRUE(banner && banner->IsDownDone());
    EXPECT_EQ(banner->bannerBg->width, 400);
    // GameB is left out because of the line feed that ends its link file. The dump below shows
    // both sides: two names in the list, one finished icon.
    ASSERT_EQ(m->bannerIconModelList.size(), 1u);
    EXPECT_EQ(m->bannerIconModelList[0].appName, "GameA");
    EXPECT_EQ(iconLists, 1);
    // only the two videos in the data folder, no partial file left
    EXPECT_EQ(FilesBelow(dataDir), (std::vector<std::string>{"bannerVideo.mp4", "crossVideo.mp4"}));
    // the picks came from the promotion's own stream
    EXPECT_EQ(engine::Random::RulesDraws(), rulesBefore);
    // One draw each for inter, video, banner and banner_video, even where a single game is left to
    // pick. The icon section takes the whole list and needs no draw.
    EXPECT_EQ(engine::Random::PromoDraws(), promoBefore + 4);

    const auto dump = engine::StateDump::Build()["promo"];
    EXPECT_EQ(dump["isDownDone"], true);
    EXPECT_EQ(dump["kinds"]["inter"]["app"], "GameA");
    EXPECT_EQ(dump["kinds"]["inter"]["complete"], true);
    EXPECT_EQ(dump["kinds"]["inter"]["content"]["width"], 120);
    EXPECT_EQ(dump["lists"]["banner_icon"].size(), 2u);
    EXPECT_EQ(dump["bannerIcons"].size(), 1u);
    EXPECT_TRUE(dump["downloads"].empty());

    m->ShowIntersitial();
    EXPECT_EQ(inter.shows, 1);
    // the view lets go while the record still stands, then both are forgotten
    m->ReleaseAssets(CrossPromoType::inter);
    EXPECT_TRUE(inter.recordAliveAtRelease);
    EXPECT_FALSE(inter.bound);
    EXPECT_FALSE(m->CurInterModel);
    // With the record gone the call must not reach the view, so the count stays at 1.
    m->ShowIntersitial();
    EXPECT_EQ(inter.shows, 1);
}

// One server runs through all the cases, while each case has its own work folder, log and manager.
// The request log therefore covers every case and is judged after the loop.
TEST_F(PromoNetTest, FaultsFailTheirFileAndTheRunStillEnds) {
    TempFolder tmp;
    KQ::Test::FaultServer server(tmp.path / "server");
    ASSERT_TRUE(server.Ready());
    struct Case {
        const char* fault;
        const char* failedFile;  // the file whose failure is logged
    };
    // The second value also selects the checks below. "content.png" matches neither branch, so the
    // dotdot case gets the common checks here and its paths are examined after the loop.
    const std::vector<Case> cases = {
        {"notfound", "promote_list.txt"}, {"slow", "promote_list.txt"}, {"huge", "promote_list.txt"},
        {"redirect", "promote_list.txt"}, {"stall", "crossVideo"},      {"hugevideo", "crossVideo"},
        {"dotdot", "content.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        TempFolder work;
        const auto dataDir = work.path / "data";
        engine::LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        auto* m = Start(Settings(server.Root(c.fault)), dataDir);
        ASSERT_TRUE(RunUntilDone(m));
        // Tighter than the 4 s of RunUntilDone: with 0.5 s for a request, only a few may run out
        // one after another.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        // Logged once even though a file failed: the line marks the end of the run, not its
        // success.
        EXPECT_EQ(log.Count("Download Done"), 1);
        EXPECT_GE(log.Count("Download Fail.., link: " + server.Root(c.fault)), 1);
        const std::string file = c.failedFile;
        if (file == "crossVideo") {
            // the video failed: no record to show and no torn file
            EXPECT_TRUE(m->CurVideoModel && !m->CurVideoModel->IsDownDone());
            EXPECT_TRUE(m->CurVideoModel->videoPath.empty());
            EXPECT_FALSE(video.bound);
        } else if (file == "promote_list.txt") {
            // A kind may be present in the dictionary, but a list that never arrived must leave it
            // without games.
            for (const auto& [type, apps] : m->CrossAppDictionary()) EXPECT_TRUE(apps.empty());
        }
        // nothing was written anywhere but the data folder, and nothing stays in it
        for (const auto& f : FilesBelow(work.path)) EXPECT_EQ(f, "data");
        EXPECT_TRUE(FilesBelow(dataDir).empty());
        // Takes the manager down before its data folder goes, so the next case starts with a fresh
        // one.
        Clean();
        Frames(1);
    }
    // the names that try to leave their folder stayed one path segment each
    // the list, or res/<kind>/<one segment>/<file>, each with its time stamp
    auto inFolder = [](std::string path) {
        // Strips the fixed head, checks that only digits follow "?t=", and cuts the stamp off.
        // What is left must be the list itself or exactly four segments.
        const std::string head = "/dotdot/new-kqcrosspromotion-us/";
        if (path.rfind(head, 0) != 0) return false;
        path.erase(0, head.size());
        const size_t q = path.find("?t=");
        if (q == std::string::npos || path.find_first_not_of("0123456789", q + 3) != std::string::npos)
            return false;
        path.erase(q);
        if (path == "app_list/Blockyard/promote_list.txt") return true;
        std::vector<std::string> parts;
        // Splits at slashes; the min turns "not found" into the end of the text, so the last part
        // is taken too. "res/inter/X/content.png" has 23 characters and slashes at 3, 9 and 11;
        // after the last part `at` is 24 and the loop ends.
        for (size_t at = 0; at <= path.size();) {
            const size_t slash = std::min(path.find('/', at), path.size());
            parts.push_back(path.substr(at, slash - at));
            at = slash + 1;
        }
        const std::vector<std::string> files = {"content.png", "content.mp4", "app_name.txt",
                                                "play_color.txt", "app_link.txt"};
        // A game name sent with a bare slash would add a segment and fail the count of four.
        return parts.size() == 4 && parts[0] == "res" && (parts[1] == "inter" || parts[1] == "video") &&
               !parts[2].empty() && parts[2] != ".." && parts[2].find_first_of("#") == std::string::npos &&
               std::find(files.begin(), files.end(), parts[3]) != files.end();
    };
    int dotdot = 0;
    for (const auto& path : server.Requests()) {
        if (path.rfind("/dotdot/", 0) != 0) continue;
        ++dotdot;
        EXPECT_TRUE(inFolder(path)) << path;
    }
    // The list and at least two files; without this the loop above would also pass when no request
    // was made.
    EXPECT_GE(dotdot, 3);
    // a 404 list stops the run before any other request
    int notfound = 0;
    // The comparison adds 1 for each matching path.
    for (const auto& path : server.Requests()) notfound += path.rfind("/notfound/", 0) == 0;
    EXPECT_EQ(notfound, 1);
}

TEST_F(PromoNetTest, RequestsStillRunningAtQuitAreCancelledAtOnce) {
    TempFolder tmp;
    KQ::Test::FaultServer server(tmp.path / "server");
    ASSERT_TRUE(server.Ready());
    auto settings = Settings(server.Root("slow"));
    // Far longer than the test, so the request cannot end by its own time limit and a quick Clean
    // can only come from cancelling it.
    settings.totalTimeoutSeconds = 30;
    auto* m = Start(settings, tmp.path / "data");
    Frames(5);
    EXPECT_FALSE(m->IsDownDone());
    // Just the list is under way, as nothing else can be asked for until it has been read.
    EXPECT_EQ(engine::StateDump::Build()["promo"]["downloads"].size(), 1u);
    const auto before = std::chrono::steady_clock::now();
    Clean();  // the manager goes with the engine's tree
    // Waiting for the request to run out would take up to 30 s, so this bound tells the two apart.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
}

TEST_F(PromoNetTest, WithoutAnEndpointTheRunMakesNoRequestAndEnds) {
    engine::LogCapture log;
    CrossPromoSettings s = Settings("http://127.0.0.1:9/");
    // The root above only satisfies Settings; emptying the endpoints afterwards leaves the run no
    // address to ask.
    s.endpointDefault = s.endpointSoutheastAsia = s.endpointJapan = s.endpointKorea = "";
    auto* m = Start(s, {});
    // No frame has been pumped: the run ends within Start, before its first wait.
    EXPECT_TRUE(m->IsDownDone());
    EXPECT_EQ(log.Lines().size(), 2u);  // the singleton's own line and ours
    EXPECT_TRUE(log.Contains("no promotion endpoint"));
    EXPECT_FALSE(log.Contains("Download"));
}

}  // namespace
