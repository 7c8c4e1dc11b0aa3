// Finds the faces of the sample carton, hands them print artwork drawn
// across the whole blank (straight lines at several angles and arcs), and
// writes for print_clips_check.py, one record a line:
//   F k                         face k (1-based) begins; its outline follows
//   O L x0 y0 x1 y1 | O A cx cy r a0 sweep x0 y0 x1 y1
//   P L ... | P A ...           a print item as drawn
//   G k L ... | G k A ...       a piece filed on face k's print side
#include <cmath>
#include <cstdio>

#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/faces/face_finding.h"
#include "fold/faces/face_graphics.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/design_section_walk.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace {

using namespace engine;

void printItem(const char* tag, const LineItem& l) {
  const SegmentGeom& g = l.geometry;
  if (g.radius < 0.0f) {
    std::printf("%s L %.9g %.9g %.9g %.9g\n", tag, g.start.x, g.start.y, g.end.x, g.end.y);
  } else {
    const float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
    std::printf("%s A %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", tag, g.centre.x, g.centre.y, g.radius, a0,
                g.sweep, g.start.x, g.start.y, g.end.x, g.end.y);
  }
}

void addPrint(ItemTreeNode* art, Item* item, int16_t* number) {
  item->typeCode = 2;
  item->number = *number;
  *number = static_cast<int16_t>(*number + 100);
  printItem("P", *asLine(item));
  addItemToSection(item, art, nullptr);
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
  BoundingBox box;
  int k = 1;
  for (fold::Face* face = design->faces; face; face = face->nextFace, ++k) {
    std::printf("F %d\n", k);
    for (const Item* item = face->outline; item; item = item->next)
      if (const LineItem* line = asLine(item)) printItem("O", *line);
    BoundingBox faceBox;
    itemListBox(face->outline, &faceBox);
    box.xmin = std::fmin(box.xmin, faceBox.xmin);
    box.xmax = std::fmax(box.xmax, faceBox.xmax);
    box.ymin = std::fmin(box.ymin, faceBox.ymin);
    box.ymax = std::fmax(box.ymax, faceBox.ymax);
    // Only the print handed on here is checked.
    freeItemTree(&face->printSection);
    freeItemTree(&face->backPrintSection);
  }

  // The artwork: a print section over the blank with lines at several
  // angles through points inside it, and circles' arcs.
  ItemTreeNode* root = newNamedSectionNode("D");
  ItemTreeNode* art = newNamedSectionNode("ART");
  ItemTreeNode* defined = defineSection(art, "ART", 100, root);
  if (defined) art = defined;
  art->record->sectionClass = 1005;
  art->record->marginMode = 1;
  int16_t number = 100;
  const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
  for (int i = 1; i <= 5; ++i) {
    const float t = float(i) / 6.0f;
    addPrint(art, makeLineXY(box.xmin - 5, box.ymin + t * h + 0.37f, box.xmax + 5, box.ymin + t * h + 0.37f),
             &number);
    addPrint(art, makeLineXY(box.xmin + t * w + 0.41f, box.ymin - 5, box.xmin + t * w + 0.41f, box.ymax + 5),
             &number);
    addPrint(art, makeLineXY(box.xmin + t * w, box.ymin - 3, box.xmin + t * w + 0.6f * w, box.ymax + 3), &number);
  }
  addPrint(art, makeCircle({box.xmin + 0.37f * w, box.ymin + 0.52f * h}, 0.45f * h, 2), &number);
  addPrint(art, makeCircle({box.xmin + 0.71f * w, box.ymin + 0.33f * h}, 0.3f * h, 2), &number);

  int16_t printClass = 0, backPrintClass = 0;
  if (!fold::collectFaceGraphics(root, design->faces, fold::kPrintedSide, &printClass, &backPrintClass)) return 4;
  k = 1;
  for (fold::Face* face = design->faces; face; face = face->nextFace, ++k) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "G %d", k);
    fold::walkDesignSection(face->printSection, [&](const SectionEntry& entry, int) {
      if (const LineItem* line = asLine(entry.item)) printItem(tag, *line);
    });
  }
  freeItemTree(&root);
  fold::releaseFoundOutlines(design);
  fold::freeDesignList(design, fold::kFreeDesignsOnly);
  releaseWorkspace(&workspace);
  resetReaderGlobals();
  return 0;
}
