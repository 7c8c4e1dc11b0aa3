/*
 * Turns chains of bend lines into closed bands around each line, for meshing the board where it
 * bends. makeBendRegions first shortens or drops chains whose bands would run into each other,
 * then builds one region per chain from parallel offsets and keeps it only if it does not cross a
 * region already kept. The caller's chain list is consumed and comes back as the cross lines,
 * while the lengthwise strips go out through a second list. Chain order matters, both for the
 * shortening and for which of two crossing regions stays. The functions at the end are separate
 * queries on folds and slot lines.
 */
#include "fold/mesh/bend_regions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_services.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/board/board_look.h"
#include "fold/creases/crease_chains.h"
#include "fold/creases/load_line_services.h"
#include "fold/mesh/bend_split.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::Point2D;

// pruneChains removes every chain of this type, so it never gets a region.
constexpr int16_t kBendLineType = 206;
constexpr int16_t kGlueLineType = 103;
constexpr int16_t kSlotLineType = 105;
constexpr float kThickCaliper = 6.5f;
constexpr int kManyChains = 300;
// Half the width of the middle strip: the two innermost lines lie this far to either side of the
// chain.
constexpr float kInnerGap = 0.015f;
// Twice kInnerTrim, so an inner line that passes this test is long enough to be trimmed at both
// ends.
constexpr float kShortSlot = 0.1f;
constexpr float kInnerTrim = 0.05f;
constexpr float kOverlapMargin = 0.025f;
constexpr float kNearEnd = engine::kPointTolerance;
constexpr float kRegionMargin = engine::kPointTolerance;
constexpr int kSlotLines = 30;

engine::BoundingBox boxOf(const Item* list) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  return box;
}

