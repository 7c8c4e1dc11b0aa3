// Writes random faces before and after they get their holes and inside
// lines, for interior_check.py to compare with shapely, one record a line:
//   F                 a face follows
//   O x y ...         its outline as given (a rectangle)
//   X x y ...         a cut-out given in the outline list (may overlap others)
//   C x y ...         a closed chain of cuts given as inside lines
//   S x1 y1 x2 y2     a slit given in the outline (a cut in and back out)
//   K x1 y1 x2 y2     a crease given as an inside line
//   R x y ...         the outline made
//   H x y ...         a hole made
//   L x1 y1 x2 y2     an inside line made
// The faces of the sample carton follow, each outline given as found (O)
// and as made (R): they have nothing to clean.
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/faces/face_finding.h"
#include "fold/faces/face_interior.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/geometry_kit.h"

namespace {

using engine::Item;
using engine::Point2D;

void append(Item** list, Point2D p, Point2D q, int16_t type) {
  engine::appendItem(list, testkit::line(p, q, type));
}

Item* polygon(const std::vector<Point2D>& p, bool clockwise) {
  Item* list = testkit::polygon(p);
  if (clockwise) engine::reverseItemChain(&list);
  return list;
}

void printPoints(char tag, const std::vector<Point2D>& p) {
  std::printf("%c", tag);
  for (const Point2D& q : p) std::printf(" %.9g %.9g", q.x, q.y);
  std::printf("\n");
}

void printRing(char tag, const Item* list) {
  std::vector<Point2D> p;
  for (const Item* i = list; i; i = i->next) p.push_back(engine::asLine(i)->geometry.start);
  printPoints(tag, p);
}

// A convex polygon of 3 to 7 corners round the centre.
std::vector<Point2D> blob(std::mt19937& random, Point2D centre, float radius) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const int n = 3 + int(unit(random) * 5.0f);
  std::vector<Point2D> p;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * (float(i) + 0.4f * unit(random)) / float(n);
    p.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return p;
}

// The sample carton's faces, found and then given their interiors.
int printSampleCarton() {
  using namespace engine;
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
  if (!fl.status.trimmed().empty()) return 2;
  fold::newScene3D(&workspace.scene3d);
  fold::SceneDesign* design = fold::newDesign3D();
  design->masterDesign = design;
  design->caliper = 0.5f;
  fold::FaceFindRequest find;
  find.scene = &workspace;
  find.workspace = &workspace;
  find.section = workspace.root;
  find.design = design;
  if (fold::findFaces(find).status != fold::kFacesFound) return 3;
  fold::appendSceneDesign(&workspace, design);
  for (fold::Face* face = design->faces; face; face = face->nextFace) {
    if (face->holes) continue;
    std::printf("F\n");
    printRing('O', face->outline);
    fold::buildFaceInterior(&workspace, design, face, false);
    printRing('R', face->outline);
    for (const engine::Loop* l = face->holes; l; l = l->next) printRing('H', l->items);
    for (const Item* i = face->insideItems; i; i = i->next) {
      const engine::LineItem* l = engine::asLine(i);
      std::printf("L %.9g %.9g %.9g %.9g\n", l->geometry.start.x, l->geometry.start.y, l->geometry.end.x,
                  l->geometry.end.y);
    }
  }
  fold::releaseFoundOutlines(design);
  releaseWorkspace(&workspace);
  resetReaderGlobals();
  return 0;
}

}  // namespace

int main() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int shape = 0; shape < 30; ++shape) {
    engine::EngineContext workspace{engine::engineServices()};
    engine::constructWorkspace(&workspace);
    fold::newScene3D(&workspace.scene3d);
    fold::SceneDesign* design = fold::newDesign3D();
    design->masterDesign = design;
    design->caliper = 0.3f + unit(random);
    fold::appendSceneDesign(&workspace, design);
    fold::Face* face = fold::newFace();
    face->frame = engine::Frame3D{};
    design->faces = face;

    std::printf("F\n");
    const float w = 60.0f + 60.0f * unit(random), h = 60.0f + 60.0f * unit(random);
    const std::vector<Point2D> corners{{0, 0}, {w, 0}, {w, h}, {0, h}};
    printPoints('O', corners);
    // The outline: the rectangle with slits along its bottom edge.
    Item* outline = nullptr;
    const int slits = shape % 3;
    float x = 0.0f;
    for (int s = 0; s < slits; ++s) {
      const float at = w * (float(s) + 0.5f + 0.2f * unit(random)) / float(slits + 1);
      const float depth = 2.0f + 8.0f * unit(random);
      append(&outline, {x, 0}, {at, 0}, 1);
      append(&outline, {at, 0}, {at, depth}, 1);
      append(&outline, {at, depth}, {at, 0}, 1);
      std::printf("S %.9g 0 %.9g %.9g\n", at, at, depth);
      x = at;
    }
    append(&outline, {x, 0}, {w, 0}, 1);
    append(&outline, {w, 0}, {w, h}, 1);
    append(&outline, {w, h}, {0, h}, 1);
    append(&outline, {0, h}, {0, 0}, 1);
    // Cut-outs in the outline list, in the upper half: pairs overlap.
    const int cutOuts = shape % 4;
    for (int k = 0; k < cutOuts; ++k) {
      const Point2D c{w * (0.2f + 0.6f * unit(random)), h * (0.6f + 0.15f * unit(random))};
      const std::vector<Point2D> p = blob(random, c, 4.0f + 6.0f * unit(random));
      printPoints('X', p);
      engine::appendItemChain(polygon(p, true), &outline);
    }
    // Closed cut chains and creases as inside lines, in the lower half,
    // apart from one another.
    Item* inside = nullptr;
    const int chains = 1 + shape % 3;
    for (int k = 0; k < chains; ++k) {
      const Point2D c{w * (float(k) + 0.5f) / float(chains), h * 0.3f};
      const std::vector<Point2D> p =
          blob(random, c, std::min(w / float(chains), h) * (0.1f + 0.1f * unit(random)));
      printPoints('C', p);
      engine::appendItemChain(polygon(p, unit(random) < 0.5f), &inside);
      const float y = h * 0.3f + std::min(w / float(chains), h) * 0.25f;
      const Point2D a{c.x - 2.0f, y}, b{c.x + 2.0f, y + 1.0f};
      std::printf("K %.9g %.9g %.9g %.9g\n", a.x, a.y, b.x, b.y);
      append(&inside, a, b, 2);
    }
    engine::buildItemTree(&outline, 0, &face->outlineSection);
    engine::collectItemNodes(face->outlineSection, &face->outline);
    face->insideItems = inside;

    fold::buildFaceInterior(&workspace, design, face, false);
    printRing('R', face->outline);
    for (const engine::Loop* l = face->holes; l; l = l->next) printRing('H', l->items);
    for (const Item* i = face->insideItems; i; i = i->next) {
      const engine::LineItem* l = engine::asLine(i);
      std::printf("L %.9g %.9g %.9g %.9g\n", l->geometry.start.x, l->geometry.start.y, l->geometry.end.x,
                  l->geometry.end.y);
    }
    engine::freeItemTree(&face->outlineSection);
    face->outline = nullptr;
    engine::releaseWorkspace(&workspace);
  }
  return printSampleCarton();
}
