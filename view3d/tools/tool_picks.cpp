/*
 * Keeps what the user has picked in the 3D view and turns it into dimensions. A dimension is built
 * in order: setDimensionPoint stores the first reference, an optional direction and the second
 * reference in a DimensionToolPicks, then addDimension3D measures between them and links the
 * result into the scene's list. Moving a dimension reuses that path, with beginDimensionAlign
 * filling the picks from the selected dimension. Hit tests work in screen pixels by projecting
 * world points through the camera. The selection holds dimension numbers, not pointers, and is
 * looked up in the scene's list when needed.
 */
#include "view3d/tools/tool_picks.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/extents/camera_view.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/copy_links.h"
#include "fold/undo/undo_steps.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/snapping.h"

namespace render {

namespace {

using engine::Point3D;

// Drag modes below this are reset to 0 by endToolBitmapDrag; this one and higher ones stay as they
// are.
constexpr int32_t kFullRedrawDragMode = 3;
constexpr float kShortestScreenEdge = 0.2f;
// Compared with the length of the cross product of two unit vectors, which is the sine of their
// angle: below 0.05, about 2.9 degrees, the edges count as parallel.
constexpr float kCrossingEdges = 0.05f;
// Compared with the cosine between unit vectors, so a direction may be about 2.9 degrees off the
// right angle to an edge and still pass.
constexpr float kRightAngleSlack = 0.05f;
constexpr float kNoDeterminant = 1e-5f;
constexpr float kSignPart = engine::kPointTolerance;
constexpr float kLeastDistance = engine::kPointTolerance;
constexpr int kPlacementPasses = 6;
constexpr int32_t kUndoStepMode = 1;
Point3D worldOf(const PickHit& hit) {
  return {hit.worldX, hit.worldY, hit.worldZ};
}

struct Screen {
  float x = 0.0f, y = 0.0f, depth = 0.0f;
  engine::Point2D at() const { return {x, y}; }
};
Screen project(const engine::Camera& camera, const Point3D& p) {
  Screen s;
  s.depth = projectToScreen(camera, nullptr, p, &s.x, &s.y);
  return s;
}
bool within(const Screen& s, float x, float y, float tolerance) {
  return std::hypot(s.x - x, s.y - y) <= tolerance;
}

// The direction's sign: the first of its z, y, x parts above 0.005 in size
// is made positive.
Point3D signedDirection(Point3D d) {
  // The z part decides before y and y before x, so an edge picked from either end gives the same
  // direction: (0.6, -0.8, 0) has no z, its y is negative, and it becomes (-0.6, 0.8, 0).
  for (float part : {d.z, d.y, d.x}) {
    if (std::fabs(part) <= kSignPart) continue;
    return part < 0.0f ? (d * -1.0f) : d;
  }
  // All three parts are too small to decide a sign, as with a zero vector, which is returned
  // unchanged.
  return d;
}

// A reference from the edge snap: a point (both ends the same) near one of
// the edge's ends, else the edge, or the snapped point where the snap did
// not find an edge.
void referenceFromSnap(const engine::Camera& camera, const SnapResult& snap, int32_t answer, bool crease,
                       float x, float y, float tolerance, Point3D* a, Point3D* b) {
  const Point3D start = worldOf(snap.start), end = worldOf(snap.end), hit = worldOf(snap.hit);
  const bool edgeAnswer = answer == kSnapFound || answer == kSnapBoxEdge;
  const Screen s = project(camera, start), e = project(camera, end);
  // The ends are tested before the edge, so a pointer near a corner gives a point; the start wins
  // when both ends are within the tolerance. Equal ends make a reference of zero length, which
  // measure() treats as a point.
  if (within(s, x, y, tolerance)) {
    *a = *b = start;
  } else if (within(e, x, y, tolerance)) {
    *a = *b = end;
  } else if (crease && within(project(camera, hit), x, y, tolerance)) {
    *a = *b = hit;
  } else if (edgeAnswer) {
    *a = start;
    *b = end;
  } else {
    *a = *b = hit;
  }
}

// Compares addresses along the scene's list without reading through the given pointer, so it can
// be asked about a design that may have been deleted.
bool designInScene(const fold::Scene3D& scene, const fold::SceneDesign* design) {
  for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign)
    if (d == design) return true;
  return false;
}
// The design itself is read here, so it must already be known to be in the scene. A null face is
// answered with false, because the loop ends before it could match.
bool faceOf(const fold::SceneDesign* design, const fold::Face* face) {
  for (const fold::Face* f = design->faces; f; f = f->nextFace)
    if (f == face) return true;
  return false;
}
bool foldOf(const fold::SceneDesign* design, const fold::Fold* fold) {
  for (const fold::Fold* f = design->folds; f; f = f->nextFold)
    if (f == fold) return true;
  return false;
}

// The two measured points and the measured distance between the
// references; false for references it cannot measure.
struct Measure {
  Point3D first, second;
  float distance = 0.0f;
  float fraction = 0.5f;  // the pointer's share of the way along the line
};
// Chooses one of three cases: two crossing edges, at least one edge with the rest parallel to it,
// or two points. A reference shorter than kShortestReference counts as a point. Nothing is written
// to *out when it fails early, though the crossing case fills it before its last test, so callers
// must check the answer before using it.
bool measure(const engine::Camera& camera, const DimensionToolPicks& picks, bool useDirection, float x,
             float y, Measure* out) {
  const Point3D e1v = picks.firstB - picks.firstA, e2v = picks.secondB - picks.secondA;
  const bool edge1 = length(e1v) >= kShortestReference, edge2 = length(e2v) >= kShortestReference;
  const Point3D e1 = engine::normalized(e1v, 0.0f), e2 = engine::normalized(e2v, 0.0f);
  const Point3D p = picks.secondA - picks.firstA;
  const Point3D& dir = picks.direction;
  // Both vectors have unit length, so the dot product is the cosine of their angle and 0 means a
  // right angle.
  const auto square = [&](const Point3D& edge) { return std::fabs(dot(dir, edge)) < kRightAngleSlack; };

  if (edge1 && edge2 && length(cross(e1, e2)) >= kCrossingEdges) {
    // Two crossing edges: their closest points.
    if (useDirection) return false;
    // With unit edges the closest points solve two linear equations, that the joining line is at
    // right angles to each edge. Their determinant is 1 - d * d, which shrinks to 0 as the edges
    // become parallel. s and u are signed distances along the edges from firstA and secondA and
    // may lie beyond the picked ends.
    const float d = dot(e1, e2);
    const float c = 1.0f - d * d;
    if (std::fabs(c) < kNoDeterminant) return false;
    const float s = (dot(e1, p) - d * dot(e2, p)) / c;
    const float u = (d * dot(e1, p) - dot(e2, p)) / c;
    out->first = picks.firstA + (e1 * s);
    out->second = picks.secondA + (e2 * u);
    out->distance = length(out->second - out->first);
    // Edges whose lines meet have no distance to show and are refused. The pointer plays no part
    // in this case, so the fraction keeps its 0.5.
    return out->distance > kLeastDistance;
  }
  Point3D line;
  // From here the dimension line may slide along `line`. The first edge supplies it even when both
  // are edges, since they are parallel within the limit by now.
  if (edge1) {
    if (useDirection && (!square(e1) || (edge2 && !square(e2)))) return false;
    line = e1;
  } else if (edge2) {
    if (useDirection && !square(e2)) return false;
    line = e2;
  } else {
    // Two points: the line runs at right angles to them (or to the
    // direction), level where it can.
    const Point3D from = engine::normalized(useDirection ? dir : p, 0.0f);
    line = cross(from, {0.0f, 0.0f, 1.0f});
    // A vertical pair has no cross product with the z axis, so the x axis stands in: from (0, 0,
    // 1) the line becomes (0, 1, 0).
    if (length(line) < kShortestReference) line = cross(from, {1.0f, 0.0f, 0.0f});
    line = engine::normalized(line, 0.0f);
  }
  // Taking away the part of p that runs along the line leaves the offset at right angles to it.
  // When that is nearly nothing, the references lie one behind the other on the line and there is
  // nothing to measure.
  Point3D across = p - (line * dot(p, line));
  if (length(across) <= kLeastDistance) return false;
  across = engine::normalized(across, 0.0f);
  float distance = dot(p, across);
  if (useDirection) {
    // Projects the offset onto the chosen direction. With p = (3, 4, 0) and a vertical line the
    // distance is 5 and across is (0.6, 0.8, 0); along (1, 0, 0) that gives 5 * 0.6 = 3. The
    // result is negative when the direction points the other way, and the sign must be kept so
    // that placeDimensionLine steps towards the second reference.
    distance *= dot(across, dir);
    across = dir;
  }
  if (std::fabs(distance) <= kLeastDistance) return false;
  Point3D base, end, text;
  float fraction = 0.5f;
  placeDimensionLine(camera, picks.firstA, line, x, y, across, distance, &base, &end, &text, &fraction);
  out->first = base;
  out->second = end;
  out->distance = distance;
  out->fraction = fraction;
  return true;
}

// On a tie the first end is returned, which also covers a point reference with two equal ends.
const Point3D& nearerEnd(const Point3D& a, const Point3D& b, const Point3D& to) {
  return length(a - to) <= length(b - to) ? a : b;
}

}  // namespace

