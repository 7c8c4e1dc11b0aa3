#pragma once
// Finding the faces of a flat design: its creases become folds, the regions
// that its cut lines and followed creases enclose become faces, each fold
// learns its two faces, the closed cut-outs inside a face become its hole
// loops, and the design's fold order is set.
//
// Order: the folds are built from the creases (folds_from_creases.h: the
// fold lines joined into chains, one fold per chain that counts, named after
// the recorded crease it lies on),
// cut where folds and cut lines cross them (splitFoldsAtCrossings), pieces of
// 1.5 or less in all are dropped, folds left sharing a name are numbered
// (duplicate_fold_names.h) and curved creases of line type 206 are
// refused; the section's lines then lose their bridges and, in a design
// without folds, its creases and cut lines are cut where they cross
// (splitCrossingLines). The cut lines and fold lines are then cut at their crossings and
// the regions they bound are traced, each face to the left of its outline.
// Faces are numbered in the order the folds first meet them (first side,
// then second side), then the faces no fold touches. Regions enclosed by a
// component lying inside a face join that face as a hole loop (or stay faces
// of their own when larger than three times the other faces together); the
// faces' outline elements then name their folds (assignFoldFaces). A region
// traced twice is one face (isDupFace); folds that do not part two faces are
// dropped, then crooked and stub folds and
// thin faces with their folds (found_face_cleanup.h); with a scene, a design left with
// one fold or none collects its long items (long_items.h); the lines lying inside faces
// become their interior lines (collectFaceGraphics). Last the limits are checked and
// folds between the same two faces share one angle; with a scene the faces'
// bend-edge settings are read (readBendEdges).
//
// Ownership: the design receives its folds and faces. Each face's outline is
// collected from an outline tree of its own that is not yet placed in the
// design's section: releaseFoundOutlines frees those trees (before the
// design's faces go). The rejected creases handed back belong to the caller.
// The design section keeps its items (their bridges taken off); with a
// scene, a design with creases of its own that no face follows gains the
// section "NONFOL" holding copies of them (replacing the one of an earlier
// run), and one without folds the section "SPLIT" of the parts its crossing
// lines were cut into. The passes read the section past "NONFOL"
// (walkDesignSection), so the copies are read neither as creases nor as
// interior lines.
#include <cstdint>
#include <vector>

#include "engine/base/transform2d.h"
#include "fold/creases/folds_from_creases.h"
#include "fold/outlines/design_section_walk.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Answers of findFaces.
inline constexpr int kFacesFound = 0;
inline constexpr int kNoFaceFound = 1;
inline constexpr int kCurvedCreaseRefused = 13;
inline constexpr int kDesignTooComplex = 14;

// The line type of creases that must be straight.
inline constexpr int16_t kStraightCreaseType = 206;
// Limits of one face.
inline constexpr int kHoleLimit = 501;
inline constexpr int kFaceElementLimit = 16000;
inline constexpr int kFaceFoldLimit = 350;

struct FaceFindRequest {
  engine::EngineContext* scene = nullptr;      // may be null: no fold order is kept
  engine::EngineContext* workspace = nullptr;  // the design's variables ("DIMPLE")
  // The workspace whose line-type table the section's own codes (41..79)
  // belong to: the scene's for a loaded design whose types were merged into
  // it; null: workspace's.
  engine::EngineContext* types = nullptr;
  engine::ItemTreeNode* section = nullptr;  // the flat design
  SceneDesign* design = nullptr;            // receives folds and faces
  // 0 trims a face with too many holes down; above 0 such a face fails with
  // kDesignTooComplex.
  int holeLimitMode = 0;
  bool skipFaceContents = false;             // set: the lines inside faces are not gathered
  engine::Item** rejectedCreases = nullptr;  // out: the refused creases (status 13)
  // The crease copies the sorting into fold parts recorded, with their
  // identities; null when the section was not sorted.
  const std::vector<RecordedCrease>* creases = nullptr;
  engine::Transform2D designTransform = engine::identityTransform();  // the design's placement
  // The design's own view: its selection limits the sections the long items
  // are read back from (null: the saved shown layers). Only read.
  const engine::EngineView* designOutput = nullptr;
  // The references of the design's bends (a fold line under one gives way
  // to it, folds_from_creases.h); null none. Only read.
  const engine::Item* references = nullptr;
  // With a scene, lines whose line types preset the angles of the folds
  // lying on them (readDesignFoldAngles, fold_names.h), read once the faces
  // are found; null none. Only read.
  const engine::Item* presetAngleItems = nullptr;
};

// What the search found beside the design's lists.
struct FaceFindResult {
  int status = kFacesFound;
  bool noCreases = false;  // the design has no fold of its own
  int dimple = 0;          // the design's "DIMPLE", whole
  int droppedFolds = 0;    // folds that part no two faces
  // The classes of the print and back-print background sections of the
  // printed side's run, 0 none.
  int16_t printClass = 0;
  int16_t backPrintClass = 0;
};

// Finds the faces and folds of the design section into the design (whose
// fold and face lists must be empty).
[[nodiscard]] FaceFindResult findFaces(const FaceFindRequest& request);

// Frees the outline trees, hole loops and print sections findFaces gave the
// design's faces (print sections not yet filed in a face section) and clears
// the faces' references to them.
void releaseFoundOutlines(SceneDesign* design);

}  // namespace fold
