#pragma once
// Restoring the folded designs of a workspace into a 3D scene.
//
// A workspace keeps the folded state of its designs in one of two stored
// forms, and the restore turns either of them, or the designs of another
// workspace's scene, into the scene's designs:
//   - the file form: the 3D part of a native file, which the workspace
//     reader leaves on the workspace (engine::Scene3DLists, the workspace's
//     sceneLists, or the records a scene was handed while its file was read);
//     each design record gives its face and fold counts, its base-face index
//     (the record's design code), its base frame, its materials and its folds
//     with the 1-based indexes of their two faces, their angles, order
//     numbers and states (the fold byte: 0 tree, 1 broken, 2 closing);
//   - the variable form of older files: "FOLD.NBASES" designs, design n in
//     the group "FOLD.BS<n>." (faces, folds, board, base face "FACE1", its
//     frame "X1".."SHIFTZ", colours "PCOL." and "UPCOL.", folds "FD<k>.");
//     read only, nothing writes it any more;
//   - the scene form: the designs of another workspace's scene, moved over.
//
// The file's solid models join the scene's models with their meshes
// (restored_models.h); a design of a model stands where its stored frame
// puts the model, and one whose model has no meshes is not shown.
//
// Each restored design gets its faces anew, bound to the sections
// "UNFOLDED:D<n>:FACE<k>" that hold its flat geometry; the base face takes
// the stored frame and every other face is placed across the folds. A fold
// of the file form takes its line from the outline edge its two faces share
// (the one through its stored reference point when several do); a fold that
// lacks a face, or whose faces share no edge, is broken.
//
// Adjustment records of the file (the mate stream's links "f", "e", "p",
// "s", "k" and "w") and glue records ("m" and "n") apply to the design,
// face or fold they name; a record naming one that is not there is skipped.
// Mate records ("g" and "z" with their element chains "h" and "{") become
// mates of the design and face they name, open; those stored as applied
// (the word after the index word) are applied again once the designs stand
// (applyRestoredMates). One naming a design or face that is not there, or
// without an element chain, is skipped.
//
// Ownership: the scene owns what is restored; every record taken is cleared
// on the source, so a second restore finds nothing to take. On a failure
// (a status left by the reads or the binding) the designs this call added
// are released and the scene keeps the designs it had.
#include <cstdint>
#include <vector>

#include "engine/base/engine_status.h"

namespace engine {
struct DesignPair;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;
struct Scene3D;

// The group name the restore is called with, blank-padded to seven
// characters.
inline constexpr const char* kFoldGroupName = "FOLD.  ";

// Restores the folded designs of the source into the target's scene (which
// must exist) and returns the first restored design, null when none. When
// the target had designs, the new ones are moved to stand beside them, seen
// from the view. Target and source are the same workspace when a workspace
// restores its own file. The restore reports into the status.
SceneDesign* restoreFoldedDesigns(engine::EngineContext* target, engine::EngineContext* source, bool merge,
                                  engine::EngineView* view, engine::EngineStatus& status);

// The restore itself (see the header); *first receives the first restored
// design (null when none). prefix is kFoldGroupName.
void loadFoldedState(engine::EngineContext* target, engine::EngineContext* source, bool merge,
                     const char* prefix, SceneDesign** first, engine::EngineStatus& status);

// The design groups a file stores (pairs of design numbers from 1) for the
// `added` designs restored after `existing` ones, appended to the scene's
// groups and numbered for the scene: a pair that names no added design or
// runs backwards is passed over; one that runs past the last added design
// ends there.
void addRestoredDesignGroups(Scene3D* scene, const std::vector<engine::DesignPair>& pairs, int32_t existing,
                             int32_t added);

// The second pass over the mates a file restored (in mate-table order, null
// for a record skipped) with the states they were stored with: a mate
// stored as applied (1 or more) and still open is applied (its design's
// closures analysed first when it has more than 9 folds and none were
// analysed); an open mate of side code 4 whose partner lies on its own
// design is connected once to settle the sides of the pair, then both are
// opened again and let go of their mate folds.
void applyRestoredMates(engine::EngineContext* workspace, const std::vector<Mate*>& mates,
                        const std::vector<int16_t>& keptStates);

// Designs restored from one file that are the same design (designsMatch)
// become copies: from `first` on, each later design that is its own master
// and matches an earlier one lets go of its display data, its section's
// items and its hole loops, and shares the earlier design's geometry as its
// copy (master, master number, face sections); the copies it had follow it.
void mergeIdenticalDesigns(engine::EngineContext* workspace, SceneDesign* first);

// Moves the flat sections "UNFOLDED:D<first>".."D<last>" of the source under
// the target's "UNFOLDED", after the existing designs' sections: design i
// becomes "D<existing - first + 1 + i>", its items taking the target's
// colours and line types (the source's definitions they use are merged
// in). A missing source section becomes an empty one. With step 10 and more than 29900 numbers the target's
// sections are renumbered 1, 2, 3 ... first.
void moveUnfoldedSections(engine::EngineContext* target, engine::EngineContext* source, int32_t existing,
                          int32_t first, int32_t last);

}  // namespace fold
