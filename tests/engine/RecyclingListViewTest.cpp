// The recycling list: rows for exactly the items in sight, wherever the list is scrolled (set,
// dragged or flung through the pointer), rows made only for the first screenful and used again
// after, and the normalized position.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "EngineTestBase.h"
#include "engine/Input.h"
#include "engine/RecyclingListView.h"

using namespace engine;

namespace {

// A row that remembers the item it was last filled with.
class Row : public Node {
  public:
    Row() : Node("Row") {}
    int shows = -1;
};

class RecyclingListViewTest : public Test::EngineTestBase {
  protected:
    // a 200 × 300 window onto rows 50 high with a gap of 10 (5 or 6 rows in sight)
    static constexpr float kRow = 50, kGap = 10, kViewH = 300;

    void SetUp() override {
        EngineTestBase::SetUp();
        list = Root().AddChild<RecyclingListView>();
        list->SetSizeDelta({200, kViewH});
        list->SetPosition({270, 480, 0});
        list->createViewsHolder = [this](int) {
            ++made;
            return std::make_unique<Row>();
        };
        list->updateViewsHolder = [this](Node& row, int index) {
            static_cast<Row&>(row).shows = index;
            ++fills;
        };
        list->onViewsHolderDisabled = [this](Node& row, int index) {
            EXPECT_EQ(static_cast<Row&>(row).shows, index);
            ++disabled;
        };
        list->SetItemSize(kRow, kGap);
        list->ResetItems(100);
        Frame();
    }

    // The items whose rectangle overlaps the visible window, worked out from the content's place
    // on screen.
    std::vector<int> ItemsInSight() const {
        const float viewTop = list->Viewport()->TransformPoint({0, kViewH / 2}).y;
        const float contentTop = viewTop + list->Content()->AnchoredPosition().y;
        std::vector<int> v;
        for (int i = 0; i < list->ItemCount(); ++i) {
            const float top = contentTop - float(i) * (kRow + kGap), bottom = top - kRow;
            if (bottom < viewTop && top > viewTop - kViewH) v.push_back(i);
        }
        return v;
    }
    // Every item in sight has one row, placed over it and filled with it; no other row is shown.
    void ExpectRowsMatchTheScroll() {
        const std::vector<int> expected = ItemsInSight();
        EXPECT_EQ(list->ShownItems(), expected);
        std::set<const Node*> rows;
        int shownRows = 0;
        for (auto& c : list->Content()->Children()) shownRows += c->ActiveSelf();
        EXPECT_EQ(shownRows, static_cast<int>(expected.size()));
        const float contentTop = list->Content()->TransformPoint({0, 0}).y;
        for (int i : expected) {
            auto* row = static_cast<Row*>(list->RowOf(i));
            ASSERT_NE(row, nullptr) << "item " << i;
            EXPECT_TRUE(rows.insert(row).second) << "item " << i << " shares a row";
            EXPECT_EQ(row->shows, i);
            EXPECT_TRUE(row->ActiveSelf());
            const float rowTop = row->TransformPoint({0, row->LocalRect().y + row->LocalRect().height}).y;
            EXPECT_NEAR(contentTop - rowTop, float(i) * (kRow + kGap), 1e-3) << "item " << i;
            EXPECT_NEAR(row->RectSize().y, kRow, 1e-4);
        }
    }
    void Drag(std::vector<Vec2> path) {
        Input::QueuePointer(Input::RawKind::Down, path.front());
        Frame();
        for (size_t i = 1; i < path.size(); ++i) {
            Input::QueuePointer(Input::RawKind::Move, path[i]);
            Frame();
        }
        Input::QueuePointer(Input::RawKind::Up, path.back());
        Frame();
    }

