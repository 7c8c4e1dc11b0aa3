#pragma once
// The frames of the animations a design file's 3D part stores, made into
// the scene's animation frames once the restored designs stand.
//
// Each stored animation gives its entry of the scene (made from the record
// when the scene has none yet: its name, switch value, frame count and frame
// names) a frame record: the file's first list of snapshots becomes the
// frames still to play, in file order, its second the frames played, and
// its value the frame time. A snapshot's fold states name the design and the
// fold's place in its folding order, its face states the design and face,
// its placements the design (the base face's number taken from the design
// as it stands now), its mate states mates of the file's mate table; an
// entry naming a design, fold, face or mate that is not there is passed
// over. An entry that already has frames keeps them.
#include <cstdint>
#include <vector>

namespace engine {
struct AnimationRecord;
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;

// `first` is the first restored design (design number 1 of the records);
// `mates` the mates the file's mate table became (null for a record
// skipped).
void restoreAnimationFrames(engine::EngineContext* workspace, SceneDesign* first,
                            const std::vector<engine::AnimationRecord>& records,
                            const std::vector<Mate*>& mates);

// Whether the animation steps saved in the source workspace's variables
// name piece designs of the workspace's scene: the steps "ANIM.U%d." and
// then "ANIM.R%d." for 1, 2, ..., each series ending at the first step
// without its "%sTIME" number. A step's "%sT1$" text starts with the number
// of a design (from 1 along the scene's design list). 2 when a step names a
// design that is a piece (its piece index above 0), else 1 when any step
// has a "%sT1$" text, else 0 (also without a scene or a source).
int32_t countPieceDesignSteps(engine::EngineContext* workspace, engine::EngineContext* source);

}  // namespace fold
