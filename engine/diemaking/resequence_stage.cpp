/*
 * Reorders the lines of a design so that a pen or tool walks them with few and short jumps. Items
 * are copied into a state hung on the stage until the outermost section ends; then the copies
 * become a graph of paths, nodes with an odd number of path ends are linked by pen-up jumps, and
 * one walk over paths and links gives the output order. The state must be attached before items
 * are passed in and is released by the end call. Item pointers move from state to graph to stage,
 * with one owner at a time.
 */
#include "engine/diemaking/resequence_stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionNear = 169;
constexpr int kOptionTop = 271;
constexpr float kJoin = kPointTolerance;
// Stands for no position and for no distance found yet; coordinates of 1e10 and above are read as
// not set when a unit gets its start.
constexpr float kUnset = 1e11f;
constexpr int kMostPerSection = 100;
constexpr int kExhaustiveNodes = 8;

// --- collected items ----------------------------------------------------------

struct Unit {
  // A run of items that stays together: a whole second-level section with all that is nested in
  // it, or one loose line. Its start is that of the first curve and its end that of the last, so a
  // unit without curves keeps the unset position.
  std::vector<Item*> items;
  Point2D start{kUnset, kUnset};
  Point2D end{kUnset, kUnset};
};

struct ResequenceState {
  // Counts the sections now open; the run starts when an End brings it back to 0.
  int depth = 0;
  int itemCount = 0;
  bool keepUnits = false;
  bool allowReverse = true;
  // Applied to the requested start point only; the items are copied unscaled.
  float scale = 1.0f;
  std::vector<Item*> lines;  // chain mode
  std::vector<Unit> units;   // unit mode
};

ResequenceState* stateOf(ScanFilterNode* stage) { return static_cast<ResequenceState*>(stage->scanLink); }

// Frees what the state still owns. After a run both lists are already empty, because their
// pointers went to the graph, so calling this again frees nothing twice.
void freeState(ResequenceState* state) {
  for (Item*& item : state->lines) freeItem(&item);
  for (Unit& unit : state->units)
    for (Item*& item : unit.items) freeItem(&item);
  state->lines.clear();
  state->units.clear();
}

bool isCurve(const Item* item) { return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier; }

// For items that pass isCurve only: whatever is not a line is read as a Bezier.
Point2D startOf(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->geometry.start;
  return asBezier(item)->start;
}
Point2D endOf(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->geometry.end;
  return asBezier(item)->end;
}

// --- the graph of paths ---------------------------------------------------------

struct Node {
  // A meeting point of paths. The walk lowers degree and leaves ends as it is, so a path can be
  // put back; listed turns false once neither a path nor a pen-up link is left here.
  Point2D position{kUnset, kUnset};
  std::vector<int> ends;  // attached path ends, removed ones included
  int partner = -1;       // pen-up link
  int degree = 0;         // attached ends not yet walked
  int component = 0;
  bool listed = true;
  bool marked = false;
};

// One of the two ends of a path. Ends and nodes refer to each other by index, since the vectors
// grow while the graph is built and pointers into them would not last.
struct PathEnd {
  int other = -1;
  int node = -1;
  std::vector<Item*> items;  // held by one of the two ends
  bool removed = false;
};

struct Graph {
  std::vector<Node> nodes;
  std::vector<PathEnd> ends;
  std::vector<int> order;  // the node list
  bool unitMode = false;
  bool allowReverse = true;

  int addNode(Point2D at, int component) {
    Node n;
    n.position = at;
    n.component = component;
    nodes.push_back(n);
    order.push_back(static_cast<int>(nodes.size()) - 1);
    return static_cast<int>(nodes.size()) - 1;
  }
  // A path from node a to node b holding the items; the first end holds them.
  void addPath(int a, int b, std::vector<Item*> items) {
    // The two ends always get neighbouring indices, the first one even, which lets the component
    // search step by 2. A path from a node to itself raises that node's degree by 2, so it stays
    // even.
    const int first = static_cast<int>(ends.size());
    ends.push_back({first + 1, a, std::move(items), false});
    ends.push_back({first, b, {}, false});
    nodes[static_cast<size_t>(a)].ends.push_back(first);
    nodes[static_cast<size_t>(b)].ends.push_back(first + 1);
    ++nodes[static_cast<size_t>(a)].degree;
    ++nodes[static_cast<size_t>(b)].degree;
  }
  Node& node(int i) { return nodes[static_cast<size_t>(i)]; }
  PathEnd& end(int i) { return ends[static_cast<size_t>(i)]; }
};

