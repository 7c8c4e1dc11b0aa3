// The floor shadow of the scene.
#include "render/drawing/floor_shadow.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/model_release.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_buffers.h"
#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/vertex_buffers.h"
#include "render/drawing/scene_drawing.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/projection.h"

namespace render {

namespace {

constexpr std::int32_t kLightPicture = 1000;
constexpr float kLightFieldOfView = 0.5f;
constexpr float kLowestLight = 1.0471975f;  // 60 degrees
constexpr float kLightFitMargin = 0.2f;
constexpr std::uint32_t kSecondTransparentBackground = 0x010000;

// What the renderer draws the shadow from, hung on the scene's record.
struct ShadowDrawing {
  Texture* texture = nullptr;
  VertexBufferPair quad;
};

// Called through the shadow record's releaseTexture, which hands over just the data, so the render
// state is fetched here. OpenGL objects belong to a context, so it is made current before they are
// freed. drawFloorShadow also calls it for a drawing whose quad failed, still without a texture.
void releaseShadowDrawing(void* data) {
  auto* drawing = static_cast<ShadowDrawing*>(data);
  if (!drawing) return;
  RenderState& state = *getRenderState();
  makeRenderContextCurrent(state);
  freeTexture(state, &drawing->texture);
  freeVertexBufferPair(state, &drawing->quad);
  delete drawing;
}

float qualityFactor(int quality) {
  switch (quality) {
    case 2:
      return 1.5f;
    case 3:
      return 2.2f;
    case 4:
      return 3.2f;
    default:
      return 1.0f;
  }
}

// The smallest power of two of at least 512 not below the value, capped.
std::int32_t shadowSide(std::int32_t pixels, std::int32_t largest) {
  // 800 gives 1024; 5000 gives 8192, or 4096 when that is the largest. A largest of 0 or less sets
  // no cap, and the stop at 2^24 keeps the doubling from overflowing.
  std::int32_t side = 512;
  while (side < pixels && side < (1 << 24)) side *= 2;
  return largest > 0 ? std::min(side, largest) : side;
}

std::uint32_t largestChannel(std::uint32_t colour) {
  return std::max({colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu});
}

// One pass of the running mean along rows (step 1) or columns.
void blurPass(const std::uint8_t* in, std::uint8_t* out, std::int32_t lines, std::int32_t length,
              std::int32_t radius, bool alongRows, std::int32_t width) {
  // Places outside count as 255, no shadow, so a shadow fades toward the picture's border. The
  // buffers in and out must differ, because pixels already passed are read again when they leave
  // the window.
  auto at = [&](std::int32_t line, std::int32_t k) -> std::int32_t {
    if (k < 0 || k >= length) return 255;
    return alongRows ? in[static_cast<std::size_t>(line) * width + k]
                     : in[static_cast<std::size_t>(k) * width + line];
  };
  const std::int32_t window = 2 * radius + 1;
  for (std::int32_t line = 0; line < lines; ++line) {
    std::int64_t sum = static_cast<std::int64_t>(radius) * 255;
    for (std::int32_t k = 0; k < radius; ++k) sum += at(line, k);
    for (std::int32_t j = 0; j < length; ++j) {
      sum += at(line, j + radius);
      const auto value = static_cast<std::uint8_t>(sum / window);
      if (alongRows)
        out[static_cast<std::size_t>(line) * width + j] = value;
      else
        out[static_cast<std::size_t>(j) * width + line] = value;
      sum -= at(line, j - radius);
    }
  }
}

}  // namespace

ShadowMeasures shadowMeasures(const engine::Box3D& box, int quality, float softness,
                              std::int32_t largestTexture) {
  ShadowMeasures m;
  const float h = box.max.z - box.min.z;
  const float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y;
  const float d = std::sqrt(dx * dx + dy * dy + h * h);
  // The margin leaves room for the shadow: from a light 60 degrees up, a point at height h throws
  // it about 0.58 h sideways.
  m.minX = box.min.x - h;
  m.maxX = box.max.x + h;
  m.minY = box.min.y - h;
  m.maxY = box.max.y + h;
  // With a diagonal of 1000 the floor lies 0.12 below the lowest point, so that the quad does not
  // share a plane with a flat bottom face, where the depth test would flicker.
  m.floorZ = box.min.z - d * 6.0f * 0.00002f;
  m.margin = h;
  const float width = m.maxX - m.minX, depth = m.maxY - m.minY;
  // Leaves the picture sizes at 0, which makeSceneShadow turns down.
  if (width + depth <= 0.0f) return m;
  const float q = qualityFactor(quality);
  // Width and depth share about 2000 q pixels: a floor of 300 x 100 at q = 1 has s = 5 and takes
  // 1500 x 500.
  const float s = q * 2000.0f / (width + depth);
  m.pixelWidth = static_cast<std::int32_t>(s * width);
  m.pixelHeight = static_cast<std::int32_t>(s * depth);
  // A softness of 100 gives no blur and a lower one more: 70 gives 30 x 2000 / 3000 = 20 for the
  // floor above.
  m.blur = (100.0f - softness) * static_cast<float>(m.pixelWidth + m.pixelHeight) / 3000.0f;
  // A wide blur hides fine detail, so the picture shrinks with it, by a factor of at most 4. Blur
  // 20 against the limit 10 gives k = 2: 750 x 250 pixels and blur 10, the same width on the
  // floor.
  if (m.blur > q * 10.0f) {
    const float k = std::min(4.0f, m.blur / (q * 10.0f));
    m.pixelWidth = static_cast<std::int32_t>(s / k * width);
    m.pixelHeight = static_cast<std::int32_t>(s / k * depth);
    m.blur /= k;
  }
  m.imageWidth = shadowSide(m.pixelWidth, largestTexture);
  m.imageHeight = shadowSide(m.pixelHeight, largestTexture);
  return m;
}

void blurShadow(std::vector<std::uint8_t>& pixels, std::int32_t width, std::int32_t height,
                std::int32_t across, std::int32_t down) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return;
  // The row pass writes here and the column pass writes back into pixels, since blurPass cannot
  // work in place. For the columns, lines and length change places while the stride stays the
  // width.
  std::vector<std::uint8_t> second(pixels.size());
  blurPass(pixels.data(), second.data(), height, width, std::max(across, 0), true, width);
  blurPass(second.data(), pixels.data(), width, height, std::max(down, 0), false, width);
}

