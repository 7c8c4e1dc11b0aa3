#pragma once
// The cross-section drawing of a design's board, as the board edges are
// textured with it: the faces of the liners as straight lines across, and each flute
// layer between them as a corrugation of straight runs rising and falling
// once a pitch. The drawing is one repeat of the flutes wide (the length
// after which every layer repeats), the caliper high, its lower left
// corner at the origin; the layers are stacked from the bottom, layer 1
// first, the liners sharing out what the flutes leave of the caliper.
namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct SceneDesign;

// A new list of line items (line type 1) drawing the board's cross
// section; the design's flute layers are made complete first. Null for a
// design without a caliper.
engine::Item* drawBoardProfile(SceneDesign* design);

}  // namespace fold
