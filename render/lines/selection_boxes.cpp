// The measured box and the design-selection box of the 3D view.
#include "render/lines/selection_boxes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "fold/model/fold.h"
#include "fold/scene/scene3d.h"
#include "render/camera/projection.h"
#include "render/camera/scene_scale.h"
#include "render/lines/draw_lines.h"

namespace render {
namespace {

using engine::Point3D;

// Corner k of the box: bit 0 picks the x value, bit 1 y, bit 2 z.
Point3D corner(const engine::Box3D& b, int k) {
  return {(k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z};
}

Point3D middle(const Point3D& a, const Point3D& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

bool isEmpty(const engine::Box3D& b) {
  return b.min.x > b.max.x || b.min.y > b.max.y || b.min.z > b.max.z;
}

void widen(engine::Box3D* box, const engine::Box3D& by) {
  box->min = {std::min(box->min.x, by.min.x), std::min(box->min.y, by.min.y), std::min(box->min.z, by.min.z)};
  box->max = {std::max(box->max.x, by.max.x), std::max(box->max.y, by.max.y), std::max(box->max.z, by.max.z)};
}

// Model length of kBoxCrossPixels at the box centre.
float crossSize(const engine::Camera& camera, const engine::Box3D& box, const engine::Frame3D* frame) {
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  float depth = camera.distance;
  if (camera.perspectiveOn) {
    float x = 0, y = 0;
    depth = projectToScreen(camera, frame, middle(box.min, box.max), &x, &y);
  }
  return std::tan(camera.fieldOfView / 2) * 2 * depth / static_cast<float>(height) * kBoxCrossPixels;
}

void drawCross(RenderState& state, const Point3D& p, const Point3D& u, const Point3D& v, float size,
               const engine::Frame3D* frame, std::uint32_t colour) {
  for (const Point3D& d : {u, v})
    (void)addModelLine(state, {p.x - d.x * size, p.y - d.y * size, p.z - d.z * size},
                       {p.x + d.x * size, p.y + d.y * size, p.z + d.z * size}, frame, colour);
}

}  // namespace

void drawMeasuredBox(RenderState& state, const engine::Camera& camera, const engine::Box3D& box,
                     const engine::Frame3D* frame, bool labels, std::uint32_t colour) {
  // Bottom ring, top ring, then the uprights.
  static constexpr std::array<std::array<int, 2>, 12> kEdges{
      {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7}, {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}}};
  for (const auto& e : kEdges) {
    const Point3D a = corner(box, e[0]), b = corner(box, e[1]);
    (void)addModelLine(state, a, b, frame, colour);
    const Point3D m = middle(a, b);
    addPointMarker(state, camera, m.x, m.y, m.z, frame, colour);
  }
  if (!labels) return;
  const float size = crossSize(camera, box, frame);
  const Point3D c = middle(box.min, box.max);
  const Point3D x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  drawCross(state, {box.min.x, c.y, c.z}, y, z, size, frame, colour);
  drawCross(state, {box.max.x, c.y, c.z}, y, z, size, frame, colour);
  drawCross(state, {c.x, box.min.y, c.z}, x, z, size, frame, colour);
  drawCross(state, {c.x, box.max.y, c.z}, x, z, size, frame, colour);
  drawCross(state, {c.x, c.y, box.min.z}, x, y, size, frame, colour);
  drawCross(state, {c.x, c.y, box.max.z}, x, y, size, frame, colour);
}

bool designSelectionBox(engine::EngineContext* workspace, engine::Box3D* out) {
  *out = engine::Box3D{};
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return false;
  for (const fold::FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup) {
    if (!e->design) continue;
    engine::Box3D box;
    (void)designExtentsInFrame(workspace, e->design, false, nullptr, &box);
    if (!isEmpty(box)) widen(out, box);
  }
  return !isEmpty(*out);
}

bool drawSelectionBoxes(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera,
                        bool groups) {
  engine::Box3D box;
  if (!groups || !designSelectionBox(workspace, &box)) return false;
  drawMeasuredBox(state, camera, box, nullptr, false, kSelectionBoxColour);
  return true;
}

}  // namespace render
