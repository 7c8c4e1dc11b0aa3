// The front end's snap entries: the snap of the design views under the
// engine lock (engine/snap), the alignment hints it leaves read back, and
// the item services the tools use on a snapped item.
#include "frontend/snap_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/hint_record.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/snap/snap_points.h"
#include "engine/walks/item_walk.h"
#include "fold/model/scene3d.h"
#include "frontend/entry_forms.h"
#include "frontend/evaluation_entries.h"

namespace engine {

using fold::Scene3D;

namespace {

// A power of two, so i / 64 is exact in a float and nearestOnBezier can turn bestT back into its
// sample index without drift.
constexpr int kBezierSamples = 64;

bool nearestOnSegment(Point2D q, const SegmentGeom& s, Point2D* nearest, float* along) {
  Point2D foot;
  float at = 0.0f, offset = 0.0f;
  projectPointOnSegment(q, s, foot, at, offset);
  // A foot exactly on an end, at 0 or at the full length, takes this branch too, so the stored end
  // coordinates are returned instead of computed ones.
  if (at <= 0.0f || at >= s.length) {
    // Off the piece: the nearer end.
    const bool start = hypotLength(q - s.start) <= hypotLength(q - s.end);
    *nearest = start ? s.start : s.end;
    *along = start ? 0.0f : s.length;
    return true;
  }
  pointAtDistanceOnSegment(s, at, *nearest);
  *along = at;
  return true;
}

// Measures 65 evenly spaced samples and answers with the closest of them, so the result is a
// sampled point, as coarse as the spacing, and not the true foot. The item must be a Bezier item:
// the start point is read further down without a test, which engineNearestPointOnItem has made
// before calling.
bool nearestOnBezier(Point2D q, const Item& item, Point2D* nearest, float* along) {
  CurveForm form;
  itemToCurve(item, form);
  float bestT = 0.0f, best = INFINITY;
  for (int i = 0; i <= kBezierSamples; ++i) {
    Point2D p;
    const float t = static_cast<float>(i) / kBezierSamples;
    evalCurvePoint(form, t, p);
    // The strict comparison keeps the earliest sample when two lie equally near.
    if (hypotLength(p - q) < best) best = hypotLength(p - q), bestT = t, *nearest = p;
  }
  // Length along the curve to the nearest sample, summed over chords.
  float length = 0.0f;
  Point2D previous = asBezier(&item)->start;
  // Adding 0.5 rounds to the sample index: bestT 0.25 gives 16.5, hence 16 chords. A bestT of 0
  // gives no chords and a length of 0.
  const int steps = static_cast<int>(bestT * kBezierSamples + 0.5f);
  for (int i = 1; i <= steps; ++i) {
    Point2D p;
    evalCurvePoint(form, static_cast<float>(i) / kBezierSamples, p);
    length += hypotLength(previous - p);
    previous = p;
  }
  *along = length;
  return true;
}

// Builds the text that splitReference takes apart again: number 150 at path P becomes "(P,1.5)". A
// text cut at the limit loses its closing bracket.
std::string referenceOf(const ItemWalk* walk, int16_t number) {
  std::string path;
  cursorPathText(walk->cursor, &path);
  char text[48];
  std::snprintf(text, sizeof text, ",%g)", number / 100.0);
  std::string reference = "(" + path + text;
  if (reference.size() > kSnapTextLimit) reference.resize(kSnapTextLimit);
  return reference;
}

// One item seen by a walk: a copy in design coordinates and its reference.
struct WalkedItem {
  // The visitor may move this copy out; otherwise it is freed when the visit is over.
  ItemPtr item;
  std::string reference;
  SectionCursor cursor;
};

// Calls visit for every item of the workspace's root section and below,
// each as a copy in design coordinates the visitor may keep.
template <typename Visit>
void walkWorkspaceItems(EngineContext* workspace, Visit&& visit) {
  if (!workspace || !workspace->root) return;
  SectionCursor start;
  setSectionCursor(workspace, workspace->root, &start);
  ItemWalk* walk = nullptr;
  startItemWalk(start, nullptr, kPointTolerance, nullptr, false, identityTransform(), true, &walk);
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    // The copy is cut from whatever list it was in, so its new owner holds a single item.
    item->next = nullptr;
    // The path and the cursor are taken now because the next step moves the walk on. Members are
    // initialised in order, and the item stays readable after the ItemPtr has taken it over.
    WalkedItem walked{ItemPtr(item), referenceOf(walk, item->number), walk->cursor};
    visit(walked);
  }
  if (walk) endItemWalk(&walk);
}

// The first mark that matches wins, and out stays untouched when none does.
bool findConstruction(const EngineView* view, const char* prefix, AlignmentLine* out) {
  if (!view) return false;
  for (const ConstructionMark& mark : view->constructionLines) {
    // Searching backwards from position 0 is a plain "starts with" test. Six characters are the
    // five of the prefix and one closing character: "CONX(3,4)" gives "3,4", and a text of exactly
    // six gives an empty inner text.
    if (mark.text.rfind(prefix, 0) != 0 || mark.text.size() < 6) continue;
    out->first = mark.first;
    out->second = mark.second;
    out->inner = mark.text.substr(5, mark.text.size() - 6);
    return true;
  }
  return false;
}

// "(path,number)" inside a reference text: the path and the number in
// hundredths; false when the text holds none.
bool splitReference(const std::string& text, std::string* path, int16_t* number) {
  // The first closing bracket and the last opening one before it enclose the innermost pair, so a
  // function around the reference is skipped: "XORD((2,1.5))" gives path "2" and number 150. The
  // last comma divides the two, so a path may hold commas itself.
  const size_t close = text.find(')');
  if (close == std::string::npos) return false;
  const size_t open = text.rfind('(', close);
  const size_t comma = text.rfind(',', close);
  if (open == std::string::npos || comma == std::string::npos || comma < open) return false;
  *path = text.substr(open + 1, comma - open - 1);
  const std::string digits = text.substr(comma + 1, close - comma - 1);
  char* stop = nullptr;
  const double value = std::strtod(digits.c_str(), &stop);
  // The upper bound of 300 keeps the hundredths at 30000, within int16_t. They are rounded,
  // because a product such as 1.15 * 100 can fall just below the whole number and truncation would
  // name another item.
  if (stop == digits.c_str() || value < 0.0 || value > 300.0) return false;
  *number = static_cast<int16_t>(std::lround(value * 100.0));
  return true;
}

}  // namespace

