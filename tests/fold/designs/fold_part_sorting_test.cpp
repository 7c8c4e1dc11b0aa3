// Sorting a flat design into fold parts: layers and part sections decide
// where items go, fold lines become "CREASES" fitted to the part's outline,
// special kinds of line go to their own sub-sections, and the crease copies
// carry the saved fold they stand for.
#include "fold/designs/fold_part_sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/crease_gaps.h"
#include "fold/scene/fold_sections.h"
#include "testkit/design_writer.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/icode_writer.h"
#include "testkit/line_type_defs.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_services.h"
#include "testkit/scratch_folder.h"

namespace fold {
namespace {
namespace fold_part_sorting_test {

using engine::Item;
using engine::ItemTreeNode;
using engine::LineItem;

constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;

std::string nameOf(const ItemTreeNode* node) {
  std::string name(node->record->name.data(), node->record->name.size());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::vector<std::string> childNames(ItemTreeNode* section) {
  std::vector<std::string> names;
  engine::forEachSectionEntry(section, [&](ItemTreeNode* child) { names.push_back(nameOf(child)); });
  return names;
}

std::vector<const LineItem*> linesIn(ItemTreeNode* section) {
  std::vector<const LineItem*> lines;
  engine::forEachItemBelow(section, [&](const Item* item) {
    if (const LineItem* line = engine::asLine(item)) lines.push_back(line);
  });
  return lines;
}

class FoldPartSorting : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    ws()->root = engine::newNamedSectionNode("");
    engine::setSectionCursor(ws(), ws()->root, &ws()->currentSection);
  }
  void TearDown() override { engine::engineStatus().statusCode.clear(); }
  engine::EngineContext* ws() { return workspace.get(); }

  void define(const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size();
         dot = name.find('.', dot + 1))
      engine::defineVariable(&ws()->variables.store, engine::engineStatus().statusCode,
                             name.substr(0, dot + 1));
    engine::defineVariable(&ws()->variables.store, engine::engineStatus().statusCode, name);
  }
  void setNumber(const std::string& name, float value) {
    define(name);
    engine::setNumberVariable(&ws()->variables.store, engine::engineStatus().statusCode, name, value);
  }
  void setText(const std::string& name, const std::string& value) {
    define(name);
    engine::setStringVariable(&ws()->variables.store, engine::engineStatus().statusCode, name, value);
  }

  ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number, int16_t cls = 0) {
    ItemTreeNode* node = engine::newNamedSectionNode(name);
    engine::defineSection(node, name, number, parent);
    node->record->sectionClass = cls;
    return node;
  }
  LineItem* line(ItemTreeNode* in, int16_t number, float x1, float y1, float x2, float y2, int16_t type) {
    LineItem* item = testkit::line({x1, y1}, {x2, y2}, {.type = type, .number = number});
    engine::addItemToSection(item, in, nullptr);
    return item;
  }
  // The tuck-end carton's outline as a cut section at the given place.
  void cartonOutline(ItemTreeNode* in) {
    const float corners[][2] = {{0, 40},   {60, 40},  {60, 0},    {100, 0}, {100, 40},
                                {160, 40}, {200, 40}, {200, 120}, {0, 120}, {0, 40}};
    for (int k = 0; k + 1 < 10; ++k)
      line(in, static_cast<int16_t>(100 * (k + 1)), corners[k][0], corners[k][1], corners[k + 1][0],
           corners[k + 1][1], kCut);
  }
  FoldPartsResult sort(bool identities = false, bool chains = false, engine::EngineContext* scene = nullptr) {
    FoldPartsRequest request;
    request.source = ws();
    request.scene = scene;
    request.wantIdentities = identities;
    request.wantChains = chains;
    return prepareFoldParts(request);
  }

  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
};

