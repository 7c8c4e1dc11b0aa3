#pragma once
// Paths of a design's pieces trimmed to the outline they cross: the part of
// a path inside an outline, running between the points of it nearest that
// outline, tied to the outline by short cuts where it stops short.
namespace engine {
struct Item;
}  // namespace engine

namespace fold {

// The path (lines and arcs, in and out) keeps its parts inside the outline
// (pieces on the outline stay when of a fold line type). Then, when both
// ends of the item lie on the outline (0.005): of the path's start and its
// pieces' ends, the one in the first half of its length nearest the outline
// becomes its start A, and of its end and the other piece ends the nearest
// the outline becomes its end B; the path is cut to run from A to B, and
// where A (B) lies off the outline a cut (line type 1) from A's nearest
// outline point to A (from B to B's) goes in front (at the end).
void trimPathBetweenOutlinePoints(const engine::Item* outline, const engine::Item& item, engine::Item** path);

}  // namespace fold
