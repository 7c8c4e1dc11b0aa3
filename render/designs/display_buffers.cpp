/*
 * Gives a display record's buffer pairs back through the render state, then deletes the record and
 * nulls the caller's pointer, so a repeated call on the same slot does nothing.
 */
#include "render/designs/display_buffers.h"

namespace render {

void freeCartonBuffers(RenderState& state, CartonBuffers** slot) {
  CartonBuffers* buffers = slot ? *slot : nullptr;
  if (!buffers) return;
  for (VertexBufferPair* pair : {&buffers->outside, &buffers->inside, &buffers->edge, &buffers->glue})
    freeVertexBufferPair(state, pair);
  // The pairs are stored inside the record, so they are released before it goes.
  delete buffers;
  *slot = nullptr;
}

void freeHardwareBuffers(RenderState& state, HardwareBuffers** slot) {
  HardwareBuffers* buffers = slot ? *slot : nullptr;
  if (!buffers) return;
  freeVertexBufferPair(state, &buffers->vertices);
  freeVertexBufferPair(state, &buffers->mainMesh);
  freeVertexBufferPair(state, &buffers->secondMesh);
  for (HardwarePart& part : buffers->parts) freeVertexBufferPair(state, &part.indices);
  delete buffers;
  *slot = nullptr;
}

}  // namespace render
