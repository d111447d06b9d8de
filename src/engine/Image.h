#pragma once
// A sprite drawn into the node's rectangle, tinted by its colour. Simple (stretched), sliced
// (nine-slice borders kept at their pixel size) or filled (only a part shown, by fillAmount).
// Without a sprite it draws a plain rectangle of its colour.
#include "engine/DrawList.h"
#include "engine/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    explicit Image(std::string name = "Image", SpritePtr sprite = nullptr);

    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    /// Horizontal: 0 = from the left, 1 = from the right. Vertical: 0 = bottom, 1 = top.
    /// Radial360: 0 = from the top, clockwise.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    float FillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = Clamp01(f); }
    /// Sets the size delta to the sprite's pixel size times `scale`.
    void SetNativeSize(float scale = 1);
    /// Pixels of the sprite per layout unit when slicing (default 1).
    void SetSlicePixelsPerUnit(float ppu) { slicePpu_ = ppu; }

    void Draw(DrawList& list, const Affine2D& world, float alpha) const override;

  private:
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fill_ = 1;
    float slicePpu_ = 1;
};

}  // namespace engine
