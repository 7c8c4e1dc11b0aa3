/*
 * Sends lines of a user-defined type and of a bevel type through the pattern expansion and
 * compares the pieces that come out. A tree workspace supplies the type and the items, a walk
 * carries the chain in which items are collected, and a sink copies finished pieces into plain
 * values. A piece can come back from the call that took its item in, or later, when a call with an
 * empty slot or a flush empties the chain. The tool table and the label settings are shared state,
 * so tests that change them put the defaults back.
 */
#include "engine/base/engine_status.h"
#include "engine/walks/pattern_expansion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace pattern_expansion_test {

// A workspace with items in its root section and one user line type (41).
struct PatternTree : testing::TreeWorkspace {
  // Numbers go up in steps of 100, which keeps the items of one tree distinct. They are narrowed
  // back to 16 bits, so 327 lines fit before the number leaves the range.
  int16_t next = 100;
  PatternTree() {
    testkit::setLineTypeCount(&workspace, 1);
    set("TCODE", 41.0f);
  }
  // A gtest ASSERT returns from its function without a value, so it cannot stand in a constructor;
  // the constructor goes through this helper instead. A failure returns from the helper, not from
  // its caller, which carries on with its next step.
  void set(const std::string& name, float value) {
    ASSERT_TRUE(testkit::setLineTypeMember(&workspace, 1, name, value));
  }
  // The period is cut plus gap and begins with a cut. With 10 and 5 it is 15, so a line from 0 to
  // 30 gets the cuts 0-10 and 15-25, and the last gap ends exactly at 30.
  void cutAndGap(float cut, float gap, int landEnd) {
    set("GENTP", 1.0f);
    ASSERT_TRUE(testkit::setLineTypeText(&workspace, 1, "NAME$", "Perf"));
    set("CUT", cut);
    set("GAP", gap);
    set("LAND", 0.0f);
    set("LANEND", float(landEnd));
    set("GAPTP", 0.0f);
    // The load comes after the last member is written. A test that changes a member later has to
    // load the table again, as the tool test does for GENTP.
    loadLineTypeTable(&workspace);
  }
  // For a line along y = 0 from left to right, a width of 2 gives an extra type 19 line at y = 2
  // beside the line in its base type.
  void sideBevel(float width) {
    set("GENTP", 1.0f);
    set("SIDBEV", 1.0f);
    set("WIDTH", width);
    set("BURNTP", 2.0f);
    loadLineTypeTable(&workspace);
  }
  // The tree takes the line over, but the returned pointer stays usable, for instance to set
  // pointage before the walk starts. Tests that fill a slot or a list pass a copyItem of it,
  // because those are freed apart from the tree.
  LineItem* line(Point2D a, Point2D b, int16_t type = 41) {
    LineItem* l = testkit::line(a, b, {.type = type, .number = next});
    next = int16_t(next + 100);
    add(l);
    return l;
  }
  ItemWalk* walk() {
    SectionCursor cursor;
    setSectionCursor(&workspace, root(), &cursor);
    ItemWalk* w = nullptr;
    startItemWalk(cursor, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), true, &w);
    return w;
  }
};

// Holds values rather than a pointer to the piece, so a record stays valid after the piece has
// been freed.
struct Drawn {
  int type;
  Point2D start, end;
};

class RecordingSink : public PieceSink {
 public:
  // asLine gives null for an item that is not a line, and such items leave no record. Counts taken
  // from drawn are therefore counts of lines.
  void drawPiece(const Item& piece) override {
    if (const LineItem* l = asLine(&piece)) drawn.push_back({l->typeCode, l->geometry.start, l->geometry.end});
  }
  std::vector<Drawn> drawn;
};

std::vector<Drawn> runWalk(PatternTree& t, int mode) {
  ItemWalk* walk = t.walk();
  RecordingSink sink;
  expandWalkInto(&t.workspace, &walk, mode, sink);
  // A null pointer shows that the walk was used up by the call, which is why no endItemWalk
  // follows.
  EXPECT_EQ(walk, nullptr);
  return sink.drawn;
}

