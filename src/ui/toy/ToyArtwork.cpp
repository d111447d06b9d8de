/*
 * Draws the toy pictures in code and keeps them. A toy's name picks a Draw function, which paints
 * through Pen on a 100 by 100 grid; Make lays the result on a card, derives the pale frame with
 * the toy's shadow and cuts the full picture into pieces. ToyArtwork::Get caches this art by name
 * and piece count, and threads that ask for the same art share one drawing. ToyArtPreparer calls
 * Get ahead of time on a worker thread and repeats on the game thread what failed there.
 */
#include "ui/toy/ToyArtwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"

namespace KQ::UI {

namespace {

using engine::Color;
using engine::SpriteCanvas;
using engine::Vec2;

constexpr float kPi = 3.14159265358979f;

// Draws on a 100 × 100 grid scaled to the canvas, y down. Every part gets a dark outline, so the
// toys read like stickers at any size.
class Pen {
  public:
    // One factor, taken from the width, scales both axes, so the canvas has to be square. On a
    // canvas 200 pixels wide a grid unit is 2 pixels.
    explicit Pen(SpriteCanvas& cv) : cv_(cv), k_(float(cv.Width()) / 100.f) {}

    static constexpr Color kInk{0.16f, 0.14f, 0.24f, 1};
    // In grid units, so the outline grows and shrinks with the picture.
    static constexpr float kOutline = 1.5f;

    Vec2 P(float x, float y) const { return {x * k_, y * k_}; }

    void Rect(float x, float y, float w, float h, float r, Color c, bool outline = true) {
        // The outline is a larger ink shape laid under the fill, so it adds to the size: a part 10
        // wide covers 13. The corner radius grows by the same 1.5, which keeps the rim even around
        // the corners.
        const float o = outline ? kOutline : 0;
        if (outline)
            cv_.FillRoundedRect((x - o) * k_, (y - o) * k_, (w + 2 * o) * k_, (h + 2 * o) * k_, (r + o) * k_,
                                kInk);
        cv_.FillRoundedRect(x * k_, y * k_, w * k_, h * k_, r * k_, c);
    }
    void Circle(float x, float y, float r, Color c, bool outline = true) {
        if (outline) cv_.FillCircle(x * k_, y * k_, (r + kOutline) * k_, kInk);
        cv_.FillCircle(x * k_, y * k_, r * k_, c);
    }
    // Points in grid units. Since y runs down, 0 degrees is right, 90 the bottom and 180 left: 0
    // to 180 gives the lower half and 180 to 360 the upper. Both ends are included, so there are
    // steps + 1 points, and in a full turn the last falls on the first.
    static std::vector<Vec2> EllipsePoints(float cx, float cy, float rx, float ry, float fromDeg = 0,
                                           float toDeg = 360, int steps = 48) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= steps; ++i) {
            const float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) * kPi / 180;
            pts.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
        }
        return pts;
    }
    void Ellipse(float cx, float cy, float rx, float ry, Color c, bool outline = true) {
        // Drawn as a larger ink ellipse under the fill, like Circle, which needs no line along
        // each of the 48 edges.
        if (outline) Poly(EllipsePoints(cx, cy, rx + kOutline, ry + kOutline), kInk, false);
        Poly(EllipsePoints(cx, cy, rx, ry), c, false);
    }
    /// A filled polygon; the outline runs along its edges.
    void Poly(const std::vector<Vec2>& pts, Color c, bool outline = true) {
        std::vector<Vec2> v;
        for (Vec2 p : pts) v.push_back(P(p.x, p.y));
        // The line is 3 units thick and centred on the edge, so 1.5 lie outside. The fill then
        // covers the inner part, and the second, thinner line brings 0.75 of it back. Starting j
        // at the last point closes the shape.
        if (outline)
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i)
                cv_.Line(v[j], v[i], 2 * kOutline * k_, kInk);
        cv_.FillPolygon(v, c);
        if (outline)  // the inner half of the outline goes over the fill
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i)
                cv_.Line(v[j], v[i], kOutline * k_, kInk);
    }
    void Line(float x0, float y0, float x1, float y1, float t, Color c, bool outline = false) {
        if (outline) cv_.Line(P(x0, y0), P(x1, y1), (t + 2 * kOutline) * k_, kInk);
        cv_.Line(P(x0, y0), P(x1, y1), t * k_, c);
    }
    // Joins neighbouring points and does not close the line; fewer than two points draw nothing.
    void Polyline(const std::vector<Vec2>& pts, float t, Color c) {
        for (size_t i = 1; i < pts.size(); ++i) Line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, t, c);
    }
    void Arc(float cx, float cy, float r, float from, float to, float t, Color c) {
        cv_.Arc(cx * k_, cy * k_, r * k_, from, to, t * k_, c);
    }
    /// A soft white shine.
    void Shine(float cx, float cy, float rx, float ry, float a = 0.45f) {
        Poly(EllipsePoints(cx, cy, rx, ry), Color(1, 1, 1, a), false);
    }
    // A dark disc with a white glint up and to the right. The glint's place and size follow r, so
    // eyes look alike at different sizes.
    void Eye(float x, float y, float r) {
        Circle(x, y, r, kInk, false);
        Circle(x + r * 0.35f, y - r * 0.35f, r * 0.38f, Color::White(), false);
    }

  private:
    // A reference: the canvas has to outlive the pen.
    SpriteCanvas& cv_;
    float k_;
};

Color Hex(uint32_t rgb, float a = 1) {
    return Color::Hex(rgb, a);
}
// Mixes the colour towards black by t, then puts the old alpha back, since the mix would have
// changed that as well.
Color Darker(Color c, float t = 0.25f) {
    Color d = engine::Lerp(c, Color::Black(), t);
    d.a = c.a;
    return d;
}

