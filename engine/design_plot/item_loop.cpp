/*
 * Plots a walk's items one at a time; each call to plotLoopItem takes over its item. SECTION items
 * open groups, colours and clip outlines in PlotLoopState, and END items close them by comparing
 * the walk level with the level stored at opening. Lines met in an open group are collected and
 * drawn together when it closes, while other items go on to the styled output. Shown counter
 * channels are gathered into chains that wait for a line that does not join. finishPlotLoop must
 * follow the last item, since releasing the state frees a waiting chain without drawing it.
 */
#include "engine/design_plot/item_loop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/tool_widths.h"
#include "engine/design_plot/line_labels.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_parts.h"
#include "engine/kernel/fill_clip.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/device_pens.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/plot_output/styled_items.h"
#include "engine/sections/boxes.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kJoinTolerance = kPointTolerance;
constexpr float kRunawayExtent = 1e8f;
constexpr int32_t kSimplifiedPen = 7;
constexpr int32_t kGhostPen = 8;
constexpr int32_t kStrokePen = 5;

bool isLineLike(const Item* item) { return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier; }
bool simplified() { return plotGlobals().lockedDraw != 0; }
bool onDriver() { return plotGlobals().plotDevice == kPlotDeviceDriver; }
// Without a walk the level is 0: a group then opens with groupStart 1 and the next END closes it.
int16_t walkLevel(const PlotLoopSetup& s) { return s.walk ? s.walk->level : 0; }

// Calls drawStyledItem without an item. This comes before an END is handled, before a colour
// change, before a counter line and at the end of the loop, so that output still held there goes
// out first.
void flushPending(const PlotLoopSetup& s, PlotLoopState& state) {
  drawStyledItem(s.workspace, s.view, s.plot, state.clip, false, s.patternWalk, nullptr, s.plotStyles,
                 s.lineTypeOutputMode, s.collector);
}

void flushKeptSegments(const PlotLoopSetup& s) {
  if (s.plot && s.plot->mode == kDeviceModeScreen && s.plot->surface) s.plot->surface->FlushPolyline();
}


void drawWithPen(const PlotLoopSetup& s, PlotLoopState& state, Item* item, int32_t pen) {
  // A non-zero answer leaves the item here to be freed; after 0 it must not be touched again.
  if (drawItemByKind(s.workspace, s.view, s.plot, state.clip, false, item, pen,
                     s.walk ? &s.walk->cursor : nullptr) != 0)
    freeItem(&item);
}

// Draws every item of the list with the pen (the list is consumed); the
// line-type-99 lines are skipped when skip99 is set.
void drawListWithPen(const PlotLoopSetup& s, PlotLoopState& state, Item** list, int32_t pen, bool skip99) {
  while (*list) {
    Item* item = *list;
    *list = item->next;
    // Unlinked before drawing, so that freeing the item cannot reach the rest of the list.
    item->next = nullptr;
    if (skip99 && item->kind == ItemKind::Line && item->typeCode == 99) {
      freeItem(&item);
      continue;
    }
    drawWithPen(s, state, item, pen);
  }
}

// Removes the items the predicate picks.
template <typename Pred>
void dropItems(Item** list, Pred pick) {
  // link is the pointer that leads to the current item, so removing the head needs no special
  // case. After a removal it stays put, to test the item that moved up.
  for (Item** link = list; *link;) {
    if (pick(*link)) {
      Item* gone = *link;
      *link = gone->next;
      gone->next = nullptr;
      freeItem(&gone);
    } else {
      link = &(*link)->next;
    }
  }
}

bool fillListRunaway(const Item* list) {
  for (const Item* i = list; i; i = i->next) {
    if (const LineItem* line = asLine(i)) {
      const SegmentGeom& g = line->geometry;
      // An arc is judged by the sides of its full circle: centre 9e7 and radius 2e7 reach 1.1e8
      // and count as runaway, even if the arc itself stops short of that.
      for (float x : {g.start.x, g.end.x, g.radius > 0 ? g.centre.x - g.radius : g.start.x,
                      g.radius > 0 ? g.centre.x + g.radius : g.end.x})
        if (x < -kRunawayExtent || x > kRunawayExtent) return true;
    } else if (const BezierItem* b = asBezier(i)) {
      for (float x : {b->start.x, b->control1.x, b->control2.x, b->end.x})
        if (x < -kRunawayExtent || x > kRunawayExtent) return true;
    }
  }
  return false;
}