int16_t workspace3DMode(const EngineContext* workspace) {
  if (!workspace || !workspace->scene3d) return 0;
  return fold::sceneOf(workspace)->mode;
}

SnapResult engineSnapPoint(EngineContext* workspace, EngineView* view, const DeviceArea* drawState, Point2D point,
                           float tolerance, int mode, int options, int toolMode, int flag) {
  (void)drawState, (void)toolMode, (void)flag;
  EntryFrame frame(kContext, workspace, view);
  SectionCursor start;
  if (workspace && workspace->root) setSectionCursor(workspace, workspace->root, &start);
  // Set apart from the root cursor, so that a workspace without a root section still reaches the
  // search in the cursor.
  start.workspace = workspace;
  return snapPoint(view, start, point, tolerance, mode, options);
}

bool engineFindConx(const EngineView* view, AlignmentLine* out) { return findConstruction(view, "CONX(", out); }

bool engineFindCony(const EngineView* view, AlignmentLine* out) { return findConstruction(view, "CONY(", out); }

void engineClearConstructionLines(EngineView* view) {
  if (view) view->constructionLines.clear();
}

void engineAddSelectionFrame(EngineContext* workspace, EngineView* view, const SelectionOwner* owner) {
  EntryFrame frame(kContext, workspace, view);
  addSelectionFrame(workspace, view, owner);
}

bool engineEraseHints(EngineContext* workspace, EngineView* view, RedrawRegion* region) {
  EntryFrame frame(kContext, workspace, view);
  return eraseHints(view, region);
}

void engineEraseSelectionFrames(EngineContext* workspace, EngineView* view, RedrawRegion* region) {
  EntryFrame frame(kContextStack, workspace, view);
  eraseSelectionFrames(view, region);
}

void engineSetSnapFlags(EngineView* view, int flags, int a, int b) {
  (void)a, (void)b;
  if (view) view->snapFlags = flags;
}

void engineFreeItem(Item** item) { freeItem(item); }

// Both outputs are left as they were when the answer is false.
bool engineNearestPointOnItem(Point2D point, const Item* item, Point2D* nearest, float* along) {
  if (const LineItem* line = asLine(item)) return nearestOnSegment(point, line->geometry, nearest, along);
  if (asBezier(item)) return nearestOnBezier(point, *item, nearest, along);
  return false;
}

