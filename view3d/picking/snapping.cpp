/*
 * Turns a cursor position in the 3D view into a snap result: an edge, corner, middle, fold line,
 * mate anchor, box edge or marked line near it on the screen. snap3DPoint drives the work. It
 * gathers edge candidates from faces and meshes, strikes out the hidden ones, and lets a fold line
 * or mate join them if nearer. Boxes, meeting faces and marked lines may then answer ahead of that
 * list. The steps share one candidate list and one nearest depth, so their order matters: the
 * distance of the best candidate so far becomes the reach of later tests.
 */
#include "view3d/picking/snapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/scan/item_picking.h"
#include "fold/designs/scene_clearing.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/highlight_list.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/placement/face_mapping.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/scene_scale.h"
#include "view3d/picking/line_snapping.h"
#include "view3d/picking/pick_polygon.h"
#include "view3d/picking/scene_pick.h"
#include "view3d/picking/design_boxes.h"

namespace render {

namespace {

constexpr float kPi = 3.1415927f;
// A depth passes while it is under 1.2 times the nearest one: with the nearest at 100, a hit at
// 119 stays and one at 121 is refused. Both offer and snapToFacePoint use it.
constexpr float kNearerDepth = 1.2f;
constexpr float kMeshHiddenBy = 3.0f;
// The cosine of 45 degrees. As a floor for the divisor in snapToFoldEdge it keeps the offset from
// growing past about 0.707 calipers at sharp folds.
constexpr float kLeastHalfCosine = 0.707107f;
// Points taken per arc; a straight item gives one.
constexpr int32_t kArcSamples = 8;
constexpr int16_t kMemberJoinedRole = 2;
constexpr int32_t kWireOnly = 1;

// The state handed through the steps of one snap3DPoint call. The nearest depth outlives refused
// candidates and later serves as the depth limit for marked lines and meeting faces.
struct Gathered {
  SnapResult list[kMaxSnapCandidates];
  int32_t count = 0;
  float nearest = kPickMiss;  // J: the nearest depth of every test
};

void offer(Gathered* g, const PickHit& hit, const PickHit& start, const PickHit& end, float tolerance,
           fold::SceneDesign* design, fold::Face* face) {
  // The depth is noted before the tests, so a hit too far from the cursor on the screen still
  // tightens the limit for those offered after it. Candidates taken earlier are not measured again
  // here.
  if (hit.depth < g->nearest) g->nearest = hit.depth;
  if (!(hit.distance < tolerance) || !(hit.depth < kNearerDepth * g->nearest)) return;
  // A throwaway depth for the list insertion, so that g->nearest changes in this function by the
  // line above alone.
  float unused = kPickMiss;
  insertPickCandidate(hit, start, end, g->list, &g->count, &unused, design, face);
}

// The face's outline in its own 3D coordinates, arcs sampled.
std::vector<engine::Point3D> outlinePoints(const fold::SceneDesign* design, const fold::Face* face) {
  std::vector<engine::Point3D> points;
  for (const engine::Item* item = face->outline; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    // A negative radius marks a straight item, for which its start point is enough.
    const int32_t samples =
        static_cast<const engine::LineItem*>(item)->geometry.radius < 0.0f ? 1 : kArcSamples;
    // Arc samples run from 0/8 to 7/8. The end point is left out because the next item's start
    // supplies it, which avoids a doubled vertex.
    for (int32_t k = 0; k < samples; ++k) {
      engine::Point2D tangent;
      const engine::Point2D p = samples == 1
                                    ? engine::curveItemStart(*item)
                                    : engine::itemTangentAt(*item, static_cast<float>(k) / samples, tangent);
      engine::Point3D q, normal;
      // One point that can't be mapped empties the whole outline, so callers drop the face instead
      // of testing a broken polygon.
      if (!fold::mapFacePoint(design, face, p.x, p.y, &q, &normal)) return {};
      points.push_back(q);
    }
  }
  return points;
}

// Offers the outline edge of one face near the position. The points stay in the face's own
// coordinates, and the polygon gets the face's frame to place them in the world.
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

// Tests each polygon of a mesh by itself and offers its hit. The vertices are in the model's
// coordinates, placed by the design's modelFrame.
void gatherMesh(const engine::Camera& camera, fold::SceneDesign* design, const fold::SolidModel& model,
                const fold::Mesh& mesh, int32_t kind, engine::Point2D position, float tolerance,
                Gathered* g) {
  if (!mesh.vertices || !mesh.indices || !mesh.polygonStarts) return;
  for (int32_t p = 0; p < mesh.polygonCount; ++p) {
    // polygonStarts holds one entry more than there are polygons, so the next start closes the
    // last one. Starts of 0, 4, 7 give polygon 0 the indices 0 to 3 and polygon 1 the indices 4 to
    // 6.
    const int32_t first = mesh.polygonStarts[p];
    const int32_t n = mesh.polygonStarts[p + 1] - first;
    if (n < 2) continue;
    PickPolygon polygon;
    beginPickPolygon(&polygon, camera, tolerance, design->modelFrame, kind, n);
    polygon.twoSided = model.twoSided != 0 ? 1 : 0;
    for (int32_t k = 0; k < n; ++k) {
      // Vertices are packed as three floats, hence the factor 3 on the index.
      const float* v = mesh.vertices + 3 * mesh.indices[first + k];
      addPickPolygonVertex(&polygon, {v[0], v[1], v[2]});
    }
    PickHit hit, start, end;
    testPickPolygon(nullptr, polygon, position, &hit, &start, &end);
    // The null face marks a mesh candidate. dropHidden gives it the wider margin, and snap3DPoint
    // answers it without moving it to an edge end.
    offer(g, hit, start, end, tolerance, design, nullptr);
  }
}

// Candidates behind a nearer surface get state 0; those on a surface
// (distance 0) stay.
void dropHidden(engine::EngineContext* workspace, const engine::Camera& camera, float tolerance,
                Gathered* g) {
  for (int32_t i = 0; i < g->count; ++i) {
    SnapResult& c = g->list[i];
    // Entries in another state are left as they are.
    if (c.state != 1) continue;
    // The surface is looked up at the candidate's own screen point and not at the cursor, since
    // the two can lie up to the tolerance apart.
    const float surface =
        surfaceDepthAt(workspace, nullptr, camera, {c.hit.screenX, c.hit.screenY}, tolerance);
    // The margin keeps a board from hiding its own edges: half the caliper plus 0.05, at most 1. A
    // caliper of 0.5 gives 0.3, one of 3 gives 1. Mesh candidates get 3.
    const float margin = c.face ? std::min(1.0f, c.design->caliper / 2.0f + 0.05f) : kMeshHiddenBy;
    // The entry stays in the list with state 0, and the later searches through the list pass over
    // it.
    if (surface < c.hit.depth - margin) c.state = 0;
  }
}

// Projects a world point and packs it as a hit, with its depth and its screen distance to (x, y).
// No frame is passed on, so points in face or model coordinates must be transformed first.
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
  // The middle is made by averaging the two ends, as the result holds no hit for it.
  PickHit mid;
  mid.screenX = (r->start.screenX + r->end.screenX) / 2;
  mid.screenY = (r->start.screenY + r->end.screenY) / 2;
  mid.depth = (r->start.depth + r->end.depth) / 2;
  mid.worldX = (r->start.worldX + r->end.worldX) / 2;
  mid.worldY = (r->start.worldY + r->end.worldY) / 2;
  mid.worldZ = (r->start.worldZ + r->end.worldZ) / 2;
  const auto dist = [&](const PickHit& h) { return std::hypot(h.screenX - x, h.screenY - y); };
  const float ds = dist(r->start), de = dist(r->end), dm = dist(mid);
  // A distance equal to the tolerance still counts, unlike in the searches that compare with
  // less-than.
  if (ds > tolerance && de > tolerance && dm > tolerance) return false;
  // The middle wins only when strictly nearer than both ends, and the start wins a tie with the
  // end. Distances of 4 to the start, 9 to the end and 4 to the middle choose the start.
  const PickHit& chosen = dm < ds && dm < de ? mid : (ds <= de ? r->start : r->end);
  const float distance = dist(chosen);
  // Only the hit moves; start and end go on describing the whole edge.
  r->hit = chosen;
  r->hit.distance = distance;
  return true;
}

// Empty means turned inside out along some axis. A flat box, with equal bounds on an axis, is not
// empty and can still be snapped to.
bool boxEmpty(const engine::Box3D& b) {
  return b.min.x > b.max.x || b.min.y > b.max.y || b.min.z > b.max.z;
}

void widen(engine::Box3D* box, const engine::Box3D& by) {
  box->min = {std::min(box->min.x, by.min.x), std::min(box->min.y, by.min.y), std::min(box->min.z, by.min.z)};
  box->max = {std::max(box->max.x, by.max.x), std::max(box->max.y, by.max.y), std::max(box->max.z, by.max.z)};
}

// A box a snap reaches and the design it belongs to (none for the scene's
// box and the selection's).
struct SnapBox {
  engine::Box3D box;
  fold::SceneDesign* design = nullptr;
};

// The boxes a snap reaches, in order: the box of each shown design whose box
// is shown, the scene's box while it is shown, and the box round the design
// selection.
std::vector<SnapBox> snapBoxes(engine::EngineContext* workspace, const fold::Scene3D& scene) {
  // The order settles ties: both users of this list replace their best only for a strictly smaller
  // distance, so a design's box wins over a scene or selection box with the same edge.
  std::vector<SnapBox> boxes;
  for (fold::SceneDesign* design = scene.designs; design; design = design->nextDesign) {
    // The box must be switched on and the design visible; either one failing leaves the design
    // out.
    if (design->displayFlag == 0 || design->state[fold::kStateHidden] != 0) continue;
    engine::Box3D box;
    fold::getDesignExtents(workspace, design, design, false, nullptr, &box);
    if (!boxEmpty(box)) boxes.push_back({box, design});
  }
  if (scene.boundingBoxOn && !boxEmpty(scene.sceneBox)) boxes.push_back({scene.sceneBox, nullptr});
  engine::Box3D selection;
  if (designSelectionBox(workspace, &selection) && !boxEmpty(selection))
    boxes.push_back({selection, nullptr});
  return boxes;
}

// The box's corners: the four at its lowest z, then the four at its
// highest, each four round the box.
std::array<engine::Point3D, 8> boxCorners(const engine::Box3D& b) {
  // Corner k + 4 lies straight above corner k. The edge table in snapToBoxEdges is written for
  // this numbering and has to change along with it.
  std::array<engine::Point3D, 8> corners;
  // Read in pairs, xs and ys walk round the rectangle: (min, min), (max, min), (max, max), (min,
  // max).
  const float xs[4] = {b.min.x, b.max.x, b.max.x, b.min.x};
  const float ys[4] = {b.min.y, b.min.y, b.max.y, b.max.y};
  for (int k = 0; k < 4; ++k) {
    corners[static_cast<size_t>(k)] = {xs[k], ys[k], b.min.z};
    corners[static_cast<size_t>(k + 4)] = {xs[k], ys[k], b.max.z};
  }
  return corners;
}

}  // namespace

