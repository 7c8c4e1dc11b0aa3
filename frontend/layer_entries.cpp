#include "frontend/layer_entries.h"

#include "engine/base/engine_status.h"
#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/layer_filters.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {

constexpr int kPrintSectionClass = 910;
constexpr int kPageFileType = 9;

// Runs a layer query with the engine locked and the workspace current.
template <typename Query>
bool withWorkspace(EngineContext* workspace, Query query) {
  if (workspace == nullptr || workspace->root == nullptr) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, nullptr);
  return query();
}

}  // namespace

bool engineLayerHoldsKinds(EngineContext* workspace, int layer, int lowKind, int highKind, int currentPartOnly) {
  return withWorkspace(workspace, [&] {
    return layerHasItemsOfKind(workspace, layer, lowKind, highKind, currentPartOnly != 0);
  });
}

bool engineLayerHoldsSection(EngineContext* workspace, int layer, int sectionClass) {
  return withWorkspace(workspace, [&] { return layerHasSectionsOfClass(workspace, layer, sectionClass); });
}

bool engineLayerHoldsPrintItem(EngineContext* workspace, int layer, int /*currentPartOnly*/) {
  return withWorkspace(workspace, [&] {
    return layerHasSectionsOfClass(workspace, layer, kPrintSectionClass) ||
           layerHasFileWindowsOfType(workspace, layer, kPageFileType);
  });
}

int engineGetLayerTable(EngineContext* workspace, EngineView* view, LayerTable* table) {
  if (workspace == nullptr || table == nullptr) return 0;
  if (workspace->mode != 0 && workspace->mode != 1 && workspace->mode != 4) return 0;
  return callEntry(kContext, workspace, view, [&] {
    fillLayerTableForView(workspace, view, table);
    return table->count;
  });
}

bool engineHasSideVariable(EngineContext* workspace) {
  if (workspace == nullptr) return false;
  EngineLockGuard lock(engineLock());
  float side = 0.0f;
  return getNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "SIDE", side) == 1;
}

int engineCurrentLayer(EngineContext* workspace) {
  if (workspace == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  float layer = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "CUROL", layer) != 1)
    return 0;
  return static_cast<int>(layer);
}

}  // namespace engine
