#pragma once
// Runs a game on the play screen: loads the saved game, starts play, reacts to every line
// clearing (congratulation kind, boom-block cycle, shape unlocks), stores the game, restarts it,
// owns the rotate hints and starts the game-over flow.
//
// The road of one drop (the play scene wires every pointer named here once, at set-up):
//  1. press: Shape::OnPointerDown starts the follow routine (refused while `IsShowAni`);
//  2. drag preview: each frame Shape raises OnUpdateShape → GameBoard::UpdateShape shades the
//     target cells and tints the lines the drop would clear;
//  3. landing: at release Shape raises OnCheckingBoard → GameBoard::CheckingBoard writes the
//     blocks into the board and its saved grid;
//  4. clear: GameBoard::CheckBoardFullLines clears full lines (layer hits, boom chains), tells
//     InGameData::AddScoreLine, raises OnCheckGetStar → LineCheck here, and restarts
//     LineClearAnimationRoutine here (`LineClearCo`);
//  5. score: the landing scores its blocks (InGameData::AddScoreBlock → the score view, a due
//     interstitial); the line-clear routine shows the score when its animation ends;
//  6. tray refill: the shape hands itself back (OnDestoryShape → ShapeGenerator::PushToShapePool),
//     which deals a new tray when the tray is empty;
//  7. can-land list: the generator's UpdateCanLandShapeData (inside the game-over test);
//  8. game-over test: GameBoard::CheckGameOver → OnGameOver here when no tray piece fits;
//  9. store: otherwise SaveInGameData here stores the whole game in one transaction.
//
// The item bar, special gauge, congratulation text, rotate-hint view, board animations and the
// game-over popups join as they are built; until then the operations below do their part of the
// work with what exists and leave the rest out.
#include <functional>
#include <vector>

#include "engine/AnimationPlayer.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "lib/Singleton.h"
#include "save/GameSituation.h"
#include "types/CongTextType.h"
#include "ui/base/KQObject.h"

namespace engine {
class Image;
class ParticleEmitter;
}  // namespace engine
namespace KQ::Sdb {
struct GameSetting;
struct CommonSetting;
struct ShapeData;
}  // namespace KQ::Sdb

namespace KQ::UI {
class CongText;
class SpecialGauge;
class TopArea;
}  // namespace KQ::UI

namespace KQ::Logic {

class BottomArea;
class GameBoard;
class InGameButtonController;
class InGameData;
class ShapeGenerator;

class InGameController : public KQ::Util::Singleton<InGameController, KQ::Base::KQObject> {
  public:
    InGameController();

    // ---- wired by the play scene ----
    /// The score view (may be missing in tests).
    KQ::UI::TopArea* topArea = nullptr;
    /// The item bar with the tray and the change item (may be missing in tests: the generator
    /// is then started on its own).
    BottomArea* bottomArea = nullptr;
    /// Layout: the rotate hint's animation player (states "Reset" and "Rotate_All"), its fader,
    /// and the idle time before the idle hint plays.
    engine::AnimationPlayer* rotateIconAni = nullptr;
    engine::GroupFader* rotateIconGroup = nullptr;
    float showTimeRotateIcon = 6.f;
    /// Idle time counted by the idle hint.
    float CurrRotateTime = 0;
    /// The play screen's buttons, locked during game over and the tutorial.
    InGameButtonController* buttonController = nullptr;
    /// The congratulation words and the special gauge (either may be missing in tests).
    KQ::UI::CongText* congText = nullptr;
    KQ::UI::SpecialGauge* specialGauge = nullptr;
    ShapeGenerator* shapeGenerator = nullptr;
    GameBoard* gameBoard = nullptr;
    /// The counters of the game in progress (PreInit takes the process-wide one when unset).
    InGameData* inGameData = nullptr;
    /// Layout: makes the first-game lesson's view (a KQObject that is a TutorialLesson) and the
    /// node it is shown under (drawn below the falling parent when that is its sibling). Without
    /// them no lesson can be played.
    std::function<std::unique_ptr<KQ::Base::KQObject>()> tutorialPrefab;
    engine::Node* tutorialParent = nullptr;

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
    /// Resting vertical positions of the score view and the item bar (noted at PreInit).
    float topAreaEndAnchorY = 0;
    float bottomAreaEndAnchorY = 0;
    float specialGaugeEndAnchorY = 0;

