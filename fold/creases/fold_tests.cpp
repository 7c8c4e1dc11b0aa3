/*
 * Answers geometric questions about folds, the faces beside them and the outline pieces they end
 * on, mostly within fixed distances and angles. Folds are measured as straight lines from start to
 * end or, in some tests, along their line items. Several functions also write: foldSidesSplit
 * refreshes a fold's direction, fourFoldCorner can change fold kinds, and matchEdgeFolds fills the
 * two fold slots of an edge. For edge folds, balanceEdgePieces shifts the points of a pair, and
 * trimEdgeFold builds side lists from the points' distance to the outline.
 */
#include "fold/creases/fold_tests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr int16_t kInside = 1;
constexpr int16_t kOutside = 2;

// Samples just the two ends and the middle, so a path that strays between these points still
// counts as followed. The same item, or two nulls, count as following; a single null does not.
bool followsPath(const Item* item, const Item* path, float tolerance) {
  if (!item || !path || item == path) return item == path;
  Point2D middle;
  engine::itemMidpoint(*item, middle);
  return engine::distanceToItem(engine::curveItemStart(*item), *path) <= tolerance &&
         engine::distanceToItem(engine::curveItemEnd(*item), *path) <= tolerance &&
         engine::distanceToItem(middle, *path) <= tolerance;
}

// Without line items this measures to the endless line through the fold, not to the segment: for a
// fold from (0,0) to (10,0) the point (15,2) is 2 away although it lies past the end. Callers that
// care about the ends have to test them separately.
float distanceToFoldLine(Point2D p, const Fold& fold) {
  if (fold.lineItems) return engine::distanceToList(p, fold.lineItems);
  const float dx = fold.end.x - fold.start.x;
  const float dy = fold.end.y - fold.start.y;
  const float length = std::hypot(dx, dy);
  if (length <= 0.0f) return engine::pointDistance(p, fold.start);
  return std::fabs((p.x - fold.start.x) * dy - (p.y - fold.start.y) * dx) / length;
}

bool isEdgeFoldOfBendLine(const Fold& fold) {
  return fold.kind == 5 && fold.lineItems && fold.lineItems->typeCode == 101;
}

bool isSliver(const Face* face) {
  if (!face || !face->outline) return true;
  const float perimeter = engine::itemListLength(face->outline);
  if (!(perimeter > 0.0f)) return true;
  // Twice the area over the perimeter is close to the width of a long strip: 100 by 1 gives 200 /
  // 202 = 0.99, a sliver, while 100 by 2 gives 400 / 204 = 1.96. The area is signed, so an outline
  // whose area comes out negative is also taken for a sliver.
  return 2.0 * engine::itemListSignedArea(face->outline) / perimeter < 1.005;
}

}  // namespace

