#pragma once
// The DRAG command of the command language: sets up the rubber band (its
// kind, the quantities fixed in advance, the quantity the pointer drives and
// the snapping and echo settings) for the next point the interpreter asks
// for. It draws nothing itself; the input loop shows the echo.
//
// Forms, first match wins: "AXIs" axis mode, "POINTSNAP" snap marker,
// "SIZes" aperture, "ABOut" angle step, "SCAle" step index, "ARC" an arc
// construction (with "COOrd") or an arc through an item's ends, "LN" the
// lines ending at a point, "BEZIERs" a Bezier control point, "DN" a line
// construction, "RECT" a rectangle, "CIRcle" a circle, "SC" and "CS" a line
// and an arc (an arc and a line), none the items of a section.
//
// Stored angles are normalised and mirrored into the band's y-down sense;
// given rises are stored negated. Lengths and points are millimetres.
#include <cstdint>

#include "engine/context/command_tables.h"
#include "frontend/engine_window_layer.h"

namespace engine {

struct EngineGlobals;

// The driven field named by the command's options (0 none); reversed
// exchanges start and end angle.
int16_t readDigitiseQuantity(const EngineGlobals& g, bool reversed);

// Unit factor, number format and arc cap of the band from the workspace;
// the band is prepared again at the next move.
void refreshBandFormat(EngineWindowLayer& layer);

// Both design points (millimetres) in pixels of the layer's view become the
// arc echo's two fixed points (the picks of the prompted input use it).
void setEchoLineFromDesignPoints(EngineWindowLayer& layer, Point2D a, Point2D b);

// The DRAG command on a layer (the handler runs it on the process's layer
// with the call's workspace and view).
void dragCommand(EngineWindowLayer& layer, const CommandCall& call);
// The GETPROMPT command: the driven quantity as text and its direction.
void getPromptCommand(EngineWindowLayer& layer, const CommandCall& call);

// The handlers of DRAG and GETPROMPT.
void addBandCommandHandlers(CommandHandlers& table);

}  // namespace engine
