/*
 * Draws what lies under and around a canvas's parts: sheet fills with triangles and outlines,
 * copies of the sheets' items, filled part outlines, and part boxes with a picture strip.
 * drawCanvasSheets, fillLayoutOutlines and drawLayoutPartBoxes paint on the screen surface and
 * answer 0 without one, while plotSheetContents builds a temporary section tree and hands it to
 * plotItems. The three screen drawers leave the shared pen colour lock at 0 when they have drawn.
 * Sheet triangles and outlines are built as line lists in canvas coordinates and then carried
 * through the placement.
 */
#include "engine/design_plot/sheet_overlays.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/colour_model.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/canvas_frames.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/design_plot/plot_overlays.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot/surface_bitmaps.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/plot_output.h"
#include "engine/sections/boxes.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

LineItem* straightLine(Point2D a, Point2D b, int16_t lineType) {
  LineItem* line = makeLine(a, b);
  line->typeCode = lineType;
  return line;
}

Item* rectangleOutline(const BoundingBox& box) {
  const Point2D c[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}};
  Item* list = nullptr;
  // The sides run bottom, right, top, left, each starting where the one before ends, and (k + 1) %
  // 4 closes the ring at the first corner.
  for (int k = 0; k < 4; ++k) appendItem(&list, straightLine(c[k], c[(k + 1) % 4], 14));
  return list;
}

BoundingBox intersection(const BoundingBox& a, const BoundingBox& b) {
  // The fields are listed as xmin, xmax, ymin, ymax. Boxes that do not meet would give a minimum
  // above a maximum, so drawCanvasSheets tests boxesOverlap first.
  return BoundingBox{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
                     std::min(a.ymax, b.ymax)};
}

BoundingBox grown(const BoundingBox& box, float by) {
  return BoundingBox{box.xmin - by, box.xmax + by, box.ymin - by, box.ymax + by};
}

// The sheets' visiting order: 2, 3, ..., n, then 1.
std::vector<size_t> sheetOrder(size_t count) {
  std::vector<size_t> order;
  // Indices count from 0: three sheets give 1, 2, 0, so the first sheet is painted last and lies
  // over the others where they overlap.
  for (size_t k = 1; k < count; ++k) order.push_back(k);
  if (count > 0) order.push_back(0);
  return order;
}

pal::COLORREF sheetColour(const CanvasSheet& sheet) {
  // The first kind is tested before the second, so a sheet with both flags takes the first colour;
  // the outline types follow the same order.
  return contrastWithBackground(sheet.firstKind ? kFirstSheetColour
                                : sheet.secondKind ? kSecondSheetColour
                                                   : kOtherSheetColour);
}

// The line pieces drawn plainly, each cut to the box.
void drawCutLines(EngineContext* workspace, EngineView* view, PlotContext* plot, Item* lines,
                  const BoundingBox& box) {
  // The list is taken over here and freed on return, so the caller must not use it again.
  ItemListPtr owned(lines);
  for (const Item* item = owned.get(); item; item = item->next) {
    Item* pieces = nullptr;
    clipItemToBox(*item, box, &pieces);
    while (pieces) {
      Item* piece = pieces;
      // The link is read and cut before drawing, because the piece is not touched again after a
      // zero answer; on any other answer it is freed here.
      pieces = pieces->next;
      piece->next = nullptr;
      if (drawItemByKind(workspace, view, plot, ClipRecord{}, false, piece, 1, nullptr) != 0) freeItem(&piece);
    }
  }
}

// The list the other way round: a mirrored outline keeps its winding.
Item* reversedLines(Item* list) {
  Item* reversed = nullptr;
  while (list) {
    Item* item = list;
    list = list->next;
    // Turning only the list round would break the chain, so each line's ends are swapped too: a-b,
    // b-c, c-a becomes a-c, c-b, b-a. The geometry is rebuilt straight, so this suits lists of
    // straight lines only.
    if (LineItem* line = item->kind == ItemKind::Line ? static_cast<LineItem*>(item) : nullptr)
      line->geometry = straightSegment(line->geometry.end, line->geometry.start);
    item->next = reversed;
    reversed = item;
  }
  return reversed;
}

bool onScreen(const PlotContext* plot) {
  return plot && plot->mode == kDeviceModeScreen && plot->surface;
}

}  // namespace

Item* boxCornerMarks(const BoundingBox& box, float tick) {
  Item* list = nullptr;
  const auto edge = [&](Point2D a, Point2D b, float length) {
    // With a tick of 6 the limit is 12.6: a side of 20 gets two marks of 6 with a gap of 8, a side
    // of 12 one whole line. A side of zero length takes the whole-line branch too, which keeps the
    // division by length from meeting zero.
    if (length > 2.1f * tick) {
      const Point2D u{(b.x - a.x) / length, (b.y - a.y) / length};
      appendItem(&list, straightLine(a, {a.x + tick * u.x, a.y + tick * u.y}, 14));
      appendItem(&list, straightLine({b.x - tick * u.x, b.y - tick * u.y}, b, 14));
    } else {
      appendItem(&list, straightLine(a, b, 14));
    }
  };
  const float w = box.xmax - box.xmin;
  const float h = box.ymax - box.ymin;
  edge({box.xmin, box.ymin}, {box.xmax, box.ymin}, w);
  edge({box.xmax, box.ymin}, {box.xmax, box.ymax}, h);
  edge({box.xmax, box.ymax}, {box.xmin, box.ymax}, w);
  edge({box.xmin, box.ymax}, {box.xmin, box.ymin}, h);
  return list;
}

