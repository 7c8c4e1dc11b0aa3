/*
 * Frees what a solid model's parts and colour lists own, leaving the arrays of records themselves
 * to their holder. Pointers are nulled and a part's group count is zeroed, so releasing a part a
 * second time finds nothing to free.
 */
#include "render/buffers/solid_parts.h"

#include "render/buffers/vertex_buffers.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"

namespace render {

namespace {

template <class T>
void freeArray(T*& block) {
  delete[] block;
  block = nullptr;
}

}  // namespace

void freeSolidTextures(RenderState& state, VertexBufferList* parts, std::int32_t partCount) {
  if (!parts) return;
  for (std::int32_t i = 0; i < partCount; ++i) freeTexture(state, &parts[i].texture);
}

void releaseVertexBufferList(RenderState& state, VertexBufferList* part, bool withTexture) {
  if (!part) return;
  if (part->groups) {
    // The buffers must go before the array, which holds the only handles to them seen here.
    for (std::int32_t g = 0; g < part->groupCount; ++g) freeVertexBufferPair(state, &part->groups[g]);
    freeArray(part->groups);
  }
  part->groupCount = 0;
  if (withTexture) freeTexture(state, &part->texture);
  part->image = nullptr;
}

void freeAllVertexData3(RenderState& state, VertexBufferList* parts, std::int32_t count, bool withTexture) {
  if (!parts) return;
  for (std::int32_t i = 0; i < count; ++i) releaseVertexBufferList(state, &parts[i], withTexture);
}

void freeAllVertexData4(RenderState& state, ColorList* colorLists, std::int32_t count, bool withTexture) {
  if (!colorLists) return;
  for (std::int32_t i = 0; i < count; ++i) {
    ColorList& list = colorLists[i];
    freeArray(list.vertices);
    freeArray(list.triangles);
    freeArray(list.parts);
    // Without the flag the texture pointer is left untouched, for the parts that have taken it
    // over.
    if (withTexture) freeTexture(state, &list.texture);
  }
}

}  // namespace render
