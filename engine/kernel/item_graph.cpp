// The item graph of a section (see item_graph.h).
#include "engine/kernel/item_graph.h"

#include <cstdio>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

// Items of this type are left out of the paths unless they have the pen below: nextGraphStart
// marks them visited and itemsTouching never picks them, though it still counts them at a point.
constexpr int16_t kGraphBridgeType = 99;
constexpr int16_t kGraphBridgePen = 32767;
constexpr int16_t kGraphMarkedTypes = 29999;
constexpr int16_t kGraphTypeMark = 30000;
constexpr int16_t kGraphBaseClass = 1000;
// Also keeps the running number of a path within int16_t when the graph is split.
constexpr int kGraphHalvesPerSection = 20000;

// Records given back are kept here for reuse by all graphs and are not deleted. The lists are
// chained through the records' own next field.
GraphEdge* freeEdges = nullptr;
GraphNode* freeNodes = nullptr;

bool isCurve(const Item* item) {
  return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
}

bool isLoopClass(int16_t c) {
  return c > kGraphBaseClass && c < 2000;
}

// A marked type code is lowered by 30000, so 30010 becomes 10; 32767 is left alone.
void clearMark(Item* item) {
  if (item->typeCode > kGraphMarkedTypes && item->typeCode != 32767)
    item->typeCode = static_cast<int16_t>(item->typeCode - kGraphTypeMark);
}

// The item's number serves as the visited flag, on the section's own items. Building a graph
// therefore sets the numbers of the items it walks to 0, and an item that has number 0 beforehand
// is passed over.
bool visited(const Item* item) {
  return item->number == 0;
}
void markVisited(Item* item) {
  item->number = 0;
}

// The section's stored items in number order, sub-sections included;
// loop-section classes reported on the way.
void gatherItems(ItemTreeNode* node, std::vector<Item*>* items, int16_t* sectionClass) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    for (int i = 0; i < leafCount(node); ++i) items->push_back(leafItem(node, i));
    return;
  }
  if (node->kind == kExternalNode) return;
  // A sub-section's class is written after its parent's, so the last loop class met, from 1001 to
  // 1999, is the one reported.
  if (node->record && sectionClass && isLoopClass(node->record->sectionClass))
    *sectionClass = node->record->sectionClass;
  gatherItems(node->first, items, sectionClass);
  gatherItems(node->second, items, sectionClass);
}

Point2D startOf(const Item* item) {
  Point2D s;
  Point2D e;
  itemEndPoints(item, &s, &e);
  return s;
}

Point2D endOf(const Item* item) {
  Point2D s;
  Point2D e;
  itemEndPoints(item, &s, &e);
  return e;
}

struct Touching {
  int count = 0;
  Item* candidate = nullptr;
  bool candidateReversed = false;
};

// The items touching p (but `except`), and the first unvisited one that can
// continue a path from p: forward (starting at p) or, for a path end that
// runs backwards, ending at p. atStart: the search is at the path's start,
// so an item continues it by ending there (directional items only so).
Touching itemsTouching(const std::vector<Item*>& items, Point2D p, const Item* except, bool atStart) {
  Touching t;
  for (Item* item : items) {
    if (item == except || !isCurve(item)) continue;
    bool starts = pointsCoincide(startOf(item), p);
    bool ends = pointsCoincide(endOf(item), p);
    if (!starts && !ends) continue;
    // Counts visited items too, so a junction stays a junction after one of its branches has been
    // walked. An item with both ends at p counts once.
    ++t.count;
    // The first fitting item is kept; later ones only add to the count.
    if (visited(item) || t.candidate) continue;
    if (item->typeCode == kGraphBridgeType && item->pen != kGraphBridgePen) continue;
    bool directional = isDirectionalLineType(item->typeCode);
    bool natural = atStart ? ends : starts;  // continues without reversing
    bool reversed = atStart ? starts : ends;
    if (natural) {
      t.candidate = item;
      // A directional item is never taken backwards; it is counted but not offered as a
      // continuation.
      t.candidateReversed = false;
    } else if (reversed && !directional) {
      t.candidate = item;
      t.candidateReversed = true;
    }
  }
  if (t.candidate) clearMark(t.candidate);
  return t;
}

// Points that coincide within the tolerance share one node, which keeps the coordinates of the
// point that created it.
GraphNode* nodeAt(Point2D p, GraphNode** nodes) {
  for (GraphNode* n = *nodes; n; n = n->next) {
    if (pointsCoincide(n->point, p)) return n;
  }
  GraphNode* n = newGraphNode();
  n->point = p;
  n->next = *nodes;
  *nodes = n;
  return n;
}

