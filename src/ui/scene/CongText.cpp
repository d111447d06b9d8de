/*
 * Draws the congratulation plates once, when the view is created, and later only swaps plate, term
 * and colours on a single image. ShowCongText picks a word, ApplyWord puts it on the ten stacked
 * labels, and the routine then runs the animation to its end. Showing reads the image's active
 * flag together with shownType, and the state dump reports that result. currIdx carries the turn
 * of the common words from one call to the next, and PreInit sets it back to the first.
 */
#include "ui/scene/CongText.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "engine/Tween.h"
#include "lib/Localize.h"
#include "services/sound/SoundManager.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

namespace {

// Plates are drawn at half their size on screen: soft shapes lose nothing and it halves the work.
constexpr int kPlateW = 500, kPlateH = 180;
// The 500 x 180 plate therefore covers 1000 x 360 layout units.
constexpr float kPlateScale = 2;
constexpr float kEdge = 7;  // layout units of the word's edge

// Linear blend, alpha included: t = 0 gives a and t = 1 gives b. t is not clamped, so keep it
// between 0 and 1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// A four-pointed twinkle.
void Sparkle(engine::SpriteCanvas& cv, float x, float y, float r) {
    // The small inner radius makes the points thin: r = 16 gives about 4.5. The circle below fills
    // out the middle.
    cv.FillStar(x, y, r, r * 0.28f, 4, Color::White());
    cv.FillCircle(x, y, r * 0.22f, Color::White());
}

// Rays bursting from behind a glossy ribbon, with a few twinkles.
engine::SpritePtr CommonPlate(Color main) {
    engine::SpriteCanvas cv(kPlateW, kPlateH);
    const float cx = kPlateW * 0.5f, cy = kPlateH * 0.5f;
    // Canvas calls paint over earlier ones, so the order is rays, glow, ribbon, gloss, twinkles.
    // The rays reach 88 from a centre at y = 90, which just keeps them inside the 180 high canvas.
    cv.FillStar(cx, cy, 88, 52, 16, WithAlpha(Mix(main, Color::White(), 0.35f), 0.55f));
    cv.FillCircle(cx, cy, 60, WithAlpha(Mix(main, Color::White(), 0.6f), 0.5f));
    // The corner radius of 40 is half the height of 80, which gives fully round ends.
    cv.FillGradientRoundedRect(14, cy - 40, kPlateW - 28, 80, 40,
                               WithAlpha(Mix(main, Color::White(), 0.25f), 0.95f),
                               WithAlpha(Mix(main, Color::Black(), 0.25f), 0.95f));
    cv.FillRoundedRect(34, cy - 34, kPlateW - 68, 18, 9, Color{1, 1, 1, 0.28f});  // gloss
    Sparkle(cv, 40, 30, 16);
    Sparkle(cv, kPlateW - 48, 36, 12);
    Sparkle(cv, kPlateW - 70, kPlateH - 24, 15);
    Sparkle(cv, 70, kPlateH - 20, 10);
    return cv.ToSprite();
}

// A red ribbon with notched tails, a gold plate on it and a crown on top.
engine::SpritePtr HighScorePlate() {
    engine::SpriteCanvas cv(kPlateW, kPlateH);
    // Canvas y grows downwards. The shift of 12 makes room for the crown: cy = 102 puts its top at
    // 18, and the middle ball reaches up to 9. Without the shift the ball would be cut off at -3.
    const float cx = kPlateW * 0.5f, cy = kPlateH * 0.5f + 12;
    const Color red = Color::Hex(0xE63946), darkRed = Color::Hex(0x9D1C2A);
    const Color gold = Color::Hex(0xFFD23F), deepGold = Color::Hex(0xF08C00);
    // tails behind the plate, each with its notch
    cv.FillPolygon({{4, cy - 30}, {90, cy - 30}, {90, cy + 42}, {4, cy + 42}, {30, cy + 6}}, darkRed);
    cv.FillPolygon({{kPlateW - 4.f, cy - 30},
                    {kPlateW - 90.f, cy - 30},
                    {kPlateW - 90.f, cy + 42},
                    {kPlateW - 4.f, cy + 42},
                    {kPlateW - 30.f, cy + 6}},
                   darkRed);
    cv.FillGradientRoundedRect(52, cy - 42, kPlateW - 104, 78, 14, Mix(red, Color::White(), 0.15f), red);
    cv.FillGradientRoundedRect(70, cy - 34, kPlateW - 140, 62, 12, gold, deepGold);
    cv.FillRoundedRect(84, cy - 30, kPlateW - 168, 14, 7, Color{1, 1, 1, 0.35f});  // gloss
    // the crown
    const float top = cy - 84, base = cy - 46;
    cv.FillPolygon({{cx - 40, base},
                    {cx - 44, top + 10},
                    {cx - 20, top + 26},
                    {cx, top},
                    {cx + 20, top + 26},
                    {cx + 44, top + 10},
                    {cx + 40, base}},
                   gold);
    cv.FillRoundedRect(cx - 42, base - 8, 84, 12, 4, deepGold);
    cv.FillCircle(cx - 44, top + 8, 6, gold);
    cv.FillCircle(cx, top - 2, 7, gold);
    cv.FillCircle(cx + 44, top + 8, 6, gold);
    cv.FillCircle(cx, base - 18, 6, red);
    Sparkle(cv, cx - 92, top + 20, 15);
    Sparkle(cv, cx + 96, top + 14, 12);
    Sparkle(cv, 46, kPlateH - 12, 10);
    Sparkle(cv, kPlateW - 46, kPlateH - 14, 12);
    return cv.ToSprite();
}

// The biggest size at which the word fits the plate (about 0.62 em per character, bold).
int FontSizeFor(const std::string& word) {
    // Usable width in layout units: (500 - 70) * 2 = 860.
    const float width = (kPlateW - 70) * kPlateScale;
    // characters, not bytes: a Hangul syllable is three bytes of UTF-8
    const auto chars = std::count_if(word.begin(), word.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    // Ten characters give 860 / 6.2, so 138; six would give 231 and are held at 150. Counting at
    // least one character keeps an empty word from dividing by zero.
    return std::min(150, static_cast<int>(width / (0.62f * static_cast<float>(std::max<long>(chars, 1)))));
}

// Font size 0 means no limit of its own: ApplyWord then uses whatever FontSizeFor returns, in
// place of the struct's default of 140.
CongText::WordImage WordOfTerm(std::string term, engine::SpritePtr plate, Color face, Color edge) {
    return {std::move(plate), std::move(term), face, edge, 0};
}

}  // namespace

CongText::CongText() : KQ::Base::KQObject("CongText") {
    // The callback captures this, so the subscription is kept as a member next to the state it
    // reads. The "cong" key is written even when nothing shows, as null.
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        switch (Showing()) {
            case CongTextType::Common:
                out["cong"] = "Common";
                break;
            case CongTextType::HighScore:
                out["cong"] = "HighScore";
                break;
            default:
                out["cong"] = nullptr;
        }
    });
}

