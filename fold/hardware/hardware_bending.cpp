/*
 * Bends hardware by computing vertices from the unbent source model and writing them into a
 * separate bent model, so repeated bends do not add up. A request first looks for a bent model of
 * the same source and angles; failing that, the hardware fit is read, and the handle deformation
 * or the box-clip rotations fill a model that is either rewritten in place or newly copied.
 * Designs only refer to bent models, which the scene's list holds, so several designs may show
 * one. Angles pass by pointer through the bending steps, which may limit them, and the resulting
 * values are stored on both design and model.
 */
#include "fold/hardware/hardware_bending.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/hardware/handle_lines.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/display_services.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

// In degrees and applied to each angle separately: 89.995 matches 90, while 89.98 does not.
constexpr float kSameAngle = 0.01f;
constexpr float kHalfTurnDegrees = 180.0f;
// The test against this is strict, so a door at exactly 135 leaves the flap angles as they were
// passed in.
constexpr float kDoorTakesFlaps = 135.0f;

// The range test relies on the three bendable kinds having consecutive values, with the
// single-bend handle between the two bounds.
bool isBendKind(int32_t kind) {
  return kind >= kBendHandleHardwareKind && kind <= kBoxClipHardwareKind;
}

const SolidModel* sourceModelOf(const SceneDesign* design) {
  return design ? design->solidModel : nullptr;
}

// The rotation by `angle` (fold convention: pi leaves points in place)
// about the axis from a towards b through a.
Frame3D rotationAboutHinge(const Point3D& a, const Point3D& b, float angle) {
  Point3D axis = b - a;
  engine::normalize3D(&axis);
  Frame3D r;
  engine::makeAxisRotation(axis, angle, &r);
  Point3D turned;
  engine::transformVector3D(a, r, &turned);
  // A rotation alone turns about the origin. Adding a minus its turned image maps a back onto
  // itself, and with it the whole hinge line, since b - a lies along the axis.
  r.translation = a - turned;
  return r;
}

// Every vertex of the source turned by the frame into the bent mesh, each
// normal by its rotation alone. False when the two meshes differ in size.
bool turnMesh(const Mesh& source, Mesh* bent, const Frame3D& frame) {
  // The bent mesh must already have its arrays allocated at the source's size, because vertices
  // are matched purely by index.
  if (!source.vertices || !bent->vertices || source.vertexCount != bent->vertexCount) return false;
  for (int32_t i = 0; i < source.vertexCount; ++i) {
    const float* v = source.vertices + 3 * i;
    Point3D p;
    engine::transformPoint3D({v[0], v[1], v[2]}, frame, &p);
    bent->vertices[3 * i] = p.x;
    bent->vertices[3 * i + 1] = p.y;
    bent->vertices[3 * i + 2] = p.z;
    if (source.normals && bent->normals) {
      const float* n = source.normals + 3 * i;
      Point3D q;
      engine::transformVector3D({n[0], n[1], n[2]}, frame, &q);
      bent->normals[3 * i] = q.x;
      bent->normals[3 * i + 1] = q.y;
      bent->normals[3 * i + 2] = q.z;
    }
  }
  return true;
}

void refreshBounds(engine::EngineContext* workspace, SolidModel* model) {
  if (auto bounds = displayServicesOf(workspace).calcModelBounds) bounds(model);
}

void releaseDisplayList(engine::EngineContext* workspace, SceneDesign* design) {
  if (auto release = displayServicesOf(workspace).freeModelDisplayList) release(workspace, design);
}

int designsShowing(const Scene3D& scene, const SolidModel* model) {
  int count = 0;
  for (const SceneDesign* d = scene.designs; d; d = d->nextDesign)
    if (d->overrideModel == model) ++count;
  return count;
}

// Without a model the centre stays at zero, so the result is the position of the design's frame.
Point3D modelCentreInScene(const SceneDesign* design) {
  const SolidModel* model = getDesignModel(design);
  Point3D c{};
  if (model) c = {model->centre[0], model->centre[1], model->centre[2]};
  Point3D out;
  engine::transformPoint3D(c, design->frame, &out);
  return out;
}

