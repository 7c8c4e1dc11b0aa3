/*
 * Keeps the two linked orders of a design's folds in step, numbers the folds, and derives a fold's
 * line and kind from its items. Both orders run through the same records, so relinking copies no
 * fold. The items are the source of the geometry: start, end, middle, direction and kind are
 * recomputed from them, so code that changes the items has to run the refresh again. Making a
 * single fold ends with that same refresh. Numbering works per design, so a number can occur again
 * in another design.
 */
#include "fold/creases/fold_order.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr int16_t kTreeFold = 0;
constexpr int16_t kBrokenFold = 1;
constexpr int16_t kCutLine = 1;
constexpr int16_t kSpecialCrease = 206;

// The link picks which of the two chains is walked; an empty list counts 0.
int16_t countFolds(const Fold* fold, Fold* Fold::*link) {
  int16_t count = 0;
  for (; fold; fold = fold->*link) ++count;
  return count;
}

// The largest number must be known before any is given out, hence the separate first pass. With
// the numbers 3, 0, 3 in fold order, highest is 3, the 0 becomes 4 and the second 3 becomes 5.
void numberDesignFolds(SceneDesign* design) {
  int32_t highest = 0;
  int32_t folds = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder, ++folds)
    if (f->broken == kTreeFold) highest = std::max<int32_t>(highest, f->sourceNumber);
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder)
    if (f->broken == kTreeFold && f->sourceNumber == 0) f->sourceNumber = static_cast<int16_t>(++highest);
  if (highest <= 0) return;
  std::vector<uint8_t> seen(static_cast<size_t>(std::max(folds, highest) + 50), 0);
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (f->broken != kTreeFold) continue;
    indexCheck(f->sourceNumber, static_cast<int64_t>(seen.size()), "numfolds");
    uint8_t& mark = seen[static_cast<size_t>(f->sourceNumber)];
    if (mark) {
      // The replacement lies above every number in use, so it needs no mark of its own.
      f->sourceNumber = static_cast<int16_t>(++highest);
    } else {
      mark = 1;
    }
  }
}

// The longest line item below the section, null when it holds none.
const engine::LineItem* longestSectionLine(const engine::ItemTreeNode* section) {
  const engine::LineItem* longest = nullptr;
  // Starting below zero lets a line of length 0 count; among equal lengths the first one met
  // stays.
  float length = -1e10f;
  engine::forEachItemBelow(section, [&](const engine::Item* item) {
    const engine::LineItem* line = engine::asLine(item);
    if (line && line->geometry.length > length) {
      length = line->geometry.length;
      longest = line;
    }
  });
  return longest;
}

// The first of the longest items of a list.
engine::Item* longestItem(engine::Item* list) {
  engine::Item* longest = nullptr;
  float length = -1.0f;
  for (engine::Item* item = list; item; item = item->next) {
    const float l = engine::itemLength(item);
    if (l > length) {
      length = l;
      longest = item;
    }
  }
  return longest;
}

