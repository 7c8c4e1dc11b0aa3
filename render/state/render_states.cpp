// The OpenGL states of one pass of a scene drawing.
#include "render/state/render_states.h"

#include <cmath>
#include <vector>

#include "engine/context/camera.h"
#include "fold/scene/scene3d.h"
#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"
#include "render/lights/materials.h"
#include "render/offscreen/off_screen.h"
#include "engine/base/item.h"
#include "engine/images/raster_image.h"
#include "render/state/render_services.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"

namespace render {

namespace {

// Pi over 180, to seven significant digits; camera angles are kept in radians, and dividing by
// this gives the degrees that rotateProjection is passed.
constexpr double kRadiansPerDegree = 0.01745329;

double degrees(float radians) { return radians / kRadiansPerDegree; }

// Cuts out the byte at the given shift and scales 0 to 255 to the range 0 to 1; for colour
// 0x00FF00, shift 8 gives 1.0 and shift 0 gives 0.0.
float channel(std::uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f; }

}  // namespace

// Works out the half height u and half width v of the whole picture's view, then cuts out the
// tile's share. With u = 1 and a picture of 200 by 100, v is 2, and a tile from xStart 0.5 to xEnd
// 1 gets left 0 and right 2. Neighbouring tiles therefore meet exactly.
ProjectionSides tileProjection(const engine::Camera& camera, std::int32_t pictureWidth, std::int32_t pictureHeight,
                               const TileFractions& tile, double nearPlane, double farPlane) {
  const double halfAngle = camera.fieldOfView / 2.0;
  // A picture height of 0 would divide by zero, so the aspect falls back to 1.
  const double aspect = pictureHeight > 0 ? static_cast<double>(pictureWidth) / pictureHeight : 1.0;
  const bool perspective = camera.perspectiveOn != 0;
  // Perspective measures the half height at the near plane, as a frustum needs; parallel
  // projection measures it at the camera's distance, so parts at that distance keep their size
  // when the mode changes.
  const double u = std::tan(halfAngle) * (perspective ? nearPlane : static_cast<double>(camera.distance));
  const double v = aspect * u;
  ProjectionSides sides;
  sides.left = v * 2.0 * tile.xStart - v;
  sides.right = v * 2.0 * tile.xEnd - v;
  sides.bottom = u * 2.0 * tile.yStart - u;
  sides.top = u * 2.0 * tile.yEnd - u;
  sides.nearPlane = perspective ? nearPlane : 0.0;
  sides.farPlane = farPlane;
  return sides;
}

// The smallest power of two that is at least imageSide and not below 4: 300 gives 512, 0 gives 4.
// Doubling ends at 2 to the power 30, where one more step would overflow the 32-bit side.
std::int32_t backgroundTextureSide(std::int32_t imageSide) {
  std::int32_t side = 4;
  while (side < imageSide && side < (1 << 30)) side *= 2;
  return side;
}

// Keeps one texture for the current image and draws it as a rectangle. True means the rectangle
// was drawn; on false the cleared background colour is what remains.
bool drawBackgroundTexture(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                           std::int32_t pictureWidth, std::int32_t pictureHeight, bool force,
                           const TileFractions& tile) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return false;
  engine::ImageItem* image = getBackgroundImage(workspace);
  if (!image || !image->pixels) return false;
  const engine::ImagePixels& pixels = *image->pixels;
  // The image is compared by address only, so new pixels in the same image item are picked up only
  // with force.
  if (image != state.backgroundTextureImage || force) {
    // Noted before the texture is made: if making it fails, the next call with the same image
    // finds textureFailed set and gives up without converting the pixels again.
    state.backgroundTextureImage = image;
    freeTexture(state, &state.backgroundTexture);
    const std::int32_t width = backgroundTextureSide(pixels.width);
    const std::int32_t height = backgroundTextureSide(pixels.height);
    const std::vector<std::uint8_t> data = getImageDataAs24Bit(image, width, height, false);
    if (data.empty()) {
      state.textureFailed = 1;
      freeBackgroundPixels(state);
      return false;
    }
    state.backgroundTexture = makeGLtexture1(&scene, data.data(), height, width, false);
  } else if (state.textureFailed) {
    return false;
  }
  if (!state.backgroundTexture || pixels.height <= 0) {
    state.textureFailed = 1;
    freeBackgroundPixels(state);
    return false;
  }
  const float w = static_cast<float>(pictureWidth), h = static_cast<float>(pictureHeight);
  // Half the image's width once it is scaled to the picture's height with its proportions kept. An
  // image of 200 by 100 in a picture 600 high gives 600, so it spans 1200 about the centre: a wide
  // image runs over the sides, a narrow one leaves them bare.
  const float g = h / static_cast<float>(pixels.height) * static_cast<float>(pixels.width) / 2.0f;
  const float cornerA[2] = {w / 2 - g - w * tile.xStart, h - h * tile.yStart};
  const float cornerB[2] = {w / 2 + g - w * tile.xStart, -h * tile.yStart};
  pal::drawTexturedRect(state.backgroundTexture->name, scene.filterMode != 0 ? 2 : 1, 8.0f, cornerA, cornerB, false);
  if (scene.renderOutOfMemory) freeTexture(state, &state.backgroundTexture);
  return true;
}

