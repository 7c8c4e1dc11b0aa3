/*
 * Turns one step of an interactive window drag into two optional results: the text of the command
 * that would carry it out, and feedback items showing the outcome. The entry point collects
 * candidate windows, withholds the command when a checked path is unsuitable, and hands on to a
 * move or a resize. Both treat x and y separately: each possible relation to a neighbour's edge is
 * costed, and the cheapest leaves its snapped coordinate, its expression and its guide line in a
 * per-axis record. The command states relations as expressions on named corners rather than as
 * plain numbers, while the feedback is drawn from the snapped coordinates.
 */
#include "engine/item_commands/window_alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/layers/part_handles.h"
#include "engine/parser/text_literal.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

// Lengths up to this count as zero: such a gap gets no text and such a guide is not drawn.
constexpr float kShortest = kPointTolerance;

float cx(const BoundingBox& b) { return (b.xmin + b.xmax) / 2.0f; }
float cy(const BoundingBox& b) { return (b.ymin + b.ymax) / 2.0f; }
float hw(const BoundingBox& b) { return (b.xmax - b.xmin) / 2.0f; }
float hh(const BoundingBox& b) { return (b.ymax - b.ymin) / 2.0f; }

// The initialiser order is xmin, xmax, ymin, ymax, not corner by corner, so both x values take dx
// and both y values take dy.
BoundingBox shifted(const BoundingBox& b, float dx, float dy) {
  return BoundingBox{b.xmin + dx, b.xmax + dx, b.ymin + dy, b.ymax + dy};
}

// How far apart the boxes lie across the relation's axis: along y for the x
// relations (axis 0), along x for the y relations.
float separation(const BoundingBox& e, const BoundingBox& n, int axis) {
  // Centre distance less both half sizes, so overlapping boxes give a negative value. With y
  // centres 10 and 40 and half heights 5 and 10 the result is 30 - 15 = 15.
  return axis == 0 ? std::fabs(cy(e) - cy(n)) - (hh(e) + hh(n)) : std::fabs(cx(e) - cx(n)) - (hw(e) + hw(n));
}

// The best relation found so far along one axis.
struct AxisSnap {
  // Cost of the relation held, or at the start the limit a first relation must beat. An expression
  // that is still empty means no relation was accepted.
  float best = 0.0f;
  float snapped = 0.0f;  // the cursor's coordinate after snapping
  std::string expression;
  GuideLine guide;
};

// The radius is written after segmentFromPoints has filled the segment, so whatever that call
// stores there does not survive.
GuideLine guideBetween(Point2D a, Point2D b, bool spacing) {
  GuideLine g;
  g.spacing = spacing ? 1 : 0;
  segmentFromPoints(a, b, &g.segment);
  g.segment.radius = -1.0f;
  return g;
}

// Takes the relation when it costs less than the best so far.
bool tryRelation(AxisSnap& snap, float cursor, float offset, float sep, float tolerance, bool gap) {
  // The cost is the distance to snap plus a small penalty for remote neighbours, capped at a
  // quarter of the tolerance. With tolerance 4, offset 3 and separation 10 it is 3 + 0.5 = 3.5; at
  // separation 40 the cap gives 3 + 1 = 4.
  float cost = std::fabs(offset) + (sep <= 0.0f ? 0.0f : std::min(tolerance / 4.0f, 0.05f * sep));
  // The surcharge lets a plain edge alignment win over a spacing relation that is about equally
  // near.
  if (gap) cost += 0.03f * tolerance;
  // Strictly less, so on a tie the relation tried first stays; written negated, it also turns down
  // a cost that is not a number.
  if (!(cost < snap.best)) return false;
  snap.best = cost;
  // The offset is how far the edge has passed its target, so subtracting it from the cursor puts
  // the edge exactly on the target.
  snap.snapped = cursor - offset;
  return true;
}

std::string function(int axis) { return axis == 0 ? "XORD" : "YORD"; }

// Diagonal counterpart; resizing uses it to find the corner that stays put. The default branch
// serves UpperRight.
BoxCorner opposite(BoxCorner c) {
  switch (c) {
    case BoxCorner::LowerLeft: return BoxCorner::UpperRight;
    case BoxCorner::LowerRight: return BoxCorner::UpperLeft;
    case BoxCorner::UpperLeft: return BoxCorner::LowerRight;
    default: return BoxCorner::LowerLeft;
  }
}

