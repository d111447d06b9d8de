/*
 * Builds a reusable row of the toy list and handles presses on its fill and open buttons. Create
 * makes the widgets for every state once; Init copies a toy's model into the row, borrows a
 * portrait from the pool and lets ShowType switch on the parts of that state. ShowType hides
 * nothing, so AllSetActiveFalse has to run before it. A press goes through ToyCollection, and a
 * successful fill is written both to the row's own copy and to the list view's Data. A completed
 * or newly opened toy is handed on to ToyDetailPopup.
 */
#include "ui/toy/ToyListItem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "lib/Localize.h"
#include "logic/toy/GlobalValue.h"
#include "logic/toy/ToyCollection.h"
#include "logic/toy/ToyRules.h"
#include "save/GameDataManager2.h"
#include "services/sound/SoundManager.h"
#include "ui/goods/InfoToast.h"
#include "ui/popup/PopupManager.h"
#include "ui/toy/ToyDetailPopup.h"
#include "ui/toy/ToyPool.h"
#include "ui/toy/ToyPopupListView.h"
#include "ui/toy/ToyPortrait.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;
using KQ::Logic::ToyType;

namespace {

constexpr Color kCardColor = Color::Hex(0xFFFFFF);
constexpr Color kBadgeColor = Color::Hex(0xE3F6E8);
constexpr Color kBadgeInk = Color::Hex(0x2E9E55);
// Positions are centres measured from the row's middle: the circle covers -436 to -268, the text
// -245 to 185 and the button 190 to 410. Widening the text by more than 5 units runs it into the
// button.
constexpr float kCircleX = -352;
constexpr float kCircleSize = 168;
constexpr float kTextX = -245;  // left edge of the name and the description
constexpr float kTextWidth = 430;
constexpr float kButtonX = 300;
constexpr Vec2 kButtonSize{220, 124};
constexpr float kNameY = 24;
// the open button's price and block icon; a free toy's "FREE" is wider
constexpr float kPriceX = 63, kFreePriceX = 50;
constexpr float kIconX = -30, kFreeIconX = -42;
constexpr float kCostY = -24;
constexpr float kDelayDetailAfterComplete = 0.5f;

// The smallest font size is two thirds of the normal one in whole numbers, so 44 may shrink to 29;
// the max keeps it at 1 or more for tiny sizes. Raycasts are off so that a label does not take the
// press meant for the button under it.
engine::Text* AddText(engine::Node& parent, const std::string& name, int size, Color color, Vec2 box,
                      Vec2 pos, engine::TextAlign align, bool bold) {
    auto* t = parent.AddChild<engine::Text>(name, "", size);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetSizeDelta(box);
    t->SetAnchoredPosition(pos);
    t->SetAlignment(align);
    t->SetBestFit(std::max(1, size * 2 / 3));  // a longer translation is drawn smaller
    t->SetRaycastTarget(false);
    return t;
}

/// A rounded button with a label on top and a block icon with a number below.
KQ::Base::ButtonBase* AddCostButton(engine::Node& parent, const std::string& name, Color color,
                                    KQ::Base::ButtonWithText*& texts, engine::Image*& icon) {
    auto* b = parent.AddChild<KQ::Base::ButtonBase>(
        name, engine::SpriteCanvas::RoundedRect(120, 120, 40, Color::White()));
    b->button->SetType(engine::Image::Type::Sliced);
    b->button->SetColor(color);
    b->SetSizeDelta(kButtonSize);
    b->SetAnchoredPosition({kButtonX, 0});
    // The texts and icon references are overwritten by each call, so a caller that reuses a
    // variable must store its value before making the next button.
    texts = b->button->AddChild<KQ::Base::ButtonWithText>("Texts");
    texts->StretchToParent();
    // The label's box spans y 1 to 51 and the number's -49 to 1, so the two lines meet without
    // overlapping, inside the button's half height of 62.
    texts->buttonText = AddText(*texts, "Label", 36, Color::White(), {kButtonSize.x - 20, 50}, {0, 26},
                                engine::TextAlign::MiddleCenter, true);
    icon =
        texts->AddChild<engine::Image>("BlockIcon", engine::SpriteCanvas::Icon("block", 96, Color::White()));
    icon->SetSizeDelta({46, 46});
    icon->SetAnchoredPosition({kIconX, kCostY});
    icon->SetRaycastTarget(false);
    texts->numberText = AddText(*texts, "Number", 38, Color::White(), {120, 50}, {kPriceX, kCostY},
                                engine::TextAlign::MiddleCenter, true);
    return b;
}

KQ::UserInfo& User() {
    return KQ::GameDataManager2::Instance()->userInfo_Cache;
}

// A missing block record counts as no blocks: any positive price is then refused, while a free toy
// still passes because 0 < 0 is false.
int32_t Blocks() {
    const auto& block = User().block;
    return block ? block->val : 0;
}

// Returns a reference, so the fallback has to be static; a local empty vector would be gone by the
// time the caller reads it.
const std::vector<KQ::ToyData>& CellsNow() {
    static const std::vector<KQ::ToyData> none;
    const auto& cells = User().toyIdList;
    return cells ? *cells : none;
}

}  // namespace

