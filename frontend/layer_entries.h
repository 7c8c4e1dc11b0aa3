#pragma once
// The front end's layer entries for tools: what a layer of a workspace holds,
// the layer table of a view, the current layer and the design's side. Tools
// ask them to decide which layers they work on. Each takes the engine lock
// for the call and, where it walks items, makes the workspace (and view)
// current around the walk.
#include "engine/layers/layer_table.h"

namespace engine {

struct EngineContext;
struct EngineView;

// Whether layer n holds an item of a kind lowKind..highKind (kinds of
// ItemKind; 5..8 are the dimensions). With currentPartOnly only the current
// part's items count. False without a workspace or when the layer is missing.
[[nodiscard]] bool engineLayerHoldsKinds(EngineContext* workspace, int layer, int lowKind, int highKind,
                                         int currentPartOnly);
// Whether layer n holds a section of that class (903, 905, 906 ...); the
// layer's own section does not count.
[[nodiscard]] bool engineLayerHoldsSection(EngineContext* workspace, int layer, int sectionClass);
// Whether layer n holds a print item: a section of class 910 or a file
// window of file type 9.
[[nodiscard]] bool engineLayerHoldsPrintItem(EngineContext* workspace, int layer, int currentPartOnly);

// Fills the layer table of the workspace as the view shows it: the count
// ("ZNOL2", else "ZNOL", at most 250), each layer's name ("O<n>N$"), its
// section's class and whether the view shows it. Answers the count; 0 (and
// the table untouched) without a workspace or for a workspace kind that
// keeps no layer table.
int engineGetLayerTable(EngineContext* workspace, EngineView* view, LayerTable* table);

// Whether the workspace has the variable "SIDE".
[[nodiscard]] bool engineHasSideVariable(EngineContext* workspace);
// The current layer: "CUROL", 0 when the workspace has none.
int engineCurrentLayer(EngineContext* workspace);

}  // namespace engine