// Path of the window's own section: the holder's cursor is copied and redirected to that section,
// leaving the window's cursor unchanged. Only meaningful for a window that has a section.
std::string sectionPath(const SelectionWindow& window) {
  SectionCursor cursor = window.holder;
  cursor.section = window.section;
  std::string path;
  cursorPathText(cursor, &path);
  return path;
}

// The inner-frame relation of a file-window item: the window's side on the
// frame's side less the item's margin.
void alignToInnerFrame(float cursor, const SelectionWindow& window, const SelectionWindow& frame,
                       const BoundingBox& n, float tolerance, bool twoSided, bool high, int axis, float unitScale,
                       AxisSnap& snap) {
  const auto& m = frame.margins;  // left, right, top, bottom
  // The margins run left, right, top, bottom while the box runs xmin, xmax, ymin, ymax, hence
  // index 3 for ymin and index 2 for ymax.
  const BoundingBox inner{frame.box.xmin + m[0], frame.box.xmax - m[1], frame.box.ymin + m[3],
                          frame.box.ymax - m[2]};
  // With the frame's xmin at 100 and a left margin of 5 the inner side is at 105; a window side at
  // 107 gives offset 2, and the cursor snaps back by 2.
  const float offset = axis == 0 ? (high ? n.xmax - inner.xmax : n.xmin - inner.xmin)
                                 : (high ? n.ymax - inner.ymax : n.ymin - inner.ymin);
  if (!tryRelation(snap, cursor, offset, separation(inner, n, axis), tolerance, false)) return;
  const float margin = axis == 0 ? (high ? m[1] : m[0]) : (high ? m[2] : m[3]);
  // The margin points into the frame: subtracted from the right or top side, added to the left or
  // bottom one. A negligible margin yields empty text, leaving the bare handle point.
  const std::string gap = signedGapText(high ? '-' : '+', margin, unitScale);
  char text[1200];
  if (twoSided)
    std::snprintf(text, sizeof text, "%s(HANDLEPT(%s,%d))%s-%s(END(%s,%d))", function(axis).c_str(),
                  windowReference(frame).c_str(), high ? 3 : 7, gap.c_str(), function(axis).c_str(),
                  (sectionPath(window) + ":BORDER").c_str(), high ? 2 : 4);
  else
    std::snprintf(text, sizeof text, "%s(HANDLEPT(%s,%d))%s", function(axis).c_str(),
                  windowReference(frame).c_str(), high ? 3 : 7, gap.c_str());
  snap.expression = text;
  if (axis == 0) {
    const float x = high ? inner.xmax : inner.xmin;
    snap.guide = guideBetween({x, inner.ymin}, {x, inner.ymax}, false);
  } else {
    const float y = high ? inner.ymax : inner.ymin;
    snap.guide = guideBetween({inner.xmin, y}, {inner.xmax, y}, false);
  }
}

// A line at the aligned coordinate across both boxes.
GuideLine edgeGuide(int axis, float at, const BoundingBox& e, const BoundingBox& n) {
  // Spans the lower of the two starts to the higher of the two ends, so the guide touches both
  // boxes even when they lie far apart.
  if (axis == 0) return guideBetween({at, std::min(e.ymin, n.ymin)}, {at, std::max(e.ymax, n.ymax)}, false);
  return guideBetween({std::min(e.xmin, n.xmin), at}, {std::max(e.xmax, n.xmax), at}, false);
}

// A spacing guide from E's edge to W's new edge, midway between the centres.
GuideLine gapGuide(int axis, float from, float to, const BoundingBox& e, const BoundingBox& n) {
  if (axis == 0) {
    const float y = (cy(e) + cy(n)) / 2.0f;
    return guideBetween({from, y}, {to, y}, true);
  }
  const float x = (cx(e) + cx(n)) / 2.0f;
  return guideBetween({x, from}, {x, to}, true);
}

// Appends four lines round the box; the index modulo 4 joins the last corner to the first.
void appendOutline(const BoundingBox& b, Item** list) {
  const Point2D p[4] = {{b.xmin, b.ymin}, {b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax}};
  for (int i = 0; i < 4; ++i) appendItem(list, makeLine(p[i], p[(i + 1) % 4]));
}

