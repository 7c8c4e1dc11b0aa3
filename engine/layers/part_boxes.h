#pragma once
// Where the items of a canvas lie: the box of each part and the single part
// that a list of lines and arcs lies on.
//
// A part's box is its cached box when that is current (boxStale 0 and not
// void); otherwise it is taken from the tree: the union of the boxes of the
// part's "P<n>" sections in the work section of every layer (":S:U" for
// layer 0, ":O<k>" for the others). Nothing is cached here.
#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;
struct Item;

// Void when the part has no items or is outside 1..250.
BoundingBox partBox(EngineContext* workspace, int part);

// The one live part (1..the part count) whose box, grown by the workspace's
// tolerance, holds both ends of every line and arc of the list; other item
// kinds are passed over. -1 when a line or arc lies on no part or on none
// shared by all, or when the list holds no line or arc.
int partUnderItems(EngineContext* workspace, const Item* list);

}  // namespace engine

namespace engine {

// Recomputes the cached box of every part 1..the part count from the tree
// and marks it current.
void updatePartBoxes(EngineContext* workspace);

}  // namespace engine
