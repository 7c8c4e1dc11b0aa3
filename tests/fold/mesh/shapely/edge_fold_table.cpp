// Writes the display pieces that face outlines with edge folds are split
// into, and their triangles, for edge_fold_check.py to check against
// shapely and numpy.
//
// Per case: "C name strips" with the number of bend strips expected, the
// face ring ("F n" and its points), the outline as the split left it
// ("O n"), every piece ("K kind elements gaps n" and its element starts;
// gaps counts consecutive elements whose end and start differ at all), the
// face's mesh built from its outline: its points ("V n") and triangles
// ("T n", three indices each).
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/faces/face_finding.h"
#include "fold/mesh/edge_fold_split.h"
#include "fold/mesh/face_strip_mesh.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "tests/fold/model_fixture.h"

namespace {

using engine::Point2D;

struct Case {
  const char* name;
  std::vector<Point2D> ring;   // counter-clockwise, closed (last = first)
  std::vector<int16_t> types;  // one per edge
  int strips;
};

void writeList(const char* tag, const engine::Item* list) {
  std::printf("%s %d\n", tag, engine::countItems(list));
  for (const engine::Item* e = list; e; e = e->next) {
    const Point2D p = engine::itemStartPointValue(e);
    std::printf("%.9g %.9g\n", p.x, p.y);
  }
}

int gapsOf(const engine::Item* list) {
  int gaps = 0;
  for (const engine::Item* e = list; e; e = e->next) {
    const engine::Item* after = e->next ? e->next : list;
    const Point2D end = engine::lineEndPointValue(e);
    const Point2D start = engine::itemStartPointValue(after);
    if (end.x != start.x || end.y != start.y) ++gaps;
  }
  return gaps;
}

// Splits the face's outline and builds its mesh; strips below 0 are not
// checked.
void writeFace(const char* name, int strips, fold::SceneDesign* design, fold::Face* face) {
  engine::Item* outline = engine::copyItemList(face->outline);
  engine::Chain* pieces = fold::splitEdgeFolds(nullptr, design, face, &outline, 1.5f, 0, {});
  std::printf("C %s %d\n", name, strips);
  writeList("F", face->outline);
  writeList("O", outline);
  for (const engine::Chain* p = pieces; p; p = p->next) {
    std::printf("K %d %d %d ", p->code, engine::countItems(p->items), gapsOf(p->items));
    writeList("", p->items);
  }
  // The face's mesh, from its own outline.
  fold::FacePieceMesh mesh;
  fold::buildFacePieceMesh(nullptr, design, face, false, {}, &mesh);
  std::printf("V %d\n", int(mesh.pointCount));
  for (int i = 0; i < mesh.pointCount; ++i)
    std::printf("%.9g %.9g\n", mesh.points[size_t(i)].x, mesh.points[size_t(i)].y);
  std::printf("T %d\n", int(mesh.triangleCount));
  for (int i = 0; i < mesh.triangleCount; ++i)
    std::printf("%d %d %d\n", mesh.triangles[size_t(3 * i)], mesh.triangles[size_t(3 * i + 1)],
                mesh.triangles[size_t(3 * i + 2)]);
  engine::freeChainList(pieces);
  engine::freeItemList(&outline);
}

void run(const Case& c, float caliper = 2.0f) {
  fold::SceneDesign* design = fold::newDesign3D();
  design->caliper = caliper;
  fold::Face* face = fold::testing::appendNewFace(&design->faces);
  engine::Item* outline = nullptr;
  fold::Fold** tail = &design->folds;
  for (size_t i = 0; i + 1 < c.ring.size(); ++i) {
    engine::LineItem* edge = engine::makeLine(c.ring[i], c.ring[i + 1]);
    edge->typeCode = c.types[i];
    engine::appendItem(&outline, edge);
    if (c.types[i] == 2) {
      fold::Fold* f = fold::newFold();
      f->face1 = face;
      f->lineItems = engine::copyItem(edge);
      f->lineItems->next = nullptr;
      *tail = f;
      tail = &f->nextFold;
    }
  }
  face->outline = outline;
  writeFace(c.name, c.strips, design, face);
  engine::freeItemList(&face->outline);
  fold::freeDesignList(design, fold::kFreeDesignsOnly);
}

// The faces the face finder makes of the sample carton, with their folds.
int writeCartonFaces() {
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
  fold::SceneDesign* design = fold::newDesign3D();
  design->caliper = 0.5f;
  fold::FaceFindRequest find;
  find.scene = &workspace;
  find.workspace = &workspace;
  find.section = workspace.root;
  find.design = design;
  if (fold::findFaces(find).status != fold::kFacesFound) return 3;
  for (fold::Face* face = design->faces; face; face = face->nextFace) writeFace("carton", -1, design, face);
  fold::releaseFoundOutlines(design);
  fold::freeDesignList(design, fold::kFreeDesignsOnly);
  releaseWorkspace(&workspace);
  resetReaderGlobals();
  return 0;
}

// Star-shaped faces of 4 to 11 corners round the origin, about half their
// edges creased, each with a fold along every creased edge.
void writeStarFaces() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int shape = 0; shape < 40; ++shape) {
    const int corners = 4 + shape % 8;
    std::vector<Point2D> ring;
    for (int i = 0; i < corners; ++i) {
      const float a = 6.2831853f * (float(i) + 0.3f * unit(random)) / float(corners);
      const float r = 8.0f + 30.0f * unit(random);
      ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    ring.push_back(ring.front());
    std::vector<int16_t> types;
    for (int i = 0; i < corners; ++i) types.push_back(unit(random) < 0.5f ? 2 : 1);
    run({"star", ring, types, -1}, 0.5f);
  }
}

}  // namespace