// A frame at `origin` whose z axis is the normal n (in the x-y plane):
// x axis (0, 0, 1), y axis n x (0, 0, 1).
Frame3D normalFrame(const Point3D& origin, Point2D n) {
  // The rotation's rows are the images of the x, y and z axes. The normal goes in unscaled, so it
  // must have unit length for the frame to be rigid.
  Frame3D f;
  f.rotation = {{{0.0f, 0.0f, 1.0f}, {n.y, -n.x, 0.0f}, {n.x, n.y, 0.0f}}};
  f.translation = origin;
  return f;
}

}  // namespace

// The angle is clamped before the meshes are compared, so the caller's value can change even when
// false is returned. An angle of 200 becomes 180, which leaves the flap as it stands in the
// source.
bool bendClipFlap(const Mesh* source, Mesh* bent, const BoxClipLines& lines, bool top, float* angle) {
  if (!source || !bent) return false;
  *angle = std::clamp(*angle, 90.0f, kHalfTurnDegrees);
  const engine::SegmentGeom& hinge = top ? lines.top : lines.bottom;
  const float depth = top ? lines.topBend.start.x : lines.bottomBend.start.x;
  // A hinge point (x, depth, y) in the model's axes: (depth, -x, y).
  const Point3D a{depth, -hinge.start.x, hinge.start.y};
  const Point3D b{depth, -hinge.end.x, hinge.end.y};
  return turnMesh(*source, bent, rotationAboutHinge(a, b, *angle * kDegreesToRadians));
}

// The panels cross over: the second mesh turns about the first door line, and the first mesh about
// a line midway between the two door lines. Both use the same clamped angle.
bool bendDoor(const Mesh* source1, const Mesh* source2, Mesh* bent1, Mesh* bent2, const BoxClipLines& lines,
              float* angle) {
  if (!source1 || !source2 || !bent1 || !bent2) return false;
  *angle = std::clamp(*angle, 0.0f, kHalfTurnDegrees);
  const float depth = lines.doorTop.start.x;
  // A door point (x, depth, y) in the model's axes: (-depth, x, y).
  auto map = [&](float x, float y) { return Point3D{-depth, x, y}; };
  const float radians = *angle * kDegreesToRadians;
  const Frame3D first = rotationAboutHinge(map(lines.door1.start.x, lines.door1.start.y),
                                           map(lines.door1.end.x, lines.door1.end.y), radians);
  if (!turnMesh(*source2, bent2, first)) return false;
  // The second hinge takes its x from the mean of the two start points and its y range from the
  // second door line. Starts at x = -2 and x = 4 give a hinge at x = 1, parallel to the y axis.
  const float x = (lines.door1.start.x + lines.door2.start.x) / 2.0f;
  const Frame3D second = rotationAboutHinge(map(x, lines.door2.start.y), map(x, lines.door2.end.y), radians);
  return turnMesh(*source1, bent1, second);
}

