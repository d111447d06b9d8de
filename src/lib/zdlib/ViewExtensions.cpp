/*
 * Small setters for nodes, graphics, emitters and routine handles. The single-axis ones read the
 * current vector, swap one component through With and write the whole vector back, so the other
 * axes keep their values. Pointers are used without a null check, so callers must pass valid ones.
 */
#include "lib/zdlib/ViewExtensions.h"

namespace ZDLib::Extensions {

namespace {

// A copy of the vector with one of its components replaced.
template <class V>
V With(V v, float V::*axis, float value) {
    // The member pointer picks the axis, so one template serves Vec2 and Vec3; v is a by-value
    // copy, which leaves the caller's vector alone.
    v.*axis = value;
    return v;
}

}  // namespace

void SetAlpha(engine::Graphic* graphic, float alpha) {
    graphic->SetAlpha(alpha);
}

void SetLocalX(engine::Node* node, float x) {
    node->SetLocalPosition(With(node->LocalPosition(), &engine::Vec3::x, x));
}

void SetLocalY(engine::Node* node, float y) {
    node->SetLocalPosition(With(node->LocalPosition(), &engine::Vec3::y, y));
}

void SetAnchoredPositionX(engine::Node* node, float x) {
    node->SetAnchoredPosition(With(node->AnchoredPosition(), &engine::Vec2::x, x));
}

void SetAnchoredPositionY(engine::Node* node, float y) {
    node->SetAnchoredPosition(With(node->AnchoredPosition(), &engine::Vec2::y, y));
}

void SetSizeDeltaY(engine::Node* node, float y) {
    node->SetSizeDelta(With(node->SizeDelta(), &engine::Vec2::y, y));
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
    // The handle is taken by reference and replaced whether or not the routine was running, so the
    // caller no longer holds the old one.
    routine = engine::CoHandle();
}

}  // namespace ZDLib::Extensions
