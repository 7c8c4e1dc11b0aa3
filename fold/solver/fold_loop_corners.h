#pragma once
// The edge list round a vertex fold group: one corner per slot of the group,
// in ring order from the slot that drives the solve, with what the vertex
// solvers measure there: the folds on either side of the face between two
// slots, a reference point of each fold, the panel width to the next fold,
// the fold's direction and the running transform that carries the parts of
// the ring lying beyond a mate onto the starting part, and a corner code.
//
// The entries are the caller's array of count + 1 records: the last is the
// closing entry, the starting corner seen again at the end of the ring. The
// records point at the scene's folds, faces, designs, mates and groups and
// own nothing.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct FoldTarget;
struct Mate;
struct SceneDesign;

struct FoldLoopCorner {
  Fold* fold = nullptr;        // the slot's fold
  Fold* foldOnFace = nullptr;  // the fold as the face sees it (through the slot's mate)
  Fold* nextFold = nullptr;    // the next slot's fold, as the face sees it
  engine::Point2D referencePoint;
  Face* face = nullptr;  // between the fold and the next
  SceneDesign* design = nullptr;
  Mate* mate = nullptr;        // the slot's mate
  FoldGroup* group = nullptr;  // a mirrored pair or vertex triple holding the fold
  float sideLength = 0.0f;     // the panel width to the next fold
  int16_t targetState = 0;
  int16_t cornerCode = 0;
  float targetAngle = 0.0f;
  engine::Point2D direction;  // unit, turned by the running transform
  engine::Transform2D transform = engine::identityTransform();
  uint8_t mirrored = 0;  // the ring steps to the other side of the starting fold here
  uint8_t flipped = 0;   // past an odd number of same-side mates
  uint8_t sameSide = 0;  // a connected mate on the same side as its partner
};

// The ring starts at the first entry without a mate; it must lie at this
// position or earlier.
inline constexpr int32_t kLastRingStart = 8;

// Fills entries[0 .. count] for the count slots (their fold targets) from
// the driving slot on, the faces between slot i and i + 1 being faces[i]
// (or, without faces, the face the two folds share), and walks the ring.
// *lastMate gets the last slot mate met (null for none). False, with the
// entries of the first step only, when no entry without a mate lies within
// the first kLastRingStart + 1 positions.
bool buildFoldLoopCorners(FoldTarget* const* slots, Face* const* faces, int32_t count, int32_t drivingSlot,
                          FoldLoopCorner* entries, int32_t groupKind, Mate** lastMate);
// The codes of a ring of four corners without mates: from the first corner
// whose opposite corner lies on the same side, 0, 3, 1 and 2, the last 3
// when the last pair lies on opposite sides.
void assignCornerCodes(FoldLoopCorner* entries);

}  // namespace fold
