#pragma once
// Small tests and edits of the folded model asked many times by the fold,
// erect and drawing code: nested fold faces, folds in a selection, vectors
// snapped to an axis, a world point mapped back onto a face, a fold moved
// to another list, the faces reached from a face across its folds, and the
// angles of folds that continue each other made alike.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "fold/undo/mate_services.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct ClosureRecord;
struct Face;
struct Fold;
struct FoldSelectionEntry;
struct SceneDesign;
struct StateSnapshot;

// Whether the fold has both faces and the narrower one's box lies strictly
// inside the wider one's.
bool foldFaceNested(const Fold* fold);
// Whether an entry of the selection (through the group links) names a fold.
bool selectionHasFold(const FoldSelectionEntry* selection);
// Snaps the vector to the axis its first component of size at least
// cos(0.0541052) lies along (that component +-1, the others 0); 1 when it
// did, else 0 and the vector unchanged.
int snapToAxis(float* x, float* y, float* z);

// The numbers 0-3 of a closure's four panel faces in ascending order of the
// dot product of each panel's box centre (its outline section's box, else
// its outline's) with the closure's direction; equal values keep their
// order, a missing panel comes last.
void sortClosurePanels(const std::array<Face*, 4>& panels, engine::Point2D direction,
                       std::array<int32_t, 4>* order);
// The point of the face that the face's mapping sends to the world point,
// found by up to ten steps from the middle of its outside section's box.
engine::Point2D mapWorldPointToFace(const SceneDesign* design, const Face* face,
                                    const engine::Point3D& world);
// Takes the fold off the design's fold list and folding order and appends
// it to the target list; returns what appendFold returns. Null (the fold
// where it was) when the fold list does not hold it; null too when the
// folding order does not, the fold then having left the fold list only
// when it was its first.
Fold* moveFoldToList(Fold* fold, SceneDesign* design, Fold** target);

// The faces and folds still to visit and those collected by
// collectConnectedFaces.
struct FaceCollector {
  SceneDesign* design = nullptr;
  std::vector<Face*> toVisit;
  std::vector<Face*> faces;
  std::vector<Fold*> foldsToVisit;
  std::vector<Fold*> folds;
};
// Collects the face (unless excluded, or, without an excluded list, unless
// its kind is not 99) and, across every fold still to visit that bounds it,
// the fold's near face and then its far face.
void collectConnectedFaces(FaceCollector* collector, const std::vector<Face*>* excluded, Face* face);

// For every ordered pair of folds F (with a far face) and G that run along
// one line (|dot| of their directions above 0.98) and share an end point,
// whose faces correspond (near with near and far with far, or crosswise;
// two faces correspond when they are one face, or when neither is curved
// and a flat fold, |angle| at least 3.1415827, joins them): a flat F takes
// G's angle, else G takes F's.
void alignContinuingFoldAngles(SceneDesign* design);

// False when a face of the design, or of a design of its copy group that
// is its own source, other than this face and not joined to it by a fold,
// passes within 0.5 of the point there and its 3D point there lies within
// 0.1 of this face's 3D point; true otherwise.
bool pointFreeOfOtherFaces(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                           engine::Point2D point);

// Whether the cut lines of a face's outline part it from neighbours: with
// d = 0.8 x twice its area over its perimeter, when its cuts (line types 1
// and 105) are longer than d and it has cut bridges (105), the chains of
// its cuts holding bridges are matched against the faces of the other
// designs of its copy group (their own sources, copies) within 2.2 of each
// chain's middle: true when more than one bridge was matched or fewer
// chains than bridges stayed unmatched (*flag set when its own design has a
// face there). Otherwise, when its partial cuts (4) are longer than d: true
// (and *flag set) when the middle of one lies on another face's outline
// within its box (within 1.5 when that face has partial cuts or line type
// 107). *interior receives an interior point of the face.
bool testFaceCutLines(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                      engine::Point2D* interior, bool* flag);

// Whether the item's middle lies within 0.02 of one of the design's chains
// (its outline chains) whose first item is a partial cut (line type 4 or 9)
// on layer 4.
bool itemOnDesignChain(const SceneDesign* design, const engine::Item& item);

// Whether two frames agree within 0.00001 in every rotation value and 0.015
// in every translation value.
bool framesNearlyEqual(const engine::Frame3D& a, const engine::Frame3D& b);

// Whether the scene still stands as the snapshot recorded it: false for a
// snapshot without mates or with face states. Each placed design is
// compared by its current frame (its base face's, else its own): at the
// first that moved, its mates in the snapshot whose partner slot is empty
// have their partner searched again (the mate services' search) and the
// answer is false. Otherwise true when every fold's angle lies within
// 0.00001 of the angle recorded for it.
bool snapshotUnchanged(engine::EngineContext* workspace, StateSnapshot* snapshot,
                       const MateServices& mates = mateServices());

// Whether at least two of the design's folds that have the face as near or
// far face play a part in the closure (their role found in that record);
// false without closure records or when the closure is not active.
bool faceTouchesClosureTwice(const SceneDesign* design, const ClosureRecord* closure, const Face* face);

}  // namespace fold
