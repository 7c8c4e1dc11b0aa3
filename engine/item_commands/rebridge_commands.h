#pragma once
// BRIdge and SPLIT. BRIdge treats a chain of consecutively numbered lines
// that continue one straight line or circle as one rule: it gathers their
// bridges along the whole chain, edits them (FROm removes the nearest,
// POSition adds one, BRIdge n respaces n, WIDth sets every width) and cuts
// the chain again into lines that each carry their bridges in the simplest
// stored form. SPLIT cuts a line in two at a point.
//
// This edition edits chains of the design's own sections only: a chain
// reached through an included design answers "UISWRT" without LEVel, ALL or
// KEEp and "UICSYS" with them; SPLIT of a Bezier answers "UICSYS".
#include "engine/context/command_tables.h"

namespace engine {

void addRebridgeCommandHandlers(CommandHandlers& table);

}  // namespace engine
