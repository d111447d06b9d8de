/*
 * Registers a themed element with the skin manager and deregisters it on destruction, through
 * Live() so that teardown creates no manager.
 */
#include "services/skin/SkinObject.h"

#include "services/skin/SkinManager.h"

namespace KQ {

SkinObject::~SkinObject() {
    if (!isAdded) return;
    if (auto* skins = SkinManager::Live()) skins->RemoveSkinObject(this);
}

void SkinObject::PreInit() {
    KQ::Base::KQObject::PreInit();
    if (isAdded) return;
    isAdded = true;
    // Must precede registration, because AddSkinObject may call TweenColor at once.
    InitSkinObject();
    SkinManager::Instance()->AddSkinObject(this);
}

}  // namespace KQ
