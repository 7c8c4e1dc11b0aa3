/*
 * Sorts the lines of one part into chains for the fold model. preparePartCreases takes over the
 * pending list and moves its items from list to list, so the order of the steps matters: patterned
 * lines are expanded before the cut lines are chained, and paired, special and merged lines leave
 * the working list before the rest is chained as creases. An item's pen carries its class from one
 * step to a later one. fileCreases then snaps the cut chains onto the creases and fills the result
 * with copies, after which the crease and cut chains are freed.
 */
#include "fold/creases/part_creases.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/bridge_gaps.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "engine/plot/line_type_entry.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"
#include "engine/walks/pattern_expansion.h"
#include "fold/creases/crease_chains.h"
#include "fold/creases/tear_strips.h"
#include "fold/outlines/chain_repairs.h"
#include "fold/outlines/design_section_walk.h"
#include "fold/outlines/item_splitting.h"
#include "fold/outlines/list_cleanup.h"
#include "fold/outlines/loop_merging.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kBezierTolerance = 0.0635f;
// Added once to the full width of a bridge, so a bend piece reaches 0.15 past the bridge on either
// side.
constexpr float kBridgeAllowance = 0.3f;
constexpr float kSnapReach = 0.1f;
constexpr int kPatternRepeatLimit = 100;
constexpr int16_t kCut = 1;
constexpr int16_t kPerforation = 3;
constexpr int16_t kSpecialRule = 13;
constexpr int16_t kTear = 205;
constexpr int16_t kBend = 206;
// Values written to an item's pen to mark its class. expandPatterned sets 1 on the pieces of
// partial-cut patterns, and preparePartCreases later picks cut chains by that 1 and working lines
// by the 6.
constexpr int16_t kPatternCopyLayer = 2;
constexpr int16_t kPartialCutLayer = 1;
constexpr int16_t kSpecialLayer = 6;

LineItem* lineOf(Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<LineItem*>(item) : nullptr;
}

bool isUserType(int16_t t) {
  return t >= 41 && t <= 79;
}

// Takes the items the predicate picks out of the list, in order.
template <class Pick>
engine::ItemListPtr takeItems(Item** list, Pick pick) {
  engine::ItemListPtr taken;
  Item** tail = taken.head();
  // The slot is the pointer that leads to the current item. After a removal it already leads to
  // the next one, so it moves on only when the item stays.
  for (Item** slot = list; *slot;) {
    if (pick(*slot)) {
      Item* item = *slot;
      *slot = item->next;
      item->next = nullptr;
      *tail = item;
      tail = &item->next;
    } else {
      slot = &(*slot)->next;
    }
  }
  return taken;
}

// Takes the chains whose first item the predicate picks.
template <class Pick>
Chain* takeChains(Chain** list, Pick pick) {
  Chain* taken = nullptr;
  Chain** tail = &taken;
  for (Chain** slot = list; *slot;) {
    // A chain without items has nothing to show the predicate and stays in the list.
    if ((*slot)->items && pick((*slot)->items)) {
      Chain* c = *slot;
      *slot = c->next;
      c->next = nullptr;
      *tail = c;
      tail = &c->next;
    } else {
      slot = &(*slot)->next;
    }
  }
  return taken;
}

float listLength(const Item* list) {
  float l = 0.0f;
  for (const Item* i = list; i; i = i->next)
    if (i->kind == engine::ItemKind::Line) l += static_cast<const LineItem*>(i)->geometry.length;
  return l;
}

