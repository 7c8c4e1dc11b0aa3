/*
 * Converts between the angles of the scene's lights and window positions, and edits the light
 * list. Going forward, a layout measured from the camera lets lightHandlePoint project a pair of
 * angles; picking runs this for each light, and searchLightAngles inverts it by trying many
 * angles. Dragging and adding store the result of that search in the light. These two and deletion
 * end by dropping the shadow image, which was made for the earlier lights. Brightness is always
 * scaled from the base colours, so saveLightBaseColours has to run before setLightBrightness.
 */
#include "render/lights/light_handles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "view3d/camera/projection.h"

namespace render {

namespace {

constexpr float kFullTurn = 6.2831855f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kDegree = 0.01745329f;
constexpr float kPickSizeFactor = 30.0f;
constexpr float kTurnWeight = 0.05f;
constexpr int kSearchPasses = 5;
constexpr int kElevationSteps = 3;

// Also turns away the -1 that pickLight answers when no handle is hit.
bool validLight(const fold::Scene3D& scene, int32_t light) {
  return light >= 0 && light < scene.lightCount;
}

// A stored azimuth brought into 0..2pi by one turn either way.
float withinTurn(float a) {
  // At most one turn is added or taken, so the input has to lie between -2pi and 4pi to land in
  // range; 7.0 becomes about 0.717.
  if (a > kFullTurn) a -= kFullTurn;
  if (a < 0.0f) a += kFullTurn;
  return a;
}

uint32_t channel(uint32_t colour, int shift) {
  return (colour >> shift) & 0xFFu;
}

}  // namespace

bool dropSceneShadow(fold::Scene3D* scene) {
  if (!scene) return false;
  // Read first, because the flag is cleared below and the answer would be lost.
  const bool had = scene->shadow != nullptr || scene->hasShadowImage;
  fold::freeShadowImage(scene);
  scene->hasShadowImage = false;
  return had;
}

LightHandleLayout layoutLightHandles(const engine::Camera& camera) {
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  LightHandleLayout layout;
  layout.centreX = 0.5f * static_cast<float>(width);
  layout.centreY = 0.5f * static_cast<float>(height);
  // The field of view is the vertical one. At distance 10 with 90 degrees the visible height is
  // 20; an 800 x 600 window then shows a width of 26.7, the radius is 10 and the scale is min(498,
  // 640) / 20 = 24.9 pixels per unit.
  const float visibleHeight = 2.0f * camera.distance * std::tan(0.5f * camera.fieldOfView);
  const float visibleWidth = visibleHeight * static_cast<float>(width) / static_cast<float>(height);
  float radius = 0.5f * std::min(visibleHeight, visibleWidth);
  if (camera.perspectiveOn != 0 && camera.distance < 1.0f) radius = 0.0f;
  layout.radius = std::max(radius, 0.0f);
  // Without a sphere the scale keeps its 0, which avoids the division by zero and puts all handles
  // at the centre.
  if (layout.radius > 0.0f)
    layout.scale = std::min(0.83f * static_cast<float>(height), 0.8f * static_cast<float>(width)) /
                   (2.0f * layout.radius);
  return layout;
}

void lightHandlePoint(const engine::Camera& camera, const LightHandleLayout& layout, float azimuthDegrees,
                      float elevationDegrees, float* x, float* y, float* size) {
  const float a = azimuthDegrees * kDegree;
  const float e = elevationDegrees * kDegree;
  const float r = layout.radius;
  // Azimuth 0 at elevation 0 points along -y, and a growing azimuth turns the handle towards +x.
  const engine::Point3D direction{std::sin(a) * r * std::cos(e), -std::cos(a) * r * std::cos(e),
                                  std::sin(e) * r};
  engine::Point3D turned;
  engine::transformVector3D(direction, camera.viewFrame, &turned);
  // In the view frame y runs into the depth, x to the right and z up; window y grows downwards,
  // hence the minus sign for z further down.
  const float depth = turned.y;
  float k = 1.0f;
  if (camera.perspectiveOn != 0) {
    const float sum = camera.distance + depth;
    // At distance 10 a handle at depth 10 is drawn at half its offset from the centre. A sum below
    // 1 would make the factor huge or negative, so such a handle falls onto the centre instead.
    k = sum < 1.0f ? 0.0f : camera.distance / sum;
  }
  if (x) *x = layout.centreX + turned.x * k * layout.scale;
  if (y) *y = layout.centreY - turned.z * k * layout.scale;
  if (size) {
    // Nearer handles get larger factors: depth -R gives 1, depth 0 gives 1/2 and depth R gives
    // 1/3.
    const float d = 2.0f * r + depth;
    *size = r > 0.0f && d > 0.0f ? r / d : 0.0f;
  }
}

int32_t pickLight(fold::Scene3D* scene, const engine::Camera& camera, float x, float y, float tolerance) {
  if (!scene) return -1;
  const LightHandleLayout layout = layoutLightHandles(camera);
  float best = 1e10f;
  int32_t found = -1;
  for (int32_t i = 0; i < scene->lightCount; ++i) {
    const fold::SceneLight& light = scene->lights[static_cast<size_t>(i)];
    float hx = 0.0f, hy = 0.0f, size = 0.0f;
    // The stored azimuth runs against the shown one, so it is mirrored and converted to degrees
    // before the projection.
    lightHandlePoint(camera, layout, withinTurn(kFullTurn - light.azimuth) / kDegree,
                     light.elevation / kDegree, &hx, &hy, &size);
    const float m = std::hypot(hx - x, hy - y);
    // A factor of 0.5 gives a reach of 15 pixels even when the tolerance is smaller. The strict
    // comparison with the best distance lets the earlier light win a tie.
    if ((m < tolerance || m < kPickSizeFactor * size) && m < best) {
      best = m;
      found = i;
    }
  }
  if (found >= 0) scene->currentLight = found;
  return found;
}

void searchLightAngles(const fold::Scene3D& scene, const engine::Camera& camera, float x, float y,
                       int32_t light, bool viewMode, float* azimuthOut, float* elevationOut) {
  const LightHandleLayout layout = layoutLightHandles(camera);
  float startAzimuth = 0.0f, startElevation = 0.0f, azimuthStep = 0.0f, elevationStep = 0.0f;
  int range = 0;
  if (viewMode) {
    // The coarse grid for a new light: steps of 19 degrees in azimuth, four each way, and of 25
    // degrees in elevation, three each way, cover 76 and 75 degrees to either side of the start.
    startAzimuth = camera.azimuth - kFullTurn;
    azimuthStep = 0.33161253f;
    elevationStep = 0.43633226f;
    range = 4;
  } else {
    // A light that does not exist falls back to the angles of light 0. The grid here has steps of
    // 10 degrees and reaches 30 degrees each way.
    const fold::SceneLight& own = scene.lights[validLight(scene, light) ? static_cast<size_t>(light) : 0];
    startAzimuth = own.azimuth;
    startElevation = own.elevation;
    azimuthStep = elevationStep = 0.1745329f;
    range = 3;
  }
  float azimuth = startAzimuth, elevation = startElevation;
  for (int pass = 0; pass < kSearchPasses; ++pass) {
    // Keeps the grid's centre three steps away from both poles, so that no tried elevation passes
    // 90 degrees: steps of 10 degrees hold it within 60, the next pass with 3 degrees within 81.
    // Steps above 30 degrees would make the bounds cross, which std::clamp does not allow, so the
    // centre becomes 0 then.
    const float lowest = -kQuarterTurn + kElevationSteps * elevationStep;
    const float highest = kQuarterTurn - kElevationSteps * elevationStep;
    elevation = lowest <= highest ? std::clamp(elevation, lowest, highest) : 0.0f;
    float bestScore = 1e30f, bestAzimuth = azimuth, bestElevation = elevation;
    for (int i = -range; i <= range; ++i) {
      for (int j = -kElevationSteps; j <= kElevationSteps; ++j) {
        const float a = azimuth + static_cast<float>(i) * azimuthStep;
        const float e = elevation + static_cast<float>(j) * elevationStep;
        float hx = 0.0f, hy = 0.0f;
        lightHandlePoint(camera, layout, (kFullTurn - a) / kDegree, e / kDegree, &hx, &hy, nullptr);
        // Two directions, one on the near and one on the far half of the sphere, can share a
        // window position. The weight is small, about 0.16 pixels for half a turn, so it mainly
        // decides between such near ties in favour of the smaller turn.
        const float score = std::hypot(hx - x, hy - y) + kTurnWeight * std::fabs(a - startAzimuth) +
                            kTurnWeight * std::fabs(e - startElevation);
        if (score < bestScore) {
          bestScore = score;
          bestAzimuth = a;
          bestElevation = e;
        }
      }
    }
    azimuth = bestAzimuth;
    elevation = bestElevation;
    // Three steps of 0.3 reach 0.9 of an old step, nearly to the neighbours of the winner. Steps
    // of 10 degrees have shrunk to about 0.08 in the fifth pass.
    range = 3;
    azimuthStep *= 0.3f;
    elevationStep *= 0.3f;
  }
  if (azimuthOut) *azimuthOut = withinTurn(azimuth);
  if (elevationOut) *elevationOut = elevation;
}

void dragLightTo(fold::Scene3D* scene, const engine::Camera& camera, int32_t light, float x, float y) {
  if (!scene || !validLight(*scene, light)) return;
  fold::SceneLight& target = scene->lights[static_cast<size_t>(light)];
  // The outputs are the fields the search starts from; this works because it copies the start
  // angles first and writes the results only at its end.
  searchLightAngles(*scene, camera, x, y, light, false, &target.azimuth, &target.elevation);
  (void)dropSceneShadow(scene);
}

int32_t addLight(fold::Scene3D* scene, const engine::Camera& camera, float x, float y) {
  if (!scene || scene->lightCount >= fold::kMaxSceneLights) return 0;
  const int32_t previous = validLight(*scene, scene->currentLight) ? scene->currentLight : 0;
  const int32_t added = scene->lightCount;
  // The copy carries over the colour and the other fields; the search below then replaces only the
  // two angles, starting from the camera and not from the copied light.
  scene->lights[static_cast<size_t>(added)] = scene->lights[static_cast<size_t>(previous)];
  scene->currentLight = added;
  ++scene->lightCount;
  fold::SceneLight& light = scene->lights[static_cast<size_t>(added)];
  searchLightAngles(*scene, camera, x, y, previous, true, &light.azimuth, &light.elevation);
  (void)dropSceneShadow(scene);
  return 1;
}

int32_t deleteLight(fold::Scene3D* scene, int32_t light) {
  if (!scene || scene->lightCount < 2 || !validLight(*scene, light)) return 0;
  for (int32_t i = light; i + 1 < scene->lightCount; ++i)
    scene->lights[static_cast<size_t>(i)] = scene->lights[static_cast<size_t>(i + 1)];
  // With four lights and the third index current, deleting light 1 or light 3 makes 2 current.
  // Deleting a light after the current one changes nothing unless the current one is the last.
  if (scene->currentLight > light || scene->currentLight == scene->lightCount - 1) --scene->currentLight;
  --scene->lightCount;
  scene->currentLight = std::clamp(scene->currentLight, 0, scene->lightCount - 1);
  (void)dropSceneShadow(scene);
  return 1;
}

uint32_t brightestLightComponent(const fold::Scene3D& scene) {
  uint32_t m = 0;
  for (int32_t i = 0; i < scene.lightCount && i < fold::kMaxSceneLights; ++i) {
    const uint32_t c = scene.lights[static_cast<size_t>(i)].colour;
    m = std::max({m, channel(c, 0), channel(c, 8), channel(c, 16)});
  }
  return m;
}

int32_t saveLightBaseColours(fold::Scene3D* scene) {
  if (!scene) return 0;
  for (size_t i = 0; i < scene->lights.size(); ++i) scene->lightBaseColours[i] = scene->lights[i].colour;
  // A brightest byte of 240 answers 24000 / 255 = 94.
  return static_cast<int32_t>(brightestLightComponent(*scene) * 100u / 255u);
}

void setLightBrightness(fold::Scene3D* scene, float percent) {
  if (!scene) return;
  const int32_t count = std::clamp(scene->lightCount, 0, fold::kMaxSceneLights);
  // Starting again from the base colours keeps repeated calls from multiplying their factors or
  // losing precision.
  for (int32_t i = 0; i < count; ++i)
    scene->lights[static_cast<size_t>(i)].colour = scene->lightBaseColours[static_cast<size_t>(i)];
  const uint32_t current = brightestLightComponent(*scene) * 100u / 255u;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t& colour = scene->lights[static_cast<size_t>(i)].colour;
    uint32_t scaled = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      // With a base brightness of 94, a request for 47 percent turns a channel of 200 into 100.
      // The grey branch is also taken when the brightest byte is 1 or 2, since its percentage
      // truncates to 0.
      float value = current == 0
                        ? percent * 255.0f / 100.0f
                        : static_cast<float>(channel(colour, shift)) * percent / static_cast<float>(current);
      // Has to come before the conversion, as a negative or too large float has no defined
      // unsigned value and a value above 255 would spill into the next channel.
      value = std::clamp(value, 0.0f, 255.0f);
      scaled |= static_cast<uint32_t>(value) << shift;
    }
    colour = scaled;
  }
}

}  // namespace render