bool bendBoxClip(engine::EngineContext* workspace, SceneDesign* design, float* doorAngle, float* topAngle,
                 float* bottomAngle, const BoxClipLines& lines, SolidModel* bent) {
  const SolidModel* source = sourceModelOf(design);
  if (!design || !bent || !source || !bent->meshes) return false;
  const bool hasTop = !lines.singleFlap || lines.flapIsTop;
  const bool hasBottom = !lines.singleFlap || !lines.flapIsTop;
  // Mesh slots count from 1, the body, so 0 can mean an absent flap. With both flaps, the top is
  // 2, the bottom 3 and the door 4 and 5; with a single flap, that flap is 2 and the door 3 and 4.
  int next = 2;
  const int topSlot = hasTop ? next++ : 0;
  const int bottomSlot = hasBottom ? next++ : 0;
  const int doorSlot = next;
  if (lines.hasDoor && *doorAngle > kDoorTakesFlaps) {
    // The flaps start at 90 and move twice as fast as the door, so both reach 180 together: a door
    // at 150 gives 2 * 15 + 90 = 120. This must come before the flaps are bent, and it replaces
    // the flap angles passed in.
    const float follow = 2.0f * (*doorAngle - kDoorTakesFlaps) + 90.0f;
    if (hasTop) *topAngle = follow;
    if (hasBottom) *bottomAngle = follow;
  }
  bool flapBent = false;
  if (topSlot &&
      bendClipFlap(modelMeshAt(source, topSlot), modelMeshAt(bent, topSlot), lines, true, topAngle)) {
    bent->bendAngles[1] = *topAngle;
    flapBent = true;
  }
  if (bottomSlot && bendClipFlap(modelMeshAt(source, bottomSlot), modelMeshAt(bent, bottomSlot), lines, false,
                                 bottomAngle)) {
    bent->bendAngles[2] = *bottomAngle;
    flapBent = true;
  }
  bool doorBent = false;
  if (lines.hasDoor &&
      bendDoor(modelMeshAt(source, doorSlot), modelMeshAt(source, doorSlot + 1), modelMeshAt(bent, doorSlot),
               modelMeshAt(bent, doorSlot + 1), lines, doorAngle)) {
    bent->bendAngles[0] = *doorAngle;
    doorBent = true;
  }
  // One bent part is enough for success; parts that could not be bent keep the vertices the bent
  // model already had.
  if (!doorBent && !flapBent) return false;
  refreshBounds(workspace, bent);
  releaseDisplayList(workspace, design);
  return true;
}

