/*
 * Breaks fold lines where they cross each other or cut lines, and relates the resulting folds to
 * the faces around them. splitFoldsAtCrossings works on the fold records of a scene design: it
 * measures all crossings on the uncut lines, then replaces each crossed fold by a chain of pieces
 * with fresh end points, middle and direction. assignFoldFaces reads those values to enter a face
 * on one side of each fold along its outline, and hasOppositeFold in turn depends on the faces
 * entered there. bridgePieces judges whether two separate pieces can be joined smoothly.
 * splitCrossingLines does its cutting on the line items of a section instead, and collects the
 * cut-off parts in a section of their own.
 */
#include "fold/creases/fold_splitting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/files/design_restore.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kEndMarginFloor = 0.25f;
constexpr float kDefaultThirdTolerance = 4.0f;
constexpr float kCrossingTolerance = 1.0f;
constexpr float kBoxGrowth = engine::kPointTolerance;
constexpr float kFaceFoldDistance = 0.15f;
constexpr float kElementFoldDistance = 0.02f;

bool isCutLineType(int16_t t) { return t == 1 || t == 261; }
bool isBendLineType(int16_t t) { return t == 101 || t == 103 || t == 108 || t == 109; }

// Items that are not lines or arcs add nothing, and an empty list has length 0.
float listLength(const Item* list) {
  float total = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    if (const LineItem* l = engine::asLine(item)) total += l->geometry.length;
  }
  return total;
}

// A negative radius marks a straight segment, here and throughout. One arc or one item of another
// type disqualifies the whole list, and so does an empty list.
bool isStraightList(const Item* list) {
  for (const Item* item = list; item; item = item->next) {
    const LineItem* l = engine::asLine(item);
    if (!l || l->geometry.radius >= 0.0f) return false;
  }
  return list != nullptr;
}

// The point at distance d from the start of a line or arc.
Point2D pointOnSegment(const SegmentGeom& g, float d) {
  // A segment without length yields its start point, which also avoids dividing by zero. The
  // distance is not clamped, so callers must keep it between 0 and the length.
  if (g.radius < 0.0f || g.length <= 0.0f) {
    if (g.length <= 0.0f) return g.start;
    return g.start + ((g.end - g.start) * (d / g.length));
  }
  const float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  // Distance over radius is the angle turned, taken in the direction of the sweep: on a radius of
  // 2, a distance of 1 turns half a radian.
  const float a = a0 + (g.sweep >= 0.0f ? 1.0f : -1.0f) * d / g.radius;
  return {g.centre.x + g.radius * std::cos(a), g.centre.y + g.radius * std::sin(a)};
}

// Cuts the list at distance d: returns the part up to d, the rest stays in
// *list. The items are the list's own (cutPathItemAt for the item cut).
engine::ItemListPtr takeHead(Item** list, float d) {
  engine::ItemListPtr head;
  Item** tail = head.head();
  float at = 0.0f;
  while (*list) {
    Item* item = *list;
    LineItem* line = engine::asLine(item);
    const float len = line ? line->geometry.length : 0.0f;
    // An item ending no more than 1e-4 beyond d moves over whole, so rounding leaves no sliver.
    // With items of length 3 and 5 and d = 4, the first moves whole and the second is cut 1 from
    // its start, leaving 4 in the list.
    if (at + len <= d + 1e-4f) {
      *list = item->next;
      item->next = nullptr;
      *tail = item;
      tail = &item->next;
      at += len;
      continue;
    }
    if (d - at > 1e-4f && line) {
      const Point2D p = pointOnSegment(line->geometry, d - at);
      // The item keeps its first part and the cut returns the remainder, which must take over the
      // link to the following items before the item is detached.
      Item* rest = engine::cutPathItemAt(*item, p).release();
      rest->next = item->next;
      item->next = nullptr;
      *tail = item;
      *list = rest;
    }
    break;
  }
  return head;
}

void setFoldLine(Fold* fold) {
  const Item* first = fold->lineItems;
  if (!first) return;
  const Item* last = first;
  while (last->next) last = last->next;
  fold->start = engine::pathStart(*first);
  fold->end = engine::pathEnd(*last);
  // The direction is that of the chord between the two ends; a fold whose ends coincide gets the x
  // axis.
  fold->direction = engine::normalizedOr(fold->end - fold->start, 0.0f, Point2D{1.0f, 0.0f});
  const float half = listLength(first) * 0.5f;
  float at = 0.0f;
  for (const Item* item = first; item; item = item->next) {
    const LineItem* l = engine::asLine(item);
    if (!l) continue;
    // The middle is found by length along the path, not on the chord. For items of length 2 and 6
    // half the total is 4, so it lies 2 into the second item.
    if (at + l->geometry.length >= half) {
      fold->middle = pointOnSegment(l->geometry, half - at);
      return;
    }
    at += l->geometry.length;
  }
  fold->middle = fold->end;
}

