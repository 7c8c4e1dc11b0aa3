/*
 * Records point marks and marked lines, draws them as symbols in the current view, and keeps the
 * view's plot state that this drawing depends on. Marks go into the workspace's list whether or
 * not a plot exists; they are drawn at once only while the workspace's plotted flag is set, and
 * redrawMarks can draw them later. saveViewPlotState hands a finished plot to the view and raises
 * that flag, and resetViewPlotState lowers it. The position marker remembers where it was last
 * drawn, so that a move can treat the old place and the new one in one step.
 */
#include "engine/plot_output/view_marks.h"

#include <algorithm>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/screen_output.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {

// releaseItemList wants the address of a pointer, so it gets that of the local parameter.
void ItemRefListDeleter::operator()(ItemListEntry* first) const { releaseItemList(&first); }

namespace {

constexpr int16_t kMarkItemNumber = 32767;
// Serves as the symbol size on an inactive plot, as the upper limit under a view box, and as the
// text cell height until one is set.
constexpr float kFixedSymbolSize = 2.6f;

// The list of copied lines with its tail, kept so that appending needs no walk. The tail does not
// own its item and must be cleared together with the list. While ready is false, the next
// markLineEnds starts from an empty list.
struct MarkedLines {
  ItemListPtr lines;
  Item* last = nullptr;
  bool ready = false;
};

MarkedLines& marked() {
  static MarkedLines m;
  return m;
}

float& textCellHeightSetting() {
  static float height = kFixedSymbolSize;
  return height;
}

// Complement mode cannot be had on a context that has a view box.
bool setComplement(PlotContext* plot, bool on) {
  // Switching off always succeeds, so callers need not check it. A refused switch-on leaves the
  // mode as it was and records ADVERS in the engine status.
  if (on && !boxIsVoid(plot->viewBox)) {
    engineStatus().statusCode.set(status::ADVERS);
    return false;
  }
  plot->complementMode = on ? 1 : 0;
  return true;
}

// Types 1 and 2 give symbols 3 and 4; any other type, such as one set by setLastMarkType, gives 5.
int32_t symbolOfMark(int16_t markType) {
  return markType == 1 ? 3 : markType == 2 ? 4 : 5;
}

// The position is the start of the mark's geometry and goes through the view's current plot
// transform, so a stored mark follows a changed view when it is drawn again.
void drawMarkSymbol(EngineView* view, const LineItem& mark) {
  if (!view->plot) return;
  drawPlotSymbol(view, view->plot, symbolOfMark(mark.typeCode), mark.geometry.start, kNoDirection,
                 view->plotState.plotTransform, plotSymbolSize(*view->plot));
}

// The newest mark drawn in the current view.
void drawLastMark(EngineContext* workspace) {
  EngineView* view = currentView();
  const LineItem* mark = asLine(lastItemOf(workspace->markState.marks.get()));
  if (view && mark) drawMarkSymbol(view, *mark);
}

}  // namespace

// A mark is a line item of zero length with its mark type in typeCode. It is appended at the tail,
// where drawLastMark and setLastMarkType look for the newest one. Without a workspace nothing is
// recorded.
void addPointMark(int16_t markType, Point2D point) {
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return;
  LineItem* mark = newItemOf<LineItem>();
  mark->number = kMarkItemNumber;
  mark->typeCode = markType;  // the mark type
  mark->geometry.start = point;
  mark->geometry.end = point;
  mark->geometry.radius = -1.0f;
  mark->geometry.length = 0.0f;
  mark->pointage = 0;
  Item* last = lastItemOf(workspace->markState.marks.get());
  if (last) last->next = mark;
  else workspace->markState.marks.reset(mark);
  workspace->markState.marksChanged = 1;
}

// The mark is recorded first because drawLastMark takes it from the tail of the list.
void markPoint(Point2D point) {
  addPointMark(1, point);
  EngineContext* workspace = currentWorkspace();
  if (workspace && workspace->markState.plotted) drawLastMark(workspace);
}

void markPointType2(Point2D point) {
  addPointMark(2, point);
  EngineContext* workspace = currentWorkspace();
  if (workspace && workspace->markState.plotted) drawLastMark(workspace);
}