// Each vertex is expressed as a distance along the unbent handle path plus an offset along its
// normal, then moved to the same distance and offset on the bent path. A rigid transform is built
// per vertex so that its normal can turn with it.
bool bendHandleMesh(engine::EngineContext* workspace, SceneDesign* design, const HardwareFit* fit,
                    int bendIndex, float* a1, float* a2, float* a3, SolidModel* target) {
  const SolidModel* source = sourceModelOf(design);
  if (!source || !target || !fit) return false;
  const bool single = fit->kind == kSingleBendHandleHardwareKind;
  if (!single && fit->kind != kBendHandleHardwareKind) return false;
  if (single && *a3 < 0.0f) *a3 = 0.0f;
  // For the single-bend handle the path's x runs opposite to the turned model's x. Being 1 or -1,
  // c is its own inverse, so the same factor converts both ways.
  const float c = single ? -1.0f : 1.0f;
  const engine::Item* unbent = fit->handle.handle;
  float total = 0.0f;
  for (const engine::Item* item = unbent; item; item = item->next)
    if (item->kind == engine::ItemKind::Line)
      total += static_cast<const engine::LineItem*>(item)->geometry.length;
  if (total <= 0.0f) return false;

  // The list is owned here and freed on return; bent only borrows it.
  const engine::ItemListPtr held = makeBendHandleLines(*fit, bendIndex, a1, *a2, *a3);
  engine::Item* bent = held.get();
  if (!bent) return false;
  if (!single) {
    // The whole bent path moves along y. The start, end and centre of a segment must shift
    // together to keep its shape.
    const float shift = getHandleShift(*fit, *a1, *a2, *a3);
    for (engine::Item* item = bent; item; item = item->next) {
      if (item->kind != engine::ItemKind::Line) continue;
      engine::SegmentGeom& s = static_cast<engine::LineItem*>(item)->geometry;
      s.start.y += shift;
      s.end.y += shift;
      s.centre.y += shift;
    }
  }
  // Both end zones use g: total - g is the length at each end over which the twist has already
  // reached its full angle.
  const float g = distanceAlongPath(bent, fit->intPoint3) - 0.03f * total;
  // With a total of 8 and a twist length of 5, each end zone is 1.5 long; without a usable twist
  // length it is a quarter of the path, here 2.
  const float endZone =
      fit->twistProjLength > engine::kPointTolerance ? (total - fit->twistProjLength) / 2.0f : total / 4.0f;

  // m: a quarter turn about z, (x, y, z) to (-y, x, z).
  Frame3D m;
  m.rotation = {{{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
  // The first mesh of a single-bend handle is skipped in source and target alike, which keeps the
  // two lists in step and leaves that mesh unbent.
  const Mesh* firstSource = single && source->meshes ? source->meshes->nextMesh : source->meshes;
  Mesh* firstTarget = single && target->meshes ? target->meshes->nextMesh : target->meshes;
  if (!single) {
    // The box spans every source mesh, so the meshes are centred as one body and keep their
    // positions relative to each other.
    Point3D lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Mesh* mesh = source->meshes; mesh; mesh = mesh->nextMesh)
      for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const float* v = mesh->vertices + 3 * i;
        lo = {std::min(lo.x, v[0]), std::min(lo.y, v[1]), std::min(lo.z, v[2])};
        hi = {std::max(hi.x, v[0]), std::max(hi.y, v[1]), std::max(hi.z, v[2])};
      }
    Point3D centre = engine::midPoint(lo, hi), turned;
    engine::transformVector3D(centre, m, &turned);
    m.translation = {-turned.x, -turned.y, -turned.z};
    float ylo = 1e30f, yhi = -1e30f;
    for (const Mesh* mesh = source->meshes; mesh; mesh = mesh->nextMesh)
      for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const float* v = mesh->vertices + 3 * i;
        Point3D p;
        engine::transformPoint3D({v[0], v[1], v[2]}, m, &p);
        // Only vertices within 1.5 of the middle in x decide the height, so parts further out do
        // not affect how the model is aligned with the path.
        if (std::fabs(p.x * c) > 1.5f) continue;
        ylo = std::min(ylo, p.y);
        yhi = std::max(yhi, p.y);
      }
    float xmin, ymin, xmax, ymax;
    pathBox(unbent, &xmin, &ymin, &xmax, &ymax);
    // Puts the middle of that band at the top of the unbent path. A band from -0.2 to 0.4 with a
    // path top of 1.0 moves by 0.9. With no vertex in the band, yhi stays below ylo and nothing
    // moves.
    if (yhi >= ylo) m.translation.y += ymax - (ylo + yhi) / 2.0f;
  }
  // The inverse must be taken after the translation is final, or the bent vertices would not
  // return to the model's own axes.
  Frame3D mInverse;
  engine::invertTransform3D(m, &mInverse);

  // Stays 0 for the two-ended handle, and also when the bent path does not begin with a line.
  float nearZone = 0.0f;
  if (single && bent->kind == engine::ItemKind::Line)
    nearZone = static_cast<const engine::LineItem*>(bent)->geometry.length * 1.7f;
  // The end-zone axes of kind 23: along the start tangents of the first and
  // the last unbent items, through the first's end and the last's start.
  const engine::LineItem* firstItem = nullptr;
  const engine::LineItem* lastItem = nullptr;
  for (const engine::Item* item = unbent; item; item = item->next)
    if (item->kind == engine::ItemKind::Line) {
      if (!firstItem) firstItem = static_cast<const engine::LineItem*>(item);
      lastItem = static_cast<const engine::LineItem*>(item);
    }

  const Mesh* from = firstSource;
  Mesh* to = firstTarget;
  for (; from && to; from = from->nextMesh, to = to->nextMesh) {
    if (from->vertexCount != to->vertexCount || !from->vertices || !to->vertices) continue;
    for (int32_t i = 0; i < from->vertexCount; ++i) {
      const float* v = from->vertices + 3 * i;
      Point3D p;
      engine::transformPoint3D({v[0], v[1], v[2]}, m, &p);
      const Point2D t{p.x * c, p.y};
      Point2D nearest;
      // Yields both the distance along the path and the nearest point on it; the gap to that point
      // tells vertices beside the path from those on it.
      float along = distanceAlongPath(unbent, t, &nearest);
      const float offNearest = engine::hypotLength(t - nearest);
      enum { Before, On, After } place = On;
      // On a single-bend handle, a vertex near the start but more than 1.8 handle widths off the
      // path is measured along the start tangent, since its nearest path point could lie on a
      // different stretch.
      if (single &&
          ((along < nearZone && offNearest > 1.8f * fit->handleWidth) || along < engine::kPointTolerance))
        place = Before;
      else if (along < engine::kPointTolerance)
        place = Before;
      else if (along > total - engine::kPointTolerance)
        place = After;
      Point2D base, tangent, normal;
      // Beyond the ends, the distance is extended by projecting on the end tangent, so it may fall
      // below 0 or exceed total. This keeps vertices past an end apart instead of collapsing them
      // onto the end point.
      if (place == Before) {
        pointOnPath(unbent, 0.0f, &base, &tangent, &normal);
        along = (t.x - base.x) * tangent.x + (t.y - base.y) * tangent.y;
      } else if (place == After) {
        pointOnPath(unbent, total, &base, &tangent, &normal);
        along = total + (t.x - base.x) * tangent.x + (t.y - base.y) * tangent.y;
      }
      pointOnPath(unbent, along, &base, &tangent, &normal);
      // The signed offset is taken along the unbent normal and reapplied along the bent one, which
      // preserves the handle's thickness through the bend.
      const float offset = (t.x - base.x) * normal.x + (t.y - base.y) * normal.y;
      Point2D moved, movedTangent, movedNormal;
      pointOnPath(bent, along, &moved, &movedTangent, &movedNormal);
      const Point2D place2{moved.x + offset * movedNormal.x, moved.y + offset * movedNormal.y};

      Frame3D transform = m;
      // The twist is applied in the unbent position, before the change to the bent path, because
      // its pivot and axis come from the unbent items.
      if (!single && firstItem && lastItem && (along < endZone || along > total - endZone)) {
        const bool start = along < endZone;
        const engine::SegmentGeom& s = start ? firstItem->geometry : lastItem->geometry;
        Point2D axis2;
        engine::segmentTangentAt(s, s.start, axis2);
        const Point2D pivot = start ? s.end : s.start;
        // Both forms equal endZone - (total - g). With total 8, endZone 2 and g 7.5 it is 1.5, so
        // a vertex at 1.25 gets a share of 0.5, and one at 0.5 or less gets the full angle.
        const float denominator = start ? endZone - (total - g) : g - (total - endZone);
        const float share =
            denominator != 0.0f
                ? std::min(1.0f, (start ? endZone - along : along - (total - endZone)) / denominator)
                : 1.0f;
        // The added 180 is the rotation convention's neutral position: an angle of 90 at a share
        // of 0.5 gives 225, a turn of 45 away from rest.
        const float turn = (start ? *a2 : *a3) * share + kHalfTurnDegrees;
        const Point3D a{pivot.x, pivot.y, 0.0f};
        const Point3D b{pivot.x + axis2.x, pivot.y + axis2.y, 0.0f};
        Frame3D composed;
        engine::composeTransforms3D(transform, rotationAboutHinge(a, b, turn * kDegreesToRadians), &composed);
        transform = composed;
      }
      // These frames sit at the vertex before and after bending, with z along the path normal.
      // Going from the first to the second both moves the vertex and turns its surroundings by the
      // bend.
      const Frame3D first = normalFrame(p, {normal.x * c, normal.y});
      const Frame3D second = normalFrame({place2.x * c, place2.y, p.z}, {movedNormal.x * c, movedNormal.y});
      Frame3D firstInverse, change, step;
      engine::invertTransform3D(first, &firstInverse);
      engine::composeTransforms3D(firstInverse, second, &change);
      // Composition applies the left transform first: into path axes with any twist, then the
      // bend, then back to model axes.
      engine::composeTransforms3D(transform, change, &step);
      engine::composeTransforms3D(step, mInverse, &transform);
      Point3D out;
      engine::transformPoint3D({v[0], v[1], v[2]}, transform, &out);
      to->vertices[3 * i] = out.x;
      to->vertices[3 * i + 1] = out.y;
      to->vertices[3 * i + 2] = out.z;
      if (from->normals && to->normals) {
        const float* n = from->normals + 3 * i;
        Point3D q;
        engine::transformVector3D({n[0], n[1], n[2]}, transform, &q);
        to->normals[3 * i] = q.x;
        to->normals[3 * i + 1] = q.y;
        to->normals[3 * i + 2] = q.z;
      }
    }
  }
  refreshBounds(workspace, target);
  return true;
}

