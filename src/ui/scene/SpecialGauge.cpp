/*
 * Shows a count from the game data as a filling bar and, once the bar is full, sends a star off
 * through the controller's ability. Create builds the nodes, PreInit reads the maximum and
 * subscribes to count changes, BeforeInit empties the bar, and InitSpecialGauge opens it for
 * values. From then on SetGaugeValue turns each notified count into a fill and raises IsMax when
 * the gauge is full. IsMax stays raised until MaxRoutine empties the bar and launches the star, or
 * a new game resets it. The count is shared with InGameData, and SetGaugeValue rewrites it there
 * while a drop is pending.
 */
#include "ui/scene/SpecialGauge.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "services/sound/SoundManager.h"

namespace KQ::UI {

using engine::Color;
using engine::SpriteCanvas;
using engine::SpritePtr;
using engine::Vec2;

namespace {
// The bar, in the gauge's own units: the star icon sits at its right end.
constexpr float kBarLeft = -420;
constexpr float kBarWidth = 720;
constexpr float kBarHeight = 40;
// The centre is -420 + 360 = -60, so the bar ends at 300. The icon's left edge is at 350 - 55 =
// 295, which tucks the bar's end 5 units under it.
constexpr float kBarCentreX = kBarLeft + kBarWidth / 2;
constexpr float kIconX = 350;
constexpr float kIconSize = 110;

const Color kGold = Color::Hex(0xFFD54A);
const Color kNight = Color::Hex(0x232A52);

SpritePtr BarBackSprite() {
    return SpriteCanvas::RoundedRect(96, 52, 26, Color(0.07f, 0.09f, 0.2f, 0.85f));
}

SpritePtr FillSprite() {
    SpriteCanvas cv(512, 40);
    cv.FillGradientRoundedRect(0, 0, 512, 40, 20, Color::Hex(0xFFE57A), Color::Hex(0xFF9A1F));
    cv.FillRoundedRect(14, 6, 484, 8, 4, Color(1, 1, 1, 0.45f));  // gloss along the top
    return cv.ToSprite();
}

// Erasing the inner shape leaves a frame 7 thick. The inner radius is 36 - 7 = 29, which keeps
// that thickness even around the corners.
SpritePtr OutlineSprite() {
    SpriteCanvas cv(128, 72);
    cv.FillRoundedRect(0, 0, 128, 72, 36, Color::White());
    cv.EraseRoundedRect(7, 7, 114, 58, 29);
    return cv.ToSprite(36, 36, 36, 36);
}

SpritePtr LightSprite() {
    SpriteCanvas cv(128, 56);
    cv.FillRoundedRect(0, 0, 128, 56, 28, Color(1, 1, 1, 0.25f));
    cv.FillRoundedRect(8, 8, 112, 40, 20, Color(1, 1, 1, 0.35f));
    return cv.ToSprite(28, 28, 28, 28);
}

SpritePtr StarIconSprite() {
    SpriteCanvas cv(128, 128);
    cv.FillCircle(64, 64, 62, kNight);
    cv.Ring(64, 64, 58, 7, kGold);
    cv.FillStar(64, 67, 42, 18, 5, kGold);
    cv.FillStar(60, 60, 14, 6, 5, Color(1, 1, 1, 0.5f));  // a glint
    return cv.ToSprite();
}

SpritePtr FlyingStarSprite() {
    SpriteCanvas cv(128, 128);
    cv.FillCircle(64, 64, 62, Color(1, 0.93f, 0.5f, 0.22f));
    cv.FillCircle(64, 64, 44, Color(1, 0.95f, 0.6f, 0.35f));
    cv.FillStar(64, 67, 52, 22, 5, Color::Hex(0xFFEB6B));
    cv.FillStar(64, 67, 30, 13, 5, Color(1, 1, 1, 0.65f));
    return cv.ToSprite();
}

engine::Image* AddImage(engine::Node* parent, const char* name, SpritePtr sprite, Vec2 size, Vec2 at) {
    auto* img = parent->AddChild<engine::Image>(name, std::move(sprite));
    img->SetSizeDelta(size);
    img->SetAnchoredPosition(at);
    img->SetRaycastTarget(false);
    return img;
}

engine::ParticleEmitter* AddParticles(engine::Node* parent, const char* name, Color color) {
    auto* ps = parent->AddChild<engine::ParticleEmitter>(name);
    ps->sprite = SpriteCanvas::Circle(16, Color::White());
    ps->startColor = color;
    // The end colour keeps the same red, green and blue with alpha 0, so particles fade out
    // without shifting in hue.
    ps->endColor = Color(color.r, color.g, color.b, 0);
    return ps;
}
}  // namespace

SpecialGauge::SpecialGauge() : KQ::Base::KQObject("SpecialGauge") {}

std::unique_ptr<SpecialGauge> SpecialGauge::Create() {
    auto gauge = std::make_unique<SpecialGauge>();
    SpecialGauge* g = gauge.get();
    g->SetSizeDelta({900, 180});

    auto* back =
        AddImage(g, "SliderBack", BarBackSprite(), {kBarWidth + 20, kBarHeight + 14}, {kBarCentreX, 0});
    back->SetType(engine::Image::Type::Sliced);
    g->slider = AddImage(g, "Slider", FillSprite(), {kBarWidth, kBarHeight}, {kBarCentreX, 0});
    g->slider->SetType(engine::Image::Type::Filled);
    g->slider->SetFillMethod(engine::Image::FillMethod::Horizontal);
    g->slider->SetFillOrigin(0);
    g->slider->SetFillAmount(0);
    g->lightImage =
        AddImage(g, "LightImage", LightSprite(), {kBarWidth + 8, kBarHeight + 16}, {kBarCentreX, 0});
    g->lightImage->SetType(engine::Image::Type::Sliced);
    g->lightImage->SetAlpha(0);
    g->sliderOutLine =
        AddImage(g, "SliderOutLine", OutlineSprite(), {kBarWidth + 28, kBarHeight + 28}, {kBarCentreX, 0});
    g->sliderOutLine->SetType(engine::Image::Type::Sliced);
    g->sliderOutLine->SetColor(Color::Hex(0xFFF3B0));
    g->sliderOutLine->SetAlpha(0);

    g->gaugeParticle = AddParticles(g, "GaugeParticle", Color::Hex(0xFFE57A));
    g->gaugeParticle->SetLocalPosition({kBarLeft, 0, 0});
    g->gaugeParticle->burstCount = 0;
    g->gaugeParticle->ratePerSecond = 70;
    g->gaugeParticle->duration = 0;  // until stopped
    g->gaugeParticle->startLifetime = 0.45f;
    g->gaugeParticle->startSpeedMin = 60;
    g->gaugeParticle->startSpeedMax = 180;
    g->gaugeParticle->startSizeMin = 8;
    g->gaugeParticle->startSizeMax = 18;
    g->gaugeParticle->gravity = 0;

    g->circleImage =
        AddImage(g, "CircleImage", SpriteCanvas::RingSprite(160, 11, kGold), {152, 152}, {kIconX, 0});
    g->circleImage->SetAlpha(0);
    // The icon has a node of its own, so its punches and scaling leave the ring around it
    // untouched.
    auto* icon = g->AddChild<engine::Node>("GaugeStarIcon");
    icon->SetSizeDelta({kIconSize, kIconSize});
    icon->SetAnchoredPosition({kIconX, 0});
    AddImage(icon, "Icon", StarIconSprite(), {kIconSize, kIconSize}, {0, 0});
    g->gaugeStarIconTrs = icon;

    g->lineEffectParticle = AddParticles(g, "LineEffectParticle", kGold);
    g->lineEffectParticle->SetLocalPosition({kIconX, 0, 0});
    g->lineEffectParticle->burstCount = 36;
    g->lineEffectParticle->duration = 0.1f;
    g->lineEffectParticle->startSpeedMin = 250;
    g->lineEffectParticle->startSpeedMax = 650;
    g->lineEffectParticle->gravity = -500;

    // The trail emitter and the star image both hang on this node, so moving it moves the two
    // together.
    auto* star = g->AddChild<engine::Node>("StarImageTrs");
    star->SetSizeDelta({120, 120});
    star->SetAnchoredPosition({kIconX, 0});
    g->starImageTrs = star;
    g->spawnParticle = AddParticles(star, "SpawnParticle", Color::Hex(0xFFF59D));
    g->spawnParticle->burstCount = 12;
    g->spawnParticle->ratePerSecond = 90;
    g->spawnParticle->duration = 0;  // until stopped
    g->spawnParticle->startLifetime = 0.5f;
    g->spawnParticle->startSpeedMin = 40;
    g->spawnParticle->startSpeedMax = 160;
    g->spawnParticle->startSizeMin = 12;
    g->spawnParticle->startSizeMax = 26;
    g->spawnParticle->gravity = 0;
    g->starImage = AddImage(star, "StarImage", FlyingStarSprite(), {130, 130}, {0, 0});
    g->starImage->SetActive(false);

    auto* animator = g->AddChild<engine::AnimationPlayer>("GaugeAnimator", g);
    engine::Image* ring = g->circleImage;
    // The ring goes back to scale 1 first, because an earlier pulse may have stopped partway and
    // the new one would then swing from the wrong size.
    animator->AddState("FullAnim", 1.2f, [ring](engine::Node&, std::vector<engine::Tween>& started) {
        ring->SetLocalScale({1, 1, 1});
        started.push_back(engine::Tweens::Scale(ring, 1.14f, 0.6f)
                              .SetEase(engine::Ease::InOutSine)
                              .SetLoops(-1, engine::LoopType::Yoyo));
    });
    // This state starts no tween; it is there to undo the scale the pulse left behind.
    animator->AddState("None", 0, [ring](engine::Node&, std::vector<engine::Tween>&) {
        ring->SetLocalScale({1, 1, 1});
    });
    animator->AddState("SpawnEffect", 0.7f, [icon, ring](engine::Node&, std::vector<engine::Tween>& started) {
        ring->SetLocalScale({1, 1, 1});
        icon->SetLocalScale({1, 1, 1});
        started.push_back(engine::Tweens::PunchScale(icon, {0.35f, 0.35f, 0}, 0.7f, 6, 0.6f));
        started.push_back(engine::Tweens::PunchRotation(icon, 18, 0.7f, 6, 0.6f));
    });
    g->gaugeAnimator = animator;
    return gauge;
}

// An assigned inGameData wins over the shared instance. Assign it before PreInit: the subscription
// is made on whatever this returns at that moment, while later reads and writes look it up again.
KQ::Logic::InGameData* SpecialGauge::Data() const {
    return inGameData ? inGameData : KQ::Logic::InGameData::Instance();
}

void SpecialGauge::PreInit() {
    KQObject::PreInit();
    // The maximum is read once here, so a later change to the setting has no effect until PreInit
    // runs again.
    _gaugeMax = KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get()->gaugeMax;
    if (spawnParticle) spawnParticle->Stop();
    if (lineEffectParticle) lineEffectParticle->Stop();
    if (starImage) starImage->SetActive(false);
    if (starImageTrs) {
        // This is the launch point MaxRoutine puts the star back to, so it has to be read while
        // the star is at rest.
        const engine::Vec3 p = starImageTrs->LocalPosition();
        _startStarPos = {p.x, p.y};
    }
    // Count changes reach the bar through this event. Those that arrive before InitSpecialGauge
    // are dropped by the _isInit test in SetGaugeValue.
    gaugeSubscription_ =
        Data()->OnNotifyChangedSpecialGaugeCount.Add([this](int32_t value, bool isSound, bool onlyGaugeFill) {
            SetGaugeValue(value, isSound, onlyGaugeFill);
        });
    if (gaugeParticle) gaugeParticle->Stop();
    if (sliderOutLine) sliderOutLine->SetAlpha(0);
    if (lightImage) lightImage->SetAlpha(0);
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) { WriteDump(out); });
}

