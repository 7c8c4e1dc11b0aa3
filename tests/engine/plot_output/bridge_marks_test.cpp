// Bridge marks of plotted cutting lines: the table entry by width, texts and
// ticks, crowded marks, bridges split over the joint of two lines, reserved
// line types, the plot scale and texts kept upright.
#include "engine/plot_output/bridge_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/chained_string.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace bridge_marks_test {

constexpr float kPi = 3.14159265f;

// Owns the item chain that makeBridgeMarks returns and frees it when the test scope ends. The
// vectors from lines() and texts() hold borrowed pointers in chain order, so they must not be used
// after this object is gone. A null list is fine: both come back empty and the destructor does
// nothing.
struct Marks {
  explicit Marks(Item* list) : list(list) {}
  ~Marks() {
    // The successor is read before freeItem, because the item is gone afterwards. Clearing next
    // first hands freeItem a single detached item rather than the head of the remaining chain.
    while (list) {
      Item* next = list->next;
      list->next = nullptr;
      freeItem(&list);
      list = next;
    }
  }
  std::vector<const LineItem*> lines() const {
    std::vector<const LineItem*> out;
    for (const Item* i = list; i; i = i->next)
      if (const LineItem* l = asLine(i)) out.push_back(l);
    return out;
  }
  std::vector<const TextItem*> texts() const {
    std::vector<const TextItem*> out;
    for (const Item* i = list; i; i = i->next)
      if (i->kind == ItemKind::Text) out.push_back(static_cast<const TextItem*>(i));
    return out;
  }
  Item* list;
};

// Each test fills the table with entry(), builds cutting lines with line() and passes the chain
// head, the line to mark and the table to makeBridgeMarks. The fixture keeps the cutting lines
// until TearDown, while the marks belong to Marks.
class BridgeMarksTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The lines are still linked to one another, so each is detached before it is freed. The
    // vector, not the chain, drives the loop, so cutting the links loses nothing.
    for (LineItem* l : made) {
      l->next = nullptr;
      Item* item = l;
      freeItem(&item);
    }
  }
  // Builds a line with bridges centred at the given distances from its start point. A distance may
  // lie beyond the end, as for a bridge that hangs over a joint. Side 2 is stored as side code 20,
  // and the line numbers run 100, 200, 300 in order of creation.
  LineItem* line(Point2D a, Point2D b, std::initializer_list<float> positions, float width, int side = 2,
                 int type = 1) {
    BridgeLayout layout;
    layout.mode = 3;
    layout.sideCode = static_cast<int16_t>(side * 10);
    layout.bridgeWidth = width;
    // The count serves as the write index and moves on after each store, so {5, 12} fills slots 0
    // and 1 and leaves bridgeCount at 2.
    for (float p : positions) layout.bridgePositions[static_cast<size_t>(layout.bridgeCount++)] = p;
    LineItem* l = testkit::line(a, b,
                                {.type = static_cast<int16_t>(type),
                                 .number = static_cast<int16_t>(100 * (made.size() + 1)),
                                 .bridges = &layout});
    // Each new line is hooked behind the one before, so the lines of a test form one chain. The
    // joint tests depend on this to find the neighbour of a line.
    if (!made.empty()) made.back()->next = l;
    made.push_back(l);
    return l;
  }
  // Appends an entry for bridges up to the threshold width. The tick runs from tickFrom to tickTo
  // across the line, with 0 on the line itself. Tests add entries in rising order of threshold,
  // and the last one also serves the wider bridges.
  void entry(float threshold, int kind, float from = -1.0f, float to = 1.0f) {
    BridgeMarkEntry e;
    e.threshold = threshold;
    e.kind = kind;
    e.tickFrom = from;
    e.tickTo = to;
    e.textHeight = 1.5f;
    e.textOffset = 2.0f;
    e.sizeBase = 1.0f;
    e.sizePerWidth = 1.0f;
    table.entries.push_back(std::move(e));
  }
  std::vector<LineItem*> made;
  BridgeMarkTable table;
};