// Finds the turning points by stepping along the curve, so the parameters are multiples of 1/256,
// while the box comes from bezierBox and does not depend on them. For an item of another kind the
// list is empty and the box is not written.
std::vector<float> engineBezierExtremes(const Item* item, BoundingBox* box) {
  std::vector<float> parameters;
  const BezierItem* curve = asBezier(item);
  if (!curve) return parameters;
  if (box) bezierBox(*curve, box);
  CurveForm form;
  itemToCurve(*item, form);
  // Sign changes of the derivative's x or y between fine samples.
  Point2D previous = curve->start;
  float previousDx = 0.0f, previousDy = 0.0f;
  constexpr int kSteps = 256;
  for (int i = 1; i <= kSteps; ++i) {
    Point2D p;
    const float t = static_cast<float>(i) / kSteps;
    evalCurvePoint(form, t, p);
    const float dx = p.x - previous.x, dy = p.y - previous.y;
    // The first step has no earlier direction to compare with. A step that does not move at all is
    // passed over, and x and y turning in the same step give one entry.
    if (i > 1 && ((dx > 0) != (previousDx > 0) || (dy > 0) != (previousDy > 0)) && (dx != 0 || dy != 0)) {
      // The turn lies at the sample between the two steps: x growing up to sample 128 and
      // shrinking at i = 129 gives 128 / 256 = 0.5.
      parameters.push_back((static_cast<float>(i) - 1.0f) / kSteps);
    }
    previous = p, previousDx = dx, previousDy = dy;
  }
  return parameters;
}

std::vector<Point2D> engineGetTrackedPoints(const EngineView* view, bool autoExtend, float tolerance,
                                           const Item* item) {
  (void)autoExtend, (void)tolerance, (void)item;
  // Returned by value, so clearing the view's points later leaves the caller's list intact.
  return view ? view->trackedPoints : std::vector<Point2D>{};
}

void engineClearTrackedItems(EngineView* view) {
  if (view) view->trackedPoints.clear();
}

bool engineResolveReference(EngineContext* workspace, EngineView* view, const std::string& text, ItemPtr* item,
                            SectionCursor* cursor) {
  (void)view;
  std::string path;
  int16_t number = 0;
  // Checked ahead of the frame, so a text that is refused never takes the lock.
  if (!isPlainReferenceText(text) || !splitReference(text, &path, &number)) return false;
  EntryFrame frame(kLocked, workspace, view);
  bool found = false;
  // The walk has no early stop: after the first match the remaining visits return at once, and
  // later items with the same reference are ignored.
  walkWorkspaceItems(workspace, [&](WalkedItem& walked) {
    if (found || walked.item->number != number) return;
    std::string walkedPath;
    int16_t walkedNumber = 0;
    // Paths are compared as text, so the same section spelled differently does not match. Both
    // sides pass through splitReference and are therefore cut in the same way.
    if (!splitReference(walked.reference, &walkedPath, &walkedNumber) || walkedPath != path) return;
    *item = std::move(walked.item);
    *cursor = walked.cursor;
    found = true;
  });
  return found;
}

bool engineMarkReferencedItem(EngineContext* workspace, EngineView* view, const SectionCursor& cursor,
                              int16_t number, const DeviceArea* drawState) {
  (void)drawState, (void)number;
  return workspace && view && cursor.workspace == workspace;
}

void engineAddReferencedItem(EngineContext* workspace, EngineView* view, const Item* item, HintRecord* redraw) {
  (void)view;
  if (!item || !redraw) return;
  BoundingBox box;
  resetBox(&box);
  itemBoxOf(workspace, item, true, &box);
  // An item that leaves the box empty adds no area to redraw.
  if (!isBoxEmpty(box)) redraw->boxes.push_back(box);
}

bool engineRunReferenceText(EngineContext* workspace, EngineView* view, const std::string& text) {
  // The text is put inside "XORD(...)", so a loose bracket or a ";" would end that call early and
  // change what is evaluated. Only success matters here; the value is dropped.
  if (!isPlainReferenceText(text)) return false;
  float value = 0.0f;
  return engineEvaluateExpression(workspace, view, ("XORD(" + text + ")").c_str(), &value) == 1;
}

bool engineTooManyVariables(EngineContext* workspace) {
  if (!workspace) return false;
  EntryFrame frame(kLocked, workspace, nullptr);
  return workspaceNearlyFull(&workspace->variables.store, 0, 0);
}

bool isPlainReferenceText(const std::string& text) {
  if (text.empty() || text.size() > kSnapTextLimit) return false;
  int depth = 0;
  bool inQuote = false;
  char quote = 0;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\0') return false;
    // Inside quotes, brackets and ";" are ordinary characters and only the quote that opened the
    // text closes it. Line ends are refused even there, since they are tested first.
    if (inQuote) {
      if (c == quote) inQuote = false;
      continue;
    }
    if (c == '\'' || c == '"') {
      inQuote = true, quote = c;
    } else if (c == ';') {
      return false;
    } else if (c == '(') {
      // The depth may not drop below zero on the way, so ")(" is refused although its brackets are
      // equal in number.
      ++depth;
    } else if (c == ')' && --depth < 0) {
      return false;
    }
  }
  return !inQuote && depth == 0;
}

}  // namespace engine
