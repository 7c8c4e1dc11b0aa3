#pragma once
// Front-end entries that write a workspace's item types back and select the
// current one, and the pending-error test the user interface makes before it
// writes anything. The list form is the one engineListItemTypes fills.
#include <vector>

#include "frontend/layer_table_entries.h"

namespace engine {

struct EngineContext;

// Writes the list as the workspace's "TYPES.I<n>." groups (n from 1, in list
// order: ID, NAME$ and the overlay list OV$), replacing every old group, and
// the count into "TYPES.NITEM2" when the design keeps that form, else
// "TYPES.NITEMS". False for a null workspace or when a write fails; the
// status is then left in the status word.
[[nodiscard]] bool engineStoreItemTypes(EngineContext* workspace, const std::vector<ItemTypeEntry>& list);

// Makes type the workspace's current item type: "TYPES.CITEM2" when the
// design keeps that form, else "TYPES.CITEM". Nothing for a null workspace.
void engineSetCurrentItemType(EngineContext* workspace, int type);

// Whether the engine holds a status set aside by an earlier step that has not
// been reported yet.
bool engineHasPendingError(EngineContext* workspace);

}  // namespace engine