bool boxesOverlap(const engine::BoundingBox& a, const engine::BoundingBox& b, float margin) {
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

// A zero tangent is returned as it is, which avoids a division by zero.
Point2D unitTangent(const Item& item, Point2D at) {
  Point2D t{};
  engine::itemTangentAtPoint(item, at, t);
  const float n = engine::hypotLength(t);
  return n > 0.0f ? Point2D{t.x / n, t.y / n} : t;
}

// Cuts the list at the distance along it and returns the second part
// (null when the point is the list's end).
engine::ItemListPtr cutListAt(Item** list, float d) {
  if (!*list) return nullptr;
  Point2D p{};
  if (!engine::pointAtDistanceOnList(*list, d, &p)) return nullptr;
  return engine::splitListAtPoint(p, list);
}

// Frees the first d of the list.
void trimStart(Item** list, float d) {
  // When the cut gives no second part, the whole list is freed and *list ends up null. Callers
  // have to test for that.
  engine::ItemListPtr rest = cutListAt(list, d);
  engine::freeItemList(list);
  *list = rest.release();
}

// Frees what lies beyond d along the list.
void trimEnd(Item** list, float d) { (void)cutListAt(list, d); }

float listLength(const Item* list) {
  return engine::itemListLength(list);
}

// The list offset by d: the safe offset, else three steps of 0.4, 0.4 and
// 0.2 of d. Null when nothing came out.
engine::ItemListPtr offsetBy(float d, const Item* list) { return offsetWithFallback(d, list); }

engine::ItemListPtr reversedCopy(const Item* list) {
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  engine::reverseItemChain(copy.head());
  return copy;
}

void appendLine(Item** list, Point2D a, Point2D b, int16_t type) {
  // Coinciding points add nothing, so callers can join line ends without checking whether there is
  // a gap.
  if (engine::hypotLength(a - b) <= 0.0f) return;
  engine::LineItem* line = engine::makeLine(a, b);
  line->typeCode = type;
  engine::appendItem(list, line);
}

// The chain takes over the items; freeChainWithItems releases both.
Chain* chainOf(Item* items) {
  Chain* chain = engine::newChain();
  chain->items = items;
  engine::refreshChainBox(chain);
  return chain;
}

// The first item's start and every item's end.
std::vector<Point2D> verticesOf(const Item* list) {
  std::vector<Point2D> v;
  if (!list) return v;
  v.push_back(engine::itemListStart(list));
  for (const Item* i = list; i; i = i->next) {
    Point2D s{}, e{};
    engine::itemEndPoints(i, &s, &e);
    v.push_back(e);
  }
  return v;
}

// Returns p itself when there are no vertices.
Point2D nearestVertex(const std::vector<Point2D>& v, Point2D p) {
  Point2D best = p;
  float d = 1e30f;
  for (const Point2D& q : v)
    if (engine::hypotLength(p - q) < d) {
      d = engine::hypotLength(p - q);
      best = q;
    }
  return best;
}

// Null when fewer than two points are given or all of them coincide.
Chain* polylineChain(const std::vector<Point2D>& p, int16_t type) {
  Item* items = nullptr;
  for (size_t i = 0; i + 1 < p.size(); ++i) appendLine(&items, p[i], p[i + 1], type);
  if (!items) return nullptr;
  return chainOf(items);
}

// Shoelace sum, positive for counterclockwise corners: (0,0), (1,0), (1,1), (0,1) gives 1.
double quadArea(Point2D a, Point2D b, Point2D c, Point2D d) {
  const Point2D p[4] = {a, b, c, d};
  double s = 0.0;
  for (int i = 0; i < 4; ++i) s += double(p[i].x) * p[(i + 1) % 4].y - double(p[(i + 1) % 4].x) * p[i].y;
  return s / 2.0;
}

// The corner patch a-b-c-d, turned to run counterclockwise.
void addCornerPatch(Point2D a, Point2D b, Point2D c, Point2D d, Chain** chains) {
  if (quadArea(a, b, c, d) < 0.0) {
    // The two swaps turn a-b-c-d into d-c-b-a, the same quad run the other way.
    std::swap(a, d);
    std::swap(b, c);
  }
  addQuadChain(a, b, c, d, chains);
}

void freeChainWithItems(Chain** chain) {
  engine::freeItemList(&(*chain)->items);
  engine::freeChain(chain);
}

void freeChainsWithItems(Chain* first) {
  while (first) {
    Chain* next = first->next;
    first->next = nullptr;
    freeChainWithItems(&first);
    first = next;
  }
}

// The first item's type stands for the whole chain; an empty chain gives 0.
int16_t lineTypeOf(const Chain* chain) {
  return chain->items ? chain->items->typeCode : 0;
}

// Prunes the chains for their ends and their widths.
void pruneChains(const SceneDesign* design, Chain** chains) {
  // k is the length a straight chain must exceed to be kept as an open one when it is shorter than
  // two widths. Thick boards and long chain lists raise it, which drops more short pieces.
  const float k =
      design->caliper < kThickCaliper && engine::countChains(*chains) <= kManyChains ? 1.0f : 1.6f;
  // slot points at the link that holds the current chain, so a chain can be taken out without
  // tracking its predecessor.
  for (Chain** slot = chains; *slot;) {
    Chain* chain = *slot;
    const float length = listLength(chain->items);
    const Point2D s = engine::itemListStart(chain->items), e = engine::itemListEnd(chain->items);
    const float gap = engine::hypotLength(s - e);
    const int16_t type = lineTypeOf(chain);
    const float w = bendWidth(design, type);
    bool remove = false;
    // Open chains: the ends lie at least two widths apart, or the chain is practically straight
    // and longer than k.
    if (type != kBendLineType && (gap >= 2.0f * w || (gap >= length - engine::kPointTolerance && gap > k))) {
      float a = 0.0f, b = 0.0f;
      // The largest overlap at each end counts, not the sum. Chains earlier in the list have
      // already been shortened here, so later ones are measured against what is left of them.
      for (const Chain* other = *chains; other; other = other->next) {
        if (other == chain || !other->items || !boxesOverlap(chain->box, other->box, 2.0f * w)) continue;
        const float ow = bendWidth(design, lineTypeOf(other));
        a = std::max(a, bendEndOverlap(chain, s, w, other, ow));
        b = std::max(b, bendEndOverlap(chain, e, w, other, ow));
      }
      // Too little would remain between the cuts. With w = 1 and length 10, overlaps that add up
      // to more than 7 drop the chain.
      if (a + b > length - std::min(4.0f, 3.0f * w)) {
        remove = true;
      } else {
        // The end is cut first because length - b counts from the untrimmed start. Length 10 with
        // a = 2 and b = 3 is cut at 7, then loses its first 2 and keeps 5.
        if (b > engine::kPointTolerance) trimEnd(&chain->items, length - b);
        if (a > engine::kPointTolerance) trimStart(&chain->items, a);
        engine::refreshChainBox(chain);
      }
    } else if (3.0f * w > length || type == kBendLineType) {
      remove = true;
    } else {
      // The ends are less than two widths apart here, as in a closed ring. Taking 2w off the end
      // parts them: a ring of length 30 with w = 2 keeps 26.
      trimEnd(&chain->items, length - 2.0f * w);
      engine::refreshChainBox(chain);
    }
    // Trimming can also use up the whole chain.
    if (remove || !chain->items) {
      *slot = chain->next;
      chain->next = nullptr;
      freeChainWithItems(&chain);
      // slot now holds the following chain, so it must not advance.
      continue;
    }
    slot = &chain->next;
  }
}

// What one chain gives: its region outline, strips and cross lines.
struct Region {
  // The three lists belong to the region until makeBendRegions hands them on; a rejected region
  // goes through freeRegion.
  Item* outline = nullptr;
  Chain* strips = nullptr;
  Chain* crossLines = nullptr;
};

void freeRegion(Region& r) {
  engine::freeItemList(&r.outline);
  freeChainsWithItems(r.strips);
  freeChainsWithItems(r.crossLines);
  r = Region{};
}

// Builds six parallel lines, numbered 0 at offset +w to 5 at -w, and joins neighbours into strips.
// On failure it returns false and leaves *out alone. joinsPrevious and openAtEnd tell whether the
// chain continues its neighbours in the list. The chain's own items may lose a tiny first or last
// item.
bool buildRegion(const SceneDesign* design, bool fullWidth, bool large, Chain* chain, bool joinsPrevious,
                 bool openAtEnd, Region* out) {
  const int16_t type = lineTypeOf(chain);
  float w = bendWidth(design, type);
  if (!fullWidth) w = std::min(w, bendWidthCap(design->caliper));
  // Items too short at either end go.
  const float trim = std::min(0.025f, 0.4f * listLength(chain->items));
  // The limit is at most 0.4 of the chain's length, so a chain of one item keeps it: length 0.03
  // gives a limit of 0.012.
  if (chain->items && engine::itemLength(chain->items) < trim) engine::deleteFirstItem(&chain->items);
  if (chain->items) {
    Item* last = nullptr;
    engine::lastItem(chain->items, &last);
    if (last && engine::itemLength(last) < trim) engine::deleteLastItem(&chain->items);
  }
  if (!chain->items) return false;

  std::array<engine::ItemListPtr, 6> slot{};
  bool failed = false;
  if (large) {
    // A large job gets only the two outer lines, which saves the strips and the cross lines.
    slot[0] = offsetBy(w, chain->items);
    slot[5] = offsetBy(-w, chain->items);
  } else {
    // Each line is offset from the one inside it. With w = 1.015, h is 0.5 and the lines on each
    // side lie at 0.015, 0.515 and 1.015.
    const float h = (w - kInnerGap) * 0.5f;
    slot[3] = offsetBy(-kInnerGap, chain->items);
    slot[4] = offsetBy(-h, slot[3].get());
    slot[5] = offsetBy(-h, slot[4].get());
    slot[2] = offsetBy(kInnerGap, chain->items);
    slot[1] = offsetBy(h, slot[2].get());
    slot[0] = offsetBy(h, slot[1].get());
    // A missing or very short inner line fails the whole region, since every strip needs both of
    // its sides.
    for (size_t n = 1; n <= 4; ++n) failed = failed || !slot[n] || listLength(slot[n].get()) < kShortSlot;
  }
  if (!slot[0] || !slot[5] || failed) return false;
  Region r;
  if (large) {
    r.outline = engine::copyItemList(slot[0].get());
    appendLine(&r.outline, engine::itemListEnd(slot[0].get()), engine::itemListEnd(slot[5].get()), type);
    engine::appendItemChain(reversedCopy(slot[5].get()).release(), &r.outline);
    appendLine(&r.outline, engine::itemListStart(slot[5].get()), engine::itemListStart(slot[0].get()), type);
    *out = r;
    return true;
  }
  std::array<Point2D, 6> rawStart{}, rawEnd{}, start{}, end{};
  // The ends are recorded before trimming, because the outline and the corner patches still need
  // the full length.
  for (size_t n = 0; n < 6; ++n) {
    rawStart[n] = engine::itemListStart(slot[n].get());
    rawEnd[n] = engine::itemListEnd(slot[n].get());
  }
  for (size_t n = 1; n <= 4; ++n) {
    if (!joinsPrevious) trimStart(slot[n].head(), kInnerTrim);
    if (openAtEnd && slot[n]) trimEnd(slot[n].head(), listLength(slot[n].get()) - kInnerTrim);
    if (!slot[n]) return false;
  }
  for (size_t n = 0; n < 6; ++n) {
    start[n] = engine::itemListStart(slot[n].get());
    end[n] = engine::itemListEnd(slot[n].get());
  }
  // Cross lines: over the starts, then at every item end of the chain.
  if (Chain* c = polylineChain({start.begin(), start.end()}, type)) engine::appendChainList(c, &r.crossLines);
  std::array<std::vector<Point2D>, 6> vertices;
  for (size_t n = 0; n < 6; ++n) vertices[n] = verticesOf(slot[n].get());
  for (const Item* i = chain->items; i; i = i->next) {
    Point2D s{}, p{};
    engine::itemEndPoints(i, &s, &p);
    std::array<Point2D, 6> across{};
    // Works outwards from the chain on each side, each point picking the nearest vertex of the
    // next line. Offsetting can change the number of vertices, so matching them by index would not
    // hold.
    across[3] = nearestVertex(vertices[3], p);
    across[4] = nearestVertex(vertices[4], across[3]);
    across[5] = nearestVertex(vertices[5], across[4]);
    across[2] = nearestVertex(vertices[2], p);
    across[1] = nearestVertex(vertices[1], across[2]);
    across[0] = nearestVertex(vertices[0], across[1]);
    if (Chain* c = polylineChain({across.begin(), across.end()}, type))
      engine::appendChainList(c, &r.crossLines);
  }
  // The five strips, with corner patches where the inner lines stop short.
  for (size_t n = 0; n < 5; ++n) {
    // Each strip is a closed ring: forward along line n, across, back along line n + 1 and across
    // again.
    Item* strip = engine::copyItemList(slot[n].get());
    appendLine(&strip, end[n], end[n + 1], type);
    engine::appendItemChain(reversedCopy(slot[n + 1].get()).release(), &strip);
    appendLine(&strip, start[n + 1], start[n], type);
    Chain* c = chainOf(strip);
    c->flag = 0;
    engine::appendChainList(c, &r.strips);
    addCornerPatch(end[n], rawEnd[n], rawEnd[n + 1], end[n + 1], &r.strips);
    addCornerPatch(start[n], rawStart[n], rawStart[n + 1], start[n + 1], &r.strips);
  }
  // The outline: the outer line, across the raw ends, back along the other
  // outer line and across the raw starts.
  r.outline = engine::copyItemList(slot[0].get());
  // Goes through all six raw ends rather than straight across, so the outline shares its points
  // with the corner patches.
  for (size_t n = 0; n < 5; ++n) appendLine(&r.outline, rawEnd[n], rawEnd[n + 1], type);
  engine::appendItemChain(reversedCopy(slot[5].get()).release(), &r.outline);
  for (size_t n = 5; n > 0; --n) appendLine(&r.outline, rawStart[n], rawStart[n - 1], type);
  *out = r;
  return true;
}

}  // namespace

