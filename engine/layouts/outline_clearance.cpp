/*
 * Measures how far one closed outline stands from another along an axis, and uses that to close up
 * the entries of a nested layout. The measuring functions work on copies: these are placed or
 * turned, given opposite running directions and cut down to the two sides that face each other,
 * which then go to verticalClearance. That call measures along y, so other directions are reached
 * by swapping axes or by quarter turns. tightenLayout runs one pass along x and one along y; each
 * first collects neighbours and then moves them, writing straight into the placements of the
 * layout's section references.
 */
#include "engine/layouts/outline_clearance.h"

#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/vertical_clearance.h"
#include "engine/kernel/list_offsets.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/layouts/press_limits.h"
#include "engine/layouts/sheet_settings.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {
namespace {

constexpr float kBackwards = 0.01f;
constexpr float kLevel = kPointTolerance;
// Squaring one item drags an end of its neighbour, which may then run backwards itself, so several
// passes can be needed; the limit guarantees an end.
constexpr int kMostPasses = 10;
constexpr double kQuarterTurn = 1.5707963267948966;

std::vector<LineItem*> linesOf(Item* list) {
  std::vector<LineItem*> lines;
  for (Item* item = list; item; item = item->next)
    if (item->kind == ItemKind::Line) lines.push_back(static_cast<LineItem*>(item));
  return lines;
}

// A negative value means the transform mirrors, which also reverses the running direction of an
// outline.
double determinant(const Transform2D& t) { return double(t.a) * t.d - double(t.b) * t.c; }

// Takes over both profiles and frees them, so callers must not touch them afterwards.
float clearanceOfProfiles(Item* lower, Item* upper) {
  const float value = verticalClearance(lower, upper);
  freeItemList(&lower);
  freeItemList(&upper);
  return value;
}

}  // namespace

// For a counter-clockwise square starting at (0,0), (1,0), (1,1), (0,1), left is item 0 and right
// is item 1, since ties keep the first; the profile is the bottom edge alone. The caller owns the
// new list, which is null when there are no line items or when all start at the same x.
Item* outlineProfile(const Item* outline) {
  std::vector<const LineItem*> items;
  for (const Item* item = outline; item; item = item->next)
    if (item->kind == ItemKind::Line) items.push_back(static_cast<const LineItem*>(item));
  if (items.empty()) return nullptr;
  size_t left = 0, right = 0;
  for (size_t i = 1; i < items.size(); ++i) {
    if (items[i]->geometry.start.x < items[left]->geometry.start.x) left = i;
    if (items[i]->geometry.start.x > items[right]->geometry.start.x) right = i;
  }
  Item* profile = nullptr;
  for (size_t k = 0, i = left; k < items.size() && (k == 0 || i != right); ++k, i = (i + 1) % items.size()) {
    // The item starting at the rightmost point already belongs to the opposite side, so the run
    // ends before it.
    if (i == right) break;
    Item* copy = copyItem(items[i]);
    copy->typeCode = 1;
    static_cast<LineItem*>(copy)->pointage = 2;
    appendItem(&profile, copy);
  }
  return profile;
}

// A rising item from (5,0) to (4,2) becomes (5,0)-(5,2) in a lower profile, and the next item then
// starts at (5,2). In an upper profile it becomes (4,0)-(4,2), and the previous item then ends at
// (4,0).
bool monotoneProfile(Item** list, bool upper) {
  if (!list) return false;
  bool changedAny = false;
  for (int pass = 0; pass < kMostPasses; ++pass) {
    bool changed = false;
    std::vector<LineItem*> lines = linesOf(*list);
    for (size_t i = 0; i < lines.size(); ++i) {
      LineItem& item = *lines[i];
      const SegmentGeom& s = item.geometry;
      if (s.start.x - s.end.x <= kBackwards) continue;
      bool rises, level = false;
      // A level item has no direction of its own, so the summed rise of its two neighbours
      // decides; with a sum of exactly 0 it is treated like a rising one.
      if (std::fabs(s.end.y - s.start.y) < kLevel) {
        float sum = 0.0f;
        if (i > 0) sum += lines[i - 1]->geometry.end.y - lines[i - 1]->geometry.start.y;
        if (i + 1 < lines.size()) sum += lines[i + 1]->geometry.end.y - lines[i + 1]->geometry.start.y;
        rises = sum > 0.0f;
        level = sum == 0.0f;
      } else {
        rises = s.end.y > s.start.y;
      }
      const bool falls = !rises && !level;
      if ((falls && upper) || (!falls && !upper)) {
        // The corner is worked out before the move because s refers to the geometry that
        // moveItemEnd is about to change.
        const Point2D p{s.start.x, s.end.y};
        moveItemEnd(kMoveEnd, p, item);
        if (i + 1 < lines.size()) moveItemEnd(kMoveStart, p, *lines[i + 1]);
      } else {
        const Point2D p{s.end.x, s.start.y};
        moveItemEnd(kMoveStart, p, item);
        if (i > 0) moveItemEnd(kMoveEnd, p, *lines[i - 1]);
      }
      changed = true;
    }
    if (!changed) break;
    changedAny = true;
  }
  // A level item that ran backwards shrinks to almost nothing when squared, so such remains are
  // dropped here.
  if (changedAny) dropZeroLengthLines(list);
  return changedAny;
}

