// The stripping boards' section layouts rebuilt after a restore: where the
// lower board's outline, holes, stray lines and modifier lines are filed,
// where the upper board's tool elements go, and that a board already in its
// layout is left alone.
#include "engine/diemaking/stripping_boards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/stripping_board_tree.h"
#include "engine/diemaking/stripping_elements.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace stripping_boards_test {

constexpr float kPi = 3.14159265f;

class StrippingBoards : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    workspace.root = newNamedSectionNode("");
  }
  void TearDown() override { engineStatus().statusCode.clear(); }

  ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number, int16_t cls = 0) {
    ItemTreeNode* s = defineSection(newNamedSectionNode(nullptr), name, number, parent ? parent : workspace.root);
    s->record->sectionClass = cls;
    return s;
  }
  int16_t nextNumber(ItemTreeNode* in) { return static_cast<int16_t>(lastItemNumber(in) + 100); }
  void line(ItemTreeNode* in, int16_t type, float x0, float y0, float x1, float y1, int16_t pointage = 2) {
    auto* item = newItemOf<LineItem>();
    item->number = nextNumber(in);
    item->typeCode = type;
    item->pointage = pointage;
    item->geometry.start = {x0, y0};
    item->geometry.end = {x1, y1};
    item->geometry.length = std::hypot(x1 - x0, y1 - y0);
    item->geometry.radius = -1.0f;
    insertItemInSection(&workspace, item, in, nullptr);
  }
  void rectangle(ItemTreeNode* in, int16_t type, float x0, float y0, float x1, float y1) {
    line(in, type, x0, y0, x1, y0);
    line(in, type, x1, y0, x1, y1);
    line(in, type, x1, y1, x0, y1);
    line(in, type, x0, y1, x0, y0);
  }
  // A circle as two half arcs, clockwise unless asked otherwise.
  void circle(ItemTreeNode* in, int16_t type, float cx, float cy, float r, bool counterclockwise = false) {
    const float sweep = counterclockwise ? kPi : -kPi;
    for (int half = 0; half < 2; ++half) {
      auto* item = newItemOf<LineItem>();
      item->number = nextNumber(in);
      item->typeCode = type;
      const float sx = half == 0 ? cx + r : cx - r;
      item->geometry.start = {sx, cy};
      item->geometry.end = {2 * cx - sx, cy};
      item->geometry.centre = {cx, cy};
      item->geometry.radius = r;
      item->geometry.sweep = sweep;
      item->geometry.length = r * kPi;
      insertItemInSection(&workspace, item, in, nullptr);
    }
  }
  // A board whose hole lies deeper than STRIPIN, beside a line of another
  // type, and whose outline holds an old cut-out "S".
  void oldLowerBoard() {
    ItemTreeNode* fstrip = section(nullptr, "FSTRIP", 100);
    ItemTreeNode* out = section(fstrip, "STRIPOUT", 100);
    ItemTreeNode* stripIn = section(fstrip, "STRIPIN", 200);
    ItemTreeNode* die = section(out, "DIE", 100);
    ItemTreeNode* fixed = section(die, "FIXED", 300);
    rectangle(fixed, 175, 0, 0, 200, 100);
    line(section(fixed, "S", 500), 177, 5, 5, 10, 5);
    ItemTreeNode* hole = section(section(stripIn, "OLD", 100), "HOLE", 100);
    circle(hole, 176, 50, 50, 10, true);
    line(hole, 178, 45, 50, 55, 50);
  }
  ItemTreeNode* at(const char* path) { return lookupSection(&workspace, workspace.root, path); }
  static std::vector<const Item*> items(const ItemTreeNode* s) {
    std::vector<const Item*> out;
    forEachItemBelow(s, [&](const Item* item) { out.push_back(item); });
    return out;
  }
  static std::vector<std::string> childNames(ItemTreeNode* s) {
    std::vector<std::string> out;
    for (ItemTreeNode* child : childSections(s)) out.push_back(boardSectionName(child));
    return out;
  }
  static double area(const ItemTreeNode* s) {
    Item* copy = copyItemsBelow(s);
    const double a = itemListSignedArea(copy);
    freeItemList(&copy);
    return a;
  }
  // The tree as text: names, numbers, classes and item counts.
  static std::string dump(ItemTreeNode* s) {
    std::string out = boardSectionName(s) + "@" + std::to_string(s->firstNumber) + "/" +
                      std::to_string(boardSectionClass(s)) + "(";
    forEachEntry(s, [&](const SectionEntry& e) {
      if (e.item) out += std::to_string(e.item->typeCode) + " ";
      else out += dump(e.section) + " ";
    });
    return out + ")";
  }

  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& workspace = *owned;
};