std::unique_ptr<ToyListItem> ToyListItem::Create(float width) {
    auto row = std::make_unique<ToyListItem>();
    row->SetSizeDelta({width, kHeight});

    row->cardBg =
        row->AddChild<engine::Image>("Card", engine::SpriteCanvas::RoundedRect(120, 120, 44, Color::White()));
    row->cardBg->SetType(engine::Image::Type::Sliced);
    row->cardBg->SetColor(kCardColor);
    row->cardBg->SetSizeDelta({width - 16, kHeight - 14});
    row->cardBg->SetRaycastTarget(false);

    // Everything but the card hangs under this node, so one alpha hides the whole toy layout and
    // leaves the card as background for the coming-soon message.
    auto* common = row->AddChild<engine::Node>("CommonCell");
    common->StretchToParent();
    row->commonCellGroup = &common->AddGroupFader();

    row->circleBg =
        common->AddChild<engine::Image>("CircleBg", engine::SpriteCanvas::Circle(256, Color::White()));
    row->circleBg->SetSizeDelta({kCircleSize, kCircleSize});
    row->circleBg->SetAnchoredPosition({kCircleX, 0});
    row->circleBg->SetRaycastTarget(false);
    // A separate node with the circle's size and place; Init attaches the portrait here, beside
    // the tinted image rather than under it.
    row->circleTrs = common->AddChild<engine::Node>("Circle");
    row->circleTrs->SetSizeDelta({kCircleSize, kCircleSize});
    row->circleTrs->SetAnchoredPosition({kCircleX, 0});

    // The box is placed by its centre, so the left edge -245 plus half of 430 gives -30.
    const float textCentre = kTextX + kTextWidth / 2;
    row->toyNameText = AddText(*common, "ToyName", 44, normalNameColor, {kTextWidth, 58},
                               {textCentre, kNameY}, engine::TextAlign::MiddleLeft, true);
    row->descText = AddText(*common, "Desc", 30, normalDescColor, {kTextWidth, 46}, {textCentre, -34},
                            engine::TextAlign::MiddleLeft, false);

    // The gauge is 270 wide, so a centre 135 right of kTextX lines its left edge up with the name.
    row->toyGauge = static_cast<ToyGauge*>(common->Adopt(ToyGauge::Create(270, 40)));
    row->toyGauge->SetAnchoredPosition({kTextX + 135, -32});
    // the count sits to the right of the bar, inside the card
    row->toyGauge->countText->SetFontSize(28);
    row->toyGauge->countText->SetSizeDelta({130, 40});
    // Measured from the gauge's centre: the bar ends at 135 and the count's box runs from 140 to
    // 270. In the row that box ends at 160, which is 30 units before the button.
    row->toyGauge->countText->SetAnchoredPosition({135 + 70, 0});
    row->toyGauge->percentText->SetFontSize(26);

    engine::Image* icon = nullptr;
    row->fillBlockButton =
        AddCostButton(*common, "FillButton", fillButtonColor, row->fillBlockButtonText, icon);
    // The raw pointer stays valid after Create returns, because handing on the unique_ptr does not
    // move the row itself.
    row->fillBlockButton->button->onClick += [r = row.get()] { r->OnPressedFillBlockButton(); };
    // This second call replaces the fill button's icon in the shared variable, so canOpenIconTrs
    // below gets the open button's icon. Swapping the two calls would make ShowType move the wrong
    // one.
    row->openToyBlockButton =
        AddCostButton(*common, "OpenButton", canOpenImageColor, row->openToyBlockButtonText, icon);
    row->openToyBlockButton->button->onClick += [r = row.get()] { r->OnPressedCanOpenButton(); };
    row->canOpenImage = row->openToyBlockButton->button;
    row->canOpenIconTrs = icon;
    row->canOpenPriceTextTrs = row->openToyBlockButtonText->numberText;

    row->lockedToyBlockButton = common->AddChild<KQ::Base::ButtonBase>(
        "LockedButton", engine::SpriteCanvas::RoundedRect(120, 120, 40, Color::White()));
    row->lockedToyBlockButton->button->SetType(engine::Image::Type::Sliced);
    row->lockedToyBlockButton->button->SetColor(disableButtonColor);
    row->lockedToyBlockButton->SetSizeDelta(kButtonSize);
    row->lockedToyBlockButton->SetAnchoredPosition({kButtonX, 0});
    // No handler is bound to this button here; without animation and sound a press on the padlock
    // gives no response.
    row->lockedToyBlockButton->SetButtonAnimation(false);
    row->lockedToyBlockButton->isPlayButtonSound = false;
    auto* lockIcon = row->lockedToyBlockButton->button->AddChild<engine::Image>(
        "LockIcon", engine::SpriteCanvas::Icon("lock", 96, Color::White()));
    lockIcon->SetSizeDelta({64, 64});
    lockIcon->SetRaycastTarget(false);

    row->completedBadge = common->AddChild<engine::Image>(
        "CompletedBadge", engine::SpriteCanvas::RoundedRect(120, 120, 40, Color::White()));
    // The member is a plain Node because later code only switches it on and off; the cast is valid
    // since the object was just created as an Image.
    auto* badge = static_cast<engine::Image*>(row->completedBadge);
    badge->SetType(engine::Image::Type::Sliced);
    badge->SetColor(kBadgeColor);
    badge->SetSizeDelta({250, 76});
    badge->SetAnchoredPosition({kButtonX, 0});
    badge->SetRaycastTarget(false);
    auto* check = badge->AddChild<engine::Image>("Check", engine::SpriteCanvas::Icon("check", 96, kBadgeInk));
    check->SetSizeDelta({40, 40});
    check->SetAnchoredPosition({-92, 0});
    check->SetRaycastTarget(false);
    // The check starts at -112 and this box ends at 113, so the pair sits centred in the 250 wide
    // badge.
    row->completedText = AddText(*badge, "CompletedText", 30, kBadgeInk, {190, 60}, {18, 0},
                                 engine::TextAlign::MiddleCenter, true);

    auto* soon = row->AddChild<engine::Node>("ComingSoon");
    soon->StretchToParent();
    row->comingSoonTextGroup = &soon->AddGroupFader();
    // Three icons at x -372, -312 and -252, the middle one in a different colour. The last ends at
    // -224, just before the message's box, which starts at -210.
    for (int i = 0; i < 3; ++i) {
        auto* gift = soon->AddChild<engine::Image>(
            "Gift", engine::SpriteCanvas::Icon("gift", 96, Color::Hex(i == 1 ? 0xFF8A3D : 0xFFC83D)));
        gift->SetSizeDelta({56, 56});
        gift->SetAnchoredPosition({-372.f + static_cast<float>(i) * 60.f, 0});
        gift->SetRaycastTarget(false);
    }
    // Init finds this text by its node name to localize it, so the name must stay the same in both
    // places.
    AddText(*soon, "ComingSoonText", 40, normalDescColor, {600, 70}, {90, 0}, engine::TextAlign::MiddleCenter,
            true);

    row->AllSetActiveFalse();
    row->comingSoonTextGroup->alpha = 0;
    return row;
}

