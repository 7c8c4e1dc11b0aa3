/*
 * Gathers connected tool-path items into one pending path and sends it to the plot driver once per
 * cutting pass. An item either extends the pending path or causes that path to be flushed and then
 * starts the next one, so the last path is drawn only when a null item arrives. The pending state
 * belongs to the caller and carries over between calls. Flushing uses the plot's driver unchecked,
 * so toolPassCollectionActive must have answered true for the plot first.
 */
#include "engine/plot_output/tool_passes.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/drivers/driver_calls.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

// This range check guards each index into table.entries: type 140 is entry 0 and type 169 is entry
// 29.
bool isToolLineType(int16_t lineType) {
  return lineType >= kFirstToolLineType && lineType <= kLastToolLineType;
}

// Kinds other than line and Bezier answer false and leave both points untouched; such an item
// never joins a path.
bool itemEnds(const Item* item, Point2D& start, Point2D& end) {
  if (const LineItem* line = asLine(item)) {
    start = line->geometry.start;
    end = line->geometry.end;
    return true;
  }
  if (item->kind == ItemKind::Bezier) {
    const auto* b = static_cast<const BezierItem*>(item);
    start = b->start;
    end = b->end;
    return true;
  }
  return false;
}

// Draws the items of the path one by one with the pen; each is consumed.
void drawPath(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip, bool clipFlag,
              ItemWalk* walk, Item* items, int32_t pen) {
  while (items) {
    Item* one = items;
    items = one->next;
    one->next = nullptr;
    // A nonzero answer means the item was not consumed, so it is freed here.
    if (drawItemByKind(workspace, view, plot, clip, clipFlag, one, pen, walk ? &walk->cursor : nullptr) != 0)
      freeItem(&one);
  }
}

void flushPath(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
               bool clipFlag, ItemWalk* walk, StyleSet* styles, const ToolTable& table,
               PendingToolPath& pending) {
  // The path moves into a local owner and the line type is cleared before any return, so a path
  // that is not drawn is still freed and pending is ready for the next item.
  ItemListPtr path = std::move(pending.items);
  const int16_t lineType = pending.lineType;
  pending.lineType = 0;
  if (!path) return;
  float depth = 0.0f;
  const int32_t passes = toolPassCount(table, lineType, depth);
  // The first item's style stands for the whole path, since the joined items share one line type.
  const OutputStyle style = itemOutputStyle(path.get(), walk, styles);
  int32_t pen = style.pen;
  if (pen % 100 == 0) return;
  PlotDriverHandle& driver = *plot->driver;
  if (!isToolLineType(lineType)) {
    // A path of another line type has no tool: it is drawn once as it is.
    drawPath(workspace, view, plot, clip, clipFlag, walk, path.release(), pen);
    return;
  }
  if (table.widthToDriver) {
    setDriverLineWidth(driver, style.width);
  } else if (plotGlobals().plotDevice == kPlotDeviceDriver && style.devicePen >= 0) {
    // The device pen replaces the last two digits and the hundreds stay: pen 10101 with device pen
    // 7 becomes 10107.
    pen = pen / 100 * 100 + style.devicePen;
  }
  const ToolEntry& tool = table.entries[size_t(lineType - kFirstToolLineType)];
  // The tool's parameters hold for the whole path and go out once; only the pass depth changes
  // inside the loop.
  setDriverFloatParameter(driver, kDefaultDepthParameter, table.defaultDepth);
  setDriverIntParameter(&driver, kToolValueParameter, tool.value);
  setDriverTextParameter(driver, kToolNameParameter, tool.name);
  setDriverIntParameter(&driver, kToolKindParameter, tool.kind);
  for (int32_t i = 1; i <= passes; ++i) {
    // The depth grows in equal steps and ends at the full depth: depth 10 in 4 passes gives 2.5,
    // 5, 7.5 and 10.
    setDriverFloatParameter(driver, kPassDepthParameter, i * depth / passes);
    // Every pass but the last draws a copy; the last draws the path itself.
    drawPath(workspace, view, plot, clip, clipFlag, walk, i < passes ? copyItemList(path.get()) : path.release(),
             pen);
  }
}

}  // namespace

bool toolPassCollectionActive(const PlotContext* plot, const ToolTable& table) {
  return table.active && plot && plot->mode == kDeviceModeDriver && plot->driver &&
         plotGlobals().plotDevice == kPlotDeviceDriver;
}

int32_t toolPassCount(const ToolTable& table, int16_t lineType, float& depth) {
  depth = table.defaultDepth;
  if (!isToolLineType(lineType)) return 1;
  const ToolEntry& tool = table.entries[size_t(lineType - kFirstToolLineType)];
  if (tool.depthMode == 1 || tool.depthMode == 2) depth = tool.depth;
  // The tolerance test also keeps the division away from a zero pass depth. Adding 0.99 rounds a
  // started pass up: depth 10 with pass depth 3 gives 4.32, so 4 passes, while depth 9 gives 3.99,
  // so 3.
  if (tool.kind >= 1 && tool.kind <= 5 && tool.passDepth > kPointTolerance)
    return static_cast<int32_t>(depth / tool.passDepth + 0.99f);
  return 1;
}

void drawToolPassItems(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
                       bool clipFlag, ItemWalk* walk, StyleSet* styles, const ToolTable& table, Item* item,
                       PendingToolPath& pending) {
  Point2D start;
  Point2D end;
  const bool hasEnds = item && itemEnds(item, start, end);
  // Only an item that starts at the pending end joins; one that touches it with its own end point
  // starts a new path, as items are not reversed.
  if (hasEnds && isToolLineType(item->typeCode) && pending.items && item->typeCode == pending.lineType &&
      pointsCoincide(start, pending.end)) {
    item->next = nullptr;
    Item* path = pending.items.release();
    appendItem(&path, item);
    pending.items.reset(path);
    pending.end = end;
    return;
  }
  flushPath(workspace, view, plot, clip, clipFlag, walk, styles, table, pending);
  if (!item) return;
  item->next = nullptr;
  pending.items.reset(item);
  pending.lineType = item->typeCode;
  pending.end = hasEnds ? end : Point2D{};
}

void resetToolPasses(PendingToolPath& pending) {
  pending.items.reset();
  pending.lineType = 0;
  pending.end = Point2D{};
}

}  // namespace engine
