// Strip outlines of loop sections.
#include "engine/drawing/loop_section_geometry.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr int16_t kOutlineLineType = 14;
// Ends in 0, so isStripSection turns the generated groups down and they are never outlined again.
constexpr int16_t kPieceCode = 20;

// The last digit of marginMode asks for an outline and picks the cap; modes such as 10 or 20 mean
// there is nothing to do.
bool isStripSection(const Item* item) {
  const SectionItem* section = item && item->kind == ItemKind::Section ? static_cast<const SectionItem*>(item) : nullptr;
  return section && !section->external && section->typeCode >= 1000 && section->typeCode <= 1999 &&
         section->marginMode > 0 && section->marginMode % 10 > 0;
}

Point2D startOf(const Item& item) { return curveItemStart(item); }
Point2D endOf(const Item& item) { return curveItemEnd(item); }

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// The old head becomes the tail, so go on with the returned pointer only.
Item* reversed(Item* list) {
  reverseItemList(&list);
  return list;
}

// The cap from a to b: 0 straight, 1 a half circle, 2 square (out by half
// |ab|, across, back).
Item* makeCap(int shape, Point2D a, Point2D b) {
  if (shape == 1) {
    const Point2D c = midPoint(a, b);
    const float r = pointDistance(a, b) * 0.5f;
    // The half circle bulges away from the strip: to the left of a -> b
    // (the outline runs clockwise).
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0f) {
      const Point2D mid{c.x - dy / len * r, c.y + dx / len * r};
      LineItem* arc = makeLine(a, b);
      arcThroughThreePoints(a, mid, b, arc->geometry);
      return arc;
    }
  }
  if (shape == 2) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0f) {
      const float h = len * 0.5f;
      const Point2D out{-dy / len * h, dx / len * h};
      const Point2D a2 = a + out, b2(b + out);
      Item* list = makeLine(a, a2);
      appendItem(&list, makeLine(a2, b2));
      appendItem(&list, makeLine(b2, b));
      return list;
    }
  }
  return makeLine(a, b);
}

// The closed outline of one open piece, or null when it cannot be made.
Item* outlinePiece(float width, int capShape, const Item* piece) {
  const float h = width * 0.5f;
  Item* left = copyItemList(piece);
  if (offsetPath(h, true, &left)) return nullptr;
  // Reversing the copy first lets the same offset call produce the opposite side, already running
  // back towards the piece's start as the closed outline needs.
  Item* right = reversed(copyItemList(piece));
  if (offsetPath(h, true, &right)) {
    freeItemList(&left);
    return nullptr;
  }
  const Point2D ls = startOf(*left), le = endOf(*lastOf(left));
  const Point2D rs = startOf(*right), re = endOf(*lastOf(right));
  if (pointsCoincide(ls, rs) || pointsCoincide(le, re)) {
    // A degenerate piece: a full circle of radius h about its middle.
    freeItemList(&left);
    // Taken from the right side's ends, so it must come before that list is freed.
    const Point2D c = midPoint(rs, re);
    freeItemList(&right);
    const Point2D p{c.x + h, c.y};
    LineItem* first = makeLine(p, {c.x - h, c.y});
    arcThroughThreePoints(p, {c.x, c.y + h}, {c.x - h, c.y}, first->geometry);
    LineItem* second = makeLine({c.x - h, c.y}, p);
    arcThroughThreePoints({c.x - h, c.y}, {c.x, c.y - h}, p, second->geometry);
    first->next = second;
    return first;
  }
  // The two gaps the caps must bridge should be one width long. A width of 2 accepts up to 2.1
  // plus the tolerance; a wider gap means the offset sides no longer face each other, and the
  // piece is dropped.
  if (pointDistance(le, rs) > 1.05f * width + kTol || pointDistance(re, ls) > 1.05f * width + kTol) {
    freeItemList(&left);
    freeItemList(&right);
    return nullptr;
  }
  // Each part starts where the one before ends: left side, cap at the far end, right side back,
  // cap at the start. The parts now belong to the returned list.
  appendItemChain(makeCap(capShape, le, rs), &left);
  appendItemChain(right, &left);
  appendItemChain(makeCap(capShape, re, ls), &left);
  return left;
}