// Darkens the picture already in scene->shadow, so makeSceneShadow fills that with 255 before the
// first light and calls this once per light that has a colour. When no picture comes back from the
// draw, the light darkens nothing.
void castLightShadow(RenderState& state, engine::EngineContext* workspace, float lightDistance, int light,
                     std::int32_t darkness) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !scene->shadow || light < 0 || light >= fold::kMaxSceneLights) return;
  fold::SceneShadowImage& shadow = *scene->shadow;

  // A plain picture of the scene from the light.
  engine::EngineView view;
  engine::Camera& camera = view.view3d.camera;
  engine::resetCamera(&camera);
  camera.azimuth = scene->lights[static_cast<std::size_t>(light)].azimuth;
  // A lower light would throw the shadow past the margin that shadowMeasures leaves.
  camera.elevation = std::max(scene->lights[static_cast<std::size_t>(light)].elevation, kLowestLight);
  camera.fieldOfView = camera.baseFieldOfView = kLightFieldOfView;
  camera.distance = lightDistance;
  camera.pictureWidth = camera.pictureHeight = kLightPicture;
  // White marks the places where nothing was drawn; the pixel test below depends on it.
  camera.backgroundColour = 0xFFFFFF;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  zoomCameraToFit(workspace, &camera, kLightPicture, kLightPicture, kFitDesignsOnly, kLightFitMargin);
  const std::int16_t shadowOn = scene->shadowOn, wireMode = scene->wireMode, graphics = scene->graphicsMode;
  const std::int16_t edges = scene->edgesBitmapRequest;
  // Switched off for the plain picture and put back right after, even when no picture comes back.
  // By now scene->shadow is set, so with shadowOn at 1 drawFloorShadow would draw the unfinished
  // shadow, and its grey would count as an obstacle.
  scene->shadowOn = 0;
  scene->wireMode = 0;
  scene->graphicsMode = 0;
  scene->edgesBitmapRequest = 0;
  ScenePasses plain;
  // The draw gets a copy, so the projection below uses the camera exactly as it was fitted.
  engine::Camera drawn = camera;
  engine::ImageItem* picture = draw3dScene1(state, workspace, &view, &drawn, nullptr, kRenderBitmap, nullptr,
                                            kLightPicture, kLightPicture, false, kShadowNone, 0, plain);
  scene->shadowOn = shadowOn;
  scene->wireMode = wireMode;
  scene->graphicsMode = graphics;
  scene->edgesBitmapRequest = edges;
  if (!picture || !picture->pixels) {
    engine::freeImageItemAndData(picture);
    return;
  }

  // Each floor point projected into the light's picture.
  const engine::ImagePixels& pixels = *picture->pixels;
  const float stepX = (shadow.maxX - shadow.minX) / static_cast<float>(shadow.columns);
  const float stepY = (shadow.maxY - shadow.minY) / static_cast<float>(shadow.rows);
  for (std::int32_t i = 0; i < shadow.rows; ++i)
    for (std::int32_t j = 0; j < shadow.columns; ++j) {
      // Row 0 lies at maxY and column 0 at minX, the same layout as the texture corners in
      // drawFloorShadow.
      const engine::Point3D floor{shadow.minX + static_cast<float>(j) * stepX,
                                  shadow.maxY - static_cast<float>(i) * stepY, shadow.floorZ};
      float x = 0.0f, y = 0.0f;
      (void)projectToScreen(camera, nullptr, floor, &x, &y);
      // Written as a negated test so that a NaN coordinate is skipped too. Floor outside the
      // light's picture stays lit.
      if (!(x >= 0.0f && x < kLightPicture && y >= 0.0f && y < kLightPicture)) continue;
      const auto c = static_cast<std::size_t>(x), r = static_cast<std::size_t>(y);
      // The white background: the light reaches the floor there. (A bright
      // face can keep its red at 255, so every channel is compared.)
      const std::uint8_t* seen = &pixels.pixels[r * static_cast<std::size_t>(pixels.bytesPerRow) + c * 3];
      if (seen[0] == 255 && seen[1] == 255 && seen[2] == 255) continue;
      std::uint8_t& value = shadow.pixels[static_cast<std::size_t>(i) * shadow.columns + j];
      // Lights add up: with a darkness of 63 each, a pixel hidden from two goes 255, 192, 129.
      value = static_cast<std::uint8_t>(std::max<std::int32_t>(0, value - darkness));
    }
  engine::freeImageItemAndData(picture);
}

