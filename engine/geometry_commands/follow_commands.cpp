/*
 * Builds new paths from existing geometry or coded points and hands them to the design. Both
 * handlers grow a local item list piece by piece; the end point and end direction of each piece's
 * last item set up the next piece. The list may then be offset before storeNewItem receives it,
 * item by item in one handler and whole in the other. Until then the handler owns the list and
 * frees it on failure. Errors travel through the global status code, and the gap tolerance and
 * command filter are engine-wide state that FollowScope puts back.
 */
#include "engine/geometry_commands/follow_commands.h"

#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/path_tracer.h"
#include "engine/filters/filter_options.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loops.h"
#include "engine/sections/numbering.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr float kSmallestGap = kPointTolerance;
constexpr float kSliverFactor = 0.2f;
constexpr int16_t kLastNumberForPaths = 29900;
constexpr int16_t kGroupPathClass = 1000;
constexpr platform::StatusCode kOffsetLoopFailed{"UKLOOP"};
constexpr platform::StatusCode kOffsetNotEndToEnd{"UKFEND"};
// The gaps a traced MFOLLOW run is tried with, smallest first.
constexpr float kTraceGaps[] = {0.0254f, 0.0508f, 0.127f, 0.254f, 0.508f};


// Restores the engine's gap tolerance and the command filter on every exit.
class FollowScope {
 public:
  // Must be constructed before anything changes the tolerance, since the value found here is the
  // one restored. Copying is deleted because a second destructor would restore and reset again.
  FollowScope() : gap_(engineDisplaySettings().tolerance) {}
  ~FollowScope() {
    engineDisplaySettings().tolerance = gap_;
    resetCommandFilterState();
  }
  FollowScope(const FollowScope&) = delete;
  FollowScope& operator=(const FollowScope&) = delete;

 private:
  float gap_;
};

float endDirection(const Item& item) { return pathTangentAngle(item, 1.0f); }

// The offset of the path by the distance (sharp corners with EXTend); false
// with the status set when it failed or left nothing.
bool offsetFollowedPath(float distance, bool extend, Item** path) {
  const int code = offsetPath(distance, extend ? kOffsetSharpCorners : kOffsetRoundCorners, path);
  // The empty list is tested before the code, so an offset that left nothing reports code 0, which
  // maps to "UIKNON". On either failure the caller's pointer is null and it has nothing to free.
  if (!*path) {
    setOffsetFailure(0);
    return false;
  }
  if (code != kOffsetDone) {
    freeItemList(path);
    setOffsetFailure(code);
    return false;
  }
  return true;
}

// The path's items added to the view's section after its current item
// number, the view's step lowered while they go in.
void storeFollowedItems(EngineView* view, Item** path) {
  const int count = countItems(*path);
  const int16_t savedStep = view->viewNumberStep;
  const int16_t step = chooseItemNumberStep(view->viewItemNumber, kLastNumberForPaths, count, savedStep);
  // Only a smaller positive step is taken: with a saved step of 10, a choice of 3 is used, while 0
  // or 12 leaves 10 in place.
  if (step > 0 && step < savedStep) view->viewNumberStep = step;
  // Each item is unlinked before it is stored, so the list holds only what is still waiting. If a
  // store sets the status, the loop stops and the rest is freed below.
  while (*path && engineGlobals().statusCode.isBlank()) {
    Item* item = *path;
    *path = item->next;
    item->next = nullptr;
    storeNewItem(nullptr, false, item, 0, false);
  }
  freeItemList(path);
  view->viewNumberStep = savedStep;
}

}  // namespace

void readGapOption() {
  EngineGlobals& g = engineGlobals();
  if (!optionPresent(g, kOptionGap)) return;
  EngineContext* workspace = currentWorkspace();
  float gap = 0.0f;
  getGapParam(g, workspace ? workspace->unitFactor : 1.0f, gap);
  // Zero, negative or tiny gaps are raised to kSmallestGap, so tracing never runs with a tolerance
  // below it.
  engineDisplaySettings().tolerance = std::max(gap, kSmallestGap);
}

