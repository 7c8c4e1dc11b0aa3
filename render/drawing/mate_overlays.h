#pragma once
// The mates of the folded scene drawn over the model: every mate's element
// chain (the design lines it joins along, in its face's flat coordinates)
// carried onto its face in 3D and queued as lines in front of the model, in
// the colour of its highlight and state.
//
// A chain is lifted off its face by half the board's caliper (below it for
// a mate on side 1; mates of kinds 4, 5 and 8 lie on the face), a little
// less for the plain mates of kinds up to 3 so that they are not hidden by
// the board's edge. Lines are queued in the render state's draw-line list
// and drawn at the end of the extras pass.
#include <cstdint>

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine
namespace fold {
struct Mate;
}  // namespace fold

namespace render {

struct RenderState;

// The colour of a mate's lines: highlight 1 0xFF00FF, highlight 2 0xFF73FF;
// else state 0 gives 0x0000BF for kind 3 and 0xFF0000 for other kinds, state
// 2 0x7FFF00, any other state 0x00BF00 for kind 3 and 0x3F7F00 for the rest.
std::uint32_t mateColour(const fold::Mate& mate);

// Queues the mate's element chain in the colour: 2.8 pixels wide while it is
// highlighted, else 1. Nothing without a mate, its face or its design.
void drawMate(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera,
              const fold::Mate& mate, std::uint32_t colour);

// Every mate of the scene's designs that has an element chain, in its mate
// colour, while the scene shows mates or a mate tool is in use; ghosted
// designs are left out.
void drawMates(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera);

}  // namespace render
