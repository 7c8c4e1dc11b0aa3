#pragma once
// Sorting the lines of one design part into what the fold model needs when
// the design is loaded into the 3D scene: the tear lines, the pieces of
// patterned line types, the cut lines running along creases and the
// creases themselves, each gathered into chains.
//
// Order: Beziers become arcs and tear pieces are merged; bridges of the
// given chains become short bend pieces; the pending lines are split at
// their crossings and chained at sharp corners (patterned chains repeating
// their pattern 100 times or more take its generic type); tear strips are
// looked for; patterned lines are expanded; cut lines of the part are
// gathered; partial-cut pairs, special rules and the lines continuing cut
// chains are sorted out; and every crease is cut into its items, each a
// chain followed by the cut lines snapped onto it.
//
// Last, crease chains that continue each other are joined into runs
// (joinCreaseChains). Reverse partial cuts beside partial cuts are paired
// (pairReversePartialCuts) and partial-cut chains attached to the special
// rules (attachChainsToSpecialRules). The lines are merged with the cut
// chains as reference (mergeChainsWithReference): the merged chains, lines
// of line type 0, join the result after the special rules. The tear-strip
// search is passed in (PartLineSteps); without it the lists stay as they
// are.
//
// Ownership: the pending list is taken over; the chains returned and the
// lists written belong to the caller.
#include <cstdint>

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct PartLineSteps {
  // Finds tear strips among the lines; returns the tear kind (0, 17, 18).
  int (*findTearStrips)(engine::EngineContext* workspace, engine::ItemTreeNode* part, engine::Item** creases,
                        engine::Item** tears, engine::Item** others, engine::Item** specialRules,
                        engine::Item** strips) = nullptr;
};

// The lists of one part: pending lines (taken over), the part's crease
// list, and what the preparation writes.
struct PartLines {
  engine::Item* pending = nullptr;
  engine::Item* creases = nullptr;
  engine::Item* specialRules = nullptr;  // out
  engine::Item* extra = nullptr;         // out: the lines of tear strips
  int extraCount = 0;                    // out: the tear kind
};

// Angles: corners that split pending chains and cut chains, and the turn
// within which crease items chain.
inline constexpr float kPartCornerAngle = 1.1362092f;
inline constexpr float kCreaseChainAngle = 0.1745329f;

// Prepares the lines of the part (section `part` of the source workspace)
// for folding; `chains` carries the bridges. Returns the chains.
engine::Chain* preparePartCreases(engine::EngineContext* workspace, engine::EngineContext* source,
                                  engine::ItemTreeNode* part, const engine::Chain* chains, PartLines* lines,
                                  const PartLineSteps& steps);

}  // namespace fold
