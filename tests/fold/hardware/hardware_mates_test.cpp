// Hardware mate sections in the paste buffer: their members, the stored
// copy mask, entries reused per hardware and side, and item references.
#include "fold/hardware/hardware_mates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/list_building.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_outlines.h"
#include "tests/engine/layers/layers_fixture.h"

namespace fold {
namespace {
namespace hardware_mates_test {

using engine::ItemTreeNode;

std::string nameOf(const ItemTreeNode* node) {
  if (!node || !node->record) return "";
  std::string name(node->record->name.data(), engine::kSectionNameLength);
  return name.substr(0, name.find_first_of(std::string(" \0", 2)));
}

// The hole's outline: a 4 by 2 rectangle from (x, y), counterclockwise.
engine::Item* hole(float x, float y) { return engine::makeRectangle(x, y, x + 4, y + 2).release(); }

TEST(HardwareMates, TheStoredMask) {
  struct Case {
    const char* given;
    const char* stored;
  } cases[] = {{"111", ""}, {"101", "101"}, {"1x1", "101"}, {"1", ""}, {"", ""}, {"10", "10"}, {"0 1", "001"}};
  for (const Case& c : cases) EXPECT_EQ(storedCopyMask(c.given), c.stored) << c.given;
  EXPECT_EQ(storedCopyMask(std::string(200, '0')).size(), kMostMaskCharacters);
}

TEST(HardwareMates, ReferencesSplitIntoPathAndNumber) {
  size_t position = 0;
  std::string path;
  EXPECT_EQ(parseItemReference("(:O3:P1:HWMATE,4.00)", &position, &path), 4);
  EXPECT_EQ(path, "O3:P1:HWMATE");
  EXPECT_EQ(position, 15u);
  EXPECT_EQ(parseItemReference("(S,2.99)", &position, &path), 3);  // 2.99 + 0.01
  EXPECT_EQ(path, "S");
  EXPECT_EQ(parseItemReference("O3,4", &position, &path), -1);
  EXPECT_EQ(parseItemReference("(O3,x)", &position, &path), -1);
}

class HardwareMateSection : public ::testing::Test {
 protected:
  engine::testing::LayerWorkspace ws_;
  engine::EngineContext* w() { return &ws_.workspace; }
};

TEST_F(HardwareMateSection, MembersInTheirOrder) {
  engine::Transform2D turn;
  float angle = 1.0f;
  const int entry = findOrAddHardwareMate(w(), "Hook", "HK-20", "", "hook20.x3q", {5, 3}, 1, hole(10, 20), &turn,
                                          &angle);
  EXPECT_EQ(entry, 1);
  EXPECT_TRUE(engine::isIdentityTransform(turn));
  EXPECT_EQ(angle, 0.0f);
  ItemTreeNode* mate = engine::findSectionNode(engine::getPasteEntry(w(), 1), 100);
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(nameOf(mate), "HWMATE");
  EXPECT_EQ(mate->record->sectionClass, kHardwareMateClass);
  const char* names[] = {"L65", "WFFFF", "NAME100", "SIDE2", "TEXTA", "HWFNAME", "HWPROXY"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(nameOf(engine::findSectionNode(mate, int16_t(100 * (i + 1)))), names[i]);
  EXPECT_EQ(firstSectionText(engine::findSectionNode(mate, 300)), "Hook");
  EXPECT_EQ(firstSectionText(engine::findSectionNode(mate, 500)), "HK-20");
  ItemTreeNode* key = engine::findSectionNode(mate, 600);
  EXPECT_EQ(firstSectionText(key), "hook20.x3q");
  EXPECT_EQ(firstSectionText(engine::findSectionNode(mate, 700)), "");
  // The grip offset line from the first line's middle (12, 20): 3 along
  // the second line (up) and 5 / 5 along the first.
  const engine::SegmentGeom* grip = lineGeometry(engine::findItem(key, 300));
  ASSERT_NE(grip, nullptr);
  EXPECT_NEAR(grip->start.x, 12, 1e-5);
  EXPECT_NEAR(grip->start.y, 20, 1e-5);
  EXPECT_NEAR(grip->end.x, 13, 1e-5);
  EXPECT_NEAR(grip->end.y, 23, 1e-5);
  // The mate lines in chain order.
  const engine::SegmentGeom* firstLine = lineGeometry(engine::findItem(engine::findSectionNode(mate, 100), 100));
  ASSERT_NE(firstLine, nullptr);
  EXPECT_NEAR(firstLine->start.x, 10, 1e-5);
  EXPECT_NEAR(firstLine->end.x, 14, 1e-5);
}

TEST_F(HardwareMateSection, EntriesPerSideAndReusedWithTheirTurn) {
  engine::Transform2D turn;
  float angle = 0.0f;
  EXPECT_EQ(findOrAddHardwareMate(w(), "Hook", "", "", "hook20.x3q", {}, 0, hole(0, 0), &turn, &angle), 1);
  EXPECT_EQ(findOrAddHardwareMate(w(), "Hook", "", "", "hook20.x3q", {}, 1, hole(0, 0), &turn, &angle), 2);
  EXPECT_EQ(engine::pasteBufferTop(w()), 2);
  // The same hardware on side 0 again, its hole turned a quarter and moved
  // to (30, 40): entry 1 with the turn and move that carry the stored lines
  // there (case of the key ignored).
  engine::Item* turned = hole(0, 0);
  engine::Transform2D quarter{30, 40, 0, -1, 1, 0};
  for (engine::Item* item = turned; item; item = item->next)
    engine::transformSegment(quarter, static_cast<engine::LineItem*>(item)->geometry);
  EXPECT_EQ(findOrAddHardwareMate(w(), "Hook", "", "", "HOOK20.X3Q", {}, 0, turned, &turn, &angle), 1);
  EXPECT_NEAR(angle, 1.5707963f, 1e-5);
  engine::Point2D p;
  engine::transformPoint({4, 0}, turn, p);  // the stored first line's end
  EXPECT_NEAR(p.x, 30, 1e-4);
  EXPECT_NEAR(p.y, 44, 1e-4);
  EXPECT_EQ(engine::pasteBufferTop(w()), 2);
}

}  // namespace hardware_mates_test
}  // namespace
}  // namespace fold