bool colourInForce() { return plotGlobals().penColourLocked != 0; }

// A fill that reaches beyond the clip box is cut to it and closed again
// along its border, so that the device fills only what lies inside; a fill
// of which nothing lies inside becomes empty. Fills inside the box and
// plots without a window keep their outlines.
void clipFillToPlotWindow(const PlotLoopSetup& s, Item** list) {
  if (!s.plot || !s.plot->windowWalk || !*list) return;
  const BoundingBox& clip = s.plot->clipBox;
  // An empty or inverted clip box offers nothing to cut to, so the fill keeps its outline.
  if (clip.xmin >= kEmptyBoxLimit || clip.xmin > clip.xmax || clip.ymin > clip.ymax) return;
  BoundingBox box;
  itemListBox(*list, &box);
  if (box.xmin >= clip.xmin - kJoinTolerance && box.xmax <= clip.xmax + kJoinTolerance &&
      box.ymin >= clip.ymin - kJoinTolerance && box.ymax <= clip.ymax + kJoinTolerance)
    return;
  // The cut area is built before the source list is freed, since the list is its input.
  ItemListPtr area = clipAreaToBox(identityTransform(), clip, *list);
  freeItemList(list);
  Item* pieces = area.release();
  dropItems(&pieces, [](const Item* i) { return !isLineLike(i); });
  *list = pieces;
}

// Uses up the fill list on every path. Lists with nothing to show are dropped before
// beginAreaFill, so an area is opened only when there is an outline to put in it.
void drawFillList(const PlotLoopSetup& s, PlotLoopState& state) {
  if (fillListRunaway(state.fillList)) {
    freeItemList(&state.fillList);
    return;
  }
  // Lines without length add nothing to the outline. A full circle has equal ends but a length,
  // and stays.
  dropItems(&state.fillList, [](const Item* i) {
    const LineItem* line = asLine(i);
    return line && std::fabs(line->geometry.length) < kJoinTolerance;
  });
  bool drawable = false;
  // A list of nothing but type 99 lines is dropped. In a mixed list they stay, because they help
  // to bound the area.
  for (const Item* i = state.fillList; i; i = i->next)
    if (!(i->kind == ItemKind::Line && i->typeCode == 99)) drawable = true;
  if (!drawable) {
    freeItemList(&state.fillList);
    return;
  }
  clipFillToPlotWindow(s, &state.fillList);
  if (!state.fillList) return;
  // Simplified and ghost plots draw the outline with a fixed pen and fill nothing; only the
  // simplified one leaves out type 99 lines.
  if (simplified()) {
    drawListWithPen(s, state, &state.fillList, kSimplifiedPen, true);
    return;
  }
  if (s.ghost) {
    drawListWithPen(s, state, &state.fillList, kGhostPen, false);
    return;
  }
  beginAreaFill(s.plot);
  int16_t colour = state.groupColour;
  // On the driver, a fill without a colour of its own repeats the last fill colour while a colour
  // is in force.
  if (colour == 0 && colourInForce() && onDriver()) colour = state.lastFillColour;
  if (colour >= 1) {
    state.lastFillColour = colour;
    if (!colourInForce() || onDriver()) setItemColour(s.workspace, s.plot, colour);
  }
  int32_t pen = 1;
  if (!colourInForce()) {
    // This local line of type 20 only serves to look up the pen in the styles; it is not drawn.
    LineItem fillType;
    fillType.kind = ItemKind::Line;
    fillType.typeCode = 20;
    pen = itemStylePen(&fillType, s.walk, s.plotStyles);
  }
  drawListWithPen(s, state, &state.fillList, pen, false);
  endAreaFill(s.plot);
}

