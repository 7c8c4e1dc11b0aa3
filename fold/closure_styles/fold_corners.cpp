// The corners of a flat design where four or five creases meet.
//
// Distances scale with the board's caliper b: a corner point closer than
// 2b + 1 to a corner already found is not examined again; a fold end closer
// than 0.75b + 1 lies at the corner; an end closer than 2b + 5 may still
// meet it, and a fold shorter than that is a short fold.
#include "fold/closure_styles/fold_corners.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "fold/closure_styles/corner_geometry.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

// Folds meeting at a point closer than this distance of each other are one
// point of the corner.
constexpr float kCornerPointTolerance = engine::kPointTolerance;

// With b = 2 the distances are merge 5, atEnd 2.5, reach 9 and minLine 6.
struct CornerReach {
  float merge;    // 2b + 1
  float atEnd;    // 0.75b + 1
  float reach;    // 2b + 5
  float minLine;  // 3b
};

bool eligibleFold(const Fold* f) {
  return std::fabs(f->offset) <= 1e-5f && f->kind != 5;
}

// The distance of p across the straight line of a to b.
float offsetFromLine(engine::Point2D a, engine::Point2D b, engine::Point2D p) {
  return std::fabs(engine::cross(engine::normalized(b - a, 0.0f), p - a));
}

bool nearCorner(const FoldCorner* corners, int32_t count, engine::Point2D p, float distance) {
  for (int32_t i = 0; i < count; ++i)
    if (engine::hypotLength(p - corners[i].point) < distance) return true;
  return false;
}

bool starHolds(const FoldCorner& star, const Fold* f) {
  const int32_t n = std::min(star.foldCount, kCornerFoldSlots);
  for (int32_t i = 0; i < n; ++i)
    if (star.folds[static_cast<size_t>(i)] == f) return true;
  return false;
}

void addToStar(FoldCorner* star, Fold* f, uint8_t endFlag) {
  if (star->foldCount < kCornerFoldSlots) {
    star->folds[static_cast<size_t>(star->foldCount)] = f;
    star->endFlags[static_cast<size_t>(star->foldCount)] = endFlag;
    star->faces[static_cast<size_t>(star->foldCount)] = nullptr;
  }
  // A sixth fold is counted but not stored. A count above five is what makes starIsSound reject
  // the point, so the increment must stay outside the test.
  star->foldCount += 1;
}

// Step 2: the folds whose ends meet the point; short folds go to the list.
void collectMeetingFolds(SceneDesign* design, const CornerReach& r, FoldCorner* star, int32_t shortCapacity,
                         Fold** shortFolds, int32_t* shortCount) {
  const engine::Point2D p = star->point;
  for (Fold* g = design->foldOrder; g; g = g->nextInOrder) {
    if (!eligibleFold(g)) continue;
    const float ds = engine::hypotLength(g->start - p), de = engine::hypotLength(g->end - p);
    // Measured to the fold's infinite line, not to the segment. An end beyond atEnd but within
    // reach still meets the corner if the line aims at it: with b = 2, an end 6 away counts when
    // the line passes 1 from the point (6 < 9, 1 < 2.5).
    const float across = offsetFromLine(g->start, g->end, p);
    const bool atStart = ds < de && (ds < r.atEnd || (ds < r.reach && across < r.atEnd));
    const bool atEnd = de < ds && (de < r.atEnd || (de < r.reach && across < r.atEnd));
    if (!atStart && !atEnd) continue;
    if (engine::hypotLength(g->end - g->start) < r.reach) {
      // The mark keeps a short fold from entering the list twice when several corners reach it. It
      // is set even when the list is full, so a fold can be marked without being listed.
      if (g->broken == 0) {
        if (*shortCount < shortCapacity) shortFolds[(*shortCount)++] = g;
        g->broken = 1;
      }
      continue;
    }
    addToStar(star, g, atEnd ? 1 : 0);
  }
}

// A fold's segment oriented from its end nearer to p (the start on a tie).
struct OrientedFold {
  engine::Point2D from;
  engine::Point2D to;
  engine::Point2D unit;
  float length;
};

OrientedFold orientFrom(const Fold* f, engine::Point2D p) {
  OrientedFold o;
  const bool fromStart = engine::hypotLength(f->start - p) <= engine::hypotLength(f->end - p);
  o.from = fromStart ? f->start : f->end;
  o.to = fromStart ? f->end : f->start;
  o.unit = engine::normalized(o.to - o.from, 0.0f);
  o.length = engine::hypotLength(o.to - o.from);
  return o;
}

