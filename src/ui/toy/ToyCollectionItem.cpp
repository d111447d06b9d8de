#include "ui/toy/ToyCollectionItem.h"

#include <stdexcept>

#include "engine/SpriteCanvas.h"
#include "logic/toy/GlobalValue.h"
#include "logic/toy/ToyRules.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ToyCollectionSetting.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/toy/ToyDetailPopup.h"
#include "ui/toy/ToyPopups.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;
using KQ::CellType;

std::unique_ptr<ToyCollectionItem> ToyCollectionItem::Create() {
    auto cell = std::make_unique<ToyCollectionItem>();
    cell->SetSizeDelta({kWidth, kHeight});

    // the whole niche takes the tap (a drag over it scrolls the shelf instead)
    auto* button = cell->AddChild<engine::Button>("ToyCell");
    button->SetColor(Color::Clear());
    button->SetSizeDelta({kWidth, kHeight - 40});
    button->SetAnchoredPosition({0, 10});
    cell->button = button;
    button->onClick += [c = cell.get()] { c->OnPressedItem(); };

    // the niche: a soft panel standing on the board behind whatever the cell holds
    auto* niche =
        cell->AddChild<engine::Image>("Niche", engine::SpriteCanvas::RoundedRect(96, 96, 30, Color::White()));
    niche->SetType(engine::Image::Type::Sliced);
    niche->SetColor(Color{1, 1, 1, 0.14f});
    niche->SetSizeDelta({kWidth - 30, 236});
    niche->SetAnchoredPosition({0, kBoardTopY + 118});
    niche->SetRaycastTarget(false);
    cell->niche = niche;

    // the portrait slot: the portrait's size, its bottom edge on the board
    auto* slot = cell->AddChild<engine::Node>("ToyPortraitRoot");
    slot->SetSizeDelta({ToyPortrait::kSize, ToyPortrait::kSize});
    slot->SetPivot({0.5f, 0});
    slot->SetAnchoredPosition({0, kBoardTopY});
    slot->SetLocalScale({kPortraitScale, kPortraitScale, 1});
    cell->toyPortraitRoot = slot;

    // the plus sign of a free cell
    auto* plus = cell->AddChild<engine::Image>("PlusSign", engine::SpriteCanvas::Circle(128, Color::White()));
    plus->SetColor(Color::Hex(0xFFFFFF, 0.9f));
    plus->SetSizeDelta({132, 132});
    plus->SetAnchoredPosition({0, kBoardTopY + 112});
    plus->SetRaycastTarget(false);
    auto* icon =
        plus->AddChild<engine::Image>("Plus", engine::SpriteCanvas::Icon("plus", 96, Color::White()));
    icon->SetColor(Color::Hex(0xFF970D));
    icon->SetSizeDelta({84, 84});
    icon->SetRaycastTarget(false);
    plus->SetActive(false);
    cell->plusSign = plus;

    // the progress of a toy being filled, on the board's front edge
    auto* bar = static_cast<ToyProgressbar*>(cell->Adopt(ToyProgressbar::Create(210, 40)));
    bar->SetAnchoredPosition({0, kBoardTopY - 54});
    bar->SetActive(false);
    cell->toyProgressbar = bar;
    return cell;
}

void ToyCollectionItem::Init(const KQ::Logic::ToyCollectionModel2* model, ToyPool* pool) {
    Release();
    if (!model) {
        _data.reset();
        SetActive(false);
        return;
    }
    KQObject::Init();
    SetActive(true);
    _data = *model;
    button->SetName("ToyCell:" + std::to_string(model->cellIdx));
    plusSign->SetActive(false);
    // a place not yet available is only a faint outline
    niche->SetColor(Color{1, 1, 1, model->cellType == CellType::Empty ? 0.08f : 0.16f});
    toyProgressbar->Init(*model);
    switch (model->cellType) {
        case CellType::Toy:
        case CellType::ToyDone:
            toyPortraitRoot->SetActive(true);
            _portrait = pool ? pool->GetOrNull(model->toyIndex) : nullptr;
            if (_portrait) {
                toyPortraitRoot->SetSizeDelta(_portrait->SizeDelta());
                _portrait->Init(toyPortraitRoot, PortraitType::BottomAnchor, model->curBlockCount,
                                model->blockCountMax, model->toyIndex, InitType::TitleCollection);
            }
            break;
        case CellType::Addable:
            plusSign->SetActive(true);
            break;
        case CellType::Empty:
            break;
        default:
            throw std::out_of_range("ToyCollectionItem: cell type " +
                                    std::to_string(static_cast<int>(model->cellType)));
    }
}

void ToyCollectionItem::Release() {
    KQObject::Release();
    // a portrait another cell has taken since (a record with one toy in two cells) stays there
    if (_portrait && _portrait->Parent() == toyPortraitRoot && _portrait->Pool())
        _portrait->Pool()->ReturnToy(_portrait);
    _portrait = nullptr;
}

void ToyCollectionItem::OnPressedItem() {
    if (!_data || _data->cellType == CellType::Empty) return;
    auto* global = KQ::Logic::GlobalValue::Instance();
    if (_data->cellType == CellType::Addable) {
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ButtonClick);
        // the chosen cell goes with the list's opening only: a refused one leaves it as it was
        if (ToyPopups::ShowPopup(PopupType::ToyListPopup, 0)) global->spawnCellIdx = _data->cellIdx;
        return;
    }
    // a cell whose toy is not in the toy table (a damaged record) has nothing to show in detail
    const auto* toys = KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get();
    const int32_t toyCount = toys ? static_cast<int32_t>(toys->toyCollectionDataArray.size()) : 0;
    if (_data->toyIndex < 0 || _data->toyIndex >= toyCount) return;
    const auto& cells = KQ::GameDataManager2::Instance()->userInfo_Cache.toyIdList;
    const int32_t at = cells ? KQ::Logic::ToyRules::FindToyCell(*cells, _data->toyIndex) : -1;
    if (at < 0) return;
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ButtonClick);
    ToyDetailPopup::RequestOpen(at, false, 0);
}

}  // namespace KQ::UI
