/*
 * Turns a model's meshes into the drawable parts hung on it, and fills in textures those parts
 * lack. makeSolidVertexBuffers groups the meshes into lists, sizes and fills them, cuts them into
 * buffer pairs and hands the parts over only once the steps have answered success. On the way the
 * meshes receive the index of their front part and of a separate back part. makeSolidTextures
 * follows those indices later, so reordering the parts means renumbering the meshes.
 */
#include "render/solids/solid_buffers.h"

#include <algorithm>
#include <new>

#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "render/buffers/solid_parts.h"
#include "render/solids/colour_lists.h"
#include "render/solids/solid_drawing.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"

namespace render {

namespace {

// The colour lists, parts and scratch space of one build.
struct SolidBuild {
  std::int32_t capacity = 0;
  ColorList* lists = nullptr;
  VertexBufferList* parts = nullptr;
  RenderVertex* scratchVertices = nullptr;
  std::uint16_t* scratchIndices = nullptr;
};

void freeScratch(SolidBuild& b) {
  delete[] b.scratchVertices;
  delete[] b.scratchIndices;
  b.scratchVertices = nullptr;
  b.scratchIndices = nullptr;
}

// Everything of a failed build: the parts with their textures, then each
// list's texture that no part took, the lists' arrays and the records.
void releaseFailedBuild(RenderState& state, SolidBuild& b) {
  freeAllVertexData3(state, b.parts, b.capacity, true);
  for (std::int32_t i = 0; i < b.capacity; ++i) {
    Texture*& texture = b.lists[i].texture;
    if (!texture) continue;
    const bool taken = std::any_of(b.parts, b.parts + b.capacity, [&](const VertexBufferList& p) {
      return p.texture == texture;
    });
    if (!taken) freeTexture(state, &texture);
    texture = nullptr;
  }
  freeAllVertexData4(state, b.lists, b.capacity, false);
  delete[] b.lists;
  delete[] b.parts;
  b.lists = nullptr;
  b.parts = nullptr;
  freeScratch(b);
}

}  // namespace

bool solidTexturesUsed(const fold::Scene3D& scene) {
  return texturesShown(scene);
}

bool solidModelInUse(const fold::Scene3D& scene, const fold::SolidModel* model) {
  if (!model) return false;
  for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign) {
    // An override model replaces the design's own, so a design with own model A and override B
    // counts as showing B only.
    const fold::SolidModel* shown = d->overrideModel ? d->overrideModel : d->solidModel;
    if (shown == model && d->state[fold::kStateHidden] == 0) return true;
  }
  return false;
}