// The lines joined into paths: a node where exactly one line ends and
// another starts is passed through; every other meeting point is a node of
// the graph. Lines keep their direction; a closed run with no other node is
// one path from and to the same node.
void buildPathGraph(std::vector<Item*>& lines, Graph& g) {
  const size_t n = lines.size();
  std::vector<int> startNode(n), endNode(n);
  // Cells are twice the tolerance wide, so a point within the tolerance lies in the same cell or
  // one of its eight neighbours. With a tolerance of 0.005, x 0.0099 falls in cell 0 and 0.0101 in
  // cell 1, and both are still found as one point. The first point seen stands for the later ones.
  std::map<std::pair<long long, long long>, std::vector<int>> grid;
  std::vector<Point2D> points;
  auto nodeAt = [&](Point2D p) {
    const long long gx = static_cast<long long>(std::floor(p.x / (2 * kJoin)));
    const long long gy = static_cast<long long>(std::floor(p.y / (2 * kJoin)));
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy) {
        auto it = grid.find({gx + dx, gy + dy});
        if (it == grid.end()) continue;
        for (int k : it->second) {
          const Point2D q = points[static_cast<size_t>(k)];
          if (std::fabs(q.x - p.x) <= kJoin && std::fabs(q.y - p.y) <= kJoin) return k;
        }
      }
    points.push_back(p);
    grid[{gx, gy}].push_back(static_cast<int>(points.size()) - 1);
    return static_cast<int>(points.size()) - 1;
  };
  for (size_t i = 0; i < n; ++i) {
    startNode[i] = nodeAt(startOf(lines[i]));
    endNode[i] = nodeAt(endOf(lines[i]));
  }
  std::vector<std::vector<int>> starting(points.size()), ending(points.size());
  for (size_t i = 0; i < n; ++i) {
    starting[static_cast<size_t>(startNode[i])].push_back(static_cast<int>(i));
    ending[static_cast<size_t>(endNode[i])].push_back(static_cast<int>(i));
  }
  // A line that closes on itself has its own start and end here and must not count as being passed
  // through, hence the last test. Two lines that both end at a point make a node, as no line is
  // turned at this stage.
  auto through = [&](int p) {
    return starting[static_cast<size_t>(p)].size() == 1 && ending[static_cast<size_t>(p)].size() == 1 &&
           starting[static_cast<size_t>(p)][0] != ending[static_cast<size_t>(p)][0];
  };
  std::vector<int> graphNode(points.size(), -1);
  auto graphNodeOf = [&](int p) {
    if (graphNode[static_cast<size_t>(p)] < 0) graphNode[static_cast<size_t>(p)] = g.addNode(points[static_cast<size_t>(p)], 0);
    return graphNode[static_cast<size_t>(p)];
  };
  std::vector<bool> used(n, false);
  // A run grows backwards and then forwards from its first unused line. In a closed loop both
  // searches stop at a line already used, so the run ends where it began and becomes a path from
  // one node to itself.
  for (size_t i = 0; i < n; ++i) {
    if (used[i]) continue;
    std::deque<int> run{static_cast<int>(i)};
    used[i] = true;
    for (int p = startNode[i]; through(p);) {
      const int before = ending[static_cast<size_t>(p)][0];
      if (used[static_cast<size_t>(before)]) break;
      used[static_cast<size_t>(before)] = true;
      run.push_front(before);
      p = startNode[static_cast<size_t>(before)];
    }
    for (int p = endNode[i]; through(p);) {
      const int after = starting[static_cast<size_t>(p)][0];
      if (used[static_cast<size_t>(after)]) break;
      used[static_cast<size_t>(after)] = true;
      run.push_back(after);
      p = endNode[static_cast<size_t>(after)];
    }
    std::vector<Item*> items;
    for (int k : run) items.push_back(lines[static_cast<size_t>(k)]);
    const int from = graphNodeOf(startNode[static_cast<size_t>(run.front())]);
    const int to = graphNodeOf(endNode[static_cast<size_t>(run.back())]);
    g.addPath(from, to, std::move(items));
  }
  // The paths hold the pointers now; keeping them here as well would free the items twice.
  lines.clear();
  // Components: the connected groups of paths, numbered from 1.
  std::vector<int> parent(g.nodes.size());
  for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
  std::function<int(int)> root = [&](int x) {
    while (parent[static_cast<size_t>(x)] != x) x = parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
    return x;
  };
  for (size_t e = 0; e < g.ends.size(); e += 2)
    parent[static_cast<size_t>(root(g.ends[e].node))] = root(g.ends[e + 1].node);
  std::map<int, int> numbers;
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    const int r = root(static_cast<int>(i));
    // The right side is evaluated before numbers[r] is inserted, as C++17 requires, so the first
    // group gets 1 and not 2.
    if (!numbers.count(r)) numbers[r] = static_cast<int>(numbers.size()) + 1;
    g.nodes[i].component = numbers[r];
  }
}

