#include "engine/design_plot/layout_marks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/plotting/plot_output.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr float kLabelHeightFactor = 0.254f;

// The section nodes directly below a section.
void directSubsections(ItemTreeNode* node, std::vector<ItemTreeNode*>& out) {
  for (ItemTreeNode* child : {node->first, node->second}) {
    if (!child) continue;
    if (child->record) out.push_back(child);
    else if (child->kind != kLeafNode) directSubsections(child, out);
  }
}

// The sheet number of a name "S<sheet>RT<type>", or -1.
int sheetOf(const ItemTreeNode* node) {
  std::string name(node->record->name.data(), kSectionNameLength);
  name.erase(name.find_last_not_of(' ') + 1);
  int sheet = -1, type = -1, used = 0;
  if (std::sscanf(name.c_str(), "S%dRT%d%n", &sheet, &type, &used) != 2) return -1;
  return used == static_cast<int>(name.size()) && type >= 0 ? sheet : -1;
}

float sheetCount(EngineContext* workspace, int sheet) {
  char variable[48];
  std::snprintf(variable, sizeof variable, "RUBS.S%d.NSHEET", sheet);
  float count = 0.0f;
  getNumberVariable(&workspace->variables.store, variable, count);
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
  const float h = kLabelHeightFactor * settings.sectionNameSize * transformScale(placement);
  int written = 0;
  for (ItemTreeNode* node : sheets) {
    const int sheet = sheetOf(node);
    if (sheet < 0 || boxIsVoid(node->box)) continue;
    const float count = sheetCount(workspace, sheet);
    if (count <= 1.0f) continue;
    BoundingBox placed;
    transformBox(placement, node->box, &placed);
    const std::string text = "x" + std::to_string(static_cast<int>(count));
    drawPlotText(view, plot, text, Point2D{placed.xmin + 0.2f * h, placed.ymax - h}, PlotTextStyle{h, 0.0f, 0.0f},
                 kSheetCountPen);
    ++written;
  }
  return written;
}

}  // namespace engine
