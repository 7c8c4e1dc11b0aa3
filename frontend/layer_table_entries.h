#pragma once
// The front end's layer-table entries for switching which layers a view
// shows: storing a view's layer table back, the workspace's item types, the
// layers an item type lists and the map from those numbers to layers, and
// the workspace's current-layer field. Each takes the engine lock for the
// call.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/layers/item_types.h"
#include "engine/layers/layer_table.h"

namespace engine {

struct EngineContext;
struct EngineView;

// Stores the visibility of the table back: the layer count into the
// workspace, the shown layers into the view's filter (a view that shows no
// layer selects nothing). Nothing without a workspace.
void engineSetLayerTable(EngineContext* workspace, EngineView* view, const LayerTable& table);


// The number of item types of the workspace ("TYPES.NITEM2", else
// "TYPES.NITEMS"); the list gets the id, the name (cut to 60 characters) and
// the overlay list of each, in order (readItemTypes). The entries' links
// are null.
int engineListItemTypes(EngineContext* workspace, std::vector<ItemTypeEntry>* list);

// The layer list of the current item type ("TYPES.I<n>.OV$" of the type
// "TYPES.CITEM2", else "TYPES.CITEM"): whole item numbers of layer sections
// in the root, separated by blanks. False and an empty text without one.
[[nodiscard]] bool engineCurrentItemTypeLayers(EngineContext* workspace, std::string* text);

// Map from the whole item numbers an item type lists (0..251) to layers:
// order[k] is the layer whose section is item k.00 of the root, -1 where no
// layer section has that number.
inline constexpr int kLayerOrderSize = 252;
using LayerOrder = std::array<int16_t, kLayerOrderSize>;
void engineGetLayerOrder(EngineContext* workspace, LayerOrder* order);

// The workspace's current-layer field (kept with "CUROL").
void engineStoreCurrentLayer(EngineContext* workspace, int layer);

}  // namespace engine
