// The OpenGL states of one pass of a scene drawing.
#include "render/drawing/render_states.h"

#include <cmath>
#include <new>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/images/raster_image.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"
#include "render/drawing/render_services.h"
#include "render/drawing/scene_drawing.h"
#include "render/lights/materials.h"
#include "render/offscreen/off_screen.h"
#include "render/state/render_state.h"
#include "render/textures/background_picture.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"

namespace render {

namespace {

constexpr double kRadiansPerDegree = 0.01745329;

// An angle of 0.5 radians gives about 28.65 degrees.
double degrees(float radians) { return radians / kRadiansPerDegree; }

// Picks one byte of a packed colour and scales it to 0 - 1: a byte of 0x80 gives about 0.502. The
// lowest byte is the first channel.
float channel(std::uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f; }

}  // namespace

// Gives the sides of the viewing volume for one tile of a picture. The field of view is the full
// vertical angle in radians; the width follows from the picture's aspect. With a half angle of 45
// degrees, a near plane at 1 and a picture twice as wide as high, u is 1 and v is 2, so a tile
// from 0.5 to 1 across runs from 0 to 2.
ProjectionSides tileProjection(const engine::Camera& camera, std::int32_t pictureWidth, std::int32_t pictureHeight,
                               const TileFractions& tile, double nearPlane, double farPlane) {
  const double halfAngle = camera.fieldOfView / 2.0;
  const double aspect = pictureHeight > 0 ? static_cast<double>(pictureWidth) / pictureHeight : 1.0;
  const bool perspective = camera.perspectiveOn != 0;
  // Perspective sides are measured on the near plane, as a frustum requires. A parallel view has
  // no such plane, so its sides are taken at the camera's distance, where it shows things at the
  // same size as the perspective view.
  const double u = std::tan(halfAngle) * (perspective ? nearPlane : static_cast<double>(camera.distance));
  const double v = aspect * u;
  ProjectionSides sides;
  sides.left = v * 2.0 * tile.xStart - v;
  sides.right = v * 2.0 * tile.xEnd - v;
  sides.bottom = u * 2.0 * tile.yStart - u;
  sides.top = u * 2.0 * tile.yEnd - u;
  // A parallel view starts its depth range at the eye and ignores the near plane passed in.
  sides.nearPlane = perspective ? nearPlane : 0.0;
  sides.farPlane = farPlane;
  return sides;
}

// The smallest power of two, from 4 up, that holds the side: 3 gives 4, 512 stays 512 and 513
// gives 1024. The bound in the loop stops the doubling before it overflows 32 bits.
std::int32_t backgroundTextureSide(std::int32_t imageSide) {
  std::int32_t side = 4;
  while (side < imageSide && side < (1 << 30)) side *= 2;
  return side;
}

// Draws the background through a texture that the render state keeps between calls. On false
// nothing was drawn, and set3DRenderStates falls back to drawBackgroundPixels.
bool drawBackgroundTexture(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                           std::int32_t pictureWidth, std::int32_t pictureHeight, bool force,
                           const TileFractions& tile) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return false;
  engine::ImageItem* image = getBackgroundImage(workspace);
  if (!image || !image->pixels) return false;
  const engine::ImagePixels& pixels = *image->pixels;
  // The kept texture is matched by the picture's address alone, so a picture whose pixels changed
  // in place needs force to show.
  if (image != state.backgroundTextureImage || force) {
    // The picture is noted before its texture is made. After a failure the next unforced call
    // therefore takes the branch that only tests the failure flag, and does not convert the
    // picture again each frame.
    state.backgroundTextureImage = image;
    freeTexture(state, &state.backgroundTexture);
    const std::int32_t width = backgroundTextureSide(pixels.width);
    const std::int32_t height = backgroundTextureSide(pixels.height);
    const std::vector<std::uint8_t> data = getImageDataAs24Bit(image, width, height, false);
    if (data.empty()) {
      state.textureFailed = 1;
      // Dropping the kept pixels makes the fallback scale the picture anew.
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
  // Half the drawn width: the picture fills the full height and keeps its proportions. A 400 x 200
  // picture in an 800 x 600 view gives 600, so it runs from -200 to 1000 and loses its sides; a
  // narrow one leaves the clear colour showing beside it.
  const float g = h / static_cast<float>(pixels.height) * static_cast<float>(pixels.width) / 2.0f;
  // The corners are in pixels of the whole picture, moved by the tile's start: a tile starting at
  // 0.5 across an 800 pixel picture shifts them 400 to the left.
  const float cornerA[2] = {w / 2 - g - w * tile.xStart, h - h * tile.yStart};
  const float cornerB[2] = {w / 2 + g - w * tile.xStart, -h * tile.yStart};
  pal::drawTexturedRect(state.backgroundTexture->name, scene.filterMode != 0 ? 2 : 1, 8.0f, cornerA, cornerB, false);
  // While memory is short the texture is not kept beyond its own draw.
  if (scene.renderOutOfMemory) freeTexture(state, &state.backgroundTexture);
  return true;
}

// Samples the nearest source pixel for each target pixel, with the same fit to the height as
// drawBackgroundTexture. pictureWidth and pictureHeight measure the whole picture and set the
// scale; rowWidth and rows measure the buffer that is filled. Rows run from the bottom up, or from
// the top down with flip. An empty result means unusable input or no memory.
std::vector<std::uint8_t> scaleImageToWindow(const engine::ImageItem* image, std::int32_t pictureWidth,
                                             std::int32_t rowWidth, std::int32_t pictureHeight, std::int32_t rows,
                                             std::uint32_t colour, const TileFractions& tile, bool flip) {
  if (!image || !image->pixels || pictureWidth <= 0 || pictureHeight <= 0 || rowWidth <= 0 || rows <= 0) return {};
  const std::int32_t iw = image->pixels->width, ih = image->pixels->height;
  if (iw <= 0 || ih <= 0) return {};
  const std::vector<std::uint8_t> source = getImageDataAs24Bit(image, iw, ih, false);
  // The loops below index the source without further checks, so a short buffer must be refused
  // here.
  if (source.size() < static_cast<std::size_t>(iw) * static_cast<std::size_t>(ih) * 3u) return {};
  std::vector<std::uint8_t> out;
  try {
    out.resize(static_cast<std::size_t>(rowWidth) * static_cast<std::size_t>(rows) * 3u);
  } catch (const std::bad_alloc&) {
    return {};
  }
  const double w = pictureWidth, h = pictureHeight;
  const double g = h / ih * iw / 2.0;  // the drawn half width
  const double left = w / 2.0 - g;
  const std::uint8_t fill[3] = {static_cast<std::uint8_t>(colour & 0xFFu),
                                static_cast<std::uint8_t>((colour >> 8) & 0xFFu),
                                static_cast<std::uint8_t>((colour >> 16) & 0xFFu)};
  for (std::int32_t row = 0; row < rows; ++row) {
    // The picture's height above its bottom at the middle of the row.
    const std::int32_t fromBottom = flip ? rows - 1 - row : row;
    const double up = h * tile.yStart + fromBottom + 0.5;
    // Source rows run from the top down, hence the subtraction. In a view 600 high with a picture
    // of 200 rows, the bottom row has up = 0.5 and reads row 199.
    const auto sourceRow = static_cast<std::int64_t>(std::floor((h - up) / h * ih));
    std::uint8_t* target = out.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(rowWidth) * 3u;
    for (std::int32_t x = 0; x < rowWidth; ++x, target += 3) {
      const double across = w * tile.xStart + x + 0.5;
      // Rounding down matters left of the picture: -0.4 becomes -1 and gets the fill colour,
      // whereas a plain cast would give 0 and repeat the first column.
      const auto sourceColumn = static_cast<std::int64_t>(std::floor((across - left) / (2.0 * g) * iw));
      if (sourceRow < 0 || sourceRow >= ih || sourceColumn < 0 || sourceColumn >= iw) {
        target[0] = fill[0], target[1] = fill[1], target[2] = fill[2];
        continue;
      }
      const std::uint8_t* p = source.data() + (static_cast<std::size_t>(sourceRow) * iw + sourceColumn) * 3u;
      target[0] = p[0], target[1] = p[1], target[2] = p[2];
    }
  }
  return out;
}

// Draws the background as plain pixels, scaled once and kept in the render state while the picture
// and the buffer size stay the same. It leaves the projection as it found it, because the scene is
// drawn with it afterwards.
bool drawBackgroundPixels(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                          const engine::Camera& camera, std::int32_t pictureWidth, std::int32_t pictureHeight,
                          const TileFractions& tile) {
  engine::ImageItem* image = getBackgroundImage(workspace);
  if (!image || camera.pictureWidth <= 0 || camera.pictureHeight <= 0) return false;
  // Rounded up to a multiple of four pixels, 801 to 804, which makes each row a multiple of four
  // bytes, OpenGL's default row alignment.
  const std::int32_t rowWidth = (camera.pictureWidth + 3) / 4 * 4;
  const std::int32_t height = camera.pictureHeight;
  // The tile is not among the values remembered with the pixels, so a partial tile is scaled again
  // on each call.
  const bool whole = tile.xStart == 0.0f && tile.yStart == 0.0f && tile.xEnd == 1.0f && tile.yEnd == 1.0f;
  if (!state.backgroundPixels || image != state.backgroundImage || rowWidth != state.backgroundWidth ||
      height != state.backgroundHeight || !whole) {
    // Freed before the new buffer is made; if that fails, none is kept and the next call tries
    // again.
    freeBackgroundPixels(state);
    const std::vector<std::uint8_t> scaled = scaleImageToWindow(image, pictureWidth, rowWidth, pictureHeight, height,
                                                                camera.backgroundColour, tile, false);
    auto* pixels = scaled.empty() ? nullptr : new (std::nothrow) std::uint8_t[scaled.size()];
    if (!pixels) {
      scene.renderOutOfMemory = 1;
      return false;
    }
    // The render state holds a plain array, so the scaled pixels are copied out of the vector,
    // which ends with this block.
    std::copy(scaled.begin(), scaled.end(), pixels);
    state.backgroundPixels = pixels;
    state.backgroundImage = image;
    state.backgroundWidth = rowWidth;
    state.backgroundHeight = height;
  }
  // Both matrices are saved and replaced, so that one unit is one pixel and the origin is the
  // lower left corner. Each must be restored in its own mode, so the pops below run in reverse
  // order; the function ends in model-view mode.
  pal::setMatrixMode(true);
  pal::pushMatrix();
  pal::loadIdentity();
  pal::setOrtho(0.0, camera.pictureWidth, 0.0, camera.pictureHeight, -1.0, 1.0);
  pal::setMatrixMode(false);
  pal::pushMatrix();
  pal::loadIdentity();
  pal::drawPixelsRGB(state.backgroundPixels, static_cast<std::uint32_t>(rowWidth),
                     static_cast<std::uint32_t>(height));
  pal::popMatrix();
  pal::setMatrixMode(true);
  pal::popMatrix();
  pal::setMatrixMode(false);
  return true;
}

// Prepares one pass: lights, projection, target, clearing, background and shadow, then the
// switches for the scene's own drawing. The request gives the size of the whole picture, for the
// projection and background, while the camera's picture size is that of the target drawn now.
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
  // The camera holds its angles in radians; OpenGL's rotations take degrees.
  pal::rotateProjection(degrees(camera.roll), degrees(camera.elevation), degrees(camera.azimuth), eye);

  // A framebuffer is tried first. If there is none, or it cannot be bound, an existing pbuffer
  // still makes the target off-screen, which the clearing below has to be told.
  bool offScreen = false;
  if (state.framebuffer) offScreen = bindGLFramebuffer(state, camera.pictureWidth, camera.pictureHeight) != 0;
  if (!offScreen) offScreen = state.pbuffer != nullptr;
  (void)pal::setViewport(camera.pictureWidth, camera.pictureHeight);
  const std::uint32_t colour = camera.backgroundColour;
  // Clearing comes after the target is bound, or the wrong buffer would be cleared, and before the
  // background, which would otherwise be wiped out. The clear colour also remains visible wherever
  // the background does not reach.
  pal::clearColorBuffer(channel(colour, 0), channel(colour, 8), channel(colour, 16),
                        static_cast<std::uint32_t>(camera.pictureWidth),
                        static_cast<std::uint32_t>(camera.pictureHeight), offScreen);
  pal::clearDepthBuffer();
  // The texture is tried first and the pixels only when it returns false. If both fail, the pass
  // goes on over the plain clear colour.
  if (request.backgroundWanted && !request.plain &&
      !drawBackgroundTexture(state, workspace, scene, request.pictureWidth, request.pictureHeight,
                             request.forceNewBackground, request.tile))
    (void)drawBackgroundPixels(state, workspace, scene, camera, request.pictureWidth, request.pictureHeight,
                               request.tile);
  if (request.shadow != 0 && request.passes) request.passes->drawFloorShadow(state, workspace, camera);

  // Set after the background and the shadow, so that whatever those leave in these switches does
  // not carry over into the scene. A plain pass goes without lighting, blending and multisampling,
  // so its colours are neither shaded nor mixed.
  pal::enableLighting(!request.plain && !request.noLight);
  pal::enableDepthTest(true);
  pal::setColorMaterialFront();
  pal::enableColorMaterial(true);
  pal::setMatrixMode(false);
  pal::setAlphaBlendFunc();
  pal::enableBlend(!request.plain);
  pal::enableCullFace(true);
  // The switch is touched only where multisampling is supported; drawing kind 2 turns it off even
  // when the scene asks for smooth edges.
  if (pal::getMultisampleSupport())
    pal::enableMultisample(!request.plain && scene.smoothEdges != 0 && request.drawingKind != 2);
}

}  // namespace render