// Projects a stretch of the axis reaching 0.6 camera distances to both sides of the origin, so its
// size on the screen follows the zoom. The ends are written even when the length then rules the
// handle out; an axis number outside 1 to 3 leaves them untouched.
int32_t axisScreenSegment(const engine::Camera& camera, const Point3D& origin, int32_t axis,
                          engine::Point2D* start, engine::Point2D* end) {
  if (axis < 1 || axis > 3) return kAxisHandleNone;
  const float reach = 0.6f * camera.distance;
  const Point3D d{axis == 1 ? reach : 0.0f, axis == 2 ? reach : 0.0f, axis == 3 ? reach : 0.0f};
  const Screen a = project(camera, origin - d), b = project(camera, origin + d);
  if (start) *start = {a.x, a.y};
  if (end) *end = {b.x, b.y};
  const float n = engine::hypotLength(b.at() - a.at());
  // An axis seen nearly end on is too short to grab. Writing the test as a negated "greater than"
  // also rejects a length that is not a number.
  if (!(n > 50.0f)) return kAxisHandleNone;
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  const auto outside = [&](const Screen& s) {
    return s.x < 0.0f || s.y < 0.0f || s.x > static_cast<float>(width) || s.y > static_cast<float>(height);
  };
  // A long axis that runs out of the viewport becomes a line handle; one that fits, or is at most
  // 150 pixels long, is an arrow.
  return n > 150.0f && (outside(a) || outside(b)) ? kAxisHandleLine : kAxisHandleArrow;
}

