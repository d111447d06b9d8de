#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlTextMeasurer.h"

namespace engine::sdl {

namespace {

int g_liveRenderers = 0;

Uint8 ToByte(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.f));
}

SDL_Color ToSdl(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// A quad as AddQuad lays it out: triangles 0 1 2 and 0 2 3 sharing corners 0 and 2.
bool IsQuad(const DrawVertex* q) {
    return q[3].pos == q[0].pos && q[4].pos == q[2].pos && q[3].uv == q[0].uv && q[4].uv == q[2].uv;
}

bool IsParallelogram(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    auto near = [](float x, float y, float eps) { return std::fabs(x - y) <= eps; };
    return near(a.pos.x + c.pos.x, b.pos.x + d.pos.x, 1e-3f) &&
           near(a.pos.y + c.pos.y, b.pos.y + d.pos.y, 1e-3f) &&
           near(a.uv.x + c.uv.x, b.uv.x + d.uv.x, 1e-5f) && near(a.uv.y + c.uv.y, b.uv.y + d.uv.y, 1e-5f);
}

// The pixels are handled as 32-bit words with R in the low byte, which RGBA32 is only here.
static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian machine");

// 0..255 to 0..256, so that x * Widen(f) >> 8 is x * f / 255 (within one).
constexpr uint32_t Widen(uint32_t f) {
    return f + (f >> 7);
}

// All four bytes of x times f / 255, rounded, two bytes per multiply.
inline uint32_t ScaleBytes(uint32_t x, uint32_t f) {
    const uint32_t k = Widen(f);
    const uint32_t rb = (((x & 0x00FF00FFu) * k + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ga = (((x >> 8) & 0x00FF00FFu) * k + 0x00800080u) & 0xFF00FF00u;
    return rb | ga;
}

// Premultiplied source over the target: d = s + d * (255 - s.a) / 255. No byte can carry into
// the next: s's colour bytes never exceed its alpha.
inline uint32_t Over(uint32_t d, uint32_t s) {
    return s + ScaleBytes(d, 255 - (s >> 24));
}

// The tint as factors for premultiplied texels: Widen()ed colour times alpha, so no colour
// factor exceeds the alpha one. `lanes` holds them for two pixels in 16-bit lanes.
struct Tint {
    uint32_t r, g, b, a;
    __m128i lanes;
};

Tint MakeTint(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    Tint t{Widen(r * a / 255), Widen(g * a / 255), Widen(b * a / 255), Widen(a), {}};
    t.lanes = _mm_setr_epi16(short(t.r), short(t.g), short(t.b), short(t.a), short(t.r), short(t.g),
                             short(t.b), short(t.a));
    return t;
}

// One texel over one target pixel. Without a tint (white, opaque) opaque texels are copied.
template <bool kTint>
inline void BlendOne(uint32_t& d, uint32_t s, const Tint& t) {
    const uint32_t a = s >> 24;
    if (a == 0) return;
    if constexpr (kTint) {
        const uint32_t sr = ((s & 0xFFu) * t.r + 128) >> 8, sg = (((s >> 8) & 0xFFu) * t.g + 128) >> 8;
        const uint32_t sb = (((s >> 16) & 0xFFu) * t.b + 128) >> 8, sa = (a * t.a + 128) >> 8;
        d = Over(d, sr | sg << 8 | sb << 16 | sa << 24);
    } else {
        d = a == 255 ? s : Over(d, s);
    }
}

// The same for four texels over four pixels, with the same arithmetic, so where a span splits
// into fours and a tail never shows.
template <bool kTint>
inline void BlendFour(uint32_t* d, __m128i s, const Tint& t) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
    if constexpr (!kTint) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
            return;
        }
    }
    const __m128i half = _mm_set1_epi16(128);
    __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
    if constexpr (kTint) {
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, t.lanes), half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, t.lanes), half), 8);
    }
    // 255 - alpha in all four lanes of each pixel, widened to 0..256
    const __m128i c255 = _mm_set1_epi16(255);
    __m128i ilo = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF));
    __m128i ihi = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF));
    ilo = _mm_add_epi16(ilo, _mm_srli_epi16(ilo, 7));
    ihi = _mm_add_epi16(ihi, _mm_srli_epi16(ihi, 7));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i dlo = _mm_unpacklo_epi8(dst, zero), dhi = _mm_unpackhi_epi8(dst, zero);
    dlo = _mm_add_epi16(lo, _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dlo, ilo), half), 8));
    dhi = _mm_add_epi16(hi, _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dhi, ihi), half), 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(dlo, dhi));
}

