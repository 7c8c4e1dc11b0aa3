#pragma once
// Lines of a part that are torn or cut through in pairs: reverse partial
// cuts running beside a partial cut of about their length are paired into
// one chain of line type 107, with the lines that join the two at their
// ends; partial cuts meeting a marked partial cut and running beside it
// are marked as lines of the strip between them. Marks are item layers.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

inline constexpr int16_t kPairedPartialCutType = 107;
// How far a partial cut may lie from the reverse partial cut it pairs with.
inline constexpr float kPartialCutPairReach = 12.71f;

// Chains of the reverse partial cuts (type 9) of the lines paired with a
// partial cut (type 4): within 12.71 of it everywhere, both longer than 5
// and each longer than 0.6 times the other. The paired reverse partial
// cuts and the lines joining the pair's ends leave the list; the others
// go back. Null when the list lacks either kind.
engine::Chain* pairReversePartialCuts(engine::Item** lines);

// Partial-cut chains (base types 4, 9) of the creases and other lines that
// meet a marked one (layer 3 or 4) at an end and run beside it (parallel
// half way along the shorter, within 6.5) are marked 6 as strip lines; the
// creases under them are dropped where another line lies within 0.02, else
// move to the other lines marked 6, and the other lines under them marked
// 0, 3 or 5 are marked 6.
void markPartialCutPairs(engine::EngineContext* workspace, engine::Item** creases, engine::Item** others);

// The point at distance d along the lines of the list (clamped to the
// last one) and the unit tangent there.
void pointAlongList(const engine::Item* list, float d, engine::Point2D* at, engine::Point2D* tangent);

}  // namespace fold