// Here, as in the other Draw functions, the order of the calls is the depth: a later part covers
// an earlier one. Arms, legs and neck come before the body and the head, which hide the places
// where they join.
void DrawRobot(Pen& p) {
    const Color steel = Hex(0x8FB3DE), steelDark = Hex(0x6F8FBF), red = Hex(0xE8524A);
    p.Line(50, 22, 50, 13, 2.4f, Hex(0x5A6478), true);
    p.Circle(50, 11, 3.6f, red);
    p.Rect(19, 49, 10, 22, 5, steelDark);  // arms
    p.Rect(71, 49, 10, 22, 5, steelDark);
    p.Circle(24, 74, 5, red);
    p.Circle(76, 74, 5, red);
    p.Rect(36, 73, 10, 11, 2, steelDark);  // legs
    p.Rect(54, 73, 10, 11, 2, steelDark);
    p.Rect(32, 83, 16, 6, 3, red);
    p.Rect(52, 83, 16, 6, 3, red);
    p.Rect(46, 43, 8, 6, 1, Hex(0x5A6478));  // neck
    p.Rect(29, 47, 42, 28, 6, steel);        // body
    p.Rect(37, 52, 26, 15, 3, Hex(0xDDE8F5));
    p.Circle(43, 59.5f, 2.6f, red);
    p.Circle(50, 59.5f, 2.6f, Hex(0xF6C945));
    p.Circle(57, 59.5f, 2.6f, Hex(0x5CC46B));
    p.Rect(29, 27, 6, 11, 2, red);  // ears
    p.Rect(65, 27, 6, 11, 2, red);
    p.Rect(33, 19, 34, 25, 7, steel);  // head
    p.Circle(42.5f, 30, 5, Color::White());
    p.Circle(57.5f, 30, 5, Color::White());
    p.Circle(42.5f, 30, 2.6f, Hex(0x2A9BD8), false);
    p.Circle(57.5f, 30, 2.6f, Hex(0x2A9BD8), false);
    p.Rect(42, 37.5f, 16, 3.5f, 1.7f, Hex(0x3D4658), false);
    p.Shine(40, 22.5f, 5, 1.8f);
    p.Shine(38, 50.5f, 6, 1.6f);
}

void DrawTeddy(Pen& p) {
    const Color fur = Hex(0xB9804A), light = Hex(0xEFCB97), red = Hex(0xE2474B);
    p.Circle(33, 21, 8.5f, fur);  // ears
    p.Circle(67, 21, 8.5f, fur);
    p.Circle(33, 21, 4.2f, light, false);
    p.Circle(67, 21, 4.2f, light, false);
    p.Ellipse(37, 80, 10, 8.5f, fur);  // legs
    p.Ellipse(63, 80, 10, 8.5f, fur);
    p.Ellipse(37, 82, 5.5f, 4.5f, light, false);
    p.Ellipse(63, 82, 5.5f, 4.5f, light, false);
    p.Ellipse(50, 64, 19, 19, fur);  // body
    p.Ellipse(50, 67, 11, 12, light, false);
    p.Ellipse(29, 60, 7, 11.5f, fur);  // arms
    p.Ellipse(71, 60, 7, 11.5f, fur);
    p.Circle(50, 34, 18.5f, fur);  // head
    p.Ellipse(50, 41, 9.5f, 7, light);
    p.Ellipse(50, 37.5f, 3.8f, 2.7f, Pen::kInk, false);
    p.Line(50, 39.5f, 50, 42.5f, 1.2f, Pen::kInk);
    p.Arc(47.5f, 42, 2.5f, 10, 170, 1.2f, Pen::kInk);
    p.Arc(52.5f, 42, 2.5f, 10, 170, 1.2f, Pen::kInk);
    p.Eye(42.5f, 30, 2.7f);
    p.Eye(57.5f, 30, 2.7f);
    // The two triangles meet at (50, 52), and the knot drawn after them covers that point. They
    // follow the head so that the bow lies over the chin.
    p.Poly({{50, 52}, {40.5f, 47.5f}, {40.5f, 56.5f}}, red);  // bow tie
    p.Poly({{50, 52}, {59.5f, 47.5f}, {59.5f, 56.5f}}, red);
    p.Circle(50, 52, 2.8f, Darker(red));
    p.Shine(42, 22, 6, 2.2f, 0.3f);
}

