// Offsets of whole item lists: element-wise copies, and list offsets with
// their corners rebuilt, their retries in half steps and their checks.
#include "engine/kernel/list_offsets.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/owned_record.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/offset_assembly.h"
#include "engine/kernel/region_offsets.h"
#include "engine/kernel/run_offsets.h"
#include "engine/sections/boxes.h"

namespace engine {
namespace {

constexpr int kFixedToleranceMode = 0;
constexpr float kBezierTolerance = 0.0635f;
constexpr float kTol = kPointTolerance;
constexpr float kNoDistance = kPointTolerance;
// The depth doubles from 1 with each halving, so starting there the steps go down to 1/32 of the
// distance.
constexpr int16_t kMaxHalvingDepth = 32;
constexpr int kMaxRecursion = 6;
constexpr float kMinRecursiveDistance = 0.015f;
constexpr float kBandOpening = 0.5f;

// Idle run records, chained through their link and shared by all offset calls; takeRunRecord takes
// from the front and returnRunRecord puts back there.
RunRecord* freeRuns = nullptr;

const LineItem* lineOf(const Item* item) {
  return item && item->kind == ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
}

// Both the line type and the marker must agree; such a line holds a run together in cutIntoRuns
// even where the ends don't meet.
bool isConnector(const Item* item) {
  const LineItem* line = lineOf(item);
  return line && line->typeCode == kUnmovedLineType && line->marker == kUnmovedMarker;
}

// Only for items known to be lines or arcs, since lineOf gives null for other kinds and the result
// is used at once.
Point2D startOf(const Item* item) { return lineOf(item)->geometry.start; }
Point2D endOf(const Item* item) { return lineOf(item)->geometry.end; }

// The automatic plot following of the current view is off while a list is
// offset and back at its value afterwards.
class PlotFollowingOff {
 public:
  PlotFollowingOff() : view_(currentView()) {
    if (!view_) return;
    saved_ = view_->options.plotFollowing;
    view_->options.plotFollowing = 0;
  }
  // Running in the destructor restores the option on every return path of offsetOpenList,
  // including the early one for a gap.
  ~PlotFollowingOff() {
    if (view_) view_->options.plotFollowing = saved_;
  }
  PlotFollowingOff(const PlotFollowingOff&) = delete;
  PlotFollowingOff& operator=(const PlotFollowingOff&) = delete;