// Nearest integer (halves to even); one instruction, no branch.
inline int64_t RoundToInt(double x) {
    return _mm_cvtsd_si64(_mm_set_sd(x));
}

// The smallest integer not below x (x well inside the int range), without a branch: which way
// the fraction goes changes from row to row and would defeat the branch predictor.
inline int CeilToInt(float x) {
    const int i = int(x);
    return i + int(float(i) < x);
}

// One row of a polygon: n target pixels, texel coordinates u, v (16.16) stepping by du, dv.
template <bool kTint>
inline void DrawSpan(uint32_t* d, int n, const auto& image, int64_t u, int64_t v, int64_t du, int64_t dv,
                     const Tint& t) {
    const int w = image.width, h = image.height;
    const uint32_t* tex = image.pixels.data();
    const int64_t uEnd = u + du * (n - 1), vEnd = v + dv * (n - 1);
    auto inside = [](int64_t from, int64_t to, int limit) {
        return (from >> 16) >= 0 && (from >> 16) < limit && (to >> 16) >= 0 && (to >> 16) < limit;
    };
    if (w < 0x8000 && h < 0x8000 && inside(u, uEnd, w) && inside(v, vEnd, h)) {
        // both ends on the sprite, so every step between is: no clamping, 32-bit coordinates
        uint32_t uu = uint32_t(u), vv = uint32_t(v);
        const uint32_t su = uint32_t(du), sv = uint32_t(dv);
        int i = 0;
        if (dv == 0) {
            // upright: one texel row for the whole span
            const uint32_t* row = tex + size_t(vv >> 16) * size_t(w);
            for (; i + 4 <= n; i += 4, uu += 4 * su) {
                const __m128i s =
                    _mm_setr_epi32(int(row[uu >> 16]), int(row[(uu + su) >> 16]),
                                   int(row[(uu + 2 * su) >> 16]), int(row[(uu + 3 * su) >> 16]));
                BlendFour<kTint>(d + i, s, t);
            }
            for (; i < n; ++i, uu += su) BlendOne<kTint>(d[i], row[uu >> 16], t);
            return;
        }
        auto at = [&](uint32_t x, uint32_t y) { return tex[size_t(y >> 16) * size_t(w) + (x >> 16)]; };
        for (; i + 4 <= n; i += 4, uu += 4 * su, vv += 4 * sv) {
            const __m128i s =
                _mm_setr_epi32(int(at(uu, vv)), int(at(uu + su, vv + sv)), int(at(uu + 2 * su, vv + 2 * sv)),
                               int(at(uu + 3 * su, vv + 3 * sv)));
            BlendFour<kTint>(d + i, s, t);
        }
        for (; i < n; ++i, uu += su, vv += sv) BlendOne<kTint>(d[i], at(uu, vv), t);
        return;
    }
    // running off the sprite (sprite coordinates outside 0..1): clamp to its edge texels
    auto clampTo = [](int64_t c, int limit) { return size_t(c < 0 ? 0 : (c >= limit ? limit - 1 : c)); };
    for (int i = 0; i < n; ++i, u += du, v += dv)
        BlendOne<kTint>(d[i], tex[clampTo(v >> 16, h) * size_t(w) + clampTo(u >> 16, w)], t);
}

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
    for (auto& [id, s] : sprites_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    sprites_.clear();
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    texts_.clear();
    textLru_.clear();
    textBytes_ = 0;
}

void SdlRenderer::SetTextCacheBytes(size_t bytes) {
    textBudget_ = bytes;
    TrimTexts();
}

size_t SdlRenderer::CachedSpriteBytes() const {
    size_t n = 0;
    for (const auto& [id, s] : sprites_)
        if (auto p = s.sprite.lock()) n += size_t(p->width) * size_t(p->height) * 4;
    return n;
}

