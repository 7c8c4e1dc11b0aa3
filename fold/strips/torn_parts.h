#pragma once
// The pieces a flat design's tear lines cut it into. After the design's
// faces and folds are found, the chains of its lines are walked: tear
// lines lying along a fold give the fold's line their line types (or
// replace it where they are bridged along it), and tear and cut chains
// form the cut list that parts the faces. The parts are then grouped into
// pieces by what holds them together (shared creases and folds not covered
// by a cut), and the pieces stored in the design, largest first.
//
// Each face is parted by the cut chains running through it (traced through
// its outline, inside lines and holes); a face no cut chain parts is one
// part with its own outline.
#include <cstdint>

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Fold;
struct PieceFaceEntry;
struct SceneDesign;

// A path along which face finding split the design at a fold.
struct FoldPath {
  engine::Item* items = nullptr;  // ref
  Fold* fold = nullptr;           // ref
  FoldPath* next = nullptr;
};

// Line types whose chains bound parts.
bool isPartBoundingChain(int16_t lineType, int16_t layer);

// Finds the design's pieces (see above) from its line chains (the first
// item of each gives the chain's line type and layer; they are cut at the
// fold ends and kept as the design's tear chains) and face finding's fold
// paths; the chains' lines inside the faces become their inside lines.
// Nothing happens for an empty chain list. Returns true.
bool findDesignPieces(engine::EngineContext* workspace, engine::Chain* chains, const FoldPath* foldPaths,
                      SceneDesign* design);

// 1 when the two parts hang together: a crease of a's outline (line type 2
// or 8 in one face, any fold line type across faces) longer than
// f = min(area / length of either outline, 7) overlaps by more than f an
// item of b's outline of its type running against it on its line, the
// middle of the longest overlap not within 0.01 of a cut chain; else an
// item of a fold between their faces whose middle lies on both outlines, or
// on one and inside the other, away from the cut chains. In one face the
// shared creases become a pair of new folds, one in each part's list.
int arePartsJoined(SceneDesign* design, const engine::Chain* cutChains, PieceFaceEntry* a, PieceFaceEntry* b);

}  // namespace fold