void setOffsetFailure(int code) {
  EngineGlobals& g = engineGlobals();
  if (code == kOffsetRepeatedStart)
    g.statusCode.set(kOffsetLoopFailed);
  else if (code == kOffsetGap)
    g.statusCode.set(kOffsetNotEndToEnd);
  else
    g.statusCode.set(status::UIKNON);
}

// Options are read and checked in full before tracing starts, so the early returns have no list to
// free. Tracing then runs once per target, followed by merging, the sliver test, the offset and
// storing.
void followCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  FollowScope scope;
  readGapOption();
  if (!checkCurrentItemNumber()) return;
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  EngineView* view = call.view ? call.view : currentView();
  if (!workspace || !view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  if (!buildItemFilterWithLevel(g, workspace, 0)) return;
  const float unit = workspace->unitFactor;

  const bool about = optionGivenBySpelling(g, "ABOut");
  const bool loop = optionGivenBySpelling(g, "LOOp");
  const bool at = optionGivenBySpelling(g, "AT");
  // The view's current point is the default start. ABOut replaces it and takes precedence over
  // FROm, which is then not read.
  Point2D start = view->currentPoint;
  if (about) {
    if (!getPointParam(g, optionKeywordNumber("ABOut"), unit, start)) return;
  } else if (optionGivenBySpelling(g, "FROm")) {
    if (!getPointParam(g, optionKeywordNumber("FROm"), unit, start)) return;
  }
  std::vector<Point2D> targets;
  if (optionGivenBySpelling(g, "TO")) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("TO"));
    // Coordinates are taken in pairs, so five numbers give two points and the fifth is not read.
    for (int k = 0; k + 1 < slot.numberCount; k += 2) {
      Point2D p;
      if (!getLengthValue(g, slot.firstNumber + k, unit, p.x) ||
          !getLengthValue(g, slot.firstNumber + k + 1, unit, p.y))
        return;
      targets.push_back(p);
    }
  }
  bool closed = false;
  // LOOp and ABOut close the path by making the start the last target. A TO list that already ends
  // at the start counts as closed too: from 0,0 the targets 10,0 and 0,0 do. The flag matters only
  // for the sliver test.
  if (loop || about) {
    targets.push_back(start);
    closed = true;
  } else if (!targets.empty() && pointsCoincide(targets.back(), start)) {
    closed = true;
  }
  if (targets.empty() && !at && !about) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  float direction = 0.0f;
  // AT fixes the first direction; otherwise the path sets out towards the first target. Later
  // pieces use the end direction of the piece before.
  if (at) {
    if (!getAngleParam(g, optionKeywordNumber("AT"), 1.0f, direction)) return;
  } else if (!targets.empty()) {
    float length = 0.0f;
    polarBetween(start, targets.front(), length, direction);
  }
  float offset = 0.0f;
  if (optionGivenBySpelling(g, "OFFset") && !getLengthParam(g, optionKeywordNumber("OFFset"), unit, offset)) return;
  const bool extend = optionGivenBySpelling(g, "EXTend");
  const bool left = optionGivenBySpelling(g, "LEFt");
  const bool right = optionGivenBySpelling(g, "RIGht");
  if (left && right) {
    g.statusCode.set(status::UIKCON);
    return;
  }
  // RIGht gives 1 even with ABOut; LEFt, or ABOut without a side, gives 0; no side at all gives 2,
  // which LOOp refuses below.
  const int turn = right ? 1 : (left || about) ? 0 : 2;
  if ((left || right) && targets.size() <= 1 && !at && !about) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  if (loop && turn == 2) {
    g.statusCode.set(status::UIDMIS);
    return;
  }

  // Read only after readGapOption has run, so that a GAP option is included.
  const float gap = engineDisplaySettings().tolerance;
  const SectionCursor& cursor = view->targetCursor;
  const ItemFilter* filter = &commandItemFilter();
  Item* path = nullptr;
  Point2D from = start;
  // Only AT without any target gets here. The end is merely a copy of the start, and mode 2 is
  // passed in place of the 0 or 1 used with targets.
  if (targets.empty()) {
    Point2D end = start;
    path = followPath(cursor, filter, from, direction, end, turn, 2, gap);
  } else {
    for (size_t k = 0; k < targets.size(); ++k) {
      Point2D end = targets[k];
      Item* piece = followPath(cursor, filter, from, direction, end, turn, about ? 1 : 0, gap);
      // One untraceable piece discards the whole path, so a partial route is never stored. A
      // status already set by then is kept; otherwise "UINPTH" is reported below.
      if (!piece) {
        freeItemList(&path);
        break;
      }
      Item* last = nullptr;
      lastItem(piece, &last);
      appendItemChain(piece, &path);
      if (k + 1 < targets.size()) {
        // The next piece starts at the point actually reached, not at the requested target, so the
        // pieces stay joined.
        from = pathEnd(*last);
        direction = endDirection(*last);
      }
    }
  }
  if (!path) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UINPTH);
    return;
  }

  // KEEp skips the sliver test as well as the merging.
  if (!optionGivenBySpelling(g, "KEEp")) {
    mergeContinuingItems(path, kTol, 0);
    if (about && path->next) mergeAndCloseList(&path, kTol, 0);
    mergeContinuingItems(path, kTol, 1);
    // Rejects a closed path that encloses almost nothing, such as one running out and back along
    // the same line. With length 100 and gap 0.1 the limit is 0.2 x 100 x 0.1 = 2, so a 25 by 25
    // square with area 625 passes easily. The absolute value makes the test independent of the
    // path's sense of rotation.
    if (closed && std::fabs(itemListSignedArea(path)) < kSliverFactor * itemListLength(path) * gap) {
      freeItemList(&path);
      g.statusCode.set(status::UINPTH);
      return;
    }
  }
  if (offset != 0.0f) {
    if (!offsetFollowedPath(offset, extend, &path)) return;
    flattenArcsInList(path);
  }
  storeFollowedItems(view, &path);
}

