#include "lib/zdlib/ViewExtensions.h"

namespace ZDLib::Extensions {

void SetAlpha(engine::Graphic* graphic, float alpha) {
    graphic->SetAlpha(alpha);
}

void SetLocalX(engine::Node* node, float x) {
    engine::Vec3 p = node->LocalPosition();
    p.x = x;
    node->SetLocalPosition(p);
}

void SetLocalY(engine::Node* node, float y) {
    engine::Vec3 p = node->LocalPosition();
    p.y = y;
    node->SetLocalPosition(p);
}

void SetAnchoredPositionX(engine::Node* node, float x) {
    engine::Vec2 p = node->AnchoredPosition();
    p.x = x;
    node->SetAnchoredPosition(p);
}

void SetAnchoredPositionY(engine::Node* node, float y) {
    engine::Vec2 p = node->AnchoredPosition();
    p.y = y;
    node->SetAnchoredPosition(p);
}

void SetSizeDeltaY(engine::Node* node, float y) {
    engine::Vec2 s = node->SizeDelta();
    s.y = y;
    node->SetSizeDelta(s);
}

void SetScaleXYZ(engine::Node* node, float scale) {
    node->SetLocalScale({scale, scale, scale});
}

void ResetScale(engine::Node* node) {
    node->SetLocalScale(engine::Vec3::One());
}

void SetRotationZ(engine::Node* node, float deg) {
    node->SetRotationZ(deg);
}

void SetLocalRotationZ(engine::Node* node, float deg) {
    node->SetLocalRotationZ(deg);
}

void ResetRotation(engine::Node* node) {
    node->SetRotationZ(0);
}

void ResetLocalRotation(engine::Node* node) {
    node->SetLocalRotationZ(0);
}

void Reset(engine::Node* node) {
    node->SetPosition({0, 0, 0});
    node->SetRotationZ(0);
    node->SetLocalScale(engine::Vec3::One());
}

void Reset(engine::ParticleEmitter* emitter) {
    emitter->Reset();
}

void StopCoroutine(engine::RoutineHost* host, engine::CoHandle& routine) {
    if (routine.IsRunning()) host->StopCo(routine);
    routine = engine::CoHandle();
}

}  // namespace ZDLib::Extensions
