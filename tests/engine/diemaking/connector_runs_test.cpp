// Connector runs of a sheet: the sheet box, where a run end attaches, free
// knife ends brought onto the sheet edge, and the runs collected from loose
// knife items.
#include "engine/diemaking/connector_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/waste_records.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace connector_runs_test {

Item* lines(std::initializer_list<Point2D> points) {
  return testkit::path(points, testkit::kMadeLineType);
}

// A counterclockwise rectangular piece.
StripPiece* rectanglePiece(float x0, float y0, float x1, float y1) {
  StripPiece* piece = newStripPiece();
  piece->outline = lines({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  itemListBox(piece->outline, &piece->box);
  return piece;
}

std::vector<Point2D> points(const Item* list) {
  std::vector<Point2D> out;
  for (const Item* i = list; i; i = i->next) {
    if (out.empty()) out.push_back(pathStart(*i));
    out.push_back(pathEnd(*i));
  }
  return out;
}

void expectNear(Point2D p, float x, float y) {
  testkit::expectNear(p, {x, y});
}

const BoundingBox kSheet{0.0f, 100.0f, 0.0f, 100.0f};

class ConnectorRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    workspace.root = newNamedSectionNode("");
  }
  void TearDown() override {
    freeStripPieceList(&pieces);
    engineStatus().statusCode.clear();
  }
  ItemTreeNode* section(const char* name, int16_t number, ItemTreeNode* parent) {
    return defineSection(newNamedSectionNode(nullptr), name, number, parent);
  }
  void line(ItemTreeNode* in, int16_t number, Point2D a, Point2D b) {
    insertItemInSection(&workspace, testkit::line(a, b, {.type = testkit::kMadeLineType, .number = number}),
                        in, nullptr);
  }
  void rectangle(ItemTreeNode* in, float x0, float y0, float x1, float y1) {
    line(in, 100, {x0, y0}, {x1, y0});
    line(in, 200, {x1, y0}, {x1, y1});
    line(in, 300, {x1, y1}, {x0, y1});
    line(in, 400, {x0, y1}, {x0, y0});
  }

  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& workspace = *owned;
  StripPiece* pieces = nullptr;
};

TEST_F(ConnectorRuns, SheetBoxWidensOnlyWhereTheUsableAreaReachesTheEdge) {
  BoundingBox box;
  EXPECT_EQ(getSheetBox(&workspace, &box), 0);
  EXPECT_EQ(box.xmin, 1e10f);
  EXPECT_EQ(box.xmax, -1e10f);

  ItemTreeNode* sheet = section("SHEET", 100, workspace.root);
  rectangle(sheet, 0, 0, 100, 80);
  ItemTreeNode* usable = section("USABLE", 500, sheet);
  rectangle(usable, 0.003f, 10, 90, 70);
  ASSERT_EQ(getSheetBox(&workspace, &box), 1);
  EXPECT_NEAR(box.xmin, -1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.xmax, 100.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymin, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymax, 80.0f, testkit::kComputedTolerance);
}

TEST_F(ConnectorRuns, PointsAttachToTheSheetEdgeOrToANearPiece) {
  EdgeAttachment a;
  // On the edge: 0.004 inside attaches, 0.006 inside does not.
  EXPECT_TRUE(findAttachment(kSheet, nullptr, {50.0f, 0.004f}, 0.25f, &a));
  EXPECT_EQ(a.piece, nullptr);
  EXPECT_FALSE(findAttachment(kSheet, nullptr, {50.0f, 0.006f}, 0.25f, &a));

  // A piece outline 2.5 away: within d + 3 only when the sheet edge is near.
  appendStripPiece(rectanglePiece(10, 3.0f, 30, 20), &pieces);
  EXPECT_TRUE(findAttachment(kSheet, pieces, {20.0f, 0.5f}, 0.25f, &a));
  EXPECT_EQ(a.piece, pieces);
  expectNear(a.point, 20.0f, 3.0f);
  EXPECT_NEAR(a.parameter, 0.5f, testkit::kComputedTolerance);

  appendStripPiece(rectanglePiece(40, 40, 60, 60), &pieces);
  EXPECT_FALSE(findAttachment(kSheet, pieces, {50.0f, 37.5f}, 0.25f, &a));
  EXPECT_TRUE(findAttachment(kSheet, pieces, {50.0f, 39.8f}, 0.25f, &a));
  EXPECT_EQ(a.piece, pieces->next);
}

// A knife from a piece whose free end stops short of the right sheet edge.
struct FreeEnd {
  float gap;
  bool moved;
};

TEST_F(ConnectorRuns, FreeKnifeEndsPointingAtTheEdgeAreBroughtOntoIt) {
  appendStripPiece(rectanglePiece(10, 40, 30, 60), &pieces);
  for (const FreeEnd c : {FreeEnd{15.0f, true}, FreeEnd{25.0f, false}}) {
    Item* list = lines({{30, 50}, {100 - c.gap, 50}});
    extendChainsToSheetEdge(&workspace, kSheet, pieces, &list);
    ASSERT_NE(list, nullptr);
    const std::vector<Point2D> p = points(list);
    expectNear(p.front(), 30, 50);
    expectNear(p.back(), c.moved ? 100.0f : 100.0f - c.gap, 50);
    freeItemList(&list);
  }
}