// The device's pixel size is converted to plot units and taken back through the device transform
// to give the area in model coordinates. Without a device a huge box stands in, so the area sets
// no practical limit.
BoundingBox visibleArea(const DeviceArea* device) {
  if (!device) return BoundingBox{-1e9f, 1e9f, -1e9f, 1e9f};
  const BoundingBox plot{0.0f, device->width * kPlotUnitsPerPixel, 0.0f, device->height * kPlotUnitsPerPixel};
  BoundingBox out;
  inverseTransformBox(deviceAreaTransform(*device), plot, &out);
  return out;
}

// Window sections are compared by section. For window items the same item pointer is not enough:
// the holding section and the number must agree too.
bool sameWindow(const SelectionWindow& a, const SelectionWindow& b) {
  if (a.item != b.item) return false;
  if (!a.item) return a.section == b.section;
  return a.holder.section == b.holder.section && a.number == b.number;
}

// Moves the whole window: works out where its box would lie at the cursor, snaps x and y
// independently to the best relation, then writes a TRANS command and draws the box there. The
// record is only read, so each step starts again from the original box and start point.
void moveStep(EngineContext* workspace, EngineView* view, const std::vector<SelectionWindow>& candidates,
              Point2D cursor, float tolerance, const WindowDragInfo& record, std::string* command,
              Item** feedback) {
  const SelectionWindow& w = record.window;
  const float unit = workspace->unitFactor;
  const BoundingBox n =
      shifted(w.box, cursor.x - record.start.x, cursor.y - record.start.y);
  // A relation must cost less than 1.25 times the tolerance to be taken. The snapped values start
  // at the cursor, so an axis without a relation follows it freely.
  AxisSnap sx{1.25f * tolerance, cursor.x, {}, {}}, sy{1.25f * tolerance, cursor.y, {}, {}};
  const std::string plusX = signedGapText('+', record.gapX, unit), minusX = signedGapText('-', record.gapX, unit);
  const std::string plusY = signedGapText('+', record.gapY, unit), minusY = signedGapText('-', record.gapY, unit);
  const bool gapX = record.gapX > kShortest, gapY = record.gapY > kShortest;
  using C = BoxCorner;
  for (const SelectionWindow& e : candidates) {
    // The dragged window may be among the candidates; aligning it to its own old place would hold
    // it back.
    if (sameWindow(e, w)) continue;
    const BoundingBox& b = e.box;
    struct Relation {
      int axis;
      float offset;
      C eCorner;
      const std::string* gap;
      C wCorner;
      bool usesGap;
      float edge;   // E's edge the relation aligns to
      float other;  // W's new edge for a gap relation
    };
    const std::string none;
    // Each offset is the window's edge at the cursor minus its target. With E's xmax at 50, gapX 5
    // and the window's xmin now at 54, the gap relation gives 54 - 50 - 5 = -1, so the cursor
    // snaps 1 further to 55. The gap pointers refer to strings local to this function and are used
    // only inside this loop.
    const Relation relations[12] = {
        {0, n.xmax - b.xmax, C::LowerRight, &none, C::LowerRight, false, b.xmax, 0},
        {0, n.xmin - b.xmax, C::LowerRight, &none, C::LowerLeft, false, b.xmax, 0},
        {0, n.xmax - b.xmin, C::LowerLeft, &none, C::LowerRight, false, b.xmin, 0},
        {0, n.xmin - b.xmin, C::LowerLeft, &none, C::LowerLeft, false, b.xmin, 0},
        {0, n.xmin - b.xmax - record.gapX, C::LowerRight, &plusX, C::LowerLeft, true, b.xmax, b.xmax + record.gapX},
        {0, n.xmax - b.xmin + record.gapX, C::LowerLeft, &minusX, C::LowerRight, true, b.xmin, b.xmin - record.gapX},
        {1, n.ymax - b.ymax, C::UpperLeft, &none, C::UpperLeft, false, b.ymax, 0},
        {1, n.ymin - b.ymax, C::UpperLeft, &none, C::LowerLeft, false, b.ymax, 0},
        {1, n.ymax - b.ymin, C::LowerLeft, &none, C::UpperLeft, false, b.ymin, 0},
        {1, n.ymin - b.ymin, C::LowerLeft, &none, C::LowerLeft, false, b.ymin, 0},
        {1, n.ymin - b.ymax - record.gapY, C::UpperLeft, &plusY, C::LowerLeft, true, b.ymax, b.ymax + record.gapY},
        {1, n.ymax - b.ymin + record.gapY, C::LowerLeft, &minusY, C::UpperLeft, true, b.ymin, b.ymin - record.gapY},
    };
    for (const Relation& r : relations) {
      AxisSnap& snap = r.axis == 0 ? sx : sy;
      // A negligible gap has no text and carries no surcharge; at gap zero the relation equals the
      // touching one listed earlier, which keeps the tie.
      const bool gap = r.usesGap && (r.axis == 0 ? gapX : gapY);
      if (!tryRelation(snap, r.axis == 0 ? cursor.x : cursor.y, r.offset, separation(b, n, r.axis), tolerance, gap))
        continue;
      const std::string f = function(r.axis);
      // Target corner plus gap minus the window's present corner, which is a displacement. If the
      // window's xmin was 10 and the target is 50 + 5, the expression amounts to 45, the same as
      // the snapped dx.
      snap.expression = f + "(" + cornerReference(e, r.eCorner) + ")" + *r.gap + "-" + f + "(" +
                        cornerReference(w, r.wCorner) + ")";
      // The guide is drawn against the box after snapping, not the raw box at the cursor.
      const BoundingBox moved = r.axis == 0 ? shifted(n, -r.offset, 0.0f) : shifted(n, 0.0f, -r.offset);
      snap.guide = r.usesGap ? gapGuide(r.axis, r.edge, r.other, b, moved) : edgeGuide(r.axis, r.edge, b, moved);
    }
  }
  // A window section can also line up with the margins inside a window item. Only frames around
  // the cursor, within the tolerance on each side, are asked for, and they compete on cost with
  // the relations already found.
  if (!w.item) {
    const BoundingBox near{cursor.x - tolerance, cursor.x + tolerance, cursor.y - tolerance, cursor.y + tolerance};
    for (const SelectionWindow& f : windowCandidates(workspace, view, true, near)) {
      alignToInnerFrame(cursor.x, w, f, n, tolerance, true, true, 0, unit, sx);
      alignToInnerFrame(cursor.x, w, f, n, tolerance, true, false, 0, unit, sx);
      alignToInnerFrame(cursor.y, w, f, n, tolerance, true, true, 1, unit, sy);
      alignToInnerFrame(cursor.y, w, f, n, tolerance, true, false, 1, unit, sy);
    }
  }
  // Measured from the start of the drag, since the original box is what gets shifted.
  const float dx = sx.snapped - record.start.x, dy = sy.snapped - record.start.y;
  const BoundingBox snapped = shifted(w.box, dx, dy);
  if (command) {
    CurrentContextScope current(workspace, view);
    // Without a relation the displacement is written as a number with three decimals, for example
    // 12.5 as 12.500*#M.
    auto offsetText = [](float d) {
      char text[48];
      std::snprintf(text, sizeof text, "%5.3f*#M", double(d));
      return std::string(text);
    };
    const std::string x = sx.expression.empty() ? offsetText(dx) : sx.expression;
    const std::string y = sy.expression.empty() ? offsetText(dy) : sy.expression;
    const ItemListEntry* moved = record.dependents[kMovedWithWindow];
    *command = "TRANS " + windowReference(w) + " ";
    if (moved) *command += itemListText(moved, 3500) + " ";
    *command += "GROUP BY " + x + "," + y;
  }
  if (feedback) {
    appendOutline(snapped, feedback);
    drawGuideLine(sx.guide, tolerance, feedback);
    drawGuideLine(sy.guide, tolerance, feedback);
  }
}