    /// Once per play screen, after gameBoard and shapeGenerator are set.
    void PreInit() override;
    /// Loads the game record (or stores the fresh default).
    void InitData();
    /// Parks the screen's parts outside the view before the entrance.
    void BeforeShow();
    /// The entrance: the score view and the item bar slide to their places, then the board.
    engine::Routine PlayShowAnimation();
    /// The first-game lesson, from its view's making to its end: the buttons and the back key
    /// are off and nothing is stored while it runs; at its end the view goes, the tray it left is
    /// released (the real game deals and stores its own first tray) and the user record is stored
    /// with isFirstTutorial false. Stopped half way (the screen goes), it leaves the board and
    /// the tray unlocked and stores nothing.
    engine::Routine PlayTutorial();
    /// The lesson's view is up (from its making to its end).
    bool IsTutorialRunning() const { return tutorialView_ != nullptr; }
    KQ::Base::KQObject* TutorialView() const { return tutorialView_; }
    void PlayGame(bool isTutorialPlayed, bool isReset);
    /// Per line clearing: `clearLines` = full lines + exploded boom blocks.
    void LineCheck(int clearLines);
    /// Finishes a clearing; the board restarts it after each one.
    engine::Routine LineClearAnimationRoutine();
    /// Stores the whole game (nothing while the tutorial runs).
    void SaveInGameData();
    /// While one is open, the game's stores wait; the last Commit stores once whatever was asked
    /// for meanwhile, in one transaction with every record any of them named. For a step made of
    /// parts that would each store (a change-item use: its count, the replacement piece and the
    /// coins). One left without Commit (an exception on the way) stores nothing.
    class StoreBatch {
      public:
        explicit StoreBatch(InGameController* controller);
        void Commit();
        ~StoreBatch();
        StoreBatch(const StoreBatch&) = delete;
        StoreBatch& operator=(const StoreBatch&) = delete;

      private:
        InGameController* controller_;
    };
    void OnGameOver(bool foreceEnd, bool isPopupRespone);
    void OnGameEnd(bool isReviveAsk);
    /// The celebration of a new best has played to its end: stored, so that a game resumed at its
    /// end celebrates once and then shows only the result.
    void OnBestScoreCelebrated();
    void OnReviveBoard();
    /// A new game on the same screen. The fresh game is stored once, with its first tray.
    void ResetGame();
    /// Stores a fresh game.
    void ResetAndSaveGame();
    void ReleaseGame(bool isReset);
    /// The play screen goes: every link it gave (its parts, its buttons, the score view the
    /// counters tell) is dropped, and the routines that reach into those parts stop.
    void ForgetScene();
    // ---- rotate hints (the only place that knows how they are scheduled) ----
    /// The hint on (its fader at alpha 1) or off (alpha 0).
    void EnableRotateAni(bool enable);
    /// The rotate-all hint: on, and its animation played once.
    void PlayRotateAllIconAnimation();
    /// Starts the idle hint (only while the player has never turned a piece): after
    /// showTimeRotateIcon seconds without a turn the hint plays, and again after the next wait.
    void StartWaitAndPlayRotateAnimation();
    /// Plays the rotate-all hint after `delay` seconds unless cancelled first (replaces a
    /// scheduled one).
    void ScheduleRotateAllHint(float delay);
    /// Drops a scheduled rotate-all hint.
    void CancelRotateAllHint();
    bool IsRotateAllHintScheduled() const;
    /// Ends the idle rotate hint for good (the player has turned a piece).
    void StopWaitAndPlayRotateAnimation();
    void OnApplicationPause(bool isFocusOut);
    void OnApplicationQuit();

    /// The shape ids the user record has announced (its unblockIdList itself).
    std::vector<int32_t>& UnlockShapeList();

    // ---- the special gauge's boom drop ----
    /// Parent of the blocks that fly over the board: the boom block the gauge drops waits there,
    /// hidden, while the star flies. The board's falling parent when unset.
    engine::Node* fallingParent = nullptr;
    /// Run by the full gauge (SpecialGauge::MaxRoutine): a random plain block (cell (2, 3) in the
    /// tutorial) becomes a boom block of its colour. The board value and the saved game take it
    /// at once, in one store with the emptied gauge; the star (`starImageTrs`, shown by
    /// `starImage`, followed by `spawnPs`) then flies there over `moveTime` seconds and the new
    /// block appears. With no plain block nothing is dropped ("CATCH!!") and the star goes out.
    engine::Routine UseAbility(engine::Node* starImageTrs, engine::Image* starImage,
                               engine::ParticleEmitter* spawnPs, float moveTime);

  private:
    engine::Routine GameOverRoutine(bool foreceEnd, bool isPopupRespone);
    /// The fresh game in the cache and the best score kept; stored only when `store`.
    void ResetGameSituation(bool store);
    engine::Routine WaitAndPlayRotateAnimation();
    engine::Routine PlayRotateIconAni();
    engine::CoHandle waitRotateCo_;
    /// The lesson's view while it is up, and the end of the lesson (its view stopped and
    /// destroyed, the locks and switches given back); `finished` also marks it played.
    KQ::Base::KQObject* tutorialView_ = nullptr;
    void EndTutorial(bool finished);
    engine::CoHandle rotateIconCo_;
    /// Set by ResetGame: the fresh game waits in the cache (not stored) until PlayGame stores it
    /// together with its first tray.
    bool freshGamePending_ = false;
    /// The user record waits to be stored with that fresh game (its award mark cleared).
    bool userPendingWithFreshGame_ = false;
    /// SaveInGameData, with the user and/or the ad record in the same transaction.
    void StoreGame(bool withUser, bool withAd);
    /// Open StoreBatch objects, and what was asked for while they were open.
    int batchDepth_ = 0;
    bool batchPending_ = false;
    bool batchWithUser_ = false;
    bool batchWithAd_ = false;
    /// The back key on or off (the back-key manager's switch, when it exists).
    void SetBackKey(bool on);
    engine::Subscription pauseSubscription_;
    engine::Subscription quitSubscription_;
    engine::Subscription lineCheckSubscription_;
    engine::Subscription changeCountSubscription_;
};

}  // namespace KQ::Logic
