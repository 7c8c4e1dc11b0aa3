// Tool paths of a cutting table: the stages' parameters read from workspace
// variables, crease channels, tool footprints and pocket fills, run as
// processing stages on raw items.
#include "engine/diemaking/tool_path_stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/command_params/process_filter_list.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/tack_spreading.h"
#include "engine/diemaking/tack_stage.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/scan_stages/filter_stages.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace tool_path_stages_test {

class ToolPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    constructWorkspace(&workspace);
    scope = std::make_unique<CurrentContextScope>(&workspace, nullptr);
  }
  void TearDown() override {
    endScanFilters(list);
    releaseToFreeList(&list);
    for (Item* item : raw) freeItem(&item);
    for (Item* item : out) freeItem(&item);
    freeScanFilterPool();
    scope.reset();
    releaseWorkspace(&workspace);
    engineStatus().statusCode.clear();
  }
  void set(const std::string& name, float value) {
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1)
        << name;
  }
  // A node of the kind started on its own; the status it leaves.
  std::string start(int16_t kind) {
    ScanFilterNode* node = nullptr;
    newScanFilterNode(&node);
    node->kind = kind;
    node->next = list;
    list = node;
    startToolPathStage(&workspace, node);
    return engineStatus().statusCode.trimmed();
  }
  // Runs the raw items through the stage; everything it gives out is kept.
  void run(int16_t kind) {
    prependScanFilter(kind, &list);
    ASSERT_TRUE(startScanFilters(list)) << engineStatus().statusCode.trimmed();
    const ScanFilterSource source = [this]() -> Item* {
      if (raw.empty()) return nullptr;
      Item* item = raw.front();
      raw.pop_front();
      return item;
    };
    while (const Item* item = pullScanFilter(list, source)) out.push_back(copyItem(item));
  }
  static LineItem* path(Point2D a, Point2D b, int16_t type = kToolPathLineType, int16_t layer = 1) {
    return testkit::line(a, b, {.type = type, .pointage = layer});
  }
  void section() {
    raw.push_back(newSectionItem());
  }
  void end() {
    Item* item = nullptr;
    newItem(&item, static_cast<int32_t>(ItemKind::End));
    raw.push_back(item);
  }
  void square(float size) {
    raw.push_back(path({0, 0}, {size, 0}, 1));
    raw.push_back(path({size, 0}, {size, size}, 1));
    raw.push_back(path({size, size}, {0, size}, 1));
    raw.push_back(path({0, size}, {0, 0}, 1));
  }
  // What came out: "S<name>", "E", "L" for straight lines, "A" for arcs.
  std::string shape() const {
    std::string text;
    for (const Item* item : out) {
      if (const SectionItem* s = asSection(item)) {
        std::string name(s->name.data(), s->name.size());
        text += "S" + name.substr(0, name.find(' ')) + " ";
      } else if (item->kind == ItemKind::End) {
        text += "E ";
      } else if (const LineItem* l = asLine(item)) {
        text += l->geometry.radius < 0.0f ? "L " : "A ";
      }
    }
    return text;
  }
  const LineItem* lineOut(size_t i) const { return asLine(out.at(i)); }

  EngineContext workspace{engine::engineServices()};
  std::unique_ptr<CurrentContextScope> scope;
  ScanFilterNode* list = nullptr;
  std::deque<Item*> raw;
  std::vector<Item*> out;
};

TEST_F(ToolPathTest, ChannelParametersWithoutTheProfile) {
  set("TW1", 2);
  set("TW2", 3);
  ASSERT_EQ(start(kStageChannels), "");
  const ChannelState* s = channelStateOf(list);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->profile, 0);
  EXPECT_FLOAT_EQ(s->withGrainLimit, 30.0f * 0.0174532905f);
  EXPECT_FLOAT_EQ(s->w1, 2.0f);
  EXPECT_FLOAT_EQ(s->w2, 3.0f);
  EXPECT_EQ(s->joinMode, 2);
  EXPECT_EQ(s->tableMode, 2);
  EXPECT_EQ(s->type4NoCut, 0);
  endToolPathStage(list);
  EXPECT_EQ(list->scanLink, nullptr);
}

