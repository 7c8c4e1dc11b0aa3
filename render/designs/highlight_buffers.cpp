#include "render/designs/highlight_buffers.h"

namespace render {

void freeHighlightBuffers(RenderState& state, HighlightBuffers** slot) {
  HighlightBuffers* buffers = slot ? *slot : nullptr;
  if (!buffers) return;
  freeVertexBufferPair(state, &buffers->vertices);
  for (VertexBufferPair& pair : buffers->indices) freeVertexBufferPair(state, &pair);
  delete buffers;
  *slot = nullptr;
}

}  // namespace render
