/*
 * Runs the first-game lesson as one coroutine over the play screen. Create builds the view,
 * InitTutorialController loads the lesson's board and tray and subscribes to the turn count and
 * the state dump, and PlayTutorialRoutine then walks the steps, so the calls must come in that
 * order. A step opens tray shapes or board cells, starts its aids and waits for a flag, a counter
 * or a time. step_ and openCells_ record the progress for the turn handler and the dump.
 */
#include "ui/tutorial/TutorialController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "lib/Localize.h"
#include "logic/GameBoard.h"
#include "logic/InGameData.h"
#include "logic/ShapeGenerator.h"
#include "types/ShapeLockType.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/PopupType.h"
#include "ui/tutorial/TutorialArt.h"
#include "ui/tutorial/TutorialPopup.h"

namespace KQ::Tutorial {

using engine::Color;
using engine::Vec2;
using KQ::Logic::InGameData;
using KQ::UI::PopupManager;
using KQ::UI::PopupType;

// clang-format off
const std::vector<std::vector<int>> TutorialController::boardData_ShapeID = {
    {0, 0, 0, 9, 3, 3, 0, 0, 0, 0},
    {0, 0, 0, 9, 4, 4, 0, 0, 0, 0},
    {0, 0, 0, 8, 5, 4, 0, 0, 0, 0},
    {0, 0, 0, 8, 5, 4, 0, 0, 0, 0},
    {2, 8, 10, 10, 10, 11, 11, 11, 0, 5},
    {2, 8, 10, 10, 10, 7, 6, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 11, 4, 6, 0, 0, 0, 0},
    {0, 0, 0, 11, 5, 6, 0, 0, 0, 0},
    {0, 0, 0, 11, 5, 6, 0, 0, 0, 0},
};
// clang-format on
const std::vector<int> TutorialController::shapeIDs = {2, 10};
// x is the column and y the row. Row 4 of the board lacks only column 8 and row 5 lacks columns 7
// to 9, so these four cells fill both rows; a change here needs boardData_ShapeID and shapeIDs to
// match.
const std::vector<KQ::Logic::IntVec2> TutorialController::unlockPos1 = {{8, 4}, {7, 5}, {8, 5}, {9, 5}};
// In columns 3 to 5 only row 6 starts empty; clearing rows 4 and 5 opens the rest of this square.
// Filling it completes the three columns, since rows 0 to 3 and 7 to 9 are filled there.
const std::vector<KQ::Logic::IntVec2> TutorialController::unlockPos2 = {
    {3, 4}, {4, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}, {3, 6}, {4, 6}, {5, 6}};

namespace {
using KQ::Tutorial::ShapeLockType;
constexpr int kEvery = -1;  // SetLockShapes: every tray shape
/// The rotate icon waits above the piece to turn.
constexpr float kRotateIconAbove = 200;
constexpr Vec2 kBannerSize{860, 250};
}  // namespace

TutorialController::TutorialController(std::string name) : KQObject(std::move(name)) {}

TutorialController::~TutorialController() = default;

std::unique_ptr<TutorialController> TutorialController::Create() {
    auto view = std::make_unique<TutorialController>();
    view->SetSizeDelta({1080, 1920});
    // the lesson's aids take no press: the pieces and the board under them do
    engine::GroupFader& fader = view->AddGroupFader();
    fader.blocksPointer = false;
    fader.interactable = false;
    view->dimming = view->AddChild<engine::Image>("Dimming", engine::SpriteCanvas::White());
    view->dimming->SetColor(Color{0, 0, 0, 0.45f});
    view->dimming->SetSizeDelta({1080, 1920});
    view->dimming->SetRaycastTarget(false);
    view->blockMasking = static_cast<BlockMasking*>(view->Adopt(BlockMasking::Create()));
    view->rotImageTrs = static_cast<RotationIcon*>(view->Adopt(RotationIcon::Create()));
    view->textToast = static_cast<TextToast*>(view->Adopt(TextToast::Create()));
    view->tutoFinger = static_cast<TutoFinger*>(view->Adopt(TutoFinger::Create()));

    view->startImage =
        view->AddChild<engine::Image>("StartImage", TutorialArt::Ribbon(430, 125, Color::Hex(0xFF6B6B)));
    view->startImage->SetSizeDelta(kBannerSize);
    view->startImage->SetRaycastTarget(false);
    view->startImage->AddGroupFader().blocksPointer = false;
    auto* text = view->startImage->AddChild<engine::Text>("StartText", "", 96);
    KQ::Util::Localize::On(*text, "tutoStart");
    text->SetBold(true);
    text->SetColor(Color::White());
    text->SetSizeDelta({kBannerSize.x - 300, 150});
    text->SetBestFit(48);
    text->SetAnchoredPosition({0, 22});
    text->SetRaycastTarget(false);
    view->startImage->SetActive(false);
    return view;
}

void TutorialController::InitTutorialController(KQ::Logic::GameBoard* board,
                                                KQ::Logic::ShapeGenerator* generator) {
    KQObject::Init();
    gameBoard = board;
    shapeGenerator = generator;
    gameBoard->InitForTutorial(boardData_ShapeID);
    shapeGenerator->InitForTutorial(shapeIDs);
    openCells_.clear();
    tutoFinger->Init();
    textToast->Init();
    rotImageTrs->Init();
    blockMasking->Init();
    // the mask and guide line of each drop, at the board's cell size on screen
    const Vec2 a = CellPos({0, 0}), b = CellPos({1, 0});
    // The distance between neighbouring cells in this view's units, rounded: 91.6 gives 92. The
    // minimum of 8 keeps the sprites from being made with a zero or tiny pitch.
    const int pitch = std::max(8, static_cast<int>(std::lround(std::abs(b.x - a.x))));
    // The index ties a mask and its guide line to a drop: ShowBlockMask gets 0 with unlockPos1 and
    // 1 with unlockPos2, so both lists must keep this order.
    blockMasking->blockShadowSprs = {TutorialArt::CellMask(unlockPos1, pitch, 8),
                                     TutorialArt::CellMask(unlockPos2, pitch, 8)};
    blockMasking->guideLineSprs = {TutorialArt::CellGuide(unlockPos1, pitch, 8),
                                   TutorialArt::CellGuide(unlockPos2, pitch, 8)};
    dimming->SetActive(false);
    startImage->SetActive(false);
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) { WriteDump(out); });
    turnSubscription_ = InGameData::Instance()->OnNotifyChangedTutoRotateCnt.Add(
        [this](int32_t count) { OnTurnCounted(count); });
}

