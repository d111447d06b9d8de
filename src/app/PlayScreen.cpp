/*
 * Builds a play screen in code and ties its board, tray and block pool to the shared
 * InGameController. Build creates the nodes, subscribes to the controller's events and then starts
 * the first game; later restarts and the game's end come back through those events to StartGame
 * and ShowGameOver. The score texts are not pushed by anyone: OnUpdate reads InGameData every
 * frame. WriteDump turns the same state into JSON. The script commands reach the screen through
 * one file-wide pointer, set by Build or RegisterScriptCommands and cleared by the destructor.
 */
#include "app/PlayScreen.h"

#include <cmath>

#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SpriteCanvas.h"
#include "engine/Time.h"
#include "lib/GameUtil.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/OnBoardBlock.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "save/GameDataManager2.h"
#include "sdb/UISkinObjectType.h"
#include "services/skin/GTQuadGradient.h"
#include "services/skin/RuntimeGradient.h"
#include "services/skin/SkinManager.h"
#include "services/sound/SoundManager.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/ButtonWithText.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Main {

using engine::Color;
using engine::Vec2;
using KQ::Logic::InGameController;
using KQ::Logic::InGameData;

namespace {
constexpr Color kBackground = Color::Hex(0x1B2440);
// Positions count from the canvas centre with y upward. The board's 1044 backing around 120 spans
// -402 to 642, which leaves room for the texts at 700 above it and for the tray at -600 below.
constexpr float kBoardY = 120;  // canvas-local centre of the board
constexpr float kTrayY = -600;  // canvas-local centre of the tray
// A third of the 1080 canvas width. Build uses it less 100, so 260 is both the tray's size and the
// size given to each new piece.
constexpr float kTraySlotPitch = 360;
// Does not own the screen. Null means there is none, and the commands then fail their line.
PlayScreen* g_screen = nullptr;  // the screen the script commands drive

// The dot stands for an empty cell and also for any type without a letter here. A new block type
// needs its own case, or dumps will show it as empty.
char CellChar(KQ::Logic::OnBlockType t) {
    switch (t) {
        case KQ::Logic::OnBlockType::NormalBlock:
            return 'N';
        case KQ::Logic::OnBlockType::BoomBlock:
            return 'B';
        case KQ::Logic::OnBlockType::LayerBlock2:
            return 'L';
        default:
            return '.';
    }
}
}  // namespace

// Only names the node. The children come from Build, which must run before the methods that use
// them.
PlayScreen::PlayScreen() : engine::Node("PlayScreen") {}

PlayScreen::~PlayScreen() {
    // The controller is shared and may outlive this screen, so it must not keep pointers to nodes
    // that are going away. It may also be gone already, hence the null test.
    if (auto* c = InGameController::Instance()) {
        c->gameBoard = nullptr;
        c->shapeGenerator = nullptr;
    }
    // The hook set in Build captures `this`; an empty one takes its place.
    if (auto* popups = KQ::UI::PopupManager::Instance()) popups->SetAllCancelShpaesHook({});
    // A newer screen may have taken the pointer over, and it must keep it.
    if (g_screen == this) g_screen = nullptr;
}