// The bend pieces over the bridges of the chains' items.
engine::ItemListPtr bridgePieces(const Chain* chains) {
  engine::ItemListPtr pieces;
  for (const Chain* c = chains; c; c = c->next)
    for (Item* i = c->items; i; i = i->next) {
      LineItem* line = lineOf(i);
      if (!line) continue;
      engine::BridgeLayout layout;
      engine::lineBridgeLayout(line, layout);
      const float length = line->geometry.length;
      for (int k = 1; k <= layout.bridgeCount; ++k) {
        const float x = engine::bridgeCentre(layout, k, length);
        const float half = (engine::bridgeWidthOf(layout, k) + kBridgeAllowance) / 2.0f;
        auto* piece = static_cast<LineItem*>(engine::copyItem(line));
        piece->next = nullptr;
        // The piece stands for the bridge itself and must not carry the bridges of the line it was
        // copied from.
        engine::setLineBridges(nullptr, piece);
        piece->geometry = engine::segmentPiece(line->geometry, std::max(0.0f, x - half), std::min(length, x + half));
        piece->typeCode = kBend;
        piece->pen = 0;
        engine::appendItem(pieces.head(), piece);
      }
    }
  return pieces;
}

// A chain of a patterned line type whose pattern would repeat 100 times or
// more along it takes the pattern's generic type.
void genericForDensePatterns(engine::EngineContext* workspace, Chain* chains) {
  for (Chain* c = chains; c; c = c->next) {
    if (!c->items) continue;
    // The first item speaks for the whole chain, here for the lookup and below for the type that
    // every item takes.
    const engine::LineTypeEntry* entry = engine::findLineType(workspace, c->items->typeCode);
    if (!entry || entry->kind != engine::LineTypeKind::CutAndGap) continue;
    const float pattern = entry->baseType == kPerforation ? entry->repeatLength : entry->patternLength;
    // Guards the division below against a pattern without length.
    if (pattern <= 0.0f) continue;
    // With a pattern 3 long, a chain of 296 gives 98 + 1 = 99 and keeps its type, while one of 297
    // gives 99 + 1 = 100 and becomes generic.
    if (std::floor(listLength(c->items) / pattern) + 1.0f < kPatternRepeatLimit) continue;
    for (Item* i = c->items; i; i = i->next) i->typeCode = entry->baseType;
  }
}

bool isPartialCutKind(engine::LineTypeKind kind) {
  // The test goes by the numeric values of the enumeration, so renumbering LineTypeKind would
  // change which patterns count as partial cuts.
  const int k = static_cast<int>(kind);
  return k >= 4 && k <= 8;
}

// Expanding the patterned items of the list: each class (partial-cut
// patterns or not) runs through one expansion, its pieces on the class's
// layer, and the pieces are merged where they continue each other.
engine::ItemListPtr expandPatterned(engine::EngineContext* workspace, Item** pending, Item** plain) {
  // Lines of a user type leave in two forms: a copy with a generic type goes to the plain list for
  // the creases, and the original is expanded into pieces that later join the cut lines. Other
  // lines move to the plain list unchanged. The pending list ends up empty.
  engine::ItemListPtr expanded;
  engine::ItemListPtr run;
  int16_t runLayer = -1;
  // Ends the current run. The layer is written after the expansion so that the pieces made by it
  // carry it too; an empty run, as before the first item, is left alone.
  auto flush = [&]() {
    if (!run) return;
    engine::expandPatternedForWorkspace(workspace, run.head());
    for (Item* i = run.get(); i; i = i->next) i->pen = runLayer;
    engine::appendItemChain(run.release(), expanded.head());
  };
  engine::ItemListPtr rest(*pending);
  *pending = nullptr;
  while (Item* item = rest.release()) {
    // The remainder goes back to its owner before the item is cut loose, so the rest of the list
    // is neither lost nor freed with the item.
    rest.reset(item->next);
    item->next = nullptr;
    const engine::LineTypeEntry* entry = isUserType(item->typeCode) ? engine::findLineType(workspace, item->typeCode)
                                                                     : nullptr;
    if (!isUserType(item->typeCode)) {
      engine::appendItem(plain, item);
      continue;
    }
    Item* copy = engine::copyItem(item);
    copy->next = nullptr;
    // Pens 3, 4 and those above 5 survive when the type is known; the others become 2, as does
    // every pen of a type without an entry.
    if (!entry || copy->pen < 3 || copy->pen == 5) copy->pen = kPatternCopyLayer;
    if (entry) {
      const int kind = static_cast<int>(entry->kind);
      copy->typeCode = kind == 2 || kind == 3 || entry->baseType == 251 || entry->baseType == 252 ? kPerforation
                                                                                                  : entry->baseType;
    }
    engine::appendItem(plain, copy);
    // For a plain foldable type the copy in the plain list says everything, so the original is
    // dropped and adds no pieces to the cut lines.
    const bool drop = entry && entry->kind == engine::LineTypeKind::Plain && engine::isFoldableLineType(entry->baseType);
    if (drop) {
      engine::freeItem(&item);
    } else {
      const int16_t layer = entry && isPartialCutKind(entry->kind) ? kPartialCutLayer : 0;
      // Items of one layer are expanded together as long as they follow each other; a change of
      // layer closes the run, since a run can carry just one layer.
      if (layer != runLayer) flush();
      runLayer = layer;
      engine::appendItem(run.head(), item);
    }
  }
  flush();
  mergeIntoArcs(expanded.get());
  return expanded;
}