// Moves one or two sides of the window while the others stay. For each moving axis typed text
// comes first, then the best relation to a neighbour or frame, then the grid step; the resulting
// edges feed both the command and the feedback.
void resizeStep(EngineContext* workspace, EngineView* view, const std::vector<SelectionWindow>& candidates,
                Point2D cursor, float tolerance, const std::string& typedX, const std::string& typedY,
                const WindowDragInfo& record, std::string* command, Item** feedback) {
  const SelectionWindow& w = record.window;
  const BoundingBox& box = w.box;
  const float unit = workspace->unitFactor;
  const int h = record.handle;
  // Handles 2 and 3 move only the left or right side, 4 and 5 only the top or bottom. Handles 6 to
  // 9 move a corner: lower left, lower right, upper left and upper right.
  const bool xMoves = h != 4 && h != 5, yMoves = h != 2 && h != 3;
  const bool lowX = h == 2 || h == 6 || h == 8, highY = h == 4 || h == 8 || h == 9;
  const float oldX = lowX ? box.xmin : box.xmax, oldY = highY ? box.ymax : box.ymin;
  const float fixedX = lowX ? box.xmax : box.xmin, fixedY = highY ? box.ymin : box.ymax;
  using C = BoxCorner;
  // The corner carrying the moving sides. When one side moves, it also supplies the coordinate
  // that must not change: for handle 3 it is the lower right, whose y is kept while x is replaced.
  const C b = xMoves && !lowX ? (yMoves && highY ? C::UpperRight : C::LowerRight)
                              : (yMoves && highY ? C::UpperLeft : C::LowerLeft);
  const C a = opposite(b);
  // The box with its moving edges at the cursor, against which separations
  // are taken.
  BoundingBox n = box;
  // The conditional yields a reference, so the assignment changes whichever edge moves.
  if (xMoves) (lowX ? n.xmin : n.xmax) = cursor.x;
  if (yMoves) (highY ? n.ymax : n.ymin) = cursor.y;
  AxisSnap snaps[2] = {{1.25f * tolerance, cursor.x, {}, {}}, {1.25f * tolerance, cursor.y, {}, {}}};
  float newEdge[2] = {oldX, oldY};
  std::string expression[2];
  for (int axis = 0; axis < 2; ++axis) {
    // An axis that does not move keeps its old edge and an empty expression; the command takes
    // that coordinate from a corner instead.
    if (!(axis == 0 ? xMoves : yMoves)) continue;
    AxisSnap& snap = snaps[axis];
    const float c = axis == 0 ? cursor.x : cursor.y;
    const std::string& typed = axis == 0 ? typedX : typedY;
    const std::string f = function(axis);
    newEdge[axis] = c;
    // Typed text overrides snapping and is passed on inside XORD or YORD. It is not evaluated
    // here, so the feedback stays at the cursor.
    if (!typed.empty()) {
      expression[axis] = f + "(" + typed + ")";
      continue;
    }
    const bool lowSide = axis == 0 ? lowX : !highY;
    const float gap = axis == 0 ? record.gapX : record.gapY;
    const bool usesGap = gap > kShortest;
    for (const SelectionWindow& e : candidates) {
      const BoundingBox& eb = e.box;
      const float high = axis == 0 ? eb.xmax : eb.ymax, low = axis == 0 ? eb.xmin : eb.ymin;
      const C highCorner = axis == 0 ? C::LowerRight : C::UpperLeft;
      const float sep = separation(eb, n, axis);
      // As the offset is c - high, the snapped value becomes exactly the neighbour's edge.
      if (tryRelation(snap, c, c - high, sep, tolerance, false)) {
        snap.expression = f + "(" + cornerReference(e, highCorner) + ")";
        snap.guide = edgeGuide(axis, high, eb, n);
      }
      if (tryRelation(snap, c, c - low, sep, tolerance, false)) {
        snap.expression = f + "(" + cornerReference(e, C::LowerLeft) + ")";
        snap.guide = edgeGuide(axis, low, eb, n);
      }
      // The window is kept beside the neighbour: a left or bottom side goes beyond its high edge,
      // a right or top side stops before its low edge. Moving the right side towards a neighbour
      // with xmin 80 and gap 5 gives target 75; a cursor at 76 has offset 1.
      const float target = lowSide ? high + gap : low - gap;
      if (tryRelation(snap, c, c - target, sep, tolerance, usesGap)) {
        snap.expression = f + "(" + cornerReference(e, lowSide ? highCorner : C::LowerLeft) + ")" +
                          signedGapText(lowSide ? '+' : '-', gap, unit);
        snap.guide = gapGuide(axis, lowSide ? high : low, target, eb, n);
      }
    }
    // The frame relation here gives an absolute coordinate, not a displacement, and only the side
    // being dragged is compared.
    if (!w.item) {
      const BoundingBox near{cursor.x - tolerance, cursor.x + tolerance, cursor.y - tolerance,
                             cursor.y + tolerance};
      for (const SelectionWindow& frame : windowCandidates(workspace, view, true, near))
        alignToInnerFrame(c, w, frame, n, tolerance, false, !lowSide, axis, unit, snap);
    }
    // Any accepted relation takes precedence over the grid step, even when a grid position lies
    // nearer.
    if (!snap.expression.empty()) {
      newEdge[axis] = snap.snapped;
      expression[axis] = snap.expression;
      continue;
    }
    // The grid step: a window item's size, a window section's edge move.
    const float old = axis == 0 ? oldX : oldY, fixed = axis == 0 ? fixedX : fixedY;
    // For an item the size from the fixed side is stepped, on whichever side of it the cursor
    // lies. With step 10, tolerance 2 and the fixed side at 100, a cursor at 131 gives size 30 and
    // edge 130.
    if (w.item) {
      const float size = snapToStep(tolerance, record.step, std::fabs(c - fixed));
      newEdge[axis] = c >= fixed ? fixed + size : fixed - size;
    } else {
      newEdge[axis] = old + snapToStep(tolerance, record.step, c - old);
    }
    expression[axis] = formatSignedLength(newEdge[axis], unit, false);
  }
  BoundingBox result = box;
  if (xMoves) (lowX ? result.xmin : result.xmax) = newEdge[0];
  if (yMoves) (highY ? result.ymax : result.ymin) = newEdge[1];
  if (command) {
    CurrentContextScope current(workspace, view);
    const std::string ref = windowReference(w);
    // The two kinds of window take different commands, but the WINDOW part after the prefix has
    // the same form: the fixed corner, then the new x and y.
    const std::string prefix = w.item ? "CHANGE " + ref + " TO" : "FILEWIN " + ref + " UPDATE";
    const std::string ca = cornerReference(w, a), cb = cornerReference(w, b);
    if (h == 2 || h == 3)
      *command = prefix + " WINDOW " + ca + " " + expression[0] + ",YORD(" + cb + ")";
    else if (h == 4 || h == 5)
      *command = prefix + " WINDOW " + ca + " XORD(" + cb + ")," + expression[1];
    else
      *command = prefix + " WINDOW " + ca + " " + expression[0] + "," + expression[1];
    // Pairs each dependents list with its option word; empty lists add nothing to the command.
    static constexpr struct {
      int list;
      const char* word;
    } kOptions[] = {{kMovedWithWindow, "DCENXY"}, {kDependentToY, "DTOY"},     {kDependentCenY, "DCENY"},
                    {kDependentThruXY, "DTHRUXY"}, {kDependentCenX, "DCENX"}, {kDependentToX, "DTOX"},
                    {kDependentThruX, "DTHRUX"},   {kDependentThruY, "DTHRUY"}};
    for (const auto& option : kOptions)
      if (record.dependents[static_cast<size_t>(option.list)])
        dependentOption(workspace, record.dependents[static_cast<size_t>(option.list)], option.word, command);
  }
  if (feedback) {
    appendOutline(result, feedback);
    const float dx = xMoves ? newEdge[0] - oldX : 0.0f, dy = yMoves ? newEdge[1] - oldY : 0.0f;
    if (xMoves) sizeFeedbackText(workspace, result, tolerance, 0, feedback);
    if (yMoves) sizeFeedbackText(workspace, result, tolerance, 1, feedback);
    drawGuideLine(snaps[0].guide, tolerance, feedback);
    drawGuideLine(snaps[1].guide, tolerance, feedback);
    // The factors give the share of the edge movement that each dependent list follows. When the
    // right side moves by 10, items tied to the x centre shift by 5 and those tied to the side by
    // 10.
    const struct {
      int list;
      float fx, fy;
    } moves[] = {{kMovedWithWindow, 0.5f, 0.5f}, {kDependentToY, 0.0f, 1.0f},   {kDependentCenY, 0.0f, 0.5f},
                 {kDependentThruXY, 1.0f, 1.0f}, {kDependentCenX, 0.5f, 0.0f}, {kDependentToX, 1.0f, 0.0f},
                 {kDependentThruX, 1.0f, 0.5f},  {kDependentThruY, 0.5f, 1.0f}};
    for (const auto& m : moves)
      movedListCopies(workspace, record.dependents[static_cast<size_t>(m.list)], m.fx * dx, m.fy * dy, feedback);
  }
}

}  // namespace