// Vertices are always computed from the design's solidModel, even when the model being rewritten
// is already bent.
void bendIntoModel(engine::EngineContext* workspace, const HardwareSelectionList* selection,
                   SceneDesign* design, const HardwareFit* fit, int bendIndex, float* a1, float* a2,
                   float* a3) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design || !fit || !design->solidModel) return;
  SolidModel* model = design->overrideModel;
  bool inPlace = false;
  if (model) {
    const int shown = designsShowing(*scene, model);
    if (selection) {
      int same = 0;
      const int all = static_cast<int>(selection->size());
      for (const SceneHardwareSelection& entry : *selection)
        if (entry.design && entry.design->overrideModel == model && entry.bendIndex == bendIndex) ++same;
      // Rewriting in place needs enough selection entries to cover every design showing the model.
      // If two designs show it and one entry with this bend index refers to it, a copy is made;
      // with two such entries it is rewritten.
      inPlace = (same == 0 && all >= shown) || same >= shown;
    } else {
      inPlace = shown == 0;
    }
  }
  SolidModel* copy = nullptr;
  if (!inPlace) {
    copy = copySolidModel(workspace, design, false);
    if (!copy) return;
    model = copy;
  }
  const int32_t kind = design->solidModel->kind;
  bool bent = false;
  if (kind == kBendHandleHardwareKind || kind == kSingleBendHandleHardwareKind)
    bent = bendHandleMesh(workspace, design, fit, bendIndex, a1, a2, a3, model);
  else if (kind == kBoxClipHardwareKind)
    bent = bendBoxClip(workspace, design, a1, a2, a3, fit->clip, model);
  if (!bent) {
    // The copy is not yet linked to the design or the scene, so freeing it is the only undoing
    // needed.
    if (copy) freeSolidModel(&copy);
    return;
  }
  // Stored only after success, and from the pointers, so the limited angles are recorded rather
  // than the requested ones.
  design->hardwareAngles = {*a1, *a2, *a3};
  model->bendAngles = {*a1, *a2, *a3};
  model->sourceModel = design->solidModel;
  // A model bent in place is already in the scene's list; appending it again would break the
  // chain.
  if (!copy) {
    releaseDisplayList(workspace, design);
    return;
  }
  design->overrideModel = copy;
  // Appended at the tail to keep the list in order of creation, which the search for a reusable
  // model depends on when several match.
  SolidModel** slot = &scene->hardwareModels;
  while (*slot) slot = &(*slot)->nextModel;
  *slot = copy;
}