void SdlRenderer::Render(const DrawList& list) {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    nowMs_ = SDL_GetTicks64();
    ++frame_;
    if (fontGeneration_ != Resources::FontGeneration()) {
        // another font was chosen (the language changed): no line of the old one is drawn again
        while (!texts_.empty()) DropText(texts_.begin());
        fontGeneration_ = Resources::FontGeneration();
    }
    DropDeadTextures();
    clips_.clear();
    clippedAway_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (direct_) SDL_RenderFlush(renderer_);  // what SDL queued (a clear) goes below
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (const DrawCommand& cmd : list.Commands()) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Triangles:
                if (!clippedAway_) DrawTriangles(cmd);
                break;
            case DrawCommand::Kind::Text:
                if (!clippedAway_) DrawText(cmd);
                break;
            case DrawCommand::Kind::PushClip:
                PushClip(cmd.rect);
                break;
            case DrawCommand::Kind::PopClip:
                PopClip();
                break;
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
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    // the list runs from the line drawn longest ago, so the stale ones are at its front
    while (!textLru_.empty() && nowMs_ - textLru_.front()->second.lastUsedMs > textKeepMs_)
        DropText(textLru_.front());
}

void SdlRenderer::DropText(TextMap::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textBytes_ -= size_t(it->second.width) * size_t(it->second.height) * 4;
    textLru_.erase(it->second.lru);
    texts_.erase(it);
}

void SdlRenderer::TrimTexts() {
    // the lines of the frame being drawn stay, even past the bytes: dropping one would only
    // draw it again for the next frame
    while (textBytes_ > textBudget_ && !textLru_.empty() && textLru_.front()->second.lastUsedFrame != frame_)
        DropText(textLru_.front());
}

SdlRenderer::Image SdlRenderer::Premultiplied(const uint8_t* rgba, int width, int height, int pitch) {
    Image image;
    PremultiplyInto(image, rgba, width, height, pitch);
    return image;
}

void SdlRenderer::PremultiplyInto(Image& image, const uint8_t* rgba, int width, int height, int pitch) {
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));  // a video's next frame reuses the room
    auto mul = [](uint32_t c, uint32_t a) {
        const uint32_t v = c * a + 128;
        return (v + (v >> 8)) >> 8;  // c * a / 255, rounded
    };
    uint32_t* out = image.pixels.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = rgba + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x, s += 4) {
            const uint32_t a = s[3];
            if (a == 255) {
                // opaque (every pixel of a video): premultiplied is the same word
                std::memcpy(out++, s, 4);
                continue;
            }
            *out++ = mul(s[0], a) | mul(s[1], a) << 8 | mul(s[2], a) << 16 | a << 24;
        }
    }
}

const SdlRenderer::Image& SdlRenderer::WhiteImage() {
    static const Image white{{0xFFFFFFFFu}, 1, 1};
    return white;
}

const SdlRenderer::SpriteTex* SdlRenderer::EntryFor(const SpritePtr& sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->rgba.size() < size_t(sprite->width) * size_t(sprite->height) * 4)
        return nullptr;
    auto it = sprites_.find(sprite->id);
    if (it != sprites_.end() && it->second.revision == sprite->revision) return &it->second;
    if (it == sprites_.end())
        it = sprites_.emplace(sprite->id, SpriteTex{sprite, nullptr, {}, 0, 0, 0}).first;
    // new, or a video's sprite holding its next picture: the same texture (or image) is filled
    SpriteTex& entry = it->second;
    entry.revision = sprite->revision;
    if (direct_) {
        PremultiplyInto(entry.image, sprite->rgba.data(), sprite->width, sprite->height, sprite->width * 4);
        return &entry;
    }
    if (entry.texture && (entry.width != sprite->width || entry.height != sprite->height)) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             sprite->width, sprite->height);
        if (!tex) {
            Log::Error(std::string("cannot make a sprite texture: ") + SDL_GetError());
            sprites_.erase(it);
            return nullptr;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        entry.texture = tex;
        entry.width = sprite->width;
        entry.height = sprite->height;
    }
    SDL_UpdateTexture(entry.texture, nullptr, sprite->rgba.data(), sprite->width * 4);
    return &entry;
}

