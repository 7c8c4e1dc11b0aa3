// Writes the engine's placement overlap check for placement_overlap_check.py:
// part 1, a 10 x 20 board, is placed twice on layout part 4, the first copy
// at the origin, the second turned by the angle (degrees) about the origin
// and then moved by (dx, dy); the sheet's gutter is g. Each argument
// "dx,dy,angle,g" gives one line: the four values and 1 when the check finds
// an overlap, else 0.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/layout_parts.h"
#include "engine/layouts/layout_evaluation.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/sections/tree_fixture.h"

namespace {

using namespace engine;

void define(EngineContext& w, const std::string& name, float value) {
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    defineVariable(&w.variables.store, engineStatus().statusCode, name.substr(0, dot + 1));
  defineVariable(&w.variables.store, engineStatus().statusCode, name);
  setNumberVariable(&w.variables.store, engineStatus().statusCode, name, value);
}

bool overlapOf(float dx, float dy, float degrees, float gutter) {
  testing::TreeWorkspace t;
  EngineContext& w = t.workspace;
  w.mode = 1;
  w.partCount = 4;
  ItemTreeNode* p1 = t.addSection("P1", 100, t.addSection("U", 100, t.addSection("S", 50)));
  const Point2D corners[] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
  for (int i = 0; i < 4; ++i) {
    LineItem* line = makeLine(corners[i], corners[(i + 1) % 4]);
    line->typeCode = 1;
    line->number = static_cast<int16_t>(100 * (i + 1));
    t.add(line, p1);
  }
  ItemTreeNode* container = t.addSection("O2", 200);
  container->record->sectionClass = kPartsContainerClass;
  ItemTreeNode* layout = t.addSection("LAYOUT", 200, t.addSection("P4", 100, container));
  const double a = double(degrees) * 3.14159265358979323846 / 180.0;
  Transform2D second = identityTransform();
  second.a = second.d = static_cast<float>(std::cos(a));
  second.c = static_cast<float>(std::sin(a));
  second.b = -second.c;
  second.ox = dx;
  second.oy = dy;
  const Transform2D placements[] = {identityTransform(), second};
  for (int i = 0; i < 2; ++i) {
    const std::string name = "N" + std::to_string(i + 1) + "P1";
    ItemTreeNode* section = t.addSection(name.c_str(), static_cast<int16_t>(100 * (i + 1)), layout);
    auto* ref = static_cast<SectionItem*>(newNamedSectionItem("REF", 200));
    ref->external = 1;
    ref->fileName[0] = 'x';
    ref->partNumber = 1;
    ref->placement = placements[i];
    t.add(ref, section);
  }
  define(w, "STDR.P4.GUTTER", gutter);
  bool overlap = false, rotated = false;
  checkLayoutPlacements(&w, 4, &overlap, &rotated);
  engineStatus().statusCode.clear();
  return overlap;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    float dx = 0, dy = 0, angle = 0, gutter = 0;
    if (std::sscanf(argv[i], "%f,%f,%f,%f", &dx, &dy, &angle, &gutter) != 4) return 2;
    std::printf("%g %g %g %g %d\n", dx, dy, angle, gutter, overlapOf(dx, dy, angle, gutter) ? 1 : 0);
  }
  return 0;
}