// Open pieces of a run: a run that closes on itself is cut into two halves,
// an arc of more than half a turn into its two halves.
std::vector<Item*> piecesOf(Item* run, float width) {
  // Arcs over half a turn are halved.
  for (Item* item = run; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line || isStraight(line->geometry) || std::fabs(line->geometry.sweep) <= 3.1415927f) continue;
    CurveForm form;
    itemToCurve(*item, form);
    // The curve form was taken beforehand, so both halves come from the whole arc even though the
    // item itself is overwritten with the first one.
    LineItem* second = static_cast<LineItem*>(copyItem(item));
    curvePieceToItem(form, 0.5f, 1.0f, *second);
    curvePieceToItem(form, 0.0f, 0.5f, *item);
    second->next = item->next;
    item->next = second;
    // Steps over the new half, so the loop goes on with the item that followed the arc.
    item = second;
  }
  std::vector<Item*> pieces;
  // Counted after the halving, so a circle stored as a single arc counts as two items and can
  // still be cut open.
  const int n = countItems(run);
  // The run's extent from points along its items.
  float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
  for (const Item* item = run; item; item = item->next) {
    CurveForm form;
    itemToCurve(*item, form);
    for (int k = 0; k <= 16; ++k) {
      Point2D q;
      // Seventeen points per item catch the bulge of arcs, which the end points alone would miss.
      evalCurvePoint(form, k / 16.0f, q);
      xmin = std::fmin(xmin, q.x);
      xmax = std::fmax(xmax, q.x);
      ymin = std::fmin(ymin, q.y);
      ymax = std::fmax(ymax, q.y);
    }
  }
  const float gap = pointDistance(startOf(*run), endOf(*lastOf(run)));
  // The ends lie closer than one strip width while the run as a whole is larger than that; without
  // the size test a very short open run would pass as closed.
  const bool closes = width < (xmax - xmin) + (ymax - ymin) && width > gap && n > 1;
  // A closed run of 5 items is cut into 3 and 2. Open runs are cut only after every 500 items.
  const int every = closes ? (n + 1) / 2 : 500;
  while (run) {
    Item* tail = run;
    for (int k = 1; k < every && tail->next; ++k) tail = tail->next;
    Item* rest = tail->next;
    tail->next = nullptr;
    pieces.push_back(run);
    // The run is cut apart in place without copying, so the caller has to free each piece.
    run = rest;
  }
  return pieces;
}

// Outline groups of one run, appended to *out.
void outlineRun(const SectionItem& section, int capShape, Item* run, int* count, Item** out) {
  if (!run) return;
  // Done before the split because piecesOf halves only line items; the list may be replaced, hence
  // the second null test.
  approximateBeziers(currentWorkspace(), &run);
  if (!run) return;
  for (Item* piece : piecesOf(run, section.margin)) {
    Item* outline = outlinePiece(section.margin, capShape, piece);
    freeItemList(&piece);
    // Skipped before counting, so a piece without an outline leaves no gap in P1, P2 and so on.
    if (!outline) continue;
    ++*count;
    char name[16];
    std::snprintf(name, sizeof name, "P%d", *count);
    SectionItem* group = newNamedSectionItem(name, static_cast<int16_t>(*count * 10));
    group->typeCode = section.typeCode;
    group->marginMode = kPieceCode;
    group->margin = 0.0f;
    // Keeps the numbers within 16 bits: 299 items reach 29900 at step 100, while 400 would pass
    // 32767, so longer outlines count by 10.
    const int16_t step = countItems(outline) < 300 ? 100 : 10;
    int16_t number = 0;
    for (Item* item = outline; item; item = item->next) {
      number = static_cast<int16_t>(number + step);
      item->number = number;
      item->typeCode = kOutlineLineType;
    }
    appendItem(out, group);
    appendItemChain(outline, out);
    Item* close = nullptr;
    newItem(&close, static_cast<int32_t>(ItemKind::End));
    appendItem(out, close);
  }
}