// Lists the 8 corners and 12 edge middles, 20 points in all. Indices 0 to 7 go round the lowest z
// with corners and middles alternating, 8 to 11 are the middles of the upright edges, and 12 to 19
// repeat the round at the highest z.
std::array<engine::Point3D, kBoxReferencePoints> boxReferencePoints(const engine::Box3D& box) {
  const float a = box.min.x, b = box.min.y, c = box.min.z, d = box.max.x, e = box.max.y, f = box.max.z;
  const float l = (a + d) / 2, m = (b + e) / 2, o = (c + f) / 2;
  return {{{a, b, c}, {l, b, c}, {d, b, c}, {d, m, c}, {d, e, c}, {l, e, c}, {a, e, c},
           {a, m, c}, {a, b, o}, {d, b, o}, {d, e, o}, {a, e, o}, {a, b, f}, {l, b, f},
           {d, b, f}, {d, m, f}, {d, e, f}, {l, e, f}, {a, e, f}, {a, m, f}}};
}

namespace {

// The box reference point (corner or edge middle) within the tolerance of
// (x, y), nearest first.
bool snapToBoxCorner(engine::EngineContext* workspace, const fold::Scene3D& scene,
                     const engine::Camera& camera, float x, float y, float tolerance, SnapResult* result) {
  if (!(tolerance > 0.0f)) return false;
  // Starting at the tolerance makes it the limit as well: a point exactly that far away is
  // refused, and after a find only a nearer one replaces it.
  float best = tolerance;
  bool found = false;
  for (const SnapBox& entry : snapBoxes(workspace, scene))
    for (const engine::Point3D& c : boxReferencePoints(entry.box)) {
      const PickHit h = screenPoint(camera, c, x, y);
      if (h.distance < best) {
        best = h.distance;
        *result = SnapResult{};
        // A point has no extent, so start, end and hit coincide. The face stays null, and the
        // design is null for the scene's or the selection's box.
        result->hit = result->start = result->end = h;
        result->design = entry.design;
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
  // pickMate works on whole pixels, so the position is rounded to the nearest one and not cut off.
  const int32_t px = static_cast<int32_t>(std::lround(x)), py = static_cast<int32_t>(std::lround(y));
  fold::Mate* mate = pickMate(workspace, nullptr, camera, px, py, distance, &picked);
  if (!mate) return false;
  engine::Point3D local, normal;
  if (!fold::mapFacePoint(mate->design, mate->face, mate->anchor.x, mate->anchor.y, &local, &normal))
    return false;
  // The offset is added along the normal while the point is still in the face's coordinates; the
  // face's frame then carries the finished point into the world.
  const float offset = mateFaceOffset(mate->design, mate);
  const engine::Point3D off{local.x + offset * normal.x, local.y + offset * normal.y,
                            local.z + offset * normal.z};
  engine::Point3D world;
  engine::transformPoint3D(off, mate->face->frame, &world);
  PickHit hit = screenPoint(camera, world, x, y);
  // The cursor may be nearer to the picked mate than to its anchor, and then the smaller distance
  // counts: an anchor 12 away with a picked value of 3 gives 3. A picked value of 0.001 or less
  // leaves the anchor's distance standing.
  if (picked > 1e-3f && picked < hit.distance) hit.distance = picked;
  if (!(hit.distance < distance)) return false;
  // Depth 0 puts the mate in front of any candidate with a positive depth. It is set after the
  // distance test, which does not depend on it.
  hit.depth = 0.0f;
  float unused = kPickMiss;
  insertPickCandidate(hit, hit, hit, g->list, &g->count, &unused, mate->design, mate->face);
  // A nearest depth of 0 or less also switches off the depth limit in snapToFacePoint, which
  // applies just to limits above 0.
  g->nearest = std::min(g->nearest, 0.0f);
  return true;
}

// The face's outline polygon tested as a region at the position: its
// distance (0 inside) and depth.
PickHit faceRegionHit(const engine::Camera& camera, fold::SceneDesign* design, fold::Face* face,
                      engine::Point2D position, float distance, int32_t kind = kPickRegion) {
  // Fewer than three outline points enclose no region, and the hit goes back as it was
  // constructed.
  PickHit hit;
  const std::vector<engine::Point3D> points = outlinePoints(design, face);
  if (points.size() < 3) return hit;
  PickPolygon polygon;
  beginPickPolygon(&polygon, camera, distance, face->frame, kind, static_cast<int32_t>(points.size()));
  polygon.twoSided = 1;
  for (const engine::Point3D& p : points) addPickPolygonVertex(&polygon, p);
  testPickPolygon(nullptr, polygon, position, &hit, nullptr, nullptr);
  return hit;
}

constexpr int32_t kMostHintFaces = 6;
// Compared with the length of the cross product of two unit normals, which is the sine of the
// angle between the planes. Planes within about 2.9 degrees of parallel are skipped.
constexpr float kLeastPlaneCross = 0.05f;
constexpr float kOnOutline = engine::kPointTolerance;
// Every step keeps two thirds of the interval, so 40 steps shrink it to about 1e-7 of the segment,
// near the limit of a float.
constexpr int32_t kFootSearchSteps = 40;
constexpr float kHiddenFacePointBy = 1.0f;

using engine::Point3D;

Point3D along(const Point3D& p, const Point3D& d, float t) {
  return {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
}

// A face under the position: its outline in the world, its plane and the
// depth of its point under the position.
struct HintFace {
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  float depth = 0.0f;
  std::vector<Point3D> outline;
  Point3D normal;
  float height = 0.0f;  // normal . p for the plane's points
};

// Sums over all outline edges, so a concave outline or three points in a row do no harm, as they
// could with a normal from one corner. The square (0,0), (1,0), (1,1), (0,1) at z = 0 sums to (0,
// 0, 2): twice its area, pointing up by its winding. The plane's height is taken at the average of
// the points.
bool facePlane(HintFace* f) {
  Point3D n{0, 0, 0}, c{0, 0, 0};
  const size_t count = f->outline.size();
  for (size_t i = 0; i < count; ++i) {
    const Point3D& a = f->outline[i];
    const Point3D& b = f->outline[(i + 1) % count];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
    c = along(c, a, 1.0f / static_cast<float>(count));
  }
  // A vanishing sum means an outline without area; it has no usable plane and the face is dropped.
  if (engine::normalize3D(&n) < 1e-6f) return false;
  f->normal = n;
  f->height = dot(n, c);
  return true;
}

// The faces of shown designs (without solid models) whose outline lies
// within the distance of the position on the screen, nearest first, at
// most six.
std::vector<HintFace> facesUnderPosition(const fold::Scene3D& scene, const engine::Camera& camera,
                                         engine::Point2D position, float distance) {
  std::vector<HintFace> faces;
  for (fold::SceneDesign* design = scene.designs; design; design = design->nextDesign) {
    // Designs with a solid model are left out, as their edges come from the meshes.
    if (design->state[fold::kStateHidden] != 0 || fold::getDesignModel(design)) continue;
    for (fold::Face* face = design->faces; face; face = face->nextFace) {
      // Tried first as a region, which gives distance 0 inside. If that misses, the outline's
      // edges are tried, so a face whose border passes close to the cursor can still take part.
      PickHit hit = faceRegionHit(camera, design, face, position, distance);
      if (!(hit.distance < distance))
        hit = faceRegionHit(camera, design, face, position, distance, kPickEdgePoint);
      if (!(hit.distance < distance)) continue;
      HintFace f;
      f.design = design;
      f.face = face;
      f.depth = hit.depth;
      for (const Point3D& local : outlinePoints(design, face)) {
        Point3D world;
        engine::transformPoint3D(local, face->frame, &world);
        f.outline.push_back(world);
      }
      if (f.outline.size() >= 3 && facePlane(&f)) faces.push_back(std::move(f));
    }
  }
  // The stable sort keeps scene order among equal depths, so the answer doesn't flicker between
  // faces that lie at the same depth.
  std::stable_sort(faces.begin(), faces.end(),
                   [](const HintFace& a, const HintFace& b) { return a.depth < b.depth; });
  // Six faces bound the work in findEdgeHints to 15 pairs.
  if (faces.size() > static_cast<size_t>(kMostHintFaces)) faces.resize(static_cast<size_t>(kMostHintFaces));
  return faces;
}

// The stretch of the line p + t d (d of unit length, in the face's plane)
// that the face's outline covers: from the first to the last point where
// the line crosses or touches it. False when it misses the face.
bool clipLineToFace(const HintFace& f, const Point3D& p, const Point3D& d, float* t0, float* t1) {
  const size_t count = f.outline.size();
  bool found = false;
  // Widens the covered stretch to take in t. Since only the outermost values are kept, crossings
  // at 1, 3, 6 and 9 give the stretch 1 to 9, with the gap between 3 and 6 included.
  const auto note = [&](float t) {
    if (!found) *t0 = *t1 = t;
    *t0 = std::min(*t0, t);
    *t1 = std::max(*t1, t);
    found = true;
  };
  for (size_t i = 0; i < count; ++i) {
    const Point3D& a = f.outline[i];
    const Point3D& b = f.outline[(i + 1) % count];
    // The signed distance of a corner from the line, measured in the face's plane. Opposite signs
    // at the two ends of an edge mean that the line crosses it.
    const float sa = dot(cross(d, (a - p)), f.normal);
    const float sb = dot(cross(d, (b - p)), f.normal);
    const float ta = dot((a - p), d), tb = dot((b - p), d);
    // A corner on the line is noted directly. The crossing test below needs both ends clearly off
    // the line, so the divisor sa - sb cannot come near zero.
    if (std::fabs(sa) <= kOnOutline) note(ta);
    if ((sa > kOnOutline && sb < -kOnOutline) || (sa < -kOnOutline && sb > kOnOutline))
      note(ta + (tb - ta) * sa / (sa - sb));
  }
  // A line that merely touches one corner gives a stretch without length and counts as a miss.
  return found && *t1 - *t0 > kOnOutline;
}

// One stretch of a meeting line, with its ends in world coordinates and the face that covers it.
struct EdgeHint {
  fold::SceneDesign* design;
  fold::Face* face;
  Point3D a, b;
};

// The edges where two faces under the position meet: for every pair of
// faces whose planes are not parallel, the line common to both planes as
// far as each face covers it, kept (once for each face) while its screen
// line passes within the distance of the position.
std::vector<EdgeHint> findEdgeHints(const fold::Scene3D& scene, const engine::Camera& camera, float x,
                                    float y, float distance) {
  std::vector<EdgeHint> hints;
  const std::vector<HintFace> faces = facesUnderPosition(scene, camera, {x, y}, distance);
  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = i + 1; j < faces.size(); ++j) {
      const HintFace& f = faces[i];
      const HintFace& g = faces[j];
      Point3D d = cross(f.normal, g.normal);
      // Nearly parallel planes have no dependable common line. This test also keeps 1 - c * c
      // below away from zero.
      if (engine::normalize3D(&d) <= kLeastPlaneCross) continue;
      const float c = dot(f.normal, g.normal);
      // Finds the point of the common line that is a mix of the two normals, a * f.normal + b *
      // g.normal, by requiring it to lie at both heights. For perpendicular planes c is 0, so
      // heights 2 and 5 give simply a = 2 and b = 5.
      const float a = (f.height - g.height * c) / (1.0f - c * c);
      const float b = (g.height - f.height * c) / (1.0f - c * c);
      const Point3D p{a * f.normal.x + b * g.normal.x, a * f.normal.y + b * g.normal.y,
                      a * f.normal.z + b * g.normal.z};
      float f0 = 0, f1 = 0, g0 = 0, g1 = 0;
      // Both faces must cover part of the line; otherwise the planes meet but the faces do not
      // reach each other there.
      if (!clipLineToFace(f, p, d, &f0, &f1) || !clipLineToFace(g, p, d, &g0, &g1)) continue;
      // The two stretches can differ in length, so each becomes a hint of its own. The nearer face
      // goes first, which matters because snapToFacePoint takes the first usable end it meets.
      for (const auto& [face, t0, t1] : {std::tuple{&f, f0, f1}, std::tuple{&g, g0, g1}}) {
        const Point3D s = along(p, d, t0), e = along(p, d, t1);
        engine::Point2D ps, pe;
        projectToScreen(camera, nullptr, s, &ps.x, &ps.y);
        projectToScreen(camera, nullptr, e, &pe.x, &pe.y);
        const float dx = pe.x - ps.x, dy = pe.y - ps.y, len = std::hypot(dx, dy);
        // Measured to the endless screen line, not to the segment; snapToFacePoint checks the
        // range along it. A stretch seen end on has no direction on the screen, so the distance to
        // its start is used.
        const float off =
            len > 1e-6f ? std::fabs((x - ps.x) * dy - (y - ps.y) * dx) / len : std::hypot(x - ps.x, y - ps.y);
        if (off < distance) hints.push_back({face->design, face->face, s, e});
      }
    }
  return hints;
}

// The point of the segment whose screen image lies nearest to (x, y).
Point3D nearestOnSegment(const engine::Camera& camera, const Point3D& a, const Point3D& b, float x, float y) {
  // Searches along the segment in space, because under perspective equal steps in space are not
  // equal on the screen and a foot found there could not be carried back by simple proportion.
  const Point3D ab = b - a;
  const auto gap = [&](float t) {
    float sx = 0, sy = 0;
    projectToScreen(camera, nullptr, along(a, ab, t), &sx, &sy);
    return std::hypot(sx - x, sy - y);
  };
  float lo = 0.0f, hi = 1.0f;
  for (int32_t k = 0; k < kFootSearchSteps; ++k) {
    // Compares the gap at one third and two thirds and drops the outer third on the worse side.
    // This relies on the gap falling to a single lowest point and rising after it.
    const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
    if (gap(m1) < gap(m2))
      hi = m2;
    else
      lo = m1;
  }
  return along(a, ab, (lo + hi) / 2.0f);
}

}  // namespace

int32_t snapToBoxEdges(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                       float tolerance, SnapResult* result) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !result || !(tolerance > 0.0f)) return 0;
  // Index pairs into boxCorners: four edges round the bottom, four round the top, then the four
  // uprights.
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  float best = 1e10f;
  engine::Point3D p, q;
  fold::SceneDesign* owner = nullptr;
  for (const SnapBox& entry : snapBoxes(workspace, *scene)) {
    const std::array<engine::Point3D, 8> corners = boxCorners(entry.box);
    for (int e = 0; e < 12; ++e) {
      const engine::Point3D& from = corners[static_cast<size_t>(kEdges[e][0])];
      const engine::Point3D& to = corners[static_cast<size_t>(kEdges[e][1])];
      engine::Point2D a, b;
      projectToScreen(camera, nullptr, from, &a.x, &a.y);
      projectToScreen(camera, nullptr, to, &b.x, &b.y);
      const float d = engine::segmentDistance({x, y}, a, b);
      if (d < best) {
        best = d;
        p = from;
        q = to;
        owner = entry.design;
      }
    }
  }
  // The nearest edge of all boxes is found first and held against the tolerance once. On a miss
  // the caller's result is left untouched.
  if (!(best < tolerance)) return 0;
  *result = SnapResult{};
  result->design = owner;
  result->start = screenPoint(camera, p, x, y);
  result->end = screenPoint(camera, q, x, y);
  // The hit is the middle of the edge, not the point nearest the cursor. An edge passing 2 pixels
  // away may therefore carry a hit distance of 80.
  result->hit = screenPoint(camera, engine::midPoint(p, q), x, y);
  result->state = 1;
  return 1;
}