void rebendHardwareToAngles(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  const std::array<float, 3> angles = design->hardwareAngles;
  bendHardwareDesign(workspace, nullptr, design, 0, angles[0], angles[1], angles[2]);
}

void bendHardwareDesign(engine::EngineContext* workspace, const HardwareSelectionList* selection,
                        SceneDesign* design, int bendIndex, float a1, float a2, float a3) {
  Scene3D* scene = sceneOf(workspace);
  const SolidModel* source = sourceModelOf(design);
  if (!scene || !source || !isBendKind(source->kind)) return;
  if (!selection) selection = &scene->hardwareSelection;
  SolidModel* shared = nullptr;
  // There is no early exit, so the last match in the list wins. A match spares both reading the
  // fit and bending.
  for (SolidModel* model = scene->hardwareModels; model; model = model->nextModel)
    if (model->sourceModel == source && std::fabs(model->bendAngles[0] - a1) <= kSameAngle &&
        std::fabs(model->bendAngles[1] - a2) <= kSameAngle &&
        std::fabs(model->bendAngles[2] - a3) <= kSameAngle)
      shared = model;
  if (shared) {
    design->overrideModel = shared;
    design->hardwareAngles = {a1, a2, a3};
    return;
  }
  HardwareFit fit;
  initHardwareFit(&fit);
  // The kind decides what else is read: bend handles need their own data as well, while a box clip
  // goes on with what this call put in the fit.
  if (!readHardwareKind(workspace, design, &fit)) return;
  if ((fit.kind == kBendHandleHardwareKind || fit.kind == kSingleBendHandleHardwareKind) &&
      !readBendHandleData(workspace, design, &fit))
    return;
  if (fit.kind != kBendHandleHardwareKind && fit.kind != kSingleBendHandleHardwareKind &&
      fit.kind != kBoxClipHardwareKind)
    return;
  // The angles are this function's own copies, so limiting them does not reach the caller; the
  // results are kept on the design and the model.
  bendIntoModel(workspace, selection, design, &fit, bendIndex, &a1, &a2, &a3);
}

