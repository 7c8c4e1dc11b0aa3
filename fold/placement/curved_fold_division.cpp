/*
 * Cuts the curves of folds into runs of points and straight pieces, and hands the results on from
 * main folds to sub-folds. Control runs from prepareCurvedFolds through divideCurvedFolds to
 * divideCurveItems, which turns a list of items into the curve's points. The order matters,
 * because each pass works on what the one before it stored in the folds: joined lines first, then
 * curve points, then the copies taken by sub-folds. Items are linked lists owned by hand, so a
 * list is held in an owning pointer wherever it is cut, swapped or dropped.
 */
#include "fold/placement/curved_fold_division.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_split.h"
#include "fold/creases/face_lines.h"
#include "fold/creases/fold_end_trims.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr int32_t kMinimumSegments = 4;
// Makes the counting step a tenth longer than the average segment, so that rounding seldom pushes
// the count over: length 60 in 6 segments is counted by 11, not 10.
constexpr float kSegmentSlack = 1.1f;
// The tries multiply a step that already holds the slack once, so the longest step reaches 1.1 to
// the sixth, about 1.77 average segments.
constexpr int kLongerSegmentTries = 5;
constexpr float kShortItem = 0.04f;
constexpr int16_t kConstructionType = 99;
constexpr uint8_t kUntypedMarker = 255;

bool isMainCurvedFold(const Fold* fold) { return fold->groupRole == 1 || fold->groupRole == 3; }

const Item* curveSource(const Fold* fold) {
  return isMainCurvedFold(fold) && fold->joinedLine ? fold->joinedLine : fold->lineItems;
}

// A line marked as untyped yields 0 whatever its type code says; other items give their own code.
int16_t pointType(const Item* item) {
  const LineItem* line = engine::asLine(item);
  return line && line->marker == kUntypedMarker ? int16_t(0) : item->typeCode;
}

// The point at the distance along the item from its start.
Point2D pointAlong(const Item* item, float distance, float length) {
  if (const LineItem* line = engine::asLine(item)) {
    Point2D p{};
    engine::pointAtDistanceOnSegment(line->geometry, distance, p);
    return p;
  }
  // Items that are not lines are evaluated by their share of the length: 3 along a length of 12
  // gives 0.25. A length of zero gives 0 instead of dividing by it.
  engine::CurveForm form;
  engine::itemToCurve(*item, form);
  Point2D p{};
  engine::evalCurvePoint(form, length > 0.0f ? distance / length : 0.0f, p);
  return p;
}

// Each item counts at least once and fractions are dropped: lengths 25, 5 and 30 with step 11 give
// 2 + 1 + 2 = 5. The step must be above zero.
int32_t segmentTotal(const Item* items, float step) {
  int32_t total = 0;
  for (const Item* i = items; i; i = i->next)
    total += std::max(int32_t(1), static_cast<int32_t>(engine::itemLength(i) / step));
  return total;
}

// Straight lines through the points, each with its end point's line type.
Item* linesThrough(const FoldCurve& curve) {
  Item* first = nullptr;
  Item* last = nullptr;
  for (size_t i = 1; i < curve.points.size(); ++i) {
    LineItem* line = engine::makeLine(curve.points[i - 1].point, curve.points[i].point);
    line->typeCode = curve.points[i].lineType;
    engine::appendWithTail(line, &first, &last);
  }
  return first;
}

// The index of the curve's point nearest to p (-1 without points).
int32_t nearestPointIndex(const FoldCurve& curve, Point2D p) {
  int32_t best = -1;
  float bestDistance = 0.0f;
  for (size_t i = 0; i < curve.points.size(); ++i) {
    const float d = engine::hypotLength(curve.points[i].point - p);
    if (best < 0 || d < bestDistance) {
      // Only a strictly smaller distance replaces the best, so the lowest index wins a tie.
      best = static_cast<int32_t>(i);
      bestDistance = d;
    }
  }
  return best;
}

// Straight lines through the curve's existing points between its ends, with
// the line type of the first item.
Item* linesThroughExistingPoints(const FoldCurve& curve, int16_t lineType) {
  // The walk goes from the point nearest the curve's start to the one nearest its end, downwards
  // if the points are stored the other way round. Null means there was nothing to draw, and the
  // caller then keeps its items.
  int32_t a = nearestPointIndex(curve, curve.start);
  int32_t b = nearestPointIndex(curve, curve.end);
  if (a < 0 || a == b) return nullptr;
  const int32_t step = a < b ? 1 : -1;
  Item* first = nullptr;
  Item* last = nullptr;
  for (int32_t i = a; i != b; i += step) {
    LineItem* line = engine::makeLine(curve.points[size_t(i)].point, curve.points[size_t(i + step)].point);
    line->typeCode = lineType;
    engine::appendWithTail(line, &first, &last);
  }
  return first;
}