// Whether p lies on the oriented segment widened by `reachBeyond` at both
// ends and within `across` of it; gives the distance along.
bool passesThrough(const OrientedFold& o, engine::Point2D p, float across, float reachBeyond, float* along) {
  const engine::Point2D d = p - o.from;
  *along = engine::dot(d, o.unit);
  // Both limits along the segment are exclusive. The distance along is written before the tests,
  // so it is set on a false answer too.
  return std::fabs(engine::cross(o.unit, d))<across&& * along> - reachBeyond &&
         *along < o.length + reachBeyond;
}

// Step 3: folds that pass through the point.
void collectCrossingFolds(SceneDesign* design, const CornerReach& r, FoldCorner* star) {
  const engine::Point2D p = star->point;
  float longest = 0.0f;
  for (int32_t i = 0; i < std::min(star->foldCount, kCornerFoldSlots); ++i) {
    const Fold* f = star->folds[static_cast<size_t>(i)];
    longest = std::max(longest, engine::hypotLength(f->end - f->start));
  }
  // A crease may stop short of the point and still count as crossing it, by up to 1.41 times the
  // longest fold already in the star; with a longest of 100 that is 141.
  const float beyond = 1.41f * longest;
  for (Fold* h = design->foldOrder; h && eligibleFold(h); h = h->nextInOrder) {
    OrientedFold current = orientFrom(h, p);
    // Not along a fold the star holds already (those that joined here too).
    bool besideStar = false;
    // 0.9659258 is the cosine of 15 degrees. Directions run from the end nearer the point, so a
    // fold leaving on the opposite side is not held back. The count is reread, so folds added in
    // this step also block later ones beside them.
    for (int32_t i = 0; i < std::min(star->foldCount, kCornerFoldSlots) && !besideStar; ++i)
      besideStar =
          engine::dot(current.unit, orientFrom(star->folds[static_cast<size_t>(i)], p).unit) > 0.9659258f;
    if (besideStar) continue;
    float along = 0.0f;
    if (!passesThrough(current, p, r.merge, beyond, &along)) continue;
    Fold* chosen = h;
    for (Fold* h2 = design->foldOrder; h2 && eligibleFold(h2); h2 = h2->nextInOrder) {
      if (h2 == h) continue;
      const OrientedFold other = orientFrom(h2, p);
      if (!(engine::dot(other.unit, current.unit) > 0.998f)) continue;
      const float startGap = engine::hypotLength(current.from - p),
                  otherGap = engine::hypotLength(other.from - p);
      // Only folds within about 3.6 degrees compete. A rival wins when its near end is closer by
      // more than merge, or when both start together and it is longer. With b = 2, a gap of 20 can
      // lose to one of 12 (20 > 17) but not to one of 16. The winner becomes the measure for the
      // folds after it.
      const bool better =
          startGap > otherGap + r.merge ||
          (engine::hypotLength(other.from - current.from) < r.merge && other.length > current.length);
      float otherAlong = 0.0f;
      if (better && passesThrough(other, p, r.merge, beyond, &otherAlong)) {
        chosen = h2;
        current = other;
        along = otherAlong;
      }
    }
    addToStar(star, chosen, along > current.length / 2 ? 1 : 0);
  }
}

// Step 4: folds that end on a fold of the star near the point.
void collectJoiningFolds(SceneDesign* design, const CornerReach& r, FoldCorner* star) {
  const engine::Point2D p = star->point;
  for (Fold* k = design->foldOrder; k && eligibleFold(k) && star->foldCount < kCornerFoldSlots;
       k = k->nextInOrder) {
    if (starHolds(*star, k) || star->foldCount == 0) continue;
    const bool endNearer = engine::hypotLength(k->end - p) < engine::hypotLength(k->start - p);
    const engine::Point2D q = endNearer ? k->end : k->start;
    if (!(engine::hypotLength(q - p) < r.reach)) continue;
    const engine::Point2D dirK = engine::normalized(k->end - k->start, 0.0f);
    bool accepted = false, decided = false;
    const int32_t n = std::min(star->foldCount, kCornerFoldSlots);
    for (int32_t i = 0; i < n; ++i) {
      const Fold* s = star->folds[static_cast<size_t>(i)];
      if (!s->lineItems) continue;
      engine::Point2D nearest;
      float along = 0.0f;
      const engine::Item* item = engine::nearestItemInList(s->lineItems, q, &nearest, &along);
      if (!item || !(engine::hypotLength(q - nearest) < r.merge)) continue;
      engine::Point2D tangent;
      engine::itemTangentAtPoint(*item, nearest, tangent);
      // 0.96 is the cosine of about 16 degrees. A fold running closer than that to the crease's
      // tangent, in either sense, continues or overlaps the crease instead of joining it.
      accepted = std::fabs(engine::dot(dirK, tangent)) < 0.96f;
      decided = true;
    }
    if (decided && accepted) addToStar(star, k, endNearer ? 1 : 0);
  }
}

