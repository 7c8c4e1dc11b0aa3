// The picked answers of PROmpt: loops, selections and window ends.
#include "frontend/prompt_picks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/context/view.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/path_tracer.h"
#include "engine/scan/item_picking.h"
#include "engine/scan/loop_table.h"
#include "engine/scan/section_queries.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/item_reference_text.h"
#include "engine/session/engine_globals.h"
#include "engine/walks/item_walk.h"
#include "frontend/drag_command.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kLoopPickMode = 6;

// A failure shows in g.statusCode alone, so callers test that afterwards; a negative length gives
// an empty text.
std::string referenceOf(EngineGlobals& g, const std::string& path, int16_t number) {
  char text[512];
  int16_t length = 0;
  appendItemRefText(text, length, path, number, true, g.statusCode);
  return std::string(text, static_cast<size_t>(std::max<int16_t>(length, 0)));
}

void appendReference(std::string& answer, const std::string& reference) {
  if (!answer.empty()) answer += ' ';
  answer += reference;
}

// Turns the screen cursor tolerance into the section's units: a tolerance of 6 at scale 2 gives a
// radius of 3. A scale of zero or less would spoil the division, so the tolerance is then used as
// it is.
float pickRadius(const EngineGlobals& g, const EngineView& view) {
  const float scale = transformScale(view.transform);
  const float tolerance = g.interpreter.screenCursorTolerance;
  return scale > 0.0f ? tolerance / scale : tolerance;
}

// One digitised point and the item nearest to it; false when the user
// ended the picking (a cancel leaves "ZZEXIT", Tab nothing).
bool pickOne(EngineGlobals& g, const PickTarget& target, int mode, PickResult& result) {
  Point2D point;
  // Leaves before `result` is touched, so callers reset it beforehand and can free it on either
  // outcome.
  if (!waitForPickAtPrompt(g, target, 1, point)) return false;
  resetPickResult(&result);
  const PickModeChoice choice = pickModeFromOptions(g);
  pickItemsAtPoint(target.view->sectionCursor, point, 0, 0, mode, pickRadius(g, *target.view), choice.pointSelection,
                   &result);
  // Stored on a miss too: selectionPick takes it as the first corner of a window, and
  // roundedParameter projects it onto the item hit.
  result.point = point;
  return true;
}

bool hit(const PickResult& r) { return static_cast<bool>(r.best); }

// The point of the segment at the parameter (0 start, 1 end) and the
// direction it runs there.
void pointOnSegment(const SegmentGeom& s, float t, Point2D& point, float& direction) {
  // A negative radius marks a straight segment, which has no centre or sweep to use.
  if (s.radius < 0.0f) {
    point = s.start + (s.end - s.start) * t;
    float length = 0.0f;
    polarBetween(s.start, s.end, length, direction);
    return;
  }
  const Point2D r0 = s.start - s.centre;
  const float a = std::atan2(r0.y, r0.x) + s.sweep * t;
  point = s.centre + Point2D{std::cos(a), std::sin(a)} * s.radius;
  // The heading is a quarter turn from the radius, to the side the sweep runs. An arc starting at
  // angle 0 with sweep pi has, at t = 0.5, its point at angle pi/2 and heading pi.
  direction = a + (s.sweep >= 0.0f ? 1.0f : -1.0f) * std::numbers::pi_v<float> / 2.0f;
}

// Where along its item (0 start, 1 end) a pick's point lies, to 0.01.
float roundedParameter(const PickResult& pick) {
  const SegmentGeom& s = pick.bestSegment;
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(pick.point, s, foot, along, offset);
  // A foot beyond either end is held to that end, and a segment without length answers 0 instead
  // of dividing by zero. For example, 3.37 along a length of 10 is 0.337, rounded to 0.34.
  const float t = s.length > 0.0f ? std::clamp(along / s.length, 0.0f, 1.0f) : 0.0f;
  return std::round(t * 100.0f) / 100.0f;
}

