// Writes the meshes of the sample carton's faces drawn with their bends, and
// of star-shaped faces with creased edges, for bend_check.py to compare with
// shapely, one record a line:
//   W caliper                      the board's caliper
//   F n                            a face: its n outline points follow
//   P x y                          a point of the face's mesh (outline
//                                  points first, in outline order)
//   T a b c                        a triangle of the face's mesh
//   B a b type                     a bend line along a creased edge
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/faces/face_finding.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "tests/fold/model_fixture.h"
#include "fold/model/display_services.h"

namespace {

void printFace(fold::SceneDesign* design, fold::Face* face) {
  const fold::FaceDisplayNode* node = fold::getFaceDisplayNode(design, design, face, fold::FaceNodeOptions{});
  const fold::FaceTessellation& t = *node->tessellation;
  std::printf("F %d\n", t.outlineCount);
  for (int i = 0; i < t.pointsPerLayer; ++i) std::printf("P %.9g %.9g\n", t.points[i].x, t.points[i].y);
  for (int i = 0; i < t.triangleCount; ++i)
    std::printf("T %d %d %d\n", t.triangles[3 * i], t.triangles[3 * i + 1], t.triangles[3 * i + 2]);
  for (int i = 0; i < t.bendLineCount; ++i)
    std::printf("B %d %d %d\n", t.bendLines[i].start, t.bendLines[i].end, t.bendLines[i].lineType);
}

// Star-shaped faces of 4 to 11 corners round the origin, some edges
// creased, some corners cut off by a short bevel, drawn one design each.
void printStarFaces(float caliper) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int shape = 0; shape < 40; ++shape) {
    const int corners = 4 + shape % 8;
    std::vector<engine::Point2D> points;
    std::vector<int16_t> types;
    for (int i = 0; i < corners; ++i) {
      const float a = 6.2831853f * (i + 0.3f * unit(random)) / corners;
      const float r = 8.0f + 30.0f * unit(random);
      if (unit(random) < 0.3f) {
        // A short bevel: the corner pulled back along the circle.
        const float b = (0.02f + 0.3f * unit(random)) / r;
        points.push_back({r * std::cos(a - b), r * std::sin(a - b)});
        types.push_back(1);
        points.push_back({r * std::cos(a + b), r * std::sin(a + b)});
      } else {
        points.push_back({r * std::cos(a), r * std::sin(a)});
      }
      types.push_back(unit(random) < 0.5f ? 2 : 1);
    }
    fold::SceneDesign* design = fold::newDesign3D();
    design->caliper = caliper;
    design->bendMode = 1;
    fold::Face* face = fold::testing::appendNewFace(&design->faces);
    engine::Item** slot = &face->outline;
    for (size_t i = 0; i < points.size(); ++i) {
      engine::LineItem* line = engine::makeLine(points[i], points[(i + 1) % points.size()]);
      line->typeCode = types[i];
      *slot = line;
      slot = &line->next;
    }
    printFace(design, face);
    fold::freeFaceDisplayData(fold::DisplayReleaseServices{}, design, design);
    engine::freeItemList(&face->outline);
    fold::freeDesignList(design, fold::kFreeDesignsOnly);
  }
}

}  // namespace

int main() {
  using namespace engine;
  resetReaderGlobals();
  itemStreamGlobals() = ItemStreamGlobals{};
  // The board profiles a scene starts with.
  fold::fillSolidProfileTable(&fold::solidProfileTable());
  FileLayer fl;
  EngineContext workspace{engine::engineServices()};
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
  for (fold::Face* face = design->faces; face; face = face->nextFace) printFace(design, face);
  fold::freeFaceDisplayData(fold::DisplayReleaseServices{}, design, design);
  fold::releaseFoundOutlines(design);
  fold::freeDesignList(design, fold::kFreeDesignsOnly);
  releaseWorkspace(&workspace);
  resetReaderGlobals();
  printStarFaces(kCaliper);
  return 0;
}
