#pragma once
// Bend strips of a face's holes merged into the pieces the face finder cut
// the face into: a strip that shares one of its items with a piece is
// joined to that piece (the shared item dropped from both, the strip's
// shape spread along the piece where the piece side is a five-item run),
// after the outline items it covers, with the extra chains and small loops
// beside them, have been taken out of the outline.
//
// The chain lists, the outline and the loops belong to the caller; records
// and items taken out of them are freed, strips merged into a piece are
// freed after their items moved. A chain's kind is its `code` (2 a strip
// along a fold, 3 a piece a strip was merged into). Points coincide within
// 0.005 (engine::pointsCoincide).
#include <cstdint>

namespace engine {
struct Chain;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

inline constexpr int16_t kFoldStripChain = 2;
inline constexpr int16_t kMergedStripPiece = 3;

// Every outline item that has a successor and whose midpoint lies inside
// the strip or on it (within 0.005) goes with its successor; the extra
// chains and the loops of four items passing within 0.024 of that midpoint
// go with them. The gap is closed between the items before and after the
// pair (wrapping round the outline): the one of the two ends facing it that
// lies farther from the strip moves onto the other.
void subtractHoleStrip(const engine::Chain* strip, engine::Chain** extraChains, engine::Loop** loops,
                       engine::Item** outline);

// Every strip of kind 2 is taken out of `holes` and matched with the
// pieces: the pair of a strip item and the piece item nearest to its
// midpoint lying closest (below 0.005), with both of the strip item's ends
// on the piece and the two items as long within 0.005. A matching strip is
// first subtracted from the outline (subtractHoleStrip); the strip then
// loses the shared item and its end item on the piece side (its last when
// its first item is a cut, else its first), the piece loses the stretch
// between the shared item's ends and its neighbouring item is carried to
// meet the strip. When that stretch, or else the piece's cuts, form exactly
// five items, the strip is split at the four points mirroring their joints
// (at (1 - s/L) x its length). The strip's items join the piece, the
// piece's cuts get attribute 2, its box is renewed and its kind becomes 3.
// A strip that matches no piece joins the pieces unchanged.
void mergeHoleStrips(engine::Chain** holes, engine::Item** outline, engine::Chain** extraChains,
                     engine::Loop** loops, engine::Chain** pieces);

}  // namespace fold
