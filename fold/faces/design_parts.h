#pragma once
// The parts of a flat design that a load into the 3D scene makes designs of.
//
// collectDesignParts runs over the fold tree that prepareFoldParts sorted
// the design into (a root holding one section "P%d" per canvas part) and
// makes one part record for each part section: a Face record (linked by
// nextFace) whose faceSection is the part's section, whose partIndex is its
// canvas part (0 for the whole design) and whose kind is the saved design
// the part's items stand for (assignSavedDesignsToFaces: the saved fold
// names, long items and mates vote for the part whose cut outline holds
// them; 0 when none does). On the way:
// - each part's special rules ("SPRULES") are moved aside while its cut
//   outline is closed, and put back after;
// - the gaps in the part's cut outline are closed (joinLines): the joining
//   pieces go into the part as its "JOINLINES" section, and a circle marker
//   for every piece that matters goes to the caller's problem list;
// - the unfolded flag is set when a part holds lines (of the walked section
//   classes "0..2,19,100..") whose line type is none of the folded types
//   "1..6,8..9,15,108,109,206,223,224,251..256,261,267..270": those lines
//   are left out of the model.
//
// Ownership: the part records are the caller's (freeFaceList); the sections
// they name stay in the fold tree, which owns them. The markers appended to
// the problem list are the caller's. The design workspace is only read.
#include <cstdint>

#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"
#include "fold/creases/fold_parts.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;

// Statuses of the collection beside 0.
inline constexpr int32_t kNoFoldTree = 6;

// Line and section filter of the part walk.
inline constexpr const char* kPartSectionClasses = "0..2,19,100..";
inline constexpr const char* kPartLineTypes = "1..6,8..9,15,108,109,206,223,224,251..256,261,267..270";

// The joining pieces of joinLines: line type 2 while they are kept in the
// section, and the markers of kept pieces; 3 for the markers of the second,
// wider search.
inline constexpr int16_t kKeptJoinType = 2;
inline constexpr int16_t kShownJoinType = 3;

// Closes the gaps between open ends of the section's cutting lines (section
// classes "0..2,1000..", generic line types "1,99,268,270") up to the gap
// tolerance + 0.005. Returns one full-circle marker (radius 0.014 times the
// larger side of the section's box, centred on the piece's middle, starting
// and ending straight below it) for every joining piece at least as long as
// the larger of minimumLength and 0.09; null when nothing needs joining.
// With keptPieces the pieces, of line type 2, also become the section
// "JOINLINES" of the section (numbered one above its last entry) and a copy
// of them is appended to *keptPieces; the markers are then of line type 2,
// else 3.
[[nodiscard]] engine::ItemListPtr joinLines(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                                            float minimumLength, float gapTolerance, engine::Item** keptPieces);

// Kinds of design for the load: folded from its creases, or a solid (its
// sections of class 19 or 20; 21 for the second kind).
inline constexpr int32_t kFoldingDesign = 0;
inline constexpr int32_t kSolidDesign = 1;
inline constexpr int32_t kSecondSolidDesign = 2;

// The kind of the workspace's design from the classes of its sections
// numbered below 251.01, at any depth: kSecondSolidDesign when one has class
// 21, else kSolidDesign when one has class 19 or 20, else kFoldingDesign.
int32_t getSolidKind(engine::EngineContext* workspace);

struct DesignPartsRequest {
  engine::EngineContext* sceneWorkspace = nullptr;
  engine::EngineContext* designWorkspace = nullptr;  // the flat design's; only read
  engine::ItemTreeNode* foldTree = nullptr;          // the sorted design; its parts are changed in place
  // Maps the design's own coordinates onto the fold tree's (the side mirror
  // and the centring shift).
  engine::Transform2D designTransform = engine::identityTransform();
  FoldToleranceSettings tolerances;
};

struct DesignPartsResult {
  int32_t status = 0;
  bool unfolded = false;  // some lines were left out of the parts
};

// The part records of the fold tree (see the header comment), in the tree's
// order; null with kNoFoldTree when there is no tree, and null with status 0
// when it holds no part. Gap markers are appended to *problemItems.
[[nodiscard]] Face* collectDesignParts(const DesignPartsRequest& request, DesignPartsResult* result,
                                       engine::Item** problemItems);

}  // namespace fold
