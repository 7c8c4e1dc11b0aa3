/*
 * Bridges the breaks in a fold's line and collects, for each side that has a face, the smaller
 * piece that the break cuts off that face's outline. The cutting works on copies, so the faces
 * keep their outlines unchanged. The pieces are hung on the fold as loops first, and then a
 * straight chord is linked into the line, so a second run finds that gap closed.
 */
#include "fold/faces/fold_line_edits.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kGap = 0.01f;

Point2D endOf(const Item* item) {
  Point2D s{}, e{};
  engine::itemEndPoints(item, &s, &e);
  return e;
}

Point2D startOf(const Item* item) {
  Point2D s{}, e{};
  engine::itemEndPoints(item, &s, &e);
  return s;
}

Item* chord(Point2D from, Point2D to) {
  engine::LineItem* line = engine::makeLine(from, to);
  line->typeCode = 0;
  return line;
}

// The smaller loop of the outline cut at p and q, each part closed by the
// chord; the second part's loop is turned round. Null without an outline.
Item* smallerBreakLoop(const Item* outline, Point2D p, Point2D q) {
  if (!outline) return nullptr;
  Item* head = engine::copyItemList(outline);
  // Turning the ring to begin at p puts the part after p first and the part before it on its end.
  // The cut at q then leaves one run from p to q and one from q to p, wherever the list started.
  Item* ring = engine::splitListAtPoint(p, &head);
  engine::appendItemChain(head, &ring);
  engine::dropZeroLengthLines(&ring);
  Item* second = engine::splitListAtPoint(q, &ring);
  Item* first = ring;
  engine::dropZeroLengthLines(&first);
  engine::dropZeroLengthLines(&second);
  engine::appendItem(&first, chord(q, p));
  engine::appendItem(&second, chord(p, q));
  const double a = std::fabs(engine::itemListSignedArea(first));
  const double b = std::fabs(engine::itemListSignedArea(second));
  // Either result runs its chord from q to p, the second one by being reversed. Equal areas keep
  // the first.
  if (b < a) {
    engine::freeItemList(&first);
    engine::reverseItemList(&second);
    return second;
  }
  engine::freeItemList(&second);
  return first;
}

void addBreakLoop(engine::Loop** loops, Item* items) {
  if (!items) return;
  engine::Loop* loop = engine::newLoop();
  loop->items = items;
  loop->kind = engine::itemListSignedArea(items) >= 0.0 ? engine::kLoopOuter : engine::kLoopHole;
  engine::appendLoop(loop, loops);
}

}  // namespace

void fillFoldLineGaps(Fold* fold) {
  if (!fold) return;
  for (Item* a = fold->lineItems; a && a->next; a = a->next) {
    Item* b = a->next;
    const Point2D p = endOf(a);
    const Point2D q = startOf(b);
    if (engine::pointDistance(p, q) <= kGap) continue;
    if (fold->nearFace) {
      addBreakLoop(&fold->loops, smallerBreakLoop(fold->nearFace->outline, p, q));
      fold->bendFace1 = fold->nearFace;
    }
    if (fold->farFace) {
      addBreakLoop(&fold->moreLoops, smallerBreakLoop(fold->farFace->outline, p, q));
      fold->bendFace2 = fold->farFace;
    }
    Item* bridge = chord(p, q);
    bridge->next = b;
    a->next = bridge;
    // Stepping onto the chord lets the loop's own step land on b, so the new piece is not tested
    // as a gap.
    a = bridge;
  }
}

}  // namespace fold
