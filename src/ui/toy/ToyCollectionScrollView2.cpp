/*
 * Turns the player's cached cells into models, pads them to the minimum count and shows them three
 * to a row through a recycling list view. PreInit connects callbacks that look up the pools and
 * models when they are called, so the list must not ask for rows before Init has made the pools.
 * Init can be repeated: it drops the old models, builds new ones, picks the focus cell, sets the
 * scroll and then resets the list. Release empties the shelf but keeps both pools for the next
 * Init.
 */
#include "ui/toy/ToyCollectionScrollView2.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/StateDump.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ToyCollectionSetting.h"

namespace KQ::UI {

using KQ::CellType;
using KQ::Logic::ToyCollectionModel2;

namespace {
constexpr int kRowPoolStep = 5;

const char* CellTypeText(CellType t) {
    switch (t) {
        case CellType::Toy:
            return "Toy";
        case CellType::ToyDone:
            return "ToyDone";
        case CellType::Addable:
            return "Addable";
        case CellType::Empty:
            return "Empty";
    }
    return "Unknown";
}
}  // namespace

ToyCollectionScrollView2::ToyCollectionScrollView2(std::string name) : KQObject(std::move(name)) {
    SetSizeDelta({kWidth, kHeight});
    _scrollRect = AddChild<engine::RecyclingListView>("ToyShelf");
    _scrollRect->SetSizeDelta({kWidth, kHeight});
    content = _scrollRect->Content();
}

ToyCollectionScrollView2::~ToyCollectionScrollView2() {
    // the list view goes with the tree; it must not call back into a shelf half torn down
    if (_scrollRect) {
        _scrollRect->createViewsHolder = nullptr;
        _scrollRect->updateViewsHolder = nullptr;
        _scrollRect->onViewsHolderDisabled = nullptr;
    }
}

void ToyCollectionScrollView2::PreInit() {
    // The dump callback captures this, so its subscription is kept in a member and goes with the
    // shelf.
    KQObject::PreInit();
    // the dump's "toys": the player's cells as stored, and what the shelf shows of them
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        auto cells = nlohmann::json::array();
        const auto& stored = KQ::GameDataManager2::Instance()->userInfo_Cache.toyIdList;
        if (stored)
            for (const auto& c : *stored)
                cells.push_back({{"cellType", CellTypeText(c.cellType)},
                                 {"toyIdx", c.toyIdx},
                                 {"curBlockCount", c.curBlockCount},
                                 {"blockCountMax", c.blockCountMax}});
        auto& toys = out["toys"];
        toys["cells"] = std::move(cells);
        const auto [first, last] = ShowRowIndexRange();
        toys["shelf"] = {
            {"shown", _isInit && ActiveInHierarchy()}, {"shownRows", {first, last}}, {"focusIdx", _focusIdx}};
    });
    _viewPortHeight = _scrollRect->RectSize().y;
    _scrollRect->SetItemSize(_groupHeight);
    // The pool keeps its rows as children of the content, while the list expects to be handed
    // ownership of a node. Detach turns the pooled row into such a node.
    _scrollRect->createViewsHolder = [this](int) -> std::unique_ptr<engine::Node> {
        ToyItemGroup* row = _itemGroupPool->Pop(false);
        return row->Detach();  // the list view adopts it back under the content
    };
    _scrollRect->updateViewsHolder = [this](engine::Node& row, int rowIndex) {
        static_cast<ToyItemGroup&>(row).Init(GetItems(rowIndex), toyPool);
    };
    // A row that scrolls out gives its portraits back here, so that they are free for the next row
    // that needs them.
    _scrollRect->onViewsHolderDisabled = [](engine::Node& row, int) {
        static_cast<ToyItemGroup&>(row).Release();
    };
}

void ToyCollectionScrollView2::MakePools() {
    // made when the shelf is first shown, not while the program starts: the portrait pool draws
    // every toy's picture
    _itemGroupPool = std::make_unique<KQ::Util::ObjectPool<ToyItemGroup>>(
        [] { return ToyItemGroup::Create(); }, "toyItemGroup", content, kRowPoolStep, kRowPoolStep, false);
    // the height of a row is the template's
    ToyItemGroup* probe = _itemGroupPool->Pop(false);
    _groupHeight = probe->SizeDelta().y;
    _itemGroupPool->Push(probe);
    // Replaces the size PreInit set from the default height, now that a real row has been
    // measured.
    _scrollRect->SetItemSize(_groupHeight);
    toyPool = static_cast<ToyPool*>(
        Adopt(ToyPool::Create(*KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get(), "ShelfToyPool")));
    toyPool->SetActive(false);
    toyPool->PreInit();
}

int32_t ToyCollectionScrollView2::FindFocusIdx(const std::vector<ToyCollectionModel2>& models) {
    auto first = [&](CellType t) -> int32_t {
        for (const auto& m : models)
            if (m.cellType == t) return m.cellIdx;
        return -1;
    };
    if (int32_t i = first(CellType::Addable); i >= 0) return i;
    if (int32_t i = first(CellType::Toy); i >= 0) return i;
    // With no free cell and no toy in progress the search runs from the end: ToyDone, ToyDone,
    // Empty gives 1.
    for (auto it = models.rbegin(); it != models.rend(); ++it)
        if (it->cellType != CellType::Empty) return it->cellIdx;
    return -1;
}

