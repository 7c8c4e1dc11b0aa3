#include "render/drawing/playback_handover.h"

#include "fold/history/present_frame.h"
#include "render/release/display_data_release.h"
#include "render/state/render_state.h"

namespace render {

RenderState* beginAnimationPlayback() {
  RenderState* state = getRenderState();
  releaseContextOf(*state);
  state->animationDisplayLists.store(1);
  return state;
}

RenderState* endAnimationPlayback(engine::EngineContext* workspace) {
  fold::restorePresentFrame(workspace);
  RenderState* state = getRenderState();
  {
    // Waits for a frame still being drawn; no draw starts during the release.
    DrawingSuspension suspended(*state);
    releaseContextOf(*state);
  }
  state->animationDisplayLists.store(0);
  return state;
}

}  // namespace render