// Names a window by its holder's path and its number there, in brackets; both commands and the
// handle points of window items are built on it.
std::string windowReference(const SelectionWindow& window) {
  std::string path;
  cursorPathText(window.holder, &path);
  return "(" + path + "," + itemNumberText(window.number) + ")";
}

std::string cornerReference(const SelectionWindow& window, BoxCorner corner) {
  char text[600];
  if (window.item) {
    const int handle = corner == BoxCorner::UpperLeft    ? 1
                       : corner == BoxCorner::UpperRight ? 3
                       : corner == BoxCorner::LowerLeft  ? 7
                                                         : 9;
    std::snprintf(text, sizeof text, "HANDLEPT(%s,%d)", windowReference(window).c_str(), handle);
  } else {
    const int line = corner == BoxCorner::LowerRight   ? 1
                     : corner == BoxCorner::UpperRight ? 2
                     : corner == BoxCorner::UpperLeft  ? 3
                                                       : 4;
    std::snprintf(text, sizeof text, "END(%s:BORDER,%d)", sectionPath(window).c_str(), line);
  }
  return text;
}

// Compares the point with the box's centre; a point exactly on a centre line counts as right or
// above.
BoxCorner nearestCorner(const BoundingBox& box, Point2D p) {
  const bool right = p.x >= cx(box), above = p.y >= cy(box);
  return above ? (right ? BoxCorner::UpperRight : BoxCorner::UpperLeft)
               : (right ? BoxCorner::LowerRight : BoxCorner::LowerLeft);
}