 private:
  EngineView* view_ = nullptr;
  uint8_t saved_ = 0;
};

void returnRunList(RunRecord** runs) {
  while (*runs) {
    // The link is read first because returnRunRecord reuses it for the chain of idle records.
    RunRecord* next = (*runs)->link;
    returnRunRecord(*runs);
    *runs = next;
  }
}

// Cuts the list (consumed) into runs in list order. Returns false when a
// gap was found while gaps are not allowed (the cutting still finishes).
bool cutIntoRuns(Item** list, uint8_t gapsAllowed, RunRecord** runs) {
  bool ok = true;
  RunRecord* tail = nullptr;
  Item* head = *list;
  *list = nullptr;
  // Items other than lines and arcs take no part.
  Item* lines = nullptr;
  Item* linesTail = nullptr;
  while (head) {
    Item* next = head->next;
    head->next = nullptr;
    if (head->kind == ItemKind::Line) {
      if (linesTail) linesTail->next = head;
      else lines = head;
      linesTail = head;
    } else {
      // Freeing an item leaves its neighbours apart, so a Bezier inside a path becomes a gap here
      // unless it was turned into arcs beforehand, as offsetBothSides does.
      freeItem(&head);
    }
    head = next;
  }
  while (lines) {
    Item* first = lines;
    const Point2D start = startOf(first);
    Item* last = first;
    bool closed = false;
    while (true) {
      // The run ends as soon as it is back at its start, so two loops in one list become two runs.
      // A single item closes only with a radius, as a full circle does; a very short straight line
      // also has coinciding ends but is no loop.
      if (pointsCoincide(endOf(last), start) && (last != first || lineOf(last)->geometry.radius > 0.0f)) {
        closed = true;
        break;
      }
      Item* next = last->next;
      if (!next) break;
      if (pointsCoincide(startOf(next), endOf(last))) {
        last = next;
        continue;
      }
      if (isConnector(last) || isConnector(next)) {
        last = next;
        continue;
      }
      // Even a forbidden gap only ends this run. Cutting goes on, so every item ends up owned by
      // some run and the caller can release them all through the run list.
      if (!gapsAllowed) ok = false;
      break;
    }
    lines = last->next;
    last->next = nullptr;
    RunRecord* run = takeRunRecord();
    run->items = first;
    run->closed = closed ? 1 : 0;
    run->start = start;
    run->end = endOf(last);
    if (tail) tail->link = run;
    else *runs = run;
    tail = run;
  }
  return ok;
}

// Joins open runs whose ends meet the start of another open run.
void joinRuns(RunRecord** runs) {
  bool joined = true;
  while (joined) {
    joined = false;
    // Only an end meeting a start joins, so runs of opposite direction stay apart. A run from (0,
    // 0) to (1, 0) takes in one from (1, 0) to (1, 1) wherever that stands in the list and then
    // ends at (1, 1). The search starts over after each join, and as each join removes a record,
    // it comes to an end.
    for (RunRecord* a = *runs; a && !joined; a = a->link) {
      if (a->closed) continue;
      RunRecord* before = nullptr;
      for (RunRecord* b = *runs; b; before = b, b = b->link) {
        if (b == a || b->closed || !pointsCoincide(b->start, a->end)) continue;
        a->end = b->end;
        a->closed = pointsCoincide(a->start, a->end) ? 1 : 0;
        lastItemOf(a->items)->next = b->items;
        // The items now belong to a; without this, returnRunRecord would free them along with b.
        b->items = nullptr;
        if (before) before->link = b->link;
        else *runs = b->link;
        returnRunRecord(b);
        joined = true;
        break;
      }
    }
  }
}

// Offsets every run; drops those whose offset vanished.
void offsetRuns(float distance, uint8_t sharp, uint8_t& gapsAllowed, RunRecord** runs) {
  // The slot points at the link leading to the current run, so a vanished run is taken out the
  // same way at the front and further on.
  RunRecord** slot = runs;
  while (*slot) {
    RunRecord* run = *slot;
    // A closed run takes its orientation from the sign of its area before the offset, an open one
    // from the sign of the distance.
    run->orientation = run->closed ? (itemListSignedArea(run->items) > 0.0 ? 1 : 0) : (distance < 0.0f ? 1 : 0);
    const int closedItself = offsetRun(distance, &run->items, sharp, run->closed);
    if (!run->items) {
      *slot = run->link;
      returnRunRecord(run);
      continue;
    }
    itemListEndPoints(run->items, &run->start, &run->end);
    if (closedItself) {
      run->closed = 1;
      // The change reaches offsetOpenList through the reference and holds for the whole assembly,
      // not just for this run.
      gapsAllowed = 1;
      run->orientation = itemListSignedArea(run->items) > 0.0 ? 1 : 0;
    }
    itemListBox(run->items, &run->box);
    slot = &run->link;
  }
}

// Runs of the list: stretches of items each starting where the one before
// ends. Calls visit(first, last, closed) for each.
template <typename Visit>
void forEachRun(Item* list, Visit visit) {
  while (list) {
    Item* first = list;
    Item* last = first;
    while (last->next && pointsCoincide(startOf(last->next), endOf(last))) last = last->next;
    // The next run is noted before the visit; the closing test looks only at the run's outer ends.
    list = last->next;
    visit(first, last, pointsCoincide(endOf(last), startOf(first)));
  }
}

float runLength(const Item* first, const Item* last) {
  float length = 0.0f;
  for (const Item* at = first;; at = at->next) {
    // The walk stops at last and not at the end of the list, since further runs may follow in the
    // same chain.
    length += lineOf(at)->geometry.length;
    if (at == last) break;
  }
  return length;
}

// Keeps only the run first..last of the list.
void keepOnlyRun(Item** list, Item* first, Item* last) {
  Item* before = nullptr;
  for (Item* at = *list; at != first; at = at->next) before = at;
  // The chain is cut on both sides of the run before anything is freed. The list head still points
  // at the old first item, so freeing it releases just the part in front.
  Item* after = last->next;
  last->next = nullptr;
  if (before) {
    before->next = nullptr;
    freeItemList(list);
  }
  freeItemList(&after);
  *list = first;
}

void reduceByMode(int mode, Item** result) {
  Item* bestFirst = nullptr;
  Item* bestLast = nullptr;
  float bestLength = 0.0f;
  int openRuns = 0;
  forEachRun(*result, [&](Item* first, Item* last, bool closed) {
    if (!closed) {
      ++openRuns;
      return;
    }
    const float length = runLength(first, last);
    // The strict comparison keeps the first of equally long loops. With closed runs of 4 and 10
    // and an open one of 20, the loop of 10 stays and the rest is freed; if no run is closed, the
    // whole result goes.
    if (length > bestLength) {
      bestLength = length;
      bestFirst = first;
      bestLast = last;
    }
  });
  if (mode == kRejectOpenRuns) {
    // This mode is all or nothing: one open run discards the result, otherwise all loops stay.
    if (openRuns > 0) freeItemList(result);
    return;
  }
  if (!bestFirst) {
    freeItemList(result);
    return;
  }
  keepOnlyRun(result, bestFirst, bestLast);
}

Item* offsetCopy(float distance, uint8_t sharp, uint8_t gapsAllowed, const Item* source) {
  Item* copy = copyItemList(source);
  (void)offsetOpenList(distance, sharp, gapsAllowed, &copy);
  return copy;
}

// Steps 2 and 3 shared by the safe and recursive forms.
Item* offsetOrHalves(float distance, uint8_t sharp, uint8_t gapsAllowed, const Item* source, float length) {
  Item* result = offsetCopy(distance, sharp, gapsAllowed, source);
  // A positive distance with gaps allowed must make the list longer to count as a success. If a
  // source of length 4 gives 3.9 at distance 0.1, that result is dropped and two steps of 0.05 are
  // taken instead. The outcome of the half steps is not measured again.
  if (result && (distance < 0.0f || !gapsAllowed || itemListLength(result) > length)) return result;
  freeItemList(&result);
  Item* half = offsetCopy(distance / 2.0f, sharp, gapsAllowed, source);
  if (half) (void)offsetOpenList(distance / 2.0f, sharp, gapsAllowed, &half);
  return half;
}

// The box check of an inward offset: the result lies inside the source box
// shrunk by g on every side.
bool insideShrunkBox(const Item* result, const BoundingBox& source, float g) {
  BoundingBox box;
  itemListBox(result, &box);
  return box.xmax <= source.xmax - g && box.xmin >= source.xmin + g && box.ymax <= source.ymax - g &&
         box.ymin >= source.ymin + g;
}

// The region offset of the source, turned to the source's sense.
Item* regionOffset(float distance, uint8_t sharp, const Item* source, double area) {
  Item* result = nullptr;
  offsetByRegions(distance, 0, sharp == kOffsetSharpCorners ? 1 : 0, 1, source, &result);
  // The area's sign shows the direction of travel, so the result is reversed when its sign differs
  // from the source's.
  if (result && (itemListSignedArea(result) < 0.0) != (area < 0.0)) reverseItemList(&result);
  return result;
}

// The halved flag is shared by every level of the retries: once a level
// keeps a first half step, the result counts as halved all the way up.
void keepLargestLoop(float distance, uint8_t sharp, int16_t depth, float minimumLength, int mode, const Item* source,
                     Item** result, uint8_t* halved) {
  *result = offsetCopy(distance, sharp, 1, source);
  // A result no longer than the minimum counts as a failure. The distance is then covered in two
  // halves, each of which may split further: 0.8 becomes 0.4 from the source and 0.4 from the
  // first result. If the second half fails, the first is kept and flagged, as it has moved only
  // part of the way.
  if (!*result || itemListLength(*result) <= minimumLength) {
    freeItemList(result);
    const int16_t doubled = static_cast<int16_t>(depth * 2);
    if (doubled <= kMaxHalvingDepth) {
      Item* first = nullptr;
      keepLargestLoop(distance / 2.0f, sharp, doubled, minimumLength, mode, source, &first, halved);
      if (first) {
        keepLargestLoop(distance / 2.0f, sharp, doubled, minimumLength, mode, first, result, halved);
        if (!*result) {
          *result = first;
          *halved = 1;
        } else {
          freeItemList(&first);
        }
      }
    }
  }
  // Reduction to a single loop is skipped for a halved result. In the retries each level reduces
  // its own result, so the second half starts from an already reduced list.
  if (!*result || *halved || mode <= kKeepEverything) return;
  reduceByMode(mode, result);
}

}  // namespace

ItemListPtr offsetItemList(EngineContext* workspace, const Item* list, float d, bool keepCollapsed, float minimum) {
  ItemListPtr scratch = copyItemListPtr(list);
  approximateBeziersTol(workspace, kFixedToleranceMode, kBezierTolerance, scratch.head());
  ItemListPtr out;
  // Each element is offset by itself, so neighbours that met at a corner may end up apart or
  // crossing. Elements for which offsetElement gives nothing are left out.
  for (const Item* at = scratch.get(); at; at = at->next) {
    const LineItem* line = lineOf(at);
    if (!line) continue;
    if (LineItem* copy = offsetElement(*line, d, keepCollapsed, minimum, nullptr, nullptr))
      appendItem(out.head(), copy);
  }
  return out;
}

RunRecord* takeRunRecord() {
  RunRecord* record = freeRuns;
  if (record) {
    // The link must be read before the reset clears the record.
    freeRuns = record->link;
    resetRecord(record);
  } else {
    record = new RunRecord{};
  }
  return record;
}

void returnRunRecord(RunRecord* record) {
  if (!record) return;
  // The record owns its items, so they go before the reset loses the pointer; the link is set
  // after the reset, which would wipe it.
  freeItemList(&record->items);
  resetRecord(record);
  record->link = freeRuns;
  freeRuns = record;
}

void freeRunRecords() {
  // Only idle records are deleted; those still in a run list remain with their user.
  while (freeRuns) {
    RunRecord* next = freeRuns->link;
    delete freeRuns;
    freeRuns = next;
  }
}

int idleRunRecordCount() {
  int count = 0;
  for (const RunRecord* at = freeRuns; at; at = at->link) ++count;
  return count;
}

// Consumes the list and rebuilds it: cut into runs, join them, offset each one, then assemble the
// results. The joining comes before the offset so that pieces stored out of order are offset as
// one path with their corners.
int offsetOpenList(float distance, uint8_t sharp, uint8_t gapsAllowed, Item** list) {
  PlotFollowingOff following;
  RunRecord* runs = nullptr;
  if (!cutIntoRuns(list, gapsAllowed, &runs)) {
    returnRunList(&runs);
    return kOffsetGap;
  }
  joinRuns(&runs);
  uint8_t gaps = gapsAllowed;
  offsetRuns(distance, sharp, gaps, &runs);
  // Reached for an empty input and when every run vanished: the code says done while the list is
  // empty, so callers have to look at the list as well.
  if (!runs) return kOffsetDone;
  int code = assembleOffsetRuns(runs, distance, gaps, list);
  if (code == kOffsetDone && !gaps && !*list) code = kOffsetEmpty;
  if (code != kOffsetDone) freeItemList(list);
  return code;
}

int offsetPath(float distance, uint8_t sharp, Item** list) {
  if (!*list) return offsetOpenList(distance, sharp, 0, list);
  Point2D start;
  Point2D end;
  itemListEndPoints(*list, &start, &end);
  // An open path returns the code of offsetOpenList; a closed one gives 0 if something is left and
  // 1 if not.
  if (!pointsCoincide(start, end)) return offsetOpenList(distance, sharp, 0, list);
  clearStatus(engineStatus());
  offsetClosedList(distance, sharp, list);
  return *list ? 0 : 1;
}

void offsetClosedList(float distance, uint8_t sharp, Item** list) {
  if (!*list) return;
  const float length = itemListLength(*list);
  const double area = itemListSignedArea(*list);
  // The product is negative when the offset shrinks the loop: area 4 with distance -0.1, or area
  // -4 with distance 0.1.
  const bool inward = area * distance < 0.0;
  BoundingBox box;
  if (inward) itemListBox(*list, &box);
  Item* result = nullptr;
  uint8_t halved = 0;
  offsetKeepLargestLoop(distance, sharp, 1, 0.2f * length, kKeepLongestLoop, *list, &result, &halved);
  // A halved result has not covered the full distance, so it is dropped in favour of the region
  // offset.
  if (halved) freeItemList(&result);
  if (!result) result = regionOffset(distance, sharp, *list, area);
  // The box must shrink by nearly the whole distance: 0.1 asks for 0.09 - 0.005 = 0.085 on every
  // side. For very small distances g turns negative and the test lets the box grow slightly.
  const float g = 0.9f * std::fabs(distance) - kTol;
  if (inward && result && !insideShrunkBox(result, box, g)) {
    freeItemList(&result);
    result = regionOffset(distance, sharp, *list, area);
    // If the region offset fails the box test too, the list ends up empty rather than holding a
    // wrong shape.
    if (result && !insideShrunkBox(result, box, g)) freeItemList(&result);
  }
  // The source is freed last, since each attempt above reads it.
  freeItemList(list);
  *list = result;
}

void offsetKeepLargestLoop(float distance, uint8_t sharp, int16_t depth, float minimumLength, int mode,
                           const Item* source, Item** result, uint8_t* halved) {
  *halved = 0;
  keepLargestLoop(distance, sharp, depth, minimumLength, mode, source, result, halved);
}

ItemListPtr offsetListSafe(float distance, uint8_t sharp, uint8_t gapsAllowed, const Item* source) {
  if (!source) return nullptr;
  if (std::fabs(distance) <= kNoDistance) return copyItemListPtr(source);
  return ItemListPtr(offsetOrHalves(distance, sharp, gapsAllowed, source, itemListLength(source)));
}

ItemListPtr offsetListTwoHalves(float distance, uint8_t sharp, uint8_t gapsAllowed, const Item* source) {
  if (!source) return nullptr;
  if (std::fabs(distance) <= kNoDistance) return copyItemListPtr(source);
  // The full distance is not tried at all, and the second step starts from the first one's result,
  // with corners already rebuilt. If either step fails the result is null.
  ItemListPtr half{offsetCopy(distance / 2.0f, sharp, gapsAllowed, source)};
  if (half) (void)offsetOpenList(distance / 2.0f, sharp, gapsAllowed, half.head());
  return half;
}

ItemListPtr offsetListRecursive(float distance, uint8_t sharp, const Item* source, int depth) {
  if (!source) return nullptr;
  if (std::fabs(distance) <= kNoDistance) return copyItemListPtr(source);
  ItemListPtr result{offsetOrHalves(distance, sharp, 1, source, itemListLength(source))};
  if (result) return result;
  // From 0.1 the halving runs through 0.05 and 0.025 to 0.0125, which is still tried but not
  // divided further.
  if (depth >= kMaxRecursion || std::fabs(distance) <= kMinRecursiveDistance) return nullptr;
  // The first half is offset from the source and the second from its result. If either fails the
  // answer is null, so a partial offset is never handed back.
  const ItemListPtr middle = offsetListRecursive(distance / 2.0f, sharp, source, depth + 1);
  if (!middle) return nullptr;
  return offsetListRecursive(distance / 2.0f, sharp, middle.get(), depth + 1);
}

ItemListPtr offsetListAdaptive(float distance, uint8_t sharp, const Item* source) {
  return offsetListRecursive(distance, sharp, source, 0);
}

void offsetBothSides(float distance, Item** list) {
  if (!*list) return;
  approximateBeziersTol(nullptr, kFixedToleranceMode, kBezierTolerance, list);
  if (!*list) return;
  Point2D start;
  Point2D end;
  itemListEndPoints(*list, &start, &end);
  if (pointsCoincide(start, end)) {
    // A closed path is opened at its end by 0.5 so that the band gets two ends. A last item of
    // length 0.2 is removed whole and the remaining 0.3 comes off the item before it.
    float c = kBandOpening;
    Item* last = lastItemOf(*list);
    const float lastLength = lineOf(last)->geometry.length;
    if (lastLength <= kBandOpening && last != *list) {
      Item* before = *list;
      while (before->next != last) before = before->next;
      before->next = nullptr;
      freeItem(&last);
      c = kBandOpening - lastLength;
      last = before;
    }
    const SegmentGeom& g = lineOf(last)->geometry;
    float at = g.length - c;
    // When the item is too short for the cut, it is halved instead: a length of 0.25 with 0.3 to
    // remove would give -0.05, so the cut goes to 0.125.
    if (at < kTol) at = g.length / 2.0f;
    Point2D cut;
    pointAtDistanceOnSegment(g, at, cut);
    moveItemEnd(kMoveEnd, cut, *last);
  }
  // The same distance applied to a reversed copy falls on the other side of the path.
  Item* other = copyItemList(*list);
  reverseItemList(&other);
  const int first = offsetOpenList(distance, kOffsetSharpCorners, 0, list);
  const int second = offsetOpenList(distance, kOffsetSharpCorners, 0, &other);
  if (first != kOffsetDone || second != kOffsetDone || !*list || !other) {
    freeItemList(list);
    freeItemList(&other);
    return;
  }
  Point2D firstStart, firstEnd, secondStart, secondEnd;
  itemListEndPoints(*list, &firstStart, &firstEnd);
  itemListEndPoints(other, &secondStart, &secondEnd);
  // The second side runs backward, so its start lies by the first side's end. One line joins them
  // there, another leads from the second side's end back to the first start, and the list becomes
  // one closed outline that also owns the items of the second side.
  appendItem(list, makeLine(firstEnd, secondStart));
  appendItem(&other, makeLine(secondEnd, firstStart));
  appendItemChain(other, list);
}

}  // namespace engine