void dropConstructionLines(Fold* fold) {
  Item* next = nullptr;
  for (Item* i = fold->lineItems; i; i = next) {
    // The successor is read first because the item is freed at the end of this pass.
    next = i->next;
    if (i->typeCode != kConstructionType) continue;
    engine::unlinkItem(i, &fold->lineItems);
    const engine::ItemPtr gone(i);
  }
}

void putOnLayerZero(Fold* fold) {
  for (Item* list : {fold->lineItems, fold->joinedLine, fold->splitItems, fold->bendItems})
    for (Item* i = list; i; i = i->next) i->pen = 0;
}

// The curve's items: the part of the fold's line between the curve's ends,
// short items absorbed.
engine::ItemListPtr curveItems(const Fold* fold, const FoldCurve& curve) {
  engine::ItemListPtr items = sublistBetweenPoints(curveSource(fold), curve.start, curve.end);
  // absorbShortItems edits the list through the address of its head, so ownership is given up here
  // and taken back afterwards.
  Item* head = items.release();
  absorbShortItems(kShortItem, kShortItem, &head);
  return engine::ItemListPtr(head);
}

void divideFoldCurves(Fold* fold, int32_t mode) {
  FoldCurveSet* set = fold->curves.get();
  const bool mainOnly = mode == 2 && fold->groupRole == 1;
  // Construction lines must go before curveItems cuts the fold's line, or they could end up among
  // the measured items. The pieces are freed on return; the points written into the main curve are
  // the result.
  if (mainOnly) {
    dropConstructionLines(fold);
    engine::ItemListPtr items = curveItems(fold, set->main);
    const engine::ItemListPtr pieces(divideCurveItems(&set->main, items.head(), true));
    return;  // the main curve keeps only its points
  }
  for (FoldCurve& curve : set->further) {
    engine::ItemListPtr items = curveItems(fold, curve);
    engine::ItemListPtr pieces(divideCurveItems(&curve, items.head(), false));
    // The joined line gets its own copy because the pieces themselves move into dividedCurve
    // below. In mode 2 a main fold of role 1 is then measured along these straight pieces.
    if (mode == 1 && isMainCurvedFold(fold)) {
      const engine::ItemListPtr old(fold->joinedLine);
      fold->joinedLine = engine::copyItemList(pieces.get());
    }
    fold->dividedCurve = std::move(pieces);
  }
}

bool divides(const Fold* fold, int32_t mode) {
  if (!fold->curves || fold->groupRole == 4) return false;
  return mode != 1 || isMainCurvedFold(fold);
}

}  // namespace

