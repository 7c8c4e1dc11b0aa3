/*
 * Finds the point in the 3D view that a cursor position snaps to. snap3DPoint runs the search: it
 * collects outline and mesh edges near the cursor in one Gathered record, marks those behind a
 * nearer surface, then lets a fold line or a mate point join the list. The first entry still
 * marked usable sets the distance that box edges and some marked lines must beat, and it is the
 * answer when none of them does. Hiding is checked before folds and mates are added, so their
 * entries are never tested for it. refreshSnapHover stands apart and only rebuilds the hover list.
 */
#include "render/picking/snapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/scan/item_picking.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/highlight_list.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/scene_clearing.h"
#include "fold/solver/face_mapping.h"
#include "render/camera/projection.h"
#include "render/picking/line_snapping.h"
#include "render/picking/pick_polygon.h"
#include "render/picking/scene_pick.h"

namespace render {

namespace {

constexpr float kPi = 3.1415927f;
// A hit is kept while its depth is below 1.2 times the nearest depth met so far: with the nearest
// at 100, a hit at 115 goes in and one at 125 does not.
constexpr float kNearerDepth = 1.2f;
constexpr float kMeshHiddenBy = 3.0f;
// The cosine of 45 degrees. As a lower bound for the divisor in snapToFoldEdge it keeps the offset
// at or below about 1.41 half calipers, and it prevents a division by zero.
constexpr float kLeastHalfCosine = 0.707107f;
constexpr int32_t kArcSamples = 8;
constexpr int16_t kMemberJoinedRole = 2;
constexpr int32_t kWireOnly = 1;

// The working state of one snap, passed through every gathering step. A state of 0 in the list
// marks a dropped entry; the entry keeps its place, so readers must check the state and not only
// the count.
struct Gathered {
  SnapResult list[kMaxSnapCandidates];
  int32_t count = 0;
  float nearest = kPickMiss;  // J: the nearest depth of every test
};

void offer(Gathered* g, const PickHit& hit, const PickHit& start, const PickHit& end, float tolerance,
           fold::SceneDesign* design, fold::Face* face) {
  // The nearest depth is lowered before the tolerance test, so a surface too far away on the
  // screen to be a candidate still rules out those well behind it. Entries already in the list are
  // not checked again here when a nearer depth turns up later.
  if (hit.depth < g->nearest) g->nearest = hit.depth;
  if (!(hit.distance < tolerance) || !(hit.depth < kNearerDepth * g->nearest)) return;
  // The running nearest depth is kept in g, so the one insertPickCandidate asks for goes into a
  // throw-away variable.
  float unused = kPickMiss;
  insertPickCandidate(hit, start, end, g->list, &g->count, &unused, design, face);
}

// The face's outline in its own 3D coordinates, arcs sampled.
std::vector<engine::Point3D> outlinePoints(const fold::SceneDesign* design, const fold::Face* face) {
  std::vector<engine::Point3D> points;
  for (const engine::Item* item = face->outline; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    // A negative radius means a straight piece, for which its start is enough. An arc gives its
    // points at 0, 1/8 and so on to 7/8; its end is left out because the next piece of the outline
    // starts there.
    const int32_t samples =
        static_cast<const engine::LineItem*>(item)->geometry.radius < 0.0f ? 1 : kArcSamples;
    for (int32_t k = 0; k < samples; ++k) {
      engine::Point2D tangent;
      const engine::Point2D p = samples == 1
                                    ? engine::curveItemStart(*item)
                                    : engine::itemTangentAt(*item, static_cast<float>(k) / samples, tangent);
      engine::Point3D q, normal;
      // One point that cannot be mapped empties the whole outline. The callers ask for at least
      // two or three points, so such a face is passed over rather than tested with a gap in it.
      if (!fold::mapFacePoint(design, face, p.x, p.y, &q, &normal)) return {};
      points.push_back(q);
    }
  }
  return points;
}

// Tests the outline as edges in every snap mode. In the vertex mode the move from the edge to one
// of its ends or its middle comes last, in snapToEdgeEnds, and only for the winning candidate.
void gatherFace(const engine::Camera& camera, fold::SceneDesign* design, fold::Face* face,
                engine::Point2D position, float tolerance, Gathered* g) {
  const std::vector<engine::Point3D> points = outlinePoints(design, face);
  if (points.size() < 2) return;
  PickPolygon polygon;
  beginPickPolygon(&polygon, camera, tolerance, face->frame, kPickEdgePoint,
                   static_cast<int32_t>(points.size()));
  polygon.twoSided = 1;
  for (const engine::Point3D& p : points) addPickPolygonVertex(&polygon, p);
  PickHit hit, start, end;
  testPickPolygon(nullptr, polygon, position, &hit, &start, &end);
  offer(g, hit, start, end, tolerance, design, face);
}

// Offers each polygon of the mesh as a candidate of its own. The candidates carry no face, and
// that is how dropHidden and snap3DPoint tell them from outline edges later.
void gatherMesh(const engine::Camera& camera, fold::SceneDesign* design, const fold::SolidModel& model,
                const fold::Mesh& mesh, int32_t kind, engine::Point2D position, float tolerance,
                Gathered* g) {
  if (!mesh.vertices || !mesh.indices || !mesh.polygonStarts) return;
  for (int32_t p = 0; p < mesh.polygonCount; ++p) {
    const int32_t first = mesh.polygonStarts[p];
    // polygonStarts needs one entry more than there are polygons: starts of 0, 4 and 7 describe a
    // polygon of four vertices and one of three.
    const int32_t n = mesh.polygonStarts[p + 1] - first;
    if (n < 2) continue;
    PickPolygon polygon;
    beginPickPolygon(&polygon, camera, tolerance, design->modelFrame, kind, n);
    polygon.twoSided = model.twoSided != 0 ? 1 : 0;
    for (int32_t k = 0; k < n; ++k) {
      // The vertices are packed in threes, so index 5 reads the floats 15, 16 and 17.
      const float* v = mesh.vertices + 3 * mesh.indices[first + k];
      addPickPolygonVertex(&polygon, {v[0], v[1], v[2]});
    }
    PickHit hit, start, end;
    testPickPolygon(nullptr, polygon, position, &hit, &start, &end);
    offer(g, hit, start, end, tolerance, design, nullptr);
  }
}

// Candidates behind a nearer surface get state 0; those on a surface
// (distance 0) stay.
void dropHidden(engine::EngineContext* workspace, const engine::Camera& camera, float tolerance,
                Gathered* g) {
  for (int32_t i = 0; i < g->count; ++i) {
    SnapResult& c = g->list[i];
    if (c.state != 1) continue;
    // The surface is probed at the candidate's own screen point, not at the cursor, since the two
    // can differ by up to the tolerance.
    const float surface =
        surfaceDepthAt(workspace, nullptr, camera, {c.hit.screenX, c.hit.screenY}, tolerance);
    // The margin keeps an edge from being hidden by the surface it belongs to. For a face it is
    // half the caliper plus 0.05, at most 1: a caliper of 0.5 gives 0.3, a caliper of 3 gives 1.
    // Mesh edges get a fixed 3.
    const float margin = c.face ? std::min(1.0f, c.design->caliper / 2.0f + 0.05f) : kMeshHiddenBy;
    if (surface < c.hit.depth - margin) c.state = 0;
  }
}

PickHit screenPoint(const engine::Camera& camera, const engine::Point3D& p, float x, float y) {
  PickHit h;
  h.depth = projectToScreen(camera, nullptr, p, &h.screenX, &h.screenY);
  h.worldX = p.x;
  h.worldY = p.y;
  h.worldZ = p.z;
  h.distance = std::hypot(h.screenX - x, h.screenY - y);
  return h;
}

// The nearest of the snapped edge's start, end and middle, within the
// tolerance; false when all three lie farther.
bool snapToEdgeEnds(SnapResult* r, float x, float y, float tolerance, bool perspective) {
  (void)perspective;
  // The middle is averaged field by field from the stored ends, without projecting again.
  PickHit mid;
  mid.screenX = (r->start.screenX + r->end.screenX) / 2;
  mid.screenY = (r->start.screenY + r->end.screenY) / 2;
  mid.depth = (r->start.depth + r->end.depth) / 2;
  mid.worldX = (r->start.worldX + r->end.worldX) / 2;
  mid.worldY = (r->start.worldY + r->end.worldY) / 2;
  mid.worldZ = (r->start.worldZ + r->end.worldZ) / 2;
  const auto dist = [&](const PickHit& h) { return std::hypot(h.screenX - x, h.screenY - y); };
  const float ds = dist(r->start), de = dist(r->end), dm = dist(mid);
  if (ds > tolerance && de > tolerance && dm > tolerance) return false;
  // The middle wins only when strictly nearer than both ends, and the start wins a tie with the
  // end; with all three 4 pixels away the start is taken.
  const PickHit& chosen = dm < ds && dm < de ? mid : (ds <= de ? r->start : r->end);
  // Measured again from the position because the averaged middle never had its distance filled in.
  const float distance = dist(chosen);
  r->hit = chosen;
  r->hit.distance = distance;
  return true;
}

// Corners 0 to 3 go round the box at its lowest z, and 4 to 7 lie above them in the same order.
// The edge table in snapToBoxEdges depends on this numbering. A box with a minimum above its
// maximum counts as empty, while a flat one passes.
bool sceneBoxCorners(const fold::Scene3D& scene, std::array<engine::Point3D, 8>* corners) {
  if (!scene.boundingBoxOn) return false;
  const engine::Box3D& b = scene.sceneBox;
  if (b.min.x > b.max.x || b.min.y > b.max.y || b.min.z > b.max.z) return false;
  const float xs[4] = {b.min.x, b.max.x, b.max.x, b.min.x};
  const float ys[4] = {b.min.y, b.min.y, b.max.y, b.max.y};
  for (int k = 0; k < 4; ++k) {
    (*corners)[static_cast<size_t>(k)] = {xs[k], ys[k], b.min.z};
    (*corners)[static_cast<size_t>(k + 4)] = {xs[k], ys[k], b.max.z};
  }
  return true;
}

// The box corner within the tolerance of (x, y), nearest first.
bool snapToBoxCorner(const fold::Scene3D& scene, const engine::Camera& camera, float x, float y,
                     float tolerance, SnapResult* result) {
  std::array<engine::Point3D, 8> corners;
  if (!sceneBoxCorners(scene, &corners)) return false;
  // Starting from the tolerance makes one comparison do both jobs: a corner must be within reach
  // and nearer than the last one found. The result stays untouched when none is.
  float best = tolerance;
  bool found = false;
  for (const engine::Point3D& c : corners) {
    const PickHit h = screenPoint(camera, c, x, y);
    if (h.distance < best) {
      best = h.distance;
      *result = SnapResult{};
      result->hit = result->start = result->end = h;
      result->state = 1;
      found = true;
    }
  }
  return found;
}

// The reference point of the mate under the position within the distance:
// its anchor on its face, off the board by the mate's offset, in the
// candidate list as start, end and hit at depth 0. Answers whether it went
// in.
bool snapToMatePoint(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                     float distance, Gathered* g) {
  float picked = kPickMiss;
  // pickMate takes whole pixels, while the distance to the anchor below is measured from the
  // unrounded position.
  const int32_t px = static_cast<int32_t>(std::lround(x)), py = static_cast<int32_t>(std::lround(y));
  fold::Mate* mate = pickMate(workspace, nullptr, camera, px, py, distance, &picked);
  if (!mate) return false;
  engine::Point3D local, normal;
  if (!fold::mapFacePoint(mate->design, mate->face, mate->anchor.x, mate->anchor.y, &local, &normal))
    return false;
  const float offset = mateFaceOffset(mate->design, mate);
  const engine::Point3D off{local.x + offset * normal.x, local.y + offset * normal.y,
                            local.z + offset * normal.z};
  engine::Point3D world;
  engine::transformPoint3D(off, mate->face->frame, &world);
  PickHit hit = screenPoint(camera, world, x, y);
  // The figure from pickMate replaces the anchor's distance when it is smaller: with the anchor 12
  // pixels away and a figure of 4, the mate competes with 4. A figure of 0.001 or less is not
  // used.
  if (picked > 1e-3f && picked < hit.distance) hit.distance = picked;
  if (!(hit.distance < distance)) return false;
  // Depth 0 puts the mate point in front of everything gathered, and the nearest depth is lowered
  // to match, so the result reports 0 as well.
  hit.depth = 0.0f;
  float unused = kPickMiss;
  insertPickCandidate(hit, hit, hit, g->list, &g->count, &unused, mate->design, mate->face);
  g->nearest = std::min(g->nearest, 0.0f);
  return true;
}

// The face's outline polygon tested as a region at the position: its
// distance (0 inside) and depth.
PickHit faceRegionHit(const engine::Camera& camera, fold::SceneDesign* design, fold::Face* face,
                      engine::Point2D position, float distance) {
  PickHit hit;
  const std::vector<engine::Point3D> points = outlinePoints(design, face);
  // Fewer than three points enclose no area, so the hit goes back as it was constructed.
  if (points.size() < 3) return hit;
  PickPolygon polygon;
  beginPickPolygon(&polygon, camera, distance, face->frame, kPickRegion, static_cast<int32_t>(points.size()));
  polygon.twoSided = 1;
  for (const engine::Point3D& p : points) addPickPolygonVertex(&polygon, p);
  testPickPolygon(nullptr, polygon, position, &hit, nullptr, nullptr);
  return hit;
}

}  // namespace

int32_t snapToBoxEdges(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                       float tolerance, SnapResult* result) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  std::array<engine::Point3D, 8> corners;
  // Written as a negated comparison so that a tolerance that is not a number is refused along with
  // zero and negative ones.
  if (!scene || !result || !(tolerance > 0.0f) || !sceneBoxCorners(*scene, &corners)) return 0;
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  float best = 1e10f;
  int bestEdge = -1;
  for (int e = 0; e < 12; ++e) {
    engine::Point2D a, b;
    projectToScreen(camera, nullptr, corners[static_cast<size_t>(kEdges[e][0])], &a.x, &a.y);
    projectToScreen(camera, nullptr, corners[static_cast<size_t>(kEdges[e][1])], &b.x, &b.y);
    const float d = engine::pointSegmentDistance({x, y}, a, b);
    if (d < best) {
      best = d;
      bestEdge = e;
    }
  }
  if (bestEdge < 0 || !(best < tolerance)) return 0;
  const engine::Point3D& p = corners[static_cast<size_t>(kEdges[bestEdge][0])];
  const engine::Point3D& q = corners[static_cast<size_t>(kEdges[bestEdge][1])];
  *result = SnapResult{};
  result->start = screenPoint(camera, p, x, y);
  result->end = screenPoint(camera, q, x, y);
  // The hit is the edge's middle, so its distance can be far above the tolerance. For an edge
  // drawn from (0, 0) to (100, 0) and a position of (10, 3), the edge is 3 pixels away but a
  // middle at (50, 0) is about 40.
  result->hit = screenPoint(camera, {(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2}, x, y);
  result->state = 1;
  return 1;
}

fold::Fold* snapToFoldEdge(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                           float maxDistance, SnapResult* candidates, int32_t* count, float* nearestDepth,
                           int32_t* kindOut, float* distanceOut) {
  fold::SceneDesign* design = nullptr;
  fold::Fold* fold = nullptr;
  // The search reaches twice as far as asked because the lines measured below lie off the fold
  // itself, on either side of the board. The real limit is applied to them afterwards.
  pickFold(workspace, camera, x, y, 2.0f * maxDistance, 0.0f, false, &design, &fold);
  if (!fold || !fold->nearFace || !fold->farFace) return nullptr;
  engine::Point3D s, e, nearNormal, farNormal, unused;
  if (!fold::mapFacePointToWorld(design, fold->nearFace, fold->start, &s, &nearNormal) ||
      !fold::mapFacePointToWorld(design, fold->nearFace, fold->end, &e, &unused) ||
      !fold::mapFacePointToWorld(design, fold->farFace, fold->start, &unused, &farNormal))
    return nullptr;
  engine::Point3D bisector{nearNormal.x + farNormal.x, nearNormal.y + farNormal.y,
                           nearNormal.z + farNormal.z};
  // When the two normals point in opposite directions their sum vanishes and gives no direction,
  // so the near face's normal stands in.
  if (engine::normalize3D(&bisector) < 1e-3f) bisector = nearNormal;
  const float halfOpening = (kPi - fold->angle) / 2.0f;
  // The offset grows as the fold closes, so that the line lies where the two board surfaces meet.
  // With a caliper of 0.5, an angle of pi gives 0.25 and an angle of pi/2 gives 0.25 / 0.7071,
  // about 0.354; smaller angles stay at that value.
  const float offset = design->caliper / 2.0f / std::max(std::cos(halfOpening), kLeastHalfCosine);
  float best = kPickMiss;
  int32_t side = 0;
  engine::Point3D bestStart, bestEnd;
  // Side 1 lies along the bisector and side 2 against it. Only a strictly smaller distance
  // replaces the best, so side 1 wins a tie.
  for (int32_t k = 1; k <= 2; ++k) {
    const float sign = k == 1 ? offset : -offset;
    const engine::Point3D a{s.x + sign * bisector.x, s.y + sign * bisector.y, s.z + sign * bisector.z};
    const engine::Point3D b{e.x + sign * bisector.x, e.y + sign * bisector.y, e.z + sign * bisector.z};
    engine::Point2D pa, pb;
    projectToScreen(camera, nullptr, a, &pa.x, &pa.y);
    projectToScreen(camera, nullptr, b, &pb.x, &pb.y);
    const float d = engine::pointSegmentDistance({x, y}, pa, pb);
    if (d < best) {
      best = d;
      side = k;
      bestStart = a;
      bestEnd = b;
    }
  }
  // Both outputs are written before the distance test, so they are set even when the line proves
  // too far and null is returned. The earlier returns leave them as the caller set them.
  if (kindOut) *kindOut = side + 2;
  if (distanceOut) *distanceOut = best;
  if (!(best < maxDistance)) return nullptr;
  PickHit start = screenPoint(camera, bestStart, x, y), end = screenPoint(camera, bestEnd, x, y);
  const engine::Point3D m{(bestStart.x + bestEnd.x) / 2, (bestStart.y + bestEnd.y) / 2,
                          (bestStart.z + bestEnd.z) / 2};
  const PickHit mid = screenPoint(camera, m, x, y);
  const PickHit& chosen = mid.distance < start.distance && mid.distance < end.distance
                              ? mid
                              : (start.distance <= end.distance ? start : end);
  // The line can be in reach while its ends and middle are not: 3 pixels to the line, 40 to the
  // nearest of the points, a limit of 10. Such a point still goes in, except for group role 2. The
  // fold is returned either way.
  if (fold->groupRole != kMemberJoinedRole || chosen.distance < maxDistance)
    insertPickCandidate(chosen, start, end, candidates, count, nearestDepth, design, fold->nearFace);
  return fold;
}

void refreshSnapHover(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                      float distance) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return;
  // The old list goes before anything is searched, so entries from the last position never mix
  // with the new ones.
  fold::freeHoverList(workspace);
  struct Hovered {
    fold::SceneDesign* design;
    fold::Face* face;
    float depth;
  };
  std::vector<Hovered> found;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design->state[fold::kStateHidden] != 0 || fold::getDesignModel(design)) continue;
    for (fold::Face* face = design->faces; face; face = face->nextFace) {
      const PickHit hit = faceRegionHit(camera, design, face, {x, y}, distance);
      if (hit.distance < distance) found.push_back({design, face, hit.depth});
    }
  }
  // The sort is stable, so faces at equal depth keep the order of the scene and the list does not
  // reshuffle between calls.
  std::stable_sort(found.begin(), found.end(),
                   [](const Hovered& a, const Hovered& b) { return a.depth < b.depth; });
  for (const Hovered& h : found)
    scene->hoverLast = fold::appendHighlightEntry(&scene->hovers, h.design, h.face);
  scene->hoverCurrent = scene->hovers;
}

