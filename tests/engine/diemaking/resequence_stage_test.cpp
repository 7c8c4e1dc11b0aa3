// Resequencing lines for a cutting machine: runs cut in one go, the least
// pen-up travel between them, closed runs opened at a corner, units kept
// whole, and directions kept where a line type asks for it.
#include "engine/diemaking/resequence_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/item_list.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {
namespace resequence_stage_test {

// Fixture that builds a chained item list by hand, hands its head to the resequencing calls, which
// rewrite it in place, and reads the result back as short strings. Lines go in through the drawing
// helpers, a start point may be set through the parsed command data, and the outcome is compared
// by order and direction. Status code and parsed data are global to the engine, so they are
// cleared before and after each test; the list is freed between runs within a test, since new
// items are appended to whatever it still holds.
class Resequence : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override {
    freeItemList(&list);
    freeScanFilterPool();
    clear();
  }
  // Dropping the presence bits is enough to withdraw a start point: the numbers stay behind, but
  // near() writes them again before setting its bit.
  static void clear() {
    EngineGlobals& g = engineGlobals();
    g.statusCode.clear();
    g.parsed.present.reset();
  }
  void add(Item* item) {
    Item** tail = &list;
    while (*tail) tail = &(*tail)->next;
    *tail = item;
  }
  void line(Point2D a, Point2D b, int16_t type = 1) {
    auto* item = newItemOf<LineItem>();
    item->typeCode = type;
    item->geometry.start = a;
    item->geometry.end = b;
    item->geometry.length = std::hypot(b.x - a.x, b.y - a.y);
    // A negative radius marks the segment as straight.
    item->geometry.radius = -1.0f;
    add(item);
  }
  // A unit square with (x, y) at its lower left, drawn counter-clockwise; each line starts exactly
  // where the one before ends, so the four form a closed run.
  void rectangle(float x, float y) {
    line({x, y}, {x + 1, y});
    line({x + 1, y}, {x + 1, y + 1});
    line({x + 1, y + 1}, {x, y + 1});
    line({x, y + 1}, {x, y});
  }
  // "S<name>", "E", or the line as "x0,y0>x1,y1".
  std::vector<std::string> described() const {
    std::vector<std::string> out;
    for (const Item* item = list; item; item = item->next) {
      if (const SectionItem* s = asSection(item)) {
        std::string name(s->name.data(), s->name.size());
        // The name is cut at its first blank; without one, find gives npos and the whole name is
        // kept.
        out.push_back("S" + name.substr(0, name.find(' ')));
      } else if (item->kind == ItemKind::End) {
        out.push_back("E");
      } else if (const LineItem* l = asLine(item)) {
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g>%g,%g", l->geometry.start.x, l->geometry.start.y, l->geometry.end.x,
                      l->geometry.end.y);
        out.push_back(text);
      } else {
        out.push_back("?");
      }
    }
    return out;
  }
  // Gives the start point as word 169 of the parsed command, with its two numbers from index 1 on.
  // It holds for every later call in the same test, until clear() runs.
  void near(float x, float y) {
    EngineGlobals& g = engineGlobals();
    g.parsed.numbers[1] = x;
    g.parsed.numbers[2] = y;
    g.parsed.slots[169].firstNumber = 1;
    g.parsed.slots[169].numberCount = 2;
    g.parsed.present.set(169);
  }

  Item* list = nullptr;
};

TEST_F(Resequence, ClosedRunsGoIntoLinesSectionsOpenedAtACorner) {
  rectangle(0, 0);
  rectangle(5, 0);
  resequenceItems(1, 1.0f, &list);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  const std::vector<std::string> got = described();
  // Two sections of six entries each: the heading, four lines and the end. Mode 0 below adds no
  // sections, which leaves 8.
  ASSERT_EQ(got.size(), 12u);
  EXPECT_EQ(got[0], "SLINES1");
  EXPECT_EQ(got[5], "E");
  EXPECT_EQ(got[6], "SLINES2");
  EXPECT_EQ(got[11], "E");
  // Each rectangle is walked once all the way round from one corner.
  for (int s : {1, 7}) {
    // Three joints are compared for four lines, from index 1 or 7 just after the heading; the
    // closing joint back to the first corner is not compared.
    for (int k = 0; k < 3; ++k) {
      const std::string& a = got[static_cast<size_t>(s + k)];
      const std::string& b = got[static_cast<size_t>(s + k + 1)];
      EXPECT_EQ(a.substr(a.find('>') + 1), b.substr(0, b.find('>'))) << a << " then " << b;
    }
  }
  freeItemList(&list);
  rectangle(0, 0);
  rectangle(5, 0);
  resequenceItems(0, 1.0f, &list);
  EXPECT_EQ(described().size(), 8u);
}

