/*
 * Measures the flat faces of a design and finds ways across them. Part of the code looks for
 * extremes: the farthest outline point, a face's two ends along a direction, and the face at the
 * far end of the design. The rest follows folds from face to face and records the path. Points and
 * records passed by pointer are often both input and output, so a caller's start point or
 * direction may be replaced by the one found. Outline items other than lines and Beziers are
 * skipped wherever points are taken from them.
 */
#include "fold/faces/face_walks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/faces/face_chains.h"
#include "fold/faces/face_frames.h"
#include "fold/faces/model_queries.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr int16_t kBridgeType = 105;
constexpr float kTurn = 0.5235988f;  // 30 degrees

Point2D midOf(const Item& item) {
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

Point2D centreOf(const engine::BoundingBox& b) {
  return {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
}

// Computed from the outline at each call, so it follows changes to the outline.
engine::BoundingBox boxOf(const Face* face) {
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  return box;
}

bool isPath(const Item* item) {
  return item && (item->kind == engine::ItemKind::Line || item->kind == engine::ItemKind::Bezier);
}

// A positive angle turns counter-clockwise: (1, 0) turned by 30 degrees gives (0.866, 0.5).
Point2D turned(Point2D d, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * d.x - s * d.y, s * d.x + c * d.y};
}

}  // namespace

// Twice the area over the outline length is close to the width of a long strip: 100 x 2 gives 400
// / 204 = 1.96. The area is signed, so a clockwise outline gives a negative ratio and counts as
// thin.
bool isThinFace(const Face* face) {
  if (!face || !face->outline) return false;
  const double length = engine::itemListLength(face->outline);
  if (length <= 0.0) return false;
  return static_cast<float>(2.0 * engine::itemListSignedArea(face->outline) / length) < kThinFaceRatio;
}

// Tests the start, middle and end of each item, so a Bezier's bulge is only sampled. The first of
// equally far points wins. When no point lies away from the given one, the result is null and *out
// is not written.
Face* findFarthestOutlinePoint(const SceneDesign* design, const Face* excluded, Point2D point, Point2D* out) {
  Face* best = nullptr;
  float farthest = 0.0f;
  for (Face* f = design ? design->faces : nullptr; f; f = f->nextFace) {
    if (f == excluded) continue;
    for (const Item* i = f->outline; i; i = i->next) {
      if (!isPath(i)) continue;
      for (const Point2D p : {midOf(*i), engine::pathStart(*i), engine::pathEnd(*i)}) {
        const float d = engine::pointDistance(p, point);
        if (d > farthest) {
          farthest = d;
          best = f;
          if (out) *out = p;
        }
      }
    }
  }
  return best;
}

// Projects the outline's start points on the direction turned 30 degrees each way and averages the
// two extremes at each end. For a rectangle from (0, 0) to (100, 20) and a direction along x, the
// low corners are (0, 20) and (0, 0), the high ones (100, 0) and (100, 20), giving (0, 10) and
// (100, 10). The unturned direction would tie between two corners and pick just one.
void faceEndsAlongDirection(const Face* face, Point2D* a, Point2D* b) {
  if (!face || !face->outline || !a || !b) return;
  const Point2D d = engine::normalized((*b) - (*a), 0.0f);
  Point2D low[2], high[2];
  for (int k = 0; k < 2; ++k) {
    const Point2D e = turned(d, k == 0 ? -kTurn : kTurn);
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (const Item* i = face->outline; i; i = i->next) {
      if (!isPath(i)) continue;
      const Point2D p = engine::pathStart(*i);
      const float t = engine::dotProduct(p, e);
      if (t < lo) {
        lo = t;
        low[k] = p;
      }
      if (t > hi) {
        hi = t;
        high[k] = p;
      }
    }
  }
  *a = engine::midPoint(low[0], low[1]);
  *b = engine::midPoint(high[0], high[1]);
}