// A new fold with the line data of the source and none of its bend data.
Fold* copyFoldRecord(const Fold* source) {
  // Name, line items and faces are not copied. cutFold fills in the line and the name; the faces
  // come from assignFoldFaces. The crease list is copied, so the two folds do not share its items.
  Fold* fold = newFold();
  fold->design = source->design;
  fold->angle = source->angle;
  fold->kind = source->kind;
  fold->presetAngle = source->presetAngle;
  fold->offset = source->offset;
  fold->offsetParam = source->offsetParam;
  fold->layerOffset = source->layerOffset;
  fold->layerDepth = source->layerDepth;
  fold->secondLineValue = source->secondLineValue;
  fold->reversed = source->reversed;
  fold->straightOverride = source->straightOverride;
  fold->creaseCopy = engine::copyItemListPtr(source->creaseCopy.get());
  return fold;
}

// Distance along the list of the point p lying on its element `index`.
float distanceAlong(const Item* list, int index, Point2D p) {
  float at = 0.0f;
  int i = 0;
  for (const Item* item = list; item; item = item->next, ++i) {
    const LineItem* l = engine::asLine(item);
    if (!l) continue;
    // The index counts every item of the list, including those that are not lines, just as the
    // counters in the callers do. Both must keep counting the same way.
    if (i == index) {
      Point2D foot;
      float along = 0.0f, distance = 0.0f;
      engine::nearestPointOnPath(*item, p, foot, along, distance);
      return at + along;
    }
    at += l->geometry.length;
  }
  return at;
}

// One of these belongs to each fold. The distances are unsorted and may repeat until cutFold sorts
// them.
struct Split {
  std::vector<float> at;  // distances along the fold
};

void addCrossings(const Fold* f, Split& fs, const Fold* g, Split& gs, float limit) {
  const float lf = listLength(f->lineItems);
  const float lg = listLength(g->lineItems);
  int i = 0;
  for (const Item* a = f->lineItems; a; a = a->next, ++i) {
    const LineItem* la = engine::asLine(a);
    if (!la) continue;
    int j = 0;
    for (const Item* b = g->lineItems; b; b = b->next, ++j) {
      const LineItem* lb = engine::asLine(b);
      if (!lb) continue;
      Point2D hits[2];
      const int n = engine::intersectSegmentsBounded(la->geometry, lb->geometry, kCrossingTolerance, hits);
      for (int k = 0; k < n; ++k) {
        const float df = distanceAlong(f->lineItems, i, hits[k]);
        // The margin is a quarter of the crossed element, but at most the limit: with a limit of
        // 2, an element of length 4 gives 1. It is kept clear at both ends of the whole fold. Each
        // fold is tested with its own margin, so where one fold ends on the inside of another,
        // only the other is split.
        const float mf = std::min(limit, 0.25f * la->geometry.length);
        if (mf < df && df < lf - mf) fs.at.push_back(df);
        const float dg = distanceAlong(g->lineItems, j, hits[k]);
        const float mg = std::min(limit, 0.25f * lb->geometry.length);
        if (mg < dg && dg < lg - mg) gs.at.push_back(dg);
      }
    }
  }
}

