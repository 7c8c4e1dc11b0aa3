// The part records of a load: the saved design each canvas part stands for
// (and the design number its scene design takes), the gaps of a part's cut
// outline joined with their markers, special rules kept out of the joining,
// the note of lines left out, and the answers without a fold tree.
#include "fold/faces/design_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/designs/base_face.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/state/design_loading.h"

namespace fold {
namespace {
namespace design_parts_test {

using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;
constexpr int16_t kPrintLine = 14;

ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number) {
  ItemTreeNode* node = engine::newNamedSectionNode(name);
  engine::defineSection(node, name, number, parent);
  return node;
}

void line(ItemTreeNode* in, Point2D a, Point2D b, int16_t type, int16_t number) {
  Item* item = engine::makeLine(a, b);
  item->typeCode = type;
  item->number = number;
  engine::addItemToSection(item, in, nullptr);
}

// The cut lines along the corners, numbered from 1.00; the last corner
// joins the first unless the outline is left open.
void outline(ItemTreeNode* in, const std::vector<Point2D>& corners, int16_t type = kCut) {
  int16_t number = 100;
  for (size_t k = 0; k + 1 < corners.size(); ++k, number += 100) line(in, corners[k], corners[k + 1], type, number);
}

void setNumber(engine::EngineContext* w, const std::string& name, float value) {
  engine::defineVariable(&w->variables.store, engine::engineStatus().statusCode, name);
  engine::setNumberVariable(&w->variables.store, engine::engineStatus().statusCode, name, value);
}

void setText(engine::EngineContext* w, const std::string& name, const std::string& value) {
  engine::defineVariable(&w->variables.store, engine::engineStatus().statusCode, name);
  engine::setStringVariable(&w->variables.store, engine::engineStatus().statusCode, name, value);
}

int countMarkers(const Item* list, int16_t type) {
  int n = 0;
  for (const Item* item = list; item; item = item->next) {
    const engine::LineItem* l = engine::asLine(item);
    n += l && item->typeCode == type && std::fabs(l->geometry.sweep) > 6.28f;
  }
  return n;
}

class DesignParts : public ::testing::Test {
 protected:
  void SetUp() override {
    setPendingDesigns(nullptr, nullptr);
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&scene);
    newScene3D(&scene.scene3d);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    engine::constructWorkspace(&design);
    design.root = engine::newNamedSectionNode("");
  }
  void TearDown() override {
    setPendingDesigns(nullptr, nullptr);
    view.reset();
    engine::releaseWorkspace(&scene);
    engine::releaseWorkspace(&design);
    engine::engineStatus().statusCode.clear();
  }
  // The main drawing, a 50 x 30 panel creased at x = 25 in "O1:MAIN", and
  // canvas part 1, a 20 x 20 panel at x = 100 creased at x = 110 in
  // "O1:P1:RULE".
  void drawTwoParts() {
    design.partCount = 1;
    setNumber(&design, "STDR.", 0.0f);
    setNumber(&design, "STDR.NPARTS", 1.0f);
    ItemTreeNode* layer = section(design.root, "O1", 100);
    ItemTreeNode* main = section(layer, "MAIN", 100);
    outline(main, {{0, 0}, {50, 0}, {50, 30}, {0, 30}, {0, 0}});
    line(main, {25, 0}, {25, 30}, kCrease, 500);
    ItemTreeNode* rule = section(section(layer, "P1", 200), "RULE", 100);
    outline(rule, {{100, 0}, {120, 0}, {120, 20}, {100, 20}, {100, 0}});
    line(rule, {110, 0}, {110, 20}, kCrease, 500);
    engine::setSectionCursor(&design, design.root, &design.currentSection);
  }
  // A single design in the standard layer: a 100 x 50 panel.
  ItemTreeNode* drawSingle() {
    ItemTreeNode* cuts = section(section(section(design.root, "S", 100), "U", 100), "CUT", 100);
    engine::setSectionCursor(&design, design.root, &design.currentSection);
    return cuts;
  }