// Accepts up to four folds when they lie on at most two lines, with no more than two folds on
// each. The result in lines is emptied first and filled once the folds have been sorted into
// lines, so it is also filled when the answer is false because there are three or more lines.
bool foldsOnFewLines(const SceneDesign* design, const Face* face, const Fold* const* folds, int32_t n,
                     FoldLines* lines) {
  FoldLines found;
  if (lines) *lines = found;
  if (n > 4 || n < 0 || (n > 0 && !folds)) return false;
  if (n <= 2 && isSliver(face)) return false;
  if (n < 2) {
    if (n == 1 && lines) *lines = FoldLines{1, {folds[0], nullptr, nullptr, nullptr}};
    return true;
  }
  // When just one of the two is an edge fold of a bend line, they must be nearly parallel: a
  // cosine of 0.98 allows about 11 degrees.
  if (n == 2 && isEdgeFoldOfBendLine(*folds[0]) != isEdgeFoldOfBendLine(*folds[1]) &&
      std::fabs(engine::dotProduct(engine::normalized(folds[0]->end - folds[0]->start, 0.0f),
                                   engine::normalized(folds[1]->end - folds[1]->start, 0.0f))) < 0.98f)
    return false;
  // Any end of one fold nearer than this to an end of another rejects the set. With a thickness of
  // 0.5 the limit is 2.0.
  const float limit = (design ? design->caliper : 0.0f) + 1.5f;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      for (Point2D p : {folds[i]->start, folds[i]->end})
        for (Point2D q : {folds[j]->start, folds[j]->end})
          if (engine::pointDistance(p, q) < limit) return false;
  std::array<int32_t, 4> perLine{};
  for (int32_t i = 0; i < n; ++i) {
    const Fold& fold = *folds[i];
    int32_t line = -1;
    for (int32_t k = 0; k < found.count && line < 0; ++k) {
      // Each line is represented by the first fold found on it, and later folds are compared with
      // that one alone. As n is at most 4, the arrays of four entries cannot overflow.
      const Fold& first = *found.first[static_cast<size_t>(k)];
      const Point2D u = engine::normalized(first.end - first.start, 0.0f);
      const float offset = std::fabs(engine::crossProduct(u, fold.start - first.start));
      if (std::fabs(engine::dotProduct(u, engine::normalized(fold.end - fold.start, 0.0f))) > 0.999f &&
          offset < 0.01f)
        line = k;
    }
    if (line < 0) {
      line = found.count++;
      found.first[static_cast<size_t>(line)] = &fold;
    }
    // Two folds on each of two lines pass, but three on one line and one on another fail here.
    if (++perLine[static_cast<size_t>(line)] >= 3) return false;
  }
  if (lines) *lines = found;
  return found.count < 3;
}

// Two folds that both have a group role of 1 or more count as collinear without being measured.
// Otherwise three points of the shorter fold are measured against the longer, whose direction is
// less sensitive to small shifts of its ends. A gap between two straight folds does not matter,
// since a fold without items is taken as an endless line.
bool foldsCollinear(const Fold* fold, const Fold* other, float tolerance) {
  if (!fold || !other) return false;
  if (fold->groupRole >= 1 && other->groupRole >= 1) return true;
  const float first = engine::pointDistance(fold->start, fold->end);
  const float second = engine::pointDistance(other->start, other->end);
  const Fold& shorter = first <= second ? *fold : *other;
  const Fold& longer = first <= second ? *other : *fold;
  for (Point2D p : {shorter.start, engine::midPoint(shorter.start, shorter.end), shorter.end})
    if (distanceToFoldLine(p, longer) > tolerance) return false;
  return true;
}

// Looks for a further straight line of the outline that ends where a ends and runs along none of
// the four given items. Just the end points are compared, so a line that starts there does not
// count. The answer is false at once when a follows c or b follows d, which includes b and d both
// being null.
bool crossedByOtherLine(const Item* outline, float tolerance, const Item* a, const Item* b, const Item* c,
                        const Item* d) {
  if (!engine::asLine(a) || (a == c && b == d)) return false;
  if (followsPath(a, c, tolerance) || followsPath(b, d, tolerance)) return false;
  const Point2D end = engine::curveItemEnd(*a);
  for (const Item* item = outline; item; item = item->next) {
    if (!engine::asLine(item) || item == a || item == b || item == c || item == d) continue;
    if (engine::pointDistance(engine::curveItemEnd(*item), end) > tolerance) continue;
    bool follows = false;
    for (const Item* path : {a, b, c, d}) follows = follows || (path && followsPath(item, path, tolerance));
    if (!follows) return true;
  }
  return false;
}

