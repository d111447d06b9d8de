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
            if (oneColour && q[0].pos.y == q[1].pos.y && q[2].pos.y == q[5].pos.y && q[0].pos.x == q[5].pos.x &&
                q[1].pos.x == q[2].pos.x && q[0].pos.x < q[1].pos.x && q[0].pos.y < q[5].pos.y &&
                q[0].uv.x == q[5].uv.x && q[1].uv.x == q[2].uv.x && q[0].uv.y == q[1].uv.y &&
                q[2].uv.y == q[5].uv.y && q[0].uv.x < q[1].uv.x && q[5].uv.y < q[0].uv.y) {
                flush();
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
