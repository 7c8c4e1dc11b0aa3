// Writes the sample carton's lines and the faces and folds found in it for
// face_check.py to compare with shapely's regions, one record a line:
//   C L x0 y0 x1 y1 | C A cx cy r a0 sweep x0 y0 x1 y1   a cut line
//   K L x0 y0 x1 y1                           a crease of the design
//   F area                                    a face, in face order
//   D first second mx my dx dy                a fold: its faces (1-based),
//                                             middle and direction
#include <cmath>
#include <cstdio>

#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "fold/faces/face_finding.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace {

using namespace engine;

void printItem(char tag, const LineItem& l) {
  const SegmentGeom& g = l.geometry;
  if (g.radius < 0.0f) {
    std::printf("%c L %.9g %.9g %.9g %.9g\n", tag, g.start.x, g.start.y, g.end.x, g.end.y);
  } else {
    const float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
    std::printf("%c A %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", tag, g.centre.x, g.centre.y, g.radius, a0,
                g.sweep, g.start.x, g.start.y, g.end.x, g.end.y);
  }
}

double area(const Item* list) {
  double a = 0.0;
  for (const Item* item = list; item; item = item->next) {
    const SegmentGeom& g = asLine(item)->geometry;
    a += 0.5 * (double(g.start.x) * g.end.y - double(g.end.x) * g.start.y);
    if (g.radius > 0.0f) a += 0.5 * double(g.radius) * g.radius * (g.sweep - std::sin(g.sweep));
  }
  return a;
}

}  // namespace

int main() {
  resetReaderGlobals();
  itemStreamGlobals() = ItemStreamGlobals{};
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
  walkSectionTree(workspace.root, [&](const SectionEntry& entry, int) {
    const LineItem* line = asLine(entry.item);
    if (!line) return;
    if (line->typeCode == 1) printItem('C', *line);
    if (isFoldableLineType(line->typeCode)) printItem('K', *line);
  });
  fold::SceneDesign* design = fold::newDesign3D();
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
  for (const fold::Face* face = design->faces; face; face = face->nextFace) std::printf("F %.9g\n", area(face->outline));
  for (const fold::Fold* f = design->folds; f; f = f->nextFold) {
    std::printf("D %d %d %.9g %.9g %.9g %.9g\n", fold::getFaceIndex(design, f->face1),
                fold::getFaceIndex(design, f->face2), f->middle.x, f->middle.y, f->direction.x, f->direction.y);
  }
  fold::releaseFoundOutlines(design);
  fold::freeDesignList(design, fold::kFreeDesignsOnly);
  releaseWorkspace(&workspace);
  resetReaderGlobals();
  return 0;
}