// --- the lower board ---

TEST_F(StrippingBoards, LowerBoardNeedsBoardAndLines) {
  EXPECT_EQ(rebuildLowerBoardSections(&workspace), 0);
  ItemTreeNode* fstrip = section(nullptr, "FSTRIP", 100);
  line(fstrip, 178, 0, 0, 10, 0);
  const std::string before = dump(workspace.root);
  EXPECT_EQ(rebuildLowerBoardSections(&workspace), 0);
  EXPECT_EQ(dump(workspace.root), before);
}

// A loose board: the rectangle becomes STRIPOUT:DIE:FIXED, each circle a
// counterclockwise hole H1 (1.00), H2 (1.10); no old section was handled,
// so the result is 0. Other lines of the board are kept in its holding
// sections rather than lost with the emptied board.
TEST_F(StrippingBoards, LooseLowerBoardIsFiled) {
  ItemTreeNode* fstrip = section(nullptr, "FSTRIP", 100);
  rectangle(fstrip, 175, 0, 0, 200, 100);
  circle(fstrip, 176, 50, 50, 10);
  circle(fstrip, 176, 150, 50, 10);
  line(fstrip, 178, 40, 80, 60, 80);
  EXPECT_EQ(rebuildLowerBoardSections(&workspace), 0);

  EXPECT_EQ(childNames(fstrip), (std::vector<std::string>{"STRIPOUT", "STRIPIN", "GEOM"}));
  ItemTreeNode* fixed = at("FSTRIP:STRIPOUT:DIE:FIXED");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->firstNumber, 300);
  ASSERT_EQ(items(fixed).size(), 4u);
  for (const Item* item : items(fixed)) {
    EXPECT_EQ(item->typeCode, 175);
    EXPECT_EQ(asLine(item)->pointage, 0);
  }
  ItemTreeNode* stripIn = at("FSTRIP:STRIPIN");
  EXPECT_EQ(stripIn->firstNumber, 200);
  EXPECT_EQ(childNames(stripIn), (std::vector<std::string>{"H1", "H2"}));
  ItemTreeNode* h1 = at("FSTRIP:STRIPIN:H1");
  ItemTreeNode* h2 = at("FSTRIP:STRIPIN:H2");
  EXPECT_EQ(h1->firstNumber, 100);
  EXPECT_EQ(h2->firstNumber, 110);
  for (ItemTreeNode* hole : {h1, h2}) {
    EXPECT_GT(area(hole), 0.0);
    for (const Item* item : items(hole)) EXPECT_EQ(item->typeCode, 176);
  }
  ItemTreeNode* kept = at("FSTRIP:GEOM:U1:NL1");
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(items(kept).size(), 1u);
  EXPECT_EQ(items(kept)[0]->typeCode, 178);
}

TEST_F(StrippingBoards, LowerBoardInItsLayoutIsLeftAlone) {
  ItemTreeNode* fstrip = section(nullptr, "FSTRIP", 100);
  ItemTreeNode* out = section(fstrip, "STRIPOUT", 100);
  ItemTreeNode* stripIn = section(fstrip, "STRIPIN", 200);
  ItemTreeNode* die = section(out, "DIE", 100);
  rectangle(section(die, "FIXED", 300), 175, 0, 0, 200, 100);
  circle(section(stripIn, "H1", 100), 176, 50, 50, 10, true);
  circle(section(stripIn, "H2", 110), 176, 150, 50, 10, true);
  const std::string before = dump(workspace.root);
  EXPECT_EQ(rebuildLowerBoardSections(&workspace), 0);
  EXPECT_EQ(dump(workspace.root), before);
}

