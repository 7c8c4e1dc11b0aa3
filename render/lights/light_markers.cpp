/*
 * Draws each light's handle as two flat bulbs in window pixels, a slightly larger one for the ring
 * and then one in the light's colour. The positions come from the same layout and projection that
 * picking uses, so a marker appears where a click finds it. Depth testing is off during the
 * drawing, so the order of the calls alone decides what covers what. Both matrix stacks are pushed
 * before and popped after the loop.
 */
#include "render/lights/light_markers.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_state.h"
#include "render/lights/light_handles.h"
#include "view3d/camera/camera_operations.h"
#include "view3d/camera/projection.h"

namespace render {

namespace {

constexpr float kFullTurn = 6.2831855f;
constexpr float kDegree = 0.01745329f;
constexpr float kMarkerPixels = 40.0f;
constexpr std::uint32_t kCurrentRing = 0xFF00FF;
constexpr std::uint32_t kOtherRing = 0x000000;
constexpr int kRings = 18;
constexpr int kRingPoints = 24;
// The poles follow the ring points: 18 rings of 24 points take the indices 0 to 431.
constexpr size_t kTopPole = 432;
constexpr size_t kBottomPole = 433;

float channel(std::uint32_t colour, int shift) {
  return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f;
}

// One bulb of the radius (pixels) at the window position, its vertical
// axis up the window.
void drawBulb(float x, float y, float radius, bool outline, std::uint32_t colour) {
  std::array<engine::Point3D, kLightBulbPoints> points;
  std::array<engine::Point3D, kLightBulbPoints> normals;
  makeLightBulbMesh(engine::Point3D{0.0f, 0.0f, 0.0f}, radius, outline, &points, &normals);
  // The mesh has z up while window y grows downwards, so z is subtracted; its depth is dropped and
  // the bulb is drawn flat.
  const auto vertex = [&](size_t i) { pal::addVertex(x + points[i].x, y - points[i].z, 0.0f); };
  // The step wraps round, so step 24 is step 0 again and the last strip closes the ring.
  const auto at = [](int ring, int step) {
    return static_cast<size_t>(ring * kRingPoints + (step + kRingPoints) % kRingPoints);
  };
  pal::setColor(channel(colour, 0), channel(colour, 8), channel(colour, 16));
  pal::beginTriangles();
  // Each step fills one strip from pole to pole: a cap triangle, 17 quads of two triangles each
  // between the rings, and the other cap, 36 triangles in all.
  for (int step = 0; step < kRingPoints; ++step) {
    vertex(kTopPole);
    vertex(at(0, step));
    vertex(at(0, step + 1));
    for (int ring = 0; ring + 1 < kRings; ++ring) {
      vertex(at(ring, step));
      vertex(at(ring + 1, step));
      vertex(at(ring + 1, step + 1));
      vertex(at(ring, step));
      vertex(at(ring + 1, step + 1));
      vertex(at(ring, step + 1));
    }
    vertex(at(kRings - 1, step));
    vertex(kBottomPole);
    vertex(at(kRings - 1, step + 1));
  }
  pal::endPrimitive();
}

}  // namespace

void drawLightMarkers(const fold::Scene3D& scene, const engine::Camera& camera) {
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  const LightHandleLayout layout = layoutLightHandles(camera);
  // Leaves before anything is pushed or switched, so the matrix stacks stay balanced.
  if (layout.radius <= 0.0f) return;
  pal::setMatrixMode(true);
  pal::pushMatrix();
  pal::loadIdentity();
  // Bottom and top are given as height and 0, so y grows downwards from the upper window edge as
  // in the handle positions.
  pal::setOrtho(0.0, width, height, 0.0, -1000.0, 1000.0);
  pal::setMatrixMode(false);
  pal::pushMatrix();
  pal::loadIdentity();
  pal::enableLighting(false);
  pal::enableDepthTest(false);
  pal::enableCullFace(false);
  pal::enableTexturing(false);
  for (int32_t i = 0; i < scene.lightCount && i < fold::kMaxSceneLights; ++i) {
    const fold::SceneLight& light = scene.lights[static_cast<size_t>(i)];
    float shown = kFullTurn - light.azimuth;
    if (shown > kFullTurn) shown -= kFullTurn;
    if (shown < 0.0f) shown += kFullTurn;
    float x = 0.0f, y = 0.0f, size = 0.0f;
    lightHandlePoint(camera, layout, shown / kDegree, light.elevation / kDegree, &x, &y, &size);
    // A handle at depth 0 has the factor 0.5 and gets a radius of 20 pixels.
    const float radius = size * kMarkerPixels;
    if (radius <= 0.0f) continue;
    const bool current = i == scene.currentLight;
    // The ring is the rim that the second bulb leaves uncovered, 2 pixels for the current light
    // and a hairline for the others, so it has to be drawn first.
    drawBulb(x, y, radius + (current ? 2.0f : 0.1f), true, current ? kCurrentRing : kOtherRing);
    drawBulb(x, y, radius, false, light.colour);
  }
  pal::enableCullFace(true);
  pal::enableDepthTest(true);
  pal::enableLighting(true);
  // The model-view stack is still selected here, so it is popped first; the projection follows,
  // and model-view mode is left selected.
  pal::popMatrix();
  pal::setMatrixMode(true);
  pal::popMatrix();
  pal::setMatrixMode(false);
}

}  // namespace render