// Clears _isInit first, so that count changes and fill ends arriving between two games do nothing.
void SpecialGauge::BeforeInit() {
    _isInit = false;
    IsMax = false;
    if (starImage) starImage->SetActive(false);
    if (gaugeParticle) gaugeParticle->Stop();
    outlineFade_.Kill();
    lightFade_.Kill();
    if (sliderOutLine) sliderOutLine->SetAlpha(0);
    if (lightImage) lightImage->SetAlpha(0);
    // The fill tween has to go before the bar is set to 0, or it would carry on writing its own
    // values over the zero.
    fillTween_.Kill();
    if (slider) slider->SetFillAmount(0);
    shownCount_ = 0;
}

void SpecialGauge::InitSpecialGauge(int32_t initBreakLine) {
    if (gaugeStarIconTrs) {
        engine::Tweens::KillAll(gaugeStarIconTrs);
        gaugeStarIconTrs->SetLocalScale({1, 1, 1});
    }
    if (spawnParticle) spawnParticle->Stop();
    if (gaugeParticle) gaugeParticle->Stop();
    // This must come before the SetGaugeValue call below, which returns at once while the flag is
    // false.
    _isInit = true;
    IsMax = false;  // the stored count says whether a drop is pending
    _prevGaugeCount = initBreakLine;
    // The restored count glides in over 0.3 s without sparks or glows. A count already at the
    // maximum raises IsMax again, so the drop is pending from the start.
    SetGaugeValue(initBreakLine, false, true);
}

