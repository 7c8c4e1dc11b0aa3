#pragma once
// The front end's entries of the filter dialogs and of the dialogs that show
// or hide layers: the values present in a design with a view's filter as the
// dialog's state, and a filter rebuilt from that state. Each takes the engine
// lock and makes the workspace and view current for the call.
#include <cstdint>

#include "engine/walks/filter_choices.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemFilter;
struct LayerTable;

// Collects the values of the categories of the mask present in the shown
// layers of the table (or, without one, in the view filter's item ranges)
// and turns the view's filter (an all-pass filter without a view) into the
// state. Both records are cleared first; nothing more without a workspace.
void engineCollectFilterChoices(EngineContext* workspace, EngineView* view, const LayerTable* table, uint16_t mask,
                                FilterChoices* choices, FilterDialogState* state);

// Rebuilds the target filter (the view's filter, or a selection's) from the
// state and the ticked choices, its item ranges from the table's shown
// layers. The restrict request keeps the main design's base items
// 0.10..0.20 in the filter only when the view's own selection switch is on.
void engineSelectByFilter(EngineContext* workspace, EngineView* view, const LayerTable* table,
                          const FilterChoices& choices, const FilterDialogState& state, ItemFilter* target,
                          bool restrict);

}  // namespace engine
