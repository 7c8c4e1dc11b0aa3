#pragma once
// The fold record of the folded model and the fold-selection entries.
//
// A Fold joins two faces of a folded design along a straight fold line of the
// flat design; its angle (radians, between the two faces: pi is flat)
// together with the faces' frames makes the folded shape. A design holds its
// folds in two orders: the fold list (`folds`, linked through `nextFold`,
// newest first), which owns them, and the folding order (`foldOrder`,
// linked through `nextInOrder`). Folds made for the hinges of curved and bent
// panels are in the design's `hingeFolds` list, linked through `nextFold`.
//
// A fold-selection list is a list of groups, one group per design, linked
// through `nextGroup`; a group's further entries hang from its first entry
// through `nextMember`.
//
// Folds and selection entries come zeroed from their free lists
// (record_lists.h): the fold's maker sets its line, faces and angle.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"
#include "fold/model/record_lists.h"

namespace engine {
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct BendData;
struct Face;
struct Mesh;
struct SceneDesign;
// The hinge data of a hinge fold (the fold model construction's record).
struct HingeRecord;

inline constexpr float kFlatFoldAngle = 3.1415927f;

// The curve of a bent fold: the bend geometry keeps its three arrays here
// (general-allocator blocks); freed with the fold.
struct BendCurve {
  void* buffers[3] = {nullptr, nullptr, nullptr};
};

// A curve of a curved fold divided into points for bending: its two ends,
// the number of segments wanted, and the points (the first is the curve's
// start), each with the line type of the item it lies on.
struct CurvePoint {
  engine::Point2D point;
  int16_t lineType = 0;
};
struct FoldCurve {
  engine::Point2D start;
  engine::Point2D end;
  int32_t wantedCount = 0;
  std::vector<CurvePoint> points;
};
// The curves of a curved fold: its main curve and the further curves of
// its sub-folds.
struct FoldCurveSet {
  FoldCurve main;
  std::vector<FoldCurve> further;
};

struct Fold {
  Fold() = default;
  Fold(const Fold&) = delete;
  Fold& operator=(const Fold&) = delete;

  engine::Item* sectionItems = nullptr;  // items placed for the fold in the design's sections
  engine::Item* lineItems = nullptr;     // the fold line in the flat design; freed with the fold
  engine::Item* splitItems = nullptr;    // owned: the line clipped to a curved or bent panel
  engine::Item* bendItems = nullptr;     // owned: bend lines (bend types 1 and 3)
  engine::Item* joinedLine = nullptr;    // owned: the joined line of a group's main fold
  // Owned: a copy of the crease the fold was made from (one item, as it was
  // recorded when the design was sorted into parts); empty for none. Each
  // copy of the fold holds a copy of its own, so it outlives the load's
  // records and goes with the fold.
  engine::ItemListPtr creaseCopy;
  BendCurve* curveData = nullptr;        // owned
  // Owned: the divided curves of a curved fold (none for other folds), and
  // the straight pieces through the points of the curve it bends along.
  std::unique_ptr<FoldCurveSet> curves;
  engine::ItemListPtr dividedCurve;
  BendData* bendData = nullptr;          // owned: the bend ends of a bending fold (fold/model/bend_data)
  engine::Loop* loops = nullptr;         // owned
  engine::Loop* moreLoops = nullptr;     // owned
  Face* nearFace = nullptr;              // the faces used when the fold is placed
  Face* farFace = nullptr;
  Face* bendFace1 = nullptr;  // faces of a bend fold
  Face* bendFace2 = nullptr;
  char* name = nullptr;  // owned: the label text, zero-terminated
  int64_t link1 = 0;     // exchanged together when the fold is reversed
  int64_t link2 = 0;
  Face* face1 = nullptr;  // "FACE1" and "FACE2": the faces on either side
  Face* face2 = nullptr;
  // The elements of face1's and face2's outlines that lie along the fold, as
  // face finding last saw them (not owned; null when not found).
  engine::Item* elementA = nullptr;
  engine::Item* elementB = nullptr;
  SceneDesign* design = nullptr;
  HingeRecord* hinge = nullptr;
  float angle = 0.0f;        // radians between the faces ("ANGLE"); the maker sets pi (flat)
  float layerOffset = 0.0f;  // in board thicknesses
  float layerDepth = 0.0f;   // in board thicknesses
  float offset = 0.0f;       // crease offset, mm; above 1e-5 in magnitude: an offset crease
  float offsetParam = 0.0f;
  // The share of the bend's width its board gives up when bent (0 none): a
  // torn-liner band along the fold is caliper x pi / 2 / (1 - ratio) wide
  // to either side of it.
  float bendRatio = 0.0f;
  int16_t creaseWidthFlag = 0;  // set: its bend profile takes the design's crease half-width
  engine::Point2D start;                             // mm in the flat design ("STX", "STY")
  engine::Point2D end;                               // ("ENX", "ENY")
  engine::Point2D middle;                            // half-way along the line items
  engine::Point2D direction;                         // unit, start to end
  engine::Frame3D axisFrame = engine::kZeroFrame3D;  // the fold axis in design coordinates
  // The fold's state ("BROKEN"): 0 a fold of the fold tree, 1 broken
  // (skipped by the fold walk and by picking), 2 a closing fold.
  int16_t broken = 0;
  int16_t locked = 0;                                // 1: kept out of the fold-stack walk
  // 5 made by the face finder, 2 restored as a bend, 6 and 9 hinges, 99
  // dropped as a duplicate; kinds 2, 5 and 9 ask for a re-solve.
  int16_t kind = 0;
  int16_t vNotch = 0;  // a v-notch fold: it does not hold its faces together
  int16_t curvedFace = 0;  // 1: the fold bounds a face curved by partial cuts
  int16_t marked = 0;
  // 1 while the present selection change or fold operation has already
  // toggled or changed the fold; cleared around each such operation.
  int16_t updateMark = 0;
  int16_t hingeSet = 0;
  uint8_t reversed = 0;      // 1: "REVCRE"
  int16_t sourceNumber = 0;  // "ORIG": its order number; 0 none
  int16_t bendType = 0;      // 0 plain; 1 to 4 bend folds
  int16_t bendFlag = 0;
  int16_t closureMode = 0;
  int16_t noPick = 0;
  int16_t hingeFace1Number = 0;
  int16_t hingeFace2Number = 0;
  uint8_t solveFlag = 0;
  int16_t splitDone = 0;
  float presetAngle = 0.0f;      // radians: the angle the fold's crease asks for (0 none)
  // The two further values kept with the angle in a saved fold state ("F"
  // signed with the fold's direction, and "S"); 0 none.
  float valueF = 0.0f;
  float valueS = 0.0f;
  // The fold's k and w values as a 3D file's adjustment records give them.
  float kValue = 0.0f;
  float wValue = 0.0f;
  float secondLineValue = 0.0f;  // the recomposed line type's second value under the fold (0 none)
  int16_t straightOverride = 0;  // set: the fold counts as straight whatever its items
  int16_t mixedLineTypes = 0;    // set: two of its consecutive line items have different line types
  // Where the bent part of the fold stands back from its two ends (mm, 0
  // none), and the working copy of its line cut into the pieces it is bent
  // in (owned; made by the fold-end trimming when missing).
  float startTrim = 0.0f;
  float endTrim = 0.0f;
  engine::ItemListPtr pieces;
  // 2: the fold is bent along its width (the bend divisions set it).
  int16_t bendState = 0;
  // Its place in a group of folds joined along one line: 0 none, 1 and 3 the
  // group's main fold, 2 and 4 a member (4: a sub-fold placed through its
  // main fold).
  int16_t groupRole = 0;
  int16_t savedKind = 0;     // the kind a group member had before it was joined
  Face* groupFace = nullptr;  // a group member's face along the joined line
  Face* otherFace = nullptr;  // and its face across it
  // A fold a mate adds to its design (SceneDesign::mateFolds): the partner's
  // fold it was made from, and its kind (1, or 2 for mates of kind 5).
  Fold* sourceFold = nullptr;
  int16_t mateFoldKind = 0;
  Fold* nextInOrder = nullptr;  // next in the design's folding order
  Fold* nextFold = nullptr;     // next in the design's fold list; the free-list link
};

struct FoldSelectionEntry {
  FoldSelectionEntry() = default;
  FoldSelectionEntry(const FoldSelectionEntry&) = delete;
  FoldSelectionEntry& operator=(const FoldSelectionEntry&) = delete;

