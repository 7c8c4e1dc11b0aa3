#pragma once
// The handlers of the commands the front end owns: the reports NOW, TUNe and
// LV, the window commands WINdow, WINTITLE and ZOOm, and GET with PROmpt,
// which fill variables from an answer. Each reads the parsed command of the
// engine's global block and leaves its status in the status word; the
// workspace and view are those of the call (the current ones without).
#include "engine/context/command_tables.h"

namespace engine {

struct BridgeSettings;
struct BoundingBox;
struct EngineContext;
struct EngineView;
struct Transform2D;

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

// WINdow [value] [SCAle s] [WINdow]: with a value, or a SCAle of 0.001 or
// less with WINdow, the view is refitted to its window at once; otherwise
// the command waits for one answer of the user.
void windowCommand(const CommandCall& call);
// The view refitted to its window's present size (0.29 millimetres a
// pixel) when that differs from its plot's view box, which then takes it.
void refitViewToWindow(EngineContext* workspace, EngineView* view);
// Rescales a view transform from a window of w0 x h0 millimetres to one of
// w1 x h1 (r1 <= r2 the two size ratios): a design that was wholly in the
// old window (and the first refit of the process) is fitted again, at
// most r2 times larger, about its centre; otherwise the transform grows r1
// times about the design point under the old window's centre. Either
// anchor lands at the new window's centre.
void refitViewTransform(Transform2D& t, const BoundingBox& design, float w0, float h0, float w1, float h1, float r1,
                        float r2);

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
