// The order and numbering commands on the fixture's root section: where
// ITEm and LASt put the next number, what REOrder and REVerse do to a
// range's numbers, directions and the view, SEQUENCE's chain, WORk's report,
// the position line and the filleting of a chain. Numbers and texts are
// worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "engine/context/view.h"
#include "engine/drawing/user_line_types.h"
#include "engine/geometry_commands/order_commands.h"
#include "engine/geometry_commands/item_reports.h"
#include "engine/session/text_output.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace order_commands_test {

// Runs command strings against a fixture's root section and compares the returned status, the
// numbers and directions of the items, the view's next number and the text written with results
// worked out by hand. Item numbers are held in hundredths of the typed ones, so "1.5" in a command
// is 150 in a section. The window collects output over several commands until a test clears its
// text, so a test either clears it first or expects the texts joined together. The fixture puts
// the window into the engine's global output settings before a test and takes it out afterwards.
class LineCollector : public TextWindow {
 public:
  // The end-of-line code becomes '\n', so expected output can be written as ordinary string
  // literals.
  void showBytes(std::span<const char> bytes) override {
    for (char c : bytes) text += c == static_cast<char>(kEndOfLineCode) ? '\n' : c;
  }
  void drawPending() override {}
  // Answers at once, so code that waits for a key cannot block a test.
  uint8_t waitForKey() override { return kEndOfLineCode; }
  void clear() override {}
  std::string text;
};

class OrderCommandsTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    engineGlobals().output.outputLineLength = 0;
    engineGlobals().output.window = &window;
  }
  void TearDown() override {
    // The global outlives this fixture, and the window is a member of it. Left set, the pointer
    // would dangle once the test object is destroyed.
    engineGlobals().output.window = nullptr;
    DrawingFixture::TearDown();
  }
  void line(int number, Point2D s, Point2D e, ItemTreeNode* section = nullptr) {
    LineItem* item = testkit::line(s, e);
    item->number = static_cast<int16_t>(number);
    insertItemInSection(&workspace, item, section ? section : workspace.root, nullptr);
  }
  // Lists sub-sections as well as items, in the order in which the section is walked, so one
  // comparison checks both the numbers and their order.
  std::vector<int> numbers(ItemTreeNode* section = nullptr) {
    std::vector<int> out;
    forEachEntry(section ? section : workspace.root,
                 [&](const SectionEntry& entry) { out.push_back(entry.number()); });
    return out;
  }
  LineCollector window;
};

