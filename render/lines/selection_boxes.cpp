// The measured box and the design-selection box of the 3D view.
#include "render/lines/selection_boxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lines.h"
#include "fold/model/scene_lists.h"
#include "render/state/draw_lines.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/scene_scale.h"
#include "view3d/picking/snapping.h"

namespace render {
namespace {

using engine::Point3D;

// Corner k of the box: bit 0 picks the x value, bit 1 y, bit 2 z.
Point3D corner(const engine::Box3D& b, int k) {
  // Corner 5 (binary 101), for example, has the greatest x, the least y and the greatest z.
  return {(k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z};
}

Point3D middle(const Point3D& a, const Point3D& b) {
  return engine::midPoint(a, b);
}

bool isEmpty(const engine::Box3D& b) {
  // One axis with its minimum above its maximum makes the box empty. A flat box or a single point,
  // where they are equal, still counts as a box.
  return b.min.x > b.max.x || b.min.y > b.max.y || b.min.z > b.max.z;
}


// Model length of kBoxCrossPixels at the box centre.
float crossSize(const engine::Camera& camera, const engine::Box3D& box, const engine::Frame3D* frame) {
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  float depth = camera.distance;
  // In perspective the size of a pixel depends on the depth, so the depth of the box centre is
  // used; otherwise the camera distance serves for a box at any depth.
  if (camera.perspectiveOn) {
    float x = 0, y = 0;
    depth = projectToScreen(camera, frame, middle(box.min, box.max), &x, &y);
  }
  // tan(fieldOfView / 2) x 2 x depth is the visible height at that depth. With a right-angled
  // field, a depth of 100 and 400 pixels, it is 200 / 400 = 0.5 units a pixel, times the cross's
  // pixels.
  return std::tan(camera.fieldOfView / 2) * 2 * depth / static_cast<float>(height) * kBoxCrossPixels;
}

void drawCross(RenderState& state, const Point3D& p, const Point3D& u, const Point3D& v, float size,
               const engine::Frame3D* frame, std::uint32_t colour) {
  // Each stroke reaches size to both sides of p, so it is twice the size long when u and v are
  // unit vectors.
  for (const Point3D& d : {u, v})
    (void)addModelLine(state, {p.x - d.x * size, p.y - d.y * size, p.z - d.z * size},
                       {p.x + d.x * size, p.y + d.y * size, p.z + d.z * size}, frame, colour);
}

// A design whose box is shown: its display flag set.
bool isShown(const fold::SceneDesign& design) {
  return design.displayFlag != 0;
}

// The scene's marked segments: a thin line along each one longer than
// 0.005, and dots at its start, middle and end.
void drawMarkedSegments(RenderState& state, const engine::Camera& camera, const fold::Scene3D& scene,
                        std::uint32_t colour) {
  for (const fold::SceneSegment* s = scene.segments; s; s = s->next) {
    const Point3D d = s->end - s->start;
    const float length = engine::length(d);
    // The division by the length below needs this test. A shorter segment gets no line but still
    // gets its three dots, which then almost coincide.
    if (length > kShortestLine) {
      const Point3D side = lineSideVector({d.x / length, d.y / length, d.z / length});
      const float start[3] = {s->start.x, s->start.y, s->start.z};
      const float end[3] = {s->end.x, s->end.y, s->end.z};
      const float across[3] = {side.x, side.y, side.z};
      addDrawLine1(state, start, end, across, 0.0f, 0.0f, colour, kThinLine);
    }
    const Point3D m = middle(s->start, s->end);
    for (const Point3D& p : {s->start, m, s->end})
      addPointMarker(state, camera, p.x, p.y, p.z, nullptr, colour);
  }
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
  // One size, measured at the box centre, serves all six crosses, so in perspective those on
  // nearer faces look larger.
  const float size = crossSize(camera, box, frame);
  const Point3D c = middle(box.min, box.max);
  const Point3D x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  // Each cross lies in its face, so its strokes follow the two axes other than the one the face is
  // fixed on.
  drawCross(state, {box.min.x, c.y, c.z}, y, z, size, frame, colour);
  drawCross(state, {box.max.x, c.y, c.z}, y, z, size, frame, colour);
  drawCross(state, {c.x, box.min.y, c.z}, x, z, size, frame, colour);
  drawCross(state, {c.x, box.max.y, c.z}, x, z, size, frame, colour);
  drawCross(state, {c.x, c.y, box.min.z}, x, y, size, frame, colour);
  drawCross(state, {c.x, c.y, box.max.z}, x, y, size, frame, colour);
}

bool drawSelectionBoxes(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera,
                        bool groups) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return false;
  bool drawn = false;
  const std::int16_t mode = scene->selectionMode;
  // These odd modes leave out designs by their edgeDisplayValue; the even modes 0, 2 and 4 are the
  // ones that get the selection box further down.
  const bool moving = mode == 1 || mode == 3 || mode == 5;

  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!isShown(*design) || design->displaySwitches[1] != 0) continue;
    if (moving && design->edgeDisplayValue != 0) continue;
    engine::Frame3D frame;
    engine::Box3D box;
    // The returned frame pointer is the one handed on for drawing, so the box is drawn in the
    // frame that its extents are expressed in.
    const engine::Frame3D* in = designExtentsInFrame(workspace, design, false, &frame, &box);
    if (isEmpty(box)) continue;
    drawMeasuredBox(state, camera, box, in, false, kDesignBoxColour);
    drawn = true;
  }