  SceneDesign* design = nullptr;
  int64_t value = 0;  // a value kept with the entry
  Fold* fold = nullptr;
  Mesh* mesh = nullptr;  // for a solid model's design: the mesh selected; null the whole model
  FoldSelectionEntry* nextGroup = nullptr;   // on a group's first entry; the free-list link
  FoldSelectionEntry* nextMember = nullptr;  // the next entry of the same group
};

// A zeroed fold from the fold free list.
Fold* newFold();
// Frees the fold's line, split, bend and joined items and its crease copy, releases its two loop lists,
// frees its curve and bend records and name, and pushes it onto the fold free list.
// The slot keeps its value.
void freeFold(Fold** slot);
// Frees only the curve record and clears it.
void freeFoldCurve(Fold* fold);
// freeFold for every fold along nextFold; the slot is cleared.
void freeFoldList(Fold** slot);

// A zeroed entry from the selection-entry free list.
FoldSelectionEntry* newSelectionEntry();
// Pushes the entry onto its free list and clears the slot.
void freeSelectionEntry(FoldSelectionEntry** slot);
// Whether an entry of any group of the list names the fold (false for null).
bool isFoldSelected(const FoldSelectionEntry* firstGroup, const Fold* fold);
// Pushes every entry of every group onto the free list; the slot is cleared.
void releaseSelectionEntries(FoldSelectionEntry** slot);

// The lists, for checks.
const FreeList<Fold, &Fold::nextFold>& foldFreeList();
const FreeList<FoldSelectionEntry, &FoldSelectionEntry::nextGroup>& selectionEntryFreeList();

// Owning handles of a fold list (freeFoldList) and of a selection list
// (releaseSelectionEntries) for code that builds them and may be unwound by a
// fold fault.
struct FoldListDeleter {
  void operator()(Fold* first) const { freeFoldList(&first); }
};
using FoldListPtr = std::unique_ptr<Fold, FoldListDeleter>;
struct SelectionListDeleter {
  void operator()(FoldSelectionEntry* first) const { releaseSelectionEntries(&first); }
};
using SelectionListPtr = std::unique_ptr<FoldSelectionEntry, SelectionListDeleter>;

// The last fold of the design's folding order between the two faces (either
// order); null when a face is null or none joins them.
Fold* findFoldOrderEntry(const SceneDesign* design, const Face* a, const Face* b);

}  // namespace fold
