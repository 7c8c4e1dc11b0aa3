#include "fold/faces/face_finding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "engine/base/bridge_set.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/polygons.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/vertex_grid.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_graph.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/bend_edges.h"
#include "fold/creases/duplicate_fold_names.h"
#include "fold/creases/fold_joining.h"
#include "fold/creases/fold_names.h"
#include "fold/creases/fold_splitting.h"
#include "fold/creases/fold_trace.h"
#include "fold/creases/folds_from_creases.h"
#include "fold/faces/face_graphics.h"
#include "fold/faces/face_mates.h"
#include "fold/faces/found_face_cleanup.h"
#include "fold/faces/hole_trimming.h"
#include "fold/faces/long_items.h"
#include "fold/faces/section_mates.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/line_type_lookup.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/face_outline_repair.h"
#include "platform/status_word.h"

namespace fold {

namespace {

// The section mates go on the design's faces after the mates it already
// has; those that lie on no face are freed.
void attachSectionMates(Mate* mates, SceneDesign* design, engine::EngineContext* scene) {
  Mate* held = design->mates;
  design->mates = nullptr;
  attachMatesToFaces(mates, design, scene);
  Mate* placed = design->mates;
  design->mates = held;
  Mate** tail = &design->mates;
  while (*tail) tail = &(*tail)->nextInDesign;
  *tail = placed;
}

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kJoinTolerance = engine::kPointTolerance;
constexpr float kFoldLengthFloor = 1.5f;
constexpr float kCreaseDeviation = 0.01f;
constexpr float kPerforatedElementLength = 25.41f;
using engine::kAngleTolerance;

bool isCutLineType(int16_t t) { return t == 1 || t == 261; }

// The workspace the section's own line types are read in.
engine::EngineContext* typesOf(const FaceFindRequest& request) {
  return request.types ? request.types : request.workspace;
}

float listLength(const Item* list) {
  float total = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    if (const LineItem* l = engine::asLine(item)) total += l->geometry.length;
  }
  return total;
}

Point2D pointOnSegment(const SegmentGeom& g, float d) {
  if (g.radius < 0.0f || g.length <= 0.0f) {
    if (g.length <= 0.0f) return g.start;
    const float t = d / g.length;
    return {g.start.x + (g.end.x - g.start.x) * t, g.start.y + (g.end.y - g.start.y) * t};
  }
  const float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  const float a = a0 + (g.sweep >= 0.0f ? 1.0f : -1.0f) * d / g.radius;
  return {g.centre.x + g.radius * std::cos(a), g.centre.y + g.radius * std::sin(a)};
}

// ------------------------------------------------------------ folds

// The folds of the section's fold lines: the line items of the whole tree
// go to the fold building, which joins the fold lines into chains and makes
// a fold of each chain that counts, named after its recorded crease. Folds
// without an order number are numbered in list order.
void buildSectionFolds(const FaceFindRequest& request) {
  engine::ItemListPtr items;
  Item* tail = nullptr;
  walkDesignSection(request.section, [&](const engine::SectionEntry& entry, int) {
    const Item* item = entry.item;
    if (!item || (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier)) return;
    Item* copy = engine::copyItem(item);
    copy->next = nullptr;
    engine::appendWithTail(copy, items.head(), &tail);
  });
  static const std::vector<RecordedCrease> kNoCreases;
  int32_t found = 0;
  Fold* folds =
      buildFoldsFromCreases(request.workspace, items.get(), request.creases ? *request.creases : kNoCreases,
                            request.design, &found, typesOf(request), request.section, request.references);
  int16_t order = 0;
  for (Fold* fold = folds; fold; fold = fold->nextFold) {
    fold->design = request.design;
    order = std::max(order, fold->sourceNumber);
  }
  for (Fold* fold = folds; fold; fold = fold->nextFold)
    if (fold->sourceNumber <= 0) fold->sourceNumber = ++order;
  Fold** slot = &request.design->folds;
  while (*slot) slot = &(*slot)->nextFold;
  *slot = folds;
}

// The design's lines lose their bridges: the folded board shows its cuts
// whole.
void dropSectionBridges(engine::ItemTreeNode* section) {
  engine::walkSectionTree(section, [&](const engine::SectionEntry& entry, int) {
    LineItem* line = entry.item ? engine::asLine(entry.item) : nullptr;
    if (!line) return;
    if (line->bridges) engine::releaseBridgeSet(line->bridges);
    line->bridges = nullptr;
    line->bridgeMode = 0;
  });
}

void dropShortFolds(SceneDesign* design) {
  for (Fold** slot = &design->folds; *slot;) {
    if (listLength((*slot)->lineItems) < kFoldLengthFloor) {
      Fold* gone = *slot;
      *slot = gone->nextFold;
      freeFold(&gone);
    } else {
      slot = &(*slot)->nextFold;
    }
  }
}

// The items become the section "NONFOL" of the design section, in place of
// the one an earlier run left there.
void fileUnfollowedCreases(engine::ItemTreeNode* section, Item** items) {
  if (engine::ItemTreeNode* earlier = findOwnSection(section, kUnfollowedCreasesSection)) {
    engine::ItemTreeNode* gone = engine::detachSectionNode(section, earlier->firstNumber);
    engine::freeItemTree(&gone);
  }
  engine::ItemTreeNode* node = nullptr;
  engine::buildItemTree(items, 0, &node);
  *items = nullptr;
  if (node) (void)engine::defineSection(node, kUnfollowedCreasesSection, kUnfollowedCreasesNumber, section);
}

// Curved pieces of the creases that must be straight, copied.
engine::ItemListPtr curvedStraightCreases(const SceneDesign* design) {
  engine::ItemListPtr refused;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    const float span = length(fold->end - fold->start);
    const bool deviates = listLength(fold->lineItems) > span + kCreaseDeviation;
    for (const Item* item = fold->lineItems; item; item = item->next) {
      if (item->typeCode != kStraightCreaseType) continue;
      const LineItem* l = engine::asLine(item);
      const bool curved = item->kind == engine::ItemKind::Bezier || (l && l->geometry.radius > 0.0f);
      if (curved || deviates) engine::appendItem(refused.head(), engine::copyItem(item));
    }
  }
  return refused;
}

