#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlTextMeasurer.h"

namespace engine::sdl {

namespace {

int g_liveRenderers = 0;

Uint8 ToByte(float v) { return Uint8(std::lround(Clamp01(v) * 255.f)); }

SDL_Color ToSdl(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    std::string error;
    if (!SdlFonts::Init(&error)) Log::Error(error);
    SdlTextMeasurer::InstallShared();
    ++g_liveRenderers;
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    ClearCaches();
    // the estimate comes back once no renderer is left
    if (--g_liveRenderers == 0) SdlTextMeasurer::UninstallShared();
}

void SdlRenderer::ClearCaches() {
    for (auto& [id, s] : sprites_) SDL_DestroyTexture(s.texture);
    sprites_.clear();
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
}

void SdlRenderer::Render(const DrawList& list) {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    nowMs_ = SDL_GetTicks64();
    DropDeadTextures();
    clips_.clear();
    clippedAway_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (const DrawCommand& cmd : list.Commands()) {
        switch (cmd.kind) {
        case DrawCommand::Kind::Triangles:
            if (!clippedAway_) DrawTriangles(cmd);
            break;
        case DrawCommand::Kind::Text:
            if (!clippedAway_) DrawText(cmd);
            break;
        case DrawCommand::Kind::PushClip: PushClip(cmd.rect); break;
        case DrawCommand::Kind::PopClip: PopClip(); break;
        }
    }
    clips_.clear();
    clippedAway_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::DropDeadTextures() {
    // sprites that nobody holds any more take their textures with them
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.sprite.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (nowMs_ - it->second.lastUsedMs > textKeepMs_) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::TextureFor(const SpritePtr& sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->rgba.size() < size_t(sprite->width) * size_t(sprite->height) * 4)
        return nullptr;
    if (auto it = sprites_.find(sprite->id); it != sprites_.end()) return it->second.texture;
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
    if (!tex) {
        Log::Error(std::string("cannot make a sprite texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, sprite->rgba.data(), sprite->width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    sprites_[sprite->id] = {sprite, tex};
    return tex;
}

void SdlRenderer::DrawTriangles(const DrawCommand& cmd) {
    if (cmd.vertices.size() < 3) return;
    SDL_Texture* tex = TextureFor(cmd.sprite);
    // a sprite that cannot be drawn is left out rather than drawn as a solid block
    if (cmd.sprite && !tex) return;
    const float h = float(outH_);
    const size_t count = cmd.vertices.size() / 3 * 3;
    batch_.clear();
    bool rasterStarted = false;
    auto flush = [&] {
        if (!batch_.empty()) SDL_RenderGeometry(renderer_, tex, batch_.data(), int(batch_.size()), nullptr, 0);
        batch_.clear();
    };
    for (size_t i = 0; i < count;) {
        // The software renderer rasterises triangles slowly; an upright, evenly tinted quad as
        // AddQuad lays it out (0 1 2, 0 2 3) is a plain scaled copy there.
        if (software_ && tex && i + 6 <= count) {
            const DrawVertex* q = &cmd.vertices[i];
            const bool quadShape = q[3].pos == q[0].pos && q[4].pos == q[2].pos && q[3].uv == q[0].uv &&
                                   q[4].uv == q[2].uv;
            const Color& c = q[0].color;
            const bool oneColour = quadShape && q[1].color == c && q[2].color == c && q[5].color == c;
            // corners 0 bottom-left, 1 bottom-right, 2 top-right, 5 top-left, uvs upright
            const bool plain = c == Color::White() || !direct_;
            if (plain && oneColour && q[0].pos.y == q[1].pos.y && q[2].pos.y == q[5].pos.y && q[0].pos.x == q[5].pos.x &&
                q[1].pos.x == q[2].pos.x && q[0].pos.x < q[1].pos.x && q[0].pos.y < q[5].pos.y &&
                q[0].uv.x == q[5].uv.x && q[1].uv.x == q[2].uv.x && q[0].uv.y == q[1].uv.y &&
                q[2].uv.y == q[5].uv.y && q[0].uv.x < q[1].uv.x && q[5].uv.y < q[0].uv.y) {
                flush();
                rasterStarted = false;
                const float sw = float(cmd.sprite->width), sh = float(cmd.sprite->height);
                const SDL_Rect src{int(std::lround(q[5].uv.x * sw)), int(std::lround(q[5].uv.y * sh)),
                                   int(std::lround((q[1].uv.x - q[5].uv.x) * sw)),
                                   int(std::lround((q[1].uv.y - q[5].uv.y) * sh))};
                const SDL_FRect dst{q[5].pos.x, h - q[5].pos.y, q[1].pos.x - q[5].pos.x, q[5].pos.y - q[1].pos.y};
                const SDL_Color col = ToSdl(c);
                SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
                SDL_SetTextureAlphaMod(tex, col.a);
                if (src.w > 0 && src.h > 0) SDL_RenderCopyF(renderer_, tex, &src, &dst);
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, 255);
                i += 6;
                continue;
            }
        }
        if (direct_) {
            flush();
            if (!rasterStarted) SDL_RenderFlush(renderer_);  // what SDL queued goes below
            rasterStarted = true;
            RasteriseTriangle(cmd.sprite.get(), &cmd.vertices[i]);
            i += 3;
            continue;
        }
        for (size_t k = i; k < i + 3; ++k) {
            const DrawVertex& v = cmd.vertices[k];
            SDL_Vertex sv;
            sv.position = {v.pos.x, h - v.pos.y};
            sv.color = ToSdl(v.color);
            sv.tex_coord = {v.uv.x, v.uv.y};
            batch_.push_back(sv);
        }
        i += 3;
    }
    flush();
}

void SdlRenderer::RasteriseTriangle(const Sprite* sprite, const DrawVertex* tri) {
    SDL_Surface* dst = direct_;
    const float hgt = float(outH_);
    struct P {
        float x, y, u, v;
    };
    P a{tri[0].pos.x, hgt - tri[0].pos.y, tri[0].uv.x, tri[0].uv.y};
    P b{tri[1].pos.x, hgt - tri[1].pos.y, tri[1].uv.x, tri[1].uv.y};
    P c{tri[2].pos.x, hgt - tri[2].pos.y, tri[2].uv.x, tri[2].uv.y};
    auto edge = [](const P& p, const P& q, float x, float y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    float area = edge(a, b, c.x, c.y);
    if (std::fabs(area) < 1e-6f) return;
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    SDL_Rect clip{0, 0, dst->w, dst->h};
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &clip, &out)) return;
        clip = out;
    }
    const int x0 = std::max(clip.x, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(clip.x + clip.w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(clip.y, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(clip.y + clip.h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    if (x0 > x1 || y0 > y1) return;
    // colour: the three vertices usually agree; otherwise the average tints the whole triangle
    const Color& c0 = tri[0].color;
    Color tint = c0;
    if (!(tri[1].color == c0 && tri[2].color == c0))
        for (int k = 0; k < 4; ++k) {
            const float* f0 = &tri[0].color.r;
            const float* f1 = &tri[1].color.r;
            const float* f2 = &tri[2].color.r;
            (&tint.r)[k] = (f0[k] + f1[k] + f2[k]) / 3;
        }
    const uint32_t tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b), ta = ToByte(tint.a);
    if (ta == 0) return;
    // top-left rule, so two triangles of a quad never both cover the shared edge
    auto topLeft = [](const P& p, const P& q) { return (p.y == q.y && q.x < p.x) || q.y < p.y; };
    const bool tl0 = topLeft(b, c), tl1 = topLeft(c, a), tl2 = topLeft(a, b);
    const float inv = 1.f / area;
    const int sw = sprite ? sprite->width : 1, sh = sprite ? sprite->height : 1;
    const uint8_t white[4] = {255, 255, 255, 255};
    const float d0 = -(c.y - b.y), d1 = -(a.y - c.y), d2 = -(b.y - a.y);
    // sprite coordinates step linearly along a row
    const float dudx = (d0 * a.u + d1 * b.u + d2 * c.u) * inv, dvdx = (d0 * a.v + d1 * b.v + d2 * c.v) * inv;
    auto div255 = [](uint32_t v) { return (v + 1 + (v >> 8)) >> 8; };
    for (int y = y0; y <= y1; ++y) {
        const float py = float(y) + 0.5f;
        uint8_t* row = static_cast<uint8_t*>(dst->pixels) + size_t(y) * size_t(dst->pitch);
        float w0 = edge(b, c, float(x0) + 0.5f, py), w1 = edge(c, a, float(x0) + 0.5f, py),
              w2 = edge(a, b, float(x0) + 0.5f, py);
        // the part of the row inside all three edges, widened by a pixel against rounding
        float kMin = 0, kMax = float(x1 - x0);
        bool empty = false;
        for (const auto& [w, d] : {std::pair{w0, d0}, std::pair{w1, d1}, std::pair{w2, d2}}) {
            if (d > 0)
                kMin = std::max(kMin, std::floor(-w / d) - 1);
            else if (d < 0)
                kMax = std::min(kMax, std::ceil(w / -d) + 1);
            else if (w < 0)
                empty = true;
        }
        if (empty || kMin > kMax) continue;
        const int k0 = int(kMin), k1 = int(kMax);
        w0 += d0 * float(k0);
        w1 += d1 * float(k0);
        w2 += d2 * float(k0);
        float u = (w0 * a.u + w1 * b.u + w2 * c.u) * inv, v = (w0 * a.v + w1 * b.v + w2 * c.v) * inv;
        for (int x = x0 + k0; x <= x0 + k1; ++x, w0 += d0, w1 += d1, w2 += d2, u += dudx, v += dvdx) {
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
            const uint8_t* s = white;
            if (sprite) {
                const int tx = std::clamp(int(u * float(sw)), 0, sw - 1), ty = std::clamp(int(v * float(sh)), 0, sh - 1);
                s = &sprite->rgba[(size_t(ty) * size_t(sw) + size_t(tx)) * 4];
            }
            const uint32_t sa = div255(uint32_t(s[3]) * ta);
            if (sa == 0) continue;
            uint8_t* d = row + size_t(x) * 4;
            const uint32_t ia = 255 - sa;
            d[0] = uint8_t(div255(div255(uint32_t(s[0]) * tr) * sa + d[0] * ia));
            d[1] = uint8_t(div255(div255(uint32_t(s[1]) * tg) * sa + d[1] * ia));
            d[2] = uint8_t(div255(div255(uint32_t(s[2]) * tb) * sa + d[2] * ia));
            d[3] = uint8_t(sa + div255(d[3] * ia));
        }
    }
}

const SdlRenderer::TextTex* SdlRenderer::TextLine(const std::string& line, int pixelSize, bool bold) {
    TextKey key{line, pixelSize, bold};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsedMs = nowMs_;
        return &it->second;
    }
    TTF_Font* font = SdlFonts::Get().Font(pixelSize, bold);
    if (!font) return nullptr;
    // drawn white; the command's colour tints it through the vertex colours
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    TextTex t{tex, surf->w, surf->h, nowMs_};
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return &(texts_[key] = t);
}

void SdlRenderer::DrawText(const DrawCommand& cmd) {
    if (cmd.text.empty() || cmd.fontSize <= 0 || cmd.color.a <= 0) return;
    const Affine2D& m = cmd.transform;
    const float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    const int pixelSize = int(std::lround(float(cmd.fontSize) * scaleY));
    if (pixelSize < 1) return;
    TTF_Font* font = SdlFonts::Get().Font(pixelSize, cmd.bold);
    if (!font) return;
    // local units per font pixel: the font is drawn at the on-screen size, then mapped back
    const float unit = float(cmd.fontSize) / float(pixelSize);

    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = cmd.text.find('\n', start);
        lines.push_back(cmd.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const float lineSkip = float(TTF_FontLineSkip(font)) * unit;
    const float blockH = (float(TTF_FontHeight(font)) + float(lines.size() - 1) * float(TTF_FontLineSkip(font))) * unit;
    const RectF& r = cmd.rect;
    const int col = int(cmd.align) % 3;  // 0 left, 1 centre, 2 right
    const int row = int(cmd.align) / 3;  // 0 upper, 1 middle, 2 lower
    float top = r.y + r.height;
    if (row == 1) top = r.y + r.height / 2 + blockH / 2;
    if (row == 2) top = r.y + blockH;

    const bool axisAligned = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0 && m.d > 0;
    const SDL_Color color = ToSdl(cmd.color);
    const float h = float(outH_);
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (size_t i = 0; i < lines.size(); ++i, top -= lineSkip) {
        if (lines[i].empty()) continue;
        const TextTex* t = TextLine(lines[i], pixelSize, cmd.bold);
        if (!t) continue;
        const float w = float(t->width) * unit, lh = float(t->height) * unit;
        float x = r.x;
        if (col == 1) x = r.x + (r.width - w) / 2;
        if (col == 2) x = r.x + r.width - w;
        // corners: top-left, top-right, bottom-right, bottom-left (texture order)
        Vec2 c[4] = {m.Apply({x, top}), m.Apply({x + w, top}), m.Apply({x + w, top - lh}), m.Apply({x, top - lh})};
        SDL_Vertex v[4];
        for (int k = 0; k < 4; ++k) v[k].position = {c[k].x, h - c[k].y};
        if (axisAligned) {
            // whole pixels keep upright text sharp
            const float x0 = std::round(v[0].position.x), y0 = std::round(v[0].position.y);
            const float x1 = x0 + std::round(v[2].position.x - v[0].position.x);
            const float y1 = y0 + std::round(v[2].position.y - v[0].position.y);
            v[0].position = {x0, y0};
            v[1].position = {x1, y0};
            v[2].position = {x1, y1};
            v[3].position = {x0, y1};
        }
        v[0].tex_coord = {0, 0};
        v[1].tex_coord = {1, 0};
        v[2].tex_coord = {1, 1};
        v[3].tex_coord = {0, 1};
        for (SDL_Vertex& vv : v) vv.color = color;
        SDL_RenderGeometry(renderer_, t->texture, v, 4, indices, 6);
    }
}

void SdlRenderer::PushClip(const RectF& r) {
    // y up (bottom-left corner) to SDL's y down (top-left corner)
    const int x0 = int(std::lround(r.x)), x1 = int(std::lround(r.x + r.width));
    const int y0 = int(std::lround(float(outH_) - (r.y + r.height))), y1 = int(std::lround(float(outH_) - r.y));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &rect, &out)) out = {rect.x, rect.y, 0, 0};
        rect = out;
    }
    clips_.push_back(rect);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        clippedAway_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect& r = clips_.back();
    clippedAway_ = r.w <= 0 || r.h <= 0;
    if (!clippedAway_) SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine::sdl