// The first two values are the start point; then come groups of a code and its points. The loop
// leaves by break on failure, so the status check after it is the one place that frees a partly
// built path.
void multiFollowCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  FollowScope scope;
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  EngineView* view = call.view ? call.view : currentView();
  const ParameterSlot& values = parameterSlot(g, kLeadingArgument);
  if (!optionPresent(g, kLeadingArgument) || values.numberCount < 2) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  if (!workspace || !view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  if (optionGivenBySpelling(g, "DELete")) {
    // The overlap check of the listed sections against the new path is not
    // part of this edition: refused rather than stored without it.
    g.statusCode.set(status::UICSYS);
    return;
  }
  const float unit = workspace->unitFactor;
  float offset = 0.0f;
  if (optionGivenBySpelling(g, "OFFset") && !getLengthParam(g, optionKeywordNumber("OFFset"), unit, offset)) return;
  const bool extend = optionGivenBySpelling(g, "EXTend");
  if (!buildItemFilterWithLevel(g, workspace, 0)) return;
  LineFields attributes;
  applyLineAttributes(workspace, &attributes);
  if (!g.statusCode.isBlank()) return;

  const int first = values.firstNumber;
  const int count = values.numberCount;
  auto value = [&](int k, float& out) { return getLengthValue(g, first + k, unit, out); };
  Point2D at;
  if (!value(0, at.x) || !value(1, at.y)) return;
  float direction = 0.0f;
  bool haveDirection = false;
  Item* path = nullptr;
  // Applies the command's line type and pointage to drawn lines and arcs. Traced pieces get them
  // only when TYPe is given, near the end.
  auto typed = [&](LineItem* line) {
    line->typeCode = attributes.lineType;
    line->pointage = attributes.pointage;
    return line;
  };
  // The n points after the code at k, k moved past them; false (with
  // "UIDMIS" when the values run out) when they cannot be read.
  auto takePoints = [&](int& k, int n, Point2D* out) {
    // With n = 1 and k = 2 the values 3 and 4 are needed: a count of 5 passes and k becomes 5, a
    // count of 4 fails. On failure k is not moved.
    if (k + 2 * n >= count) {
      g.statusCode.set(status::UIDMIS);
      return false;
    }
    for (int i = 0; i < n; ++i)
      if (!value(k + 1 + 2 * i, out[i].x) || !value(k + 2 + 2 * i, out[i].y)) return false;
    k += 1 + 2 * n;
    return true;
  };
  for (int k = 2; k < count && g.statusCode.isBlank();) {
    // The code is read raw, because value() would scale it by the unit factor. Adding 0.5 before
    // the floor rounds to the nearest integer, so 2.9999 counts as 3.
    const int code = static_cast<int>(std::floor(numberAt(g, first + k) + 0.5f));
    Item* piece = nullptr;
    if (code <= 2) {
      Point2D target;
      if (!takePoints(k, 1, &target)) break;
      float angle = direction;
      // Only a first piece aims straight at its target; later ones continue in the direction in
      // which the previous piece ended, whether traced or drawn.
      if (!haveDirection) {
        float length = 0.0f;
        polarBetween(at, target, length, angle);
      }
      const int turn = code == 1 ? 0 : 1;
      // Each try starts from new copies of the end points, so a failed one cannot shift the next.
      // The engine tolerance is set to the same gap and keeps the last value tried until
      // FollowScope restores it.
      for (const float gap : kTraceGaps) {
        const SectionCursor cursor = view->targetCursor;
        Point2D from = at;
        Point2D end = target;
        engineDisplaySettings().tolerance = gap;
        piece = followPath(cursor, &commandItemFilter(), from, angle, end, turn, 0, gap);
        if (piece) break;
      }
      if (!piece) {
        if (g.statusCode.isBlank()) g.statusCode.set(status::UINPTH);
        break;
      }
    } else if (code == 3) {
      Point2D target;
      if (!takePoints(k, 1, &target)) break;
      piece = typed(makeLine(at, target));
    } else if (code == 4) {
      Point2D points[2];
      if (!takePoints(k, 2, points)) break;
      const Point2D middle = points[0], target = points[1];
      // The arc starts as a straight line item, whose geometry is then replaced by the arc through
      // the middle point.
      LineItem* arc = typed(makeLine(at, target));
      arcThroughThreePoints(at, middle, target, arc->geometry);
      piece = arc;
    } else {
      // Arcs along a referenced item are not part of this edition.
      g.statusCode.set(status::UICSYS);
      break;
    }
    Item* last = nullptr;
    lastItem(piece, &last);
    direction = endDirection(*last);
    haveDirection = true;
    at = pathEnd(*last);
    appendItemChain(piece, &path);
  }
  if (!g.statusCode.isBlank()) {
    freeItemList(&path);
    return;
  }
  // Reached with a null path when only the start point was given, since the loop then never runs.
  if (!path) {
    g.statusCode.set(status::UINPTH);
    return;
  }
  if (offset != 0.0f) {
    const int code = offsetPath(offset, extend ? kOffsetSharpCorners : kOffsetRoundCorners, &path);
    // Unlike offsetFollowedPath, this tests the code first and reports an empty result as
    // "WILNON".
    if (code != kOffsetDone) {
      freeItemList(&path);
      setOffsetFailure(code);
      return;
    }
    if (!path) {
      g.statusCode.set(status::WILNON);
      return;
    }
  }
  // Covers the whole path, traced pieces included, which otherwise keep the type and pointage they
  // came with.
  if (optionGivenBySpelling(g, "TYPe")) setListTypeAndPointage(path, attributes.pointage, attributes.lineType);
  if (optionGivenBySpelling(g, "BRIdge")) {
    // bridges as built
  } else if (optionGivenBySpelling(g, "BNUMDEF")) {
    refreshListBridges(workspace, path);
  } else {
    refreshListGeometry(path);
  }
  // The complete list goes over in one call and is not freed here. GROUP selects class 1000 for
  // it, otherwise 0 is passed.
  storeNewItem("F", false, path, optionGivenBySpelling(g, "GROUP") ? kGroupPathClass : 0, true);
}

}  // namespace engine