int32_t snap3DPoint(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                    float tolerance, int32_t mode, SnapResult* result, fold::Fold** foldOut) {
  // Cleared before any return, so the caller sees a fold only when the answer came from the
  // candidates.
  if (foldOut) *foldOut = nullptr;
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !result) return kSnapNothing;
  const engine::Point2D position{x, y};
  // Meshes are tested for vertices directly in the vertex mode. Faces are not, and get their ends
  // and middle at the end of this function.
  const int32_t meshKind = mode == kSnapVertex ? kPickEdgeVertex : kPickEdgePoint;
  Gathered g;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design->state[fold::kStateHidden] != 0) continue;
    if (const fold::SolidModel* model = fold::getDesignModel(design)) {
      // A cheap test that skips whole models and meshes out of reach. A radius of 0 or less means
      // there is no usable sphere, so the polygons are tested anyway.
      if (model->radius > 0.0f && !pickSpherePasses(camera, &design->modelFrame, model->centre.data(),
                                                    model->radius, position, tolerance))
        continue;
      for (const fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh)
        if (mesh->radius <= 0.0f || pickSpherePasses(camera, &design->modelFrame, mesh->centre.data(),
                                                     mesh->radius, position, tolerance))
          gatherMesh(camera, design, *model, *mesh, meshKind, position, tolerance, &g);
      continue;
    }
    for (fold::Face* face = design->faces; face; face = face->nextFace)
      gatherFace(camera, design, face, position, tolerance, &g);
  }
  // In wire mode 1 or with transparency on, edges behind other surfaces may be snapped to, so
  // nothing is dropped.
  if (g.count > 0 && scene->wireMode != kWireOnly && camera.transparencyMode == 0)
    dropHidden(workspace, camera, tolerance, &g);

  // The fold line has to beat the first candidate left, not just the tolerance: with a tolerance
  // of 10 and a candidate at 4 pixels, the line must lie within 4. The floor of 0.001 in the call
  // below keeps the limit above zero when a candidate lies exactly at the position.
  float reach = tolerance;
  for (int32_t i = 0; i < g.count; ++i)
    if (g.list[i].state != 0) {
      reach = g.list[i].hit.distance;
      break;
    }
  int32_t foldKind = 0;
  float foldDistance = kPickMiss;
  fold::Fold* fold = snapToFoldEdge(workspace, camera, x, y, std::max(reach, 1e-3f), g.list, &g.count,
                                    &g.nearest, &foldKind, &foldDistance);
  // A mate point must be nearer than both the fold line and the first candidate. When it goes in,
  // the fold is forgotten, so foldOut stays null.
  if (scene->showMates != 0 && snapToMatePoint(workspace, camera, x, y, std::min(foldDistance, reach), &g))
    fold = nullptr;

  // Searched again because the fold and mate steps may have put entries in front of the earlier
  // one.
  const SnapResult* first = nullptr;
  for (int32_t i = 0; i < g.count && !first; ++i)
    if (g.list[i].state == 1 || g.list[i].state == 2) first = &g.list[i];
  // Held to the tolerance because a fold's point can lie much farther off than its line; one 40
  // pixels away counts as 10 when the tolerance is 10.
  const float best = first ? std::min(first->hit.distance, tolerance) : tolerance;
  if (scene->hovers) refreshSnapHover(workspace, camera, x, y, best);
  SnapResult box;
  if (mode != kSnapVertex && snapToBoxEdges(workspace, camera, x, y, best, &box)) {
    *result = box;
    // Set after the copy, which would otherwise overwrite it.
    result->nearestDepth = g.nearest;
    return kSnapBoxEdge;
  }
  if (mode == kSnapVertex && snapToBoxCorner(*scene, camera, x, y, tolerance, &box)) {
    *result = box;
    result->nearestDepth = g.nearest;
    return kSnapSpecial;
  }
  // The lines the tools marked: a special one answers for itself; the
  // points of faces that would decide after an ordinary line are the erect
  // operations' search, so such a line leaves the candidates to decide.
  SnapResult line;
  // The vertex mode searches with the full tolerance because the line's points, not the line
  // itself, are compared with the best distance further down.
  const int32_t lineAnswer =
      snapToLineFeature(workspace, camera, x, y, mode == kSnapVertex ? tolerance : best, g.nearest, &line);
  if (lineAnswer == kSpecialLineFeature && mode != kSnapVertex) {
    *result = line;
    result->nearestDepth = g.nearest;
    return mode == kSnapEdgePoint ? kSnapSpecial : kSnapBoxEdge;
  }
  if (lineAnswer == kSpecialLineFeature) {
    // The first of start, hit and end that is nearer than the best candidate is taken, even if a
    // later one is nearer still.
    for (const PickHit* p : {&line.start, &line.hit, &line.end}) {
      const float d = std::hypot(p->screenX - x, p->screenY - y);
      if (!(d < best)) continue;
      *result = line;
      result->start = result->end = result->hit = *p;
      result->hit.distance = d;
      result->nearestDepth = g.nearest;
      return kSnapSpecial;
    }
  }
  if (!first) return kSnapNothing;
  *result = *first;
  result->nearestDepth = g.nearest;
  if (foldOut) *foldOut = fold;
  // A fold's point and a mesh hit are final here. Only a face candidate goes on to be moved to an
  // end or the middle of its edge; a mate point has all three in one place and so stays put.
  if (fold || !result->face) return kSnapFound;
  // The result has already been filled when this fails, so the caller must go by the answer and
  // not by the contents of the result.
  if (mode == kSnapVertex && !snapToEdgeEnds(result, x, y, tolerance, camera.perspectiveOn != 0))
    return kSnapNothing;
  return kSnapFound;
}

}  // namespace render
