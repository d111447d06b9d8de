/*
 * Builds a shelf row once and then reuses it for different toys. Create draws the board and adopts
 * three cells, PreInit hides the row until it has something to show, and each Init passes one
 * model and the shared pool to each cell. Release passes through to the cells, which hold what was
 * borrowed; the row itself keeps only pointers to children it owns.
 */
#include "ui/toy/ToyItemGroup.h"

#include <cmath>

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"

namespace KQ::UI {

using engine::Color;

namespace {
constexpr Color kWood = Color::Hex(0xC98B5A);
constexpr Color kWoodLight = Color::Hex(0xE0A978);
constexpr Color kWoodDark = Color::Hex(0x9C6641);
constexpr float kBoardWidth = 920;
constexpr float kBoardHeight = 30;
}  // namespace

std::unique_ptr<ToyItemGroup> ToyItemGroup::Create() {
    auto row = std::make_unique<ToyItemGroup>();
    row->SetSizeDelta({kBoardWidth, kHeight});
    // The cells' own standing line sets the board's height, so toys and board stay aligned if that
    // constant changes.
    const float boardTop = ToyCollectionItem::kBoardTopY;

    // the board: a shadow on the wall, the top face, and the darker front edge
    auto* shadow = row->AddChild<engine::Image>(
        "BoardShadow", engine::SpriteCanvas::RoundedRect(48, 48, 14, Color::White()));
    shadow->SetType(engine::Image::Type::Sliced);
    shadow->SetColor(Color{0, 0, 0, 0.14f});
    shadow->SetSizeDelta({kBoardWidth - 10, kBoardHeight});
    // The shadow has the board's height but sits 12 units lower, so a 12-unit strip shows beneath
    // the board.
    shadow->SetAnchoredPosition({0, boardTop - kBoardHeight / 2 - 12});
    shadow->SetRaycastTarget(false);
    auto* board = row->AddChild<engine::Image>("ShelfBoard",
                                               engine::SpriteCanvas::RoundedRect(48, 48, 12, Color::White()));
    board->SetType(engine::Image::Type::Sliced);
    board->SetColor(kWood);
    board->SetSizeDelta({kBoardWidth, kBoardHeight});
    // Positions are centres, so half the height is taken off to bring the board's upper edge level
    // with the standing line.
    board->SetAnchoredPosition({0, boardTop - kBoardHeight / 2});
    board->SetRaycastTarget(false);
    auto* top = board->AddChild<engine::Image>("Top", engine::SpriteCanvas::White());
    top->SetColor(kWoodLight);
    top->SetSizeDelta({kBoardWidth - 20, 6});
    top->SetAnchoredPosition({0, kBoardHeight / 2 - 5});
    top->SetRaycastTarget(false);
    auto* edge = board->AddChild<engine::Image>("Edge", engine::SpriteCanvas::White());
    edge->SetColor(kWoodDark);
    edge->SetSizeDelta({kBoardWidth - 20, 8});
    edge->SetAnchoredPosition({0, -kBoardHeight / 2 + 6});
    edge->SetRaycastTarget(false);

    for (int i = 0; i < 3; ++i) {
        auto* cell = static_cast<ToyCollectionItem*>(row->Adopt(ToyCollectionItem::Create()));
        cell->SetName("ToyCollectionItem" + std::to_string(i));
        // Index 0, 1 and 2 give x = -300, 0 and 300, which centres the middle cell on the row.
        cell->SetAnchoredPosition({static_cast<float>(i - 1) * kCellPitch, 0});
        row->items[size_t(i)] = cell;
    }
    return row;
}

void ToyItemGroup::PreInit() {
    KQObject::PreInit();
    _rectTrs = this;
    SetActive(false);
}

void ToyItemGroup::Init(const std::array<const KQ::Logic::ToyCollectionModel2*, 3>& models, ToyPool* pool) {
    KQObject::Init();
    SetActive(true);
    for (size_t i = 0; i < items.size(); ++i) items[i]->Init(models[i], pool);
}

void ToyItemGroup::Release() {
    KQObject::Release();
    for (auto* item : items) item->Release();
}

float ToyItemGroup::GetAnchorPosY(bool isAbs) const {
    // PreInit points _rectTrs at this same object, so the fallback gives the same answer before
    // PreInit has run.
    const float y = (_rectTrs ? _rectTrs : this)->AnchoredPosition().y;
    return isAbs ? std::fabs(y) : y;
}

}  // namespace KQ::UI
