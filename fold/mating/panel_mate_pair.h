#pragma once
// Making the mate pair of the panel-mate tool: the two mate records that
// hold a moving design on a fixed one, laid face to face (a flat pair,
// kinds 1 and 3) or standing with an edge on the other face (a hinge pair,
// kinds 8 and 10), and the move of the moving design that brings the two
// together. The whole change is one undo step.
//
// Side A of a pair is the fixed design's face, side B the moving design's:
// the side-A mate's partner design is the one that moves.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Mate;
struct PanelMateState;
struct SceneDesign;
struct StateSnapshot;

// Mate kinds of the two pairs, side A first.
inline constexpr int16_t kFlatPairMateKindA = 1;
inline constexpr int16_t kFlatPairMateKindB = 3;
inline constexpr int16_t kHingePairMateKindA = 8;
inline constexpr int16_t kHingePairMateKindB = 10;
// The mate priority of panel mates.
inline constexpr int16_t kPanelMatePriority = 2;
// The side and length of the square slot drawn for a new mate.
inline constexpr float kPanelMateSlotSize = 6.35f;

// "Mate" followed by one plus the largest number n of a mate named "Mate"
// and a number in the scene, plus offset - 1 (offset 1 gives the next free
// name). out holds at least 32 characters.
void nextMateName(engine::EngineContext* workspace, int32_t offset, char* out, int32_t capacity);

// The mate repeated on the design's copies: every other design of the
// scene made from the same master that has no such mate yet
// (findMatchingMate) gets a copy of it on its face at the mate's face's
// place in the face list, open and without partner, pair, fold, display or
// stack links; each copy is appended to its design and face and recorded
// in the step as new. The number of copies made.
int32_t copyMateToDesignCopies(engine::EngineContext* workspace, SceneDesign* design, const Mate* mate,
                               StateSnapshot* step);

// Where the moving face has to go for the record's pair: for a flat pair
// its plane parallel to the fixed face at half the two calipers from it, on
// the side it stands on, turned about the cursor point only as much as
// that takes; for a hinge pair turned to stand square on the fixed face,
// the hinge marker's centre on the edge at the fixed board's surface
// (fixedMateFrame), the face's interior on the side it stands. False when
// the record has no pair to place.
bool panelMateTargetFrame(const PanelMateState& state, engine::Frame3D* out);

// The 2D transform from the moving face's flat coordinates to the fixed
// face's, as the two frames place them (mirrored when the faces look at
// each other).
engine::Transform2D faceToFaceTransform(const engine::Frame3D& from, const engine::Frame3D& to);

// Makes the pair of the record (flat with an overlap, hinge with a hinge
// preview) after analysePanelMate: opens an undo step, moves the moving
// design into place (its placement recorded first), makes the two mates
// with consecutive mate numbers, one name, the sides, a 6.35 square slot
// at each mate point and the pair linked, repeats each on the copies of its
// design (copyMateToDesignCopies), records them in the step and ends it. 1 when made; 0 when there is nothing to make or no step could
// be opened; the analysis's refusal code (such as 11) when it answers
// other than 1, nothing changed. The record keeps the side-A mate as the
// mate made.
int32_t makePanelMate(engine::EngineContext* workspace);

}  // namespace fold