void addCutLineCrossings(engine::ItemTreeNode* section, const Fold* f, Split& fs, float limit,
                         const FoldSplitTolerance* tolerance) {
  if (!section) return;
  const float lf = listLength(f->lineItems);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Item* a = f->lineItems; a; a = a->next) {
    for (Point2D p : {engine::pathStart(*a), engine::pathEnd(*a)}) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  }
  x0 -= kBoxGrowth, y0 -= kBoxGrowth, x1 += kBoxGrowth, y1 += kBoxGrowth;
  walkDesignSection(section, [&](const engine::SectionEntry& entry, int) {
    const LineItem* cut = engine::asLine(entry.item);
    if (!cut || !isCutLineType(cut->typeCode)) return;
    const SegmentGeom& c = cut->geometry;
    // These box tests hold for straight cut lines only. An arc can bulge past the box of its end
    // points, so it always goes on to the intersection.
    if (std::max(c.start.x, c.end.x) < x0 && c.radius < 0.0f) return;
    if (std::min(c.start.x, c.end.x) > x1 && c.radius < 0.0f) return;
    if (std::max(c.start.y, c.end.y) < y0 && c.radius < 0.0f) return;
    if (std::min(c.start.y, c.end.y) > y1 && c.radius < 0.0f) return;
    int i = 0;
    for (const Item* a = f->lineItems; a; a = a->next, ++i) {
      const LineItem* la = engine::asLine(a);
      if (!la) continue;
      Point2D hits[2];
      const int n = engine::intersectSegmentsBounded(la->geometry, c, kCrossingTolerance, hits);
      float m = std::min(limit, 0.25f * la->geometry.length);
      // A given tolerance can only make the margin smaller, never larger.
      if (tolerance) m = std::min(m, tolerance->values[0]);
      for (int k = 0; k < n; ++k) {
        const float l = distanceAlong(f->lineItems, i, hits[k]);
        if (!(m < l && l < lf - m)) continue;
        // Along the cut line, measured on its own line for a straight cut.
        float along = 0.0f;
        // For a straight cut the projection is signed and not limited to the segment, so a hit
        // before its start gives a negative value. The test below then accepts cut lines that stop
        // short of the fold, or overshoot it, by less than the margin.
        if (c.radius < 0.0f && c.length > 0.0f) {
          along = dot(hits[k] - c.start, engine::normalizedOr(c.end - c.start, 0.0f, Point2D{1.0f, 0.0f}));
        } else {
          Point2D foot;
          float distance = 0.0f;
          engine::nearestPointOnPath(*cut, hits[k], foot, along, distance);
        }
        if (along > -m && along < c.length + m) fs.at.push_back(l);
      }
    }
  });
}

char* pieceName(const char* prefix, int k) {
  const std::string text = std::string(prefix) + "#" + std::to_string(k);
  return copyText(text.c_str());
}

// Cuts the fold at the sorted distances; returns the fold after the last piece.
void cutFold(Fold* fold, std::vector<float> at) {
  std::sort(at.begin(), at.end());
  std::string prefix;
  const bool named = fold->name && fold->name[0];
  if (named) prefix = fold->name;
  // The old name is released only after its text was saved in the prefix. Pieces of a fold named
  // "A" become "A#1", "A#2" and so on, counting kept pieces only; an unnamed fold leaves its
  // pieces unnamed.
  freeBuffer(&fold->name);
  fold->sourceNumber = 0;
  // Ownership of the line items moves to `rest`, so the fold's own pointer is cleared to keep them
  // from having two owners.
  engine::ItemListPtr rest(fold->lineItems);
  fold->lineItems = nullptr;
  Fold* after = fold->nextFold;
  Fold* current = nullptr;  // the last fold holding a kept piece
  int kept = 0;
  float done = 0.0f;
  // This end mark, larger than any real distance, makes the loop hand out what remains after the
  // last cut as a piece too.
  at.push_back(1e30f);
  for (float d : at) {
    // The distances count from the start of the uncut line, but takeHead counts from the start of
    // what is left. For a length of 10 cut at 3 and 7 it is asked for 3, then 4, and the last 3
    // come from the end mark.
    engine::ItemListPtr piece = d >= 1e29f ? std::move(rest) : takeHead(rest.head(), d - done);
    done = d;
    // Pieces that are too short are dropped and their items released. Repeated distances end here
    // as well, since the second one yields an empty piece.
    if (!piece || listLength(piece.get()) <= kShortestFoldPiece) continue;
    // The first kept piece reuses the original record, so pointers to that fold stay valid. Later
    // pieces get new records, linked in behind the previous piece and ahead of the old successor.
    Fold* target = current ? copyFoldRecord(fold) : fold;
    target->lineItems = piece.release();
    setFoldLine(target);
    ++kept;
    if (named) target->name = pieceName(prefix.c_str(), kept);
    if (current) {
      current->nextFold = target;
      target->nextFold = after;
    }
    current = target;
  }
}