// --- pairing odd nodes ------------------------------------------------------------

struct Pairing {
  // Distance of the last pair found by a full search; it widens the next shortcut as the near
  // pairs are used up.
  float threshold = 0.0f;
};

// The pair of odd nodes to link next: the first pair closer than the
// adaptive threshold, else the closest pair; false when none qualifies.
bool pairNearestNodes(Graph& g, const std::deque<int>& odd, Pairing& p, int& u, int& v) {
  const size_t n = odd.size();
  const float s = p.threshold;
  // The more nodes remain, the sooner a merely near pair is accepted instead of searching on. With
  // a last distance of 2, the limit is 28 for 1500 nodes, 4 for 200, 2.2 for 50 and 2.005 for 20.
  const float t = n > 1000 ? 4 * s + 20 : n > 100 ? 2 * s : n > 30 ? 1.1f * s : s + kJoin;
  float c = kUnset;
  int bestU = -1, bestV = -1;
  for (int a : odd) {
    // Counts the odd nodes in a's group, a included, up to 3. When only two are left, linking them
    // would close the group with no way in or out, so a partner must then come from another group;
    // with three or more any group will do.
    int count = 0;
    for (int b : odd)
      if (g.node(b).component == g.node(a).component && ++count >= 3) break;
    float best = kUnset;
    int bestFor = -1;
    for (int b : odd) {
      if (b == a) continue;
      if (count < 3 ? g.node(b).component == g.node(a).component : g.node(b).component == 0) continue;
      const Point2D pa = g.node(a).position, pb = g.node(b).position;
      // A difference of best or more on one axis already rules the node out, which saves the
      // square root.
      if (!(std::fabs(pa.x - pb.x) < best && std::fabs(pa.y - pb.y) < best)) continue;
      const float h = hypotLength(pa - pb);
      if (h >= best) continue;
      if (h < t) {
        u = a;
        v = b;
        return true;
      }
      best = h;
      bestFor = b;
    }
    if (bestFor >= 0 && best < c) {
      c = best;
      bestU = a;
      bestV = bestFor;
    }
  }
  if (bestU < 0) return false;
  u = bestU;
  v = bestV;
  p.threshold = c;
  return true;
}