// Snaps to a fold line as seen on the board's two surfaces and adds it to the candidates. The line
// on the middle plane is shifted half the board's thickness to either side along the bisector of
// the neighbouring faces' normals.
fold::Fold* snapToFoldEdge(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                           float maxDistance, SnapResult* candidates, int32_t* count, float* nearestDepth,
                           int32_t* kindOut, float* distanceOut) {
  fold::SceneDesign* design = nullptr;
  fold::Fold* fold = nullptr;
  // The search goes out to twice the distance because it looks for the fold itself; the surface
  // lines measured further down must then meet the plain distance.
  pickFold(workspace, camera, x, y, 2.0f * maxDistance, 0.0f, false, &design, &fold);
  if (!fold || !fold->nearFace || !fold->farFace) return nullptr;
  engine::Point3D s, e, nearNormal, farNormal, unused;
  if (!fold::mapFacePointToWorld(design, fold->nearFace, fold->start, &s, &nearNormal) ||
      !fold::mapFacePointToWorld(design, fold->nearFace, fold->end, &e, &unused) ||
      !fold::mapFacePointToWorld(design, fold->farFace, fold->start, &unused, &farNormal))
    return nullptr;
  engine::Point3D bisector = nearNormal + farNormal;
  // With the faces folded back on each other the normals cancel out, and the near face's normal
  // stands in for the bisector.
  if (engine::normalize3D(&bisector) < 1e-3f) bisector = nearNormal;
  // Half the angle between the two normals. The surfaces meet farther out the sharper the fold, so
  // half the caliper is divided by this angle's cosine. With a caliper of 1, a flat fold (angle
  // pi) gives 0.5 and a right angle about 0.707, which is also the largest value.
  const float halfOpening = (kPi - fold->angle) / 2.0f;
  const float offset = design->caliper / 2.0f / std::max(std::cos(halfOpening), kLeastHalfCosine);
  float best = kPickMiss;
  int32_t side = 0;
  engine::Point3D bestStart, bestEnd;
  // Side 1 lies along the bisector, side 2 against it; a tie on the screen goes to side 1.
  for (int32_t k = 1; k <= 2; ++k) {
    const float sign = k == 1 ? offset : -offset;
    const engine::Point3D a{s.x + sign * bisector.x, s.y + sign * bisector.y, s.z + sign * bisector.z};
    const engine::Point3D b{e.x + sign * bisector.x, e.y + sign * bisector.y, e.z + sign * bisector.z};
    engine::Point2D pa, pb;
    projectToScreen(camera, nullptr, a, &pa.x, &pa.y);
    projectToScreen(camera, nullptr, b, &pb.x, &pb.y);
    const float d = engine::segmentDistance({x, y}, pa, pb);
    if (d < best) {
      best = d;
      side = k;
      bestStart = a;
      bestEnd = b;
    }
  }
  // Both outputs are written before the distance test, so they are also filled when the line turns
  // out too far away. The earlier returns leave them alone. A chosen side gives 3 or 4.
  if (kindOut) *kindOut = side + 2;
  if (distanceOut) *distanceOut = best;
  if (!(best < maxDistance)) return nullptr;
  PickHit start = screenPoint(camera, bestStart, x, y), end = screenPoint(camera, bestEnd, x, y);
  const engine::Point3D m = engine::midPoint(bestStart, bestEnd);
  const PickHit mid = screenPoint(camera, m, x, y);
  const PickHit& chosen = mid.distance < start.distance && mid.distance < end.distance
                              ? mid
                              : (start.distance <= end.distance ? start : end);
  // The line passed the distance test, but its chosen point may lie far off. A fold with group
  // role 2 enters the list just when that point is within reach too; other folds enter regardless.
  // The fold is answered in both cases.
  if (fold->groupRole != kMemberJoinedRole || chosen.distance < maxDistance)
    insertPickCandidate(chosen, start, end, candidates, count, nearestDepth, design, fold->nearFace);
  return fold;
}

