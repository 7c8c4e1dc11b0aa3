// Writes the meshes of the sample carton's faces drawn with their bends for
// bend_check.py to compare with shapely, one record a line:
//   W caliper                      the board's caliper
//   F n                            a face: its n outline points follow
//   P x y                          a point of the face's mesh (outline
//                                  points first, in outline order)
//   T a b c                        a triangle of the face's mesh
//   B a b type                     a bend line along a creased edge
#include <cstdio>

#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/sections/section_tree.h"
#include "fold/faces/face_finding.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

int main() {
  using namespace engine;
  resetReaderGlobals();
  itemStreamGlobals() = ItemStreamGlobals{};
  FileLayer fl;
  EngineContext workspace;
  constructWorkspace(&workspace);
  testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
  RestoreOptions options;
  options.fileName = "carton";
  RestoreRequest request;
  request.stream = &stream;
  restoreDesign(fl, &workspace, options, request);
  if (!fl.status.trimmed().empty()) {
    std::fprintf(stderr, "restore: %s\n", fl.status.trimmed().c_str());
    return 2;
  }
  constexpr float kCaliper = 0.5f;
  fold::SceneDesign* design = fold::newDesign3D();
  design->caliper = kCaliper;
  fold::FaceFindRequest find;
  find.scene = &workspace;
  find.workspace = &workspace;
  find.section = workspace.root;
  find.design = design;
  const fold::FaceFindResult result = fold::findFaces(find);
  if (result.status != fold::kFacesFound) {
    std::fprintf(stderr, "status %d\n", result.status);
    return 3;
  }
  design->bendMode = 1;
  std::printf("W %.9g\n", kCaliper);
  for (fold::Face* face = design->faces; face; face = face->nextFace) {
    const fold::FaceDisplayNode* node =
        fold::getFaceDisplayNode(design, design, face, fold::FaceNodeOptions{});
    const fold::FaceTessellation& t = *node->tessellation;
    std::printf("F %d\n", t.outlineCount);
    for (int i = 0; i < t.pointsPerLayer; ++i) std::printf("P %.9g %.9g\n", t.points[i].x, t.points[i].y);
    for (int i = 0; i < t.triangleCount; ++i)
      std::printf("T %d %d %d\n", t.triangles[3 * i], t.triangles[3 * i + 1], t.triangles[3 * i + 2]);
    for (int i = 0; i < t.bendLineCount; ++i)
      std::printf("B %d %d %d\n", t.bendLines[i].start, t.bendLines[i].end, t.bendLines[i].lineType);
  }
  fold::freeFaceDisplayData(design, design);
  fold::releaseFoundOutlines(design);
  fold::freeDesignList(design, fold::kFreeDesignsOnly);
  releaseWorkspace(&workspace);
  resetReaderGlobals();
  return 0;
}
