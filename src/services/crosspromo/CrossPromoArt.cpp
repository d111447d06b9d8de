/*
 * Turns a record's colour code into a button colour, runs the play button's pulse, switches view
 * groups on and off, and builds the panels, buttons and labels of the promotion views.
 * AddPlayButton is made from AddPanel pieces and starts in the designed colour, which
 * ApplyPlayColor replaces through ParseHtmlColor when the code parses. The only state kept here
 * between calls is a weak reference to the close picture; new nodes become children of the parent
 * passed in.
 */
#include "services/crosspromo/CrossPromoArt.h"

#include <algorithm>
#include <cctype>

#include "engine/SpriteCanvas.h"
#include "engine/Tween.h"
#include "platform/LinkOpener.h"

namespace NewCrossPromotion {

using engine::Color;
using engine::Vec2;

void OpenStoreLink(const std::string& link) {
    KQ::Platform::LinkOpener::Open(link);
}

namespace {
// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trimmed(std::string_view text) {
    // isspace is undefined for negative values, which a plain char can hold, hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view code) {
    code = Trimmed(code);
    if (code.empty() || code.front() != '#') return std::nullopt;
    code.remove_prefix(1);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha stays 1 (opaque) when the code has only three channels.
    float ch[4] = {1, 1, 1, 1};
    const size_t n = code.size();
    // Checking the length first keeps the digit reads below inside the text; a lone "#" stops here
    // with length 0.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    for (size_t i = 0; i < channels; ++i) {
        int v = 0;
        if (shortForm) {
            const int d = digit(code[i]);
            if (d < 0) return std::nullopt;
            // d * 17 is d * 16 + d, the digit written twice: "8" gives 136, the same as "88".
            v = d * 17;
        } else {
            const int hi = digit(code[2 * i]), lo = digit(code[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v = hi * 16 + lo;
        }
        ch[i] = static_cast<float>(v) / 255.f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

void ApplyPlayColor(engine::Graphic& playButton, std::string_view playColorCode) {
    const std::string_view trimmed = Trimmed(playColorCode);
    // The code must come without its own "#": "#2ED47A" would become "##2ED47A", which leaves
    // seven characters to parse and is refused. CrossPromoText::CleanColorCode returns the form
    // wanted here.
    std::string code(1, '#');
    code.append(trimmed.data(), trimmed.size());
    if (const auto c = ParseHtmlColor(code)) playButton.SetColor(*c);
}

void StartPulse(engine::Node& playButton) {
    // Old tweens go before the scale is reset, so a second call neither stacks two endless loops
    // nor lets the old one move the scale again.
    engine::Tweens::KillAll(&playButton);
    playButton.SetLocalScale({1, 1, 1});
    engine::Tweens::Scale(&playButton, 0.95f, 0.4f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void StopPulse(engine::Node& playButton) {
    engine::Tweens::KillAll(&playButton);
}

// The three fields change together; opacity alone would leave an unseen panel still taking taps.
void SetGroupVisible(engine::GroupFader& group, bool visible) {
    group.alpha = visible ? 1.f : 0.f;
    group.interactable = visible;
    group.blocksPointer = visible;
}

bool IsGroupVisible(const engine::GroupFader& group) {
    return group.alpha > 0;
}

engine::SpritePtr BtnCloseSprite() {
    // Holders share one sprite while any of them keeps it; once the last lets go, the next call
    // draws it again.
    static std::weak_ptr<const engine::Sprite> shared;
    if (auto s = shared.lock()) return s;
    constexpr int kSize = 128;
    engine::SpriteCanvas cv(kSize, kSize);
    cv.FillCircle(64, 66, 60, Color(0, 0, 0, 0.25f));  // a soft shadow
    cv.FillCircle(64, 62, 58, Color::Hex(0x1E1B3A, 0.82f));
    cv.Ring(64, 62, 54, 5, Color(1, 1, 1, 0.9f));
    cv.Line({44, 42}, {84, 82}, 9, Color::White());
    cv.Line({84, 42}, {44, 82}, 9, Color::White());
    engine::SpritePtr s = cv.ToSprite();
    shared = s;
    return s;
}

engine::Image* AddPanel(engine::Node& parent, const std::string& name, Color color, float radius, Vec2 size,
                        Vec2 pos) {
    auto* img =
        parent.AddChild<engine::Image>(name, engine::SpriteCanvas::RoundedRect(128, 128, 48, Color::White()));
    img->SetType(engine::Image::Type::Sliced);
    // The drawn corner is 48 pixels, so a radius of 24 needs 2 pixels per unit. The radius is a
    // divisor and must not be 0.
    img->SetSlicePixelsPerUnit(48.f / radius);
    img->SetColor(color);
    img->SetSizeDelta(size);
    img->SetAnchoredPosition(pos);
    img->SetRaycastTarget(false);
    return img;
}

engine::Button* AddPlayButton(engine::Node& parent, const std::string& name, Vec2 size, Vec2 pos) {
    const float radius = size.y / 2;
    // the shadow under the button stays put while the button breathes
    auto* shadow = AddPanel(parent, name + "Shadow", Color(0, 0, 0, 0.22f), radius, size, pos + Vec2{0, -12});
    (void)shadow;
    auto* b = parent.AddChild<engine::Button>(
        name, engine::SpriteCanvas::RoundedRect(128, 128, 63, Color::White()));
    b->SetType(engine::Image::Type::Sliced);
    b->SetSlicePixelsPerUnit(63.f / radius);
    b->SetColor(kDesignedPlayColor);
    b->SetSizeDelta(size);
    b->SetAnchoredPosition(pos);
    // As a child of the button, the gloss scales with the pulse; its raycast is off, so it does
    // not take the button's taps.
    auto* gloss = AddPanel(*b, "Gloss", Color(1, 1, 1, 0.2f), size.y * 0.2f, {size.x - 48, size.y * 0.36f},
                           {0, size.y * 0.22f});
    (void)gloss;
    const float mark = size.y * 0.58f;
    auto* icon =
        b->AddChild<engine::Image>("PlayMark", engine::SpriteCanvas::Icon("play", 96, Color::White()));
    icon->SetSizeDelta({mark, mark});
    // The mark is nudged right by 8% of its size: a button 100 high has a mark of 58, moved by
    // 4.64.
    icon->SetAnchoredPosition({mark * 0.08f, 0});
    icon->SetRaycastTarget(false);
    return b;
}

engine::Text* AddLabel(engine::Node& parent, const std::string& name, int fontSize, Color color, Vec2 size,
                       Vec2 pos) {
    auto* t = parent.AddChild<engine::Text>(name);
    t->SetFontSize(fontSize);
    t->SetBold(true);
    t->SetColor(color);
    t->SetSizeDelta(size);
    t->SetAnchoredPosition(pos);
    // Half the font size, but not under 12: 40 gives 20, while 20 gives 12.
    t->SetBestFit(std::max(12, fontSize / 2));
    t->SetRaycastTarget(false);
    return t;
}

nlohmann::json& ViewsDump(nlohmann::json& out) {
    nlohmann::json& promo = out["promo"];
    // Only a value that is not an object is replaced, so entries written earlier by other views
    // survive. The returned reference points into `out`.
    if (!promo.is_object()) promo = nlohmann::json::object();
    nlohmann::json& views = promo["views"];
    if (!views.is_object()) views = nlohmann::json::object();
    return views;
}

}  // namespace NewCrossPromotion
