#include "engine/base/engine_status.h"
#include "engine/workspace_commands/size_command.h"

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/command_params/process_filter_list.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_plot.h"
#include "engine/filters/item_attributes.h"
#include "engine/item_commands/command_selection.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan_stages/filter_stages.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/scan_filter_nodes.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/variables/pending_variables.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionVariable = 285;
constexpr int16_t kSizeDefaultLevel = 0;

// The union of the boxes of the referenced items that pass the filter, each
// moved by the placement.
void referencedItemsBox(EngineContext* workspace, const ItemListEntry* list, const ItemFilter* filter,
                        const Transform2D& placement, BoundingBox* box) {
  for (const ItemListEntry* entry = list; entry; entry = entry->next) {
    ItemTreeNode* section = entry->cursor.section;
    if (!section) continue;
    for (const NumberRange* range = entry->ranges; range; range = range->next) {
      for (int n = itemNumberAtOrAfter(section, range->first); n < kNoItemNumber && n <= range->last;
           n = nextItemNumber(section, n)) {
        const SectionEntry found = findEntry(section, static_cast<int16_t>(n));
        BoundingBox own;
        if (found.section && found.section->kind == kSectionNode) {
          sectionNodeBox(found.section, &own);
        } else if (found.item && itemPassesFilter(workspace, filter, found.item)) {
          itemBox(found.item, &own);
        } else {
          continue;
        }
        if (boxIsVoid(own)) continue;
        BoundingBox moved;
        transformBox(placement, own, &moved);
        unionBox(moved, box);
      }
    }
  }
}

void writeRow(TextOutput& out, const char* axis, float low, float high, float unit) {
  writeText(out, axis);
  writeNumberAuto(out, low / unit, 8, unit);
  writeText(out, " ");
  writeNumberAuto(out, high / unit, 8, unit);
  writeText(out, " ");
  writeNumberAuto(out, (high - low) / unit, 9, unit);
  writeNewLine(out);
}

void storeExtents(EngineGlobals& g, EngineContext* workspace, const BoundingBox& box, float unit) {
  auto& names = g.interpreter.names;
  if (!workspace || names.nameSlotCount < 4) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  clearPendingVariables(workspace->variables.store, engineStatus().statusCode);
  const float values[6] = {box.xmin, box.ymin, box.xmax, box.ymax, box.xmax - box.xmin, box.ymax - box.ymin};
  const int count = names.nameSlotCount > 5 ? 6 : 4;
  for (int k = 0; k < count && g.statusCode.isBlank(); ++k)
    setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode, names.nameSlots[k], 1,
                          values[k] / unit);
}

}  // namespace

void sizeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  const float unit = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  const bool vars = optionPresent(g, kOptionVariable);
  ScanFilterNode* stages = nullptr;
  Transform2D placement = identityTransform();
  if (buildItemFilterWithLevel(g, workspace, kSizeDefaultLevel)) {
    // Processing stages change what is measured; those that cannot run here
    // are refused rather than passed over.
    if (buildProcessFilterList(g, &stages) && hasProcessStages(stages)) g.statusCode.set(status::UICSYS);
    if (g.statusCode.isBlank()) (void)getPlacementPoint(g, unit, placement);
  }
  WorkspacePtr fileWorkspace;
  SectionCursor target;
  BoundingBox box;
  if (g.statusCode.isBlank() && getTargetSection(g, fileWorkspace, target)) {
    ItemListEntry* list = nullptr;
    if (leadingItemList(g, target, &list)) {
      if (list) referencedItemsBox(workspace, list, &commandItemFilter(), placement, &box);
      else plotExtentsBox(target, &commandItemFilter(), true, placement, &box);
    }
    releaseItemList(&list);
  }
  if (g.statusCode.isBlank()) {
    if (boxIsVoid(box)) box = BoundingBox{0.0f, 0.0f, 0.0f, 0.0f};
    if (vars) {
      storeExtents(g, workspace, box, unit);
    } else {
      writeText(g.output, "       Min      Max    Overall");
      writeNewLine(g.output);
      writeRow(g.output, "X: ", box.xmin, box.xmax, unit);
      writeRow(g.output, "Y: ", box.ymin, box.ymax, unit);
    }
  }
  resetCommandFilterState();
  releaseToFreeList(&stages);
}

}  // namespace engine
