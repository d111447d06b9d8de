#include "app/AutoPlayer.h"

#include "app/GameScriptCommands.h"
#include "app/ScriptRunner.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "logic/AutoplayPlanner.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "services/ads/AdManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/InGameScene.h"
#include "ui/tutorial/TutorialController.h"

namespace KQ::Main {

using KQ::UI::PopupManager;
using KQ::UI::PopupType;

namespace {

void Say(const std::string& line) {
    engine::Log::Info("autoplay: " + line);
}

int Coins() {
    const auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    return user.coin ? user.coin->val : 0;
}

}  // namespace

AutoPlayer::Settings AutoPlayer::WindowPace() {
    return Settings{};
}

AutoPlayer::Settings AutoPlayer::HeadlessPace(float dt) {
    Settings s;
    s.dragSeconds = 4 * dt;
    s.pauseSeconds = 0;
    s.tapSeconds = 0;
    return s;
}

AutoPlayer::AutoPlayer(Settings settings) : engine::Node("AutoPlayer"), settings_(std::move(settings)) {}

void AutoPlayer::Start() {
    StartCo(Run(), "AutoPlayer");
}

engine::Routine AutoPlayer::Pause(float seconds) {
    if (seconds > 0) co_await engine::Seconds{seconds};
    co_await engine::NextFrame{};
}

engine::Routine AutoPlayer::Press(engine::Button* button, std::string name, std::string where,
                                  std::string note) {
    Say("press " + name + " in " + where + note);
    co_await ScriptRunner::Tap(ScriptRunner::ButtonCentre(*button));
    co_await Pause(settings_.pauseSeconds);
}

bool AutoPlayer::ReadyToPlace(KQ::Scene::InGameScene* scene) const {
    if (!scene || !scene->IsPlaying() || !scene->ActiveInHierarchy()) return false;
    auto* controller = scene->ingameController;
    if (!controller || controller->isLineClearAnimating) return false;
    if (scene->Board() && scene->Board()->isBoardAnimating) return false;
    // the board's entrance slide may end after play starts: aim only at a board at rest
    if (scene->Board() && engine::Tweens::IsTweening(scene->Board())) return false;
    const auto* data = KQ::Logic::InGameData::Instance();
    if (data->gameEndState != KQ::GameEndState::None || data->isTutorial) return false;
    auto* generator = scene->Generator();
    if (generator->IsUsingItem()) return false;
    // every dealt piece rests in its slot and takes a drag (a game-over flow locks them)
    bool any = false;
    for (int k = 0; k < generator->blockCount; ++k) {
        if (KQ::Logic::Shape* s = scene->ShapeInSlot(k)) {
            if (!s->isCanMove || !s->isCanDrag || s->isFingerDown) return false;
            any = true;
        }
    }
    return any;
}

engine::Routine AutoPlayer::Run() {
    double lastPopupSeenAt = -1;
    while (true) {
        co_await engine::NextFrame{};
        // an ad covers everything: an interstitial is closed once its close button shows; a
        // rewarded video is watched to its reward, then closed
        if (auto* ads = KQ::AdManager::Existing();
            ads && ads->Network() && ads->Network()->IsShowingFullScreen()) {
            if (ads->isRewardVideoShown && !ads->isRewarded) continue;
            if (engine::Button* close =
                    ScriptRunner::FindButton(engine::Engine::Get().Root(), "AdCloseButton")) {
                co_await Press(close, "AdCloseButton", "the ad", "");
                co_await engine::Seconds{0.3f};
            }
            continue;
        }
        auto* popups = PopupManager::Instance();
        if (popups->IsTransition() || popups->IsShowLoading()) continue;
        // a scene change drops presses; the title opens its first popups while it comes in
        auto* scenes = KQ::Scene::GameSceneManager::Existing();
        // (the first-game lesson runs inside the play screen's entrance: it takes presses)
        KQ::Scene::InGameScene* lessonScene = settings_.playScene ? settings_.playScene() : nullptr;
        const bool inLesson = lessonScene && lessonScene->IsInLesson();
        if (scenes && scenes->isTransition && !inLesson) continue;
        const auto& stack = popups->PopupStack();
        if (!stack.empty()) lastPopupSeenAt = engine::Time::ElapsedTime();
        if (!stack.empty()) {
            const PopupType top = stack.back();
            KQ::Base::PopupBase* popup = popups->GetPopup(top);
            // presses during a popup's entrance are ignored: wait until it is shown
            if (!popup || !popup->isShown()) continue;
            co_await AnswerPopup(std::string(KQ::UI::PopupTypeName(top)), popup);
            // a closing popup's backdrop still takes taps while it fades
            co_await engine::Seconds{0.5f};
            continue;
        }
        if (!popups->PopupQueue().empty()) continue;
        // a popup that closed itself (the shape unlock) leaves its backdrop fading for a moment,
        // and the backdrop takes the pointer until it is gone
        if (engine::Time::ElapsedTime() - lastPopupSeenAt < 0.6) continue;
        // a title screen: its play button (only one a player could press now is found)
        const bool onTitle = !scenes || scenes->CurrSceneType() == KQ::Scene::SceneType::TitleScene;
        engine::Button* play =
            onTitle ? ScriptRunner::FindButton(engine::Engine::Get().Root(), "PlayButton") : nullptr;
        if (play) {
            co_await Press(play, "PlayButton", "the title", "");
            // the change starts with the click; a tap that a closing popup's backdrop took
            // is tried again after a moment
            for (int f = 0; f < 90 && scenes && !scenes->isTransition &&
                            scenes->CurrSceneType() == KQ::Scene::SceneType::TitleScene;
                 ++f)
                co_await engine::NextFrame{};
            continue;
        }
        KQ::Scene::InGameScene* scene = lessonScene;
        if (inLesson && !scene->ingameController->IsShowAni)
            co_await PlayLessonStep(scene);
        else if (ReadyToPlace(scene))
            co_await PlayOneMove(scene);
    }
}

engine::Routine AutoPlayer::PlayLessonStep(KQ::Scene::InGameScene* scene) {
    // as a player does what the finger shows: turn the piece that may turn, drag the piece that
    // may be dragged onto the open cells
    auto* lesson = dynamic_cast<KQ::Tutorial::TutorialController*>(scene->ingameController->TutorialView());
    if (!lesson || scene->Generator()->IsShowingAnimation() || scene->Board()->isBoardAnimating) co_return;
    for (int k = 0; k < scene->Generator()->blockCount; ++k) {
        KQ::Logic::Shape* s = scene->ShapeInSlot(k);
        if (!s || !s->isCanMove || s->isFingerDown) continue;
        if (s->isCanRotate) {
            Say("lesson: turn slot " + std::to_string(k));
            const engine::Vec3 p = s->Position();
            co_await ScriptRunner::Tap({p.x, p.y});
            co_await Pause(settings_.tapSeconds);
            co_return;
        }
        const auto& open = lesson->OpenCells();
        if (s->isCanDrag && !open.empty()) {
            KQ::Logic::IntVec2 topLeft = open.front();
            for (const auto& c : open) topLeft = {std::min(topLeft.x, c.x), std::min(topLeft.y, c.y)};
            Say("lesson: place slot " + std::to_string(k) + " at (" + std::to_string(topLeft.x) + "," +
                std::to_string(topLeft.y) + ")");
            co_await GameScriptCommands::DragShapeToCell(scene, s, topLeft, settings_.dragSeconds);
            co_await Pause(settings_.pauseSeconds);
            co_return;
        }
    }
}

engine::Routine AutoPlayer::AnswerPopup(std::string popupName, KQ::Base::PopupBase* popup) {
    auto find = [popup](const char* name) { return ScriptRunner::FindButton(*popup, name); };
    // these close themselves
    if (popupName == "BestScorePopup" || popupName == "ShapeUnlockPopup") co_return;
    if (popupName == "TutorialPopup") {
        // a tap shows the next page, and after the last one the lesson closes it
        if (engine::Button* b = find("TutorialPopupTap"))
            co_await Press(b, "TutorialPopupTap", popupName, "");
        co_await engine::Seconds{1.f};
        co_return;
    }
    if (popupName == "GetNewToyPopup") {
        // the first toy is received by a tap on its picture, and the popup closes when it is in
        if (engine::Button* b = find("NewToyPicture")) co_await Press(b, "NewToyPicture", popupName, "");
        co_await engine::Seconds{1.f};
        co_return;
    }
    if (popupName == "GameOverAdPopup") {
        const int cost = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get()->reviveCoinCost;
        const int coins = Coins();
        if (coins >= cost) {
            if (engine::Button* b = find("ReviveCoinButton")) {
                ++counts_.coinRevives;
                co_await Press(
                    b, "ReviveCoinButton", popupName,
                    " (spends " + std::to_string(cost) + " coins of " + std::to_string(coins) + ")");
                co_return;
            }
        }
        if (settings_.reviveByVideo) {
            if (engine::Button* b = find("ReviveAdButton"); b && b->IsInteractable()) {
                ++counts_.videoRevives;
                co_await Press(b, "ReviveAdButton", popupName, " (watches the video)");
                co_return;
            }
        }
        if (engine::Button* b = find("CloseButton")) co_await Press(b, "CloseButton", popupName, "");
        co_return;
    }
    if (popupName == "GameOverPopup") {
        ++resultsSeen_;
        if (settings_.homeEveryGames > 0 && resultsSeen_ % settings_.homeEveryGames == 0) {
            if (engine::Button* b = find("HomeButton")) {
                ++counts_.homeTrips;
                co_await Press(b, "HomeButton", popupName, " (to the title)");
                co_return;
            }
        }
        if (engine::Button* b = find("NewGameButton")) {
            ++counts_.newGames;
            co_await Press(b, "NewGameButton", popupName, " (new game)");
        }
        co_return;
    }
    for (const char* name : {"CloseButton", "PauseCloseButton", "ResumeButton"}) {
        if (engine::Button* b = find(name)) {
            co_await Press(b, name, popupName, "");
            co_return;
        }
    }
    Say("back in " + popupName);
    engine::Input::QueueBackKey();
    // the key is read once per fixed step; let one run
    const double until = engine::Time::ElapsedTime() + engine::Time::FixedDeltaTime() * 1.5;
    while (engine::Time::ElapsedTime() < until) co_await engine::NextFrame{};
    co_await Pause(settings_.pauseSeconds);
}

engine::Routine AutoPlayer::PlayOneMove(KQ::Scene::InGameScene* scene) {
    const KQ::Logic::BoardState before = scene->Board()->GetBoardState();
    std::vector<KQ::Logic::AutoplayPlanner::Piece> tray;
    for (int k = 0; k < scene->Generator()->blockCount; ++k) {
        KQ::Logic::Shape* s = scene->ShapeInSlot(k);
        tray.push_back({k, s ? s->GetCurrentFlags() : KQ::Logic::AutoplayPlanner::Grid{}});
    }
    const auto moves = KQ::Logic::AutoplayPlanner::RankMoves(before, tray);
    const KQ::Logic::AutoplayPlanner::Move* move = nullptr;
    auto tried = [this](const KQ::Logic::AutoplayPlanner::Move& m) {
        return failed_.count({m.slot, m.topLeft.x, m.topLeft.y, m.cells}) > 0;
    };
    const bool careless = settings_.carelessEvery > 0 && (placements_ + 1) % settings_.carelessEvery == 0;
    if (careless) {
        for (auto it = moves.rbegin(); it != moves.rend() && !move; ++it)
            if (!tried(*it)) move = &*it;
    } else {
        for (const auto& m : moves)
            if (!tried(m)) {
                move = &m;
                break;
            }
    }
    if (!move) {
        // the game judges the end itself; wait for it
        if (!saidNoMove_) Say("no placement fits");
        saidNoMove_ = true;
        co_return;
    }
    saidNoMove_ = false;
    const auto m = *move;
    Say("place slot " + std::to_string(m.slot) + " turn " + std::to_string(m.turns) + " at (" +
        std::to_string(m.topLeft.x) + "," + std::to_string(m.topLeft.y) + ")" +
        (m.lines > 0 ? " clears " + std::to_string(m.lines) : std::string()));
    for (int t = 0; t < m.turns; ++t) {
        KQ::Logic::Shape* s = scene->ShapeInSlot(m.slot);
        if (!s) co_return;
        const engine::Vec3 p = s->Position();
        co_await ScriptRunner::Tap({p.x, p.y});
        if (settings_.tapSeconds > 0) co_await engine::Seconds{settings_.tapSeconds};
    }
    KQ::Logic::Shape* s = scene->ShapeInSlot(m.slot);
    if (!s || s->GetCurrentFlags() != m.cells) {
        Say("slot " + std::to_string(m.slot) + " did not turn as planned");
        co_return;  // planned again from what lies there now
    }
    co_await GameScriptCommands::DragShapeToCell(scene, s, m.topLeft, settings_.dragSeconds);
    co_await engine::NextFrame{};
    if (scene->Board()->GetBoardState() == before) {
        // an ad that came up during the drag took the pointer, as it would a person's
        if (auto* ads = KQ::AdManager::Existing();
            ads && ads->Network() && ads->Network()->IsShowingFullScreen()) {
            Say("slot " + std::to_string(m.slot) + " was interrupted by an ad");
            co_return;
        }
        Say("slot " + std::to_string(m.slot) + " did not land");
        failed_.insert({m.slot, m.topLeft.x, m.topLeft.y, m.cells});
    } else {
        failed_.clear();
        ++placements_;
    }
    co_await Pause(settings_.pauseSeconds);
}

}  // namespace KQ::Main