// Meant to run once per screen, since a second call would add a second set of children. The
// controller and the popup, skin and sound managers must exist by then: they are used without a
// null test.
void PlayScreen::Build() {
    canvas_ = AddChild<engine::Canvas>("PlayCanvas", Vec2{1080, 1920}, KQ::Util::GameUtil::GetScaleMatch());
    auto* bg = canvas_->AddChild<engine::Image>("Background", engine::SpriteCanvas::White());
    bg->StretchToParent();
    bg->SetColor(kBackground);

    scoreText_ = canvas_->AddChild<engine::Text>("Score", "0", 110);
    scoreText_->SetBold(true);
    scoreText_->SetSizeDelta({900, 140});
    scoreText_->SetAnchoredPosition({0, 820});
    bestText_ = canvas_->AddChild<engine::Text>("Best", "Best 0", 48);
    bestText_->SetSizeDelta({480, 70});
    bestText_->SetAlignment(engine::TextAlign::MiddleLeft);
    bestText_->SetAnchoredPosition({-250, 700});
    bestText_->SetColor(Color::Hex(0xFFD36B));
    linesText_ = canvas_->AddChild<engine::Text>("Lines", "Lines 0", 48);
    linesText_->SetSizeDelta({480, 70});
    linesText_->SetAlignment(engine::TextAlign::MiddleRight);
    linesText_->SetAnchoredPosition({250, 700});
    linesText_->SetColor(Color::Hex(0xCFD8FF));

    auto* boardBack = canvas_->AddChild<engine::Image>(
        "BoardBack", engine::SpriteCanvas::RoundedRect(96, 96, 28, Color::White()));
    boardBack->SetType(engine::Image::Type::Sliced);
    boardBack->SetColor(Color::Hex(0x141B33));
    // Ten cells of 96 and nine margins of 6 add up to 1014, so 1044 leaves 15 over on each side.
    boardBack->SetSizeDelta({1044, 1044});
    boardBack->SetAnchoredPosition({0, kBoardY});

    pool_ = canvas_->AddChild<KQ::Logic::DynamicOnBoardBlockPool>();
    pool_->SetActive(false);  // blocks waiting in the pools are not drawn
    board_ = canvas_->AddChild<KQ::Logic::GameBoard>();
    board_->SetAnchoredPosition({0, kBoardY});
    // Runs whenever a cell is made, so the cell takes its colour from the skin in force at that
    // moment. A cell without a background part is returned unpainted.
    board_->blockPrefab = [] {
        auto cell = KQ::Logic::BoardBlock::Create({96, 96});
        if (cell->blockBG)
            cell->blockBG->SetColor(
                KQ::SkinManager::Instance()->GetUISkinColor(KQ::Sdb::UISkinObjectType::BoardCell));
        return cell;
    };
    board_->blockMargin = 6;
    board_->blockPool = pool_;

    generator_ = canvas_->AddChild<KQ::Logic::ShapeGenerator>();
    generator_->SetAnchoredPosition({0, kTrayY});
    generator_->SetSizeDelta({kTraySlotPitch - 100, kTraySlotPitch - 100});
    generator_->shapePrefab = [] { return KQ::Logic::Shape::CreateDefault(kTraySlotPitch - 100); };
    generator_->gameBoard = board_;
    generator_->blockPool = pool_;
    // Board and tray point at each other, so this link has to wait until both exist.
    board_->shapeGenerator = generator_;

    statusText_ = canvas_->AddChild<engine::Text>("Status", "", 56);
    statusText_->SetSizeDelta({1000, 80});
    statusText_->SetAnchoredPosition({0, -820});
    statusText_->SetColor(Color::Hex(0xFF8A80));

    newGameButton_ = canvas_->AddChild<KQ::Base::ButtonBase>(
        "NewGameButton", engine::SpriteCanvas::RoundedRect(96, 96, 36, Color::White()));
    newGameButton_->button->SetType(engine::Image::Type::Sliced);
    newGameButton_->button->SetColor(Color::Hex(0x4C7CF0));
    newGameButton_->SetSizeDelta({440, 120});
    newGameButton_->SetAnchoredPosition({0, -900});
    auto* label = newGameButton_->button->AddChild<KQ::Base::ButtonWithText>("Label");
    label->StretchToParent();
    label->buttonText = label->AddChild<engine::Text>("ButtonText", "", 52);
    label->buttonText->StretchToParent();
    label->buttonText->SetBold(true);
    label->InitButtonText("New game");
    // The button asks the controller and does not call StartGame itself; this screen starts a game
    // when the controller raises OnStartGameStartAni. The controller is looked up at the press, so
    // nothing is captured.
    newGameButton_->button->onClick += [] { InGameController::Instance()->ResetGame(); };
    newGameButton_->PreInit();
    newGameButton_->Init();
    newGameButton_->SetActive(false);

    // falling blocks and dragged pieces fly above everything on the screen
    auto* falling = canvas_->AddChild<engine::Node>("Falling");
    // Board and tray share this one node. It has to stay the last child of the canvas, or whatever
    // is added after it would cover the flying blocks.
    board_->fallingTrs = falling;
    generator_->fallingTrs = falling;

    auto* controller = InGameController::Instance();
    // StartGame works only through the controller, so these links must be in place before the call
    // at the end of Build.
    controller->gameBoard = board_;
    controller->shapeGenerator = generator_;
    controller->PreInit();
    generator_->PreInit();
    restartSubscription_ = controller->OnStartGameStartAni.Add([this](bool) { StartGame(); });
    gameOverSubscription_ = controller->OnGameOverState.Add([this](KQ::GameEndState s) { ShowGameOver(s); });
    KQ::UI::PopupManager::Instance()->SetAllCancelShpaesHook([this] { generator_->AllCancelShpaes(); });

    // the interface colours of the player's skin
    using KQ::Sdb::UISkinObjectType;
    // Replaces the fixed colours given above to the background, score, best, lines and board
    // backing. The status text and the button keep theirs.
    auto* skin = KQ::SkinManager::Instance();
    // the background runs from the skin's colour at the top to a deeper shade at the bottom
    engine::Color top = skin->GetUISkinColor(UISkinObjectType::BackGround);
    // Blue is darkened less than red and green, so the lower end leans to blue: a top of (0.4,
    // 0.5, 1.0) gives (0.22, 0.275, 0.62). Alpha is 1 whatever the skin's colour has.
    engine::Color bottom{top.r * 0.55f, top.g * 0.55f, top.b * 0.62f, 1};
    bg->SetColor(Color::White());
    auto* gradient = bg->AddChild<KQ::RuntimeGradient>();
    gradient->source =
        std::make_shared<KQ::GTQuadGradient>(KQ::GTQuadGradient::Vertical(top, bottom, {4, 256}));
    gradient->PreInit();
    scoreText_->SetColor(skin->GetUISkinColor(UISkinObjectType::ScoreText));
    bestText_->SetColor(skin->GetUISkinColor(UISkinObjectType::BestScoreText));
    linesText_->SetColor(skin->GetUISkinColor(UISkinObjectType::ScoreTitleText));
    boardBack->SetColor(skin->GetUISkinColor(UISkinObjectType::BottomBg));

    // Comes after all the texts exist, because OnUpdate uses them without a null test.
    SetUpdateEnabled(true);
    g_screen = this;
    // The event handlers are attached by now, so an event raised while the game starts already
    // reaches this screen.
    StartGame();
    KQ::SoundManager::Instance()->ApplySetting();  // the music follows the player's switch
}

