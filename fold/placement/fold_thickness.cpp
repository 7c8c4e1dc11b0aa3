#include "fold/placement/fold_thickness.h"

#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "fold/model/display_node.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;


constexpr int16_t kMadeByFaceFinder = 5;
constexpr int16_t kCentredBendMark = 103;
constexpr int16_t kBendLine = 4;
constexpr int16_t kBendLineOtherSide = 9;
constexpr float kPresetLimit = 1e-5f;
// How far apart the fold's middle may lie on the two faces' tables (2D).
constexpr float kMiddleApart = 0.4f;
constexpr float kMiddleApartPlain = 0.1f;
// How near a seam vertex of the far face must lie to pair with one of the
// near face's: the wide reach for the spread entries of a bend or a preset
// crease.
constexpr float kSeamPairWide = 0.42f;
constexpr float kSeamPairNear = 0.02f;
constexpr float kNormalLength = 1e-7f;

Face* shownFace(const SceneDesign* design, Face* face) {
  if (face && face->kind == kSubFace) {
    if (Face* parent = getParentFace(design, face)) return parent;
  }
  return face;
}

bool hasTable(const Face* face) {
  return face && face->displayNode && face->edgeTable && face->edgeTable->entryCount > 0 &&
         face->edgeTable->entries;
}

// The fold's place among the table's folds, matched by its middle; the
// last match counts.
int32_t tableFoldIndex(const FaceEdgeTable& table, const Fold* fold) {
  int32_t found = -1;
  for (int32_t i = 0; i < table.foldCount; ++i)
    if (table.folds && table.folds[i] && engine::pointsCoincide(table.folds[i]->middle, fold->middle))
      found = i;
  return found;
}

struct MeshMiddle {
  Point3D point;
  Point2D flat;
};

bool middleOnMesh(const FoldMeshSteps& mesh, int32_t index, Face* face, MeshMiddle* out) {
  return mesh.mapFoldMiddle && mesh.mapFoldMiddle(index, face, &out->point, &out->flat);
}

void shiftFrame(Face* face, const Point3D& by) {
  Point3D& t = face->frame.translation;
  t = t + by;
}

bool nearMiss(const Point3D& delta, const Fold* fold) {
  return std::fabs(delta.x) <= kThicknessNearMiss && std::fabs(delta.y) <= kThicknessNearMiss &&
         (std::fabs(delta.z) <= kThicknessNearMiss || fold->kind > 1);
}

// A world vector in the face's own space (the frame's rotation undone).
Point3D intoFace(const Frame3D& frame, const Point3D& v) {
  const auto& r = frame.rotation;
  return Point3D{v.x * r[0][0] + v.y * r[0][1] + v.z * r[0][2], v.x * r[1][0] + v.y * r[1][1] + v.z * r[1][2],
                 v.x * r[2][0] + v.y * r[2][1] + v.z * r[2][2]};
}

Point3D read(const float* v) {
  return Point3D{v[0], v[1], v[2]};
}
void write(float* v, const Point3D& p) {
  v[0] = p.x;
  v[1] = p.y;
  v[2] = p.z;
}

// One mesh vertex of a face with its normal: the front copy, or the back
// copy of a node that holds the second surface.
struct MeshVertex {
  float* point = nullptr;
  float* normal = nullptr;
  const Frame3D* frame = nullptr;
};

bool meshVertex(Face* face, int32_t index, bool back, MeshVertex* out) {
  FaceDisplayNode* node = face->displayNode;
  foldCheck(!node->vertices, "thickvx");
  const int32_t front = surfaceVertexCount(*node);
  indexCheck(index, front, "thickvx");
  const int32_t at = back ? index + front : index;
  if (at >= nodeVertexCount(*node)) return false;
  out->point = node->vertices + 3 * at;
  out->normal = node->normals ? node->normals + 3 * at : nullptr;
  out->frame = &face->frame;
  return true;
}

Point3D worldPoint(const MeshVertex& v) {
  Point3D p;
  engine::transformPoint3D(read(v.point), *v.frame, &p);
  return p;
}

Point3D worldNormal(const MeshVertex& v) {
  Point3D n;
  engine::transformVector3D(read(v.normal), *v.frame, &n);
  return n;
}

// Both vertices moved half way towards each other in world space.
void meetHalfWay(const MeshVertex& a, const MeshVertex& b) {
  const Point3D pa = worldPoint(a), pb = worldPoint(b);
  const Point3D half{0.5f * (pb.x - pa.x), 0.5f * (pb.y - pa.y), 0.5f * (pb.z - pa.z)};
  const Point3D ma = intoFace(*a.frame, half);
  const Point3D mb = intoFace(*b.frame, Point3D{-half.x, -half.y, -half.z});
  write(a.point, Point3D{a.point[0] + ma.x, a.point[1] + ma.y, a.point[2] + ma.z});
  write(b.point, Point3D{b.point[0] + mb.x, b.point[1] + mb.y, b.point[2] + mb.z});
}

// The pair's one normal, as a world vector: the sum of the two normals,
// made unit unless it is too short to be.
Point3D sharedNormal(const MeshVertex& a, const MeshVertex& b) {
  const Point3D na = worldNormal(a), nb = worldNormal(b);
  Point3D sum = na + nb;
  if (std::sqrt(engine::dotProduct3D(sum, sum)) > kNormalLength) engine::normalize3D(&sum);
  return sum;
}

