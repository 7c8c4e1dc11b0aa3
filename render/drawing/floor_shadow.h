#pragma once
// The soft shadow the folded scene casts on the floor below it.
//
// makeSceneShadow renders the scene once from each light's direction (a
// picture of 1000 x 1000 on white), darkens every floor pixel the light
// cannot see by the light's share of the shadow strength, and blurs the
// result with a box filter whose width follows the softness. The shadow is
// an 8-bit picture (255 no shadow, lower darker) over a floor rectangle
// widened on every side by the scene's height, a little below the scene's
// lowest point; it is stored in the scene (fold::SceneShadowImage).
//
// drawFloorShadow draws it as an alpha texture on a quad at the floor's
// height. The quad and the texture are made on the first draw and hang on
// the scene's shadow record as the renderer's data, with the release the
// scene calls when the shadow or its texture goes.
//
// Ownership: the shadow record is the scene's (freeSceneShadow); what is
// drawn from it is the renderer's, freed through the record's release.
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace render {

struct RenderState;

// The sizes of a shadow picture over the scene's box.
struct ShadowMeasures {
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  float floorZ = 0.0f;
  float margin = 0.0f;         // the scene's height
  std::int32_t pixelWidth = 0;  // the pixels the floor takes (u, v)
  std::int32_t pixelHeight = 0;
  float blur = 0.0f;            // the blur radius in those pixels
  std::int32_t imageWidth = 0;  // powers of two, at least 512, at most the largest texture
  std::int32_t imageHeight = 0;
};
// The measures for the scene's box, the shadow quality (2, 3, 4 finer,
// anything else the plainest), the softness (percent) and the largest
// texture side.
ShadowMeasures shadowMeasures(const engine::Box3D& box, int quality, float softness, std::int32_t largestTexture);

// The box blur of a width x height picture (rows one after the other): a
// running mean over 2 x across + 1 pixels along each row, then over 2 x down
// + 1 pixels along each column, every place outside the picture counting
// as 255.
void blurShadow(std::vector<std::uint8_t>& pixels, std::int32_t width, std::int32_t height, std::int32_t across,
                std::int32_t down);

// Frees the scene's shadow and makes it again from its designs and lights;
// false (and no shadow) without designs or memory.
bool makeSceneShadow(RenderState& state, engine::EngineContext* workspace);

// Lowers by darkness the shadow pixels of the floor the light cannot see:
// the scene rendered from the light (its elevation at least 60 degrees) at
// the distance given, the floor points projected into that picture.
void castLightShadow(RenderState& state, engine::EngineContext* workspace, float lightDistance, int light,
                     std::int32_t darkness);

// Draws the scene's shadow on the floor; nothing for a camera on the
// background 0x010000 (the second picture of a transparent one), with the
// shadow setting below 1 or while the shadow is kept away.
void drawFloorShadow(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera);

}  // namespace render