// Undoes what ShowType may have left from the previous toy: Completed moves the name to y 0, and
// Locked greys the name, description and circle. The open button's colour and animation are not
// reset here, since CanOpen sets them each time. The two group alphas are left to Init.
void ToyListItem::AllSetActiveFalse() {
    descText->SetActive(false);
    descText->SetColor(normalDescColor);
    toyGauge->SetActive(false);
    toyNameText->SetColor(normalNameColor);
    toyNameText->SetAnchoredPosition({toyNameText->AnchoredPosition().x, kNameY});
    circleBg->SetColor(normalCircleColor);
    fillBlockButton->SetActive(false);
    openToyBlockButton->SetActive(false);
    lockedToyBlockButton->SetActive(false);
    completedBadge->SetActive(false);
}

// Without a pool the pointer is merely dropped. Clearing it makes a second call harmless, so a
// portrait is not returned twice.
void ToyListItem::Release(ToyPool* pool) {
    if (_portrait && pool) pool->ReturnToy(_portrait);
    _portrait = nullptr;
}

void ToyListItem::NameButtons(int itemIndex) {
    const std::string prefix = "ToyRow:" + std::to_string(itemIndex) + ":";
    fillBlockButton->SetName(prefix + "Fill");
    openToyBlockButton->SetName(prefix + "Open");
    lockedToyBlockButton->SetName(prefix + "Lock");
}

// Toy 0 is free. Both the label in ShowType and the check on pressing use this method, so the
// price shown is the price tested.
int32_t ToyListItem::OpenPrice() const {
    return _data.toyId == 0 ? 0 : _data.blockFillOnce;
}