// Tries two special layouts first: two faces with a thin one among them, and a single face with
// one or two bridge lines. Otherwise a line through the middle of the design is cut with the
// outlines and the farthest hit wins. Both *point and *out may be rewritten, and *flag tells
// whether a special layout was used.
Face* findFarEndFace(engine::EngineContext* workspace, SceneDesign* design, int mode, const Face* excluded,
                     Point2D* point, Point2D* out, uint8_t* flag) {
  (void)workspace;
  (void)mode;
  if (!design || !design->faces || !point || !out) return nullptr;
  engine::BoundingBox box;
  for (const Face* f = design->faces; f; f = f->nextFace) {
    const engine::BoundingBox b = boxOf(f);
    box.xmin = std::min(box.xmin, b.xmin);
    box.ymin = std::min(box.ymin, b.ymin);
    box.xmax = std::max(box.xmax, b.xmax);
    box.ymax = std::max(box.ymax, b.ymax);
  }
  // A lasting side effect: the design's section keeps the box just computed.
  if (design->section) design->section->box = box;
  const Point2D c = centreOf(box);

  Point2D far = c;
  // Starts below zero so that a face centred exactly on the design still counts.
  float farthest = -1.0f;
  for (const Face* f = design->faces; f; f = f->nextFace) {
    if (f == excluded) continue;
    const Point2D centre = centreOf(boxOf(f));
    if (engine::pointDistance(centre, c) > farthest) {
      farthest = engine::pointDistance(centre, c);
      far = centre;
    }
  }

  Face* thin = nullptr;
  int faces = 0;
  for (Face* f = design->faces; f; f = f->nextFace, ++faces)
    if (isThinFace(f)) thin = f;
  if (flag) *flag = 0;
  // This layout is tried only when the caller passes a flag.
  if (flag && faces == 2 && thin) {
    Face* other = design->faces == thin ? thin->nextFace : design->faces;
    *point = centreOf(boxOf(thin));
    *out = farthestRayHit(other->outline, *point, c);
    *flag = 1;
    if (engine::classifyPointInList(*point, thin->outline, kTolerance) <= 1)
      return findFarthestOutlinePoint(design, excluded, *point, out);
    return thin;
  }
  if (faces == 1) {
    Face* face = design->faces;
    std::vector<Point2D> bridges;
    for (const Item* i = face->outline; i; i = i->next)
      if (isPath(i) && i->typeCode == kBridgeType) bridges.push_back(midOf(*i));
    if (bridges.size() == 1) bridges.push_back(farthestRayHit(face->outline, bridges[0], c));
    if (bridges.size() == 2) {
      // The bridge farther from the given point comes first and becomes *point; the nearer one
      // becomes *out.
      if (engine::pointDistance(bridges[0], *point) < engine::pointDistance(bridges[1], *point)) std::swap(bridges[0], bridges[1]);
      *point = bridges[0];
      *out = bridges[1];
      if (flag) *flag = 1;
      return face;
    }
  }

  // When no face centre lies off the middle, as with a single face, the given point is mirrored
  // through the middle: with the middle at (50, 50), (10, 50) gives (90, 50).
  if (engine::pointDistance(far, c) < kTolerance) far = {2 * c.x - point->x, 2 * c.y - point->y};
  Point2D d = engine::normalized(far - c, 0.0f);
  // Turned so that it leads away from the given point; the largest distance along it is then on
  // the far side.
  if (engine::dotProduct(d, c - (*point)) < 0.0f) d = {-d.x, -d.y};
  // Width plus height is at least the diagonal, so the line passes beyond the box at both ends.
  const float half = (box.xmax - box.xmin) + (box.ymax - box.ymin);
  engine::LineItem* line =
      engine::makeLine({c.x - d.x * half, c.y - d.y * half}, {c.x + d.x * half, c.y + d.y * half});
  Face* hitFace = nullptr;
  // Starts at the lowest float so that hits on the near side count when there are no others.
  float best = -std::numeric_limits<float>::max();
  for (Face* f = design->faces; f; f = f->nextFace) {
    if (f == excluded) continue;
    for (const Item* i = f->outline; i; i = i->next) {
      if (!isPath(i)) continue;
      int16_t count = 0;
      engine::CurveHit hits[engine::kMaxCurveHits];
      engine::intersectItems(*line, *i, count, hits);
      for (int k = 0; k < count; ++k) {
        const float along = engine::dotProduct((hits[k].point) - c, d);
        if (along > best) {
          best = along;
          hitFace = f;
          *out = hits[k].point;
        }
      }
    }
  }
  Item* owned = line;
  engine::freeItem(&owned);
  return hitFace;
}

// Moves from face to face over the folds and lists each face with the fold it is left by. A last
// face with no fold ahead is not listed. The record is rewritten only on success; when no face
// passes the cut-line test or no fold is found, the result is 0 with an empty list.
int32_t walkFaceChain(engine::EngineContext* workspace, FaceChainRecord* record,
                      std::vector<FaceChainEntry>* pairs) {
  if (!record || !record->design || !record->startFace || !pairs) return 0;
  pairs->clear();
  Face* face = record->startFace;
  Point2D current = record->start;
  Point2D firstPoint;
  bool counted = false, haveFirst = false;
  std::vector<const Face*> met;
  // Stops at a face already visited, so folds that lead round in a ring cannot keep the walk
  // going.
  while (face && std::find(met.begin(), met.end(), face) == met.end()) {
    met.push_back(face);
    Point2D walkPoint = current;
    bool flag = false;
    if (testFaceCutLines(workspace, record->design, face, &walkPoint, &flag)) counted = true;
    if (!haveFirst) {
      firstPoint = walkPoint;
      haveFirst = true;
    }
    // Follows the step from the entry point to the point the cut-line test left, or aims at the
    // record's end when the two coincide.
    Point2D direction = engine::pointDistance(current, walkPoint) < kTolerance
                            ? engine::normalized(record->end - walkPoint, 0.0f)
                            : engine::normalized(walkPoint - current, 0.0f);
    Fold* ahead = nullptr;
    // The second attempt aims at the record's end, for a face with no fold ahead in the first
    // direction.
    for (int attempt = 0; attempt < 2 && !ahead; ++attempt) {
      if (attempt == 1) direction = engine::normalized(record->end - walkPoint, 0.0f);
      float best = 0.0f;
      for (Fold* f = record->design->folds; f; f = f->nextFold) {
        if (f->nearFace != face && f->farFace != face) continue;
        const float t = engine::dotProduct(f->middle - walkPoint, direction);
        // Starting from zero leaves out folds behind the point; of those ahead, the one reaching
        // farthest along the direction is taken, not the nearest.
        if (t > best) {
          best = t;
          ahead = f;
        }
      }
    }
    if (!ahead) break;
    pairs->push_back({face, ahead});
    current = ahead->middle;
    face = ahead->nearFace == face ? ahead->farFace : ahead->nearFace;
  }
  if (!counted || pairs->empty()) {
    pairs->clear();
    return 0;
  }
  record->start = firstPoint;
  // Written only after the walk, because the loop steers by the end the caller gave. Direction and
  // distance below use the new values.
  record->end = pairs->back().fold->middle;
  record->direction = engine::normalized(record->end - record->start, 0.0f);
  record->distance = engine::pointDistance(record->start, record->end);
  return static_cast<int32_t>(pairs->size());
}

}  // namespace fold