Item* divideCurveItems(FoldCurve* curve, Item** items, bool mainCurve) {
  int32_t n = std::max(curve->wantedCount, kMinimumSegments);
  curve->wantedCount = n;
  foldCheck(!*items, "nsegs");
  float total = engine::itemListLength(*items);
  // With a total of zero the step is zero, and segmentTotal would divide by it; the negated test
  // also catches a NaN.
  float step = kSegmentSlack * total / static_cast<float>(n);
  // A curve of no length has no segment length to count by.
  foldCheck(!(step > 0.0f), "nsegs");
  int32_t count = segmentTotal(*items, step);
  if (count > n && mainCurve) {
    if (Item* straight = linesThroughExistingPoints(*curve, (*items)->typeCode)) {
      // Takes over the old items so that they are freed once the straight lines have replaced
      // them. The step stays that of the old length; only the total and the count are taken anew.
      const engine::ItemListPtr old(*items);
      *items = straight;
      total = engine::itemListLength(*items);
      count = segmentTotal(*items, step);
    }
  } else {
    // Longer steps lower only the count that is checked; the points below are spread by the
    // average length. The count cannot fall below the number of items.
    float longer = step;
    for (int i = 0; i < kLongerSegmentTries && count > n; ++i) {
      longer *= kSegmentSlack;
      count = segmentTotal(*items, longer);
    }
  }
  // Since each item counts at least once, passing this check also proves that there are no more
  // items than segments, which the sharing out below relies on.
  foldCheck(count > n, "nsegs");

  // Each item ends at the point nearest its share of the length, leaving at
  // least one point for itself and for each item after it.
  const int32_t itemCount = engine::countItems(*items);
  // n segments need n + 1 points, as neighbouring segments and items share the point at their
  // joint.
  std::vector<CurvePoint> points(size_t(n) + 1);
  points[0] = {engine::curveItemStart(**items), pointType(*items)};
  const float perPoint = total / static_cast<float>(n);
  float along = 0.0f;
  int32_t previous = 0;
  int32_t index = 0;
  for (Item* item = *items; item; item = item->next, ++index) {
    const float length = engine::itemLength(item);
    along += length;
    const int32_t after = itemCount - 1 - index;
    // Example with n = 6 and lengths 25, 5 and 30, so 10 per segment: the first item ends at 25 /
    // 10 + 0.5 = 3, the second also rounds to 3 and is pushed to 4, and the last always takes n =
    // 6. They get 3, 1 and 2 segments.
    int32_t end = n;
    if (after > 0) {
      end = static_cast<int32_t>(along / perPoint + 0.5f);
      if (end > n - after)
        end = n - after;
      else if (end <= previous)
        end = previous + 1;
    }
    const int32_t segments = end - previous;
    const int16_t type = pointType(item);
    // Only inner points are computed by length; the item's end is written separately from the item
    // itself, so that joints are exact.
    for (int32_t k = 1; k < segments; ++k) {
      indexCheck(previous + k, int64_t(points.size()), "npta");
      points[size_t(previous + k)] = {pointAlong(item, length * float(k) / float(segments), length), type};
    }
    indexCheck(end, int64_t(points.size()), "nptb");
    points[size_t(end)] = {engine::curveItemEnd(*item), type};
    previous = end;
  }
  // The old points are replaced only here, as the redrawing of a main curve above still reads
  // them.
  curve->points = std::move(points);
  return linesThrough(*curve);
}

void divideCurvedFolds(SceneDesign* design, int32_t mode) {
  if (!design) return;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (divides(fold, mode)) divideFoldCurves(fold, mode);
  if (mode != 2) return;
  for (Fold* fold = design->hingeFolds; fold; fold = fold->nextFold)
    if (divides(fold, mode)) divideFoldCurves(fold, mode);
  // Runs after all dividing and asks only for curves, so folds of role 4 are included.
  for (Fold* list : {design->folds, design->hingeFolds})
    for (Fold* fold = list; fold; fold = fold->nextFold)
      if (fold->curves) putOnLayerZero(fold);
}

void prepareCurvedFolds(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  divideCurvedFolds(design, 1);
  divideCurvedFolds(design, 2);
  // Dividing leaves the wanted count as a number of segments; here it becomes the number of
  // points, for instance 7 for 6 segments. Doing this between the two modes would make the second
  // one divide finer.
  for (Fold* list : {design->folds, design->hingeFolds})
    for (Fold* fold = list; fold; fold = fold->nextFold)
      if (fold->curves)
        for (FoldCurve& curve : fold->curves->further)
          curve.wantedCount = static_cast<int32_t>(curve.points.size());
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (fold->groupRole <= 0) continue;
    // A fold that has no parent, or is its own, keeps the curves it got from the division.
    Fold* main = getParentFold(design, fold);
    if (!main || main == fold) continue;
    // The fold's ends in the order of the main fold's line.
    const Item* mainLine = curveSource(main);
    if (!mainLine) continue;
    float alongStart = 0.0f, alongEnd = 0.0f;
    float distance = 0.0f;
    Point2D nearest{};
    engine::nearestPointOnItem(fold->start, *mainLine, &nearest, &alongStart, &distance);
    engine::nearestPointOnItem(fold->end, *mainLine, &nearest, &alongEnd, &distance);
    // The piece is cut in the main line's direction and then turned back to run from the fold's
    // start to its end. With the start at 30 and the end at 10 along the line, it is cut from 10
    // to 30 and reversed.
    const bool swapped = alongEnd < alongStart;
    const Point2D q = swapped ? fold->end : fold->start;
    const Point2D r = swapped ? fold->start : fold->end;
    engine::ItemListPtr piece = sublistBetweenPoints(mainLine, q, r);
    Item* head = piece.release();
    if (swapped) engine::reverseItemList(&head);
    fold->dividedCurve.reset(head);
    if (!fold->curves || !main->curves) continue;
    // The main fold's points between the fold's ends.
    const FoldCurve& source = main->curves->main;
    const int32_t a = nearestPointIndex(source, fold->start);
    const int32_t b = nearestPointIndex(source, fold->end);
    if (a < 0 || b < 0) continue;
    FoldCurve& target = fold->curves->further.empty() ? fold->curves->main : fold->curves->further.front();
    target.points.clear();
    const int32_t step = a <= b ? 1 : -1;
    // Tests for the end after copying, so both end points are included and a equal to b still
    // gives one point.
    for (int32_t i = a;; i += step) {
      target.points.push_back(source.points[size_t(i)]);
      if (i == b) break;
    }
  }
  // Comes last because the steps above find their places by the folds' ends.
  trimFoldEnds(workspace, design);
}

