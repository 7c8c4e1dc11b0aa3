/*
 * Builds a small solid design directly as engine section nodes and line items, without going
 * through a file. drawSolidDesign() drops the old tree, then hangs the profile with its cross
 * section and the label under a new root; section() makes the nodes and addRing() the closed
 * outlines. The item numbers run on from one shape to the next within a section.
 */
#include "testkit/solid_designs.h"

#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"

namespace testkit {
namespace {

using engine::Point2D;

constexpr int16_t kSolidSectionClass = 19;
constexpr int16_t kLabelSectionClass = 1002;
constexpr int16_t kCutLineType = 1;
// The label's artwork is drawn in plain lines, which the face finder
// leaves alone.
constexpr int16_t kArtworkLineType = 14;

// Returns the new node so that calls can nest: the innermost call runs first and becomes the
// parent of the next.
engine::ItemTreeNode* section(engine::ItemTreeNode* parent, const char* name, int16_t number,
                              int16_t sectionClass) {
  engine::ItemTreeNode* node = engine::newNamedSectionNode(name);
  engine::defineSection(node, name, number, parent);
  node->record->sectionClass = sectionClass;
  return node;
}

void add(engine::ItemTreeNode* in, engine::Item* item, int16_t type, int16_t number) {
  item->typeCode = type;
  item->number = number;
  engine::addItemToSection(item, in, nullptr);
}

// Joins each corner to the next and, through the modulo, the last to the first. Returns the first
// unused number: four corners from 100 use 100 to 400 and give 500.
int16_t addRing(engine::ItemTreeNode* in, const std::vector<Point2D>& corners, int16_t type, int16_t number) {
  for (size_t k = 0; k < corners.size(); ++k, number += 100)
    add(in, engine::makeLine(corners[k], corners[(k + 1) % corners.size()]), type, number);
  return number;
}

}  // namespace

void drawSolidDesign(engine::EngineContext* design, SolidBody body) {
  engine::VariableWorkspace* store = &design->variables.store;
  engine::defineVariable(store, engine::engineStatus().statusCode, "SIDE");
  (void)engine::setNumberVariable(store, engine::engineStatus().statusCode, "SIDE", 1.0);
  // The old tree goes first, because the assignment below overwrites the only pointer used here to
  // reach it.
  engine::freeItemTree(&design->root);
  design->root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* solid = section(section(section(design->root, "S", 100, 0), "U", 100, 0), "SOLID", 100,
                                        kSolidSectionClass);
  // Both profiles have corners on the axis x = 0 at the bottom and the top. For the cylinder this
  // splits each 40 wide end into two lines of 20.
  const std::vector<Point2D> profile =
      body == SolidBody::kCylinder
          ? std::vector<Point2D>{{0, 0}, {20, 0}, {20, 40}, {0, 40}, {-20, 40}, {-20, 0}}
          : std::vector<Point2D>{{0, 0}, {20, 20}, {0, 40}, {-20, 20}};
  int16_t number = addRing(solid, profile, kCutLineType, 100);
  // The square spans x 60 to 100, as wide as the profile's -20 to 20 and clear of it. The circle
  // is centred on the same point, (80, 20), and gets number 500 for the cone or 700 for the
  // cylinder.
  if (body == SolidBody::kSquare)
    (void)addRing(solid, {{60, 0}, {100, 0}, {100, 40}, {60, 40}}, kCutLineType, number);
  else
    add(solid, engine::makeCircle({80, 20}, 40.0f, kCutLineType), kCutLineType, number);
  engine::ItemTreeNode* art = section(design->root, "ART", 200, kLabelSectionClass);
  art->record->marginMode = 1;
  (void)addRing(art, {{150, 16}, {160, 16}, {160, 24}, {150, 24}}, kArtworkLineType, 100);
  // The cursor may still refer to the freed tree, so it is set to the new root once that is
  // complete.
  engine::setSectionCursor(design, design->root, &design->currentSection);
}

}  // namespace testkit