Item* sheetTriangle(const BoundingBox& first) {
  const float w = first.xmax - first.xmin;
  const float h = first.ymax - first.ymin;
  const float small = std::min(w, h);
  // The sum of the sides decides for ordinary shapes, and 0.6 of the short side caps long ones:
  // 210 by 297 gives min(126, 91.26) = 91.26, 100 by 300 gives min(60, 72) = 60.
  const float d = std::min(0.6f * small, 0.18f * (small + std::max(w, h)));
  const Point2D corner{first.xmin, first.ymax};
  const Point2D along{first.xmin + d, first.ymax};
  const Point2D down{first.xmin, first.ymax - 0.75f * d};
  Item* list = nullptr;
  appendItem(&list, straightLine(corner, along, 14));
  appendItem(&list, straightLine(along, down, 14));
  appendItem(&list, straightLine(down, corner, 14));
  return list;
}

int drawCanvasSheets(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement) {
  if (!workspace || !onScreen(plot) || workspace->sheetList.sheets.empty()) return 0;
  const std::vector<CanvasSheet>& sheets = workspace->sheetList.sheets;
  PlotGlobals& g = plotGlobals();
  // The pen colour stays locked through all the fills and is released before the outlines, which
  // carry their own line types.
  g.penColourLocked = 1;
  int filled = 0;
  for (size_t k : sheetOrder(sheets.size())) {
    const CanvasSheet& sheet = sheets[k];
    BoundingBox box;
    transformBox(placement, sheet.box, &box);
    if (!boxesOverlap(box, plot->viewBox)) continue;
    const pal::COLORREF light = sheetColour(sheet);
    ItemListPtr area(rectangleOutline(intersection(box, plot->viewBox)));
    fillOutlinesInColour(view, plot, area.get(), light);
    ItemListPtr triangle(sheetTriangle(sheets[0].box));
    // The triangle already fits the first sheet; for the others the sheet's placement carries it
    // over. A negative determinant means that placement mirrors, which reverses the ring, so the
    // list is turned back.
    if (k != 0) {
      transformItemList(sheet.placement, triangle.get());
      if (transformDeterminant(sheet.placement) < 0.0f) triangle.reset(reversedLines(triangle.release()));
    }
    transformItemList(placement, triangle.get());
    fillOutlinesInColour(view, plot, triangle.get(), scaleColorref(light, kSheetTriangleShade));
    ++filled;
  }
  g.penColourLocked = 0;
  if (workspace->sheetList.showOutlines) {
    // The outlines get a round of their own, so that no sheet's fill covers an outline drawn
    // before it.
    for (size_t k : sheetOrder(sheets.size())) {
      const CanvasSheet& sheet = sheets[k];
      BoundingBox box;
      transformBox(placement, sheet.box, &box);
      if (!boxesOverlap(box, plot->viewBox)) continue;
      Item* outline = sheet.firstKind ? boxCornerMarks(sheet.box, kSheetOutlineTick) : rectangleOutline(sheet.box);
      const int16_t lineType = sheet.firstKind    ? kFirstSheetOutlineType
                               : sheet.secondKind ? kSecondSheetOutlineType
                                                  : kOtherSheetOutlineType;
      for (Item* item = outline; item; item = item->next) item->typeCode = lineType;
      transformItemList(placement, outline);
      drawCutLines(workspace, view, plot, outline, plot->viewBox);
    }
  }
  return filled;
}

