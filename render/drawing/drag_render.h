#pragma once
// The start of a drag frame: while the user drags in the 3D view only what
// moves is drawn, over the picture of the still scene saved when the drag
// began (the render state's drag picture, 24-bit RGB rows from the bottom).
//
// start3DDragRender puts that picture into the colour buffer and leaves two
// pushed matrices for the moving parts: a pixel projection with y pointing
// down and an identity model-view, model-view mode current. The caller
// draws the moving parts and pops both matrices.
#include <cstdint>

#include "render/state/render_state.h"

namespace render {

// 1 when the saved picture was put in place; 0 ("Invalid input" reported)
// when there is none or it was saved at another size, and nothing is drawn:
// the caller then redraws in full.
[[nodiscard]] int start3DDragRender(RenderState& state, std::int32_t width, std::int32_t height);

}  // namespace render
