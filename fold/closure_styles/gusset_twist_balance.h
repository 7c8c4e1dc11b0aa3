#pragma once
// The twist of a five-fold gusset corner: when the corner's walls stand, the
// far ends of the two folds beside its in-fold should meet, and board
// thickness can hold them apart. The balance closes that gap by moving the
// layer values of four of the corner's folds (side 0 the fold's layerOffset,
// side 1 its layerDepth, in board thicknesses) within limits that grow with
// the fold's angle; the averaging gives a gusset closure's main and side
// folds the mean of what their corners asked for.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct FoldGroup;
struct SceneDesign;

// One side of a fold whose layer value the balance may move: the way a unit
// change moves the corner's gap (design coordinates), the value's limit
// (board thicknesses, both signs), and whether the last move went the
// expected way (flipped when it did not).
struct TwistHandle {
  Fold* fold = nullptr;
  int32_t side = 0;  // 0 layerOffset, 1 layerDepth
  uint8_t direction = 0;
  engine::Point3D vector;
  float limit = 0.0f;
};

// The limit of a side's layer value for a fold standing at |angle|
// (radians): linear over 0, 45, 90 and 180 degrees, side 0 through 0.3, 0.6,
// 0.8, 0.8 and side 1 through 0, 0.5, 0.8, 0.8.
[[nodiscard]] float twistLimit(float angle, int32_t side);

// The two handles of the fold, their vectors turned by the rotation of the
// frame of the fold's first face.
void makeTwistHandles(Fold* fold, TwistHandle* side0, TwistHandle* side1);

// Sets the layer values of the corner's A, B, C and D folds to 0, places
// the design's faces, then moves one value at a time (at most 12 moves)
// until the far ends of C and D meet within 0.005; the faces are placed
// after each move. Nothing for a group without its folds.
void balanceGussetTwist(engine::EngineContext* workspace, SceneDesign* design, FoldGroup* corner);

// For each gusset closure (type 9) with its gusset on a wall side (flap side
// 2 or more) and its main folds: balances every corner, then gives each of
// the two main and two side folds the running mean of the layer values its
// corners left on it ((0, 0) when no corner reaches it).
void averageGussetTwists(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
