#pragma once
// Front-end entries that write a workspace's item types back and select the
// current one, and the pending-error test the user interface makes before it
// writes anything. The list form is the one engineListItemTypes fills.
#include <vector>

#include "frontend/layer_table_entries.h"

namespace engine {

struct EngineContext;

// Writes the list as the workspace's item types (writeItemTypes: the groups
// "TYPES.I<n>." from 1 in list order, the count, the groups above it up to
// the old count deleted, the first id made current when the current one is
// not among them). False for a null workspace, a workspace whose variables
// are nearly full or when a write fails.
[[nodiscard]] bool engineStoreItemTypes(EngineContext* workspace, const std::vector<ItemTypeEntry>& list);

// Makes type the workspace's current item type ("TYPES.CITEM", above 100
// with "TYPES.CITEM2"). Nothing for a null workspace.
void engineSetCurrentItemType(EngineContext* workspace, int type);

// Whether the engine holds a status set aside by an earlier step that has not
// been reported yet.
bool engineHasPendingError(EngineContext* workspace);

}  // namespace engine
