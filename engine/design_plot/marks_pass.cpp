#include "engine/design_plot/marks_pass.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/plot_output/device_pens.h"
#include "engine/design_plot/line_marks.h"
#include "engine/design_plot/section_name_labels.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/plot/plot_context.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/styled_items.h"
#include "engine/scan/item_scan.h"
#include "engine/walks/item_walk.h"
#include "engine/plot_output/style_sets.h"

namespace engine {

namespace {

// The label of a line: its section's path relative to the current view's
// section and the path's depth; without labelWithPath a path becomes an
// empty text of depth 1, and without labels the depth is 0.
int labelOf(const ItemWalk* walk, const DisplaySettings& s, std::string* text) {
  text->clear();
  if (!s.showLabels) return 0;
  walkPathText(walk, text);
  const int depth = text->empty() ? 0 : 1 + static_cast<int>(std::count(text->begin(), text->end(), ':'));
  if (!s.labelWithPath && depth >= 1) {
    text->clear();
    return 1;
  }
  return depth;
}

}  // namespace

bool marksPassWanted(const DisplaySettings& s) { return s.showLineMarks || s.sectionNameMode >= 1; }

int32_t runMarksPass(EngineView* view, PlotContext* plot, const MarksPassRequest& r) {
  const DisplaySettings& s = *r.settings;
  ItemScan* scan = nullptr;
  startItemScan(*r.cursor, r.filter, r.itemList, true, r.placement, r.scanMode, &scan);
  if (!scan) {
    clearStatus(engineStatus());
    return 0;
  }
  if (r.partNumber > 0) setScanPart(scan, r.partNumber);
  if (scan->walk) scan->walk->classMode = std::max<int16_t>(scan->walk->classMode, 1);
  // Names are written only for sections inside the section's own box under
  // the placement together with the view box.
  BoundingBox nameClip = plot->viewBox;
  if (s.sectionNameMode >= 1 && r.cursor->section && !boxIsVoid(r.cursor->section->box)) {
    BoundingBox placed;
    transformBox(r.placement, r.cursor->section->box, &placed);
    unionBox(placed, &nameClip);
  }
  const float scale = transformScale(r.placement);
  int32_t visited = 0;
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    ++visited;
    ItemWalk* walk = scan ? scan->walk : nullptr;
    if (s.showLineMarks && isLineKind(item->kind)) {
      std::string text;
      const int depth = labelOf(walk, s, &text);
      const int32_t pen = marksPen(itemOutputStyle(item, walk, r.plotStyles));
      drawLineMarks(view, plot, s, item, text, depth, pen % 100);
    } else if (const SectionItem* section = asSection(item); section && section->external && s.sectionNameMode >= 1) {
      drawSectionName(scan ? scan->workspace : nullptr, view, plot, s, r.plotStyles, *section, scale, nameClip);
      if (!s.showLineMarks && walk) walkSkipCurrent(walk);
    }
    freeItem(&item);
  }
  endItemScan(&scan);
  return visited;
}

}  // namespace engine