void TutorialController::SetStep(int step) {
    step_ = step;
    engine::Log::Info("[ZD] tutorial step " + std::to_string(step));
}

// Runs inside the count's notification, so the lock falls at once and not when the routine next
// resumes. Count 1 is ignored, count 2 sets the flag the routine waits on, and later counts stop
// at turnedTwice_.
void TutorialController::OnTurnCounted(int32_t count) {
    if (step_ != 2 || count < 2 || turnedTwice_) return;
    // The second turn stands the piece the way its open cells need: no third turn may undo it.
    turnedTwice_ = true;
    shapeGenerator->SetLockShapes(ShapeLockType::Rotate, false, 0);
}

engine::Routine TutorialController::PlayTutorialRoutine() {
    auto* data = InGameData::Instance();
    // 1: only the first piece, and only a turn
    SetStep(1);
    // The flag means allowed here: false locks, true frees. Everything is locked first, then
    // turning alone is freed for slot 0; the other order would lock it again.
    shapeGenerator->SetLockShapes(ShapeLockType::All, false, kEvery);
    shapeGenerator->SetLockShapes(ShapeLockType::Rotate, true, 0);
    tutoFinger->PlayTouchFinger(SlotPos(0), true);
    rotImageTrs->PlayRotationIcon(SlotPos(0) + Vec2{0, kRotateIconAbove});
    // Count and flag are cleared while step_ is still 1, before OnTurnCounted starts to act on
    // turns at step 2.
    data->currTutoRotateCnt = 0;
    turnedTwice_ = false;

    // 2: turned twice, the piece may go to its four cells
    SetStep(2);
    co_await engine::Until{[this] { return turnedTwice_; }};
    rotImageTrs->Release();
    shapeGenerator->SetLockShapes(ShapeLockType::Rotate, false, 0);
    shapeGenerator->SetLockShapes(ShapeLockType::Drag, true, 0);
    OpenCellsFor(unlockPos1);
    const Vec2 target1 = CellsCentre(unlockPos1);
    fingerCo = RestartCo(fingerCo, tutoFinger->PlayDragFinger(SlotPos(0), target1), "fingerCo");
    blockMasking->ShowBlockMask(target1, 0);

    // 3: the rows are cleared
    SetStep(3);
    co_await engine::Until{[this] { return gameBoard->tutoDragCount > 0; }};
    LockAllCells();
    blockMasking->HideBlockMask();
    StopCo(fingerCo);
    fingerCo = {};
    tutoFinger->StopTutoFinger();

    // 4: the clearing plays out
    SetStep(4);
    // The second set of cells must wait for this: six of its nine cells are filled until rows 4
    // and 5 have gone.
    co_await engine::Until{[this] { return !gameBoard->isBoardAnimating; }};
    co_await engine::Seconds{0.5f};

    // 5: the square to the nine cells the rows left open
    SetStep(5);
    shapeGenerator->SetLockShapes(ShapeLockType::Drag, true, kEvery);
    OpenCellsFor(unlockPos2);
    const Vec2 target2 = CellsCentre(unlockPos2);
    blockMasking->ShowBlockMask(target2, 1);
    fingerCo = RestartCo(fingerCo, tutoFinger->PlayDragFinger(SlotPos(1), target2), "fingerCo");

    // 6: the columns are cleared
    SetStep(6);
    // The count runs on from the first drop, which left it at 1, so the second drop brings it to
    // 2.
    co_await engine::Until{[this] { return gameBoard->tutoDragCount >= 2; }};
    blockMasking->HideBlockMask();
    LockAllCells();
    StopCo(fingerCo);
    fingerCo = {};
    tutoFinger->Release();
    blockMasking->Release();
    co_await engine::Seconds{2.5f};

    // 7: the explanation, first page
    SetStep(7);
    auto* popups = PopupManager::Instance();
    // If this is null, the routine goes on without page turns or skipping. Otherwise it subscribes
    // before the popup opens, so that the first tap is already heard.
    auto* popup = dynamic_cast<TutorialPopup*>(popups->GetPopup(PopupType::TutorialPopup));
    if (popup) skipSubscription_ = popup->OnSkipPopup.Add([this] { OnPressedTutoDimming(); });
    data->SetScore(0);
    co_await OpenPopup();
    co_await WaitFor(5, 0);

    // 8: the second page
    SetStep(8);
    // Taps do not turn the page themselves: they cut the wait above short and the routine turns it
    // here.
    if (popup) popup->NextTutorial();
    co_await WaitFor(3, 0);

    // 9: the popup goes, the banner comes
    SetStep(9);
    co_await ClosePopup();
    skipSubscription_ = {};
    textToast->Release();
    dimming->SetActive(false);
    co_await StartIconShowAnimation();

    // 10: the board and the tray are the player's
    SetStep(10);
    gameBoard->AllLockBoard(false);
    openCells_.clear();
    shapeGenerator->SetLockShapes(ShapeLockType::All, true, kEvery);
    SetStep(11);
}