void DrawRocket(Pen& p) {
    const Color white = Hex(0xF4F5F9), red = Hex(0xE8474B), blue = Hex(0x59B8F0);
    p.Poly({{41, 74}, {59, 74}, {50, 96}}, Hex(0xF59A2E));  // flame
    p.Poly({{45, 74}, {55, 74}, {50, 88}}, Hex(0xFFE066), false);
    p.Poly({{38, 54}, {38, 76}, {25, 83}, {27, 66}}, red);  // fins
    p.Poly({{62, 54}, {62, 76}, {75, 83}, {73, 66}}, red);
    p.Rect(42.5f, 72, 15, 6, 2, Hex(0x6B7385));
    // body: a pointed arch over a straight tube
    std::vector<Vec2> body, cap;
    for (int i = 0; i <= 16; ++i) {
        const float t = float(i) / 16;
        // The left side of the arch, from the tip down: t = 0 gives (50, 7), t = 0.5 gives (41,
        // 20.5) and t = 1 gives (38, 34), where the straight tube takes over.
        body.push_back({50 - 12 * (1 - (1 - t) * (1 - t)), 7 + 27 * t});
        if (t <= 0.5f) cap.push_back(body.back());
    }
    body.push_back({38, 75});
    body.push_back({62, 75});
    // The right side mirrors the left and runs back up to the tip, so that the points go once
    // around the body without crossing.
    for (int i = 16; i >= 0; --i) {
        const float t = float(i) / 16;
        body.push_back({50 + 12 * (1 - (1 - t) * (1 - t)), 7 + 27 * t});
    }
    p.Poly(body, white);
    const float capY = cap.back().y, capX = 50 - cap.back().x;
    std::vector<Vec2> capPoly = cap;
    capPoly.push_back({50 + capX, capY});
    // Mirrors the cap's left side at x = 50. The loop starts one before the last point, because
    // that one's mirror image, (59, 20.5), has just been added.
    for (size_t i = cap.size() - 1; i-- > 0;) capPoly.push_back({100 - cap[i].x, cap[i].y});
    p.Poly(capPoly, red);
    // The stripe is as wide as the tube and has no outline of its own, as the sides are inked
    // already; the two lines below ink its upper and lower edges.
    p.Rect(38, 62, 24, 5, 0, red, false);
    p.Line(38, 62, 62, 62, 1.2f, Pen::kInk);
    p.Line(38, 67, 62, 67, 1.2f, Pen::kInk);
    p.Circle(50, 42, 8.5f, Hex(0xB8C0CF));
    p.Circle(50, 42, 6, blue);
    p.Shine(47.5f, 39.5f, 2.4f, 1.6f, 0.8f);
    p.Shine(44, 50, 1.6f, 8, 0.6f);
}

void DrawDinosaur(Pen& p) {
    const Color green = Hex(0x6CC24A), dark = Hex(0x4E9A36), belly = Hex(0xDCEB8C), spike = Hex(0xF39A35);
    p.Poly({{12, 64}, {34, 54}, {38, 70}, {22, 72}}, green);  // tail
    p.Rect(32, 64, 9, 21, 4, dark);                           // far legs
    p.Rect(58, 64, 9, 21, 4, dark);
    // Spikes nearer to x = 42 are taller: the tips lie at 42.4, 40.8, 40.8 and 42.4. Their bases
    // at 50 vanish under the body, which is drawn later and reaches up to 46.5.
    for (float x : {30.f, 38.f, 46.f, 54.f})
        p.Poly({{x - 4.5f, 50}, {x, 40 + std::fabs(x - 42) * 0.2f}, {x + 4.5f, 50}}, spike);
    p.Poly({{56, 58}, {62, 30}, {74, 30}, {68, 62}}, green);  // neck
    p.Ellipse(45, 60, 21, 13.5f, green);                      // body
    p.Ellipse(49, 66, 13, 6, belly, false);
    // The near legs come after the body and in its own green, the far ones came before it in the
    // darker shade; that alone gives the depth.
    p.Rect(38, 67, 9, 19, 4, green);  // near legs
    p.Rect(62, 67, 9, 19, 4, green);
    p.Ellipse(73, 28, 13, 8.5f, green);  // head
    p.Eye(74, 25, 2.4f);
    p.Line(78, 32, 84.5f, 31, 1.2f, Pen::kInk);
    p.Circle(82.5f, 25.5f, 0.9f, Pen::kInk, false);
    p.Circle(69, 31, 2.2f, Hex(0xF7A0A8, 0.6f), false);
    p.Shine(40, 51.5f, 8, 2, 0.35f);
}

void DrawTrain(Pen& p) {
    const Color red = Hex(0xE24B45), blue = Hex(0x3F7FD6), yellow = Hex(0xF6C945), dark = Hex(0x3A3F4E);
    // The puffs get smaller and fainter as they drift away from the chimney.
    p.Circle(30, 13, 6, Color(1, 1, 1, 0.95f), false);  // steam
    p.Circle(22, 8, 4.5f, Color(1, 1, 1, 0.85f), false);
    p.Circle(15, 5, 3, Color(1, 1, 1, 0.7f), false);
    p.Rect(28, 24, 10, 18, 2, dark);  // chimney
    p.Rect(25.5f, 21, 15, 5, 2, dark);
    p.Rect(16, 40, 46, 23, 9, blue);  // boiler
    p.Rect(29, 40.5f, 3.5f, 22, 0, yellow, false);
    p.Rect(44, 40.5f, 3.5f, 22, 0, yellow, false);
    p.Rect(41, 33, 11, 9, 4.5f, yellow);  // dome
    p.Rect(58, 27, 28, 36, 4, red);       // cab
    p.Rect(55, 22, 34, 7, 3.5f, Darker(red, 0.3f));
    p.Rect(63, 32, 17, 13, 3, Hex(0xBFE6FF));
    p.Shine(68, 35, 4, 1.5f, 0.8f);
    p.Circle(16, 48, 3.8f, Hex(0xFFE9A0));
    p.Rect(10, 61, 78, 7, 2, dark);  // frame
    p.Poly({{12, 61}, {12, 73}, {4, 73}}, yellow);
    for (float x : {28.f, 47.f}) {
        p.Circle(x, 73, 8, dark);
        p.Circle(x, 73, 3.8f, Hex(0xC9CED8), false);
    }
    p.Circle(73, 71, 10.5f, dark);
    p.Circle(73, 71, 5, Hex(0xC9CED8), false);
    // The rod runs from 26 to 75 and so passes the centres of the three wheels at 28, 47 and 73.
    // It is drawn after them to lie on top.
    p.Rect(26, 71.5f, 49, 3, 1.5f, Hex(0xC9CED8));
    p.Shine(30, 44, 9, 1.8f, 0.4f);
}

