/*
 * Builds graphs from small sections and checks the paths, nodes and names that come out. A path is
 * a pair of edge halves linked through other, and a node counts the halves that meet at it. The
 * Graph fixture turns a plain list into a section tree, builds the graph from it and frees
 * everything when the test ends, so the tests can go straight to reading or editing the records.
 * The last test stores the paths as named sections and reads the names back.
 */
#include "engine/kernel/item_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {
namespace {
namespace item_graph_test {

// A record that owns item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<GraphEdge> && !std::is_copy_assignable_v<GraphEdge>);

// The items pass into the tree, so the caller must not free the list afterwards.
ItemTreeNode* sectionOf(Item* list) {
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);
  return tree;
}

int countNodes(const GraphNode* n) {
  int k = 0;
  for (; n; n = n->next) ++k;
  return k;
}

const GraphNode* nodeAt(const GraphNode* n, Point2D p) {
  for (; n; n = n->next) {
    // Exact comparison is enough because the tests use whole coordinates that reach the nodes
    // unchanged.
    if (n->point.x == p.x && n->point.y == p.y) return n;
  }
  return nullptr;
}

struct Graph {
  GraphEdge* edges = nullptr;
  GraphNode* nodes = nullptr;
  int16_t sectionClass = 0;
  ItemTreeNode* section = nullptr;
  explicit Graph(Item* list, bool keepGoing = false) : section(sectionOf(list)) {
    buildItemGraph(section, keepGoing, &sectionClass, &edges, &nodes);
  }
  ~Graph() {
    freeGraphEdges(&edges);
    freeGraphNodes(&nodes);
    freeItemTree(&section);
  }
};

TEST(ItemGraph, ClosedSquareIsOnePathOnOneNode) {
  Item* square = makeLine({0, 0}, {5, 0});
  appendItem(&square, makeLine({5, 0}, {5, 5}));
  appendItem(&square, makeLine({5, 5}, {0, 5}));
  appendItem(&square, makeLine({0, 5}, {0, 0}));
  Graph g(square);
  EXPECT_EQ(g.sectionClass, 1000);
  // A closed outline has no free end or junction, so a single node serves as both start and end of
  // the path, and its two halves give degree 2.
  ASSERT_EQ(countNodes(g.nodes), 1);
  EXPECT_EQ(g.nodes->degree, 2);
  ASSERT_NE(g.edges, nullptr);
  EXPECT_EQ(countItems(g.edges->items), 4);
  EXPECT_EQ(g.edges->other, g.edges->next);
  EXPECT_EQ(g.edges->next->items, nullptr);
}

TEST(ItemGraph, TJunctionGivesThreePathsInOneComponent) {
  Item* t = makeLine({0, 0}, {5, 0});
  appendItem(&t, makeLine({5, 0}, {10, 0}));
  appendItem(&t, makeLine({5, 0}, {5, 5}));
  Graph g(t);
  // The nodes are the three free ends and the junction at (5, 0).
  ASSERT_EQ(countNodes(g.nodes), 4);
  const GraphNode* junction = nodeAt(g.nodes, {5, 0});
  ASSERT_NE(junction, nullptr);
  EXPECT_EQ(junction->degree, 3);
  for (const GraphNode* n = g.nodes; n; n = n->next) EXPECT_EQ(n->component, 1);

  // Taking a pair out keeps the degrees.
  removeEdgePair(g.edges, &g.edges);
  EXPECT_EQ(junction->degree, 3);
  int halves = 0;
  for (GraphEdge* e = g.edges; e; e = e->next) ++halves;
  // Three paths make six halves, and one pair less leaves four. Passing the head by address keeps
  // g.edges valid for the destructor.
  EXPECT_EQ(halves, 4);
}

TEST(ItemGraph, BridgeLinesAndDirectionalEndsAreNotFollowed) {
  // A bridge line (99, pen 0) never enters a path; a directional line (45)
  // ending at the path's end is not followed forwards.
  Item* list = makeLine({0, 0}, {5, 0});
  LineItem* bridge = makeLine({5, 0}, {5, 5});
  bridge->typeCode = 99;
  appendItem(&list, bridge);
  LineItem* directional = makeLine({10, 0}, {5, 0});
  directional->typeCode = 45;
  appendItem(&list, directional);
  Graph g(list);
  int paths = 0;
  for (GraphEdge* e = g.edges; e; e = e->next) {
    if (!e->items) continue;
    ++paths;
    for (const Item* i = e->items; i; i = i->next) EXPECT_NE(i->typeCode, 99);
  }
  EXPECT_EQ(paths, 2);  // the first line, then the directional one alone
}

void namesBelow(const ItemTreeNode* node, std::vector<std::string>* out) {
  if (!node) return;
  if (node->record) {
    std::string name(node->record->name.data(), node->record->name.size());
    // The stored name may be padded with blanks or zero bytes. The explicit length 2 keeps the
    // zero byte in the search set, where a plain string literal would end before it. A name
    // without padding is taken whole.
    out->push_back(name.substr(0, name.find_first_of(std::string(" \0", 2))));
    return;
  }
  if (node->kind == kLeafNode) return;
  namesBelow(node->first, out);
  namesBelow(node->second, out);
}

TEST(ItemGraph, StoredPathsAreNamedByHalf) {
  Item* list = makeLine({0, 0}, {5, 0});
  appendItem(&list, makeLine({20, 0}, {25, 0}));
  Graph g(list);
  ItemTreeNode* stored = nullptr;
  int16_t count = 0;
  EXPECT_EQ(storeGraphPaths(g.edges, &stored, &count), 1);
  EXPECT_EQ(count, 4);
  std::vector<std::string> names;
  // The walk stops at the first node that has a record, so it starts from the two children: a
  // record on the root would end it at once.
  namesBelow(stored->first, &names);
  namesBelow(stored->second, &names);
  // Two paths have four halves, hence the count of 4. The names follow the numbering of the
  // halves, so the second path is F3 and not F2.
  EXPECT_EQ(names, (std::vector<std::string>{"F1", "F3"}));
  freeItemTree(&stored);
}

}  // namespace item_graph_test
}  // namespace
}  // namespace engine