// Runs for the first game and for every restart, so it first takes back what ShowGameOver put on
// the screen.
void PlayScreen::StartGame() {
    statusText_->SetText("");
    newGameButton_->SetActive(false);
    auto* controller = InGameController::Instance();
    controller->InitData();
    controller->PlayGame(false, false);
}

// Only ReviveBoard has its own wording; every other state reads "Game over". Nothing restarts by
// itself: the screen waits for the button shown here.
void PlayScreen::ShowGameOver(KQ::GameEndState state) {
    statusText_->SetText(state == KQ::GameEndState::ReviveBoard ? "No piece fits - game over" : "Game over");
    newGameButton_->SetActive(true);
}

void PlayScreen::OnUpdate(float) {
    auto* data = InGameData::Instance();
    scoreText_->SetText(std::to_string(data->score));
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    // The player may have no stored record yet, which counts as 0.
    int best = user.highScore ? user.highScore->val : 0;
    // The best score climbs along with the running one: with a record of 500 and a score of 620 it
    // shows 620. WriteDump, in contrast, writes the stored record alone.
    bestText_->SetText("Best " + std::to_string(std::max(best, data->score)));
    linesText_->SetText("Lines " + std::to_string(data->breakLineCount));
}

// Finds the piece by its home position and not by its place in the list, so a piece keeps its slot
// number while it is dragged. Null entries and pieces already attached are passed over, and a slot
// with no piece gives nullptr.
KQ::Logic::Shape* PlayScreen::ShapeInSlot(int slot) const {
    for (auto* s : generator_->shapeList) {
        if (!s || s->isAttached) continue;
        // Distance from the first slot, counted in slot steps. With a start of -360 and a step of
        // 360, a home at x = 0 gives 360 / 360 = 1. Rounding below absorbs small float errors,
        // such as 0.9999.
        float k = (s->originalLocalPos.x - generator_->shapeStartPos.x) / generator_->widthAndMargin;
        if (static_cast<int>(std::lround(k)) == slot) return s;
    }
    return nullptr;
}