void ToyCollectionScrollView2::Init() {
    KQObject::Init();
    // The callback doubles as the mark that PreInit has run, so a shelf that is first reached
    // through Init still gets connected, and connected once.
    if (!_scrollRect->createViewsHolder) PreInit();
    engine::Log::Info("Toy collectionView");
    _isInit = false;
    _scrollRect->StopMovement();
    // The models are appended below, so the old ones must go first or the shelf would show both
    // sets.
    if (!_models.empty()) ReleaseValues();
    if (!_itemGroupPool) MakePools();

    const auto& cells = KQ::GameDataManager2::Instance()->userInfo_Cache.toyIdList;
    const int32_t cellCount = cells ? static_cast<int32_t>(cells->size()) : 0;
    const int32_t n = std::max(cellCount, kMinCells);
    _models.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        ToyCollectionModel2 m;
        m.cellIdx = i;
        if (i < cellCount) {
            const KQ::ToyData& c = (*cells)[static_cast<size_t>(i)];
            m.cellType = c.cellType;
            m.toyIndex = c.toyIdx;
            m.curBlockCount = c.curBlockCount;
            m.blockCountMax = c.blockCountMax;
            m.toyName = c.toyName;
        }
        _models.push_back(std::move(m));
    }

    _focusIdx = FindFocusIdx(_models);
    // Example with rows 360 high and the window of 720: focus 7 gives show index 4 and group 1, so
    // y starts at 0. The focus cell is in row 2, whose bottom is at 1080, so y becomes 360 and
    // rows 1 and 2 fill the window.
    _showIdx = _focusIdx < 3 ? 0 : _focusIdx - 3;
    engine::Log::Info("showIdx: " + std::to_string(_showIdx));
    // Rounds up to whole rows: 15 cells make 5 rows, 16 make 6. The minimum cell count keeps the
    // model list from being empty here.
    _totalGroupCount = (static_cast<int32_t>(_models.size()) - 1) / 3 + 1;
    const float contentHeight = _groupHeight * static_cast<float>(_totalGroupCount);
    // The lower bound of 1 keeps the row above from becoming negative when the focus is near the
    // top or there is none.
    _groupIdx = std::clamp(_showIdx / 3, 1, 999);
    engine::Log::Info("groupIdx: " + std::to_string(_groupIdx));

    // the row above the focus row at the top, brought down as far as it takes for the focus row
    // to be in the window, and never past the end of the content
    float y = static_cast<float>(_groupIdx - 1) * _groupHeight;
    if (_focusIdx >= 0) {
        const float focusBottom = static_cast<float>(_focusIdx / 3 + 1) * _groupHeight;
        y = std::max(y, focusBottom - _viewPortHeight);
    }
    y = std::clamp(y, 0.f, std::max(0.f, contentHeight - _viewPortHeight));
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
    _scrollRect->ResetItems(_totalGroupCount);
    _isInit = true;
}

// The models go first, then the list is reset to no rows, and ReturnAll last collects the
// portraits still out. The pool does not exist before the first Init, hence the check.
void ToyCollectionScrollView2::ReleaseValues() {
    _models.clear();
    if (_scrollRect) _scrollRect->ResetItems(0);
    if (toyPool) toyPool->ReturnAll();
}

void ToyCollectionScrollView2::Release() {
    KQObject::Release();
    ReleaseValues();
}

// The pointers lead into _models and hold only until that vector changes. With 16 models, row 5
// gives cell 15 and two nulls; a negative row gives three nulls. The index is computed in 64 bits
// so that a large row number cannot overflow.
std::array<const ToyCollectionModel2*, 3> ToyCollectionScrollView2::GetItems(int32_t rowIndex) const {
    std::array<const ToyCollectionModel2*, 3> out{};
    for (int32_t k = 0; k < 3; ++k) {
        const int64_t i = static_cast<int64_t>(rowIndex) * 3 + k;
        if (i >= 0 && i < static_cast<int64_t>(_models.size())) out[size_t(k)] = &_models[size_t(i)];
    }
    return out;
}

std::pair<int32_t, int32_t> ToyCollectionScrollView2::ShowRowIndexRange() const {
    const auto shown = _scrollRect->ShownItems();
    if (shown.empty()) return {0, -1};
    return {shown.front(), shown.back()};
}

ToyItemGroup* ToyCollectionScrollView2::RowOf(int32_t rowIndex) const {
    // The cast holds because createViewsHolder hands the list nothing but ToyItemGroup rows.
    return static_cast<ToyItemGroup*>(_scrollRect->RowOf(rowIndex));
}

void ToyCollectionScrollView2::DumpInfo(nlohmann::json& out) const {
    auto cells = nlohmann::json::array();
    for (const auto& m : _models)
        cells.push_back({{"cellIdx", m.cellIdx},
                         {"cellType", CellTypeText(m.cellType)},
                         {"toyIndex", m.toyIndex},
                         {"curBlockCount", m.curBlockCount},
                         {"blockCountMax", m.blockCountMax}});
    const auto [first, last] = ShowRowIndexRange();
    out["cells"] = std::move(cells);
    out["shownRows"] = {first, last};
    out["focusIdx"] = _focusIdx;
}

}  // namespace KQ::UI