TEST_F(ToolPathTest, ChannelProfileAndGrain) {
  for (auto [grain, angle] : {std::pair{1.0f, 1.5707961f}, std::pair{2.0f, 0.0f}}) {
    engineStatus().statusCode.clear();
    set("WGAL", 20);
    set("TW1", 2);
    set("GRAIN", grain);
    set("BAS1", 1);
    set("TAP1", 45);
    set("DEP1", 0.5f);
    set("COLAP", 0.25f);
    set("BAS3", 2);
    set("TAP3", 0);
    set("DEP3", 1);
    set("DPOPT", 1);
    set("PCOPT", 1);
    ScanFilterNode* node = nullptr;
    newScanFilterNode(&node);
    node->kind = kStageChannels;
    startToolPathStage(&workspace, node);
    ASSERT_EQ(engineStatus().statusCode.trimmed(), "");
    const ChannelState* s = channelStateOf(node);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->grainAngle, angle);
    EXPECT_EQ(s->profile, 1);
    EXPECT_NEAR(s->w1, 2.0f, testkit::kRoundingTolerance);   // 1 + 2 * 0.5 * tan 45
    EXPECT_NEAR(s->c1, 1.25f, testkit::kRoundingTolerance);  // 0.25 + 1
    EXPECT_NEAR(s->w2, 2.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(s->c2, 0.25f, testkit::kRoundingTolerance);
    EXPECT_EQ(s->joinMode, 1);
    EXPECT_EQ(s->type4NoCut, 1);
    endToolPathStage(node);
    releaseToFreeList(&node);
  }
}

TEST_F(ToolPathTest, MissingRequiredParametersFailTheStart) {
  EXPECT_EQ(start(kStageToolOutline), "PVTW1");
  engineStatus().statusCode.clear();
  EXPECT_EQ(start(kStageChannels), "PVTW1");
  EXPECT_EQ(list->scanLink, nullptr);
  engineStatus().statusCode.clear();
  set("WGAL", 10);
  set("TW1", 1);
  EXPECT_EQ(start(kStageChannels), "PVGRAI");
  engineStatus().statusCode.clear();
  EXPECT_EQ(start(kStageFill), "PVPFW");
}

TEST_F(ToolPathTest, ToolWidthsAndClearanceOffsets) {
  set("TW3", 2);
  ASSERT_EQ(start(kStageToolOutline), "");
  const ToolOutlineState* t = toolOutlineStateOf(list);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->halfWidths, (std::array<float, 7>{0, 0, 1, 0, 0, 0, 0}));
  set("TW1", 2);
  set("TW2", 4);
  set("TW5", 6);
  set("SB5", 1);
  workspace.unitFactor = 2.0f;
  ASSERT_EQ(start(kStageClearance), "");
  EXPECT_FLOAT_EQ(clearanceStateOf(list)->offset, 11.0f);  // 5.5 times the unit scale
  set("TW2", 0);
  set("TW4", 1);
  set("CGAP", 3);
  ASSERT_EQ(start(kStageScoreEnds), "");
  EXPECT_FLOAT_EQ(scoreEndStateOf(list)->channelWidth, 4.0f);  // TW1 alone
  EXPECT_FLOAT_EQ(scoreEndStateOf(list)->gap, 6.0f);
  endScanFilters(list);
}

TEST_F(ToolPathTest, FillParametersAndPlan) {
  set("PKW", 3);
  ASSERT_EQ(start(kStageFill), "");
  const FillState* one = fillStateOf(list);
  EXPECT_EQ(one->knifeCount, 1);
  EXPECT_FLOAT_EQ(one->knifeOverlap, 1.5f);
  EXPECT_EQ(one->contourPasses, 32767);  // no hatch: passes until the contour vanishes
  set("PKW2", 4);
  set("PKW3", 0);
  set("PKW4", 5);
  set("PKOL", 0.5f);
  set("PNT2", 6);
  ASSERT_EQ(start(kStageFill), "");
  const FillState* two = fillStateOf(list);
  EXPECT_EQ(two->knifeCount, 2);
  EXPECT_FLOAT_EQ(two->knifeOverlap, 0.5f);
  EXPECT_EQ(two->knifeLayers[1], 6);
  endScanFilters(list);
  releaseToFreeList(&list);
  // Widths 2, overlap 0.5, hatch 3: three passes, the hatch bounded by the second.
  set("PKW", 2);
  set("PKW2", 0);
  set("PKOL", 0.5f);
  set("PFW", 3);
  ASSERT_EQ(start(kStageFill), "");
  EXPECT_EQ(fillStateOf(list)->contourPasses, 3);
  EXPECT_EQ(fillStateOf(list)->hatchPass, 2);
  EXPECT_EQ(fillStateOf(list)->offsetSide, 1);
}

