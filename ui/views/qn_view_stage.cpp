// What the main frame's stage bar reads from a view and asks of it: the
// states its two-state buttons show, the texts of its layer and print-item
// buttons, the grain and side changes and the layers dialog.
#include <cmath>
#include <string>
#include <vector>

#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/canvas_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/device_entries.h"
#include "frontend/document_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_table_entries.h"
#include "engine/layers/layer_table.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/viewcore/layer_side_switch.h"
#include "ui/viewcore/tool.h"
#include "ui/views/des_view_texts.h"
#include "ui/views/qn_view.h"
#include "ui/views/view_dialogs.h"

namespace views {
namespace {

constexpr UINT kMainDesignText = 22128;
constexpr int kNoStageDefaultTool = 25569;
// Tools that a side change leaves alone.
constexpr int kSelectTool = 25520;
constexpr int kToolKeptOnSideChange = 25601;

// The part whose board side and grain the bar shows: the current one of a
// design with parts, else the design itself.
int currentPart(const engine::EngineContext* workspace) {
  return workspace->partCount != 0 ? workspace->currentPartNumber : 0;
}

// The current layer ("CUROL", 0 when missing or negative), to the nearest
// whole number.
int currentLayer(engine::EngineContext* workspace) {
  float layer = 0.0f;
  if (!engine::engineGetNumberVariable(workspace, "CUROL", layer) || layer < 0) layer = 0.0f;
  return static_cast<int>(std::lround(layer));
}

// The current print-item type ("TYPES.CITEM2", else "TYPES.CITEM"), -1 for none.
int currentItemType(engine::EngineContext* workspace) {
  float type = 0.0f;
  if (engine::engineGetNumberVariable(workspace, "TYPES.CITEM2", type) ||
      engine::engineGetNumberVariable(workspace, "TYPES.CITEM", type))
    return static_cast<int>(std::lround(type));
  return -1;
}

}  // namespace

int CQNView::StageGrainCode() {
  engine::EngineContext* workspace = GetWorkspace();
  return workspace != nullptr ? engine::engineGetPartGrain(workspace, currentPart(workspace)) : 0;
}

int CQNView::StageSideCode() {
  engine::EngineContext* workspace = GetWorkspace();
  return workspace != nullptr ? engine::engineDesignSide(workspace) : 1;
}

double CQNView::StageUnitFactor() { return GetUnitFactor(); }

int CQNView::StageBoardSideCode() {
  engine::EngineContext* workspace = GetWorkspace();
  return workspace != nullptr ? engine::engineBoardSideCode(workspace, currentPart(workspace)) : 0;
}

int CQNView::StageWorkspaceMode() {
  engine::EngineContext* workspace = GetWorkspace();
  return workspace != nullptr ? workspace->mode : 0;
}

std::string CQNView::StageLayerText() {
  engine::EngineContext* workspace = GetWorkspace();
  if (workspace == nullptr || GetSafeHwnd() == nullptr) return {};
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(workspace, plotContext_.get(), &table);
  const int layer = currentLayer(workspace);
  if (layer > table.count || layer >= static_cast<int>(table.names.size()) || table.names[layer] == "S")
    return LoadResourceString(kMainDesignText);
  return table.names[static_cast<size_t>(layer)];
}

std::string CQNView::StagePrintItemsText() {
  engine::EngineContext* workspace = GetWorkspace();
  if (workspace == nullptr) return {};
  std::vector<engine::ItemTypeEntry> types;
  (void)engine::engineListItemTypes(workspace, &types);
  const int current = currentItemType(workspace);
  for (const engine::ItemTypeEntry& type : types)
    if (type.id == current) return type.name;
  return {};
}

int CQNView::StagePrintItemTypeCount() {
  engine::EngineContext* workspace = GetWorkspace();
  return workspace != nullptr ? engine::engineListItemTypes(workspace, nullptr) : 0;
}

void CQNView::StageChangeGrain(int direction, int rotate, int angle) {
  (void)RotateForGrain(direction, rotate, angle);
  if (rotate != 0) ZoomToFit();
  engine::EngineContext* workspace = GetWorkspace();
  if (workspace != nullptr && workspace->partCount > 0) {
    // The layouts mark the placements the new grain turns against it.
    (void)engine::engineUpdatePartsGrain(workspace, GetPlotContext());
    UpdateAllViews(nullptr, 0, nullptr);
  }
  if (CDocument* document = GetDocument()) document->SetModifiedFlag(TRUE);
  TrackFeatureStart(this, "Change Grain", 29726, {{"ec_s@Rotate", std::to_string(angle)}});
}

void CQNView::StageChangePrintSide(int direction, int flag) {
  CSelectionRecord* selection = GetSelection();
  std::string kept;
  if (selection != nullptr && !selection->IsEmpty()) selection->FormatAsText(kept);
  (void)DrawHintItems(nullptr, 0, 0);
  (void)ReverseSide(direction, flag);
  if (CDocument* document = GetDocument()) document->SetModifiedFlag(TRUE);
  if (!kept.empty()) selection->SelectByText(kept, nullptr);
  CLayerSideSwitch(this).Switch(direction > 0);
  ZoomToFit();
  TrackFeatureStart(this, "Change Print Side", 29729, {{"ec_s@Mirror", direction > 0 ? "true" : "false"}});
  const int tool = GetCurrentToolId();
  if (tool != kSelectTool && tool != kToolKeptOnSideChange) SelectTool(tool, 1);
}

int CQNView::StageLayersDialog() {
  engine::EngineContext* workspace = GetWorkspace();
  const int defaultTool = GetStage() != nullptr ? GetStage()->GetDefaultToolId() : kNoStageDefaultTool;
  const int tool = GetCurrentToolId();
  const int layerBefore = workspace != nullptr ? currentLayer(workspace) : 0;
  // The lock flags of the layers (part 1 asks for the input locks).
  engine::LayerFlags lockedBefore{};
  (void)engine::engineGetLayerFlags(workspace, 1, &lockedBefore);
  CLayersDialog dialog(this);
  const int result = static_cast<int>(dialog.DoModal());
  const int layerAfter = workspace != nullptr ? currentLayer(workspace) : 0;
  engine::LayerFlags lockedAfter{};
  (void)engine::engineGetLayerFlags(workspace, 1, &lockedAfter);
  CTool* current = GetCurrentTool(0);
  const auto flagOf = [](const engine::LayerFlags& flags, int layer) {
    return layer >= 0 && static_cast<size_t>(layer) < flags.size() ? flags[static_cast<size_t>(layer)] : 0;
  };
  // Only a tool that makes items on the current layer can be left on a
  // layer it does not accept.
  if (layerAfter != layerBefore && IsLayerCreationTool(tool) && current != nullptr &&
      current->IsLayerAcceptable(this, layerAfter, 0) == 0) {
    // The tool no longer switches back to its layer when it ends.
    current->SetSavedLayer(-1);
    SelectTool(defaultTool, 1);
  } else if (flagOf(lockedBefore, layerBefore) != flagOf(lockedAfter, layerAfter)) {
    SelectTool(tool, 1);
  }
  return result;
}

}  // namespace views