// Sets its own keys in `out` and leaves others alone. It reads the board and the tray, so Build
// must have run.
void PlayScreen::WriteDump(nlohmann::json& out) const {
    auto& grid = board_->GetSaveBoardData();
    nlohmann::json rows = nlohmann::json::array(), shapes = nlohmann::json::array();
    for (int y = 0; y < 10; ++y) {
        std::string row;
        nlohmann::json ids = nlohmann::json::array();
        for (int x = 0; x < 10; ++x) {
            // The grid is indexed column first, while the dump goes row by row: the cell at x 5, y
            // 2 is character 5 of board[2].
            const auto& c = grid[x][y];
            row += CellChar(c.onBlockType);
            // Empty cells are written as -1 and not with whatever id the cell still holds.
            ids.push_back(c.onBlockType == KQ::Logic::OnBlockType::None ? -1 : c.shapeID);
        }
        rows.push_back(row);
        shapes.push_back(ids);
    }
    out["board"] = rows;
    out["boardShapes"] = shapes;

    nlohmann::json tray = nlohmann::json::array();
    for (int slot = 0; slot < generator_->blockCount; ++slot) {
        KQ::Logic::Shape* s = ShapeInSlot(slot);
        if (!s) {
            // An empty slot still takes an entry, so the index in "tray" is always the slot number
            // that the script commands use.
            tray.push_back(nullptr);
            continue;
        }
        nlohmann::json piece;
        piece["shapeID"] = s->shapeID;
        auto flags = s->GetCurrentFlags();
        nlohmann::json prow = nlohmann::json::array();
        // The flags are column first, like the board. The test on w keeps flags[0] from being read
        // when there are no columns.
        int w = static_cast<int>(flags.size()), h = w ? static_cast<int>(flags[0].size()) : 0;
        for (int y = 0; y < h; ++y) {
            std::string r;
            for (int x = 0; x < w; ++x) r += flags[x][y] ? '#' : '.';
            prow.push_back(r);
        }
        piece["rows"] = prow;
        nlohmann::json types = nlohmann::json::array();
        // Follows the order of blockTypeList, not the layout of "rows".
        for (auto t : s->blockTypeList) types.push_back(std::string(KQ::Logic::OnBlockTypeName(t)));
        piece["types"] = types;
        tray.push_back(piece);
    }
    out["tray"] = tray;

    auto* data = InGameData::Instance();
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    out["score"] = data->score;
    out["bestScore"] = user.highScore ? user.highScore->val : 0;
    out["breakLineCount"] = data->breakLineCount;
    out["specialGaugeCount"] = data->specialGaugeCount;
    out["curChangeCount"] = data->curChangeCount;
    out["gameEndState"] = std::string(KQ::GameEndStateName(data->gameEndState));
    out["coin"] = user.coin ? user.coin->val : 0;
    out["block"] = user.block ? user.block->val : 0;

    auto* popups = KQ::UI::PopupManager::Instance();
    nlohmann::json stack = nlohmann::json::array(), queue = nlohmann::json::array();
    for (auto t : popups->PopupStack()) stack.push_back(std::string(KQ::UI::PopupTypeName(t)));
    for (auto t : popups->PopupQueue()) queue.push_back(std::string(KQ::UI::PopupTypeName(t)));
    out["popups"] = stack;
    out["popupQueue"] = queue;
}