TEST_F(Resequence, AnOpenChainStartsAtTheEndNearestTheStartPoint) {
  line({0, 0}, {1, 0});
  line({1, 0}, {2, 0});
  resequenceItems(0, 1.0f, &list);
  EXPECT_EQ(described(), (std::vector<std::string>{"0,0>1,0", "1,0>2,0"}));
  freeItemList(&list);
  line({0, 0}, {1, 0});
  line({1, 0}, {2, 0});
  // From (3,0) the end at (2,0) is 1 away and the one at (0,0) is 3, so the chain is walked
  // backwards: the order of the lines and the ends of each are swapped.
  near(3, 0);
  resequenceItems(0, 1.0f, &list);
  EXPECT_EQ(described(), (std::vector<std::string>{"2,0>1,0", "1,0>0,0"}));
  // A composite line type keeps its direction when walked backwards, and so
  // does every line when reversing is not allowed (mode 3).
  for (const auto& [type, mode] : {std::pair<int16_t, int>{45, 0}, {1, 3}}) {
    freeItemList(&list);
    line({0, 0}, {1, 0}, type);
    line({1, 0}, {2, 0}, type);
    resequenceItems(mode, 1.0f, &list);
    EXPECT_EQ(described(), (std::vector<std::string>{"0,0>1,0", "1,0>2,0"})) << type;
  }
}

TEST_F(Resequence, SeparateSegmentsAreOrderedForTheLeastTravel) {
  line({10, 0}, {11, 0});
  line({0, 0}, {1, 0});
  line({5, 0}, {6, 0});
  near(0, 0);
  resequenceItems(0, 1.0f, &list);
  // Pen-up travel is 0 + 4 + 4 = 8; in the order drawn it would be 10 + 11 + 4 = 25.
  EXPECT_EQ(described(), (std::vector<std::string>{"0,0>1,0", "5,0>6,0", "10,0>11,0"}));
}

TEST_F(Resequence, UnitsKeepTheirSectionsWhole) {
  line({10, 0}, {11, 0});
  add(newItemOf<SectionItem>());
  line({0, 0}, {1, 0});
  line({1, 0}, {1, 1});
  Item* end = nullptr;
  (void)newItem(&end, static_cast<int32_t>(ItemKind::End));
  add(end);
  near(0, 0);
  resequenceItems(2, 1.0f, &list);
  // The section moves ahead of the loose line as one block, heading and end included; its "S" is
  // bare because the item was given no name.
  EXPECT_EQ(described(), (std::vector<std::string>{"S", "0,0>1,0", "1,0>1,1", "E", "10,0>11,0"}));
}

TEST_F(Resequence, ByLineTypeAndNothingToOrder) {
  line({0, 0}, {1, 0}, 2);
  line({5, 0}, {6, 0}, 1);
  add(newItemOf<TextItem>());
  resequenceByLineType(1.0f, &list);
  // The text is dropped from the list, and the line of type 1 comes first although it was added
  // second.
  ASSERT_EQ(described().size(), 2u);
  EXPECT_EQ(list->typeCode, 1);
  EXPECT_EQ(list->next->typeCode, 2);
  freeItemList(&list);
  add(newItemOf<TextItem>());
  resequenceItems(0, 1.0f, &list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(engineStatus().statusCode, status::WILNON);
}

}  // namespace resequence_stage_test
}  // namespace
}  // namespace engine