// True when face2 lies to the left of the fold's direction and face1 does not. The direction is
// recomputed from the ends first and stays changed whatever the answer, except for a fold of no
// length, which keeps the one it had.
bool foldSidesSplit(Fold* fold) {
  if (!fold || !fold->face1 || !fold->face2) return false;
  const float length = engine::pointDistance(fold->start, fold->end);
  if (length > 0.0f)
    fold->direction = {(fold->end.x - fold->start.x) / length, (fold->end.y - fold->start.y) / length};
  Point2D probe = fold->middle;
  for (const Item* item = fold->lineItems; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    // A probe point on both outlines is sure to lie on the shared border, which the fold's middle
    // need not. If several items qualify, the last one is used.
    if (engine::distanceToList(middle, fold->face1->outline) <= 0.05f &&
        engine::distanceToList(middle, fold->face2->outline) <= 0.05f)
      probe = middle;
  }
  const Point2D left{-fold->direction.y, fold->direction.x};
  // The larger step is tried first; the smaller one helps where a face is so narrow that the first
  // point falls beyond it. If neither gives a clear answer, the result is false.
  for (float step : {1.0f, 0.1f}) {
    const Point2D p{probe.x + left.x * step, probe.y + left.y * step};
    const int16_t nearSide = engine::classifyPointInList(p, fold->face1->outline, engine::kPointTolerance);
    const int16_t farSide = engine::classifyPointInList(p, fold->face2->outline, engine::kPointTolerance);
    if (nearSide == kOutside && farSide == kInside) return true;
    if (nearSide == kInside && farSide == kOutside) return false;
  }
  return false;
}