// Estimates how much to cut from the chain at `end` so that its band clears the band of `other`.
// It finds the nearest item on both chains, takes the angle between them there, and projects each
// nearest point onto the other chain's item.
float bendEndOverlap(const Chain* chain, Point2D end, float width, const Chain* other, float otherWidth) {
  Point2D f{};
  float alongOther = 0.0f;
  const Item* otherItem = engine::nearestItemInList(other->items, end, &f, &alongOther);
  Point2D foot{};
  float alongOwn = 0.0f;
  const Item* ownItem = engine::nearestItemInList(chain->items, end, &foot, &alongOwn);
  if (!otherItem || !ownItem) return kOverlapMargin;
  const Point2D t1 = unitTangent(*ownItem, foot);
  const Point2D t2 = unitTangent(*otherItem, f);
  // Absolute cosine of the angle, so the direction of the lines does not matter. It is capped at 1
  // because rounding could otherwise spoil the square root below.
  const float c = std::min(1.0f, std::fabs(dot(t1, t2)));
  const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
  // Projections: of F onto the chain's item, of P onto the other's.
  auto project = [](const Item& item, Point2D p, float* along, float* off) {
    const engine::LineItem* line = engine::asLine(&item);
    // Straight items are projected onto their unbounded line. The distance along can then be
    // negative or beyond the length, which the outside tests below rely on.
    if (line && line->geometry.radius < 0.0f && line->geometry.length > 0.0f) {
      const Point2D a = line->geometry.start, b = line->geometry.end;
      const float l = line->geometry.length;
      const Point2D u{(b.x - a.x) / l, (b.y - a.y) / l};
      *along = (p.x - a.x) * u.x + (p.y - a.y) * u.y;
      *off = (p.x - a.x) * -u.y + (p.y - a.y) * u.x;
      return;
    }
    Point2D n{};
    engine::nearestPointOnItem(p, item, &n, along, off);
  };
  float aC = 0.0f, dC = 0.0f, aD = 0.0f, dD = 0.0f;
  project(*ownItem, f, &aC, &dC);
  project(*otherItem, end, &aD, &dD);
  const float lengthC = engine::itemLength(ownItem), lengthD = engine::itemLength(otherItem);
  const float m = std::min(std::fabs(dC), std::fabs(dD));
  const bool outsideC = aC < -otherWidth || aC > lengthC + otherWidth;
  const bool outsideD = aD < -otherWidth || aD > lengthD + otherWidth;
  const bool nearEndC = m < 0.1f && (aC < kNearEnd || aC > lengthC - kNearEnd);
  const bool nearEndD = m < 0.1f && (aD < kNearEnd || aD > lengthD - kNearEnd);
  float result = 0.0f;
  // The lines are more than two widths of the other band apart, so only the margin is returned.
  if (m > 2.0f * otherWidth) {
    result = 0.0f;
  } else if ((outsideC && outsideD) || (nearEndC && nearEndD)) {
    // The two lines meet at their ends or pass beyond each other's. The cut grows with the angle:
    // nothing for lines in one direction, otherWidth at a right angle.
    result = s * otherWidth;
  } else {
    // The sine is kept at 0.1 or more so that nearly parallel lines do not give an unbounded cut.
    result = c * width + (2.0f * otherWidth - m) * c / std::max(0.1f, s);
  }
  return result + kOverlapMargin;
}

