#pragma once
// The front end's entries for a view's display switches (the record in the
// view's output object): setting them all at once as the design view's
// display preparation does, and the high-graphics switch of the view.
#include <cstdint>

#include "engine/context/display_switches.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The workspace mode of a layout of parts: no counter channels are shown in it.
inline constexpr int kLayoutWorkspaceMode = 3;

// Under the engine lock stores the switches into the view: nick gaps and
// crease gaps are stored as off when bridges are on, counter channels only
// when the workspace is not a layout (mode 3) and has no counter type
// ("CNTP.TYPE"), and the point markers are on
// exactly when direction, end points or centre points are. The nick-style
// name is kept as the view had it. Answers true (false only without a view).
bool engineSetDisplayOptions(EngineContext* workspace, EngineView* view, const ViewDisplaySwitches& switches);
// Under the engine lock copies the view's switches out; with bridges on the
// view's nick gaps are cleared first, and counter channels are reported on
// only for a workspace without a counter type that is not a layout. False
// without a view.
bool engineGetDisplayOptions(EngineContext* workspace, EngineView* view, ViewDisplaySwitches& out);

// Passes the view's switches on to the display settings the item plotter
// reads (bridges, direction, end and centre points, counter channels, fills);
// the display commands call it after changing a switch.
void engineApplyDisplaySwitches(EngineView* view);

// Sets the view's high-graphics switch; true.
bool engineSetHighGraphics(EngineContext* workspace, EngineView* view, bool on);

// Gives the engine the colour a window is painted on (a Windows colour
// value, 0x00BBGGRR): later drawing takes the foreground colours that
// contrast with it. No lock: the user-interface thread alone sets it.
void engineSetBackgroundColour(uint32_t colour);

}  // namespace engine

namespace engine {

// Under the engine lock converts the workspace's board, size and standard
// parameter values for a change of units: 25.4 from millimetres to inches,
// 0.03937008 back.
void engineScaleBoardVariables(EngineContext* workspace, float factor);

}  // namespace engine
