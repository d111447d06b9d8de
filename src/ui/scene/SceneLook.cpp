/*
 * Draws scenery that scenes share: a full-size sky gradient in the skin's background colour, and
 * pictures made of coloured blocks placed on a grid. The nodes belong to the parent passed in;
 * callers get plain pointers to them.
 */
#include "ui/scene/SceneLook.h"

#include <memory>

#include "engine/SpriteCanvas.h"
#include "sdb/UISkinObjectType.h"
#include "services/skin/BlockSkinPainter.h"
#include "services/skin/GTQuadGradient.h"
#include "services/skin/RuntimeGradient.h"
#include "services/skin/SkinManager.h"

namespace KQ::Scene {

engine::Image* SceneLook::AddSky(engine::Node& canvas) {
    auto* bg = canvas.AddChild<engine::Image>("Background", engine::SpriteCanvas::White());
    bg->StretchToParent();
    const engine::Color top =
        KQ::SkinManager::Instance()->GetUISkinColor(KQ::Sdb::UISkinObjectType::BackGround);
    // Blue is darkened less than red and green, so the sky turns bluer downwards: a top of (0.4,
    // 0.6, 1.0) gives a bottom of (0.22, 0.33, 0.62).
    const engine::Color bottom{top.r * 0.55f, top.g * 0.55f, top.b * 0.62f, 1};
    auto* gradient = bg->AddChild<KQ::RuntimeGradient>();
    gradient->source =
        std::make_shared<KQ::GTQuadGradient>(KQ::GTQuadGradient::Vertical(top, bottom, {4, 256}));
    gradient->PreInit();
    return bg;
}

std::vector<engine::Image*> SceneLook::AddLogoBlocks(engine::Node& parent, std::span<const LogoBlock> blocks,
                                                     float pitch, float size, engine::Vec2 origin) {
    std::vector<engine::Image*> out;
    for (const auto& b : blocks) {
        auto* img = parent.AddChild<engine::Image>("LogoBlock",
                                                   KQ::BlockSkinPainter::Normal(engine::Color::Hex(b.color)));
        img->SetSizeDelta({size, size});
        // Grid steps become layout units: with pitch 100 and origin (0, 200), block (2, -1) lands
        // at (200, 100).
        img->SetAnchoredPosition({origin.x + b.x * pitch, origin.y + b.y * pitch});
        img->SetRaycastTarget(false);
        out.push_back(img);
    }
    return out;
}

}  // namespace KQ::Scene