// The order of the last few odd nodes with the least pen-up travel: entry
// and exit of each group in turn; empty when no order qualifies.
std::vector<int> searchBestPairing(Graph& g, const std::vector<int>& nodes, bool hasStart, Point2D start) {
  const int k = static_cast<int>(nodes.size());
  std::vector<int> comps(static_cast<size_t>(k));
  std::map<int, int> renumber;
  for (int i = 0; i < k; ++i) {
    const int c = g.node(nodes[static_cast<size_t>(i)]).component;
    if (!renumber.count(c)) renumber[c] = static_cast<int>(renumber.size()) + 1;
    comps[static_cast<size_t>(i)] = renumber[c];
  }
  float best = kUnset;
  std::vector<int> bestOrder;
  std::vector<int> order;
  std::vector<bool> placed(static_cast<size_t>(k), false);
  auto pos = [&](int i) { return g.node(nodes[static_cast<size_t>(i)]).position; };
  std::function<void(std::vector<int>&, int, int, float, int)> search = [&](std::vector<int>& comp, int left,
                                                                          int merged, float cost, int exit) {
    for (int i = 0; i < k; ++i) {
      if (placed[static_cast<size_t>(i)]) continue;
      for (int j = 0; j < k; ++j) {
        if (j == i || placed[static_cast<size_t>(j)]) continue;
        const float step = exit >= 0  ? hypotLength(pos(exit) - pos(i))
                           : hasStart ? hypotLength(start - pos(i))
                                      : 0.0f;
        const float total = cost + step;
        if (!(total < best)) continue;
        // The last two nodes are taken whatever their group: one is the final entry and the other
        // the end of the walk.
        if (left == 2) {
          best = total;
          bestOrder = order;
          bestOrder.push_back(i);
          bestOrder.push_back(j);
          continue;
        }
        // The pen enters a group at i and leaves it at j, so both must be joined by paths or by
        // links already chosen.
        if (comp[static_cast<size_t>(i)] != comp[static_cast<size_t>(j)]) continue;
        // Jumping to i links its group to those already walked, so its unplaced nodes take their
        // label. The labels are copied for each level, so that backing out of a branch restores
        // them.
        std::vector<int> next = comp;
        int joined = order.empty() ? comp[static_cast<size_t>(i)] : merged;
        const int d = comp[static_cast<size_t>(i)];
        if (!order.empty() && d != joined) {
          for (int m = 0; m < k; ++m)
            if (!placed[static_cast<size_t>(m)] && next[static_cast<size_t>(m)] == d) next[static_cast<size_t>(m)] = joined;
        }
        placed[static_cast<size_t>(i)] = placed[static_cast<size_t>(j)] = true;
        order.push_back(i);
        order.push_back(j);
        search(next, left - 2, joined, total, j);
        order.resize(order.size() - 2);
        placed[static_cast<size_t>(i)] = placed[static_cast<size_t>(j)] = false;
      }
    }
  };
  if (k >= 2) search(comps, k, 0, 0.0f, -1);
  std::vector<int> result;
  for (int i : bestOrder) result.push_back(nodes[static_cast<size_t>(i)]);
  return result;
}

// --- the walk --------------------------------------------------------------------

int firstCurveType(const std::vector<Item*>& items) {
  for (const Item* item : items)
    if (isCurve(item)) return item->typeCode;
  return -1;
}

// Only one end of a path holds the items, so an empty end is looked up through its other one.
int pathFirstType(Graph& g, int e) {
  const PathEnd& a = g.end(e);
  return firstCurveType(a.items.empty() ? g.end(a.other).items : a.items);
}

void removePath(Graph& g, int e) {
  for (int x : {e, g.end(e).other}) {
    g.end(x).removed = true;
    Node& n = g.node(g.end(x).node);
    --n.degree;
    // A node with a pen-up link stays listed even without paths, because the walk may still have
    // to jump from it.
    if (n.degree == 0 && n.partner < 0) n.listed = false;
  }
}

void putPathBack(Graph& g, int e, const std::array<bool, 2>& wasListed) {
  // The saved flags must be in the order of this loop: the node of e first, then the far one.
  int k = 0;
  for (int x : {e, g.end(e).other}) {
    g.end(x).removed = false;
    Node& n = g.node(g.end(x).node);
    ++n.degree;
    n.listed = wasListed[static_cast<size_t>(k++)];
  }
  // A path from a node to itself restored the node twice: its first state holds.
  if (g.end(e).node == g.end(g.end(e).other).node) g.node(g.end(e).node).listed = wasListed[0];
}

// Whether, with e's path removed, every node that still has paths can be
// reached from the far end.
bool restReachable(Graph& g, int far) {
  for (int i : g.order) g.node(i).marked = false;
  bool any = false;
  auto markFrom = [&](int i) {
    bool added = false;
    Node& n = g.node(i);
    for (int x : n.ends) {
      if (g.end(x).removed) continue;
      Node& o = g.node(g.end(g.end(x).other).node);
      if (!o.marked) o.marked = added = true;
    }
    if (n.partner >= 0 && !g.node(n.partner).marked) g.node(n.partner).marked = added = true;
    return added;
  };
  any = markFrom(far);
  if (!any) {
    // Nothing leads on from the far node, so the removal is allowed only if no node is left in
    // play.
    for (int i : g.order)
      if (g.node(i).listed) return false;
    return true;
  }
  for (bool again = true; again;) {
    again = false;
    for (int i : g.order)
      if (g.node(i).listed && g.node(i).marked && markFrom(i)) again = true;
  }
  for (int i : g.order)
    if (g.node(i).listed && g.node(i).degree > 0 && !g.node(i).marked) return false;
  return true;
}

