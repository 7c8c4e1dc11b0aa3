#pragma once
// The one body of the selection commands: "DL", "DELete" and "DELETEH"
// (plain or with "GROUP"), "GRAIN" with "ROTate", "GROUP" without "ITEMREF",
// "SIDE" with "NEGate" and "TRAnsform". The command handlers call it with
// their command code; the outcome is the engine status.
//
// SIDE and GRAIN select whole sections (section_turns.h) and turn them in
// place: every picture their items show keeps one extra use meanwhile, all
// of them given back afterwards, also when the command fails. Afterwards the
// view's section is the workspace's current one; GRAIN gives the turned
// parts their grain; SIDE in a sheet layout reverses the rubber outlines; a
// top-level section of class 98 among those turned brings the part boxes up
// to date. The other codes work on the command's selection in the view's
// section: DELete and its kin delete it (with "GROUP" the selected
// sub-sections), GROUP gathers it into a group section (group_commands.h),
// TRAnsform moves it in place (transform_commands.h). Any other code
// answers "UICSYS".
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct EngineView;

// part: the canvas part GRAIN turns about its centre (0: the whole design).
void runSelectionCommand(EngineContext* workspace, EngineView* view, CommandCode command, int part);

}  // namespace engine