void DrawDuck(Pen& p) {
    const Color yellow = Hex(0xFFD43B), wing = Hex(0xF4B92C), orange = Hex(0xF5862E);
    p.Ellipse(50, 85, 36, 6, Hex(0x7CCBF5, 0.8f), false);  // water
    p.Arc(30, 85, 5, 200, 340, 1.4f, Color(1, 1, 1, 0.8f));
    p.Arc(72, 86, 6, 200, 340, 1.4f, Color(1, 1, 1, 0.8f));
    p.Poly({{22, 62}, {13, 44}, {31, 54}}, yellow);  // tail
    p.Ellipse(47, 66, 28, 17, yellow);               // body
    p.Ellipse(42, 65, 14, 8.5f, wing);
    p.Arc(42, 60, 10, 30, 150, 1.3f, Pen::kInk);
    // This darker ellipse is the lower half of the beak. It goes under the head, while the upper
    // half is drawn after the head and overlaps it.
    p.Ellipse(74, 46.5f, 7, 3, Darker(orange, 0.15f));  // beak
    p.Circle(62, 38, 15.5f, yellow);                    // head
    p.Ellipse(76, 43.5f, 9.5f, 4.2f, orange);
    p.Eye(66, 33, 2.9f);
    p.Circle(61, 44, 3.2f, Hex(0xF7909A, 0.55f), false);
    p.Shine(56, 29, 5, 2.6f, 0.5f);
    p.Shine(32, 57, 7, 2.2f, 0.35f);
}

void DrawCar(Pen& p) {
    const Color red = Hex(0xE8453C), glass = Hex(0xA9DEFA), dark = Hex(0x353A48), silver = Hex(0xD3D8E2);
    p.Poly({{28, 47}, {37, 29}, {64, 29}, {76, 47}}, red);  // cabin
    p.Poly({{34, 46}, {40.5f, 33}, {49, 33}, {49, 46}}, glass);
    p.Poly({{54, 46}, {54, 33}, {62, 33}, {70, 46}}, glass);
    p.Rect(10, 44, 80, 22, 8, red);  // body
    p.Rect(13, 54, 74, 3, 1.5f, Color(1, 1, 1, 0.85f), false);
    p.Line(51.5f, 46, 51.5f, 63, 1.1f, Pen::kInk);
    p.Rect(55, 49, 6, 2, 1, dark, false);
    p.Ellipse(86, 50, 3, 3.8f, Hex(0xFFE27A));
    p.Rect(9.5f, 48, 4, 6, 1, Hex(0xF59A2E));
    p.Rect(7, 62, 86, 5.5f, 2.75f, silver);  // bumper
    for (float x : {29.f, 71.f}) {
        p.Circle(x, 68, 10.5f, dark);
        p.Circle(x, 68, 4.8f, silver, false);
        p.Circle(x, 68, 1.8f, dark, false);
    }
    p.Shine(24, 47.5f, 9, 1.6f, 0.5f);
    p.Shine(43, 37, 2.5f, 1.3f, 0.8f);
}

void DrawCastle(Pen& p) {
    const Color stone = Hex(0xC4CAD6), stoneDark = Hex(0xA3AAB9), roof = Hex(0x8E5BD6), door = Hex(0x9A6337);
    p.Rect(30, 44, 40, 42, 0, stone);  // keep
    for (float x : {30.f, 40.5f, 51.f, 61.5f}) p.Rect(x, 38, 8.5f, 8, 1, stone);
    // Joins the battlements to the keep: they reach down to 46 and their ink to 47.5, and this
    // strip from 44.5 to 47.5 in the stone's colour paints over the ink between them.
    p.Rect(30, 44.5f, 40, 3, 0, stone, false);
    // x is the left edge of a tower 18 wide, and the other parts are placed from it: the roof's
    // tip and the flagpole stand over its middle at x + 9.
    for (float x : {14.f, 68.f}) {  // towers
        p.Rect(x, 36, 18, 50, 2, stoneDark);
        p.Poly({{x - 3.5f, 37}, {x + 9, 12}, {x + 21.5f, 37}}, roof);
        p.Line(x + 9, 12, x + 9, 3.5f, 1.2f, Pen::kInk);
        p.Poly({{x + 9, 3.5f}, {x + 17, 6}, {x + 9, 8.5f}}, Hex(0xF6C945));
        p.Rect(x + 6, 48, 6, 10, 3, Hex(0x3B3552));
    }
    p.Rect(47, 49, 6, 9, 3, Hex(0x3B3552));
    p.Rect(41, 62, 18, 26, 9, door);
    p.Line(50, 63, 50, 86, 1, Darker(door, 0.35f));
    p.Circle(54.5f, 75, 1.2f, Hex(0xF6C945), false);
    for (auto [x, y] : std::vector<std::pair<float, float>>{{35, 56}, {62, 70}, {36, 76}, {18, 66}, {76, 78}})
        p.Rect(x, y, 6, 3, 1, Color(1, 1, 1, 0.35f), false);
    p.Rect(6, 84, 88, 6, 3, Hex(0x6CC24A));
}

