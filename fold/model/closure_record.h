#pragma once
// A closure record of a design: the folds that close a box end together,
// the points its hinge folds are placed from and the faces that choose
// among them.
//
// A closure of kind 1 to 3 names its folds in two groups (positions 0 to
// 18), one of kind above 3 (a four-corner closure) in four corner groups
// of five. A fold's role in the closure is 1 when it is the fold of one of
// the closure's two mates, else its position in the group that names it.
//
// Each of the three face slots names the face that reads the point set of
// the same position; any other face reads the fourth set. A point set holds
// the hinge's two edge points (A and B) and the two points (C and D) whose
// midpoint, with the edge, spans the plane the hinge frame lies in. Points
// are in the design's 3D frame.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"

namespace fold {

struct Face;
struct Fold;
struct Mate;
struct SceneDesign;

struct ClosurePointSet {
  std::array<engine::Point3D, 4> points{};  // A, B, C, D
};

inline constexpr int kClosureGroupSlots = 19;
// The positions of a two-group closure's groups that give a fold its role.
inline constexpr int kClosureRoleSlots = 17;
inline constexpr int kClosureCornerSlots = 5;
// Kinds above this are four-corner closures.
inline constexpr int16_t kLastTwoGroupClosureKind = 3;

struct ClosureRecord {
  int16_t kind = 0;
  int16_t closureSwitch = 0;
  int16_t closed = 0;
  int16_t active = 0;            // 0: the closure takes no part in the model
  int16_t fixed = 0;             // nonzero: its pose is kept, not solved again
  std::array<Mate*, 2> mates{};  // not owned
  std::array<std::array<Fold*, kClosureGroupSlots>, 2> groups{};         // not owned
  std::array<std::array<Fold*, kClosureCornerSlots>, 4> cornerGroups{};  // not owned
  std::array<ClosurePointSet, 4> pointSets{};
  std::array<Face*, 3> faceSlots{};  // not owned
  ClosureRecord* next = nullptr;
};

// The point set a face reads: the set of its face slot (the first slot
// holding it), else the fourth.
const ClosurePointSet& closurePointSetOfFace(const ClosureRecord& closure, const Face* face);

// The fold's role in the first of the design's closure records that names
// it, with that record in *record (when given): 1 for the fold of one of
// its mates, else its position in the groups (the later group and position
// winning). -1 when the design has no closure records, the fold is null or
// no record names it; *record is then left alone without records and
// cleared when records were searched.
int closureFoldRole(const SceneDesign* design, const Fold* fold, ClosureRecord** record);
// The role alone.
int closureFoldRoleIndex(const SceneDesign* design, const Fold* fold);

// Frees the records of the list and clears the head.
void freeClosureRecords(ClosureRecord** head);

}  // namespace fold
