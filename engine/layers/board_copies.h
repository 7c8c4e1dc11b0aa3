#pragma once
// Handing one board to another part of a canvas.

namespace engine {

struct EngineContext;
struct EngineView;

// Part a's board (a = 0: the design's own) becomes part b's. A layout part
// b hands it to every sheet of its job (its master and the master's sheet
// parts; nobody when it has no master). Part b then takes part a's die
// side. A board that cannot be read (no code, description or caliper) is
// written as it was read, as the board record itself does.
void copyPartBoard(EngineContext* workspace, EngineView* view, int a, int b);

}  // namespace engine
