/*
 * Looks for perforation and partial-cut runs that act as tear-off strips and takes their lines out
 * of the fold. findTearStrips works on copies: it splits and chains them, parts the chains into
 * candidates and remaining ones, and places both in StripGroups, the loops of remaining lines
 * around them. Each group's chains are then numbered into components by touching ends, and isStrip
 * decides on each component. Only takeStripLines carries a decision back to the caller's creases
 * and other lines, matching by position and not by item identity, so the copies may be split and
 * freed freely.
 */
#include "fold/strips/tear_strip_search.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/command_params/type_params.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/section_chains.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/pattern_expansion.h"
#include "fold/creases/tear_strips.h"
#include "fold/outlines/chain_points.h"
#include "fold/outlines/design_section_walk.h"
#include "fold/outlines/enclosing_loop.h"
#include "fold/outlines/part_lines.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kStraightSlack = 0.015f;
// As a cosine this allows about a quarter of a degree between the two end tangents, while
// kContinues below allows about 18 degrees.
constexpr float kSameTangent = 1.0f - 1e-5f;
constexpr float kEndReach = 1.0f;
constexpr float kContinues = 0.95f;
constexpr float kOnStrip = 0.02f;
// Keeps slivers from serving as regions: a loop 100 by 0.1 has area 10 against a limit of 0.1 *
// 200.2 = 20.02 and fails, while one of 20 by 10 has 200 against 6 and passes.
constexpr float kAreaPerLength = 0.1f;
constexpr float kClearlyCurved = 0.853f;
constexpr size_t kMostNotedPoints = 10;
constexpr int16_t kStripMark = 6;
constexpr int16_t kPerforation = 3;
constexpr int16_t kPartialCut = 4;
constexpr int16_t kReversePartialCut = 9;

bool isArc(const Item* i) {
  return i->kind == engine::ItemKind::Line && static_cast<const LineItem*>(i)->geometry.radius > 0.0f;
}
bool isStripLineBase(int16_t base) {
  return base == kPerforation || base == kPartialCut || base == kReversePartialCut;
}
bool isCutStripBase(int16_t base) {
  return base == kPartialCut || base == kReversePartialCut;
}
// Both limits belong to the range. Lines of these types leave through the pattern expansion
// instead of staying among the other lines.
bool isUserType(int16_t type) {
  return type >= 41 && type <= 79;
}

// Filled by two scans in turn, over the others and then the creases. A scan only ever sets a flag,
// so the findings add up.
struct ArcsFound {
  bool perforations = false;
  bool partialCuts = false;
};

// Notes the perforation and partial-cut arcs of the list (marked 0, 3 or 5);
// true when a line of the list is marked 3 or 4.
bool scanStripArcs(engine::EngineContext* workspace, const Item* list, ArcsFound* found) {
  bool marked = false;
  for (const Item* i = list; i; i = i->next) {
    // Tested before the arc filter, so a straight item on these layers stops the search too. The
    // caller uses this result for the other lines only and discards it for the creases.
    if (i->pen == 3 || i->pen == 4) marked = true;
    if (!isArc(i) || (i->pen != 0 && i->pen != 3 && i->pen != 5)) continue;
    const int16_t base = engine::itemBaseLineType(workspace, i);
    if (base == kPerforation) found->perforations = true;
    if (isCutStripBase(base)) found->partialCuts = true;
  }
  return marked;
}

Point2D startTangent(const Item* list) {
  Point2D t{};
  (void)engine::itemTangentAt(*list, 0.0f, t);
  return t;
}
// The list must hold at least one item, because the walk to the last one reads list->next straight
// away.
Point2D endTangent(const Item* list) {
  while (list->next) list = list->next;
  Point2D t{};
  (void)engine::itemTangentAt(*list, 1.0f, t);
  return t;
}

// Measured along the run, not between its ends, so for a bent candidate the point still lies on
// the line itself.
Point2D halfWay(const Item* list) {
  Point2D at{}, tangent{};
  pointAlongList(list, engine::itemListLength(list) / 2.0f, &at, &tangent);
  return at;
}

bool isStraight(const Chain* c) {
  const float length = engine::itemListLength(c->items);
  const Point2D s = chainStartPoint(c->items), e = chainEndPoint(c->items);
  return engine::pointDistance(s, e) >= length - kStraightSlack &&
         dot(startTangent(c->items), endTangent(c->items)) >= kSameTangent;
}

// Copies of the line items of the part section.
engine::ItemListPtr sectionLines(engine::EngineContext* workspace, engine::ItemTreeNode* part) {
  return sectionLineCopies(workspace, part, [](const Item&) { return true; });
}