// The drawn pieces as "type:x1,y1-x2,y2" with whole or half units.
std::vector<std::string> texts(const std::vector<Drawn>& drawn) {
  std::vector<std::string> out;
  auto num = [](float v) {
    // Doubling, rounding and halving snaps to the nearest half: 14.9998 becomes 29.9996, then 30,
    // then 15. This hides float noise, but also real differences of less than a quarter, so finer
    // checks read the Drawn values directly.
    const float r = std::round(v * 2.0f) / 2.0f;
    char buf[32];
    // Rounding a tiny negative value gives -0, which %g prints with its sign. It compares equal to
    // 0.0f, so a plain zero is printed in its place.
    std::snprintf(buf, sizeof buf, "%g", r == 0.0f ? 0.0f : r);
    return std::string(buf);
  };
  for (const Drawn& d : drawn)
    out.push_back(std::to_string(d.type) + ":" + num(d.start.x) + "," + num(d.start.y) + "-" + num(d.end.x) + "," +
                  num(d.end.y));
  return out;
}

TEST(PatternExpansion, ModesOnOneItem) {
  testing::StatusGuard guard;
  struct Case {
    const char* what;
    int mode;
    std::vector<std::string> atOnce;  // the slot after the item's call
    std::vector<std::string> atEnd;   // the slot after the final call
  };
  // In expand mode the first call has to hold the line back, since a following line could continue
  // its pattern. The other three modes return the whole line at once and leave nothing for the
  // final call.
  const Case cases[] = {
      {"resolve: the base type", kOutputResolve, {"1:0,0-30,0"}, {}},
      {"keep: the user code", kOutputKeep, {"41:0,0-30,0"}, {}},
      {"burn: a cut-and-gap item at once as its base type", kOutputBurn, {"1:0,0-30,0"}, {}},
      {"expand: taken into the chain, flushed at the end", kOutputExpand, {}, {"1:0,0-10,0", "1:15,0-25,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatternTree t;
    t.cutAndGap(10, 5, 1);
    ItemWalk* walk = startWorkspaceWalk(&t.workspace, identityTransform());
    // The smart pointer owns the copy while slot, a plain pointer to the same item, goes through
    // the call. If the call empties slot, ownership has moved to the chain and the smart pointer
    // must let go, or the item would be freed twice.
    ItemPtrOf<LineItem> item(static_cast<LineItem*>(copyItem(t.line({0, 0}, {30, 0}))));
    Item* slot = item.get();
    bool changed = false;
    expandPatternedLineType(&t.workspace, walk, c.mode, false, &slot, &changed, 0, nullptr);
    EXPECT_EQ(changed, c.mode != kOutputKeep);
    RecordingSink sink;
    for (const Item* p = slot; p; p = p->next) sink.drawPiece(*p);
    EXPECT_EQ(texts(sink.drawn), c.atOnce);
    if (!slot) item.release();  // the chain holds it now
    Item* last = nullptr;
    // An empty slot marks the final call. Whatever the chain collected comes back through last as
    // a list that the test must free; in the modes that hold nothing back, last stays null and the
    // loop below does not run.
    expandPatternedLineType(&t.workspace, walk, c.mode, false, &last, &changed, 0, nullptr);
    RecordingSink end;
    for (const Item* p = last; p; p = p->next) end.drawPiece(*p);
    freeItemList(&last);
    EXPECT_EQ(texts(end.drawn), c.atEnd);
    endItemWalk(&walk);
  }
}

TEST(PatternExpansion, SideBevelInBurnModeComesOutAtTheFlush) {
  testing::StatusGuard guard;
  PatternTree t;
  t.sideBevel(2.0f);
  t.line({0, 0}, {30, 0});
  // The vectors are compared in order, so this also fixes that the offset line comes out before
  // the line it belongs to.
  EXPECT_EQ(texts(runWalk(t, kOutputBurn)), (std::vector<std::string>{"19:0,2-30,2", "1:0,0-30,0"}));
}

TEST(PatternExpansion, CollinearItemsRunAsOnePattern) {
  testing::StatusGuard guard;
  PatternTree t;
  t.cutAndGap(10, 5, 1);
  t.line({0, 0}, {50, 0});
  t.line({50, 0}, {100, 0});
  // The period of 15 runs on across the joint at 50. The fourth cut covers 45 to 55 and is split
  // at the joint into 45-50 and 50-55, so the next one starts at 60 and not at 65.
  EXPECT_EQ(texts(runWalk(t, kOutputExpand)),
            (std::vector<std::string>{"1:0,0-10,0", "1:15,0-25,0", "1:30,0-40,0", "1:45,0-50,0", "1:50,0-55,0",
                                      "1:60,0-70,0", "1:75,0-85,0", "1:90,0-100,0"}));
}

TEST(PatternExpansion, ThirdLineAtTheJointMakesTwoPatterns) {
  testing::StatusGuard guard;
  PatternTree t;
  t.cutAndGap(10, 5, 1);
  t.line({0, 0}, {50, 0});
  t.line({50, 0}, {100, 0});
  // A third end at (50,0) breaks the chain there, even though this line has a plain base type. The
  // second line then starts afresh with a full cut 50-60, and its last cut, 95-105, is clipped to
  // 95-100.
  t.line({50, 0}, {50, 20}, 1);
  EXPECT_EQ(texts(runWalk(t, kOutputExpand)),
            (std::vector<std::string>{"1:0,0-10,0", "1:15,0-25,0", "1:30,0-40,0", "1:45,0-50,0", "1:50,0-60,0",
                                      "1:65,0-75,0", "1:80,0-90,0", "1:95,0-100,0", "1:50,0-50,20"}));
}

TEST(PatternExpansion, CornerAngleDecidesTheChain) {
  testing::StatusGuard guard;
  // The two angles lie on either side of the corner limit: at 15 degrees the lines still form one
  // chain, at 20 degrees they no longer do.
  for (float degrees : {15.0f, 20.0f}) {
    SCOPED_TRACE(degrees);
    PatternTree t;
    t.cutAndGap(10, 5, 1);
    t.line({0, 0}, {50, 0});
    const float a = degrees * float(M_PI) / 180.0f;
    t.line({50, 0}, {50 + 50 * std::cos(a), 50 * std::sin(a)});
    const std::vector<Drawn> drawn = runWalk(t, kOutputExpand);
    // The first line gives four pieces, 0-10, 15-25, 30-40 and 45-50, so index 4 is where the
    // second line begins. The assertion keeps that index in range.
    ASSERT_GE(drawn.size(), 5u);
    // The first piece of the second item: 5 long when the period goes on.
    EXPECT_NEAR(pointDistance(drawn[4].start, drawn[4].end), degrees < 18.0f ? 5.0f : 10.0f,
                testkit::kChainedTolerance);
  }
}

TEST(PatternExpansion, BevelItemGetsItsOffsetLine) {
  testing::StatusGuard guard;
  PatternTree t;
  defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "CAL");
  ASSERT_EQ(setNumberVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "CAL", 1.0f),
            1);
  // Pointage counts half degrees from 124, so 60 above it is 30 degrees. With CAL at 1 the offset
  // is tan(30 degrees), about 0.577.
  t.line({0, 0}, {30, 0}, 268)->pointage = 124 + 60;  // 30 degrees
  const std::vector<Drawn> drawn = runWalk(t, kOutputExpand);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].type, 1);
  EXPECT_EQ(drawn[1].type, 19);
  // The absolute value leaves open on which side of the item the offset line falls.
  EXPECT_NEAR(std::fabs(drawn[1].start.y), std::tan(float(M_PI) / 6.0f), testkit::kComputedTolerance);
}

