/*
 * Gathers the lines lying inside each face and, separately, joins slot openings to the outlines of
 * parts. For a face, buildFaceInsideLines clips the design's chains to the outline, drops what
 * runs along it or lies in holes, opens perforation gaps, settles the new lines against those the
 * face already has, and stores the result. mergeSlotOpenings closes a loop between a chain and its
 * nearest partner, cuts a strip off it along the partner and unites that strip with the parts that
 * take it. Both work on linked item lists edited in place, so ownership moves by release, and a
 * node must be unlinked before it is freed. Boxes, middles and on-outline tests come from the same
 * small helpers.
 */
#include "fold/faces/face_inside_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/bridge_gaps.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "fold/board/board_look.h"
#include "fold/creases/crease_trims.h"
#include "fold/creases/face_lines.h"
#include "fold/faces/face_frames.h"
#include "fold/faces/face_interior.h"
#include "fold/mesh/bend_split.h"
#include "fold/model/face.h"
#include "fold/model/part_faces.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::BoundingBox;
using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kShortAlongOutline = 1.5f;  // times the caliper
// A bridge whose gap would come this close to either end of its line is not opened, so no sliver
// is left there.
constexpr float kBridgeEndClearance = 0.1f;
// Also the starting distance in snapOldEnds, so an end farther away than this finds no target and
// stays where it is.
constexpr float kSnap = 0.1f;
constexpr float kOverOld = 0.15f;
constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;
constexpr int16_t kPerforation = 3;
constexpr int16_t kPartialCut = 4;
constexpr int16_t kSpecialRule = 13;
constexpr int16_t kConnector = 107;
constexpr int16_t kTear = 205;
constexpr int16_t kPerforationLayer = 3;

// A box with its limits the wrong way round holds nothing; boxesMeet has to ask first, since the
// comparisons there assume ordered limits.
bool boxEmpty(const BoundingBox& b) {
  return b.xmin > b.xmax || b.ymin > b.ymax;
}

