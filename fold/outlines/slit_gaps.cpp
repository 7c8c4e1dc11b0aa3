/*
 * Rebuilds a cut outline as one closed list and hands back the loops that do not touch it. The
 * list is first tidied, then copied, because the loop search works on the list itself and may have
 * to be repeated or given up. The last outer loop found becomes the outline, line types are
 * brought back from the copied elements, and touching loops are spliced in one by one until none
 * is left.
 */
#include "fold/outlines/slit_gaps.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_matching.h"
#include "engine/kernel/loops.h"
#include "fold/outlines/crease_lines.h"

namespace fold {

namespace {

using engine::Item;
using engine::Loop;
using engine::Point2D;

constexpr int16_t kCutType = 1;
constexpr int16_t kSlitCutType = 102;
constexpr int16_t kKeptCutType = 261;
constexpr int16_t kDoubledType = 99;
constexpr float kOffChord = engine::kPointTolerance;
constexpr float kShortShare = 0.1f;
constexpr float kLoopTolerance = engine::kPointTolerance;
constexpr float kLooseLoopTolerance = 0.01f;
constexpr float kLostCutLength = 0.05f;
constexpr int kNestedLoops = 7;

bool isCut(int16_t type) {
  return type == kCutType || type == kSlitCutType || type == kKeptCutType;
}

bool isArc(const Item* item) {
  const engine::LineItem* l = engine::asLine(item);
  return l && l->geometry.radius > 0.0f;
}

// The list starts at its longest cut (the first of equal lengths).
void startAtLongestCut(Item** list) {
  // straightenRuns does not look past the end of the list, so a run lying across the head would be
  // missed. Starting at the longest cut moves the head away from the short pieces.
  Item* longest = nullptr;
  float length = -1.0f;
  for (Item* item = *list; item; item = item->next) {
    if (!isCut(item->typeCode)) continue;
    const float l = engine::itemLength(item);
    if (l > length) length = l, longest = item;
  }
  if (longest) engine::rotateListStart(longest, list);
}

// Whether r and its next four elements lie along the chord from r's start to
// the fourth's end, each short and advancing along it.
bool isStraightRun(const Item* r, float caliper) {
  // The caller must make sure that four items follow r; they are followed here without a test.
  const Item* run[5] = {r, nullptr, nullptr, nullptr, nullptr};
  for (int k = 1; k < 5; ++k) run[k] = run[k - 1]->next;
  const Point2D a = engine::pathStart(*r), b = engine::pathEnd(*run[4]);
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float chord = engine::hypotLength(b - a);
  if (chord <= 0.0f) return false;
  float previous = 0.0f;
  int shortOnes = 0;
  for (const Item* item : run) {
    if (!engine::asLine(item) || isArc(item) || item->typeCode == kDoubledType) return false;
    const float length = engine::itemLength(item);
    if (length > kStraightRunShare * caliper) return false;
    if (length < kShortShare * caliper) ++shortOnes;
    const Point2D e = engine::pathEnd(*item);
    const float along = ((e.x - a.x) * dx + (e.y - a.y) * dy) / chord;
    const float off = std::fabs((e.x - a.x) * dy - (e.y - a.y) * dx) / chord;
    if (off > kOffChord || along < previous) return false;
    previous = along;
  }
  // One very short piece is allowed, two are not. For a caliper of 0.5 each piece may be up to
  // 0.15 long, and only one of the five may be below 0.05.
  return shortOnes <= 1;
}

void straightenRuns(Item** list, float caliper) {
  for (Item* r = *list; r;) {
    const Item* s4 = r;
    for (int k = 0; k < 4 && s4; ++k) s4 = s4->next;
    if (!s4) break;
    if (!isStraightRun(r, caliper)) {
      r = r->next;
      continue;
    }
    engine::LineItem* line = engine::asLine(r);
    // The end is read before the loop below deletes the item it comes from.
    const Point2D end = engine::pathEnd(*s4);
    for (int k = 0; k < 4; ++k) {
      Item* s = r->next;
      engine::deleteItem(list, &s);
    }
    line->geometry.end = end;
    line->geometry.radius = -1.0f;
    line->geometry.sweep = 0.0f;
    line->geometry.length = engine::pointDistance(line->geometry.start, end);
    // The walk goes on behind the merged line, which is not merged again: 11 pieces in one
    // straight row become 3 lines, from pieces 1 to 5, 6 to 10 and 11.
    r = r->next;
  }
}

float cutLengthOfLoops(const Loop* loops) {
  float sum = 0.0f;
  for (const Loop* loop = loops; loop; loop = loop->next) sum += sumLengthOfLineType(loop->items, kCutType);
  return sum;
}

Loop* nestedLoops(float tolerance, Item** items) {
  engine::LoopSearch search;
  engine::findLoops(kNestedLoops, tolerance, items, &search);
  engine::freeItemList(&search.gapLines);
  return search.loops;
}

// Each element takes the line type of the last kept element that follows its
// path.
void restoreLineTypes(Item* list, const Item* kept) {
  for (Item* e = list; e; e = e->next)
    for (const Item* n = kept; n; n = n->next)
      if (engine::sameElementPath(*e, *n)) e->typeCode = n->typeCode;
}

// The loop touching the outline and the start of the loop's element there:
// the last element, over the loops in order, whose start is where the outline
// passes nearest to it.
Loop* touchingLoop(const Item* outline, Loop* loops, Point2D* at) {
  Loop* found = nullptr;
  for (Loop* loop = loops; loop; loop = loop->next)
    for (const Item* e = loop->items; e; e = e->next) {
      const Point2D s = engine::pathStart(*e);
      Point2D foot{};
      engine::nearestPointOnList(outline, s, &foot, nullptr, nullptr);
      if (engine::pointsCoincide(foot, s)) found = loop, *at = s;
    }
  return found;
}

Point2D startOfLongest(const Item* list) {
  const Item* longest = list;
  float length = -1.0f;
  for (const Item* e = list; e; e = e->next) {
    const float l = engine::itemLength(e);
    if (l > length) length = l, longest = e;
  }
  return engine::pathStart(*longest);
}

}  // namespace

Loop* closeSlitGaps(float caliper, Item** list) {
  engine::snapListEnds(*list);
  engine::dropZeroLengthLines(list);
  if (!*list) return nullptr;
  if (caliper > kSlitCaliperFloor) {
    startAtLongestCut(list);
    straightenRuns(list, caliper);
  }
  engine::deleteLinesOfType(kDoubledType, list);

  // The copy serves three ends: the cut length to compare with, the input of a second search, and
  // the outline itself when no outer loop is found.
  engine::ItemListPtr kept = engine::copyItemListPtr(*list);
  const float cutLength = sumLengthOfLineType(kept.get(), kCutType);
  Item* others = nullptr;
  for (const Item* e = *list; e; e = e->next) {
    if (e->typeCode == kCutType) continue;
    engine::appendItem(&others, engine::copyItem(e));
  }

  Loop* loops = nestedLoops(kLoopTolerance, list);
  // Cuts missing from the loops mean that some ends did not meet within the tolerance. With 400 of
  // cuts, loops holding 399.9 fall below 399.95, so the search is repeated from the copy with the
  // looser tolerance, and that result stands.
  if (cutLengthOfLoops(loops) < cutLength - kLostCutLength) {
    engine::freeLoopList(&loops);
    Item* again = engine::copyItemList(kept.get());
    loops = nestedLoops(kLooseLoopTolerance, &again);
  }

  Loop* outer = nullptr;
  for (Loop* loop = loops; loop;) {
    Loop* next = loop->next;
    if (loop->kind == engine::kLoopOuter) {
      engine::unlinkLoop(loop, &loops);
      // A later outer loop replaces an earlier one, which is freed with its items; next was read
      // before the unlinking.
      if (outer) engine::freeLoopAndContents(&outer);
      outer = loop;
    }
    loop = next;
  }
  if (outer) {
    *list = engine::collectLoopItems(&outer).release();
    kept.reset();
  } else {
    *list = kept.release();
  }
  restoreLineTypes(*list, others);
  engine::freeItemList(&others);

  // Each turn takes one loop out of loops, so this ends. The search runs against the grown
  // outline, so a loop that touches only a loop spliced in earlier is found too.
  for (Point2D at{}; *list;) {
    Loop* touching = touchingLoop(*list, loops, &at);
    if (!touching) break;
    engine::unlinkLoop(touching, &loops);
    engine::ItemListPtr around = engine::collectLoopItems(&touching);
    engine::splitListAtNearestPoint(at, around.head());
    // The start of the longest element is noted before the outline is split at the touching point.
    // The joined path is continuous only if both lists begin and end at that point, hence the two
    // splits before the append; the last split goes back to the noted start.
    const Point2D home = startOfLongest(*list);
    engine::splitListAtNearestPoint(at, list);
    engine::appendItemChain(around.release(), list);
    engine::splitListAtNearestPoint(home, list);
  }
  return loops;
}

}  // namespace fold