// Adds one end of a path to a node. A closed path puts both of its halves on the same node and
// raises the degree by 2.
GraphEdge* halfAt(GraphNode* node, Item* items) {
  GraphEdge* half = newGraphEdge();
  half->node = node;
  half->items = items;
  half->nextAtNode = node->edges;
  node->edges = half;
  ++node->degree;
  return half;
}

// Keeps one component number for all nodes connected by paths; 0 means none yet. Joining
// components 1 and 2 renames every node of 2 to 1, so the numbers in use can have gaps.
void joinComponents(GraphNode* a, GraphNode* b, GraphNode* nodes, int16_t* counter) {
  if (!a->component && !b->component) {
    ++*counter;
    a->component = *counter;
    b->component = *counter;
  } else if (!a->component) {
    a->component = b->component;
  } else if (b->component != a->component) {
    int16_t old = b->component;
    // A node still at 0 has no earlier paths, so only the node itself needs a number. Renaming by
    // 0 would also catch unrelated new nodes.
    if (old) {
      for (GraphNode* n = nodes; n; n = n->next) {
        if (n->component == old) n->component = a->component;
      }
    }
    b->component = a->component;
  }
}

void unlinkFromNode(GraphEdge* half) {
  GraphNode* node = half->node;
  if (!node) return;
  for (GraphEdge** slot = &node->edges; *slot; slot = &(*slot)->nextAtNode) {
    if (*slot == half) {
      *slot = half->nextAtNode;
      break;
    }
  }
  half->nextAtNode = nullptr;
}

void unlinkFromList(GraphEdge* half, GraphEdge** edges) {
  for (GraphEdge** slot = edges; *slot; slot = &(*slot)->next) {
    if (*slot == half) {
      *slot = half->next;
      break;
    }
  }
  half->next = nullptr;
}

// Reuses the next field as the link of the free list, so the half must already be out of its edge
// list.
void toFreeList(GraphEdge* half) {
  freeItemList(&half->items);
  half->other = nullptr;
  half->node = nullptr;
  half->next = freeEdges;
  freeEdges = half;
}

}  // namespace

GraphEdge* newGraphEdge() {
  GraphEdge* e = freeEdges;
  if (e)
    freeEdges = e->next;
  else
    e = new GraphEdge;
  // A recycled record still holds old links, so every field is set again.
  e->items = nullptr;
  e->nextAtNode = nullptr;
  e->next = nullptr;
  e->other = nullptr;
  e->node = nullptr;
  return e;
}

GraphNode* newGraphNode() {
  GraphNode* n = freeNodes;
  if (n)
    freeNodes = n->next;
  else
    n = new GraphNode;
  n->edges = nullptr;
  n->spare = 0;
  n->degree = 0;
  n->component = 0;
  n->next = nullptr;
  return n;
}

// Frees the items that the halves still hold. The nodes are not updated and go on pointing at the
// recycled halves, so the two lists should be given up together.
void freeGraphEdges(GraphEdge** edges) {
  while (GraphEdge* e = *edges) {
    *edges = e->next;
    toFreeList(e);
  }
}

void freeGraphNodes(GraphNode** nodes) {
  while (GraphNode* n = *nodes) {
    *nodes = n->next;
    n->edges = nullptr;
    n->next = freeNodes;
    freeNodes = n;
  }
}

bool isDirectionalLineType(int16_t lineType) {
  return lineType == 10 || lineType == 12 || (lineType >= 41 && lineType <= 80);
}

// Searches from the beginning of the section each time and picks the first curve not yet visited.
// When none is left, current stays null, which ends the loop in buildItemGraph.
void nextGraphStart(GraphBuilder* builder) {
  builder->current = nullptr;
  std::vector<Item*> items;
  gatherItems(builder->section, &items, builder->sectionClass);
  for (Item* item : items) {
    if (!isCurve(item)) continue;
    clearMark(item);
    if (item->typeCode == kGraphBridgeType && item->pen != kGraphBridgePen) markVisited(item);
    if (visited(item)) continue;
    builder->current = item;
    return;
  }
}