void drawStrokeList(const PlotLoopSetup& s, PlotLoopState& state) {
  // Type 215 lines can bound a fill but get no stroke.
  dropItems(&state.strokeList, [](const Item* i) { return i->kind == ItemKind::Line && i->typeCode == 215; });
  if (!state.strokeList) return;
  if (simplified() || s.ghost) {
    drawListWithPen(s, state, &state.strokeList, s.ghost ? kGhostPen : kSimplifiedPen, false);
    return;
  }
  if (state.groupMode == 10) {
    freeItemList(&state.strokeList);
    return;
  }
  // The last digit less one packs join and cap in base 3: mode 15 gives style 5, join 4 % 3 = 1
  // and cap 4 / 3 = 1. A last digit of 0 gives 0 for both.
  const int32_t style = state.groupMode % 10;
  const int32_t join = style >= 1 ? (style - 1) % 3 : 0;
  const int32_t cap = style >= 1 ? (style - 1) / 3 : 0;
  beginStyledStroke(s.plot, join, cap, state.strokeWidth);
  if (state.strokeColour % 1000 >= 1) setItemColour(s.workspace, s.plot, state.strokeColour);
  // Looked up before the drawing, which consumes the item the pen is found by.
  const int32_t pen = colourInForce() ? kStrokePen : itemStylePen(state.strokeList, s.walk, s.plotStyles);
  drawListWithPen(s, state, &state.strokeList, pen, false);
  endStyledStroke(s.plot);
}

// The fill goes first, so that it does not cover the inner half of the stroke.
void drawGroupLists(const PlotLoopSetup& s, PlotLoopState& state) {
  drawFillList(s, state);
  drawStrokeList(s, state);
}

void openGroup(const PlotLoopSetup& s, PlotLoopState& state, int16_t mode) {
  state.groupMode = mode;
  // The section's content lies one level deeper: a group opened at level 2 starts at 3, and the
  // END that finds the level back at 2 closes it.
  state.groupStart = static_cast<int16_t>(walkLevel(s) + 1);
  freeItemList(&state.fillList);
  freeItemList(&state.strokeList);
}

// --- END items ---

void closeGroup(const PlotLoopSetup& s, PlotLoopState& state) {
  flushKeptSegments(s);
  const bool clipsApply = !simplified() && !s.ghost;
  // A clip group draws nothing: the outline it collected becomes the clip for the items that
  // follow. Simplified and ghost plots do not clip and draw that outline instead.
  if (state.groupColour == kClipOutlineColour && clipsApply) {
    for (Item* i = state.fillList; i; i = i->next) {
      i->typeCode = 14;
      i->pen = 0;
    }
    freeItemList(&state.clipOutline);
    state.clipOutline = state.fillList;
    state.fillList = nullptr;
    // clip only refers to the outline, which clipOutline owns, so the two must change together.
    state.clip.outline = state.clipOutline;
    state.clip.active = true;
    state.groupColour = kClipInForceColour;
    // Mode 0 lets the following items be drawn instead of collected. With the start lowered from 3
    // to 2, closeGroup runs again when the level falls to 1 and then removes the clip.
    state.groupMode = 0;
    state.groupStart = static_cast<int16_t>(state.groupStart - 1);  // until the enclosing section ends
    plotGlobals().penColourLocked = 0;
    return;
  }
  if (state.groupColour == kClipInForceColour && clipsApply) {
    // The record is cleared before its outline is freed, so that it does not point at freed items.
    state.clip = ClipRecord{};
    freeItemList(&state.clipOutline);
    state.groupColour = 0;
  } else {
    drawGroupLists(s, state);
  }
  freeItemList(&state.fillList);
  freeItemList(&state.strokeList);
  state.groupMode = 0;
  state.groupStart = 0;
}