// Returns the number of the nearest axis, or 0 when none is closer than the tolerance. On equal
// distances the lower number stays.
int16_t axisUnder(const engine::Camera& camera, const Point3D& origin, float x, float y, float tolerance) {
  int16_t best = 0;
  float bestDistance = tolerance;
  for (int16_t axis = 1; axis <= 3; ++axis) {
    engine::Point2D a, b;
    const int32_t kind = axisScreenSegment(camera, origin, axis, &a, &b);
    if (kind == kAxisHandleNone) continue;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float n = std::hypot(dx, dy);
    // Pixels along the handle from its start to the point nearest the pointer. The division is
    // sound because handles of 50 pixels or less were skipped above.
    const float foot = ((x - a.x) * dx + (y - a.y) * dy) / n;
    if (foot < -tolerance || foot > n + tolerance) continue;
    float distance = std::fabs((x - a.x) * dy - (y - a.y) * dx) / n;
    // Arrows are favoured over lines: 9 pixels away counts as a little under 5.4, so with a
    // tolerance of 6 an arrow is still caught where a line would not be.
    if (kind == kAxisHandleArrow) distance = distance * 0.6f - engine::kPointTolerance;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = axis;
    }
  }
  return best;
}

// ---- the record ----

ScenePickRecord* scenePickRecord(fold::Scene3D* scene) {
  if (!scene) return nullptr;
  if (!scene->pickRecord) scene->pickRecord = new ScenePickRecord();
  return scene->pickRecord;
}

// Resets the record in place, so pointers to it stay good, and does not make one where there is
// none.
void clearScenePicks(fold::Scene3D* scene) {
  if (scene && scene->pickRecord) *scene->pickRecord = ScenePickRecord{};
}

void freeScenePickRecord(fold::Scene3D* scene) {
  if (!scene) return;
  delete scene->pickRecord;
  scene->pickRecord = nullptr;
}