// The section's contents (between it and its END) outlined in place.
void outlineContents(SectionItem* section, int capShape, Item* end) {
  Item* contents = section->next;
  Item* result = nullptr;
  Item* run = nullptr;
  int count = 0;
  for (Item* item = contents; item != end;) {
    // Saved first, because the item is then unlinked and either moved or freed.
    Item* next = item->next;
    item->next = nullptr;
    const bool usable = (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) && item->typeCode < 98;
    // Only a usable item that does not touch the run's end closes the run; a freed item between
    // two touching lines does not split them.
    if (usable && run && !pointsCoincide(endOf(*lastOf(run)), startOf(*item))) {
      outlineRun(*section, capShape, run, &count, &result);
      run = nullptr;
    }
    if (usable) {
      appendItem(&run, item);
    } else {
      freeItem(&item);
    }
    item = next;
  }
  // The last run has no following item to close it; a null run is ignored.
  outlineRun(*section, capShape, run, &count, &result);
  if (result) {
    lastOf(result)->next = end;
    section->next = result;
  } else {
    // With no outline at all, the section is left empty.
    section->next = end;
  }
}

}  // namespace

bool generateLoopSectionGeometry(Item** chain) {
  if (!chain || !isStripSection(*chain)) return false;
  SectionItem* section = static_cast<SectionItem*>(*chain);
  // The END that closes the section.
  Item* end = nullptr;
  // Counts nested sections, so that their ENDs are not taken for the one of this section.
  int depth = 0;
  for (Item* item = section->next; item; item = item->next) {
    if (item->kind == ItemKind::Section) ++depth;
    if (item->kind == ItemKind::End) {
      if (depth == 0) {
        end = item;
        break;
      }
      --depth;
    }
  }
  const int code = section->marginMode;
  // Last digits 1 to 3 give straight caps, 4 to 6 round ones and 7 to 9 square ones: mode 17 has
  // digit 7 and shape 2.
  const int capShape = (code % 10 - 1) / 3;
  // Marks the section as done: with 10 a second call returns false. It is set before the copying
  // below, so the copy carries it too.
  section->marginMode = 10;
  if (code < 10) {
    outlineContents(section, capShape, end);
    // Cleared only now, since outlineContents reads the margin as the strip width.
    section->margin = 0.0f;
    return true;
  }
  // The section stays a plain area; a copy of it after its END is outlined.
  Item* copy = nullptr;
  // Runs up to and including the END, or to the end of the chain when there is none.
  for (Item* item = section; item; item = item->next) {
    appendItem(&copy, copyItem(item));
    if (item == end) break;
  }
  SectionItem* copied = static_cast<SectionItem*>(copy);
  copied->number = static_cast<int16_t>(section->number + 1);
  int last = kSectionNameLength - 1;
  while (last >= 0 && copied->name[last] == ' ') --last;
  // The S takes the first trailing blank; a name that fills its whole length stays as it is.
  if (last + 1 < kSectionNameLength) copied->name[last + 1] = 'S';
  Item* copyEnd = end ? lastOf(copy) : nullptr;
  outlineContents(copied, capShape, copyEnd);
  section->margin = 0.0f;
  copied->margin = 0.0f;
  if (end) {
    // The rest of the chain is hooked onto the copy's END first; in the other order it would be
    // lost.
    lastOf(copy)->next = end->next;
    end->next = copy;
  } else {
    appendItemChain(copy, chain);
  }
  return true;
}

}  // namespace engine