// Boxes that merely touch count as meeting. This is only a quick rejection before the costlier
// clipping, so a false yes does no harm.
bool boxesMeet(const BoundingBox& a, const BoundingBox& b) {
  if (boxEmpty(a) || boxEmpty(b)) return false;
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

Point2D middleOf(const Item& item) {
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

bool onList(Point2D p, const Item* list) {
  return engine::distanceToList(p, list) < kTolerance;
}

bool isCreaseLike(int16_t t) {
  return t == 2 || t == 5 || t == 6 || t == 15;
}

// Unlinks and frees the items the predicate picks.
template <typename Pred>
void dropItems(Item** list, Pred pick) {
  // The slot is the pointer that leads to the current item, so the head is removed like any other
  // item. After a removal the slot stays put, because it already leads to the next item.
  for (Item** slot = list; *slot;) {
    if (pick(**slot)) {
      Item* gone = *slot;
      *slot = gone->next;
      // Cut loose first, because freeItemList frees whole chains and would take the rest of the
      // list along.
      gone->next = nullptr;
      engine::freeItemList(&gone);
    } else {
      slot = &(*slot)->next;
    }
  }
}

// The lines of the chains that the face takes: each chain's cut items, or
// all its items unless it is a special rule, cut to the face's inside.
engine::ItemListPtr linesInFace(const Face& face, const BoundingBox& faceBox, const Chain* chains) {
  engine::ItemListPtr lines;
  for (const Chain* c = chains; c; c = c->next) {
    const Item* first = c->items;
    // Only the first item's type decides whether the chain is skipped here.
    if (!first || first->typeCode <= 0 || first->typeCode == kConnector) continue;
    if (!boxesMeet(c->box, faceBox)) continue;
    // Cuts have priority: a chain of cuts and creases hands over its cuts alone, and its creases
    // are left out. Only a chain without any cut is copied whole, and one that begins with a
    // special rule then gives nothing.
    engine::ItemListPtr copy(engine::copyItemsOfType(kCut, c->items));
    if (!copy) {
      if (first->typeCode == kSpecialRule) continue;
      copy = engine::copyItemListPtr(c->items);
    }
    engine::splitListByRegionSection(face.outline, true, false, 0, false, kTolerance, copy.head());
    engine::appendItemChain(copy.release(), lines.head());
  }
  return lines;
}

// Lines along the outline (an end on it and short, or the middle on it too)
// and lines inside a hole leave the list.
void dropLinesOnOutlineAndHoles(const Face& face, float caliper, Item** lines) {
  // With a caliper of 0.5 a line with an end on the outline goes when it is at most 0.75 long; a
  // longer one goes only if its middle is on the outline too, so a long line that merely starts at
  // the edge stays. Holes are judged by the middle alone. Items that are not path items stay.
  dropItems(lines, [&](const Item& item) {
    if (!engine::isPathItem(&item)) return false;
    const Point2D a = engine::pathStart(item), b = engine::pathEnd(item);
    if (onList(a, face.outline) || onList(b, face.outline)) {
      if (engine::itemLength(&item) <= kShortAlongOutline * caliper) return true;
      if (onList(middleOf(item), face.outline)) return true;
    }
    const Point2D m = middleOf(item);
    for (const engine::Loop* hole = face.holes; hole; hole = hole->next)
      if (hole->items && engine::classifyPointInList(m, hole->items, kTolerance) == 1) return true;
    return false;
  });
}

// Clipping leaves loose pieces; chaining them and merging the chains gives one list again, with
// connected pieces in sequence. The caller's list is released into the chains, so the caller must
// go on with the returned list.
engine::ItemListPtr chainedAgain(engine::EngineContext* workspace, engine::ItemListPtr&& lines) {
  if (!lines) return nullptr;
  Chain* chains =
      engine::collectSectionChains(workspace, lines.release(), engine::kChainMatching, 0.0f, kTolerance);
  return engine::mergeChainsToList(&chains);
}

// A piece of the line from a to b along it, without bridges.
Item* linePiece(const LineItem& line, float a, float b) {
  auto* piece = static_cast<LineItem*>(engine::copyItem(&line));
  piece->next = nullptr;
  // The bridges belong to the whole line, not to a part of it. For perforations they are also what
  // the pieces have just been cut at.
  engine::setLineBridges(nullptr, piece);
  piece->geometry = engine::segmentPiece(line.geometry, a, b);
  return piece;
}

// The old item cut away between the projections of a and b on it: the
// pieces before and after (either may be missing) replace it in the list.
void cutOutUnder(Item** slot, Point2D a, Point2D b) {
  Item* old = *slot;
  auto* line = engine::asLine(old);
  if (!line) return;
  Point2D foot;
  float from = 0.0f, to = 0.0f, distance = 0.0f;
  engine::nearestPointOnPath(*old, a, foot, from, distance);
  engine::nearestPointOnPath(*old, b, foot, to, distance);
  if (from > to) std::swap(from, to);
  const float length = line->geometry.length;
  Item* pieces = nullptr;
  if (from > kTolerance) engine::appendItem(&pieces, linePiece(*line, 0.0f, from));
  if (length - to > kTolerance) engine::appendItem(&pieces, linePiece(*line, to, length));
  // The tail is detached before the old item is freed and then hung behind the pieces. When no
  // piece is long enough to keep, the slot leads straight to the tail.
  Item* rest = old->next;
  old->next = nullptr;
  engine::freeItemList(&old);
  engine::appendItemChain(rest, &pieces);
  *slot = pieces;
}

// Old items snap their ends onto the nearest new end within 0.1.
void snapOldEnds(Item* old, const Item* fresh) {
  std::vector<Point2D> ends;
  for (const Item* n = fresh; n; n = n->next)
    if (engine::isPathItem(n)) {
      ends.push_back(engine::pathStart(*n));
      ends.push_back(engine::pathEnd(*n));
    }
  if (ends.empty()) return;
  // The limit shrinks with each hit, so the closest end wins: with new ends 0.08 and 0.03 away,
  // the one at 0.03 is taken. A point with no new end in reach comes back unchanged.
  auto nearest = [&](Point2D p) {
    Point2D best = p;
    float d = kSnap;
    for (Point2D e : ends) {
      const float e2 = engine::pointDistance(p, e);
      if (e2 <= d) {
        d = e2;
        best = e;
      }
    }
    return best;
  };
  for (Item* i = old; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    const Point2D a = engine::pathStart(*i), b = engine::pathEnd(*i);
    const Point2D na = nearest(a), nb = nearest(b);
    // Items whose ends both stay are not rewritten, which keeps their geometry exactly as it was.
    if (engine::pointDistance(a, na) > 0.0f || engine::pointDistance(b, nb) > 0.0f)
      engine::setItemEnds(na, nb, *i);
  }
}

// Each new line over an old one (its middle within 0.15): a cut over a
// crease-like line makes it a crease cut away under the cut, an old
// perforation goes, and a new line of another kind goes.
void settleOverlaps(Item** old, Item** fresh) {
  for (Item** ns = fresh; *ns;) {
    Item* n = *ns;
    if (!engine::isPathItem(n)) {
      ns = &n->next;
      continue;
    }
    const Point2D m = middleOf(*n);
    // Only the first old item found under the new line's middle is dealt with; the search starts
    // from the head again for each new line, as the old list may have changed meanwhile.
    Item** os = old;
    while (*os &&
           !((*os)->typeCode > 0 && engine::isPathItem(*os) && engine::distanceToItem(m, **os) <= kOverOld))
      os = &(*os)->next;
    bool dropNew = false;
    if (*os) {
      Item* o = *os;
      if ((n->typeCode == kCut || n->typeCode == kPartialCut) && isCreaseLike(o->typeCode)) {
        // The type is set before the cut because the remaining pieces are copies of this item. An
        // old item that cutOutUnder cannot cut stays whole but becomes a crease all the same.
        o->typeCode = kCrease;
        cutOutUnder(os, engine::pathStart(*n), engine::pathEnd(*n));
      } else if (o->typeCode == kPerforation) {
        *os = o->next;
        // This holds for a new line of any type, so a new perforation replaces the old one instead
        // of doubling it. A new cut over an old cut meets none of the three cases, and both stay.
        o->next = nullptr;
        engine::freeItemList(&o);
      } else if (n->typeCode != kCut && n->typeCode != kPartialCut) {
        dropNew = true;
      }
    }
    if (dropNew) {
      *ns = n->next;
      n->next = nullptr;
      engine::freeItemList(&n);
    } else {
      ns = &n->next;
    }
  }
}

}  // namespace

// The gap is 3 percent of the caliper, held between 0.08 and 0.36: a caliper of 0.5 gives 0.08, 4
// gives 0.12 and 20 gives 0.36.
float perforationBridgeGap(float caliper) {
  return std::clamp(std::max(0.2f, caliper) * 0.03f, 0.08f, 0.36f);
}

void openPerforationBridges(float caliper, Item** list) {
  const float g = perforationBridgeGap(caliper);
  for (Item** slot = list; *slot;) {
    Item* item = *slot;
    auto* line = engine::asLine(item);
    if (!line || item->typeCode != kPerforation || item->subtype != kPerforationLayer) {
      slot = &item->next;
      continue;
    }
    engine::BridgeLayout layout;
    engine::lineBridgeLayout(line, layout);
    const float length = line->geometry.length;
    std::vector<float> cuts;
    for (int k = 1; k <= layout.bridgeCount; ++k) {
      const float e = engine::bridgeCentre(layout, k, length);
      if (e - g / 2.0f > kBridgeEndClearance && length - kBridgeEndClearance > e + g / 2.0f)
        cuts.push_back(e);
    }
    // The pieces are built in one pass from the start of the line, which needs the centres in
    // ascending order.
    std::sort(cuts.begin(), cuts.end());
    // Without a usable bridge the item stays as it is, bridge data included.
    if (cuts.empty()) {
      slot = &item->next;
      continue;
    }
    Item* pieces = nullptr;
    float from = 0.0f;
    for (float e : cuts) {
      if (e - g / 2.0f > from) engine::appendItem(&pieces, linePiece(*line, from, e - g / 2.0f));
      // Gaps that overlap run together: the start never moves back, and the test above leaves out
      // a piece that would have no length.
      from = std::max(from, e + g / 2.0f);
    }
    engine::appendItem(&pieces, linePiece(*line, from, length));
    Item* rest = item->next;
    item->next = nullptr;
    engine::freeItemList(&item);
    Item* tail = pieces;
    while (tail->next) tail = tail->next;
    tail->next = rest;
    *slot = pieces;
    // Continues behind the last piece; the new pieces keep type and subtype and would otherwise be
    // examined again.
    slot = &tail->next;
  }
}

// Does nothing without a design or chains. Faces without an outline are passed over.
void buildFaceInsideLines(engine::EngineContext* workspace, SceneDesign* design, const Chain* chains) {
  if (!design || !chains) return;
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (!face->outline) continue;
    const BoundingBox faceBox = engine::pathListBox(face->outline);
    engine::ItemListPtr fresh = linesInFace(*face, faceBox, chains);
    dropLinesOnOutlineAndHoles(*face, design->caliper, fresh.head());
    fresh = chainedAgain(workspace, std::move(fresh));
    openPerforationBridges(design->caliper, fresh.head());
    engine::approximateBeziers(workspace, fresh.head());
    // A face that gains no new line keeps its stored inside lines untouched, since nothing is
    // stored for it.
    if (!fresh) continue;

    // Snapping and overlap settling work on a copy, so these steps leave the face's own
    // insideItems alone.
    engine::ItemListPtr old = engine::copyItemListPtr(face->insideItems);
    engine::approximateBeziers(workspace, old.head());
    snapOldEnds(old.get(), fresh.get());
    // Dropped only after the snapping, so the ends of these lines have still served as targets,
    // but before settling, so they cannot displace old lines.
    dropItems(fresh.head(), [](const Item& i) { return i.typeCode == kTear; });
    settleOverlaps(old.head(), fresh.head());
    engine::appendItemChain(fresh.release(), old.head());

    // Old and new lines are chained together, so a chain can run across both.
    Chain* all = old ? engine::collectSectionChains(workspace, old.release(), engine::kChainMatching, 0.0f, kTolerance)
                     : nullptr;
    Chain* cuts = nullptr;
    Chain* others = nullptr;
    while (all) {
      Chain* c = all;
      all = c->next;
      // Each chain is unlinked before it is appended, or the chains behind it would go into the
      // same group.
      c->next = nullptr;
      engine::appendChainList(c, c->items && c->items->typeCode == kCut ? &cuts : &others);
    }
    // Only chains that do not begin with a cut are fitted to the outline. They are then put behind
    // the cuts, so the merged list starts with the cut chains.
    fitCreaseChainsInFace(design, face->outline, false, &others);
    engine::appendChainList(others, &cuts);
    Item* lines = engine::mergeChainsToList(&cuts).release();
    // The old lines may have brought types back in that were removed from the new ones, so the
    // final list is filtered once more.
    dropItems(&lines,
              [](const Item& i) { return i.typeCode == kTear || i.typeCode == 15 || i.typeCode == 256; });
    storeFaceInsideLines(workspace, design, face, lines);
  }
}