// An open run of board lines ends up in FSTRIP:GEOM:U1:NL1; a frame loop
// that does not span the lines' x-range is filed as a hole.
TEST_F(StrippingBoards, OpenRunsAndNarrowFramesOfTheLowerBoard) {
  ItemTreeNode* fstrip = section(nullptr, "FSTRIP", 100);
  rectangle(fstrip, 175, 0, 0, 100, 100);
  line(fstrip, 176, 300, 0, 300, 100);
  EXPECT_EQ(rebuildLowerBoardSections(&workspace), 0);
  ItemTreeNode* geom = at("FSTRIP:GEOM");
  ASSERT_NE(geom, nullptr);
  EXPECT_EQ(geom->firstNumber, 300);
  ItemTreeNode* u1 = at("FSTRIP:GEOM:U1");
  ASSERT_NE(u1, nullptr);
  EXPECT_EQ(u1->firstNumber, 15000);
  ItemTreeNode* run = at("FSTRIP:GEOM:U1:NL1");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->firstNumber, 100);
  ASSERT_EQ(items(run).size(), 1u);
  EXPECT_EQ(items(run)[0]->typeCode, 176);
  EXPECT_EQ(at("FSTRIP:STRIPOUT:DIE:FIXED"), nullptr);
  ItemTreeNode* hole = at("FSTRIP:STRIPIN:H1");
  ASSERT_NE(hole, nullptr);
  ASSERT_EQ(items(hole).size(), 4u);
  for (const Item* item : items(hole)) EXPECT_EQ(item->typeCode, 176);
}

// A hole kept deeper than STRIPIN is handled: its section goes, its loop
// comes back as the next hole, the lines of other types it held are kept
// in the holding section; cut-outs inside FIXED move to the die's MOD.
TEST_F(StrippingBoards, OldLowerSectionsAreRefiled) {
  oldLowerBoard();
  EXPECT_EQ(rebuildLowerBoardSections(&workspace), 1);

  EXPECT_EQ(childNames(at("FSTRIP:STRIPIN")), (std::vector<std::string>{"OLD", "H2"}));
  EXPECT_TRUE(childNames(at("FSTRIP:STRIPIN:OLD")).empty());
  ItemTreeNode* h2 = at("FSTRIP:STRIPIN:H2");
  EXPECT_EQ(h2->firstNumber, 110);
  EXPECT_EQ(items(h2).size(), 2u);
  ItemTreeNode* kept = at("FSTRIP:GEOM:U1:NL1");
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(items(kept).size(), 1u);
  EXPECT_EQ(items(kept)[0]->typeCode, 178);
  EXPECT_EQ(at("FSTRIP:STRIPOUT:DIE:FIXED:S"), nullptr);
  ItemTreeNode* cutOut = at("FSTRIP:STRIPOUT:DIE:MOD:G1");
  ASSERT_NE(cutOut, nullptr);
  EXPECT_EQ(cutOut->record->sectionClass, 1000);
  EXPECT_EQ(items(at("FSTRIP:STRIPOUT:DIE:FIXED")).size(), 4u);
}

// With an undo group open, the removed section is kept as an old item of
// its parent and the new hole noted as new; the group is closed afterwards.
TEST_F(StrippingBoards, LowerRebuildIsNotedForUndo) {
  oldLowerBoard();
  pushUndoGroup(&workspace);
  EXPECT_EQ(rebuildLowerBoardSections(&workspace), 1);
  UndoGroup* group = newestUndoGroup(&workspace);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(workspace.undo.recording, 0);
  bool removal = false;
  bool newHole = false;
  for (UndoRecord* record = group->records; record; record = record->next) {
    for (UndoItemRef* ref = record->oldItems; ref; ref = ref->next)
      removal = removal || (ref->sectionPath == ":FSTRIP:STRIPIN:OLD" && ref->last == 100 && ref->copies);
    for (UndoItemRef* ref = record->newItems; ref; ref = ref->next)
      newHole = newHole || (ref->sectionPath == ":FSTRIP:STRIPIN" && ref->last == 110);
  }
  EXPECT_TRUE(removal);
  EXPECT_TRUE(newHole);
  clearUndoHistory(&workspace);
}