namespace {

constexpr int16_t kBendKind = 2;

engine::Point2D carried(const engine::Transform2D& t, engine::Point2D p) {
  return {t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

// Inverse of carried. A transform with a determinant near zero has no inverse: the answer is false
// and the output is not written.
bool carriedBack(const engine::Transform2D& t, engine::Point2D p, engine::Point2D* out) {
  const float det = t.a * t.d - t.b * t.c;
  if (std::fabs(det) < 1e-12f) return false;
  const float x = p.x - t.ox, y = p.y - t.oy;
  *out = {(t.d * x - t.b * y) / det, (-t.c * x + t.a * y) / det};
  return true;
}

// Whether segment `back` runs back along `along`: its end projects within
// the limit of along's start and its start of along's end.
bool runsBackAlong(const FoldCornerEntry& along, const FoldCornerEntry& back, float limit) {
  const float dx = along.end.x - along.start.x, dy = along.end.y - along.start.y;
  const float length = engine::hypotLength(along.end - along.start);
  if (length < 1e-7f) return false;
  // Gives the distance along the segment from its start, in drawing units. How far apart the two
  // segments lie sideways is not tested: from (0,0) to (10,0), a segment from (10,3) back to (0,3)
  // gives 10 and 0 and passes.
  auto at = [&](engine::Point2D p) {
    return ((p.x - along.start.x) * dx + (p.y - along.start.y) * dy) / length;
  };
  return std::fabs(at(back.end)) < limit && std::fabs(at(back.start) - length) < limit;
}

}  // namespace

// The two faces keep their slots, so turning the line is what changes which face lies on its left.
// Unlike reverseFold, this leaves the angle and the items alone.
void relinkFaceSides(Fold* fold) {
  std::swap(fold->start, fold->end);
  fold->direction = {-fold->direction.x, -fold->direction.y};
  fold->valueF = -fold->valueF;
}

bool relinkIfSidesSplit(Fold* fold) {
  if (!foldSidesSplit(fold)) return false;
  relinkFaceSides(fold);
  return true;
}

// Tests whether four pieces form a closed ring, each end meeting the next start, whose opposite
// pieces run back along each other. Level 1 or less turns the test off, and level 2 also asks for
// two neighbouring folds of the bend kind. Fold kinds are changed only after all tests have
// passed, so a rejected corner leaves its folds as they were.
bool fourFoldCorner(FoldCornerEntry* corner, int32_t level, int32_t count, float limit) {
  if (level <= 1 || count != 4 || !corner) return false;
  for (int32_t k = 0; k < 4; ++k) {
    const engine::Point2D a = corner[k].end, b = corner[(k + 1) % 4].start;
    if (!(engine::hypotLength(a - b) < limit)) return false;
  }
  if (!runsBackAlong(corner[0], corner[2], limit) || !runsBackAlong(corner[1], corner[3], limit))
    return false;
  if (level == 2) {
    bool neighbours = false;
    for (int32_t k = 0; k < 4; ++k) {
      const Fold* a = corner[k].fold;
      const Fold* b = corner[(k + 1) % 4].fold;
      neighbours = neighbours || (a && b && a->kind == kBendKind && b->kind == kBendKind);
    }
    if (!neighbours) return false;
  }
  // Levels 2 and 3 turn a fold of kind 0 or 1 into the bend kind when its middle lies more than
  // 0.2 from its piece; higher levels just test.
  if (level <= 3)
    for (int32_t k = 0; k < 4; ++k) {
      Fold* f = corner[k].fold;
      if (f && (f->kind == 0 || f->kind == 1) &&
          engine::segmentDistance(f->middle, corner[k].start, corner[k].end) > 0.2f)
        f->kind = kBendKind;
    }
  return true;
}

// Finds the crossing of the two fold lines that meet most nearly at a right angle, where small
// errors in the ends move the point least, and then checks it against every fold. The point is
// written only on success. Entries without a fold are passed over.
bool bestFoldCrossing(const SceneDesign* design, const FoldCornerEntry* entries, int32_t n,
                      engine::Point2D* point) {
  if (!entries || n < 2) return false;
  float bestSine = 0.0f;
  engine::Point2D best;
  bool found = false;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j) {
      if (!entries[i].fold || !entries[j].fold) continue;
      // Each fold is stored in its own coordinates, so both are carried into the common ones
      // before they are compared.
      const engine::Point2D p0 = carried(entries[i].transform, entries[i].fold->start);
      const engine::Point2D p1 = carried(entries[i].transform, entries[i].fold->end);
      const engine::Point2D q0 = carried(entries[j].transform, entries[j].fold->start);
      const engine::Point2D q1 = carried(entries[j].transform, entries[j].fold->end);
      const float ux = p1.x - p0.x, uy = p1.y - p0.y, vx = q1.x - q0.x, vy = q1.y - q0.y;
      const float lu = engine::hypotLength(p1 - p0), lv = engine::hypotLength(q1 - q0);
      if (lu < 1e-7f || lv < 1e-7f) continue;
      const float cross = ux * vy - uy * vx;
      const float sine = std::fabs(cross) / (lu * lv);
      if (sine <= bestSine || std::fabs(cross) < 1e-12f) continue;
      // The fraction along the first line, not limited to 0..1, so the crossing may lie beyond the
      // folds' ends. For (0,0)-(10,0) and (4,-2)-(4,2), cross is 40 and t is 16 / 40 = 0.4, which
      // gives (4,0).
      const float t = ((q0.x - p0.x) * vy - (q0.y - p0.y) * vx) / cross;
      best = {p0.x + t * ux, p0.y + t * uy};
      bestSine = sine;
      found = true;
    }
  if (!found || !(bestSine > engine::kPointTolerance)) return false;
  // With a thickness of 0.5 the reach is 0.6 + 0.75 = 1.35. A single fold farther than this from
  // the point rejects the crossing.
  const float reach = 1.2f * (design ? design->caliper : 0.0f) + 0.75f;
  bool inBox = false;
  for (int32_t i = 0; i < n; ++i) {
    const Fold* f = entries[i].fold;
    if (!f) continue;
    engine::Point2D own;
    if (!carriedBack(entries[i].transform, best, &own) || engine::segmentDistance(own, f->start, f->end) > reach)
      return false;
    const engine::Point2D a = carried(entries[i].transform, f->start),
                          b = carried(entries[i].transform, f->end);
    // The point must also lie in the box of at least one fold, widened on each side by 15 percent
    // of that fold's length.
    const float grow = 0.15f * engine::hypotLength(b - a) + engine::kPointTolerance;
    inBox = inBox || (best.x >= std::min(a.x, b.x) - grow && best.x <= std::max(a.x, b.x) + grow &&
                      best.y >= std::min(a.y, b.y) - grow && best.y <= std::max(a.y, b.y) + grow);
  }
  if (!inBox) return false;
  *point = best;
  return true;
}

// Compares the steps from each piece's end to the next piece's start with the direction of the
// first piece; the directions of the other three are not looked at. Steps of almost no length have
// no direction and are passed over.
bool piecesAllParallel(const FoldCornerEntry* quad) {
  if (!quad) return false;
  const float dx = quad[0].end.x - quad[0].start.x, dy = quad[0].end.y - quad[0].start.y;
  const float length = engine::hypotLength(quad[0].end - quad[0].start);
  if (length < 1e-7f) return false;
  for (int32_t k = 0; k < 4; ++k) {
    const engine::Point2D a = quad[k].end, b = quad[(k + 1) % 4].start;
    const float sx = b.x - a.x, sy = b.y - a.y, step = std::hypot(sx, sy);
    if (step < 1e-7f) continue;
    if (std::fabs((sx * dx + sy * dy) / (step * length)) < 1.0f) return false;
  }
  return true;
}

namespace {

constexpr float kRingParallel = 0.999f;
constexpr float kShortFoldShare = 0.3f;
constexpr float kShortFoldExtra = 3.0f;
constexpr float kBranchStart = 0.05f;
constexpr float kBranchEnd = 0.5f;
constexpr float kBranchClear = 0.5f;
constexpr float kBranchAngle = 0.98f;

float foldLineLength(const Fold& fold) {
  return fold.lineItems ? engine::itemListLength(fold.lineItems)
                        : engine::pointDistance(fold.start, fold.end);
}

// The face both folds border, or null.
Face* sharedFace(const Fold& a, const Fold& b) {
  for (Face* f : {a.face1, a.face2})
    if (f && (f == b.face1 || f == b.face2)) return f;
  return nullptr;
}

// Whether a crease of the face's outline leaves one of the four folds.
bool creaseBranchesOff(const Face& face, Fold* const* folds) {
  // A crease counts when it starts within 0.05 of a fold or ends within 0.5 of one, its middle is
  // at least 0.5 from all four, and it is not nearly parallel to them. The middle test keeps out
  // creases that run along a fold.
  for (const Item* item = face.outline; item; item = item->next) {
    if (!engine::isPathItem(item) || !engine::isFoldableLineType(item->typeCode)) continue;
    const Point2D start = engine::curveItemStart(*item);
    const Point2D end = engine::curveItemEnd(*item);
    bool touches = false;
    for (int k = 0; k < 4 && !touches; ++k)
      touches = distanceToFoldLine(start, *folds[k]) <= kBranchStart ||
                distanceToFoldLine(end, *folds[k]) <= kBranchEnd;
    if (!touches) continue;
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    bool clear = true;
    for (int k = 0; k < 4 && clear; ++k) clear = distanceToFoldLine(middle, *folds[k]) >= kBranchClear;
    if (!clear) continue;
    Point2D tangent;
    engine::itemTangentAt(*item, 0.0f, tangent);
    // One fold can stand for all four here because foldsParallelAround has already found them
    // parallel.
    if (std::fabs(engine::dotProduct(tangent, folds[3]->direction)) < kBranchAngle) return true;
  }
  return false;
}

}  // namespace

// The folds are taken as a ring in the order given, the last next to the first. Directions must
// have unit length, as the dot products are compared with a fixed cosine; opposite directions
// count as parallel.
bool foldsParallelAround(Fold* const* folds) {
  for (int k = 0; k < 4; ++k)
    if (!folds[k] || std::fabs(engine::dotProduct(folds[k]->direction, folds[0]->direction)) < kRingParallel)
      return false;
  std::array<const Face*, 4> seen{};
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    const Fold& a = *folds[k];
    const Fold& b = *folds[(k + 1) % 4];
    const Face* face = sharedFace(a, b);
    // Neighbours without a common face are passed over, and a face shared by several pairs is
    // examined once.
    if (!face || std::find(seen.begin(), seen.begin() + count, face) != seen.begin() + count) continue;
    seen[static_cast<size_t>(count++)] = face;
    const float lines = foldLineLength(a) + foldLineLength(b);
    // Just faces whose two folds are short for their outline are searched for creases. For a
    // perimeter of 100 the limit is 33, so two folds of 15 are searched and two of 20 are not.
    if (!(lines < kShortFoldShare * engine::itemListLength(face->outline) + kShortFoldExtra)) continue;
    if (creaseBranchesOff(*face, folds)) return false;
  }
  return true;
}

