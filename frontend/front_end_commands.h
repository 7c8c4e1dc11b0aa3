#pragma once
// The handlers of the commands the front end owns: the reports NOW, TUNe and
// LV, the window commands WINdow, WINTITLE and ZOOm, and GET with PROmpt,
// which fill variables from an answer. Each reads the parsed command of the
// engine's global block and leaves its status in the status word; the
// workspace and view are those of the call (the current ones without).
#include "engine/context/command_tables.h"

namespace engine {

struct BridgeSettings;

// NOW: the engine version, its drivers, processes and interfaces, and
// where the user stands in the current workspace, on the text output.
void nowCommand(const CommandCall& call);

// TUNe: the last number selects the setting (0 device scaling, 1 and 2
// bridge counts on lines and arcs, 3 bridge widths, 4 the follow gap, 5
// the screen cursor tolerance, 6 the screen size in pixels, 7 and up the
// further screen value); the numbers before it are its values, and without
// any the setting is reported. Tables take at most five count limits and
// nine width values; a longer list is refused with "UITLIM".
void tuneCommand(const CommandCall& call);
// Whether the workspace's bridge counts and widths agree: every count of
// bridges fits, with its width, into 0.8 times the shortest length that
// gets that count, less 0.005.
bool checkBridgeTuning(const BridgeSettings& settings);

// LV: variables by pattern (see variable_listing.cpp).
void lvCommand(const CommandCall& call);

// WINTITLE text [GRAPHics]: the title of the text window, or with GRAPHics
// of the graphics window ("UIDMIS" without a text; at most 4,095 bytes).
void wintitleCommand(const CommandCall& call);
// ZOOm x1, y1, x2, y2 | x, y SCAle s: the view's transform is scaled so that
// the two corners (or the point at the scale) fill the view box, centred.
// "UIPNOC" without a plot, "UIPSCA" for a scale outside 0.0001..10000 or
// corners closer than 0.005, "UIDMIS" for a point missing; a factor that
// would take the scale past 10000 is cut to it.
void zoomCommand(const CommandCall& call);

// GET and PROmpt (one handler, told apart by the command code): see
// prompt_commands.cpp.
void promptedInputCommand(const CommandCall& call);

// The handlers above under their command codes.
void addFrontEndCommandHandlers(CommandHandlers& table);

}  // namespace engine
