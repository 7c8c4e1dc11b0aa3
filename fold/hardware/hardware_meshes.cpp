/*
 * Joins the meshes of a solid model into one by copying each of them, welding the copies if asked,
 * and then appending their vertices and polygons to shared arrays. The first copy becomes the
 * result and the others are freed, so the model's own meshes stay as they were. The merge applies
 * the frame last, which means vertices are compared in the model's coordinates. The turning
 * functions work on a mesh already made and change the design's frame in step, so that the two
 * keep describing the same position.
 */
#include "fold/hardware/hardware_meshes.h"

#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Point3D;

// More polygons than this and the meshes are merged as they are.
constexpr int32_t kWeldPolygonLimit = 4000;

Point3D vertexAt(const float* vertices, int32_t i) {
  return {vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]};
}

void putVertex(float* vertices, int32_t i, const Point3D& p) {
  vertices[3 * i] = p.x;
  vertices[3 * i + 1] = p.y;
  vertices[3 * i + 2] = p.z;
}

// Moves the array's values of vertex `from` to slot `to` (width floats each).
template <class T>
void moveValues(T* array, int width, int32_t from, int32_t to) {
  // Normals, texture coordinates and second positions can be absent, and a null array is simply
  // skipped.
  if (!array || from == to) return;
  for (int k = 0; k < width; ++k) array[width * to + k] = array[width * from + k];
}

void transformVertices(Mesh* mesh, const Frame3D& frame) {
  for (int32_t i = 0; i < mesh->vertexCount; ++i) {
    Point3D p = vertexAt(mesh->vertices, i);
    engine::transformPoint3D(p, frame, &p);
    putVertex(mesh->vertices, i, p);
  }
}

}  // namespace

// Works in two passes: the first finds a keeper for each vertex, the second closes the gaps and
// redirects the indices. The search compares pairs, so its cost grows with the square of the
// vertex count.
void weldVertices(Mesh* mesh, bool weld) {
  if (!weld || !mesh || !mesh->vertices || mesh->vertexCount < 2) return;
  const int32_t count = mesh->vertexCount;
  std::vector<int32_t> mapped(size_t(count), -1);
  for (int32_t i = 0; i < count; ++i) {
    if (mapped[size_t(i)] >= 0) continue;
    mapped[size_t(i)] = i;
    const Point3D p = vertexAt(mesh->vertices, i);
    // Vertices are compared with the keeper and not with each other, so matches do not chain. With
    // a tolerance of 0.005, x values 0, 0.004 and 0.008 leave two vertices: the second joins the
    // first, but the third is too far from it.
    for (int32_t j = i + 1; j < count; ++j)
      if (mapped[size_t(j)] < 0 && engine::pointsCoincide3D(p, vertexAt(mesh->vertices, j))) mapped[size_t(j)] = i;
  }
  // The kept vertices close up in order; an index takes its keeper's slot.
  std::vector<int32_t> slot(size_t(count), -1);
  // The target slot is never above the source, so moving values forward in order overwrites
  // nothing that is still to be read.
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (mapped[size_t(i)] != i) continue;
    slot[size_t(i)] = kept;
    moveValues(mesh->vertices, 3, i, kept);
    moveValues(mesh->normals, 3, i, kept);
    moveValues(mesh->texCoords, 2, i, kept);
    moveValues(mesh->secondVertices, 3, i, kept);
    ++kept;
  }
  const int32_t indices = mesh->indexCount();
  for (int32_t k = 0; k < indices; ++k) {
    const int32_t v = mesh->indices[k];
    // For vertices A, B, A, C the keepers are 0, 1, 0, 3 and their slots 0, 1, none, 2, so index 2
    // becomes 0 and index 3 becomes 2. An index outside the vertex range stays as it is.
    if (v >= 0 && v < count) mesh->indices[k] = slot[size_t(mapped[size_t(v)])];
  }
  // Only the count drops; the arrays keep their allocated size.
  mesh->vertexCount = kept;
}

bool weldsHardwareMeshes(const SceneDesign* design) {
  const SolidModel* model = design ? design->solidModel : nullptr;
  // The sum is 64 bits wide so that many large meshes cannot overflow it. Without a model it stays
  // 0 and the answer is true; exactly 4000 polygons give false.
  int64_t polygons = 0;
  for (const Mesh* m = model ? model->meshes : nullptr; m; m = m->nextMesh) polygons += m->polygonCount;
  return polygons < kWeldPolygonLimit;
}