void ToyListItem::Init(const KQ::Logic::ToyListItemModel& model, ToyPopupListView* listView, ToyPool* pool,
                       InfoToast* toast) {
    KQObject::Init();
    // Must come before _pool is replaced: the old portrait goes back to the pool it was taken
    // from, and the argument serves only when the row has none yet.
    if (_portrait) Release(_pool ? _pool : pool);
    AllSetActiveFalse();
    _data = model;
    _listView = listView;
    _pool = pool;
    _infoToast = toast;
    commonCellGroup->alpha = 1;
    comingSoonTextGroup->alpha = 0;
    // The coming-soon row ends here without a portrait and without reaching ShowType, which would
    // throw for this type.
    if (_data.toyType == ToyType::ComingSoon) {
        commonCellGroup->alpha = 0;
        comingSoonTextGroup->alpha = 1;
        if (auto* text = comingSoonTextGroup->Owner()->GetChildOrNull<engine::Text>("ComingSoonText"))
            KQ::Util::Localize::On(*text, "comingSoon");
        return;
    }
    // The portrait may be null, with no pool or none for this toy; the row then works without it,
    // which is why later uses test the pointer.
    _portrait = _pool ? _pool->GetOrNull(_data.toyId) : nullptr;
    if (_portrait) {
        _portrait->Init(circleTrs, PortraitType::CenterAnchor, _data.curBlockCount, _data.totalBlockCount,
                        _data.toyId, InitType::ListPopup);
        _portrait->SetLocalScale({kPortraitScale, kPortraitScale, 1});
    }
    KQ::Util::Localize::On(*toyNameText, _data.toyName);
    ShowType();
}

// Expects the row freshly reset by AllSetActiveFalse. It runs from Init and again when a fill
// completes the toy, so it reads _data and not the model passed to Init.
void ToyListItem::ShowType() {
    switch (_data.toyType) {
        case ToyType::Completed:
            // This state has no second line, so the name drops from y 24 to the middle of the
            // card.
            toyNameText->SetAnchoredPosition({toyNameText->AnchoredPosition().x, 0});
            completedBadge->SetActive(true);
            KQ::Util::Localize::On(*completedText, "completed");
            break;
        case ToyType::Progressing:
            toyGauge->SetActive(true);
            toyGauge->InitGauge(_data.curBlockCount, _data.totalBlockCount);
            fillBlockButton->SetActive(true);
            fillBlockButtonText->InitButtonText({}, _data.blockFillOnce);
            if (fillBlockButtonText->buttonText)
                KQ::Util::Localize::On(*fillBlockButtonText->buttonText, "getPiece");
            break;
        case ToyType::CanOpen: {
            const int32_t price = OpenPrice();
            descText->SetActive(true);
            KQ::Util::Localize::On(*descText, "getNewToy");
            openToyBlockButton->SetActive(true);
            openToyBlockButtonText->InitButtonText({}, price);
            if (openToyBlockButtonText->buttonText)
                KQ::Util::Localize::On(*openToyBlockButtonText->buttonText, "open");
            // Both positions are set for either price, because a reused row may still hold the
            // other layout. A price of 0 moves the number from 63 to 50 and the icon from -30 to
            // -42.
            canOpenPriceTextTrs->SetAnchoredPosition({price == 0 ? kFreePriceX : kPriceX, kCostY});
            canOpenIconTrs->SetAnchoredPosition({price == 0 ? kFreeIconX : kIconX, kCostY});
            if (_portrait) _portrait->SetLock();
            // A negative index means that no cell can take a new toy. The button is then greyed
            // and still, but it keeps its handler, and OnPressedCanOpenButton deals with the
            // press.
            const bool hasFreeCell =
                KQ::Logic::ToyRules::FindFirstCell(CellsNow(), KQ::CellType::Addable) >= 0;
            canOpenImage->SetColor(hasFreeCell ? canOpenImageColor : disableButtonColor);
            openToyBlockButton->SetButtonAnimation(hasFreeCell);
            break;
        }
        case ToyType::Locked:
            descText->SetActive(true);
            KQ::Util::Localize::On(*descText, "lock");
            descText->SetColor(disableTextColor);
            toyNameText->SetColor(disableTextColor);
            circleBg->SetColor(disableButtonColor);
            if (_portrait) _portrait->SetLock();
            lockedToyBlockButton->SetActive(true);
            break;
        // Also reached by ComingSoon, which Init must filter out beforehand.
        default:
            throw std::out_of_range("toyType");
    }
}

