#pragma once
// The render state handed over to the animation worker and taken back.
//
// The worker draws through the program's one render state while playback
// runs, from a thread of its own: the render context and what was drawn in
// it are let go when playback starts, so that the worker's first draw makes
// them afresh, and again when it stops, once no frame is being drawn, for
// the user interface's next draw.
namespace engine {
struct EngineContext;
}

namespace render {

struct RenderState;

// Releases the render state's bound workspace (releaseContextOf: its scene's
// drawing data, the off-screen buffers and the context; the binding
// cleared) and marks playback as running. The render state.
RenderState* beginAnimationPlayback();

// Gives the folds the values of the animation's present frame
// (fold::restorePresentFrame), waits (testing every 10 ms) until no frame is
// being drawn, releases the bound workspace with drawing suspended during
// the release, and marks playback as ended. The render state.
RenderState* endAnimationPlayback(engine::EngineContext* workspace);

}  // namespace render