// The display service may be unset and is then skipped. It runs before the scene's own drag state
// is ended.
void endToolBitmapDrag(fold::Scene3D* scene) {
  if (auto end = fold::displayServicesOf(scene).endBitmapDrag) end();
  if (!scene) return;
  if (scene->dragMode < kFullRedrawDragMode) scene->dragMode = 0;
  fold::endSceneBitmapDrag(scene);
}

// The order of each test matters: a design is looked for in the scene before its faces or folds
// are read, so stale picks are answered with false instead of being followed.
bool foldPicksValid(const fold::Scene3D& scene, const FoldToolPicks& picks) {
  const int folds = picks.toolKind == kTwoFoldTool ? 2 : 1;
  if (!picks.firstDesign || !designInScene(scene, picks.firstDesign) ||
      !faceOf(picks.firstDesign, picks.firstFace))
    return false;
  if (!picks.secondDesign || !designInScene(scene, picks.secondDesign) ||
      !faceOf(picks.secondDesign, picks.secondFace))
    return false;
  for (int i = 0; i < folds; ++i) {
    const fold::SceneDesign* design = picks.foldDesigns[static_cast<size_t>(i)];
    if (!design || !designInScene(scene, design) || !foldOf(design, picks.folds[static_cast<size_t>(i)]))
      return false;
  }
  return true;
}

// ---- the dimension tool ----

int32_t setDimensionPoint(engine::EngineContext* workspace, engine::EngineView* view,
                          DimensionToolPicks* picks, int32_t step, float x, float y, float tolerance) {
  if (!workspace || !view || !picks) return 0;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || step < kDimensionFirst || step > kDimensionSecond) return 0;
  const engine::Camera& camera = view->view3d.camera;
  // The edge snap is made for all steps; the direction step reads its edge, the other two turn it
  // into a point or an edge reference.
  SnapResult snap;
  fold::Fold* crease = nullptr;
  const int32_t answer = snap3DPoint(workspace, camera, x, y, tolerance, kSnapEdgePoint, &snap, &crease);

  if (step == kDimensionDirection) {
    const Point3D start = worldOf(snap.start), end = worldOf(snap.end);
    const Point3D along = end - start;
    // Axes are tested only in direction mode, and one under the pointer wins over an edge found by
    // the snap.
    const int16_t axis = picks->directionMode ? axisUnder(camera, picks->axisOrigin, x, y, tolerance) : 0;
    const bool edge = answer != kSnapNothing && length(along) >= kShortestReference;
    if (axis == 0 && !edge) return 0;
    if (answer != kSnapNothing) {
      picks->directionA = start;
      picks->directionB = end;
    }
    picks->hoveredAxis = axis;
    if (axis != 0) {
      picks->direction = axisUnitVector(axis);
      picks->chosenAxis = axis;
    } else {
      picks->direction = signedDirection(engine::normalized(along, 0.0f));
    }
    picks->directionSet = 1;
  } else {
    Point3D a, b;
    const Screen s = project(camera, worldOf(snap.start)), e = project(camera, worldOf(snap.end));
    // A crease seen almost end on is too short on the screen to be used as an edge, so a vertex is
    // tried first. When no vertex is found either, whatever the edge snap gave is used.
    if (answer != kSnapNothing && crease && engine::hypotLength(e.at() - s.at()) > kShortestScreenEdge) {
      referenceFromSnap(camera, snap, answer, true, x, y, tolerance, &a, &b);
    } else {
      SnapResult vertex;
      if (snap3DPoint(workspace, camera, x, y, tolerance, kSnapVertex, &vertex, nullptr) != kSnapNothing) {
        a = b = worldOf(vertex.hit);
      } else if (answer == kSnapNothing) {
        return 0;
      } else {
        referenceFromSnap(camera, snap, answer, false, x, y, tolerance, &a, &b);
      }
    }
    if (step == kDimensionFirst) {
      picks->firstA = a;
      picks->firstB = b;
      // A direction chosen for an earlier first reference must not carry over to the new one.
      picks->directionSet = 0;
      // The direction step tests its axes through this point.
      picks->axisOrigin = worldOf(snap.hit);
    } else {
      picks->secondA = a;
      picks->secondB = b;
    }
  }
  // addDimension3D refuses to work until this has reached the second step.
  picks->currentPoint = static_cast<int16_t>(step);
  endToolBitmapDrag(scene);
  scene->redrawRequested = 1;
  return 1;
}