// Makes the perforations and partial cuts of both lists meet each other;
// the lists are joined for the pass and parted again.
void joinStripLineEnds(engine::EngineContext* workspace, Item** creases, Item** others) {
  // tail ends as the address of the last crease's next field, or as creases itself when that list
  // is empty. Writing null there afterwards parts the lists again, which relies on the pass
  // leaving that crease and the first of the others in place.
  Item** tail = creases;
  while (*tail) tail = &(*tail)->next;
  *tail = *others;
  if (*creases) joinCrossingEnds(workspace, *creases);
  *tail = nullptr;
}

// The tree takes the list over, so callers pass items of their own and later free only the tree.
// An empty list gives a null tree, which creasePathLeads answers with false.
engine::ItemTreeNode* treeOf(engine::EngineContext* workspace, Item* list) {
  engine::ItemTreeNode* tree = nullptr;
  if (list) engine::buildItemTreeIn(workspace, &list, 0, &tree);
  return tree;
}

bool sameEnd(Point2D a, Point2D b) {
  return engine::pointDistance(a, b) <= kEndReach;
}

// Whether some remaining chain carries the straight candidate on at its end
// while none meets it there at an angle.
bool continuedStraight(const Chain* remaining, Point2D end, Point2D tangent) {
  bool straight = false;
  for (const Chain* r = remaining; r; r = r->next) {
    const Point2D rs = chainStartPoint(r->items), re = chainEndPoint(r->items);
    for (int k = 0; k < 2; ++k) {
      const Point2D at = k ? re : rs;
      if (!sameEnd(at, end)) continue;
      const Point2D t = k ? endTangent(r->items) : startTangent(r->items);
      // The absolute value is taken because a chain may run either way along the same line. One
      // neighbour at an angle settles the answer at once, even after a straight one was seen; with
      // no neighbour at all the result is false.
      if (std::fabs(dot(t, tangent)) > kContinues)
        straight = true;
      else
        return false;
    }
  }
  return straight;
}

bool isCreaseBase(int16_t base) {
  return base == 2 || base == 5 || base == 6;
}

// A boundary point of a strip lies on a crease of the region.
bool onCrease(engine::EngineContext* workspace, const Item* region, Point2D p) {
  Point2D nearest{};
  float along = 0.0f;
  // No distance limit applies here; isStrip passes only points that are within 1 of the region.
  const Item* under = engine::nearestItemInList(region, p, &nearest, &along);
  return under && isCreaseBase(engine::itemBaseLineType(workspace, under));
}

// Whether the crease of the tree under the point is a fold line: the run of
// creases through it, followed end to end both ways, comes to another line
// at each end. A run that ends loose or closes on itself is no fold line.
bool creasePathLeads(engine::EngineContext* workspace, const engine::ItemTreeNode* tree, Point2D p) {
  if (!tree) return false;
  std::vector<const Item*> items;
  engine::forEachItemBelow(tree, [&](const Item* i) {
    if (engine::isPathItem(i)) items.push_back(i);
  });
  const Item* start = nullptr;
  float best = kEndReach;
  for (const Item* i : items) {
    const float d = engine::distanceToItem(p, *i);
    if (d <= best) {
      best = d;
      start = i;
    }
  }
  const auto crease = [&](const Item* i) { return isCreaseBase(engine::itemBaseLineType(workspace, i)); };
  if (!start || !crease(start)) return false;
  for (int side = 0; side < 2; ++side) {
    // Each side starts afresh with only the start item in the run. Skipping items already in the
    // run makes the walk end: on a closed ring it comes round to the start, finds nothing new and
    // returns false.
    std::vector<const Item*> run{start};
    Point2D end = side ? engine::pathStart(*start) : engine::pathEnd(*start);
    for (;;) {
      const Item* next = nullptr;
      Point2D nextEnd{};
      bool otherLine = false;
      for (const Item* i : items) {
        if (std::find(run.begin(), run.end(), i) != run.end()) continue;
        const bool atStart = engine::pointDistance(engine::pathStart(*i), end) <= kTolerance;
        if (!atStart && engine::pointDistance(engine::pathEnd(*i), end) > kTolerance) continue;
        // A line that is no crease ends the run even where further creases also meet at this
        // point. Otherwise the first crease found in list order is followed.
        if (!crease(i)) {
          otherLine = true;
          break;
        }
        if (!next) {
          next = i;
          nextEnd = atStart ? engine::pathEnd(*i) : engine::pathStart(*i);
        }
      }
      if (otherLine) break;
      if (!next) return false;
      run.push_back(next);
      end = nextEnd;
    }
  }
  return true;
}

