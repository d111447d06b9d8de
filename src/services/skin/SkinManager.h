#pragma once
// Answers which picture a block of a given shape and kind shows, and which colour each themed
// part of the interface has. The block pictures of the skin set are drawn from the skin table's
// colours when the manager starts; the interface colours come from the saved UI skin.
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "lib/Singleton.h"
#include "sdb/CustomGradient.h"
#include "sdb/ShapeData.h"
#include "sdb/SkinType.h"
#include "sdb/TestDefaultSkinData.h"
#include "sdb/UISkin.h"
#include "sdb/UISkinType.h"
#include "services/skin/SkinData.h"
#include "types/OnBlockType.h"

namespace KQ {

class SkinObject;

class SkinManager : public KQ::Util::Singleton<SkinManager> {
  public:
    SkinManager();
    ~SkinManager() override;
    /// The manager that exists now, without making one (nullptr when none).
    static SkinManager* Live();

    /// Once at start-up, after the scene manager: reads the tables, draws the block pictures,
    /// applies the saved UI skin (over 0.1 s) and stores its type again.
    void InitSkinManager();

    /// Colours every registered element with the UI skin over `changeTime` seconds, in
    /// registration order, and stores the type in the saved user record.
    void ChangeUISkin(KQ::Sdb::UISkinType uISkinType, bool saveCache, float changeTime);
    /// Registers a themed element; once started it takes the current colour at once.
    void AddSkinObject(SkinObject* skinObject);
    /// Forgets an element (it is going away).
    void RemoveSkinObject(SkinObject* skinObject);

    /// The picture of a block of `blockType` in shape `shapeId`'s colour; nullptr for any other
    /// kind than normal, boom and two-layer, and for an unknown shape.
    engine::SpritePtr GetBlockSkin(KQ::Logic::OnBlockType blockType, int shapeId);
    /// Background colour of the score pop-up for a shape.
    engine::Color GetScoreBGSkin(int shapeId);
    /// The current UI skin's colour for a themed part.
    engine::Color GetUISkinColor(KQ::Sdb::UISkinObjectType skinObjType) const;
    /// The gradient of a shape's colour.
    KQ::Sdb::CustomGradient GetGradient(int shapeId);

    /// Number of colour ids the skin set has pictures for.
    int ColourCount();
    /// The colour a colour id's pictures are drawn in.
    engine::Color ColourOf(int colorId);
    const std::vector<SkinObject*>& SkinObjects() const { return _uiSkinObjects; }

    std::map<KQ::Sdb::SkinType, SkinData> skinDic;
    KQ::Sdb::TestDefaultSkinData skinData;
    std::map<KQ::Sdb::UISkinType, KQ::Sdb::UISkin> uiSkinDataDic;
    KQ::Sdb::UISkinType CurrUiSkinType = KQ::Sdb::UISkinType::Default;
    bool isInit = false;

  private:
    /// Reads the tables and draws the pictures, once (the board may ask before start-up).
    void EnsureLoaded();
    int ColorIdOf(int shapeId);

    std::vector<SkinObject*> _uiSkinObjects;
    std::vector<KQ::Sdb::ShapeData> _shapes;
    std::vector<engine::Color> colours;  // by colour id
    bool isLoaded = false;
    static SkinManager* live;
};

}  // namespace KQ