// Rounds the magnitude to the nearest multiple of the step, but only if that is closer than the
// tolerance, and restores the sign. With step 10 and tolerance 2, 31 becomes 30, 25 stays 25 and
// -31 becomes -30. A step of zero or less turns stepping off.
float snapToStep(float tolerance, float step, float value) {
  const float size = std::fabs(value);
  if (step <= 0.0f) return value;
  const float r = std::floor(size / step + 0.5f) * step;
  const float result = std::fabs(r - size) < tolerance ? r : size;
  return value < 0.0f ? -result : result;
}

// Writes a gap as a signed number with its unit, or nothing for a negligible gap so that
// expressions stay short. A scale above 1 selects inches: with 25.4, a gap of 25.4 is formatted as
// 1.000000 before trimming and ends in *#I.
std::string signedGapText(char sign, float gap, float unitScale) {
  if (gap <= kShortest) return std::string();
  const bool inches = unitScale > 1.0f;
  char text[48];
  std::snprintf(text, sizeof text, inches ? "%8.6f" : "%7.5f", inches ? double(gap) / unitScale : double(gap));
  return std::string(1, sign) + trimNumberText(text) + (inches ? "*#I" : "*#M");
}

// Draws the guide as a line, with an arrowhead of two strokes at each end when it marks a spacing.
void drawGuideLine(const GuideLine& guide, float tolerance, Item** list) {
  const SegmentGeom& s = guide.segment;
  const float length = pointDistance(s.start, s.end);
  // Leaving here also protects the division by the length below.
  if (length <= kShortest) return;
  appendItem(list, makeLine(s.start, s.end));
  if (!guide.spacing) return;
  // Arrowheads at both ends, pointing outwards along the guide.
  const float head = 3.1f * tolerance;
  const Point2D u{(s.end.x - s.start.x) / length, (s.end.y - s.start.y) / length};
  const Point2D v{-u.y, u.x};
  for (int end = 0; end < 2; ++end) {
    const Point2D tip = end == 0 ? s.end : s.start;
    const float sign = end == 0 ? -1.0f : 1.0f;
    for (float side : {0.3f, -0.3f}) {
      // Each stroke runs from the tip back along the guide by 0.6 of the head size and sideways by
      // 0.3 of it. The sign turns the direction round at the start point so that both heads point
      // outwards.
      const Point2D back{tip.x + sign * 0.6f * head * u.x + side * head * v.x,
                         tip.y + sign * 0.6f * head * u.y + side * head * v.y};
      appendItem(list, makeLine(tip, back));
    }
  }
}