// The straight and arc cut lines of the part in the source workspace.
engine::ItemListPtr partCutLines(engine::EngineContext* source, engine::ItemTreeNode* part) {
  return sectionLineCopies(source, part, [](const Item& line) { return line.typeCode == kCut; });
}

// Splits the items of the list where the bend pieces cross them.
void splitAtBridges(Item* list, const Item* bridges) {
  for (Item* i = list; i; i = i->next) {
    LineItem* line = lineOf(i);
    if (!line) continue;
    for (const Item* b = bridges; b; b = b->next) {
      Point2D h1{}, h2{};
      // The cast needs a list of line items alone, which is what bridgePieces builds.
      const auto* bl = static_cast<const LineItem*>(b);
      if (engine::intersectSegments(line->geometry, bl->geometry, h1, h2) <= 0) continue;
      // A crossing at an end of the line already is a boundary between items, and splitting there
      // would leave a piece without length.
      if (engine::pointsCoincide(h1, line->geometry.start) || engine::pointsCoincide(h1, line->geometry.end)) continue;
      splitItemAtPoint(line, h1);
      line = lineOf(i);
    }
  }
}

float alongList(const Item* list, Point2D p, Point2D* near = nullptr) {
  Point2D at{};
  float along = 0.0f;
  nearestPointAlongList(list, p, &at, &along);
  if (near) *near = at;
  return along;
}

float offList(const Item* list, Point2D p) {
  Point2D at{};
  alongList(list, p, &at);
  return engine::hypotLength(at - p);
}

Point2D middleOf(const LineItem& l) {
  Point2D m{};
  engine::itemMidpoint(l, m);
  return m;
}

bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b, float margin) {
  // The margin is allowed for on both axes and touching counts: with a margin of 0.1, boxes ending
  // at x = 10 and starting at x = 10.05 still meet in x.
  return a.xmin - margin <= b.xmax && b.xmin - margin <= a.xmax && a.ymin - margin <= b.ymax &&
         b.ymin - margin <= a.ymax;
}

// A chain of cut copies lying along a crease, keyed by the distance along
// the crease of its middle.
struct KeyedRun {
  Item* items = nullptr;
  float key = 0.0f;
  float length = 0.0f;
};