void endItem(const PlotLoopSetup& s, PlotLoopState& state) {
  flushPending(s, state);
  const int16_t level = walkLevel(s);
  // The group is closed before the colour is given up, because its fill still needs groupColour.
  if (state.groupStart != 0 && level < state.groupStart) closeGroup(s, state);
  if (state.groupMode == 0 && state.colourLevel != 0 && level <= state.colourLevel) {
    if (plotGlobals().penColourLocked) resetPlotColour(s.plot);
    plotGlobals().penColourLocked = 0;
    state.groupColour = 0;
    state.colourLevel = 0;
  }
  // Below level 2 the first-level section that set the rubber state has ended.
  if (level < 2) state.rubberState = 0;
}

// --- SECTION items ---

bool nameIs(const SectionItem& section, const char* name) {
  // The name field is padded with blanks or zeros: RUBBER matches itself with padding but not
  // RUBBER2. The name asked for must fit in the field.
  const size_t n = std::strlen(name);
  if (std::memcmp(section.name.data(), name, n) != 0) return false;
  for (size_t i = n; i < section.name.size(); ++i)
    if (section.name[i] != ' ' && section.name[i] != '\0') return false;
  return true;
}

bool nameBegins(const SectionItem& section, const char* prefix) {
  return std::memcmp(section.name.data(), prefix, std::strlen(prefix)) == 0;
}

void rubberSection(const PlotLoopSetup& s, PlotLoopState& state, const SectionItem& section) {
  const int16_t level = walkLevel(s);
  if (level == 1) {
    static const char* const names[] = {"RUBBER", "RLAYOUT", "RCOVER"};
    // A shown layer is remembered as 1, 2 or 3 in the order of the names; a hidden one leaves the
    // state alone.
    for (int16_t k = 0; k < 3; ++k)
      if (nameIs(section, names[k]) && s.rubberLayerShown[static_cast<size_t>(k)])
        state.rubberState = static_cast<int16_t>(k + 1);
    return;
  }
  const bool drawnBefore = (state.rubberState == 1 && nameBegins(section, "RT")) ||
                           (state.rubberState == 3 && nameBegins(section, "COVER"));
  if (drawnBefore && s.walk) walkSkipCurrent(s.walk);
}

void otherSection(const PlotLoopSetup& s, PlotLoopState& state, const SectionItem& section) {
  if (section.typeCode == kClipOutlineColour && state.groupColour != kClipOutlineColour) {
    // Mode 10 collects the lines as a fill without strokes, which is the form closeGroup needs for
    // the clip outline.
    openGroup(s, state, 10);
    state.groupColour = kClipOutlineColour;
    return;
  }
  if (s.rubberDrawn != 0 && walkLevel(s) < 3) rubberSection(s, state, section);
}

void colourSection(const PlotLoopSetup& s, PlotLoopState& state, const SectionItem& section) {
  if (!s.drawFillGroups) return;
  const bool fillShown = s.settings ? s.settings->showFills != 0 : true;
  // A group made for output carries its paint code and stroke width in its
  // own fields; a stored group in its margin mode and margin.
  const int16_t paint = section.fillMode != 0 ? section.fillMode : section.marginMode;
  const float width = section.fillMode != 0 ? section.strokeWidth : section.margin;
  // An external section, or fills switched off, gives mode 0: no group is opened and the items are
  // drawn one by one, still in the section's colour.
  const int16_t mode = !section.external && fillShown ? paint : 0;
  // Mode 20 paints what the open group has gathered and leaves it open with its start level, so
  // that later items form a separate fill.
  if (mode == 20) {
    if (state.groupMode != 0) {
      flushKeptSegments(s);
      drawGroupLists(s, state);
      freeItemList(&state.fillList);
      freeItemList(&state.strokeList);
    }
  } else if (mode >= 1 && state.groupMode == 0) {
    // A section met inside an open group does not come here, so its items join the outer group. A
    // mode with last digit 0, such as 10, has no stroke and leaves the stroke values alone.
    openGroup(s, state, mode);
    if (mode % 10 >= 1) {
      state.strokeColour = section.typeCode;
      state.strokeWidth = width;
    }
  }
  // 1005 gives colour 5; 1000 gives 0 and changes nothing.
  const int16_t colour = static_cast<int16_t>(section.typeCode % 1000);
  if (colour < 1) return;
  state.groupColour = colour;
  // A nested colour keeps the outer section's level, so the colour state lasts until that section
  // ends.
  const int16_t level = state.colourLevel != 0 ? state.colourLevel : walkLevel(s);
  // Inside a group the colour waits in groupColour until the fill is drawn. Outside, the flush
  // comes before the change, so that earlier output keeps its colour.
  if (state.groupMode == 0 && !simplified() && !s.ghost) {
    flushPending(s, state);
    setItemColour(s.workspace, s.plot, colour);
  }
  state.colourLevel = level;
}