namespace {

/// Waits until no tray piece is sliding into its slot (a press must find the piece at rest).
engine::Routine WaitForTray() {
    while (g_screen && g_screen->Generator()->IsShowingAnimation()) co_await engine::NextFrame{};
}

// Taps the piece at its resting place. The line is taken by value because the coroutine needs it
// after the waits, when the caller's copy may be gone.
engine::Routine CmdTapShape(ScriptRunner* r, ScriptRunner::Line l) {
    co_await WaitForTray();
    // Looked up only after the wait, since the screen or the tray may have changed in the
    // meantime.
    KQ::Logic::Shape* s = g_screen ? g_screen->ShapeInSlot(l.Int(0)) : nullptr;
    if (!s) {
        r->Fail(l, "no piece in tray slot " + l.args[0]);
        co_return;
    }
    engine::Vec3 p = s->Position();
    co_await ScriptRunner::Tap({p.x, p.y});
    co_await engine::Seconds{0.35f};  // the turn animation
}

// Acts out a whole drag: press, a short hold, moves over 0.3 seconds, another hold, release. The
// piece is aimed so that its top-left cell lands on the given cell.
engine::Routine CmdDragShape(ScriptRunner* r, ScriptRunner::Line l) {
    co_await WaitForTray();
    KQ::Logic::Shape* s = g_screen ? g_screen->ShapeInSlot(l.Int(0)) : nullptr;
    int cx = l.Int(1), cy = l.Int(2);
    if (!s) {
        r->Fail(l, "no piece in tray slot " + l.args[0]);
        co_return;
    }
    // Checks the top-left cell alone, against the 10 by 10 board.
    if (cx < 0 || cx > 9 || cy < 0 || cy > 9) {
        r->Fail(l, "cell (" + l.args[1] + ", " + l.args[2] + ") is not on the board");
        co_return;
    }
    auto* board = g_screen->Board();
    int w = s->GridWidth(), h = s->GridHeight();
    // the piece's centre goes to the middle of the cells it should cover; for an even size the
    // centre is nudged toward the top-left cell so that the nearest-cell tie falls the right way
    Vec2 a = board->GetBoardLocalPosByPos({cx, cy});
    // The opposite corner of the area to cover: a piece 3 wide and 2 high at (4, 5) reaches to (6,
    // 6), and the middle of the two corners is where its centre belongs.
    Vec2 b = board->GetBoardLocalPosByPos({cx + w - 1, cy + h - 1});
    Vec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    // With w = 2 at column 4 the middle lies on the border of columns 4 and 5, and one unit to the
    // left settles it for 4. For rows the nudge is +1, because local y grows upward while rows
    // count downward.
    if (w % 2 == 0) centre.x -= 1;
    if (h % 2 == 0) centre.y += 1;
    Vec2 target = board->TransformPoint(centre);

    engine::Vec3 start3 = s->Position();
    Vec2 start{start3.x, start3.y};
    engine::Input::QueuePointer(engine::Input::RawKind::Down, start);
    // The press is only queued. These frames let the game take it and lift the piece before
    // anything is measured.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // while held, the piece sits above the finger: aim the finger below the target
    engine::Node* parent = s->Parent();
    // The parent is read after the press, because a held piece may by then hang under another
    // node. With no parent the lift stays zero.
    Vec2 liftWorld{0, 0};
    if (parent) {
        Vec2 o = parent->TransformPoint({0, 0});
        Vec2 up = parent->TransformPoint({0, s->fingerShowHeight});
        // Subtracting the two points cancels the parent's position and keeps its scale: at a scale
        // of 0.5, a height of 200 becomes a lift of 100.
        liftWorld = {up.x - o.x, up.y - o.y};
    }
    Vec2 finger{target.x - liftWorld.x, target.y - liftWorld.y};
    const float seconds = 0.3f;
    float t = 0;
    // Counts game time, so the number of moves depends on the frame time: about 18 at 1/60 of a
    // second.
    while (t < seconds) {
        t += engine::Time::DeltaTime();
        // The cap stops the last step from overshooting. With a frame time of 1 second, t /
        // seconds would be 3.3, and the finger goes straight to its goal.
        engine::Input::QueuePointer(engine::Input::RawKind::Move,
                                    engine::Lerp(start, finger, std::min(1.f, t / seconds)));
        co_await engine::NextFrame{};
    }
    // Holds the final point for two frames, so that the piece is there before the release decides
    // where it lands.
    engine::Input::QueuePointer(engine::Input::RawKind::Move, finger);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    engine::Input::QueuePointer(engine::Input::RawKind::Up, finger);
    co_await engine::NextFrame{};
    co_await engine::Seconds{0.4f};  // landing, clearing and the next tray sliding in
}

}  // namespace

// Each command's letters give its integer arguments: three for the drag, one for the tap. With a
// null screen the commands stay registered but fail their line until a screen is built.
void PlayScreen::RegisterScriptCommands(PlayScreen* screen) {
    g_screen = screen;
    ScriptRunner::RegisterCommand("drag-shape", "iii", CmdDragShape);
    ScriptRunner::RegisterCommand("tap-shape", "i", CmdTapShape);
}

}  // namespace KQ::Main
