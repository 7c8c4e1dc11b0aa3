// Lofts a solid design with the fold services' own steps and writes its
// meshes for solid_mesh_check.py: every triangle of every mesh into the
// ASCII STL file named by the first argument, and on standard output one
// record a line:
//   M polygons vertices textured          a mesh of the model
//   T x0 y0 z0 u0 v0 x1 ... v2             a triangle of a textured mesh
//   L placement                            a label of the model
// The second argument names the body of testkit/solid_designs.h:
// "square", "cone" or "cylinder", each with its label of 10 x 8.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/designs/base_face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"
#include "fold/operations/fold_operations.h"
#include "fold/state/design_loading.h"
#include "testkit/geometry_kit.h"
#include "testkit/scoped_services.h"
#include "testkit/solid_designs.h"

namespace {

void writeFacet(std::FILE* stl, const float* a, const float* b, const float* c) {
  const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
  const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (double& x : n) x = l > 0 ? x / l : 0.0;
  std::fprintf(stl, "facet normal %.9g %.9g %.9g\n outer loop\n", n[0], n[1], n[2]);
  for (const float* p : {a, b, c}) std::fprintf(stl, "  vertex %.9g %.9g %.9g\n", p[0], p[1], p[2]);
  std::fprintf(stl, " endloop\nendfacet\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const testkit::SolidBody body = std::strcmp(argv[2], "cylinder") == 0 ? testkit::SolidBody::kCylinder
                                  : std::strcmp(argv[2], "cone") == 0   ? testkit::SolidBody::kCone
                                                                        : testkit::SolidBody::kSquare;
  testkit::ScopedServices services;
  fold::addFoldServices(services.services);
  services.install();
  engine::WorkspacePtr scene = engine::makeWorkspace(engine::engineServices());
  fold::newScene3D(&scene->scene3d);
  scene->root = engine::newNamedSectionNode("");
  engine::setSectionCursor(scene.get(), scene->root, &scene->currentSection);
  engine::WorkspacePtr design = engine::makeWorkspace(engine::engineServices());
  testkit::drawSolidDesign(design.get(), body);
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  fold::setPendingDesigns(nullptr, nullptr);
  engine::engineStatus().statusCode.clear();
  fold::DesignLoadResult result;
  fold::SceneDesign* loaded = fold::loadDesignInto3D(scene.get(), design.get(), view.get(), &result);
  if (!loaded || !loaded->solidModel) {
    std::fprintf(stderr, "no solid: status %d\n", int(result.status));
    return 1;
  }
  std::FILE* stl = std::fopen(argv[1], "w");
  if (!stl) return 2;
  std::fprintf(stl, "solid lofted\n");
  for (const fold::Mesh* mesh = loaded->solidModel->meshes; mesh; mesh = mesh->nextMesh) {
    const bool textured = mesh->texCoords != nullptr;
    std::printf("M %d %d %d\n", int(mesh->polygonCount), int(mesh->vertexCount), textured ? 1 : 0);
    for (int32_t p = 0; p < mesh->polygonCount; ++p) {
      const int32_t* corners = mesh->indices + mesh->polygonStarts[p];
      if (mesh->polygonStarts[p + 1] - mesh->polygonStarts[p] != 3) {
        std::printf("X %d\n", int(mesh->polygonStarts[p + 1] - mesh->polygonStarts[p]));
        continue;
      }
      const float* v[3];
      for (int k = 0; k < 3; ++k) v[k] = mesh->vertices + 3 * corners[k];
      writeFacet(stl, v[0], v[1], v[2]);
      if (!textured) continue;
      std::printf("T");
      for (int k = 0; k < 3; ++k)
        std::printf(" %.9g %.9g %.9g %.9g %.9g", v[k][0], v[k][1], v[k][2], mesh->texCoords[2 * corners[k]],
                    mesh->texCoords[2 * corners[k] + 1]);
      std::printf("\n");
    }
  }
  std::fprintf(stl, "endsolid lofted\n");
  std::fclose(stl);
  for (const fold::SolidLabel* l = loaded->solidModel->labels; l; l = l->next)
    std::printf("L %d\n", int(l->placement));
  engine::freeItemList(&result.problemItems);
  fold::setPendingDesigns(nullptr, nullptr);
  return 0;
}