    RecyclingListView* list = nullptr;
    int made = 0, fills = 0, disabled = 0;
};

TEST_F(RecyclingListViewTest, EachItemInSightHasExactlyOneRowWhileScrolledInSteps) {
    ExpectRowsMatchTheScroll();
    EXPECT_EQ(list->ShownItems().front(), 0);
    const int firstScreen = made;
    EXPECT_EQ(firstScreen, 5);
    // down the whole list and back in uneven steps, across gaps and row edges
    const float overflow = list->Content()->RectSize().y - kViewH;
    for (float y = 0; y <= overflow; y += 23.5f) {
        list->SetVerticalNormalizedPosition(1 - y / overflow);
        SCOPED_TRACE(y);
        ExpectRowsMatchTheScroll();
    }
    for (float y = overflow; y >= 0; y -= 71) {
        list->SetVerticalNormalizedPosition(1 - y / overflow);
        Frame();
        SCOPED_TRACE(y);
        ExpectRowsMatchTheScroll();
    }
    EXPECT_LE(made, 6);  // 6 rows at most are ever in sight at once
    EXPECT_EQ(list->CreatedRowCount(), made);
    EXPECT_EQ(static_cast<int>(list->Content()->ChildCount()), made);
}

TEST_F(RecyclingListViewTest, DragAndFlingThroughThePointerMoveTheRowsWithTheContent) {
    // a slow drag up without inertia: 120 once the drag has started (after 20)
    list->inertia = false;
    Drag({{270, 400}, {270, 420}, {270, 470}, {270, 520}, {270, 540}});
    ExpectRowsMatchTheScroll();
    EXPECT_NEAR(list->Content()->AnchoredPosition().y, 120, 1e-3);
    // a quick flick up: the list coasts on for screens, rows following every frame
    list->inertia = true;
    Drag({{270, 360}, {270, 380}, {270, 450}, {270, 520}, {270, 590}});
    const float released = list->Content()->AnchoredPosition().y;
    float last = released;
    int moving = 0;
    for (int f = 0; f < 240; ++f) {
        Frame();
        SCOPED_TRACE(f);
        ExpectRowsMatchTheScroll();
        moving += list->Content()->AnchoredPosition().y != last;
        last = list->Content()->AnchoredPosition().y;
    }
    EXPECT_GT(moving, 30);
    EXPECT_GT(last - released, 2 * kViewH);
    EXPECT_LE(made, 6);
    // and a drag past the top end springs back to the first item
    list->ScrollToItem(0);
    Drag({{270, 500}, {270, 480}, {270, 420}, {270, 380}});
    for (int f = 0; f < 120; ++f) Frame();
    EXPECT_NEAR(list->Content()->AnchoredPosition().y, 0, 0.5f);
    ExpectRowsMatchTheScroll();
}

TEST_F(RecyclingListViewTest, NormalizedPositionRoundTripsAndMatchesTheItemsShown) {
    for (float p : {1.f, 0.75f, 0.5f, 0.123f, 0.f}) {
        SCOPED_TRACE(p);
        list->SetVerticalNormalizedPosition(p);
        EXPECT_NEAR(list->NormalizedPosition().y, p, 1e-5);
        ExpectRowsMatchTheScroll();
    }
    EXPECT_EQ(list->ShownItems().back(), 99);  // the bottom end shows the last item
    list->ScrollToItem(40);
    EXPECT_EQ(list->ShownItems().front(), 40);
    EXPECT_NEAR(list->NormalizedPosition().y,
                1 - 40 * (kRow + kGap) / (list->Content()->RectSize().y - kViewH), 1e-5);
}

TEST_F(RecyclingListViewTest, NewItemsRefillTheRowsInSightAndFewerItemsDisableTheRest) {
    list->ScrollToItem(98);  // as far as the content allows: the last rows
    ExpectRowsMatchTheScroll();
    const int madeBefore = made;
    list->ResetItems(3);  // the scroll comes back inside the shorter content
    EXPECT_EQ(list->ShownItems(), (std::vector<int>{0, 1, 2}));
    ExpectRowsMatchTheScroll();
    EXPECT_EQ(made, madeBefore);
    const int fillsBefore = fills;
    list->Refresh();
    EXPECT_EQ(fills, fillsBefore + 3);
    const int disabledBefore = disabled;
    list->RemoveAllItems();
    EXPECT_TRUE(list->ShownItems().empty());
    EXPECT_EQ(disabled, disabledBefore + 3);
    for (auto& c : list->Content()->Children()) EXPECT_FALSE(c->ActiveSelf());
}

}  // namespace