// ------------------------------------------------------------ the region graph

struct Edge {
  LineItem* item = nullptr;  // owned until handed to a face
  int fold = -1;             // index of the fold it lies on, -1 for a cut
};

// What the face finder keeps of each of the graph's half-edges.
struct HalfEdge {
  float angle = 0.0f;  // leaving its vertex
  int cycle = -1;
};

// The direction leaving the vertex along the piece, taken a little way in
// so that a line and an arc leaving with one tangent still differ.
float probeLeavingAngle(const Item& first, bool reversed) {
  const LineItem* l = static_cast<const LineItem*>(&first);
  const float len = l->geometry.length;
  const float d = std::min(0.25f * len, 0.5f);
  const Point2D from = reversed ? l->geometry.end : l->geometry.start;
  const Point2D probe = pointOnSegment(l->geometry, reversed ? len - d : d);
  return std::atan2(probe.y - from.y, probe.x - from.x);
}

// The region graph: each edge one piece (its chain in net), half-edge 2e
// along the piece and 2e + 1 against it.
struct Graph {
  std::vector<Edge> edges;
  engine::LoopGraph net{kJoinTolerance, engine::VertexGrid::Match::Distance, probeLeavingAngle};
  std::vector<HalfEdge> halves;             // by the net's half-edges
  std::vector<std::vector<int>> outgoing;   // by vertex, sorted by angle
  const Edge& edgeOf(int half) const { return edges[size_t(net.edges[size_t(half)].chain)]; }
  bool forward(int half) const { return !net.edges[size_t(half)].reversed; }
  Graph() = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;
  ~Graph() {
    for (Edge& e : edges) {
      Item* item = e.item;
      engine::freeItem(&item);
    }
  }
};

Point2D itemStart(const LineItem* l) { return l->geometry.start; }
Point2D itemEnd(const LineItem* l) { return l->geometry.end; }

struct Box {
  float x0, y0, x1, y1;
  bool meets(const Box& o) const {
    return x0 <= o.x1 + kJoinTolerance && o.x0 <= x1 + kJoinTolerance && y0 <= o.y1 + kJoinTolerance &&
           o.y0 <= y1 + kJoinTolerance;
  }
};