namespace {

constexpr float kConnectorReach = 30.0f;
// Added to the crease's bend width to give the depth of the strip along the partner.
constexpr float kOpeningMargin = 0.5f;

Item* connector(Point2D a, Point2D b) {
  engine::LineItem* line = engine::makeLine(a, b);
  line->typeCode = kConnector;
  return line;
}

// Straight from the first start to the last end; bends in between do not count.
Point2D directionOf(const Item* list) {
  Point2D s{}, e{};
  engine::itemListEndPoints(list, &s, &e);
  return e - s;
}

// The part of a copy of the list inside the region.
engine::ItemListPtr insideCopy(const Item* list, const Item* region) {
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  engine::splitListByRegionSection(region, true, false, 0, false, kTolerance, copy.head());
  return copy;
}

// The opening between the chain's part and its partner's: the strip along
// the partner cut off the loop the two close, or null.
engine::ItemListPtr slotOpening(const SceneDesign* design, const Item* region, Item** part, Item** partner) {
  // The part must run against the partner, otherwise the two connectors would cross and the loop
  // would not enclose the space between them. Both lists may come back reversed to the caller.
  if (Point2D a = directionOf(*part), b = directionOf(*partner); engine::dot(a, b) > 0.0f)
    engine::reverseItemChain(part);
  Point2D ps{}, pe{}, qs{}, qe{};
  engine::itemListEndPoints(*part, &ps, &pe);
  engine::itemListEndPoints(*partner, &qs, &qe);
  engine::ItemListPtr loop = engine::copyItemListPtr(*partner);
  engine::appendItem(loop.head(), connector(qe, ps));
  engine::appendItemChain(engine::copyItemList(*part), loop.head());
  engine::appendItem(loop.head(), connector(pe, qs));
  // Where the ends of part and partner already coincide, the connector has no length and is taken
  // out.
  engine::dropZeroLengthLines(loop.head());
  // The loop is made counter-clockwise, and the partner is turned with it, so that the sign of the
  // offset below means the same side whichever way the chains were drawn.
  if (engine::itemListSignedArea(loop.get()) < 0.0) {
    engine::reverseItemChain(loop.head());
    engine::reverseItemChain(part);
    engine::reverseItemChain(partner);
  }
  Point2D inner;
  if (!engine::interiorPointOfList(loop.get(), &inner) ||
      engine::classifyPointInList(inner, region, kTolerance) != 1) {
    loop.reset();
    return nullptr;
  }
  const float h = bendWidth(design, kCrease);
  // Example: the partner runs from (0,0) to (10,0), the part lies at y = 4 and the bend width is
  // 1. The offset line lies at y = 1.5 and, once reversed, runs from x = 10 to x = 0. The loop
  // from its end round to its start supplies the other three sides, giving a strip 10 by 1.5.
  engine::ItemListPtr offset = engine::offsetListSafe(-(h + kOpeningMargin), 0, 0, *partner);
  engine::reverseItemChain(offset.head());
  engine::splitListByRegionSection(loop.get(), true, false, 0, false, kTolerance, offset.head());
  engine::ItemListPtr opening;
  // If half of the partner's length or less is left of the offset after clipping, there is no
  // usable strip and the result is null.
  if (offset && engine::itemListLength(offset.get()) > engine::itemListLength(*partner) / 2.0f) {
    Point2D os{}, oe{};
    engine::itemListEndPoints(offset.get(), &os, &oe);
    opening = sublistBetweenPoints(loop.get(), oe, os);
    // The inner side of the strip is no design line, so it is marked as connector; takesOpening
    // and piecesOutside recognise it by this type.
    engine::setListType(offset.get(), kConnector);
    for (Item* i = offset.get(); i; i = i->next) i->subtype = 0;
    engine::appendItemChain(offset.release(), opening.head());
  }
  return opening;
}

// Whether the part takes the opening: a partial cut of the opening on its
// outline, none of the opening's connectors inside it, and not both ends
// of the partner on it.
bool takesOpening(const PieceFaceEntry& entry, const Item* opening, const Item* partner) {
  if (!entry.outline) return false;
  bool partialCut = false;
  for (const Item* i = opening; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    const Point2D m = middleOf(*i);
    if (i->typeCode == kPartialCut && onList(m, entry.outline)) partialCut = true;
    if (i->typeCode == kConnector && engine::classifyPointInList(m, entry.outline, kTolerance) != 2)
      return false;
  }
  if (!partialCut) return false;
  Point2D s{}, e{};
  engine::itemListEndPoints(partner, &s, &e);
  // A part with both partner ends on its outline is refused even when the other conditions hold.
  return !(onList(s, entry.outline) && onList(e, entry.outline));
}

// The union of two closed outlines, counter-clockwise; null when it is not
// one loop.
engine::ItemListPtr unitedOutline(const Item* a, const Item* b) {
  engine::UniteRegionsOptions options;
  options.closeAlways = true;
  options.strict = true;
  engine::Loop* loops = nullptr;
  // Copies go in, so the outlines passed by the caller stay valid whether or not the union
  // succeeds.
  engine::uniteRegions({engine::copyItemList(a), engine::copyItemList(b)}, options, &loops);
  engine::ItemListPtr united;
  if (engine::Loop* largest = engine::largestLoop(loops)) united = engine::copyItemListPtr(largest->items);
  engine::releaseLoopTreesAndItems(&loops);
  if (united && engine::itemListSignedArea(united.get()) < 0.0) engine::reverseItemChain(united.head());
  return united;
}

// The chain's pieces outside the merged outline, each tied by connectors
// to the nearest connector end of the outline within 0.005 .. 30.
engine::ItemListPtr piecesOutside(const Item* part, const Item* outline) {
  engine::ItemListPtr pieces = engine::copyItemListPtr(part);
  engine::splitListByRegionSection(outline, false, false, 0, false, kTolerance, pieces.head());
  std::vector<Point2D> ends;
  for (const Item* i = outline; i; i = i->next)
    if (i->typeCode == kConnector && engine::isPathItem(i)) {
      ends.push_back(engine::pathStart(*i));
      ends.push_back(engine::pathEnd(*i));
    }
  auto nearest = [&](Point2D p, Point2D* out) {
    float best = 1e30f;
    for (Point2D e : ends)
      if (engine::pointDistance(p, e) < best) {
        best = engine::pointDistance(p, e);
        *out = e;
      }
    return best > kTolerance && best <= kConnectorReach;
  };
  Chain* runs = pieces ? engine::collectSectionChains(nullptr, pieces.release(), engine::kChainMatching, 0.0f,
                                                     kTolerance)
                      : nullptr;
  engine::ItemListPtr out;
  for (Chain* c = runs; c; c = c->next) {
    if (!c->items) continue;
    Point2D s{}, e{}, to{};
    engine::itemListEndPoints(c->items, &s, &e);
    Item* run = c->items;
    // The items move on to the result; clearing the pointer keeps freeChainList from freeing them
    // with the chains.
    c->items = nullptr;
    if (nearest(s, &to)) engine::prependItem(&run, connector(to, s));
    if (nearest(e, &to)) engine::appendItem(&run, connector(e, to));
    engine::appendItemChain(run, out.head());
  }
  engine::freeChainList(runs);
  return out;
}

}  // namespace

