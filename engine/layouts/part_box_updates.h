#pragma once
// The cached boxes of a canvas's parts kept up to date after the commands
// that change parts, with the areas that changed pushed into a view's change
// region and the engine told that the parts changed.
namespace engine {

struct EngineContext;
struct EngineView;

// Brings the cached boxes of slots 0..250 up to date (slot 0 is left alone)
// and pushes every changed area into the view's change region. A part that
// lost its items keeps its last box as its size section (not an output or
// layout part); the second time it is found without items the size section
// is written again only in mode 2. A part whose items came back loses its
// size section. Nothing without a workspace, a view or parts.
void updatePartBoxes(EngineContext* workspace, EngineView* view, int mode);

}  // namespace engine