// A box around the piece (the whole circle for an arc).
Box boxOf(const SegmentGeom& g) {
  if (g.radius > 0.0f) return {g.centre.x - g.radius, g.centre.y - g.radius, g.centre.x + g.radius, g.centre.y + g.radius};
  return {std::min(g.start.x, g.end.x), std::min(g.start.y, g.end.y), std::max(g.start.x, g.end.x),
          std::max(g.start.y, g.end.y)};
}

// Cuts every edge where another crosses it or ends on it.
void splitAtCrossings(std::vector<Edge>& edges) {
  std::vector<std::vector<Point2D>> cuts(edges.size());
  std::vector<Box> boxes;
  for (const Edge& e : edges) boxes.push_back(boxOf(e.item->geometry));
  engine::CurveHit hits[engine::kMaxPairHits];
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      if (!boxes[i].meets(boxes[j])) continue;
      const int n = engine::intersectPathItems(*edges[i].item, *edges[j].item, kJoinTolerance, hits);
      for (int k = 0; k < n; ++k) {
        cuts[i].push_back(hits[k].point);
        cuts[j].push_back(hits[k].point);
      }
    }
  }
  std::vector<Edge> out;
  for (size_t i = 0; i < edges.size(); ++i) {
    LineItem* item = edges[i].item;
    std::vector<std::pair<float, Point2D>> at;
    for (Point2D p : cuts[i]) {
      if (length((p - itemStart(item))) <= kJoinTolerance || length((p - itemEnd(item))) <= kJoinTolerance)
        continue;
      Point2D foot;
      float along = 0.0f, distance = 0.0f;
      engine::nearestPointOnPath(*item, p, foot, along, distance);
      at.push_back({along, foot});
    }
    std::sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<LineItem*> tails;
    float last = 1e30f;
    for (const auto& [along, p] : at) {
      if (last - along <= kJoinTolerance) continue;
      last = along;
      tails.push_back(static_cast<LineItem*>(engine::cutPathItemAt(*item, p).release()));
    }
    out.push_back({item, edges[i].fold});
    for (auto t = tails.rbegin(); t != tails.rend(); ++t) out.push_back({*t, edges[i].fold});
  }
  edges = std::move(out);
}

Point2D midpoint(const LineItem* l) { return pointOnSegment(l->geometry, 0.5f * l->geometry.length); }

// Drops pieces lying on an earlier one; a cut wins over a crease.
void dropDuplicates(std::vector<Edge>& edges) {
  std::vector<Edge> kept;
  for (Edge& e : edges) {
    bool duplicate = e.item->geometry.length <= kJoinTolerance;
    for (Edge& k : kept) {
      if (duplicate) break;
      const bool same = (length((itemStart(e.item) - itemStart(k.item))) <= kJoinTolerance &&
                         length((itemEnd(e.item) - itemEnd(k.item))) <= kJoinTolerance) ||
                        (length((itemStart(e.item) - itemEnd(k.item))) <= kJoinTolerance &&
                         length((itemEnd(e.item) - itemStart(k.item))) <= kJoinTolerance);
      if (same && length((midpoint(e.item) - midpoint(k.item))) <= kJoinTolerance) {
        duplicate = true;
        if (e.fold < 0 && k.fold >= 0) std::swap(e, k);
      }
    }
    if (duplicate) {
      Item* item = e.item;
      engine::freeItem(&item);
    } else {
      kept.push_back(e);
    }
  }
  edges = std::move(kept);
}

void buildGraph(Graph& g) {
  for (Edge& e : g.edges) {
    const int from = g.net.vertexAt(itemStart(e.item));
    const int to = g.net.vertexAt(itemEnd(e.item));
    g.net.addEdge(from, to, {e.item});
  }
  g.halves.resize(g.net.edges.size());
  for (size_t h = 0; h < g.halves.size(); ++h) g.halves[h].angle = g.net.leavingAngle(int(h));
  g.outgoing.clear();
  for (const engine::GraphVertex& v : g.net.vertices) {
    std::vector<int> list = v.out;
    std::sort(list.begin(), list.end(), [&](int a, int b) { return g.halves[a].angle < g.halves[b].angle; });
    g.outgoing.push_back(std::move(list));
  }
}