// The fold whose line lies nearest to p, with that distance.
Fold* nearestFold(SceneDesign* design, Point2D p, float* distance) {
  Fold* best = nullptr;
  float bestDistance = 1e30f;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    // A fold can be without a line, for instance when cutFold kept none of its pieces. With no
    // usable fold at all the result is null and the distance 1e30.
    if (!fold->lineItems) continue;
    const float d = engine::nearestPointOnList(fold->lineItems, p, nullptr, nullptr, nullptr);
    if (d < bestDistance) bestDistance = d, best = fold;
  }
  *distance = bestDistance;
  return best;
}

Point2D foldTangentNear(const Fold* fold, Point2D p) {
  const Item* nearest = nullptr;
  Point2D foot;
  float along = 0.0f;
  engine::nearestPointOnList(fold->lineItems, p, &foot, &along, &nearest);
  if (const LineItem* l = engine::asLine(nearest)) {
    float local = 0.0f, distance = 0.0f;
    // The first search only picks the nearest element. This second one measures the distance from
    // that element's own start, which the tangent needs.
    engine::nearestPointOnPath(*nearest, p, foot, local, distance);
    return engine::segmentTangentAt(l->geometry, local);
  }
  return fold->direction;
}

float chordLength(const Fold* fold) {
  return length(fold->end - fold->start);
}

}  // namespace

int splitFoldsAtCrossings(engine::ItemTreeNode* section, SceneDesign* design, const FoldSplitTolerance* tolerance) {
  const float third = tolerance ? tolerance->values[2] : kDefaultThirdTolerance;
  const float limit = std::max(kEndMarginFloor, 0.5f * third);
  std::vector<Fold*> folds;
  // The folds are listed before any cutting, because cutFold inserts new records into the chain
  // being walked.
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) folds.push_back(fold);
  std::vector<Split> splits(folds.size());
  int found = 0;
  for (size_t i = 0; i < folds.size(); ++i) {
    if (!isStraightList(folds[i]->lineItems)) continue;
    for (size_t j = i + 1; j < folds.size(); ++j) {
      if (!isStraightList(folds[j]->lineItems)) continue;
      addCrossings(folds[i], splits[i], folds[j], splits[j], limit);
    }
    addCutLineCrossings(section, folds[i], splits[i], limit, tolerance);
  }
  // The result counts cut distances, not pieces: two folds crossing well inside each other count
  // as 2.
  for (const Split& s : splits) found += int(s.at.size());
  if (found == 0) return 0;
  // Cutting waits until all pairs are measured, since the distances refer to whole lines and would
  // no longer fit once a fold was shortened.
  for (size_t i = 0; i < folds.size(); ++i) {
    if (!splits[i].at.empty() && isStraightList(folds[i]->lineItems)) cutFold(folds[i], splits[i].at);
  }
  return found;
}

void assignFoldFaces(SceneDesign* design, Face* face) {
  const Fold* previous = nullptr;
  for (Item* item = face->outline; item; item = item->next) {
    const LineItem* element = engine::asLine(item);
    if (!element) continue;
    const int16_t type = element->typeCode;
    if (!(engine::isFoldableLineType(type) || isBendLineType(type))) continue;
    if (element->geometry.length < kShortestFoldPiece) continue;
    const Point2D mid = pointOnSegment(element->geometry, 0.5f * element->geometry.length);
    float distance = 0.0f;
    Fold* fold = nearestFold(design, mid, &distance);
    // Consecutive outline elements on the same fold are handled once. The fold is remembered
    // within the wider distance, so an element that then fails the narrower one still makes the
    // next elements on that fold be skipped.
    if (!fold || fold == previous) continue;
    if (distance > kFaceFoldDistance) continue;
    previous = fold;
    if (distance > kElementFoldDistance) continue;
    // The middle of the fold must lie on the outline as well, so a fold that touches the face only
    // near one end is not assigned to it.
    if (engine::nearestPointOnList(face->outline, fold->middle, nullptr, nullptr, nullptr) > kFaceFoldDistance)
      continue;
    const Point2D tangent = engine::segmentTangentAt(element->geometry, 0.5f * element->geometry.length);
    // The side follows from the sense of travel: an outline running with the fold enters its face
    // as face1, one running against it as face2. Two neighbouring faces with outlines of the same
    // turning sense pass their common fold in opposite directions and so fill different sides. A
    // later match overwrites an earlier one.
    if (dot(tangent, foldTangentNear(fold, mid)) > 0.0f) {
      fold->face1 = face;
      fold->elementA = item;
    } else {
      fold->face2 = face;
      fold->elementB = item;
    }
  }
}