bool isOpenList(const std::vector<Item*>& items) {
  Point2D first{}, last{};
  bool seen = false;
  for (const Item* item : items) {
    if (!isCurve(item)) continue;
    if (!seen) first = startOf(item);
    seen = true;
    last = endOf(item);
  }
  const float gap = hypotLength(first - last);
  // Up to four items count as open as soon as the ends are apart by the tolerance; longer lists
  // need a gap above 7.0. A gap of 3 is thus open for four items and closed for five.
  return gap >= kJoin && (items.size() <= 4 || gap > 7.0f);
}

// The items of a path walked against their stored direction.
void turnPath(Graph& g, std::vector<Item*>& items) {
  if (g.unitMode) {
    // The unit's top-level entries in reverse order; a section moves whole.
    std::vector<std::vector<Item*>> blocks;
    int depth = 0;
    for (Item* item : items) {
      if (depth == 0) blocks.emplace_back();
      blocks.back().push_back(item);
      if (item->kind == ItemKind::Section) ++depth;
      if (item->kind == ItemKind::End && depth > 0) --depth;
    }
    items.clear();
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) items.insert(items.end(), it->begin(), it->end());
    return;
  }
  if (!g.allowReverse) return;
  bool tied = false, special = false;
  for (const Item* item : items) {
    if (item->typeCode >= 41 && item->typeCode <= 79) tied = true;
    if (item->typeCode == 10 || item->typeCode == 12) special = true;
  }
  if (tied || (special && !isOpenList(items))) return;
  // The items are chained through next only for the reversal, which works on a list, and are then
  // taken apart again into single items.
  Item* list = nullptr;
  Item** tail = &list;
  for (Item* item : items) {
    *tail = item;
    tail = &item->next;
  }
  *tail = nullptr;
  reverseItemList(&list);
  items.clear();
  for (Item* item = list; item;) {
    Item* next = item->next;
    item->next = nullptr;
    items.push_back(item);
    item = next;
  }
}

// The ends in walking order (each taken end followed by its other end).
std::vector<int> traverseSequenceGraph(Graph& g, int start) {
  std::vector<int> out;
  int remaining = static_cast<int>(g.ends.size()) / 2;
  int current = start;
  int preferred = 2;
  while (remaining > 0) {
    Node& here = g.node(current);
    // Paths that begin with the line type just walked are tried first, which keeps changes of type
    // rare; type 2 is preferred at the outset.
    std::vector<int> candidates;
    for (int x : here.ends)
      if (!g.end(x).removed && pathFirstType(g, x) == preferred) candidates.push_back(x);
    for (int x : here.ends)
      if (!g.end(x).removed && pathFirstType(g, x) != preferred) candidates.push_back(x);
    int taken = -1;
    for (int e : candidates) {
      const int far = g.end(g.end(e).other).node;
      const std::array<bool, 2> wasListed{g.node(g.end(e).node).listed, g.node(far).listed};
      removePath(g, e);
      // The last path at a node is taken without the test, since the walk cannot come back to use
      // it later.
      if (g.node(current).degree == 0 || restReachable(g, far)) {
        taken = e;
        break;
      }
      putPathBack(g, e, wasListed);
    }
    if (taken < 0) {
      const int partner = here.partner;
      if (partner < 0) {
        writeLine(engineGlobals().output, kResequenceProblem);
        break;
      }
      // A link is good for one jump, so it is cleared on both nodes; left in place, the walk could
      // go back and forth over it.
      here.partner = -1;
      g.node(partner).partner = -1;
      if (here.degree == 0) here.listed = false;
      current = partner;
      continue;
    }
    --remaining;
    PathEnd& e = g.end(taken);
    PathEnd& other = g.end(e.other);
    // The walk entered by the end without the items, so it runs against the stored order. The
    // items move to the taken end, which is how the writing step knows where the path begins.
    if (e.items.empty() && !other.items.empty()) {
      e.items = std::move(other.items);
      other.items.clear();
      turnPath(g, e.items);
    }
    current = other.node;
    const int type = firstCurveType(e.items);
    if (type >= 0) preferred = type;
    out.push_back(taken);
    out.push_back(e.other);
  }
  return out;
}

