// The loop finders' planar graph of item chains.
#include "engine/kernel/loop_graph.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loops.h"

namespace engine {

namespace {

// Turns loose path items into a planar graph and answers questions about its half-edges. build
// snaps item ends to vertices and counts them, then strings items together through vertices where
// two ends meet, turning items round in place where needed, and addEdge stores each chain with its
// twin half-edges. The queries read a chain forward or backward by the half-edge's reversed flag.
// A vertex's degree counts item ends and stays as build left it, while alive counts live
// half-edges and falls as removeEdge retires them. ItemEnds is build's scratch record of one item,
// its end vertices and whether a chain holds it.
struct ItemEnds {
  Item* item = nullptr;
  int startVertex = -1;
  int endVertex = -1;
  bool taken = false;
};

}  // namespace

void reversePathItem(Item& item) {
  if (BezierItem* curve = asBezier(&item)) {
    std::swap(curve->start, curve->end);
    // The controls swap along with the ends; swapping the ends alone would bend the curve into
    // another shape.
    std::swap(curve->control1, curve->control2);
    return;
  }
  if (LineItem* line = asLine(&item)) reverseSegment(line->geometry);
}

float tangentLeavingAngle(const Item& first, bool reversed) {
  // Running backward leaves from the item's far end, against its tangent there. The added half
  // turn can pass a full turn, which fmod folds back: 3/2 pi + pi gives pi/2.
  const float a = reversed ? pathTangentAngle(first, 0.999f) + kHalfTurn : pathTangentAngle(first, 0.001f);
  return std::fmod(a, kFullTurn);
}

void LoopGraph::build(std::vector<Item*> items, bool throughJunctions) {
  vertices.clear();
  edges.clear();
  chains.clear();
  grid_.clear();
  std::vector<ItemEnds> ends(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    ends[i].item = items[i];
    ends[i].startVertex = vertexAt(curveItemStart(*items[i]));
    ends[i].endVertex = vertexAt(curveItemEnd(*items[i]));
    // An item whose ends share a vertex adds two to that degree, so a lone closed item looks like
    // a pass-through; the k != self test in otherAt stops it from following itself.
    ++vertices[ends[i].startVertex].degree;
    ++vertices[ends[i].endVertex].degree;
  }
  // Item ends at each vertex.
  std::vector<std::vector<std::pair<int, bool>>> at(vertices.size());  // (item, at its start)
  for (size_t i = 0; i < ends.size(); ++i) {
    at[ends[i].startVertex].push_back({static_cast<int>(i), true});
    at[ends[i].endVertex].push_back({static_cast<int>(i), false});
  }
  auto runsThrough = [](const Item* item) {
    const int t = item->typeCode;
    return t == 10 || t == 12 || (t >= 41 && t <= 80);
  };
  auto otherAt = [&](int v, int self, bool forward) -> int {
    if (vertices[v].degree == 2) {
      for (const auto& [k, atStart] : at[v]) {
        if (k != self && !ends[k].taken) return k;
      }
      return -1;
    }
    if (!throughJunctions || !runsThrough(ends[self].item)) return -1;
    for (const auto& [k, atStart] : at[v]) {
      // Junction runs join without turning items round: growing forward takes an item that starts
      // here, growing backward one that ends here.
      if (k != self && !ends[k].taken && runsThrough(ends[k].item) && atStart == forward) return k;
    }
    return -1;
  };
  for (size_t i = 0; i < ends.size(); ++i) {
    if (ends[i].taken) continue;
    ends[i].taken = true;
    std::vector<Item*> chain{ends[i].item};
    int head = ends[i].startVertex;
    int tail = ends[i].endVertex;
    int tailItem = static_cast<int>(i);
    // Grow forward.
    for (int k; tail != head && (k = otherAt(tail, tailItem, true)) >= 0;) {
      ends[k].taken = true;
      if (ends[k].startVertex != tail) {
        reversePathItem(*ends[k].item);
        // The recorded vertices swap with the geometry, so endVertex is the far end that becomes
        // the new tail.
        std::swap(ends[k].startVertex, ends[k].endVertex);
      }
      chain.push_back(ends[k].item);
      tail = ends[k].endVertex;
      tailItem = k;
    }
    // Grow backward.
    int headItem = static_cast<int>(i);
    std::vector<Item*> front;
    for (int k; head != tail && (k = otherAt(head, headItem, false)) >= 0;) {
      ends[k].taken = true;
      if (ends[k].endVertex != head) {
        reversePathItem(*ends[k].item);
        std::swap(ends[k].startVertex, ends[k].endVertex);
      }
      front.push_back(ends[k].item);
      head = ends[k].startVertex;
      headItem = k;
    }
    // front was gathered from the head outward, so it is reversed before the chain follows it: b
    // then a, found going back, become a, b, chain.
    std::reverse(front.begin(), front.end());
    front.insert(front.end(), chain.begin(), chain.end());
    addEdge(head, tail, std::move(front));
  }
}

int LoopGraph::vertexAt(Point2D p) {
  const int v = grid_.vertexAt(p);
  // An index equal to the vertex count means a new point, so the grid and this vector must grow in
  // step.
  if (v == static_cast<int>(vertices.size())) vertices.push_back({p, 0, {}, 0});
  return v;
}

void LoopGraph::addEdge(int from, int to, std::vector<Item*> chain) {
  const int c = static_cast<int>(chains.size());
  chains.push_back(std::move(chain));
  // Edges are pushed in pairs from an even index, which is what lets e ^ 1 name the twin. A closed
  // chain puts both halves in the same vertex's out list.
  const int e = static_cast<int>(edges.size());
  edges.push_back({from, to, c, false, true});
  edges.push_back({to, from, c, true, true});
  vertices[from].out.push_back(e);
  vertices[to].out.push_back(e + 1);
  ++vertices[from].alive;
  ++vertices[to].alive;
}

std::vector<Item*> LoopGraph::takeItems() {
  std::vector<Item*> out;
  for (auto& chain : chains) {
    for (Item* item : chain) out.push_back(item);
    // Half-edges still refer to the emptied chains, so firstItem, lastItem and the angles must not
    // be asked for afterwards.
    chain.clear();
  }
  return out;
}

void LoopGraph::removeEdge(int e) {
  // Flipping the lowest bit gives the twin (6 and 7 name each other). Dead halves are skipped, so
  // a repeated removal does not lower alive twice; the out lists keep their entries.
  for (const int h : {e, e ^ 1}) {
    if (!edges[h].alive) continue;
    edges[h].alive = false;
    --vertices[edges[h].from].alive;
  }
}

const Item& LoopGraph::firstItem(int h) const {
  const auto& c = chains[edges[h].chain];
  return edges[h].reversed ? *c.back() : *c.front();
}

const Item& LoopGraph::lastItem(int h) const {
  const auto& c = chains[edges[h].chain];
  return edges[h].reversed ? *c.front() : *c.back();
}

float LoopGraph::arrivingAngle(int h) const {
  // Against the stored direction, travel ends at the item's start, so the tangent is taken there
  // and turned by half a turn.
  const float a = edges[h].reversed ? pathTangentAngle(lastItem(h), 0.001f) + kHalfTurn
                                    : pathTangentAngle(lastItem(h), 0.999f);
  return std::fmod(a, kFullTurn);
}

float LoopGraph::length(int h) const {
  float sum = 0.0f;
  for (const Item* item : chains[edges[h].chain]) sum += itemLength(item);
  return sum;
}

}  // namespace engine
