#pragma once
// How a generated gradient texture asks to be sampled. Our sprites carry no sampling setting,
// so drawing uses whatever sampling the renderer applies; the value is kept with the description.

namespace KQ {

enum class GradientFilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

}  // namespace KQ
