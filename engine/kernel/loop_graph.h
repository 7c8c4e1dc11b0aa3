#pragma once
// The planar graph the loop finders walk: vertices where item ends meet
// (within a tolerance), and edges that each hold a chain of items, as twin
// half-edges 2k (along the chain's stored direction) and 2k + 1 (against
// it). The direction a half-edge leaves its vertex is given by a rule the
// graph is made with: the loop search measures the tangent just inside the
// first item; the fold engine's face finder measures toward a point a little
// way in, so that a line and an arc leaving with one tangent still differ.
//
// The graph never owns the items: whoever built it frees them.
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/vertex_grid.h"

namespace engine {

// Reverses one line, arc or Bezier in place (its run, not its place in a list).
void reversePathItem(Item& item);

struct GraphVertex {
  Point2D p;
  int degree = 0;        // item ends at the vertex
  std::vector<int> out;  // half-edges leaving it, in the order they were added
  int alive = 0;         // alive half-edges among them
};

struct GraphHalfEdge {
  int from = 0;
  int to = 0;
  int chain = 0;
  bool reversed = false;  // runs against its chain's stored direction
  bool alive = true;
};

// The polar angle at which a half-edge leaves its vertex, from the first
// item it runs along and whether it runs that item backward.
using LeavingAngleRule = float (*)(const Item& first, bool reversed);
// The loop search's rule: the tangent at 0.001 of the way in, in [0, 2 pi).
float tangentLeavingAngle(const Item& first, bool reversed);

class LoopGraph {
 public:
  LoopGraph(float tolerance, VertexGrid::Match match, LeavingAngleRule leaving = tangentLeavingAngle)
      : grid_(tolerance, match), leaving_(leaving) {}

  std::vector<GraphVertex> vertices;
  std::vector<GraphHalfEdge> edges;        // twins at 2k and 2k + 1
  std::vector<std::vector<Item*>> chains;  // in forward order; item i + 1 starts where i ends

  // Builds the graph from the items, each run of items through vertices of
  // degree 2 one chain (items turned round to run on where needed). With
  // throughJunctions, chains of line types 10, 12 and 41 to 80 run on
  // through a junction into a following item of such a type that starts
  // there (ends there, growing backward).
  void build(std::vector<Item*> items, bool throughJunctions = false);
  // The vertex at the point, made when no vertex lies within the tolerance.
  int vertexAt(Point2D p);
  // An edge from one vertex to another along the chain: half-edge 2k from
  // `from`, its twin 2k + 1 from `to`.
  void addEdge(int from, int to, std::vector<Item*> chain);
  // The items of every chain, handed back (the graph no longer lists them).
  std::vector<Item*> takeItems();
  void removeEdge(int e);

  // First and last item of a half-edge's chain in its direction of travel.
  const Item& firstItem(int h) const;
  const Item& lastItem(int h) const;
  // Direction angles leaving the start (by the graph's rule) and arriving
  // at the end (the tangent at 0.001 of the way from it) of a half-edge.
  float leavingAngle(int h) const { return leaving_(firstItem(h), edges[h].reversed); }
  float arrivingAngle(int h) const;
  float length(int h) const;

 private:
  VertexGrid grid_;
  LeavingAngleRule leaving_;
};

}  // namespace engine
