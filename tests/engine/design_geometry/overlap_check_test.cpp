// The overlap and crossing check: pair tests, the tree search, what the
// check does to the first section and its verdict.
#include "engine/design_geometry/overlap_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_items.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/text_output.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace overlap_check_test {

using testing::TreeWorkspace;

// Runs the overlap and crossing check on small drawings and compares what it writes, the flags and
// codes it leaves in overlapSettings(), and the lines that remain in the sections. A test that
// reads the verdict puts a Captured in place before the check, so that the output lands in its
// window, and asks for the text afterwards. The settings and the text output are shared by the
// whole program, so the tests that call the pair functions directly set the tolerance first
// instead of relying on what an earlier test left.
class LineWindow final : public TextWindow {
 public:
  void showBytes(std::span<const char> bytes) override {
    // A byte of 3 ends an output line; stored as a newline, it lets the expected verdicts be
    // written as ordinary text.
    for (char c : bytes) text += static_cast<uint8_t>(c) == 3 ? '\n' : c;
  }
  void drawPending() override {}
  // Answers at once, so output that pauses for a key cannot hold up a test.
  uint8_t waitForKey() override { return 3; }
  void clear() override {}
  std::string text;
};

// Captures what the check writes.
struct Captured {
  // The old window is remembered by the initialiser of saved, before the constructor body installs
  // the new one. The destructor body puts it back while window still exists, so the shared output
  // is not left pointing at a dead object.
  LineWindow window;
  TextWindow* saved = textOutput().window;
  Captured() { textOutput().window = &window; }
  ~Captured() { textOutput().window = saved; }
  std::string text() {
    // Text still held in the output line has not reached the window yet; without the flush it
    // would be missing. The window's text is not cleared, so it adds up over several checks.
    flushOutputLine(textOutput());
    return window.text;
  }
};

// Items of a section need numbers of their own.
int16_t nextNumber() {
  // The counter is shared by all tests and runs from 1 to 20000 before it starts again at 1 (20000
  // % 20000 + 1). That keeps it within int16_t and below the 30000 that one test gives to a
  // section.
  static int16_t n = 0;
  n = static_cast<int16_t>(n % 20000 + 1);
  return n;
}

LineItem* line(float x0, float y0, float x1, float y1, int16_t type = 1) {
  return testkit::line({x0, y0}, {x1, y1}, {.type = type, .number = nextNumber()});
}

struct Span {
  float x0, y0, x1, y1;
};

// Gives the lines below a section in a form that depends neither on their direction nor on their
// order in the tree.
std::vector<Span> spansOf(ItemTreeNode* section) {
  Item* linked = nullptr;
  collectItemNodes(section, &linked);
  std::vector<Span> out;
  for (const Item* item = linked; item; item = item->next) {
    // The cast is unchecked, so the section must hold nothing but lines when this is called; a
    // Bezier item would be misread.
    const SegmentGeom& g = static_cast<const LineItem*>(item)->geometry;
    Span s{g.start.x, g.start.y, g.end.x, g.end.y};
    // The end with the smaller x comes first, or the one with the smaller y on a vertical line:
    // {10, 0, 0, 0} becomes {0, 0, 10, 0}.
    if (s.x0 > s.x1 || (s.x0 == s.x1 && s.y0 > s.y1)) s = {s.x1, s.y1, s.x0, s.y0};
    out.push_back(s);
  }
  // Expected lists must be written in this same order: x0, then y0, x1 and y1. That is why {5, 0,
  // 5, 5} stands before {5, 0, 10, 0} in the crossing case.
  std::sort(out.begin(), out.end(), [](const Span& a, const Span& b) {
    return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
  });
  return out;
}

void expectSpans(ItemTreeNode* section, const std::vector<Span>& want) {
  const std::vector<Span> got = spansOf(section);
  // A different count ends this helper before the loop could index past the shorter list; the
  // calling test itself goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x0, want[i].x0, testkit::kChainedTolerance) << i;
    EXPECT_NEAR(got[i].y0, want[i].y0, testkit::kChainedTolerance) << i;
    EXPECT_NEAR(got[i].x1, want[i].x1, testkit::kChainedTolerance) << i;
    EXPECT_NEAR(got[i].y1, want[i].y1, testkit::kChainedTolerance) << i;
  }
}