int32_t plotSheetContents(EngineContext* workspace, EngineView* view, PlotContext* plot, int32_t scanMode,
                          const Transform2D& placement, DisplaySettings* settings, bool windowed) {
  if (!workspace || !plot || workspace->sheetList.sheets.empty()) return 0;
  const std::vector<CanvasSheet>& sheets = workspace->sheetList.sheets;
  std::vector<size_t> shown;
  for (size_t k = 0; k < sheets.size(); ++k) {
    BoundingBox box;
    transformBox(placement, sheets[k].box, &box);
    if (!sheets[k].secondKind && sheets[k].items && boxesOverlap(box, plot->viewBox)) shown.push_back(k);
  }
  if (shown.empty()) return 0;
  // The step is chosen for section numbers from 10 up to 29900. Any status left by the choice is
  // cleared, and a step of zero or less ends the call with nothing plotted.
  const int16_t step = chooseItemNumberStep(10, 29900, static_cast<int>(shown.size()), 0);
  clearStatus(engineStatus());
  if (step <= 0) return 0;
  ItemTreeNode* root = newNamedSectionNode("CT");
  BoundingBox all = emptyBox();
  int number = 10;
  for (size_t k : shown) {
    char name[16];
    // The name follows the sheet's place in the full list, not among those shown: sheets 1 and 3
    // alone become C1 and C3, numbered 10 and 10 + step.
    std::snprintf(name, sizeof name, "C%zu", k + 1);
    ItemTreeNode* section = defineSection(newNamedSectionNode(""), name, static_cast<int16_t>(number), root);
    number += step;
    Item* copies = copyItemList(sheets[k].items.get());
    // The box and the number step are taken from the whole list, before the loop below takes it
    // apart.
    itemListBox(copies, &section->box);
    unionBox(section->box, &all);
    int16_t itemNumber = 0;
    const int16_t itemStep = listNumberStep(copies);
    while (copies) {
      Item* item = copies;
      copies = copies->next;
      item->next = nullptr;
      // Sections and END items are dropped before the number is raised, so the kept items are
      // numbered evenly: step, 2 x step and so on.
      if (item->kind == ItemKind::Section || item->kind == ItemKind::End) {
        freeItem(&item);
        continue;
      }
      itemNumber = static_cast<int16_t>(itemNumber + itemStep);
      item->number = itemNumber;
      insertItemInSection(workspace, item, section, nullptr);
    }
  }
  root->box = all;
  SectionCursor cursor;
  setSectionCursor(workspace, root, &cursor);
  ItemFilter filter;
  initItemFilter(&filter);
  ItemPlotRequest request;
  request.cursor = &cursor;
  request.filter = &filter;
  request.scanMode = scanMode;
  request.placement = placement;
  request.windowed = windowed;
  request.settings = settings;
  // The request points at the local cursor and filter, and the cursor at the temporary tree, so
  // these are released only after the walk.
  const int32_t visited = plotItems(workspace, view, plot, request);
  resetItemFilter(&filter);
  freeItemTree(&root);
  return visited;
}

int fillLayoutOutlines(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement) {
  if (!workspace || !view || !view->layoutRecord || !onScreen(plot)) return 0;
  const pal::COLORREF colour = contrastWithBackground(kLayoutOutlineColour);
  int filled = 0;
  for (int32_t part : view->layoutRecord->parts) {
    // Part numbers start at 1 and index the array directly, so the range is checked before the
    // outline is read.
    if (part < 1 || part > kMaxParts || !workspace->parts[static_cast<size_t>(part)].outline) continue;
    ItemListPtr area = clipAreaToBox(placement, plot->clipBox, workspace->parts[static_cast<size_t>(part)].outline);
    if (!area || !listHasLine(area.get())) continue;
    // The double fill goes to the first part that is really filled: if the layout's first part has
    // no outline, the next one gets it.
    for (int k = filled == 0 ? 2 : 1; k > 0; --k) fillItemList(*plot->surface, view, colour, area.get());
    ++filled;
  }
  plot->surface->ResetLineStyle();
  plotGlobals().penColourLocked = 0;
  return filled;
}

int drawLayoutPartBoxes(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement) {
  if (!workspace || !view || !view->layoutRecord || !onScreen(plot)) return 0;
  const ViewLayoutRecord& layout = *view->layoutRecord;
  CScreenPlot& surface = *plot->surface;
  const pal::COLORREF green = contrastWithBackground(kLayoutPartBoxColour);
  int drawn = 0;
  for (int32_t part : layout.parts) {
    if (part < 1 || part > kMaxParts) continue;
    BoundingBox box;
    transformBox(placement, workspace->parts[static_cast<size_t>(part)].box, &box);
    if (box.xmin > box.xmax) continue;
    // A box from 0 to 100 gets a background line from -1.16 to 101.16 and then the green one from
    // -0.29 to 100.29.
    drawBoxOutline(surface, view, grown(box, 4 * 0.29f), 1, screenBackground());
    drawBoxOutline(surface, view, grown(box, 0.29f), 1, green);
    ++drawn;
  }
  plotGlobals().penColourLocked = 0;
  // Collected segments go out before the pictures, which are painted through the device context
  // and would otherwise be crossed by lines flushed later.
  flushSegmentBuffer(view, plot);
  surface.Flush();
  if (layout.showPictures && surface.deviceContext) {
    const int w = layout.pictureWidth;
    const int m = layout.pictureMargin;
    int left = layout.deviceX;
    for (const auto& picture : layout.pictures) {
      surface.FillRectColour(kPictureFrameColour, left - m, layout.deviceY - m, left + w + m, layout.deviceY + w + m);
      // An empty picture slot still gets its grey frame and keeps its place in the row.
      if (picture) drawBitmapStretched(surface.deviceContext, *picture, pal::RECT{left, layout.deviceY, left + w,
                                                                                layout.deviceY + w});
      // The step is w + 3m: with w = 100 and m = 5 one frame ends at left + 105 and the next
      // begins at left + 110, leaving one margin between them.
      left += w + 2 * m + m;
    }
  }
  return drawn;
}

}  // namespace engine
