// Item-tree intersections: two trees walked together, pruned by boxes.
#include "engine/kernel/tree_intersections.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/drawing/bend_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/design_item_under.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Finds where the path items of two section trees cross and, in most entry points, cuts them
// there. run builds a box hierarchy over the items of each tree, walkPair descends both
// hierarchies together while their boxes lie near enough, and leafPair intersects the item pairs
// that remain. Cuts collect as copied pieces in the leaves, so the sections stay unchanged until
// the walk has ended and writePieces puts the pieces in place of their items. The Walk record
// carries the variant, the limits and the output through the recursion. The yes-or-no test at the
// end walks the sections' own boxes instead and cuts nothing.
constexpr float kTol = kPointTolerance;
// Added to a type code to mark an item: type 1 becomes 30001, and baseType takes it off again.
constexpr int16_t kTypeMark = 30000;
// Collinear items sharing less than this only meet end to end.
constexpr float kMinStretch = 0.001f;
// An end of a crossing item lies off the other item by more than this.
constexpr float kCrossingOffset = 0.0005f;

// ----------------------------------------------------- pair intersection

void insertHit(CurveHit hits[kMaxPairHits], int& count, const CurveHit& hit) {
  int at = 0;
  while (at < count && hits[at].t1 <= hit.t1) ++at;
  if (at > 0 && pointsCoincide(hits[at - 1].point, hit.point)) return;
  if (at < count && pointsCoincide(hits[at].point, hit.point)) return;
  if (count >= kMaxPairHits) return;
  for (int k = count; k > at; --k) hits[k] = hits[k - 1];
  hits[at] = hit;
  ++count;
}

// The parameter of a point on piece `index` of an item's pieces, as a
// fraction of the run's length.
float parameterOnPieces(const std::vector<SegmentGeom>& segments, size_t index, Point2D p) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, segments[index], foot, along, offset);
  const float length = segments[index].length;
  // The projection can fall beyond the piece's ends, so it is clamped; a piece without length
  // counts as its own start, which avoids a division by zero.
  const float within = length > 0.0f ? std::clamp(along, 0.0f, length) / length : 0.0f;
  // Pieces count as equal shares whatever their lengths: the middle of piece 1 of 4 gives (1 +
  // 0.5) / 4 = 0.375. The value still grows along the run, which is what the ordering of hits
  // needs.
  return std::clamp((float(index) + within) / float(segments.size()), 0.0f, 1.0f);
}

float runLength(const std::vector<SegmentGeom>& segments) {
  float sum = 0.0f;
  for (const SegmentGeom& s : segments) sum += s.length;
  return sum;
}

// ----------------------------------------------------- the walked hierarchy

// One item of a tree: where it lives and, once cut, its pieces in order (the
// item itself stays untouched in its section until the pieces are written).
struct Leaf {
  ItemTreeNode* section = nullptr;
  Item* item = nullptr;
  BoundingBox box;
  // Owned by the leaf until they are handed to the section or released by freePieces. Empty means
  // the item was never cut or marked.
  std::vector<Item*> pieces;
};

// A box hierarchy over the items of a tree: a group has a box and two
// children, a leaf holds one item.
struct Node {
  // The three indices below point into Hierarchy's vectors, and -1 means none. A leaf index of 0
  // or more tells a leaf from a group.
  BoundingBox box;
  int first = -1;
  int second = -1;
  int leaf = -1;
};

struct Hierarchy {
  std::vector<Leaf> leaves;
  std::vector<Node> nodes;
  int root = -1;
};

// Width plus height, so a long flat box still counts as large where an area would be near zero.
float boxSize(const BoundingBox& b) { return (b.xmax - b.xmin) + (b.ymax - b.ymin); }

// Collects the path items of a section and its subsections, leaving out external nodes. The
// section noted in a leaf is the one directly holding the item, because the pieces are written
// back there.
void gatherLeaves(ItemTreeNode* section, std::vector<Leaf>& out) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.section) {
      if (entry.section->kind != kExternalNode) gatherLeaves(entry.section, out);
      return;
    }
    if (!isPathItem(entry.item)) return;
    Leaf leaf;
    leaf.section = section;
    leaf.item = entry.item;
    itemBox(entry.item, &leaf.box);
    out.push_back(leaf);
  });
}

