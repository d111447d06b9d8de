/*
 * Passes sign-in, leaderboard and score requests to a replaceable platform object and logs the
 * outcomes. A saved flag carries the result of sign-in and sign-out to the next start, where it
 * decides whether InitGameServiceManager tries to sign in by itself. That call also picks the
 * leaderboard id that ShowHighScoreRanking and ReportHighScore use, so it belongs before them.
 */
#include "services/gameservice/GameServiceManager.h"

#include "engine/Log.h"
#include "save/GameDataManager2.h"

namespace KQ {

namespace {
constexpr const char* kNoService = "no game service on this device";
}

// The callback runs before this returns, so callers must have their own state ready before they
// ask.
void NoGameServicePlatform::SignIn(std::function<void(bool, const std::string&)> done) {
    if (done) done(false, kNoService);
}

void NoGameServicePlatform::SignOut(std::function<void(bool, const std::string&)> done) {
    if (done) done(false, kNoService);
}

void NoGameServicePlatform::ShowLeaderboard(const std::string&,
                                            std::function<void(const std::string&)> closed) {
    if (closed) closed(kNoService);
}

void NoGameServicePlatform::ReportScore(const std::string&, int64_t,
                                        std::function<void(bool, const std::string&)> done) {
    if (done) done(false, kNoService);
}

GameServiceManager::GameServiceManager() : platform_(std::make_unique<NoGameServicePlatform>()) {
    SetName("GameServiceManager");
}

void GameServiceManager::SetPlatform(std::unique_ptr<GameServicePlatform> platform) {
    // A null argument falls back to the empty platform, so platform_ can be used without null
    // checks.
    platform_ = platform ? std::move(platform) : std::make_unique<NoGameServicePlatform>();
}

void GameServiceManager::SetFailed(bool failed) {
    auto* mgr = GameDataManager2::Instance();
    auto& user = mgr->userInfo_Cache;
    // The saved field may not exist yet; it is created here before its value is written.
    if (!user.isPlayServiceFailed) user.isPlayServiceFailed = MakeSave(false);
    user.isPlayServiceFailed->val = failed;
    mgr->SaveCache(DataType::UserInfo);
}

void GameServiceManager::InitGameServiceManager() {
    const auto ids = platform_->LeaderboardIds();
    // An empty list leaves highScoreID as it was.
    if (!ids.empty()) highScoreID = ids.front();
    const auto& user = GameDataManager2::Instance()->userInfo_Cache;
    // A missing flag counts as not failed, so a first start still tries to sign in.
    if (user.isPlayServiceFailed && user.isPlayServiceFailed->val) return;
    // a device without the service asks nothing at start-up
    if (!platform_->IsAvailable()) return;
    const bool signedIn = platform_->IsSignedIn();
    engine::Log::Info(std::string("game service signed in: ") + (signedIn ? "yes" : "no"));
    if (!signedIn) LoginGameService();
}

void GameServiceManager::LoginGameService() {
    if (!platform_->IsAvailable()) return;
    platform_->SignIn([this](bool ok, const std::string& error) {
        if (ok) {
            engine::Log::Info("Sign-In Successfully");
            engine::Log::Info("Local User Details : signed in");
        } else {
            engine::Log::Info("Sign-In Failed with error " + error);
        }
        // Success clears the flag as well, so a manual login turns the sign-in at start-up back
        // on.
        SetFailed(!ok);
    });
}

void GameServiceManager::SignOutGameService() {
    platform_->SignOut([this](bool ok, const std::string& error) {
        if (ok)
            engine::Log::Info("Local user is signed out successfully!");
        else
            engine::Log::Info("Request to signout local user failed. Error= " + error + ".");
        // Set whether or not the sign-out worked: the player asked to leave, so the next start
        // must not sign them in again.
        SetFailed(true);
    });
}

void GameServiceManager::ShowHighScoreRanking() {
    if (!platform_->IsSignedIn()) LoginGameService();
    ShowLeaderBoard(highScoreID);
}

void GameServiceManager::ShowLeaderBoard(const std::string& globalID) {
    if (isShowing) return;
    // Must come before the platform call, because NoGameServicePlatform closes the screen inside
    // that call. Set afterwards, the flag would stay true and block later requests.
    isShowing = true;
    platform_->ShowLeaderboard(globalID, [this](const std::string& error) {
        isShowing = false;
        engine::Log::Info("Closed leaderboard UI. " + error);
        // Being signed out once the screen closes is saved like a failed sign-in, which stops the
        // attempt at the next start.
        if (!platform_->IsSignedIn()) SetFailed(true);
    });
}

void GameServiceManager::ReportHighScore(int64_t score) {
    ReportScore(highScoreID, score);
}

void GameServiceManager::ReportScore(const std::string& globalID, int64_t score) {
    engine::Log::Info("hiscoreID: " + globalID);
    // The id and score are captured by value because the answer may arrive after the caller's
    // string is gone.
    platform_->ReportScore(globalID, score, [globalID, score](bool ok, const std::string& error) {
        if (ok) {
            engine::Log::Info("[ZD] Request to report score to leaderboard with GID= " + globalID +
                              " finished successfully.");
            engine::Log::Info("[ZD] New score= " + std::to_string(score) + ".");
        } else {
            engine::Log::Info("[ZD] Request to report score to leaderboard with GID= " + globalID +
                              " failed.");
            engine::Log::Info("[ZD] Error= " + error + ".");
        }
    });
}

}  // namespace KQ
