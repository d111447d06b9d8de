#pragma once
// Runs a game on the play screen: loads the saved game, starts play, reacts to every line
// clearing (congratulation kind, boom-block cycle, shape unlocks), stores the game, restarts it
// and starts the game-over flow.
//
// The score view, item bar, special gauge, congratulation text, rotate hints, board animations
// and the game-over popups join as they are built; until then the operations below do their part
// of the work with what exists and leave the rest out.
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "lib/Singleton.h"
#include "save/GameSituation.h"
#include "types/CongTextType.h"
#include "ui/base/KQObject.h"

namespace KQ::Sdb {
struct GameSetting;
struct CommonSetting;
struct ShapeData;
}  // namespace KQ::Sdb

namespace KQ::Logic {

class GameBoard;
class ShapeGenerator;

class InGameController : public KQ::Util::Singleton<InGameController, KQ::Base::KQObject> {
  public:
    InGameController();

    // ---- wired by the play screen's layout ----
    ShapeGenerator* shapeGenerator = nullptr;
    GameBoard* gameBoard = nullptr;

    /// Raised when a game restarts (true) so the scene can replay its entrance.
    engine::Event<bool> OnStartGameStartAni;
    /// Raised when the game-over flow decides its state (ReviveBoard or GameEnd); the play screen
    /// shows it until the game-over popups exist.
    engine::Event<KQ::GameEndState> OnGameOverState;

    bool isInit = false;
    KQ::Sdb::GameSetting* gameSetting = nullptr;  // its cycles carry the running game's state
    const KQ::Sdb::CommonSetting* commonSetting = nullptr;
    KQ::GameSituation defaultGameSituation;
    KQ::GameSituation gameSituation_Cache;
    bool isReseted = false;
    bool isLineClearAnimating = false;
    KQ::UI::CongTextType showCongTextType = KQ::UI::CongTextType::None;
    std::vector<int32_t> currUnlockShapeList;
    engine::CoHandle gameOverRoutine;
    bool isReviewCountUp = true;
    int32_t spawnBoomCount = 0;
    bool WillInterShowIngame = false;
    bool NoLandNoRotate = false;
    bool isPlayedTuto = false;
    engine::CoHandle LineClearCo;
    engine::CoHandle congTextCo;
    bool isAbilityTurn = false;
    /// The screen's entrance animation runs; presses on the tray wait for it.
    bool IsShowAni = false;

    /// Once per play screen, after gameBoard and shapeGenerator are set.
    void PreInit() override;
    /// Loads the game record (or stores the fresh default).
    void InitData();
    void PlayGame(bool isTutorialPlayed, bool isReset);
    /// Per line clearing: `clearLines` = full lines + exploded boom blocks.
    void LineCheck(int clearLines);
    /// Finishes a clearing; the board restarts it after each one.
    engine::Routine LineClearAnimationRoutine();
    /// Stores the whole game (nothing while the tutorial runs).
    void SaveInGameData();
    void OnGameOver(bool foreceEnd, bool isPopupRespone);
    void OnGameEnd(bool isReviveAsk);
    void OnReviveBoard();
    /// A new game on the same screen.
    void ResetGame();
    /// Stores a fresh game.
    void ResetAndSaveGame();
    void ReleaseGame(bool isReset);
    /// The rotate-all hint (no hint view yet).
    void PlayRotateAllIconAnimation();
    /// Ends the idle rotate hint for good (the player has turned a piece).
    void StopWaitAndPlayRotateAnimation();
    void OnApplicationPause(bool isFocusOut);
    void OnApplicationQuit();

    /// The shape ids the user record has announced (its unblockIdList itself).
    std::vector<int32_t>& UnlockShapeList();

  private:
    engine::Routine GameOverRoutine(bool foreceEnd, bool isPopupRespone);
    engine::Subscription pauseSubscription_;
    engine::Subscription quitSubscription_;
    engine::Subscription lineCheckSubscription_;
    engine::Subscription changeCountSubscription_;
};

}  // namespace KQ::Logic