// Builds the nodes over order[lo, hi), which must not be empty, and answers the index of the top
// one. Children are stored before their parent, so the root comes last.
int buildNodes(Hierarchy& h, std::vector<int>& order, size_t lo, size_t hi) {
  Node node;
  for (size_t k = lo; k < hi; ++k) unionBox(h.leaves[order[k]].box, &node.box);
  if (hi - lo == 1) {
    node.leaf = order[lo];
    h.nodes.push_back(node);
    return static_cast<int>(h.nodes.size() - 1);
  }
  const bool wide = node.box.xmax - node.box.xmin >= node.box.ymax - node.box.ymin;
  // Halving by count keeps both sides non-empty and the depth logarithmic, even when all centres
  // are equal: 5 leaves split into 2 and 3.
  const size_t mid = lo + (hi - lo) / 2;
  auto centre = [&](int i) {
    const BoundingBox& b = h.leaves[i].box;
    // Twice the centre; only the order matters, so the halving is left out.
    return wide ? b.xmin + b.xmax : b.ymin + b.ymax;
  };
  // A partial sort is enough: the half before mid only has to hold the smaller centres along the
  // box's longer side.
  std::nth_element(order.begin() + lo, order.begin() + mid, order.begin() + hi,
                   [&](int a, int b) { return centre(a) < centre(b); });
  const int first = buildNodes(h, order, lo, mid);
  const int second = buildNodes(h, order, mid, hi);
  node.first = first;
  node.second = second;
  h.nodes.push_back(node);
  return static_cast<int>(h.nodes.size() - 1);
}