TEST(PatternExpansion, FlushIntoPutsPiecesInFront) {
  testing::StatusGuard guard;
  PatternTree t;
  t.cutAndGap(10, 5, 1);
  ItemWalk* walk = startWorkspaceWalk(&t.workspace, identityTransform());
  Item* slot = copyItem(t.line({0, 0}, {30, 0}));
  bool changed = false;
  expandPatternedLineType(&t.workspace, walk, kOutputExpand, false, &slot, &changed, 0, nullptr);
  // The empty slot shows that the chain has taken the copy, so the test has nothing to free for it
  // here.
  ASSERT_EQ(slot, nullptr);
  Item* list = copyItem(t.line({0, 5}, {1, 5}, 1));
  // The chained line was met before the one in the list, so putting its pieces in front keeps the
  // order in which the items came.
  flushPatternChainInto(walk, &list, 0, nullptr);
  RecordingSink sink;
  for (const Item* p = list; p; p = p->next) sink.drawPiece(*p);
  freeItemList(&list);
  EXPECT_EQ(texts(sink.drawn), (std::vector<std::string>{"1:0,0-10,0", "1:15,0-25,0", "1:0,5-1,5"}));
  endItemWalk(&walk);
}

TEST(PatternExpansion, UnflushedChainGoesWithTheWalk) {
  testing::StatusGuard guard;
  PatternTree t;
  t.cutAndGap(10, 5, 1);
  ItemWalk* walk = startWorkspaceWalk(&t.workspace, identityTransform());
  Item* slot = copyItem(t.line({0, 0}, {30, 0}));
  bool changed = false;
  expandPatternedLineType(&t.workspace, walk, kOutputExpand, false, &slot, &changed, 0, nullptr);
  // The chain must really hold something at this point, or ending the walk would say nothing about
  // its cleanup.
  EXPECT_NE(walk->patternChain.pending, nullptr);
  endItemWalk(&walk);  // the sanitizer build reports a leak otherwise
}

}  // namespace pattern_expansion_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace pattern_expansion_test {