void sectionItem(const PlotLoopSetup& s, PlotLoopState& state, const SectionItem& section) {
  if (section.typeCode >= 1000 && section.typeCode <= 1999) {
    colourSection(s, state, section);
  } else {
    otherSection(s, state, section);
  }
}

// --- groups and counter channels ---

// Items met while a group is open; true when the item was taken.
bool collectIntoGroup(PlotLoopState& state, Item* item) {
  // Items of other kinds are refused and drawn at once, ahead of the group's own lines.
  if (!isLineLike(item)) return false;
  if (item->typeCode == 98) {
    freeItem(&item);
    return true;
  }
  // In mode 15 a line goes to both lists, the stroke list getting a copy because each list frees
  // its own items; a type 99 line goes to the fill alone. Modes 1 to 9 only stroke, so there a
  // type 99 line is freed.
  if (state.groupMode >= 10) {
    if (state.groupMode != 10 && item->typeCode != 99) appendItem(&state.strokeList, copyItem(item));
    appendItem(&state.fillList, item);
    return true;
  }
  if (item->typeCode == 99) {
    freeItem(&item);
  } else {
    appendItem(&state.strokeList, item);
  }
  return true;
}

// Call only with a line or Bezier item: the curve is used without a null test.
Point2D startOf(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->geometry.start;
  return asBezier(item)->start;
}

Point2D endOf(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->geometry.end;
  return asBezier(item)->end;
}

bool continuesChain(const PlotLoopState& state, const Item* item) {
  const Item* last = state.counterChain;
  if (!last) return false;
  while (last->next) last = last->next;
  const Point2D a = endOf(last);
  const Point2D b = startOf(item);
  // The type must match because it selects the channel width. Direction matters too: the new line
  // has to start where the chain ends, within the tolerance in both x and y.
  return last->typeCode == item->typeCode && std::fabs(a.x - b.x) <= kJoinTolerance &&
         std::fabs(a.y - b.y) <= kJoinTolerance;
}

void drawChannelLine(const PlotLoopSetup& s, const SegmentGeom& geometry, int32_t pen) {
  EngineStatus& g = engineStatus();
  if (s.plot->windowWalk) {
    drawSegmentClipped(s.view, s.plot, geometry, pen);
  } else {
    drawLineBuffered(s.view, s.plot, geometry, pen);
  }
  deferStatus(g);
}

// The chain as its channel outline (or as it is when the channel has no
// width), drawn as plain lines with the chain's pen.
void drawCounterChain(const PlotLoopSetup& s, PlotLoopState& state) {
  if (!state.counterChain) return;
  // The widths are read once for the whole loop, with the walk scale counterLine noted before
  // that.
  if (!state.counterWidthsRead) {
    state.counterWidths = counterChannelWidths(s.workspace, state.walkScale);
    state.counterWidthsRead = true;
  }
  Item* chain = state.counterChain;
  // Taken out of the state first, so that the list has one owner while it is offset and freed.
  state.counterChain = nullptr;
  const int32_t pen = counterChannelPen(itemOutputStyle(chain, s.walk, s.plotStyles));
  // plotLoopItem sends only types 100 to 109 here, which keeps the index within 0 to 9.
  const float width = state.counterWidths[static_cast<size_t>(chain->typeCode - 100)];
  Item* outline = nullptr;
  if (width > kJoinTolerance) {
    // A width of 2 gives one copy offset by 1 and one by -1, the two walls of the channel.
    Item* left = copyItemList(chain);
    Item* right = copyItemList(chain);
    offsetPath(width / 2, true, &left);
    offsetPath(-width / 2, true, &right);
    outline = left;
    appendItemChain(right, &outline);
    freeItemList(&chain);
  } else {
    outline = chain;
  }
  for (Item* i = outline; i; i = i->next)
    if (const LineItem* line = asLine(i)) drawChannelLine(s, line->geometry, pen);
  freeItemList(&outline);
}