namespace {

constexpr float kEdgeNear = 0.02f;
constexpr float kEdgeItemLength = 0.05f;
constexpr float kOutlineCloses = 0.01f;
constexpr float kSecondAcross = 2.0f;

bool edgeItemCounts(const Item& item, bool acceptAll) {
  if (!engine::isPathItem(&item)) return false;
  if (acceptAll) return true;
  const int16_t t = item.typeCode;
  return engine::isFoldableLineType(t) || t == 101 || t == 103 || t == 108 || t == 109;
}

bool endsOnOutline(const Fold& fold, const Item* outline) {
  return engine::distanceToList(fold.start, outline) <= kEdgeNear &&
         engine::distanceToList(fold.end, outline) <= kEdgeNear;
}

// The fold's bend end whose chord middle lies nearest the outline; null
// without bend ends.
BendEnd* nearestBendEnd(Fold& fold, const Item* outline) {
  // The result points into the fold's own bend record and is usable only as long as that record
  // is. The count is clamped so that the loop stays within the fixed array of ends.
  BendData* bend = fold.bendData;
  if (!bend) return nullptr;
  BendEnd* best = nullptr;
  float bestDistance = 0.0f;
  const int32_t count = std::clamp(bend->endCount, 0, kMaxBendEnds);
  for (int32_t i = 0; i < count; ++i) {
    BendEnd& end = bend->ends[static_cast<size_t>(i)];
    const Point2D middle{0.5f * (end.chordStart.x + end.chordEnd.x),
                         0.5f * (end.chordStart.y + end.chordEnd.y)};
    const float d = engine::distanceToList(middle, outline);
    if (!best || d < bestDistance) {
      best = &end;
      bestDistance = d;
    }
  }
  return best;
}

void rebuildOutlineTree(CurveEntry* edge) {
  // The copy is made before reset replaces the list it is read from.
  edge->outline.reset(engine::copyItemListPtr(edge->outline.list()));
  edge->outline.buildTree();
}

// Keeps the first slot filled whenever there is a fold at all, which the matching relies on when
// it picks a slot.
void moveSecondToFirst(CurveEntry* edge) {
  edge->foldA = edge->foldB;
  edge->endA = edge->endB;
  edge->reversedA = edge->reversedB;
  edge->closedA = edge->closedB;
  edge->foldB = nullptr;
  edge->endB = nullptr;
  edge->reversedB = 0;
  edge->closedB = 0;
}

}  // namespace

