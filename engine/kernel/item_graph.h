#pragma once
// The item graph of a section: its curve items cut into paths that run from
// one junction (or loose end) to the next, the ends of the paths as nodes
// with their degrees and connected components, and each path as a pair of
// half edges, one starting at either end. The loop finders, die-making and
// stripping walk faces over it.
//
// Items of line types 10, 12 and 41..80 are followed only in their own
// direction. The builder marks each stored item it uses by setting its item
// number to 0, so the section is spent afterwards (its items are only read).
//
// Nodes and edges come from process-wide free lists that are never returned
// to the heap. Engine thread only.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct ItemTreeNode;
struct GraphEdge;

struct GraphNode {
  Point2D point;
  GraphEdge* edges = nullptr;  // the halves starting here, by nextAtNode
  int32_t spare = 0;
  int16_t degree = 0;     // path ends at the node
  int16_t component = 0;  // 0: none yet
  GraphNode* next = nullptr;
};

struct GraphEdge {
  GraphEdge() = default;
  GraphEdge(const GraphEdge&) = delete;
  GraphEdge& operator=(const GraphEdge&) = delete;

  GraphEdge* other = nullptr;  // the other half of the pair
  Item* items = nullptr;       // the path (first half only), owned
  GraphEdge* next = nullptr;   // next half of the graph's edge list
  GraphNode* node = nullptr;   // where this half starts
  GraphEdge* nextAtNode = nullptr;
};

// Records from the free lists (or new): an edge with no items and no link at
// its node; a node with no edges, degree, component or spare word. The point
// of a node is the caller's to set.
GraphEdge* newGraphEdge();
GraphNode* newGraphNode();
// Records back onto the free lists (an edge's items are freed); the head
// becomes null.
void freeGraphEdges(GraphEdge** edges);
void freeGraphNodes(GraphNode** nodes);

// True for the line types followed only from their start.
bool isDirectionalLineType(int16_t lineType);

// The state the builder hands its start search: the section, the class
// found so far and the current start item (null when none is left).
struct GraphBuilder {
  ItemTreeNode* section = nullptr;
  int16_t* sectionClass = nullptr;
  Item* current = nullptr;
};
// Sets the builder's current item to the first unvisited curve item of the
// section; a SECTION of class 1001..1999 on the way sets the class.
void nextGraphStart(GraphBuilder* builder);

// Builds the graph of the section's curve items. keepGoing stops every path
// at the first junction; without it a path begun by a directional item runs
// on through junctions. The class output is 1000, or the class of a loop
// section (1001..1999) met in the section. The lists are the caller's.
void buildItemGraph(ItemTreeNode* section, bool keepGoing, int16_t* sectionClass, GraphEdge** edges,
                    GraphNode** nodes);

// Frees the path of the pair and takes both halves out of their nodes'
// chains and the edge list, onto the free list. The degrees stay.
void removeEdgePair(GraphEdge* first, GraphEdge** edges);

// Stores the paths as sections "F<j>" (j counting every half, so F1, F3,
// ...) under a new section "C"; with more than 20000 halves under
// sub-sections "S1", "S2", ... of 20000 halves each, and the count is the
// number of sub-sections, else the number of halves. The paths move into
// the sections. Returns 1.
int storeGraphPaths(GraphEdge* edges, ItemTreeNode** section, int16_t* count);

}  // namespace engine