// Snaps to a point on the edge where two faces meet. An end within the distance is preferred, then
// the middle, then the nearest point along the edge.
int32_t snapToFacePoint(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                        float distance, float depthLimit, SnapResult* result) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !result || !(distance > 0.0f)) return 0;
  // A limit of 0 or less, or of 1e10 or more, switches the test against the nearest depth off.
  const bool limited = depthLimit > 0.0f && depthLimit < 1e10f;
  // Too far behind the nearest surface met, or hidden behind a nearer
  // surface at its own screen point by more than a unit or two calipers
  // (the board's own surfaces lie up to about a caliper nearer than the
  // middle plane the faces meet in), unless the view shows wire frames or
  // sees through.
  const bool occluding = scene->wireMode != kWireOnly && camera.transparencyMode == 0;
  // tooDeep reads this by reference for the caliper in its margin, so the loop must set it before
  // testing the points of a hint.
  const fold::SceneDesign* current = nullptr;
  const auto tooDeep = [&](const PickHit& h) {
    if (limited && !(h.depth < kNearerDepth * depthLimit)) return true;
    if (!occluding) return false;
    const float surface = surfaceDepthAt(workspace, nullptr, camera, {h.screenX, h.screenY}, 0.0f);
    // A caliper of 0.5 gives the least margin, 1; a caliper of 3 gives 6.
    const float margin = std::max(kHiddenFacePointBy, 2.0f * (current ? current->caliper : 0.0f));
    return surface < h.depth - margin;
  };
  const std::vector<EdgeHint> hints = findEdgeHints(*scene, camera, x, y, distance);
  const EdgeHint* chosenHint = nullptr;
  PickHit chosen;
  // An end within the distance answers at once; else the nearest middle,
  // else the nearest point along an edge.
  float bestMiddle = distance, bestFoot = distance;
  PickHit middle, foot;
  const EdgeHint* middleHint = nullptr;
  const EdgeHint* footHint = nullptr;
  for (const EdgeHint& hint : hints) {
    current = hint.design;
    const PickHit s = screenPoint(camera, hint.a, x, y), e = screenPoint(camera, hint.b, x, y);
    const float dx = e.screenX - s.screenX, dy = e.screenY - s.screenY, len = std::hypot(dx, dy);
    // The cursor's position along the screen edge is a and its offset across it is h, both in
    // pixels. They sort out hints too far away before any surface lookup, which is the costlier
    // test.
    const float a = len > 1e-6f ? ((x - s.screenX) * dx + (y - s.screenY) * dy) / len : 0.0f;
    const float h = len > 1e-6f ? ((y - s.screenY) * dx - (x - s.screenX) * dy) / len : s.distance;
    if (std::fabs(h) > distance || a < -distance || a > distance + len) continue;
    // The first usable end in hint order is taken, start before end, even if a later one lies
    // nearer. As hints come from the nearest faces first, this favours the front.
    for (const PickHit* end : {&s, &e})
      if (!chosenHint && end->distance <= distance && !tooDeep(*end)) {
        chosen = *end;
        chosenHint = &hint;
      }
    if (chosenHint) break;
    // The middle is taken in space and then projected, so it is the true middle of the edge under
    // perspective as well.
    const PickHit m = screenPoint(camera, along(hint.a, hint.b - hint.a, 0.5f), x, y);
    if (m.distance < bestMiddle && !tooDeep(m)) {
      middle = m;
      middleHint = &hint;
      bestMiddle = m.distance;
    }
    // The real foot cannot be nearer than the offset across the line, so the 40-step search is
    // spared when even that offset would not improve on the best.
    if (std::fabs(h) < bestFoot) {
      const PickHit f = screenPoint(camera, nearestOnSegment(camera, hint.a, hint.b, x, y), x, y);
      // Measured again because the foot is held to the segment and may lie farther away than the
      // offset suggests.
      if (f.distance < bestFoot && !tooDeep(f)) {
        foot = f;
        footHint = &hint;
        bestFoot = f.distance;
      }
    }
  }
  // Rank goes before distance: a middle 8 pixels away beats a point along an edge 1 pixel away.
  if (!chosenHint && middleHint) {
    chosen = middle;
    chosenHint = middleHint;
  } else if (!chosenHint && footHint) {
    chosen = foot;
    chosenHint = footHint;
  }
  if (!chosenHint) return 0;
  *result = SnapResult{};
  result->start = result->end = result->hit = chosen;
  result->design = chosenHint->design;
  result->face = chosenHint->face;
  result->state = 1;
  return 1;
}

