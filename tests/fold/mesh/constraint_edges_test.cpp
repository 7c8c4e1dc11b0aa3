// The edges a face mesh keeps, taken from the face's chains by kind and line
// type, a chain end that is no mesh vertex stopping the meshing, and the
// records of bend elements with the width of slit lines.
#include "fold/mesh/constraint_edges.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/model/fold_check.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace constraint_edges_test {

using engine::Point2D;

using testkit::line;

struct Chains {
  ~Chains() { engine::freeChainList(first); }
  engine::Chain* add(int16_t kind, std::vector<engine::LineItem*> items) {
    engine::Chain* c = engine::newChain();
    c->code = kind;
    engine::Item** slot = &c->items;
    for (engine::LineItem* i : items) {
      *slot = i;
      slot = &i->next;
    }
    engine::Chain** tail = &first;
    while (*tail) tail = &(*tail)->next;
    *tail = c;
    return c;
  }
  engine::Chain* first = nullptr;
};

const Point2D kVertices[] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}, {2.02f, 0}};
const MeshVertexTable kTable{kVertices, 6};

TEST(ConstraintEdges, ChainsGiveTheirDrawnPiecesByKind) {
  Chains chains;
  // Kind 2: the fold (2) and bend (267) pieces, not the cut or plain ones.
  chains.add(2, {line({0, 0}, {1, 0}, 2), line({1, 0}, {2, 0}, 1), line({2, 0}, {2, 1}, 267),
                 line({2, 1}, {0, 1}, 14)});
  // Kind 0 starting with a cut: its pieces up to a short plain piece
  // followed by another piece.
  chains.add(0, {line({0, 1}, {0, 0}, 1), line({2, 0}, {2.02f, 0}, 14), line({2.02f, 0}, {2, 1}, 3)});
  std::vector<MeshEdge> some = meshConstraintEdges(false, chains.first, kTable);
  ASSERT_EQ(some.size(), 2u);
  EXPECT_EQ(some[0].lineType, 2);
  EXPECT_EQ(some[0].start, 0);
  EXPECT_EQ(some[0].end, 1);
  EXPECT_EQ(some[1].lineType, 267);
  EXPECT_EQ(some[1].end, 3);
  std::vector<MeshEdge> all = meshConstraintEdges(true, chains.first, kTable);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].lineType, 1);
  EXPECT_EQ(all[2].start, 4);
  EXPECT_EQ(all[2].end, 0);
  // A marked chain gives cuts.
  engine::asLine(chains.first->items)->marker = 1;
  EXPECT_EQ(meshConstraintEdges(false, chains.first, kTable)[1].lineType, 1);
}

TEST(ConstraintEdges, AnEndThatIsNoMeshVertexIsAFault) {
  Chains chains;
  chains.add(2, {line({0, 0}, {5, 5}, 2)});
  EXPECT_THROW(meshConstraintEdges(false, chains.first, kTable), FoldFault);
}

TEST(ConstraintEdges, BendElementsGetTheirVerticesAndSlitWidths) {
  const Point2D vertices[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0.5f, 0}, {1.5f, 0}, {2.5f, 0}, {3.5f, 0}};
  const MeshVertexTable table{vertices, 9};
  engine::LineItem* elements = line({0, 0}, {1, 0}, 2);
  elements->next = line({1, 0}, {2, 0}, 105);
  elements->next->next = line({2, 0}, {3, 0}, 105);
  elements->next->next->next = line({3, 0}, {4, 0}, 105);
  // A cut 0.3 beside the second element, ahead of its start.
  engine::LineItem* cut = line({1.5f, 0.3f}, {1.5f, 2}, 1);
  std::vector<BendElementRecord> records;
  std::vector<int32_t> vertexElements(9, -1);
  bendElementRecords(elements, cut, table, 100, 0, &records, &vertexElements);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].start, 0);
  EXPECT_EQ(records[0].middle, 5);
  EXPECT_EQ(records[0].end, 1);
  EXPECT_EQ(records[0].unused[4], -1);
  EXPECT_FLOAT_EQ(records[0].width, 1.0f);  // not a slit: its length
  EXPECT_FLOAT_EQ(records[0].tangent.x, 1.0f);
  EXPECT_EQ(vertexElements[5], 100);
  // The slit: min(3.8, 1.3 x 0.58, 2): the cut's nearest point to (1, 0) is
  // (1.5, 0.3), 0.583 away.
  EXPECT_NEAR(records[1].width, 1.3f * 0.5831f, testkit::kChainedTolerance);
  // No cut ahead: min(3.8, distance between the neighbours' starts 2).
  EXPECT_FLOAT_EQ(records[2].width, 2.0f);
  // The last: its own start for the missing next, min(3.8, 1).
  EXPECT_FLOAT_EQ(records[3].width, 1.0f);
  engine::Item* list = elements;
  engine::freeItemList(&list);
  list = cut;
  engine::freeItemList(&list);
}

}  // namespace constraint_edges_test
}  // namespace
}  // namespace fold
