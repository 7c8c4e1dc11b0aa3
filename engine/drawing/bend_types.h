#pragma once
// Bend types of lines: which lines stand for a bend of the board and at
// which angle. Line types 267..270 are bends themselves (the angle in the
// item's bevel code); user types 41..79 are bends when their line type is a
// V-notch: 267, plus 1 when it notches half way (HNOTCH), plus 2 when its
// angle is negative.
#include <cstdint>

namespace engine {

struct EngineContext;
struct Item;

constexpr int16_t kBendFold = 267;          // bevelled fold
constexpr int16_t kBendCut = 268;           // bevelled cut
constexpr int16_t kBendFoldReverse = 269;   // bevelled fold, other side
constexpr int16_t kBendCutReverse = 270;    // bevelled cut, other side

// The bend type of a line or Bezier (0 for every other item or line): the
// bend angle in radians goes to *angle and *fromItem is 1 when the item's
// own line type is a bend (0 when its line type's entry made it one). Both
// outputs may be null.
int16_t getBendType(EngineContext* workspace, const Item* item, float* angle, int* fromItem);

// A line (kind 1) added to the current workspace: when it is a bend line
// (bend type above 0) the workspace's cached bend outline is out of date.
// Nothing while the status is not blank, without a current workspace or
// when the workspace is relaxed.
void invalidateBendOutline(const Item* line);

// Bend types that fold (267, 269) rather than cut the board.
inline bool isFoldingBend(int16_t bendType) { return bendType == kBendFold || bendType == kBendFoldReverse; }

}  // namespace engine
