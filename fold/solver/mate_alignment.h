#pragma once
// Moving the designs that hang on mates so that every mate meets its
// partner: one mate at a time (the design on the far side moves rigidly, the
// mate's own design stays), and the realignments after a fold, a selection
// change or a saved mate list is applied.
//
// A mate's 2D placement on its face is its `anchor` point with the direction
// of its `angle` (the second direction a quarter turn further). Mates of a
// kind above kMatePlainKindLimit are stacked boards (alignStackedMate).
//
// Ownership: temporary mates (kind kTemporaryMateKind) met in a realignment
// are freed by it; every other record stays with its owner.
#include <cstdint>
#include <span>

#include "engine/base/frame3d.h"
#include "fold/model/model_release.h"
#include "fold/scene/mated_groups.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Fold;
struct FoldSelectionEntry;
struct Mate;
struct SceneDesign;


// Moves the partner mate's design (without a partner, `partnerDesign`) so
// that it meets the mate; nothing for a null mate or a partner on the mate's
// own design. Without a partner the target's first face takes the mate's
// frame on its face (a design without faces takes it as its placement), and
// an open undo step records the target first.
void alignMatedDesign(engine::EngineContext* workspace, Mate* mate);
// The stacked form. Each layer (a stacked mate) is taken at the start of its
// line in the line's direction (anchor1, secondDirection), both read again
// from its line with its frame when it has one. The mate's stackSplit
// layers lie on its own side, the
// layers from there to stackCount on its partner's (a null layer ends its
// side early); each layer lies half the two boards' calipers from the one
// before it. The partner's design moves so that the partner's frame meets
// the mate's at the depth of the own stack (half its boards after the
// first, less the mate's own offset; kinds 6 and 10 end the stack at its
// far face or at the mate's); then every other layer's design is laid on
// the mate's (own side) or the partner's (partner side) at its offset, its
// anchor on theirs along their direction, mirrored when it lies the other
// way up. A layer whose design was placed in its pass is not moved again.
// Nothing without a partner or with a partner on the mate's own design.
void alignStackedMate(engine::EngineContext* workspace, Mate* mate);
// The mate's frame on its face; for kinds 6, 7 and 10 its height is half
// its design's caliper, above the face on side 1 and below it otherwise.
engine::Frame3D mateFrameInDesign(const Mate* mate);

// The designs and mates connected to the selection (or the listed designs),
// each mate aligned in turn; temporary mates met are freed.
void realignSelectionMates(engine::EngineContext* workspace, const FoldSelectionEntry* selection,
                           const FoldSelectionEntry* designs, bool includeAll);
// realignSelectionMates on the scene's own fold selection, including all.
void realignSceneSelection(engine::EngineContext* workspace);
// Aligns each mate of a saved list in order, then frees its temporary mates
// (their slots are cleared).
void realignMateList(engine::EngineContext* workspace, std::span<Mate*> mates);
// After the designs of a work list changed shape (a bend re-solved them):
// every mate crossing out of them is applied again, so that what hangs on
// them follows. From each design in turn the mate walk (collectConnected-
// Designs) gathers, once over the whole list, each design reached with the
// mate that reaches it; the mates are aligned in walk order (the design
// reached moves, the one it hangs on stays), then temporary mates met are
// freed as in realignMateList. Null entries are passed over.
void reapplyMatesOf(engine::EngineContext* workspace, std::span<SceneDesign* const> designs);
// realignSelectionMates (not including all) on a selection of the folds
// given, one group each (a fold without a design is passed over).
void realignMatedToFolds(engine::EngineContext* workspace, std::span<Fold* const> folds);
// After the mate was made: nothing without a partner. partnerSide 1 aligns
// the mate, then every mate of the group hanging on the partner's design.
// Otherwise the group whose largest design is largest stays: the design the
// mate connects to becomes the chosen candidate when its group's largest
// design is larger than the mate's own group's (or is the candidate itself
// and the own group's too); the candidate's mate is aligned, then the own
// group's mates. Without a chosen candidate the mate is aligned and then the
// mates of the candidate's group, the own group's left as they are.
// Temporary mates collected are freed.
void realignAfterMate(engine::EngineContext* workspace, Mate* mate, int partnerSide);

}  // namespace fold