// Binds up to two folds to an edge and returns how many are bound. A first fold of the bend kind
// settles the edge, and nothing is rechecked or added then. With recheck, bound folds whose ends
// have left the outline are dropped before new ones are tried in the order given.
int32_t matchEdgeFolds(const SceneDesign* design, Fold* const* folds, int32_t n, bool acceptAll, bool recheck,
                       CurveEntry* edge) {
  (void)design;
  if (!edge) return 0;
  const auto bound = [edge] { return int32_t(edge->foldA != nullptr) + int32_t(edge->foldB != nullptr); };
  if (edge->foldA && edge->foldA->kind == kBendKind) return bound();
  if (edge->outline) {
    Point2D first, last;
    engine::itemListEndPoints(edge->outline.list(), &first, &last);
    if (engine::pointDistance(first, last) <= kOutlineCloses) rebuildOutlineTree(edge);
  }
  if (recheck) {
    if (edge->foldB && !endsOnOutline(*edge->foldB, edge->outline.list())) {
      edge->foldB = nullptr;
      edge->endB = nullptr;
    }
    if (edge->foldA && !endsOnOutline(*edge->foldA, edge->outline.list())) {
      edge->foldA = nullptr;
      edge->endA = nullptr;
    }
    if (!edge->foldA && edge->foldB) moveSecondToFirst(edge);
  }
  for (int32_t i = 0; folds && i < n; ++i) {
    Fold* fold = folds[i];
    if (!fold) continue;
    // A fold matches when the middle of a counted item lies on its line and both its own ends lie
    // on the outline. The second condition is needed because a straight fold is measured as an
    // endless line.
    bool matched = false;
    for (const Item* item = edge->outline.list(); item && !matched; item = item->next) {
      if (!edgeItemCounts(*item, acceptAll) || !(engine::itemLength(item) > kEdgeItemLength)) continue;
      Point2D middle;
      engine::itemMidpoint(*item, middle);
      matched = distanceToFoldLine(middle, *fold) <= kEdgeNear;
    }
    if (!matched || !endsOnOutline(*fold, edge->outline.list())) continue;
    if (fold == edge->foldA || fold == edge->foldB || !fold->bendData) continue;
    if (!edge->foldA) {
      edge->foldA = fold;
      edge->endA = nearestBendEnd(*fold, edge->outline.list());
      continue;
    }
    if (edge->foldB) continue;
    const Fold& a = *edge->foldA;
    const Point2D step = fold->middle - a.middle;
    // The cross product with a unit direction is the distance across the first fold. For direction
    // (1,0), a step of (30,5) gives 5 and is accepted, while (30,1) gives 1 and is refused as
    // lying almost on the same line.
    if (std::fabs(engine::crossProduct(a.direction, step)) > kSecondAcross) {
      edge->foldB = fold;
      edge->endB = nearestBendEnd(*fold, edge->outline.list());
    }
  }
  return bound();
}

