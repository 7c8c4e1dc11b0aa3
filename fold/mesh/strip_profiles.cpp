/*
 * Redraws the two ends of each bend strip as five-segment chains and keeps the display outline in
 * step with them. For each run the fold whose profile shapes the far end is chosen first, then
 * both ends are rebuilt one after the other. Each rebuilt end is offered to the outline before the
 * old list is freed. The outline is shared by all these calls, so a later fit searches it as the
 * earlier ones left it.
 */
#include "fold/mesh/strip_profiles.h"

#include <cmath>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "fold/mesh/edge_fold_runs.h"
#include "fold/outlines/cut_paths.h"

namespace fold {

namespace {

constexpr float kMergeTolerance = engine::kPointTolerance;
constexpr float kCoincide = engine::kPointTolerance;
constexpr float kCurved = 1e-5f;

bool coincide(engine::Point2D a, engine::Point2D b) {
  return std::fabs(a.x - b.x) <= kCoincide && std::fabs(a.y - b.y) <= kCoincide;
}

bool isPartial(int16_t t) {
  return t == 4 || t == 9;
}

// An empty run yields 0, which is neither partial nor 206, so it can still reach the curvature
// comparison.
int16_t firstType(const engine::Item* list) {
  return list ? list->typeCode : 0;
}

// The profile's stretch put into the outline in place of the stretch
// between the outline's points nearest its two ends.
void replaceOutlineStretch(const engine::Item* profile, engine::Item** outline) {
  const engine::Point2D start = engine::itemStartPointValue(profile);
  engine::Point2D end;
  const engine::Item* last = profile;
  while (last->next) last = last->next;
  end = engine::lineEndPointValue(last);
  engine::Point2D onStart, onEnd;
  float alongStart = 0.0f, alongEnd = 0.0f;
  if (!engine::nearestItemInList(*outline, start, &onStart, &alongStart) ||
      !engine::nearestItemInList(*outline, end, &onEnd, &alongEnd))
    return;
  // Both ends must lie on the outline, or it stays as it is. Leaving here, before anything is
  // copied, means there is nothing to free.
  if (!coincide(onStart, start) || !coincide(onEnd, end)) return;
  engine::Item* copy = engine::copyItemList(profile);
  // Of the two stretches between those points the one as long as the
  // profile is replaced (the other may be the shorter where a point is the
  // outline's start); the copy runs the stretch's way.
  engine::Item *first = nullptr, *second = nullptr;
  splitOutlineCopyAt(*outline, onStart, onEnd, &first, &second);
  const float length = engine::itemListLength(copy);
  // With a profile 12 long and stretches of 12 and 88, the 12 is replaced; a tie goes to the
  // first.
  const bool firstIsStretch =
      std::fabs(engine::itemListLength(first) - length) <= std::fabs(engine::itemListLength(second) - length);
  engine::Item* rest = firstIsStretch ? second : first;
  engine::Item* stretch = firstIsStretch ? first : second;
  if (!firstIsStretch) engine::reverseItemList(&copy);
  engine::freeItemList(&stretch);
  engine::freeItemList(outline);
  engine::appendItemChain(rest, &copy);
  *outline = copy;
}

}  // namespace

void fitFoldProfile(const std::array<float, 6>& profile, int end, engine::Item** outline,
                    engine::Item** list) {
  // An empty list or a width that is zero, negative or NaN leaves the strip end untouched, which
  // also guards the division below.
  if (!list || !*list || !(profile[5] > 0.0f)) return;
  engine::mergeContinuingItemsFlag(*list, kMergeTolerance, 1);
  const float length = engine::itemListLength(*list);
  const engine::Point2D start = engine::itemStartPointValue(*list);
  const float e = length / profile[5];
  float stations[5];
  // With k = 0, 1, 2, 4, 7, 10 and length 20, e is 2: from the start the stations are 2, 4, 8, 14,
  // 20, from the end 6, 12, 16, 18, 20.
  for (int i = 0; i < 5; ++i)
    stations[i] = end == kProfileFromStart ? e * profile[size_t(i + 1)] : length - e * profile[size_t(4 - i)];
  engine::Item* made = nullptr;
  engine::Point2D from = start;
  for (float d : stations) {
    engine::Point2D to;
    engine::pointAtDistanceOnList(*list, d, &to);
    engine::Item* segment = engine::copyItem(*list);
    segment->next = nullptr;
    segment->typeCode = 1;
    segment->pen = kProfileLayer;
    if (segment->kind == engine::ItemKind::Line) {
      auto* line = static_cast<engine::LineItem*>(segment);
      engine::segmentFromPoints(from, to, &line->geometry);
    }
    engine::appendItem(&made, segment);
    from = to;
  }
  if (outline && *outline) replaceOutlineStretch(made, outline);
  // The old list has to last until here, since every station is measured on it and every segment
  // copied from its head.
  engine::freeItemList(list);
  *list = made;
}

void placeFoldProfiles(std::vector<EdgeFoldRun>& runs, engine::Item** outline) {
  const size_t count = runs.size();
  for (size_t i = 0; i < count; ++i) {
    // The last run pairs with the first; a single run pairs with itself.
    size_t a = (i + 1) % count;
    if (runs[i].joinFlag) {
      const int16_t ti = firstType(runs[i].foldRun), ta = firstType(runs[a].foldRun);
      if ((isPartial(ti) && isPartial(ta)) || ti == 206 || ta == 206) {
        // Types 4 and 4 use the run's own profile, 4 and 9 the next run's.
        if (ti == ta) a = i;
      } else if (!isPartial(ti) && !isPartial(ta) &&
                 (std::fabs(runs[i].curvature) > kCurved) == (std::fabs(runs[a].curvature) > kCurved)) {
        a = i;
      }
    }
    fitFoldProfile(runs[i].profile, kProfileFromStart, outline, &runs[i].startProfile);
    fitFoldProfile(runs[a].profile, kProfileFromEnd, outline, &runs[i].endProfile);
  }
}

}  // namespace fold