const EdgeEntry& entryAt(const FaceEdgeTable& table, int32_t i) {
  return table.entries[i];
}

bool onFold(const EdgeEntry& e, int32_t index) {
  return e.foldIndex == index || e.secondFoldIndex == index;
}

Point2D entryPoint(const FaceEdgeTable& table, const EdgeEntry& e) {
  indexCheck(e.pointIndex, table.pointCount, "thickpt");
  return table.points[e.pointIndex];
}

// The seam of two curved faces: each entry of the near table on the fold is
// paired with the nearest unpaired entry of the far table on it; each pair's
// vertices meet half way and share one normal.
void joinSeamVertices(Face* nearFace, int32_t a, Face* farFace, int32_t c, float reach, bool thick) {
  const FaceEdgeTable& first = *nearFace->edgeTable;
  const FaceEdgeTable& second = *farFace->edgeTable;
  std::vector<bool> taken(size_t(second.entryCount), false);
  for (int32_t i = 0; i < first.entryCount; ++i) {
    const EdgeEntry& e = entryAt(first, i);
    if (!onFold(e, a) || e.lineType == kCentredBendMark) continue;
    const Point2D p = entryPoint(first, e);
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (int32_t j = 0; j < second.entryCount; ++j) {
      const EdgeEntry& f = entryAt(second, j);
      if (taken[size_t(j)] || !onFold(f, c)) continue;
      const float d = engine::pointDistance(p, entryPoint(second, f));
      if (best < 0 || d < bestDistance) {
        best = j;
        bestDistance = d;
      }
    }
    if (best < 0 || bestDistance >= reach) continue;
    taken[size_t(best)] = true;
    const int32_t va = e.pointIndex, vb = entryAt(second, best).pointIndex;
    MeshVertex fa, fb;
    if (!meshVertex(nearFace, va, false, &fa) || !meshVertex(farFace, vb, false, &fb)) continue;
    MeshVertex ba, bb;
    const bool backs = thick && meshVertex(nearFace, va, true, &ba) && meshVertex(farFace, vb, true, &bb);
    meetHalfWay(fa, fb);
    if (backs) meetHalfWay(ba, bb);
    if (!fa.normal || !fb.normal) continue;
    const Point3D n = sharedNormal(fa, fb);
    const Point3D na = intoFace(*fa.frame, n), nb = intoFace(*fb.frame, n);
    write(fa.normal, na);
    write(fb.normal, nb);
    // The back surface keeps its normals turned away from the front's.
    if (backs && ba.normal && bb.normal) {
      write(ba.normal, Point3D{-na.x, -na.y, -na.z});
      write(bb.normal, Point3D{-nb.x, -nb.y, -nb.z});
    }
  }
}

}  // namespace

void foldThicknessStep(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                       const FoldMeshSteps& mesh) {
  if (!design || !fold) return;
  const Scene3D* scene = sceneOf(workspace);
  const int16_t mode = scene ? scene->displayMode : 0;
  if (mode == kFoldDisplayNoThickness ||
      ((mode & kFoldDisplayPlainMadeFolds) && fold->kind == kMadeByFaceFinder))
    return;
  Face* nearFace = shownFace(design, fold->nearFace);
  Face* farFace = shownFace(design, fold->farFace);
  if (!hasTable(nearFace) || !hasTable(farFace)) return;
  const int32_t a = tableFoldIndex(*nearFace->edgeTable, fold);
  const int32_t c = tableFoldIndex(*farFace->edgeTable, fold);
  if (a < 0 || c < 0) return;
  MeshMiddle pa, pb;
  if (!middleOnMesh(mesh, a, nearFace, &pa) || !middleOnMesh(mesh, c, farFace, &pb)) return;
  const float apart = fold->kind != 0 ? kMiddleApart : kMiddleApartPlain;
  if (engine::pointDistance(pa.flat, pb.flat) > apart) return;

  if (hookClosureSlotOfFold(design, fold) < 0 && !hookIsMarkedClosureFold(design, fold)) {
    Point3D delta = pa.point - pb.point;
    if (!nearMiss(delta, fold)) {
      // Farther apart than the meshes' own drift: the meshes are made again
      // for the faces' present frames before they are met.
      if (mesh.retessellate) {
        mesh.retessellate(workspace, design, nearFace, nearFace->displayNode);
        mesh.retessellate(workspace, design, farFace, farFace->displayNode);
      }
      if (!middleOnMesh(mesh, a, nearFace, &pa) || !middleOnMesh(mesh, c, farFace, &pb)) return;
      delta = pa.point - pb.point;
    }
    shiftFrame(farFace, delta);
  }

  if (!faceMappedByCurve(*nearFace) && !faceMappedByCurve(*farFace)) return;
  // The seam entries of a bend or a preset crease are spread over its
  // width and pair from farther off.
  const int16_t lineType = engine::itemLineType(fold->lineItems);
  const bool wide =
      lineType == kBendLine || lineType == kBendLineOtherSide || std::fabs(fold->presetAngle) > kPresetLimit;
  const bool thick = scene && scene->thickMode != 0 && design->caliper > kThicknessShownCaliper;
  joinSeamVertices(nearFace, a, farFace, c, wide ? kSeamPairWide : kSeamPairNear, thick);
}

}  // namespace fold
