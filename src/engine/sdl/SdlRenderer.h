#pragma once
// Rasterises an engine DrawList onto an SDL_Renderer: triangles with sprite textures, clip
// rectangles and DejaVu Sans text. Used by the window and by the offscreen renderer.
#include <cstddef>
#include <cstdint>
#include <list>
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

    /// When drawing into a known RGBA32 surface (the offscreen renderer), everything is drawn
    /// straight into it by our own span rasteriser instead of SDL's. nullptr = off. Set it before
    /// the first Render: textures made for one mode are not used by the other.
    void SetDirectTarget(SDL_Surface* surface) { direct_ = surface; }

    /// Textures of text lines not drawn for this long are freed (default 3 s). Every cached line
    /// goes when another font file is chosen (Resources::FontGeneration).
    void SetTextCacheMilliseconds(uint64_t ms) { textKeepMs_ = ms; }
    /// The text lines kept are also held under this many bytes of pixels (default 4 MB): past it
    /// the lines drawn longest ago go first, but never one drawn in the frame being drawn. A
    /// number that counts up while its label pulses makes a line for every value at every size,
    /// and when frames come faster than the display's (a benchmark, a fast-forward) 3 s alone
    /// would keep thousands of them.
    void SetTextCacheBytes(size_t bytes);
    size_t CachedSpriteTextures() const { return sprites_.size(); }
    size_t CachedTextTextures() const { return texts_.size(); }
    /// Bytes of pixels of the cached sprite textures (4 a pixel) and of the text lines.
    size_t CachedSpriteBytes() const;
    size_t CachedTextBytes() const { return textBytes_; }
    /// Frees every cached texture.
    void ClearCaches();

  private:
    /// Premultiplied RGBA32 pixels (one little-endian word each, R in the low byte).
    struct Image {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
    };
    struct SpriteTex {
        std::weak_ptr<const Sprite> sprite;
        SDL_Texture* texture = nullptr;  // made when drawing through SDL
        Image image;                     // made when drawing straight into the surface
        uint64_t revision = 0;           // the sprite's revision the texture or image holds
        int width = 0, height = 0;       // the texture's size
    };
    using TextKey = std::tuple<std::string, int, bool>;  // line, pixel size, bold
    struct TextTex;
    using TextMap = std::map<TextKey, TextTex>;
    struct TextTex {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsedMs = 0;
        uint64_t lastUsedFrame = 0;
        Image image;
        std::list<TextMap::iterator>::iterator lru;  // its place in textLru_
    };
    /// A polygon corner in target pixels (y down) with its sprite coordinates (0..1).
    struct Corner {
        float x, y, u, v;
    };

    static Image Premultiplied(const uint8_t* rgba, int width, int height, int pitch);
    static void PremultiplyInto(Image& image, const uint8_t* rgba, int width, int height, int pitch);
    static const Image& WhiteImage();
    const SpriteTex* EntryFor(const SpritePtr& sprite);
    const TextTex* TextLine(const std::string& line, int pixelSize, bool bold);
    void DrawTriangles(const DrawCommand& cmd);
    void DrawTrianglesDirect(const DrawCommand& cmd, const Image& image);
    /// Fills a convex polygon (3 or 4 corners, either winding) with an affine sprite mapping.
    void FillPolygon(const Image& image, const Corner* corners, int count, const Color& tint);
    void DrawText(const DrawCommand& cmd);
    void PushClip(const RectF& r);
    void PopClip();
    void ApplyClip();
    void DropDeadTextures();
    void DropText(TextMap::iterator it);
    /// Drops the lines drawn longest ago until the text lines fit in their bytes.
    void TrimTexts();

    SDL_Renderer* renderer_;
    int outW_ = 0, outH_ = 0;
    std::map<uint64_t, SpriteTex> sprites_;
    TextMap texts_;
    std::list<TextMap::iterator> textLru_;  // drawn longest ago first
    size_t textBytes_ = 0;
    size_t textBudget_ = size_t(4) << 20;
    uint64_t textKeepMs_ = 3000;
    uint64_t nowMs_ = 0;
    uint64_t frame_ = 0;           // Render calls so far
    unsigned fontGeneration_ = 0;  // the font files the cached text lines were drawn with
    std::vector<SDL_Rect> clips_;
    bool clippedAway_ = false;  // the current clip is empty: draw nothing
    bool software_ = false;     // upright quads are copied instead of rasterised as triangles
    std::vector<SDL_Vertex> batch_;
    SDL_Surface* direct_ = nullptr;
};

}  // namespace engine::sdl