// Moves outline and inner light as a pair. The old fades are killed first, so a fade-out still
// running can't pull against a new fade-in.
void SpecialGauge::FadeGlows(float toAlpha, float duration) {
    outlineFade_.Kill();
    lightFade_.Kill();
    if (sliderOutLine) outlineFade_ = engine::Tweens::Fade(sliderOutLine, toAlpha, duration);
    if (lightImage) lightFade_ = engine::Tweens::Fade(lightImage, toAlpha, duration);
}

void SpecialGauge::SetGaugeValue(int32_t gaugeValue, bool isSound, bool onlyGaugeFill) {
    if (!_isInit) return;
    // The previous fill jumps to its end, so a quick second gain starts from the value already
    // reached.
    fillTween_.Complete(false);
    outlineFade_.Kill();
    lightFade_.Kill();

    // A drop stays pending until MaxRoutine makes it, whatever comes first: a game resumed with
    // a full gauge, or a clearing whose animation was cut short before its drop, drops after the
    // next clearing. Lines gathered meanwhile wait in the count (short of a second full gauge)
    // and show once the drop has emptied the bar.
    const bool pending = IsMax;
    IsMax = pending || gaugeValue >= _gaugeMax;
    // With a maximum of 10, a first value of 12 shows a full bar and stores 0; the surplus of 2 is
    // not carried over. While that drop is pending, a value of 3 is stored as 3 and a value of 15
    // as 9, and the bar shows 10 in both cases.
    if (IsMax) {
        // no event: the drop is pending
        Data()->specialGaugeCount = pending ? std::clamp(gaugeValue, 0, std::max(_gaugeMax - 1, 0)) : 0;
        gaugeValue = _gaugeMax;
    }
    shownCount_ = gaugeValue;

    // With a maximum of 10 this holds for 8, 9 and 10, but not for 7. A full gauge counts too;
    // OnFillEnd puts its ring out afterwards. The test against 0 keeps an empty gauge dark even
    // when the maximum is 2 or less.
    almostFull_ = gaugeValue > 0 && _gaugeMax - gaugeValue <= 2;
    ringFade_.Kill();
    if (circleImage) ringFade_ = engine::Tweens::Fade(circleImage, almostFull_ ? 1.f : 0.f, 0.5f);
    if (gaugeAnimator) gaugeAnimator->Play(almostFull_ ? "FullAnim" : "None");

    // 3 of 12 gives 0.25. A maximum of 0 gives an empty bar instead of a division by zero.
    const float fill = _gaugeMax > 0 ? static_cast<float>(gaugeValue) / static_cast<float>(_gaugeMax) : 0.f;
    if (!isSound || _notEffect) {
        // The gain is measured from what the bar shows, so the first big gain after a silent
        // emptying still plays its effect.
        _prevGaugeCount = gaugeValue;
        if (!slider) return;
        if (onlyGaugeFill)
            fillTween_ = engine::Tweens::FillAmount(slider, fill, 0.3f);
        else
            slider->SetFillAmount(fill);
        return;
    }

    // Going from 4 to 7 is a big gain, going from 4 to 6 is not. While a drop is pending the value
    // is held at the maximum, so further lines give a gain of 0.
    const bool bigGain = gaugeValue - _prevGaugeCount > 2;
    _prevGaugeCount = gaugeValue;
    if (gaugeParticle) gaugeParticle->Play();
    FadeGlows(1, 0.1f);
    if (!slider) return;
    engine::ParticleEmitter* tip = gaugeParticle;
    engine::Image* bar = slider;
    // The fill that completes the gauge takes half the usual time. The tip follows the fill
    // amount: at 0.5 it sits at -420 + 0.5 * 720 = -60, the middle of the bar.
    fillTween_ = engine::Tweens::FillAmount(slider, fill, IsMax ? 0.3f : 0.6f)
                     .OnUpdate([tip, bar] {
                         // the sparks ride the end of the fill
                         if (tip) tip->SetLocalPosition({kBarLeft + bar->FillAmount() * kBarWidth, 0, 0});
                     })
                     .OnComplete([this, bigGain] { OnFillEnd(bigGain); });
}