TEST(PatternExpansion, WholeListExpandsAndFlushes) {
  testing::StatusGuard guard;
  PatternTree t;
  t.cutAndGap(10, 5, 1);
  Item* list = copyItem(t.line({0, 0}, {50, 0}));
  appendItem(&list, copyItem(t.line({50, 0}, {100, 0})));
  LineItem* bevel = t.line({0, 5}, {1, 5}, 268);
  bevel->pointage = 124;  // angle 0: kept as it is
  appendItem(&list, copyItem(bevel));
  // One call takes the items in and also flushes, so no walk and no final call are needed here.
  // The pieces of the two patterned lines stay ahead of the bevel line that followed them in the
  // list.
  expandPatternedForWorkspace(&t.workspace, &list);
  RecordingSink sink;
  for (const Item* p = list; p; p = p->next) sink.drawPiece(*p);
  freeItemList(&list);
  EXPECT_EQ(texts(sink.drawn),
            (std::vector<std::string>{"1:0,0-10,0", "1:15,0-25,0", "1:30,0-40,0", "1:45,0-50,0", "1:50,0-55,0",
                                      "1:60,0-70,0", "1:75,0-85,0", "1:90,0-100,0", "268:0,5-1,5"}));
}

}  // namespace pattern_expansion_test
}  // namespace
}  // namespace engine

#include "engine/scan/item_scan.h"
#include "engine/scan/patterned_lists.h"

namespace engine {
namespace {
namespace pattern_expansion_test {

TEST(PatternExpansion, ListOfAScanExpandsOnTheScansWalkAndLeavesItsChain) {
  testing::StatusGuard guard;
  PatternTree t;
  t.cutAndGap(10, 5, 1);
  Item* list = copyItem(t.line({0, 0}, {50, 0}));
  appendItem(&list, copyItem(t.line({50, 0}, {100, 0})));
  SectionCursor cursor;
  setSectionCursor(&t.workspace, t.root(), &cursor);
  ItemScan* scan = nullptr;
  startItemScan(cursor, nullptr, nullptr, false, identityTransform(), 0, &scan);
  ASSERT_NE(scan, nullptr);
  Item* first = nullptr;
  nextScanItem(&scan, &first);  // the walk is running
  ASSERT_NE(scan, nullptr);
  ASSERT_NE(scan->walk, nullptr);
  // This address is kept just for the comparison and is not read through. Finding the same one
  // after the list was expanded shows that the list's pieces did not disturb what the scan's own
  // chain was holding.
  Item* pendingBefore = scan->walk->patternChain.pending.get();
  expandPatternedList(&t.workspace, scan, &list);
  EXPECT_EQ(scan->walk->patternChain.pending.get(), pendingBefore);
  RecordingSink sink;
  for (const Item* p = list; p; p = p->next) sink.drawPiece(*p);
  freeItemList(&list);
  // The item handed out by the scan is not part of the list, so it is freed separately.
  freeItem(&first);
  endItemScan(&scan);
  EXPECT_EQ(texts(sink.drawn),
            (std::vector<std::string>{"1:0,0-10,0", "1:15,0-25,0", "1:30,0-40,0", "1:45,0-50,0", "1:50,0-55,0",
                                      "1:60,0-70,0", "1:75,0-85,0", "1:90,0-100,0"}));
}

}  // namespace pattern_expansion_test
}  // namespace
}  // namespace engine