void counterLine(const PlotLoopSetup& s, PlotLoopState& state, Item* item) {
  flushPending(s, state);
  if (s.walk && !state.counterWidthsRead) state.walkScale = walkScale(s.walk);
  if (continuesChain(state, item)) {
    appendItem(&state.counterChain, item);
    return;
  }
  // This line starts a new chain, so the finished one is drawn first.
  drawCounterChain(s, state);
  item->next = nullptr;
  state.counterChain = item;
}

void rememberEnd(PlotLoopState& state, const Item* item) {
  state.hasEndMark = true;
  if (const LineItem* line = asLine(item)) {
    const SegmentGeom& g = line->geometry;
    state.endPoint = g.end;
    if (g.radius <= 0.0f) {
      state.endAngle = std::atan2(g.end.y - g.start.y, g.end.x - g.start.x);
    } else {
      // The direction at an arc's end is square to the radius, turned by the sign of the sweep:
      // centre (0, 0), end (1, 0) and a positive sweep give atan2(1, 0), a quarter turn.
      const float turn = g.sweep >= 0 ? 1.0f : -1.0f;
      state.endAngle = std::atan2(turn * (g.end.x - g.centre.x), -turn * (g.end.y - g.centre.y));
    }
  } else if (const BezierItem* b = asBezier(item)) {
    state.endPoint = b->end;
    // A Bezier curve reaches its end along the line from the second control point.
    state.endAngle = std::atan2(b->end.y - b->control2.y, b->end.x - b->control2.x);
  }
}

// Draws the item by its style; the item is consumed.
void drawStyled(const PlotLoopSetup& s, PlotLoopState& state, bool clipFlag, Item* item) {
  const int64_t unknown = drawStyledItem(s.workspace, s.view, s.plot, state.clip, clipFlag, s.patternWalk, item,
                                         s.plotStyles, s.lineTypeOutputMode, s.collector);
  if (unknown != 0) freeItem(&item);
}

bool clipFlagFor(const PlotLoopSetup& s) {
  // cutEveryItem outranks the device. Without it the driver gets no clip flag, and other devices
  // get one only while the walk crosses the window.
  if (s.cutEveryItem) return true;
  if (onDriver()) return false;
  return s.walk && s.walk->crossesWindow;
}

}  // namespace

PlotLoopState::~PlotLoopState() { releasePlotLoop(*this); }

void plotLoopItem(const PlotLoopSetup& s, PlotLoopState& state, Item* item) {
  if (!item) return;
  ++state.visited;
  const bool clipFlag = clipFlagFor(s);
  // END and SECTION are handled ahead of the collecting, because they open and close the group
  // that decides where a line goes.
  if (item->kind == ItemKind::End) {
    endItem(s, state);
    freeItem(&item);
    return;
  }
  if (SectionItem* section = asSection(item)) {
    sectionItem(s, state, *section);
    freeItem(&item);
    return;
  }
  // An open group takes its lines before the counter test, so channel lines inside it are filled
  // or stroked like others.
  if (state.groupMode != 0 && collectIntoGroup(state, item)) return;
  const bool showCounters = s.settings && s.settings->showCounterChannels;
  // Other items do not push out a waiting chain, so it can be drawn after items that came later.
  if (showCounters && isLineLike(item) && item->typeCode >= 100 && item->typeCode <= 109) {
    counterLine(s, state, item);
    return;
  }
  if (isLineLike(item)) {
    // A labelled line type: parallel lines in place of the line, or its
    // labels drawn after it.
    bool replaced = false;
    ItemListPtr labelled = expandLabelledLine(true, s.workspace, &item, &replaced);
    // The call can take the item over and leave null; then only the returned list is drawn.
    if (item) {
      if (s.endMark) rememberEnd(state, item);
      drawStyled(s, state, clipFlag, item);
    }
    for (Item* next = labelled.release(); next;) {
      Item* one = next;
      next = one->next;
      one->next = nullptr;
      // Lines drawn in place of the item move the end mark; labels added to it do not.
      if (replaced && s.endMark) rememberEnd(state, one);
      drawStyled(s, state, clipFlag, one);
    }
    return;
  }
  drawStyled(s, state, clipFlag, item);
}

