// The panel finder: the panel-boundary copy of a design with its fold
// joins, panels traced in it, and overlap groups of folded-over panels in
// the bleed and the panel form. Areas are checked against rectangles worked
// out by hand.
#include "engine/base/engine_status.h"
#include "engine/geometry_commands/panel_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "engine/base/item.h"
#include "engine/context/engine_services.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/operations/fold_operations.h"
#include "fold/scene/scene_services.h"
#include "testkit/expect_geometry.h"
#include "testkit/scoped_services.h"

namespace engine {
namespace {
namespace panel_finder_test {

class PanelFinderTest : public DrawingFixture {
 protected:
  int16_t next_ = 100;
  void line(float x0, float y0, float x1, float y1, int16_t type = 1) {
    LineItem* l = newItemOf<LineItem>();
    l->number = next_;
    next_ = static_cast<int16_t>(next_ + 100);
    l->typeCode = type;
    l->geometry = straightSegment({x0, y0}, {x1, y1});
    insertItemInSection(&workspace, l, workspace.root, nullptr);
  }
  void box(float x0, float y0, float x1, float y1) {
    line(x0, y0, x1, y0);
    line(x1, y0, x1, y1);
    line(x1, y1, x0, y1);
    line(x0, y1, x0, y0);
  }
  VariableStore* store() { return &workspace.variables.store; }
  void setNumber(const char* group, const char* name, float value) {
    if (group) defineVariable(store(), engine::engineStatus().statusCode, group);
    ASSERT_EQ(setNumberVariable(store(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  ItemTreeNode* boundaryTree() {
    ItemFilterPtr filter = newItemFilter();
    return buildPanelBoundaryTree(&workspace, filter.get(), -1, true);
  }
  static ItemTreeNode* joinSection(ItemTreeNode* tree) {
    ItemTreeNode* found = nullptr;
    forEachEntry(tree, [&](const SectionEntry& e) {
      if (e.section && e.section->record && std::string(e.section->record->name.data(), 4) == "JOIN")
        found = e.section;
    });
    return found;
  }
  static std::vector<const LineItem*> linesBelow(ItemTreeNode* section) {
    std::vector<const LineItem*> out;
    if (section)
      forEachItemBelow(section, [&](const Item* item) {
        if (const LineItem* l = asLine(item)) out.push_back(l);
      });
    return out;
  }
  // A carton of two panels: 0..60 and 60..width, 50 high, parted by a
  // crease at x = 60.
  void twoPanels(float width = 100.0f) {
    box(0, 0, width, 50);
    line(60, 0, 60, 50, 2);
  }
  // The flap 60..width folded over the panel 0..60 about the crease: a half
  // turn that takes (60, 0) to (60, 50).
  OverlapNumbers foldedFlap(std::vector<float> loop) {
    OverlapNumbers n;
    n.points = {{30, 25}, {80, 25}};
    n.loop = std::move(loop);
    n.positions = {60, 0, 60, 50};
    n.rotations = {180};
    n.orient = {90, 2};
    return n;
  }
  static double area(const Item* loop) { return loop ? std::fabs(itemListSignedArea(loop)) : 0.0; }
};

TEST_F(PanelFinderTest, ADesignWithoutFoldsKeepsItsCutLinesAndHasNoJoins) {
  box(0, 0, 100, 50);
  line(10, 10, 90, 10, 14);  // a construction-like line: no panel edge
  ItemTreeNode* tree = boundaryTree();
  ASSERT_NE(tree, nullptr);
  const auto lines = linesBelow(tree);
  EXPECT_EQ(lines.size(), 4u);
  for (const LineItem* l : lines) EXPECT_EQ(l->typeCode, 1);
  EXPECT_EQ(joinSection(tree), nullptr);
  freeItemTree(&tree);
}

TEST_F(PanelFinderTest, AFoldStoppingShortOfACutGainsAJoiningPiece) {
  struct Case {
    float gap;
    float foldLength;
    int pieces;
  };
  // EXTCR 0 probes 8 from each end.
  const Case cases[] = {{2.0f, 48.0f, 1}, {9.0f, 41.0f, 0}, {2.0f, 10.0f, 0}};
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      SetUp();
      next_ = 100;
    }
    box(0, 0, 100, 50);
    line(60, 50 - c.foldLength, 60, 50, 2);  // touches the top, short of the bottom
    if (c.foldLength <= 10.0f) {
      // A short fold standing free between two cuts.
      line(55, 50 - c.foldLength - c.gap, 65, 50 - c.foldLength - c.gap);
    }
    setNumber("FOLDA.", "FOLDA.EXTCR", 0.0f);
    ItemTreeNode* tree = boundaryTree();
    ASSERT_NE(tree, nullptr);
    const auto pieces = linesBelow(joinSection(tree));
    ASSERT_EQ(int(pieces.size()), c.pieces) << c.gap << " " << c.foldLength;
    if (!pieces.empty()) {
      EXPECT_EQ(pieces[0]->typeCode, 2);
      EXPECT_NEAR(pieces[0]->geometry.length, c.gap, engine::kPointTolerance);
      EXPECT_NEAR(pieces[0]->geometry.start.x, 60.0f, engine::kPointTolerance);
      EXPECT_NEAR(std::min(pieces[0]->geometry.start.y, pieces[0]->geometry.end.y), 0.0f,
                  engine::kPointTolerance);
    }
    freeItemTree(&tree);
  }
}

TEST_F(PanelFinderTest, TheFoldLibraryFitsAFoldToTheCutAcrossASmallGap) {
  box(0, 0, 100, 50);
  line(60, 1, 60, 50, 2);  // 1 short of the bottom cut, within EXTCR 1.5875
  testkit::ScopedServices services;
  fold::addFoldServices(services.services);
  services.install();
  ItemTreeNode* tree = boundaryTree();
  services.services.foldLineExtender = nullptr;
  services.install();
  ASSERT_NE(tree, nullptr);
  // The fold reaches the cut: no joining piece is needed.
  EXPECT_EQ(joinSection(tree), nullptr);
  float lowest = 50.0f;
  for (const LineItem* l : linesBelow(tree))
    if (l->typeCode == 2) lowest = std::min({lowest, l->geometry.start.y, l->geometry.end.y});
  EXPECT_NEAR(lowest, 0.0f, engine::kPointTolerance);
  freeItemTree(&tree);
  // Without the fold library the gap is joined instead.
  tree = boundaryTree();
  EXPECT_EQ(linesBelow(joinSection(tree)).size(), 1u);
  freeItemTree(&tree);
}

TEST_F(PanelFinderTest, TheJoinClosesThePanelAndAPointNearACreaseMovesOntoIt) {
  box(0, 0, 100, 50);
  line(60, 2, 60, 50, 2);
  ItemTreeNode* tree = boundaryTree();
  ASSERT_NE(tree, nullptr);
  const Point2D on = snapPointToNearestLine(tree, {60.6f, 25});
  EXPECT_NEAR(on.x, 60.0f, engine::kPointTolerance);
  EXPECT_NEAR(on.y, 25.0f, engine::kPointTolerance);
  const Point2D off = snapPointToNearestLine(tree, {61.5f, 25});
  EXPECT_FLOAT_EQ(off.x, 61.5f);
  Item* panel = tracePanelInTree(&workspace, tree, {30, 25});
  EXPECT_NEAR(area(panel), 60.0 * 50.0, 0.5);
  freeItemList(&panel);
  freeItemTree(&tree);
}

TEST_F(PanelFinderTest, TheFoldListsDecideWhichLinesBoundPanels) {
  EXPECT_EQ(foldKindOfLine(&workspace, "", 1), 2);
  EXPECT_EQ(foldKindOfLine(&workspace, "", 2), 0);
  EXPECT_EQ(foldKindOfLine(&workspace, "", 14), 2);
  defineVariable(store(), engine::engineStatus().statusCode, "FOLDA.");
  defineVariable(store(), engine::engineStatus().statusCode, "FOLDA.TEAR.");
  ASSERT_EQ(setNumberVariable(store(), engine::engineStatus().statusCode, "FOLDA.NTEAR", 1), 1);
  ASSERT_EQ(setStringVariable(store(), engine::engineStatus().statusCode, "FOLDA.TEAR.I1$", "(:,5.00)"), 1);
  EXPECT_EQ(foldKindOfLine(&workspace, "(,5.00)", 2), 3);
  EXPECT_EQ(foldKindOfLine(&workspace, "(:,6.00)", 2), 0);
  // The crease at 5.00 is a tear line: it bounds no panel.
  box(0, 0, 100, 50);
  line(60, 0, 60, 50, 2);
  ItemTreeNode* tree = boundaryTree();
  ASSERT_NE(tree, nullptr);
  for (const LineItem* l : linesBelow(tree)) EXPECT_EQ(l->typeCode, 1);
  freeItemTree(&tree);
}

TEST_F(PanelFinderTest, TheBleedFormGivesOverlapsAndWholePanels) {
  twoPanels();
  OverlapRequest request;
  request.workspace = &workspace;
  {
    // Panel 0 with the flap folded over it: the overlap 20..60.
    OverlapPanels out;
    ASSERT_EQ(findOverlapPanels(request, foldedFlap({0, 1, 1}), &out), 1);
    EXPECT_NEAR(area(out.loops[0]), 40.0 * 50.0, 0.5);
  }
  {
    // The larger panel folded over the flap covers it: the flap whole.
    OverlapNumbers n = foldedFlap({1, 1, 0});
    n.positions = {60, 0, 60, 50};
    OverlapPanels out;
    ASSERT_EQ(findOverlapPanels(request, n, &out), 1);
    EXPECT_NEAR(area(out.loops[0]), 40.0 * 50.0, 0.5);
  }
  {
    // A negative first number forms no groups: the typed panels come whole.
    OverlapNumbers n = foldedFlap({-1, 0, 1, 1});
    n.types = {0, 1};
    OverlapPanels out;
    ASSERT_EQ(findOverlapPanels(request, n, &out), 1);
    EXPECT_NEAR(area(out.loops[0]), 40.0 * 50.0, 0.5);
  }
}

TEST_F(PanelFinderTest, ThePanelFormGivesVisibleFacesWithTheirAngleSideAndPrincipal) {
  twoPanels();
  OverlapRequest request;
  request.workspace = &workspace;
  request.panelForm = true;
  request.principal = 0;
  struct Case {
    int kind;
    double area;
  };
  // Kind 1 keeps what stays visible, 0..20; kind 4 the overlapped part.
  for (const Case c : {Case{1, 20.0 * 50.0}, Case{4, 40.0 * 50.0}}) {
    OverlapPanels out;
    ASSERT_EQ(findOverlapPanels(request, foldedFlap({0, 0, float(c.kind), 0, 1, 1}), &out), 1);
    EXPECT_NEAR(area(out.loops[0]), c.area, 0.5) << c.kind;
    EXPECT_NEAR(area(out.copies[0]), 60.0 * 50.0, 0.5);
    EXPECT_EQ(out.kinds[0], c.kind);
    EXPECT_NEAR(out.angles[0], 3.14159265f / 2, testkit::kRoundingTolerance);
    EXPECT_EQ(out.sides[0], 2);
    EXPECT_EQ(out.principalIndex, 0);
  }
  // The old three-number groups read the same.
  request.oldFormat = true;
  OverlapPanels out;
  ASSERT_EQ(findOverlapPanels(request, foldedFlap({0, 0, 1, 1, 1}), &out), 1);
  EXPECT_NEAR(area(out.loops[0]), 20.0 * 50.0, 0.5);
  // Covered entirely: an empty entry.
  request.oldFormat = false;
  OverlapPanels covered;
  ASSERT_EQ(findOverlapPanels(request, foldedFlap({1, 1, 1, 0, 1, 0}), &covered), 1);
  EXPECT_EQ(covered.loops[0], nullptr);
}

TEST_F(PanelFinderTest, OverlapModesOfTheFirstFoldedPanel) {
  twoPanels();
  OverlapRequest request;
  request.workspace = &workspace;
  request.panelForm = true;
  struct Case {
    int mode;
    double area;  // by hand
  };
  // Mode 1 halves the overlap 20..60 across the crease: the half at the
  // crease stays, 20..40 goes, leaving a 20 x 50 piece. Mode 2 takes the
  // overlap away whole.
  for (const Case c : {Case{1, 20.0 * 50.0}, Case{2, 20.0 * 50.0}}) {
    OverlapPanels out;
    ASSERT_EQ(findOverlapPanels(request, foldedFlap({0, 0, 1, float(c.mode), 1, 1}), &out), 1);
    EXPECT_NEAR(area(out.loops[0]), c.area, 0.5) << c.mode;
  }
  // The split itself: a 40 x 50 overlap cut across the middle of its
  // extent along a vertical direction gives two 20 x 50 halves.
  Item* square = nullptr;
  for (const auto& [a, b] : {std::pair<Point2D, Point2D>{{20, 0}, {60, 0}}, {{60, 0}, {60, 50}},
                             {{60, 50}, {20, 50}}, {{20, 50}, {20, 0}}}) {
    LineItem* l = newItemOf<LineItem>();
    l->geometry = straightSegment(a, b);
    appendItemChain(l, &square);
  }
  Item* halves = splitOverlapAtMiddle(square, {0, 1});
  std::vector<Item*> loops = splitClosedRuns(halves);
  ASSERT_EQ(loops.size(), 2u);
  for (Item*& loop : loops) {
    EXPECT_NEAR(area(loop), 20.0 * 50.0, 0.5);
    freeItemList(&loop);
  }
  freeItemList(&square);
}

TEST_F(PanelFinderTest, ALoopThatPinchesFallsIntoItsPieces) {
  // Two 20 x 20 squares joined by a neck 1 wide and 2 long.
  const Point2D p[] = {{0, 0},   {20, 0},     {20, 9.5f},  {22, 9.5f}, {22, 0},  {42, 0},
                       {42, 20}, {22, 20},    {22, 10.5f}, {20, 10.5f}, {20, 20}, {0, 20}};
  Item* loop = nullptr;
  for (int i = 0; i < 12; ++i) {
    LineItem* l = newItemOf<LineItem>();
    l->typeCode = 1;
    l->geometry = straightSegment(p[i], p[(i + 1) % 12]);
    appendItemChain(l, &loop);
  }
  splitAtPinches(&loop);
  std::vector<Item*> pieces = splitClosedRuns(loop);
  EXPECT_EQ(pieces.size(), 2u);
  for (Item*& piece : pieces) {
    EXPECT_NEAR(area(piece), 400.0, 0.5);
    freeItemList(&piece);
  }
}

TEST_F(PanelFinderTest, TheCaliperSetsHowThinARemainderMayBe) {
  // The flap 60..116 folded over 0..60 leaves a strip 4 wide: 2 x area over
  // length = 400 / 108, about 3.7.
  twoPanels(116);
  OverlapRequest request;
  request.workspace = &workspace;
  request.panelForm = true;
  for (const auto& [caliper, kept] : {std::pair{0.5f, true}, std::pair{3.0f, false}}) {
    ASSERT_EQ(setNumberVariable(store(), engine::engineStatus().statusCode, "CAL", caliper), 1);
    OverlapNumbers n = foldedFlap({0, 0, 1, 0, 1, 1});
    n.points = {{30, 25}, {90, 25}};
    OverlapPanels out;
    ASSERT_EQ(findOverlapPanels(request, n, &out), 1);
    if (kept) {
      EXPECT_NEAR(area(out.loops[0]), 4.0 * 50.0, 0.5);
    } else {
      EXPECT_EQ(out.loops[0], nullptr) << caliper;
    }
  }
}

TEST_F(PanelFinderTest, ASmallJogOfALoopIsMended) {
  // A 100 x 50 loop whose bottom edge steps up by 0.3 halfway along.
  Item* loop = nullptr;
  const Point2D p[] = {{0, 0}, {50, 0}, {50, 0.3f}, {100, 0.3f}, {100, 50}, {0, 50}};
  for (int i = 0; i < 6; ++i) {
    LineItem* l = newItemOf<LineItem>();
    l->typeCode = 1;
    l->geometry = straightSegment(p[i], p[(i + 1) % 6]);
    appendItemChain(l, &loop);
  }
  mendLoopNotches(0.5f, &loop);
  int count = 0;
  for (const Item* at = loop; at; at = at->next) {
    ++count;
    EXPECT_GT(asLine(at)->geometry.length, 1.0f);
  }
  EXPECT_EQ(count, 5);
  EXPECT_EQ(countListBreaks(loop), 0);
  freeItemList(&loop);
}

}  // namespace panel_finder_test
}  // namespace
}  // namespace engine
