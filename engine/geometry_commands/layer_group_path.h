#pragma once
// Two small services of the drawing tables: where a new item goes on a
// numbered layer (an image placed on a layer), and a box grown to the panels
// of the design that it touches (a redraw or undo area widened to whole
// panels).
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;

// The section path and item number of the next new item on the layer: "S:U"
// for layer 0, else the overlay layer of that number (made, and named by its
// number, when missing), resolved from the workspace's current section; the
// group chosen for the next new item is appended as ":<letter><number>".
// False, *path and *itemNumber untouched, when the layer cannot be had, the
// path does not resolve or no group can be chosen.
bool newItemGroupOnLayer(EngineContext* workspace, int layer, int16_t* itemNumber, std::string* path);

// Fills the workspace's panel loops (the closed loops of its cut, crease and
// bevel lines, with their boxes) afresh; the number of loops.
int cachePanelLoops(EngineContext* workspace);

// The box, grown by 0.005, against the boxes of the workspace's panel loops
// (filled first when the workspace holds none): the box takes in every panel
// box it overlaps. False when there are no panel loops or none overlaps;
// otherwise whether the box grew on any side.
bool growBoxToPanels(EngineContext* workspace, BoundingBox* box);

}  // namespace engine