// A missing tree, or one without path items, leaves root at -1, which makes run stop early.
void buildHierarchy(ItemTreeNode* tree, Hierarchy& h) {
  if (!tree) return;
  gatherLeaves(tree, h.leaves);
  if (h.leaves.empty()) return;
  std::vector<int> order(h.leaves.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  // A binary tree over n leaves has 2n - 1 nodes, so the vector does not have to grow while it is
  // built.
  h.nodes.reserve(2 * order.size());
  h.root = buildNodes(h, order, 0, order.size());
}

// ----------------------------------------------------- splitting

// Cuts the leaf's pieces at the point: the piece it lies inside of (not at
// one of its ends) becomes two.
void cutLeafAt(Leaf& leaf, Point2D p, bool mark) {
  // The copy is made at the first hit, even if the point turns out to be an end. Later pairs still
  // intersect the whole original item, and only the pieces change.
  if (leaf.pieces.empty()) {
    leaf.pieces.push_back(copyItem(leaf.item));
    if (mark && leaf.pieces[0]->typeCode < kTypeMark) leaf.pieces[0]->typeCode += kTypeMark;
  }
  for (size_t k = 0; k < leaf.pieces.size(); ++k) {
    Item* piece = leaf.pieces[k];
    Point2D foot;
    float along = 0.0f, distance = 0.0f;
    nearestPointOnPath(*piece, p, foot, along, distance);
    if (distance > 2.0f * kTol) continue;
    const float length = itemLength(piece);
    // Cutting here would leave a piece no longer than the tolerance. It also makes repeated cuts
    // at the same point harmless, as when two other items cross this one there.
    if (along <= kTol || along >= length - kTol) return;  // already an end
    // The piece keeps the part before the cut and the rest goes in right behind it, so the pieces
    // stay in order along the item.
    Item* rest = cutPathItemAt(*piece, foot).release();
    leaf.pieces.insert(leaf.pieces.begin() + static_cast<long>(k) + 1, rest);
    return;
  }
}

void cutLeafAtHits(Leaf& leaf, const CurveHit* hits, int count, bool mark) {
  for (int k = 0; k < count; ++k) cutLeafAt(leaf, hits[k].point, mark);
}

// Turns the hits to the second item's point of view: t1 becomes the parameter on that item, and
// the list is sorted anew because its order may differ there.
void swapSides(CurveHit* hits, int count) {
  for (int k = 0; k < count; ++k) std::swap(hits[k].t1, hits[k].t2);
  std::sort(hits, hits + count, [](const CurveHit& a, const CurveHit& b) { return a.t1 < b.t1; });
}

void freePieces(Leaf& leaf) {
  for (Item*& piece : leaf.pieces) freeItem(&piece);
  leaf.pieces.clear();
}

// The pieces take the item's place: its number for the first, the free
// numbers after it for the others; without room the section's entries are
// numbered afresh by their count's size step.
void writeSection(EngineContext* workspace, ItemTreeNode* section, std::vector<Leaf*>& split) {
  std::vector<int16_t> numbers;
  forEachEntry(section, [&](const SectionEntry& entry) { numbers.push_back(entry.number()); });
  // The number of the next entry, or one past the highest allowed number after the last entry. The
  // binary search needs the numbers in ascending order, as the section's entries must be walked.
  auto nextAfter = [&](int16_t n) {
    auto it = std::upper_bound(numbers.begin(), numbers.end(), n);
    return it == numbers.end() ? int(kLastItemNumber) + 1 : int(*it);
  };
  bool roomy = true;
  size_t extra = 0;
  for (Leaf* leaf : split) {
    const int n = leaf->item->number;
    const int k = static_cast<int>(leaf->pieces.size()) - 1;
    extra += static_cast<size_t>(k);
    // k extra pieces need k free numbers before the next entry. One item without room sends the
    // whole section to renumbering, so this is settled before anything is written.
    if (nextAfter(static_cast<int16_t>(n)) - n - 1 < k) roomy = false;
  }
  if (roomy) {
    for (Leaf* leaf : split) {
      const int n = leaf->item->number;
      const int k = static_cast<int>(leaf->pieces.size()) - 1;
      // Spreads the pieces over the gap: with n = 100, the next entry at 110 and three pieces, the
      // step is 10 / 3 = 3 and they get 100, 103 and 106. The last one always stays below the next
      // entry.
      const int gap = std::max(1, (nextAfter(static_cast<int16_t>(n)) - n) / (k + 1));
      for (int i = 0; i <= k; ++i) leaf->pieces[i]->number = static_cast<int16_t>(n + i * gap);
      replaceItemEntry(workspace, section, leaf->pieces[0]);
      for (int i = 1; i <= k; ++i) insertItemInSection(workspace, leaf->pieces[i], section, nullptr);
      leaf->pieces.clear();
    }
    return;
  }
  const size_t total = numbers.size() + extra;
  const int step = sizeStepForCount(static_cast<int>(total));
  // Renumbering starts at 100, so 5 entries with a step of 10 would end at 140. A leaf section, or
  // a last number beyond the limit, raises the status code, and the section keeps its uncut items.
  if (section->kind == kLeafNode || 100 + static_cast<long>(total - 1) * step > kLastItemNumber) {
    engineStatus().statusCode.set(status::UILSPA);
    for (Leaf* leaf : split) freePieces(*leaf);
    return;
  }
  std::map<int16_t, Leaf*> byNumber;
  // Keyed by the old numbers, which have to be read before the items are freed or renumbered
  // below.
  for (Leaf* leaf : split) byNumber[leaf->item->number] = leaf;
  std::vector<ItemTreeNode*> detached;
  detached.reserve(numbers.size());
  // Everything is taken out first, since new numbers could otherwise collide with entries still
  // waiting under their old ones.
  for (int16_t n : numbers) detached.push_back(detachEntry(section, n));
  int number = 100;
  for (size_t k = 0; k < numbers.size(); ++k) {
    ItemTreeNode* node = detached[k];
    auto found = byNumber.find(numbers[k]);
    if (found == byNumber.end()) {
      renumberDetachedEntry(node, static_cast<int16_t>(number));
      insertItemNode(node, section);
      number += step;
      continue;
    }
    // Frees the original item; its pieces are separate copies and take the following numbers in
    // its place.
    freeItemTree(&node);
    for (Item* piece : found->second->pieces) {
      piece->number = static_cast<int16_t>(number);
      insertItemInSection(workspace, piece, section, nullptr);
      number += step;
    }
    found->second->pieces.clear();
  }
}

// Leaves with a single piece are replaced under their old number at once, before any section is
// renumbered. Cut leaves are grouped by section, because whether the numbers suffice depends on
// all cuts in that section together.
void writePieces(EngineContext* workspace, Hierarchy& h) {
  std::map<ItemTreeNode*, std::vector<Leaf*>> bySection;
  for (Leaf& leaf : h.leaves) {
    if (leaf.pieces.size() > 1) {
      bySection[leaf.section].push_back(&leaf);
    } else if (leaf.pieces.size() == 1) {
      // Only marked, never cut: the copy takes the item's place.
      leaf.pieces[0]->number = leaf.item->number;
      replaceItemEntry(workspace, leaf.section, leaf.pieces[0]);
      leaf.pieces.clear();
    }
  }
  for (auto& [section, split] : bySection) writeSection(workspace, section, split);
}

// ----------------------------------------------------- the common walk

enum class Variant { kCount, kTolerance, kOverlaps, kLineType, kCollect };

// Which fields count depends on the variant: limit and found for the two counting ones, capacity,
// count and points for kCollect, rule and workspace for kLineType.
struct Walk {
  Variant variant = Variant::kCount;
  Hierarchy* hp = nullptr;
  Hierarchy* hq = nullptr;
  float tolerance = kTol;
  int limit = 0;
  int found = 0;
  TreeSplitRule rule = TreeSplitRule::kAll;
  int capacity = 0;
  int* count = nullptr;
  Point2D* points = nullptr;
  EngineContext* workspace = nullptr;  // rule 5 looks up the design lines under the items

  bool counting() const { return variant == Variant::kCount || variant == Variant::kOverlaps; }
  // Tells the walk to stop early. Collecting ends once fewer than 3 places are free: with a
  // capacity of 10, no pair is tried after 8 points. The cutting variants without a count always
  // run to the end.
  bool done() const {
    if (counting()) return found >= limit;
    if (variant == Variant::kCollect) return capacity - *count < 3;
    return false;
  }
};

// True when the gap between the boxes is below t in both directions. The comparison is strict, so
// with t = 0 boxes that merely touch do not pass.
bool boxesWithin(const BoundingBox& p, const BoundingBox& q, float t) {
  return q.xmin < p.xmax + t && p.xmin < q.xmax + t && q.ymin < p.ymax + t && p.ymin < q.ymax + t;
}

// Type code 32767 lies above the mark but is a type of its own, so it counts as unmarked.
bool marked(const Item* item) { return item->typeCode >= kTypeMark && item->typeCode != 32767; }

int baseType(const Item* item) { return marked(item) ? item->typeCode - kTypeMark : item->typeCode; }

// Two lines or arcs where the second runs along the first (both its ends
// within 0.005 of it): the shared stretch, as two hits when it is at least
// 0.005 long. -1 when they do not run along each other. A stretch shorter
// than 0.005 is no crossing, even where its ends lie within the point
// tolerance of each other.
int overlapStretch(const Item& a, const Item& b, CurveHit hits[kMaxPairHits]) {
  const LineItem* la = asLine(&a);
  const LineItem* lb = asLine(&b);
  if (!la || !lb || la->geometry.length < kTol || lb->geometry.length < kTol) return -1;
  struct End {
    float along;
    Point2D point;
    float onB;
  };
  End ends[2];
  const Point2D bEnds[2] = {lb->geometry.start, lb->geometry.end};
  float offsets[2] = {0.0f, 0.0f};
  for (int k = 0; k < 2; ++k) {
    Point2D foot;
    float along = 0.0f;
    projectPointOnSegment(bEnds[k], la->geometry, foot, along, offsets[k]);
    if (std::fabs(offsets[k]) > kTol) return -1;
    ends[k] = {along, bEnds[k], static_cast<float>(k)};
  }
  // Ends on either side of the first item, off it: the second cuts through
  // it rather than running along it.
  if (offsets[0] * offsets[1] < 0.0f && std::fabs(offsets[0]) > kCrossingOffset &&
      std::fabs(offsets[1]) > kCrossingOffset)
    return -1;
  // Puts the ends in order along the first item, whichever way the second one runs.
  if (ends[0].along > ends[1].along) std::swap(ends[0], ends[1]);
  const float lengthA = la->geometry.length;
  // Limits the stretch to the first item: on a length of 10, ends at 8 and 13 share 8 to 10,
  // giving t1 values 0.8 and 1.
  const float lo = std::clamp(ends[0].along, 0.0f, lengthA);
  const float hi = std::clamp(ends[1].along, 0.0f, lengthA);
  if (hi - lo < kMinStretch) return -1;  // meeting end to end
  // Unlike -1, a 0 keeps leafPair from trying the ordinary intersection, so the pair yields no
  // hit.
  if (hi - lo < kTol) return 0;
  int n = 0;
  for (float along : {lo, hi}) {
    CurveHit hit;
    pointAtDistanceOnSegment(la->geometry, along, hit.point);
    hit.t1 = along / lengthA;
    Point2D foot;
    float onB = 0.0f, offset = 0.0f;
    projectPointOnSegment(hit.point, lb->geometry, foot, onB, offset);
    hit.t2 = std::clamp(onB / lb->geometry.length, 0.0f, 1.0f);
    insertHit(hits, n, hit);
  }
  return n;
}

// The bend type of the design line under the item; 0 without one.
int16_t bendTypeUnder(EngineContext* workspace, const Item* item) {
  const Item* under = designItemUnder(workspace, *item);
  return under ? getBendType(workspace, under, nullptr, nullptr) : int16_t(0);
}

// True when a type 1 item over a cutting bend meets a type 2 or 8 item over a folding bend. The
// cheap type tests come first to spare the look-ups of design lines.
bool cutBendOverFoldBend(EngineContext* workspace, const Item* p, const Item* q) {
  const int pType = baseType(p);
  const int qType = baseType(q);
  if (pType != 1 || (qType != 2 && qType != 8)) return false;
  const int16_t pBend = bendTypeUnder(workspace, p);
  if (pBend != kBendCut && pBend != kBendCutReverse) return false;
  const int16_t qBend = bendTypeUnder(workspace, q);
  return isFoldingBend(qBend);
}

// Looks at the second item only and ignores a mark, so type 30001 passes as type 1.
bool ruleTests(TreeSplitRule rule, const Item* q) {
  const int type = baseType(q);
  switch (rule) {
    case TreeSplitRule::kCutBendOverFoldBend: return true;  // decided with both items
    case TreeSplitRule::kAll: return true;
    case TreeSplitRule::kQType1:
    case TreeSplitRule::kQType1Marked: return type == 1;
    case TreeSplitRule::kQType1Or14:
    case TreeSplitRule::kQType1Or14Marked: return type == 1 || type == 14;
  }
  return false;
}

// Intersects two items, cuts what the variant asks for and answers the number of hits. Collecting
// cuts nothing, the cut-bend rule cuts only the first item and the type rules only the second; the
// rest, counting included, cut both.
int leafPair(Walk& w, Leaf& a, Leaf& b) {
  // Happens when a tree is walked against itself.
  if (a.item == b.item) return 0;
  CurveHit hits[kMaxPairHits];
  int n = 0;
  switch (w.variant) {
    case Variant::kCount:
      // Short pairs that both carry the mark are left out of the count.
      if (marked(a.item) && marked(b.item) && itemLength(a.item) < 0.1f && itemLength(b.item) < 0.1f) return 0;
      n = intersectPathItems(*a.item, *b.item, kTol, hits);
      break;
    case Variant::kOverlaps:
      n = overlapStretch(*a.item, *b.item, hits);
      // Only pairs that do not run along each other get the ordinary intersection.
      if (n < 0) n = intersectPathItems(*a.item, *b.item, kTol, hits);
      break;
    case Variant::kTolerance:
      n = intersectPathItems(*a.item, *b.item, w.tolerance, hits);
      break;
    case Variant::kLineType:
      if (!ruleTests(w.rule, b.item)) return 0;
      if (w.rule == TreeSplitRule::kCutBendOverFoldBend && !cutBendOverFoldBend(w.workspace, a.item, b.item))
        return 0;
      n = intersectPathItems(*a.item, *b.item, w.tolerance, hits);
      break;
    case Variant::kCollect:
      if (w.capacity - *w.count < 3) return 0;
      n = intersectPathItems(*a.item, *b.item, w.tolerance, hits);
      // The array may fill up in the middle of a pair. The points beyond the capacity are dropped,
      // though n still counts them.
      for (int k = 0; k < n && *w.count < w.capacity; ++k) w.points[(*w.count)++] = hits[k].point;
      return n;
  }
  if (n <= 0) return 0;
  if (w.variant == Variant::kLineType && w.rule == TreeSplitRule::kCutBendOverFoldBend) {
    cutLeafAtHits(a, hits, n, false);
    return n;
  }
  if (w.variant == Variant::kLineType && w.rule != TreeSplitRule::kAll) {
    const bool mark = w.rule == TreeSplitRule::kQType1Marked || w.rule == TreeSplitRule::kQType1Or14Marked;
    swapSides(hits, n);
    cutLeafAtHits(b, hits, n, mark);
    return n;
  }
  cutLeafAtHits(a, hits, n, false);
  swapSides(hits, n);
  cutLeafAtHits(b, hits, n, false);
  return n;
}

// Descends one side at a time until two leaves face each other, and answers the sum of their hits.
// In a walk of one tree against itself a pair comes up in both orders, so a crossing there can
// count twice.
int walkPair(Walk& w, int pi, int qi) {
  const Node& p = w.hp->nodes[pi];
  const Node& q = w.hq->nodes[qi];
  const float t = w.counting() ? kTreeCountMargin : w.tolerance;
  if (!boxesWithin(p.box, q.box, t)) return 0;
  const bool pGroup = p.leaf < 0;
  const bool qGroup = q.leaf < 0;
  auto intoQ = [&]() {
    int sum = walkPair(w, pi, q.first);
    if (!w.done()) sum += walkPair(w, pi, q.second);
    return sum;
  };
  if (pGroup) {
    bool splitQ = false;
    if (qGroup) {
      const float ps = boxSize(p.box), qs = boxSize(q.box);
      // The larger box is split, which separates the boxes soonest. With sizes 5 and 8 the second
      // side is split; on a tie it is the first, and outside counting differences below 0.001 also
      // count as a tie.
      if (w.counting()) splitQ = qs > ps;
      else splitQ = !(w.hp == w.hq && pi == qi) && std::fabs(ps - qs) >= 0.001f && ps < qs;
    }
    if (splitQ) return intoQ();
    int sum = walkPair(w, p.first, qi);
    if (!w.done()) sum += walkPair(w, p.second, qi);
    return sum;
  }
  if (qGroup) return intoQ();
  int n = leafPair(w, w.hp->leaves[p.leaf], w.hq->leaves[q.leaf]);
  // Updated at the leaves so that done can stop the walk between any two children.
  if (w.counting()) w.found += n;
  return n;
}

// Walks the two trees and writes the pieces back into their sections.
int run(Walk& w, ItemTreeNode* p, ItemTreeNode* q, EngineContext* workspace = nullptr) {
  if (!p || !q) return 0;
  Hierarchy hp;
  Hierarchy hq;
  buildHierarchy(p, hp);
  if (p != q) buildHierarchy(q, hq);
  w.hp = &hp;
  // The same tree must share one hierarchy. With two, the cuts of one item would be spread over
  // two leaves and written back twice.
  w.hq = p == q ? &hp : &hq;
  if (hp.root < 0 || w.hq->root < 0) return 0;
  // A limit of 0 or a nearly full point array skips the walk altogether.
  const int n = w.done() ? 0 : walkPair(w, hp.root, w.hq->root);
  if (!workspace) workspace = currentWorkspace();
  // Comes only after the walk, because the leaves point to items in the sections that this
  // replaces. Cuts made before an early stop are written too.
  writePieces(workspace, hp);
  if (p != q) writePieces(workspace, hq);
  return n;
}

}  // namespace

