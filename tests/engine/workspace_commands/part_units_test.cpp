// Units of loose geometry placed into parts, and the regroup that gathers
// the loose units of the layers into new parts.
#include "engine/workspace_commands/part_units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/layers/layers_fixture.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace part_units_test {

using testing::directNumbers;
using testing::nameOf;

// Cuts the trailing blanks off a node's name so that it compares with a plain literal. For a name
// of blanks alone the search gives npos, npos + 1 wraps to 0, and the erase leaves an empty
// string.
std::string trimmed(const ItemTreeNode* node) {
  std::string name = nameOf(node);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// A canvas of layers 0 and 1 (":S" with its user section "U", ":O1") and
// part count n.
struct Canvas : testing::LayerWorkspace {
  // As a member it is built after the base's workspace and destroyed before it, so the scope never
  // outlives the workspace it points to.
  CurrentContextScope scope{&workspace, nullptr};
  ItemTreeNode* user = nullptr;
  explicit Canvas(int parts = 4) {
    workspace.mode = 1;
    setNumber("ZNOL", 1);
    workspace.partCount = parts;
    // The part count is held twice, in the workspace and in this variable. Both are set here so
    // that they agree before a test runs.
    setNumber("STDR.NPARTS", float(parts));
    for (int n = 1; n <= parts; ++n) setPartType(&workspace, n, kPartTypeOrdinary);
    // The inner call runs first, since the section it returns for "S" is the parent that "U" goes
    // into.
    user = addSection("U", 100, addSection("S", 100));
    addSection("O1", 200);
  }
  ItemTreeNode* s(const char* path) { return section(path); }
  void line(ItemTreeNode* into, int16_t n, Point2D a, Point2D b) {
    LineItem* l = makeLine(a, b);
    l->typeCode = 1;
    l->number = n;
    add(l, into);
  }
  // A container "R" whose "L0" holds units named as given, each one line
  // from (x, 100) to (x + 1, 100), x = 10 i.
  ItemTreeNode* container(const std::vector<const char*>& names, Point2D first = {0, 100}) {
    ItemTreeNode* root = newNamedSectionNode("R");
    ItemTreeNode* layer = nullptr;
    insertItemInSection(&workspace, newNamedSectionItem("L0", 100), root, &layer);
    // The node is looked up by its number after the insertion, and the units go into what the
    // lookup finds. Each unit below is handled the same way before its line is added.
    layer = findSectionNode(root, 100);
    int16_t n = 100;
    for (const char* name : names) {
      ItemTreeNode* unit = nullptr;
      insertItemInSection(&workspace, newNamedSectionItem(name, n), layer, &unit);
      unit = findSectionNode(layer, n);
      line(unit, 100, first, {first.x + 1, first.y});
      first.x += 10;
      // Units are numbered 100, 200, 300 and so on. The sum is an int, hence the cast back to the
      // 16-bit number.
      n = static_cast<int16_t>(n + 100);
    }
    // The caller owns the returned tree and frees it with freeItemTree after the placement.
    return root;
  }
};

// The last group of part 2, U2 at 15010, already holds an item numbered 29500, so the new unit is
// not appended there. It goes into a new group U3 at 15020, ten above U2, where numbering starts
// again at 100.
TEST(PartUnits, AFullGroupOpensTheNextAboveThePartSectionsLast) {
  Canvas c;
  ItemTreeNode* p2 = c.addSection("P2", 15000, c.user);
  ItemTreeNode* u1 = c.addSection("U1", 15000, p2);
  c.line(u1, 100, {0, 0}, {1, 0});
  // The parent is found again by path, since U1 has been added to the tree since p2 was obtained.
  ItemTreeNode* u2 = c.addSection("U2", 15010, c.s(":S:U:P2"));
  c.line(u2, 29500, {0, 0}, {1, 0});
  ItemTreeNode* units = c.container({"A"});
  placeUnitsInPart(&c.workspace, units, 2, false, false, 0);
  freeItemTree(&units);
  ItemTreeNode* u3 = c.s(":S:U:P2:U3");
  ASSERT_NE(u3, nullptr);
  EXPECT_EQ(u3->firstNumber, 15020);
  EXPECT_EQ(directNumbers(u3), (std::vector<int>{100}));
  EXPECT_EQ(trimmed(findSectionNode(u3, 100)), "A");
  EXPECT_EQ(directNumbers(c.s(":S:U:P2:U1")), (std::vector<int>{100}));  // untouched
}

// Part 3 has no section at all beforehand, so the placement makes both P3 and its first group at
// 15000. The units had the numbers 100 and 200 in the container and get 100 and 110 in the group.
TEST(PartUnits, APartWithoutGroupsGetsU1AndAlikeNamesAreMadeUnique) {
  Canvas c;
  ItemTreeNode* units = c.container({"A", "A"});
  placeUnitsInPart(&c.workspace, units, 3, false, false, 0);
  freeItemTree(&units);
  ItemTreeNode* group = c.s(":S:U:P3:U1");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->firstNumber, 15000);
  ASSERT_EQ(directNumbers(group), (std::vector<int>{100, 110}));
  const std::string first = trimmed(findSectionNode(group, 100));
  const std::string second = trimmed(findSectionNode(group, 110));
  EXPECT_EQ(first, "A");
  // The exact form of the second name is left open: it must differ from the first and still begin
  // with "A".
  EXPECT_NE(first, second);
  EXPECT_EQ(second.substr(0, 1), "A");
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

// Part 2 is asked for, but the fourth argument turns the search on and the touching line in P4
// wins. B starts at (10, 100), away from that line, and still lands beside A, so no P2 is made.
TEST(PartUnits, WithFindPartAUnitGoesToThePartItsLinesTouch) {
  Canvas c;
  ItemTreeNode* p4 = c.addSection("P4", 15000, c.user);
  c.line(p4, 100, {0, 100}, {0, 90});  // meets the first unit's line at (0, 100)
  ItemTreeNode* units = c.container({"A", "B"});
  placeUnitsInPart(&c.workspace, units, 2, true, false, 0);
  freeItemTree(&units);
  ASSERT_NE(c.s(":S:U:P4:U1"), nullptr);
  EXPECT_EQ(directNumbers(c.s(":S:U:P4:U1")).size(), 2u);  // the later unit follows
  EXPECT_EQ(c.s(":S:U:P2"), nullptr);
}

// Loose units of ":S:U": a group U1 of two elements and a loose section K.
struct LooseCanvas : Canvas {
  explicit LooseCanvas(int parts = 1) : Canvas(parts) {
    ItemTreeNode* p1 = addSection("P1", 15000, user);
    // The part's own line lies far from the loose geometry, around (500, 500), so the two do not
    // touch.
    line(p1, 100, {500, 500}, {501, 500});
    ItemTreeNode* u1 = addSection("U1", 200, s(":S:U"));
    line(addSection("E1", 100, u1), 100, {0, 0}, {5, 0});
    line(addSection("E2", 200, s(":S:U:U1")), 100, {20, 0}, {25, 0});
    line(addSection("K", 300, s(":S:U")), 100, {40, 0}, {45, 0});
  }
};

// The three units are E1, E2 and K. The elements of U1 are taken one by one, which leaves U1
// behind as an empty section, while K moves as a whole and disappears from its old place. P1 sits
// in the same user section but is already a part, so its line stays.
TEST(PartUnits, TheRegroupGathersTheLooseUnitsIntoANewPart) {
  LooseCanvas c;
  regroupPartUnits(&c.workspace, nullptr, 0, 1, 0);
  ASSERT_EQ(c.workspace.partCount, 2);
  EXPECT_EQ(getPartType(&c.workspace, 2), kPartTypeRemainder);
  ItemTreeNode* group = c.s(":S:U:P2:U1");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(directNumbers(group).size(), 3u);
  EXPECT_TRUE(isNodeEmpty(c.s(":S:U:U1")));  // its elements moved
  EXPECT_EQ(c.s(":S:U:K"), nullptr);
  EXPECT_EQ(directNumbers(c.s(":S:U:P1")), (std::vector<int>{100}));
}

// With 250 parts there is no room for another, and the regroup must notice this before it moves
// anything: K and both elements of U1 are still in place afterwards.
TEST(PartUnits, AFullPartsTableLeavesTheCanvasAsItIs) {
  LooseCanvas c(250);
  regroupPartUnits(&c.workspace, nullptr, 0, 1, 0);
  EXPECT_EQ(c.workspace.partCount, 250);
  EXPECT_NE(c.s(":S:U:K"), nullptr);
  EXPECT_EQ(directNumbers(c.s(":S:U:U1")).size(), 2u);
}

// The last argument, 1 here and 0 in the other regroups, limits the units to layers whose section
// class is 11. The new part is made in the layer that held its unit, hence the path under ":O1".
TEST(PartUnits, DocumentPlotUnitsMakeOneDocPlotPart) {
  Canvas c(1);
  ItemTreeNode* layer = c.s(":O1");
  layer->record->sectionClass = 11;
  c.line(c.addSection("K", 100, layer), 100, {0, 0}, {5, 0});
  c.line(c.addSection("M", 300, c.user), 100, {0, 0}, {5, 0});  // layer 0: not of class 11
  regroupPartUnits(&c.workspace, nullptr, 0, 1, 1);
  ASSERT_EQ(c.workspace.partCount, 2);
  EXPECT_EQ(getPartType(&c.workspace, 2), kPartTypeDocPlot);
  std::string name;
  getPartName(&c.workspace, 2, name);
  EXPECT_EQ(name, "Doc Plot");
  ASSERT_NE(c.s(":O1:P2:U1"), nullptr);
  EXPECT_NE(c.s(":S:U:M"), nullptr);
}

TEST(PartUnits, UnitsAlreadyTakenAreNotTakenTwice) {
  LooseCanvas c;
  std::vector<UnitRecord> first;
  // Without a root to fill, the call lists the units and leaves the tree unchanged, so the later
  // calls still find them.
  collectLayerUnits(&c.workspace, nullptr, nullptr, first, nullptr, nullptr, false, 0, 0);
  ASSERT_EQ(first.size(), 3u);  // recorded only
  // This is E1: the 200 and 100 are the numbers of U1 and of E1 within it. K stands directly in
  // the user section, so its record below has 300 followed by 0.
  EXPECT_EQ(first[0], (UnitRecord{0, 1, 200, 100}));
  EXPECT_EQ(first[2], (UnitRecord{0, 0, 300, 0}));
  std::vector<UnitRecord> second;
  ItemTreeNode* root = nullptr;
  collectLayerUnits(&c.workspace, nullptr, &first, second, &root, nullptr, false, 0, 0);
  // All three units are in the list of those already taken, so nothing is recorded and no root is
  // created.
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(root, nullptr);
  // Dropping the last record makes K unknown again. The next call therefore takes exactly one unit
  // and, having a root this time, moves it out of the canvas into "L0" of a new tree, which the
  // test must free.
  first.pop_back();
  collectLayerUnits(&c.workspace, nullptr, &first, second, &root, nullptr, false, 0, 0);
  ASSERT_EQ(second.size(), 1u);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(directNumbers(lookupSection(&c.workspace, root, "L0")).size(), 1u);
  EXPECT_EQ(c.s(":S:U:K"), nullptr);
  freeItemTree(&root);
}

TEST(PartUnits, DeletedFlagsAndTheLiveTypeOneTest) {
  Canvas c(3);
  EXPECT_FALSE(hasNoLiveTypeOnePart(&c.workspace));
  // Part 1 is now the one ordinary part left, so deleting it is enough to turn the answer to true.
  setPartType(&c.workspace, 2, kPartTypeLayout);
  setPartType(&c.workspace, 3, kPartTypeLayout);
  // The flags are indexed by part number, so entry 0 belongs to no part and three parts need four
  // entries. The 1 marks part 1.
  const uint8_t flags[] = {0, 1, 0, 0};
  markPartsDeleted(&c.workspace, flags, 3);
  EXPECT_TRUE(isPartDeleted(&c.workspace, 1));
  EXPECT_FALSE(isPartDeleted(&c.workspace, 2));
  EXPECT_TRUE(hasNoLiveTypeOnePart(&c.workspace));
  // A workspace with no parts answers false, although it has no live ordinary part either.
  c.workspace.partCount = 0;
  EXPECT_FALSE(hasNoLiveTypeOnePart(&c.workspace));
}

// A canvas without parts whose user section holds two loose sections K and
// M of lines: MOVEPART REGROUP makes them one new part.
class RegroupCommand : public DesignFixture {};

TEST_F(RegroupCommand, LooseGeometryBecomesAPart) {
  workspace.mode = 1;
  set("ZNOL", 0);
  ItemTreeNode* user = section(section(workspace.root, "S", 100), "U", 100);
  line(section(user, "K", 100), 100, {0, 0}, {10, 0});
  // This line starts at (10, 0), where the first one ends. K thus holds two lines and must arrive
  // in the part as one unit with both of them.
  line(lookupSection(&workspace, workspace.root, ":S:U:K"), 200, {10, 0}, {10, 10});
  line(section(lookupSection(&workspace, workspace.root, ":S:U"), "M", 200), 100, {50, 0}, {60, 0});
  EXPECT_EQ(run("MOVEPART REGROUP 1"), "");
  EXPECT_EQ(workspace.partCount, 1);
  // The command has to keep the variable in step with the workspace's own count.
  EXPECT_EQ(get("STDR.NPARTS"), 1.0f);
  EXPECT_EQ(getPartType(&workspace, 1), kPartTypeRemainder);
  ItemTreeNode* group = lookupSection(&workspace, workspace.root, ":S:U:P1:U1");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(directNumbers(group).size(), 2u);
  EXPECT_EQ(trimmed(findSectionNode(group, 100)), "K");
  EXPECT_EQ(directNumbers(findSectionNode(group, 100)).size(), 2u);
  EXPECT_EQ(lookupSection(&workspace, workspace.root, ":S:U:K"), nullptr);
  EXPECT_EQ(lookupSection(&workspace, workspace.root, ":S:U:M"), nullptr);
}

}  // namespace part_units_test
}  // namespace
}  // namespace engine