TEST_F(ToolPathTest, AStraightPathBecomesAStadium) {
  set("TW1", 2);
  section();
  raw.push_back(path({0, 0}, {10, 0}));
  end();
  run(kStageToolOutline);
  ASSERT_EQ(shape(), "S L A L A E ");
  const SegmentGeom& right = lineOut(1)->geometry;
  EXPECT_FLOAT_EQ(right.start.y, -1.0f);
  EXPECT_FLOAT_EQ(right.end.x, 10.0f);
  const SegmentGeom& cap = lineOut(2)->geometry;
  EXPECT_FLOAT_EQ(cap.centre.x, 10.0f);
  EXPECT_FLOAT_EQ(cap.radius, 1.0f);
  EXPECT_NEAR(cap.sweep, 3.1415927f, 1e-6);
  const SegmentGeom& left = lineOut(3)->geometry;
  EXPECT_FLOAT_EQ(left.start.x, 10.0f);
  EXPECT_FLOAT_EQ(left.start.y, 1.0f);
  EXPECT_FLOAT_EQ(left.end.x, 0.0f);
  const SegmentGeom& back = lineOut(4)->geometry;
  EXPECT_FLOAT_EQ(back.centre.x, 0.0f);
  EXPECT_FLOAT_EQ(back.start.y, 1.0f);
  EXPECT_FLOAT_EQ(back.end.y, -1.0f);
  EXPECT_EQ(lineOut(2)->pointage, 1);
}

