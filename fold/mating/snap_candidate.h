#pragma once
// Snap candidates: the features of a design (tabs, slots, notches, holes)
// that the tab-into-slot tool fits to one another, and the passes that tidy a
// table of them before the tool chooses from it.
//
// A candidate refers to its design and faces; it owns nothing and is copied
// whole. Lengths are in the design's length unit (mm); positions and
// directions are in the face's flat coordinates, centres and axes in the
// world.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Face;
struct SceneDesign;

// The most plies one merged candidate spans, and the size of a candidate
// table.
inline constexpr int kMaxSnapPlies = 6;
inline constexpr int kMaxSnapCandidates = 300;

// Kinds of candidate.
inline constexpr int32_t kSnapOutlineTab = 0;
inline constexpr int32_t kSnapMergedTabs = 1;
inline constexpr int32_t kSnapOutlineNotch = 2;
inline constexpr int32_t kSnapMergedNotches = 3;
inline constexpr int32_t kSnapHookOrHole = 4;
inline constexpr int32_t kSnapFoldTab = 5;
inline constexpr int32_t kSnapPieceHole = 6;
inline constexpr int32_t kSnapFlapSlot = 7;

// Working marks of groupSnapCandidates.
inline constexpr int16_t kSnapGroupFree = 0;
inline constexpr int16_t kSnapGroupJoined = 1;
inline constexpr int16_t kSnapGroupVisited = 2;
inline constexpr int16_t kSnapGroupHead = 3;
inline constexpr int16_t kSnapGroupAbsorbed = 4;

struct SnapCandidate {
  SceneDesign* design = nullptr;  // carries the candidate
  Face* face = nullptr;           // carries it
  // Kind 7: the face on the other side of the slot; after merging: the face
  // of the last ply; else null.
  Face* otherFace = nullptr;
  Face* pairFace = nullptr;  // kind 7: the face the geometry is measured on (instead of face)
  std::array<SceneDesign*, kMaxSnapPlies> plyDesigns{};  // of a merged candidate
  std::array<Face*, kMaxSnapPlies> plyFaces{};           // in order across the stack
  int16_t plyCount = 0;       // 0 or 1: a single candidate (design and face stand alone)
  int16_t groupState = 0;     // kSnapGroup*
  int16_t holePiece = 0;      // kind 6: the hole piece's number; 2 also marks a side
  int32_t kind = 0;           // kSnap*
  float width = 0.0f;         // across the candidate; 0 marks one to be dropped
  float width2 = 0.0f;        // the opening width of some outline tabs; else width
  float depth = 0.0f;         // into the face
  float thickness = 0.0f;     // of the stack of a merged candidate; 0: the design's caliper
  engine::Point2D position;   // on the face
  engine::Point2D direction;  // unit, into the tab or slot; the extent runs across it
  engine::Point3D centre;     // world point (of a merged one: the middle of the stack)
  engine::Point3D axis;       // world direction of a merged candidate's extent
  uint8_t manyPlies = 0;      // more than six plies would have been merged
  uint8_t reversed = 0;       // the tab is seen from its reverse side
};

// The tab class (kinds 0 and 1), the slot class (kinds 2 and 3); kinds 4 to
// 7 are special.
inline bool isSnapTabClass(int32_t kind) {
  return kind == kSnapOutlineTab || kind == kSnapMergedTabs;
}
inline bool isSnapSlotClass(int32_t kind) {
  return kind == kSnapOutlineNotch || kind == kSnapMergedNotches;
}

// Same face, positions within 0.005 in x and y, same kind.
bool sameSnapCandidate(const SnapCandidate& a, const SnapCandidate& b);

// The candidate's geometry in the world: centre C (a merged candidate's
// centre), the face normal N there, the side vector S (D x N) and the unit
// extent direction D. With corners, the four corners of its rectangle: the
// ends lie max(2, depth/2) each way across direction (kinds 4 and 6 use
// width2/2), the sides 0.9 x width/2 along direction. False when the face
// cannot be mapped.
bool snapCandidateGeometry(const SnapCandidate& candidate, engine::Point3D* centre, engine::Point3D* normal,
                           engine::Point3D* side, engine::Point3D* extent, bool withCorners,
                           std::array<engine::Point3D, 4>* corners);

// The candidate's position mapped to the world with the face normal there;
// false when it has no face.
bool snapCandidateWorldPoint(const SnapCandidate& candidate, engine::Point3D* point, engine::Point3D* normal);

// ---- tidying a table ----
// When the table is the scene's snap-state table, the side counts of that
// state are recounted after a change.

// Sorts the table by the designs' order in the scene and drops duplicates.
void orderSnapCandidates(engine::EngineContext* workspace, SnapCandidate* table, int32_t* count);
// Merges candidates on stacked boards at one place into one candidate that
// spans them (orders the table first).
void groupSnapCandidates(engine::EngineContext* workspace, SnapCandidate* table, int32_t* count);
// Keeps one candidate of each facing pair of fold-based tabs of a design, on
// the entries from first to count, and drops the entries of zero width.
void pairSlotCandidates(SnapCandidate* table, int32_t first, int32_t* count);
// Sorts the values ascending, moving the indices with them (adjacent
// exchanges of strictly greater neighbours, until a pass exchanges nothing).
void sortIndicesByValue(int32_t* indices, float* values, int32_t n);
// Orders the plies of a merged candidate across the stack and sets its
// centre and thickness.
void orderPlies(SnapCandidate* candidate);

}  // namespace fold
