#pragma once
// Joining the pieces of one long fold once the base face is set: folds that
// continue each other across a face (where a hole or a cut-out broke one fold
// line into pieces) are gathered into a group with a main fold, whose joined
// line runs over all the pieces and the bridges between them.
//
// Order: joinFoldPieces runs after the faces and their folds are known,
// when the base face is set after a load or a change of the fold model.
// foldsContinue is the pair test the grouping rests on.
//
// Ownership: the folds stay the design's; the joined line is owned by the
// main fold (freed with it). Nothing else is allocated or freed, apart from
// the empty and duplicate folds dropped first, which every holder in the
// workspace's scene lets go of before they are freed (fold/faces/
// dropped_folds.h).
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// No hole loop: the distance distanceToHoleLoops answers.
inline constexpr float kNoHoleLoop = 1e4f;

// Groups at most this many are joined; with more, none.
inline constexpr int kMostFoldGroups = 40;

// The distance from the point to the nearest item of the hole loops, with
// the nearest point in *nearest when given; kNoHoleLoop without loops.
float distanceToHoleLoops(const engine::Loop* loops, engine::Point2D point, engine::Point2D* nearest);

// Whether fold b continues fold a across the face they share: their middles
// lie on one line along both (|cos| above 0.9, directions agreeing above
// 0.65) unless they nearly coincide; with different faces beyond them, both
// middles lie nearer the shared face's outline than its holes and neither
// face beyond is nested in another's box or a curved corner; and some fold
// of the shared face is a bend (kind 2), the two pieces overlapping or
// bridging smoothly along the shared face's outline. False without a shared
// face or when a has no line items.
bool foldsContinue(const SceneDesign* design, const Fold* a, const Fold* b);

// Whether the item stands for a preset fold: the fold whose elements pass
// nearest its middle, when closer than 1.4, carries a preset angle; failing
// that, the item is a crease (line type 2) on layer 3.
bool foldNearItemIsPreset(const SceneDesign* design, const engine::Item* item);

// Groups the pieces of long folds (needs two faces or more): groupRole 1
// marks a group's main fold, which gets the joined line (and kind 2 when that
// line bends), 2 its members (groupFace, otherFace and savedKind set; the
// faces beyond take kind 1 beside the main fold, 2 beside the others). A
// group longer than half its face's outline, or with no fold opposite it, is
// dissolved. With more than 40 groups nothing is joined. Folds of roles 3
// and 4 lose their line type (0). A member lying within the main fold's
// range along the joined line replaces that part of the main fold's line.
void joinFoldPieces(SceneDesign* design, engine::EngineContext* workspace = nullptr);

}  // namespace fold