// Rebuilds the scene's hover list from the faces whose region lies within the distance, nearest
// first, and makes the front entry current.
void refreshSnapHover(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                      float distance) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return;
  // The old entries go first, since the new ones are appended to the same list.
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
  std::stable_sort(found.begin(), found.end(),
                   [](const Hovered& a, const Hovered& b) { return a.depth < b.depth; });
  for (const Hovered& h : found)
    scene->hoverLast = fold::appendHighlightEntry(&scene->hovers, h.design, h.face);
  scene->hoverCurrent = scene->hovers;
}

// Answers the kind of snap found and fills the result. In vertex mode box points and meeting faces
// are asked with the full tolerance and go ahead of the gathered edges; in the other modes a box
// edge must be nearer than the best of those edges.
int32_t snap3DPoint(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                    float tolerance, int32_t mode, SnapResult* result, fold::Fold** foldOut) {
  // Cleared at the start, so that each early answer below leaves no fold behind. It is set just
  // when the gathered list itself answers.
  if (foldOut) *foldOut = nullptr;
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !result) return kSnapNothing;
  const engine::Point2D position{x, y};
  const int32_t meshKind = mode == kSnapVertex ? kPickEdgeVertex : kPickEdgePoint;
  Gathered g;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design->state[fold::kStateHidden] != 0) continue;
    // A design with a solid model is tested by its meshes alone; its faces are passed over.
    if (const fold::SolidModel* model = fold::getDesignModel(design)) {
      // The bounding sphere saves testing every polygon. A radius of 0 or less means there is no
      // sphere to go by, so the model is tested anyway; the same holds for each mesh.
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
  // With wire frames or a see-through view, edges behind a surface are visible and stay
  // candidates.
  if (g.count > 0 && scene->wireMode != kWireOnly && camera.transparencyMode == 0)
    dropHidden(workspace, camera, tolerance, &g);

  // The distance of the first candidate that is not hidden, or the tolerance when there is none. A
  // fold or mate has to be nearer than this to join in.
  float reach = tolerance;
  for (int32_t i = 0; i < g.count; ++i)
    if (g.list[i].state != 0) {
      reach = g.list[i].hit.distance;
      break;
    }
  int32_t foldKind = 0;
  float foldDistance = kPickMiss;
  // The comparison inside is strict, so a reach of 0 would shut out every fold; the small floor
  // keeps one exactly under the cursor reachable.
  fold::Fold* fold = snapToFoldEdge(workspace, camera, x, y, std::max(reach, 1e-3f), g.list, &g.count,
                                    &g.nearest, &foldKind, &foldDistance);
  // The mate must beat both the edges and the fold. When it does, the fold is forgotten, so the
  // answer is not reported as a fold.
  if (scene->showMates != 0 && snapToMatePoint(workspace, camera, x, y, std::min(foldDistance, reach), &g))
    fold = nullptr;

  // Looked up afresh, because the fold and mate steps may have added to the list since the reach
  // was taken.
  const SnapResult* first = nullptr;
  for (int32_t i = 0; i < g.count && !first; ++i)
    if (g.list[i].state == 1 || g.list[i].state == 2) first = &g.list[i];
  const float best = first ? std::min(first->hit.distance, tolerance) : tolerance;
  // Hovering is refreshed only while a list already exists; this call does not start one.
  if (scene->hovers) refreshSnapHover(workspace, camera, x, y, best);
  SnapResult box;
  // Best is at most the distance of the first candidate, so a box edge that answers here is nearer
  // than it.
  if (mode != kSnapVertex && snapToBoxEdges(workspace, camera, x, y, best, &box)) {
    *result = box;
    result->nearestDepth = g.nearest;
    return kSnapBoxEdge;
  }
  SnapResult point;
  if (mode == kSnapVertex) {
    if (snapToBoxCorner(workspace, *scene, camera, x, y, tolerance, &box)) {
      *result = box;
      result->nearestDepth = g.nearest;
      return kSnapSpecial;
    }
    // The nearest depth of all tests limits how far back the meeting edge may lie. After a mate
    // snap it is 0 or less and sets no limit.
    if (snapToFacePoint(workspace, camera, x, y, tolerance, g.nearest, &point)) {
      *result = point;
      result->nearestDepth = g.nearest;
      return kSnapSpecial;
    }
  }
  // The lines the tools marked: a special one answers for itself in mode 2;
  // else a point where faces meet on the way answers, and without one a
  // special line answers as a box edge would.
  SnapResult line;
  // Vertex mode searches the full tolerance, as the line's points are measured against best
  // further down.
  const int32_t lineAnswer =
      pickLineHint(workspace, camera, x, y, mode == kSnapVertex ? tolerance : best, g.nearest, &line);
  if (mode != kSnapVertex && lineAnswer != kNoLineFeature) {
    if (lineAnswer == kSpecialLineFeature && mode == kSnapEdgePoint) {
      *result = line;
      result->nearestDepth = g.nearest;
      return kSnapSpecial;
    }
    // Asked in these modes only when some marked line was found, and before a special line gets
    // its turn outside mode 2.
    if (snapToFacePoint(workspace, camera, x, y, best, g.nearest, &point)) {
      *result = point;
      result->nearestDepth = g.nearest;
      return kSnapSpecial;
    }
    if (lineAnswer == kSpecialLineFeature) {
      *result = line;
      result->nearestDepth = g.nearest;
      return kSnapBoxEdge;
    }
  }
  if (mode == kSnapVertex && lineAnswer == kSpecialLineFeature) {
    // The first of start, hit and end nearer than best answers, not necessarily the nearest of the
    // three. The whole line is copied and then narrowed to that point.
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
  // Folds and mesh candidates are answered as gathered. Mesh polygons were already tested for
  // vertices in vertex mode, through meshKind.
  if (fold || !result->face) return kSnapFound;
  // A face's edge must still come down to one of its ends or its middle here. If that fails the
  // result is already filled, so the return value alone tells that nothing was found.
  if (mode == kSnapVertex && !snapToEdgeEnds(result, x, y, tolerance, camera.perspectiveOn != 0))
    return kSnapNothing;
  return kSnapFound;
}

// Picks the design with the greatest sum of box sides, which unlike volume also ranks flat boards
// sensibly: 100 x 50 x 0.5 gives 150.5 and beats 60 x 60 x 20 with 140. The list must not be
// empty. If all boxes are empty the first design is answered, and a tie keeps the earlier one.
fold::SceneDesign* largestDesign(engine::EngineContext* workspace,
                                 const std::vector<fold::SceneDesign*>& designs) {
  fold::SceneDesign* largest = designs.front();
  // Below any possible size, so even a box shrunk to a point replaces the starting value.
  float best = -1.0f;
  for (fold::SceneDesign* design : designs) {
    engine::Box3D box;
    fold::getDesignExtents(workspace, design, design, false, nullptr, &box);
    if (boxEmpty(box)) continue;
    const float size = (box.max.x - box.min.x) + (box.max.y - box.min.y) + (box.max.z - box.min.z);
    if (size > best) {
      best = size;
      largest = design;
    }
  }
  return largest;
}

// Gives the box round the selected designs, measured in a frame of its own when the caller asks
// for one and in the default frame otherwise. Both outputs are reset first, so a false answer
// leaves no box from an earlier call.
bool designSelectionBox(engine::EngineContext* workspace, engine::Box3D* out, engine::Frame3D* frame) {
  *out = engine::Box3D{};
  if (frame) *frame = engine::Frame3D{};
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return false;
  // The box is held back only when both switches are on; one alone has no effect here.
  if (scene->selectionBoxSwitches[0] && scene->selectionBoxSwitches[1]) return false;
  engine::Box3D box;
  const bool found = frame ? selectedDesignsFrameBox(workspace, frame, &box)
                           : selectedDesignsBox(workspace, engine::Frame3D{}, &box);
  if (found) *out = box;
  return found;
}

}  // namespace render
