#pragma once
// Bevel line types and offset lines. A bevelled rule (line types 267..270,
// its bevel angle code in the item's pointage field) leaves its line on the
// board's face away from where the rule stands: for output the item becomes
// its base line plus the line or lines where the bevel meets the faces, at
// the offset the angle gives for the board's calliper. Offset lines of bevels
// and of V-notch and RECOMP types are finished here: typed by the loop they
// lie on and extended at their end by half the offset.
#include "engine/drawing/line_type_patterns.h"
#include "engine/base/item.h"
#include "engine/drawing/pattern_chain.h"

namespace engine {

struct EngineContext;

// Line types given to offset lines.
constexpr int16_t kBevelOffsetType = 19;
constexpr int16_t kRecompOffsetType = 206;
constexpr int16_t kOuterLoopOffsetType = 300;
constexpr int16_t kInnerLoopOffsetType = 301;

// Changes the type of the bevel item list to its base line and returns its
// new offset lines (null when the offset is 0: the list then keeps its bevel
// type). caliper: the board calliper of the design the walk is in.
Item* expandBevelLineType(EngineContext* workspace, const PatternChain& chain, float caliper, Item** list);

// Retypes the offset lines by the stored loop they lie on (when the workspace
// keeps loops) and extends the last one at its end by |offset| / 2.
void finishOffsetLine(EngineContext* workspace, const PatternChain& chain, float offset, Item** list);

// Reverses the order of the list and the direction of each line, arc and
// Bezier in it.
void reverseItemList(Item** list);

// The base codes of a list of one line type, decided by its first item:
// user types 41..79 become their base type (1 without an entry), 267 becomes
// 2, 268 and 270 become 1, 269 becomes 8 (pointage and marker cleared);
// other types are left.
void resolveLineTypeCodes(EngineContext* workspace, Item* list);

}  // namespace engine
