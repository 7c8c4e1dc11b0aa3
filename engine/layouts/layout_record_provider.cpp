// Making, building and loading the layout record of a layout workspace.
#include "engine/layouts/layout_record_provider.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/native_names.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/layers/item_types.h"
#include "engine/layouts/layout_boxes.h"
#include "engine/layouts/layout_parameters.h"
#include "engine/layouts/layout_record.h"
#include "engine/layouts/run_computation.h"
#include "engine/session/engine_globals.h"
#include "engine/session/evaluation_stacks.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr size_t kItemNameLimit = 60;

float numberOf(EngineContext* workspace, const std::string& name) {
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) != 1)
    value = 0.0f;
  engineStatus().statusCode.clear();
  return value;
}

// The signed area of the design's outline; 0 without one.
float outlineAreaOf(EngineContext* design) {
  Item* outline = nullptr;
  const Transform2D identity = identityTransform();
  double area = 0.0;
  if (extractDesignOutline(design, 0, true, &identity, 0.0f, &outline) && outline)
    area = itemListSignedArea(outline);
  freeItemList(&outline);
  engineStatus().statusCode.clear();
  return static_cast<float>(area);
}

OrderItem newOrderItem(const LayoutRecord& layout, int oneUp, int16_t copyId, std::string name) {
  OrderItem item;
  if (name.size() > kItemNameLimit) name.resize(kItemNameLimit);
  item.name = std::move(name);
  item.oneUp = oneUp;
  item.copyId = copyId;
  item.itemType = static_cast<int16_t>(oneUp);
  item.overrun = layout.defaultOverrun;
  item.maxOverrun = layout.defaultMaxOverrun;
  item.allowed.assign(kItemSlots, 1);
  item.bleedX.assign(kItemSlots, 0.0f);
  item.bleedY.assign(kItemSlots, 0.0f);
  item.on = 1;
  return item;
}

}  // namespace

void readLayoutBleedSwitches(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  VariableStore* store = &workspace->variables.store;
  float value = 0.0f;
  layout->useBleeds = getNumberVariable(store, engineStatus().statusCode, "LAY.USEBLD", value) == 1
                          ? static_cast<int32_t>(value)
                          : 0;
  const bool gutters = getNumberVariable(store, engineStatus().statusCode, "LAY.USEGUT", value) == 1;
  engineStatus().statusCode.clear();
  layout->useGutters = gutters ? static_cast<int32_t>(value) : 1;
  if (gutters && layout->useGutters == 0) layout->defaultBleedX = 0.0f;
}

int buildLayoutItems(EngineContext* workspace) {
  LayoutRecord* record = layoutRecordOf(workspace);
  if (!record) return 2;
  LayoutRecord& layout = *record;
  const float side = numberOf(workspace, "SIDE");
  const int grain = static_cast<int>(std::trunc(numberOf(workspace, "GRAIN")));
  for (OneUpRecord& oneUp : layout.oneUps) releaseOneUpRecord(oneUp);
  layout.oneUps.clear();
  layout.orderItems.clear();
  for (EngineContext* design = workspace->nextWorkspace; design; design = design->nextWorkspace) {
    if (design->mode == kNoteWorkspaceMode) continue;
    int16_t types = 0;
    const bool typed = hasItemTypes(design, &types);
    const int n = typed ? types : 1;
    if (static_cast<int>(layout.oneUps.size()) >= kMaxOneUps) return 2;
    OneUpRecord oneUp = newOneUpRecord();
    oneUp.design = design;
    oneUp.ruleLength = sectionRuleLength(design, design->root);
    oneUp.otherSide = numberOf(design, "SIDE") * side < 0.0f ? 1 : 0;
    oneUp.otherGrain =
        getGrainDirection(&design->variables.store, engineStatus().statusCode) != grain ? 1 : 0;
    engineStatus().statusCode.clear();
    oneUp.outlineArea = outlineAreaOf(design);
    const int index = static_cast<int>(layout.oneUps.size());
    layout.oneUps.push_back(oneUp);
    for (int k = 1; k <= n; ++k) {
      if (static_cast<int>(layout.orderItems.size()) >= kMaxOrderItems) return 2;
      int16_t id = 0;
      std::string name;
      if (typed) {
        const std::string prefix = "TYPES.I" + std::to_string(k) + ".";
        id = static_cast<int16_t>(numberOf(design, prefix + "ID"));
        (void)getStringVariableStd(&design->variables.store, engineStatus().statusCode, prefix + "NAME$",
                                   name);
        engineStatus().statusCode.clear();
      } else {
        name = stripNativeExtension(design->fileTitle);
      }
      layout.orderItems.push_back(newOrderItem(layout, index, id, std::move(name)));
    }
  }
  layout.built = 1;
  groupOrderItemTypes(layout);
  return 1;
}

int provideLayoutRecord(EngineContext* workspace) {
  if (!workspace) return 0;
  if (!layoutRecordOf(workspace)) {
    LayoutRecord& fresh = makeLayoutRecord(workspace);
    fresh = LayoutRecord{};
  }
  LayoutRecord& layout = *layoutRecordOf(workspace);
  const int sheet = readLayoutSheetParameters(workspace);
  if (!layout.built) {
    layout.keptRun = 0;
    layout.keptQuantity = -1;
    if (buildLayoutItems(workspace) == 2) return 3;
  }
  if (layout.remembered.empty()) return sheet;
  if (layout.built) return 2;
  return sheet ? 1 : 0;
}

int ensureLayoutRecordLoaded(EngineContext* workspace) {
  EngineGlobals& g = engineGlobals();
  auto saved = std::make_unique<SavedEvaluationStacks>();
  saveEvaluationStacks(g, *saved);
  const int provided = provideLayoutRecord(workspace);
  const int result = provided == 1 || provided == 2 ? loadLayoutRecord(workspace, 1, 0, 0, 0, 0, 0, 0, 0, 0) : 0;
  restoreEvaluationStacks(g, *saved);
  return result;
}

}  // namespace engine
