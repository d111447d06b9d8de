#pragma once
// One-step view helpers of the shared library, on the engine's nodes.
#include <string_view>

#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ParticleEmitter.h"
#include "engine/Routine.h"

namespace ZDLib::Extensions {

/// Changes only the alpha of the graphic's colour.
void SetAlpha(engine::Graphic* graphic, float alpha);
void SetLocalX(engine::Node* node, float x);
void SetLocalY(engine::Node* node, float y);
void SetAnchoredPositionX(engine::Node* node, float x);
void SetAnchoredPositionY(engine::Node* node, float y);
void SetSizeDeltaY(engine::Node* node, float y);
/// The same scale on all three axes.
void SetScaleXYZ(engine::Node* node, float scale);
void ResetScale(engine::Node* node);
/// World z angle in degrees.
void SetRotationZ(engine::Node* node, float deg);
void SetLocalRotationZ(engine::Node* node, float deg);
void ResetRotation(engine::Node* node);
void ResetLocalRotation(engine::Node* node);
/// World position zero, no rotation, scale 1. (For an emitter, Reset(ParticleEmitter*) below
/// wins overload resolution; cast to Node* for this one.)
void Reset(engine::Node* node);
/// Clears every live particle, then stops emission.
void Reset(engine::ParticleEmitter* emitter);

/// A copy with y increased by the amount.
constexpr engine::Vec2 WithIncY(engine::Vec2 v, float amount) {
    return {v.x, v.y + amount};
}
constexpr engine::Vec3 WithIncY(engine::Vec3 v, float amount) {
    return {v.x, v.y + amount, v.z};
}

/// The direct child of that name when it is a T, else nullptr.
template <class T>
T* GetChildOrNull(const engine::Node* node, std::string_view name) {
    return node ? node->GetChildOrNull<T>(name) : nullptr;
}

/// Stops the referenced routine when it runs and clears the reference.
void StopCoroutine(engine::RoutineHost* host, engine::CoHandle& routine);

}  // namespace ZDLib::Extensions