bool makeSceneShadow(RenderState& state, engine::EngineContext* workspace) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return false;
  // Freed first, so the returns of false below leave the scene without a shadow.
  fold::freeSceneShadow(workspace);
  if (!scene->designs) return false;
  engine::Box3D box;
  fold::getDesignExtents(workspace, scene->designs, nullptr, false, nullptr, &box);
  if (box.min.x > box.max.x) return false;
  const ShadowMeasures m = shadowMeasures(box, scene->shadowQuality, scene->shadowSize, pal::getMaxTexture());
  if (m.imageWidth <= 0 || m.imageHeight <= 0 || m.pixelWidth <= 0 || m.pixelHeight <= 0) return false;

  fold::SceneShadowImage* shadow = nullptr;
  try {
    shadow = fold::newBlock<fold::SceneShadowImage>();
    shadow->pixels = static_cast<std::uint8_t*>(fold::allocateBuffer(
        static_cast<std::size_t>(m.imageWidth) * static_cast<std::size_t>(m.imageHeight)));
  } catch (const std::bad_alloc&) {
    if (shadow) fold::freeBuffer(&shadow);
    return false;
  }
  shadow->rows = m.imageHeight;
  shadow->columns = m.imageWidth;
  shadow->minX = m.minX, shadow->maxX = m.maxX, shadow->minY = m.minY, shadow->maxY = m.maxY;
  shadow->floorZ = m.floorZ;
  shadow->margin = m.margin;
  const std::size_t count = static_cast<std::size_t>(m.imageWidth) * static_cast<std::size_t>(m.imageHeight);
  std::fill(shadow->pixels, shadow->pixels + count, std::uint8_t{255});
  // Hung on the scene before the lights are cast, because castLightShadow finds the record there.
  scene->shadow = shadow;

  // Each light darkens by its share of the strength.
  const std::int32_t lights = std::clamp(scene->lightCount, 0, fold::kMaxSceneLights);
  std::uint32_t total = 0;
  for (std::int32_t k = 0; k < lights; ++k)
    total += largestChannel(scene->lights[static_cast<std::size_t>(k)].colour);
  const float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
  const float diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (total > 0)
    for (std::int32_t k = 0; k < lights; ++k) {
      const std::uint32_t channel = largestChannel(scene->lights[static_cast<std::size_t>(k)].colour);
      if (channel == 0) continue;
      // A strength above 100 darkens to black at most, one below 0 not at all.
      const float share = static_cast<float>(channel) * scene->shadowIntensity * 0.01f * 255.0f /
                          static_cast<float>(total);
      // Two lights with largest channel 255 at intensity 50 get 255 x 0.5 x 255 / 510 = 63.75
      // each, cut to 63. A share that is not finite must not reach the cast, which is undefined
      // for it.
      const auto darkness = static_cast<std::int32_t>(std::isfinite(share) ? std::clamp(share, 0.0f, 255.0f) : 0.0f);
      castLightShadow(state, workspace, 6.0f * diagonal, k, darkness);
    }

  std::vector<std::uint8_t> pixels(shadow->pixels, shadow->pixels + count);
  // The blur is in floor pixels, while the picture's sides are rounded up separately. For 750 x
  // 250 floor pixels in a 1024 x 512 picture, blur 10 becomes 13 across and 20 down, about equal
  // lengths on the floor.
  const auto across = static_cast<std::int32_t>(static_cast<float>(m.imageWidth) * m.blur / m.pixelWidth);
  const auto down = static_cast<std::int32_t>(static_cast<float>(m.imageHeight) * m.blur / m.pixelHeight);
  blurShadow(pixels, m.imageWidth, m.imageHeight, across, down);
  std::copy(pixels.begin(), pixels.end(), shadow->pixels);
  return true;
}