void SdlRenderer::DrawTriangles(const DrawCommand& cmd) {
    if (cmd.vertices.size() < 3) return;
    const SpriteTex* entry = EntryFor(cmd.sprite);
    // a sprite that cannot be drawn is left out rather than drawn as a solid block
    if (cmd.sprite && !entry) return;
    if (direct_) {
        DrawTrianglesDirect(cmd, entry ? entry->image : WhiteImage());
        return;
    }
    SDL_Texture* tex = entry ? entry->texture : nullptr;
    const float h = float(outH_);
    const size_t count = cmd.vertices.size() / 3 * 3;
    batch_.clear();
    auto flush = [&] {
        if (!batch_.empty())
            SDL_RenderGeometry(renderer_, tex, batch_.data(), int(batch_.size()), nullptr, 0);
        batch_.clear();
    };
    for (size_t i = 0; i < count;) {
        // The software renderer rasterises triangles slowly; an upright, evenly tinted quad as
        // AddQuad lays it out (0 1 2, 0 2 3) is a plain scaled copy there.
        if (software_ && tex && i + 6 <= count) {
            const DrawVertex* q = &cmd.vertices[i];
            const Color& c = q[0].color;
            // corners 0 bottom-left, 1 bottom-right, 2 top-right, 5 top-left, uvs upright
            const bool oneColour = q[1].color == c && q[2].color == c && q[5].color == c;
            if (IsQuad(q) && oneColour && q[0].pos.y == q[1].pos.y && q[2].pos.y == q[5].pos.y &&
                q[0].pos.x == q[5].pos.x && q[1].pos.x == q[2].pos.x && q[0].pos.x < q[1].pos.x &&
                q[0].pos.y < q[5].pos.y && q[0].uv.x == q[5].uv.x && q[1].uv.x == q[2].uv.x &&
                q[0].uv.y == q[1].uv.y && q[2].uv.y == q[5].uv.y && q[0].uv.x < q[1].uv.x &&
                q[5].uv.y < q[0].uv.y) {
                flush();
                const float sw = float(cmd.sprite->width), sh = float(cmd.sprite->height);
                const SDL_Rect src{int(std::lround(q[5].uv.x * sw)), int(std::lround(q[5].uv.y * sh)),
                                   int(std::lround((q[1].uv.x - q[5].uv.x) * sw)),
                                   int(std::lround((q[1].uv.y - q[5].uv.y) * sh))};
                const SDL_FRect dst{q[5].pos.x, h - q[5].pos.y, q[1].pos.x - q[5].pos.x,
                                    q[5].pos.y - q[1].pos.y};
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

void SdlRenderer::DrawTrianglesDirect(const DrawCommand& cmd, const Image& image) {
    const float h = float(outH_);
    const size_t count = cmd.vertices.size() / 3 * 3;
    auto corner = [h](const DrawVertex& v) { return Corner{v.pos.x, h - v.pos.y, v.uv.x, v.uv.y}; };
    for (size_t i = 0; i < count;) {
        const DrawVertex* q = &cmd.vertices[i];
        // a quad as AddQuad lays it out (0 1 2, 0 2 3) whose corners and sprite coordinates are
        // both parallelograms maps affinely as a whole: one polygon, no shared diagonal
        if (i + 6 <= count && IsQuad(q) && q[1].color == q[0].color && q[2].color == q[0].color &&
            q[5].color == q[0].color && IsParallelogram(q[0], q[1], q[2], q[5])) {
            const Corner c[4] = {corner(q[0]), corner(q[1]), corner(q[2]), corner(q[5])};
            FillPolygon(image, c, 4, q[0].color);
            i += 6;
            continue;
        }
        // the three vertices usually agree; otherwise the average tints the whole triangle
        Color tint = q[0].color;
        if (!(q[1].color == tint && q[2].color == tint))
            tint = {(q[0].color.r + q[1].color.r + q[2].color.r) / 3,
                    (q[0].color.g + q[1].color.g + q[2].color.g) / 3,
                    (q[0].color.b + q[1].color.b + q[2].color.b) / 3,
                    (q[0].color.a + q[1].color.a + q[2].color.a) / 3};
        const Corner c[3] = {corner(q[0]), corner(q[1]), corner(q[2])};
        FillPolygon(image, c, 3, tint);
        i += 3;
    }
}

void SdlRenderer::FillPolygon(const Image& image, const Corner* corners, int count, const Color& tint) {
    SDL_Surface* dst = direct_;
    const uint32_t tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b), ta = ToByte(tint.a);
    if (ta == 0 || image.width <= 0 || image.height <= 0 || count < 3 || count > 4) return;
    Corner p[4];
    float area = 0;
    for (int i = 0; i < count; ++i) {
        const Corner& a = corners[i];
        const Corner& b = corners[(i + 1) % count];
        area += a.x * b.y - b.x * a.y;
    }
    if (!(std::fabs(area) >= 1e-6f)) return;  // also leaves out NaN corners
    // wound so that the inside is on the positive side of every edge function below
    for (int i = 0; i < count; ++i) p[i] = area > 0 ? corners[i] : corners[count - 1 - i];

    SDL_Rect clip{0, 0, dst->w, dst->h};
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &clip, &out)) return;
        clip = out;
    }
    float minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    int y0 = std::max(clip.y, int(std::floor(std::max(minY, -1e7f))));
    int y1 = std::min(clip.y + clip.h - 1, int(std::ceil(std::min(maxY, 1e7f))));

    // Edges as lines. A pixel is inside when its centre is right of every left edge (or on it),
    // left of every right edge (not on it), and below every top edge (or on it): the top-left
    // rule, so polygons sharing an edge never both cover a pixel on it. Horizontal edges only
    // narrow the rows and upright ones the columns; only slanted ones are worked out per row.
    struct Edge {
        float x, y, slope;  // from the upper end, so both polygons on an edge get the same x
    };
    Edge left[4], right[4];
    int lefts = 0, rights = 0;
    int xs0 = clip.x, xe0 = clip.x + clip.w;  // [xs0, xe0) before the slanted edges
    auto firstAtOrRightOf = [](float x) { return CeilToInt(std::clamp(x, -1e7f, 1e7f) - 0.5f); };
    for (int i = 0; i < count; ++i) {
        const Corner& a = p[i];
        const Corner& b = p[(i + 1) % count];
        if (a.y == b.y) {
            if (b.x > a.x)
                y0 = std::max(y0, firstAtOrRightOf(a.y));  // inside below: rows on the edge are in
            else
                y1 = std::min(y1, firstAtOrRightOf(a.y) - 1);
            continue;
        }
        const bool isLeft = b.y < a.y;
        if (a.x == b.x) {
            if (isLeft)
                xs0 = std::max(xs0, firstAtOrRightOf(a.x));
            else
                xe0 = std::min(xe0, firstAtOrRightOf(a.x));
            continue;
        }
        const Corner& up = a.y < b.y ? a : b;
        const Corner& down = a.y < b.y ? b : a;
        (isLeft ? left[lefts++] : right[rights++]) = {up.x, up.y, (down.x - up.x) / (down.y - up.y)};
    }
    if (y0 > y1 || xs0 >= xe0) return;

    // sprite coordinates in texels as an affine function of the position
    const double sw = image.width, sh = image.height;
    const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
    const double det = e1x * e2y - e1y * e2x;
    if (det == 0) return;
    const double du1 = (p[1].u - p[0].u) * sw, du2 = (p[2].u - p[0].u) * sw;
    const double dv1 = (p[1].v - p[0].v) * sh, dv2 = (p[2].v - p[0].v) * sh;
    const double dudx = (du1 * e2y - du2 * e1y) / det, dudy = (du2 * e1x - du1 * e2x) / det;
    const double dvdx = (dv1 * e2y - dv2 * e1y) / det, dvdy = (dv2 * e1x - dv1 * e2x) / det;
    const double u0 = p[0].u * sw, v0 = p[0].v * sh;
    constexpr double kOne = 65536.0;  // texel coordinates are 16.16 fixed point along a row
    const int64_t du = RoundToInt(dudx * kOne), dv = RoundToInt(dvdx * kOne);

    auto* pixels = static_cast<uint8_t*>(dst->pixels);
    constexpr int kAhead = 4;
    auto fetch = [&](int y, int from, int to) {  // columns [from, to) of row y
        const char* row = reinterpret_cast<const char*>(pixels + size_t(y) * size_t(dst->pitch));
        for (int x = from & ~15; x < to; x += 16) _mm_prefetch(row + x * 4, _MM_HINT_T0);
    };
    {
        float minX = p[0].x, maxX = p[0].x;
        for (int i = 1; i < count; ++i) {
            minX = std::min(minX, p[i].x);
            maxX = std::max(maxX, p[i].x);
        }
        const int from = std::max(xs0, int(std::max(minX, -1e7f))),
                  to = std::min(xe0, int(std::min(maxX, 1e7f)) + 1);
        for (int y = y0; y < y0 + kAhead && y <= y1; ++y) fetch(y, from, to);
    }
    auto run = [&]<bool kTint>(const Tint& tintFactors) {
        for (int y = y0; y <= y1; ++y) {
            const float py = float(y) + 0.5f;
            int xs = xs0, xe = xe0;
            for (int i = 0; i < lefts; ++i)
                xs = std::max(xs, firstAtOrRightOf(left[i].x + (py - left[i].y) * left[i].slope));
            for (int i = 0; i < rights; ++i)
                xe = std::min(xe, firstAtOrRightOf(right[i].x + (py - right[i].y) * right[i].slope));
            if (xs >= xe) continue;
            // The target is far bigger than the cache and a short row is over before the
            // hardware notices the pattern: ask for the same columns a few rows on now.
            if (y + kAhead <= y1) fetch(y + kAhead, xs, xe);
            const double cx = double(xs) + 0.5 - p[0].x, cy = double(py) - p[0].y;
            const int64_t u = RoundToInt((u0 + dudx * cx + dudy * cy) * kOne);
            const int64_t v = RoundToInt((v0 + dvdx * cx + dvdy * cy) * kOne);
            auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(dst->pitch)) + xs;
            DrawSpan<kTint>(row, xe - xs, image, u, v, du, dv, tintFactors);
        }
    };
    const Tint factors = MakeTint(tr, tg, tb, ta);
    if ((tr & tg & tb & ta) == 255)
        run.operator()<false>(factors);
    else
        run.operator()<true>(factors);
}