// Finds where the dimension line sits under the pointer. Each pass slides the line along `along`
// to the pointer, then takes the pointer's share of the way across it as the text's place. Both
// shares depend on each other through the projection, so the passes repeat from the improved
// position. `length` may be negative, and each output may be null.
void placeDimensionLine(const engine::Camera& camera, const Point3D& start, const Point3D& along,
                        float pointerX, float pointerY, const Point3D& across, float length, Point3D* base,
                        Point3D* end, Point3D* textPoint, float* fraction) {
  const float h = camera.distance * 0.5f;
  const bool perspective = camera.perspectiveOn != 0;
  float t = 0.5f;
  Point3D p = start, b = start, e = start, text = start;
  // The share of the way from q to r that the pointer lies along it, taken
  // back from the screen to the line when the camera has perspective.
  const auto share = [&](const Screen& q, const Screen& r) {
    const float dx = r.x - q.x, dy = r.y - q.y;
    const float n = std::hypot(dx, dy);
    if (n <= 0.0f) return 0.0f;
    float s = ((pointerX - q.x) * dx / n + (pointerY - q.y) * dy / n) / n;
    if (perspective) {
      // Equal steps on the screen are not equal steps in depth. With q at depth 100 and r at 300,
      // a screen share of 0.5 becomes 0.5 * 100 / (150 + 50) = 0.25 of the way in the world.
      const float denominator = (1.0f - s) * r.depth + s * q.depth;
      if (denominator != 0.0f) s = s * q.depth / denominator;
    }
    return s;
  };
  for (int pass = 0; pass < kPlacementPasses; ++pass) {
    // The slide is measured at the text's present place on the line rather than at its base, so
    // that the text ends up under the pointer.
    const Point3D q = p + (across * (length * t));
    const Point3D r = q + (along * h);
    const float s = share(project(camera, q), project(camera, r));
    b = p + (along * (s * h));
    e = b + (across * length);
    t = share(project(camera, b), project(camera, e));
    text = b + (across * (t * length));
    p = b;
  }
  if (base) *base = b;
  if (end) *end = e;
  if (textPoint) *textPoint = text;
  if (fraction) *fraction = t;
}

