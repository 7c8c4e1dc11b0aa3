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
#include "engine/base/point2d.h"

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

// The measures of one group of a two-group closure: the gusset width e, the
// side length f, the reach k and the length L.
struct ClosureGroupMeasures {
  float gussetWidth = 0.0f;
  float sideLength = 0.0f;
  float reach = 0.0f;
  float length = 0.0f;
};

// How one corner of a four-corner closure stands: the two panel angles it
// was solved for, the angle across its diagonal, the two corner angles, and
// the diagonal and panel vectors of a unit corner (q1 = (cos a1, 0, sin a1),
// q2 = (0, cos a2, sin a2)).
struct ClosureCornerSolution {
  float panelAngle1 = 0.0f;
  float panelAngle2 = 0.0f;
  float diagonalAngle = 0.0f;
  float cornerAngle1 = 0.0f;
  float cornerAngle2 = 0.0f;
  float sin1 = 0.0f;
  float cos1 = 0.0f;
  float sin2 = 0.0f;
  float cos2 = 0.0f;
  engine::Point3D diagonal;
  engine::Point3D panel1;
  engine::Point3D panel2;
};

// A corner of a four-corner closure: its solution, where it stands on the
// flat face the corners are placed from, its size and its 3D points
// (anchor, panel 1, diagonal, panel 2).
struct ClosureCorner {
  ClosureCornerSolution solution;
  engine::Point2D anchor;
  float size = 0.0f;
  std::array<engine::Point3D, 4> points{};
};

inline constexpr int kClosurePoseGroupPoints = 8;

inline constexpr int kMaxBulgeControls = 30;

// The bulge of a closed kind-1 closure's panel: soft bumps of the given
// weights round up to 30 control points (u along the panel from its
// reference point, v across it), each reaching out to twice the radius.
// The offset is limited near the panel's sides and ends by the bulge mode
// (32-bit): below 3 measured up from the base y, from 3 from the nearer
// end, from 4 also short of the far corner; in mode 2 near the glue fold
// (within 1.95 times the length of its elements).
struct ClosureBulge {
  engine::Point2D reference;
  engine::Point2D direction;  // unit, along the panel
  float length = 0.0f;
  float width = 0.0f;
  float baseY = 0.0f;
  float radius = 0.0f;
  int32_t mode = 0;
  float glueElementLength = 0.0f;
  int32_t controlCount = 0;
  std::array<engine::Point2D, kMaxBulgeControls> controls{};
  std::array<float, kMaxBulgeControls> weights{};
};

// Where the glue of a two-group closure lies on the mate it was measured
// on: the glue band's width (0 none), depth, centre offset, the anchor x
// and the base y of the mate's glue area.
struct ClosureGlueRegion {
  float width = 0.0f;
  float depth = 0.0f;
  float centreOffset = 0.0f;
  float anchorX = 0.0f;
  float baseY = 0.0f;
  Mate* mate = nullptr;  // not owned
};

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
  // The glue of a two-group closure: its two glue folds and the two faces
  // glued to (not owned), the glue width of two-group closures and that of
  // four-corner closures, and per group the glue region.
  std::array<Fold*, 2> glueFolds{};
  std::array<Face*, 2> gluedFaces{};
  float glueWidth = 0.0f;
  float cornerGlueWidth = 0.0f;
  std::array<ClosureGlueRegion, 2> glueRegions{};
  // The pose of the closure (closure_pose.h): nonzero once it has been
  // computed, the fold that moved last, the depth between the two groups,
  // each group's measures and their 16 solved points (group 1's, then group
  // 2's turned and moved across the depth), and the four corners of a
  // four-corner closure.
  int16_t inRange = 0;  // the angles of its hinge folds lie in their range
  int16_t poseComputed = 0;
  int16_t angleFromPoints = 0;  // placing a hinge fold also sets its angle from the points
  Fold* lastFold = nullptr;     // not owned
  Fold* solveLink = nullptr;    // not owned: placed by the solver, never here
  float depth = 0.0f;
  float bendRadius = 0.0f;
  std::array<ClosureGroupMeasures, 2> measures{};
  std::array<engine::Point3D, 2 * kClosurePoseGroupPoints> posePoints{};
  std::array<ClosureCorner, 4> corners{};
  ClosureBulge bulge;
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