const SdlRenderer::TextTex* SdlRenderer::TextLine(const std::string& line, int pixelSize, bool bold) {
    TextKey key{line, pixelSize, bold};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsedMs = nowMs_;
        it->second.lastUsedFrame = frame_;
        textLru_.splice(textLru_.end(), textLru_, it->second.lru);
        return &it->second;
    }
    TTF_Font* font = SdlFonts::Get().FontFor(line, pixelSize, bold);
    if (!font) return nullptr;
    // drawn white; the command's colour tints it through the vertex colours
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    TextTex t{nullptr, surf->w, surf->h, nowMs_, frame_, {}, {}};
    if (direct_) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surf);
        if (!rgba) return nullptr;
        if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
        t.image = Premultiplied(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
        if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    } else {
        t.texture = SDL_CreateTextureFromSurface(renderer_, surf);
        SDL_FreeSurface(surf);
        if (!t.texture) return nullptr;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    }
    const size_t bytes = size_t(t.width) * size_t(t.height) * 4;
    const auto it = texts_.emplace(std::move(key), std::move(t)).first;
    it->second.lru = textLru_.insert(textLru_.end(), it);
    textBytes_ += bytes;
    TrimTexts();
    return &it->second;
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
    const float blockH =
        (float(TTF_FontHeight(font)) + float(lines.size() - 1) * float(TTF_FontLineSkip(font))) * unit;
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
        Vec2 c[4] = {m.Apply({x, top}), m.Apply({x + w, top}), m.Apply({x + w, top - lh}),
                     m.Apply({x, top - lh})};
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
        if (direct_) {
            const Corner p[4] = {{v[0].position.x, v[0].position.y, 0, 0},
                                 {v[1].position.x, v[1].position.y, 1, 0},
                                 {v[2].position.x, v[2].position.y, 1, 1},
                                 {v[3].position.x, v[3].position.y, 0, 1}};
            FillPolygon(t->image, p, 4, cmd.color);
            continue;
        }
        for (SDL_Vertex& vv : v) vv.color = color;
        SDL_RenderGeometry(renderer_, t->texture, v, 4, indices, 6);
    }
}

void SdlRenderer::PushClip(const RectF& r) {
    // y up (bottom-left corner) to SDL's y down (top-left corner)
    const int x0 = int(std::lround(r.x)), x1 = int(std::lround(r.x + r.width));
    const int y0 = int(std::lround(float(outH_) - (r.y + r.height))),
              y1 = int(std::lround(float(outH_) - r.y));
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