namespace {

// The point halfway along the polyline of the points.
Point2D middleOfPoints(const std::vector<Point2D>& points) {
  if (points.empty()) return {};
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += engine::pointDistance(points[i - 1], points[i]);
  float left = 0.5f * total;
  for (size_t i = 1; i < points.size(); ++i) {
    const float l = engine::pointDistance(points[i - 1], points[i]);
    if (left <= l && l > 0.0f) {
      const float t = left / l;
      return {points[i - 1].x + t * (points[i].x - points[i - 1].x),
              points[i - 1].y + t * (points[i].y - points[i - 1].y)};
    }
    left -= l;
  }
  return points.back();
}

// Returns the distance between the two ends; balanceEdgePieces divides it by the length to get a
// ratio that is 1 for a straight list.
float straightness(const Item* list) {
  Point2D first, last;
  engine::itemListEndPoints(list, &first, &last);
  return engine::pointDistance(first, last);
}

}  // namespace

void freeEdgeSides(EdgeFold* edge) {
  engine::freeItemList(&edge->sideA);
  engine::freeItemList(&edge->sideB);
}

// Checks whether the points of two edge pieces together reach across the gap between their
// outlines and, if they reach too far, moves each set towards its own outline. The answer rests on
// the distances measured before the move. If an outline or the points of either piece are missing,
// it is false and nothing moves.
bool balanceEdgePieces(EdgeFold* pair) {
  EdgeFold& e0 = pair[0];
  EdgeFold& e1 = pair[1];
  if (!e0.outline || !e1.outline || e0.points.empty() || e1.points.empty()) return false;
  Point2D foot0, foot1;
  const Point2D m0 = middleOfPoints(e0.points), m1 = middleOfPoints(e1.points);
  const float d0 = engine::nearestPointOnList(e0.outline, m0, &foot0, nullptr, nullptr);
  const float d1 = engine::nearestPointOnList(e1.outline, m1, &foot1, nullptr, nullptr);
  Point2D outlineMiddle;
  engine::pointAtDistanceOnList(e0.outline, 0.5f * engine::itemListLength(e0.outline), &outlineMiddle);
  const float t = engine::nearestPointOnList(e1.outline, outlineMiddle, nullptr, nullptr, nullptr);
  const float sum = d0 + d1;
  if (t < sum && sum > 0.0f) {
    const float lengths = engine::itemListLength(e0.outline) + engine::itemListLength(e1.outline);
    const bool straight =
        lengths > 0.0f && (straightness(e0.outline) + straightness(e1.outline)) / lengths >= 0.998f;
    // With distances of 3 and 3 and a gap of 4 the scale is 4 / 6, so each set moves 2 towards its
    // outline; with curved outlines it is 0.5 and the move is 1.5. The points of a set move by the
    // same step, so their shape is kept.
    const float scale = t / sum * (straight ? 1.0f : 0.75f);
    const auto shift = [scale](EdgeFold& e, Point2D middle, Point2D foot, float d) {
      if (!(d > 0.0f)) return;
      const Point2D step{(foot.x - middle.x) * scale, (foot.y - middle.y) * scale};
      for (Point2D& p : e.points) p = p + step;
    };
    shift(e0, m0, foot0, d0);
    shift(e1, m1, foot1, d1);
  }
  return sum >= t - engine::kPointTolerance;
}