// Checks first, then fills, then updates the row, the list's data and the portrait. Nothing shown
// changes unless ToyCollection reports Filled or Completed.
void ToyListItem::OnPressedFillBlockButton() {
    const int32_t fillOnce = _data.blockFillOnce;
    if (Blocks() < fillOnce) {
        if (_infoToast) _infoToast->ShowInfoToast(InfoToastType::NotEnoughBlock);
        return;
    }
    if (_data.toyType == ToyType::Completed) {
        engine::Log::Error("DATA Type is Completed..");
        return;
    }
    // Cells are indexed by shelf position, not by toy id, so the toy's cell has to be looked up; a
    // toy without a cell ends the press quietly.
    const int32_t cellIdx = KQ::Logic::ToyRules::FindToyCell(CellsNow(), _data.toyId);
    if (cellIdx < 0) return;
    const auto result = KQ::Logic::ToyCollection::FillToyOnce(cellIdx, [this] {
        if (_infoToast) _infoToast->ShowInfoToast(InfoToastType::NotEnoughBlock);
    });
    if (result.change != KQ::Logic::ToyChange::Filled && result.change != KQ::Logic::ToyChange::Completed)
        return;

    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::FillBlock);
    // ToyListPopup::Release reads this flag to decide whether to rebuild the shelf.
    if (_listView) _listView->IsChanged = true;
    // Fetched after the fill so that it holds the new count; the bound is covered by the index
    // found above.
    const KQ::ToyData& cell = CellsNow()[static_cast<size_t>(cellIdx)];
    _data.curBlockCount = cell.curBlockCount;
    // the list keeps its items: a row filled again after scrolling away shows the new count
    if (_listView) {
        for (auto& item : _listView->Data)
            if (item.toyId == _data.toyId) item.curBlockCount = cell.curBlockCount;
    }
    if (result.change == KQ::Logic::ToyChange::Filled) {
        toyGauge->UpdateGauge(_data.curBlockCount, 0.3f, false);
        if (_portrait) _portrait->UpdatePortrait(cell, false);
        return;
    }

    // The type is changed in the row's copy and in the list's item, so the toy still shows its
    // badge when a row is filled for it again.
    _data.toyType = ToyType::Completed;
    if (_listView) {
        for (auto& item : _listView->Data)
            if (item.toyId == _data.toyId) item.toyType = ToyType::Completed;
    }
    if (_portrait) _portrait->UpdatePortrait(cell, true);
    // The reset takes away the gauge and fill button before ShowType puts up the badge; the
    // portrait stays in place.
    AllSetActiveFalse();
    ShowType();
    // the request carries this cell and its celebration through the wait before the detail
    ToyDetailPopup::RequestOpen(cellIdx, true, kDelayDetailAfterComplete);
}

// Opens the toy along one of two paths. With a shelf cell chosen beforehand (spawnCellIdx of 0 or
// more), the detail is requested before the list is asked to close; otherwise the list closes
// first and the detail follows.
void ToyListItem::OnPressedCanOpenButton() {
    const int32_t price = OpenPrice();
    if (Blocks() < price) {
        if (_infoToast) _infoToast->ShowInfoToast(InfoToastType::NotEnoughBlock);
        return;
    }
    auto* global = KQ::Logic::GlobalValue::Instance();
    auto* popups = PopupManager::Instance();
    // Read now, because spawnCellIdx is set back to -1 further down.
    const bool fromFreeCell = global->spawnCellIdx >= 0;
    const auto result = KQ::Logic::ToyCollection::OpenToy(_data.toyId);
    const bool opened = result.change == KQ::Logic::ToyChange::Opened;
    if (!fromFreeCell && !opened) return;  // no free cell: the greyed button does nothing

    ToyPopupListView* list = _listView;  // this row may be filled for another toy below
    if (opened) {
        if (list) list->IsChanged = true;
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::FillBlock);
        // May fill this row for another toy, so the code after it relies on locals and result, not
        // on _data or _listView.
        if (list) list->RefreshScrollView();
    }
    if (fromFreeCell) {
        // The detail popup opens over the list, which comes back refreshed when it closes: the
        // request to close the list comes while that opening runs and is refused. After a
        // failed opening the same request closes the list.
        if (opened) ToyDetailPopup::RequestOpen(result.cellIdx, false, 0);
        // The choice of cell is used up even if the opening failed, so a later press is not taken
        // for that cell.
        global->spawnCellIdx = -1;
        popups->PopHidePopup();
        return;
    }
    popups->PopHidePopup();
    ToyDetailPopup::RequestOpen(result.cellIdx, false, 0);
}

}  // namespace KQ::UI
