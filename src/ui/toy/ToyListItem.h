#pragma once
// One row of the toy list: a toy's portrait on a circle, its name, and what the player can do with
// it. A toy in progress shows its gauge and a fill button, an openable toy its price on an open
// button (greyed when no shelf cell is free), a locked toy a padlock, a complete toy a badge; the
// last row of the list only says that more toys are coming.
//
// The row view is made by code (Create) and used again for other toys as the list scrolls: Init
// fills it for a toy and gives back the portrait it held before; Release gives it back too.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "logic/toy/ToyListItemModel.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/ButtonWithText.h"
#include "ui/base/KQObject.h"
#include "ui/toy/ToyGauge.h"

namespace KQ::UI {

class InfoToast;
class ToyPool;
class ToyPortrait;
class ToyPopupListView;

class ToyListItem : public KQ::Base::KQObject {
  public:
    /// Height of a row in layout units; the card inside leaves a small gap to the next row.
    static constexpr float kHeight = 195;
    /// Scale of the portrait on its circle.
    static constexpr float kPortraitScale = 0.45f;

    explicit ToyListItem(std::string name = "ToyListItem") : KQObject(std::move(name)) {}

    /// The row view, `width` layout units wide, every part hidden until Init.
    static std::unique_ptr<ToyListItem> Create(float width);

    /// Shows `model`: gives back the portrait held before, resets the row and lays it out for
    /// the toy's state. A state outside the enumeration fails with std::out_of_range.
    void Init(const KQ::Logic::ToyListItemModel& model, ToyPopupListView* listView, ToyPool* pool,
              InfoToast* toast);
    /// Gives the portrait back to `pool` and forgets it.
    void Release(ToyPool* pool);
    using KQObject::Release;

    /// One fill of the toy for its blockFillOnce (bound to the fill button).
    void OnPressedFillBlockButton();
    /// Opens the toy for its price (bound to the open button).
    void OnPressedCanOpenButton();
    /// The price of opening this row's toy: its blockFillOnce, nothing for the first toy.
    int32_t OpenPrice() const;

    const KQ::Logic::ToyListItemModel& Data() const { return _data; }
    ToyPortrait* Portrait() const { return _portrait; }
    /// Names the buttons after the row's position in the list ("ToyRow:<i>:Fill",
    /// "ToyRow:<i>:Open", "ToyRow:<i>:Lock"), for scripts.
    void NameButtons(int itemIndex);

    // ---- layout ----
    engine::Image* cardBg = nullptr;
    engine::Text* toyNameText = nullptr;
    engine::Text* descText = nullptr;
    engine::Image* circleBg = nullptr;
    engine::Node* circleTrs = nullptr;
    ToyGauge* toyGauge = nullptr;
    KQ::Base::ButtonBase* fillBlockButton = nullptr;
    KQ::Base::ButtonWithText* fillBlockButtonText = nullptr;
    KQ::Base::ButtonBase* openToyBlockButton = nullptr;
    KQ::Base::ButtonWithText* openToyBlockButtonText = nullptr;
    KQ::Base::ButtonBase* lockedToyBlockButton = nullptr;
    engine::Node* completedBadge = nullptr;
    engine::Text* completedText = nullptr;
    engine::Image* canOpenImage = nullptr;
    engine::Node* canOpenIconTrs = nullptr;
    engine::Node* canOpenPriceTextTrs = nullptr;
    engine::GroupFader* commonCellGroup = nullptr;
    engine::GroupFader* comingSoonTextGroup = nullptr;

    // ---- colours ----
    static constexpr engine::Color disableTextColor = engine::Color::Hex(0xA9A4B8);
    static constexpr engine::Color disableButtonColor = engine::Color::Hex(0xC3C0CC);
    static constexpr engine::Color normalDescColor = engine::Color::Hex(0x857D9C);
    static constexpr engine::Color normalNameColor = engine::Color::Hex(0x3B3552);
    static constexpr engine::Color normalCircleColor = engine::Color::Hex(0xFFE2B5);
    static constexpr engine::Color canOpenImageColor = engine::Color::Hex(0xFF8A3D);
    static constexpr engine::Color fillButtonColor = engine::Color::Hex(0x3FBF6A);

  private:
    /// Everything hidden and in its normal colours (AllSetActiveFalse).
    void AllSetActiveFalse();
    /// Lays out the parts of the row's state; the portrait is left as it is.
    void ShowType();

    KQ::Logic::ToyListItemModel _data;
    ToyPopupListView* _listView = nullptr;
    ToyPortrait* _portrait = nullptr;
    ToyPool* _pool = nullptr;
    InfoToast* _infoToast = nullptr;
};

}  // namespace KQ::UI
