// Services on whole sections: deleting by path, class-99 sections, taking
// in a lone sub-section and pushing content down, the crossing test of two
// trees, the rightmost line, part and class queries, layer lists and masks.
#include "engine/sections/section_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "platform/status_codes.h"
#include "tree_fixture.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace section_services_test {

using testing::directNumbers;
using testing::nameOf;
using testing::TreeWorkspace;

// A tree whose workspace is the current context, without a view, for as long as the fixture lives.
// Calls that take no workspace, such as deleteSectionsByName, depend on that. The base class is
// built before the scope member and destroyed after it, so the scope's pointer to the workspace
// stays good throughout.
struct ServiceTree : TreeWorkspace {
  CurrentContextScope scope{&workspace, nullptr};
  // The class is written into the record after the section has been inserted, so insertion does
  // not see it. Without a parent the section goes into the root. Numbers are hundredths: 100
  // stands for 1.00.
  ItemTreeNode* section(const char* name, int16_t n, int16_t sectionClass, ItemTreeNode* parent = nullptr) {
    ItemTreeNode* node = addSection(name, n, parent);
    node->record->sectionClass = sectionClass;
    return node;
  }
};

TEST(SectionServices, DeletingByPathAndClass99Sections) {
  ServiceTree t;
  ItemTreeNode* a = t.section("A", 100, 99);
  t.section("B", 100, 99, a);
  ItemTreeNode* c = t.section("C", 200, 5);
  t.section("D", 100, 99, c);
  t.add(testkit::line({0, 0}, {1, 0}, {.type = 0, .number = 300}), c);
  removeClass99Sections(t.root(), 0);
  EXPECT_EQ(a->record->sectionClass, 0);  // at the top: kept, its class cleared
  EXPECT_TRUE(directNumbers(a).empty());   // a class-99 section deeper down goes
  // D went although its parent has another class; C itself (class 5) and its line stay.
  EXPECT_EQ(directNumbers(c), std::vector<int>{300});
  EXPECT_EQ(deleteSectionByPath(&t.workspace, "C"), 1);
  EXPECT_EQ(directNumbers(t.root()), std::vector<int>{100});
  // A path that leads nowhere gives 0 and leaves the status blank, as the last check of this test
  // shows. deleteSectionsByName and deleteSectionAtPath, tested below, leave an error in that
  // case.
  EXPECT_EQ(deleteSectionByPath(&t.workspace, "NOPE"), 0);
  EXPECT_EQ(deleteSectionByPath(&t.workspace, ":"), 0);  // the root stays
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(SectionServices, DeletingByNameAndReadingByPath) {
  ServiceTree t;
  ItemTreeNode* l1 = t.section("L1", 100, 0);
  t.section("STRIP", 100, 0, l1);
  t.section("STR2", 200, 0, l1);
  t.section("LAYOUT", 200, 0);
  t.section("LAYER", 300, 0);
  t.add(testkit::line({0, 0}, {1, 0}, {.type = 0, .number = 400}));
  // Names in either case; "LAY" and "STR" abbreviate none of them (the
  // names go on with a capital or a digit).
  EXPECT_EQ(deleteSectionsByName("LAY L1:STR"), 0);
  // Names are parted by runs of blanks, and a leading colon starts a path at the root. The three
  // deleted are LAYOUT, LAYER and the STRIP inside L1.
  EXPECT_EQ(deleteSectionsByName("LAYOUT  layer :L1:strip"), 3);
  EXPECT_EQ(directNumbers(t.root()), (std::vector<int>{100, 400}));
  l1 = findSectionNode(t.root(), 100);  // deleting entries may move other sections' nodes
  EXPECT_EQ(directNumbers(l1), std::vector<int>{200});
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(deleteSectionsByName("NOPE:X"), 0);
  EXPECT_FALSE(engineStatus().statusCode.isBlank());  // the path error stays
  engineStatus().statusCode.clear();
  SectionCursor cursor;
  // ":" is the root. The item handed back is the caller's own copy: it is freed below, yet number
  // 400 still stands in the root at the end of the test.
  Item* item = getItemByPath(":", 400, &cursor);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(cursor.section, t.root());
  freeItem(&item);
  // Number 400 exists in the root, not in L1: the lookup does not fall back on the parent section.
  EXPECT_EQ(getItemByPath("L1", 400, &cursor), nullptr);
  // Cleared before the next error check, since a code left over from here would satisfy the
  // non-blank check after the second deletion even if that call set nothing.
  engineStatus().statusCode.clear();
  // L1 still holds STR2 and goes together with it.
  EXPECT_EQ(deleteSectionAtPath("L1"), 1);
  EXPECT_EQ(directNumbers(t.root()), std::vector<int>{400});
  EXPECT_EQ(deleteSectionAtPath("L1"), 0);
  EXPECT_FALSE(engineStatus().statusCode.isBlank());
  engineStatus().statusCode.clear();
}

TEST(SectionServices, ALoneSubSectionIsTakenInByItsClass) {
  struct Case {
    const char* outer;
    int16_t outerClass;
    const char* inner;
    int16_t innerClass;
    bool absorbed;
    int16_t classAfter;
  };
  // An unclassed outer section takes in its sub-section and that one's class (0 and 7 give 7), and
  // equal classes merge as well. The last two cases differ in the outer name alone: with the same
  // classes 150 and 903, LYRA takes LYRB in and becomes 903, while T keeps it as a sub-section.
  for (const Case& k : {Case{"S", 0, "X", 0, true, 0}, Case{"S", 0, "X", 7, true, 7},
                        Case{"S", 0, "X", 1005, false, 0},   // a part stays a section of its own
                        Case{"S", 150, "X", 0, false, 150},  // nor is it taken into a classed section
                        Case{"S", 991, "X", 991, true, 991}, Case{"LYRA", 150, "LYRB", 903, true, 903},
                        Case{"T", 150, "LYRB", 903, false, 150}}) {
    ServiceTree t;
    ItemTreeNode* outer = t.section(k.outer, 100, k.outerClass);
    // The outer section, the inner one and the first line all carry number 100. That is no clash,
    // because a number has to be unique just among the entries of one section.
    ItemTreeNode* inner = t.section(k.inner, 100, k.innerClass, outer);
    t.add(testkit::line({0, 0}, {1, 0}, {.type = 0, .number = 100}), inner);
    t.add(testkit::line({0, 1}, {1, 1}, {.type = 0, .number = 200}), inner);
    collapseSingleSection(outer);
    if (k.absorbed) {
      EXPECT_EQ(directNumbers(outer), (std::vector<int>{100, 200})) << k.inner;
      // After the merge 100 is the number of the first line, so the check asks for a section under
      // it; an item with that number is not found this way.
      EXPECT_EQ(findSectionNode(outer, 100), nullptr) << k.inner;
    } else {
      EXPECT_NE(findSectionNode(outer, 100), nullptr) << k.inner;
    }
    EXPECT_EQ(outer->record->sectionClass, k.classAfter) << k.inner;
  }
  // An empty sub-section is dropped and the section stays.
  ServiceTree t;
  ItemTreeNode* outer = t.section("S", 100, 0);
  t.section("E", 100, 0, outer);
  collapseSingleSection(outer);
  EXPECT_TRUE(directNumbers(outer).empty());
  EXPECT_EQ(findSectionNode(t.root(), 100), outer);
}

TEST(SectionServices, ContentPushedIntoANewSubSection) {
  ServiceTree t;
  t.root()->record->sectionClass = 12;
  t.add(testkit::line({0, 0}, {1, 0}, {.type = 0, .number = 100}));
  t.add(testkit::line({0, 1}, {1, 1}, {.type = 0, .number = 200}));
  t.section("L1", 300, 0);
  ItemTreeNode* child = nullptr;
  // The new sub-section gets number 100 in the root, while the entries moved into it, the section
  // L1 included, keep 100, 200 and 300. It also takes over the root's class, 12. Names are padded
  // with blanks to ten characters.
  pushContentIntoSubsection(t.root(), "INNER     ", &child);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(directNumbers(t.root()), std::vector<int>{100});
  EXPECT_EQ(findSectionNode(t.root(), 100), child);
  EXPECT_EQ(nameOf(child), "INNER     ");
  EXPECT_EQ(child->record->sectionClass, 12);
  EXPECT_EQ(child->record->parentSection, t.root());
  EXPECT_EQ(directNumbers(child), (std::vector<int>{100, 200, 300}));
}

TEST(SectionServices, TreesCrossingAndTheRightmostLine) {
  ServiceTree t;
  ItemTreeNode* a = t.section("A", 100, 0);
  ItemTreeNode* b = t.section("B", 200, 0);
  ItemTreeNode* c = t.section("C", 300, 0);
  t.add(testkit::line({0, 0}, {10, 0}, {.type = 0, .number = 100}), a);
  t.add(testkit::line({20, 0}, {30, 0}, {.type = 0, .number = 200}), a);
  // Crosses a's first line at (5, 0), inside both segments.
  t.add(testkit::line({5, -5}, {5, 5}, {.type = 0, .number = 100}), b);
  t.add(testkit::line({12, 0}, {18, 0}, {.type = 0, .number = 100}), c);  // on a's line, in its gap
  t.add(testkit::line({2, 0}, {8, 0}, {.type = 0, .number = 200}), c);    // lying along a's first line
  EXPECT_TRUE(itemTreesIntersect(a, b));
  EXPECT_TRUE(itemTreesIntersect(b, a));
  EXPECT_FALSE(itemTreesIntersect(a, c));  // along each other, not across
  Point2D p;
  SegmentGeom g;
  // The point is the right end of the line reaching furthest, x = 30, and the segment is that
  // whole line, from 20 to 30.
  ASSERT_TRUE(treeRightmostLine(a, &p, &g));
  EXPECT_FLOAT_EQ(p.x, 30.0f);
  EXPECT_FLOAT_EQ(g.start.x, 20.0f);
  ServiceTree empty;
  // Without a line the result is false, but the point is still overwritten: its x becomes the very
  // low value a search for the maximum starts from. Callers must check the result before using it.
  EXPECT_FALSE(treeRightmostLine(empty.section("E", 100, 0), &p, &g));
  EXPECT_FLOAT_EQ(p.x, -1e10f);
  EXPECT_EQ(countExternalSections(t.root()), 0);
}

TEST(SectionServices, PartsAndClassesUpTheChain) {
  ServiceTree t;
  ItemTreeNode* outer = t.section("O", 100, 1003);
  outer->record->marginMode = 11;  // a margin, two levels
  outer->record->margin = 2.5f;
  ItemTreeNode* inner = t.section("I", 100, 1007, outer);
  inner->record->marginMode = 1;
  ItemTreeNode* plain = t.section("P", 100, 0, inner);
  SectionCursor cursor;
  cursor.workspace = &t.workspace;
  cursor.section = plain;
  SectionPartInfo info;
  EXPECT_FALSE(sectionPartInfo(cursor, &info));  // the plain section is in no part itself
  cursor.section = inner;
  ASSERT_TRUE(sectionPartInfo(cursor, &info));
  EXPECT_TRUE(info.hasMargin);
  EXPECT_TRUE(info.twoLevel);
  EXPECT_EQ(info.part, 3);
  // The margin and part 3 come from the outer section, class 1003, although the cursor stands in
  // the inner one. outerPart is 7, from the inner section's own class 1007.
  EXPECT_FLOAT_EQ(info.margin, 2.5f);
  EXPECT_EQ(info.outerPart, 7);
  const ItemTreeNode* found = nullptr;
  int16_t sectionClass = 0;
  // The search climbs from the unclassed P past I (1007) and goes on to O (1003), instead of
  // stopping at the first classed section it meets.
  ASSERT_TRUE(findClassedAncestor(plain, &found, &sectionClass));
  EXPECT_EQ(found, outer);  // the outermost
  EXPECT_EQ(sectionClass, 1003);
  EXPECT_FALSE(findClassedAncestor(t.root(), &found, &sectionClass));
  EXPECT_TRUE(isSpecialClassSection(inner));
  EXPECT_FALSE(isSpecialClassSection(plain));
  // Class 1000 by itself is not special; it becomes so once the section has a margin mode.
  plain->record->sectionClass = 1000;
  EXPECT_FALSE(isSpecialClassSection(plain));
  plain->record->marginMode = 1;
  EXPECT_TRUE(isSpecialClassSection(plain));
}

// Root: A (1.00) holding external X (2.00) and B (3.00) holding external Y
// (1.00); external Z (2.00) at the top. Document order: X, Y, Z.
TEST(SectionServices, NextExternalSectionInDocumentOrder) {
  ServiceTree t;
  ItemTreeNode* a = t.section("A", 100, 0);
  t.section("X", 200, 0, a);
  ItemTreeNode* b = t.section("B", 300, 0, a);
  t.section("Y", 100, 0, b);
  t.section("Z", 200, 0);
  a = findSectionNode(t.root(), 100);  // inserting may move nodes
  b = findSectionNode(a, 300);
  // The sections are inserted as ordinary ones and turned external by their kind alone, which is
  // enough for the walk.
  for (ItemTreeNode* external : {findSectionNode(a, 200), findSectionNode(b, 100), findSectionNode(t.root(), 200)})
    external->kind = kExternalNode;
  SectionCursor cursor;
  initSectionCursor(t.root(), &cursor);
  struct Step {
    ItemTreeNode* section;
    int16_t number;
  };
  const Step expected[] = {{a, 200}, {b, 100}, {t.root(), 200}};
  int16_t number = 0;
  for (const Step& step : expected) {
    int16_t next = 0;
    // The position in the walk is the number together with the cursor's section, so both must be
    // carried from call to call. X and Z are both numbered 200 and differ just by section. After X
    // the walk goes down into B for Y, then climbs back to the root for Z.
    ASSERT_TRUE(nextExternalSection(number, &next, &cursor));
    EXPECT_EQ(cursor.section, step.section);
    EXPECT_EQ(next, step.number);
    number = next;
  }
  // Preset to a value that is no entry number, to show that a failed call leaves it untouched.
  int16_t next = -1;
  EXPECT_FALSE(nextExternalSection(number, &next, &cursor));
  EXPECT_TRUE(engineStatus().statusCode == status::UILNXT);
  EXPECT_EQ(cursor.section, t.root());  // left where the last one was
  EXPECT_EQ(next, -1);
  engineStatus().statusCode.clear();
}

TEST(SectionServices, LayerListsPartNamesAndMasks) {
  std::array<uint8_t, 251> flags{};
  // Set beforehand to show that parsing starts from cleared flags: 9 is missing from the result.
  flags[9] = 1;
  // The flags run from 0 to 250, so 251 is skipped, and x is no number. Neither ends the parsing,
  // as the 7 after them is still read.
  parseLayerList(" 3 250  251 0 x 7", &flags);
  std::vector<int> set;
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) set.push_back(static_cast<int>(i));
  EXPECT_EQ(set, (std::vector<int>{0, 3, 7, 250}));
  EXPECT_EQ(partWorkspaceName(12), "-PartNumber-12");
  WorkspacePtr sub = makeWorkspace(engine::engineServices());
  // A count other than 1, to show that the initialisation sets the count to 1 and does not add to
  // it.
  sub->useCount = 4;
  initSubWorkspace(sub.get(), "/designs/lid.dsn");
  EXPECT_EQ(sub->filePath, "/designs/lid.dsn");
  EXPECT_EQ(sub->useCount, 1);
  EXPECT_EQ(sub->root, nullptr);
  // The box is given as xmin, xmax, ymin, ymax. The mask is placed at its centre, ((1 + 5) / 2, (2
  // + 3) / 2) = (3, 2.5), with width 5 - 1 = 4 and length 3 - 2 = 1.
  MaskItem* mask = maskItemFromBox(BoundingBox{1, 5, 2, 3});
  EXPECT_FLOAT_EQ(mask->position.x, 3.0f);
  EXPECT_FLOAT_EQ(mask->position.y, 2.5f);
  EXPECT_FLOAT_EQ(mask->width, 4.0f);
  EXPECT_FLOAT_EQ(mask->length, 1.0f);
  // freeItem takes the address of an Item pointer, and the address of a MaskItem pointer does not
  // convert to that.
  Item* item = mask;
  freeItem(&item);
}

}  // namespace section_services_test
}  // namespace
}  // namespace engine