TEST_F(ConnectorRuns, AShortHookIsTrimmedBeforeTheEndIsMoved) {
  appendStripPiece(rectanglePiece(10, 40, 30, 60), &pieces);
  // 60 along towards the edge, then a hook of 2 upwards.
  Item* list = lines({{30, 50}, {90, 50}, {90, 52}});
  extendChainsToSheetEdge(&workspace, kSheet, pieces, &list);
  const std::vector<Point2D> p = points(list);
  ASSERT_EQ(p.size(), 2u);
  expectNear(p.back(), 100, 50);
  freeItemList(&list);
}

TEST_F(ConnectorRuns, AtAJunctionTheFirstLooseItemThatAttachesIsTaken) {
  appendStripPiece(rectanglePiece(10, 40, 30, 60), &pieces);
  appendStripPiece(rectanglePiece(70, 40, 90, 60), &pieces);
  // From the left piece to (50, 50); from there one branch goes on to the
  // right piece, another up into nothing; a stray knife touches nothing.
  Item* list = lines({{30, 50}, {50, 50}});
  appendItem(&list, makeLine({50, 50}, {50, 70}));
  appendItem(&list, makeLine({50, 50}, {70, 50}));
  appendItem(&list, makeLine({45, 80}, {55, 80}));
  PieceEdge* runs = collectConnectorRuns(&workspace, kSheet, pieces, &list);
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(runs->kind, kEdgeConnector);
  const std::vector<Point2D> first = points(runs->items);
  ASSERT_EQ(first.size(), 3u);
  expectNear(first.front(), 30, 50);
  expectNear(first.back(), 70, 50);
  // The unused branch comes back as a run of its own.
  ASSERT_NE(runs->next, nullptr);
  const std::vector<Point2D> second = points(runs->next->items);
  expectNear(second.front(), 50, 50);
  expectNear(second.back(), 50, 70);
  EXPECT_EQ(runs->next->next, nullptr);
  // The stray knife stays with the caller.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(countItems(list), 1);
  expectNear(pathStart(*list), 45, 80);
  freeItemList(&list);
  freePieceEdgeList(&runs);
}

TEST_F(ConnectorRuns, RunsBetweenTwoSheetEdgesSurviveOnlyInsideTheSheet) {
  Item* list = lines({{0, 50}, {100, 50}});
  PieceEdge* runs = collectConnectorRuns(&workspace, kSheet, nullptr, &list);
  ASSERT_NE(runs, nullptr);
  expectNear(itemListStart(runs->items), 0, 50);
  expectNear(itemListEnd(runs->items), 100, 50);
  freePieceEdgeList(&runs);
  EXPECT_EQ(list, nullptr);
}

TEST_F(ConnectorRuns, ListsBecomeEdgesPerChainAndLoopsWhereTheyClose) {
  Item* list = lines({{0, 0}, {10, 0}, {10, 10}});
  appendItem(&list, makeLine({50, 50}, {60, 50}));
  PieceEdge* edges = listToPieceEdges(&workspace, &list, kEdgeOutline);
  EXPECT_EQ(list, nullptr);
  ASSERT_NE(edges, nullptr);
  EXPECT_EQ(edges->kind, kEdgeOutline);
  EXPECT_EQ(countItems(edges->items), 2);
  EXPECT_NEAR(edges->box.xmax, 10.0f, 0.01f);
  ASSERT_NE(edges->next, nullptr);
  EXPECT_EQ(countItems(edges->next->items), 1);
  freePieceEdgeList(&edges);
  EXPECT_EQ(listToPieceEdges(&workspace, &list, 0), nullptr);

  Item* loops = lines({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  appendItemChain(lines({{20, 0}, {30, 0}, {20, 5}, {20, 0}}), &loops);
  appendItem(&loops, makeLine({40, 0}, {50, 0}));
  Loop* found = splitListIntoLoops(&loops);
  EXPECT_EQ(loops, nullptr);
  ASSERT_EQ(countLoops(found), 3);
  EXPECT_EQ(countItems(found->items), 3);
  EXPECT_EQ(countItems(found->next->items), 3);
  EXPECT_EQ(countItems(found->next->next->items), 1);
  freeLoopList(&found);
}

TEST_F(ConnectorRuns, CrossingItemsAreSplitWhereTheyCross) {
  Item* list = lines({{0, 5}, {10, 5}});
  appendItem(&list, makeLine({5, 0}, {5, 10}));
  list->typeCode = 96;
  splitListAtCrossings(&list);
  ASSERT_EQ(countItems(list), 4);
  int knives = 0;
  for (const Item* i = list; i; i = i->next) {
    EXPECT_LT(i->typeCode, 30000);
    knives += i->typeCode == 96;
  }
  EXPECT_EQ(knives, 2);
  freeItemList(&list);
}

}  // namespace connector_runs_test
}  // namespace
}  // namespace engine
