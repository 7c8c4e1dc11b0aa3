#pragma once
// TACK: tacks (short interruptions that hold a part or waste in the sheet)
// spread along the cutting lines of the view's current section. Each run of
// lines (a nested section, or the section itself when it has none) gets
// tacks about one STEp apart, on the segments that suit them best; each line
// then carries its tacks as a bridge layout of one kind (TACKTYPE plus ten
// times the side: 1 LEFt, 2 RIGht) and width WIDth. A closed loop left with
// two tacks that face each other has them moved to 0.2 of their intervals,
// or, on a single closed line, gets a third.
#include "engine/dispatch/dispatcher.h"
#include "engine/diemaking/tack_spreading.h"

namespace engine {

// The command handler.
void tackCommand(const CommandCall& call);

}  // namespace engine