void buildItemGraph(ItemTreeNode* section, bool keepGoing, int16_t* sectionClass, GraphEdge** edges,
                    GraphNode** nodes) {
  *edges = nullptr;
  *nodes = nullptr;
  *sectionClass = kGraphBaseClass;
  GraphBuilder builder{section, sectionClass, nullptr};
  nextGraphStart(&builder);
  std::vector<Item*> items;
  // Gathered once for all paths: walking changes an item's number and type code but leaves the
  // tree as it is.
  gatherItems(section, &items, nullptr);
  int16_t components = 0;
  while (Item* start = builder.current) {
    // With keepGoing set, every path stops at junctions. Without it, a path that begins with a
    // directional item runs forward through them, as long as an item can continue it.
    bool stopAtJunction = keepGoing || !isDirectionalLineType(start->typeCode);
    markVisited(start);
    // Paths are made of copies, so linking and reversing do not touch the section's items.
    Item* path = copyItem(start);
    path->next = nullptr;
    Item* tail = path;
    Point2D p0 = startOf(start);
    Point2D p1 = endOf(start);
    const Item* last = start;
    Item* forwardLeft = nullptr;
    for (;;) {
      Touching t = itemsTouching(items, p1, last, false);
      forwardLeft = t.candidate;
      // Three items meeting at a point give a count of 2 when seen from one of them, so a path
      // that stops at junctions ends there.
      bool goOn = t.candidate && (t.count == 1 || !stopAtJunction);
      if (!goOn) break;
      markVisited(t.candidate);
      Item* copy = copyItem(t.candidate);
      copy->next = nullptr;
      if (t.candidateReversed) reverseItem(*copy);
      tail->next = copy;
      tail = copy;
      p1 = endOf(copy);
      // Must be the section's item and not the copy, because itemsTouching leaves it out by
      // comparing pointers.
      last = t.candidate;
      forwardLeft = nullptr;
    }
    const Item* first = start;
    Item* backwardLeft = nullptr;
    for (;;) {
      Touching t = itemsTouching(items, p0, first, true);
      backwardLeft = t.candidate;
      // The backward walk stops at any junction, whatever the line type.
      if (!t.candidate || t.count != 1) break;
      markVisited(t.candidate);
      Item* copy = copyItem(t.candidate);
      if (t.candidateReversed) reverseItem(*copy);
      // Items found backwards go in front, so the list always runs from p0 to p1.
      copy->next = path;
      path = copy;
      p0 = startOf(copy);
      first = t.candidate;
      backwardLeft = nullptr;
    }
    GraphNode* n0 = nodeAt(p0, nodes);
    GraphNode* n1 = nodeAt(p1, nodes);
    // Only the first half carries the items; the second marks the far end, and the two find each
    // other through other.
    GraphEdge* h0 = halfAt(n0, path);
    GraphEdge* h1 = halfAt(n1, nullptr);
    h0->other = h1;
    h1->other = h0;
    h1->next = *edges;
    h0->next = h1;
    *edges = h0;
    joinComponents(n0, n1, *nodes, &components);
    // An item left over at a junction starts the next path, the forward end first; the section is
    // searched again only when neither end has one.
    if (forwardLeft && !visited(forwardLeft))
      builder.current = forwardLeft;
    else if (backwardLeft && !visited(backwardLeft))
      builder.current = backwardLeft;
    else
      nextGraphStart(&builder);
  }
}

void removeEdgePair(GraphEdge* first, GraphEdge** edges) {
  // Read before anything is released, because toFreeList clears the link.
  GraphEdge* second = first->other;
  for (GraphEdge* half : {first, second}) {
    if (!half) continue;
    // Both unlinking steps come before the release, which clears node and reuses next.
    unlinkFromNode(half);
    unlinkFromList(half, edges);
    toFreeList(half);
  }
}

int storeGraphPaths(GraphEdge* edges, ItemTreeNode** section, int16_t* count) {
  int halves = 0;
  for (GraphEdge* e = edges; e; e = e->next) ++halves;
  ItemTreeNode* result = newNamedSectionNode("C");
  *section = result;
  // 45000 halves give sections S1, S2 and S3 with 20000, 20000 and 5000 of them, and the count
  // returned is 3. Without a split the count is the number of halves, so 10 whole paths give 20.
  const bool split = halves > kGraphHalvesPerSection;
  ItemTreeNode* target = result;
  int subsection = 0;
  int j = 0;
  for (GraphEdge* e = edges; e; e = e->next) {
    // True at the first half and again after each 20000; resetting j restarts the path numbers in
    // the new sub-section.
    if (split && j % kGraphHalvesPerSection == 0) {
      ++subsection;
      char name[16];
      std::snprintf(name, sizeof name, "S%d", subsection);
      ItemTreeNode* node = newItemNode();
      node->kind = kGroupNode;
      target = defineSection(node, name, static_cast<int16_t>(subsection), result);
      j = 0;
    }
    ++j;
    // A half without items still uses up a number, so the paths of a freshly built graph are named
    // F1, F3, F5 and so on.
    if (!e->items) continue;
    Item* list = e->items;
    // The items move into the section tree; clearing the pointer keeps a later freeGraphEdges from
    // freeing them.
    e->items = nullptr;
    ItemTreeNode* tree = nullptr;
    buildItemTree(&list, 0, &tree);
    char name[16];
    std::snprintf(name, sizeof name, "F%d", j);
    defineSection(tree, name, static_cast<int16_t>(j), target);
  }
  *count = static_cast<int16_t>(split ? subsection : halves);
  return 1;
}

}  // namespace engine