void DrawDrum(Pen& p) {
    const Color red = Hex(0xE4463F), gold = Hex(0xF4C542), head = Hex(0xFBF6EA);
    // Goes around the drum's side: the lower rim from right to left through the bottom, then the
    // upper rim from left to right through the top. The polygon closes itself along the right
    // side.
    std::vector<Vec2> shell = Pen::EllipsePoints(50, 76, 30, 8, 0, 180);
    for (Vec2 q : Pen::EllipsePoints(50, 44, 30, 8, 180, 360)) shell.push_back(q);
    p.Poly(shell, red);
    p.Polyline(Pen::EllipsePoints(50, 73, 30, 8, 0, 180, 24), 4.5f, gold);
    p.Polyline(Pen::EllipsePoints(50, 47, 30, 8, 0, 180, 24), 4.5f, gold);
    for (int i = 0; i < 6; ++i) {  // the cords
        const float x0 = 22 + float(i) * 11.2f, x1 = x0 + 5.6f;
        // How far the rim hangs below its centre line at x: 8 in the middle and 0 at the edges, 20
        // and 80. It lets the cords end on the curve, and the max keeps the root from a negative
        // number outside that range.
        const auto y = [](float x) { return 8 * std::sqrt(std::max(0.f, 1 - (x - 50) * (x - 50) / 900.f)); };
        p.Line(x0, 50 + y(x0), x1, 70 + y(x1), 1.6f, Color::White());
        // The way back up to the start of the next cord; the last cord has no next one.
        if (i < 5) p.Line(x1, 70 + y(x1), x0 + 11.2f, 50 + y(x0 + 11.2f), 1.6f, Color::White());
    }
    p.Ellipse(50, 44, 30, 8, gold);
    p.Ellipse(50, 44, 26.5f, 6, head, false);
    p.Line(26, 14, 56, 40, 3.2f, Hex(0xD9A066), true);  // sticks
    p.Line(74, 14, 44, 40, 3.2f, Hex(0xD9A066), true);
    p.Circle(26, 14, 4, Hex(0xF2E2C6));
    p.Circle(74, 14, 4, Hex(0xF2E2C6));
    p.Shine(30, 62, 2, 7, 0.35f);
}

void DrawKite(Pen& p) {
    const Vec2 c{46, 38};
    // With y down, a negative angle turns the kite counter-clockwise, so its top leans to the
    // left. R applies the turn around c to the points of an upright kite.
    const float turn = -14 * kPi / 180;
    auto R = [&](float x, float y) {
        const float dx = x - c.x, dy = y - c.y;
        return Vec2{c.x + dx * std::cos(turn) - dy * std::sin(turn),
                    c.y + dx * std::sin(turn) + dy * std::cos(turn)};
    };
    const Vec2 top = R(46, 6), right = R(70, 32), bottom = R(46, 72), left = R(22, 32), mid = R(46, 32);
    // tail first, so the kite covers where it is tied
    std::vector<Vec2> tail;
    for (int i = 0; i <= 20; ++i) {
        const float t = float(i) / 20;
        // One and a half waves, 6 units to either side, while the tail runs 30 to the right and 22
        // down. The sine is 0 at t = 0, so the tail starts exactly at the kite's lower corner.
        tail.push_back({bottom.x + t * 30 + std::sin(t * 3 * kPi) * 6, bottom.y + t * 22});
    }
    p.Polyline(tail, 1.3f, Pen::kInk);
    const Color bows[3] = {Hex(0xE8474B), Hex(0xF6C945), Hex(0x3F7FD6)};
    for (int b = 0; b < 3; ++b) {
        // The bows sit on points 5, 11 and 17 of the 21 tail points. A tail with fewer points
        // needs other indexes here.
        const Vec2 q = tail[size_t(5 + b * 6)];
        p.Poly({q, {q.x - 5, q.y - 3}, {q.x - 5, q.y + 3}}, bows[b]);
        p.Poly({q, {q.x + 5, q.y - 3}, {q.x + 5, q.y + 3}}, bows[b]);
    }
    p.Poly({top, right, mid}, Hex(0xE8474B));
    p.Poly({right, bottom, mid}, Hex(0xF6C945));
    p.Poly({bottom, left, mid}, Hex(0x3F9BE0));
    p.Poly({left, top, mid}, Hex(0x5CC46B));
    // The two sticks are drawn after the four panels and cover the inked seams where these meet.
    p.Line(top.x, top.y, bottom.x, bottom.y, 1.4f, Hex(0x8A5A34));
    p.Line(left.x, left.y, right.x, right.y, 1.4f, Hex(0x8A5A34));
    p.Circle(mid.x, mid.y, 1.8f, Hex(0x8A5A34), false);
    const Vec2 s = R(40, 18);
    p.Shine(s.x, s.y, 3, 1.6f, 0.5f);
}

void DrawAirplane(Pen& p) {
    const Color body = Hex(0x4C9BEA), red = Hex(0xE8474B), white = Color::White();
    for (auto [x, y, r] : std::vector<std::array<float, 3>>{
             {18, 22, 6}, {25, 19, 7}, {32, 23, 5}, {72, 80, 5}, {79, 77, 6}, {86, 81, 4}})
        p.Circle(x, y, r, Color(1, 1, 1, 0.85f), false);    // clouds
    p.Poly({{10, 30}, {20, 30}, {33, 50}, {16, 50}}, red);  // fin
    p.Ellipse(22, 52, 11, 3.2f, Darker(red, 0.1f));
    p.Ellipse(50, 51, 37, 11, body);  // fuselage
    p.Rect(16, 53.5f, 66, 2.6f, 1.3f, Color(1, 1, 1, 0.9f), false);
    for (float x : {42.f, 51.f, 60.f}) p.Circle(x, 48, 2.8f, white);
    p.Ellipse(72, 46, 7, 4.5f, Hex(0xBFE6FF));
    p.Poly({{40, 55}, {62, 55}, {54, 78}, {43, 78}}, red);  // wing
    p.Ellipse(89, 51, 2.4f, 15, Hex(0xB8C0CF));             // propeller
    p.Circle(87, 51, 4.2f, red);
    p.Shine(40, 44, 12, 2, 0.45f);
}

