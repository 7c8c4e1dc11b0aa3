#pragma once
// The designs of the scene that hang together through hardware: hardware
// fitted to a design (its hostDesign) moves with that design, and the host
// moves with its hardware. Each link found can come with a mate record of
// its own, so that the mate walks carry the linked design along as they do
// a mated one.
//
// Ownership: the link records are new temporary mates (kind
// kTemporaryMateKind, linked to no design list or face) and belong to whoever
// asked for them; freeMate releases them.
#include <cstdint>
#include <span>

#include "fold/model/model_release.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;

// The designs linked to the design through hardware, in scene order: its
// host when it is fitted to one, then each design of the scene fitted to
// it. Each goes to `designs` (as far as it has room); with `mates` (same
// room) a new link record for each: `design` the design, `partnerDesign`
// the linked one, connected (state 2) and of kTemporaryMateKind. Returns the
// number stored; 0 without a scene.
int32_t hardwareAttachedDesigns(engine::EngineContext* workspace, SceneDesign* design,
                                std::span<SceneDesign*> designs, std::span<Mate*> mates);

}  // namespace fold
