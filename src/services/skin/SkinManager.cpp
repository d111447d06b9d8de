/*
 * Builds one colour per colour id from the skin tables, draws a picture set from those colours,
 * and answers lookups that go from shape id to colour id to picture. The tables load on the first
 * call that needs them, so block lookups work before InitSkinManager. Themed elements registered
 * before it are coloured by the ChangeUISkin call it makes, later ones as they register. The
 * elements are held as raw pointers, so each must be removed before it is destroyed.
 */
#include "services/skin/SkinManager.h"

#include <algorithm>
#include <cmath>

#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"
#include "sdb/UISkinData.h"
#include "services/skin/BlockSkinPainter.h"
#include "services/skin/SkinObject.h"

namespace KQ {

namespace {

/// A pleasant colour for a colour id the table gives no colour for: hues a golden angle apart.
engine::Color GeneratedColour(int colorId) {
    // Id 3 gives 412.5 degrees, wrapped to 52.5, so h is about 0.88 and falls in sector 0.
    const float h = std::fmod(float(colorId) * 137.508f, 360.f) / 60.f;
    const float s = 0.6f, v = 0.9f;
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (int(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {r + m, g + m, b + m, 1};
}

}  // namespace

SkinManager* SkinManager::live = nullptr;

SkinManager::SkinManager() {
    live = this;
}

SkinManager::~SkinManager() {
    // A manager constructed later overwrites live, so it is cleared only while it still points
    // here.
    if (live == this) live = nullptr;
    // With the flag cleared, an element that outlives the manager skips deregistration in its
    // destructor and can register again through PreInit.
    for (SkinObject* o : _uiSkinObjects) o->isAdded = false;
}

SkinManager* SkinManager::Live() {
    return live;
}

void SkinManager::EnsureLoaded() {
    if (isLoaded) return;
    isLoaded = true;
    skinData = *KQ::Sdb::SdbInstance<KQ::Sdb::TestDefaultSkinData>::Get();
    uiSkinDataDic = KQ::Sdb::SdbInstance<KQ::Sdb::UISkinData>::Get()->uiSkins;
    _shapes = KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Get()->shapes;

    // one colour per colour id: the gradients, and every colour id a shape uses
    int count = int(skinData.ShapeGradient.size());
    // Ids are used as indexes, hence the + 1: three gradients and a highest shape colour id of 6
    // give 7 colours.
    for (const auto& s : _shapes) count = std::max(count, s.shapeColorId + 1);
    colours.assign(size_t(count), engine::Color::White());
    std::vector<bool> fromShape(size_t(count), false);
    for (size_t i = 0; i < _shapes.size(); ++i) {
        const int id = _shapes[i].shapeColorId;
        // The first shape that uses a colour id decides its colour. Without any shape colours in
        // the table, every id is left to the next loop.
        if (id < 0 || fromShape[size_t(id)] || skinData.ShapeColors.empty()) continue;
        colours[size_t(id)] = skinData.GetShapeColor(int(i));
        fromShape[size_t(id)] = true;
    }
    for (int id = 0; id < count; ++id) {
        if (fromShape[size_t(id)]) continue;
        if (size_t(id) < skinData.ShapeGradient.size()) {
            const auto& g = skinData.ShapeGradient[size_t(id)];
            // The midpoint of the gradient's ends, so 0.2 and 0.8 give 0.5; alpha is fixed at 1
            // whatever the ends have.
            colours[size_t(id)] = {(g.startColor.r + g.endColor.r) / 2, (g.startColor.g + g.endColor.g) / 2,
                                   (g.startColor.b + g.endColor.b) / 2, 1};
        } else {
            colours[size_t(id)] = GeneratedColour(id);
        }
    }

    SkinData set;
    // Each list gets one entry per colour in id order, so an id checked against colours also fits
    // these lists.
    for (const engine::Color& c : colours) {
        set.normalSkins.push_back(BlockSkinPainter::Normal(c));
        set.boomSkins.push_back(BlockSkinPainter::Boom(c));
        set.layer2Skins.push_back(BlockSkinPainter::Layer2(c));
        set.boomRangeSkins.push_back(BlockSkinPainter::BoomRange(c));
        set.scoreSkin.push_back(BlockSkinPainter::ScoreColor(c));
    }
    skinDic[KQ::Sdb::SkinType::Normal] = std::move(set);
}

void SkinManager::InitSkinManager() {
    EnsureLoaded();
    auto& user = GameDataManager2::Instance()->userInfo_Cache;
    // A user record without a stored type starts on Default, and ChangeUISkin then creates the
    // stored value.
    CurrUiSkinType = user.uiSkinType ? user.uiSkinType->val : KQ::Sdb::UISkinType::Default;
    ChangeUISkin(CurrUiSkinType, false, 0.1f);
    isInit = true;
}

void SkinManager::ChangeUISkin(KQ::Sdb::UISkinType uISkinType, bool /*saveCache*/, float changeTime) {
    EnsureLoaded();
    // Must come before the loop, because GetUISkinColor picks the skin by this field.
    CurrUiSkinType = uISkinType;
    const auto objects = _uiSkinObjects;  // an element may register more while being coloured
    for (SkinObject* o : objects) o->TweenColor({GetUISkinColor(o->skinType)}, changeTime);
    // stored whatever saveCache says
    auto* data = GameDataManager2::Instance();
    if (data->userInfo_Cache.uiSkinType)
        data->userInfo_Cache.uiSkinType->val = uISkinType;
    else
        data->userInfo_Cache.uiSkinType = MakeSave(uISkinType);
    data->SaveCache(DataType::UserInfo);
}

void SkinManager::AddSkinObject(SkinObject* skinObject) {
    if (!skinObject) return;
    _uiSkinObjects.push_back(skinObject);
    if (isInit) skinObject->TweenColor({GetUISkinColor(skinObject->skinType)}, 0);
}

void SkinManager::RemoveSkinObject(SkinObject* skinObject) {
    std::erase(_uiSkinObjects, skinObject);
}

// The per-shape lookups all pass through here, which also loads the tables for them. The -1 covers
// both a shape id outside the table and a shape whose colour id is negative.
int SkinManager::ColorIdOf(int shapeId) {
    EnsureLoaded();
    if (shapeId < 0 || size_t(shapeId) >= _shapes.size()) return -1;
    const int id = _shapes[size_t(shapeId)].shapeColorId;
    return id >= 0 && id < int(colours.size()) ? id : -1;
}

engine::SpritePtr SkinManager::GetBlockSkin(KQ::Logic::OnBlockType blockType, int shapeId) {
    const int id = ColorIdOf(shapeId);
    if (id < 0) return nullptr;
    // ColorIdOf has already run EnsureLoaded, which fills this entry, so the lookup does not
    // insert an empty set.
    const SkinData& set = skinDic[KQ::Sdb::SkinType::Normal];
    switch (blockType) {
        case KQ::Logic::OnBlockType::NormalBlock:
            return set.normalSkins[size_t(id)];
        case KQ::Logic::OnBlockType::BoomBlock:
            return set.boomSkins[size_t(id)];
        case KQ::Logic::OnBlockType::LayerBlock2:
            return set.layer2Skins[size_t(id)];
        default:
            return nullptr;
    }
}

engine::Color SkinManager::GetScoreBGSkin(int shapeId) {
    const int id = ColorIdOf(shapeId);
    if (id < 0) return engine::Color::White();
    return skinDic[KQ::Sdb::SkinType::Normal].scoreSkin[size_t(id)];
}

// Does not load the tables itself: until they are read the dictionary is empty and the answer is
// white, the same as for a skin or part that is not listed.
engine::Color SkinManager::GetUISkinColor(KQ::Sdb::UISkinObjectType skinObjType) const {
    auto skin = uiSkinDataDic.find(CurrUiSkinType);
    if (skin == uiSkinDataDic.end()) return engine::Color::White();
    auto c = skin->second.skinDic.find(skinObjType);
    return c == skin->second.skinDic.end() ? engine::Color::White() : c->second;
}

// A colour id beyond the table's gradients gets one made from its own colour, shaded by 0.2 and
// -0.2; an unknown shape gets the same made from white.
KQ::Sdb::CustomGradient SkinManager::GetGradient(int shapeId) {
    const int id = ColorIdOf(shapeId);
    if (id >= 0 && size_t(id) < skinData.ShapeGradient.size()) return skinData.ShapeGradient[size_t(id)];
    const engine::Color c = id >= 0 ? colours[size_t(id)] : engine::Color::White();
    return {BlockSkinPainter::Shade(c, 0.2f), BlockSkinPainter::Shade(c, -0.2f)};
}

int SkinManager::ColourCount() {
    EnsureLoaded();
    return int(colours.size());
}

engine::Color SkinManager::ColourOf(int colorId) {
    EnsureLoaded();
    return colorId >= 0 && colorId < int(colours.size()) ? colours[size_t(colorId)] : engine::Color::White();
}

}  // namespace KQ