// The hits are ordered along a, with t1 on a and t2 on b. The tolerance counts by its size and is
// never taken smaller than kTol.
int intersectPathItems(const Item& a, const Item& b, float tolerance, CurveHit hits[kMaxPairHits]) {
  if (!isPathItem(&a) || !isPathItem(&b)) return 0;
  if (asBezier(&a) || asBezier(&b)) {
    int16_t found = 0;
    intersectCurves(a, b, std::max(std::fabs(tolerance), kTol), found, hits);
    return found;
  }
  // Lines and arcs: collinear pieces that only meet end to end give that
  // point.
  const std::vector<SegmentGeom> sa = segmentsOfPathItem(a);
  const std::vector<SegmentGeom> sb = segmentsOfPathItem(b);
  // Items shorter than the point tolerance cross nothing.
  if (runLength(sa) < kTol || runLength(sb) < kTol) return 0;
  const float x = std::max(std::fabs(tolerance), kTol);
  int count = 0;
  for (size_t i = 0; i < sa.size(); ++i) {
    for (size_t j = 0; j < sb.size(); ++j) {
      Point2D points[2];
      const int n = intersectSegmentsBounded(sa[i], sb[j], x, points);
      for (int k = 0; k < n; ++k) {
        CurveHit hit;
        hit.point = points[k];
        hit.t1 = parameterOnPieces(sa, i, points[k]);
        hit.t2 = parameterOnPieces(sb, j, points[k]);
        // A crossing at the joint of two pieces is found on both: of two pieces, the first gives
        // (0 + 1) / 2 and the second (1 + 0) / 2, both 0.5. The repeated point is dropped here.
        insertHit(hits, count, hit);
      }
    }
  }
  return count;
}