// Ends when ShowPopup accepts the request or the popup is already on the stack; otherwise it asks
// again on the next frame. An unregistered popup is logged and left first, so the lesson does not
// hang on it.
engine::Routine TutorialController::OpenPopup() {
    auto* popups = PopupManager::Instance();
    if (!popups->IsInPopupDic(PopupType::TutorialPopup)) {
        engine::Log::Error("TutorialController: no TutorialPopup is registered");
        co_return;
    }
    while (!popups->ShowPopup(PopupType::TutorialPopup, false, 0)) {
        const auto& stack = popups->PopupStack();
        if (std::find(stack.begin(), stack.end(), PopupType::TutorialPopup) != stack.end()) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine TutorialController::ClosePopup() {
    auto* popups = PopupManager::Instance();
    auto open = [popups] {
        const auto& stack = popups->PopupStack();
        return std::find(stack.begin(), stack.end(), PopupType::TutorialPopup) != stack.end();
    };
    // a close asked while another popup moves is refused: ask again until it is gone
    while (open()) {
        const auto& stack = popups->PopupStack();
        // PopHidePopup takes the top of the stack, so it is called only when this popup is there
        // and nothing moves; another popup on top has to go first. back() is valid because open()
        // has just found an entry.
        if (!popups->IsTransition() && stack.back() == PopupType::TutorialPopup) popups->PopHidePopup();
        co_await engine::NextFrame{};
    }
    while (popups->IsTransition()) co_await engine::NextFrame{};
}

void TutorialController::OnPressedTutoDimming() {
    isSkip = true;
}

engine::Routine TutorialController::StartIconShowAnimation() {
    startImage->SetActive(true);
    startImage->SetAsLastSibling();
    if (auto* fader = startImage->Group()) fader->alpha = 1;
    startImage->SetLocalScale({1.6f, 1.6f, 1});
    // The banner shrinks from 1.6 to 0.9 and rests there. The punch that follows shakes the whole
    // view, not the banner alone, and the view's scale is then set back to exactly 1.
    co_await engine::Tweens::Scale(startImage, 0.9f, 0.05f).SetEase(engine::Ease::Linear);
    co_await engine::Tweens::PunchScale(this, {0.2f, 0.2f, 0}, 0.3f, 10, 1);
    SetLocalScale({1, 1, 1});
    co_await engine::Seconds{1.f};
    if (auto* fader = startImage->Group()) co_await engine::Tweens::Fade(fader, 0.f, 0.3f);
    startImage->SetActive(false);
}

void TutorialController::Release() {
    KQObject::Release();
    StopCo(fingerCo);
    fingerCo = {};
    skipSubscription_ = {};
    turnSubscription_ = {};
    dumpSubscription_ = {};
    engine::Tweens::KillAll(this);
    if (startImage) {
        // Tweens are killed per target, and the banner's show uses three: this view (punch), the
        // image (scale) and its fader (alpha).
        engine::Tweens::KillAll(startImage);
        if (auto* fader = startImage->Group()) engine::Tweens::KillAll(fader);
    }
    // After a full lesson the routine has already released all four, so their Release has to bear
    // a second call.
    tutoFinger->Release();
    rotImageTrs->Release();
    blockMasking->Release();
    textToast->Release();
}

// Here false opens, the reverse of SetLockShapes. The copy in openCells_ only feeds OpenCells and
// the dump; the locks themselves are set through the board.
void TutorialController::OpenCellsFor(const std::vector<IntVec2>& cells) {
    gameBoard->AllLockBoard(cells, false);
    openCells_ = cells;
}

void TutorialController::LockAllCells() {
    gameBoard->AllLockBoard(true);
    openCells_.clear();
}

Vec2 TutorialController::CellPos(IntVec2 cell) const {
    return InverseTransformPoint(gameBoard->TransformPoint(gameBoard->GetBoardLocalPosByPos(cell)));
}

// Takes the middle of the bounding box, not the mean of the cells, to match the mask sprite, which
// spans that box. For unlockPos1 this is column 8, row 4.5, where the mean would give row 4.75.
// The set must not be empty, since front() is read.
Vec2 TutorialController::CellsCentre(const std::vector<IntVec2>& cells) const {
    Vec2 lo = CellPos(cells.front()), hi = lo;
    for (const IntVec2& c : cells) {
        const Vec2 p = CellPos(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
}

Vec2 TutorialController::SlotPos(int slot) const {
    if (slot < static_cast<int>(shapeGenerator->shapePoss.size()) &&
        shapeGenerator->shapePoss[static_cast<size_t>(slot)]) {
        const engine::Vec3 p = shapeGenerator->shapePoss[static_cast<size_t>(slot)]->Position();
        return InverseTransformPoint({p.x, p.y});
    }
    return InverseTransformPoint(shapeGenerator->TransformPoint(shapeGenerator->SlotPos(slot)));
}

// Two reference points give the origin and the signed size of one script unit per axis. With o =
// (-540, 960) and one = (-539, 959), sx is 1 and sy is -1, so world (0, 0) becomes (540, 960).
// Without a canvas parent, or with a zero scale, the world position is returned.
Vec2 TutorialController::ToScript(Vec2 local) const {
    const Vec2 world = TransformPoint(local);
    if (auto* canvas = dynamic_cast<const engine::Canvas*>(Parent())) {
        const Vec2 o = canvas->ReferenceTopLeftToWorld({0, 0});
        const Vec2 one = canvas->ReferenceTopLeftToWorld({1, 1});
        const float sx = one.x - o.x, sy = one.y - o.y;
        if (sx != 0 && sy != 0) return {(world.x - o.x) / sx, (world.y - o.y) / sy};
    }
    return world;
}

void TutorialController::WriteDump(nlohmann::json& out) const {
    nlohmann::json t;
    t["step"] = step_;
    nlohmann::json cells = nlohmann::json::array();
    for (const IntVec2& c : openCells_) cells.push_back({c.x, c.y});
    t["open"] = cells;
    if (tutoFinger && tutoFinger->ActiveSelf()) {
        const Vec2 s = ToScript(tutoFinger->Target());
        t["finger"] = {
            {"x", std::lround(s.x)}, {"y", std::lround(s.y)}, {"tapping", tutoFinger->IsTapping()}};
    } else {
        t["finger"] = nullptr;
    }
    t["ripples"] = tutoFinger ? tutoFinger->RippleCount() : 0;
    t["rotateIcon"] = rotImageTrs && rotImageTrs->IsSpinning();
    t["mask"] = blockMasking ? blockMasking->ShownIndex() : -1;
    t["banner"] = startImage && startImage->ActiveSelf();
    // The manager may be absent, so its uses are guarded. The page is null unless the popup is on
    // the stack, because currIdx keeps its last value after hiding.
    auto* popups = PopupManager::Existing();
    auto* popup = popups ? dynamic_cast<TutorialPopup*>(popups->GetPopup(PopupType::TutorialPopup)) : nullptr;
    const bool shown = popups && std::find(popups->PopupStack().begin(), popups->PopupStack().end(),
                                           PopupType::TutorialPopup) != popups->PopupStack().end();
    if (popup && shown)
        t["page"] = popup->currIdx;
    else
        t["page"] = nullptr;
    out["tutorial"] = t;
}

}  // namespace KQ::Tutorial