#include "engine/drawing/tool_sorting.h"

namespace engine {
namespace {
namespace pattern_expansion_test {

TEST(PatternExpansion, ToolModeSortsAndTypesByTheToolTable) {
  testing::StatusGuard guard;
  struct Case {
    const char* what;
    int tool;
    float cutLimit;
    std::vector<std::string> drawn;
  };
  // The cuts are 10 long, which decides the two cases for tool 10: a limit of 20 lets the copy and
  // the cuts through, while a limit of 5 is exceeded and leaves the cuts alone.
  const Case cases[] = {
      {"no tool: as expand", kNoTool, 0, {"1:0,0-10,0", "1:15,0-25,0"}},
      // With a tool the cut pieces (type 1) become type 3.
      {"tool 0: the kept copy typed as a crease, cuts dropped", 0, 0, {"2:0,0-30,0"}},
      {"tool 3: code 128", 3, 0, {"128:0,0-30,0"}},
      {"tool 8: the chain is dropped", 8, 0, {}},
      {"tool 9: the cuts alone", 9, 0, {"3:0,0-10,0", "3:15,0-25,0"}},
      {"tool 10 within the cut limit: copy untyped, then the cuts", 10, 20, {"2:0,0-30,0", "3:0,0-10,0", "3:15,0-25,0"}},
      {"tool 10 beyond the cut limit: tool 9", 10, 5, {"3:0,0-10,0", "3:15,0-25,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatternTree t;
    t.cutAndGap(10, 5, 1);
    t.set("GENTP", 3.0f);
    // cutAndGap loaded the table with GENTP at 1. It is loaded again so that the 3 takes effect,
    // which is the base whose tool slot is filled below.
    loadLineTypeTable(&t.workspace);
    t.line({0, 0}, {30, 0});
    PatternToolTable& table = patternToolTable();
    *toolSlotForBase(table, 3) = int16_t(c.tool);
    table.cutLimit = c.cutLimit;
    const std::vector<Drawn> drawn = runWalk(t, kOutputTools);
    // The table is shared, so it returns to its defaults right after the walk and before the
    // check; later tests would otherwise run with this tool and limit.
    table = PatternToolTable{};
    EXPECT_EQ(texts(drawn), c.drawn);
  }
}

// The entry is changed step by step, and later checks build on earlier values: base type 252 is
// still in place when the kind becomes Wave.
TEST(PatternExpansion, ToolCopyCodes) {
  LineTypeEntry e;
  e.kind = LineTypeKind::CutAndGap;
  e.baseType = 3;
  const std::pair<int, int16_t> typed[] = {{0, 2}, {1, 8}, {2, 121}, {3, 128}, {4, 124}, {11, 215}, {12, 223}};
  for (const auto& [tool, code] : typed) EXPECT_EQ(toolCopyCode(e, tool), code) << tool;
  EXPECT_EQ(toolCopyCode(e, 10), 2);  // cut-and-gap: tool 10 types nothing
  e.baseType = 252;
  e.valueCHalves[0] = 5;  // GAPTP
  // For this base type the result for tool 13 is the value stored in the entry, 5, and not a fixed
  // code like those in the list above.
  EXPECT_EQ(toolCopyCode(e, 13), 5);
  e.kind = LineTypeKind::Wave;
  EXPECT_EQ(toolCopyCode(e, 10), 1);
}

}  // namespace pattern_expansion_test
}  // namespace
}  // namespace engine

#include "engine/base/chained_string.h"
#include "engine/walks/line_type_labels.h"

namespace engine {
namespace {
namespace pattern_expansion_test {

// One item of the labelled type through the driver with label mode 1, then
// the final flush: the pieces and the labels.
struct Labelled {
  std::vector<std::string> pieces;
  std::vector<Drawn> drawn;
  std::vector<const TextItem*> labels;
  Item* labelList = nullptr;
  // The pointers in labels refer to items of labelList and end with it. The struct is passed by
  // pointer, since a copy would free the same list a second time.
  ~Labelled() { freeItemList(&labelList); }
};

void runLabelled(PatternTree& t, const char* label, Labelled* out) {
  // A failure here returns before out is filled, so the caller then sees no pieces and no labels.
  ASSERT_TRUE(testkit::setLineTypeText(&t.workspace, 1, "LABEL$", label));
  ItemWalk* walk = startWorkspaceWalk(&t.workspace, identityTransform());
  Item* slot = copyItem(t.line({0, 0}, {30, 0}));
  bool changed = false;
  expandPatternedLineType(&t.workspace, walk, kOutputExpand, false, &slot, &changed, 1, &out->labelList);
  Item* pieces = slot;
  Item* last = nullptr;
  expandPatternedLineType(&t.workspace, walk, kOutputExpand, false, &last, &changed, 1, &out->labelList);
  // What the first call left in the slot and what the final call returned are joined into one
  // list, so a single free below covers both.
  appendItemChain(last, &pieces);
  RecordingSink sink;
  for (const Item* p = pieces; p; p = p->next) sink.drawPiece(*p);
  freeItemList(&pieces);
  out->pieces = texts(sink.drawn);
  out->drawn = sink.drawn;
  for (const Item* l = out->labelList; l; l = l->next) out->labels.push_back(asText(l));
  endItemWalk(&walk);
}

std::string textOf(const TextItem* label) {
  char buf[64];
  int16_t length = 0;
  unpackString(label->text, buf, sizeof buf, &length);
  return std::string(buf, static_cast<size_t>(length));
}

TEST(PatternExpansion, LabelTextsAlongTheChainCutItUnlessSwitchedOff) {
  testing::StatusGuard guard;
  for (bool cut : {true, false}) {
    SCOPED_TRACE(cut);
    PatternTree t;
    t.cutAndGap(10, 5, 1);
    lineLabelSettings().labelsDoNotCut = !cut;
    Labelled out;
    runLabelled(t, "PERF", &out);
    // The settings are shared, so they are reset before the first assertion: a failing ASSERT
    // leaves the test at once and would skip a later reset.
    lineLabelSettings() = LineLabelSettings{};
    ASSERT_EQ(out.labels.size(), 1u);
    const TextItem* label = out.labels[0];
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(textOf(label), "PERF");
    // The label sits at the middle of the line, (0 + 30) / 2 = 15, and takes the line's direction,
    // which is angle 0.
    EXPECT_FLOAT_EQ(label->placement.position.x, 15.0f);
    EXPECT_FLOAT_EQ(label->placement.angle, 0.0f);
    ASSERT_GT(label->placement.width, 0.0f);
    if (!cut) {
      EXPECT_EQ(out.pieces, (std::vector<std::string>{"1:0,0-10,0", "1:15,0-25,0"}));
      continue;
    }
    // The chain is cut away under the label's box (text and margin) before
    // the pattern is laid on what is left: no piece reaches into the box.
    const float half = label->placement.width / 2.0f + 0.5f;
    // Without this check the loop below would also pass if no piece had been drawn.
    ASSERT_FALSE(out.drawn.empty());
    for (const Drawn& d : out.drawn) {
      // A piece may run in either direction, hence the minimum and maximum. For a label 4 wide,
      // half is 2.5, so a piece has to end by 12.5 or start at 17.5 or later, with 0.001 left for
      // rounding.
      const float lo = std::min(d.start.x, d.end.x), hi = std::max(d.start.x, d.end.x);
      EXPECT_TRUE(hi <= 15.0f - half + 1e-3f || lo >= 15.0f + half - 1e-3f) << lo << ".." << hi;
    }
  }
}

TEST(PatternExpansion, ParallelCopyLabelsAndTheUnexpandedSwitch) {
  testing::StatusGuard guard;
  {
    PatternTree t;
    t.cutAndGap(10, 5, 1);
    Labelled out;
    runLabelled(t, "( 3 , 2 )", &out);
    EXPECT_TRUE(out.labels.empty());
    EXPECT_EQ(out.pieces, (std::vector<std::string>{"1:0,0-10,0", "1:15,0-25,0", "1:0,2-10,2", "1:15,2-25,2",
                                                    "1:0,-2-10,-2", "1:15,-2-25,-2"}));
  }
  {
    PatternTree t;
    t.cutAndGap(10, 5, 1);
    lineLabelSettings().outputUnexpanded = true;
    Labelled out;
    runLabelled(t, "PERF", &out);
    lineLabelSettings() = LineLabelSettings{};
    // Cut under the label, then output in the base type without the pattern.
    ASSERT_EQ(out.labels.size(), 1u);
    const float half = out.labels[0]->placement.width / 2.0f + 0.5f;
    // There is one unbroken piece on either side of the label. For a label 4 wide they would be
    // 0-12.5 and 17.5-30.
    ASSERT_EQ(out.drawn.size(), 2u);
    EXPECT_EQ(out.drawn[0].type, 1);
    EXPECT_NEAR(out.drawn[0].start.x, 0.0f, testkit::kChainedTolerance);
    EXPECT_NEAR(out.drawn[0].end.x, 15.0f - half, testkit::kChainedTolerance);
    EXPECT_NEAR(out.drawn[1].start.x, 15.0f + half, testkit::kChainedTolerance);
    EXPECT_NEAR(out.drawn[1].end.x, 30.0f, testkit::kChainedTolerance);
  }
}

}  // namespace pattern_expansion_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace pattern_expansion_test {

TEST(PatternExpansion, OffsetLinesAreTypedByTheStoredLoopTheyLieOn) {
  testing::StatusGuard guard;
  // The offset line of a 30 degree bevel lies this far from its item when CAL is 1. The loop below
  // has lines at both y and -y, so it meets the offset line on whichever side that falls.
  const float y = std::tan(float(M_PI) / 6.0f);
  const std::pair<int16_t, int> cases[] = {{1, 300}, {2, 301}, {0, 19}};
  for (const auto& [loopClass, type] : cases) {
    SCOPED_TRACE(loopClass);
    PatternTree t;
    defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "CAL");
    ASSERT_EQ(setNumberVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "CAL", 1.0f),
              1);
    t.line({0, 0}, {30, 0}, 268)->pointage = 124 + 60;  // 30 degrees
    // A loop running along both sides of the item, and one far away.
    StoredLoop far;
    far.items.reset(newItemOf<LineItem>());
    asLine(far.items.get())->geometry = straightSegment({100, 100}, {200, 100});
    far.box = BoundingBox{100, 200, 100, 100};
    // The far loop is stored first and has class 2. If its distance were ignored, the cases that
    // expect 300 and 19 would give 301 instead.
    far.loopClass = 2;
    t.workspace.loops.push_back(std::move(far));
    StoredLoop loop;
    Item* items = newItemOf<LineItem>();
    asLine(items)->geometry = straightSegment({-10, y}, {40, y});
    appendItem(&items, newItemOf<LineItem>());
    asLine(items->next)->geometry = straightSegment({40, -y}, {-10, -y});
    // The second line hangs on the first through next, so handing over the head gives the loop
    // both.
    loop.items.reset(items);
    // The order is low x, high x, low y, high y. The box is filled in by hand and has to enclose
    // both lines.
    loop.box = BoundingBox{-10, 40, -y, y};
    loop.loopClass = loopClass;
    t.workspace.loops.push_back(std::move(loop));
    const std::vector<Drawn> drawn = runWalk(t, kOutputExpand);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].type, 1);
    EXPECT_EQ(drawn[1].type, type);
  }
}

}  // namespace pattern_expansion_test
}  // namespace
}  // namespace engine