// Hole-modifier lines in FSTRIP:GEOM move to FSTRIP:MOD as outlines
// "M<n>" of class 1000: the loose ones and the tool sections made of
// modifier lines alone; other tool sections stay.
TEST_F(StrippingBoards, ModifierLinesMoveToTheBoardsMod) {
  ItemTreeNode* fstrip = section(nullptr, "FSTRIP", 100);
  ItemTreeNode* out = section(fstrip, "STRIPOUT", 100);
  section(fstrip, "STRIPIN", 200);
  ItemTreeNode* die = section(out, "DIE", 100);
  rectangle(section(die, "FIXED", 300), 175, 0, 0, 200, 100);
  ItemTreeNode* geom = section(fstrip, "GEOM", 300);
  ItemTreeNode* tool = section(geom, "T1", 100, 710);
  rectangle(tool, 180, 10, 10, 20, 20);
  line(tool, 190, 10, 30, 20, 30);
  ItemTreeNode* keep = section(geom, "T2", 200, 710);
  line(keep, 180, 50, 10, 60, 10);
  line(keep, 186, 50, 20, 60, 20);
  line(geom, 180, 100, 50, 110, 50);
  EXPECT_EQ(rebuildLowerBoardSections(&workspace), 1);

  EXPECT_EQ(childNames(geom), (std::vector<std::string>{"T2"}));
  EXPECT_TRUE(items(geom).size() == 2u);
  ItemTreeNode* mod = at("FSTRIP:MOD");
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(childNames(mod), (std::vector<std::string>{"M100", "M101"}));
  std::size_t lines = 0;
  for (ItemTreeNode* m : childSections(mod)) {
    EXPECT_EQ(m->record->sectionClass, 1000);
    for (const Item* item : items(m)) EXPECT_EQ(item->typeCode, 180);
    lines += items(m).size();
  }
  EXPECT_EQ(lines, 5u);
}

// --- the upper board ---

class UpperBoard : public StrippingBoards {
 protected:
  void SetUp() override {
    StrippingBoards::SetUp();
    ItemTreeNode* fstrip = section(nullptr, "FSTRIP", 100);
    ItemTreeNode* holes = section(fstrip, "STRIPIN", 200);
    rectangle(section(holes, "H1", 100), 176, 0, 0, 50, 50);
    mstrip = section(nullptr, "MSTRIP", 200);
    gul = section(section(mstrip, "STRIPOUT", 100), "GUL", 100);
    stripIn = section(mstrip, "STRIPIN", 200);
    geom = section(mstrip, "GEOM", 300);
    airh = section(mstrip, "AIRH", 400);
  }
  ItemTreeNode* mstrip = nullptr;
  ItemTreeNode* gul = nullptr;
  ItemTreeNode* stripIn = nullptr;
  ItemTreeNode* geom = nullptr;
  ItemTreeNode* airh = nullptr;
};

TEST_F(UpperBoard, NothingWithoutTheUpperBoard) {
  StrippingBoards::TearDown();
  EngineContext bare{engine::engineServices()};
  bare.root = newNamedSectionNode("");
  EXPECT_EQ(rebuildUpperBoardSections(&bare), 0);
  freeItemTree(&bare.root);
}