// The standard layer "S" with its item section "U", the design's sections
// inside it.
TEST_F(FoldPartSorting, StandardLayerDesignBecomesOnePartWithFittedCreases) {
  ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
  cartonOutline(section(u, "CUT", 200));
  ItemTreeNode* creases = section(u, "CREASE", 300);
  // One crease stops 1 short of the outline at both ends, one runs on
  // past it by 0.5, one touches nothing.
  line(creases, 100, 60, 41, 60, 119, kCrease);
  line(creases, 200, 100, 39.5f, 100, 120.5f, kCrease);
  line(creases, 300, 30, 60, 30, 100, kCrease);

  FoldPartsResult result = sort();
  ASSERT_TRUE(result.root);
  EXPECT_EQ(childNames(result.root.get()), (std::vector<std::string>{"P0"}));
  ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
  ASSERT_NE(p0, nullptr);
  EXPECT_EQ(p0->firstNumber, 100);
  // The layer's copy holds the cut section; the crease section is emptied
  // of its fold lines; the creases follow as "CREASES".
  EXPECT_EQ(childNames(p0), (std::vector<std::string>{"O0", "CREASES"}));
  ItemTreeNode* layer = childNamed(p0, "O0");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->firstNumber, 100);
  EXPECT_EQ(linesIn(childNamed(layer, "CUT")).size(), 9u);

  const std::vector<const LineItem*> fitted = linesIn(childNamed(p0, "CREASES"));
  ASSERT_EQ(fitted.size(), 3u);
  const float expected[][4] = {{60, 40, 60, 120}, {100, 40, 100, 120}, {30, 60, 30, 100}};
  for (size_t k = 0; k < 3; ++k) {
    const engine::SegmentGeom& g = fitted[k]->geometry;
    EXPECT_NEAR(g.start.x, expected[k][0], engine::kPointTolerance) << k;
    EXPECT_NEAR(g.start.y, expected[k][1], engine::kPointTolerance) << k;
    EXPECT_NEAR(g.end.x, expected[k][2], engine::kPointTolerance) << k;
    EXPECT_NEAR(g.end.y, expected[k][3], engine::kPointTolerance) << k;
  }
  EXPECT_EQ(fitted[0]->pen, 0);
  EXPECT_EQ(fitted[1]->pen, 0);
  EXPECT_EQ(fitted[2]->pen, kSetAsideCreaseLayer);
  EXPECT_EQ(result.creases.size(), 3u);
  EXPECT_FALSE(result.handedBack);
}

TEST_F(FoldPartSorting, CreasesLyingOnTheCutsGoAndCreasesCrossingThemAreSplit) {
  ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
  ItemTreeNode* cuts = section(u, "CUT", 200);
  cartonOutline(cuts);
  line(cuts, 1000, 120, 60, 140, 60, kCut);  // a slit across the front
  ItemTreeNode* creases = section(u, "CREASE", 300);
  line(creases, 100, 60, 40, 60, 120, kCrease);
  line(creases, 200, 20, 120, 40, 120, kCrease);   // on the top edge
  line(creases, 300, 130, 40, 130, 120, kCrease);  // through the slit

  FoldPartsResult result = sort();
  ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
  ASSERT_NE(p0, nullptr);
  std::vector<const LineItem*> fitted = linesIn(childNamed(p0, "CREASES"));
  ASSERT_EQ(fitted.size(), 3u);
  const float expected[][4] = {{60, 40, 60, 120}, {130, 40, 130, 60}, {130, 60, 130, 120}};
  for (size_t k = 0; k < 3; ++k) {
    const engine::SegmentGeom& g = fitted[k]->geometry;
    const float y0 = std::min(g.start.y, g.end.y), y1 = std::max(g.start.y, g.end.y);
    EXPECT_NEAR(g.start.x, expected[k][0], engine::kPointTolerance) << k;
    EXPECT_NEAR(y0, expected[k][1], engine::kPointTolerance) << k;
    EXPECT_NEAR(g.end.x, expected[k][2], engine::kPointTolerance) << k;
    EXPECT_NEAR(y1, expected[k][3], engine::kPointTolerance) << k;
  }
}

// A crease drawn over a row of short cut pieces: with more than 20 pieces
// on it the pieces leave the part and the crease stays whole; with 20 they
// stay and take the crease away where they lie.
TEST_F(FoldPartSorting, RowOfCutPiecesOnALongCreaseLeavesThePart) {
  const struct {
    int pieces;
    size_t cutsLeft;
    size_t creaseLines;
  } cases[] = {{21, 9, 1}, {20, 29, 0}};
  for (const auto& c : cases) {
    engine::freeItemTree(&ws()->root);
    SetUp();
    ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
    ItemTreeNode* cuts = section(u, "CUT", 200);
    cartonOutline(cuts);
    // Pieces 2 long, 1 apart, from y = 42 on: all between 42 and 104.
    for (int k = 0; k < c.pieces; ++k)
      line(cuts, static_cast<int16_t>(2000 + 10 * k), 60, 42.0f + 3.0f * k, 60, 44.0f + 3.0f * k, kCut);
    line(section(u, "CREASE", 300), 100, 60, 40, 60, 120, kCrease);

    FoldPartsResult result = sort();
    ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
    ASSERT_NE(p0, nullptr) << c.pieces;
    EXPECT_EQ(linesIn(childNamed(childNamed(p0, "O0"), "CUT")).size(), c.cutsLeft) << c.pieces;
    const std::vector<const LineItem*> fitted = linesIn(childNamed(p0, "CREASES"));
    size_t whole = 0;
    for (const LineItem* f : fitted) {
      const engine::SegmentGeom& g = f->geometry;
      if (std::fabs(g.start.x - 60) < engine::kPointTolerance &&
          std::fabs(g.end.x - 60) < engine::kPointTolerance &&
          std::fabs(std::fabs(g.end.y - g.start.y) - 80.0f) < engine::kPointTolerance)
        ++whole;
    }
    EXPECT_EQ(whole, c.creaseLines) << c.pieces;
  }
}