engine::Item* lastOf(engine::Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// The distance of p from the line through the segment.
float offsetFrom(engine::Point2D p, const engine::SegmentGeom& segment) {
  engine::Point2D foot;
  float along = 0.0f, offset = 0.0f;
  engine::projectPointOnSegment(p, segment, foot, along, offset);
  return std::fabs(offset);
}

// A curve is represented by its chord, so offsets are measured from the straight line between its
// ends.
engine::SegmentGeom segmentOf(const engine::Item& item) {
  if (const engine::LineItem* line = engine::asLine(&item)) return line->geometry;
  return engine::straightSegment(engine::curveItemStart(item), engine::curveItemEnd(item));
}

// Straight in effect: its items of line type 1 are longer than 0.01
// together, and the middles of all its other items lie within 0.01 of the
// chord.
bool isEffectivelyStraight(const engine::Item* items, const engine::SegmentGeom& chord) {
  float cutLength = 0.0f;
  for (const engine::Item* item = items; item; item = item->next) {
    if (item->typeCode == kCutLine) {
      cutLength += engine::itemLength(item);
      continue;
    }
    engine::Point2D middle;
    engine::itemMidpoint(*item, middle);
    if (offsetFrom(middle, chord) > 0.01f) return false;
  }
  // With no type 1 items the answer is false, even when every middle lies on the chord.
  return cutLength > 0.01f;
}

// Drops the stray items at the ends of a curved fold that lie along its
// longest item; whether it did.
bool dropStrayEndItems(Fold* fold) {
  // The fold must have at least one item, since the longest one is dereferenced at once.
  engine::Item* longest = longestItem(fold->lineItems);
  const engine::SegmentGeom along = segmentOf(*longest);
  engine::Item* ends[2] = {fold->lineItems, lastOf(fold->lineItems)};
  engine::Item* candidates[2] = {nullptr, nullptr};
  float g = 0.0f, h = 0.0f;
  for (int i = 0; i < 2; ++i) {
    engine::Item* end = ends[i];
    // The longest item is no candidate, so the list cannot become empty.
    if (end == longest || (i == 1 && end == ends[0])) continue;
    engine::Point2D middle;
    engine::itemMidpoint(*end, middle);
    if (offsetFrom(middle, along) <= 0.2f) {
      candidates[i] = end;
      g += engine::itemLength(end);
    } else {
      h += engine::itemLength(end);
    }
  }
  // Here g is the length of the end items lying along the longest item and h that of the others.
  // Ends of 0.15 and 0.2 that both lie along it give g = 0.35 and h = 0, and both go; ends of 0.3
  // and 0.2 give 0.5, and both stay.
  if (!(h < 0.1f && g < 0.4f) || (!candidates[0] && !candidates[1])) return false;
  for (engine::Item* candidate : candidates)
    if (candidate) engine::deleteItem(&fold->lineItems, &candidate);
  return true;
}

// The fold's line from its items: start, end, the unit direction between
// them and the point half-way along the items.
void computeFoldLine(Fold* fold) {
  const engine::Item* first = fold->lineItems;
  if (!first) return;
  fold->start = engine::curveItemStart(*first);
  fold->end = engine::curveItemEnd(*lastOf(fold->lineItems));
  const engine::Point2D d = fold->end - fold->start;
  const float length = engine::length(d);
  // When start and end coincide there is no direction to compute, and the fold keeps the one it
  // had.
  if (length > 0.0f) fold->direction = {d.x / length, d.y / length};
  // The walk uses up half the total length item by item. Lengths 3, 5 and 2 give half = 5; the
  // first item leaves 2, which falls in the second, at parameter 2 / 5 = 0.4 if that is a curve.
  float half = engine::itemListLength(first) / 2.0f;
  for (const engine::Item* item = first; item; item = item->next) {
    const float l = engine::itemLength(item);
    // The last item takes whatever is left, so rounding in the summed lengths cannot leave the
    // middle unset.
    if (half <= l || !item->next) {
      if (const engine::LineItem* line = engine::asLine(item)) {
        engine::pointAtDistanceOnSegment(line->geometry, half, fold->middle);
      } else {
        engine::CurveForm form;
        engine::itemToCurve(*item, form);
        engine::evalCurvePoint(form, l > 0.0f ? half / l : 0.0f, fold->middle);
      }
      return;
    }
    half -= l;
  }
}

}  // namespace

// Only nextInOrder is rewritten; the fold list itself stays as it is.
void resetFoldOrder(SceneDesign* design) {
  design->foldOrder = design->folds;
  for (Fold* f = design->folds; f; f = f->nextFold) f->nextInOrder = f->nextFold;
  design->foldCount = countFolds(design->folds, &Fold::nextFold);
}

// Rewrites the list that owns the folds, so the order must contain every fold of the design: one
// missing from it would no longer be reachable through the list.
void applyFoldOrder(SceneDesign* design) {
  design->folds = design->foldOrder;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) f->nextFold = f->nextInOrder;
  design->foldCount = countFolds(design->folds, &Fold::nextFold);
}

void numberSceneFolds(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) numberDesignFolds(design);
}