// Two sections for checks of one against the other. The initialisers run after the TreeWorkspace
// base is built, so addSection can already be used, and A is added before B.
struct Sections : TreeWorkspace {
  ItemTreeNode* a = addSection("A", 100);
  ItemTreeNode* b = addSection("B", 200);
};

TEST(OverlapCheckTest, VerdictsAndWhatTheCheckLeavesInOneSection) {
  struct Case {
    const char* name;
    std::vector<Span> items;
    const char* verdict;
    // Overlap counts 1 and crossing 2, and the values add up: the case with both gives 3.
    int code;
    std::vector<Span> left;
  };
  // A covered line goes away whole, and one that sticks out keeps the part outside: 4..12 on 0..10
  // leaves 10..12. Crossing lines are each split where they meet, so two lines become four.
  const std::vector<Case> cases = {
      {"apart", {{0, 0, 10, 0}, {0, 5, 10, 5}}, "No overlap\n", 0, {{0, 0, 10, 0}, {0, 5, 10, 5}}},
      {"twice", {{0, 0, 10, 0}, {10, 0, 0, 0}}, "Overlapped\n", 1, {{0, 0, 10, 0}}},
      {"covered", {{0, 0, 10, 0}, {2, 0, 8, 0}}, "Overlapped\n", 1, {{0, 0, 10, 0}}},
      {"end part", {{0, 0, 10, 0}, {4, 0, 12, 0}}, "Overlapped\n", 1, {{0, 0, 10, 0}, {10, 0, 12, 0}}},
      {"crossing", {{0, 0, 10, 0}, {5, -5, 5, 5}}, "Crossed\n", 2, {{0, 0, 5, 0}, {5, -5, 5, 0}, {5, 0, 5, 5}, {5, 0, 10, 0}}},
      {"both",
       {{0, 0, 10, 0}, {2, 0, 8, 0}, {20, -5, 20, 5}, {15, 0, 25, 0}},
       "Overlapped and crossed\n",
       3,
       {{0, 0, 10, 0}, {15, 0, 20, 0}, {20, -5, 20, 0}, {20, 0, 20, 5}, {20, 0, 25, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeWorkspace t;
    for (const Span& s : c.items) t.add(line(s.x0, s.y0, s.x1, s.y1));
    Captured out;
    // The same section on both sides checks its items against each other.
    checkOverlapCrossing(t.root(), t.root(), engine::kPointTolerance);
    EXPECT_EQ(out.text(), c.verdict);
    EXPECT_EQ(overlapSettings().resultCode, c.code);
    expectSpans(t.root(), c.left);
  }
}

// The list form: the list comes back cleaned as the tree check leaves it; a
// single item is left alone without a verdict.
TEST(OverlapCheckTest, ListFormRethreadsTheCheckedItems) {
  Item* list = nullptr;
  appendItem(&list, line(0, 0, 10, 0));
  appendItem(&list, line(2, 0, 8, 0));
  appendItem(&list, line(5, -5, 5, 5));
  {
    Captured out;
    // Takes the address of the list because the head may be a different item afterwards.
    checkListOverlaps(engine::kPointTolerance, &list);
    EXPECT_EQ(out.text(), "Overlapped and crossed\n");
  }
  int count = 0;
  for (const Item* i = list; i; i = i->next) ++count;
  EXPECT_EQ(count, 4);  // the covered line gone, the two others split
  freeItemList(&list);

  Item* one = line(0, 0, 1, 0);
  Item* before = one;
  Captured out;
  checkListOverlaps(engine::kPointTolerance, &one);
  // Compares pointers: the very same item must come back, not an equal copy.
  EXPECT_EQ(one, before);
  EXPECT_EQ(out.text(), "");
  freeItemList(&one);
}

TEST(OverlapCheckTest, TwoSectionsChangeOnlyTheFirst) {
  struct Case {
    const char* name;
    Span a, b;
    std::vector<Span> leftInA;
  };
  // What B covers is cut out of A, even where A is the longer line: 4..6 taken from 0..10 leaves
  // 0..4 and 6..10. An A that lies wholly on B leaves its section empty.
  const std::vector<Case> cases = {
      {"inside", {0, 0, 10, 0}, {4, 0, 6, 0}, {{0, 0, 4, 0}, {6, 0, 10, 0}}},
      {"end part", {0, 0, 10, 0}, {5, 0, 15, 0}, {{0, 0, 5, 0}}},
      {"covered", {2, 0, 8, 0}, {0, 0, 10, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sections t;
    t.add(line(c.a.x0, c.a.y0, c.a.x1, c.a.y1), t.a);
    t.add(line(c.b.x0, c.b.y0, c.b.x1, c.b.y1), t.b);
    Captured out;
    ItemFilter all;
    initItemFilter(&all);
    checkOverlapCrossingEx(nullptr, &t.workspace, t.a, t.b, all, engine::kPointTolerance, true);
    EXPECT_EQ(out.text(), "Overlapped\n");
    EXPECT_TRUE(overlapSettings().overlapped);
    expectSpans(t.a, c.leftInA);
    // B must keep its line as drawn in each case, including the one where it lies inside A.
    expectSpans(t.b, {c.b});
  }
}

TEST(OverlapCheckTest, BendRulesChooseWhichPairsAreTested) {
  // Pointage is the bevel code in half degrees from -62: 184 is 30 degrees.
  struct Case {
    const char* name;
    int16_t typeA, codeA;
    // Draws B from 8 to 2 instead of 2 to 8. Direction matters for cutting bends: the same code
    // drawn the other way is not an overlap.
    bool reverseB;
    int16_t typeB, codeB;
    const char* verdict;
  };
  // Types 267 and 269 are tested against a plain line, while 268 and 270 are tested against each
  // other and only at nearly the same angle. With 184 / 2 - 62 = 30 degrees, 186 is 31 and still
  // matches, and 188 is 32 and does not.
  const std::vector<Case> cases = {
      {"plain lines", 1, 0, false, 1, 0, "Overlapped\n"},
      {"folding bend over a line", 267, 184, false, 1, 0, "Overlapped\n"},
      {"line over a folding bend", 1, 0, false, 269, 184, "Overlapped\n"},
      {"cutting bend over a line", 268, 184, false, 1, 0, "No overlap\n"},
      {"line over a cutting bend", 1, 0, false, 270, 184, "No overlap\n"},
      {"two cutting bends alike", 268, 184, false, 270, 184, "Overlapped\n"},
      {"two cutting bends a degree apart", 268, 184, false, 268, 186, "Overlapped\n"},
      {"two cutting bends two degrees apart", 268, 184, false, 268, 188, "No overlap\n"},
      {"two cutting bends against each other", 268, 184, true, 268, 184, "No overlap\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sections t;
    LineItem* a = line(0, 0, 10, 0, c.typeA);
    a->pointage = c.codeA;
    LineItem* b = c.reverseB ? line(8, 0, 2, 0, c.typeB) : line(2, 0, 8, 0, c.typeB);
    b->pointage = c.codeB;
    t.add(a, t.a);
    t.add(b, t.b);
    Captured out;
    ItemFilter all;
    initItemFilter(&all);
    checkOverlapCrossingEx(nullptr, &t.workspace, t.a, t.b, all, engine::kPointTolerance, true);
    EXPECT_EQ(out.text(), c.verdict);
  }
}

TEST(OverlapCheckTest, WithoutReportNothingIsWrittenAndToleranceIsTheCheckOne) {
  Sections t;
  t.add(line(0, 0, 10, 0), t.a);
  // The lines lie 0.05 apart, which is more than the point tolerance of the first check and less
  // than the 0.1 of the second.
  t.add(line(0, 0.05f, 10, 0.05f), t.b);
  Captured out;
  ItemFilter all;
  initItemFilter(&all);
  // This run must leave A's line in place, or the second run would have nothing to find.
  checkOverlapCrossingEx(nullptr, &t.workspace, t.a, t.b, all, engine::kPointTolerance, false);
  EXPECT_FALSE(overlapSettings().overlapped);
  checkOverlapCrossingEx(nullptr, &t.workspace, t.a, t.b, all, 0.1f, false);
  EXPECT_TRUE(overlapSettings().overlapped);
  EXPECT_EQ(out.text(), "");
  // The tolerance given to a check stays in the shared settings after it returns, together with
  // the margin derived from it.
  EXPECT_FLOAT_EQ(getOverlapTolerance(), 0.1f);
  EXPECT_FLOAT_EQ(overlapSettings().margin, 0.105f);
  // Without a report the check still cleans up: A's line is gone although nothing was written.
  EXPECT_TRUE(spansOf(t.a).empty());
}

TEST(OverlapCheckTest, SegmentCodesAndPlaces) {
  OverlapCheck check;
  setOverlapTolerance(engine::kPointTolerance);
  overlapSettings().collect = true;
  struct Case {
    Span a, b;
    // Code 0 is no overlap and gives back B's own ends. Code 1 means B lies within A, and the
    // points bound B. With 2 one part of B sticks out, and the points bound that part: 5..15 on
    // 0..10 gives 10..15. With 3 B shows on both sides of A, and the points bound the stretch
    // between.
    int code;
    Point2D p1, p2;
  };
  // The points follow B's direction: with A drawn from 6 to 4 on B from 0 to 10, they still come
  // as 4 and then 6.
  const std::vector<Case> cases = {
      {{0, 0, 10, 0}, {0, 1, 10, 1}, 0, {0, 1}, {10, 1}},
      {{0, 0, 10, 0}, {2, 0, 8, 0}, 1, {2, 0}, {8, 0}},
      {{0, 0, 10, 0}, {5, 0, 15, 0}, 2, {10, 0}, {15, 0}},
      {{5, 0, 15, 0}, {0, 0, 10, 0}, 2, {0, 0}, {5, 0}},
      {{4, 0, 6, 0}, {0, 0, 10, 0}, 3, {4, 0}, {6, 0}},
      {{6, 0, 4, 0}, {0, 0, 10, 0}, 3, {4, 0}, {6, 0}},
      {{0, 0, 10, 0}, {20, 0, 30, 0}, 0, {20, 0}, {30, 0}},
  };
  for (const Case& c : cases) {
    SegmentGeom a = straightSegment({c.a.x0, c.a.y0}, {c.a.x1, c.a.y1});
    SegmentGeom b = straightSegment({c.b.x0, c.b.y0}, {c.b.x1, c.b.y1});
    // Cleared for each case, or a hit from the case before could still be standing when the flag
    // is checked.
    overlapSettings().overlapped = false;
    // Starts at a value that is no result, so a 0 must have been written by the call.
    int code = -1;
    Point2D p1, p2;
    classifySegmentOverlap(check, false, a, b, code, p1, p2);
    SCOPED_TRACE(::testing::Message() << c.a.x0 << ".." << c.a.x1 << " on " << c.b.x0 << ".." << c.b.x1);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(overlapSettings().overlapped, c.code > 0);
    EXPECT_NEAR(p1.x, c.p1.x, testkit::kComputedTolerance);
    EXPECT_NEAR(p1.y, c.p1.y, testkit::kComputedTolerance);
    EXPECT_NEAR(p2.x, c.p2.x, testkit::kComputedTolerance);
    EXPECT_NEAR(p2.y, c.p2.y, testkit::kComputedTolerance);
  }
}

TEST(OverlapCheckTest, OverlapOrCrossFindsInteriorCrossingsOnly) {
  OverlapCheck check;
  setOverlapTolerance(engine::kPointTolerance);
  const SegmentGeom base = straightSegment({0, 0}, {10, 0});
  int code = 0;
  Point2D p1, p2;
  overlapSettings().crossed = false;
  // The lines meet at (3, 0), inside both. Code 3 has B on both sides of the place here too, but
  // the stretch has no length, so both points are the same.
  overlapOrCross(check, base, straightSegment({3, -1}, {3, 1}), false, code, p1, p2);
  EXPECT_EQ(code, 3);
  EXPECT_TRUE(overlapSettings().crossed);
  EXPECT_NEAR(p1.x, 3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p2.x, 3.0f, testkit::kComputedTolerance);
  // Meeting at an end is no crossing unless the range is inclusive along A.
  overlapSettings().crossed = false;
  overlapOrCross(check, base, straightSegment({10, -1}, {10, 1}), false, code, p1, p2);
  EXPECT_EQ(code, 0);
  overlapOrCross(check, base, straightSegment({10, -1}, {10, 1}), true, code, p1, p2);
  EXPECT_EQ(code, 3);
  // A line touching an arc (one tangent hit) does not cross it.
  SegmentGeom arc;
  // Half a circle of radius 1 about (5, 1), whose lowest point just reaches the base line.
  segmentFromSweep({4, 1}, {6, 1}, 3.14159265f, &arc);  // down through (5, 0)
  code = -1;
  overlapOrCross(check, base, arc, false, code, p1, p2);
  EXPECT_EQ(code, 0);
  // Moved down by 0.5 it cuts the line twice.
  arc.start.y -= 0.5f;
  arc.end.y -= 0.5f;
  arc.centre.y -= 0.5f;
  overlapOrCross(check, base, arc, false, code, p1, p2);
  EXPECT_EQ(code, 3);
}

TEST(OverlapCheckTest, ArcsOnOneCircle) {
  OverlapCheck check;
  setOverlapTolerance(engine::kPointTolerance);
  // Half circles of radius 5 about the origin: the upper one against a
  // quarter of it.
  SegmentGeom upper;
  segmentFromSweep({5, 0}, {-5, 0}, 3.14159265f, &upper);
  SegmentGeom quarter;
  segmentFromSweep({5, 0}, {0, 5}, 1.5707963f, &quarter);
  int code = -1;
  Point2D p1, p2;
  classifySegmentOverlap(check, false, upper, quarter, code, p1, p2);
  EXPECT_EQ(code, 1);
  // The quarter shares its start with the half, so only one part of the half is left over, from
  // (0, 5) to (-5, 0). That makes it code 2 and not 3, although the quarter lies wholly on the
  // half.
  classifySegmentOverlap(check, false, quarter, upper, code, p1, p2);
  EXPECT_EQ(code, 2);
  EXPECT_NEAR(p1.x, 0.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p1.y, 5.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p2.x, -5.0f, testkit::kChainedTolerance);
  // The same quarter drawn the other way round still lies on the half.
  SegmentGeom back = quarter;
  reverseSegment(back);
  classifySegmentOverlap(check, false, upper, back, code, p1, p2);
  EXPECT_EQ(code, 1);
}

TEST(OverlapCheckTest, BezierOnALineIsMarkedAndRemovedWithTheBezierOption) {
  TreeWorkspace t;
  t.add(line(0, 0, 10, 0));
  // All four points lie on y = 0, so the curve runs straight along the line from 2 to 8.
  auto* curve = newItemOf<BezierItem>();
  curve->typeCode = 1;
  curve->start = {2, 0};
  curve->control1 = {4, 0};
  curve->control2 = {6, 0};
  curve->end = {8, 0};
  curve->number = nextNumber();
  t.add(curve);
  OverlapCheck check;
  // The core takes a check that is already filled in: a filter, a cursor for each side, here both
  // on the same section, and the workspace. The wrappers used in other tests are not involved.
  initItemFilter(&check.filter);
  initSectionCursor(t.root(), &check.cursorA);
  initSectionCursor(t.root(), &check.cursorB);
  check.bezierOnly = true;
  check.workspace = &t.workspace;
  setOverlapTolerance(engine::kPointTolerance);
  overlapSettings().testMode = 0;
  overlapSettings().collect = true;
  checkOverlapCrossingCore(false, check);
  EXPECT_TRUE(overlapSettings().overlapped);
  // Reads what is left as lines, so it also relies on the Bezier being gone.
  expectSpans(t.root(), {{0, 0, 10, 0}});

  // Of two sections only the first is cleaned up: a Bezier of the second
  // lying on a line of the first keeps its line type.
  Sections two;
  two.add(line(0, 0, 10, 0), two.a);
  auto* other = newItemOf<BezierItem>();
  other->typeCode = 1;
  other->number = nextNumber();
  other->start = {2, 0};
  other->control1 = {4, 0};
  other->control2 = {6, 0};
  other->end = {8, 0};
  two.add(other, two.b);
  OverlapCheck apart;
  initItemFilter(&apart.filter);
  initSectionCursor(two.a, &apart.cursorA);
  initSectionCursor(two.b, &apart.cursorB);
  apart.bezierOnly = true;
  apart.workspace = &two.workspace;
  checkOverlapCrossingCore(false, apart);
  EXPECT_TRUE(overlapSettings().overlapped);
  // Looked at through its own pointer, because spansOf would take the Bezier in section B for a
  // line.
  EXPECT_EQ(other->typeCode, 1);
  expectSpans(two.a, {{0, 0, 10, 0}});
}

TEST(OverlapCheckTest, CurvePairCodes) {
  setOverlapTolerance(engine::kPointTolerance);
  // Changed for this test alone and set back to true at its end, since later tests share the
  // setting.
  overlapSettings().collect = false;
  OverlapCheck check;
  initItemFilter(&check.filter);
  auto bezier = [](Point2D s, Point2D e) {
    auto* c = newItemOf<BezierItem>();
    c->start = s;
    c->end = e;
    // Control points at one third and two thirds of the way make the curve a straight run from s
    // to e at even speed.
    c->control1 = {s.x + (e.x - s.x) / 3, s.y + (e.y - s.y) / 3};
    c->control2 = {s.x + 2 * (e.x - s.x) / 3, s.y + 2 * (e.y - s.y) / 3};
    return c;
  };
  LineItem* base = line(0, 0, 10, 0);
  struct Case {
    Point2D s, e;
    int code;
  };
  // Here the curve is the first item and the codes describe it: 2..8 lies wholly on the line,
  // -4..4 only from 0 on, and the last runs 1 above it.
  for (const Case& c : {Case{{2, 0}, {8, 0}, 1}, Case{{-4, 0}, {4, 0}, 2}, Case{{0, 1}, {10, 1}, 0}}) {
    BezierItem* q = bezier(c.s, c.e);
    int code = -1;
    Point2D p1, p2;
    bool firstShorter = false;
    classifyCurveOverlap(nullptr, check, q, base, nullptr, nullptr, code, p1, p2, firstShorter);
    EXPECT_EQ(code, c.code) << c.s.x;
    // Holds for the third case too, where the curve and the line are both 10 long.
    EXPECT_TRUE(firstShorter);
    if (c.code == 2) {
      // The part of Q off the line: from its start to where it meets it.
      EXPECT_NEAR(p1.x, -4.0f, 0.01f);
      EXPECT_NEAR(p2.x, 0.0f, 0.01f);
    }
    // freeItem takes the address of an Item pointer, and the address of a BezierItem pointer does
    // not convert to that, so a base pointer is needed.
    Item* item = q;
    freeItem(&item);
  }
  Item* item = base;
  freeItem(&item);
  overlapSettings().collect = true;
}

TEST(OverlapCheckTest, TwoIncludesOfOneDesignAtOnePlace) {
  TreeWorkspace t;
  // Builds an include. Both carry the same file name and the identity placement, which makes them
  // the same design at the same place.
  auto external = [](int16_t n) {
    SectionItem* item = newNamedSectionItem("EXT", n);
    item->external = 1;
    std::snprintf(item->fileName.data(), item->fileName.size(), "%s", "C:\\lib\\lid.xrq");
    item->placement = identityTransform();
    return item;
  };
  ItemTreeNode* first = t.add(external(100));
  t.add(external(200));
  EngineContext* lid = first->record->ref->workspace;
  lid->root = newNamedSectionNode("");
  insertItemInSection(lid, line(0, 0, 10, 0), lid->root, nullptr);
  refreshExternalSections(t.root());
  Captured out;
  checkOverlapCrossing(t.root(), t.root(), engine::kPointTolerance);
  EXPECT_EQ(out.text(), "Two includes in the same position\n");
  // Two includes in one place count 4 and do not set the overlap flag. With the overlap added
  // below, the code becomes 4 + 1 = 5.
  EXPECT_EQ(overlapSettings().resultCode, 4);
  EXPECT_FALSE(overlapSettings().overlapped);
  expectSpans(lid->root, {{0, 0, 10, 0}});  // a placed design is never changed
  // With an overlap as well, both verdicts share one line.
  t.add(line(0, 50, 10, 50));
  t.add(line(10, 50, 0, 50));
  // Installed while out is still alive, so it remembers out's window and gives it back; locals end
  // in reverse order. Its text holds the second verdict alone.
  Captured both;
  checkOverlapCrossing(t.root(), t.root(), engine::kPointTolerance);
  EXPECT_EQ(both.text(), "Two includes in the same position, Overlapped\n");
  EXPECT_EQ(overlapSettings().resultCode, 5);
}

TEST(OverlapCheckTest, ResultLimitBoundsTheWork) {
  TreeWorkspace t;
  // Sixty pairs of equal lines, one unit apart, so that each line can only overlap its twin.
  for (int i = 0; i < 60; ++i) {
    const float y = static_cast<float>(i);
    t.add(line(0, y, 10, y));
    t.add(line(10, y, 0, y));
  }
  OverlapCheck check;
  initItemFilter(&check.filter);
  initSectionCursor(t.root(), &check.cursorA);
  initSectionCursor(t.root(), &check.cursorB);
  check.workspace = &t.workspace;
  setOverlapTolerance(engine::kPointTolerance);
  checkOverlapCrossingCore(false, check);
  // The limit is not set by the test. The check stops after 50 of the 60 duplicates, which leaves
  // 120 - 50 = 70 lines.
  EXPECT_EQ(check.resultLimit, 50);
  EXPECT_EQ(check.resultCount, 50);
  EXPECT_EQ(spansOf(t.root()).size(), 70u);
}

TEST(OverlapCheckTest, NumberRangesAndMarkedDuplicates) {
  // The two arrays are read in pairs, as the ranges 100..200 and 500..400. The bounds belong to a
  // range, and one whose low end is above its high end holds nothing, so 450 is not found.
  const int16_t lows[] = {100, 500};
  const int16_t highs[] = {200, 400};
  EXPECT_EQ(numberInRanges(150, lows, highs, 2), 1);
  EXPECT_EQ(numberInRanges(100, lows, highs, 2), 1);
  EXPECT_EQ(numberInRanges(300, lows, highs, 2), 0);
  EXPECT_EQ(numberInRanges(450, lows, highs, 2), 0);

  TreeWorkspace t;
  ItemTreeNode* sub = t.addSection("S", 30000);
  // Type 32767 is the mark for removal. One marked line lies in the root and one in a section
  // below it, so the removal has to go down the tree; other types stay.
  t.add(line(0, 0, 1, 0, 32767));
  t.add(line(0, 1, 1, 1, 5));
  t.add(line(0, 2, 1, 2, 32767), sub);
  t.add(line(0, 3, 1, 3), sub);
  removeMarkedDuplicates(t.root());
  expectSpans(t.root(), {{0, 1, 1, 1}, {0, 3, 1, 3}});
}

TEST(OverlapCheckTest, AreaModesOfTheLoopFinderDropOverlaps) {
  // A square with a stretch of its bottom drawn again: without the check
  // the stretch is an open run beside the cycle.
  auto square = []() {
    Item* list = nullptr;
    appendLineItem(1, {0, 0}, {10, 0}, &list);
    appendLineItem(1, {10, 0}, {10, 10}, &list);
    appendLineItem(1, {10, 10}, {0, 10}, &list);
    appendLineItem(1, {0, 10}, {0, 0}, &list);
    // Lies on the bottom side from 3 to 7. Left in, it would add 4 to the lengths without changing
    // the area of the square.
    appendLineItem(1, {3, 0}, {7, 0}, &list);
    return list;
  };
  Captured out;
  EngineServices services;
  // Fills in the check that findLoops is handed as its last argument.
  addOverlapCheckServices(services);
  for (int mode : {5, 6}) {
    Item* items = square();
    LoopSearch found;
    ASSERT_TRUE(findLoops(mode, engine::kPointTolerance, &items, &found, services.selfOverlapCheck));
    EXPECT_NEAR(found.outerArea, 100.0f, testkit::kChainedTolerance) << mode;
    EXPECT_NEAR(found.netArea, 100.0f, testkit::kChainedTolerance) << mode;
    if (mode == 6) {
      // The four sides of 10 and nothing more: the repeated stretch would have made it 44.
      EXPECT_NEAR(itemListLength(found.gapLines), 40.0f, testkit::kChainedTolerance);
    }
    freeItemList(&found.gapLines);
    freeLoopList(&found.loops);
  }
  // One verdict for each of the two modes, as both runs write to the same window.
  EXPECT_EQ(out.text(), "Overlapped\nOverlapped\n");
}

}  // namespace overlap_check_test
}  // namespace
}  // namespace engine