// Counting also cuts both trees at the crossings found. The answer may pass the limit, since a
// pair's hits are added whole: with limit 3 and 2 found, a pair of 2 hits gives 4.
int countTreeIntersections(int limit, ItemTreeNode* p, ItemTreeNode* q) {
  Walk w;
  w.variant = Variant::kCount;
  w.limit = limit;
  return run(w, p, q);
}

void intersectItemTrees(ItemTreeNode* p, ItemTreeNode* q, float tolerance) {
  Walk w;
  w.variant = Variant::kTolerance;
  w.tolerance = tolerance;
  run(w, p, q);
}

void intersectItemTreesDefault(ItemTreeNode* p, ItemTreeNode* q) { intersectItemTrees(p, q, kTol); }

// Collinear items count with the ends of their shared stretch and are cut there. Limit and cutting
// work as in countTreeIntersections.
int countTreeIntersectionsWithOverlaps(int limit, ItemTreeNode* p, ItemTreeNode* q) {
  Walk w;
  w.variant = Variant::kOverlaps;
  w.limit = limit;
  return run(w, p, q);
}

// kAll cuts both trees; the other rules cut one side only. The workspace serves both the bend
// look-ups and the writing of the pieces.
void intersectTreesByLineType(EngineContext* workspace, ItemTreeNode* p, ItemTreeNode* q, float tolerance,
                              TreeSplitRule rule) {
  Walk w;
  w.variant = Variant::kLineType;
  w.tolerance = tolerance;
  w.rule = rule;
  w.workspace = workspace;
  run(w, p, q, workspace);
}