// Adds the box's width or height as a text beside the box. A unit factor above 10 shows the size
// divided by 25.4 with three decimals, so 50.8 reads 2.000; otherwise it is printed as it is with
// two. Without a workspace the factor is taken as 1.
void sizeFeedbackText(EngineContext* workspace, const BoundingBox& box, float tolerance, int axis, Item** list) {
  const float unit = workspace ? workspace->unitFactor : 1.0f;
  const float size = axis == 0 ? box.xmax - box.xmin : box.ymax - box.ymin;
  char value[48];
  if (unit <= 10.0f)
    std::snprintf(value, sizeof value, "%.2f", double(size));
  else
    std::snprintf(value, sizeof value, "%.3f", double(size) / 25.4);
  auto* text = newItemOf<TextItem>();
  // The height follows the tolerance just as the arrowheads do, so the two keep their proportion.
  text->placement.size = 0.7f * 3.1f * tolerance;
  // Below the bottom side for the width, right of the right side for the
  // height.
  if (axis == 0) {
    text->justification = 7;
    text->placement.position = Point2D{cx(box), box.ymin - 1.5f * text->placement.size};
  } else {
    text->justification = 3;
    text->placement.position = Point2D{box.xmax + tolerance, cy(box)};
  }
  packStdString(value, &text->text);
  appendItem(list, text);
}