float placementClearance(const Item* outline, const Transform2D& placementA, const Transform2D& placementB,
                         bool horizontal) {
  Item* a = copyItemList(outline);
  Item* b = copyItemList(outline);
  Transform2D ta = placementA, tb = placementB;
  if (horizontal) {
    // Exchanges x and y, so that a distance along x can be measured as a vertical one; it also
    // mirrors, which the determinant tests below take into account.
    const Transform2D swap{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    composeTransform(placementA, swap, ta);
    composeTransform(placementB, swap, tb);
  }
  transformItemList(ta, a);
  transformItemList(tb, b);
  // A must run clockwise so that its profile is its upper side, B counter-clockwise so that its
  // profile is its lower side. A mirroring placement has already reversed the copy, hence the
  // opposite tests.
  if (determinant(ta) > 0.0) reverseItemList(&a);
  if (determinant(tb) < 0.0) reverseItemList(&b);
  Item* lower = outlineProfile(a);
  Item* upper = outlineProfile(b);
  freeItemList(&a);
  freeItemList(&b);
  return clearanceOfProfiles(lower, upper);
}

// Both outlines must come in counter-clockwise: a turn keeps the direction, so reversing A alone
// makes the upper side of A face the lower side of B.
float outlineClearance(EngineContext* /*workspace*/, const Item* outlineA, const Item* outlineB, int quarterTurns) {
  Item* a = copyItemList(outlineA);
  Item* b = copyItemList(outlineB);
  Transform2D turn = identityTransform();
  rotationTransform(kQuarterTurn * quarterTurns, turn);
  transformItemList(turn, a);
  transformItemList(turn, b);
  reverseItemList(&a);
  Item* lower = outlineProfile(a);
  Item* upper = outlineProfile(b);
  freeItemList(&a);
  freeItemList(&b);
  (void)monotoneProfile(&lower, true);
  (void)monotoneProfile(&upper, false);
  return clearanceOfProfiles(lower, upper);
}

namespace {

constexpr float kSnapDistance = 0.05f;
constexpr float kTouching = 0.05f;
constexpr float kFarOverlap = -3.0f;
constexpr float kAcross = 0.3f;
constexpr int16_t kBoxLineType = 14;
constexpr int kLastEntry = 30000;

// The reference belongs to the layout, so a change to its placement is a change to the layout
// itself. The box is that of the placed outline where there is one, and placed is reset for each
// pass.
struct TightEntry {
  ItemTreeNode* node = nullptr;
  SectionRef* ref = nullptr;
  int design = -1;  // index into the designs
  BoundingBox box;
  bool placed = false;
};

// Shared by the entries that show the same workspace. The two lists are plain pointers freed once
// at the end of tightenLayout; copies of the struct do not own them.
struct TightDesign {
  EngineContext* workspace = nullptr;
  Item* outline = nullptr;
  Item* offset = nullptr;  // outward by half the gutter; null when it failed
};

// Restores the running direction after a mirroring placement, as outlineClearance relies on it.
// The caller frees the copy.
Item* placedCopy(const Item* outline, const Transform2D& t) {
  Item* copy = copyItemList(outline);
  transformItemList(t, copy);
  if (determinant(t) < 0.0) reverseItemList(&copy);
  return copy;
}

float placedClearance(const TightDesign& c, const TightEntry& ce, const TightDesign& l, const TightEntry& le,
                      bool offsets, int turns) {
  Item* a = placedCopy(offsets ? c.offset : c.outline, ce.ref->placement);
  Item* b = placedCopy(offsets ? l.offset : l.outline, le.ref->placement);
  const float value = outlineClearance(nullptr, a, b, turns);
  freeItemList(&a);
  freeItemList(&b);
  return value;
}

void refreshEntryBox(TightEntry& entry, const TightDesign& design) {
  transformedListBox(design.outline, entry.ref->placement, &entry.box);
}

// The box is renewed with every move because the neighbour search compares boxes.
void moveEntry(TightEntry& entry, const TightDesign& design, bool alongX, float distance) {
  if (alongX) entry.ref->placement.ox += distance;
  else entry.ref->placement.oy += distance;
  refreshEntryBox(entry, design);
}

}  // namespace

void tightenLayout(EngineContext* canvas, int part, EngineContext* layout, ItemTreeNode* entrySection) {
  if (!canvas || !layout || !entrySection) return;
  SheetSettings sheet;
  getPartSheet(canvas, part, &sheet);
  const float g = sheet.gutter;
  // The farthest gap at which two entries still count as neighbours: a gutter of 10 gives 16.05.
  const float band = 1.6f * g + 0.05f;
  std::vector<TightEntry> entries;
  std::vector<TightDesign> designs;
  forEachEntry(entrySection, [&](const SectionEntry& entry) {
    const int number = entry.number();
    if (number < 1 || number > kLastEntry || !entry.section || entry.section->kind != kExternalNode) return;
    SectionRecord* record = entry.section->record;
    if (!record || !record->ref || !record->ref->workspace) return;
    TightEntry e;
    e.node = entry.section;
    e.ref = record->ref;
    for (size_t d = 0; d < designs.size(); ++d)
      if (designs[d].workspace == e.ref->workspace) e.design = static_cast<int>(d);
    if (e.design < 0) {
      TightDesign design;
      design.workspace = e.ref->workspace;
      Item* outline = nullptr;
      // Without an extracted outline, the box of the design's root stands in as four
      // counter-clockwise lines; if that box is void too, the design has no outline and its
      // entries are not moved.
      if (!extractDesignOutline(design.workspace, 0, false, nullptr, 0.0f, &outline) || !outline) {
        freeItemList(&outline);
        outline = nullptr;
        const BoundingBox b = design.workspace->root ? design.workspace->root->box : emptyBox();
        if (!boxIsVoid(b)) {
          appendLine(b.xmin, b.ymin, b.xmax, b.ymin, &outline);
          appendLine(b.xmax, b.ymin, b.xmax, b.ymax, &outline);
          appendLine(b.xmax, b.ymax, b.xmin, b.ymax, &outline);
          appendLine(b.xmin, b.ymax, b.xmin, b.ymin, &outline);
          for (Item* item = outline; item; item = item->next) item->typeCode = kBoxLineType;
        }
      }
      engineStatus().statusCode.clear();
      design.outline = outline;
      // With each outline grown by half the gutter, two entries are exactly one gutter apart when
      // their grown outlines touch.
      if (outline && g / 2.0f > kPointTolerance) design.offset = offsetListSafe(g / 2.0f, 0, 0, outline).release();
      designs.push_back(design);
      e.design = static_cast<int>(designs.size()) - 1;
    }
    entries.push_back(e);
  });
  for (TightEntry& e : entries) {
    if (designs[size_t(e.design)].outline) refreshEntryBox(e, designs[size_t(e.design)]);
    else e.box = e.node->box;
  }
  for (int pass = 1; pass <= 2; ++pass) {
    const bool alongX = pass == 1;
    // Quarter turns that bring the neighbour above the current entry: 3 for one on its left, 1 for
    // one on its right, 2 for one below and 0 for one above.
    const int back = alongX ? 3 : 2, forward = alongX ? 1 : 0;
    for (TightEntry& e : entries) e.placed = false;
    struct Pair {
      size_t l, c;
      bool touching, forward;
    };
    std::vector<Pair> pairs;
    bool touching = false;
    for (;;) {
      // Each group of neighbours starts from the leftmost (then lowest) entry not yet reached; the
      // loop ends when no such entry with an outline is left.
      size_t seed = entries.size();
      for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].placed && designs[size_t(entries[i].design)].outline &&
            (seed == entries.size() ||
             (alongX ? entries[i].box.xmin < entries[seed].box.xmin : entries[i].box.ymin < entries[seed].box.ymin)))
          seed = i;
      if (seed == entries.size()) break;
      TightEntry& s = entries[seed];
      const float gap = alongX ? s.box.xmin - sheet.left : s.box.ymin - sheet.bottom;
      if (std::fabs(gap) < kSnapDistance) moveEntry(s, designs[size_t(s.design)], alongX, -gap);
      s.placed = true;
      std::vector<size_t> queue{seed};
      for (size_t q = 0; q < queue.size(); ++q) {
        const size_t ci = queue[q];
        // The reach grows by the band along the axis and shrinks by 0.3 at both sides across it,
        // so entries that merely graze each other sideways are not paired.
        BoundingBox reach = entries[ci].box;
        if (alongX) {
          reach.xmin -= band, reach.xmax += band, reach.ymin += kAcross, reach.ymax -= kAcross;
        } else {
          reach.ymin -= band, reach.ymax += band, reach.xmin += kAcross, reach.xmax -= kAcross;
        }
        for (size_t li = 0; li < entries.size(); ++li) {
          TightEntry& l = entries[li];
          if (l.placed || !designs[size_t(l.design)].outline || !boxesOverlap(l.box, reach)) continue;
          const TightDesign& cd = designs[size_t(entries[ci].design)];
          const TightDesign& ld = designs[size_t(l.design)];
          bool foundForward = false;
          float found = placedClearance(cd, entries[ci], ld, l, false, back);
          if (!(found > kFarOverlap && found < band)) {
            found = placedClearance(cd, entries[ci], ld, l, false, forward);
            if (!(found > kFarOverlap && found < band)) continue;
            foundForward = true;
          }
          bool counts = true;
          if (cd.offset && ld.offset) {
            // Entries at most 0.05 apart are taken as touching on purpose of position, and are
            // later closed to a gap of 0 instead of being opened to the gutter.
            touching = found <= kTouching;
            if (!touching) {
              const float a = placedClearance(cd, entries[ci], ld, l, true, foundForward ? forward : back);
              // The grown outlines must almost touch, and the real gap must stay below 1.6 times
              // the expected one: with a gutter of 10 and a = 0, a gap of 12 passes and 16.02 does
              // not.
              counts = std::fabs(a) < kTouching && found / (a + g) < 1.6f;
            }
          }
          if (!counts) continue;
          l.placed = true;
          queue.push_back(li);
          pairs.push_back({li, ci, touching, foundForward});
        }
      }
    }
    // Pairs are in the order of discovery, so c has had its own move of this pass before l is
    // aligned to it. Distances are measured again because c may have moved since the search.
    for (const Pair& pair : pairs) {
      TightEntry& l = entries[pair.l];
      const TightEntry& c = entries[pair.c];
      const TightDesign& cd = designs[size_t(c.design)];
      const TightDesign& ld = designs[size_t(l.design)];
      const bool offsets = cd.offset && ld.offset && !pair.touching;
      const bool direct = pair.touching || offsets;
      if (pair.forward) {
        const float e = placedClearance(cd, c, ld, l, offsets, forward);
        // Without grown outlines the gutter is added by hand: a gap of 14 with a gutter of 10
        // moves l by -4.
        moveEntry(l, ld, alongX, direct ? -e : g - e);
      } else {
        const float u = placedClearance(cd, c, ld, l, offsets, back);
        moveEntry(l, ld, alongX, direct ? u : u - g);
      }
    }
  }
  // The moves changed placements only, so the stored box of each node is derived anew from its
  // design's root box.
  for (TightEntry& e : entries) {
    const TightDesign& d = designs[size_t(e.design)];
    if (d.workspace && d.workspace->root) transformBox(e.ref->placement, d.workspace->root->box, &e.node->box);
    refreshNodePath(e.node);
  }
  for (TightDesign& d : designs) {
    freeItemList(&d.outline);
    freeItemList(&d.offset);
  }
}

}  // namespace engine