TEST_F(FoldPartSorting, SampleCartonSortsItsStandardLayerIntoOnePart) {
  engine::resetReaderGlobals();
  engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
  engine::FileLayer fl;
  testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
  engine::RestoreOptions options;
  options.fileName = "carton";
  engine::RestoreRequest restore;
  restore.stream = &stream;
  engine::restoreDesign(fl, ws(), options, restore);
  ASSERT_EQ(fl.status.trimmed(), "");
  engine::setSectionCursor(ws(), ws()->root, &ws()->currentSection);

  // Its drawing lies in the standard layer's user section: the cut and
  // crease sections are copied into the layer "O0" (the crease section
  // without its fold lines), and the three creases, which meet the outline,
  // are fitted as they are.
  FoldPartsResult result = sort();
  EXPECT_EQ(childNames(result.root.get()), (std::vector<std::string>{"P0"}));
  ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
  ASSERT_NE(p0, nullptr);
  EXPECT_EQ(p0->firstNumber, 100);
  EXPECT_EQ(childNames(p0), (std::vector<std::string>{"O0", "CREASES"}));
  ItemTreeNode* layer = childNamed(p0, "O0");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(childNames(layer), (std::vector<std::string>{"CUT", "CREASE"}));
  EXPECT_EQ(linesIn(childNamed(layer, "CUT")).size(), 10u);  // nine lines and the notch
  EXPECT_TRUE(linesIn(childNamed(layer, "CREASE")).empty());
  const std::vector<const LineItem*> creases = linesIn(childNamed(p0, "CREASES"));
  ASSERT_EQ(creases.size(), 3u);
  for (const LineItem* crease : creases) {
    EXPECT_EQ(crease->pen, 0);
    EXPECT_NEAR(crease->geometry.start.y, 40.0f, engine::kPointTolerance);
    EXPECT_NEAR(crease->geometry.end.y, 120.0f, engine::kPointTolerance);
  }
  EXPECT_EQ(result.creases.size(), 3u);
}

TEST_F(FoldPartSorting, PartSectionsSelectSlotsWithinThePartCount) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float nparts;
    std::vector<std::string> parts;
  } cases[] = {{2, {"P0", "P1", "P2"}}, {1, {"P0", "P1"}}, {nan, {"P0"}}, {1e9f, {"P0", "P1", "P2"}}};
  for (const auto& c : cases) {
    workspace = engine::makeWorkspace(engine::engineServices());
    SetUp();
    ws()->partCount = 2;
    setNumber("STDR.NPARTS", c.nparts);
    // Overlay layer 1: part sections at depth 2, their sections copied.
    ItemTreeNode* layer = section(ws()->root, "O1", 300, 2);
    cartonOutline(section(layer, "CUTS", 100));
    for (int n = 1; n <= 2; ++n) {
      ItemTreeNode* part =
          section(layer, ("P" + std::to_string(n)).c_str(), static_cast<int16_t>(100 + 100 * n));
      line(section(part, "RULE", 100), 100, 0, 0, 10, 0, kCut);
    }
    FoldPartsResult result = sort();
    EXPECT_EQ(childNames(result.root.get()), c.parts) << c.nparts;
    EXPECT_EQ(ws()->partCount, 2);
    // Parts are numbered n + 1; their copies sit under the layer "O1".
    for (const std::string& name : c.parts) {
      ItemTreeNode* part = childNamed(result.root.get(), name.c_str());
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->firstNumber, 100 * (std::stoi(name.substr(1)) + 1));
      ItemTreeNode* o1 = childNamed(part, "O1");
      ASSERT_NE(o1, nullptr) << name;
      EXPECT_EQ(o1->firstNumber, 300);
      EXPECT_EQ(o1->record->sectionClass, 2);
    }
    // Slot 0 holds the outline and every part section beyond the count.
    const size_t rulesInP0 = linesIn(childNamed(result.root.get(), "P0")).size();
    EXPECT_EQ(rulesInP0, 9u + (c.parts.size() == 1 ? 2u : c.parts.size() == 2 ? 1u : 0u)) << c.nparts;
  }
}