std::unique_ptr<CongText> CongText::Create() {
    auto cong = std::make_unique<CongText>();
    cong->SetSizeDelta({kPlateW * kPlateScale, kPlateH * kPlateScale});
    auto* image = cong->AddChild<engine::Image>("TextImage");
    image->SetRaycastTarget(false);
    // the word lies over the board: it must never take the pointer from it
    auto& group = image->AddGroupFader();
    group.interactable = false;
    group.blocksPointer = false;
    auto addText = [image](const char* name, Vec2 offset) {
        auto* t = image->AddChild<engine::Text>(name, "", 140);
        t->StretchToParent();
        t->SetAnchoredPosition(offset);
        t->SetBold(true);
        t->SetRaycastTarget(false);
        return t;
    };
    // Labels are added from back to front: shadow, edge copies, face. Adding the face earlier
    // would put the edge colour over it.
    cong->shadowText = addText("Shadow", {0, -kEdge * 2});
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees around a circle of radius kEdge: i = 0 gives (7, 0) and i = 1 about
        // (4.95, 4.95).
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        cong->edgeTexts.push_back(addText("Edge", {kEdge * std::cos(a), kEdge * std::sin(a)}));
    }
    cong->faceText = addText("Face", {0, 0});
    cong->textImage = image;

    // The order here is the order in which the common words take turns.
    cong->textSources = {
        WordOfTerm("congGreat", CommonPlate(Color::Hex(0xFF9F1C)), Color::Hex(0xFFF6C8),
                   Color::Hex(0xA84300)),
        WordOfTerm("congExcellent", CommonPlate(Color::Hex(0x2EC4A0)), Color::Hex(0xEFFFF8),
                   Color::Hex(0x0B5E45)),
        WordOfTerm("congAmazing", CommonPlate(Color::Hex(0xFF4F9A)), Color::Hex(0xFFEAF4),
                   Color::Hex(0x8E1250)),
        WordOfTerm("congFantastic", CommonPlate(Color::Hex(0x4C7CF0)), Color::Hex(0xEAF0FF),
                   Color::Hex(0x1B3488)),
    };
    cong->hightScoreSource =
        WordOfTerm("congNewBest", HighScorePlate(), Color::Hex(0xFFFFFF), Color::Hex(0x8A1020));
    cong->hightScoreSource.fontSize = 124;  // inside the gold plate (at most)
    return cong;
}