// The next number is the first multiple of 100 above the last one: 1235 gives 1300, and 1200,
// already a multiple, also gives 1300. 30000 can still be reached from 29950, but nothing follows
// it, so the view is left without a current number.
TEST_F(OrderCommandsTest, LastRoundsUpToTheDefaultStep) {
  struct Case {
    int last;
    const char* status;
    int next;  // 0: the view has no current number afterwards ("WILNUM" is
               // a warning: shown, not returned)
  } cases[] = {{1235, "", 1300}, {29950, "", 30000}, {30000, "", 0}, {1200, "", 1300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    // Each row needs an empty section; otherwise a line of an earlier row could be the last one.
    TearDown();
    SetUp();
    line(c.last, {0, 0}, {10, 0});
    EXPECT_EQ(run("LASt CP"), c.status);
    EXPECT_EQ(view->flags[1], c.next ? 1 : 0);
    if (c.next) EXPECT_EQ(view->viewItemNumber, c.next);
  }
}

// Number 500 is taken, so "ITEm 5" fails. "ITEm 6 0.5" sets number 600 and step 50, and the
// current position becomes the end of item 500, the nearest before it: (10, 20). That line runs
// straight up, hence the angle of a quarter turn.
TEST_F(OrderCommandsTest, ItemTakesAFreeNumberAndReportsThePositionBeforeIt) {
  line(100, {0, 0}, {10, 0});
  line(500, {10, 0}, {10, 20});
  EXPECT_EQ(run("ITEm 5"), "UILEXT");
  window.text.clear();
  EXPECT_EQ(run("ITEm 6 0.5"), "");
  EXPECT_EQ(view->viewItemNumber, 600);
  EXPECT_EQ(view->viewNumberStep, 50);
  EXPECT_EQ(window.text, "  Current position:   10.00,  20.00\n");
  EXPECT_NEAR(view->currentAngle, 1.5707963f, 1e-5f);
}

// Positions are divided by the unit factor before they are written: 50.8 / 25.4 = 2.000 and
// -1234.5 / 25.4 = -48.602. With factor 1 two decimals are usual, but -1234.50 would need eight
// characters where the column has seven, so one decimal is dropped.
TEST_F(OrderCommandsTest, PositionLineInAnInchWorkspaceHasThreeDecimals) {
  workspace.unitFactor = 25.4f;
  writeCurrentPosition(&workspace, {25.4f, 50.8f});
  writeCurrentPosition(&workspace, {-1234.5f, 0.0f});
  workspace.unitFactor = 1.0f;
  writeCurrentPosition(&workspace, {-1234.5f, 0.0f});
  EXPECT_EQ(window.text,
            "  Current position:   1.000,  2.000\n"
            "  Current position: -48.602,  0.000\n"
            "  Current position: -1234.5,   0.00\n");
}

TEST_F(OrderCommandsTest, ReorderMovesTheRangeAndShrinksTheStepToFit) {
  // Each start x equals the typed item number, so a line can still be recognised after it has been
  // renumbered.
  for (int i = 1; i <= 4; ++i) line(i * 100, {float(i), 0}, {float(i + 1), 0});
  EXPECT_EQ(run("REOrder 1 4"), "UIDMIS");
  EXPECT_EQ(run("REOrder 4 1 ITEm 20"), "UIRERR");
  EXPECT_EQ(run("REOrder 1 2 3 ITEm 20"), "UIDSUR");
  EXPECT_EQ(run("REOrder 7 9 ITEm 20"), "");  // the warning "WILNON": nothing moves
  EXPECT_EQ(numbers(), (std::vector<int>{100, 200, 300, 400}));
  EXPECT_EQ(run("REOrder 1 4 ITEm 20"), "");
  EXPECT_EQ(numbers(), (std::vector<int>{2000, 2100, 2200, 2300}));
  EXPECT_FLOAT_EQ(lineAt(2000)->geometry.start.x, 1.0f);  // order kept, no reversal
  EXPECT_EQ(view->viewItemNumber, 2400);

  // Moves the range back to 1..4, so the next cases start from the same numbers with an obstacle
  // at 2150.
  EXPECT_EQ(run("REOrder 20 23 ITEm 1"), "");
  EXPECT_EQ(numbers(), (std::vector<int>{100, 200, 300, 400}));
  line(2150, {9, 9}, {10, 9});
  EXPECT_EQ(run("REOrder 1 4 ITEm 21.5"), "UILEXT");
  // Four items between 20.00 and 21.50: the room 37 per item gives step 0.10.
  EXPECT_EQ(run("REOrder 1 4 ITEm 20"), "");
  EXPECT_EQ(numbers(), (std::vector<int>{2000, 2010, 2020, 2030, 2150}));
  // No room for four items between 21.40 and 21.41.
  line(2141, {0, 9}, {1, 9});
  EXPECT_EQ(run("REOrder 20 20.3 ITEm 21.4"), "UIRNUM");
  // The failed move from 2000..2030 leaves the numbers as they were: a range is moved whole or not
  // at all.
  EXPECT_EQ(numbers(), (std::vector<int>{2000, 2010, 2020, 2030, 2141, 2150}));
}

// A number n in the range 100..300 becomes 100 + 300 - n, so 200 keeps its number and merely
// changes direction. Item 400 closes the square but lies outside the range, and must keep both its
// number and its direction.
TEST_F(OrderCommandsTest, ReverseTurnsTheRangeRoundAndReports) {
  line(100, {0, 0}, {10, 0});
  line(200, {10, 0}, {10, 10});
  line(300, {10, 10}, {0, 10});
  line(400, {0, 10}, {0, 0});
  view->viewItemNumber = 150;
  EXPECT_EQ(run("REVerse 1 3"), "");
  EXPECT_EQ(numbers(), (std::vector<int>{100, 200, 300, 400}));
  // 3.00 was 1.00 reversed, 1.00 was 3.00 reversed.
  EXPECT_FLOAT_EQ(lineAt(300)->geometry.start.x, 10.0f);
  EXPECT_FLOAT_EQ(lineAt(300)->geometry.end.x, 0.0f);
  EXPECT_FLOAT_EQ(lineAt(100)->geometry.start.x, 0.0f);
  EXPECT_FLOAT_EQ(lineAt(100)->geometry.start.y, 10.0f);
  EXPECT_FLOAT_EQ(lineAt(200)->geometry.start.y, 10.0f);
  EXPECT_FLOAT_EQ(lineAt(400)->geometry.start.y, 10.0f);  // outside the range
  // The next number 1.50 is mirrored to 2.50.
  EXPECT_EQ(view->viewItemNumber, 250);
  // Cuts the text off before the position line, so the comparison covers just the counts and the
  // next number.
  EXPECT_EQ(window.text.substr(0, window.text.find("  Current position")),
            "  3 items reversed.\n  Current line number:   2.50\n");
  window.text.clear();
  EXPECT_EQ(run("REVerse 4 4"), "");
  EXPECT_EQ(window.text.substr(0, 18), "  1 item reversed.");
  EXPECT_EQ(run("REVerse 3 1"), "UIRERR");
}

// The changed region has to cover the cut as well as the line. The lines reversed span 0..10 both
// ways; widened by the bevel's 2 on each side this gives the box -2..12.
TEST_F(OrderCommandsTest, ReversingASideBevelRedrawsBeyondTheRange) {
  // A side bevel 2 wide: its cut lies beside the line.
  ASSERT_EQ(defineUserLineType(&workspace, "Bevel", "", -8, "1 0 2", "", "", "", "", -1), 41);
  line(100, {0, 0}, {10, 0});
  LineItem* bevel = testkit::line({10, 0}, {10, 10});
  bevel->number = 200;
  bevel->typeCode = 41;
  insertItemInSection(&workspace, bevel, workspace.root, nullptr);
  line(300, {10, 10}, {0, 10});
  view->changeRegion = std::make_unique<ViewChangeRegion>();
  EXPECT_EQ(run("REVerse 1 1"), "");
  EXPECT_TRUE(view->changeRegion->boxes.empty());  // a plain line: nothing more
  EXPECT_EQ(run("REVerse 1 3"), "");
  ASSERT_EQ(view->changeRegion->boxes.size(), 1u);
  const BoundingBox& box = view->changeRegion->boxes.front();
  EXPECT_FLOAT_EQ(box.xmin, -2.0f);
  EXPECT_FLOAT_EQ(box.xmax, 12.0f);
  EXPECT_FLOAT_EQ(box.ymin, -2.0f);
  EXPECT_FLOAT_EQ(box.ymax, 12.0f);
}

// The section and the line swap places, 100 + 200 - n. The report counts them apart, since a
// section is renumbered but not reversed.
TEST_F(OrderCommandsTest, ReverseRenumbersSectionsAndNamesThem) {
  ItemTreeNode* a = defineSection(newNamedSectionNode(""), "A", 100, workspace.root);
  line(200, {0, 0}, {1, 0});
  window.text.clear();
  EXPECT_EQ(run("REVerse 1 2"), "");
  EXPECT_EQ(findSectionNode(workspace.root, 200), a);
  EXPECT_EQ(window.text.substr(0, window.text.find("  Current")), "  1 item reversed.\n  1 section renumbered.\n");
}

TEST_F(OrderCommandsTest, LayoutNamesTheSubSectionsInOrder) {
  ItemTreeNode* first = defineSection(newNamedSectionNode(""), "X", 500, workspace.root);
  ItemTreeNode* second = defineSection(newNamedSectionNode(""), "Y", 900, workspace.root);
  EXPECT_EQ(run("REOrder 0 90 LAYOUT"), "");
  EXPECT_EQ(first->firstNumber, 100);
  EXPECT_EQ(second->firstNumber, 200);
  // The name field is ten characters filled up with blanks, so it is read by length and the blanks
  // belong to the expected text.
  EXPECT_EQ(std::string(first->record->name.data(), 10), "N1        ");
  EXPECT_EQ(std::string(second->record->name.data(), 10), "N2        ");
  EXPECT_EQ(view->viewItemNumber, 300);
}

// From (0,0) the chain takes item 200, then 100 from (10,0), then 300 turned round to start at
// (10,10), whatever the order of their numbers. The copies go into a group at the view's next
// number, 15000.
TEST_F(OrderCommandsTest, SequenceChainsCopiesIntoANewGroup) {
  line(100, {10, 0}, {10, 10});
  line(200, {0, 0}, {10, 0});
  line(300, {0, 10}, {10, 10});  // runs against the chain: taken reversed
  view->viewItemNumber = 15000;
  EXPECT_EQ(run("SEQUENCE 1..3"), "UIDMIS");
  EXPECT_EQ(run("SEQUENCE 1..3 FROm 0,0"), "");
  ItemTreeNode* group = findSectionNode(workspace.root, 15000);
  ASSERT_NE(group, nullptr);
  std::vector<Point2D> starts;
  forEachEntry(group, [&](const SectionEntry& entry) {
    if (const LineItem* l = asLine(entry.item)) starts.push_back(l->geometry.start);
  });
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_FLOAT_EQ(starts[0].x, 0.0f);
  EXPECT_FLOAT_EQ(starts[1].x, 10.0f);
  EXPECT_FLOAT_EQ(starts[2].y, 10.0f);
  EXPECT_FLOAT_EQ(starts[2].x, 10.0f);
  EXPECT_FLOAT_EQ(lineAt(300)->geometry.start.x, 0.0f);  // the listed items stay as they were

  // Item 200 ends at (10,0) and item 400 starts at x = 20.01, so the chain cannot be continued.
  line(400, {20.01f, 0}, {30, 0});
  EXPECT_EQ(run("SEQUENCE 2 4 FROm 0,0"), "UKFEND");
}

TEST_F(OrderCommandsTest, WorkReportsTheWorkingSection) {
  ItemTreeNode* a = defineSection(newNamedSectionNode(""), "A", 100, workspace.root);
  defineSection(newNamedSectionNode(""), "B", 100, a);
  EXPECT_EQ(run("WORk"), "");
  EXPECT_EQ(run("WORk A:B"), "");
  EXPECT_EQ(run("WORk :"), "");
  EXPECT_EQ(window.text, "Working section is top section.\nWorking section is :A:B\nWorking section is top section.\n");
  EXPECT_EQ(run("WORk NOSUCH"), "USNNOT");
  EXPECT_EQ(run("SCRoll 5"), "");
}

// Each side of 10 loses the radius 1 at both ends and keeps 8. Four arcs, not three, show that the
// corner where the last line meets the first is rounded too.
TEST_F(OrderCommandsTest, FilletingAClosedSquareGivesFourArcs) {
  Item* list = nullptr;
  Item** tail = &list;
  const Point2D corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i) {
    *tail = testkit::line(corners[i], corners[(i + 1) % 4]);
    tail = &(*tail)->next;
  }
  filletItemChain(1.0f, &list);
  // Takes ownership after the call, because filleting is given the address of the list's head and
  // may change it.
  ItemListPtr owned(list);
  int lines = 0, arcs = 0;
  for (const Item* item = list; item; item = item->next) {
    const SegmentGeom& g = asLine(item)->geometry;
    if (g.radius > 0.0f) {
      ++arcs;
      EXPECT_NEAR(std::fabs(g.radius), 1.0f, 1e-4f);
    } else {
      ++lines;
      EXPECT_NEAR(g.length, 8.0f, 1e-3f);
    }
  }
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(arcs, 4);
}

}  // namespace order_commands_test
}  // namespace
}  // namespace engine