void DrawUnicorn(Pen& p) {
    const Color white = Hex(0xFBF8FF), shade = Hex(0xE3DDF0), pink = Hex(0xF78FC2), purple = Hex(0xA97BEA),
                gold = Hex(0xF4C542), hoof = Hex(0xB7A6E0);
    p.Ellipse(22, 56, 6.5f, 12, pink);  // tail
    p.Circle(19, 68, 5.5f, purple);
    p.Rect(31, 62, 7.5f, 22, 3.5f, shade);  // far legs
    p.Rect(59, 62, 7.5f, 22, 3.5f, shade);
    p.Rect(31, 82, 7.5f, 4, 1.5f, hoof);
    p.Rect(59, 82, 7.5f, 4, 1.5f, hoof);
    p.Poly({{57, 56}, {64, 29}, {77, 31}, {72, 60}}, white);  // neck
    p.Ellipse(47, 59, 22, 13, white);                         // body
    p.Rect(37, 64, 7.5f, 22, 3.5f, white);                    // near legs
    p.Rect(65, 64, 7.5f, 22, 3.5f, white);
    p.Rect(37, 84, 7.5f, 4, 1.5f, hoof);
    p.Rect(65, 84, 7.5f, 4, 1.5f, hoof);
    p.Poly({{69, 25}, {71, 15}, {75.5f, 24}}, white);   // ear
    p.Poly({{75, 24}, {85, 5}, {80.5f, 25.5f}}, gold);  // horn
    p.Line(77, 19, 82, 17.5f, 1, Darker(gold, 0.3f));
    p.Line(78.5f, 13.5f, 83, 12, 1, Darker(gold, 0.3f));
    p.Ellipse(77, 31, 10, 8, white);  // head
    p.Ellipse(85, 35.5f, 6.5f, 5.5f, white);
    p.Circle(87.5f, 35, 0.9f, Pen::kInk, false);
    p.Eye(77, 30, 2.1f);
    p.Circle(80, 36, 2.2f, Hex(0xF7909A, 0.55f), false);
    const Color mane[5] = {pink, purple, pink, purple, pink};
    const Vec2 at[5] = {{67, 24}, {64, 31}, {62, 39}, {61, 47}, {60, 54}};
    // The mane runs down the neck in circles of radius 5, 4.7, 4.4, 4.1 and 3.8, over the head and
    // neck drawn before it.
    for (int i = 0; i < 5; ++i) p.Circle(at[i].x, at[i].y, 5 - float(i) * 0.3f, mane[i]);
    p.Shine(42, 51, 9, 2, 0.6f);
}

// A toy of the table without a drawing of its own: a stack of toy blocks.
void DrawBlocks(Pen& p) {
    const Color cs[3] = {Hex(0xE8474B), Hex(0x3F9BE0), Hex(0xF6C945)};
    // The third block stands at x = 37, midway between the two lower ones at 22 and 52, and rests
    // on both.
    const float xs[3] = {22, 52, 37}, ys[3] = {58, 58, 30};
    for (int i = 0; i < 3; ++i) {
        p.Rect(xs[i], ys[i], 27, 27, 5, cs[i]);
        p.Rect(xs[i] + 6, ys[i] + 6, 15, 15, 3, Color(1, 1, 1, 0.35f), false);
    }
}

struct Drawing {
    void (*draw)(Pen&);
    Color card;  // the card's colour at the bottom
};

// The keys are the toy names of the table; a name that is not here gets the stack of blocks. The
// map is built at the first call, which C++ guards against two threads at once, and is const
// afterwards, so it is read without a lock.
const std::map<std::string, Drawing>& Drawings() {
    static const std::map<std::string, Drawing> table{
        {"toy_robot", {DrawRobot, Hex(0xBFD9F2)}},       {"toy_teddy_bear", {DrawTeddy, Hex(0xF6D9B8)}},
        {"toy_rocket", {DrawRocket, Hex(0x9FB6E8)}},     {"toy_dinosaur", {DrawDinosaur, Hex(0xCDEBB4)}},
        {"toy_train", {DrawTrain, Hex(0xF7D7A8)}},       {"toy_duck", {DrawDuck, Hex(0xB5E2F7)}},
        {"toy_car", {DrawCar, Hex(0xD9E2EE)}},           {"toy_castle", {DrawCastle, Hex(0xC9E8F7)}},
        {"toy_drum", {DrawDrum, Hex(0xF7CFC8)}},         {"toy_kite", {DrawKite, Hex(0xA9D8F5)}},
        {"toy_airplane", {DrawAirplane, Hex(0x9ED2F2)}}, {"toy_unicorn", {DrawUnicorn, Hex(0xE7D3F5)}},
    };
    return table;
}

// Straight-alpha "over" of src onto dst (same size).
void Over(std::vector<uint8_t>& dst, const std::vector<uint8_t>& src) {
    for (size_t i = 0; i < dst.size(); i += 4) {
        const float sa = float(src[i + 3]) / 255.f;
        // Clear pixels leave dst as it is. The test also keeps the division below from 0 / 0 where
        // both pictures are clear.
        if (sa <= 0) continue;
        // What still shows of dst. For a half clear src over a solid dst both weights are 0.5 and
        // the result is solid, with the mean of the two colours.
        const float da = float(dst[i + 3]) / 255.f * (1 - sa);
        const float oa = sa + da;
        for (size_t k = 0; k < 3; ++k)
            dst[i + k] = uint8_t(std::lround((float(src[i + k]) * sa + float(dst[i + k]) * da) / oa));
        dst[i + 3] = uint8_t(std::lround(oa * 255.f));
    }
}

