#pragma once
// Loops and chains merged for the face finder: item trees given to loops,
// loops sharing part of an edge or crossing each other united, chains
// rebuilt against a reference set, and a box tree over 2D points for
// nearest-point searches.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Chain;
struct EngineContext;
struct ItemTreeNode;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// Every loop without an item tree gets one over its items.
void buildLoopTrees(engine::Loop* loops);
// Unites loops that share part of an edge (a middle of one's items lying
// on the other) when the union is one loop of about their summed area; at
// most three passes.
void mergeAdjacentLoops(engine::Loop** loops);
// Unites loops whose items cross when the union is one loop (one pass).
void mergeCrossingLoops(engine::Loop** loops);

// Extends each chain at its start and end by the first item of a
// reference chain passing through that end and running on straight (the
// tangents' dot product above 0.95, the other way below); the reference
// chain gives the item up, the rest of it becoming a chain of its own.
void extendChainsAlongContinuations(engine::Chain* chains, engine::Chain** others);
// Rebuilds the chains of the list against the reference chains: chains
// continued or covered by a reference chain take its items. The list
// receives copies of all the chains' items; the chains are returned.
engine::Chain* mergeChainsWithReference(engine::Item** list, engine::Chain* reference);

// Where a fold stops short of a cut line (types 1, 261) of the section by
// more than 0.005 and less than 2, and no other fold of the design runs on
// from that end, a cut line (layer 29999) from the end to the nearest
// point of the cut is added to the section, numbered after its last item
// (or the highest free number below 300.00; none when there is none).
// True when a line was added.
bool extendFoldEndToCut(engine::EngineContext* workspace, engine::ItemTreeNode* section, const SceneDesign* design,
                        const Fold* fold, engine::Point2D end, engine::Point2D otherEnd);
// extendFoldEndToCut at both ends of every fold of the design.
void extendFoldsToCuts(engine::EngineContext* workspace, engine::ItemTreeNode* section, const SceneDesign* design);

// A box tree over points: leaves of one point grown by 0.005, inner nodes
// the union of their two children, built over halves of index ranges;
// children are stored before their parent, the root last.
struct PointBoxNode {
  engine::BoundingBox box;
  int32_t point = -1;  // -1 for inner nodes
  int32_t first = -1;  // children; -1 for leaves
  int32_t second = -1;
  int32_t count = 0;  // points below
};
struct PointBoxTree {
  const engine::Point2D* points = nullptr;  // not owned, unless it is `storage`
  int32_t pointCount = 0;
  std::vector<PointBoxNode> nodes;
  int32_t root = -1;
  // A tree that takes further points (point_index.h) keeps its points here
  // and may hold at most pointCapacity points and nodeCapacity nodes.
  std::vector<engine::Point2D> storage;
  int32_t pointCapacity = 0;
  int32_t nodeCapacity = 0;
  // The record of pointTreeLookup (side_walls.h): with allHits the second
  // child is searched even after a hit; the first two hits.
  bool allHits = false;
  int32_t hits[2] = {-1, -1};
};
void buildPointBoxTree(const engine::Point2D* points, int32_t count, PointBoxTree* tree);
// The points of the tree below the node that coincide with the given one:
// the first found, and with `all` the second (-1 where there is none); a
// leaf is tested by its point, an inner node by its box.
void searchPointBoxTree(const PointBoxTree& tree, int32_t node, engine::Point2D point, bool all, int32_t* first,
                        int32_t* second);

// The loops of a copy of the items (tolerance 0.005): with closedOnly, only
// the closed counterclockwise ones, else all of them nested and merged. The
// caller owns the loops and their items.
engine::Loop* findItemLoops(const engine::Item* items, bool closedOnly);

// Copies of the items of the closed loops of the items, joined into one
// list.
engine::ItemListPtr rejoinChains(const engine::Item* items);

}  // namespace fold