// Takes over *chains and frees what *strips held before. On return *chains holds the cross lines,
// so a caller that still needs the bend lines must keep a copy. Returns null, with *strips null,
// when there are no chains.
engine::Loop* makeBendRegions(const SceneDesign* design, bool fullWidth, Chain** chains, Chain** strips) {
  freeChainsWithItems(*strips);
  *strips = nullptr;
  if (!*chains) return nullptr;
  pruneChains(design, chains);
  float estimate = 0.0f;
  // Rough vertex count: six lines per chain, each with the chain's items plus three. A chain of 5
  // items counts 48. Over the budget, all regions are built as plain outlines.
  for (const Chain* c = *chains; c; c = c->next) estimate += 6.0f * float(engine::countItems(c->items) + 3);
  const bool large = estimate > kBendRegionVertexBudget;

  engine::Loop* regions = nullptr;
  Chain* crossLines = nullptr;
  // A far-off point, so the first chain does not count as joined to a previous one.
  Point2D previousEnd{1e10f, 0.0f};
  for (Chain* chain = *chains; chain; chain = chain->next) {
    if (!chain->items) continue;
    // Only neighbours in the list are compared, so chains that continue each other must follow one
    // another to be left untrimmed where they meet.
    const bool joinsPrevious = engine::pointsCoincide(engine::itemListStart(chain->items), previousEnd);
    const bool openAtEnd = !chain->next || !chain->next->items ||
                           !engine::pointsCoincide(engine::itemListStart(chain->next->items), engine::itemListEnd(chain->items));
    // Set even if this chain then yields no region; the next chain still counts as joined to it.
    previousEnd = engine::itemListEnd(chain->items);
    Region r;
    if (!buildRegion(design, fullWidth, large, chain, joinsPrevious, openAtEnd, &r)) continue;
    engine::Loop* loop = engine::newLoop();
    engine::buildItemTree(&r.outline, 0, &loop->tree);
    engine::collectItemNodes(loop->tree, &loop->items);
    const engine::BoundingBox box = boxOf(loop->items);
    bool crosses = false;
    // The box test spares most pairs the costlier tree intersection.
    for (const engine::Loop* l = regions; l && !crosses; l = l->next)
      crosses = boxesOverlap(box, boxOf(l->items), kRegionMargin) &&
                engine::itemTreesIntersect(loop->tree, l->tree);
    // The region kept earlier wins; this one goes together with its strips and cross lines.
    if (crosses) {
      engine::freeLoopAndContents(&loop);
      freeRegion(r);
      continue;
    }
    engine::appendLoop(loop, &regions);
    engine::appendChainList(r.strips, strips);
    engine::appendChainList(r.crossLines, &crossLines);
  }
  freeChainsWithItems(*chains);
  *chains = crossLines;
  return regions;
}

