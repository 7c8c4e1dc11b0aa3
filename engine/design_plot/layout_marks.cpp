/*
 * Writes text over layouts that are already arranged: a count on each rubber sheet used more than
 * once, and the part's name on each placement in view. Both walks take a section's box, carry it
 * through the placement and derive the text's position from the result. They share the engine's
 * status word, which they clear after reading variables and names, so a caller must collect any
 * pending status first. The section nodes belong to the workspace's tree and are only borrowed
 * here.
 */
#include "engine/design_plot/layout_marks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/canvas_frames.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/transform.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot/text_measure.h"
#include "engine/plot_output/plot_output.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr float kLabelHeightFactor = 0.254f;

// The section nodes directly below a section.
void directSubsections(ItemTreeNode* node, std::vector<ItemTreeNode*>& out) {
  forEachEntry(node, [&](const SectionEntry& entry) {
    if (entry.section) out.push_back(entry.section);
  });
}

// The sheet number of a name "S<sheet>RT<type>", or -1.
int sheetOf(const ItemTreeNode* node) {
  // The name is taken by its fixed length and its trailing blanks are cut. An all-blank name
  // becomes empty, because npos + 1 is 0.
  std::string name(node->record->name.data(), kSectionNameLength);
  name.erase(name.find_last_not_of(' ') + 1);
  int sheet = -1, type = -1, used = 0;
  // %n is not counted in sscanf's result, so 2 means both numbers were read. Comparing used with
  // the whole length refuses trailing text: "S3RT1" gives sheet 3, "S3RT1X" gives -1.
  if (std::sscanf(name.c_str(), "S%dRT%d%n", &sheet, &type, &used) != 2) return -1;
  return used == static_cast<int>(name.size()) && type >= 0 ? sheet : -1;
}

float sheetCount(EngineContext* workspace, int sheet) {
  char variable[48];
  std::snprintf(variable, sizeof variable, "RUBS.S%d.NSHEET", sheet);
  float count = 0.0f;
  getNumberVariable(&workspace->variables.store, engineStatus().statusCode, variable, count);
  engineStatus().statusCode.clear();  // a sheet without the variable counts once
  return count;
}

}  // namespace

int drawRubberSheetCounts(EngineContext* workspace, EngineView* view, PlotContext* plot,
                          const Transform2D& placement, const DisplaySettings& settings) {
  if (!workspace || !workspace->root) return 0;
  ItemTreeNode* layout = lookupSection(workspace, workspace->root, "RLAYOUT");
  if (!layout) return 0;
  std::vector<ItemTreeNode*> sheets;
  directSubsections(layout, sheets);
  // The height follows the placement's scale, so the text keeps its proportion to the sheet: a
  // name size of 10 at scale 0.5 gives 1.27.
  const float h = kLabelHeightFactor * settings.sectionNameSize * transformScale(placement);
  int written = 0;
  for (ItemTreeNode* node : sheets) {
    const int sheet = sheetOf(node);
    if (sheet < 0 || boxIsVoid(node->box)) continue;
    const float count = sheetCount(workspace, sheet);
    if (count <= 1.0f) continue;
    BoundingBox placed;
    // The corner is taken from the box after the transform, so the text sits at the top left as
    // plotted.
    transformBox(placement, node->box, &placed);
    const std::string text = "x" + std::to_string(static_cast<int>(count));
    drawPlotText(view, plot, text, Point2D{placed.xmin + 0.2f * h, placed.ymax - h}, PlotTextStyle{h, 0.0f, 0.0f},
                 kSheetCountPen);
    ++written;
  }
  return written;
}

// A missing view counts as width 0, which gives 3 on the screen and 0 elsewhere. A view 500 mm
// wide gives 4 on the screen and 6 elsewhere. kPointTolerance serves here as the growth per
// millimetre, so changing that tolerance also changes the size of the names.
float partNameBaseSize(const EngineView* view, bool onScreen) {
  const float width = view ? static_cast<float>(view->displayWidth * kScreenPixelMm) : 0.0f;
  if (!onScreen) return 0.012f * width;
  return width <= 300.0f ? 3.0f : 3.0f + kPointTolerance * (width - 300.0f);
}

int drawPartNames(EngineContext* workspace, EngineView* view, PlotContext* plot, const DisplaySettings& settings,
                  const Transform2D& placement, bool partOnly) {
  PlotGlobals& g = plotGlobals();
  if (!workspace || !plot || g.lockedDraw) return 0;
  const float size = 1.5f * partNameBaseSize(view, g.plotDevice == kPlotDeviceScreen);
  int fontNumber = 0;
  const FontMetrics* font = currentFontMetrics(workspace, fontNumber);
  const pal::COLORREF colour = contrastWithBackground(kPartNameColour);
  const int current = workspace->currentPartNumber;
  // The names are written in a colour of their own; the device's colour is
  // given back afterwards.
  const uint8_t locked = g.penColourLocked;
  int written = 0;
  for (int part : listContainerParts(workspace)) {
    if (getPartType(workspace, part) != 4 || isPartHidden(workspace, part)) continue;
    if (partOnly && current > 0 && part != current) continue;
    ItemTreeNode* section = findPartSection(workspace, part);
    ItemTreeNode* layout = section ? lookupSection(workspace, section, "LAYOUT") : nullptr;
    if (!layout) continue;
    for (ItemTreeNode* placed : listPlacementSections(layout)) {
      BoundingBox box;
      transformBox(placement, placed->box, &box);
      // The comparisons are strict, so a box that just touches the edge of the view still gets its
      // name.
      if (boxIsVoid(box) || box.xmin > plot->viewBox.xmax || box.xmax < plot->viewBox.xmin ||
          box.ymin > plot->viewBox.ymax || box.ymax < plot->viewBox.ymin)
        continue;
      std::string name;
      if (!getPartName(workspace, placementPartNumber(placed), name)) continue;
      int length = static_cast<int>(name.size());
      float fitted = size;
      fitTextToWidth(workspace, name, length, box.xmax - box.xmin, size, false, fitted);
      // The fit hands back the number of characters to keep as well as the size; with none left
      // the placement stays unnamed.
      if (length <= 0) continue;
      name.resize(static_cast<size_t>(length));
      float width = 0.0f, height = 0.0f;
      measureText(font, 0.0f, name, fitted, width, height);
      // For a box from 0 to 100 with a text 40 wide at size 5, x is 50 - 20 + 3 = 33, and y lies
      // 2.5 below the middle.
      const Point2D at{(box.xmin + box.xmax) * 0.5f - 0.5f * width + 0.6f * fitted,
                       (box.ymin + box.ymax) * 0.5f - 0.5f * fitted};
      g.penColourLocked = 1;
      if (plot->surface) plot->surface->SetPenColour(colour);
      drawPlotTextBuffered(view, plot, name, at, PlotTextStyle{fitted, 0.0f, settings.sectionNameSlant}, kPartNamePen);
      ++written;
    }
  }
  // Every path that set the lock passes here. A return added inside the loop would leave the pen
  // colour locked for later drawing.
  g.penColourLocked = locked;
  if (written > 0) resetPlotColour(plot);
  clearStatus(engineStatus());
  return written;
}

}  // namespace engine
