/*
 * Draws the axis handles of the manipulator and builds, caches and draws the ruler beside them.
 * drawManipulator queues a screen line for an axis with a visible handle, draws a disc at once for
 * an end-on axis of the turn kind, and hands over to drawRuler last. The ruler's geometry is built
 * once in its own flat plane, from rulerMeasures and rulerTicks, and kept on the scene; rulerFrame
 * then places it anew for the camera at each draw. The immediate drawing changes OpenGL state and
 * sets depth testing back on when it ends.
 */
#include "render/lines/manipulator.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/scene_buffers.h"
#include "render/buffers/vertex_buffers.h"
#include "render/lights/materials.h"
#include "render/lines/dimensions_3d.h"
#include "render/state/draw_lines.h"
#include "render/state/gl_frames.h"
#include "render/state/render_state.h"
#include "view3d/camera/projection.h"
#include "view3d/tools/tool_picks.h"

namespace render {

namespace {

using engine::Point3D;

// A share of the camera's distance, so the handles keep about the same size on screen while
// zooming.
constexpr float kHandleReach = 0.6f;
constexpr float kSelectedWidth = 2.8f;
constexpr float kFullHandleWidth = 3.0f;
constexpr float kHandleWidth = 2.0f;
constexpr float kWideViewport = 2400.0f;
constexpr int kDiscPoints = 16;
constexpr float kDiscPixels = 12.0f;
constexpr float kShadedShare = 0.3f;
constexpr float kRulerDepth = 14.0f;
constexpr float kRulerOpacity = 0.5f;
constexpr float kLongTickWidth = 0.6f, kLongTickDepth = 7.0f;
constexpr float kTickWidth = 0.4f, kTickDepth = 4.5f;
// How far along the direction a second point is projected to tell which way it runs on the screen.
constexpr float kRightwardProbe = 10.0f;
constexpr float kSameLength = engine::kPointTolerance;


// Serves only to compare two points from left to right; x starts at zero, so it has a value even
// if the projection writes none.
float screenX(const engine::Camera& camera, const Point3D& p) {
  float x = 0.0f, y = 0.0f;
  (void)projectToScreen(camera, nullptr, p, &x, &y);
  return x;
}

// The disc the turn manipulator shows for an axis seen end-on.
void drawAxisDisc(const engine::Camera& camera, const Point3D& origin, int axis, std::uint32_t colour) {
  const Point3D eye = cameraEye(camera);
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  const Point3D toEye = (eye - origin);
  // Turns the disc's pixel radius into model units at the origin's distance: with a 90 degree
  // field of view, a distance of 100 and a viewport 800 high, 12 * 1 * 2 * 100 / 800 = 3 units.
  const float radius = kDiscPixels * std::tan(camera.fieldOfView / 2.0f) * 2.0f *
                       std::sqrt(engine::dot(toEye, toEye)) / static_cast<float>(height);
  Point3D normal = axisUnitVector(axis);
  // The normal faces the eye from either side of the axis, so the disc is lit the same from both.
  if (engine::dot(normal, toEye) < 0.0f) normal = (normal * -1.0f);
  // The two other axes in cyclic order: 2 and 3 for axis 1, 3 and 1 for axis 2, 1 and 2 for axis
  // 3.
  const Point3D u = axisUnitVector(axis % 3 + 1), v = axisUnitVector((axis + 1) % 3 + 1);
  Point3D ring[kDiscPoints];
  for (int j = 1; j <= kDiscPoints; ++j) {
    const float a = static_cast<float>(j) * 2.0f * static_cast<float>(M_PI) / kDiscPoints;
    ring[j - 1] = (origin + ((u * radius * std::cos(a)) + (v * radius * std::sin(a))));
  }
  std::vector<float> positions, normals;
  // A fan from the first ring point: 16 points give 14 triangles.
  for (int j = 1; j + 1 < kDiscPoints; ++j)
    for (const Point3D* p : {&ring[0], &ring[j], &ring[j + 1]}) {
      positions.insert(positions.end(), {p->x, p->y, p->z});
      normals.insert(normals.end(), {normal.x, normal.y, normal.z});
    }
  fold::MaterialColours material;
  fold::setMaterialBaseColour(colour, &material);
  material.shadedColour = engine::scaleColorref(colour, kShadedShare);
  pal::enableDepthTest(false);
  applyMaterial(material, 1.0f);
  drawTrianglesOver(positions.data(), normals.data(), static_cast<std::uint32_t>(positions.size() / 3));
  // The batch is shared and draws with the material and depth state current at the flush, so it
  // must be emptied before the depth test comes back on.
  flushTriangleBatch();
  pal::enableDepthTest(true);
}

// Appends four vertices and two triangles. The corners may come in any order: the swaps sort them
// first, which keeps the winding counter-clockwise for the negative depths the ruler passes.
void addRectangle(float x0, float y0, float x1, float y1, std::vector<RenderVertex>* vertices,
                  std::vector<std::uint16_t>* indices) {
  // Indices are 16 bits wide, so one buffer holds at most 65,536 vertices; the 2,048 ticks
  // makeRuler allows need 8,192.
  const auto first = static_cast<std::uint16_t>(vertices->size());
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Ruler plane points (x, y, 0) in OpenGL axes (x, 0, -y), counter-clockwise
  // seen from above, facing up.
  for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
    vertices->push_back({x, 0.0f, -y, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
  for (int k : {0, 1, 2, 0, 2, 3}) indices->push_back(static_cast<std::uint16_t>(first + k));
}

// The ruler's two pairs for its measures; false when either cannot be made.
bool makeRuler(const RulerMeasures& m, RulerBuffers* ruler) {
  // Pair 0 becomes the body and pair 1 the ticks, apart because each is drawn in its own colour.
  // On failure a pair already made stays in the ruler for the caller to release.
  std::vector<RenderVertex> vertices;
  std::vector<std::uint16_t> indices;
  addRectangle(0.0f, 0.0f, m.length, -kRulerDepth, &vertices, &indices);
  bool outOfMemory = false;
  setVertexBuffer2(&ruler->pairs[0], vertices.data(), indices.data(), false,
                   static_cast<std::uint32_t>(vertices.size()), static_cast<std::uint32_t>(indices.size()),
                   &outOfMemory);
  if (outOfMemory || ruler->pairs[0].vertexData == 0) return false;
  std::vector<RulerTick> ticks(2048);
  std::int32_t count = 0;
  rulerTicks(m, ticks.data(), &count, static_cast<std::int32_t>(ticks.size()));
  vertices.clear();
  indices.clear();
  for (std::int32_t i = 0; i < count; ++i)
    addRectangle(ticks[static_cast<size_t>(i)].from, 0.0f, ticks[static_cast<size_t>(i)].to,
                 -ticks[static_cast<size_t>(i)].depth, &vertices, &indices);
  setVertexBuffer2(&ruler->pairs[1], vertices.data(), indices.data(), false,
                   static_cast<std::uint32_t>(vertices.size()), static_cast<std::uint32_t>(indices.size()),
                   &outOfMemory);
  return !outOfMemory && ruler->pairs[1].vertexData != 0;
}

// Frees the OpenGL buffers before the object that holds them, and clears the pointer so that the
// next drawRuler builds a new ruler. Does nothing without a ruler, so it also serves when the
// allocation itself failed.
void releaseRuler(RenderState& state, fold::Scene3D* scene) {
  if (!scene->rulerBuffers) return;
  for (VertexBufferPair& pair : scene->rulerBuffers->pairs) freeVertexBufferPair(state, &pair);
  delete scene->rulerBuffers;
  scene->rulerBuffers = nullptr;
}

// Expects blending to be on already, as the opacity shows only then.
void drawPair(const VertexBufferPair& pair, std::uint32_t colour) {
  fold::MaterialColours material;
  fold::setMaterialBaseColour(colour, &material);
  applyMaterial(material, kRulerOpacity);
  drawVertexBuffer(pair, false);
}

}  // namespace

RulerMeasures rulerMeasures(float unitFactor) {
  // Twelve inches of 25.4, each in sixteenths of 1.5875.
  if (unitFactor > 10.0f) return {304.8f, 1.5875f, 25.4f, 1};
  return {300.0f, 1.0f, 10.0f, 0};
}

// Writes at most capacity ticks and drops the rest silently. Each tick is centred on its position,
// so the first reaches from -0.3 to 0.3.
void rulerTicks(const RulerMeasures& m, RulerTick* out, std::int32_t* count, std::int32_t capacity) {
  *count = 0;
  const auto add = [&](float at, bool isLong) {
    if (*count >= capacity) return;
    const float half = (isLong ? kLongTickWidth : kTickWidth) / 2.0f;
    out[(*count)++] = {at - half, at + half, isLong ? kLongTickDepth : kTickDepth};
  };
  // Rounded, since a float quotient just below a whole number would lose a step if cut off. Metric
  // gives 30 * 10 + 1 = 301 ticks, inches 12 * 16 + 1 = 193.
  const auto majors = static_cast<std::int32_t>(std::lround(m.length / m.major));
  const auto steps = static_cast<std::int32_t>(std::lround(m.major / m.tick));
  add(0.0f, true);
  // Positions come from the two counters rather than a running sum, so rounding errors don't build
  // up along the ruler.
  for (std::int32_t k = 0; k < majors; ++k)
    for (std::int32_t l = 1; l <= steps; ++l)
      add(static_cast<float>(l) * m.tick + static_cast<float>(k) * m.major, l == steps);
}

// Expects a direction of about unit length, which becomes the frame's x axis without being
// normalised.
engine::Frame3D rulerFrame(const engine::Camera& camera, const Point3D& origin, const Point3D& direction,
                           float length) {
  Point3D d = direction;
  Point3D start = origin;
  if (screenX(camera, start) > screenX(camera, (start + (d * kRightwardProbe)))) d = (d * -1.0f);
  Point3D sight = (start - cameraEye(camera));
  (void)engine::normalize3D(&sight);
  // A direction running toward the eye moves the start back by the length, so the ruler ends at
  // the origin and extends away from the viewer: with the origin at x = 0 and d = (1, 0, 0) it
  // covers -300 to 0. The direction itself stays, so the ruler still runs rightward.
  if (engine::dot(d, sight) < 0.0f) start = (start - (d * length));
  Point3D across = engine::cross(d, Point3D{0.0f, 0.0f, 1.0f});
  // An upright direction is parallel to the vertical, so the cross product vanishes and leaves no
  // across direction to normalise.
  if (engine::normalize3D(&across) <= 0.0f) across = {1.0f, 0.0f, 0.0f};  // an upright ruler
  Point3D normal = engine::cross(d, across);
  (void)engine::normalize3D(&normal);
  // For d = (1, 0, 0) across is (0, -1, 0) and the normal (0, 0, -1); turning both gives (0, 1, 0)
  // and (0, 0, 1). Turning only the normal would mirror the frame.
  if (normal.z < 0.0f) {  // face up, keeping the frame right-handed
    normal = (normal * -1.0f);
    across = (across * -1.0f);
  }
  engine::Frame3D frame;
  frame.rotation = {{{d.x, d.y, d.z}, {across.x, across.y, across.z}, {normal.x, normal.y, normal.z}}};
  frame.translation = start;
  return frame;
}

void drawRuler(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return;
  const RulerMeasures m = rulerMeasures(workspace->unitFactor);
  // The length alone tells the two unit systems apart, 300 against 304.8, so a change of units
  // shows here and forces a rebuild.
  if (scene->rulerBuffers && std::fabs(scene->rulerBuffers->length - m.length) > kSameLength)
    releaseRuler(state, scene);
  if (!scene->rulerBuffers) {
    scene->rulerBuffers = new (std::nothrow) RulerBuffers();
    // A half-built ruler is released at once, so a later draw tries again from the start.
    if (!scene->rulerBuffers || !makeRuler(m, scene->rulerBuffers)) {
      scene->renderOutOfMemory = 1;
      releaseRuler(state, scene);
      return;
    }
    scene->rulerBuffers->inch = m.inch;
    scene->rulerBuffers->length = m.length;
  }
  Point3D direction = scene->freeDirection;
  const float n = std::sqrt(engine::dot(direction, direction));
  // A usable free direction takes precedence over the selected axis. The negated test also sends a
  // NaN length to the axis.
  if (!(n >= 0.9f && n <= 1.1f)) direction = axisUnitVector(scene->selectedAxis);  // the selected axis itself
  pal::enableDepthTest(false);
  pal::enableLighting(true);
  pal::enableTexturing(false);
  pal::setAlphaBlendFunc();
  pal::enableBlend(true);
  pal::setMatrixMode(false);
  loadFrameMatrix(rulerFrame(camera, scene->manipulatorOrigin, direction, m.length));
  pal::enableVertexArrays(false);
  // Body first: with the depth test off, what is drawn later covers what is there, so the ticks
  // must follow.
  drawPair(scene->rulerBuffers->pairs[0], kRulerBodyColour);
  drawPair(scene->rulerBuffers->pairs[1], 0x000000);
  pal::enableVertexArray(false);
  pal::enableNormalArray(false);
  pal::enableBlend(false);
  // Clears the ruler's frame, since later drawing such as the triangle batch counts on an identity
  // model-view.
  pal::loadIdentity();
  pal::enableDepthTest(true);
}

void drawManipulator(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera,
                     std::int16_t kind) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return;
  const Point3D& origin = scene->manipulatorOrigin;
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  // A 1920 by 1080 viewport adds up to 3000, giving a factor of 1.25 and a plain handle 2.5 pixels
  // wide.
  const float factor = static_cast<float>(width + height) <= kWideViewport
                           ? 1.0f
                           : static_cast<float>(width + height) / kWideViewport;
  const float reach = kHandleReach * camera.distance;
  for (int axis = 1; axis <= 3; ++axis) {
    const std::int32_t shown = axisScreenSegment(camera, origin, axis, nullptr, nullptr);
    const bool selected = scene->selectedAxis == axis;
    const std::uint32_t colour = selected ? kSelectedAxisColour : kAxisColours[axis - 1];
    const float w = selected ? kSelectedWidth : shown == kAxisHandleArrow ? kFullHandleWidth : kHandleWidth;
    if (kind == kTurnManipulator && shown == kAxisHandleNone) {
      drawAxisDisc(camera, origin, axis, colour);
    } else if (shown > kAxisHandleNone) {
      const Point3D d = (axisUnitVector(axis) * reach);
      (void)addScreenLine(state, camera, (origin - d), (origin + d), w * factor, colour, kBoxInFront);
    }
  }
  const Point3D& free = scene->freeDirection;
  const float n = std::sqrt(engine::dot(free, free));
  // The length check keeps an unset, zero direction from being queued as a line without extent.
  if (scene->selectedAxis == kFreeDirectionAxis && n >= 0.9f && n <= 1.1f)
    (void)addScreenLine(state, camera, (origin - (free * reach)), (origin + (free * reach)),
                        kSelectedWidth, kSelectedAxisColour, kBoxInFront);
  if (kind == kMoveManipulator && scene->selectedAxis != 0 && scene->showRuler) drawRuler(state, workspace, camera);
}

}  // namespace render
