// The helpers that write a workspace's item types and re-measure its
// unit-dependent items (declared with the other shared helpers).
#include "frontend/dimension_refresh_entries.h"
#include "frontend/item_type_entries.h"
#include "ui/app/ui_helpers.h"

bool SetWorkspaceItemTypes(engine::EngineContext* workspace, const std::vector<engine::ItemTypeEntry>& types,
                           int current) {
  if (!workspace || engine::engineHasPendingError(workspace)) return false;
  if (!engine::engineStoreItemTypes(workspace, types)) return false;
  if (current >= 0) engine::engineSetCurrentItemType(workspace, current);
  return true;
}

bool RefreshUnitDependentItems(engine::EngineContext* workspace, engine::EngineView* view,
                               std::vector<engine::BoundingBox>* areas) {
  return engine::engineRefreshDimensions(workspace, view, nullptr, areas);
}