// The two trees a boundary point's fold line is looked for in.
struct FoldLineTrees {
  const engine::ItemTreeNode* first = nullptr;   // the lines that bound the regions
  const engine::ItemTreeNode* second = nullptr;  // every line but the strip lines
};

// The fold-line test of a boundary point: the region's line there is a
// crease, from which a path leads through the first tree, else the second.
bool onFoldLine(engine::EngineContext* workspace, const Item* region, const FoldLineTrees& trees, Point2D p) {
  return onCrease(workspace, region, p) &&
         (creasePathLeads(workspace, trees.first, p) || creasePathLeads(workspace, trees.second, p));
}

bool holdsMarkedArc(engine::EngineContext* workspace, const Chain* c) {
  for (const Item* i = c->items; i; i = i->next)
    if (isArc(i) && isStripLineBase(engine::itemBaseLineType(workspace, i))) return true;
  return false;
}

// For a single arc the ratio falls below the limit at a turn of roughly 110 degrees: a quarter
// circle has 0.90 and is not clearly curved, a half circle has 0.64 and is. A closed run has
// distance 0 and passes.
bool clearlyCurved(const Chain* c) {
  return engine::pointDistance(chainStartPoint(c->items), chainEndPoint(c->items)) <
         kClearlyCurved * engine::itemListLength(c->items);
}

// Numbers the components of the group: members whose ends come within 1.
int32_t numberComponents(StripGroup* g) {
  std::vector<size_t> parent(g->members.size());
  std::iota(parent.begin(), parent.end(), size_t{0});
  auto root = [&](size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (size_t a = 0; a < g->members.size(); ++a)
    for (size_t b = a + 1; b < g->members.size(); ++b) {
      const auto& ma = g->members[a];
      const auto& mb = g->members[b];
      if (sameEnd(ma.start, mb.start) || sameEnd(ma.start, mb.end) || sameEnd(ma.end, mb.start) ||
          sameEnd(ma.end, mb.end))
        parent[root(a)] = root(b);
    }
  int32_t count = 0;
  std::vector<int32_t> numbers(g->members.size(), -1);
  for (size_t i = 0; i < g->members.size(); ++i) {
    const size_t r = root(i);
    if (numbers[r] < 0) numbers[r] = count++;
    g->members[i].component = numbers[r];
  }
  return count;
}

bool isStrip(engine::EngineContext* workspace, const StripGroup& g, const FoldLineTrees& trees,
             int32_t component) {
  bool candidate = false;
  bool bent = false;
  std::vector<Point2D> noted;
  for (const auto& m : g.members) {
    if (m.component != component) continue;
    if (m.mark == 1) candidate = true;
    if (holdsMarkedArc(workspace, m.chain) && clearlyCurved(m.chain)) bent = true;
    for (Point2D end : {m.start, m.end})
      if (noted.size() < kMostNotedPoints && engine::distanceToList(end, g.region) <= kEndReach)
        noted.push_back(end);
  }
  if (!candidate) return false;
  // A bent run with a strip-line arc settles the matter without the fold-line test, but the
  // component must still hold a candidate.
  if (bent) return true;
  return std::all_of(noted.begin(), noted.end(),
                     [&](Point2D p) { return onFoldLine(workspace, g.region, trees, p); });
}

// Whether the middle of the item lies within 0.02 of a strip member.
bool onMembers(const Item& item, const std::vector<const Chain*>& members) {
  Point2D mid{};
  engine::itemMidpoint(item, mid);
  for (const Chain* c : members)
    if (engine::distanceToList(mid, c->items) <= kOnStrip) return true;
  return false;
}

// Step 8 for one strip: the lines on it leave the fold.
void takeStripLines(const std::vector<const Chain*>& members, Item** creases, Item** others, Item** strips,
                    Item** patterns) {
  for (Item* i = *others; i; i = i->next) {
    if (!onMembers(*i, members)) continue;
    i->pen = kStripMark;
    Item* copy = engine::copyItem(i);
    copy->next = nullptr;
    engine::appendItem(strips, copy);
    if (isUserType(i->typeCode)) {
      Item* pattern = engine::copyItem(i);
      pattern->next = nullptr;
      engine::appendItem(patterns, pattern);
      // Type 0 marks the original for dropTypeZero. It stays in the list until all strips are
      // done, so that a crease lying on it is still recognised as covered.
      i->typeCode = 0;
    }
  }
  for (Item** slot = creases; *slot;) {
    Item* crease = *slot;
    if (!onMembers(*crease, members)) {
      slot = &crease->next;
      continue;
    }
    *slot = crease->next;
    crease->next = nullptr;
    Point2D mid{};
    engine::itemMidpoint(*crease, mid);
    if (engine::distanceToList(mid, *others) <= kOnStrip) {
      engine::freeItem(&crease);
      continue;
    }
    Item* copy = engine::copyItem(crease);
    copy->next = nullptr;
    engine::appendItem(strips, copy);
    crease->pen = kStripMark;
    engine::appendItem(isUserType(crease->typeCode) ? patterns : others, crease);
  }
}

// Frees every item of type 0, including those that already had that type when the search began.
void dropTypeZero(Item** list) {
  for (Item** slot = list; *slot;) {
    Item* i = *slot;
    if (i->typeCode != 0) {
      slot = &i->next;
      continue;
    }
    *slot = i->next;
    i->next = nullptr;
    engine::freeItem(&i);
  }
}

// Compares total lengths by base type, and a tie goes to the partial cuts: 30 of each gives 17.
int tearKindOf(engine::EngineContext* workspace, const Item* strips) {
  double perforated = 0.0;
  double other = 0.0;
  for (const Item* i = strips; i; i = i->next)
    (engine::itemBaseLineType(workspace, i) == kPerforation ? perforated : other) += engine::itemLength(i);
  return other >= perforated ? kPartialCutStrips : kPerforatedStrips;
}

}  // namespace