void markLineEnds(const LineItem& line) {
  MarkedLines& m = marked();
  if (!m.ready) {
    m.lines.reset();
    m.last = nullptr;
    m.ready = true;
  }
  // The list keeps its own copy, so the caller's line may change or go away afterwards.
  Item* copy = copyItem(&line);
  copy->next = nullptr;
  if (m.last) m.last->next = copy;
  else m.lines.reset(copy);
  m.last = copy;
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  // Drawing gets a second copy, since drawItemByKind consumes its item and the first one must stay
  // in the list.
  if (workspace && workspace->markState.plotted && view && view->plot)
    drawItemByKind(workspace, view, view->plot, ClipRecord{}, false, copyItem(&line), 1, nullptr);
  // Each line thus leaves one entry in this list and two type 1 marks in the workspace.
  markPoint(line.geometry.start);
  markPoint(line.geometry.end);
}

// The list stays owned here; the pointer is good until clearMarkedLines. Null when no line is
// marked.
const Item* markedLines() { return marked().lines.get(); }

// The end marks that markLineEnds added stay in the workspace's list.
void clearMarkedLines() {
  MarkedLines& m = marked();
  m.lines.reset();
  m.last = nullptr;
  m.ready = false;
}

// Changes the stored type only; the new symbol shows when the mark is next drawn.
void setLastMarkType(int16_t markType) {
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return;
  if (Item* last = lastItemOf(workspace->markState.marks.get())) last->typeCode = markType;
}

void redrawMarks(bool normal) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view || !view->plot) return;
  for (Item* item = workspace->markState.marks.get(); item; item = item->next) {
    const LineItem* mark = asLine(item);
    if (!mark) continue;
    // In complement mode a view box makes the switch fail, so the mark is skipped. The mode is
    // switched off again after each mark and never stays on past this function.
    if (!normal && !setComplement(view->plot, true)) continue;
    drawMarkSymbol(view, *mark);
    if (!normal) setComplement(view->plot, false);
  }
}

// Draws the first symbol in complement mode and the second normally. With a view box the first is
// left out and the second is still drawn.
void drawPositionSymbols(int32_t symbol, Point2D first, Point2D second, float firstDirection,
                         float secondDirection) {
  EngineView* view = currentView();
  if (!view || !view->plot) return;
  const float size = plotSymbolSize(*view->plot);
  if (setComplement(view->plot, true)) {
    drawPlotSymbol(view, view->plot, symbol, first, firstDirection, view->plotState.plotTransform, size);
  }
  setComplement(view->plot, false);
  drawPlotSymbol(view, view->plot, symbol, second, secondDirection, view->plotState.plotTransform, size);
}

void followItemEnd(const LineItem& item) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !workspace->markState.plotted || !view || !view->plotState.showPosition) return;
  // The position is stored even while the marker is hidden or suppressed; a later refresh picks it
  // up from here.
  view->plotState.position = item.geometry.end;
  view->plotState.direction = segmentEndTangentAngle(item.geometry);
  refreshPositionMarker();
}

void refreshPositionMarker() {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view || !workspace->markState.plotted) return;
  ViewPlotState& s = view->plotState;
  if (!s.showPosition || !s.positionShown || s.suppressMarker) return;
  // Compared exactly, so any change in position or direction counts as a move.
  const bool moved = s.position.x != s.drawnPosition.x || s.position.y != s.drawnPosition.y ||
                     s.direction != s.drawnDirection;
  if (!moved) return;
  drawPositionSymbols(1, s.drawnPosition, s.position, s.drawnDirection, s.direction);
  // Updated only after drawing, because these fields say where the symbol stands on the plot. A
  // refresh that returns early leaves them alone, and the next one still starts from the right
  // place.
  s.drawnPosition = s.position;
  s.drawnDirection = s.direction;
}

float plotSymbolSize(const PlotContext& plot) {
  if (!plot.active) return kFixedSymbolSize;
  // The size is 2.3 percent of the view box height, capped at 2.6: a height of 100 gives 2.3, and
  // a height of 200 would give 4.6 and is cut to 2.6.
  if (!boxIsVoid(plot.viewBox))
    return std::min(0.023f * (plot.viewBox.ymax - plot.viewBox.ymin), kFixedSymbolSize);
  return textCellHeightSetting();
}

void setTextCellHeight(float height) { textCellHeightSetting() = height; }
float textCellHeight() { return textCellHeightSetting(); }