// --- the run ------------------------------------------------------------------------

std::array<char, kSectionNameLength> sectionName(const std::string& text) {
  std::array<char, kSectionNameLength> name;
  name.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
  return name;
}

void runResequence(ScanFilterNode* stage, ResequenceState& state) {
  EngineGlobals& gl = engineGlobals();
  Graph g;
  g.unitMode = state.keepUnits;
  g.allowReverse = state.allowReverse;
  const bool hasStart = gl.parsed.present.test(static_cast<size_t>(kOptionNear));
  Point2D start{};
  if (hasStart) {
    const ParameterSlot& slot = gl.parsed.slots[static_cast<size_t>(kOptionNear)];
    if (slot.numberCount > 0) start.x = gl.parsed.numbers[static_cast<size_t>(slot.firstNumber)] * state.scale;
    if (slot.numberCount > 1) start.y = gl.parsed.numbers[static_cast<size_t>(slot.firstNumber + 1)] * state.scale;
  }
  // Units share no nodes even where they touch, so the walk gets from one to the next over pen-up
  // links only.
  if (state.keepUnits) {
    // Each unit its own path between two nodes of its own; newer units first.
    int number = 0;
    for (Unit& unit : state.units) {
      ++number;
      const int a = g.addNode(unit.start, number);
      const int b = g.addNode(unit.end, number);
      g.addPath(a, b, std::move(unit.items));
    }
    state.units.clear();
  } else {
    buildPathGraph(state.lines, g);
  }
  if (g.ends.empty()) return;
  // The node list holds the newest node first.
  std::reverse(g.order.begin(), g.order.end());

  // Odd and even nodes; a group of closed paths is opened at one node.
  std::deque<int> odd, even;
  // The list runs from newest to oldest and push_front turns it round again, so both queues have
  // the oldest node in front.
  for (int i : g.order) (g.node(i).degree % 2 ? odd : even).push_front(i);
  for (size_t k = 0; k < even.size();) {
    const int i = even[k];
    const int comp = g.node(i).component;
    const bool hasOdd = std::any_of(odd.begin(), odd.end(), [&](int o) { return g.node(o).component == comp; });
    if (hasOdd || g.node(i).ends.empty()) {
      ++k;
      continue;
    }
    // One path end moves to a new node at the same position, which makes both nodes odd and gives
    // the group an entry and an exit. A lone rectangle has one node of degree 2, which becomes two
    // of degree 1. The other even nodes of the group are then passed over, as it now has odd ones.
    const int moved = g.node(i).ends.back();
    const int fresh = g.addNode(g.node(i).position, comp);
    // The node list is set up again from the two queues further down, so the entry just appended
    // is not needed.
    g.order.pop_back();
    g.node(i).ends.pop_back();
    --g.node(i).degree;
    g.end(moved).node = fresh;
    g.node(fresh).ends.push_back(moved);
    g.node(fresh).degree = 1;
    even.erase(even.begin() + static_cast<long>(k));
    odd.push_front(i);
    odd.push_front(fresh);
  }
  // With two odd nodes the walk has to run from one to the other, so the requested point only
  // decides which comes first. With more of them the search adds the way from that point to its
  // cost.
  if (odd.size() == 2 && hasStart &&
      hypotLength(g.node(odd[1]).position - start) < hypotLength(g.node(odd[0]).position - start))
    std::swap(odd[0], odd[1]);

  int first = odd.empty() ? even.front() : odd.front();
  if (odd.size() >= 3) {
    Pairing pairing;
    while (odd.size() > static_cast<size_t>(kExhaustiveNodes)) {
      int u = -1, v = -1;
      if (!pairNearestNodes(g, odd, pairing, u, v)) break;
      g.node(u).partner = v;
      g.node(v).partner = u;
      odd.erase(std::find(odd.begin(), odd.end(), u));
      odd.erase(std::find(odd.begin(), odd.end(), v));
      // A link evens out a node just as another path would, so the pair moves over to the even
      // nodes.
      even.push_front(u);
      even.push_front(v);
      const int cu = g.node(u).component, cv = g.node(v).component;
      // The link joins the two groups, and later choices of pairs must see them as one.
      if (cu != cv)
        for (Node& n : g.nodes)
          if (n.component == cv) n.component = cu;
    }
    std::vector<int> rest(odd.begin(), odd.end());
    std::vector<int> ordered = searchBestPairing(g, rest, hasStart, start);
    if (ordered.size() != rest.size()) ordered = rest;
    // The first and last nodes get no link: there the walk begins and ends. Eight ordered nodes
    // are linked second to third, fourth to fifth and sixth to seventh.
    for (size_t k = 1; k + 1 < ordered.size(); k += 2) {
      g.node(ordered[k]).partner = ordered[k + 1];
      g.node(ordered[k + 1]).partner = ordered[k];
    }
    odd.assign(ordered.begin(), ordered.end());
    first = odd.front();
  }
  g.order.assign(odd.begin(), odd.end());
  g.order.insert(g.order.end(), even.begin(), even.end());
  for (int i : g.order) g.node(i).listed = true;

  const std::vector<int> walked = traverseSequenceGraph(g, first);

  // Written out: chain mode in "LINES" sections of connected runs.
  int sectionCount = 0;
  int inSection = 0;
  int lastNode = -1;
  for (int x : walked) {
    PathEnd& e = g.end(x);
    // Both ends of a walked path are in the list, and the one without items is skipped.
    if (e.items.empty()) continue;
    if (!g.unitMode) {
      const int n = static_cast<int>(e.items.size());
      // A section ends where the pen has to jump or where the next path would take it past 100
      // lines: 60 followed by 50 starts a new one. A path is never split, so one of more than 100
      // lines gets a section to itself.
      if (sectionCount == 0 || e.node != lastNode || (inSection > 0 && inSection + n > kMostPerSection)) {
        if (sectionCount > 0) appendEndItem(stage);
        char name[16];
        std::snprintf(name, sizeof name, "LINES%d", ++sectionCount);
        appendSectionItem(stage, sectionName(name));
        inSection = 0;
      }
      inSection += n;
      lastNode = g.end(e.other).node;
    }
    for (Item*& item : e.items) {
      item->next = nullptr;
      appendItemToList(stage, item);
      // The stage owns the item from here on; clearing the pointer keeps the final clean-up from
      // freeing it.
      item = nullptr;
    }
    e.items.clear();
  }
  if (!g.unitMode && sectionCount > 0) appendEndItem(stage);
  // Paths a dead end left unwalked are freed.
  for (PathEnd& e : g.ends)
    for (Item*& item : e.items) freeItem(&item);
}

}  // namespace

