/*
 * Builds, copies, names and frees the solid models of a scene together with their meshes, parts
 * and materials. Meshes, parts and materials are drawn from and released to one free list per
 * type, while models, texture parts and group records use new and delete. Copying goes through
 * makeModelCopy for the record and its name, then copyMesh for each mesh, whose arrays are
 * duplicated so that source and copy share none. Freeing a single model does not join its
 * neighbours in the scene's list, so a listed model has to be unlinked first.
 */
#include "fold/model/solid_model.h"

#include <cstring>
#include <new>

#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_sections.h"

namespace fold {

namespace {

FreeList<Mesh, &Mesh::nextMesh>& meshes() {
  static FreeList<Mesh, &Mesh::nextMesh> list;
  return list;
}

FreeList<ModelPart, &ModelPart::next>& parts() {
  static FreeList<ModelPart, &ModelPart::next> list;
  return list;
}

FreeList<ModelMaterial, &ModelMaterial::next>& materials() {
  static FreeList<ModelMaterial, &ModelMaterial::next> list;
  return list;
}

// A copy of count elements of the array (null for none).
template <class T>
T* copyArray(const T* from, int64_t count) {
  // A negative count would turn into a huge size_t below, so it is stopped here together with
  // zero.
  if (!from || count <= 0) return nullptr;
  T* to = newArray<T>(size_t(count));
  std::memcpy(to, from, size_t(count) * sizeof(T));
  return to;
}

void freeMaterialList(ModelMaterial** slot) {
  ModelMaterial* material = *slot;
  *slot = nullptr;
  while (material) {
    // The free list links records through this same field, so the follower must be read before the
    // release.
    ModelMaterial* next = material->next;
    freeModelMaterial(&material);
    material = next;
  }
}

}  // namespace

const FreeList<Mesh, &Mesh::nextMesh>& meshFreeList() {
  return meshes();
}
const FreeList<ModelPart, &ModelPart::next>& modelPartFreeList() {
  return parts();
}
const FreeList<ModelMaterial, &ModelMaterial::next>& modelMaterialFreeList() {
  return materials();
}

SolidModel* newSolidModel() {
  return new (std::nothrow) SolidModel();
}

SolidModel* newSceneModel(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return nullptr;
  SolidModel* model = newSolidModel();
  if (!model) return nullptr;
  // Walks to the null link at the end; since slot starts at the list head itself, an empty list
  // needs no special case.
  SolidModel** slot = &scene->models;
  while (*slot) slot = &(*slot)->nextModel;
  *slot = model;
  return model;
}

void freeSolidModel(SolidModel** slot) {
  SolidModel* model = slot ? *slot : nullptr;
  if (!model) return;
  freeModelPartList(&model->parts);
  freeTexturePartList(&model->textureParts);
  freeMaterialList(&model->materials);
  if (model->buffer1) {
    freeBuffer(&model->buffer1);
    freeBuffer(&model->buffer2);
  }
  freeMeshList(&model->meshes);
  freeBuffer(&model->extraBuffer);
  freeBuffer(&model->flatVertices);
  freeBuffer(&model->modelFile);
  freeBuffer(&model->partName);
  freeBuffer(&model->fileName);
  freeBuffer(&model->loftVertices);
  freeBuffer(&model->loftTriangles);
  freeSolidSections(&model->sections);
  freeSolidLabels(&model->labels);
  // Only the records are deleted: their section pointers refer into the design's tree, which the
  // model does not own.
  for (ModelGroup* group = model->groups; group;) {
    ModelGroup* next = group->next;
    delete group;
    group = next;
  }
  // The groups these entries point to are already gone, so nothing but next may be read here.
  for (ModelGroupUse* use = model->groupUses; use;) {
    ModelGroupUse* next = use->next;
    delete use;
    use = next;
  }
  delete model;
  *slot = nullptr;
}

TexturePart* newTexturePart() { return new TexturePart; }

void freeTexturePartList(TexturePart** slot) {
  if (!slot) return;
  TexturePart* part = *slot;
  *slot = nullptr;
  while (part) {
    TexturePart* next = part->next;
    // The picture is an item of this section, so it is not released on its own.
    engine::freeItemTree(&part->section);
    delete part;
    part = next;
  }
}

void freeSolidModelList(SolidModel** slot) {
  if (!slot) return;
  SolidModel* model = *slot;
  *slot = nullptr;
  while (model) {
    SolidModel* next = model->nextModel;
    freeSolidModel(&model);
    model = next;
  }
}

Mesh* newMesh() {
  Mesh* mesh = meshes().take();
  mesh->active = 1;
  return mesh;
}

// The counts stay as they were, so a caller that keeps the mesh has to reset them, as
// copyMeshGeometry does.
void freeMeshArrays(Mesh* mesh) {
  if (!mesh) return;
  freeBuffer(&mesh->vertices);
  freeBuffer(&mesh->polygonStarts);
  freeBuffer(&mesh->indices);
  freeBuffer(&mesh->texCoords);
  freeBuffer(&mesh->normals);
  freeBuffer(&mesh->secondVertices);
  mesh->hasSecondVertices = 0;
}

void freeMesh(Mesh** slot) {
  if (!slot || !*slot) return;
  freeMeshArrays(*slot);
  meshes().release(*slot);
  *slot = nullptr;
}

void freeMeshList(Mesh** slot) {
  if (!slot) return;
  Mesh* mesh = *slot;
  *slot = nullptr;
  while (mesh) {
    Mesh* next = mesh->nextMesh;
    freeMesh(&mesh);
    mesh = next;
  }
}

void copyMeshGeometry(const Mesh& source, bool withNormals, Mesh* target) {
  // Copying a mesh onto itself would free the very arrays that are about to be read.
  if (!target || target == &source) return;
  freeMeshArrays(target);
  target->vertexCount = 0;
  target->polygonCount = 0;
  // Widened to 64 bits because three floats per vertex would overflow a 32-bit product above
  // 715,827,882 vertices.
  const int64_t vertices = source.vertexCount;
  try {
    target->vertices = copyArray(source.vertices, vertices * 3);
    target->texCoords = copyArray(source.texCoords, vertices * 2);
    if (withNormals) target->normals = copyArray(source.normals, vertices * 3);
    if (source.hasSecondVertices) target->secondVertices = copyArray(source.secondVertices, vertices * 3);
    // There is one offset more than there are polygons: two triangles have the starts 0, 3, 6, and
    // the final 6 is what indexCount() returns as the number of indices.
    if (source.polygonStarts)
      target->polygonStarts = copyArray(source.polygonStarts, int64_t(source.polygonCount) + 1);
    target->indices = copyArray(source.indices, int64_t(source.indexCount()));
  } catch (const std::bad_alloc&) {
    // Some arrays may already be filled when a later one fails; they are dropped so the target is
    // left empty, its counts still zero from above.
    freeMeshArrays(target);
    throw;
  }
  // The counts are set only once every array exists, so they never describe geometry that is
  // missing.
  target->vertexCount = source.vertexCount;
  target->polygonCount = source.polygonCount;
  // The flag follows the array actually copied, so a source flagged without second positions gives
  // a target with the flag at 0.
  target->hasSecondVertices = target->secondVertices ? 1 : 0;
}

void copyMesh(const Mesh& source, bool withNormals, Mesh* target) {
  if (!target || target == &source) return;
  copyMeshGeometry(source, withNormals, target);
  target->material = source.material;
  target->active = source.active;
}

ModelPart* newModelPart() {
  return parts().take();
}

ModelMaterial* newModelMaterial() {
  return materials().take();
}

// Unlike freeMeshList, this does not test slot itself, which must not be null; an empty list is
// fine.
void freeModelPartList(ModelPart** slot) {
  ModelPart* part = *slot;
  *slot = nullptr;
  while (part) {
    ModelPart* next = part->next;
    engine::freeItemList(&part->items);
    parts().release(part);
    part = next;
  }
}

void freeModelMaterial(ModelMaterial** slot) {
  materials().release(*slot);
  *slot = nullptr;
}

bool isHardwareModelKind(const engine::EngineContext* /*workspace*/, const SceneDesign* design,
                         int32_t* kind) {
  const SolidModel* model = design ? getDesignModel(design) : nullptr;
  if (!model) return false;
  if (kind) *kind = model->kind;
  return model->kind >= kFirstHardwareModelKind && model->kind <= kLastHardwareModelKind;
}

namespace {

// Text made up only of white space gives an empty string, as first runs up to last. The casts are
// needed because std::isspace is undefined for negative char values.
std::string trimmed(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// Names are compared exactly, including case, and models without a name are passed over.
bool modelNamed(const Scene3D& scene, const SolidModel* except, const std::string& name) {
  for (const SolidModel* m = scene.models; m; m = m->nextModel)
    if (m != except && m->modelFile && name == m->modelFile) return true;
  return false;
}

void setModelName(SolidModel* model, const std::string& name) {
  freeBuffer(&model->modelFile);
  model->modelFile = copyText(name.c_str());
}

}  // namespace

// For "Box (12)" the last '(' is at 4 and only digits follow up to the ')', so "Box " is cut off
// and trimmed to "Box". Only one suffix goes: "Box (1) (2)" becomes "Box (1)".
std::string modelBaseName(const std::string& name) {
  std::string text = trimmed(name);
  if (text.size() < 3 || text.back() != ')') return text;
  const size_t open = text.rfind('(');
  // Keeps "(2)", which would leave no name, and "Box ()", which has no digit between the brackets.
  if (open == std::string::npos || open == 0 || open + 2 > text.size() - 1) return text;
  for (size_t i = open + 1; i + 1 < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return text;
  return trimmed(text.substr(0, open));
}

SolidModel* makeModelCopy(engine::EngineContext* workspace, SceneDesign* design, bool addToScene) {
  const SolidModel* source = design ? design->solidModel : nullptr;
  Scene3D* scene = sceneOf(workspace);
  // Tested before anything is created, so a failure here leaves no half-made model in the scene's
  // list.
  if (!source || (addToScene && !scene)) return nullptr;
  SolidModel* model = addToScene ? newSceneModel(workspace) : newSolidModel();
  if (!model) return nullptr;
  model->kind = source->kind;
  model->modelFlag = source->modelFlag;
  // Numbering starts from the bare name, so a copy of "Box (1)" becomes "Box (2)" and not "Box (1)
  // (1)".
  const std::string base = modelBaseName(source->modelFile ? source->modelFile : "");
  std::string name = base;
  if (addToScene) {
    // Even the first copy gets a number. The search ends because the scene has finitely many
    // models, and a gap is filled: with 1 and 3 taken, 2 is used.
    for (int n = 1;; ++n) {
      char suffix[24];
      std::snprintf(suffix, sizeof suffix, " (%d)", n);
      name = base + suffix;
      if (!modelNamed(*scene, model, name)) break;
    }
  }
  setModelName(model, name);
  model->useCount = 1;
  return model;
}

SolidModel* copySolidModel(engine::EngineContext* workspace, SceneDesign* design, bool addToScene) {
  SolidModel* model = makeModelCopy(workspace, design, addToScene);
  if (!model) return nullptr;
  // The design and its model were checked by makeModelCopy, which returns null without them.
  const SolidModel* source = design->solidModel;
  Scene3D* scene = sceneOf(workspace);
  Mesh** slot = &model->meshes;
  for (Mesh* mesh = source->meshes; mesh; mesh = mesh->nextMesh) {
    Mesh* copy = newMesh();
    copyMesh(*mesh, true, copy);
    // copyMesh leaves these values alone, so they are carried over one by one.
    copy->centre = mesh->centre;
    copy->radius = mesh->radius;
    copy->colour = mesh->colour;
    copy->texturePartNumber = mesh->texturePartNumber;
    *slot = copy;
    slot = &copy->nextMesh;
    // Each group's head is itself a member, so the inner loop starts at e. The selection moves to
    // the copies even when the new model is not added to the scene.
    for (FoldSelectionEntry* e = scene ? scene->selectedDesigns : nullptr; e; e = e->nextGroup)
      for (FoldSelectionEntry* member = e; member; member = member->nextMember)
        if (member->mesh == mesh) member->mesh = copy;
  }
  // The copied vertices are identical, so the bounds can be taken over without computing them
  // again.
  model->box = source->box;
  model->centre = source->centre;
  model->radius = source->radius;
  model->words = source->words;
  model->twoSided = source->twoSided;
  freeBuffer(&model->partName);
  model->partName = copyText(source->partName);
  // Replaces the 1 set by makeModelCopy: the design still points to its old model, so nothing
  // shows the copy yet.
  model->useCount = 0;
  return model;
}

void recountModelUsage(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  // Both vectors are filled and joined before any link is rewritten, so running out of memory
  // leaves the list in its old order.
  std::vector<SolidModel*> used;
  std::vector<SolidModel*> unused;
  for (SolidModel* m = scene->models; m; m = m->nextModel) {
    m->useCount = 0;
    for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
      if (d->solidModel == m) ++m->useCount;
    (m->useCount > 0 ? used : unused).push_back(m);
  }
  // With use counts A 0, B 2, C 0, D 1 the new order is B, D, A, C.
  used.insert(used.end(), unused.begin(), unused.end());
  SolidModel** slot = &scene->models;
  // Every link is overwritten in turn, and the last must then be cleared: in that example C still
  // points to D, which would close the list into a loop.
  for (SolidModel* m : used) {
    *slot = m;
    slot = &m->nextModel;
  }
  *slot = nullptr;
}

}  // namespace fold