int headVertex(const Graph& g, int half) { return g.net.edges[size_t(half)].to; }

// The half-edge after h with the region kept on the left: at h's head, the
// one just clockwise of h's twin.
int nextHalf(const Graph& g, int half) {
  const int twin = half ^ 1;
  const std::vector<int>& out = g.outgoing[headVertex(g, half)];
  const auto at = std::find(out.begin(), out.end(), twin);
  const size_t i = size_t(at - out.begin());
  return out[(i + out.size() - 1) % out.size()];
}

struct Cycle {
  std::vector<int> halves;
  double area = 0.0;
  int component = 0;
  std::vector<Point2D> polygon;  // arcs sampled, for containment
};

double segmentArea(const SegmentGeom& s, bool forward) {
  const Point2D a = forward ? s.start : s.end;
  const Point2D b = forward ? s.end : s.start;
  double area = 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
  if (s.radius > 0.0f) {
    const double sweep = forward ? s.sweep : -s.sweep;
    area += 0.5 * double(s.radius) * s.radius * (sweep - std::sin(sweep));
  }
  return area;
}

// Takes out the pieces a cycle runs along and straight back (lines that end
// inside a region): consecutive half-edges that are each other's twin.
std::vector<int> withoutBacktracks(const std::vector<int>& halves) {
  std::vector<int> kept;
  for (int h : halves) {
    if (!kept.empty() && kept.back() == (h ^ 1)) kept.pop_back();
    else kept.push_back(h);
  }
  size_t front = 0;
  while (kept.size() - front >= 2 && kept[front] == (kept.back() ^ 1)) {
    ++front;
    kept.pop_back();
  }
  return std::vector<int>(kept.begin() + long(front), kept.end());
}

std::vector<Cycle> traceCycles(Graph& g) {
  std::vector<Cycle> cycles;
  for (size_t start = 0; start < g.halves.size(); ++start) {
    if (g.halves[start].cycle >= 0) continue;
    std::vector<int> traced;
    int h = int(start);
    const int index = int(cycles.size());
    size_t steps = 0;
    while (g.halves[h].cycle < 0) {
      foldCheck(++steps > g.halves.size(), "findface");
      g.halves[h].cycle = index;
      traced.push_back(h);
      h = nextHalf(g, h);
    }
    Cycle cycle;
    cycle.halves = withoutBacktracks(traced);
    for (int k : cycle.halves) {
      const LineItem* l = g.edgeOf(k).item;
      const bool forward = g.forward(k);
      cycle.area += segmentArea(l->geometry, forward);
      const int samples = l->geometry.radius > 0.0f ? 8 : 1;
      for (int i = 0; i < samples; ++i) {
        const float d = l->geometry.length * float(i) / float(samples);
        cycle.polygon.push_back(pointOnSegment(l->geometry, forward ? d : l->geometry.length - d));
      }
    }
    if (traced.empty()) continue;
    cycle.component = traced.front();  // an edge's half, until markComponents
    cycles.push_back(std::move(cycle));
  }
  return cycles;
}

bool insidePolygon(const std::vector<Point2D>& polygon, Point2D p) {
  return engine::pointInPolygon(polygon, p);
}

