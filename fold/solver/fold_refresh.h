#pragma once
// The refresh after folding: once a fold operation (a fold tool, the
// fold-angle solver, an erect or mate step, an animation frame) changed
// angles, everything joined to the scene's fold selection through mates
// follows: bending folds get their bends again and their sub-folds take the
// main fold's values, placed faces are built again, faces are placed across
// their folds, the designs' shared display data is let go, and mated designs
// are moved until their mates meet.
//
// Order (updateAfterFold): the mated-group list (the scene's cache when it
// has one; else built from the fold selection, kept as the cache when asked,
// or for this call only with the refresh switch; else empty); per design of
// the list its bends, sub-folds and, with the refresh switch, the faces of a
// design with curve data built again; with the refresh switch every design
// placed and its display data let go; last every mate of the list aligned
// with its partner.
//
// A design of the list whose glued flap lies on a face of its own design
// placed later in its fold list (the face a flap is mated onto comes from
// the closure support's mate-partner hook) is placed twice, so that the
// flap follows its host's new place.
//
// Callers that solved angles first write them into the folds
// (commitFoldSolve), then run the refresh. syncClosureFoldAngle keeps the
// angles that the four- and five-fold vertex groups remember for a fold in
// step with the fold.
//
// The hinge folds of a design's mates are resolved again, and a design's
// curve extras brought up to date before its faces are built again, through
// the curved-fold services (left out while their owners have not installed
// them).
//
// Not made here yet: the bend pieces a sub-fold takes from its main fold's
// (the sub-fold takes the angle and values only), and the settling of faces
// after the fold pass.
//
// Ownership: the cache belongs to the scene (Scene3D::matedGroupCache) from
// buildMatedGroupCache until releaseMatedGroupCache, which the release of
// the scene's lists also runs; a list built for one call is freed by it,
// with its temporary mates (kind 100).
#include <cstdint>
#include <vector>

#include "fold/placement/solver_closure_hooks.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldSelectionEntry;
struct Mate;
struct Scene3D;
struct SceneDesign;
struct StateSnapshot;

// The designs and mates reached from the fold selection through mates.
struct MatedGroupCache {
  std::vector<SceneDesign*> designs;
  std::vector<Mate*> mates;
};

// Builds the cache from the scene's fold selection (any cache before is
// released first).
void buildMatedGroupCache(engine::EngineContext* workspace);
// Fills the scene's cache once: nothing while a cache exists (a later call
// with another selection leaves it as it is). The cache is stored in the
// scene before it is filled, from the selection given, else the fold given
// (as a selection of its own), else the scene's current fold selection;
// the face is not read.
void cacheMatedDesigns(engine::EngineContext* workspace, const FoldSelectionEntry* selection, Fold* fold,
                       Face* face);
// Releases the scene's cache with its temporary mates; nothing without one.
void releaseMatedGroupCache(Scene3D* scene);
// The cache made again for an animation step about to be played: its seeds
// are the designs of the fold states (with their folds) and of the design
// placements of the given snapshot and of the step, a design shown as a
// solid model only when a placement of the step names it with a flag of 0
// and its model is of a kind above 0. Without seeds the scene is left
// without a cache.
void prepareMatedGroupCache(engine::EngineContext* workspace, const StateSnapshot* step,
                            const StateSnapshot* snapshot);

// One angle solved for a fold: changed above 0 when the solve moved it.
struct SolvedAngle {
  Fold* fold = nullptr;
  SceneDesign* design = nullptr;
  int16_t changed = 0;
  float angle = 0.0f;  // radians
};

// Every changed entry whose fold is not a fold of a mirrored-pair or
// three-fold group (kinds 4, 5) of its design gets its angle
// (setFoldAngle) and has it carried into its design (the installed
// applyFoldAngle step of the curved-fold services, when there is one).
void commitFoldSolve(engine::EngineContext* workspace, const SolvedAngle* entries, int32_t count);

// Unless the fold lies flat (its angle within 1e-4 of pi or -pi): the
// fold's angle goes into its slot of every group of kind 6 to 12 of the
// design that holds it.
void syncClosureFoldAngle(SceneDesign* design, const Fold* fold);

// The refresh (above). refresh: faces placed and built again; keepCache:
// the list built here stays as the scene's cache.
// The curved-fold steps (the hinges' mate-fold re-solve, the curve
// extras) come from the table.
void updateAfterFold(engine::EngineContext* workspace, bool refresh, bool keepCache,
                     const CurvedFoldServices& curved = curvedFoldServices());

}  // namespace fold
