/*
 * Paints the artwork of a few made-up sample games and supplies the texts that go with them.
 * Games() holds one entry per game, and the entry passed in decides the whole picture: its colours
 * fill the background, and in scenes and icons its motif number picks what is drawn on top. Each
 * Draw function paints back to front on a canvas of its own and returns that canvas as a sprite.
 * No state is kept between calls, so a moving scene comes from calling DrawScene with a growing t.
 */
#include "SampleArt.h"

#include <cmath>

#include "engine/SpriteCanvas.h"

namespace PromoSample {

using engine::Color;

namespace {

// Linear blend, alpha included: k = 0 gives a, k = 1 gives b. k is not clamped, so callers keep it
// within 0 to 1.
Color Mix(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

/// A glossy marble: a disc, a darker rim and a light spot.
void Marble(engine::SpriteCanvas& cv, float x, float y, float r, Color c) {
    cv.FillCircle(x + r * 0.12f, y + r * 0.18f, r, Color(0, 0, 0, 0.22f));
    cv.FillCircle(x, y, r, Mix(c, Color::Black(), 0.25f));
    // Smaller than the disc beneath and shifted up and left, so the rim left showing is about 0.04
    // r wide at the upper left and 0.2 r at the lower right, away from the light spot.
    cv.FillCircle(x - r * 0.06f, y - r * 0.06f, r * 0.88f, c);
    cv.FillCircle(x - r * 0.35f, y - r * 0.38f, r * 0.26f, Color(1, 1, 1, 0.75f));
}

// The order of the layers matters: the wide faint glow, the tighter glow, the top cap, the body
// over the cap's lower edge, the bright core, and the bottom cap over the body.
void Lantern(engine::SpriteCanvas& cv, float x, float y, float r, Color c) {
    cv.FillCircle(x, y, r * 2.1f, Color(c.r, c.g, c.b, 0.12f));
    cv.FillCircle(x, y, r * 1.5f, Color(c.r, c.g, c.b, 0.18f));
    cv.FillRoundedRect(x - r * 0.35f, y - r * 1.25f, r * 0.7f, r * 0.3f, r * 0.1f, Color::Hex(0x3A2A20));
    cv.FillRoundedRect(x - r * 0.8f, y - r, r * 1.6f, r * 2, r * 0.7f, c);
    cv.FillRoundedRect(x - r * 0.45f, y - r * 0.7f, r * 0.9f, r * 1.4f, r * 0.4f,
                       Mix(c, Color::White(), 0.5f));
    cv.FillRoundedRect(x - r * 0.35f, y + r * 0.95f, r * 0.7f, r * 0.3f, r * 0.1f, Color::Hex(0x3A2A20));
}

void Motif(engine::SpriteCanvas& cv, const SampleGame& g, float w, float h, float t) {
    // Sizes follow the shorter side and positions follow w and h, so shapes keep their proportions
    // in portrait and in landscape.
    const float u = std::min(w, h);
    switch (g.motif) {
        case 0: {  // marbles rolling over grass in rows
            const Color colors[] = {Color::Hex(0xFF6B6B), Color::Hex(0x4D96FF), Color::Hex(0xFFD93D),
                                    Color::Hex(0xC77DFF), Color::Hex(0xFFFFFF)};
            for (int row = 0; row < 5; ++row) {
                const float y = h * (0.18f + row * 0.17f);
                cv.FillRoundedRect(0, y + u * 0.07f, w, u * 0.03f, u * 0.015f, Color(0, 0, 0, 0.10f));
                for (int i = 0; i < 6; ++i) {
                    const float speed = (row % 2 ? -1.f : 1.f) * u * 0.18f;
                    // Six marbles spaced w / 4 fill the wrap length of 1.5 w exactly, so the gaps
                    // stay even when one wraps. Odd rows run left and fmod keeps the minus sign,
                    // hence the correction below. Drawing at x - w / 4 puts the jump outside the
                    // picture.
                    float x = std::fmod(i * w / 4.f + row * u * 0.13f + t * speed, w * 1.5f);
                    if (x < 0) x += w * 1.5f;
                    Marble(cv, x - w * 0.25f, y, u * 0.065f, colors[(i + row) % 5]);
                }
            }
            break;
        }
        case 1: {  // tiles riding on waves
            for (int row = 0; row < 6; ++row) {
                const float base = h * (0.12f + row * 0.16f);
                const Color wave = Mix(g.accent, Color::White(), row * 0.1f);
                // Starts one tile before the left edge and ends past the right one, so rows
                // shifted by half a step still span the width.
                for (int i = -1; i < 9; ++i) {
                    const float x = i * w / 7.f + (row % 2) * w / 14.f;
                    const float y = base + std::sin(t * 2.4f + i * 0.9f + row) * u * 0.03f;
                    const float s = u * 0.11f;
                    cv.FillBevelTile(x - s / 2, y - s / 2, s, s, s * 0.2f, s * 0.12f, wave);
                }
            }
            break;
        }
        default: {  // lanterns floating up into the night
            cv.FillCircle(w * 0.8f, h * 0.14f, u * 0.09f, Color::Hex(0xFFF4D6));
            const Color colors[] = {Color::Hex(0xFF9F43), Color::Hex(0xFF5D8F), Color::Hex(0xFFD166)};
            for (int i = 0; i < 9; ++i) {
                // The fraction of i * 0.37 scatters the lanterns without random numbers, the same
                // way in every frame: i = 3 gives 0.11, so x is about 0.19 w.
                const float x = w * (0.1f + 0.8f * std::fmod(i * 0.37f, 1.f));
                float y = std::fmod(h * (0.2f + i * 0.11f) - t * u * 0.12f, h * 1.1f);
                if (y < -h * 0.1f) y += h * 1.1f;
                Lantern(cv, x + std::sin(t * 1.5f + i) * u * 0.02f, y, u * (0.045f + 0.01f * (i % 3)),
                        colors[i % 3]);
            }
            break;
        }
    }
}

}  // namespace

// Built on the first call and shared afterwards. The last number of an entry is its motif;
// anything but 0 or 1 draws lanterns.
const std::vector<SampleGame>& Games() {
    static const std::vector<SampleGame> games = {
        {"MarbleGarden", "Marble Garden", "FF8A3D", "https://example.com/store/android/marble-garden",
         "https://example.com/store/ios/marble-garden", Color::Hex(0x8EDB7A), Color::Hex(0x2E8B57),
         Color::Hex(0xFF8A3D), 0},
        {"TileTides", "Tile Tides", "FFC53D", "https://example.com/store/android/tile-tides",
         "https://example.com/store/ios/tile-tides", Color::Hex(0x5EC8F2), Color::Hex(0x1B4F9C),
         Color::Hex(0x2FA7D8), 1},
        {"LanternLane", "Lantern Lane", "FF5D8F", "https://example.com/store/android/lantern-lane",
         "https://example.com/store/ios/lantern-lane", Color::Hex(0x3B2B7A), Color::Hex(0x120D2E),
         Color::Hex(0xFF9F43), 2},
    };
    return games;
}

// A line starting with '-' opens a section, and the names follow one per line. They repeat the
// first string of the entries in Games() by hand, so a rename there does not reach this text.
std::string PromoteList() {
    // this game's own name stands in a section, as a list for several games may have it
    return "-inter\nMarbleGarden\nTileTides\n" + std::string(kOwnName) +
           "\n-video\nTileTides\n-banner\nLanternLane\n-banner_video\nMarbleGarden\n"
           "-banner_icon\nMarbleGarden\nTileTides\nLanternLane\n";
}

engine::SpritePtr DrawScene(const SampleGame& g, int width, int height, float t) {
    engine::SpriteCanvas cv(width, height);
    const float w = float(width), h = float(height);
    cv.FillGradientRoundedRect(0, 0, w, h, 0, g.top, g.bottom);
    Motif(cv, g, w, h, t);
    // a soft vignette at the bottom, where a title would sit
    cv.FillGradientRoundedRect(0, h * 0.7f, w, h * 0.3f, 0, Color(0, 0, 0, 0), Color(0, 0, 0, 0.28f));
    return cv.ToSprite();
}

engine::SpritePtr DrawIcon(const SampleGame& g, int size) {
    engine::SpriteCanvas cv(size, size);
    const float s = float(size);
    cv.FillGradientRoundedRect(0, 0, s, s, s * 0.22f, g.top, g.bottom);
    switch (g.motif) {
        case 0:
            Marble(cv, s * 0.38f, s * 0.42f, s * 0.2f, Color::Hex(0xFF6B6B));
            Marble(cv, s * 0.64f, s * 0.62f, s * 0.16f, Color::Hex(0x4D96FF));
            break;
        case 1:
            for (int i = 0; i < 3; ++i) {
                const float x = s * (0.2f + i * 0.22f);
                // The sine sets the three tiles at about 0.40, 0.50 and 0.39 of the size, a small
                // wave that stands still.
                const float y = s * (0.4f + std::sin(i * 1.6f) * 0.1f);
                cv.FillBevelTile(x, y, s * 0.2f, s * 0.2f, s * 0.05f, s * 0.025f,
                                 Mix(g.accent, Color::White(), i * 0.2f));
            }
            break;
        default:
            Lantern(cv, s * 0.5f, s * 0.52f, s * 0.2f, g.accent);
            break;
    }
    return cv.ToSprite();
}

engine::SpritePtr DrawBannerBg(const SampleGame& g, int width, int height) {
    engine::SpriteCanvas cv(width, height);
    const float w = float(width), h = float(height);
    cv.FillGradientRoundedRect(0, 0, w, h, h * 0.25f, Mix(g.top, g.bottom, 0.3f), g.bottom);
    // Faint bubbles start at 0.3 w, leaving most of the left part plain; the button comes later
    // and covers those behind it.
    for (int i = 0; i < 7; ++i)
        cv.FillCircle(w * (0.3f + i * 0.11f), h * (0.5f + 0.3f * std::sin(i * 2.1f)), h * 0.18f,
                      Color(1, 1, 1, 0.08f));
    cv.FillRoundedRect(w * 0.72f, h * 0.3f, w * 0.22f, h * 0.4f, h * 0.2f, g.accent);
    // a play mark on the banner's button
    const float cx = w * 0.83f, cy = h * 0.5f, r = h * 0.12f;
    cv.FillPolygon({{cx - r * 0.6f, cy - r}, {cx + r, cy}, {cx - r * 0.6f, cy + r}}, Color::White());
    return cv.ToSprite();
}

}  // namespace PromoSample