// Connected components of the edges (union-find), numbered per cycle.
void markComponents(const Graph& g, std::vector<Cycle>& cycles) {
  std::vector<int> parent(g.net.vertices.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (size_t e = 0; e < g.edges.size(); ++e) parent[find(g.net.edges[2 * e].from)] = find(g.net.edges[2 * e].to);
  for (Cycle& c : cycles) c.component = find(g.net.edges[size_t(c.component & ~1)].from);
}

// The oriented copies of the cycle's pieces.
engine::ItemListPtr cycleItems(const Graph& g, const Cycle& c) {
  engine::ItemListPtr list;
  Item** slot = list.head();
  for (int h : c.halves) {
    Item* copy = engine::copyItem(g.edgeOf(h).item);
    if (!g.forward(h)) engine::reverseCurveItem(*copy);
    *slot = copy;
    slot = &copy->next;
  }
  return list;
}

Face* makeFace(const Graph& g, const Cycle& c) {
  Face* face = newFace();
  face->frame = engine::Frame3D{};
  face->madeByFinder = 1;
  engine::ItemListPtr list = cycleItems(g, c);
  engine::buildItemTree(list.head(), 0, &face->outlineSection);
  engine::collectItemNodes(face->outlineSection, &face->outline);
  return face;
}

void addHoleLoop(Face* face, engine::ItemListPtr&& items) {
  engine::Loop* loop = engine::newLoop();
  loop->items = items.release();
  loop->kind = 0;
  engine::Loop** slot = &face->holes;
  while (*slot) slot = &(*slot)->next;
  *slot = loop;
}

// With folds, the faces are the regions beside a fold, and the region inside
// the furthest cut line when no such face reaches it.
void keepFoldFaces(const Graph& g, const std::vector<Cycle>& cycles, const Item* furthest, std::vector<int>& role) {
  std::vector<bool> touched(cycles.size(), false);
  for (size_t e = 0; e < g.edges.size(); ++e) {
    if (g.edges[e].fold < 0) continue;
    touched[size_t(g.halves[2 * e].cycle)] = true;
    touched[size_t(g.halves[2 * e + 1].cycle)] = true;
  }
  const LineItem* line = engine::asLine(furthest);
  if (line) {
    const Point2D mid = midpoint(line);
    for (size_t e = 0; e < g.edges.size(); ++e) {
      Point2D foot;
      float along = 0.0f, distance = 0.0f;
      engine::nearestPointOnPath(*g.edges[e].item, mid, foot, along, distance);
      if (distance > kJoinTolerance) continue;
      const int a = g.halves[2 * e].cycle, b = g.halves[2 * e + 1].cycle;
      if (!touched[size_t(a)] && !touched[size_t(b)]) touched[size_t(cycles[size_t(a)].area > 0.0 ? a : b)] = true;
      break;
    }
  }
  for (size_t i = 0; i < cycles.size(); ++i) {
    if (!touched[i] && role[i] == 1) role[i] = 0;
  }
}

// ------------------------------------------------------------ after the search

// A face bounded only by short perforation pieces (line types 2 and 3, one
// of each at least): its type-3 pieces become cuts.
void retypePerforatedFaces(SceneDesign* design) {
  for (Face* face = design->faces; face; face = face->nextFace) {
    bool two = false, three = false, other = false;
    for (const Item* item = face->outline; item && !other; item = item->next) {
      const LineItem* l = engine::asLine(item);
      if (!l || l->geometry.length > kPerforatedElementLength) other = true;
      else if (item->typeCode == 2) two = true;
      else if (item->typeCode == 3) three = true;
      else other = true;
    }
    if (other || !two || !three) continue;
    for (Item* item = face->outline; item; item = item->next) {
      if (item->typeCode == 3) item->typeCode = 1;
    }
  }
}

int countList(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

int countLoopsOf(const Face* face) {
  int n = 0;
  for (const engine::Loop* l = face->holes; l; l = l->next) ++n;
  return n;
}

// Drops the smallest holes while the face has more than the limit.
void trimHoles(Face* face) {
  keepLargestLoops(kHoleLimit, &face->holes);
  if (!face->holes) face->outlineState = 1;
}

int checkLimits(SceneDesign* design, int holeLimitMode) {
  int foldCount = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) ++foldCount;
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (countLoopsOf(face) >= kHoleLimit) {
      if (holeLimitMode > 0) return kDesignTooComplex;
      trimHoles(face);
    }
  }
  for (const Face* face = design->faces; face; face = face->nextFace) {
    int elements = countList(face->outline);
    for (const engine::Loop* l = face->holes; l; l = l->next) elements += countList(l->items);
    if (elements > kFaceElementLimit) return kDesignTooComplex;
  }
  if (foldCount > kFaceFoldLimit) {
    for (const Face* face = design->faces; face; face = face->nextFace) {
      int n = 0;
      for (const Fold* f = design->folds; f; f = f->nextFold) n += (f->face1 == face || f->face2 == face);
      if (n > kFaceFoldLimit) return kDesignTooComplex;
    }
  }
  return kFacesFound;
}

