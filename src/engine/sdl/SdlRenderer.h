#pragma once
// Rasterises an engine DrawList onto an SDL_Renderer: triangles with sprite textures, clip
// rectangles and DejaVu Sans text. Used by the window and by the offscreen renderer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;
struct SDL_Surface;

namespace engine::sdl {

class SdlRenderer {
public:
    /// `renderer` is not owned and must outlive this object. Starts the font library and
    /// installs the real text measurer (until the last renderer goes).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Draws the list over what is on the target (no clear, no present). Positions in the list
    /// are output pixels with y up.
    void Render(const DrawList& list);

    /// When drawing into a known RGBA32 surface (the offscreen renderer), triangles that SDL's
    /// software renderer would rasterise slowly are drawn straight into it. nullptr = off.
    void SetDirectTarget(SDL_Surface* surface) { direct_ = surface; }

    /// Textures of text lines not drawn for this long are freed (default 3 s).
    void SetTextCacheMilliseconds(uint64_t ms) { textKeepMs_ = ms; }
    size_t CachedSpriteTextures() const { return sprites_.size(); }
    size_t CachedTextTextures() const { return texts_.size(); }
    /// Frees every cached texture.
    void ClearCaches();

private:
    struct SpriteTex {
        std::weak_ptr<const Sprite> sprite;
        SDL_Texture* texture = nullptr;
    };
    struct TextTex {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsedMs = 0;
    };
    using TextKey = std::tuple<std::string, int, bool>;  // line, pixel size, bold

    SDL_Texture* TextureFor(const SpritePtr& sprite);
    const TextTex* TextLine(const std::string& line, int pixelSize, bool bold);
    void DrawTriangles(const DrawCommand& cmd);
    void RasteriseTriangle(const Sprite* sprite, const DrawVertex* v);
    void DrawText(const DrawCommand& cmd);
    void PushClip(const RectF& r);
    void PopClip();
    void ApplyClip();
    void DropDeadTextures();

    SDL_Renderer* renderer_;
    int outW_ = 0, outH_ = 0;
    std::map<uint64_t, SpriteTex> sprites_;
    std::map<TextKey, TextTex> texts_;
    uint64_t textKeepMs_ = 3000;
    uint64_t nowMs_ = 0;
    std::vector<SDL_Rect> clips_;
    bool clippedAway_ = false;  // the current clip is empty: draw nothing
    bool software_ = false;     // upright quads are copied instead of rasterised as triangles
    std::vector<SDL_Vertex> batch_;
    SDL_Surface* direct_ = nullptr;
};

}  // namespace engine::sdl
