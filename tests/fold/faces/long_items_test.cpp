// Long items: the longest cut items of a design's first face outline point
// back at the 2D items under them, longest first, each 2D item once.
#include "fold/faces/long_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace long_items_test {

using engine::Item;

std::vector<std::string> texts(const Item* list) {
  std::vector<std::string> out;
  for (const Item* item = list; item; item = item->next) {
    const engine::TextItem* text = engine::asText(item);
    out.push_back(text ? engine::stringToStd(text->text) : std::string("?"));
  }
  return out;
}

TEST(LongItems, LongestOutlineCutsPointAtTheirTwoDItems) {
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext* ws = workspace.get();
  ws->root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* s = engine::newNamedSectionNode("S");
  engine::defineSection(s, "S", 100, ws->root);
  engine::ItemTreeNode* cut = engine::newNamedSectionNode("CUT");
  engine::defineSection(cut, "CUT", 200, s);
  // The 2D design lacks the left side; its top runs the other way.
  const float sides[][4] = {{0, 0, 100, 0}, {100, 0, 100, 50}, {0, 50, 100, 50}};
  int16_t number = 100;
  for (const auto& p : sides) {
    Item* item = testkit::line({p[0], p[1]}, {p[2], p[3]}, 1);
    item->number = number;
    number = static_cast<int16_t>(number + 100);
    engine::addItemToSection(item, cut, nullptr);
  }

  // The folded design sees the 2D design moved by (10, 5); its outline
  // holds a crease, the top twice and all four sides.
  engine::Transform2D moved = engine::identityTransform();
  moved.ox = 10;
  moved.oy = 5;
  DesignListPtr design(newDesign3D());
  design->faces = newFace();
  Item* outline = nullptr;
  for (Item* item : {testkit::line({10, 5}, {110, 5}, 1), testkit::line({110, 5}, {110, 55}, 1), testkit::line({110, 55}, {10, 55}, 1),
                     testkit::line({10, 55}, {10, 5}, 1), testkit::line({10, 30}, {110, 30}, 2), testkit::line({10, 55}, {110, 55}, 1)})
    engine::appendItem(&outline, item);
  design->faces->outline = outline;

  collectLongItems(nullptr, ws, nullptr, moved, design.get());
  // Bottom and top (100 long, the top's copy a tie after them) come before
  // the right side; the left side has no 2D item within 0.2.
  EXPECT_EQ(texts(design->longItems),
            (std::vector<std::string>{"(S:CUT,1.00)", "(S:CUT,3.00)", "(S:CUT,2.00)"}));

  engine::freeItemList(&design->faces->outline);

  // A design without faces gets none.
  DesignListPtr empty(newDesign3D());
  collectLongItems(nullptr, ws, nullptr, moved, empty.get());
  EXPECT_EQ(empty->longItems, nullptr);
}

// An arc the folded outline holds as 16 short pieces counts as the one arc
// it was: it is the longest cut and points at the 2D arc first.
TEST(LongItems, AFacetedArcCountsAsOneLongItem) {
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext* ws = workspace.get();
  ws->root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* s = engine::newNamedSectionNode("S");
  engine::defineSection(s, "S", 100, ws->root);
  engine::ItemTreeNode* cut = engine::newNamedSectionNode("CUT");
  engine::defineSection(cut, "CUT", 200, s);
  // A quarter of a circle of radius 20 about the origin, then the left side
  // and the bottom, 20 each.
  engine::LineItem* arc = engine::makeLineXY(20, 0, 0, 20);
  engine::arcThroughThreePoints({20, 0}, {14.1421356f, 14.1421356f}, {0, 20}, arc->geometry);
  arc->typeCode = 1;
  arc->number = 100;
  engine::addItemToSection(arc, cut, nullptr);
  Item* left = testkit::line({0, 20}, {0, 0}, 1);
  left->number = 200;
  engine::addItemToSection(left, cut, nullptr);
  Item* bottom = testkit::line({0, 0}, {20, 0}, 1);
  bottom->number = 300;
  engine::addItemToSection(bottom, cut, nullptr);

  DesignListPtr design(newDesign3D());
  design->faces = newFace();
  Item* outline = nullptr;
  const double step = 3.14159265358979 / 32.0;
  for (int k = 0; k < 16; ++k)
    engine::appendItem(&outline,
                       testkit::line({float(20 * std::cos(k * step)), float(20 * std::sin(k * step))}, {float(20 * std::cos((k + 1) * step)), float(20 * std::sin((k + 1) * step))}, 1));
  engine::appendItem(&outline, testkit::line({0, 20}, {0, 0}, 1));
  engine::appendItem(&outline, testkit::line({0, 0}, {20, 0}, 1));
  design->faces->outline = outline;

  collectLongItems(nullptr, ws, nullptr, engine::identityTransform(), design.get());
  EXPECT_EQ(texts(design->longItems),
            (std::vector<std::string>{"(S:CUT,1.00)", "(S:CUT,2.00)", "(S:CUT,3.00)"}));
  // The face keeps its own outline.
  int pieces = 0;
  for (const Item* item = design->faces->outline; item; item = item->next) ++pieces;
  EXPECT_EQ(pieces, 18);
  engine::freeItemList(&design->faces->outline);
}

// The 2D items are looked for in the sections a load folds: with the saved
// shown layers only in those. Layer "S" (1.00) holds the bottom 0.1 off,
// layer "T" (2.00) right under the outline.
TEST(LongItems, OnlyTheFoldedSectionsAreSearched) {
  const struct {
    const char* shown;  // null: no saved layer list
    const char* reference;
  } cases[] = {{nullptr, "(T:CUT,1.00)"}, {"1", "(S:CUT,1.00)"}, {"2", "(T:CUT,1.00)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown ? c.shown : "all layers");
    engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
    engine::EngineContext* ws = workspace.get();
    ws->root = engine::newNamedSectionNode("");
    const std::pair<const char*, float> layers[] = {{"S", 0.1f}, {"T", 0.0f}};
    int16_t number = 100;
    for (const auto& [name, y] : layers) {
      engine::ItemTreeNode* layer = engine::newNamedSectionNode(name);
      engine::defineSection(layer, name, number, ws->root);
      number = static_cast<int16_t>(number + 100);
      engine::ItemTreeNode* cut = engine::newNamedSectionNode("CUT");
      engine::defineSection(cut, "CUT", 100, layer);
      Item* bottom = testkit::line({0, y}, {100, y}, 1);
      bottom->number = 100;
      engine::addItemToSection(bottom, cut, nullptr);
    }
    if (c.shown) {
      engine::defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "STATE.");
      engine::setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "STATE.", 0.0f);
      engine::defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "STATE.OVSON$");
      engine::setStringVariable(&ws->variables.store, engine::engineStatus().statusCode, "STATE.OVSON$",
                                c.shown);
    }
    DesignListPtr design(newDesign3D());
    design->faces = newFace();
    design->faces->outline = testkit::line({0, 0}, {100, 0}, 1);
    collectLongItems(nullptr, ws, nullptr, engine::identityTransform(), design.get());
    EXPECT_EQ(texts(design->longItems), (std::vector<std::string>{c.reference}));
    engine::freeItemList(&design->faces->outline);
  }
}

}  // namespace long_items_test
}  // namespace
}  // namespace fold