void drawFloorShadow(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || camera.backgroundColour == kSecondTransparentBackground || scene->shadowOn < 1) return;
  if (scene->shadowSuppressed[0] || scene->shadowSuppressed[1] || !scene->shadow) return;
  fold::SceneShadowImage& shadow = *scene->shadow;
  if (!shadow.texture) {
    auto* made = new (std::nothrow) ShadowDrawing();
    if (!made) {
      scene->renderOutOfMemory = 1;
      return;
    }
    // The quad on the floor, in OpenGL axes (x, z, -y), facing up.
    const float z = shadow.floorZ;
    const RenderVertex corners[4] = {
        {shadow.minX, z, -shadow.minY, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {shadow.maxX, z, -shadow.minY, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
        {shadow.minX, z, -shadow.maxY, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {shadow.maxX, z, -shadow.maxY, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f},
    };
    // Two triangles sharing the edge 1-2, both counter-clockwise from above, which matches the
    // upward normal.
    const std::uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    bool outOfMemory = false;
    setVertexBuffer2(&made->quad, corners, indices, true, 4, 6, &outOfMemory);
    if (outOfMemory || made->quad.vertexData == 0) {
      scene->renderOutOfMemory = 1;
      // The record does not hold the drawing yet, so it is freed here; once hung on the record
      // below, it goes through the record's release.
      releaseShadowDrawing(made);
      return;
    }
    shadow.texture = made;
    shadow.releaseTexture = &releaseShadowDrawing;
  }
  auto* drawing = static_cast<ShadowDrawing*>(shadow.texture);
  // Made apart from the quad: if it fails, nothing is drawn, the quad stays, and the next draw
  // tries again.
  if (!drawing->texture) {
    ShadowImage image;
    image.rows = shadow.rows;
    image.columns = shadow.columns;
    image.coverage.assign(shadow.pixels, shadow.pixels + static_cast<std::size_t>(shadow.rows) *
                                                             static_cast<std::size_t>(shadow.columns));
    makeShadowTexture(scene, &image);
    drawing->texture = image.texture;
    if (!drawing->texture) return;
  }
  pal::setMatrixMode(false);
  pal::loadIdentity();
  // Black in every term, so the lights cannot tint the shadow.
  pal::setMaterialAmbient(0.0f, 0.0f, 0.0f, 1.0f);
  pal::setMaterialDiffuse(0.0f, 0.0f, 0.0f, 1.0f);
  pal::setMaterialSpecular(0.0f, 0.0f, 0.0f, 1.0f);
  pal::setMaterialEmission(0.0f, 0.0f, 0.0f, 1.0f);
  if (pal::setTexture(drawing->texture->name) == 0)
    pal::setTextureFilter(scene->filterMode != 0 ? 2 : 1, 8.0f);
  else
    pal::enableTexturing(false);
  pal::enableVertexArrays(true);
  pal::beginShadowState();
  drawVertexBuffer(drawing->quad, true);
  pal::enableVertexArray(false);
  pal::enableNormalArray(false);
  pal::enableTexCoordArray(false);
  pal::enableDepthTest(true);
  pal::enableTexturing(false);
  // Short of memory, the texture is made again for each drawing.
  if (scene->renderOutOfMemory) freeTexture(state, &drawing->texture);
}

}  // namespace render