// Returns 1 when at least one part took an opening, else 0, also when an argument other than the
// workspace is null. Part outlines grow while the chains are worked through, so later chains are
// tested against the enlarged outlines.
int mergeSlotOpenings(engine::EngineContext* workspace, SceneDesign* design, const Item* region,
                      const Chain* partnerChains, const Chain* chains, PieceFaceEntry** parts) {
  (void)workspace;
  if (!design || !region || !partnerChains || !chains || !parts) return 0;
  const BoundingBox regionBox = engine::pathListBox(region);
  int result = 0;
  for (const Chain* c = chains; c; c = c->next) {
    if (!c->items || !boxesMeet(c->box, regionBox)) continue;
    engine::ItemListPtr part = insideCopy(c->items, region);
    Chain* partnerChain = part ? nearestChainWithin(part.get(), const_cast<Chain*>(partnerChains)) : nullptr;
    engine::ItemListPtr partner = partnerChain ? insideCopy(partnerChain->items, region) : nullptr;
    const engine::ItemListPtr opening =
        part && partner ? slotOpening(design, region, part.head(), partner.head()) : nullptr;
    PieceFaceEntry* taker = nullptr;
    if (opening) {
      for (PieceFaceEntry** slot = parts; *slot;) {
        PieceFaceEntry* entry = *slot;
        if (!takesOpening(*entry, opening.get(), partner.get())) {
          slot = &entry->next;
          continue;
        }
        // The first part to take the opening is united with it. Each later one is united with that
        // part's outline, which already contains the opening, so parts on both sides of a slot
        // become one entry.
        const Item* with = taker ? taker->outline : opening.get();
        engine::ItemListPtr merged = unitedOutline(entry->outline, with);
        // A failed union leaves both the entry and the taker as they were, and the search goes on.
        if (!merged) {
          slot = &entry->next;
          continue;
        }
        if (!taker) {
          engine::freeItemList(&entry->outline);
          entry->outline = merged.release();
          taker = entry;
          slot = &entry->next;
        } else {
          engine::freeItemList(&taker->outline);
          taker->outline = merged.release();
          *slot = entry->next;
          entry->next = nullptr;
          freePieceFaceEntries(&entry);
        }
      }
    }
    // Done once all unions for this opening are finished: the leftover pieces and the box must
    // match the final outline.
    if (taker) {
      result = 1;
      engine::appendItemChain(piecesOutside(part.get(), taker->outline).release(), &taker->extraLines);
      taker->box = engine::pathListBox(taker->outline);
    }
  }
  return result;
}

}  // namespace fold