// Snaps the cut chain onto the crease and, when it runs along it, returns
// the copies of its items lying within the crease's length.
bool runAlongCrease(const Item* crease, float creaseLength, Chain* cut, KeyedRun* out) {
  // The cut chain is changed in place, even when the answer is false, so a later crease sees it as
  // already moved by earlier ones.
  const Point2D* previousEnd = nullptr;
  Point2D lastEnd{};
  bool along = false;
  float firstAlong = 0.0f;
  bool reversed = false;
  for (Item* i = cut->items; i; i = i->next) {
    LineItem* l = lineOf(i);
    if (!l) continue;
    // From the second line item on, a start follows the previous item's end, which may just have
    // been snapped; this keeps the chain connected. The first start has no predecessor and is
    // itself snapped when within 0.1 of the crease.
    if (previousEnd) {
      if (!engine::pointsCoincide(*previousEnd, l->geometry.start))
        engine::moveItemEnd(engine::kMoveStart, *previousEnd, *l);
    } else if (offList(crease, l->geometry.start) <= kSnapReach) {
      Point2D at{};
      alongList(crease, l->geometry.start, &at);
      engine::moveItemEnd(engine::kMoveStart, at, *l);
    }
    if (offList(crease, l->geometry.end) <= kSnapReach) {
      Point2D at{};
      alongList(crease, l->geometry.end, &at);
      engine::moveItemEnd(engine::kMoveEnd, at, *l);
    }
    lastEnd = l->geometry.end;
    previousEnd = &lastEnd;
    // One item whose start, middle and end all lie within 0.1 of the crease is enough for the
    // chain to count. The middle rules out an arc that merely has both ends on a straight crease.
    if (offList(crease, l->geometry.start) <= kSnapReach && offList(crease, middleOf(*l)) <= kSnapReach &&
        offList(crease, l->geometry.end) <= kSnapReach) {
      if (!along) {
        Point2D first{};
        engine::itemStartPoint(cut->items, &first);
        firstAlong = alongList(crease, first);
        // The chain runs against the crease when its start lies farther along it than the end of
        // the first item found on it.
        reversed = firstAlong > alongList(crease, l->geometry.end);
      }
      along = true;
    }
  }
  // The ends may have moved, and fileCreases compares this box with the creases still to come.
  engine::refreshChainBox(cut);
  if (!along) return false;
  Item* copies = nullptr;
  for (Item* i = cut->items; i; i = i->next) {
    LineItem* l = lineOf(i);
    if (!l) continue;
    const float a = alongList(crease, l->geometry.start);
    const float b = alongList(crease, l->geometry.end);
    // Once the chain counts, its items are chosen by the distances of their ends along the crease
    // alone, not by how far off it they lie.
    if (std::min(a, b) < -kTolerance || std::max(a, b) > creaseLength + kTolerance) continue;
    Item* copy = engine::copyItem(l);
    copy->next = nullptr;
    copy->pen = 0;
    engine::appendItem(&copies, copy);
  }
  if (!copies) return false;
  // Brings the run into the crease's direction.
  if (reversed) engine::reverseItemList(&copies);
  out->items = copies;
  out->length = listLength(copies);
  // The key: the distance along the crease of the run's middle.
  float half = out->length / 2.0f;
  Point2D middle{};
  engine::itemStartPoint(copies, &middle);
  for (Item* i = copies; i; i = i->next) {
    const LineItem* l = lineOf(i);
    if (!l) continue;
    if (l->geometry.length >= half) {
      engine::pointAtDistanceOnSegment(l->geometry, half, middle);
      break;
    }
    half -= l->geometry.length;
  }
  out->key = alongList(crease, middle);
  return true;
}