// The box of two corners.
BoundingBox boxOf(Point2D a, Point2D b) {
  return BoundingBox{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

bool inBox(const BoundingBox& box, Point2D p, float widen) {
  return p.x >= box.xmin - widen && p.x <= box.xmax + widen && p.y >= box.ymin - widen && p.y <= box.ymax + widen;
}

// Every item of the view's section whose box meets the window, with its
// section path; `visit` answers false to stop.
template <typename Visit>
void walkWindow(const EngineView& view, const BoundingBox& box, Visit visit) {
  // The walk takes its window as a straight line item along the box's diagonal, from the lower
  // left to the upper right corner.
  ItemPtrOf<LineItem> window(newItemOf<LineItem>());
  window->geometry.start = {box.xmin, box.ymin};
  window->geometry.end = {box.xmax, box.ymax};
  window->geometry.radius = -1.0f;
  ItemWalk* walk = nullptr;
  startItemWalk(view.sectionCursor, window.get(), kPointTolerance, &view.filter, false, identityTransform(), true, &walk);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    std::string path;
    walkPathText(walk, &path);
    const bool more = visit(item, path);
    // The item is freed after each visit, so `visit` must take what it needs, such as the number,
    // and keep no pointer.
    freeItem(&item);
    if (!more) break;
  }
  if (walk) endItemWalk(&walk);
}

// The walk also brings lines that merely cross the window; these count as inside when both end
// points are. Other kinds are accepted as the walk found them.
bool itemInside(const Item* item, const BoundingBox& box) {
  if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) {
    Point2D a, b;
    itemStartPoint(item, &a);
    lineEndPoint(item, &b);
    return inBox(box, a, kPointTolerance) && inBox(box, b, kPointTolerance);
  }
  return true;
}

}  // namespace

bool loopPick(EngineGlobals& g, const PickTarget& target, std::string& answer) {
  // Cleared before the first pick, so a cancelled prompt also drops the marks and loops of an
  // earlier one.
  clearMarkedLines();
  clearEngineLoopTable();
  PickResult first, second;
  resetPickResult(&first);
  resetPickResult(&second);
  // Each exit from here on goes through this, so both pick results are freed whatever the outcome.
  auto done = [&](bool ok) {
    freePickResult(&first);
    freePickResult(&second);
    return ok;
  };
  if (!pickOne(g, target, kLoopPickMode, first)) return done(false);
  // Hitting nothing is not an error: the answer stays empty and the caller falls back on the
  // variables' defaults.
  if (!hit(first)) return done(true);
  if (!pickOne(g, target, kLoopPickMode, second)) return done(false);
  if (!hit(second)) return done(true);
  // A loop needs two different items of the same section path; equal numbers under one path mean
  // the same item was picked twice.
  if (first.bestPath != second.bestPath || first.best->number == second.best->number) {
    g.statusCode.set(status::UIRERR);
    return done(false);
  }
  // Each pick point onto its item, at the parameter rounded to 0.01.
  Point2D from, to;
  float direction = 0.0f, unused = 0.0f;
  pointOnSegment(first.bestSegment, roundedParameter(first), from, direction);
  pointOnSegment(second.bestSegment, roundedParameter(second), to, unused);
  Item* path = nullptr;
  bool backwards = false;
  // The path is tried along the first item's direction, then the opposite way. Each try gets fresh
  // copies of the points, so the second starts from the same place as the first.
  for (const float angle : {direction, direction + std::numbers::pi_v<float>}) {
    Point2D start = from;
    Point2D end = to;
    path = followPath(target.view->sectionCursor, nullptr, start, angle, end, 0, 0, kPointTolerance);
    if (path) break;
    backwards = true;
  }
  if (!path) {
    // A status already set while following the path is kept; the general one fills in when there
    // is none.
    if (g.statusCode.isBlank()) g.statusCode.set(status::UIRERR);
    return done(false);
  }
  Point2D pathStart, pathEnd;
  itemStartPoint(path, &pathStart);
  const Item* last = path;
  while (last->next) last = last->next;
  lineEndPoint(last, &pathEnd);
  if (target.layer) setEchoLineFromDesignPoints(*target.layer, pathStart, pathEnd);
  // The path is drawn marked.
  for (Item* piece = path; piece; piece = piece->next) {
    if (const LineItem* line = asLine(piece)) markLineEnds(*line);
  }
  (void)addLoopTableEntry(path);
  const std::string a = referenceOf(g, first.bestPath, first.best->number);
  const std::string b = referenceOf(g, second.bestPath, second.best->number);
  // The order tells which way the path ran: picks of items 3 and 7 are written 3 then 7 when it
  // followed item 3's own direction, and 7 then 3 when it ran against it.
  appendReference(answer, backwards ? b : a);
  appendReference(answer, backwards ? a : b);
  return done(g.statusCode.isBlank());
}