  if (groups)
    for (const fold::DesignGroup* group = scene->designGroups; group; group = group->next) {
      if (!group->mark) continue;
      std::vector<fold::SceneDesign*> run;
      // Both numbers are included and those without a design are passed over: 3 to 5 with no
      // design 4 gives a run of two.
      for (int n = group->firstDesign; n <= group->lastDesign; ++n)
        if (fold::SceneDesign* d = fold::getNthDesign(scene->designs, n)) run.push_back(d);
      // The empty test has to come first, since front() needs an element. Only mode 3 is checked
      // here, and only the run's first design decides.
      if (run.empty() || (mode == 3 && run.front()->edgeDisplayValue != 0)) continue;
      engine::Frame3D frame;
      const engine::Frame3D* in = nullptr;
      if (scene->groupFrameOption) {
        // The group's box is aligned with its largest design; without the option the frame stays
        // null and the box follows the scene's axes.
        designReferenceFrame(largestDesign(workspace, run), &frame);
        in = &frame;
      }
      engine::Box3D box;
      // The extents are asked for by the first and last design of the run, so the designs found in
      // between are not passed on.
      fold::getDesignExtents(workspace, run.front(), run.back(), false, in, &box);
      if (isEmpty(box)) continue;
      drawMeasuredBox(state, camera, box, in, false, kDesignBoxColour);
      drawn = true;
    }

  // This box does not depend on groups or on the mode, and it is drawn in scene coordinates.
  if (scene->boundingBoxOn && !isEmpty(scene->sceneBox)) {
    drawMeasuredBox(state, camera, scene->sceneBox, nullptr, false, kExtraBoxColour);
    drawn = true;
  }

  if (groups && (mode == 0 || mode == 2 || mode == 4)) {
    engine::Frame3D frame;
    engine::Box3D box;
    // The frame is filled in either way but used only with the group frame option, the same choice
    // as for the groups above.
    if (designSelectionBox(workspace, &box, &frame)) {
      drawMeasuredBox(state, camera, box, scene->groupFrameOption ? &frame : nullptr, false,
                      kSelectionBoxColour);
      drawn = true;
    }
  }

  // The answer turns true for marked segments even when all are too short for a line, because
  // their dots are still drawn.
  if (groups && scene->segments) {
    drawMarkedSegments(state, camera, *scene, kDesignBoxColour);
    drawn = true;
  }
  return drawn;
}

}  // namespace render