TEST_F(FoldPartSorting, RegionsAndKindsSendLinesToTheirSubSections) {
  ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
  ItemTreeNode* cuts = section(u, "CUT", 100);
  cartonOutline(cuts);
  // A plain-line section: a full circle comes out as two halves of type 14.
  ItemTreeNode* plain = section(u, "MARKS", 200, 1001);
  LineItem* circle = engine::makeCircle({30, 80}, 10, kCut);
  circle->number = 100;
  engine::addItemToSection(circle, plain, nullptr);
  // An ignored section (class 12) loses its lines.
  line(section(u, "DIMS", 300, 12), 100, 0, 0, 50, 0, kCut);
  // A knock-out crease goes to the special rules as type 14; type 99 in an
  // ordinary section is a cut; line types outside the sorted ones go.
  ItemTreeNode* creases = section(u, "CREASE", 400);
  line(creases, 100, 60, 40, 60, 120, kCrease);
  line(creases, 200, 100, 40, 100, 120, kCrease);
  line(cuts, 1000, 10, 50, 20, 50, 99);
  line(cuts, 1100, 10, 60, 20, 60, 200);
  // A Bezier is replaced by arcs of its own sub-section.
  auto* curve = engine::newItemOf<engine::BezierItem>();
  curve->typeCode = kCut;
  curve->number = 1200;
  curve->start = {0, 130};
  curve->control1 = {30, 160};
  curve->control2 = {70, 160};
  curve->end = {100, 130};
  engine::addItemToSection(curve, cuts, nullptr);
  setNumber("FOLDA.NKNOCK", 1);
  setText("FOLDA.KNOCK.I1$", "(S:U:CREASE,2.00)");

  FoldPartsResult result = sort();
  ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
  ASSERT_NE(p0, nullptr);
  EXPECT_EQ(childNames(p0), (std::vector<std::string>{"O0", "EXPBEZ", "SPRULES", "CREASES"}));
  const std::vector<const LineItem*> arcs = linesIn(childNamed(p0, "EXPBEZ"));
  ASSERT_FALSE(arcs.empty());
  EXPECT_NEAR(arcs.front()->geometry.start.x, 0, engine::kPointTolerance);
  EXPECT_NEAR(arcs.front()->geometry.start.y, 130, engine::kPointTolerance);
  EXPECT_NEAR(arcs.back()->geometry.end.x, 100, engine::kPointTolerance);
  EXPECT_NEAR(arcs.back()->geometry.end.y, 130, engine::kPointTolerance);
  ItemTreeNode* layer = childNamed(p0, "O0");
  EXPECT_EQ(childNames(layer), (std::vector<std::string>{"CUT", "MARKS", "DIMS", "CREASE"}));

  const std::vector<const LineItem*> halves = linesIn(childNamed(layer, "MARKS"));
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_EQ(halves[0]->number, 100);
  EXPECT_EQ(halves[1]->number, 101);
  for (const LineItem* half : halves) {
    EXPECT_EQ(half->typeCode, 14);
    EXPECT_NEAR(std::fabs(half->geometry.sweep), 3.14159265f, testkit::kComputedTolerance);
  }
  EXPECT_TRUE(linesIn(childNamed(layer, "DIMS")).empty());

  const std::vector<const LineItem*> cutLines = linesIn(childNamed(layer, "CUT"));
  ASSERT_EQ(cutLines.size(), 10u);
  EXPECT_EQ(cutLines.back()->typeCode, kCut);

  const std::vector<const LineItem*> rules = linesIn(childNamed(p0, "SPRULES"));
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0]->typeCode, 14);
  EXPECT_NEAR(rules[0]->geometry.start.x, 100, engine::kPointTolerance);
  EXPECT_EQ(linesIn(childNamed(p0, "CREASES")).size(), 1u);
  // Only the ordinary fold line leaves a crease copy.
  EXPECT_EQ(result.creases.size(), 1u);
}

