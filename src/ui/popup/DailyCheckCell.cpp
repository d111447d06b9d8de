/*
 * Draws one day of the daily check list: a band with the day, its coins and a stamp for the check
 * mark. PreInitCell has to come first, because it fills in the texts and remembers the colours
 * that the later calls restore. SetEnableCell then switches the whole cell between coloured and
 * grey, while SetMark and EnableMarkWithAnimation touch only the stamp. Animations go through
 * Keep, so the destructor can stop whatever is still running.
 */
#include "ui/popup/DailyCheckCell.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/SpriteCanvas.h"
#include "lib/GameUtil.h"
#include "lib/Localize.h"

namespace KQ::UI {

namespace {
constexpr engine::Color kBandColor = engine::Color::Hex(0xFF9F43);
constexpr engine::Color kCoinColor = engine::Color::Hex(0xFFC53D);
constexpr engine::Color kStampBgColor = engine::Color::Hex(0x3FB37F);
constexpr engine::Color kTodayColor = engine::Color::Hex(0xFFE066);
constexpr engine::Color kLineColor = engine::Color::Hex(0xE5C9A8);
constexpr float kWidth = 760;
constexpr int kParticleCount = 6;

}  // namespace

DailyCheckCell::DailyCheckCell(std::string name) : KQObject(std::move(name)) {
    SetSizeDelta({kWidth, kHeight});

    // Line and frame are added before the band so that they lie behind it. The line is centred on
    // the cell's bottom edge, so half of its 40 units stick out below, towards the next cell.
    _endLineImage = AddChild<engine::Image>("EndLine", engine::SpriteCanvas::White());
    _endLineImage->SetColor(kLineColor);
    _endLineImage->SetSizeDelta({14, 40});
    _endLineImage->SetAnchoredPosition({-300, -kHeight / 2});
    _endLineImage->SetRaycastTarget(false);

    _todayFrame = AddChild<engine::Image>(
        "TodayFrame", engine::SpriteCanvas::RoundedRect(120, 120, 44, engine::Color::White()));
    _todayFrame->SetType(engine::Image::Type::Sliced);
    _todayFrame->SetColor(kTodayColor);
    // 24 units larger than the band in both directions, which leaves a rim of 12 showing on each
    // side.
    _todayFrame->SetSizeDelta({kWidth + 24, kHeight + 24});
    _todayFrame->SetRaycastTarget(false);
    _todayFrame->SetActive(false);

    auto* band = AddChild<engine::Image>(
        "Band", engine::SpriteCanvas::RoundedRect(120, 120, 40, engine::Color::White()));
    band->SetType(engine::Image::Type::Sliced);
    band->SetColor(kBandColor);
    band->SetSizeDelta({kWidth, kHeight});
    band->SetRaycastTarget(false);

    _dayText = band->AddChild<engine::Text>("DayText", "DAY 1", 54);
    _dayText->SetBold(true);
    _dayText->SetColor(engine::Color::White());
    _dayText->SetAlignment(engine::TextAlign::MiddleLeft);
    _dayText->SetSizeDelta({240, 90});
    _dayText->SetAnchoredPosition({-230, 0});
    _dayText->SetRaycastTarget(false);

    // Two ready-drawn sprites, index 0 in gold for an enabled cell and index 1 in grey for a
    // disabled one.
    coinSprs[0] = engine::SpriteCanvas::Icon("coin", 96, kCoinColor);
    coinSprs[1] = engine::SpriteCanvas::Icon("coin", 96, engine::Color::Hex(0xC9C6D1));
    coinImage = band->AddChild<engine::Image>("CoinImage", coinSprs[0]);
    coinImage->SetSizeDelta({76, 76});
    coinImage->SetAnchoredPosition({-90, 0});
    coinImage->SetRaycastTarget(false);

    _coinPS = band->AddChild<engine::Node>("CoinParticles");
    _coinPS->SetAnchoredPosition({-90, 0});
    // The flying coins are made once and stay inactive until PlayParticle. It casts the children
    // of this node to Image, so nothing else may be added under it.
    for (int i = 0; i < kParticleCount; ++i) {
        auto* p = _coinPS->AddChild<engine::Image>("Coin", coinSprs[0]);
        p->SetSizeDelta({40, 40});
        p->SetRaycastTarget(false);
        p->SetActive(false);
    }

    _coinText = band->AddChild<engine::Text>("CoinText", "+0", 42);
    _coinText->SetBold(true);
    _coinText->SetColor(engine::Color::White());
    _coinText->SetAlignment(engine::TextAlign::MiddleLeft);
    _coinText->SetSizeDelta({290, 90});
    _coinText->SetBestFit(30);
    _coinText->SetAnchoredPosition({105, 0});
    _coinText->SetRaycastTarget(false);

    _markBgImage =
        band->AddChild<engine::Image>("MarkBg", engine::SpriteCanvas::Circle(128, engine::Color::White()));
    _markBgImage->SetColor(kStampBgColor);
    _markBgImage->SetSizeDelta({100, 100});
    _markBgImage->SetAnchoredPosition({315, 0});
    _markBgImage->SetRaycastTarget(false);

    _markImage = _markBgImage->AddChild<engine::Image>(
        "Mark", engine::SpriteCanvas::Icon("check", 96, engine::Color::White()));
    _markImage->SetSizeDelta({76, 76});
    _markImage->SetRaycastTarget(false);

    // The graphics SetEnableCell greys as a group. The stamp's background is left out because
    // SetMark changes it separately.
    _graphics = {band, _endLineImage};
}

DailyCheckCell::~DailyCheckCell() {
    // The tweens work on this cell's child nodes, so they must stop before those are destroyed.
    for (auto& t : tweens_) t.Kill();
}

void DailyCheckCell::PreInitCell(const DailyCheckCellData& data) {
    PreInit();
    data_ = data;
    _dayText->SetText("DAY " + std::to_string(data.dayCount));
    // "+" and the day's coins in the language's coin text ("+120 Coins")
    KQ::Util::Localize::On(*_coinText, "coin").SetFormat([reward = data.dayReward](const std::string& text) {
        std::string shown = "+";
        shown += KQ::Util::GameUtil::ReplaceXX(text.find("XX") == std::string::npos ? "XX" : text, reward);
        return shown;
    });
    // Takes the colours the graphics have at this moment as the ones to restore. The list is
    // cleared first so that its entries keep matching _graphics by index on a repeated call.
    _graphicOriColorList.clear();
    for (const engine::Graphic* g : _graphics) _graphicOriColorList.push_back(g->GetColor());
    _markBgOriColor = _markBgImage->GetColor();
    _endLineImage->SetActive(!data.isLastCell);
}

void DailyCheckCell::SetEnableCell(bool isEnable) {
    isEnabled_ = isEnable;
    _markImage->SetActive(isEnable);
    // A mark animation may have left the scale anywhere between 0 and its overshoot.
    _markImage->SetLocalScale(engine::Vec3::One());
    for (size_t i = 0; i < _graphics.size(); ++i)
        _graphics[i]->SetColor(isEnable ? _graphicOriColorList[i] : _grayColor);
    _markBgImage->SetColor(isEnable ? _markBgOriColor : _grayColor);
    coinImage->SetSprite(coinSprs[isEnable ? 0 : 1]);
    _dayText->SetColor(isEnable ? engine::Color::White() : dayGrayColor);
    _coinText->SetColor(isEnable ? engine::Color::White() : dayGrayColor);
}

// Changes the stamp only, so an enabled cell can show its full colours with the mark still
// missing.
void DailyCheckCell::SetMark(bool isEnable) {
    _markImage->SetActive(isEnable);
    _markImage->SetLocalScale(engine::Vec3::One());
    _markBgImage->SetColor(isEnable ? _markBgOriColor : _grayColor);
}

void DailyCheckCell::SetToday(bool isToday) {
    _todayFrame->SetActive(isToday);
}

// Finished tweens are dropped on each addition, so the list does not grow with every replay; one
// burst alone adds twelve.
void DailyCheckCell::Keep(engine::Tween t) {
    std::erase_if(tweens_, [](const engine::Tween& old) { return !old.IsActive(); });
    tweens_.push_back(std::move(t));
}

void DailyCheckCell::PlayParticle() {
    const auto& coins = _coinPS->Children();
    for (size_t i = 0; i < coins.size(); ++i) {
        auto* coin = static_cast<engine::Image*>(coins[i].get());
        // Spreads the coins evenly over an upward fan from 27 to 153 degrees: the first of six
        // flies to about (116, 50), the last to (-116, 50). The division needs at least two coins.
        const float angle = 3.14159265f * (0.15f + 0.7f * static_cast<float>(i) / (coins.size() - 1));
        // Position and alpha are reset because the previous burst left the coin displaced and
        // faded out.
        coin->SetActive(true);
        coin->SetAnchoredPosition({0, 0});
        coin->SetAlpha(1);
        Keep(engine::Tweens::AnchorPos(coin, {std::cos(angle) * 130, std::sin(angle) * 110}, 0.5f));
        Keep(engine::Tweens::Fade(coin, 0, 0.5f).SetEase(engine::Ease::InQuad).OnComplete([coin] {
            coin->SetActive(false);
        }));
    }
}

// The mark springs from nothing to full size, with a strong overshoot, while the stamp's
// background regains its colour in half the time: for 0.4 s, the colour is back after 0.2 s. The
// target colour is the one PreInitCell stored.
void DailyCheckCell::EnableMarkWithAnimation(float time) {
    _markImage->SetActive(true);
    _markImage->SetLocalScale({0, 0, 0});
    Keep(engine::Tweens::Scale(_markImage, 1.f, time).SetEase(engine::Ease::OutBack, 4.5f));
    Keep(engine::Tweens::ColorTo(_markBgImage, _markBgOriColor, time / 2));
}

}  // namespace KQ::UI
