// The item loop fed by hand, item by item at the walk levels a scan would
// give: groups collect and draw their lists by paint code, clip outlines
// live from the end of their group to the end of the enclosing section,
// rubber sections drawn by an overlay are skipped, counter lines join into
// channels, and the channel widths come from the workspace's variables.
#include "engine/design_plot/item_loop.h"
#include "engine/design_plot/line_labels.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/diemaking/tool_widths.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace item_loop_test {

Item* sectionOf(const char* name, int16_t sectionClass, int16_t paint = 0, float width = 0.0f) {
  auto* s = newItemOf<SectionItem>();
  std::memcpy(s->name.data(), name, std::min(std::strlen(name), s->name.size()));
  s->typeCode = sectionClass;
  s->marginMode = paint;
  s->margin = width;
  return s;
}

Item* endItem() { return newItemOf<Item>(ItemKind::End); }

class ItemLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceScreen;
    initEngineView(view.get());
    view->displayHeight = 400;
    plot.reset(newPlotContext(std::make_shared<CScreenPlot>(&dc)));
    plot->clipBox = plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
    walk = newItemWalk();
    setup.workspace = &t.workspace;
    setup.view = view.get();
    setup.plot = plot.get();
    setup.walk = walk;
    setup.settings = &view->display1;
    setup.drawFillGroups = true;
  }
  void TearDown() override {
    releasePlotLoop(state);
    endItemWalk(&walk);
    plotGlobals() = saved;
  }
  // One item at a walk level.
  void feed(int16_t level, Item* item) {
    walk->level = level;
    walk->enterNext = item->kind == ItemKind::Section;
    walk->skipCurrent = false;
    plotLoopItem(setup, state, item);
    plot->surface->Flush();
  }
  bool penSelected(const std::string& description) const {
    for (const std::string& call : dc.calls)
      if (call.find("SelectObject pen " + description) == 0) return true;
    return false;
  }
  testing::StatusGuard guard;
  PlotGlobals saved;
  testing::TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  pal::RecordingDc dc{400, 400};
  std::unique_ptr<PlotContext> plot;
  ItemWalk* walk = nullptr;
  PlotLoopSetup setup;
  PlotLoopState state;
};


