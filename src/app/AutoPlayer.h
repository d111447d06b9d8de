#pragma once
// The autoplay bot: a demo for people and a driver for tests. It plays the game through the same
// input path the script runner uses (pointer down, move and up at window points, the back key),
// never by calling the game's operations; it only reads the game's state to decide.
//
// Each frame, once nothing is opening and the screen takes input, it answers what is on screen:
// the play scene gets the next placement (AutoplayPlanner: the turns as taps, then a drag; when
// the settings say so, now and then the worst instead of the best), the
// revive offer is taken with coins when they suffice and declined otherwise (or, when the
// settings say so, taken with the video), the result popup starts a new game (or, every n-th
// game when the settings say so, goes to the title), the daily reward and any other popup are
// closed, and a title screen's "PlayButton" is pressed. Under --log it writes one line per
// action, starting "autoplay: ".
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Node.h"
#include "engine/Routine.h"

namespace engine {
class Button;
}
namespace KQ::Base {
class PopupBase;
}
namespace KQ::Scene {
class InGameScene;
}

namespace KQ::Main {

class AutoPlayer : public engine::Node {
  public:
    struct Settings {
        /// How long a drag moves, and the pause after each move or press (game time).
        float dragSeconds = 0.5f;
        float pauseSeconds = 0.6f;
        /// The wait between the taps that turn a piece.
        float tapSeconds = 0.25f;
        /// The play screen while it exists (nullptr otherwise).
        std::function<KQ::Scene::InGameScene*()> playScene;
        /// When the coins fall short of a revive, the offer's video is watched if it can be.
        bool reviveByVideo = false;
        /// Every n-th result popup goes to the title by its home button instead of starting a
        /// new game (the title's play button then leads back); 0: never.
        int homeEveryGames = 0;
        /// Every n-th placement is the worst that fits instead of the best, so that games end
        /// now and then; 0: never.
        int carelessEvery = 0;
    };
    /// What the bot did (the presses it made), for the runs that report it.
    struct Counts {
        int coinRevives = 0, videoRevives = 0, newGames = 0, homeTrips = 0;
    };
    /// The watchable pace of a window, and the fast one of a headless run at frame time `dt`.
    static Settings WindowPace();
    static Settings HeadlessPace(float dt);

    explicit AutoPlayer(Settings settings);

    void Start();
    /// Placements made so far.
    int Placements() const { return placements_; }
    const Counts& Done() const { return counts_; }

  private:
    engine::Routine Run();
    /// One placement on the play screen (or nothing when no piece fits).
    engine::Routine PlayOneMove(KQ::Scene::InGameScene* scene);
    /// One step of the first-game lesson: the turn or the drag its finger shows.
    engine::Routine PlayLessonStep(KQ::Scene::InGameScene* scene);
    /// The answer to the popup on top.
    engine::Routine AnswerPopup(std::string popupName, KQ::Base::PopupBase* popup);
    engine::Routine Press(engine::Button* button, std::string name, std::string where, std::string note);
    engine::Routine Pause(float seconds);
    /// The play screen takes a placement now.
    bool ReadyToPlace(KQ::Scene::InGameScene* scene) const;

    Settings settings_;
    int placements_ = 0;
    Counts counts_;
    int resultsSeen_ = 0;
    bool saidNoMove_ = false;
    /// Placements that did not land (slot, column, row, grid), skipped until one lands.
    std::set<std::tuple<int, int, int, std::vector<std::vector<bool>>>> failed_;
};

}  // namespace KQ::Main