// Hangs a fresh state on the stage, which resequenceStageItem needs to do anything;
// endResequenceStage must follow to release it.
void startResequenceStage(ScanFilterNode* stage) {
  auto* state = new ResequenceState;
  state->keepUnits = engineGlobals().parsed.present.test(static_cast<size_t>(kOptionTop));
  stage->scanLink = state;
}

void endResequenceStage(ScanFilterNode* stage) {
  ResequenceState* state = stateOf(stage);
  stage->scanLink = nullptr;
  if (!state) return;
  freeState(state);
  delete state;
}

// Collects copies, so the caller keeps its own items, and does the whole run when the outermost
// End arrives. Chain mode keeps lines and Beziers from any depth and drops the sections around
// them; unit mode keeps the nested sections with their Ends.
void resequenceStageItem(ScanFilterNode* stage, const Item* item, float scale) {
  ResequenceState* state = stateOf(stage);
  if (!state || !item) return;
  state->scale = scale;
  auto startUnit = [&] { state->units.emplace_back(); };
  auto keep = [&](const Item* original) {
    Item* copy = copyItem(original);
    copy->next = nullptr;
    state->units.back().items.push_back(copy);
    ++state->itemCount;
  };
  switch (item->kind) {
    case ItemKind::Section:
      // The outermost section is not kept, because the output gets a new one. A section directly
      // inside it opens a unit, and deeper ones join the unit already open.
      if (state->keepUnits && state->depth >= 1) {
        if (state->depth == 1) startUnit();
        keep(item);
      }
      ++state->depth;
      return;
    case ItemKind::Line:
    case ItemKind::Bezier:
      if (!state->keepUnits) {
        Item* copy = copyItem(item);
        copy->next = nullptr;
        state->lines.push_back(copy);
        ++state->itemCount;
        return;
      }
      // A line directly under the outermost section belongs to no inner one and becomes a unit by
      // itself.
      if (state->depth <= 1 || state->units.empty()) startUnit();
      keep(item);
      if (state->units.back().start.x >= 1e10f) state->units.back().start = startOf(item);
      state->units.back().end = endOf(item);
      return;
    case ItemKind::End:
      if (--state->depth > 0) {
        if (state->keepUnits && !state->units.empty()) keep(item);
        return;
      }
      // With nothing collected the status is set and the stage gets no output, not even an empty
      // section.
      if (state->itemCount == 0) {
        engineStatus().statusCode.set(status::WILNON);
        return;
      }
      engineStatus().statusCode.clear();
      appendSectionItem(stage, sectionName(""));
      runResequence(stage, *state);
      appendEndItem(stage);
      // Leaves the state empty at depth 0, so another design can follow through the same stage.
      freeState(state);
      state->itemCount = 0;
      return;
    default:
      return;  // texts, dimensions and the other kinds are dropped
  }
}

