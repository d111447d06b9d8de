#pragma once
// What one frame draws, built by walking the node tree and handed to a backend to rasterise.
// Positions are window pixels, origin bottom-left, y up.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct DrawVertex {
    Vec2 pos;
    Vec2 uv;  // 0..1, v = 0 at the top of the sprite
    Color color;
};

struct DrawCommand {
    enum class Kind { Triangles, Text, PushClip, PopClip } kind = Kind::Triangles;
    // Triangles: a list of vertex triples using `sprite` (nullptr = untextured)
    SpritePtr sprite;
    std::vector<DrawVertex> vertices;
    // Text: placed in the rectangle (local space of `transform`)
    std::string text;
    int fontSize = 0;
    bool bold = false;
    TextAlign align = TextAlign::MiddleCenter;
    Color color;
    Affine2D transform;
    RectF rect;  // for Text: local rect; for PushClip: screen-space clip rectangle
};

class DrawList {
  public:
    void AddQuad(const SpritePtr& sprite, const Vec2 corners[4], const Vec2 uvs[4], Color c);
    void AddTriangles(const SpritePtr& sprite, std::vector<DrawVertex> verts);
    void AddText(const DrawCommand& text);
    void PushClip(RectF screenRect);
    void PopClip();
    void Clear() { cmds_.clear(); }
    const std::vector<DrawCommand>& Commands() const { return cmds_; }
    size_t Size() const { return cmds_.size(); }

  private:
    std::vector<DrawCommand> cmds_;
};

/// Measures text; the SDL backend installs one that uses the real font.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual Vec2 Measure(const std::string& text, int fontSize, bool bold) = 0;
    /// The installed measurer (an estimate from character counts when none is installed).
    static TextMeasurer& Current();
    static void Install(TextMeasurer* m);
    /// The estimate used when no measurer is installed (about half an em per character).
    static Vec2 Estimate(const std::string& text, int fontSize, bool bold);
};

}  // namespace engine