// Length of the shortest unbroken run of fold elements on the face's folds. Runs of 0.4 or less
// are ignored and the result never exceeds 1.5, which is also the answer without folds. Runs of
// 0.3, 0.9 and 2 give 0.9. angled, if given, tells whether one of these folds has a preset angle
// other than zero.
float shortestFoldRun(const SceneDesign* design, const Face* face, bool* angled) {
  constexpr float kLongest = 1.5f;
  constexpr float kShortestRun = 0.4f;
  float result = kLongest;
  if (angled) *angled = false;
  for (const Fold* fold = design ? design->folds : nullptr; fold; fold = fold->nextFold) {
    if (fold->face1 != face && fold->face2 != face) continue;
    if (angled && fold->presetAngle != 0.0f) *angled = true;
    float run = 0.0f;
    const Item* line = fold->splitItems ? fold->splitItems : fold->lineItems;
    // The loop makes one more pass with a null item, so a run that reaches the end of the list is
    // counted too.
    for (const Item* i = line;; i = i->next) {
      if (i && isFoldElement(i)) {
        run += engine::itemLength(i);
        continue;
      }
      if (run > kShortestRun) result = std::min(result, run);
      run = 0.0f;
      if (!i) break;
    }
  }
  return result;
}

// Gives null when no fold line lies closer than 3 to the point. At equal distances the fold that
// comes first in the design stays.
Fold* nearestFoldToPoint(const SceneDesign* design, Point2D point) {
  constexpr float kReach = 3.0f;
  Fold* best = nullptr;
  float nearest = kReach;
  for (Fold* fold = design ? design->folds : nullptr; fold; fold = fold->nextFold) {
    for (const Item* i = fold->lineItems; i; i = i->next) {
      const float d = engine::distanceToItem(point, *i);
      if (d < nearest) {
        nearest = d;
        best = fold;
      }
    }
  }
  return best;
}

// Stops at the thirtieth glue or slot line, so long lists are not walked to the end; 29 give
// false.
bool hasManySlotLines(const Item* list) {
  int n = 0;
  for (const Item* i = list; i; i = i->next)
    if ((i->typeCode == kGlueLineType || i->typeCode == kSlotLineType) && ++n >= kSlotLines) return true;
  return false;
}

}  // namespace fold
