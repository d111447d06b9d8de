#pragma once
// One day of the daily reward row: a band with "DAY n", a coin and its amount, and a round stamp
// with a tick for a collected day. Days not yet collected are greyed; today's band has a bright
// frame, and its stamp is pressed in with a bounce while a few coins fly off.
#include <array>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/base/KQObject.h"
#include "ui/popup/DailyCheckCellData.h"

namespace KQ::UI {

class DailyCheckCell : public KQ::Base::KQObject {
  public:
    explicit DailyCheckCell(std::string name = "DailyCheckCell");
    ~DailyCheckCell() override;

    /// Height of a cell in layout units.
    static constexpr float kHeight = 132;

    /// Takes the day's texts and remembers the colours it greys out.
    void PreInitCell(const DailyCheckCellData& data);
    /// Collected (true): stamp shown, original colours, gold coin, white day text. Not collected:
    /// stamp hidden, everything grey.
    void SetEnableCell(bool isEnable);
    /// The stamp alone: shown on its coloured background, or hidden on a grey one.
    void SetMark(bool isEnable);
    /// The bright frame of today's cell.
    void SetToday(bool isToday);
    /// A few coins burst out of the coin icon and fade.
    void PlayParticle();
    /// The stamp grows in from nothing over `time` with a strong bounce; its background takes its
    /// colour back over half that time.
    void EnableMarkWithAnimation(float time);

    const DailyCheckCellData& Data() const { return data_; }
    bool IsMarked() const { return _markImage->ActiveSelf(); }
    bool IsEnabled() const { return isEnabled_; }
    bool IsToday() const { return _todayFrame->ActiveSelf(); }

    engine::Text* _dayText = nullptr;
    engine::Text* _coinText = nullptr;
    engine::Image* _markImage = nullptr;
    engine::Image* _markBgImage = nullptr;
    engine::Image* coinImage = nullptr;
    engine::Image* _endLineImage = nullptr;
    engine::Image* _todayFrame = nullptr;
    engine::Node* _coinPS = nullptr;
    std::vector<engine::Graphic*> _graphics;
    std::array<engine::SpritePtr, 2> coinSprs;
    engine::Color _grayColor = engine::Color::Hex(0x9A97A6);
    engine::Color dayGrayColor = engine::Color::Hex(0xD8D6DE);

  private:
    /// Holds a running tween so that it goes with the cell.
    void Keep(engine::Tween t);

    DailyCheckCellData data_;
    std::vector<engine::Color> _graphicOriColorList;
    engine::Color _markBgOriColor;
    bool isEnabled_ = false;
    std::vector<engine::Tween> tweens_;
};

}  // namespace KQ::UI