// Draws a card of n by n pixels: a white rim, and inside it a face that runs from a lightened
// `bottom` at the top to `bottom` itself. `alpha` thins both, and n lets the frame be made at half
// size.
engine::SpritePtr Card(Color bottom, float alpha, int n = ToyArtwork::kPictureSize) {
    SpriteCanvas cv(n, n);
    const float s = float(n), r = s * 0.16f;
    cv.FillRoundedRect(0, 0, s, s, r, Color(1, 1, 1, 0.9f * alpha));
    Color top = engine::Lerp(bottom, Color::White(), 0.65f), bot = bottom;
    top.a = bot.a = alpha;
    cv.FillGradientRoundedRect(s * 0.025f, s * 0.025f, s * 0.95f, s * 0.95f, r * 0.85f, top, bot);
    if (alpha >= 1) {  // a soft floor under the toy
        std::vector<Vec2> floor;
        // There is no Pen here, so the grid points are scaled to pixels by hand.
        for (Vec2 q : Pen::EllipsePoints(50, 88, 32, 4.5f)) floor.push_back(q * (s / 100));
        cv.FillPolygon(floor, Color(0.1f, 0.1f, 0.25f, 0.14f));
    }
    return cv.ToSprite();
}

using ArtPtr = std::shared_ptr<const ToyArt>;

// Every picture drawn, or being drawn: a second request for a picture in the making waits for it
struct Cache {
    // Guards both `arts` and `drawn`. It is held for the short looks at them and not while a
    // picture is drawn.
    std::mutex mutex;
    std::map<std::pair<std::string, int>, std::shared_future<ArtPtr>> arts;
    // Counts finished drawings; a failed one is not counted.
    int drawn = 0;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

// Works on its own canvases and reads nothing shared but the const table of drawings, so several
// threads may make different toys at the same time.
std::shared_ptr<const ToyArt> Make(const std::string& toyName, int pieceCount) {
    const int n = ToyArtwork::kPictureSize;
    const auto& table = Drawings();
    const auto it = table.find(toyName);
    const Drawing drawing = it != table.end() ? it->second : Drawing{DrawBlocks, Hex(0xD9E2EE)};

    SpriteCanvas toyCanvas(n, n);
    Pen pen(toyCanvas);
    drawing.draw(pen);
    const engine::SpritePtr toy = toyCanvas.ToSprite();

    auto art = std::make_shared<ToyArt>();
    auto full = std::make_shared<engine::Sprite>(*Card(drawing.card, 1));
    // The sprite is a copy and would otherwise carry the id of the card it was copied from,
    // although its pixels change in the next step.
    full->id = engine::Sprite::NextId();
    Over(full->rgba, toy->rgba);
    art->full = full;

    // the frame: a pale card with the toy's shadow on it, at half the size (it is soft, and shown
    // stretched: a quarter of the memory)
    const int h = n / 2;
    auto frame = std::make_shared<engine::Sprite>(*Card(Color(1, 1, 1, 1), 0.28f, h));
    frame->id = engine::Sprite::NextId();
    std::vector<uint8_t> shadow(size_t(h) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < h; ++x) {
            // the toy's cover over the four pixels this one stands for
            int a = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    a += toy->rgba[(size_t(2 * y + dy) * size_t(n) + size_t(2 * x + dx)) * 4 + 3];
            uint8_t* px = &shadow[(size_t(y) * size_t(h) + size_t(x)) * 4];
            px[0] = 40;
            px[1] = 46;
            px[2] = 90;
            // a is the sum of four alphas. Where the toy covers all four pixels that is 1020, and
            // the shadow gets 255 * 0.3, about 77.
            px[3] = uint8_t(std::lround(float(a) / 4.f * 0.3f));
        }
    Over(frame->rgba, shadow);
    art->frame = frame;

    // pieces: cells of a grid, bottom row first; the seams between them are fainter
    const auto [cols, rows] = ToyArtwork::PieceGrid(pieceCount);
    // The order is the fill order that users of `pieces` see. With 6 pieces in 3 columns and 2
    // rows, 0 to 2 are the bottom row from left to right and 3 to 5 the top row.
    for (int row = rows - 1; row >= 0; --row)  // row 0 is the top of the picture
        for (int col = 0; col < cols; ++col) {
            // Multiplying before dividing spreads the remainder and makes neighbours share their
            // edge: a width of 100 in 3 columns gives 0 to 33, 33 to 66 and 66 to 100, with no gap
            // and no overlap.
            const int x0 = n * col / cols, x1 = n * (col + 1) / cols;
            const int y0 = n * row / rows, y1 = n * (row + 1) / rows;
            auto piece = std::make_shared<engine::Sprite>();
            piece->width = x1 - x0;
            piece->height = y1 - y0;
            piece->rgba.resize(size_t(piece->width) * size_t(piece->height) * 4);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t* from = &full->rgba[(size_t(y) * size_t(n) + size_t(x)) * 4];
                    uint8_t* to = &piece->rgba[(size_t(y - y0) * size_t(piece->width) + size_t(x - x0)) * 4];
                    std::copy(from, from + 4, to);
                    // Counts just the edges towards another piece. The outer border of the picture
                    // keeps its full alpha.
                    const bool seam = (x == x0 && col > 0) || (x == x1 - 1 && col < cols - 1) ||
                                      (y == y0 && row > 0) || (y == y1 - 1 && row < rows - 1);
                    // A solid pixel goes from 255 to 102. Both neighbours do this on their side,
                    // so a seam is two pixels wide.
                    if (seam) to[3] = uint8_t(to[3] * 2 / 5);
                }
            // Fractions of the picture with y up, while pixel rows run down, hence the 1 - y. The
            // bottom one of two rows covers pixel rows n / 2 to n and gets anchors from 0 to 0.5.
            art->pieces.push_back({piece,
                                   {float(x0) / float(n), 1 - float(y1) / float(n)},
                                   {float(x1) / float(n), 1 - float(y0) / float(n)}});
        }
    return art;
}

}  // namespace