// A loose upper stripping rule over a lower hole becomes RULE1 (1.00) in
// STRIPIN; one over no hole goes to GUL.
TEST_F(UpperBoard, LooseRulesGoWhereTheyStand) {
  line(stripIn, 186, 10, 25, 40, 25);
  line(stripIn, 186, 100, 25, 140, 25);
  EXPECT_EQ(rebuildUpperBoardSections(&workspace), 1);
  ItemTreeNode* over = at("MSTRIP:STRIPIN:RULE1");
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->firstNumber, 100);
  EXPECT_EQ(over->record->sectionClass, 1000);
  ASSERT_EQ(items(over).size(), 1u);
  EXPECT_FLOAT_EQ(asLine(items(over)[0])->geometry.start.y, 25.0f);
  EXPECT_EQ(items(stripIn).size(), 1u);
  ItemTreeNode* beside = at("MSTRIP:STRIPOUT:GUL:RULE1");
  ASSERT_NE(beside, nullptr);
  ASSERT_EQ(items(beside).size(), 1u);
  EXPECT_FLOAT_EQ(asLine(items(beside)[0])->geometry.start.x, 100.0f);
}

// A closed block outline drawn in MSTRIP:GEOM becomes BLK1 in GUL holding
// BLK (1.00, class 950); an open one ends up in a G section of the holding
// section under MSTRIP:GEOM.
TEST_F(UpperBoard, BlockOutlinesFromGeom) {
  rectangle(geom, 184, 100, 100, 120, 120);
  line(geom, 184, 200, 100, 220, 100);
  line(geom, 184, 220, 100, 220, 120);
  EXPECT_EQ(rebuildUpperBoardSections(&workspace), 1);
  ItemTreeNode* block = at("MSTRIP:STRIPOUT:GUL:BLK1");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->record->sectionClass, 1000);
  ItemTreeNode* outline = at("MSTRIP:STRIPOUT:GUL:BLK1:BLK");
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->firstNumber, 100);
  EXPECT_EQ(outline->record->sectionClass, 950);
  EXPECT_EQ(items(outline).size(), 4u);
  EXPECT_GT(area(outline), 0.0);
  ItemTreeNode* open = at("MSTRIP:GEOM:U1:G1");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(items(open).size(), 2u);
}

// An upper air hole drawn clockwise in MSTRIP:GEOM becomes AIRH:H1 of class
// 953, counterclockwise.
TEST_F(UpperBoard, AirHolesGoToAirh) {
  circle(geom, 191, 300, 300, 3);
  EXPECT_EQ(rebuildUpperBoardSections(&workspace), 1);
  ItemTreeNode* hole = at("MSTRIP:AIRH:H1");
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->firstNumber, 100);
  EXPECT_EQ(hole->record->sectionClass, 953);
  EXPECT_EQ(items(hole).size(), 2u);
  EXPECT_GT(area(hole), 0.0);
  EXPECT_TRUE(items(geom).empty());
}

// A block pin beside its block in GUL moves into it as PIN<k> of class 952.
TEST_F(UpperBoard, BlockPinsMoveIntoTheirBlocks) {
  ItemTreeNode* block = section(gul, "BLK1", 100, 1000);
  rectangle(section(block, "BLK", 100, 950), 184, 100, 100, 120, 120);
  circle(section(gul, "BPIN1", 200, 952), 189, 110, 110, 1, true);
  rebuildUpperBoardSections(&workspace);
  EXPECT_EQ(childNames(gul), (std::vector<std::string>{"BLK1"}));
  ItemTreeNode* pin = at("MSTRIP:STRIPOUT:GUL:BLK1:PIN1");
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->firstNumber, 101);
  EXPECT_EQ(pin->record->sectionClass, 952);
  EXPECT_EQ(items(pin).size(), 2u);
}

// A pin of class 951 over a lower hole is filed into STRIPIN with class 700.
TEST_F(UpperBoard, PinsFiledOverAHoleTakeTheToolClass) {
  circle(section(geom, "P", 100, 951), 189, 25, 25, 2, true);
  EXPECT_EQ(rebuildUpperBoardSections(&workspace), 1);
  ItemTreeNode* pin = at("MSTRIP:STRIPIN:PIN1");
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->record->sectionClass, 700);
  EXPECT_EQ(items(pin).size(), 2u);
  EXPECT_TRUE(childNames(geom).empty());
}