int main() {
  // Solid board: the strip's stations come from the flat row of its table.
  fold::fillSolidProfileTable(&fold::solidProfileTable());
  const std::vector<Case> cases = {
      // The two faces either side of one fold.
      {"two_face_upper", {{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {2, 1, 1, 1}, 1},
      {"two_face_lower", {{0, -40}, {100, -40}, {100, 0}, {0, 0}, {0, -40}}, {1, 1, 2, 1}, 1},
      // A panel of a four-panel tube: folds left and right.
      {"tube_panel", {{0, 0}, {50, 0}, {50, 80}, {0, 80}, {0, 0}}, {1, 2, 1, 2}, 2},
      // Two folded edges meeting at a corner.
      {"folded_corner", {{0, 0}, {80, 0}, {80, 50}, {0, 50}, {0, 0}}, {2, 2, 1, 1}, 2},
      // Three folded edges.
      {"three_folds", {{0, 0}, {80, 0}, {80, 50}, {0, 50}, {0, 0}}, {2, 2, 2, 1}, 3},
      // Cuts leaning in and out beside the fold.
      {"narrowing", {{0, 0}, {100, 0}, {90, 50}, {10, 50}, {0, 0}}, {2, 1, 1, 1}, 1},
      {"widening", {{10, 0}, {90, 0}, {100, 50}, {0, 50}, {10, 0}}, {2, 1, 1, 1}, 1},
      // A fold whose edge is broken in two by a cut notch.
      {"notched",
       {{0, 0}, {40, 0}, {40, 5}, {60, 5}, {60, 0}, {100, 0}, {100, 40}, {0, 40}, {0, 0}},
       {2, 1, 1, 1, 2, 1, 1, 1},
       2},
      // A fold in three pieces along one edge, and a fold bent slightly
      // at its middle: one strip part per piece.
      {"split_fold", {{0, 0}, {30, 0}, {55, 0}, {100, 0}, {100, 40}, {0, 40}, {0, 0}}, {2, 2, 2, 1, 1, 1}, 3},
      {"bent_fold", {{0, 0}, {50, 0}, {100, 4}, {100, 40}, {0, 40}, {0, 0}}, {2, 2, 1, 1, 1}, 2},
      // Folds either side of a face narrower than their two strips.
      {"narrow_face", {{0, 0}, {100, 0}, {100, 2.5f}, {0, 2.5f}, {0, 0}}, {2, 1, 2, 1}, 2},
      // No fold at all.
      {"cuts_only", {{0, 0}, {30, 0}, {30, 20}, {0, 20}, {0, 0}}, {1, 1, 1, 1}, 0},
  };
  for (const Case& c : cases) run(c);
  writeStarFaces();
  return writeCartonFaces();
}