// The source must be left empty, since its destructor still runs when the vector of groups grows
// and would otherwise free the same loop, tree and chains.
StripGroup::StripGroup(StripGroup&& other) noexcept
    : region(other.region), box(other.box), tree(other.tree), members(std::move(other.members)) {
  other.region = nullptr;
  other.tree = nullptr;
  other.members.clear();
}

StripGroup::~StripGroup() {
  for (auto& m : members) {
    if (m.chain) engine::freeItemList(&m.chain->items);
    engine::freeChain(&m.chain);
  }
  engine::freeItemList(&region);
  engine::freeItemTree(&tree);
}

int findTearStrips(engine::EngineContext* workspace, engine::ItemTreeNode* part, Item** creases, Item** tears,
                   Item** others, Item** specialRules, Item** strips) {
  engine::freeItemList(strips);

  // 1-2. Only perforation and partial-cut arcs start the search.
  ArcsFound arcs;
  bool stop = scanStripArcs(workspace, *others, &arcs) || (tears && *tears);
  (void)scanStripArcs(workspace, *creases, &arcs);
  // Runs ahead of the stop test, so the pairs are marked even when the search then ends without
  // looking for strips.
  if (arcs.partialCuts) markPartialCutPairs(workspace, creases, others);
  if (stop || (!arcs.perforations && !arcs.partialCuts)) return 0;

  // 3. Every line of the part, split at its crossings and chained.
  joinStripLineEnds(workspace, creases, others);
  engine::ItemListPtr all = sectionLines(workspace, part);
  engine::appendItemChain(engine::copyItemList(*creases), all.head());
  engine::appendItemChain(engine::copyItemList(*others), all.head());
  for (Item* i = all.get(); i; i = i->next) i->pen = 0;
  engine::checkListOverlaps(kTolerance, all.head());
  Chain* chains =
      engine::collectSectionChains(workspace, all.release(), engine::kChainAnyNeighbour, 0.0f, kTolerance);
  Chain* candidates = nullptr;
  Chain* remaining = nullptr;
  while (chains) {
    Chain* c = chains;
    chains = c->next;
    c->next = nullptr;
    // The first item speaks for the whole chain. A kind of line counts only when an arc of that
    // kind was found, so with partial-cut arcs alone a perforation chain goes to the remaining
    // ones and may bound regions.
    const int16_t base = c->items ? engine::itemBaseLineType(workspace, c->items) : 0;
    const bool candidate =
        (arcs.perforations && base == kPerforation) || (arcs.partialCuts && isCutStripBase(base));
    engine::appendChainList(c, candidate ? &candidates : &remaining);
  }
  Item* remainingItems = nullptr;
  for (const Chain* r = remaining; r; r = r->next)
    engine::appendItemChain(engine::copyItemList(r->items), &remainingItems);
  engine::ItemTreeNode* regionTree = treeOf(workspace, remainingItems);
  Item* unstripped = nullptr;
  for (const Chain* list : {remaining, candidates})
    for (const Chain* c = list; c; c = c->next)
      for (const Item* i = c->items; i; i = i->next) {
        // Compares the item's own type code, not its base type, so a line whose code differs from
        // its strip-line base stays in this tree and can be the line at which a crease run ends.
        if (i->typeCode == kPerforation || i->typeCode == kPartialCut || i->typeCode == kReversePartialCut)
          continue;
        Item* copy = engine::copyItem(i);
        copy->next = nullptr;
        engine::appendItem(&unstripped, copy);
      }
  engine::ItemTreeNode* unstrippedTree = treeOf(workspace, unstripped);
  const FoldLineTrees trees{regionTree, unstrippedTree};

  // 4-5. Each candidate in the region around its middle.
  std::vector<StripGroup> groups;
  while (candidates) {
    Chain* c = candidates;
    candidates = c->next;
    c->next = nullptr;
    const Point2D middle = halfWay(c->items);
    StripGroup* group = nullptr;
    for (StripGroup& g : groups)
      if (engine::pointInBox(middle, g.box, kTolerance) &&
          engine::classifyPointInList(middle, g.region, kTolerance) == 1) {
        group = &g;
        break;
      }
    if (!group) {
      engine::ItemListPtr loop = findEnclosingLoop(regionTree, middle);
      const bool encloses = loop &&
                            engine::itemListSignedArea(loop.get()) > kAreaPerLength * engine::itemListLength(loop.get()) &&
                            engine::classifyPointInList(middle, loop.get(), kTolerance) == 1;
      if (encloses) {
        StripGroup g;
        engine::itemListBox(loop.get(), &g.box);
        g.tree = treeOf(workspace, engine::copyItemList(loop.get()));
        g.region = loop.release();
        groups.push_back(std::move(g));
        // Taken only after the push, which may move all groups. For the same reason no pointer to
        // a group is kept beyond one candidate.
        group = &groups.back();
      }
    }
    const Point2D s = chainStartPoint(c->items), e = chainEndPoint(c->items);
    const bool joins =
        group && (!isStraight(c) || (!continuedStraight(remaining, s, startTangent(c->items)) &&
                                     !continuedStraight(remaining, e, endTangent(c->items))));
    // A refused candidate is freed and does not return to the remaining chains. Its lines in the
    // caller's lists stay as they are.
    if (!joins) {
      engine::freeItemList(&c->items);
      engine::freeChain(&c);
      continue;
    }
    for (Item* i = c->items; i; i = i->next) i->pen = 1;
    group->members.push_back({c, s, e, -1, 1});
  }

  // 6. The remaining chains inside a region belong to it.
  for (Chain** slot = &remaining; *slot;) {
    Chain* r = *slot;
    // The middle must lie strictly inside, so a chain that forms part of the loop itself stays
    // among the remaining ones.
    const Point2D middle = chainMiddlePoint(r->items);
    StripGroup* group = nullptr;
    for (StripGroup& g : groups)
      if (engine::pointInBox(middle, g.box, kTolerance) &&
          engine::classifyPointInList(middle, g.region, kTolerance) == 1) {
        group = &g;
        break;
      }
    if (!group) {
      slot = &r->next;
      continue;
    }
    *slot = r->next;
    r->next = nullptr;
    for (Item* i = r->items; i; i = i->next) i->pen = 0;
    group->members.push_back({r, chainStartPoint(r->items), chainEndPoint(r->items), -1, 0});
  }

  // 7-8. Components that are strips give up their lines.
  bool found = false;
  Item* patterns = nullptr;
  for (StripGroup& g : groups) {
    const int32_t count = numberComponents(&g);
    for (int32_t k = 0; k < count; ++k) {
      if (!isStrip(workspace, g, trees, k)) continue;
      found = true;
      std::vector<const Chain*> members;
      for (const auto& m : g.members)
        if (m.component == k) members.push_back(m.chain);
      takeStripLines(members, creases, others, strips, &patterns);
    }
  }
  // Waits until every strip has been taken, since takeStripLines still measures against the items
  // of type 0.
  if (found) dropTypeZero(others);
  if (patterns) {
    Chain* patternChains =
        engine::collectSectionChains(workspace, patterns, engine::kChainMatching, 0.0f, kTolerance);
    Item* pieces = engine::mergeChainsToList(&patternChains).release();
    engine::expandPatternedForWorkspace(workspace, &pieces);
    engine::appendItemChain(pieces, specialRules);
  }

  // Frees the member chains, both candidates and region lines; only chains that no group took are
  // left to free below.
  groups.clear();
  for (Chain* r = remaining; r; r = r->next) engine::freeItemList(&r->items);
  engine::freeChainList(remaining);
  engine::freeItemTree(&regionTree);
  engine::freeItemTree(&unstrippedTree);

  // 9.
  return found ? tearKindOf(workspace, *strips) : 0;
}

}  // namespace fold