// The crease cut into its items, each a chain followed by the copies of
// the keyed runs' items whose middles fall on it, turned its way and in
// order along it.
void cutCreaseIntoItems(const Chain& crease, float creaseLength, bool closed, const std::vector<KeyedRun>& runs,
                        Chain** result) {
  // Distance along the crease at which the current item starts, giving each item the span from..to
  // that the runs are compared with.
  float before = 0.0f;
  for (const Item* i = crease.items; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line) continue;
    const auto* item = static_cast<const LineItem*>(i);
    const float from = before;
    const float to = before + item->geometry.length;
    before = to;
    Item* own = engine::copyItem(item);
    own->next = nullptr;
    Item* extras = nullptr;
    for (const KeyedRun& run : runs) {
      bool overlaps = false;
      // On a closed crease a run can reach across the point where start and end meet. With a
      // length of 100, a run of length 10 and key 98 spans 93 to 103; shifted by -100 it spans -7
      // to 3 and so also reaches the first item.
      for (float shift : {0.0f, creaseLength, -creaseLength}) {
        if (!closed && shift != 0.0f) continue;
        const float lo = run.key + shift - run.length / 2.0f;
        const float hi = run.key + shift + run.length / 2.0f;
        if (hi >= from && lo <= to) overlaps = true;
      }
      if (!overlaps) continue;
      for (const Item* r = run.items; r; r = r->next) {
        const auto* rl = static_cast<const LineItem*>(r);
        Point2D foot{};
        float d = 0.0f, off = 0.0f;
        engine::projectPointOnSegment(middleOf(*rl), item->geometry, foot, d, off);
        // The span test is just a coarse choice of runs. An item of the run is filed here only if
        // the foot of its middle falls within this crease item's length.
        if (d < 0.0f || d > item->geometry.length) continue;
        auto* copy = static_cast<LineItem*>(engine::copyItem(rl));
        copy->next = nullptr;
        Point2D ownDirection{}, theirs{};
        engine::segmentTangentAt(item->geometry, foot, ownDirection);
        engine::segmentTangentAt(copy->geometry, middleOf(*copy), theirs);
        // Tangents pointing opposite ways give a negative product, and the copy is then turned to
        // run the way the crease item does.
        if (dot(ownDirection, theirs) < 0.0f) engine::reverseLineItem(*copy);
        engine::appendItem(&extras, copy);
      }
    }
    if (extras) sortItemsAlongSegment(item->geometry, &extras);
    // The crease item comes first in its chain, and the sorted cut copies follow it.
    engine::appendItemChain(extras, &own);
    Chain* c = engine::newChain();
    c->items = own;
    engine::refreshChainBox(c);
    engine::appendChainList(c, result);
  }
}

// Steps 9 and 10 for every crease chain: the cut chains lying along it are
// snapped onto it and filed with the crease items they lie on.
void fileCreases(Chain* creases, Chain* cuts, Chain** result) {
  for (Chain* c = creases; c; c = c->next) {
    const float length = listLength(c->items);
    Point2D s{}, e{};
    engine::itemStartPoint(c->items, &s);
    for (const Item* i = c->items; i; i = i->next)
      if (i->kind == engine::ItemKind::Line) e = static_cast<const LineItem*>(i)->geometry.end;
    // A crease that ends where it began is closed, which makes cutCreaseIntoItems look across that
    // point as well.
    const bool closed = engine::pointsCoincide(s, e);
    std::vector<KeyedRun> runs;
    for (Chain* k = cuts; k; k = k->next) {
      if (!boxesMeet(c->box, k->box, kTolerance)) continue;
      KeyedRun run;
      if (runAlongCrease(c->items, length, k, &run)) runs.push_back(run);
    }
    // Orders the runs by their place along the crease; runs with equal keys keep the order of the
    // cut chains.
    std::stable_sort(runs.begin(), runs.end(), [](const KeyedRun& a, const KeyedRun& b) { return a.key < b.key; });
    // A single run that starts with a plain cut adds nothing to the crease. A single run of
    // another type stays, and so do two or more runs of whatever type.
    if (runs.size() == 1 && runs[0].items->typeCode == kCut) {
      engine::freeItemList(&runs[0].items);
      runs.clear();
    }
    cutCreaseIntoItems(*c, length, closed, runs, result);
    // The chains hold copies of their own, so the runs' items are released here.
    for (KeyedRun& run : runs) engine::freeItemList(&run.items);
  }
}

}  // namespace