Mesh* mergeMeshes(const SceneDesign* design, const Frame3D& frame, bool weld) {
  const SolidModel* model = design ? design->solidModel : nullptr;
  if (!model || !model->meshes) return nullptr;

  // Each mesh copied without normals (and welded), kept until joined.
  std::vector<Mesh*> copies;
  try {
    for (const Mesh* m = model->meshes; m; m = m->nextMesh) {
      Mesh* copy = newMesh();
      copies.push_back(copy);
      copyMesh(*m, false, copy);
      copy->transparency = m->transparency;
      copy->colour = m->colour;
      copy->displayFlag = m->displayFlag;
      copy->clampTexture = m->clampTexture;
      weldVertices(copy, weld);
    }
  } catch (...) {
    // The copies are plain pointers, so they have to be freed by hand before the exception goes
    // on.
    for (Mesh*& m : copies) freeMesh(&m);
    throw;
  }

  int64_t vertexTotal = 0, polygonTotal = 0, indexTotal = 0;
  for (const Mesh* m : copies) {
    vertexTotal += m->vertexCount;
    polygonTotal += m->polygonCount;
    indexTotal += m->indexCount();
  }

  // The first copy is reused as the result, which is how its colour, transparency and flags
  // survive the merge.
  Mesh* joined = copies.front();
  float* vertices = nullptr;
  int32_t* starts = nullptr;
  int32_t* indices = nullptr;
  try {
    // The totals are upper bounds: with welding fewer vertices may be used. The starts need one
    // entry more than there are polygons, for the end of the last one.
    vertices = newArray<float>(size_t(vertexTotal * 3));
    starts = newArray<int32_t>(size_t(polygonTotal + 1));
    indices = newArray<int32_t>(size_t(indexTotal));
  } catch (...) {
    freeBuffer(&vertices);
    freeBuffer(&starts);
    for (Mesh*& m : copies) freeMesh(&m);
    throw;
  }

  int32_t vertexCount = 0, polygonCount = 0, indexCount = 0;
  for (const Mesh* m : copies) {
    // Where each of this mesh's vertices went in the joined array.
    std::vector<int32_t> place(size_t(m->vertexCount));
    for (int32_t i = 0; i < m->vertexCount; ++i) {
      const Point3D p = vertexAt(m->vertices, i);
      int32_t found = -1;
      if (weld)
        for (int32_t j = 0; j < vertexCount && found < 0; ++j)
          if (engine::pointsCoincide3D(p, vertexAt(vertices, j))) found = j;
      if (found < 0) {
        found = vertexCount++;
        putVertex(vertices, found, p);
      }
      place[size_t(i)] = found;
    }
    // Starts are shifted by the indices already joined. A first mesh with starts 0, 3, 6 followed
    // by one with 0, 3 gives 0, 3, 6, 9, and the closing entry 9 is written after the loop.
    for (int32_t k = 0; k < m->polygonCount; ++k) starts[polygonCount++] = indexCount + m->polygonStarts[k];
    const int32_t n = m->indexCount();
    for (int32_t k = 0; k < n; ++k) {
      const int32_t v = m->indices[k];
      // An index outside its mesh is sent to vertex 0, so the joined mesh holds no such index,
      // whereas weldVertices leaves it alone.
      indices[indexCount + k] = v >= 0 && v < m->vertexCount ? place[size_t(v)] : 0;
    }
    indexCount += n;
  }
  starts[polygonCount] = indexCount;

  // The joined mesh keeps positions and polygons only.
  freeMeshArrays(joined);
  // The new arrays go in only now because the joined mesh is also the first copy, whose own arrays
  // the loop above had to read.
  joined->vertices = vertices;
  joined->polygonStarts = starts;
  joined->indices = indices;
  joined->vertexCount = vertexCount;
  joined->polygonCount = polygonCount;
  joined->nextMesh = nullptr;
  transformVertices(joined, frame);
  for (size_t i = 1; i < copies.size(); ++i) freeMesh(&copies[i]);
  return joined;
}

// Either argument may be null: without a mesh the design's frame still moves, and without a design
// only the vertices do.
void moveMeshWithDesign(SceneDesign* design, Mesh* mesh, const Frame3D& frame) {
  if (mesh && mesh->vertices) transformVertices(mesh, frame);
  if (!design) return;
  Frame3D composed;
  engine::composeTransforms3D(design->frame, frame, &composed);
  design->frame = composed;
}

void orientMeshAxis(SceneDesign* design, Mesh* mesh, int axis, bool flip, engine::Box3D* box, Frame3D* frame,
                    engine::Transform2D* turn2D) {
  const float c = flip ? -1.0f : 1.0f;
  Frame3D turn;
  if (axis == 1)
    turn.rotation = {{{1, 0, 0}, {0, 0, -c}, {0, c, 0}}};
  else
    turn.rotation = {{{0, 0, -c}, {0, 1, 0}, {c, 0, 0}}};
  if (turn2D) *turn2D = engine::Transform2D{0.0f, 0.0f, 0.0f, c, -c, 0.0f};
  moveMeshWithDesign(design, mesh, turn);
  if (frame) {
    Frame3D composed;
    engine::composeTransforms3D(*frame, turn, &composed);
    *frame = composed;
  }
  // The box is taken after the move, so it fits the turned mesh. Without a mesh it is left as
  // initBox3D sets it.
  if (box) {
    engine::initBox3D(box);
    for (int32_t i = 0; mesh && mesh->vertices && i < mesh->vertexCount; ++i)
      engine::extendBox3D(vertexAt(mesh->vertices, i), box);
  }
}

}  // namespace fold