bool samePair(const Fold* a, const Fold* b) {
  return (a->face1 == b->face1 && a->face2 == b->face2) || (a->face1 == b->face2 && a->face2 == b->face1);
}

// Folds between the same two faces take the angle of the last active one
// that is not flat.
void shareFacePairAngles(SceneDesign* design) {
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (fold->broken != 0 || !fold->face1 || !fold->face2) continue;
    float angle = fold->angle;
    for (const Fold* other = design->folds; other; other = other->nextFold) {
      if (other->broken == 0 && samePair(fold, other) && std::fabs(other->angle - kFlatFoldAngle) > kAngleTolerance)
        angle = other->angle;
    }
    for (Fold* other = design->folds; other; other = other->nextFold) {
      if (samePair(fold, other)) other->angle = angle;
    }
  }
}

// A fold's outline elements must still be elements of its faces' outlines:
// the clean-ups after the faces were assigned may have replaced them.
bool inList(const Item* list, const Item* item) {
  for (; list; list = list->next)
    if (list == item) return true;
  return false;
}

void dropStaleFoldElements(SceneDesign* design) {
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!fold->face1 || !inList(fold->face1->outline, fold->elementA)) fold->elementA = nullptr;
    if (!fold->face2 || !inList(fold->face2->outline, fold->elementB)) fold->elementB = nullptr;
  }
}

}  // namespace

