// Which waste pieces are stripped: pieces under lower stripping holes, edge
// waste by the back and side settings, and the propagation of the states
// across knives and bridges with its conflicts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/waste_map.h"
#include "engine/diemaking/strip_classification.h"
#include "engine/diemaking/waste_records.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace strip_classification_test {

class StripClassification : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    workspace.root = newNamedSectionNode("");
  }
  void TearDown() override {
    freeStripPieceList(&pieces);
    freeStripPieceList(&marked);
    engineStatus().statusCode.clear();
  }
  // A piece of the grid of 10 x 10 cells, appended to the list.
  StripPiece* cell(int column, int row) {
    StripPiece* piece = newStripPiece();
    piece->outline = testkit::rectangle(column * 10.0f, row * 10.0f, column * 10.0f + 10, row * 10.0f + 10, testkit::kMadeLineType);
    itemListBox(piece->outline, &piece->box);
    appendStripPiece(piece, &pieces);
    return piece;
  }
  // columns x rows cells, the top row first.
  std::vector<std::vector<StripPiece*>> grid(int columns, int rows) {
    std::vector<std::vector<StripPiece*>> at(columns, std::vector<StripPiece*>(rows));
    for (int row = rows - 1; row >= 0; --row)
      for (int column = 0; column < columns; ++column) at[column][row] = cell(column, row);
    return at;
  }
  static void join(StripPiece* a, StripPiece* b, int32_t kind) {
    PieceEdge* ea = newPieceEdge();
    PieceEdge* eb = newPieceEdge();
    ea->kind = eb->kind = kind;
    ea->twin = eb;
    eb->twin = ea;
    ea->owner = a;
    eb->owner = b;
    ea->next = a->edges;
    a->edges = ea;
    eb->next = b->edges;
    b->edges = eb;
  }
  static void setNumber(EngineContext& in, const std::string& name, float value) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&in.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    ASSERT_EQ(setNumberVariable(&in.variables.store, engine::engineStatus().statusCode, name, value), 1)
        << name;
  }
  void holeSection(float x0, float y0, float x1, float y1) {
    ItemTreeNode* lower = defineSection(newNamedSectionNode(nullptr), "FSTRIP", 100, workspace.root);
    ItemTreeNode* in = defineSection(newNamedSectionNode(nullptr), "STRIPIN", 100, lower);
    ItemTreeNode* hole = defineSection(newNamedSectionNode(nullptr), "H1", 100, in);
    int16_t number = 100;
    for (Item* line = testkit::rectangle(x0, y0, x1, y1, 176); line;) {
      Item* next = line->next;
      line->next = nullptr;
      line->number = number;
      number = static_cast<int16_t>(number + 100);
      insertItemInSection(&workspace, line, hole, nullptr);
      line = next;
    }
  }

  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& workspace = *owned;
  StripPiece* pieces = nullptr;
  StripPiece* marked = nullptr;
};

struct EdgeSettings {
  float back;   // < 0: undefined
  float sides;  // < 0: undefined
  uint32_t front, middle, rear;
};

TEST_F(StripClassification, EdgeWasteByTheBackAndSideSettings) {
  const EdgeSettings cases[] = {
      {-1, -1, 5, 8, 8},  // both undefined: stripped at the back and the sides
      {0, 0, 5, 5, 5},    // neither
      {0, 1, 5, 8, 5},    // sides only
      {1, 0, 5, 5, 8},    // back only
  };
  for (const EdgeSettings& c : cases) {
    WorkspacePtr settings = makeWorkspace(engine::engineServices());
    settings->root = newNamedSectionNode("");
    if (c.back >= 0) setNumber(*settings, "FSTR.WTYP.BACK", c.back);
    if (c.sides >= 0) setNumber(*settings, "FSTR.WTYP.SIDES", c.sides);
    auto at = grid(3, 3);
    marked = markStripPiecesAtHolesAndEdges(settings.get(), &pieces);
    // The middle cell stays; the eight round it are edge pieces.
    ASSERT_EQ(pieces, at[1][1]);
    EXPECT_EQ(pieces->next, nullptr);
    int count = 0;
    for (const StripPiece* p = marked; p; p = p->next, ++count) EXPECT_TRUE(p->stripped);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(at[1][0]->kind, c.front) << c.back << " " << c.sides;
    EXPECT_EQ(at[0][1]->kind, c.middle) << c.back << " " << c.sides;
    EXPECT_EQ(at[1][2]->kind, c.rear) << c.back << " " << c.sides;
    freeStripPieceList(&pieces);
    freeStripPieceList(&marked);
  }
}

