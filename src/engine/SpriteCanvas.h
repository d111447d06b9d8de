#pragma once
// Draws sprites from code: anti-aliased rounded and bevelled tiles, circles, rings, stars,
// arrows, lines, polygons and a few icons. The game needs no image files.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteCanvas {
  public:
    SpriteCanvas(int width, int height);
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Coordinates are pixels, origin top-left, y down. Shapes are blended over what is there.
    void Clear(Color c = Color::Clear());
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    /// A raised tile: base colour, lighter top-left bevel, darker bottom-right, soft gloss.
    void FillBevelTile(float x, float y, float w, float h, float radius, float bevel, Color base);
    void FillCircle(float cx, float cy, float r, Color c);
    void Ring(float cx, float cy, float r, float thickness, Color c);
    void FillStar(float cx, float cy, float outerR, float innerR, int points, Color c);
    void FillPolygon(const std::vector<Vec2>& pts, Color c);
    void Line(Vec2 a, Vec2 b, float thickness, Color c);
    /// An arrow from a to b with a head of the given size.
    void Arrow(Vec2 a, Vec2 b, float thickness, float headSize, Color c);
    /// Vertical gradient fill of a rounded rect.
    void FillGradientRoundedRect(float x, float y, float w, float h, float radius, Color top, Color bottom);
    /// A circular arc with round ends; angles in degrees, 0 = right, growing clockwise on screen.
    void Arc(float cx, float cy, float r, float fromDeg, float toDeg, float thickness, Color c);
    /// Cut holes: coverage removes alpha from what is there.
    void EraseCircle(float cx, float cy, float r);
    void EraseRoundedRect(float x, float y, float w, float h, float radius);
    /// Multiplies every pixel by `c` (icons are drawn white, then tinted).
    void Tint(Color c);
    /// Straight RGBA of one pixel (tests, tools).
    Color PixelAt(int x, int y) const;

    /// Hands over the pixels. Borders make it a nine-slice sprite.
    SpritePtr ToSprite(float borderL = 0, float borderB = 0, float borderR = 0, float borderT = 0) const;

    // Ready-made sprites used across the game. The same arguments give the same sprite while
    // anything still holds it (drawn once, shared).
    static SpritePtr RoundedRect(int w, int h, float radius, Color c, bool sliced = true);
    static SpritePtr BevelTile(int size, Color base);
    static SpritePtr Circle(int diameter, Color c);
    static SpritePtr RingSprite(int diameter, float thickness, Color c);
    static SpritePtr Star(int size, Color c);
    static SpritePtr White();  // 4 × 4 white, for plain rectangles
    /// Icons by name: "close", "back", "settings" (or "gear"), "sound", "music", "play", "pause",
    /// "home", "coin", "block", "gift", "star", "check", "lock", "arrow_left", "arrow_right",
    /// "arrow_up", "arrow_down", "video", "trophy", "refresh", "info", "plus", "globe".
    /// An unknown name gives a visible question-mark tile, never nothing.
    static SpritePtr Icon(const std::string& name, int size, Color c);

  private:
    static SpritePtr DrawRoundedRect(int w, int h, float radius, Color c, bool sliced);
    void Blend(int x, int y, Color c, float coverage);
    void Erase(int x, int y, float coverage);
    template <class Sdf>
    void FillSdf(float x0, float y0, float x1, float y1, Color c, Sdf sdf);
    template <class Sdf>
    void EraseSdf(float x0, float y0, float x1, float y1, Sdf sdf);

    int w_, h_;
    std::vector<float> px_;  // straight RGBA floats
};

}  // namespace engine
