#pragma once
// The lines of a flat design that lie inside its faces without being part
// of their outlines (cuts, perforations, partial cuts, creases that are not
// folds), drawn on the faces in 3D; and the narrow openings between two
// parallel chains closed into the parts of a torn-apart design.
#include <cstdint>

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct PieceFaceEntry;
struct SceneDesign;

// The gap cut into a perforation at each of its bridges on a board of the
// caliper: max(0.2, caliper) x 0.03 within 0.08 .. 0.36.
float perforationBridgeGap(float caliper);

// Cuts each perforation (line type 3 on layer 3) of the list at its
// bridges: a gap g (perforationBridgeGap) centred on each bridge position
// e leaves the line when e - g / 2 > 0.1 and length - 0.1 > e + g / 2.
void openPerforationBridges(float caliper, engine::Item** list);

// For every face of the design: the chains' lines lying inside it (the cut
// items of a chain, else all its items unless it is a special rule; line
// type 107 and untyped chains left out), without those along the outline or
// inside a hole, perforations opened at their bridges, become part of the
// face's inside lines, merged with the lines it had: old lines snap to the
// new ends within 0.1; a cut over a crease-like line makes it a crease cut
// away under the cut, a new line over a perforation replaces it, any other
// new line over an old one is dropped; the creases are fitted into the face
// and tears, partial-cut creases and type-256 lines go. The list is stored
// in the face's inside section and the copies' faces sharing it.
void buildFaceInsideLines(engine::EngineContext* workspace, SceneDesign* design, const engine::Chain* chains);

// Closes the narrow openings of the region into the parts that reach them:
// each chain of chains meeting the region's box, with its partner (the
// nearest chain of partnerChains to its middle, nearer than 12.71), both
// cut to the region, is closed into a loop by two connectors (line type
// 107); when the loop lies inside the region the partner offset into it by
// the crease half-width + 0.5 cuts the opening off the loop. The first
// part whose outline carries a partial cut of the opening, holds none of
// its connectors and not both ends of the partner takes the opening into
// its outline (later such parts are merged into it and leave the list);
// the chain's pieces outside it, tied by connectors to the opening's
// connectors within 0.005 .. 30, become its extra lines. Returns 1 when a
// part took an opening, 0 otherwise (also for an empty chain list).
int mergeSlotOpenings(engine::EngineContext* workspace, SceneDesign* design, const engine::Item* region,
                      const engine::Chain* partnerChains, const engine::Chain* chains,
                      PieceFaceEntry** parts);

}  // namespace fold
