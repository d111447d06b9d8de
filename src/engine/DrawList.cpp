/*
 * Records a frame's drawing as an ordered command list and provides a fallback for measuring text.
 * Neighbouring triangle batches with the same sprite are merged. A text or clip command between
 * them starts a new batch, which keeps the draw order and the clip each batch belongs to.
 */
#include "engine/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::AddQuad(const SpritePtr& sprite, const Vec2 corners[4], const Vec2 uvs[4], Color c) {
    std::vector<DrawVertex> v;
    v.reserve(6);
    // Splits the quad along the diagonal from corner 0 to corner 2, so the corners must run in
    // order around its edge.
    for (int i : {0, 1, 2, 0, 2, 3}) v.push_back({corners[i], uvs[i], c});
    AddTriangles(sprite, std::move(v));
}

void DrawList::AddTriangles(const SpritePtr& sprite, std::vector<DrawVertex> verts) {
    if (verts.size() < 3) return;
    // Drops an incomplete last triangle, so 8 vertices become 6 and merged batches stay aligned on
    // triples.
    verts.resize(verts.size() / 3 * 3);
    if (!cmds_.empty()) {
        DrawCommand& last = cmds_.back();
        if (last.kind == DrawCommand::Kind::Triangles && last.sprite.get() == sprite.get()) {
            last.vertices.insert(last.vertices.end(), verts.begin(), verts.end());
            return;
        }
    }
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.sprite = sprite;
    cmd.vertices = std::move(verts);
    cmds_.push_back(std::move(cmd));
}

void DrawList::AddText(const DrawCommand& text) {
    DrawCommand cmd = text;
    cmd.kind = DrawCommand::Kind::Text;
    cmds_.push_back(std::move(cmd));
}

void DrawList::PushClip(RectF screenRect) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PushClip;
    cmd.rect = screenRect;
    cmds_.push_back(std::move(cmd));
}

void DrawList::PopClip() {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PopClip;
    cmds_.push_back(std::move(cmd));
}

namespace {

class EstimateMeasurer : public TextMeasurer {
  public:
    Vec2 Measure(const std::string& text, int fontSize, bool bold) override {
        return Estimate(text, fontSize, bold);
    }
};

EstimateMeasurer g_estimate;
TextMeasurer* g_installed = nullptr;

}  // namespace

// Without a real font: DejaVu Sans averages a little over half an em per character.
Vec2 TextMeasurer::Estimate(const std::string& text, int fontSize, bool bold) {
    const float perChar = float(fontSize) * (bold ? 0.62f : 0.56f);
    int lines = 1, chars = 0, widest = 0;
    for (unsigned char ch : text) {
        if (ch == '\n') {
            widest = std::max(widest, chars);
            chars = 0;
            ++lines;
        } else if ((ch & 0xC0) != 0x80) {  // count code points, not UTF-8 bytes
            ++chars;
        }
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, chars);
    // For a regular "ab\nc" at size 20 the widest line has 2 characters: 2 × 11.2 = 22.4 wide and
    // 20 × 2.34 = 46.8 high.
    return {float(widest) * perChar, float(fontSize) * (1.17f * float(lines))};
}

TextMeasurer& TextMeasurer::Current() {
    return g_installed ? *g_installed : g_estimate;
}

// Takes no ownership: the measurer must outlive its use here, and null brings back the estimate.
void TextMeasurer::Install(TextMeasurer* m) {
    g_installed = m;
}

}  // namespace engine