// Gives xmin, xmax, ymin, ymax of the view's window in coordinates before the plot transform.
// Without a current view, out is left untouched.
void viewWindowBox(float out[4]) {
  EngineView* view = currentView();
  if (!view) return;
  ViewPlotState& s = view->plotState;
  // The box is worked out once and kept in the plot filter's first window node; saving or
  // resetting the plot state clears windowBoxKept and so forces a new one. A void view box gives
  // four zeros.
  if (!s.windowBoxKept || !s.plotFilter.windows) {
    BoundingBox box{};
    if (view->plot && !boxIsVoid(view->plot->viewBox)) {
      Transform2D inverse;
      invertTransform(s.plotTransform, inverse);
      const BoundingBox& v = view->plot->viewBox;
      // All four corners are needed: under a rotation, any of them can become an extreme of the
      // upright box.
      Point2D corners[4] = {{v.xmin, v.ymin}, {v.xmax, v.ymin}, {v.xmin, v.ymax}, {v.xmax, v.ymax}};
      // The limits start inside out, so the first corner replaces all four.
      box = BoundingBox{1e30f, -1e30f, 1e30f, -1e30f};
      for (Point2D c : corners) {
        Point2D p;
        transformPoint(c, inverse, p);
        box.xmin = std::min(box.xmin, p.x);
        box.xmax = std::max(box.xmax, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.ymax = std::max(box.ymax, p.y);
      }
    }
    // An existing first node is overwritten in place and keeps its links; a new one is made only
    // when there is none.
    RangeNode* node = s.plotFilter.windows;
    if (!node) {
      node = newRangeNode();
      node->nextCategory = nullptr;
      node->nextRange = nullptr;
      s.plotFilter.windows = node;
    }
    node->category = kCatWindow;
    node->window = {box.xmin, box.xmax, box.ymin, box.ymax};
    s.windowBoxKept = 1;
  }
  for (int i = 0; i < 4; ++i) out[i] = s.plotFilter.windows->window[static_cast<size_t>(i)];
}

void resetViewExtents() { resetViewExtentsOf(currentView()); }

// Takes over the plot, the items and the filter's lists, while the item lists are duplicated and
// stay the caller's. Without a current view nothing is taken and the caller still owns everything.
// The plot must not be the one the view already holds, since that one is deleted first.
void saveViewPlotState(PlotContext** plot, const Transform2D& transform, ItemFilter* filter, Item* items,
                       const SectionCursor& section, const ItemListEntry* lists) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!view) return;
  ViewPlotState& s = view->plotState;
  deletePlotDevice(&view->plot);
  view->plot = *plot;
  *plot = nullptr;
  s.plotTransform = transform;
  resetItemFilter(&s.plotFilter);
  s.windowBoxKept = 0;
  if (filter) {
    // The given filter's pointers must be cleared after sharing, or two filters would hold the
    // same lists as their own.
    shareItemFilter(*filter, &s.plotFilter);
    // The lists now belong to the view; the given filter passes everything.
    filter->categories = nullptr;
    filter->windows = nullptr;
    initItemFilter(filter);
  }
  copySectionCursor(section, &s.plotSection);
  s.plottedItems.reset(items);
  if (workspace) workspace->markState.plotted = 1;
  s.plotted = 1;
  s.plotItemLists.reset(duplicateItemList(lists));
}

void resetViewPlotState(bool deletePlot) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!view) return;
  ViewPlotState& s = view->plotState;
  s.plotSection = SectionCursor{};
  // The workspace's flag decides when there is a workspace; the view's own flag is only the
  // fallback.
  const bool plotted = workspace ? workspace->markState.plotted : s.plotted;
  if (plotted) {
    // Without deletePlot the device stays with the view, while the items, filter and lists that
    // belonged to the plot still go.
    if (deletePlot) deletePlotDevice(&view->plot);
    s.plottedItems.reset();
    resetItemFilter(&s.plotFilter);
    s.windowBoxKept = 0;
    // Levels that took their input from the plot take it from the keyboard.
    auto& calls = g.interpreter.calls;
    // The clamp keeps the loop inside the table: with 10 records, an execution level of 12 gives a
    // top of 9.
    const int top = std::clamp<int>(calls.executionLevel, 0, static_cast<int>(calls.levelRecords.size()) - 1);
    for (int level = 0; level <= top; ++level) {
      uint8_t& source = calls.levelRecords[static_cast<size_t>(level)].inputSource;
      if (source == 1 || source == 2) source = 0;
    }
    s.plotItemLists.reset();
  }
  // Lowered even when nothing was plotted; from here on new marks are recorded without being
  // drawn.
  if (workspace) workspace->markState.plotted = 0;
  s.plotted = 0;
}

}  // namespace engine