// Adds a new dimension, or from mode kDimensionMove on changes the first selected one. The
// measuring comes before any change, so a 0 leaves the scene and the picks as they were.
int32_t addDimension3D(engine::EngineContext* workspace, engine::EngineView* view, DimensionToolPicks* picks,
                       int32_t mode, float x, float y) {
  if (!workspace || !view || !picks || picks->currentPoint < kDimensionSecond) return 0;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return 0;
  // The direction counts in mode 2 alone, so moving a dimension measures without it.
  const bool useDirection = mode == 2 && picks->directionSet != 0;
  fold::Dimension3D* moved = nullptr;
  if (mode >= kDimensionMove) {
    moved = firstSelectedDimension(*scene);
    if (!moved) return 0;
  }
  Measure m;
  if (!measure(view->view3d.camera, *picks, useDirection, x, y, &m)) return 0;
  if (moved) {
    // The selected dimension's line goes under the pointer; mode 4 also
    // takes the text's place on the line from there.
    if (mode == kDimensionMoveText) moved->textStyle.textFraction = m.fraction;
    moved->measuredPoints = {m.first, m.second};
    moved->extensionEnds = {nearerEnd(picks->firstA, picks->firstB, m.first),
                            nearerEnd(picks->secondA, picks->secondB, m.second)};
    // The stored layout belongs to the old place. A text width of 0 also makes picking use the
    // text fraction instead of the old anchor until the text is laid out again.
    moved->cachedState = 0;
    moved->textWidth = 0.0f;
    moved->hasTextAnchor = 0;
    if (auto release = fold::displayServicesOf(scene).releaseDimensionBuffers) release(moved);
    picks->currentPoint = 0;
    picks->directionSet = 0;
    scene->redrawRequested = 1;
    return 1;
  }

  fold::Dimension3D* d = fold::newDimension3D();
  const bool edge1 = length(picks->firstB - picks->firstA) >= kShortestReference;
  const bool edge2 = length(picks->secondB - picks->secondA) >= kShortestReference;
  const float unitFactor = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  const fold::DimensionStyle3D& style = scene->dimensionStyle;
  d->number = static_cast<int16_t>(fold::nextDimensionNumber(scene));
  // The number of references that are edges: 0 for two points, 2 for two edges.
  d->dimensionType = static_cast<int16_t>((edge1 ? 1 : 0) + (edge2 ? 1 : 0));
  d->measuredPoints = {m.first, m.second};
  d->extensionEnds = {nearerEnd(picks->firstA, picks->firstB, m.first),
                      nearerEnd(picks->secondA, picks->secondB, m.second)};
  d->referencePoints = {picks->firstA, picks->secondA};
  d->divisionFactor = unitFactor;
  // A direction can make the distance negative, so its size is taken before converting: -50 with a
  // unit factor of 25 gives a length of 2.
  d->length = std::fabs(m.distance) / unitFactor;
  d->textSize = style.textSize;
  d->formatLetter = style.format;
  d->decimals = style.decimals;
  d->styleWords = {style.headSize, style.headWidth, style.lineWidth};
  d->textStyle.textFraction = 0.5f;
  d->textStyle.fontNumber = style.type;
  d->textStyle.centred = style.positionType;
  d->shown = 1;
  fold::Dimension3D** tail = &scene->dimensions;
  while (*tail) tail = &(*tail)->next;
  *tail = d;
  // The dimension is already in the list when the step records its number. When no step can be
  // begun, the dimension stays without one.
  if (fold::StateSnapshot* step = fold::beginUndoStep(scene, kUndoStepMode)) {
    fold::recordDimensionInStep(step, d, fold::kRecordDimensionNumber);
    (void)fold::trimUndoSnapshots(workspace);
  }
  *picks = DimensionToolPicks{};
  scene->redrawRequested = 1;
  return 1;
}

// Null when nothing is selected or when the selected number no longer belongs to a dimension of
// the scene.
fold::Dimension3D* firstSelectedDimension(const fold::Scene3D& scene) {
  if (scene.dimensionSelection.empty()) return nullptr;
  const int16_t number = scene.dimensionSelection.front();
  for (fold::Dimension3D* d = scene.dimensions; d; d = d->next)
    if (d->number == number) return d;
  return nullptr;
}

// Call this before moving a dimension with addDimension3D and endDimensionAlign afterwards. The
// step has to record the dimension now, because the move writes into it directly and begins no
// step of its own.
fold::Dimension3D* beginDimensionAlign(engine::EngineContext* workspace, DimensionToolPicks* picks) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !picks) return nullptr;
  fold::Dimension3D* d = firstSelectedDimension(*scene);
  if (!d) return nullptr;
  if (fold::StateSnapshot* step = fold::beginUndoStep(scene, kUndoStepMode))
    fold::recordDimensionInStep(step, d, fold::kRecordDimensionCopy);
  // Each reference runs from its end away from the dimension line, so that
  // a new placement measures between the same points.
  *picks = DimensionToolPicks{};
  picks->firstA = d->extensionEnds[0];
  // Mirrors the measured point through the extension's end: an end at (0, 0, 0) and a measured
  // point at (0, 5, 0) give (0, -5, 0). The reference thus runs parallel to the extension line,
  // which is the way the dimension line may slide. Where the two coincide, the reference is a
  // point.
  picks->firstB = (d->extensionEnds[0] * 2.0f) - d->measuredPoints[0];
  picks->secondA = d->extensionEnds[1];
  picks->secondB = (d->extensionEnds[1] * 2.0f) - d->measuredPoints[1];
  picks->currentPoint = kDimensionSecond;
  return d;
}

void endDimensionAlign(engine::EngineContext* workspace) { (void)fold::trimUndoSnapshots(workspace); }

// ---- picking dimensions ----