// Builds the two side lists as an offset of the outline towards the side on which the farthest
// point lies. False, with the old sides kept, when there are no points or one lies at the limit or
// beyond.
bool trimEdgeFold(EdgeFold* edge, float limit) {
  if (!edge || !edge->outline) return false;
  float a = 0.0f;
  const Point2D* farthest = nullptr;
  for (const Point2D& p : edge->points) {
    const float d = engine::nearestPointOnList(edge->outline, p, nullptr, nullptr, nullptr);
    // The second condition takes the first point even when it lies exactly on the outline, so
    // farthest is null only for an empty list.
    if (d > a || !farthest) {
      a = std::max(a, d);
      farthest = &p;
    }
  }
  if (!farthest || !(a < limit)) return false;
  freeEdgeSides(edge);
  // The side the points lie on: to the left of the outline's travel means
  // a negative offset.
  Point2D foot;
  const Item* nearest = nullptr;
  engine::nearestPointOnList(edge->outline, *farthest, &foot, nullptr, &nearest);
  Point2D tangent{1.0f, 0.0f};
  if (nearest) engine::itemTangentAtPoint(*nearest, foot, tangent);
  const bool left = engine::crossProduct(tangent, *farthest - foot) > 0.0f;
  engine::ItemListPtr side = engine::copyItemListPtr(edge->outline);
  engine::mergeContinuingItems(side.get(), engine::kPointTolerance, 0);
  // Tiny pieces at either end are dropped before the offset, but not the last remaining item.
  if (side && side->next && engine::itemLength(side.get()) < 0.02f) engine::deleteFirstItem(side.head());
  if (side && side->next) {
    Item* last = nullptr;
    engine::lastItem(side.get(), &last);
    if (engine::itemLength(last) < 0.02f) engine::deleteLastItem(side.head());
  }
  // The offset is 0.7 of the largest distance, so 2 gives 1.4. If it cannot be made, both sides
  // end up empty and the result is still true.
  if (side && engine::offsetOpenList(left ? -0.7f * a : 0.7f * a, engine::kOffsetRoundCorners, 0, side.head()) !=
                  engine::kOffsetDone)
    side.reset();
  edge->sideA = side.release();
  // Each side is a list of its own, so lengthening the second leaves the first as it is, and
  // freeEdgeSides can free both.
  edge->sideB = engine::copyItemList(edge->sideA);
  if (edge->sideB) {
    Item* first = edge->sideB;
    Item* end = first;
    while (end->next) end = end->next;
    const Point2D s = engine::pathStart(*first), e = engine::pathEnd(*end);
    // An open side is lengthened at both ends by 1.26 times the largest distance, so 2 gives 2.52.
    // A closed one has no ends to lengthen.
    if (engine::pointDistance(s, e) >= engine::kPointTolerance) {
      const float reach = 1.8f * 0.7f * a;
      Point2D t0, t1;
      // Both tangents are read before either end is moved, since first and end can be the same
      // item.
      engine::itemTangentAtPoint(*first, s, t0);
      engine::itemTangentAtPoint(*end, e, t1);
      engine::moveItemEnd(engine::kMoveStart, {s.x - t0.x * reach, s.y - t0.y * reach}, *first);
      engine::moveItemEnd(engine::kMoveEnd, {e.x + t1.x * reach, e.y + t1.y * reach}, *end);
    }
  }
  return true;
}

}  // namespace fold