// Arrows of an arrow section go to "PARROWS" as their plain pieces, one
// section a arrow; arrows elsewhere are dropped.
TEST_F(FoldPartSorting, ArrowsOfArrowSectionsBecomeTheirPieces) {
  ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
  cartonOutline(section(u, "CUT", 100));
  ItemTreeNode* arrows = section(u, "ARROWS", 200, 908);
  ItemTreeNode* loose = section(u, "LOOSE", 300);
  for (ItemTreeNode* in : {arrows, arrows, loose}) {
    auto* arrow = engine::newItemOf<engine::ArrowItem>();
    arrow->start = {20, 60};
    arrow->end = {80, 60};
    arrow->size = 4;
    arrow->width = 0.5f;
    arrow->head = 8;
    arrow->typeCode = kCut;
    arrow->number = static_cast<int16_t>(engine::lastEntryNumber(in) + 100);
    engine::addItemToSection(arrow, in, nullptr);
  }
  FoldPartsResult result = sort();
  ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
  ASSERT_NE(p0, nullptr);
  ItemTreeNode* parrows = childNamed(p0, "PARROWS");
  ASSERT_NE(parrows, nullptr);
  EXPECT_EQ(childNames(parrows), (std::vector<std::string>{"A1", "A2"}));
  ItemTreeNode* a1 = childNamed(parrows, "A1");
  EXPECT_EQ(childNames(a1), (std::vector<std::string>{"S1", "F2"}));
  const std::vector<const LineItem*> shaft = linesIn(childNamed(a1, "S1"));
  ASSERT_EQ(shaft.size(), 1u);
  EXPECT_NEAR(shaft[0]->geometry.start.x, 20, engine::kPointTolerance);
  EXPECT_EQ(childNamed(a1, "S1")->record->marginMode, 1);
  EXPECT_EQ(childNamed(a1, "F2")->record->marginMode, 10);
}

// Tear lines, "TEARF" creases and lines of type 205 come back as chains
// when asked for, each with its kind's number in its layer; a tear line is
// no crease, a "TEARF" one still is.
TEST_F(FoldPartSorting, LinesOfTheFoldKindsBecomeChains) {
  for (const bool wanted : {true, false}) {
    engine::freeItemTree(&ws()->root);
    SetUp();
    ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
    ItemTreeNode* cuts = section(u, "CUT", 100);
    cartonOutline(cuts);
    line(cuts, 1000, 10, 60, 20, 60, 205);
    ItemTreeNode* creases = section(u, "CREASE", 200);
    line(creases, 100, 60, 40, 60, 120, kCrease);
    line(creases, 200, 100, 40, 100, 80, kCrease);  // a tear line in two pieces
    line(creases, 210, 100, 80, 100, 120, kCrease);
    line(creases, 300, 30, 40, 30, 120, kCrease);  // a tear crease
    line(creases, 400, 45, 90, 45, 95, kCrease);   // touching nothing
    setNumber("FOLDA.NTEAR", 2);
    setText("FOLDA.TEAR.I1$", "(S:U:CREASE,2.00)");
    setText("FOLDA.TEAR.I2$", "(S:U:CREASE,2.10)");
    setNumber("FOLDA.NTEARF", 1);
    setText("FOLDA.TEARF.I1$", "(S:U:CREASE,3.00)");

    FoldPartsResult result = sort(false, wanted);
    ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
    ASSERT_NE(p0, nullptr);
    // The loose crease is set aside; with chains asked for it is a chain of
    // its own copy (layer 6) and stays as a line of type 0.
    const std::vector<const LineItem*> kept = linesIn(childNamed(p0, "CREASES"));
    std::vector<int16_t> types;
    for (const LineItem* l : kept) {
      if (std::fabs(l->geometry.start.x - 45) >= engine::kPointTolerance) continue;
      types.push_back(l->typeCode);
      EXPECT_EQ(l->pen, 257);
    }
    EXPECT_EQ(types, std::vector<int16_t>{int16_t(wanted ? 0 : kCrease)});
    if (!wanted) {
      EXPECT_FALSE(result.chains) << wanted;
      continue;
    }
    struct Seen {
      size_t items;
      int16_t type, layer;
      float x, y;
    };
    std::vector<Seen> seen;
    for (const engine::Chain* chain = result.chains.get(); chain; chain = chain->next) {
      size_t n = 0;
      for (const Item* item = chain->items; item; item = item->next) ++n;
      const LineItem* first = engine::asLine(chain->items);
      ASSERT_NE(first, nullptr);
      seen.push_back({n, first->typeCode, first->pen, first->geometry.start.x, first->geometry.start.y});
      EXPECT_EQ(chain->userWord, 0);
    }
    // Each crease chain comes cut into its items (the tear line's two
    // pieces apart); then the lines merged with the part's cut chains, as
    // lines of type 0 (the tear line at x = 100 carries on straight along
    // the outline's cut from (100, 0)); last the loose crease's copy.
    const Seen expected[] = {{1, 205, 0, 10, 60},     {1, kCrease, 3, 100, 40}, {1, kCrease, 3, 100, 80},
                             {1, kCrease, 4, 30, 40}, {1, 0, 0, 10, 60},        {3, 0, 0, 100, 0},
                             {1, 0, 0, 30, 40},       {1, kCrease, 6, 45, 90}};
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) {
      EXPECT_EQ(seen[k].items, expected[k].items) << k;
      EXPECT_EQ(seen[k].type, expected[k].type) << k;
      EXPECT_EQ(seen[k].layer, expected[k].layer) << k;
      EXPECT_NEAR(seen[k].x, expected[k].x, engine::kPointTolerance) << k;
      EXPECT_NEAR(seen[k].y, expected[k].y, engine::kPointTolerance) << k;
    }
  }
}