bool makeSolidVertexBuffers(RenderState& state, fold::Scene3D& scene, const engine::Camera* camera,
                            int drawingKind, fold::SolidModel* model) {
  if (!model) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeSolidVertexBuffers", __LINE__);
    return false;
  }
  // The old parts go before anything can fail, so a model without meshes or a failed build ends
  // with no parts rather than stale ones.
  freeSolidDisplayData(state, model);
  const bool textured = solidTexturesUsed(scene);
  const bool inUse = solidModelInUse(scene, model);
  std::int32_t meshCount = 0;
  std::int32_t largest = 0;
  // The two-sided texture note: a see-through mesh whose back shows its
  // print faded, on a model in use with textured parts.
  bool twoSidedNote = false;
  for (const fold::Mesh* m = model->meshes; m; m = m->nextMesh) {
    ++meshCount;
    largest = std::max(largest, m->vertexCount);
    twoSidedNote = twoSidedNote || (m->transparency > 0.01f && m->backingKind > 0);
  }
  if (!model->textureParts || !inUse) twoSidedNote = false;
  if (meshCount == 0) return true;
  // A largest vertex count of 3000 gives 4096 triangles. At the upper limit of 16384 a chunk has
  // at most 3 x 16384 = 49152 vertices, which 16-bit indices can still number.
  const std::int32_t chunk = colourListChunkSize(largest);

  // Each mesh may need a front list and a second one: the back side of a
  // two-sided model, or a textured mesh's own list.
  SolidBuild b;
  b.capacity = 2 * meshCount;
  b.lists = new (std::nothrow) ColorList[static_cast<size_t>(b.capacity)];
  b.parts = new (std::nothrow) VertexBufferList[static_cast<size_t>(b.capacity)];
  b.scratchVertices = new (std::nothrow) RenderVertex[3 * static_cast<size_t>(chunk)];
  b.scratchIndices = new (std::nothrow) std::uint16_t[3 * static_cast<size_t>(chunk)];
  bool made = b.lists && b.parts && b.scratchVertices && b.scratchIndices;

  std::int32_t count = 0;
  std::int32_t total = 0;
  if (made) {
    std::int32_t texturedCount = 0;
    // The limit passed is meshCount, not the capacity, which keeps the upper half of the arrays
    // free: 3 meshes give 6 records, at most 3 front lists and so room for as many second ones.
    buildColorLists(scene, camera, drawingKind, model, b.lists, meshCount, &count, &texturedCount,
                    textured && inUse, textured, true);
    total = count;
    // The copy step raises total by one for each textured mesh of a single-sided model. Two-sided
    // models pass false here, because their back lists start at count and would land on the same
    // places.
    made = allocVertexDataForColorList(b.lists, b.parts, count, chunk) &&
           copyVertexDataForColorList(scene, model, b.lists, b.parts, b.capacity, count, &total, chunk,
                                      model->twoSided == 0);
  }
  if (made && model->twoSided) {
    made = addBackSideToColorList(scene, model, b.lists, b.parts, b.capacity, count, drawingKind, chunk) == 1;
    total = 2 * count;
  }
  if (made)
    made = createColorListVertexBuffer(scene, model, b.lists, b.parts, b.scratchVertices, b.scratchIndices, total,
                                       chunk) == 1;
  if (!made) {
    if (b.lists) releaseFailedBuild(state, b);
    else {
      delete[] b.parts;
      freeScratch(b);
    }
    scene.renderOutOfMemory = 1;
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeSolidVertexBuffers", __LINE__);
    return false;
  }
  freeAllVertexData4(state, b.lists, b.capacity, false);
  delete[] b.lists;
  freeScratch(b);
  // With the note on a one-sided model that has back lists, the first list
  // is drawn last (after the see-through backs): it moves to the end, and
  // the meshes' list numbers follow.
  if (twoSidedNote && !model->twoSided && total > count) {
    // With count 2 and total 3 the parts 0, 1, 2 are stored as 1, 2, 0: list 0 becomes 2, list 1
    // becomes 0 and the back list 2 becomes 1.
    std::rotate(b.parts, b.parts + 1, b.parts + total);
    for (fold::Mesh* m = model->meshes; m; m = m->nextMesh) {
      m->colourList = m->colourList == 0 ? total - 1 : m->colourList - 1;
      if (m->vertexBuffer > 0) --m->vertexBuffer;
    }
  }
  // From here the model owns the array. It may be longer than total, but delete[] in
  // freeSolidDisplayData needs no length.
  model->partBuffers = b.parts;
  model->partBufferCount = total;
  return true;
}

void makeSolidTextures(fold::Scene3D& scene, fold::SolidModel* model) {
  if (!model || !model->partBuffers) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeSolidTextures", __LINE__);
    return;
  }
  const bool inUse = solidModelInUse(scene, model);
  bool seeThrough = false;
  if (model->textureParts && inUse)
    for (const fold::Mesh* m = model->meshes; m; m = m->nextMesh) seeThrough = seeThrough || m->transparency > 0.01f;
  // A mesh that was left out of the lists has a negative index and gets null here.
  const auto partAt = [model](std::int32_t index) -> VertexBufferList* {
    return index >= 0 && index < model->partBufferCount ? &model->partBuffers[index] : nullptr;
  };
  int counted = 0;
  for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    if (mesh->vertexCount <= 0 || !mesh->vertices || !mesh->image || !scene.graphicsMode || !inUse) continue;
    // Counted before the part is looked at, so the back pass below also runs when the front
    // textures already exist.
    if (seeThrough) ++counted;
    VertexBufferList* part = partAt(mesh->colourList);
    if (!part || part->texture) continue;
    if (!scene.renderOutOfMemory) part->texture = makeTexture(&scene, mesh->image, 1, 0.0f, false);
    // drawSolidTriangles needs this image to make a texture for one drawing while the
    // out-of-memory flag is set.
    part->image = mesh->image;
  }
  if (counted == 0) return;
  // Use is not tested again, because counted is above 0 only for a model in use.
  for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    VertexBufferList* back = partAt(mesh->vertexBuffer);
    if (mesh->vertexCount <= 0 || !back || !mesh->image || mesh->backTextureLevel < 0.5f) continue;
    if (back->texture || scene.renderOutOfMemory) continue;
    back->texture = mesh->backingKind > 0 ? makeBackTexture(&scene, mesh->image, mesh->backTextureLevel)
                                          : makeTexture(&scene, mesh->image, 1, 0.0f, false);
  }
}

}  // namespace render
