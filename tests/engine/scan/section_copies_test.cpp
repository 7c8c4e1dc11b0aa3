// Copying a section's content into another section, and a section's items
// into a new tree under a transform: nesting kept, construction items left
// out, arcs that do not stay circular made into pieces in a sub-section.
#include "engine/scan/section_copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../sections/tree_fixture.h"
#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace section_copies_test {

using testing::directNumbers;
using testing::nameOf;
using testing::TreeWorkspace;

// The upper half of the unit circle about (c, 0), counterclockwise.
LineItem* halfCircle(int16_t n, float c) {
  LineItem* arc = testkit::line({c + 1, 0}, {c - 1, 0}, {.type = 0, .number = n});
  arc->geometry.centre = {c, 0};
  arc->geometry.radius = 1.0f;
  arc->geometry.sweep = 3.1415927f;
  arc->geometry.length = 3.1415927f;
  return arc;
}

struct CopyTree : TreeWorkspace {
  CurrentContextScope scope{&workspace, nullptr};
  SectionCursor at(ItemTreeNode* section) {
    SectionCursor c;
    c.workspace = &workspace;
    c.section = section;
    return c;
  }
};

TEST(SectionCopies, ContentIntoAnotherSection) {
  CopyTree t;
  ItemTreeNode* source = t.addSection("SRC", 100);
  t.add(testkit::line({0, 0}, {1, 0}, {.type = 0, .number = 100}), source);
  ItemTreeNode* sub = t.addSection("SUB", 200, source);
  t.add(testkit::line({0, 1}, {1, 1}, {.type = 0, .number = 100}), sub);
  ItemTreeNode* target = t.addSection("DST", 200);
  t.add(testkit::line({5, 5}, {6, 6}, {.type = 0, .number = 900}), target);
  source = findSectionNode(t.root(), 100);
  target = findSectionNode(t.root(), 200);
  copySectionItems(t.at(source), target);
  EXPECT_EQ(directNumbers(target), (std::vector<int>{100, 200}));
  ItemTreeNode* copied = findSectionNode(target, 200);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(nameOf(copied), "SUB       ");
  EXPECT_EQ(copied->record->parentSection, target);
  EXPECT_EQ(directNumbers(copied), std::vector<int>{100});
  EXPECT_EQ(directNumbers(findSectionNode(source, 200)), std::vector<int>{100});  // the source stays
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(SectionCopies, UnderATransform) {
  CopyTree t;
  t.add(testkit::line({0, 0}, {1, 0}, {.type = 0, .number = 100}));
  auto* con = newItemOf<ConItem>();
  con->number = 200;
  con->vector = {1, 0};
  t.add(con);
  t.add(halfCircle(300, 10));
  ItemTreeNode* sub = t.addSection("SUB", 400);
  t.add(testkit::line({0, 2}, {1, 2}, {.type = 0, .number = 100}), sub);
  // A shift keeps the arc one arc.
  Transform2D shift = identityTransform();
  shift.ox = 5;
  ItemTreeNode* moved = copySectionTransformed(t.at(t.root()), shift);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(directNumbers(moved), (std::vector<int>{100, 300, 400}));  // no construction item
  Item* line = findItem(moved, 100);
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(asLine(line)->geometry.start.x, 5.0f);
  const LineItem* arc = asLine(findItem(moved, 300));
  ASSERT_NE(arc, nullptr);
  EXPECT_FLOAT_EQ(arc->geometry.centre.x, 15.0f);
  EXPECT_EQ(directNumbers(findSectionNode(moved, 400)), std::vector<int>{100});
  freeItemTree(&moved);
  // Twice as wide as high: the arc is half an ellipse, made of pieces in a
  // sub-section named after it.
  ItemTreeNode* stretched = copySectionTransformed(t.at(t.root()), makeLinearTransform(2, 0, 0, 1));
  ASSERT_NE(stretched, nullptr);
  ItemTreeNode* pieces = findSectionNode(stretched, 300);
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(nameOf(pieces), "A300      ");
  const std::vector<int> numbers = directNumbers(pieces);
  ASSERT_GT(numbers.size(), 1u);
  for (size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(numbers[k], 100 + 100 * int(k));
  // The pieces run from (22, 0) to (18, 0) through points of the ellipse.
  for (int n : numbers) {
    const LineItem* piece = asLine(findItem(pieces, int16_t(n)));
    ASSERT_NE(piece, nullptr);
    const Point2D p = piece->geometry.end;
    EXPECT_NEAR(std::pow((p.x - 20) / 2, 2) + p.y * p.y, 1.0, testkit::kChainedTolerance) << n;
  }
  freeItemTree(&stretched);
}

}  // namespace section_copies_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace section_copies_test {

TEST(SectionCopies, CollectedSectionsAndAPartAsAWorkspace) {
  CopyTree t;
  t.workspace.partCount = 2;
  t.workspace.unitFactor = 25.4f;
  t.addSection("O1", 100);
  for (int16_t p : {1, 2}) {
    const std::string name = "P" + std::to_string(p);
    ItemTreeNode* part = t.addSection(name.c_str(), int16_t(100 * p), findSectionNode(t.root(), 100));
    LineItem* rule = testkit::line({float(p), 0}, {float(p) + 1, 0}, {.type = 0, .number = 100});
    rule->typeCode = 1;  // a cutting rule: among the rule work's line types
    t.add(rule, part);
  }
  auto* con = newItemOf<ConItem>();
  con->number = 900;
  t.add(con);
  // Everything is collected, construction items and empty sections too.
  t.addSection("EMPTY", 800);
  ItemTreeNode* all = collectSectionItems(t.at(t.root()));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(directNumbers(all), (std::vector<int>{100, 800, 900}));
  freeItemTree(&all);
  // Part 2 alone.
  WorkspacePtr part = makePartWorkspace(&t.workspace, nullptr, "-PartNumber-2", 2);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->filePath, "-PartNumber-2");
  EXPECT_EQ(part->parentWorkspace, &t.workspace);
  EXPECT_EQ(part->mode, 5);
  EXPECT_FLOAT_EQ(part->unitFactor, 25.4f);
  ASSERT_NE(part->root, nullptr);
  EXPECT_EQ(part->currentSection.section, part->root);
  ItemTreeNode* o1 = findSectionNode(part->root, 100);
  ASSERT_NE(o1, nullptr);
  EXPECT_EQ(directNumbers(o1), std::vector<int>{200});  // P1 left out
  EXPECT_EQ(directNumbers(findSectionNode(o1, 200)), std::vector<int>{100});
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace section_copies_test
}  // namespace
}  // namespace engine
