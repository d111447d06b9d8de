/*
 * Turns a node's rectangle, sprite and colour into textured triangles in a draw list. Draw takes
 * one of three routes: a nine-slice grid, one stretched quad, or a partial fill that is either a
 * cropped quad or a fan. Corners are worked out in local space, then put through the world
 * transform before they reach the list. All routes use the colour with its alpha multiplied by the
 * inherited alpha, and Draw leaves the image itself unchanged.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from the centre of the square [-1, 1]² leaves it. `deg` is measured clockwise
// from straight up.
Vec2 SquareEdge(float deg) {
    const float r = deg * kPi / 180.f;
    // Sine gives x and cosine gives y because the angle starts at up and turns clockwise: 90
    // degrees is (1, 0).
    const float dx = std::sin(r), dy = std::cos(r);
    // Dividing by the larger component pushes the point out to the square's edge. At 45 degrees
    // both are about 0.707, so t is about 1.414 and the result is the corner (1, 1). Sine and
    // cosine are never both zero, so the divisor is not zero.
    const float t = 1.f / std::max(std::fabs(dx), std::fabs(dy));
    return {dx * t, dy * t};
}

}  // namespace

Image::Image(std::string name, SpritePtr sprite) : Graphic(std::move(name)), sprite_(std::move(sprite)) {}

void Image::SetNativeSize(float scale) {
    if (!sprite_) return;
    SetSizeDelta({float(sprite_->width) * scale, float(sprite_->height) * scale});
}

void Image::Draw(DrawList& list, const Affine2D& world, float alpha) const {
    Color c = GetColor();
    c.a *= alpha;
    if (c.a <= 0) return;
    const RectF r = LocalRect();
    if (r.width == 0 || r.height == 0) return;

    // one local rectangle with its sprite coordinates (v = 0 at the top of the sprite)
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // Drops cells without area, such as the left column of a sprite that has no left border.
        if (x0 == x1 || y0 == y1) return;
        const Vec2 corners[4] = {world.Apply({x0, y0}), world.Apply({x1, y0}), world.Apply({x1, y1}),
                                 world.Apply({x0, y1})};
        const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        list.AddQuad(sprite_, corners, uvs, c);
    };
    const float xMin = r.x, yMin = r.y, xMax = r.x + r.width, yMax = r.y + r.height;

    if (type_ == Type::Sliced && sprite_ && sprite_->HasBorder() && sprite_->width > 0 &&
        sprite_->height > 0) {
        const float sw = float(sprite_->width), sh = float(sprite_->height);
        const float ppu = slicePpu_ > 0 ? slicePpu_ : 1.f;
        // Borders go from sprite pixels to layout units: 20 pixels at 2 pixels per unit take 10
        // units.
        float bl = sprite_->borderL / ppu, br = sprite_->borderR / ppu;
        float bb = sprite_->borderB / ppu, bt = sprite_->borderT / ppu;
        // a rectangle smaller than its borders shrinks them evenly instead of folding over
        const float w = std::fabs(r.width), h = std::fabs(r.height);
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column has no width left.
        if (bl + br > w) {
            const float k = w / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > h) {
            const float k = h / (bb + bt);
            bb *= k;
            bt *= k;
        }
        const float xs[4] = {xMin, xMin + bl, xMax - br, xMax};
        const float ys[4] = {yMin, yMin + bb, yMax - bt, yMax};
        // Texture cuts use the unshrunk borders, so a shrunken corner still shows its whole
        // artwork. The v values fall from 1 to 0 because ys runs upwards while v runs downwards.
        const float us[4] = {0, sprite_->borderL / sw, 1 - sprite_->borderR / sw, 1};
        const float vs[4] = {1, 1 - sprite_->borderB / sh, sprite_->borderT / sh, 0};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
        return;
    }

    // A sliced image whose sprite is absent or has no border also ends up here.
    if (type_ != Type::Filled) {
        quad(xMin, yMin, xMax, yMax, 0, 1, 1, 0);
        return;
    }

    const float f = fill_;
    if (f <= 0) return;
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            // The sprite is cropped, not squeezed, so position and u are cut at the same fraction.
            // With f = 0.25 from the right, the last quarter of the width shows u from 0.75 to 1.
            if (fillOrigin_ == 1)
                quad(Lerp(xMax, xMin, f), yMin, xMax, yMax, 1 - f, 1, 1, 0);
            else
                quad(xMin, yMin, Lerp(xMin, xMax, f), yMax, 0, 1, f, 0);
            return;
        case FillMethod::Vertical:
            if (fillOrigin_ == 1)
                quad(xMin, Lerp(yMax, yMin, f), xMax, yMax, 0, f, 1, 0);
            else
                quad(xMin, yMin, xMax, Lerp(yMin, yMax, f), 0, 1, 1, 1 - f);
            return;
        case FillMethod::Radial360: {
            // a fan around the centre, clockwise from the origin side (0 top, 1 right, 2 bottom, 3 left)
            const float start = float(((fillOrigin_ % 4) + 4) % 4) * 90.f;
            const float end = start + 360.f * f;
            std::vector<Vec2> rim{SquareEdge(start)};
            // The fan needs a rim point at each corner it passes, or a triangle would cut that
            // corner off. From 0 with f = 0.5 the rim is 0, 45, 135 and 180 degrees, which makes
            // three triangles. Start is at most 270 and end at most 630, so stopping at 720 covers
            // a full turn.
            for (float corner = 45.f; corner < 720.f; corner += 90.f)
                if (corner > start && corner < end) rim.push_back(SquareEdge(corner));
            rim.push_back(SquareEdge(end));
            // Maps the square's -1..1 range onto both the rectangle and the sprite, flipping v so
            // that up in the node is the top of the sprite.
            auto vertex = [&](Vec2 n) {
                const Vec2 local{Lerp(xMin, xMax, (n.x + 1) / 2), Lerp(yMin, yMax, (n.y + 1) / 2)};
                return DrawVertex{world.Apply(local), {(n.x + 1) / 2, 1 - (n.y + 1) / 2}, c};
            };
            std::vector<DrawVertex> verts;
            verts.reserve((rim.size() - 1) * 3);
            const DrawVertex centre = vertex({0, 0});
            for (size_t i = 0; i + 1 < rim.size(); ++i) {
                verts.push_back(centre);
                verts.push_back(vertex(rim[i]));
                verts.push_back(vertex(rim[i + 1]));
            }
            list.AddTriangles(sprite_, std::move(verts));
            return;
        }
    }
}

}  // namespace engine