void finishPlotLoop(const PlotLoopSetup& s, PlotLoopState& state) {
  flushPending(s, state);
  // No further line will push out the last chain, so it is drawn here.
  drawCounterChain(s, state);
}

void releasePlotLoop(PlotLoopState& state) {
  freeItemList(&state.fillList);
  freeItemList(&state.strokeList);
  freeItemList(&state.clipOutline);
  freeItemList(&state.counterChain);
  // clip may still refer to the outline freed above.
  state.clip = ClipRecord{};
}

std::array<float, 10> counterChannelWidths(EngineContext* workspace, float walkScale) {
  std::array<float, 10> widths{};
  if (!workspace) return widths;
  VariableWorkspace* vars = &workspace->variables.store;
  const float u = workspace->unitFactor;
  auto number = [vars](const char* name) {
    float value = 0.0f;
    getNumberVariable(vars, engineStatus().statusCode, name, value);
    return value;
  };
  const auto degrees = [](float d) { return static_cast<float>(d * M_PI / 180.0); };
  // This variable decides which of the two sets gives the widths. In the newer set types 102, 107,
  // 108 and 109 stay 0, so their chains are drawn as single paths.
  if (isVariableDefined(vars, engineStatus().statusCode, "CNTP.MAXCD")) {
    const float crease = number("CRECHD") * u;
    // The taper narrows the channel on both sides: at unit factor 1, CHWWG 1.5, CRECHD 0.4 and 15
    // degrees give 1.5 - 0.8 * 0.268 = 1.286.
    const float wg = number("CHWWG") * u - 2 * crease * std::tan(degrees(number("CNTP.TAWG")));
    const float xg = number("CHWXG") * u - 2 * crease * std::tan(degrees(number("CNTP.TAXG")));
    widths[0] = widths[5] = wg * walkScale;
    widths[1] = widths[6] = xg * walkScale;
    // The opening of a V from its height and full angle: 0.5 and 90 degrees give 2 * 0.5 * tan(45)
    // = 1.
    widths[3] = 2 * number("CHGT") * u * std::tan(degrees(number("CNTP.TAP")) / 2) * walkScale;
    widths[4] = std::min(2 * number("CHAMFD") * u * std::tan(degrees(number("CNTP.TAC")) / 2), number("CNTP.MAXCD")) *
                walkScale;
    return widths;
  }
  // The older set: the tapered tools' top widths for the channel line
  // types (100, 105, 101, 106, 109, 108, 107 from tools 1, 2, 3, 4, 5, 9,
  // 10) and "TW3".."TW5" for 102..104.
  constexpr std::array<std::pair<int, int>, 7> kToolOfType{
      {{0, 1}, {5, 2}, {1, 3}, {6, 4}, {9, 5}, {8, 9}, {7, 10}}};
  for (const auto& [index, tool] : kToolOfType) widths[static_cast<size_t>(index)] = toolTopWidth(workspace, tool, nullptr);
  widths[2] = number("TW3");
  widths[3] = number("TW4");
  widths[4] = number("TW5");
  // Drops any status the lookups above left, so that it does not hold up the drawing that follows.
  clearStatus(engineStatus());
  for (float& width : widths) width *= walkScale * u;
  return widths;
}

}  // namespace engine