  engine::EngineContext scene{engine::engineServices()};
  engine::EngineContext design{engine::engineServices()};
  engine::EngineViewPtr view;
};

// Each canvas part becomes the design its saved fold names point into:
// design 1's crease lies in part 1, design 2's in the main drawing. Without
// saved names every part is design 1, stands for no saved design, and the
// load says that the saved state cannot come back whole.
TEST_F(DesignParts, EachPartIsNumberedByTheSavedDesignItsCreasesBelongTo) {
  const struct {
    const char* what;
    bool saved;
    int16_t mainNumber, partNumber;
    int16_t mainSaved, partSaved;
    bool incomplete;
  } cases[] = {{"saved designs", true, 2, 1, 2, 1, false}, {"nothing saved", false, 1, 1, 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    drawTwoParts();
    if (c.saved) {
      setNumber(&design, "FOLDA.", 0.0f);
      setNumber(&design, "FOLDA.NFOLDS", 1.0f);
      setText(&design, "FOLDA.I1$", "(O1:P1:RULE,5.00)");
      setNumber(&design, "FOLDA.D2.", 0.0f);
      setNumber(&design, "FOLDA.D2.NFOLDS", 1.0f);
      setText(&design, "FOLDA.D2.I1$", "(O1:MAIN,5.00)");
    }
    DesignLoadResult result;
    SceneDesign* first = loadDesignInto3D(&scene, &design, view.get(), &result);
    ASSERT_NE(first, nullptr) << result.status;
    ASSERT_NE(first->nextDesign, nullptr);
    SceneDesign* part = first->nextDesign;
    EXPECT_EQ(first->partNumber, 0);
    EXPECT_EQ(part->partNumber, 1);
    EXPECT_EQ(first->designNumber, c.mainNumber);
    EXPECT_EQ(part->designNumber, c.partNumber);
    EXPECT_EQ(first->savedDesignNumber, c.mainSaved);
    EXPECT_EQ(part->savedDesignNumber, c.partSaved);
    EXPECT_EQ(first->faceCount, 2);
    EXPECT_EQ(part->faceCount, 2);
    EXPECT_EQ(result.incomplete, c.incomplete);
    engine::freeItemList(&result.problemItems);
  }
}

// A panel whose cut outline stops short of closing by 1.0 or by 0.05: the
// gap is joined and the caller gets a marker circle round the gap's middle,
// 0.014 times the panel's larger side in radius, to show where the outline
// is open; a gap below 0.09 gets no marker.
TEST_F(DesignParts, AGapInTheCutOutlineIsMarked) {
  const struct {
    float gap;
    int markers;
  } cases[] = {{1.0f, 1}, {0.05f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    TearDown();
    SetUp();
    ItemTreeNode* cuts = drawSingle();
    outline(cuts, {{0, c.gap}, {0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 2.0f * c.gap}});

    DesignLoadResult result;
    // Whether the face finder then finds the panel is its own business.
    (void)loadDesignInto3D(&scene, &design, view.get(), &result);
    EXPECT_EQ(countMarkers(result.problemItems, kKeptJoinType), c.markers);
    for (const Item* item = result.problemItems; item; item = item->next) {
      const engine::LineItem* marker = engine::asLine(item);
      if (!marker || std::fabs(marker->geometry.sweep) < 6.28f) continue;
      EXPECT_NEAR(marker->geometry.radius, 0.014f * 100.0f, engine::kPointTolerance);
      EXPECT_NEAR(marker->geometry.centre.x, 0.0f, engine::kPointTolerance);
      EXPECT_NEAR(marker->geometry.centre.y, 1.5f * c.gap, engine::kPointTolerance);
      EXPECT_NEAR(marker->geometry.start.y, 1.5f * c.gap - 1.4f, engine::kPointTolerance);
    }
    engine::freeItemList(&result.problemItems);
  }
}

// Straight on the fold tree: the part keeps its special rules (not joined
// into its outline), gets "JOINLINES" above its last entry, and a part
// holding lines of no folded type is noted.
TEST_F(DesignParts, SpecialRulesStayOutOfTheJoiningAndOtherLinesAreNoted) {
  const struct {
    const char* what;
    int16_t extraType;
    bool unfolded;
  } cases[] = {{"a crease", kCrease, false}, {"a printed line", kPrintLine, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ItemTreeNode* tree = engine::newNamedSectionNode(" ");
    ItemTreeNode* part = section(tree, "P0", 100);
    ItemTreeNode* cuts = section(part, "O1", 100);
    outline(cuts, {{0, 1}, {0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 2}});
    line(cuts, {50, 10}, {50, 40}, c.extraType, 600);
    // An open cut of the special rules whose end lies 0.5 from the gap.
    ItemTreeNode* rules = section(part, "SPRULES", 200);
    line(rules, {0.5f, 1.5f}, {20, 1.5f}, kCut, 100);

    DesignPartsRequest request;
    request.sceneWorkspace = &scene;
    request.foldTree = tree;
    DesignPartsResult result;
    Item* problems = nullptr;
    Face* records = collectDesignParts(request, &result, &problems);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->nextFace, nullptr);
    EXPECT_EQ(records->faceSection, part);
    EXPECT_EQ(records->partIndex, 0);
    EXPECT_EQ(records->kind, 0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.unfolded, c.unfolded);
    // One piece across the gap, from (0, 1) to (0, 2), not to the rule.
    EXPECT_EQ(countMarkers(problems, kKeptJoinType), 1);
    EXPECT_NE(engine::findSectionNode(part, 200), nullptr);
    ItemTreeNode* joined = engine::findSectionNode(part, 300);
    ASSERT_NE(joined, nullptr);
    int pieces = 0;
    engine::forEachItemBelow(joined, [&](const Item* item) {
      const engine::LineItem* piece = engine::asLine(item);
      ASSERT_NE(piece, nullptr);
      EXPECT_EQ(item->typeCode, kKeptJoinType);
      EXPECT_NEAR(std::fabs(piece->geometry.start.y - piece->geometry.end.y), 1.0f, engine::kPointTolerance);
      EXPECT_NEAR(piece->geometry.start.x, 0.0f, engine::kPointTolerance);
      ++pieces;
    });
    EXPECT_EQ(pieces, 1);
    freeFaceList(&records);
    engine::freeItemList(&problems);
    engine::freeItemTree(&tree);
  }
}

TEST_F(DesignParts, NoFoldTreeOrNoPartGivesNoRecord) {
  DesignPartsRequest request;
  request.sceneWorkspace = &scene;
  DesignPartsResult result;
  Item* problems = nullptr;
  EXPECT_EQ(collectDesignParts(request, &result, &problems), nullptr);
  EXPECT_EQ(result.status, kNoFoldTree);
  ItemTreeNode* tree = engine::newNamedSectionNode(" ");
  request.foldTree = tree;
  EXPECT_EQ(collectDesignParts(request, &result, &problems), nullptr);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(problems, nullptr);
  engine::freeItemTree(&tree);
}

// Each design takes the board of its canvas part: the main drawing the
// design's own, part 1 its "DB1.BOARD." one. A thick board without flutes
// turns the scene's thickness display on; a fluted or thinner one leaves it.
TEST_F(DesignParts, EachPartTakesItsBoardAndAThickUnflutedBoardShowsItsThickness) {
  const struct {
    float caliper;
    const char* flute;
    int16_t thickMode;
  } cases[] = {{7.0f, "", 1}, {7.0f, " ", 1}, {7.0f, "B", 0}, {6.0f, "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.caliper << " '" << c.flute << "'");
    TearDown();
    SetUp();
    drawTwoParts();
    setNumber(&design, "CAL", c.caliper);
    setText(&design, "BRD$", "K7");
    setText(&design, "BDD$", "Kraft board");
    setText(&design, "FLU$", c.flute);
    setNumber(&design, "DB1.", 0.0f);
    setNumber(&design, "DB1.BOARD.", 0.0f);
    setNumber(&design, "DB1.BOARD.CAL", 0.4f);
    setText(&design, "DB1.BOARD.BRD$", "W4");
    setText(&design, "DB1.BOARD.BDD$", "White board");
    setText(&design, "DB1.BOARD.FLU$", "");
    sceneOf(&scene)->thickMode = 0;

    DesignLoadResult result;
    SceneDesign* first = loadDesignInto3D(&scene, &design, view.get(), &result);
    ASSERT_NE(first, nullptr) << result.status;
    ASSERT_NE(first->nextDesign, nullptr);
    EXPECT_FLOAT_EQ(first->caliper, c.caliper);
    EXPECT_EQ(first->boardName, "K7");
    EXPECT_EQ(first->boardDatabaseName, "Kraft board");
    EXPECT_EQ(first->fluteName, c.flute);
    EXPECT_FLOAT_EQ(first->nextDesign->caliper, 0.4f);
    EXPECT_EQ(first->nextDesign->boardName, "W4");
    EXPECT_EQ(sceneOf(&scene)->thickMode, c.thickMode);
    engine::freeItemList(&result.problemItems);
  }
}

TEST(SolidKind, TheClassesOfSectionsBelow25101DecideIt) {
  const struct {
    int16_t sectionClass;
    int16_t number;
    int32_t kind;
  } cases[] = {{0, 100, kFoldingDesign},  {19, 100, kSolidDesign},      {20, 25100, kSolidDesign},
               {21, 100, kSecondSolidDesign}, {21, 25101, kFoldingDesign}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sectionClass << " at " << c.number);
    engine::EngineContext w{engine::engineServices()};
    engine::constructWorkspace(&w);
    w.root = engine::newNamedSectionNode("");
    ItemTreeNode* deep = section(section(w.root, "S", 100), "U", 100);
    section(deep, "SOLID", c.number)->record->sectionClass = c.sectionClass;
    EXPECT_EQ(getSolidKind(&w), c.kind);
    engine::releaseWorkspace(&w);
  }
}

// A design whose panel lies in a solid's section (class 19) beside a printed
// line is refused with status 7 and leaves the scene empty; the same panel
// in a plain section folds, noted as incomplete.
TEST_F(DesignParts, ASolidHoldingOtherLinesIsRefused) {
  const struct {
    int16_t sectionClass;
    int32_t status;
  } cases[] = {{0, kDesignLoaded}, {19, kSolidWithOtherItems}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sectionClass);
    TearDown();
    SetUp();
    ItemTreeNode* cuts = drawSingle();
    cuts->record->sectionClass = c.sectionClass;
    outline(cuts, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
    line(cuts, {10, 10}, {90, 10}, kPrintLine, 600);

    DesignLoadResult result;
    SceneDesign* loaded = loadDesignInto3D(&scene, &design, view.get(), &result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.incomplete);
    EXPECT_EQ(loaded != nullptr, c.status == kDesignLoaded);
    EXPECT_EQ(countSceneDesigns(sceneOf(&scene)), loaded ? 1 : 0);
    engine::freeItemList(&result.problemItems);
  }
}

}  // namespace design_parts_test
}  // namespace
}  // namespace fold
