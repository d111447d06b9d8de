#include "app/GameScriptCommands.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/ScriptRunner.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "services/crosspromo/NewCrossPromotionManager.h"
#include "ui/scene/InGameScene.h"

namespace KQ::Main {

using engine::Vec2;

namespace {

/// Waits until no tray piece is sliding into its slot and the screen's entrance is over (a
/// press must find the piece at rest).
engine::Routine WaitForTray(ScriptRunner* r) {
    while (true) {
        auto* scene = r->Ctx().playScene ? r->Ctx().playScene() : nullptr;
        if (!scene) break;
        const bool entering = scene->ingameController && scene->ingameController->IsShowAni;
        if (!entering && !scene->Generator()->IsShowingAnimation()) break;
        co_await engine::NextFrame{};
    }
}

/// The resting piece in the line's slot, or nullptr after failing the line.
KQ::Logic::Shape* PieceInSlot(ScriptRunner* r, const ScriptRunner::Line& l) {
    auto* scene = r->Ctx().playScene ? r->Ctx().playScene() : nullptr;
    if (!scene) {
        r->Fail(l, "there is no play screen");
        return nullptr;
    }
    KQ::Logic::Shape* s = scene->ShapeInSlot(l.Int(0));
    if (!s) r->Fail(l, "no piece in tray slot " + l.args[0]);
    return s;
}

engine::Routine CmdTapShape(ScriptRunner* r, ScriptRunner::Line l) {
    co_await WaitForTray(r);
    KQ::Logic::Shape* s = PieceInSlot(r, l);
    if (!s) co_return;
    engine::Vec3 p = s->Position();
    co_await ScriptRunner::Tap({p.x, p.y});
    co_await engine::Seconds{0.35f};  // the turn animation
}

engine::Routine CmdDragShape(ScriptRunner* r, ScriptRunner::Line l) {
    co_await WaitForTray(r);
    const int cx = l.Int(1), cy = l.Int(2);
    if (cx < 0 || cx > 9 || cy < 0 || cy > 9) {
        r->Fail(l, "cell (" + l.args[1] + ", " + l.args[2] + ") is not on the board");
        co_return;
    }
    KQ::Logic::Shape* s = PieceInSlot(r, l);
    if (!s) co_return;
    co_await GameScriptCommands::DragShapeToCell(r->Ctx().playScene(), s, {cx, cy}, 0.3f);
    co_await engine::Seconds{0.4f};  // landing, clearing and the next tray sliding in
}

/// The promotion downloads run on the network's own time, not the game's: frames go on at the
/// pace of a real screen until the download run is done, at most the line's seconds.
engine::Routine CmdWaitPromo(ScriptRunner* r, ScriptRunner::Line l) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(l.Num(0) * 1000));
    auto* promo = NewCrossPromotion::NewCrossPromotionManager::Instance();
    while (!promo->IsDownDone()) {
        if (Clock::now() >= until) {
            r->Fail(l, "the promotion downloads are not done after " + l.args[0] + " s");
            co_return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        co_await engine::NextFrame{};
    }
}

}  // namespace

engine::Routine GameScriptCommands::DragShapeToCell(KQ::Scene::InGameScene* scene, KQ::Logic::Shape* s,
                                                    KQ::Logic::IntVec2 cell, float seconds) {
    auto* board = scene->Board();
    const int w = s->GridWidth(), h = s->GridHeight();
    // the piece's centre goes to the middle of the cells it should cover; for an even size the
    // centre is nudged toward the top-left cell so that the nearest-cell tie falls the right way
    const Vec2 a = board->GetBoardLocalPosByPos(cell);
    const Vec2 b = board->GetBoardLocalPosByPos({cell.x + w - 1, cell.y + h - 1});
    Vec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    if (w % 2 == 0) centre.x -= 1;
    if (h % 2 == 0) centre.y += 1;
    const Vec2 target = board->TransformPoint(centre);

    const engine::Vec3 start3 = s->Position();
    const Vec2 start{start3.x, start3.y};
    engine::Input::QueuePointer(engine::Input::RawKind::Down, start);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // while held, the piece sits above the finger: aim the finger below the target
    Vec2 liftWorld{0, 0};
    if (engine::Node* parent = s->Parent()) {
        const Vec2 o = parent->TransformPoint({0, 0});
        const Vec2 up = parent->TransformPoint({0, s->fingerShowHeight});
        liftWorld = {up.x - o.x, up.y - o.y};
    }
    const Vec2 finger{target.x - liftWorld.x, target.y - liftWorld.y};
    float t = 0;
    while (t < seconds) {
        t += engine::Time::DeltaTime();
        engine::Input::QueuePointer(engine::Input::RawKind::Move,
                                    engine::Lerp(start, finger, std::min(1.f, t / seconds)));
        co_await engine::NextFrame{};
    }
    engine::Input::QueuePointer(engine::Input::RawKind::Move, finger);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    engine::Input::QueuePointer(engine::Input::RawKind::Up, finger);
    co_await engine::NextFrame{};
}

void GameScriptCommands::Register() {
    // a tray slot (three of them) and a cell of the 10 x 10 board
    const auto slot = ScriptRunner::Whole(0, 2);
    const auto cell = ScriptRunner::Whole(0, 9);
    ScriptRunner::RegisterCommand("drag-shape", {slot, cell, cell}, CmdDragShape);
    ScriptRunner::RegisterCommand("tap-shape", {slot}, CmdTapShape);
    ScriptRunner::RegisterCommand("wait-promo", {ScriptRunner::Number(0, 600)}, CmdWaitPromo);
}

}  // namespace KQ::Main