bool selectionPick(EngineGlobals& g, const PickTarget& target, std::string& answer) {
  const PickModeChoice choice = pickModeFromOptions(g);
  const bool fill = optionGivenBySpelling(g, "FILL");
  const bool stroke = optionGivenBySpelling(g, "STROKE");
  const bool group = optionGivenBySpelling(g, "GROUP");
  // The first word present wins, in the order FILL, STROKE, GROUP; FILL with GROUP gives mode 3.
  const int mode = fill ? 3 : stroke ? 4 : group ? 1 : 0;
  const bool chained = optionGivenBySpelling(g, "CHAIN") || optionGivenBySpelling(g, "CHAINTYPE");
  (void)choice;
  std::set<std::string> taken;
  int count = 0;
  // Adds a reference once and answers whether to go on. A repeated one is neither written nor
  // counted, yet answers true so that a chain or window continues past it.
  auto take = [&](const std::string& reference) {
    if (!taken.insert(reference).second) return true;
    appendReference(answer, reference);
    if (++count >= kPickedItemLimit) {
      // The item that reaches the limit is already in the answer; the status serves here to stop
      // the outer loop and is cleared after it.
      g.statusCode.set(status::UIRERR);
      return false;
    }
    return true;
  };
  while (g.statusCode.isBlank()) {
    PickResult pick;
    resetPickResult(&pick);
    if (!pickOne(g, target, mode, pick)) {
      freePickResult(&pick);
      break;
    }
    if (hit(pick)) {
      // With CHAIN a line or arc brings the chain it lies in.
      ItemListPtr chain;
      if (chained && isPathItem(pick.best.get())) {
        Point2D start;
        itemStartPoint(pick.best.get(), &start);
        chain = ItemListPtr(collectConnectedChain(start, pick.bestCursor));
      }
      // Pieces of a chain share the pick's section path and differ in number. Without a chain the
      // picked item goes in alone.
      if (chain) {
        for (const Item* piece = chain.get(); piece; piece = piece->next) {
          if (!take(referenceOf(g, pick.bestPath, piece->number))) break;
        }
      } else {
        (void)take(referenceOf(g, pick.bestPath, pick.best->number));
      }
      freePickResult(&pick);
      continue;
    }
    // A miss opens a window at its point.
    const Point2D corner = pick.point;
    freePickResult(&pick);
    Point2D other;
    // Ending the pick at the second corner ends the whole selection, and the items taken so far
    // stay in the answer.
    if (!waitForPickAtPrompt(g, target, 1, other)) break;
    const BoundingBox box = boxOf(corner, other);
    walkWindow(*target.view, box, [&](Item* item, const std::string& path) {
      if (!itemInside(item, box)) return true;
      return take(referenceOf(g, path, item->number));
    });
  }
  // Tab (which the digitiser answers as a cancel) ends the picking; so
  // does the limit. Neither is an error.
  if (g.statusCode == status::UIRERR || g.statusCode == status::ZZEXIT) g.statusCode.clear();
  // Statuses other than the two cleared above, such as one from building a reference, still fail
  // the call.
  return g.statusCode.isBlank();
}

// Sorts what the window meets: items wholly inside go to `answer`, lines with one end inside go to
// `ends`, and lines with neither end inside are skipped.
bool windowEndPick(EngineGlobals& g, const PickTarget& target, std::string& answer, std::string& ends) {
  Point2D a, b;
  if (!waitForPickAtPrompt(g, target, 1, a)) return false;
  if (!waitForPickAtPrompt(g, target, 1, b)) return false;
  const BoundingBox box = boxOf(a, b);
  int count = 0;
  walkWindow(*target.view, box, [&](Item* item, const std::string& path) {
    const std::string reference = referenceOf(g, path, item->number);
    if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) {
      Point2D start, end;
      itemStartPoint(item, &start);
      lineEndPoint(item, &end);
      const bool startIn = inBox(box, start, kPointTolerance);
      const bool endIn = inBox(box, end, kPointTolerance);
      // Exactly one end is inside. With a window from 0 to 10 both ways, a line from (5,5) to
      // (20,5) is written as "START " and its reference.
      if (startIn != endIn) {
        appendReference(ends, std::string(startIn ? "START " : "END ") + reference);
        if (const LineItem* line = asLine(item)) markLineEnds(*line);
        return true;
      }
      if (!startIn) return true;
    }
    appendReference(answer, reference);
    // Whole items alone count towards the limit. Unlike in selectionPick, the status stays set, so
    // reaching the limit fails the call.
    if (++count >= kPickedItemLimit) {
      g.statusCode.set(status::UIRERR);
      return false;
    }
    return true;
  });
  return g.statusCode.isBlank();
}

}  // namespace engine