TEST_F(ItemLoop, GroupsDrawTheirListsByPaintCode) {
  struct Case {
    const char* what;
    int16_t paint;
    bool filled;
    const char* strokePen;  // the styled stroke's pen, or null for none
  };
  const Case cases[] = {
      {"10: the fill only", 10, true, nullptr},
      {"11: fill, and a stroke with flat ends and mitred joins", 11, true, "style=0x012200 width=10"},
      {"5: the stroke only, round ends and round joins", 5, false, "style=0x010000 width=10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dc.clear();
    feed(1, sectionOf("G", 1000, c.paint, 2.9f));
    EXPECT_EQ(state.groupMode, c.paint);
    for (auto [a, b] : {std::pair<Point2D, Point2D>{{10, 10}, {90, 10}}, {{90, 10}, {90, 90}}, {{90, 90}, {10, 10}}})
      feed(2, testkit::line(a, b, 1));
    EXPECT_EQ(dc.count("Polyline"), 0) << "collected, not drawn yet";
    feed(1, endItem());
    EXPECT_EQ(state.groupMode, 0);
    EXPECT_EQ(dc.count("FillPath") > 0, c.filled);
    EXPECT_EQ(penSelected("style=0x010000"), c.paint == 5);
    if (c.strokePen) {
      EXPECT_TRUE(penSelected(c.strokePen));
    }
    EXPECT_EQ(dc.count("Polyline") > 0, c.strokePen != nullptr);
  }
}

TEST_F(ItemLoop, GroupLinesOfTypesNinetyEightAndNinetyNine) {
  feed(1, sectionOf("G", 1000, 11));
  feed(2, testkit::line({0, 0}, {10, 0}, 98));   // never drawn
  feed(2, testkit::line({0, 0}, {10, 10}, 99));  // outlines the fill, not stroked
  feed(2, testkit::line({10, 10}, {0, 0}, 1));
  EXPECT_EQ(countItems(state.fillList), 2);
  EXPECT_EQ(countItems(state.strokeList), 1);
  feed(1, endItem());
  releasePlotLoop(state);
  feed(1, sectionOf("H", 1000, 5));
  feed(2, testkit::line({0, 0}, {10, 10}, 99));
  feed(2, testkit::line({0, 0}, {10, 10}, 2));
  EXPECT_EQ(countItems(state.fillList), 0);
  EXPECT_EQ(countItems(state.strokeList), 1);
}

// A ghost drawing (the view holds its ghost style table) draws a group's
// lists plainly, type-99 outlines included, with no fill, no styled stroke,
// no colour and no clip; a simplified drawing leaves the type-99 lines out.
TEST_F(ItemLoop, GhostAndSimplifiedDrawingsDrawGroupsPlainly) {
  struct Case {
    const char* what;
    bool ghost;
    const char* pen;  // pen 8 grey, pen 7 magenta, thin, no styled stroke
    int typeNinetyNineDrawn;
  };
  for (const Case& c : {Case{"ghost", true, "style=0x012200 width=1 colour=0x808080", 1},
                        Case{"simplified", false, "style=0x012200 width=1 colour=0xff00ff", 0}}) {
    SCOPED_TRACE(c.what);
    releasePlotLoop(state);
    dc.clear();
    setup.ghost = c.ghost;
    plotGlobals().lockedDraw = c.ghost ? 0 : 1;
    feed(1, sectionOf("G", 1003, 11, 2.0f));
    feed(2, testkit::line({10, 10}, {90, 10}, 99));
    feed(2, testkit::line({90, 10}, {90, 90}, 1));
    feed(2, testkit::line({90, 90}, {10, 10}, 1));
    feed(1, endItem());
    EXPECT_EQ(dc.count("FillPath"), 0);
    EXPECT_TRUE(penSelected(c.pen));
    EXPECT_EQ(dc.count("SelectObject pen"), 1) << "one pen for the fill and the stroke lists";
    EXPECT_EQ(dc.count("Polyline 34,366 310,366"), c.typeNinetyNineDrawn);
    EXPECT_EQ(plotGlobals().penColourLocked, 0) << "the colour section's colour is not set";
    feed(1, sectionOf("OUTER", 0));
    feed(2, sectionOf("CLIP", kClipOutlineColour));
    feed(3, testkit::line({0, 0}, {50, 0}, 3));
    feed(2, endItem());
    EXPECT_FALSE(state.clip.active);
    feed(1, endItem());
  }
}

TEST_F(ItemLoop, AClipOutlineHoldsUntilItsEnclosingSectionEnds) {
  feed(1, sectionOf("OUTER", 0));
  feed(2, sectionOf("CLIP", kClipOutlineColour));
  feed(3, testkit::line({0, 0}, {50, 0}, 3));
  feed(3, testkit::line({50, 0}, {0, 50}, 3));
  EXPECT_FALSE(state.clip.active);
  EXPECT_EQ(dc.count("Polyline"), 0) << "the clip group draws nothing itself";
  feed(2, endItem());
  ASSERT_TRUE(state.clip.active);
  ASSERT_NE(state.clip.outline, nullptr);
  EXPECT_EQ(state.clip.outline->typeCode, 14);
  EXPECT_EQ(state.groupColour, kClipInForceColour);
  feed(2, testkit::line({0, 0}, {10, 0}, 1));  // drawn as usual beside the clip
  EXPECT_TRUE(state.clip.active);
  feed(1, endItem());  // the enclosing section ends
  EXPECT_FALSE(state.clip.active);
  EXPECT_EQ(state.clipOutline, nullptr);
  EXPECT_EQ(state.groupColour, 0);
}

TEST_F(ItemLoop, RubberDrawnBeforeTheWalkIsNotWalkedAgain) {
  setup.rubberDrawn = kRubberDrawnRubber;
  setup.rubberLayerShown = {true, false, false};
  feed(1, sectionOf("RUBBER", 0));
  EXPECT_EQ(state.rubberState, 1);
  feed(2, sectionOf("RT1", 0));
  EXPECT_TRUE(walk->skipCurrent);
  feed(2, sectionOf("OTHER", 0));
  EXPECT_FALSE(walk->skipCurrent);
  feed(1, endItem());
  EXPECT_EQ(state.rubberState, 0);

  setup.rubberDrawn = 0;  // no overlay drew it: the section is walked
  feed(1, sectionOf("RUBBER", 0));
  feed(2, sectionOf("RT1", 0));
  EXPECT_FALSE(walk->skipCurrent);
}

TEST_F(ItemLoop, CounterLinesJoinWithinTheTolerance) {
  view->display1.showCounterChannels = 1;
  feed(1, testkit::line({0, 0}, {10, 0}, 102));
  feed(1, testkit::line({10.004f, 0}, {20, 0}, 102));  // meets the chain's end
  EXPECT_EQ(countItems(state.counterChain), 2);
  feed(1, testkit::line({20, 0}, {30, 0}, 103));  // another type starts a chain
  EXPECT_EQ(countItems(state.counterChain), 1);
  feed(1, testkit::line({30.01f, 0}, {40, 0}, 103));  // a gap of 0.01
  EXPECT_EQ(countItems(state.counterChain), 1);
  EXPECT_GT(dc.count("Polyline"), 0) << "finished chains are drawn";
  dc.clear();
  finishPlotLoop(setup, state);
  EXPECT_EQ(state.counterChain, nullptr);
  plot->surface->Flush();
  EXPECT_GT(dc.count("Polyline"), 0);
}

TEST_F(ItemLoop, ChannelWidthsComeFromTheWorkspacesVariables) {
  VariableWorkspace* vars = &t.workspace.variables.store;
  auto set = [vars](const std::string& name, float value) {
    if (const size_t dot = name.find('.'); dot != std::string::npos)
      defineVariable(vars, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(vars, engine::engineStatus().statusCode, name);
    setNumberVariable(vars, engine::engineStatus().statusCode, name, value);
  };
  set("TW3", 2.0f);  // the older set
  std::array<float, 10> w = counterChannelWidths(&t.workspace, 3.0f);
  EXPECT_FLOAT_EQ(w[2], 6.0f);
  EXPECT_FLOAT_EQ(w[3], 0.0f);  // "TW4" is missing: 0 and no error
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // Tool 3 (line type 101): base 1, depth 2, taper 45 degrees; tool 10
  // (line type 107) has only a base.
  set("BAS3", 1.0f);
  set("DEP3", 2.0f);
  set("TAP3", 45.0f);
  set("BAS10", 0.5f);
  EXPECT_NEAR(toolTopWidth(&t.workspace, 3, nullptr), 5.0f, testkit::kComputedTolerance);
  w = counterChannelWidths(&t.workspace, 3.0f);
  EXPECT_NEAR(w[1], 15.0f, testkit::kChainedTolerance);
  EXPECT_FLOAT_EQ(w[7], 1.5f);
  EXPECT_FLOAT_EQ(w[0], 0.0f);  // tool 1 has no variables
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  set("CNTP.MAXCD", 1.5f);  // the newer set
  set("CHAMFD", 100.0f);
  set("CNTP.TAC", 90.0f);
  set("CHGT", 2.0f);
  set("CNTP.TAP", 90.0f);
  set("CHWWG", 3.0f);
  set("CRECHD", 0.5f);
  set("CNTP.TAWG", 45.0f);
  w = counterChannelWidths(&t.workspace, 2.0f);
  EXPECT_FLOAT_EQ(w[4], 3.0f);            // capped at "CNTP.MAXCD" times the walk scale
  EXPECT_NEAR(w[3], 8.0f, testkit::kComputedTolerance);  // 2 * 2 * tan(45 degrees) * 2
  EXPECT_NEAR(w[0], 4.0f, testkit::kComputedTolerance);  // (3 - 2 * 0.5 * tan(45 degrees)) * 2
  EXPECT_FLOAT_EQ(w[0], w[5]);
  EXPECT_FLOAT_EQ(w[2], 0.0f);
}

// The device coordinates of the last filled path: the smallest and largest
// x and y of its points (all four are INT_MAX / INT_MIN when none was filled).
struct PathExtent {
  int xmin = INT_MAX, xmax = INT_MIN, ymin = INT_MAX, ymax = INT_MIN;
};
PathExtent filledPathExtent(const std::vector<std::string>& calls) {
  PathExtent e, current;
  bool inPath = false;
  for (const std::string& call : calls) {
    if (call == "BeginPath") inPath = true, current = PathExtent{};
    if (call == "FillPath") e = current;
    if (!inPath || call.rfind("Select", 0) == 0) continue;
    std::istringstream words(call);
    std::string word;
    while (words >> word) {
      int x = 0, y = 0;
      char comma = 0;
      std::istringstream point(word);
      if (!(point >> x >> comma >> y) || comma != ',') continue;
      current.xmin = std::min(current.xmin, x), current.xmax = std::max(current.xmax, x);
      current.ymin = std::min(current.ymin, y), current.ymax = std::max(current.ymax, y);
    }
  }
  return e;
}

TEST_F(ItemLoop, AFillReachingBeyondTheClipBoxIsCutToIt) {
  auto fillTriangle = [this](Point2D a, Point2D b, Point2D c) {
    dc.clear();
    feed(1, sectionOf("G", 1000, 10));
    feed(2, testkit::line(a, b, 1));
    feed(2, testkit::line(b, c, 1));
    feed(2, testkit::line(c, a, 1));
    feed(1, endItem());
    return filledPathExtent(dc.calls);
  };
  // A fill the size of the clip box gives the box's device extent.
  dc.clear();
  feed(1, sectionOf("G", 1000, 10));
  for (auto [a, b] : {std::pair<Point2D, Point2D>{{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}, {{100, 100}, {0, 100}},
                      {{0, 100}, {0, 0}}})
    feed(2, testkit::line(a, b, 1));
  feed(1, endItem());
  const PathExtent window = filledPathExtent(dc.calls);
  ASSERT_LT(window.xmin, window.xmax);

  const PathExtent covering = fillTriangle({-200, -200}, {400, -200}, {50, 400});
  EXPECT_EQ(covering.xmin, window.xmin);
  EXPECT_EQ(covering.xmax, window.xmax);
  EXPECT_EQ(covering.ymin, window.ymin);
  EXPECT_EQ(covering.ymax, window.ymax);

  const PathExtent crossing = fillTriangle({50, 50}, {300, 50}, {50, 300});
  EXPECT_GT(crossing.xmin, window.xmin);  // its own corner inside the box
  EXPECT_EQ(crossing.xmax, window.xmax);  // cut at the box's right and top
  EXPECT_EQ(std::min(crossing.ymin, crossing.ymax), std::min(window.ymin, window.ymax));

  fillTriangle({200, 200}, {300, 200}, {250, 300});
  EXPECT_EQ(dc.count("FillPath"), 0) << "nothing of it lies in the box";

  plot->windowWalk = 0;  // without a window the outline goes to the device whole
  const PathExtent whole = fillTriangle({-200, -200}, {400, -200}, {50, 400});
  EXPECT_LT(whole.xmin, window.xmin);
}

// Line type 41 labelled in the workspace's variables.
void labelType41(VariableWorkspace* vars, const std::string& label) {
  platform::StatusWord& status = engineStatus().statusCode;
  for (const char* group : {"TYPES.", "TYPES.TP1."}) defineVariable(vars, status, group);
  ASSERT_EQ(setNumberVariable(vars, status, "TYPES.NTYPE", 1.0f), 1);
  ASSERT_EQ(setNumberVariable(vars, status, "TYPES.TP1.TCODE", 41.0f), 1);
  ASSERT_EQ(setStringVariable(vars, status, "TYPES.TP1.LABEL$", label), 1);
}

TEST_F(ItemLoop, ACountAndDistanceLabelDrawsParallelLines) {
  labelType41(&t.workspace.variables.store, "( 3 , 2.5 )");
  feed(1, testkit::line({10, 50}, {90, 50}, 41));
  const int three = dc.count("Polyline") + dc.count("LineTo");
  dc.clear();
  feed(1, testkit::line({10, 50}, {90, 50}, 1));  // an unlabelled type
  const int one = dc.count("Polyline") + dc.count("LineTo");
  EXPECT_GT(one, 0);
  EXPECT_EQ(three, 3 * one);
}

TEST_F(ItemLoop, LabelledLinesOffsetsAndLabelCounts) {
  VariableWorkspace* vars = &t.workspace.variables.store;
  labelType41(vars, "(3,2.5)");
  std::string label;
  Item* line40 = testkit::line({0, 0}, {10, 0}, 40);
  Item* line41 = testkit::line({0, 0}, {10, 0}, 41);
  EXPECT_EQ(lineTypeLabelText(true, &t.workspace, line40, label), 0);  // outside 41..79
  EXPECT_EQ(lineTypeLabelText(false, &t.workspace, line41, label), 0);
  EXPECT_EQ(lineTypeLabelText(true, &t.workspace, line41, label), 7);
  EXPECT_EQ(label, "(3,2.5)");
  // The copies lie 0, 2.5 and -2.5 off a line along x (right of travel is -y).
  struct Case {
    int count;
    std::vector<float> ys;
  } cases[] = {{3, {0.0f, -2.5f, 2.5f}}, {2, {-1.25f, 1.25f}}, {1, {0.0f}}};
  for (const Case& c : cases) {
    ItemListPtr lines = parallelLabelLines(&t.workspace, line41, c.count, 2.5f);
    std::vector<float> ys;
    for (const Item* e = lines.get(); e; e = e->next) {
      const auto* l = static_cast<const LineItem*>(e);
      EXPECT_NEAR(l->geometry.start.y, l->geometry.end.y, 1e-4f);
      EXPECT_NEAR(l->geometry.start.x, 0.0f, 1e-4f);
      ys.push_back(l->geometry.start.y);
    }
    ASSERT_EQ(ys.size(), c.ys.size()) << c.count;
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-4f) << c.count;
  }
  bool replaced = false;
  ItemListPtr out = expandLabelledLine(true, &t.workspace, &line41, &replaced);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(line41, nullptr);
  EXPECT_EQ(countItems(out.get()), 3);
  freeItem(&line40);

  // Label spacing by hand: L 100, w 8, g 2: (100 - 2) / 10 = 9 labels, the
  // first at (100 - (90 + 2)) / 2 + 2 = 6. Room for 500 labels of 1 with gap
  // 1 on 1000 gives 100, the gap 1000 / 101 - 1.
  const LabelSpacing nine = labelSpacing(100.0f, 8.0f, 2.0f);
  EXPECT_EQ(nine.count, 9);
  EXPECT_FLOAT_EQ(nine.first, 6.0f);
  const LabelSpacing hundred = labelSpacing(1000.0f, 1.0f, 1.0f);
  EXPECT_EQ(hundred.count, 100);
  EXPECT_NEAR(hundred.gap, 1000.0f / 101.0f - 1.0f, 1e-4f);
  EXPECT_NEAR(hundred.first, (1000.0f - (100.0f * (1.0f + hundred.gap) + hundred.gap)) / 2.0f + hundred.gap, 1e-3f);
  const LabelSpacing lone = labelSpacing(10.0f, 9.0f, 2.0f);
  EXPECT_EQ(lone.count, 1);

  Item* longLine = testkit::line({0, 0}, {5000, 0}, 41);
  ItemListPtr labels = placeLabelsAlongItem(&t.workspace, longLine, "A", 2.0f, 2.0f, true, false, false);
  EXPECT_EQ(countItems(labels.get()), 100);
  freeItem(&longLine);

  std::string names;
  for (int j : {0, 1, 4, 8}) {
    std::string one;
    appendJustificationName(j, one);
    names += "[" + one + "]";
  }
  EXPECT_EQ(names, "[Top Left][Top ][Center][Bottom Right]");
}

}  // namespace item_loop_test
}  // namespace
}  // namespace engine