// An edge-band line (a user type of generic type 16) gives the load its
// line-type list: the profile its definition names, with its colour.
TEST_F(FoldPartSorting, EdgeBandLinesGiveTheLineTypeList) {
  const std::filesystem::path folder = testkit::testScratchFolder("edge-band-");
  const std::string path = (folder / "band.xrq").string();
  testkit::DesignWriter design("TOP");
  design.number(100);
  design.items().moveTo(0, 0).lineTo(4, 0).lineTo(4, 2).lineTo(0, 2).lineTo(0, 0);
  ASSERT_TRUE(testkit::writeFileBytes(path, testkit::writeDesignWorkspace(design)));
  testkit::setLineTypeCount(ws(), 1);
  ASSERT_TRUE(testkit::setLineTypeMember(ws(), 1, "TCODE", 41));
  ASSERT_TRUE(testkit::setLineTypeMember(ws(), 1, "EDGEBD", 1));
  ASSERT_TRUE(testkit::setLineTypeMember(ws(), 1, "WIDTH", 3));
  ASSERT_TRUE(testkit::setLineTypeMember(ws(), 1, "COLOR", 7));
  ASSERT_TRUE(testkit::setLineTypeText(ws(), 1, "WNAME$", path));
  ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
  ItemTreeNode* cuts = section(u, "CUT", 100);
  cartonOutline(cuts);
  line(cuts, 1000, 10, 60, 50, 60, 41);
  for (const bool wanted : {true, false}) {
    FoldPartsRequest request;
    request.source = ws();
    request.wantLineTypes = wanted;
    FoldPartsResult result = prepareFoldParts(request);
    EXPECT_EQ(result.lineTypes != nullptr, wanted);
    EXPECT_EQ(result.lineTypeCount, wanted ? 4 : 0);
    EXPECT_EQ(result.lineTypeColour, wanted ? 7 : 0);
    // The line itself stays as a cut kept apart.
    ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
    ASSERT_NE(p0, nullptr);
    int kept = 0;
    const auto count = [&](ItemTreeNode* node, const auto& self) -> void {
      engine::forEachEntry(node, [&](const engine::SectionEntry& entry) {
        if (entry.item && entry.item->typeCode == 261) ++kept;
        if (entry.section) self(entry.section, self);
      });
    };
    count(p0, count);
    EXPECT_EQ(kept, 1);
  }
  std::filesystem::remove_all(folder);
}

// A V-notch line wide enough to bend (caliper 1 at 45 degrees: 1 wide)
// stands for its bend in the references, which join the root; a bevel line
// too narrow to bend then comes back with status 20. Without references, or
// with none made, the narrow bevel line is only a crease.
TEST_F(FoldPartSorting, BendReferencesAndNarrowBevelLines) {
  setNumber("CAL", 1);
  testkit::setLineTypeCount(ws(), 1);
  ASSERT_TRUE(testkit::setLineTypeMember(ws(), 1, "TCODE", 41));
  ASSERT_TRUE(testkit::setLineTypeMember(ws(), 1, "VNOTCH", 1));
  ASSERT_TRUE(testkit::setLineTypeMember(ws(), 1, "VANGLE", 45));
  ASSERT_TRUE(testkit::setLineTypeMember(ws(), 1, "GENTP", 2));
  ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
  cartonOutline(section(u, "CUT", 100));
  ItemTreeNode* creases = section(u, "CREASE", 200);
  line(creases, 200, 100, 40, 100, 120, 267);  // a bevel line, too narrow
  for (const bool vnotch : {false, true}) {
    if (vnotch) line(creases, 100, 60, 40, 60, 120, 41);
    for (const bool asked : {true, false}) {
      Item* references = nullptr;
      FoldPartsRequest request;
      request.source = ws();
      request.references = asked ? &references : nullptr;
      FoldPartsResult result = prepareFoldParts(request);
      const bool made = asked && vnotch;
      ASSERT_EQ(references != nullptr, made) << vnotch << asked;
      EXPECT_EQ(result.status, made ? kNarrowBendStatus : 0) << vnotch << asked;
      int narrow = 0;
      for (const Item* i = result.handedBack.get(); i; i = i->next) narrow += i->typeCode == 267;
      EXPECT_EQ(narrow, made ? 1 : 0);
      int onRoot = 0;
      engine::forEachEntry(result.root.get(), [&](const engine::SectionEntry& entry) {
        if (entry.item && entry.item->typeCode == 41) ++onRoot;
      });
      EXPECT_EQ(onRoot, made ? 1 : 0);
      if (made) {
        const LineItem* reference = engine::asLine(references);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->next, nullptr);
        EXPECT_EQ(reference->typeCode, 41);
        EXPECT_EQ(reference->pen, 0);  // part 0
        EXPECT_NEAR(reference->geometry.start.x, 60.0f, engine::kPointTolerance);
      }
      // Both lines still fold as creases.
      ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
      ASSERT_NE(p0, nullptr);
      EXPECT_EQ(linesIn(childNamed(p0, "CREASES")).size(), vnotch ? 2u : 1u);
      engine::freeItemList(&references);
    }
  }
}

