#pragma once
// The platform's game service: signing the player in, the game's one leaderboard and its screen.
// Everything goes through a GameServicePlatform; a desktop build has no game service, so its
// platform reports "not available" and nothing is ever shown (the title hides its ranking
// button then).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/Singleton.h"

namespace KQ {

/// What the game needs from the device's game service.
class GameServicePlatform {
  public:
    virtual ~GameServicePlatform() = default;
    /// Global ids of the leaderboards in the game-service settings, first = the game's.
    virtual std::vector<std::string> LeaderboardIds() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool IsSignedIn() const = 0;
    /// `done(ok, error)` runs on the game thread when the attempt ends.
    virtual void SignIn(std::function<void(bool, const std::string&)> done) = 0;
    virtual void SignOut(std::function<void(bool, const std::string&)> done) = 0;
    /// Opens the leaderboard screen (weekly scope); `closed(error)` when it closes.
    virtual void ShowLeaderboard(const std::string& globalId,
                                 std::function<void(const std::string&)> closed) = 0;
    virtual void ReportScore(const std::string& globalId, int64_t score,
                             std::function<void(bool, const std::string&)> done) = 0;
};

/// A device without a game service (the desktop): every request ends at once, unanswered.
class NoGameServicePlatform : public GameServicePlatform {
  public:
    std::vector<std::string> LeaderboardIds() const override { return {}; }
    bool IsAvailable() const override { return false; }
    bool IsSignedIn() const override { return false; }
    void SignIn(std::function<void(bool, const std::string&)> done) override;
    void SignOut(std::function<void(bool, const std::string&)> done) override;
    void ShowLeaderboard(const std::string& globalId,
                         std::function<void(const std::string&)> closed) override;
    void ReportScore(const std::string& globalId, int64_t score,
                     std::function<void(bool, const std::string&)> done) override;
};

class GameServiceManager : public KQ::Util::Singleton<GameServiceManager> {
  public:
    GameServiceManager();

    /// The platform (the desktop's none unless set, e.g. by a test).
    void SetPlatform(std::unique_ptr<GameServicePlatform> platform);
    GameServicePlatform& Platform() const { return *platform_; }

    /// Takes the leaderboard id; signs in unless an earlier sign-in failed or was declined.
    void InitGameServiceManager();
    void LoginGameService();
    void SignOutGameService();
    /// Signs in when needed (without waiting), then opens the leaderboard.
    void ShowHighScoreRanking();
    /// Ignored while the screen is open.
    void ShowLeaderBoard(const std::string& globalID);
    void ReportHighScore(int64_t score);
    void ReportScore(const std::string& globalID, int64_t score);

    std::string highScoreID;
    bool isShowing = false;

  private:
    void SetFailed(bool failed);
    std::unique_ptr<GameServicePlatform> platform_;
};

}  // namespace KQ
