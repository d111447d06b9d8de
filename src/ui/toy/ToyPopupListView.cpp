/*
 * Turns the stored toy cells and the toy table into list items, and lends rows their portraits
 * from one pool. PreInit installs the callbacks through which the recycling list makes, fills and
 * empties rows; RefreshScrollView rebuilds Data, sets the scroll and has ResetItems fill the rows.
 * holders_ leads from a row node back to its ToyListItem. PreInit and EnsurePool must come before
 * the first refresh, because rows are handed toyPool as they are filled.
 */
#include "ui/toy/ToyPopupListView.h"

#include <algorithm>

#include "lib/Localization.h"
#include "logic/toy/ToyRules.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ToyCollectionSetting.h"
#include "ui/goods/InfoToast.h"
#include "ui/toy/ToyListItem.h"
#include "ui/toy/ToyPool.h"

namespace KQ::UI {

using KQ::Logic::ToyType;

ToyPopupListView::ToyPopupListView(std::string name) : engine::RecyclingListView(std::move(name)) {}

void ToyPopupListView::PreInit() {
    _rectTrs = this;
    SetItemSize(ToyListItem::kHeight, 0);
    createViewsHolder = [this](int itemIndex) { return CreateViewsHolder(itemIndex); };
    updateViewsHolder = [this](engine::Node& row, int itemIndex) {
        if (auto* holder = HolderOf(row)) UpdateViewsHolder(*holder, itemIndex);
    };
    onViewsHolderDisabled = [this](engine::Node& row, int) {
        if (auto* holder = HolderOf(row)) OnViewsHolderDisabled(*holder);
    };
}

void ToyPopupListView::EnsurePool(const KQ::Sdb::ToyCollectionSetting& setting) {
    if (toyPool) return;
    auto pool = ToyPool::Create(setting, "ToyListPool");
    pool->SetActive(false);  // waiting portraits are not drawn; a slot shows the one it holds
    toyPool = static_cast<ToyPool*>(Adopt(std::move(pool)));
    toyPool->PreInit();
}

std::unique_ptr<engine::Node> ToyPopupListView::CreateViewsHolder(int /*itemIndex*/) {
    // The width is kept to at least 1, even while the list's rectangle has none. The caller owns
    // the row; holders_ keeps plain pointers and never drops an entry, so rows must live as long
    // as the list uses them.
    auto row = ToyListItem::Create(std::max(_rectTrs ? _rectTrs->RectSize().x : RectSize().x, 1.f));
    holders_.push_back({row.get(), row.get()});
    return row;
}

ToyListItemViewHolder* ToyPopupListView::HolderOf(const engine::Node& row) {
    // The result points into holders_, so it is good only until CreateViewsHolder adds another
    // row.
    for (auto& h : holders_)
        if (h.root == &row) return &h;
    return nullptr;
}

void ToyPopupListView::UpdateViewsHolder(ToyListItemViewHolder& holder, int itemIndex) {
    if (itemIndex < 0 || itemIndex >= static_cast<int>(Data.size())) return;
    holder.item->Init(Data[static_cast<size_t>(itemIndex)], this, toyPool, infoToast);
    holder.item->NameButtons(itemIndex);
}

void ToyPopupListView::OnViewsHolderDisabled(ToyListItemViewHolder& holder) {
    holder.item->Release(toyPool);
}

float ToyPopupListView::ScrollPositionFor(int completeIdx, float contentHeight, float viewportHeight) {
    const float overflow = contentHeight - viewportHeight;
    if (overflow <= 0) return 1;
    // With 20 rows of 195 the content is 3900 and overflows a 1360 viewport by 2540: row 3 gives 1
    // - 585 / 2540, about 0.77, which RefreshScrollView turns back into an offset of 585. Row 15
    // would need 2925, so the clamp stops at 0, the bottom.
    return 1 - std::clamp(static_cast<float>(completeIdx) * kScrollRowHeight / overflow, 0.f, 1.f);
}

void ToyPopupListView::RefreshScrollView() {
    if (infoToast) infoToast->Init();
    StopMovement();
    // Old rows give their portraits back before new ones borrow them: a toy has a single portrait,
    // and it may now belong in another row.
    RemoveAllItems();

    const auto* setting = KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get();
    const auto& cells = KQ::GameDataManager2::Instance()->userInfo_Cache.toyIdList;
    Data = KQ::Logic::ToyRules::GetToyList(cells ? *cells : std::vector<KQ::ToyData>{}, *setting);

    // the scroll is put in place before the rows are made, so that only the rows in sight there
    // are filled
    int lastComplete = 0;
    // With no complete toy the index stays 0, which leaves the list at the top.
    for (size_t i = 0; i < Data.size(); ++i)
        if (Data[i].toyType == ToyType::Completed) lastComplete = static_cast<int>(i);
    const int count = static_cast<int>(Data.size());
    const float contentHeight =
        count > 0 ? static_cast<float>(count) * ItemSize() + static_cast<float>(count - 1) * Spacing() : 0;
    const float overflow = std::max(0.f, contentHeight - Viewport()->RectSize().y);
    const float position = ScrollPositionFor(lastComplete, contentHeight, Viewport()->RectSize().y);
    Content()->SetAnchoredPosition({Content()->AnchoredPosition().x, (1 - position) * overflow});
    ResetItems(count);  // fills every row in sight
}

void ToyPopupListView::Release() {
    StopMovement();
    RemoveAllItems();  // each row in use gives its portrait back as it is disabled
    // Goes over every row ever made, including those waiting for reuse, so that none keeps a
    // pointer to a portrait.
    for (auto& h : holders_) h.item->Release(toyPool);
    if (toyPool) toyPool->ReturnAll();
    Data.clear();
}

std::string ToyPopupListView::Term(const std::string& term) {
    return KQ::Util::Localization::Term(term);
}

std::vector<ToyPopupListView::VisibleRow> ToyPopupListView::VisibleRows() const {
    std::vector<VisibleRow> rows;
    for (int index : ShownItems()) {
        if (index < 0 || index >= static_cast<int>(Data.size())) continue;
        const auto& d = Data[static_cast<size_t>(index)];
        rows.push_back({index, d.toyId, d.toyType});
    }
    return rows;
}

ToyListItem* ToyPopupListView::ItemAt(int itemIndex) const {
    engine::Node* row = RowOf(itemIndex);
    // Every holder has a non-null root, so a null row matches none and gives nullptr.
    for (const auto& h : holders_)
        if (h.root == row) return h.item;
    return nullptr;
}

}  // namespace KQ::UI