TEST_F(UpperBoard, UpperBoardInItsLayoutIsLeftAlone) {
  circle(section(stripIn, "GT1", 100, 700), 181, 25, 25, 5, true);
  ItemTreeNode* block = section(gul, "BLK1", 100, 1000);
  rectangle(section(block, "BLK", 100, 950), 184, 100, 100, 120, 120);
  circle(section(airh, "H1", 100, 953), 191, 300, 300, 3, true);
  line(section(stripIn, "RULE2", 200, 1000), 186, 10, 25, 40, 25);
  line(section(gul, "RULE2", 200, 1000), 186, 100, 25, 140, 25);
  const std::string before = dump(workspace.root);
  EXPECT_EQ(rebuildUpperBoardSections(&workspace), 0);
  EXPECT_EQ(dump(workspace.root), before);
}

// What one rebuild filed, the next leaves alone.
TEST_F(UpperBoard, ASecondRebuildChangesNothing) {
  line(stripIn, 186, 10, 25, 40, 25);
  line(stripIn, 186, 100, 25, 140, 25);
  rectangle(geom, 184, 100, 100, 120, 120);
  circle(geom, 191, 300, 300, 3);
  ASSERT_EQ(rebuildUpperBoardSections(&workspace), 1);
  const std::string filed = dump(workspace.root);
  EXPECT_EQ(rebuildUpperBoardSections(&workspace), 0);
  EXPECT_EQ(dump(workspace.root), filed);
}

// Element outlines: rules of pointage 255 stand for slots of half width
// 0.5334 (above the minimum thickness); items whose outline cannot be
// followed give their box in line type 190.
TEST(StrippingElements, ElementOutlines) {
  auto* rule = newItemOf<LineItem>();
  rule->typeCode = 186;
  rule->pointage = 255;
  rule->geometry.start = {0, 0};
  rule->geometry.end = {10, 0};
  rule->geometry.length = 10;
  rule->geometry.radius = -1;
  Item* outline = elementOutline(nullptr, rule, 0.1f, 0.0f);
  ASSERT_NE(outline, nullptr);
  BoundingBox box;
  itemListBox(outline, &box);
  EXPECT_NEAR(box.ymax, 0.5334f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymin, -0.5334f, testkit::kChainedTolerance);
  freeItemList(&outline);

  // Two crossing lines of another type enclose nothing.
  rule->typeCode = 189;
  auto* across = static_cast<LineItem*>(copyItem(rule));
  across->geometry.start = {5, -5};
  across->geometry.end = {5, 5};
  rule->next = across;
  outline = elementOutline(nullptr, rule, 0.1f, 0.0f);
  ASSERT_NE(outline, nullptr);
  itemListBox(outline, &box);
  EXPECT_FLOAT_EQ(box.xmin, 0.0f);
  EXPECT_FLOAT_EQ(box.xmax, 10.0f);
  EXPECT_FLOAT_EQ(box.ymin, -5.0f);
  EXPECT_FLOAT_EQ(box.ymax, 5.0f);
  for (const Item* item = outline; item; item = item->next) EXPECT_EQ(item->typeCode, 190);
  freeItemList(&outline);
  Item* owned = rule;
  freeItemList(&owned);
}

// Slots around open paths: half circles round the ends, counterclockwise;
// a path without length has none.
TEST(StrippingElements, SlotAroundAPath) {
  auto* path = newItemOf<LineItem>();
  path->typeCode = 186;
  path->geometry.start = {0, 0};
  path->geometry.end = {10, 0};
  path->geometry.length = 10;
  path->geometry.radius = -1;
  Item* slot = slotAroundPath(path, 1.0f);
  ASSERT_NE(slot, nullptr);
  EXPECT_NEAR(itemListSignedArea(slot), 20.0 + kPi, 0.01);
  freeItemList(&slot);
  path->geometry.end = {0, 0};
  path->geometry.length = 0;
  EXPECT_EQ(slotAroundPath(path, 1.0f), nullptr);
  Item* owned = path;
  freeItem(&owned);
}

}  // namespace stripping_boards_test
}  // namespace
}  // namespace engine