// Previews dependent items: the listed items are scanned from the workspace's root, shifted by the
// given amounts and appended to the output, which then holds them. Without a list or a root
// nothing is added.
void movedListCopies(EngineContext* workspace, const ItemListEntry* list, float dx, float dy, Item** out) {
  if (!list || !workspace || !workspace->root) return;
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  Transform2D t = identityTransform();
  t.ox = dx;
  t.oy = dy;
  ItemScan* scan = nullptr;
  startItemScan(root, nullptr, list, false, identityTransform(), 4, &scan);
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    // Unlinked first, so that the list transform below deals with this item alone.
    item->next = nullptr;
    // Section and end markers from the scan have nothing to draw, so they are freed here instead
    // of being passed to the output.
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) {
      freeItem(&item);
      continue;
    }
    transformItemList(t, item);
    appendItem(out, item);
  }
  // Cleared so that a status code left by the scan does not outlast a mere preview; one set before
  // the call goes as well.
  engineStatus().statusCode.clear();
}

// Appends one option word and its item list, starting with a space so that it can follow any text
// already in the command. The list text is made with the given workspace as the current one and
// the view left as it was.
void dependentOption(EngineContext* workspace, const ItemListEntry* list, const char* word, std::string* command) {
  if (!command) return;
  CurrentContextScope current(workspace, currentView());
  *command += std::string(" ") + word + " " + itemListText(list, 3500);
}

namespace {

// Checks both paths from which references are built: the holder's, used for numbered references,
// and the section's own, used for BORDER references when the window has a section.
bool windowPathsSafe(const SelectionWindow& window) {
  std::string holder;
  cursorPathText(window.holder, &holder);
  return isSafeReferencePath(holder) && (!window.section || isSafeReferencePath(sectionPath(window)));
}

}  // namespace

// Runs one step of the drag: handle 1 moves the window and higher handles resize it. Command and
// feedback may each be null if not wanted. With no workspace, no record, no window found or a
// handle below 1 it returns at once, leaving both outputs as they were.
void windowDragStep(EngineContext* workspace, EngineView* view, const DeviceArea* device, Point2D cursor,
                    float tolerance, const std::string& typedX, const std::string& typedY,
                    const WindowDragInfo* record, std::string* command, Item** feedback) {
  if (!workspace || !record || !record->window.found() || record->handle < 1) return;
  // A dragged window item is matched with window items, a window section with the other kind of
  // candidate, limited to the area the device shows.
  const std::vector<SelectionWindow> candidates =
      windowCandidates(workspace, view, record->window.item, visibleArea(device));
  // The command names the windows and the dependent items by their section
  // paths: a path that could end a reference early (a section name from a
  // design) gets no command, only the feedback.
  if (command) {
    bool safe = windowPathsSafe(record->window);
    for (const SelectionWindow& w : candidates) safe = safe && windowPathsSafe(w);
    for (const ItemListEntry* list : record->dependents) safe = safe && itemListPathsSafe(list);
    if (!safe) {
      // The caller's string is emptied so that the command of an earlier step is not left in it;
      // the local pointer is then nulled, which makes the step below skip the command and still
      // draw.
      command->clear();
      command = nullptr;
    }
  }
  if (record->handle == 1)
    moveStep(workspace, view, candidates, cursor, tolerance, *record, command, feedback);
  else
    resizeStep(workspace, view, candidates, cursor, tolerance, typedX, typedY, *record, command, feedback);
}

}  // namespace engine