void absorbShortItems(float maxLength, float tolerance, Item** list) {
  auto absorbs = [](const Item* item) { return item->typeCode != 3 && item->typeCode != 14; };
  auto jointNear = [tolerance](Point2D joint, const Item& item) {
    Point2D nearest{};
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnItem(joint, item, &nearest, &along, &distance);
    return distance <= tolerance;
  };
  // A moved copy of the item, kept when the old joint lies on it.
  auto tryMove = [&](Item* item, Point2D start, Point2D end, Point2D joint) {
    LineItem* line = engine::asLine(item);
    if (!line) return false;
    // The move is tried on a copy, so a refused one leaves the item untouched. The copy drops its
    // links to the successor and bridges, and only its geometry is written back, so the item keeps
    // its own.
    LineItem moved = *line;
    moved.next = nullptr;
    moved.bridges = nullptr;
    engine::setItemEnds(start, end, moved);
    if (!jointNear(joint, moved)) return false;
    line->geometry = moved.geometry;
    return true;
  };
  Item* first = *list;
  if (!first) return;
  Item* second = first->next;
  // The loop below only ever removes an item that has a predecessor, so a short first item is
  // handled here. Both must be lines, since the first takes the second's geometry, stretched back
  // to its own start.
  if (second && engine::itemLength(first) < maxLength && second->typeCode == first->typeCode &&
      first->typeCode != kConstructionType && absorbs(first) && engine::asLine(first) && engine::asLine(second)) {
    const Point2D joint = engine::curveItemEnd(*first);
    LineItem* line = engine::asLine(first);
    LineItem taken = *engine::asLine(second);
    taken.next = nullptr;
    taken.bridges = nullptr;
    engine::setItemEnds(engine::curveItemStart(*first), engine::curveItemEnd(*second), taken);
    if (jointNear(joint, taken)) {
      line->geometry = taken.geometry;
      engine::unlinkItem(second, list);
      const engine::ItemPtr gone(second);
    }
  }
  for (Item* a = *list; a && a->next;) {
    Item* b = a->next;
    if (!(engine::itemLength(b) < maxLength) || b->typeCode == kConstructionType) {
      a = b;
      continue;
    }
    Item* c = b->next;
    if (c && !engine::pointsCoincide(engine::curveItemEnd(*b), engine::curveItemStart(*c))) {
      a = b;
      continue;
    }
    bool absorbed = false;
    if (c) {
      if (a->typeCode == b->typeCode && c->typeCode == b->typeCode && absorbs(b)) {
        // The moved neighbour spans B as well, and the joint it gives up is the one tested. With A
        // 5 long, B 0.03 and C 2, C's start moves back to B's start.
        if (engine::itemLength(a) < engine::itemLength(c))
          absorbed = tryMove(a, engine::curveItemStart(*a), engine::curveItemEnd(*b), engine::curveItemEnd(*a));
        else
          absorbed = tryMove(c, engine::curveItemStart(*b), engine::curveItemEnd(*c), engine::curveItemStart(*c));
      }
    } else if (a->typeCode == b->typeCode && absorbs(a)) {
      absorbed = tryMove(a, engine::curveItemStart(*a), engine::curveItemEnd(*b), engine::curveItemEnd(*a));
    }
    if (absorbed) {
      engine::unlinkItem(b, list);
      const engine::ItemPtr gone(b);
      // A stays in place without advancing, so a run of several short items can be absorbed one
      // after another.
      continue;  // a meets its new successor
    }
    a = b;
  }
}

}  // namespace fold