void SpecialGauge::OnFillEnd(bool bigGain) {
    // BeforeInit may have closed the gauge since this fill began.
    if (!_isInit) return;
    if (gaugeParticle) gaugeParticle->Stop();
    FadeGlows(0, 0.1f);
    // A full gauge skips the icon effect below, even after a big gain: the icon's next move is the
    // SpawnEffect that MaxRoutine plays.
    if (IsMax) {
        ringFade_.Kill();
        if (circleImage) ringFade_ = engine::Tweens::Fade(circleImage, 0, 0.3f);
        return;
    }
    if (!bigGain || !gaugeStarIconTrs) return;
    engine::ParticleEmitter* burst = lineEffectParticle;
    // Two yoyo loops take the icon up to 1.5 and back in 0.4 s; the sound and the burst come only
    // after that.
    engine::Tweens::Scale(gaugeStarIconTrs, 1.5f, 0.2f)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([burst] {
            KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::GaugeEffect);
            if (burst) burst->Play();
        });
}

// Makes the pending drop: plays the icon effect, waits `delay` seconds, empties the bar, then
// flies the star. It does not test IsMax itself, so deciding when a drop is due is up to the
// caller.
engine::Routine SpecialGauge::MaxRoutine(float delay) {
    if (gaugeAnimator) gaugeAnimator->Play("SpawnEffect");
    co_await engine::Seconds{delay};

    // This must be cleared before the count is sent out again below. Otherwise SetGaugeValue would
    // take the drop as still pending and fill the bar up again.
    IsMax = false;
    fillTween_.Kill();
    if (slider) slider->SetFillAmount(0);
    // While this is set, SetGaugeValue takes its silent path, so waiting lines appear without
    // sparks or glows: 3 of 10 simply sets the bar to 0.3.
    _notEffect = true;
    // empty, or the lines gathered since the gauge filled (a drop that waited for a clearing)
    Data()->SpecialGaugeCount(std::max(Data()->specialGaugeCount, 0));
    _notEffect = false;
    shownCount_ = Data()->specialGaugeCount;

    if (spawnParticle) spawnParticle->Play();
    if (starImageTrs) {
        // An earlier flight may have left the star elsewhere or still moving, so its tweens are
        // stopped before it returns to the launch point.
        engine::Tweens::KillAll(starImageTrs);
        starImageTrs->SetLocalPosition({_startStarPos.x, _startStarPos.y, 0});
    }
    if (starImage) {
        engine::Tweens::KillAll(starImage);
        starImage->SetActive(true);
    }
    // stopped during the flight (the game released): the star and its trail go out
    struct StarOut {
        SpecialGauge* gauge;
        // The destructor runs when the routine finishes and also when its frame is destroyed at
        // the co_await below, so one cleanup serves both. It reads the gauge's members, so the
        // gauge must outlive the routine.
        ~StarOut() {
            if (gauge->starImage) gauge->starImage->SetActive(false);
            if (gauge->spawnParticle) gauge->spawnParticle->Stop();
        }
    } starOut{this};
    auto* controller = inGameController ? inGameController : KQ::Logic::InGameController::Instance();
    // Waiting here keeps starOut alive, and with it the star visible, until the ability is over.
    co_await controller->UseAbility(starImageTrs, starImage, spawnParticle, 1);
}

// The count written is the one on show, not the stored one: with a maximum of 10 and a drop
// pending it reads 10, while the game data may hold 0.
void SpecialGauge::WriteDump(nlohmann::json& out) const {
    out["gauge"] = {
        {"count", shownCount_}, {"max", _gaugeMax}, {"isMax", IsMax}, {"almostFull", almostFull_}};
}

}  // namespace KQ::UI