// The bridge runs from the end of a to the start of b. It is filled even when the result is false,
// except when either end item is not a line; then it is left untouched.
bool bridgePieces(const Item* a, const Item* b, SegmentGeom* bridge) {
  const Item* lastA = a;
  while (lastA && lastA->next) lastA = lastA->next;
  const LineItem* endA = engine::asLine(lastA);
  const LineItem* startB = engine::asLine(b);
  if (!endA || !startB) return false;
  const Point2D p = endA->geometry.end;
  const Point2D q = startB->geometry.start;
  const Point2D ta = engine::segmentTangentAt(endA->geometry, endA->geometry.length);
  const Point2D tb = engine::segmentTangentAt(startB->geometry, 0.0f);
  const SegmentGeom straight = engine::segmentWithSweep(p, q, 0.0f);
  const float gap = length(q - p);
  // Across so small a gap the chord gives no dependable direction, so the two tangents are
  // compared directly; 0.95 allows about 18 degrees between them.
  if (gap < 0.1f) {
    *bridge = straight;
    return dot(ta, tb) > 0.95f;
  }
  const Point2D u = (q - p) * (1.0f / gap);
  const float angle1 = std::atan2(cross(u, ta), dot(u, ta));
  const float angle2 = std::atan2(cross(u, tb), dot(u, tb));
  constexpr float kMaxAngle = 0.3490658f;
  // Both tangents must lie within 20 degrees of the chord and within 0.14 radians of each other.
  if (std::fabs(angle1) < kMaxAngle && std::fabs(angle2) < kMaxAngle && std::fabs(angle1 - angle2) < 0.14f) {
    // The arc's sagitta: half the chord times tan of a quarter of the turn.
    const float h = 0.5f * gap;
    const float offset = h * std::tan((angle1 + angle2) / 4.0f);
    const float sweep = -(angle1 + angle2);
    SegmentGeom arc = engine::segmentWithSweep(p, q, sweep);
    // A nearly flat arc is replaced by the straight segment. With a gap of 10 and both angles
    // 0.002, the offset is 5 times tan 0.001, or 0.005, which is below 0.015.
    if (std::fabs(offset) < 0.015f || std::fabs(offset) < engine::kPointTolerance * arc.length)
      arc = straight;
    *bridge = arc;
    return true;
  }
  *bridge = straight;
  return false;
}

bool hasOppositeFold(const SceneDesign* design, const Face* face, Fold* const* folds, int count) {
  if (count <= 0) return false;
  const Fold* first = folds[0];
  const Fold* last = folds[count - 1];
  Point2D direction = engine::normalizedOr(last->middle - first->middle, 0.0f, Point2D{1.0f, 0.0f});
  if (count == 1) direction = first->direction;
  // Roughly the span from the outer end of the first fold to the outer end of the last: middles 10
  // apart with chords of 4 and 6 give 15. Candidates then need a chord between 9 and 25.5.
  const float extent =
      length(last->middle - first->middle) + 0.5f * chordLength(first) + 0.5f * chordLength(last);
  const Point2D centre = (first->middle + last->middle) * 0.5f;
  const float minCos = count == 1 ? 0.66f : 0.85f;
  const float low = count == 1 ? -0.5f : 0.3f;
  const float high = count == 1 ? 1.5f : 0.7f;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (fold->face1 != face && fold->face2 != face) continue;
    if (std::find(folds, folds + count, fold) != folds + count) continue;
    const float chord = chordLength(fold);
    if (chord < 0.6f * extent || chord > 1.7f * extent || chord <= 0.0f) continue;
    // The absolute value accepts folds drawn in either direction. A single fold allows about 49
    // degrees of deviation, a group about 32.
    if (std::fabs(dot(fold->direction, direction)) <= minCos) continue;
    // The position of the group's centre along the candidate, 0 at its start and 1 at its end. A
    // group must face the stretch from 0.3 to 0.7, while a single fold may lie up to half a chord
    // beyond either end.
    const float t = dot(centre - fold->start, fold->direction) / chord;
    if (t > low && t < high) return true;
  }
  return false;
}