// A bend that is no line or arc gives no reference: its copy comes back
// with status 19.
TEST(BendReferences, LinesGiveReferencesOthersAreLeftOver) {
  Item* references = nullptr;
  Item* leftOver = nullptr;
  engine::ItemListPtr bend(engine::makeLineXY(0, 0, 10, 0));
  bend->typeCode = 267;
  engine::asLine(bend.get())->marker = 9;
  makeBendReferences(3, *bend, &references, &leftOver);
  auto* bezier = engine::newItemOf<engine::BezierItem>();
  bezier->start = {0, 0};
  bezier->control1 = {1, 1};
  bezier->control2 = {2, 1};
  bezier->end = {3, 0};
  bezier->typeCode = 267;
  engine::ItemListPtr curve(bezier);
  makeBendReferences(3, *curve, &references, &leftOver);
  ASSERT_NE(references, nullptr);
  EXPECT_EQ(references->next, nullptr);
  EXPECT_EQ(engine::asLine(references)->marker, 0);
  EXPECT_EQ(references->pen, 3);
  ASSERT_NE(leftOver, nullptr);
  EXPECT_EQ(leftOver->kind, engine::ItemKind::Bezier);
  engine::ItemTreePtr root(engine::newNamedSectionNode(" "));
  addReferencesToRoot(references, root.get());
  addReferencesToRoot(references, root.get());
  std::vector<int16_t> numbers;
  engine::forEachEntry(root.get(), [&](const engine::SectionEntry& entry) {
    if (entry.item) numbers.push_back(entry.item->number);
  });
  EXPECT_EQ(numbers, (std::vector<int16_t>{1, 2}));
  engine::freeItemList(&references);
  engine::freeItemList(&leftOver);
}

TEST_F(FoldPartSorting, CreaseCopiesCarryTheSavedFoldTheyStandFor) {
  ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
  cartonOutline(section(u, "CUT", 100));
  ItemTreeNode* creases = section(u, "CREASE", 200);
  line(creases, 100, 60, 40, 60, 120, kCrease);
  line(creases, 250, 100, 40, 100, 120, kCrease);
  line(creases, 300, 160, 40, 160, 120, kCrease);
  setNumber("FOLDA.NFOLDS", 2);
  setText("FOLDA.I1$", "(S:U:CREASE,2.50)#3");
  setText("FOLDA.I2$", "(S:U:CREASE,1.00)");

  FoldPartsResult result = sort(true);
  ASSERT_EQ(result.creases.size(), 3u);
  const struct {
    const char* text;
    int16_t design, index;
  } expected[] = {{"(S:U:CREASE,1.00)", 1, 2}, {"(S:U:CREASE,2.50)", 1, 1}, {"(S:U:CREASE,3.00)", 0, 0}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(result.creases[k].identity.text, expected[k].text);
    EXPECT_EQ(result.creases[k].identity.design, expected[k].design) << k;
    EXPECT_EQ(result.creases[k].identity.foldIndex, expected[k].index) << k;
    ASSERT_NE(result.creases[k].copy, nullptr);
  }
  EXPECT_EQ(result.foldStateSource, ws());
  EXPECT_FLOAT_EQ(result.creaseExtension, kDefaultCreaseTolerance);
}

