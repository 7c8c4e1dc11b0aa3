#include "fold/model/solid_model.h"

namespace fold {

namespace {

FreeList<Mesh, &Mesh::nextMesh>& meshes() {
  static FreeList<Mesh, &Mesh::nextMesh> list;
  return list;
}

}  // namespace

const FreeList<Mesh, &Mesh::nextMesh>& meshFreeList() {
  return meshes();
}

Mesh* newMesh() {
  Mesh* mesh = meshes().take();
  mesh->active = 1;
  return mesh;
}

void freeMesh(Mesh** slot) {
  Mesh* mesh = slot ? *slot : nullptr;
  if (!mesh) return;
  freeBuffer(&mesh->vertices);
  freeBuffer(&mesh->polygonStarts);
  freeBuffer(&mesh->indices);
  freeBuffer(&mesh->texCoords);
  freeBuffer(&mesh->normals);
  meshes().release(mesh);
  *slot = nullptr;
}

void freeMeshList(Mesh** slot) {
  if (!slot) return;
  while (Mesh* mesh = *slot) {
    Mesh* next = mesh->nextMesh;
    freeMesh(&mesh);
    *slot = next;
  }
}

SolidModel* newSolidModel() {
  return new SolidModel();
}

void freeSolidModel(SolidModel** slot) {
  SolidModel* model = slot ? *slot : nullptr;
  if (!model) return;
  freeMeshList(&model->meshes);
  freeBuffer(&model->flatVertices);
  delete model;
  *slot = nullptr;
}

}  // namespace fold
