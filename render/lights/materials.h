#pragma once
// The lights and materials every drawing of the 3D scene starts with: the
// scene's lights and its wire-frame mode as OpenGL lights, the two lights
// bound to a view's camera for feedback drawing, a material made current
// with a transparency, and the greying of a textured surface's colours so
// that its texture shows at full brightness.
//
// Materials are the fold model's MaterialColours (fold/model/
// material_colours.h, which also makes one from a single colour): base
// (diffuse), shaded (ambient), highlight (specular) and emission colours,
// packed 0x00BBGGRR, and a shininess in percent. OpenGL receives each
// channel divided by 255 and the shininess times 1.28.
#include <cstdint>

#include "fold/model/material_colours.h"

namespace engine {
struct EngineView;
}  // namespace engine

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

// The ambient light: the scene's ambient colour for wire-frame modes 0 to
// 2, white for mode 4, grey 150 for mode 3 and any other value; then every
// light of the scene's light count from its azimuth and elevation.
void applySceneLights(const fold::Scene3D& scene);
// Two lights of 0xF0F0F0 at the view camera's azimuth -40 and +40 degrees,
// its elevation +12 degrees (both 0 without a view), with white ambient
// light, for one drawing; the scene keeps its own lights.
void applyCameraLights(fold::Scene3D& scene, const engine::EngineView* view);

// Colour material off; ambient and diffuse with the alpha, highlight and
// emission opaque, the shininess; then the current colour white.
void applyMaterial(const fold::MaterialColours& material, float alpha);
// With D and A the grey levels (channel means) of the base and shaded
// colours: when A > D the shaded colour becomes white and the base the grey
// D x 255 / A, else the base becomes white and the shaded colour the grey
// A x 255 / D (grey 0x50 when D is 0).
void greyMaterialColours(fold::MaterialColours* material);

}  // namespace render