void resetSingleFaceDesign(SceneDesign* design) {
  if (design->faces && design->faces->nextFace) return;
  // With curved folds the fold list, its order and the count are kept.
  if (design->curvedFolds != 0) {
    design->baseFace = design->faces;
    return;
  }
  freeFoldList(&design->folds);
  // The order pointed at the records just freed, so it has to be cleared with them.
  design->foldOrder = nullptr;
  design->foldCount = 0;
  design->baseFace = design->faces;
  design->firstFaces = 1;
}

Fold* makeSingleFold(const engine::ItemTreeNode* section, SceneDesign* design) {
  // The search comes before anything is freed, so a section without lines leaves the design
  // untouched.
  const engine::LineItem* longest = longestSectionLine(section);
  if (!longest) return nullptr;
  const engine::SegmentGeom segment = longest->geometry;
  freeFoldList(&design->folds);
  Fold* fold = newFold();
  design->folds = fold;
  design->foldOrder = fold;
  design->foldCount = 1;
  fold->angle = kFlatFoldAngle;
  fold->broken = kBrokenFold;
  fold->reversed = 0;
  fold->start = segment.start;
  fold->end = segment.end;
  engine::pointAtDistanceOnSegment(segment, segment.length / 2.0f, fold->middle);
  // This lasts only for a segment without length; otherwise refreshFoldData replaces it with the
  // direction from start to end.
  fold->direction = {0.0f, 1.0f};
  engine::LineItem* line = engine::newItemOf<engine::LineItem>();
  line->geometry = segment;
  line->typeCode = kCutLine;
  fold->lineItems = line;
  refreshFoldData(fold);
  return fold;
}

void refreshFoldData(Fold* fold) {
  if (!fold->lineItems) return;
  const engine::Point2D start = engine::curveItemStart(*fold->lineItems);
  const engine::Point2D end = engine::curveItemEnd(*lastOf(fold->lineItems));
  const float length = engine::itemListLength(fold->lineItems);
  const float chord = engine::pointDistance(start, end);
  // For a chord of 100 the limit is 100.03. An item list up to that length counts as straight; a
  // longer one is still tested for being straight in effect.
  bool curved = length > 1.0001f * chord + 0.02f &&
                !isEffectivelyStraight(fold->lineItems, engine::straightSegment(start, end));
  if (curved && length < chord + 1.5f && fold->lineItems->next && dropStrayEndItems(fold)) curved = false;
  // Runs after stray ends are dropped, so the line is taken from the items that remain.
  computeFoldLine(fold);
  // The override settles only the kind; stray ends may already have been dropped above.
  if (fold->straightOverride) {
    fold->kind = 0;
  } else if (curved) {
    fold->kind = 2;
  } else if (fold->lineItems->typeCode == kSpecialCrease) {
    fold->kind = 5;
  } else {
    fold->kind = fold->lineItems->next ? 1 : 0;
  }
}

// The tests run from special line types to general ones, and the first match decides. The preset
// angle counts only for types not named in the first two branches, and the last branch applies
// when there is no angle either.
void setFoldReverseFlag(const SceneDesign* design, Fold* fold, int16_t lineType) {
  const bool boardSide = design->boardSide != 0;
  const bool eightOrNine = lineType == 8 || lineType == 9;
  if (lineType == kSpecialCrease || lineType == 101) {
    fold->reversed = 0;
  } else if (lineType == 4 || lineType == 9 || lineType == 15 || lineType == 256) {
    // Types 9 and 256 are reversed when the board side is 0, types 4 and 15 when it is set.
    fold->reversed = (lineType == 9 || lineType == 256) != boardSide ? 1 : 0;
  } else if (std::fabs(fold->presetAngle) > 1e-5f) {
    // Type 9 was handled above, so only type 8 inverts the result here. With board side 0 and a
    // positive angle, type 2 gives 1 and type 8 gives 0.
    const bool sameSide = boardSide == (fold->presetAngle < 0.0f);
    fold->reversed = (sameSide ? !eightOrNine : eightOrNine) ? 1 : 0;
  } else {
    fold->reversed = eightOrNine ? 1 : 0;
  }
}

}  // namespace fold
