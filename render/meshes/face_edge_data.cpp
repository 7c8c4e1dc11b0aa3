/*
 * Sorts a folded face's display triangles and outline edges into regions and finds the breaks
 * between the edges. The work has two stages: makeFaceEdgeData copies the outline and region loops
 * into a record on the display node, and calcFaceEdgeData completes it once the node has a
 * tessellation. The second stage runs in a fixed order, since region indices and trees must exist
 * before regions are merged, extra regions copy the merged indices, and triangles, edges and
 * corners read the result. A non-null regionPerTriangle marks the record as completed, and
 * freeFaceEdgeData releases it.
 */
#include "render/meshes/face_edge_data.h"

#include <cmath>
#include <new>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/display_node.h"
#include "render/state/render_state.h"

namespace render {

namespace {

constexpr float kTolerance = engine::kPointTolerance;
// Starting value of the nearest-region search, and the distance reported when no region passes the
// box test.
constexpr float kNoDistance = 1e10f;
constexpr float kMergeReach = 10.0f;      // a region this near an edge may take in others
// Cosine of about 2.6 degrees; the absolute value is compared, so items running in opposite
// directions count as parallel too.
constexpr float kParallelDot = 0.999f;
constexpr float kLongerBy = 0.1f;
constexpr float kEndAway = 0.5f;
// Cosine of about 26 degrees: a turn of 30 degrees gives 0.87 and is a corner, one of 20 gives
// 0.94 and is not.
constexpr float kCornerDot = 0.9f;
constexpr std::int16_t kExtraLineType = 14;
constexpr std::int16_t kCutLineType = 1;
constexpr std::int16_t kSlitLineType = 99;
constexpr std::int16_t kCutAsEdgeType = 261;

using engine::BoundingBox;
using engine::Item;
using engine::Point2D;

BoundingBox pointBox(Point2D p, float margin) {
  return BoundingBox{p.x - margin, p.x + margin, p.y - margin, p.y + margin};
}

// Touching boxes overlap, which lets a box of no size stand for a point.
bool overlaps(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// The box comes from the tree, so box tests on a region mean something only after buildTree has
// run for it.
BoundingBox regionBox(const EdgeRegion& region) {
  return region.tree ? region.tree->box : engine::emptyBox();
}

BoundingBox widened(const Item& item, float margin) {
  const Point2D a = engine::pathStart(item);
  const Point2D b = engine::pathEnd(item);
  return BoundingBox{std::fmin(a.x, b.x) - margin, std::fmax(a.x, b.x) + margin, std::fmin(a.y, b.y) - margin,
                     std::fmax(a.y, b.y) + margin};
}

Point2D midpointOf(const Item& item) {
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

float lengthOf(const Item& item) {
  return engine::itemLength(&item);
}

// The unit direction of travel of an item at one of its points.
Point2D tangentAt(const Item& item, Point2D p) {
  if (item.kind == engine::ItemKind::Line) {
    Point2D t;
    engine::segmentTangentAt(static_cast<const engine::LineItem&>(item).geometry, p, t);
    return t;
  }
  Point2D d;
  engine::subtractPoints(engine::pathStart(item), engine::pathEnd(item), d);
  const float length = engine::length(d);
  // Items of other kinds use the direction of their chord. One without length gives a zero vector,
  // whose dot product of 0 reads as not parallel when merging and as a corner in cornerKind.
  return length > 0.0f ? Point2D{d.x / length, d.y / length} : Point2D{};
}

float distanceToRegion(const EdgeRegion& region, Point2D p, const Item** nearest = nullptr, Point2D* foot = nullptr) {
  return engine::nearestPointOnList(region.outline.get(), p, foot, nullptr, nearest);
}

void buildTree(EdgeRegion& region) {
  region.tree.reset();
  // The tree is built from a copy because the outline itself is still needed for distance queries.
  // Rebuild the tree after changing the outline, or the two disagree.
  Item* copy = engine::copyItemList(region.outline.get());
  engine::ItemTreeNode* tree = nullptr;
  if (copy) engine::buildItemTree(&copy, 0, &tree);
  region.tree.reset(tree);
}

// The region nearest to p among those whose box meets the query box (all
// when boxFirst is false); null when none. *distance is the distance found.
const EdgeRegion* nearestRegion(const std::vector<const EdgeRegion*>& regions, Point2D p, const BoundingBox* query,
                                float* distance) {
  const EdgeRegion* best = nullptr;
  float bestDistance = kNoDistance;
  for (const EdgeRegion* region : regions) {
    // A null query skips the box test, so every region is measured.
    if (query && !overlaps(regionBox(*region), *query)) continue;
    const float d = distanceToRegion(*region, p);
    // The strict comparison lets the earlier region win when two are equally near.
    if (d < bestDistance) {
      bestDistance = d;
      best = region;
    }
  }
  if (distance) *distance = bestDistance;
  return best;
}

// The pointers stay valid only while the vector is not resized; index changes made through the
// vector are seen through them.
std::vector<const EdgeRegion*> pointersTo(const std::vector<EdgeRegion>& regions) {
  std::vector<const EdgeRegion*> out;
  for (const EdgeRegion& r : regions) out.push_back(&r);
  return out;
}

// Whether some item of the region has its midpoint within reach of the edge
// and strictly inside the edge's length less 0.005 at either end.
bool runsAlong(const EdgeRegion& region, const Item& edge, float reach) {
  const float length = lengthOf(edge);
  for (const Item* item = region.outline.get(); item; item = item->next) {
    Point2D foot;
    float along = 0.0f;
    float distance = 0.0f;
    engine::nearestPointOnPath(edge, midpointOf(*item), foot, along, distance);
    // One item is enough. Testing its midpoint strictly between the edge's ends keeps out regions
    // that merely touch the edge at an end.
    if (distance <= reach && along > kTolerance && along < length - kTolerance) return true;
  }
  return false;
}

// Regions lying side by side along one long outline edge take the index of
// the region beside it.
void mergeAlongLongEdges(FaceEdgeData& data) {
  const std::vector<const EdgeRegion*> mains = pointersTo(data.mainRegions);
  for (const Item* edge = data.outline; edge; edge = edge->next) {
    const Point2D mid = midpointOf(*edge);
    const BoundingBox around = pointBox(mid, kTolerance);
    float distance = kNoDistance;
    const EdgeRegion* beside = nearestRegion(mains, mid, &around, &distance);
    // The distance is measured to the region's outline, so a midpoint deep inside a large region
    // is passed over here as well.
    if (!beside || distance >= kMergeReach) continue;
    const Item* nearest = nullptr;
    Point2D foot;
    distanceToRegion(*beside, mid, &nearest, &foot);
    if (!nearest) continue;
    const Point2D a = tangentAt(*edge, mid);
    const Point2D b = tangentAt(*nearest, foot);
    if (std::fabs(dot(a, b)) <= kParallelDot) continue;
    if (lengthOf(*edge) <= lengthOf(*nearest) + kLongerBy) continue;
    // An edge with both ends at the region is already covered by it and leaves no room for a
    // neighbour. For an edge 200 long beside a region that covers 0 to 120, the far end is 80
    // away, so the search goes on; a region along 125 to 200 has its side's midpoint at 162.5 and
    // takes the first one's index.
    if (distanceToRegion(*beside, engine::pathStart(*edge)) <= kEndAway &&
        distanceToRegion(*beside, engine::pathEnd(*edge)) <= kEndAway)
      continue;
    const BoundingBox edgeBox = widened(*edge, kTolerance);
    for (EdgeRegion& other : data.mainRegions) {
      if (&other == beside || !overlaps(regionBox(other), edgeBox)) continue;
      if (runsAlong(other, *edge, distance + kTolerance)) other.index = beside->index;
    }
  }
}

// The point at half the length of a list of items followed in order.
bool halfwayPoint(const Item* list, Point2D* out) {
  const float half = engine::itemListLength(list) * 0.5f;
  float walked = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    const float length = lengthOf(*item);
    // For lengths 4 and 6 half is 5: the first item ends at 4, so the point lies (5 - 4) / 6 of
    // the way along the second. Items without length are passed over, which also avoids a division
    // by zero.
    if (walked + length >= half && length > 0.0f) {
      engine::CurveForm form;
      engine::itemToCurve(*item, form);
      engine::evalCurvePoint(form, (half - walked) / length, *out);
      return true;
    }
    walked += length;
  }
  return false;
}

void placeExtraRegions(FaceEdgeData& data) {
  const std::vector<const EdgeRegion*> mains = pointersTo(data.mainRegions);
  for (EdgeRegion& extra : data.extraRegions) {
    // Merging changes the outline, so it must come before the tree is built from it.
    engine::mergeContinuingItems(extra.outline.head());
    buildTree(extra);
    // Only the items of this type decide where the region belongs; without them, or when they have
    // no length, it goes to index 0.
    const engine::ItemListPtr marked(engine::copyItemsOfType(kExtraLineType, extra.outline.get()));
    Point2D half;
    const bool found = marked && halfwayPoint(marked.get(), &half);
    if (!found) {
      extra.index = 0;
      continue;
    }
    const BoundingBox at = pointBox(half, 0.0f);
    const EdgeRegion* owner = nearestRegion(mains, half, &at, nullptr);
    // Regions whose box holds the point are preferred; the nearest of all is the fallback when no
    // box does.
    if (!owner) owner = nearestRegion(mains, half, nullptr, nullptr);
    extra.index = owner ? owner->index : 0;
  }
}

std::vector<const EdgeRegion*> allRegions(const FaceEdgeData& data) {
  std::vector<const EdgeRegion*> all = pointersTo(data.mainRegions);
  for (const EdgeRegion& r : data.extraRegions) all.push_back(&r);
  return all;
}

void assignTriangles(FaceEdgeData& data, const fold::FaceTessellation& t) {
  if (data.mainRegions.empty()) {
    // The array was zeroed when it was made, so every triangle already belongs to region 0.
    data.regionCount = 1;
    return;
  }
  // Merging does not lower this count. Three regions of which the third joined the first have the
  // indices 0, 1, 0 and still count 3, so an index is always below the count.
  data.regionCount = static_cast<std::int32_t>(data.mainRegions.size());
  const std::vector<const EdgeRegion*> all = allRegions(data);
  for (std::int32_t i = 0; i < t.triangleCount; ++i) {
    const std::int32_t* c = t.triangles + 3 * static_cast<size_t>(i);
    const Point2D centroid{(t.points[c[0]].x + t.points[c[1]].x + t.points[c[2]].x) / 3.0f,
                           (t.points[c[0]].y + t.points[c[1]].y + t.points[c[2]].y) / 3.0f};
    const EdgeRegion* inside = nullptr;
    for (const EdgeRegion* region : all) {
      const BoundingBox box = regionBox(*region);
      if (!overlaps(box, pointBox(centroid, 0.0f))) continue;
      // There is no break: the last match wins. Extra regions follow the main ones in the list, so
      // a strip lying over a main region takes the triangle and passes on its owner's index.
      if (engine::classifyPointInSectionTol(centroid, region->tree.get(), kTolerance) <= 1) inside = region;
    }
    // A centroid that no region claims, as can happen with rounding along a border, goes to the
    // region with the nearest outline.
    if (!inside) inside = nearestRegion(all, centroid, nullptr, nullptr);
    data.regionPerTriangle[i] = inside ? inside->index : 0;
  }
}

void assignOutlineRegions(FaceEdgeData& data) {
  const std::vector<const EdgeRegion*> all = allRegions(data);
  size_t i = 0;
  for (const Item* edge = data.outline; edge; edge = edge->next, ++i) {
    const Point2D mid = midpointOf(*edge);
    const BoundingBox around = pointBox(mid, kTolerance);
    const EdgeRegion* region = nearestRegion(all, mid, &around, nullptr);
    if (!region) region = nearestRegion(all, mid, nullptr, nullptr);
    // Marks and outline items are matched by position alone, so the outline must keep its items
    // and their order once the marks are sized.
    data.marks[i].region = region ? region->index : 0;
  }
}

Point2D startTangent(const Item& item) {
  return tangentAt(item, engine::pathStart(item));
}
Point2D endTangent(const Item& item) {
  return tangentAt(item, engine::pathEnd(item));
}

// The kind of the corner from edge c into edge d: a corner when the
// tangents turn, a region change when they continue into another region,
// else `otherwise`.
std::uint8_t cornerKind(const Item& c, const OutlineEdgeMark& cm, const Item& d, const OutlineEdgeMark& dm,
                        std::uint8_t otherwise) {
  const Point2D a = endTangent(c);
  const Point2D b = startTangent(d);
  // The turn is tested first, so a sharp turn into another region is a corner, not a region
  // change.
  if (dot(a, b) < kCornerDot) return kCornerEdge;
  if (cm.region != dm.region) return kRegionChange;
  return otherwise;
}

void markCorners(FaceEdgeData& data) {
  std::vector<const Item*> edges;
  for (const Item* edge = data.outline; edge; edge = edge->next) edges.push_back(edge);
  const size_t n = edges.size();
  for (OutlineEdgeMark& m : data.marks) m.cornerKind = kSmoothEdge;
  // Each edge writes the mark of the edge that follows it, so a mark describes the joint at its
  // own edge's start.
  for (size_t i = 0; i < n; ++i) {
    const size_t next = (i + 1) % n;
    const Point2D end = engine::pathEnd(*edges[i]);
    if (engine::pointsCoincide(end, engine::pathStart(*edges[next]))) {
      data.marks[next].cornerKind = cornerKind(*edges[i], data.marks[i], *edges[next], data.marks[next], kSmoothEdge);
      continue;
    }
    // The list may hold several loops. With loops of edges 0 to 3 and 4 to 7, edge 3 does not meet
    // edge 4 but finds edge 0, and edge 7 finds edge 4, so each loop's closing joint is judged
    // instead of the step between loops. If several edges start at the point, the last one is
    // taken.
    size_t jump = n;
    for (size_t g = 0; g < n; ++g)
      if (engine::pointsCoincide(end, engine::pathStart(*edges[g]))) jump = g;
    if (jump == n) {
      // Nothing starts where this edge ends, so the chain is open and the next edge in the list
      // begins a new run.
      data.marks[next].cornerKind = kCornerEdge;
      continue;
    }
    data.marks[jump].cornerKind = cornerKind(*edges[i], data.marks[i], *edges[jump], data.marks[jump], kJumpEdge);
  }
  data.cornerCount = 0;
  for (const OutlineEdgeMark& m : data.marks) data.cornerCount += m.cornerKind != kSmoothEdge;
  std::int32_t group = 0;
  for (OutlineEdgeMark& m : data.marks) {
    // The number moves on before the edge is given it, and wraps. Kinds 0, 1, 0, 1 have two breaks
    // and give the groups 0, 1, 1, 0, so the last edge shares group 0 with the first and the run
    // carries on across the end of the list.
    if (m.cornerKind != kSmoothEdge && data.cornerCount > 0) group = (group + 1) % data.cornerCount;
    m.cornerGroup = static_cast<std::int16_t>(group);
  }
}

// Lengths of the outline's lines and arcs from their end points and sweeps.
void refreshOutlineGeometry(Item* outline) {
  for (Item* item = outline; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line) continue;
    engine::SegmentGeom& g = static_cast<engine::LineItem*>(item)->geometry;
    // A negative radius stands for a straight line. Otherwise the length is the arc's, so a radius
    // of 10 with a sweep of -1.5 gives 15.
    g.length = g.radius < 0.0f ? engine::pointDistance(g.start, g.end) : std::fabs(g.sweep) * g.radius;
  }
}

}  // namespace

bool makeFaceEdgeData(fold::FaceDisplayNode* node, const engine::Item* outline, const engine::Item* insideLines) {
  if (!node) return false;
  // Existing data is kept whatever outline is passed; to build it from another one, free it first.
  if (node->edgeData) return true;
  // The line items of a list, appended at *tail; with asEdges, slit lines
  // (99) are left out and lines of type 261 drawn as cuts.
  const auto copyLines = [](const engine::Item* from, bool asEdges, engine::Item** tail) {
    while (*tail) tail = &(*tail)->next;
    for (const engine::Item* item = from; item; item = item->next) {
      if (item->kind != engine::ItemKind::Line || (asEdges && item->typeCode == kSlitLineType)) continue;
      engine::Item* copy = engine::copyItem(item);
      copy->next = nullptr;
      // Only the copy changes its type; the caller's item keeps 261.
      if (asEdges && copy->typeCode == kCutAsEdgeType) copy->typeCode = kCutLineType;
      *tail = copy;
      tail = &copy->next;
    }
  };
  // The single region's outline keeps slit lines and original types, and takes in no inside lines,
  // unlike the edge list.
  const auto lineCopy = [&] {
    engine::Item* list = nullptr;
    copyLines(outline, false, &list);
    return list;
  };
  if (!outline) return false;
  engine::Item* edges = nullptr;
  copyLines(outline, true, &edges);
  copyLines(insideLines, true, &edges);
  if (!edges) return false;
  FaceEdgeData* data = new (std::nothrow) FaceEdgeData();
  if (!data) {
    // The record has not taken the edges yet, so they are freed here.
    engine::freeItemList(&edges);
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeFaceEdgeData", __LINE__);
    return false;
  }
  // A face drawn with its bends is divided as its display was split: the
  // flat area's loops are the main regions, the strips the extra ones.
  const fold::FaceTessellation* t = node->tessellation;
  if (t && t->flatLoops) {
    const auto regionsOf = [](const engine::Loop* loops, std::vector<EdgeRegion>* regions) {
      for (const engine::Loop* loop = loops; loop; loop = loop->next) {
        if (!loop->items) continue;
        // The region is added first and filled in place, since it owns its outline through a
        // pointer that is not copied. Its index stays 0 and its tree null until calcFaceEdgeData.
        regions->push_back(EdgeRegion{});
        regions->back().outline.reset(engine::copyItemList(loop->items));
      }
    };
    regionsOf(t->flatLoops, &data->mainRegions);
    regionsOf(t->stripLoops, &data->extraRegions);
  } else {
    data->mainRegions.push_back(EdgeRegion{});
    data->mainRegions.back().outline.reset(lineCopy());
  }
  data->outline = edges;
  node->edgeData = data;
  return true;
}

void calcFaceEdgeData(fold::FaceDisplayNode* node) {
  FaceEdgeData* data = node ? node->edgeData : nullptr;
  // Without a tessellation nothing is marked as done, so a later call can still complete the data.
  if (!data || data->regionPerTriangle || !node->tessellation) return;
  const fold::FaceTessellation& t = *node->tessellation;
  // At least one entry is allocated, so a face without triangles also ends up with a non-null
  // array.
  const size_t triangles = t.triangleCount > 0 ? static_cast<size_t>(t.triangleCount) : 1;
  data->regionPerTriangle = new (std::nothrow) std::int16_t[triangles]();
  if (!data->regionPerTriangle) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "calcFaceEdgeData", __LINE__);
    return;
  }
  // Main regions get their indices and trees first, because merging filters by their boxes and
  // hands their indices on. Extra regions get theirs in placeExtraRegions.
  for (size_t i = 0; i < data->mainRegions.size(); ++i) {
    data->mainRegions[i].index = static_cast<std::int16_t>(i);
    buildTree(data->mainRegions[i]);
  }
  data->marks.assign(static_cast<size_t>(engine::countItems(data->outline)), OutlineEdgeMark{});
  mergeAlongLongEdges(*data);
  placeExtraRegions(*data);
  assignTriangles(*data, t);
  assignOutlineRegions(*data);
  markCorners(*data);
  refreshOutlineGeometry(data->outline);
}

void freeFaceEdgeData(RenderState& state, FaceEdgeData** slot) {
  FaceEdgeData* data = slot ? *slot : nullptr;
  if (!data) return;
  // Buffers go first, while the record that lists them still exists. The outline and the triangle
  // array are plain pointers and need explicit frees; the regions release their own items and
  // trees with the record.
  for (VertexBufferPair& piece : data->pieces) freeVertexBufferPair(state, &piece);
  freeVertexBufferPair(state, &data->vertices);
  engine::freeItemList(&data->outline);
  delete[] data->regionPerTriangle;
  delete data;
  *slot = nullptr;
}

}  // namespace render