fold::Dimension3D* pickDimension3D(engine::EngineContext* workspace, const engine::EngineView* view, float x,
                                   float y, float tolerance) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !view) return nullptr;
  const engine::Camera& camera = view->view3d.camera;
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  const float spread = std::tan(camera.fieldOfView * 0.5f);
  fold::Dimension3D* best = nullptr;
  float bestDistance = 1e11f;
  for (fold::Dimension3D* d = scene->dimensions; d; d = d->next) {
    const Point3D& m0 = d->measuredPoints[0];
    const Point3D& m1 = d->measuredPoints[1];
    const float t = d->textStyle.textFraction;
    const bool laidOut = d->textWidth > 0.0f;
    // Without a layout the text's place is worked out from its fraction: 0.25 lies a quarter of
    // the way from the first measured point to the second.
    const Point3D at = laidOut ? d->textAnchor : ((m0 * (1.0f - t)) + (m1 * t));
    const Screen s = project(camera, at);
    // Skips text that is not in front of the camera, and keeps the division below from meeting a
    // zero.
    if (!(s.depth > 0.0f) || !(spread > 0.0f)) continue;
    const float h = d->textSize;
    // The text's height on the screen shrinks with depth, so the catch distance does too: size 10,
    // height 800, spread 1 and depth 1000 give 0.55 * 3.2 = 1.76 pixels plus the tolerance.
    const float reach = 0.55f * (0.4f * h * static_cast<float>(height) / (spread * s.depth)) + tolerance;
    float distance = std::hypot(x - s.x, y - s.y);
    // The stretch stops short of the text's ends, since the catch distance reaches beyond them:
    // width 40 and size 10 give 20 - 6 = 14 to each side.
    const float half = d->textWidth * 0.5f - 0.6f * h;
    if (laidOut && half > 0.0f) {
      // To the text's stretch of the line, as seen on the screen.
      const Point3D along = engine::normalized(m1 - m0, 0.0f);
      const Screen a = project(camera, at - (along * half));
      const Screen b = project(camera, at + (along * half));
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float n = dx * dx + dy * dy;
      // Clamping to 0 and 1 keeps the nearest point on the stretch; a stretch seen end on has no
      // length and its start is used.
      const float u = n > 0.0f ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / n, 0.0f, 1.0f) : 0.0f;
      distance = std::hypot(x - (a.x + u * dx), y - (a.y + u * dy));
    }
    if (distance <= reach && distance < bestDistance) {
      bestDistance = distance;
      best = d;
    }
  }
  return best;
}

// Answers 1 when the dimension was added, 2 when it was taken out and 0 when scene or dimension is
// null.
int32_t toggleDimensionSelection(fold::Scene3D* scene, const fold::Dimension3D* dimension) {
  if (!scene || !dimension) return 0;
  endToolBitmapDrag(scene);
  std::vector<int16_t>& selection = scene->dimensionSelection;
  const auto found = std::find(selection.begin(), selection.end(), dimension->number);
  if (found != selection.end()) {
    selection.erase(found);
    return 2;
  }
  selection.push_back(dimension->number);
  return 1;
}

int32_t exactlyOneDimensionSelected(const fold::Scene3D* scene) {
  return scene && scene->dimensionSelection.size() == 1 ? 1 : 0;
}

// Toggles the dimensions whose text point lies in the rectangle, borders included, so those
// already selected are taken out again. A close-up camera, when given, replaces the view's own.
int32_t selectDimensionsInRect(engine::EngineContext* workspace, const engine::EngineView* view,
                               const engine::Camera* closeUpCamera, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !view) return 0;
  const engine::Camera& camera = closeUpCamera ? *closeUpCamera : view->view3d.camera;
  // The corners may come in either order, as when the rectangle is dragged up or to the left.
  const float left = static_cast<float>(std::min(x0, x1)), right = static_cast<float>(std::max(x0, x1));
  const float top = static_cast<float>(std::min(y0, y1)), bottom = static_cast<float>(std::max(y0, y1));
  int32_t toggled = 0;
  for (fold::Dimension3D* d = scene->dimensions; d; d = d->next) {
    const float t = d->textStyle.textFraction;
    const Point3D at = d->textWidth > 0.0f ? d->textAnchor
                                           : (d->measuredPoints[0] * (1.0f - t)) + (d->measuredPoints[1] * t);
    const Screen s = project(camera, at);
    if (s.x < left || s.x > right || s.y < top || s.y > bottom) continue;
    (void)toggleDimensionSelection(scene, d);
    toggled = 1;
  }
  return toggled;
}

}  // namespace render