// Sets up everything a pass needs before its parts are drawn. The context must be current, and
// camera.pictureWidth and pictureHeight must hold the tile's size, while the request holds the
// whole picture's.
void set3DRenderStates(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                       const engine::Camera& camera, const RenderStateRequest& request) {
  applySceneLights(scene);
  const ProjectionSides sides =
      tileProjection(camera, request.pictureWidth, request.pictureHeight, request.tile, request.nearPlane,
                     request.farPlane);
  if (camera.perspectiveOn != 0)
    pal::setFrustum(sides.left, sides.right, sides.bottom, sides.top, sides.nearPlane, sides.farPlane);
  else
    pal::setOrtho(sides.left, sides.right, sides.bottom, sides.top, sides.nearPlane, sides.farPlane);
  const float eye[3] = {camera.eye.x, camera.eye.y, camera.eye.z};
  pal::rotateProjection(degrees(camera.roll), degrees(camera.elevation), degrees(camera.azimuth), eye);

  bool offScreen = false;
  // The buffer is bound before the viewport and the clears, because OpenGL clears whatever is
  // bound at that moment. When binding fails, a pbuffer still counts as off-screen.
  if (state.framebuffer) offScreen = bindGLFramebuffer(state, camera.pictureWidth, camera.pictureHeight) != 0;
  if (!offScreen) offScreen = state.pbuffer != nullptr;
  (void)pal::setViewport(camera.pictureWidth, camera.pictureHeight);
  const std::uint32_t colour = camera.backgroundColour;
  pal::clearColorBuffer(channel(colour, 0), channel(colour, 8), channel(colour, 16),
                        static_cast<std::uint32_t>(camera.pictureWidth),
                        static_cast<std::uint32_t>(camera.pictureHeight), offScreen);
  pal::clearDepthBuffer();
  // Drawn after the colour clear, which would wipe it out, and before the parts, which have to
  // cover it.
  if (request.backgroundWanted && !request.plain)
    (void)drawBackgroundTexture(state, workspace, scene, camera.pictureWidth, camera.pictureHeight,
                                request.forceNewBackground, request.tile);

  // A plain pass writes colours that stand for numbers, so lighting, blending and multisampling,
  // each of which would change or mix them, are turned off for it here and below.
  pal::enableLighting(!request.plain && !request.noLight);
  pal::enableDepthTest(true);
  pal::setColorMaterialFront();
  pal::enableColorMaterial(true);
  pal::setMatrixMode(false);
  pal::setAlphaBlendFunc();
  pal::enableBlend(!request.plain);
  pal::enableCullFace(true);
  if (pal::getMultisampleSupport())
    pal::enableMultisample(!request.plain && scene.smoothEdges != 0 && request.drawingKind != 2);
}

}  // namespace render