SceneDesign* findMatchingHardwareDesign(engine::EngineContext* workspace, SceneDesign* design, bool second) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return nullptr;
  SceneDesign* carrier = findHardwareDesignFor(workspace, design->solidModel, second);
  const SolidModel* model = carrier ? carrier->solidModel : design->solidModel;
  // Also covers the case where no carrier is found, since model is then the design's own.
  if (design->solidModel == model) return design;
  const Point3D here = modelCentreInScene(design);
  SceneDesign* best = nullptr;
  float bestDistance = 0.0f;
  for (SceneDesign* other = scene->designs; other; other = other->nextDesign) {
    if (other->solidModel != model) continue;
    float distance = engine::pointDistance3D(here, modelCentreInScene(other));
    // A shared name and the same non-null source outrank any real distance. The strict comparison
    // below keeps the first such design in scene order.
    if (other->designText && design->designText && std::strcmp(other->designText, design->designText) == 0 &&
        other->sourceDesign == design->sourceDesign && other->sourceDesign)
      distance = 0.0f;
    if (!best || distance < bestDistance) {
      best = other;
      bestDistance = distance;
    }
  }
  return best;
}

void setSelectedHardwareBend(engine::EngineContext* workspace, float angle) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  // The bends change the models the entries show, never the list itself.
  const HardwareSelectionList entries = scene->hardwareSelection;
  for (const SceneHardwareSelection& entry : entries) {
    const SolidModel* source = sourceModelOf(entry.design);
    if (!source || !isBendKind(source->kind)) continue;
    // The bend may belong to another design than the selected one, so the angles are read from and
    // written to the carrier. If none is found, the selected design stands in.
    SceneDesign* carrier =
        findMatchingHardwareDesign(workspace, entry.design, source->kind == kBendHandleHardwareKind);
    if (!carrier) carrier = entry.design;
    // Starting from the carrier's present angles leaves bends the entry does not name unchanged.
    std::array<float, 3> angles = carrier->hardwareAngles;
    const int i = entry.bendIndex, j = entry.secondBendIndex;
    // A box clip's first angle needs an index of exactly 1, while a handle also takes it for a
    // first index below 1. A handle entry with indexes 0 and 3 and an angle of 45 sets the first
    // and third angles.
    if (source->kind == kBoxClipHardwareKind) {
      if (i == 1 || j == 1) angles[0] = angle;
    } else if (i < 2 || j == 1) {
      angles[0] = angle;
    }
    if (i == 2 || j == 2) angles[1] = angle;
    if (i == 3 || j == 3) angles[2] = angle;
    bendHardwareDesign(workspace, &scene->hardwareSelection, carrier, entry.bendIndex, angles[0], angles[1],
                       angles[2]);
  }
  // Runs after the loop, so a model dropped by one entry can still be reused by a later entry that
  // ends up at the same angles.
  purgeUnusedSavedModels(workspace);
}

}  // namespace fold