namespace {

constexpr float kCrossingLineTolerance = engine::kPointTolerance;
constexpr float kCrossingEndMargin = 0.01f;

// A cheap test that spares the intersection for distant pairs; the boxes are widened by the same
// tolerance the intersection uses.
bool boxesMeet(const engine::Item& a, const engine::Item& b) {
  engine::BoundingBox ba, bb;
  engine::itemBox(&a, &ba);
  engine::itemBox(&b, &bb);
  return ba.xmin <= bb.xmax + kCrossingLineTolerance && bb.xmin <= ba.xmax + kCrossingLineTolerance &&
         ba.ymin <= bb.ymax + kCrossingLineTolerance && bb.ymin <= ba.ymax + kCrossingLineTolerance;
}

// Cuts the fold line at the point, keeping its longer part in place; the
// shorter part is returned.
engine::Item* keepLongerPart(engine::LineItem* fold, Point2D point) {
  engine::Point2D foot;
  float along = 0.0f, distance = 0.0f;
  engine::nearestPointOnPath(*fold, point, foot, along, distance);
  const bool pastMiddle = along > 0.5f * fold->geometry.length;
  engine::Item* rest = engine::cutPathItemAt(*fold, point).release();
  if (!rest) return nullptr;
  // Only the geometry is swapped, so the item already in the section stays there with the longer
  // part. For a fold of length 10 cut at 3, the cut leaves 3 in place and the swap makes it 7.
  if (!pastMiddle) std::swap(fold->geometry, static_cast<engine::LineItem*>(rest)->geometry);
  return rest;
}

}  // namespace

int splitCrossingLines(engine::ItemTreeNode* section) {
  if (!section) return 0;
  std::vector<engine::LineItem*> folds;
  std::vector<engine::LineItem*> cuts;
  // The lines are gathered before anything is cut, so the tree is not altered while it is being
  // walked.
  walkDesignSection(section, [&](const engine::SectionEntry& entry, int) {
    engine::LineItem* line = entry.item ? engine::asLine(entry.item) : nullptr;
    if (!line) return;
    if (engine::isFoldableLineType(line->typeCode)) folds.push_back(line);
    else if (line->typeCode == 1 || line->typeCode == 261) cuts.push_back(line);
  });
  engine::Item* parts = nullptr;
  int cutCount = 0;
  for (engine::LineItem* fold : folds) {
    for (engine::LineItem* cut : cuts) {
      if (!boxesMeet(*fold, *cut)) continue;
      engine::CurveHit hits[engine::kMaxPairHits];
      const int n = engine::intersectPathItems(*fold, *cut, kCrossingLineTolerance, hits);
      float best = -1.0f;
      Point2D point{};
      for (int k = 0; k < n; ++k) {
        engine::Point2D foot;
        float along = 0.0f, distance = 0.0f;
        engine::nearestPointOnPath(*cut, hits[k].point, foot, along, distance);
        // Of several hits the one farthest from the ends of the cut line is used, so each pair is
        // cut at one point at most. On a cut line of length 10 with hits at 1 and 6, the values
        // are 1 and 4, and the hit at 6 wins.
        const float fromEnd = std::min(along, cut->geometry.length - along);
        if (fromEnd > best) best = fromEnd, point = hits[k].point;
      }
      // This also catches pairs without a hit, where the value is still -1. A cut line that merely
      // ends on the fold leaves both lines whole.
      if (best <= kCrossingEndMargin) continue;
      if (engine::Item* rest = engine::cutPathItemAt(*cut, point).release()) {
        engine::appendItem(&parts, rest);
        ++cutCount;
      }
      // A fold that only touches the cut line with one of its ends stays whole, although the cut
      // line has been divided there.
      if (engine::pointDistance(point, fold->geometry.start) > kCrossingEndMargin &&
          engine::pointDistance(point, fold->geometry.end) > kCrossingEndMargin) {
        if (engine::Item* rest = keepLongerPart(fold, point)) engine::appendItem(&parts, rest);
      }
    }
  }
  if (!parts) return cutCount;
  // A second run adds its parts to the section the first one made.
  if (engine::ItemTreeNode* split = findOwnSection(section, kSplitLinesSection)) {
    // If the parts cannot be added to the existing section, control falls through and a new
    // section is built for them below.
    if (engine::renumberSectionItems(nullptr, &parts, split)) {
      engine::refreshNodePath(split);
      return cutCount;
    }
  }
  engine::ItemTreeNode* node = nullptr;
  engine::buildItemTree(&parts, 0, &node);
  // The new section is numbered one past the last item number in use in the parent section.
  if (node) (void)engine::defineSection(node, kSplitLinesSection, int16_t(engine::lastItemNumber(section) + 1), section);
  return cutCount;
}

}  // namespace fold
