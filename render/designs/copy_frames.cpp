/*
 * Works out where the copies of a dragged design stand, moves points off the board's surface, and
 * closes a drag frame. copyFrame picks the placement from the scene's copy mode, handing arrays to
 * arrayFrame, which asks arrayCell for the cell, and the modes without a branch of their own to
 * mirrorFrame. The point methods share towardViewer for the viewing direction, and anchorPoints
 * builds on visibleSurfacePoint. Nothing here keeps state between calls.
 */
#include "render/designs/copy_frames.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "pal/gl/gl_state.h"
#include "render/lines/queued_lines.h"
#include "view3d/camera/projection.h"

namespace render {

namespace {

using engine::Point2D;
using engine::Point3D;

constexpr std::int16_t kLastStepMode = 2;
constexpr std::int16_t kArrayMode = 6;
constexpr std::int16_t kSnapMode = 7;
constexpr float kThicknessFactor = 1.2f;
constexpr float kThinOffset = 0.0001f;
constexpr std::int16_t kPlainAnchor = 99;

// The result is not normalised. Without perspective it is the same vector for every point.
Point3D towardViewer(const engine::Camera& camera, const Point3D& p) {
  const Point3D eye = cameraEye(camera);
  const Point3D from = camera.perspectiveOn ? p : cameraTarget(camera);
  return eye - from;
}

// Column, row and offset of array item m (counted within its layer).
void arrayCell(const fold::SceneArrayState& array, std::int32_t m, std::int32_t* column, std::int32_t* row,
               Point3D* offset) {
  *offset = Point3D{};
  // A lone group lends only its offset; the grid comes from the array itself. Counts of 0 or less
  // become 1 to keep the divisions defined, and rows wrap: with 3 columns and 2 rows, m = 7 lands
  // in column 1, row 0.
  if (array.groups.size() <= 1) {
    const std::int32_t columns = array.columns > 0 ? array.columns : 1;
    const std::int32_t rows = array.rows > 0 ? array.rows : 1;
    *column = m % columns;
    *row = (m / columns) % rows;
    if (!array.groups.empty()) *offset = array.groups[0].offset;
    return;
  }
  std::int32_t start = 0;
  for (const fold::SceneArrayGroup& group : array.groups) {
    // The last group takes whatever is left, even beyond its item count. With groups of 4 and 6
    // items, m = 5 is item 1 of the second.
    if (m < start + group.itemCount || &group == &array.groups.back()) {
      const std::int32_t k = m - start;
      const std::int32_t columns = group.columns > 0 ? group.columns : 1;
      const std::int32_t rows = group.rows > 0 ? group.rows : 1;
      *column = k % columns;
      *row = (k / columns) % rows;
      *offset = group.offset;
      return;
    }
    start += group.itemCount;
  }
}

void arrayFrame(const fold::SceneArrayState& array, std::int32_t n, engine::Frame3D* frame) {
  // With keepFirst the copies count from 1: n = 1 is moved by anchor less firstReference, and n =
  // 2 takes cell 1 of the grid.
  const std::int32_t m = array.keepFirst ? n - 1 : n;
  if (array.keepFirst && m == 0) {
    frame->translation = array.anchor - array.firstReference;
    return;
  }
  const std::int32_t perLayer = array.itemsPerLayer > 0 ? array.itemsPerLayer : 1;
  // With 6 items a layer, m = 14 is item 2 of layer 2.
  const std::int32_t layer = m / perLayer;
  std::int32_t column = 0;
  std::int32_t row = 0;
  Point3D offset;
  arrayCell(array, m % perLayer, &column, &row, &offset);
  Point3D t = Point3D{} + (float(column) * array.columnPitch * array.columnScale) * array.firstAxis;
  t = t + (float(row) * array.rowPitch * array.rowScale) * array.secondAxis;
  t = t + offset;
  frame->translation = t + (float(layer) * array.layerHeight) * array.stackAxis;
}

// The reflection across the plane through the anchor moved by the step
// along the unit direction d, perpendicular to d.
void mirrorFrame(const fold::SceneCopyState& copies, engine::Frame3D* frame) {
  Point3D d = copies.dragDirection;
  engine::normalize3D(&d);
  const Point3D x{1, 0, 0};
  const Point3D z{0, 0, 1};
  // The axis less aligned with d is crossed with it, since a nearly parallel one would give no
  // usable normal.
  const Point3D& across = std::fabs(engine::dotProduct3D(d, x)) < std::fabs(engine::dotProduct3D(d, z)) ? x : z;
  Point3D e;
  engine::unitNormal3D(d, across, &e);
  Point3D f;
  engine::crossProduct3D(d, e, &f);
  // Into the basis (d, e, f), its first axis negated, and back.
  const Point3D basis[3] = {d, e, f};
  const float sign[3] = {-1.0f, 1.0f, 1.0f};
  const auto component = [](const Point3D& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The sum equals the identity less twice d times its own transpose; for d = (1, 0, 0) it is
      // the diagonal -1, 1, 1. It reverses handedness, so triangle winding flips under it.
      float v = 0.0f;
      for (int k = 0; k < 3; ++k) v += sign[k] * component(basis[k], i) * component(basis[k], j);
      frame->rotation[size_t(i)][size_t(j)] = v;
    }
  const Point3D plane = copies.dragAnchor + copies.step * d;
  const Point3D a = copies.dragAnchor;
  const float along = engine::dotProduct3D(a - plane, d);
  const Point3D reflected = a + (-2.0f * along) * d;
  Point3D turned;
  // The old translation is cleared so that only the matrix acts on the anchor. With the anchor at
  // x = 2, step 5 and d along x, the reflected anchor is 12, the turned one -2 and the translation
  // 14.
  engine::Frame3D rotationOnly = *frame;
  rotationOnly.translation = Point3D{};
  engine::transformPoint3D(a, rotationOnly, &turned);
  frame->translation = reflected - turned;
}

Point2D defaultFacePoint(const fold::Face& face) {
  if (face.outline) return engine::pathStart(*face.outline);
  const engine::BoundingBox box = face.outlineSection ? face.outlineSection->box : engine::BoundingBox{0, 0, 0, 0};
  return {(box.xmin + box.xmax) * 0.5f, (box.ymin + box.ymax) * 0.5f};
}

bool drawnWithBothSurfaces(const fold::Face& face) {
  return face.displayNode && face.displayNode->thickness > 0.0f;
}

}  // namespace

void copyFrame(const fold::Scene3D& scene, std::int32_t n, engine::Frame3D* frame) {
  if (!frame) return;
  const fold::SceneCopyState& copies = scene.copies;
  if (scene.copyMode <= kLastStepMode) {
    // The direction is used at its given length, which therefore scales the step; mirrorFrame
    // normalises its own copy.
    frame->translation = copies.dragAnchor + (float(n) * copies.step) * copies.dragDirection;
  } else if (scene.copyMode == kArrayMode) {
    arrayFrame(copies.array, n, frame);
  } else if (scene.copyMode == kSnapMode) {
    *frame = copies.hasMateToolFrame ? copies.mateToolFrame : copies.snapResult;
  } else {
    mirrorFrame(copies, frame);
  }
}

Point3D offsetTowardEye(const engine::Camera& camera, float fraction, const fold::SceneDesign* design,
                        const Point3D& point) {
  const Point3D v = towardViewer(camera, point);
  const float length = std::sqrt(engine::dotProduct3D(v, v));
  const float thickness = design ? design->caliper : 0.0f;
  // Dividing by the length makes the first part a fixed distance, while fraction scales with the
  // view distance. With caliper 0.5, length 100 and fraction 0.01 the point moves 0.6 + 1 = 1.6.
  const float d = (length > 0.0f ? kThicknessFactor * thickness / length : 0.0f) + fraction;
  return point + d * v;
}

float visibleSurfacePoint(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                          int side, const Point2D* point, Point3D* normal, Point3D* out) {
  if (!face) return 0.0f;
  const Point2D at = point ? *point : defaultFacePoint(*face);
  Point3D p;
  Point3D n;
  if (!fold::mapFacePointToWorld(design, face, at, &p, &n)) return 0.0f;
  float offset = design && drawnWithBothSurfaces(*face) ? design->caliper * 0.5f : kThinOffset;
  // The two sign changes can cancel: at half thickness 0.25, a normal facing away gives -0.25, and
  // a negative side turns that back to 0.25. The normal handed out keeps its mapped direction.
  if (engine::dotProduct3D(n, towardViewer(camera, p)) < 0.0f) offset = -offset;
  if (side < 0) offset = -offset;
  if (normal) *normal = n;
  if (out) *out = p + offset * n;
  return offset;
}

void anchorPoints(const engine::Camera& camera, const MateAnchor& anchor, Point3D* out, Point3D* out2,
                  const Point3D& viewDirection) {
  Point3D n;
  Point3D first;
  const float offset = visibleSurfacePoint(camera, anchor.design, anchor.face, 1, &anchor.point, &n, &first);
  Point3D second;
  Point3D n2;
  if (!fold::mapFacePointToWorld(anchor.design, anchor.face, anchor.second, &second, &n2)) return;
  if (anchor.kind == kPlainAnchor) {
    Point3D plain;
    // The first point is mapped anew because first already carries the offset.
    if (fold::mapFacePointToWorld(anchor.design, anchor.face, anchor.point, &plain, nullptr) && out) *out = plain;
    if (out2) *out2 = second;
    return;
  }
  if (out) *out = first;
  const float along = engine::dotProduct3D(n2, viewDirection) < 0.0f ? -offset : offset;
  if (out2) *out2 = second + along * n2;
}

void finish3DDragRender(RenderState& state, pal::HDC deviceContext, fold::Scene3D& scene,
                        const engine::EngineView* view) {
  // Queued lines must be drawn before the swap to appear in this frame. Each matrix stack is
  // popped once under its own mode, so the frame must have pushed both; a null device context
  // skips only the swap.
  flushDrawLines(state, scene, view);
  pal::finishGL();
  if (deviceContext) (void)pal::SwapBuffers(deviceContext);
  pal::setMatrixMode(false);
  pal::popMatrix();
  pal::setMatrixMode(true);
  pal::popMatrix();
  pal::setMatrixMode(false);
}

}  // namespace render
