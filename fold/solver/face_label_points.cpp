/*
 * Finds a label point inside a face, carries it onto the bent face and records which side shows
 * there. The point is cached in the face's curve data, while its 3D place and the back-facing flag
 * are worked out on each call that can map it. Normals come from finite differences over the
 * mapped surface. For a curved face the mapping runs twice, around a new tessellation, and the
 * second result is the one kept.
 */
#include "fold/solver/face_label_points.h"

#include "engine/kernel/loop_queries.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_placement.h"

namespace fold {

using engine::Point2D;
using engine::Point3D;

float curvedFaceNormal(const SceneDesign* design, const Face* face, Point2D uv, Point3D* normal, Point3D* point,
                       Point3D* tangent) {
  Point3D p, along, across, unused;
  if (!mapBendFacePoint(design, face, uv, &p, &unused) ||
      !mapBendFacePoint(design, face, {uv.x + 1.0f, uv.y}, &along, &unused) ||
      !mapBendFacePoint(design, face, {uv.x, uv.y + 1.0f}, &across, &unused))
    return 0.0f;
  Point3D du, dv;
  engine::unitVectorBetween3D(p, along, &du);
  engine::unitVectorBetween3D(p, across, &dv);
  Point3D n;
  // The order sets the sign: with du (1, 0, 0) and dv (0, 1, 0) the result is (0, 0, -1).
  engine::crossProduct3D(dv, du, &n);
  const float length = engine::normalize3D(&n);
  // Written before the degenerate test, so a caller may find these two changed although the answer
  // is 0.
  if (point) *point = p;
  if (tangent) *tangent = du;
  if (length <= 1e-7f) return 0.0f;
  if (normal) *normal = n;
  return length;
}

namespace {

// The start of the first rib and the end of the last over the face's curve
// entries; false when the face has no ribs.
bool ribEnds(const FaceCurveData& curve, Point2D* first, Point2D* last) {
  bool found = false;
  for (int32_t i = 0; i < curve.entryCount && i < kMaxCurveEntries; ++i) {
    const CurveEntry& entry = curve.entries[i];
    if (entry.ribCount <= 0 || !entry.ribs) continue;
    // The first start is taken once, while the last end is overwritten by each later entry that
    // has ribs.
    if (!found) *first = entry.ribs[0].segment.start;
    *last = entry.ribs[entry.ribCount - 1].segment.end;
    found = true;
  }
  return found;
}

bool mapLabel(const SceneDesign* design, const Face* face, Point2D used, Point3D* point, uint8_t* backFacing) {
  Point3D normal;
  Point3D p;
  if (curvedFaceNormal(design, face, used, &normal, &p) <= 0.0f) return false;
  *point = p;
  *backFacing = engine::dotProduct3D(normal, face->curveData->normal) < 0.0f ? 1 : 0;
  return true;
}

}  // namespace

bool faceLabelPoint(engine::EngineContext* workspace, SceneDesign* design, Face* face, Point2D* label,
                    Point3D* point3D) {
  FaceCurveData* curve = face ? face->curveData : nullptr;
  if (!curve) return false;
  if (!curve->labelPointValid) {
    Point2D found;
    if (!face->outline || !engine::interiorPointOfList(face->outline, &found)) return false;
    curve->labelPoint = found;
    // Against a zero normal the dot product in mapLabel is 0, so the face counts as front-facing
    // until a normal is stored.
    curve->normal = {};
    curve->labelPointValid = 1;
  }
  if (label) *label = curve->labelPoint;
  Point2D used = curve->labelPoint;
  if (face->curved) {
    Point2D first, last;
    // With the label at (4, 4), the first rib starting at (0, 0) and the last ending at (8, 0),
    // this gives (4, 2).
    if (ribEnds(*curve, &first, &last))
      used = {0.5f * used.x + 0.25f * first.x + 0.25f * last.x, 0.5f * used.y + 0.25f * first.y + 0.25f * last.y};
  }
  Point3D point;
  uint8_t backFacing = 0;
  if (!mapLabel(design, face, used, &point, &backFacing)) return true;
  if (face->curved) {
    (void)retessellateCurvedFace(workspace, design, face);
    if (!mapLabel(design, face, used, &point, &backFacing)) return true;
  }
  curve->backFacing = backFacing;
  if (point3D) *point3D = point;
  return true;
}

void updateFaceLabelPoints(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  for (Face* face = design->faces; face; face = face->nextFace)
    if (face->curveData) (void)faceLabelPoint(workspace, design, face, nullptr, nullptr);
}

}  // namespace fold
