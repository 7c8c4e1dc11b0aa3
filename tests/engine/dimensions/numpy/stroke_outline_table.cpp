// Writes stroke groups (a straight line, a bent path, a zigzag, a 270 degree
// arc, a tiny-width line, a hairpin narrower than the width) as outlineWideStrokeGroups turns
// them into outline groups, for stroke_outline_check.py, which compares the
// outlines with shapely's buffer of the same lines (flat ends for fill mode
// 1, round for 5, square for 7). Lines:
//   S name mode width | <source items> | <outline groups, "P" between groups>
// items "L x0 y0 x1 y1 ;" and "A cx cy r a0 sweep ;".
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/dimensions/stroke_outlines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/geometry_kit.h"

namespace {

using namespace engine;

constexpr float kPi = 3.14159265f;

void printItem(const Item* i) {
  const SegmentGeom& g = static_cast<const LineItem*>(i)->geometry;
  if (g.radius > 0) {
    std::printf("A %.7g %.7g %.7g %.7g %.7g ; ", g.centre.x, g.centre.y, g.radius,
                std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x), g.sweep);
  } else {
    std::printf("L %.7g %.7g %.7g %.7g ; ", g.start.x, g.start.y, g.end.x, g.end.y);
  }
}

Item* group(int mode, float width, Item* lines) {
  SectionItem* section = newNamedSectionItem("G", 100);
  section->typeCode = 1003;
  section->fillMode = static_cast<int16_t>(mode);
  section->strokeWidth = width;
  Item* list = section;
  appendItemChain(lines, &list);
  Item* end = nullptr;
  newItem(&end, 0);
  appendItem(&list, end);
  return list;
}

struct Case {
  const char* name;
  Item* (*make)();
  float width;
};

Item* straight() { return testkit::line({0, 0}, {10, 0}); }
Item* bent() { return testkit::path({{0, 0}, {6, 0}, {6, 4}}); }
Item* zigzag() { return testkit::path({{0, 0}, {3, 2}, {6, 0}, {9, 2}}); }
Item* bigArc() { return testkit::arc({0, 0}, 4, 0, 1.5f * kPi); }
Item* tiny() { return testkit::line({0, 0}, {1, 0}); }
// Its two long sides pass 0.3 apart, closer than the width: the chain is cut
// half-way along, in the middle of its short side.
Item* hairpin() { return testkit::path({{0, 0}, {10, 0}, {10, 0.3f}, {0, 0.3f}}); }

}  // namespace

int main() {
  const std::vector<Case> cases = {{"straight", straight, 0.5f}, {"bent", bent, 0.5f},   {"zigzag", zigzag, 0.3f},
                                   {"arc270", bigArc, 0.6f},     {"tiny", tiny, 0.00005f},
                                   {"hairpin", hairpin, 0.5f}};
  for (const Case& c : cases) {
    for (int mode : {1, 5, 7}) {
      if (mode == 7 && (c.make == bigArc || c.make == hairpin)) continue;  // square caps at the cuts
      Item* source = c.make();
      Item* list = group(mode, c.width, copyItemList(source));
      outlineWideStrokeGroups(&list);
      std::printf("S %s %d %.7g | ", c.name, mode, c.width);
      for (const Item* i = source; i; i = i->next) printItem(i);
      std::printf("| ");
      bool first = true;
      for (const Item* i = list->next; i; i = i->next) {
        if (i->kind == ItemKind::Section) {
          const auto* s = static_cast<const SectionItem*>(i);
          if (s->fillMode != kOutlinePieceFillMode || s->name[0] != 'P') std::printf("BAD ; ");
          if (!first) std::printf("P ; ");
          first = false;
        } else if (i->kind == ItemKind::Line) {
          if (i->typeCode != kOutlineLineType) std::printf("BAD ; ");
          printItem(i);
        }
      }
      std::printf("\n");
      freeItemList(&list);
      freeItemList(&source);
    }
  }
  return 0;
}