TEST_F(ToolPathTest, ALeftTurnJoinsOutsideAndTrimsInside) {
  set("TW2", 2);
  section();
  raw.push_back(path({0, 0}, {10, 0}, kToolPathLineType, 12));  // layer 12: tool 2
  raw.push_back(path({10, 0}, {10, 10}, kToolPathLineType, 2));
  end();
  run(kStageToolOutline);
  ASSERT_EQ(shape(), "S L A L A L L A E ");
  const SegmentGeom& join = lineOut(2)->geometry;
  EXPECT_FLOAT_EQ(join.radius, 1.0f);
  EXPECT_NEAR(join.sweep, 1.5707963f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(join.centre.x, 10.0f);
  // The left side runs back down to the crossing at (9, 1) and on to x = 0.
  EXPECT_NEAR(lineOut(5)->geometry.end.x, 9.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(lineOut(5)->geometry.end.y, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(lineOut(6)->geometry.start.x, 9.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(lineOut(6)->geometry.end.x, 0.0f, testkit::kRoundingTolerance);
}

TEST_F(ToolPathTest, OtherItemsAndReturningPathsPassOrSplit) {
  set("TW1", 2);
  section();
  raw.push_back(path({0, 0}, {10, 0}, 1, 1));                   // not a tool path
  raw.push_back(path({0, 5}, {10, 5}, kToolPathLineType, 3));   // tool 3 has no width
  raw.push_back(path({0, 9}, {10, 9}));
  raw.push_back(path({10, 9}, {0, 9.5f}));  // turns back within 2 h: a new outline
  end();
  run(kStageToolOutline);
  EXPECT_EQ(shape(), "S L L L A L A L A L A E ");
}

TEST_F(ToolPathTest, CreasesGoToTheToolOfTheirDirection) {
  set("TW1", 1);
  set("TW2", 1);
  section();
  const float deg = 0.0174532925f;
  for (float a : {20.0f, 160.0f, 45.0f})
    raw.push_back(path({0, 0}, {10 * std::cos(a * deg), 10 * std::sin(a * deg)}, 2, 0));
  raw.push_back(path({0, 0}, {0.05f, 0}, 2, 0));  // too short
  raw.push_back(path({0, 0}, {5, 5}, 7, 0));      // neither crease nor cut
  end();
  run(kStageChannels);
  ASSERT_EQ(shape(), "S L L L E ");
  EXPECT_EQ(lineOut(1)->pointage, 1);
  EXPECT_EQ(lineOut(2)->pointage, 1);
  EXPECT_EQ(lineOut(3)->pointage, 2);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(lineOut(size_t(i))->typeCode, kToolPathLineType);
  // Each horizontal-ish crease is turned to run from left to right.
  EXPECT_LT(lineOut(2)->geometry.start.x, lineOut(2)->geometry.end.x);
}

TEST_F(ToolPathTest, ANarrowToolCutsTheChannelInPasses) {
  LineItem* crease = path({0, 0}, {10, 0});
  Item* list1 = crease;
  addChannelPasses(&list1, 3.0f, 1.0f, 0.2f, 2);
  std::vector<float> ys;
  for (const Item* i = list1; i; i = i->next) ys.push_back(asLine(i)->geometry.start.y);
  ASSERT_EQ(ys.size(), 4u);
  EXPECT_NEAR(ys[0], 1.0f / 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(ys[1], -1.0f / 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(ys[2], -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(ys[3], 1.0f, testkit::kRoundingTolerance);
  freeItemList(&list1);
  // Joined: the second pass forward, a connector, the first backward, and back.
  Item* list2 = path({0, 0}, {10, 0});
  addChannelPasses(&list2, 2.0f, 1.0f, 0.0f, 1);
  std::vector<std::vector<float>> ends;
  for (const Item* i = list2; i; i = i->next) {
    const SegmentGeom& g = asLine(i)->geometry;
    ends.push_back({g.start.x, g.start.y, g.end.x, g.end.y});
  }
  EXPECT_EQ(ends, (std::vector<std::vector<float>>{
                      {0, -0.5f, 10, -0.5f}, {10, -0.5f, 10, 0.5f}, {10, 0.5f, 0, 0.5f}, {0, 0.5f, 0, -0.5f}}));
  freeItemList(&list2);
}

TEST_F(ToolPathTest, ACutBetweenTwoCreasesJoinsThem) {
  set("TW1", 1);
  for (bool withCut : {true, false}) {
    for (Item* item : out) freeItem(&item);
    out.clear();
    endScanFilters(list);
    releaseToFreeList(&list);
    section();
    raw.push_back(path({0, 0}, {10, 0}, 2, 0));
    if (withCut) raw.push_back(path({10, 0}, {20, 0}, 1, 0));
    raw.push_back(path({20, 0}, {30, 0}, 2, 0));
    end();
    run(kStageChannels);
    if (withCut) {
      ASSERT_EQ(shape(), "S L E ");
      EXPECT_FLOAT_EQ(lineOut(1)->geometry.end.x, 30.0f);
      EXPECT_FLOAT_EQ(lineOut(1)->geometry.length, 30.0f);
    } else {
      EXPECT_EQ(shape(), "S L L E ");
    }
  }
}

TEST_F(ToolPathTest, KnifePassesRunInwardsUntilTheContourVanishes) {
  set("PKW", 2);
  set("PNTK", 3);
  section();
  square(10);
  end();
  run(kStageFill);
  ASSERT_EQ(shape(), "S SFILL1 L L L L E SFILL2 L L L L E SFILL3 L L L L E SFILL4 L L L L E E ");
  const SegmentGeom& first = lineOut(2)->geometry;
  EXPECT_NEAR(first.start.y, 1.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(lineOut(2)->pointage, 3);
  EXPECT_EQ(std::string(asSection(out[1])->name.data(), 10), "FILL1     ");
  EXPECT_NEAR(lineOut(20)->geometry.start.y, 4.0f, testkit::kRoundingTolerance);
}

TEST_F(ToolPathTest, AHatchCoversTheRegionAtBothAngles) {
  set("PFW", 2);
  set("PFA2", 90);
  set("PNTF", 4);
  section();
  square(10);
  end();
  run(kStageFill);
  // Lines at y = 10, 8, 6, 4, 2, then at x = 0, 2, 4, 6, 8 (the edge the
  // rotated frame starts from comes first).
  ASSERT_EQ(shape(), "S SFILL1 L L L L L E SFILL2 L L L L L E E ");
  EXPECT_NEAR(lineOut(2)->geometry.start.y, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(lineOut(2)->geometry.length, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(lineOut(6)->geometry.start.y, 2.0f, testkit::kComputedTolerance);
  EXPECT_EQ(lineOut(6)->pointage, 4);
  EXPECT_NEAR(std::fabs(lineOut(9)->geometry.start.x - lineOut(9)->geometry.end.x), 0.0f,
              testkit::kComputedTolerance);
  EXPECT_NEAR(lineOut(9)->geometry.length, 10.0f, testkit::kComputedTolerance);
}

TEST_F(ToolPathTest, PassesThenHatchInsideThem) {
  set("PKW", 2);
  set("PKOL", 0.5f);
  set("PFW", 3);
  section();
  square(20);
  end();
  run(kStageFill);
  // Three contour passes; the hatch fills the region inside the second.
  const std::string s = shape();
  EXPECT_EQ(s.substr(0, 2 + 3 * 17), "S SFILL1 L L L L E SFILL2 L L L L E SFILL3 L L L L E ");
  EXPECT_NE(s.find("SFILL4 L"), std::string::npos);
  EXPECT_EQ(s.substr(s.size() - 4), "E E ");
}

// The scan's tack stage: its parameters are program variables; a long line
// is cut into equal pieces of one tack each.
TEST_F(ToolPathTest, TheTackStageMarksTheSegmentsThatTakeTacks) {
  const std::vector<std::string> names{"&STEP", "&TYPE", "&MINLEN", "&ABSLEN"};
  set("&STEP", 10);
  set("&TYPE", 5);
  set("&MINLEN", 25.4f);
  set("&ABSLEN", 12.7f);
  section();
  raw.push_back(path({0, 0}, {30, 0}, 1, 2));
  raw.push_back(path({0, 5}, {4, 5}, 0, 2));  // line type 0: not a cutting line
  end();
  run(kStageTack);
  for (const std::string& name : names)
    deleteVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
  ASSERT_EQ(shape(), "S L L L L E ");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(lineOut(size_t(i))->geometry.length, 10.0f, testkit::kComputedTolerance);
    EXPECT_EQ(lineOut(size_t(i))->typeCode, 5);
  }
  EXPECT_NEAR(lineOut(3)->geometry.end.x, 30.0f, testkit::kComputedTolerance);
  EXPECT_EQ(lineOut(4)->typeCode, 0);
}

TEST(TackSpreading, RunsOfLinesTakeTacksAboutAStepApart) {
  TackSpread spread;
  spread.step = 10;
  // One line of three steps keeps its count; two runs of 1.4 steps get one
  // tack each, in the middle; five segments too short for a tack get none.
  const auto one = spreadTacks(spread, {{{30, 1}}});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].count, 3);
  const auto two = spreadTacks(spread, {{{14, 1}}, {{14, 1}}});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].count, 1);
  EXPECT_EQ(two[1].count, 1);
  EXPECT_EQ(two[1].lineType, 0);
  spread.step = 20;
  const auto shorts = spreadTacks(spread, {{{10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}}});
  ASSERT_EQ(shorts.size(), 5u);
  for (const TackEntry& e : shorts) EXPECT_EQ(e.count, 0);
}

class ClearanceTest : public ToolPathTest {
 protected:
  void SetUp() override {
    ToolPathTest::SetUp();
    set("TW1", 2);
    set("TW2", 4);
    set("TW5", 6);
    set("SB5", 1);  // D = 5.5
  }
  // The pieces of the paths outside (or inside) the zones of the channels.
  std::vector<SegmentGeom> cut(std::vector<LineItem*> channels, std::vector<LineItem*> paths, bool inside = false) {
    Item* frames = nullptr;
    for (LineItem* c : channels) appendItem(&frames, c);
    Item* list = nullptr;
    for (LineItem* p : paths) appendItem(&list, p);
    cutPathsAtChannels(channelFramesOf(frames, 5.5f), inside, &list);
    std::vector<SegmentGeom> pieces;
    for (const Item* i = list; i; i = i->next) pieces.push_back(asLine(i)->geometry);
    freeItemList(&frames);
    freeItemList(&list);
    return pieces;
  }
};

TEST_F(ClearanceTest, PathsLoseWhatRunsInsideTheZones) {
  // Across a channel at right angles: two pieces ending D from its centre line.
  auto pieces = cut({path({0, 0}, {80, 0})}, {path({40, -20}, {40, 20}, 40, 3)});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0].end.y, -5.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(pieces[1].start.y, 5.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(pieces[1].end.y, 20.0f, testkit::kComputedTolerance);
  // Ending inside a zone (beyond the channel's end, in its half circle).
  pieces = cut({path({0, 0}, {80, 0})}, {path({83, -20}, {83, 0}, 40, 4)});
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(pieces[0].end.y, -std::sqrt(5.5f * 5.5f - 9.0f), testkit::kChainedTolerance);
  // The inside pieces when asked for.
  pieces = cut({path({0, 0}, {80, 0})}, {path({40, -20}, {40, 20}, 40, 3)}, true);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(pieces[0].length, 11.0f, testkit::kComputedTolerance);
  // Two zones 0.01 apart leave a piece shorter than 0.0127 between them: dropped.
  pieces = cut({path({0, 0}, {80, 0}), path({0, 11.01f}, {80, 11.01f})}, {path({40, -20}, {40, 30}, 40, 3)});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[1].start.y, 16.51f, testkit::kChainedTolerance);
}

TEST_F(ClearanceTest, KeptPiecesAndTheTracedOuterPathBecomeToolFivePaths) {
  section();
  raw.push_back(path({0, 0}, {80, 0}, 40, 1));
  raw.push_back(path({40, -30}, {40, 30}, 40, 3));
  raw.push_back(path({90, 0}, {90, 0.8f}, 40, 4));  // short and alone
  raw.push_back(path({0, 40}, {10, 40}, 1, 3));     // not a tool path
  end();
  run(kStageClearance);
  // The two pieces of the tool-3 path, then the zone traced from its
  // rightmost point: half circle, side (split by the path), half circle,
  // side (split), half circle.
  EXPECT_EQ(shape(), "S L L A L L A L L A E ");
  for (size_t i = 1; i + 1 < out.size(); ++i) {
    EXPECT_EQ(lineOut(i)->pointage, 5);
    EXPECT_EQ(lineOut(i)->typeCode, kToolPathLineType);
  }
  EXPECT_NEAR(lineOut(1)->geometry.end.y, -5.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(lineOut(2)->geometry.start.y, 5.5f, testkit::kComputedTolerance);
  Item* loop = nullptr;
  for (size_t i = 3; i + 1 < out.size(); ++i) appendItem(&loop, copyItem(out[i]));
  EXPECT_NEAR(itemListSignedArea(loop), 880.0 + 3.14159265 * 5.5 * 5.5, 0.05);
  EXPECT_NEAR(asLine(loop)->geometry.start.x, 85.5f, testkit::kComputedTolerance);
  freeItemList(&loop);
}

TEST_F(ClearanceTest, WithoutChannelsOrPathsTheStageWarns) {
  // A layer-2 channel of line type 100 is no channel.
  section();
  raw.push_back(path({0, 0}, {80, 0}, 100, 2));
  raw.push_back(path({40, -30}, {40, 30}, 40, 3));
  end();
  run(kStageClearance);
  EXPECT_EQ(engineStatus().statusCode.trimmed(), "WILNON");
  EXPECT_EQ(shape(), "");
  engineStatus().statusCode.clear();
  endScanFilters(list);
  releaseToFreeList(&list);
  section();
  raw.push_back(path({0, 0}, {80, 0}, 40, 1));
  end();
  run(kStageClearance);
  EXPECT_EQ(engineStatus().statusCode.trimmed(), "WILNON");
  EXPECT_EQ(shape(), "");
}

TEST_F(ClearanceTest, TheTracedLoopMustRunCounterclockwiseAroundEnoughArea) {
  ItemTreeNode* tree = nullptr;
  int16_t counter = 0;
  const Point2D corners[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  for (int k = 0; k < 4; ++k) {
    LineItem* side = path(corners[k], corners[(k + 1) % 4]);
    appendNumberedItem(side, &tree, &counter);
    side->typeCode = counter;
  }
  EXPECT_EQ(followClearanceLoop(&tree, {0, 20}), nullptr);  // up the left side: clockwise
  Item* loop = followClearanceLoop(&tree, {40, 20});
  ASSERT_NE(loop, nullptr);
  EXPECT_NEAR(itemListSignedArea(loop), 1600.0, 0.01);
  EXPECT_EQ(tree, nullptr);  // every side was taken out of the tree
  freeItemList(&loop);
  freeItemTree(&tree);
  // A square of 25 x 25 encloses less than 650.
  counter = 0;
  for (int k = 0; k < 4; ++k) {
    LineItem* side = path(scaleVector(0.625f, corners[k]), scaleVector(0.625f, corners[(k + 1) % 4]));
    appendNumberedItem(side, &tree, &counter);
    side->typeCode = counter;
  }
  EXPECT_EQ(followClearanceLoop(&tree, {25, 10}), nullptr);
  freeItemTree(&tree);
}

class ScoreEndTest : public ToolPathTest {
 protected:
  void SetUp() override {
    ToolPathTest::SetUp();
    set("TW4", 2);
    set("TW1", 2);
    set("TW2", 0);
    set("CGAP", 3);
  }
  // A blank of w x h (cut lines) with a crease of the line type across it
  // at half height.
  void blank(float w, float h, int16_t creaseType = 2) {
    section();
    raw.push_back(path({0, 0}, {w, 0}, 1, 0));
    raw.push_back(path({w, 0}, {w, h}, 1, 0));
    raw.push_back(path({w, h}, {0, h}, 1, 0));
    raw.push_back(path({0, h}, {0, 0}, 1, 0));
    raw.push_back(path({0, h / 2}, {w, h / 2}, creaseType, 0));
    end();
  }
  // Runs the stage; false when it failed (the status is left).
  bool runStage() {
    prependScanFilter(kStageScoreEnds, &list);
    if (!startScanFilters(list)) return false;
    const ScanFilterSource source = [this]() -> Item* {
      if (raw.empty()) return nullptr;
      Item* item = raw.front();
      raw.pop_front();
      return item;
    };
    while (const Item* item = pullScanFilter(list, source)) out.push_back(copyItem(item));
    return engineStatus().statusCode.isBlank();
  }
};

TEST_F(ScoreEndTest, CreaseEndsOnThePerimeterGetToolThreeAndFourPaths) {
  blank(100, 60);
  ASSERT_TRUE(runStage()) << engineStatus().statusCode.trimmed();
  // A blank section holding "TOOL3" and "TOOL4", each closed.
  const std::string text = shape();
  ASSERT_EQ(text.rfind("S STOOL3 ", 0), 0u) << text;
  const size_t tool4 = text.find("E STOOL4 ");
  ASSERT_NE(tool4, std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 4), "E E ");
  int threes = 0, fours = 0;
  for (const Item* item : out) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    EXPECT_EQ(line->typeCode, kToolPathLineType);
    (line->pointage == 3 ? threes : fours) += 1;
    EXPECT_TRUE(line->pointage == 3 || line->pointage == 4);
  }
  EXPECT_GE(threes, 2);  // along the cut beside each end of the crease
  EXPECT_GE(fours, 2);
  // Tool 3 stays near the crease ends, on the blank's sides.
  for (const Item* item : out)
    if (const LineItem* line = asLine(item); line && line->pointage == 3)
      for (Point2D p : {line->geometry.start, line->geometry.end}) {
        EXPECT_TRUE(std::fabs(p.x) < 0.01f || std::fabs(p.x - 100) < 0.01f) << p.x << "," << p.y;
        EXPECT_NEAR(p.y, 30.0f, 2.5f);
      }
}

TEST_F(ScoreEndTest, LineTypeThreeCreasesCountAndShortOnesDoNot) {
  blank(100, 60, 3);
  EXPECT_TRUE(runStage()) << engineStatus().statusCode.trimmed();
  endScanFilters(list);
  releaseToFreeList(&list);
  for (Item* item : out) freeItem(&item);
  out.clear();
  // A crease of length 0.5 is no crease.
  section();
  raw.push_back(path({0, 0}, {100, 0}, 1, 0));
  raw.push_back(path({100, 0}, {100, 60}, 1, 0));
  raw.push_back(path({100, 60}, {0, 60}, 1, 0));
  raw.push_back(path({0, 60}, {0, 0}, 1, 0));
  raw.push_back(path({0, 30}, {0.5f, 30}, 2, 0));
  end();
  EXPECT_FALSE(runStage());
  EXPECT_EQ(engineStatus().statusCode.trimmed(), "WILNON");
  EXPECT_EQ(shape(), "");
}

TEST_F(ScoreEndTest, APerimeterEnclosingTooLittleFails) {
  // The origin mark goes to where the traced path went wrong.
  std::unique_ptr<EngineView> view(newEngineView());
  view->plotState.direction = kNoDirection;
  auto viewScope = std::make_unique<CurrentContextScope>(&workspace, view.get());
  blank(20, 20);  // 400 < 650
  EXPECT_FALSE(runStage());
  EXPECT_EQ(engineStatus().statusCode.trimmed(), "UINPTH");
  EXPECT_EQ(shape(), "");
  const Point2D at = view->plotState.position;
  EXPECT_TRUE((std::fabs(at.x) < 1e-3f || std::fabs(at.x - 20) < 1e-3f) &&
              (std::fabs(at.y) < 1e-3f || std::fabs(at.y - 20) < 1e-3f || std::fabs(at.y - 10) < 1e-3f))
      << at.x << "," << at.y;
  EXPECT_LT(view->plotState.direction, kNoDirection);
  viewScope.reset();
}

TEST_F(ScoreEndTest, ARunLeavingBothCreasesSquarelyIsNarrowed) {
  // A notch's inner corner at (80, 40) with a crease ending on each side of
  // it: the run around the corner is cut at both crease ends, and as both
  // ends leave their creases at 90 degrees it becomes two straight pieces
  // moved left by half the channel width less 0.635 (1.5 - 0.635).
  set("TW4", 1);
  set("TW1", 3);
  section();
  const Point2D notch[] = {{0, 0}, {100, 0}, {100, 40}, {80, 40}, {80, 60}, {0, 60}};
  for (int k = 0; k < 6; ++k) raw.push_back(path(notch[k], notch[(k + 1) % 6], 1, 0));
  raw.push_back(path({81.5f, 40}, {81.5f, 30}, 2, 0));
  raw.push_back(path({80, 41.5f}, {70, 41.5f}, 2, 0));
  end();
  ASSERT_TRUE(runStage()) << engineStatus().statusCode.trimmed();
  std::vector<const LineItem*> tool3;
  for (const Item* item : out)
    if (const LineItem* line = asLine(item); line && line->pointage == 3) tool3.push_back(line);
  ASSERT_EQ(tool3.size(), 2u);
  const float d = 1.5f - 0.635f;
  const Point2D expected[] = {{81.5f, 40 - d}, {80 - d, 40 - d}, {80 - d, 41.5f}};
  for (int k = 0; k < 2; ++k) {
    EXPECT_LT(tool3[k]->geometry.radius, 0.0f);
    EXPECT_TRUE(pointsWithin(tool3[k]->geometry.start, expected[k], 1e-3f)) << k;
    EXPECT_TRUE(pointsWithin(tool3[k]->geometry.end, expected[k + 1], 1e-3f)) << k;
  }
}

TEST(BridgeAngles, CloseRunsLimitTheirAngles) {
  // D = 8 below a + 6.25 with a = 2, both smallest angles below 10 degrees.
  float c = 2.0f, d = 2.0f, a = 2.0f;
  limitBridgeAngles(8.0f, 0.05f, -0.05f, c, d, a);
  const float h = (8.0f / 8.25f) * (8.0f / 8.25f) * 0.698128f;
  EXPECT_FLOAT_EQ(c, h + 0.05f);
  EXPECT_FLOAT_EQ(d, h - 0.05f);
  EXPECT_FLOAT_EQ(a, 2.0f);
  // Far apart, angles differing by more than 30 degrees: the width follows D.
  c = 0.5f;
  d = -0.3f;
  limitBridgeAngles(12.0f, -0.3f, -0.3f, c, d, a);
  EXPECT_FLOAT_EQ(a, 12.0f * 4.7625f / 19.05f);
  // Angles of almost nothing become 0.00001.
  c = 0.0f;
  d = 0.0f;
  a = 2.0f;
  limitBridgeAngles(100.0f, 1.0f, 1.0f, c, d, a);
  EXPECT_FLOAT_EQ(c, 0.00001f);
  // The end angle: no cut near (w = pi) and the other run straight ahead.
  float smallest = 0.0f;
  const float e = creaseEndAngleFrom(0.0f, 0.0f, 3.1415927f, 1, smallest);
  EXPECT_NEAR(smallest, -3.1415927f + 6.2831855f, testkit::kComputedTolerance);  // normalised to (-pi, pi]
  EXPECT_NEAR(e, normalizeAngle(double(smallest) + (3.1415927 + 0.87266) / 3.0), testkit::kComputedTolerance);
}

}  // namespace tool_path_stages_test
}  // namespace
}  // namespace engine
