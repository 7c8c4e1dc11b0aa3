#pragma once
// Creases running inside a face cut to fit it: shortened where three or
// more of them meet, and kept clear of the face's outline by the width of
// their bend.
#include <cstdint>

namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Radius within which crease ends count as meeting: 0.1 on a thick solid
// board, else 0.19 x caliper + 0.35, at most 0.8.
float creaseJunctionRadius(const SceneDesign* design);

// Where three or more chain ends meet (within 0.2 x radius + 0.005 of
// one): the most nearly opposite pair (direction dot product below 0.2)
// passes through, every other end is cut back by
// u = w x 1.04 / tan(asin(max(0.2, s)) / 2) + 0.01 (w its bend half-width,
// s the sine of its smallest angle to another end there, 1 when they point
// apart); a chain shorter than 1.1 u + 0.1 is freed. When anything was cut
// the chains are chained again.
void trimChainsAtJunctions(const SceneDesign* design, engine::Chain** chains);

// Cuts the chain where its bend band (the chain offset by its bend
// half-width to either side, and the chain itself) crosses the offset
// outline: at the first crossing from half its length on and at the last
// one before. True when it was cut.
bool trimChainToOutlineBand(const SceneDesign* design, const engine::Item* offsetOutline,
                            engine::Chain* chain);

// trimChainsAtJunctions, then each chain clipped to the inside of the
// outline (with clip and an outline of positive area) and trimmed to the
// outline offset 0.045 inside; chains left shorter than 0.005 go.
void fitCreaseChainsInFace(const SceneDesign* design, const engine::Item* outline, bool clip,
                           engine::Chain** chains);

}  // namespace fold