TEST_F(StripClassification, UpperToolingOnAnEdgePieceKeepsEveryEdgePieceFromTheBackAndSideKinds) {
  auto at = grid(3, 3);
  ItemTreeNode* upper = defineSection(newNamedSectionNode(nullptr), "MSTRIP", 200, workspace.root);
  int16_t number = 100;
  for (Item* line = testkit::rectangle(2, 12, 8, 18, 184); line;) {
    Item* next = line->next;
    line->next = nullptr;
    line->number = number;
    number = static_cast<int16_t>(number + 100);
    insertItemInSection(&workspace, line, upper, nullptr);
    line = next;
  }
  marked = markStripPiecesAtHolesAndEdges(&workspace, &pieces);
  EXPECT_EQ(at[0][1]->kind, kPieceUpperTool);
  for (const StripPiece* p = marked; p; p = p->next) {
    if (p != at[0][1]) {
      EXPECT_EQ(p->kind, kPieceKept);
    }
  }
}

TEST_F(StripClassification, AHoleTakesTheFirstPieceMostlyInsideIt) {
  auto at = grid(2, 1);
  holeSection(0, 0, 20, 10);
  marked = markStripPiecesAtHolesAndEdges(&workspace, &pieces);
  ASSERT_EQ(marked, at[0][0]);
  EXPECT_EQ(marked->kind, kPieceLowerHole);
  EXPECT_TRUE(marked->stripped);
  // The other one is edge waste, after the hole pieces.
  ASSERT_EQ(marked->next, at[1][0]);
  EXPECT_EQ(at[1][0]->kind, kPieceKept);
}

TEST_F(StripClassification, WithoutAPieceMostlyInsideTheHoleTheOneStartingOnItIsTaken) {
  auto at = grid(2, 1);
  // 55 % of either outline lies in the hole; the right cell starts on it.
  holeSection(4, 0, 16, 10);
  marked = markStripPiecesAtHolesAndEdges(&workspace, &pieces);
  ASSERT_EQ(marked, at[1][0]);
  EXPECT_EQ(marked->kind, kPieceLowerHole);
}

TEST_F(StripClassification, StatesSpreadAcrossKnivesAndBridgesAndConflictsGoLast) {
  // Six by three cells: the inner cells b, c, d, e of the middle row.
  auto at = grid(6, 3);
  StripPiece* b = at[1][1];
  StripPiece* c = at[2][1];
  StripPiece* d = at[3][1];
  StripPiece* e = at[4][1];
  join(b, at[1][2], kEdgeConnector);  // bridge to rear waste (stripped)
  join(b, c, kEdgeSplit);             // knife: the other state
  join(c, at[2][2], kEdgeConnector);  // but c is also bridged to rear waste
  PieceEdge* partEdge = newPieceEdge();
  partEdge->kind = kEdgePartOutline;
  partEdge->part = at[0][0];
  partEdge->owner = d;
  d->edges = partEdge;  // d lies inside one part only
  (void)e;              // e is reached by nothing
  classifyStripPieces(&workspace, &pieces);

  EXPECT_EQ(at[1][2]->kind, kPieceEdgeWaste);
  EXPECT_EQ(d->kind, kPieceStripped);
  EXPECT_TRUE(d->stripped);
  EXPECT_EQ(b->kind, kPieceConflict);
  EXPECT_EQ(c->kind, kPieceConflictOther);
  EXPECT_EQ(e->kind, kPieceUnclassified);
  std::vector<StripPiece*> order;
  for (StripPiece* p = pieces; p; p = p->next) order.push_back(p);
  ASSERT_EQ(order.size(), 18u);
  EXPECT_EQ(order[15], e);
  EXPECT_EQ(order[16], b);
  EXPECT_EQ(order[17], c);
}

TEST_F(StripClassification, APieceBridgedToStrippedWasteIsStrippedAndItsNeighbourAcrossAKnifeIsNot) {
  auto at = grid(4, 3);
  join(at[1][1], at[1][2], kEdgeConnector);
  join(at[1][1], at[2][1], kEdgeSplit);
  classifyStripPieces(&workspace, &pieces);
  EXPECT_EQ(at[1][1]->kind, kPieceStripped);
  EXPECT_EQ(at[2][1]->kind, kPieceKept);
  EXPECT_FALSE(at[1][1]->stripped);
}

TEST(StripPieceClasses, StrippedKinds) {
  for (uint32_t kind = 0; kind <= 9; ++kind)
    EXPECT_EQ(stripPieceClass(kind), kind == 2 || kind == 3 || kind == 4 || kind == 8) << kind;
}

}  // namespace strip_classification_test
}  // namespace
}  // namespace engine