// Adds points behind the *count already present, so the caller must set *count beforehand and
// provide room for capacity points. The trees stay uncut.
void collectTreeIntersectionPoints(int capacity, float tolerance, ItemTreeNode* p, ItemTreeNode* q, int* count,
                                   Point2D* points) {
  if (!count || !points) return;
  Walk w;
  w.variant = Variant::kCollect;
  w.tolerance = tolerance;
  w.capacity = capacity;
  w.count = count;
  w.points = points;
  run(w, p, q);
}

namespace {

float nodeSize(const ItemTreeNode* n) { return (n->box.xmax - n->box.xmin) + (n->box.ymax - n->box.ymin); }

// Tries all item pairs of two leaf sections and stops at the first crossing. An item shared by
// both is not tested against itself.
bool leavesMeet(const ItemTreeNode* p, const ItemTreeNode* q) {
  for (int i = 0; i < leafCount(p); ++i) {
    for (int j = 0; j < leafCount(q); ++j) {
      const Item* a = leafItem(p, i);
      const Item* b = leafItem(q, j);
      if (a == b) continue;
      CurveHit hits[kMaxCurveHits];
      int16_t count = 0;
      if (intersectItems(*a, *b, count, hits) > 0) return true;
    }
  }
  return false;
}

}  // namespace

// The caller must set *found to false first: a true value ends the call at once, and trees that
// are void or too far apart leave it untouched. The recursion relies on that to stop after the
// first crossing.
void itemTreesIntersectCurves(ItemTreeNode* p, ItemTreeNode* q, bool* found) {
  if (!p || !q || *found || boxIsVoid(p->box) || boxIsVoid(q->box)) return;
  if (!boxesWithin(p->box, q->box, kTreeCountMargin)) return;
  const bool pLeaf = p->kind == kLeafNode;
  const bool qLeaf = q->kind == kLeafNode;
  if (pLeaf && qLeaf) {
    *found = leavesMeet(p, q);
    return;
  }
  // Splits the larger side, or the first on a tie. A leaf cannot be split, so the other side is
  // then divided whatever its size.
  if (!pLeaf && (qLeaf || nodeSize(q) <= nodeSize(p))) {
    itemTreesIntersectCurves(p->first, q, found);
    if (!*found) itemTreesIntersectCurves(p->second, q, found);
    return;
  }
  itemTreesIntersectCurves(p, q->first, found);
  if (!*found) itemTreesIntersectCurves(p, q->second, found);
}

}  // namespace engine