// Replaces the list by its resequenced copy and frees the original items. Modes 2 and 4 keep units
// together, modes 1 and 2 leave the sections in the result, and mode 3 forbids turning paths.
// Since turnPath handles units before it looks at allowReverse, modes 2 and 4 differ only in the
// sections kept.
void resequenceItems(int mode, float scale, Item** list) {
  ScanFilterNode* stage = nullptr;
  newScanFilterNode(&stage);
  stage->kind = kStageResequence;
  auto* state = new ResequenceState;
  state->keepUnits = mode == 2 || mode == 4;
  state->allowReverse = mode != 3 && mode != 4;
  stage->scanLink = state;
  // An outer section and its End are put around the list, as the collecting step starts its run
  // only when the depth returns to 0.
  SectionItem* open = newItemOf<SectionItem>();
  resequenceStageItem(stage, open, scale);
  for (Item* item = *list; item; item = item->next) resequenceStageItem(stage, item, scale);
  Item* close = nullptr;
  (void)newItem(&close, static_cast<int32_t>(ItemKind::End));
  resequenceStageItem(stage, close, scale);
  Item* openItem = open;
  freeItem(&openItem);
  freeItem(&close);
  freeItemList(list);
  // The output without its outer section, and in modes 0, 3 and 4 without
  // any section.
  const bool keepSections = mode == 1 || mode == 2;
  Item* result = nullptr;
  Item** tail = &result;
  std::vector<Item*> all;
  for (Item* item = stage->generated; item;) {
    Item* next = item->next;
    item->next = nullptr;
    all.push_back(item);
    item = next;
  }
  // The items are now held by all, so the stage must let go of them before it is released.
  stage->generated = nullptr;
  stage->generatedCursor = nullptr;
  for (size_t i = 0; i < all.size(); ++i) {
    Item* item = all[i];
    const bool outer = i == 0 || i + 1 == all.size();
    const bool bracket = item->kind == ItemKind::Section || item->kind == ItemKind::End;
    if (outer || (bracket && !keepSections)) {
      freeItem(&item);
      continue;
    }
    *tail = item;
    tail = &item->next;
  }
  endResequenceStage(stage);
  releaseToFreeList(&stage);
  *list = result;
}

// Sorts the lines into one chain per type, sequences each chain by itself and joins them in
// ascending order of type. Codes below 0 or from 273 up share bin 0, and items that are not curves
// are freed.
void resequenceByLineType(float scale, Item** list) {
  std::map<int, Item*> bins;
  std::map<int, Item**> tails;
  for (Item* item = *list; item;) {
    Item* next = item->next;
    item->next = nullptr;
    if (!isCurve(item)) {
      freeItem(&item);
    } else {
      const int bin = item->typeCode >= 273 || item->typeCode < 0 ? 0 : item->typeCode;
      // The tail points into a map value, which stays valid because inserting into a std::map does
      // not move its other entries.
      if (!tails.count(bin)) tails[bin] = &bins[bin];
      *tails[bin] = item;
      tails[bin] = &item->next;
    }
    item = next;
  }
  *list = nullptr;
  Item** tail = list;
  for (auto& [bin, chain] : bins) {
    resequenceItems(0, scale, &chain);
    *tail = chain;
    while (*tail) tail = &(*tail)->next;
  }
}

}  // namespace engine