Chain* preparePartCreases(engine::EngineContext* workspace, engine::EngineContext* source, engine::ItemTreeNode* part,
                          const Chain* chains, PartLines* lines, const PartLineSteps& steps) {
  // 1. The pending lines, their Beziers as arcs, the tear lines apart.
  engine::ItemListPtr pending(lines->pending);
  // The list now belongs to this function, and the caller's pointer is cleared so that it is not
  // freed twice. Strip lines from an earlier use of the same structure are released next.
  lines->pending = nullptr;
  engine::freeItemList(&lines->extra);
  lines->extraCount = 0;
  engine::approximateBeziersTol(workspace, engine::kBezierToleranceFixed, kBezierTolerance, pending.head());
  engine::ItemListPtr tears = takeItems(pending.head(), [](const Item* i) { return i->typeCode == kTear; });
  engine::mergeContinuingItems(tears.get(), kTolerance, 0);

  // 2. Bend pieces over the bridges.
  engine::ItemListPtr bridges = bridgePieces(chains);

  // 3. Split at crossings, chained at corners; dense patterns generic.
  if (pending) {
    engine::checkListOverlaps(kTolerance, pending.head());
    // The pattern count needs the length of a whole stretch between corners; measured on the
    // single pieces left by the splitting, dense patterns would seem to repeat too seldom.
    Chain* split = splitChainsAtCorners(workspace, pending.release(), kPartCornerAngle);
    genericForDensePatterns(workspace, split);
    pending = engine::mergeChainsToList(&split);
  }

  // 4. Tear strips.
  if (steps.findTearStrips)
    lines->extraCount = steps.findTearStrips(workspace, part, &lines->creases, tears.head(), pending.head(),
                                             &lines->specialRules, &lines->extra);

  // 5. Patterned lines.
  engine::ItemListPtr plain;
  engine::ItemListPtr expanded = expandPatterned(workspace, pending.head(), plain.head());

  // 6. The part's cut lines, with the expanded pieces.
  engine::ItemListPtr cutLines = partCutLines(source, part);
  engine::appendItemChain(expanded.release(), cutLines.head());

  // 7. The working list.
  engine::ItemListPtr working = std::move(tears);
  engine::appendItemChain(plain.release(), working.head());
  if (bridges) {
    // The bend pieces are appended after the splitting, so they cut the other lines but are not
    // split by one another.
    splitAtBridges(working.get(), bridges.get());
    engine::appendItemChain(bridges.release(), working.head());
  }

  // 8. Chains.
  Chain* cutChains = engine::collectSectionChains(workspace, cutLines.release(), engine::kChainMatchingWithinTurn,
                                                  kPartCornerAngle, kTolerance);
  // Pairing, the special layer and the merging each take their lines out of the working list
  // first. What is left is chained as creases, with a limit of 0.1745 radians (about 10 degrees)
  // against about 65 degrees for the cuts.
  Chain* paired = pairReversePartialCuts(working.head());
  engine::ItemListPtr special = takeItems(working.head(), [](const Item* i) { return i->pen == kSpecialLayer; });
  Chain* merged = mergeChainsWithReference(working.head(), cutChains);
  Chain* creaseChains = engine::collectSectionChains(workspace, working.release(), engine::kChainMatchingWithinTurn,
                                                     kCreaseChainAngle, kTolerance);
  Chain* specialRuleChains = takeChains(&creaseChains, [](const Item* i) { return i->typeCode == kSpecialRule; });
  // These chains must leave the cut chains before fileCreases, or they would be snapped onto
  // creases as ordinary cuts. Without special rules they take that list's place and still reach
  // the result.
  Chain* partialCutChains = takeChains(&cutChains, [](const Item* i) { return i->pen == kPartialCutLayer; });
  if (specialRuleChains)
    attachChainsToSpecialRules(&specialRuleChains, &partialCutChains);
  else
    engine::appendChainList(partialCutChains, &specialRuleChains);
  Chain* specialChains = engine::collectSectionChains(workspace, special.release(), engine::kChainMatching, 0.0f, kTolerance);

  // 9-10. Creases cut into their items with the cuts along them.
  Chain* result = nullptr;
  fileCreases(creaseChains, cutChains, &result);
  // The result holds copies, so both sources can go.
  engine::freeChainList(creaseChains);
  engine::freeChainList(cutChains);

  // 11. The rest of the result.
  engine::appendChainList(specialRuleChains, &result);
  engine::appendChainList(merged, &result);
  engine::appendChainList(paired, &result);
  engine::appendChainList(specialChains, &result);
  // Joining comes last because it works on the complete result.
  joinCreaseChains(source ? source : workspace, part, {}, &result);
  return result;
}

}  // namespace fold
