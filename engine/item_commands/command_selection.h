#pragma once
// What an item command selects: the leading item list of the command (its
// item references, each a section path and a first and last item number)
// made into an item list, and how the whole selection is given.
//
// The readers of the leading references are in engine/command_params/item_params.
#include <cstdint>

#include "engine/command_params/item_params.h"
#include "engine/scan/item_refs.h"
#include "engine/session/engine_globals.h"

namespace engine {

struct SectionCursor;

// How the command selects: restricted when the command's item filter selects
// by anything but item numbers (kinds, categories, windows); the references
// count the leading ones and the item-number ranges of the filter.
struct SelectionDescription {
  bool restricted = false;
  int references = 0;
};
SelectionDescription describeItemSelection(EngineGlobals& g);

}  // namespace engine