TEST_F(BridgeMarksTest, TicksComeFromTheEntryOfTheWidth) {
  entry(1.0f, 1);
  entry(5.0f, 2, 0.0f, 3.0f);
  // Width 1 equals the first threshold and still takes that entry, so the limit is inclusive. Kind
  // 1 gives one tick per bridge, two here; kind 2 would have given four.
  LineItem* l = line({0, 0}, {20, 0}, {5, 12}, 1.0f);
  Marks m(makeBridgeMarks(nullptr, nullptr, l, *l, table, nullptr, false));
  ASSERT_EQ(m.lines().size(), 2u);
  EXPECT_NEAR(m.lines()[0]->geometry.start.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(m.lines()[0]->geometry.start.y, -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(m.lines()[0]->geometry.end.y, 1.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(m.lines()[0]->typeCode, 17);
  // Wider than every threshold: the last entry, two ticks at the gap ends.
  LineItem* wide = line({0, 0}, {20, 0}, {10}, 6.0f);
  Marks w(makeBridgeMarks(nullptr, nullptr, wide, *wide, table, nullptr, false));
  ASSERT_EQ(w.lines().size(), 2u);
  // The gap is 6 wide around 10, so its ends lie at 10 - 3 = 7 and 10 + 3 = 13.
  EXPECT_NEAR(w.lines()[0]->geometry.start.x, 7.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(w.lines()[1]->geometry.start.x, 13.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(w.lines()[1]->geometry.end.y, 3.0f, testkit::kRoundingTolerance);
}

TEST_F(BridgeMarksTest, ATextTooCloseBehindTheBridgeBeforeBecomesATick) {
  entry(5.0f, 4);
  // The centres are only 0.5 apart while the text is 1.5 high, so there is no room for a second
  // label. Kind 4 draws a text and a tick for the first bridge and only the tick for the second.
  LineItem* l = line({0, 0}, {20, 0}, {5, 5.5f}, 2.0f);
  Marks m(makeBridgeMarks(nullptr, nullptr, l, *l, table, nullptr, false));
  ASSERT_EQ(m.texts().size(), 1u);
  // The label is the bridge width, with no trailing decimals for 2.0. It stands textOffset = 2
  // above the line.
  EXPECT_EQ(stringToStd(m.texts()[0]->text), "2");
  EXPECT_EQ(m.texts()[0]->justification, 7);  // bottom centre
  EXPECT_NEAR(m.texts()[0]->placement.position.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(m.texts()[0]->placement.position.y, 2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(m.texts()[0]->placement.size, 1.5f, testkit::kRoundingTolerance);
  ASSERT_EQ(m.lines().size(), 2u);  // the first mark's tick and the plain tick
  EXPECT_NEAR(m.lines()[1]->geometry.start.x, 5.5f, testkit::kRoundingTolerance);
}

TEST_F(BridgeMarksTest, TextsOnALineRunningLeftAreTurnedUpright) {
  entry(5.0f, 4);
  // The line runs at half a turn, so a text following it would stand on its head. It is turned
  // back to angle 0, and its anchor changes from bottom centre to top centre along with it.
  LineItem* l = line({20, 0}, {0, 0}, {10}, 0.05f);
  Marks m(makeBridgeMarks(nullptr, nullptr, l, *l, table, nullptr, false));
  ASSERT_EQ(m.texts().size(), 1u);
  EXPECT_EQ(stringToStd(m.texts()[0]->text), "0.05");  // four decimals below 0.1
  EXPECT_EQ(m.texts()[0]->justification, 1);          // top centre
  // The remainder by a full turn accepts 0, 2 pi or another whole number of turns, as they all
  // look the same on the plot.
  EXPECT_NEAR(std::remainder(m.texts()[0]->placement.angle, 2.0f * kPi), 0.0f, testkit::kRoundingTolerance);
}

TEST_F(BridgeMarksTest, ABridgeSplitOverAJointIsMarkedOnceOnTheLineHoldingItsCentre) {
  entry(5.0f, 1);
  // Both lines describe the same bridge: 10.2 along the first and 0.2 along the second are both x
  // = 10.2. With width 1 it spans 9.7 to 10.7, so the joint at 10 cuts it and its centre lies on
  // the second line.
  LineItem* a = line({0, 0}, {10, 0}, {10.2f}, 1.0f);
  LineItem* b = line({10, 0}, {20, 0}, {0.2f}, 1.0f);
  // The fourth argument picks the end of the line: 2 is its end point and 1 its start. The answer
  // 2 means the neighbour holds the centre and makes the mark, 1 means this line marks the whole
  // bridge, and 0 means there is no bridge shared over the joint.
  EXPECT_EQ(bridgeAtChainJoin(nullptr, a, 1.0f, 2, *a), 2);
  EXPECT_EQ(bridgeAtChainJoin(nullptr, a, 1.0f, 1, *b), 1);
  Marks ma(makeBridgeMarks(nullptr, nullptr, a, *a, table, nullptr, false));
  Marks mb(makeBridgeMarks(nullptr, nullptr, a, *b, table, nullptr, false));
  EXPECT_TRUE(ma.lines().empty());
  ASSERT_EQ(mb.lines().size(), 1u);
  // Marking only the part on this line, from 10 to 10.7, would put the tick at 10.35. The value
  // 10.2 shows that the whole bridge was taken.
  EXPECT_NEAR(mb.lines()[0]->geometry.start.x, 10.2f,
              testkit::kComputedTolerance);  // a full mark at the centre
}

TEST_F(BridgeMarksTest, ACentreOnTheJointMarksBothLines) {
  entry(5.0f, 1);
  LineItem* a = line({0, 0}, {10, 0}, {10.0f}, 1.0f);
  LineItem* b = line({10, 0}, {20, 0}, {0.0f}, 1.0f);
  // With the centre exactly on the joint neither line is preferred, so both ends answer 1.
  EXPECT_EQ(bridgeAtChainJoin(nullptr, a, 1.0f, 2, *a), 1);
  EXPECT_EQ(bridgeAtChainJoin(nullptr, a, 1.0f, 1, *b), 1);
  // Unequal widths are two bridges: each line marks its visible part.
  LineItem* c = line({20, 0}, {30, 0}, {0.0f}, 2.0f);
  EXPECT_EQ(bridgeAtChainJoin(nullptr, a, 1.0f, 1, *c), 0);
  Marks mc(makeBridgeMarks(nullptr, nullptr, a, *c, table, nullptr, false));
  ASSERT_EQ(mc.lines().size(), 1u);
  // This bridge is 2 wide and centred on x = 20, so the part on the line runs from 20 to 21 and
  // the tick goes to its middle, 20.5.
  EXPECT_NEAR(mc.lines()[0]->geometry.start.x, 20.5f, testkit::kComputedTolerance);
}

TEST_F(BridgeMarksTest, ReservedLinesGetNoMarkForAHangingBridge) {
  entry(5.0f, 1);
  // Line type 2 is a reserved one. The bridge at 9.8 reaches 10.3, past the end at 10, and is left
  // out, while the one at 5 lies wholly inside and is marked as usual.
  LineItem* crease = line({0, 0}, {10, 0}, {9.8f, 5}, 1.0f, 2, 2);
  Marks m(makeBridgeMarks(nullptr, nullptr, crease, *crease, table, nullptr, false));
  ASSERT_EQ(m.lines().size(), 1u);
  EXPECT_NEAR(m.lines()[0]->geometry.start.x, 5.0f, testkit::kRoundingTolerance);
}

TEST_F(BridgeMarksTest, ThePlotScaleHalvesTheLookupAndDoublesTheMark) {
  entry(1.0f, 1);
  entry(5.0f, 2);
  LineItem* l = line({0, 0}, {40, 0}, {20}, 2.0f);
  const Transform2D scale2{0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 2.0f};
  // The drawn width 2 is divided by the scale 2 before the lookup, giving 1, which the first entry
  // takes. The tick from -1 to 1 is then multiplied by 2. Without the division the second entry
  // would give two ticks.
  Marks m(makeBridgeMarks(nullptr, nullptr, l, *l, table, &scale2, false));
  ASSERT_EQ(m.lines().size(), 1u);  // width 1 in design units: the first entry
  EXPECT_NEAR(m.lines()[0]->geometry.start.y, -2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(m.lines()[0]->geometry.end.y, 2.0f, testkit::kRoundingTolerance);
}

TEST_F(BridgeMarksTest, SideAndMirrorFlipTheMark) {
  // The tick must be lopsided, 0 to 1, because one from -1 to 1 would look the same after a flip.
  // Side 1 turns it to -1, and the mirror flag turns it back to 1.
  entry(5.0f, 1, 0.0f, 1.0f);
  LineItem* l = line({0, 0}, {20, 0}, {10}, 1.0f, 1);
  Marks m(makeBridgeMarks(nullptr, nullptr, l, *l, table, nullptr, false));
  ASSERT_EQ(m.lines().size(), 1u);
  EXPECT_NEAR(m.lines()[0]->geometry.end.y, -1.0f, testkit::kRoundingTolerance);
  Marks mm(makeBridgeMarks(nullptr, nullptr, l, *l, table, nullptr, true));
  EXPECT_NEAR(mm.lines()[0]->geometry.end.y, 1.0f, testkit::kRoundingTolerance);
}

TEST_F(BridgeMarksTest, AMissingSymbolIsATickAndKindSevenLiesAlongTheLine) {
  // With no workspace there is no loader to supply the symbol, so the mark falls back to a tick
  // with the extents of this same entry.
  BridgeMarkEntry e;
  e.threshold = 1.0f;
  e.kind = 3;
  e.symbolName = "NOSUCH";
  e.tickFrom = -1.0f;
  e.tickTo = 1.0f;
  table.entries.push_back(std::move(e));
  entry(5.0f, 7);
  LineItem* l = line({0, 0}, {20, 0}, {5}, 1.0f);
  Marks m(makeBridgeMarks(nullptr, nullptr, l, *l, table, nullptr, false));
  ASSERT_EQ(m.lines().size(), 1u);
  EXPECT_NEAR(m.lines()[0]->geometry.end.y, 1.0f, testkit::kRoundingTolerance);
  LineItem* w = line({0, 0}, {20, 0}, {10}, 3.0f);
  Marks mw(makeBridgeMarks(nullptr, nullptr, w, *w, table, nullptr, false));
  ASSERT_EQ(mw.lines().size(), 1u);
  // Width 3 is over the first threshold and takes kind 7: one segment that bridges the gap, from
  // 10 - 1.5 = 8.5 to 10 + 1.5 = 11.5, lying on the line.
  EXPECT_NEAR(mw.lines()[0]->geometry.start.x, 8.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(mw.lines()[0]->geometry.end.x, 11.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(mw.lines()[0]->geometry.end.y, 0.0f, testkit::kRoundingTolerance);
  // No bridges, no marks.
  LineItem* plain = line({0, 0}, {5, 0}, {}, 1.0f);
  EXPECT_EQ(makeBridgeMarks(nullptr, nullptr, plain, *plain, table, nullptr, false), nullptr);
}

// A named symbol comes from the loader of the workspace's services: its items
// are drawn at the bridge, taking the mark line type unless they keep theirs.
TEST_F(BridgeMarksTest, ASymbolMarkDrawsTheItemsTheServicesLoad) {
  EngineServices services;
  // The symbol is two bars around its own origin, each from -2 to 2. One has an ordinary type,
  // which is replaced by the mark type 17, and the other has type 99, which is kept.
  services.bridgeMarkSymbols = [](EngineContext*, const std::string& name) -> Item* {
    if (name != "BAR") return nullptr;
    LineItem* first = testkit::line({-2, -2}, {2, -2}, {.type = 1});
    first->next = testkit::line({-2, 2}, {2, 2}, {.type = 99});
    return first;
  };
  WorkspacePtr workspace = makeWorkspace(services);
  BridgeMarkEntry e;
  e.threshold = 5.0f;
  e.kind = 3;
  e.symbolName = "BAR";
  table.entries.push_back(std::move(e));
  LineItem* l = line({0, 0}, {20, 0}, {5}, 1.0f);
  Marks m(makeBridgeMarks(workspace.get(), nullptr, l, *l, table, nullptr, false));
  ASSERT_EQ(m.lines().size(), 2u);
  EXPECT_EQ(m.lines()[0]->typeCode, 17);
  EXPECT_EQ(m.lines()[1]->typeCode, 99);
  // Placed at bridge position 5, the bars span 5 - 2 = 3 to 5 + 2 = 7. Taking the smaller and
  // larger x, and y without its sign, leaves the direction and order of the bars open.
  for (const LineItem* mark : m.lines()) {
    EXPECT_NEAR(std::fmin(mark->geometry.start.x, mark->geometry.end.x), 3.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(std::fmax(mark->geometry.start.x, mark->geometry.end.x), 7.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(std::fabs(mark->geometry.start.y), 2.0f, testkit::kRoundingTolerance);
  }
}

}  // namespace bridge_marks_test
}  // namespace
}  // namespace engine
