// Solid models of a design file's 3D part made into scene models.
#include "fold/state/restored_models.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/context/scene_records.h"
#include "fold/model/material_colours.h"
#include "fold/model/record_lists.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

template <class T>
T* arrayOf(const std::vector<T>& values) {
  // An empty list becomes a null pointer, which is why meshIsSound tests the pointers before it
  // reads through them.
  if (values.empty()) return nullptr;
  T* out = newArray<T>(values.size());
  std::copy(values.begin(), values.end(), out);
  return out;
}

// A mesh from the file's arrays; null when they do not agree with its
// counts.
Mesh* meshFromRecord(const engine::SceneMesh& record) {
  // Negative counts are taken as 0, so they cannot turn into huge sizes in the comparisons below.
  const auto vertices = static_cast<size_t>(std::max(record.vertexCount, 0));
  const auto polygons = static_cast<size_t>(std::max(record.partCount, 0));
  // Vertices are flat x, y, z triples. The starts hold one entry more than there are polygons, the
  // last closing the final run, so back() below has an element even for a mesh without polygons.
  if (record.vertices.size() != 3 * vertices || record.partStarts.size() != polygons + 1 ||
      record.indices.size() != static_cast<size_t>(std::max(record.indexCount, 0)))
    return nullptr;
  if (record.texCoordFlag != 0 && record.texCoords.size() != 2 * vertices) return nullptr;
  if (record.partStarts.back() > record.indexCount) return nullptr;
  Mesh* mesh = newMesh();
  mesh->vertexCount = record.vertexCount;
  mesh->polygonCount = record.partCount;
  mesh->vertices = arrayOf(record.vertices);
  if (record.texCoordFlag != 0) mesh->texCoords = arrayOf(record.texCoords);
  mesh->indices = arrayOf(record.indices);
  mesh->polygonStarts = arrayOf(record.partStarts);
  copyMaterial(record.material, &mesh->material.colours);
  std::copy(record.values.begin(), record.values.end(), mesh->material.moreColour.begin());
  // Second positions come only as a whole set, one for every vertex.
  if (record.hasSecondVertices && record.secondVertices.size() == 3 * vertices && vertices > 0) {
    mesh->secondVertices = arrayOf(record.secondVertices);
    mesh->hasSecondVertices = 1;
  }
  mesh->active = 0;
  // This check comes last because it reads the finished arrays. The return below counts on
  // freeMesh clearing the pointer it is given.
  if (!meshIsSound(*mesh)) freeMesh(&mesh);
  return mesh;
}

// The triangles of an older model as one mesh; null without faces or when a
// face names a vertex the model does not have.
Mesh* meshFromTriangles(const engine::SolidModelRecord& record) {
  if (record.faces.empty() || record.vertices.size() % 3 != 0) return nullptr;
  std::vector<int32_t> indices;
  std::vector<int32_t> starts;
  indices.reserve(record.faces.size() * 3);
  starts.reserve(record.faces.size() + 1);
  for (const engine::ModelFace& face : record.faces) {
    // Each triangle starts where the indices so far end: two faces give the starts 0 and 3, and
    // the entry added after the loop closes them with 6.
    starts.push_back(static_cast<int32_t>(indices.size()));
    indices.insert(indices.end(), face.vertices.begin(), face.vertices.end());
  }
  starts.push_back(static_cast<int32_t>(indices.size()));
  Mesh* mesh = newMesh();
  mesh->vertexCount = static_cast<int32_t>(record.vertices.size() / 3);
  mesh->polygonCount = static_cast<int32_t>(record.faces.size());
  mesh->vertices = arrayOf(record.vertices);
  mesh->indices = arrayOf(indices);
  mesh->polygonStarts = arrayOf(starts);
  mesh->active = 0;
  if (!meshIsSound(*mesh)) freeMesh(&mesh);
  return mesh;
}

}  // namespace

void copyMaterial(const engine::MaterialColours& from, MaterialColours* to) {
  to->cyan = from.cmyk[0];
  to->magenta = from.cmyk[1];
  to->yellow = from.cmyk[2];
  to->black = from.cmyk[3];
  to->shadedColour = from.colours[engine::kShadedColour];
  to->baseColour = from.colours[engine::kBaseColour];
  to->highlightColour = from.colours[engine::kHighlightColour];
  to->fourthColour = from.colours[engine::kFourthColour];
  to->shininess = from.shininess;
}


bool meshIsSound(const Mesh& mesh) {
  if (mesh.vertexCount < 0 || mesh.polygonCount < 0) return false;
  // Without polygons there is nothing to look up, so missing starts and indices are accepted.
  if (mesh.polygonCount == 0) return true;
  if (!mesh.polygonStarts || mesh.polygonStarts[0] < 0) return false;
  // Reads polygonCount + 1 starts, which the array must hold. Equal neighbours pass, as a polygon
  // with no indices.
  for (int32_t i = 0; i < mesh.polygonCount; ++i)
    if (mesh.polygonStarts[i + 1] < mesh.polygonStarts[i]) return false;
  // The last start doubles as the number of indices in use. As the starts begin at 0 or above and
  // never fall, each run ends at or before it.
  const int32_t indices = mesh.polygonStarts[mesh.polygonCount];
  if (indices > 0 && !mesh.indices) return false;
  for (int32_t i = 0; i < indices; ++i)
    if (mesh.indices[i] < 0 || mesh.indices[i] >= mesh.vertexCount) return false;
  return true;
}

SolidModel* solidModelFromRecord(const engine::SolidModelRecord& record) {
  SolidModel* model = newSolidModel();
  if (!model) return nullptr;
  model->kind = record.kind;
  model->words = {record.secondCode, record.value};
  if (!record.name.empty()) model->modelFile = copyText(record.name.c_str());
  // The tail points at the link to fill next, so the first mesh and the later ones are added alike
  // and file order is kept. A rejected mesh leaves the tail where it was, so the list has no gap.
  Mesh** tail = &model->meshes;
  const auto append = [&](Mesh* mesh) {
    if (!mesh) return;
    *tail = mesh;
    tail = &mesh->nextMesh;
  };
  // The triangle tables are used only when the record has no meshes at all, not when its meshes
  // were all rejected.
  if (!record.meshes.empty()) {
    for (const engine::SceneMesh& mesh : record.meshes) append(meshFromRecord(mesh));
  } else {
    append(meshFromTriangles(record));
  }
  return model;
}

}  // namespace fold