// With the overlap check of the engine installed, a crease drawn twice and
// two creases crossing come out as single pieces meeting at the crossing.
TEST_F(FoldPartSorting, CreasesAreCleanedOfOverlapsAndCrossings) {
  // The hooks stay for this test only: the tests after it in the program
  // run without them, as they were written.
  testkit::ScopedServices hooks;
  engine::addOverlapCheckServices(hooks.services);
  hooks.install();
  ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
  cartonOutline(section(u, "CUT", 100));
  ItemTreeNode* creases = section(u, "CREASE", 200);
  line(creases, 100, 60, 40, 60, 120, kCrease);
  line(creases, 200, 60, 40, 60, 120, kCrease);
  line(creases, 300, 0, 80, 200, 80, kCrease);
  FoldPartsResult result = sort();
  ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
  ASSERT_NE(p0, nullptr);
  const std::vector<const LineItem*> fitted = linesIn(childNamed(p0, "CREASES"));
  // The vertical once, split at y = 80; the horizontal split at x = 60.
  EXPECT_EQ(fitted.size(), 4u);
  float length = 0;
  for (const LineItem* crease : fitted) length += crease->geometry.length;
  EXPECT_NEAR(length, 80.0f + 200.0f, 0.01f);
}

TEST_F(FoldPartSorting, DesignWithoutCreasesHasNoCopies) {
  ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
  cartonOutline(section(u, "CUT", 100));
  FoldPartsResult result = sort(true);
  EXPECT_FALSE(result.creaseCopies);
  EXPECT_TRUE(result.creases.empty());
  EXPECT_EQ(childNames(result.root.get()), (std::vector<std::string>{"P0"}));

  // An empty design still gives the root, without parts.
  workspace = engine::makeWorkspace(engine::engineServices());
  SetUp();
  FoldPartsResult empty = sort();
  ASSERT_TRUE(empty.root);
  EXPECT_TRUE(childNames(empty.root.get()).empty());
}

}  // namespace fold_part_sorting_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace fold_part_sorting_test {

// With a 3D workspace the design's cut lines are its outline chains: the
// bridges of a cut become bend pieces of its part's chains, and a cut named
// as a "TEARF" line folds as a perforation.
TEST_F(FoldPartSorting, OutlineChainsGiveBendPiecesAndFoldingCuts) {
  engine::WorkspacePtr scene = engine::makeWorkspace(engine::engineServices());
  for (engine::EngineContext* in : {scene.get(), static_cast<engine::EngineContext*>(nullptr)}) {
    SCOPED_TRACE(in != nullptr);
    engine::freeItemTree(&ws()->root);
    SetUp();
    ItemTreeNode* u = section(section(ws()->root, "S", 100), "U", 200);
    ItemTreeNode* cuts = section(u, "CUT", 100);
    cartonOutline(cuts);
    // A cut across the lid with one bridge of width 1 half way, and one
    // named as a "TEARF" line.
    engine::setLineCountedBridges(1, 1.0f, line(cuts, 1000, 160, 40, 160, 120, kCut));
    line(cuts, 1100, 100, 40, 100, 120, kCut);
    setNumber("FOLDA.NTEARF", 1);
    setText("FOLDA.TEARF.I1$", "(S:U:CUT,11.00)");

    FoldPartsResult result = sort(false, true, in);
    std::vector<std::pair<float, float>> bends;
    for (const engine::Chain* chain = result.chains.get(); chain; chain = chain->next)
      for (const Item* item = chain->items; item; item = item->next) {
        const LineItem* l = engine::asLine(item);
        if (l && l->geometry.length < 2.0f && std::fabs(l->geometry.start.x - 160) < engine::kPointTolerance)
          bends.push_back({std::min(l->geometry.start.y, l->geometry.end.y),
                           std::max(l->geometry.start.y, l->geometry.end.y)});
      }
    // The piece is the bridge's width and 0.3 more: 80 -+ 0.65.
    ASSERT_EQ(bends.size(), in ? 1u : 0u);
    if (in) {
      EXPECT_NEAR(bends[0].first, 79.35f, engine::kPointTolerance);
      EXPECT_NEAR(bends[0].second, 80.65f, engine::kPointTolerance);
    }
    ItemTreeNode* p0 = childNamed(result.root.get(), "P0");
    ASSERT_NE(p0, nullptr);
    std::vector<int16_t> types;
    for (const LineItem* l : linesIn(childNamed(p0, "CREASES")))
      if (std::fabs(l->geometry.start.x - 100) < engine::kPointTolerance && l->geometry.length > 50)
        types.push_back(l->typeCode);
    EXPECT_EQ(types, in ? std::vector<int16_t>{3} : std::vector<int16_t>{});
  }
}

}  // namespace fold_part_sorting_test
}  // namespace
}  // namespace fold