std::pair<int, int> ToyArtwork::PieceGrid(int pieceCount) {
    pieceCount = std::max(pieceCount, 1);
    // Goes down from the square root to the nearest divisor, which gives the squarest full grid
    // with at least as many columns as rows: 12 becomes 4 by 3, and 7 becomes 7 by 1. It stops at
    // 1 at the latest.
    int rows = int(std::sqrt(float(pieceCount)));
    while (pieceCount % rows != 0) --rows;
    return {pieceCount / rows, rows};
}

bool ToyArtwork::HasDrawing(const std::string& toyName) {
    // False does not mean that Get fails; such a toy is drawn as blocks.
    return Drawings().count(toyName) > 0;
}

std::shared_ptr<const ToyArt> ToyArtwork::Get(const std::string& toyName, int pieceCount) {
    // Clamped before the key is made, so that 0, negative counts and 1 share one entry.
    pieceCount = std::max(pieceCount, 1);
    Cache& cache = TheCache();
    const auto key = std::make_pair(toyName, pieceCount);
    std::promise<ArtPtr> drawing;
    std::shared_future<ArtPtr> made;
    {
        // Looking up and entering the future happen under one lock, so just one thread finds the
        // entry missing and becomes the one that draws. The others take the shared future.
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (auto it = cache.arts.find(key); it != cache.arts.end()) {
            made = it->second;
        } else {
            cache.arts.emplace(key, drawing.get_future().share());
        }
    }
    // `made` is valid when another call entered the key first. get() then waits for that drawing
    // if need be, and throws if it failed.
    if (made.valid()) return made.get();  // drawn already, or being drawn by another thread now
    try {
        ArtPtr art = Make(toyName, pieceCount);
        {
            // Counted before the value is set, so a thread that was waiting finds its picture
            // already in DrawCount.
            std::lock_guard<std::mutex> lock(cache.mutex);
            ++cache.drawn;
        }
        drawing.set_value(art);
        return art;
    } catch (...) {
        // a drawing that failed is not kept: whoever waits for it sees the failure, a later
        // request draws again
        drawing.set_exception(std::current_exception());
        // The waiting threads hold their own copies of the shared future, so the entry can go
        // without taking the failure away from them.
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.arts.erase(key);
        throw;
    }
}

int ToyArtwork::DrawCount() {
    std::lock_guard<std::mutex> lock(TheCache().mutex);
    return TheCache().drawn;
}

}  // namespace KQ::UI

namespace KQ::UI {

ToyArtPreparer::ToyArtPreparer(std::vector<std::pair<std::string, int>> toys, float startAfter, DrawFn draw)
    : engine::Node("ToyArtPreparer"),
      toys_(std::move(toys)),
      startAfter_(startAfter),
      draw_(std::move(draw)) {
    // The art that Get returns is dropped here on purpose of the cache, which keeps it for later
    // calls. A draw function passed in has to work on the worker thread as well as on the game
    // thread.
    if (!draw_) draw_ = [](const std::string& name, int pieces) { ToyArtwork::Get(name, pieces); };
    SetUpdateEnabled(true);
}

ToyArtPreparer::~ToyArtPreparer() {
    if (worker_.joinable()) {
        // The worker looks at the request between two pictures, so the join may last as long as
        // one drawing. If the delay has not run out yet there is no thread to join.
        worker_.request_stop();
        worker_.join();  // after the picture in hand
    }
}

void ToyArtPreparer::OnUpdate(float dt) {
    if (started_) {
        // the worker is through: the pictures it failed on are drawn here, one per frame
        if (!done_->load()) return;
        std::pair<std::string, int> toy;
        {
            std::lock_guard<std::mutex> lock(failed_->mutex);
            // The worker has ended by now and adds nothing more, so an empty list means the work
            // is done and updates can stop.
            if (failed_->toys.empty()) {
                SetUpdateEnabled(false);
                return;
            }
            toy = failed_->toys.front();
            failed_->toys.erase(failed_->toys.begin());
        }
        // Runs after the lock is released and with the toy already off the list, so a picture that
        // fails here too is not tried again on the next frame.
        draw_(toy.first, toy.second);
        return;
    }
    waited_ += dt;
    // A delay of 0 starts the worker at the first update.
    if (waited_ < startAfter_) return;
    started_ = true;
    worker_ =
        std::jthread([toys = toys_, draw = draw_, done = done_, failed = failed_](std::stop_token stop) {
#if defined(__linux__)
            // Linux takes thread names of up to 15 characters; this one has 14.
            pthread_setname_np(pthread_self(), "blockyard-toys");
#endif
            for (const auto& toy : toys) {
                if (stop.stop_requested()) return;
                // an exception must not leave this thread (it would end the process): the picture
                // is drawn on the game thread instead, where a failure is the game's like any other
                std::string why;
                // The try stands inside the loop, so one failed picture does not keep the rest
                // from being drawn.
                try {
                    draw(toy.first, toy.second);
                    continue;
                } catch (const std::exception& e) {
                    why = e.what();
                } catch (...) {
                    why = "unknown exception";
                }
                engine::Log::Error("toy picture " + toy.first + " failed on the worker thread (" + why +
                                   "); it is drawn on the game thread");
                std::lock_guard<std::mutex> lock(failed->mutex);
                failed->toys.push_back(toy);
            }
            // Set last, after the failures are on the list: OnUpdate does not look at the list
            // before this and so cannot take a list that is still empty for the end of the work.
            done->store(true);
        });
}

}  // namespace KQ::UI
