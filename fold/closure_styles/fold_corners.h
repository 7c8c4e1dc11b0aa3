#pragma once
// Corners of a flat design where four or five creases meet, as the closure
// recognisers share them: the corner record, the search for every corner of a
// design, the order of a corner's folds round its point, the corner fold
// groups with their in-fold test, and the grouping of corners into closures.
//
// A corner is a value record: it refers to the design's folds and faces and
// owns nothing. The search marks the short folds it meets with their `broken`
// flag set to 1; the caller clears the marks again.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct SceneDesign;

inline constexpr int32_t kCornerFoldSlots = 5;
// The room of each corner array the recognisers keep.
inline constexpr int32_t kMaxFoldCorners = 12;

struct FoldCorner {
  engine::Point2D point;  // flat design coordinates
  int32_t foldCount = 0;  // folds collected; the slots hold at most five
  // The face slot of the glue-to face of a four-fold glued corner (its glue
  // flap is in face slot 4); -1 or 0 when unset.
  int16_t glueFaceIndex = 0;
  uint8_t cross = 0;  // four folds forming two straight lines through the point
  // Per fold: 1 when its end point lies at the corner, 0 when its start does.
  std::array<uint8_t, kCornerFoldSlots> endFlags{};
  std::array<Fold*, kCornerFoldSlots> folds{};
  // Face slot i: the face between fold i and fold i + 1.
  std::array<Face*, kCornerFoldSlots> faces{};
};

// ---- Fold lines at a corner

// The unit direction of the fold's line (start to end) turned to point away
// from the point: reversed when the start lies farther from it than the end.
engine::Point2D foldDirectionAt(const Fold* fold, engine::Point2D point);

// Where two straight segments cross, with the 0.005 tolerance beyond their
// ends (of two crossings the one nearer the segments' middles); false when
// they do not cross.
bool crossSegments(engine::Point2D a0, engine::Point2D a1, engine::Point2D b0, engine::Point2D b1,
                   engine::Point2D* out);

// ---- Collecting corners

// Fills the four-fold and five-fold corner arrays (room for kMaxFoldCorners
// each) from the folds of the design's folding order, and appends the short
// folds met at corners to the short-fold list (room `shortCapacity`; the
// count is in and out), setting their `broken` mark. Both counts are 0 for a
// design without folds in its order.
void collectFoldCorners(SceneDesign* design, FoldCorner* fourFold, FoldCorner* fiveFold, int32_t* fourCount,
                        int32_t* fiveCount, int32_t shortCapacity, Fold** shortFolds, int32_t* shortCount);

// The index of the corner that continues the direction from corner `first`
// to corner `second` sharing exactly one fold with `second`; -1 when none.
int32_t findAlignedCorner(const FoldCorner* corners, int32_t count, int32_t first, int32_t second);

// Face slot 4 becomes the first face, taken from fold 3 down to fold 0
// (face2 before face1 of each), that is not one of face slots 0-3;
// unchanged when there is none.
void fillCornerFifthFace(FoldCorner* corner);

// ---- Corner fold order

// Orders the folds of each corner by the direction angle from their end at
// the corner, sets the end flags and the cross flag. A count below 1 does
// nothing.
void sortCornerFolds(FoldCorner* corners, int32_t count);

// A sample of a bend shape: a point and two directions in 3D.
struct BendSample {
  engine::Point3D point;
  engine::Point3D first;
  engine::Point3D second;
};

// Moves the samples into the frame: points by its rotation and translation,
// the directions by its rotation alone.
void transformBendSamples(const engine::Frame3D& frame, BendSample* samples, int32_t count);

// ---- Corner fold groups and the in-fold test

// The shape of four folds round a point: 1 the two narrowest angles side by
// side (a corner that folds in), 2 and 3 a fold standing apart, 0 otherwise.
// Gives the indexes of the narrowest and the second narrowest angle and the
// narrowest angle (radians).
int16_t classifyCornerFolds(engine::Point2D point, Fold* const* folds, int16_t* smallest, int16_t* second,
                            float* smallestAngle);

// Fills the in-fold fields of a group of four folds and returns its class.
int16_t isInfoldGroup(FoldGroup* group);

// Fills a group the caller allocated from a corner: closure types 10 and 11
// give a four-fold glued group (kind 8), any other a corner group (kind 12).
void makeCornerFoldGroup(SceneDesign* design, int32_t closureType, const FoldCorner& corner,
                         FoldGroup* group);

// A new group of the given kind filled from the corner and appended to the
// design's fold groups.
FoldGroup* makeTopFoldGroup(SceneDesign* design, const FoldCorner& corner, int32_t kind);

// Whether every five-fold corner passes the gusset angle test (true for 0).
bool checkGussetCornerAngles(const SceneDesign* design, const FoldCorner* corners, int32_t count);

// Face slot i becomes the face fold i shares with fold i + 1; when every
// slot is found, the folds' loop-closing flags are cleared.
void fillCornerFaces(FoldCorner* corner);

// ---- Grouping corners into closures

inline constexpr int32_t kMaxCornerGroups = 12;
inline constexpr int32_t kCornerGroupMembers = 4;

struct CornerGroup {
  std::array<int32_t, kCornerGroupMembers> members{};  // corner indexes
  int32_t count = 0;
  int32_t firstFoldCount = 0;  // the fold count of the group's first corner (4 or 5)
};

// Fold pairs: entries 2k and 2k + 1 are a fold and the fold standing for it
// across a crossing corner.
inline constexpr int32_t kMaxFoldPairs = 15;
struct FoldPairs {
  std::array<Fold*, 2 * kMaxFoldPairs> folds{};
  int32_t count = 0;  // entries, always even
};

// Sorts the corners into closure groups from `firstGroup` on (the table has
// kMaxCornerGroups entries); returns the end index of the groups, or
// `firstGroup` when none could be made. Pairs found across crossing corners
// go to `pairs` when given.
int32_t makeGroup5Folds(SceneDesign* design, const FoldCorner* corners, int32_t count, int32_t firstGroup,
                        CornerGroup* groups, FoldPairs* pairs);

// The one fold of `a` that `b` holds itself or through its pair partner;
// null when none or more than one.
Fold* findSharedFold(const FoldPairs* pairs, const FoldCorner& a, const FoldCorner& b);

// Whether corner a links to corner b, directly or across a crossing corner
// (then the pair is recorded).
bool linkCornerPair(FoldPairs* pairs, const FoldCorner* corners, int32_t count, int32_t a, int32_t b);

// Turns the folds of each corner of one chained group so that the fold shared
// with the previous corner comes first (last for corner 0 on the last turn).
void alignCornerFolds(SceneDesign* design, FoldCorner* corners, int32_t count, const FoldPairs* pairs,
                      bool lastTurn);

}  // namespace fold
