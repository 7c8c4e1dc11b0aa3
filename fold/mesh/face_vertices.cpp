/*
 * Maps the tessellated points of a face into 3D and offsets them along their normals into one or
 * two vertex layers, mitred at folds, then rebuilds the glue beads lying on the face. The rebuild
 * entries first let the renderer drop its records of a node, then refill the node's arrays in
 * place; curved faces have their axis recomputed before that. The arrays are allocated once and
 * reused, so their size must keep matching the tessellation. Edge shifts act on vertices already
 * filled in, and a later refill overwrites them.
 */
#include "fold/mesh/face_vertices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/loop_queries.h"
#include "fold/creases/curved_face_axes.h"
#include "fold/mesh/face_display.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/fold_thickness.h"
#include "fold/placement/solver_closure_hooks.h"

namespace fold {

namespace {

using engine::Point3D;

constexpr float kHalf = 0.5f;
constexpr float kBoxStart = 1e11f;
constexpr int kSpecialBackKind = 2;
constexpr int16_t kGlueMateKind = 2;
constexpr int32_t kGroupPoints = 4;
constexpr float kBeadWidthLimit = 1.8f;
constexpr float kBeadTilt = 0.6f;
constexpr float kBeadTop = 0.25f;
constexpr float kDirectionLength = 1e-6f;
constexpr float kNormalLength = 1e-7f;
constexpr float kOnFold = engine::kPointTolerance;
constexpr float kSideProbe = 0.1f;
constexpr float kFlatSine = 1e-3f;
constexpr int16_t kBrokenFold = 1;

// A fold edge of a thick face: the points on its line move in the face
// plane, the front surface's by `front` and the back surface's by `back`
// (face coordinates).
struct MitreEdge {
  // Borrowed from the fold; the mitres live only as long as one fill of the vertices.
  const engine::Item* line;
  Point3D front;
  Point3D back;
};

void put(float* to, int32_t i, Point3D p) {
  to[3 * i] = p.x;
  to[3 * i + 1] = p.y;
  to[3 * i + 2] = p.z;
}

Point3D at(const float* from, int32_t i) {
  return {from[3 * i], from[3 * i + 1], from[3 * i + 2]};
}

// Starts inside out, with low above high, so the first point grown sets both corners.
struct Box3 {
  Point3D low{kBoxStart, kBoxStart, kBoxStart};
  Point3D high{-kBoxStart, -kBoxStart, -kBoxStart};
  void grow(Point3D p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
};

// The point of the face and its normal; a point the mapping cannot carry
// stays in the face's plane.
void mapPoint(const SceneDesign* design, const Face* face, engine::Point2D p, Point3D* point,
              Point3D* normal) {
  // On failure both outputs are overwritten, so callers can use them without a check of their own.
  if (mapFacePoint(design, face, p.x, p.y, point, normal)) return;
  *point = {p.x, p.y, 0.0f};
  *normal = {0.0f, 0.0f, -1.0f};
}

// The face of the design at the same place in its face list as `of` in the
// owner's (a copy's faces follow its master's).
const Face* sameFace(const SceneDesign* owner, const SceneDesign* design, const Face* of) {
  // Without an owner the face is taken to belong to the design already.
  if (!owner || owner == design) return of;
  const Face* mine = design->faces;
  // Both lists are walked in step, so the third face of the owner yields the third face of the
  // design. The result is null when the design's list ends first or the face is not in the
  // owner's.
  for (const Face* f = owner->faces; f && mine; f = f->nextFace, mine = mine->nextFace)
    if (f == of) return mine;
  return nullptr;
}

// The mitres of the face's fold edges: where the board turns by phi about a
// fold, its two surfaces meet the neighbour's on the bisecting plane, the
// surface inside the turn drawn back from the fold line by w tan(phi / 2)
// and the one outside carried past it by as much.
std::vector<MitreEdge> mitreEdges(const SceneDesign* design, const Face* face, const FaceTessellation* t,
                                  float w) {
  std::vector<MitreEdge> edges;
  for (int32_t k = 0; k < t->foldCount && t->folds; ++k) {
    const Fold* fold = t->folds[k];
    // A broken fold gets no mitre, and one without line items has nothing to match points against.
    if (!fold || fold->broken == kBrokenFold || !fold->lineItems) continue;
    const Face* a = sameFace(t->owner, design, fold->face1);
    const Face* b = sameFace(t->owner, design, fold->face2);
    // Null when the fold does not touch this face or its other side has no counterpart in the
    // design; either way there is no neighbour to meet.
    const Face* other = a == face ? b : b == face ? a : nullptr;
    if (!other) continue;
    // Must have unit length: the projection and the cosine below divide by no length of it.
    const engine::Point2D d = fold->direction;
    engine::Point2D inward{-d.y, d.x};
    const engine::Point2D probe{fold->middle.x + kSideProbe * inward.x,
                                fold->middle.y + kSideProbe * inward.y};
    // The quarter turn of d may point either way, so a probe 0.1 off the fold's middle decides. If
    // it is not inside the outline, the direction is flipped.
    if (engine::classifyPointInList(probe, face->outline, kOnFold) != 1) inward = {-inward.x, -inward.y};
    // The neighbour's side of the fold carried into this face's coordinates.
    const engine::Point2D across{fold->middle.x - kSideProbe * inward.x,
                                 fold->middle.y - kSideProbe * inward.y};
    // Both faces use the same flat coordinates, so the point just across the fold goes out through
    // the neighbour's frame and back through this face's. Both frames must be up to date.
    Point3D inDesign, there, middle;
    engine::transformPoint2DTo3D(across, other->frame, &inDesign);
    engine::inverseTransformPoint3D(inDesign, face->frame, &there);
    middle = {fold->middle.x, fold->middle.y, 0.0f};
    Point3D r = there - middle;
    const float along = engine::dot(engine::flatten(r), d);
    // Removing the part along the fold leaves a vector square to it, so the angle measured is the
    // one between the faces.
    r = {r.x - along * d.x, r.y - along * d.y, r.z};
    const float length = engine::length(r);
    if (length <= kNormalLength) continue;
    const float cosine = engine::dot(engine::flatten(r), inward) / length;  // of the angle between the faces
    const float sine = std::fabs(r.z) / length;
    // Near both ends the sine goes to zero: the shift would be a division by almost nothing, and
    // for a face folded right back it would grow without bound.
    if (sine < kFlatSine) continue;  // flat, or folded right back
    // The angle between the faces is 180 degrees less phi, which makes (1 + cosine) / sine equal
    // to tan(phi / 2). A right-angled fold has cosine 0 and sine 1 and shifts by w; a turn of 60
    // degrees has cosine -0.5 and sine 0.866 and shifts by 0.577 w.
    const float shift = w * (1.0f + cosine) / sine;
    // The front surface lies on the side of the normal (0, 0, -1).
    const bool frontInside = r.z < 0.0f;
    const Point3D in{inward.x * shift, inward.y * shift, 0.0f};
    const Point3D out{-in.x, -in.y, 0.0f};
    edges.push_back({fold->lineItems, frontInside ? in : out, frontInside ? out : in});
  }
  return edges;
}

}  // namespace

void buildGlueBead(const SceneDesign* design, const Face* face, Mate* mate) {
  if (!mate || !mate->path || mate->pathCount <= 0) return;
  // Whole groups only: a path of 10 points gives two groups, and its last two points take no part
  // in the bead.
  const int32_t groups = mate->pathCount / kGroupPoints;
  // Existing arrays are reused without a size check, so the path must not have grown since they
  // were allocated.
  if (!mate->beadPositions) mate->beadPositions = newArray<float>(3 * size_t(mate->pathCount));
  if (!mate->beadNormals) mate->beadNormals = newArray<float>(3 * size_t(mate->pathCount));
  std::vector<Point3D> anchors(static_cast<size_t>(groups)), anchorNormals(static_cast<size_t>(groups));
  // The anchors, the first point of each group, are mapped in a pass of their own because the
  // first group's direction needs the second group's anchor.
  for (int32_t i = 0; i < groups; ++i)
    mapPoint(design, face, mate->path[kGroupPoints * i], &anchors[size_t(i)], &anchorNormals[size_t(i)]);
  for (int32_t i = 0; i < groups; ++i) {
    // The direction runs from the previous anchor to this one, or for the first group on to the
    // next. A single group leaves it zero.
    Point3D t{0.0f, 0.0f, 0.0f};
    if (i > 0)
      t = anchors[size_t(i)] - anchors[size_t(i - 1)];
    else if (groups > 1)
      t = anchors[1] - anchors[0];
    t = engine::normalized(t, kDirectionLength);
    const Point3D side = engine::normalized(cross(t, anchorNormals[size_t(i)]), kNormalLength);
    const engine::Point2D* group = mate->path + kGroupPoints * i;
    const float width = engine::hypotLength(group[3] - group[0]);
    // A group 3.6 wide gives k = 0.5, so top = 0.5 * 3.6 * 0.5 = 0.9 and the tilt is 0.3. The
    // profile grows no higher for wider groups, and its normals lean less.
    const float k = width > kBeadWidthLimit ? kBeadWidthLimit / width : 1.0f;
    const float top = kHalf * width * k;
    const float tilt = kBeadTilt * k;
    for (int32_t j = 0; j < kGroupPoints; ++j) {
      // q takes the values -1/2, -1/6, 1/6 and 1/2, so 0.25 - q * q is 0 at the outer two vertices
      // and 2/9 at the middle two.
      const float q = float(j) / 3.0f - kHalf;
      const float height = (kBeadTop - q * q) * top + kHalf * design->caliper;
      Point3D p = anchors[size_t(i)], n = anchorNormals[size_t(i)];
      if (j > 0) mapPoint(design, face, group[j], &p, &n);
      // Turning the normal puts the bead on the other surface, since the height is measured along
      // it. The sideways direction was taken from the unturned normal and stays as it is.
      if (mate->sideFlag == 1) n = {-n.x, -n.y, -n.z};
      const int32_t v = kGroupPoints * i + j;
      put(mate->beadPositions, v, p + height * n);
      put(mate->beadNormals, v, engine::normalized(n + (tilt * q) * side, kNormalLength));
    }
  }
}

void refreshFaceGlueMates(const SceneDesign* design, const Face* face) {
  for (Mate* m = design ? design->mates : nullptr; m; m = m->nextInDesign)
    if (m->face == face && m->kind == kGlueMateKind && m->path && m->pathCount > 0)
      buildGlueBead(design, face, m);
}

void fillFaceVertices(const SceneDesign* design, const Face* face, FaceDisplayNode* node, bool thick) {
  const FaceTessellation* t = node->tessellation;
  if (!t) return;
  const int32_t n = t->pointsPerLayer;
  const float caliper = design->caliper;
  const bool back = thick && caliper > kThicknessShownCaliper && t->vertexCount >= 2 * n;
  // Without a back layer w is zero, so an ordinary face's front vertices lie on the mapped surface
  // itself.
  const float w = back ? kHalf * caliper : 0.0f;
  // Arrays already present are kept as they are, so they must be released when a tessellation with
  // more vertices is put in the node.
  if (!node->vertices) node->vertices = newArray<float>(3 * size_t(t->vertexCount));
  if (!node->normals) node->normals = newArray<float>(3 * size_t(t->vertexCount));
  // A special face stands off on its own side: kind 2 in front when the
  // design is seen from the other side of its board, the others behind.
  const bool special = face->kind > 0;
  const bool kindTwo = face->kind == kSpecialBackKind;
  const bool otherSide = design->boardSide != 0;
  // For a special face exactly one of the two offsets takes the stand-off. Kind 1 with board side
  // 0 and a caliper of 0.12 has w = 0.06, giving 0.14 in front and 0.06 behind.
  const float frontOffset = special && kindTwo == otherSide ? kSpecialFaceOffset - w : w;
  const float backOffset = special && kindTwo != otherSide ? kSpecialFaceOffset - w : w;
  // Fold edges are mitred on thick ordinary faces.
  const std::vector<MitreEdge> mitres =
      back && face->kind == 0 && !face->curveData ? mitreEdges(design, face, t, w) : std::vector<MitreEdge>{};
  // A face one of the design's closures bends takes the closure's bend.
  const ClosureServices& closures = closureServicesOf(design);
  // Both service entries must be present before the closure is asked, and only a face with curve
  // data is considered.
  const bool closureBent = face->curveData && closures.isFaceBentByClosure && closures.applyClosureBend &&
                           closures.isFaceBentByClosure(design, face);
  Box3 box;
  for (int32_t i = 0; i < n; ++i) {
    Point3D p, normal;
    mapPoint(design, face, t->points[i], &p, &normal);
    // The bend comes before the offsets because the layers are pushed apart along the bent normal.
    if (closureBent) closures.applyClosureBend(design, face, t->points[i], &p, &normal);
    Point3D front = p + frontOffset * normal;
    Point3D behindShift{0.0f, 0.0f, 0.0f};
    // The shifts add up, so a corner lying on two fold lines moves for both folds.
    for (const MitreEdge& m : mitres) {
      if (engine::distanceToList(t->points[i], m.line) > kOnFold) continue;
      front = front + m.front;
      behindShift = behindShift + m.back;
    }
    put(node->vertices, i, front);
    put(node->normals, i, normal);
    box.grow(front);
    if (back) {
      const Point3D behind = (p + -backOffset * normal) + behindShift;
      put(node->vertices, n + i, behind);
      put(node->normals, n + i, {-normal.x, -normal.y, -normal.z});
      box.grow(behind);
    }
  }
  // With no points the box is still inside out, so the centre and radius keep their old values.
  if (n <= 0) return;
  node->centre = {kHalf * (box.low.x + box.high.x), kHalf * (box.low.y + box.high.y),
                  kHalf * (box.low.z + box.high.z)};
  const float dx = box.high.x - box.low.x, dy = box.high.y - box.low.y, dz = box.high.z - box.low.z;
  // Half the diagonal of the box, so the sphere encloses all the points: a box of 3 by 4 by 0
  // gives 2.5.
  node->radius = kHalf * std::sqrt(dx * dx + dy * dy + dz * dz);
}

void tessellateFaceOutline(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                           FaceDisplayNode* node) {
  // Without a workspace there is no scene, and the face is drawn without thickness.
  const Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  fillFaceVertices(design, face, node, scene && scene->thickMode != 0);
  refreshFaceGlueMates(design, face);
}

void retessellateFace(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  const DisplayReleaseServices& display = displayServicesOf(scene);
  if (FaceDisplayNode* node = face->displayNode) {
    // The records go before the refill, because the arrays they were made from are about to be
    // overwritten.
    if (display.releaseFaceNodeRecords) display.releaseFaceNodeRecords(node);
    tessellateFaceOutline(workspace, design, face, node);
  } else {
    FaceNodeOptions options;
    options.showThickness = scene && scene->thickMode > 0;
    options.display = &display;
    (void)getFaceDisplayNode(scene ? scene->designs : design, design, face, options);
  }
  // Runs whether the node was refilled or newly requested.
  if (design->textures && display.releaseTextureObjects) display.releaseTextureObjects(design->textures);
}

void retessellateDesign(engine::EngineContext* workspace, SceneDesign* design, const CurvedFoldServices& curved) {
  // Comes ahead of the faces so that their refill sees its results.
  if (curved.updateCurveExtras) curved.updateCurveExtras(workspace, design);
  // Faces not placed are skipped, and a node they already have stays unchanged.
  for (Face* face = design->faces; face; face = face->nextFace)
    if (face->placed) retessellateFace(workspace, design, face);
}

namespace {

void refillNode(engine::EngineContext* workspace, const SceneDesign* design, Face* face) {
  // The face must have a node, which both callers check. Unlike retessellateFace, this leaves the
  // design's textures alone.
  if (auto release = displayServicesOf(workspace).releaseFaceNodeRecords) release(face->displayNode);
  tessellateFaceOutline(workspace, design, face, face->displayNode);
}

}  // namespace

int retessellateCurvedFace(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  // Done even for a face without a node, so its axis is current when a node is made later.
  updateCurvedFaceFrame(design, face);
  if (!face->displayNode) return 0;
  refillNode(workspace, design, face);
  return 1;
}

void refreshCurvedFaces(engine::EngineContext* workspace, SceneDesign* design) {
  for (Face* face = design->faces; face; face = face->nextFace) {
    updateCurvedFaceFrame(design, face);
    // The active flag is read after the update, so it reflects the recomputed axis.
    if (face->curveData && face->curveData->axis.active && face->displayNode)
      refillNode(workspace, design, face);
  }
}

void shiftEdgeVertices(bool withBack, const Face* face, Point3D offset, Point3D backOffset,
                       const FoldEdgeVertices& edge, bool byDistance, const FoldEdgeDistances& distances) {
  FaceDisplayNode* node = face->displayNode;
  if (!node || !node->vertices || !node->tessellation) return;
  const int32_t n = node->tessellation->pointsPerLayer;
  const int32_t count = node->tessellation->vertexCount;
  const bool back = withBack && count >= 2 * n;
  Point3D v, vb;
  engine::transformVector3D(offset, face->frame, &v);
  engine::transformVector3D(backOffset, face->frame, &vb);
  // Adds to the position as it stands, so repeated calls accumulate; normals and the bounding
  // sphere are not touched. An index outside the node's vertices is ignored.
  auto move = [&](int32_t index, Point3D by, float factor) {
    if (index < 0 || index >= count) return;
    put(node->vertices, index, at(node->vertices, index) + factor * by);
  };
  const auto& e = edge.vertices;
  if (!byDistance) {
    for (int k = 0; k < 5; ++k) {
      // The five factors are 1, 0.8, 0.6, 0.4 and 0.2, so the move fades along the edge's
      // vertices.
      const float factor = 1.0f - float(k) / 5.0f;
      move(e[size_t(k)], v, factor);
      // Only a front index has a twin n places further on.
      if (back && e[size_t(k)] < n) move(e[size_t(k)] + n, vb, factor);
    }
    return;
  }
  const float length = distances.length;
  auto factorOf = [&](int k) {
    // A vertex at distance 2 on an edge of length 8 moves by 0.75 of the offset. An edge of zero
    // length moves in full, which avoids the division.
    return length != 0.0f ? 1.0f - distances.distances[size_t(k)] / length : 1.0f;
  };
  for (int k = 0; k < 2; ++k) {
    move(e[size_t(k)], v, factorOf(k));
    if (back && e[size_t(k)] < n) move(e[size_t(k)] + n, vb, factorOf(k));
  }
  // Without the back layer the last three vertices stay where they are.
  if (!back) return;
  // The last three move on the layer where the edge's second and third
  // vertices lie closer together.
  const auto inRange = [&](int32_t i) { return i >= 0 && i + n < count && i < n; };
  if (!inRange(e[1]) || !inRange(e[2])) return;
  // Measured after the second vertex has moved on both layers, so taking these distances earlier
  // could change which layer is chosen.
  const float front = engine::pointDistance3D(at(node->vertices, e[2]), at(node->vertices, e[1]));
  const float rear = engine::pointDistance3D(at(node->vertices, e[2] + n), at(node->vertices, e[1] + n));
  for (int k = 2; k < 5; ++k) {
    if (!inRange(e[size_t(k)])) continue;
    // Only one layer moves here, and equal distances choose the back.
    if (front < rear)
      move(e[size_t(k)], v, factorOf(k));
    else
      move(e[size_t(k)] + n, vb, factorOf(k));
  }
}

}  // namespace fold