FaceFindResult findFaces(const FaceFindRequest& request) {
  FaceFindResult result;
  SceneDesign* design = request.design;
  if (request.rejectedCreases) *request.rejectedCreases = nullptr;
  design->baseFace = nullptr;
  char start[32];
  std::snprintf(start, sizeof start, "Find faces%d", int(design->designNumber));
  traceFoldStep(start, design);
  traceFoldStep("designsec", design, request.section);
  // The mates of the design's mate sections, put on their faces once the
  // faces are found.
  MateListPtr sectionMates(request.scene ? findSectionMates(request.workspace, request.designTransform) : nullptr);

  buildSectionFolds(request);
  if (request.workspace) {
    float dimple = 0.0f;
    platform::StatusWord status;
    if (engine::getNumberVariable(&request.workspace->variables.store, status, "DIMPLE", dimple) == 1)
      result.dimple = int(dimple);
  }
  (void)splitFoldsAtCrossings(request.section, design, nullptr);
  dropShortFolds(design);
  // Pieces of one crease carry its name: each gets a running number.
  numberDuplicateFoldNames(request.workspace, design);
  if (engine::ItemListPtr refused = curvedStraightCreases(design)) {
    if (request.rejectedCreases) *request.rejectedCreases = refused.release();
    result.status = kCurvedCreaseRefused;
    return result;
  }
  result.noCreases = design->folds == nullptr;
  dropSectionBridges(request.section);
  if (result.noCreases) (void)splitCrossingLines(request.section);
  traceFoldStep("pdesseltree", design, request.section);

  // The pieces of the region graph: the cut lines and the fold lines.
  Graph g;
  std::vector<Fold*> folds;
  for (Fold* f = design->folds; f; f = f->nextFold) {
    for (const Item* item = f->lineItems; item; item = item->next) {
      if (const LineItem* l = engine::asLine(item)) {
        g.edges.push_back({static_cast<LineItem*>(engine::copyItem(l)), int(folds.size())});
      }
    }
    folds.push_back(f);
  }
  // The cut line reaching furthest in x (the first on a tie) may bound a
  // face no fold touches.
  const Item* furthest = nullptr;
  float furthestX = -1e30f;
  engine::EngineContext* types = typesOf(request);
  walkDesignSection(request.section, [&](const engine::SectionEntry& entry, int) {
    const Item* item = entry.item;
    if (!item || !engine::isLineKind(item->kind) || !isCutLineType(genericLineTypeIn(types, item->typeCode)))
      return;
    const LineItem* line = engine::asLine(item);
    const float reach = line ? boxOf(line->geometry).x1 : std::max(engine::pathStart(*item).x, engine::pathEnd(*item).x);
    if (reach > furthestX) furthestX = reach, furthest = item;
    if (!line || line->geometry.length <= kJoinTolerance) return;
    g.edges.push_back({static_cast<LineItem*>(engine::copyItem(line)), -1});
  });
  splitAtCrossings(g.edges);
  dropDuplicates(g.edges);
  buildGraph(g);
  std::vector<Cycle> cycles = traceCycles(g);
  markComponents(g, cycles);

  // Components with a crease, and each component's outer cycle.
  std::unordered_map<int, int> outer;
  std::unordered_map<int, bool> creased;
  for (size_t i = 0; i < cycles.size(); ++i) {
    auto [at, fresh] = outer.try_emplace(cycles[i].component, int(i));
    if (!fresh && cycles[i].area < cycles[at->second].area) at->second = int(i);
  }
  for (const Cycle& c : cycles) {
    for (int h : c.halves) {
      if (g.edgeOf(h).fold >= 0) creased[c.component] = true;
    }
  }
  double totalArea = 0.0;
  for (const Cycle& c : cycles) {
    if (c.area > 0.0) totalArea += c.area;
  }

  std::vector<int> role(cycles.size(), 0);  // 1 a face, 2 a hole of holderOf
  std::vector<int> holderOf(cycles.size(), -1);
  for (size_t i = 0; i < cycles.size(); ++i) {
    if (cycles[i].area > 1e-6) role[i] = 1;
  }
  if (!folds.empty()) keepFoldFaces(g, cycles, furthest, role);

  // The face cycle that holds a component, or -1: the smallest face of
  // another component around its outer cycle's first point.
  auto holder = [&](int component) {
    const Cycle& o = cycles[outer[component]];
    int best = -1;
    if (o.polygon.empty()) return best;
    for (size_t i = 0; i < cycles.size(); ++i) {
      const Cycle& c = cycles[i];
      if (role[i] != 1 || c.component == component) continue;
      if (!insidePolygon(c.polygon, o.polygon.front())) continue;
      if (best < 0 || c.area < cycles[best].area) best = int(i);
    }
    return best;
  };
  for (const auto& [component, o] : outer) {
    const int h = holder(component);
    if (h < 0 || cycles[o].area > -1e-6) continue;
    bool absorb = !creased[component];
    for (size_t i = 0; i < cycles.size() && absorb; ++i) {
      if (cycles[i].component == component && cycles[i].area > 0.0 && cycles[i].area > 3.0 * (totalArea - cycles[i].area))
        absorb = false;
    }
    if (!absorb) continue;
    for (size_t i = 0; i < cycles.size(); ++i) {
      if (cycles[i].component == component) role[i] = 0;
    }
    role[o] = 2;
    holderOf[o] = h;
  }

  // Face order: first side then second side of each fold, then the others.
  std::vector<int> order;
  std::vector<bool> placed(cycles.size(), false);
  auto place = [&](int c) {
    if (c >= 0 && role[c] == 1 && !placed[c]) placed[c] = true, order.push_back(c);
  };
  for (size_t fi = 0; fi < folds.size(); ++fi) {
    for (int side = 0; side < 2; ++side) {
      for (size_t e = 0; e < g.edges.size(); ++e) {
        if (g.edges[e].fold != int(fi)) continue;
        place(g.halves[2 * e + size_t(side)].cycle);
        break;
      }
    }
  }
  for (size_t i = 0; i < cycles.size(); ++i) place(int(i));

  std::vector<Face*> faceOf(cycles.size(), nullptr);
  Face** faceSlot = &design->faces;
  for (int c : order) {
    faceOf[c] = makeFace(g, cycles[c]);
    *faceSlot = faceOf[c];
    faceSlot = &faceOf[c]->nextFace;
  }
  for (size_t i = 0; i < cycles.size(); ++i) {
    if (role[i] == 2 && faceOf[holderOf[i]]) addHoleLoop(faceOf[holderOf[i]], cycleItems(g, cycles[i]));
  }
  for (Face* face = design->faces; face; face = face->nextFace) assignFoldFaces(design, face);
  traceFoldStep("Folds A", design);
  traceFoldStep("Faces found", design);
  checkFaceOutlines(request.scene, design);

  // A region traced twice is one face; folds that then part no two faces
  // are not followed.
  (void)isDupFace(design);
  Item* unfollowed = nullptr;
  result.droppedFolds = dropSpuriousFolds(design, &unfollowed);
  traceFoldStep("Faces C", design);
  traceFoldStep("Folds C", design);
  // With a scene, the creases of a design with folds of its own that no face
  // follows stay in its section, as a section of their own.
  if (request.scene && !result.noCreases) fileUnfollowedCreases(request.section, &unfollowed);
  engine::freeItemList(&unfollowed);
  traceFoldStep("Non followed creases", design, request.section);
  traceFoldStep("Find interior faces", design);
  pruneFolds(request.scene, design, nullptr, kPruneCrooked);
  traceFoldStep("Folds D", design);
  removeStubFolds(design);
  traceFoldStep("Remove face backtrack", design);
  traceFoldStep("Find interior loops", design);
  traceFoldStep("Folds G", design);
  (void)removeThinFaces(design);
  traceFoldStep("Remove thin faces", design);
  traceFoldStep("Folds H", design);
  retypePerforatedFaces(design);
  // The design has its faces: its saved fold state can be applied once the
  // load is done.
  Scene3D* scene = request.scene ? sceneOf(request.scene) : nullptr;
  if (scene && design->faces) scene->foldStatePending = 1;
  // A design of one fold or none is told apart from its copies by its
  // longest cuts.
  if (request.scene && design->faces && (!design->folds || !design->folds->nextFold))
    collectLongItems(request.scene, request.workspace, request.designOutput, request.designTransform,
                     design);
  if (sectionMates && design->faces) attachSectionMates(sectionMates.release(), design, request.scene);
  if (!request.skipFaceContents) {
    // Both runs report the background classes; the printed side's, the
    // later, tells the print side from the back.
    (void)collectFaceGraphics(request.workspace, request.section, design->faces, kInteriorLines,
                              &result.printClass, &result.backPrintClass);
    // Interior lines that only repeat the outline, or reach past it, are
    // trimmed away.
    for (Face* face = design->faces; face; face = face->nextFace) (void)trimFaceInteriorLines(design, face);
    (void)collectFaceGraphics(request.workspace, request.section, design->faces, kPrintedSide,
                              &result.printClass, &result.backPrintClass);
  }
  traceFoldStep("Get face holes", design);

  if (!design->faces) {
    result.status = kNoFaceFound;
    return result;
  }
  result.status = checkLimits(design, request.holeLimitMode);
  int16_t foldCount = 0, faceCount = 0;
  for (Fold* f = design->folds; f; f = f->nextFold) {
    f->nextInOrder = request.scene ? f->nextFold : nullptr;
    ++foldCount;
  }
  for (const Face* face = design->faces; face; face = face->nextFace) ++faceCount;
  design->foldOrder = request.scene ? design->folds : nullptr;
  // Of folds between the same two faces that do not lie on one line, one
  // stays active.
  if (request.scene) joinFoldsBetweenFaces(design);
  design->foldCount = foldCount;
  design->faceCount = faceCount;
  dropStaleFoldElements(design);
  if (request.scene) {
    if (request.presetAngleItems) {
      readDesignFoldAngles(request.workspace, request.presetAngleItems, design);
      namePresetFolds(request.workspace, request.designTransform, design);
    }
    // Folds of one face pair share their angle while the saved state is to
    // come (a scene workspace still without its 3D record counts as such).
    if (!scene || scene->foldStatePending) shareFacePairAngles(design);
    (void)readBendEdges(request.scene, request.workspace, design, design, 0);
  }
  traceFoldStep("Find faces result", design);
  return result;
}

void releaseFoundOutlines(SceneDesign* design) {
  for (Face* face = design->faces; face; face = face->nextFace) {
    engine::freeItemTree(&face->outlineSection);
    face->outline = nullptr;
    engine::freeLoopList(&face->holes);
    for (engine::ItemTreeNode** side : {&face->printSection, &face->backPrintSection})
      if (*side && !(*side)->parent) engine::freeItemTree(side);
  }
}

}  // namespace fold