// One fold of kind 2 or one crease that is too short drops the whole point, not just that fold.
// With b = 2, a crease shorter than 6 is too short.
bool starIsSound(const FoldCorner& star, const CornerReach& r) {
  if (star.foldCount > kCornerFoldSlots) return false;
  for (int32_t i = 0; i < star.foldCount; ++i) {
    const Fold* f = star.folds[static_cast<size_t>(i)];
    if (f->kind == 2 || engine::itemListLength(f->lineItems) < r.minLine) return false;
  }
  return true;
}

// The star is a copy, so recomputing its point leaves the caller's untouched. Duplicates are
// checked again because the point may have moved since the search began, now with the smaller
// atEnd and within this one array. A full array drops the corner.
void storeCorner(FoldCorner* corners, int32_t* count, FoldCorner star, const CornerReach& r) {
  if (*count >= kMaxFoldCorners || nearCorner(corners, *count, star.point, r.atEnd)) return;
  cornerPointFromFolds(&star);
  corners[(*count)++] = star;
}

}  // namespace

void collectFoldCorners(SceneDesign* design, FoldCorner* fourFold, FoldCorner* fiveFold, int32_t* fourCount,
                        int32_t* fiveCount, int32_t shortCapacity, Fold** shortFolds, int32_t* shortCount) {
  *fourCount = 0;
  *fiveCount = 0;
  const float b = design->caliper;
  const CornerReach r{2.0f * b + 1.0f, 0.75f * b + 1.0f, 2.0f * b + 5.0f, 3.0f * b};
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (!eligibleFold(f)) continue;
    // A point that yields no corner is not remembered, so another fold ending there starts the
    // search again.
    for (const engine::Point2D p : {f->start, f->end}) {
      if (nearCorner(fourFold, *fourCount, p, r.merge) || nearCorner(fiveFold, *fiveCount, p, r.merge))
        continue;
      FoldCorner star;
      star.point = p;
      collectMeetingFolds(design, r, &star, shortCapacity, shortFolds, shortCount);
      // The crossing search needs a point worked out from at least two folds and has no slot to
      // fill once five are held. The point is recomputed first because the crossing test measures
      // from it.
      if (star.foldCount >= 2 && star.foldCount <= 4) {
        cornerPointFromFolds(&star);
        collectCrossingFolds(design, r, &star);
      }
      if (star.foldCount < kCornerFoldSlots) collectJoiningFolds(design, r, &star);
      if (!starIsSound(star, r)) continue;
      // Runs after starIsSound, which guarantees that no more than five folds are held. The count
      // left here chooses the array; a star with neither four nor five folds is dropped.
      pruneCornerFolds(design, &star, kCornerPointTolerance);
      if (star.foldCount == 4)
        storeCorner(fourFold, fourCount, star, r);
      else if (star.foldCount == 5)
        storeCorner(fiveFold, fiveCount, star, r);
    }
  }
}

int32_t findAlignedCorner(const FoldCorner* corners, int32_t count, int32_t first, int32_t second) {
  const engine::Point2D u = engine::normalized(corners[second].point - corners[first].point, 0.0f);
  const FoldCorner& b = corners[second];
  int32_t answer = -1;
  float best = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    if (i == first || i == second) continue;
    const FoldCorner& c = corners[i];
    int32_t matches = 0;
    for (int32_t j = 0; j < std::min(b.foldCount, kCornerFoldSlots); ++j)
      for (int32_t k = 0; k < std::min(c.foldCount, kCornerFoldSlots); ++k) {
        // An empty slot matches each fold of the second corner. With two or more folds there, that
        // pushes the tally past one and rules the corner out.
        const Fold* other = c.folds[static_cast<size_t>(k)];
        if (!other || other == b.folds[static_cast<size_t>(j)]) ++matches;
      }
    // Straight on gives 1; the limit of 0.96 allows a turn of about 16 degrees. The straightest
    // candidate wins, and the lower index on a tie.
    const float along = engine::dot(u, engine::normalized(c.point - b.point, 0.0f));
    if (matches == 1 && along > 0.96f && (answer < 0 || along > best)) {
      answer = i;
      best = along;
    }
  }
  return answer;
}

void fillCornerFifthFace(FoldCorner* corner) {
  for (int32_t k = 3; k >= 0; --k) {
    const Fold* f = corner->folds[static_cast<size_t>(k)];
    if (!f) continue;
    for (Face* face : {f->face2, f->face1}) {
      if (!face) continue;
      // Only slots 0 to 3 are searched, so a face already in slot 4 does not count as taken and
      // may be written there again.
      if (std::find(corner->faces.begin(), corner->faces.begin() + 4, face) != corner->faces.begin() + 4)
        continue;
      corner->faces[4] = face;
      return;
    }
  }
}

}  // namespace fold