void CongText::PreInit() {
    KQObject::PreInit();
    currIdx = 0;
    shownType = CongTextType::None;
    if (textImage) textImage->SetActive(false);
}

// Ends the tweens before hiding the image. currIdx is left alone, so the turn of words goes on
// unless PreInit runs.
void CongText::Release() {
    KQObject::Release();
    if (textImage) {
        engine::Tweens::KillAll(textImage);
        textImage->SetActive(false);
    }
    shownType = CongTextType::None;
}

CongTextType CongText::Showing() const {
    return textImage && textImage->ActiveSelf() ? shownType : CongTextType::None;
}

// Gives all the labels the same term; only their colours and offsets differ. The sprite set here
// is what SetNativeSize measures afterwards.
void CongText::ApplyWord(const WordImage& image) {
    textImage->SetSprite(image.plate);
    auto set = [&image](engine::Text* t, Color c) {
        if (!t) return;
        // the size the word in the language in use fits the plate at
        KQ::Util::Localize::On(*t, image.word).SetFormat([t, most = image.fontSize](const std::string& text) {
            const int fits = FontSizeFor(text);
            // With a limit of 124, a word that would fit at 138 gets 124, while one that fits only
            // at 90 gets 90.
            t->SetFontSize(most > 0 ? std::min(most, fits) : fits);
            return text;
        });
        t->SetColor(c);
    };
    set(shadowText, Color{0, 0, 0, 0.35f});
    for (auto* t : edgeTexts) set(t, image.edge);
    set(faceText, image.face);
}

engine::Routine CongText::ShowCongText(CongTextType textType) {
    // A routine replaced midway leaves its tweens, scale and alpha behind, so everything is reset
    // before the new word. Scale 0 keeps the word from flashing at full size before the pop.
    engine::Tweens::KillAll(textImage);
    textImage->SetLocalScale({0, 0, 0});
    textImage->SetActive(true);
    textImage->SetColor(Color::White());
    textImage->Group()->alpha = 1;
    if (textType == CongTextType::HighScore) {
        ApplyWord(hightScoreSource);
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::HighScoreText);
    } else if (textType == CongTextType::Common && !textSources.empty()) {
        // currIdx is public, so it is brought into range before indexing: with four words, 7 would
        // pick the last one.
        currIdx = std::clamp<int32_t>(currIdx, 0, static_cast<int32_t>(textSources.size()) - 1);
        ApplyWord(textSources[static_cast<size_t>(currIdx)]);
        currIdx += 1;
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::Congratulate);
    } else {
        // For None, or a common word with an empty list, the image switched on above is hidden
        // again, which also removes a word that was still showing.
        textImage->SetActive(false);
        shownType = CongTextType::None;
        co_return;
    }
    shownType = textType;
    textImage->SetNativeSize(kPlateScale);
    // Wraps after the last word: showing index 3 of four leaves 4, which becomes 0 here.
    if (currIdx >= static_cast<int32_t>(textSources.size())) currIdx = 0;

    co_await engine::Tweens::Scale(textImage, 0.9f, 0.05f).SetEase(engine::Ease::Linear);
    co_await engine::Tweens::PunchScale(textImage, {0.2f, 0.2f, 0}, 0.3f, 10, 1);
    // Sets the resting scale exactly, whatever the punch ended on, for the second the word stays.
    textImage->SetLocalScale({0.9f, 0.9f, 0.9f});
    co_await engine::Seconds{1};
    // Leaves the group's alpha at 0; the next call puts it back to 1.
    co_await engine::Tweens::Fade(textImage->Group(), 0, 0.3f);
    textImage->SetActive(false);
    shownType = CongTextType::None;
}

}  // namespace KQ::UI
