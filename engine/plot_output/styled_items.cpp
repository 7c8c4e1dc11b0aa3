#include "engine/plot_output/styled_items.h"

#include <algorithm>

#include "engine/base/bridge_set.h"
#include "engine/base/item.h"
#include "engine/drivers/driver_calls.h"
#include "engine/plot/plot_context.h"
#include "engine/sections/section_tree.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "engine/session/engine_defaults.h"
#include "engine/plot_output/device_pens.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/tool_passes.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/pattern_expansion.h"
#include "engine/plot_output/style_sets.h"

namespace engine {

namespace {

constexpr int32_t kCompositePen = 10101;

bool physicalPenDraws(int32_t pen) { return pen % 100 > 0; }

// The line width of the next item: the printer driver's line width while a
// printer plot runs, else the screen surface's on the surface devices.
void setOutputWidth(PlotContext* plot, float width) {
  if (plotGlobals().printerPlot) {
    if (plot->mode == kDeviceModeDriver && plot->driver) setDriverLineWidth(*plot->driver, width);
    return;
  }
  if (plotGlobals().plotDevice != kPlotDeviceDriver && plot->mode == kDeviceModeScreen && plot->surface)
    plot->surface->SetLineWidth(width);
}

// Whether a line or Bezier asks for its line type to be expanded.
bool wantsExpansion(const Item* item, int32_t pen) {
  if (pen >= kCompositePen) return true;
  const LineItem* line = asLine(item);
  if (line && line->bridges && line->bridges->bridgeCount >= 1) return true;
  return item->typeCode >= 267 && item->typeCode <= 270;
}

// Each piece of the list with its own output style.
void drawPieces(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
                bool clipFlag, ItemWalk* walk, Item* pieces, StyleSet* plotStyles) {
  while (pieces) {
    Item* piece = pieces;
    pieces = piece->next;
    piece->next = nullptr;
    const OutputStyle style = itemOutputStyle(piece, walk, plotStyles);
    const int32_t pen = counterChannelPen(style);
    if (!physicalPenDraws(pen) || (piece->kind == ItemKind::Line && piece->typeCode == 99)) {
      freeItem(&piece);
      continue;
    }
    setOutputWidth(plot, style.width);
    if (drawItemByKind(workspace, view, plot, clip, clipFlag, piece, pen, walk ? &walk->cursor : nullptr) != 0)
      freeItem(&piece);
  }
}

bool listHolds(const Item* list, const Item* item) {
  for (; list; list = list->next)
    if (list == item) return true;
  return false;
}

bool simplifiedImageDropped(const Item* item, const ItemWalk* walk) {
  if (!item || item->kind != ItemKind::Image || !plotGlobals().lockedDraw || !walk) return false;
  const ItemTreeNode* section = walkCurrentSection(walk);
  return section && section->record && section->record->sectionClass == 992;
}

}  // namespace

int32_t itemStylePen(const Item* item, const ItemWalk* walk, StyleSet* plotStyles) {
  return itemOutputStyle(item, walk, plotStyles).pen;
}

int64_t drawStyledItem(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
                       bool clipFlag, ItemWalk* walk, Item* item, StyleSet* plotStyles, int16_t lineTypeOutputMode,
                       Item** collector) {
  const int mode = std::max<int>(lineTypeOutputMode, 101);
  Item** labelsOut = lineTypeOutputMode != 0 ? collector : nullptr;
  if (!item) {
    if (walk) {
      Item* pending = nullptr;
      flushPatternChain(workspace, walk, mode, &pending, lineTypeOutputMode, labelsOut);
      drawPieces(workspace, view, plot, clip, clipFlag, walk, pending, plotStyles);
    }
    PictureMemory& tools = pictureMemory();
    if (toolPassCollectionActive(plot, tools.tools))
      drawToolPassItems(workspace, view, plot, clip, clipFlag, walk, plotStyles, tools.tools, nullptr,
                        tools.toolPath);
    return 0;
  }
  item->next = nullptr;
  const OutputStyle style = itemOutputStyle(item, walk, plotStyles);
  const int32_t pen = counterChannelPen(style);
  const bool lineLike = item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
  if (walk && lineLike && (lineTypeOutputMode != 0 || wantsExpansion(item, pen))) {
    Item* slot = item;
    bool changed = false;
    const int expansion = lineTypeOutputMode != 0 ? lineTypeOutputMode : std::max<int>(pen / 100, 101);
    // With an output mode the line type's output definition comes first: a
    // "( n , d )" label gives parallel lines, any other label its texts,
    // which go in front of the collector's list for the second pass.
    expandPatternedLineType(workspace, walk, expansion, false, &slot, &changed, lineTypeOutputMode, labelsOut);
    // An item neither taken into the chain nor handed back was replaced.
    if (walk->patternChain.tail != item && !listHolds(slot, item)) freeItem(&item);
    drawPieces(workspace, view, plot, clip, clipFlag, walk, slot, plotStyles);
    return 0;
  }
  if (walk && !lineLike) {
    // Pieces the chain still holds come before an item of another kind.
    Item* pending = nullptr;
    flushPatternChain(workspace, walk, mode, &pending, lineTypeOutputMode, labelsOut);
    drawPieces(workspace, view, plot, clip, clipFlag, walk, pending, plotStyles);
  }
  if (simplifiedImageDropped(item, walk)) {
    freeItem(&item);
    return 0;
  }
  const bool onScreen = plotGlobals().plotDevice == kPlotDeviceScreen;
  if (item->kind == ItemKind::Line && (item->typeCode == 99 || (item->typeCode == 215 && !onScreen))) {
    freeItem(&item);
    return 0;
  }
  PictureMemory& tools = pictureMemory();
  if (toolPassCollectionActive(plot, tools.tools)) {
    drawToolPassItems(workspace, view, plot, clip, clipFlag, walk, plotStyles, tools.tools, item, tools.toolPath);
    return 0;
  }
  if (!physicalPenDraws(pen)) {
    freeItem(&item);
    return 0;
  }
  setOutputWidth(plot, style.width);
  return drawItemByKind(workspace, view, plot, clip, clipFlag, item, pen, walk ? &walk->cursor : nullptr);
}

}  // namespace engine
