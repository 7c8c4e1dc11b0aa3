/*
 * Cleans the outline of a flat face and sorts what lies within it into holes and inside lines. The
 * outline is repaired first, made counter-clockwise and stored with its clockwise holes. The
 * inside lines are then split, chained, turned into holes where they close, and reduced to
 * straight pieces. Both halves write through the store helpers, which also update the same face in
 * every other design of the scene with the same master. Those faces share the outline and hole
 * list by pointer, while each gets its own copy of the inside lines.
 */
#include "fold/faces/face_interior.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_queries.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/face_lines.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/outlines/face_outlines.h"
#include "fold/outlines/outline_holes.h"

namespace fold {

using engine::kPointTolerance;

namespace {

using engine::Item;
using engine::Loop;
using engine::Point2D;

constexpr float kGapTolerance = 0.025f;
// Largest loss of box width or height that the clean-up may cause before the outline is traced
// again.
constexpr float kLostOutline = 0.1f;
constexpr float kChainTolerance = 0.01f;
constexpr float kClosedEnds = 0.1f;
// A closed chain is thin when its area is below this share of its length. A long strip of width w
// has an area of about w times half its length, so it is thin when w is under about twice the
// point tolerance.
constexpr float kThinLoopShare = engine::kPointTolerance;
constexpr int kItemNumberBound = 29900;
// Upper bound for the sum countChainCost returns, not for a plain count of items.
constexpr int kVertexBudget = 10000;
constexpr int kCrossingLimit = 1000000;
constexpr int kLoopFinderMode = 8;
constexpr int16_t kCut = 1;
constexpr int16_t kPerforation = 3;
constexpr int16_t kConstruction = 99;
constexpr int16_t kBend = 206;

bool isCutOrPerforation(const Item* i) {
  return i->typeCode == kCut || i->typeCode == kPerforation;
}

bool isMarked(const Item* i) {
  return i->pen == 3 || i->pen == 6;
}

// Items all cuts or perforations, one of them marked: a tear strip's or a
// part line's cut, which stays a line.
bool isMarkedCutRun(const Item* list) {
  if (!list) return false;
  bool marked = false;
  for (const Item* i = list; i; i = i->next) {
    if (!isCutOrPerforation(i)) return false;
    marked = marked || isMarked(i);
  }
  return marked;
}

// No item a cut or a perforation, all marked.
bool isMarkedLineRun(const Item* list) {
  // An empty list would pass the loop below untested, so it is ruled out here.
  if (!list) return false;
  for (const Item* i = list; i; i = i->next)
    if (isCutOrPerforation(i) || !isMarked(i)) return false;
  return true;
}

bool hasLineType(const Item* list, int16_t type) {
  for (const Item* i = list; i; i = i->next)
    if (i->typeCode == type) return true;
  return false;
}

// An arc is a line item with a radius above zero; a straight line has none.
bool isCurved(const Item* i) {
  if (i->kind == engine::ItemKind::Bezier) return true;
  const engine::LineItem* l = engine::asLine(i);
  return l && l->geometry.radius > 0.0f;
}

bool hasCurves(const Item* list) {
  for (const Item* i = list; i; i = i->next)
    if (isCurved(i)) return true;
  return false;
}

engine::BoundingBox boxOf(const Item* list) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  return box;
}

// Boxes that only touch count as overlapping, even with a margin of 0.
bool boxesOverlap(const engine::BoundingBox& a, const engine::BoundingBox& b, float margin) {
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

Point2D midpointOf(const Item& item) {
  Point2D m{};
  engine::itemMidpoint(item, m);
  return m;
}

// The tolerance holds for x and y separately, so points may lie up to about 1.4 tolerances apart
// on a diagonal.
bool coincide(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance;
}

// Whether some item of a crosses or meets some item of b.
bool itemsCross(const Item* a, const Item* b) {
  engine::CurveHit hits[engine::kMaxPairHits];
  for (const Item* i = a; i; i = i->next)
    for (const Item* j = b; j; j = j->next)
      if (engine::intersectPathItems(*i, *j, kPointTolerance, hits) > 0) return true;
  return false;
}

// The loop takes over the items; it is not linked into a list yet.
Loop* holeOf(Item* items) {
  Loop* loop = engine::newLoop();
  loop->items = items;
  loop->kind = engine::kLoopHole;
  return loop;
}

// Holes run clockwise.
void makeClockwise(Item** list) {
  // A positive signed area means counter-clockwise, so such a list is turned round.
  if (engine::itemListSignedArea(*list) > 0.0) engine::reverseItemChain(list);
}

// ---------------------------------------------------------------- outline

// The outline traced again round a clean-up that lost part of it: from 1
// left of the old box at half its height with the gap ladder; else the
// largest chain of the list (by box area) is the outline and the other
// chains its holes, in place of *holes. The list is consumed.
engine::ItemListPtr retraceOutline(engine::EngineContext* workspace, engine::ItemListPtr&& list,
                                   const engine::BoundingBox& oldBox, Loop** holes) {
  // For an old box of 0 .. 10 by 0 .. 6 the trace starts at (-1, 3), outside the outline.
  const Point2D from{oldBox.xmin - 1.0f, 0.5f * (oldBox.ymin + oldBox.ymax)};
  // The trace works on a copy, so that the list is still whole for the chains below when no path
  // is found.
  engine::ItemListPtr path = engine::followPathWithGapLadder(workspace, engine::copyItemListPtr(list.get()), from);
  if (path) {
    list.reset();
    return path;
  }
  engine::Chain* chains =
      engine::collectSectionChains(workspace, list.release(), engine::kChainMatching, 0.0f, kChainTolerance);
  engine::joinOpenChains(kGapTolerance, 1, &chains);
  engine::Chain* best = nullptr;
  // Starting below zero lets a chain with a flat box, such as one horizontal line, still be
  // chosen.
  double bestArea = -1.0;
  for (engine::Chain* c = chains; c; c = c->next) {
    const engine::BoundingBox b = boxOf(c->items);
    const double area = double(b.xmax - b.xmin) * double(b.ymax - b.ymin);
    if (area > bestArea) {
      best = c;
      bestArea = area;
    }
  }
  if (!best) return nullptr;
  // The old holes are freed only once a new outline is certain; on the null return above they stay
  // with the caller.
  engine::freeLoopList(holes);
  engine::ItemListPtr outline;
  for (engine::Chain* c = chains; c;) {
    engine::Chain* next = c->next;
    Item* items = c->items;
    // The items are detached first, so that they pass to the outline or a hole and the chain is
    // freed empty.
    c->items = nullptr;
    if (c == best) {
      outline.reset(items);
      closeListGaps(outline.get(), kGapTolerance);
    } else if (items) {
      makeClockwise(&items);
      engine::appendLoop(holeOf(items), holes);
    }
    engine::freeChain(&c);
    c = next;
  }
  return outline;
}

// ------------------------------------------------------------------ holes

// Two holes whose items cross become one when their union is one loop.
void mergeOverlappingHoles(Loop** holes) {
  // Hole a keeps its place and takes over the union, so the holes after b are tested against the
  // grown a.
  for (Loop* a = *holes; a; a = a->next) {
    for (Loop* b = a->next; b;) {
      Loop* next = b->next;
      // The cheap box test comes first. A hole lying wholly inside another without meeting its
      // items is not merged.
      if (!a->items || !b->items || !boxesOverlap(boxOf(a->items), boxOf(b->items), 0.0f) ||
          !itemsCross(a->items, b->items)) {
        b = next;
        continue;
      }
      // The union is built from copies, so both holes are unchanged when it does not come out as a
      // single loop.
      Item* aCopy = engine::copyItemList(a->items);
      engine::ItemTreeNode* aTree = nullptr;
      engine::buildItemTree(&aCopy, 0, &aTree);
      Item* aItems = nullptr;
      engine::collectItemNodes(aTree, &aItems);
      Item* bCopy = engine::copyItemList(b->items);
      engine::ItemTreeNode* bTree = nullptr;
      engine::buildItemTree(&bCopy, 0, &bTree);
      Item* bItems = nullptr;
      engine::collectItemNodes(bTree, &bItems);
      Loop* merged = nullptr;
      engine::combineRegions(aItems, aTree, bItems, bTree, 3, &merged);
      engine::freeItemTree(&aTree);
      if (merged && !merged->next && merged->items) {
        engine::freeItemList(&a->items);
        a->items = merged->items;
        merged->items = nullptr;
        makeClockwise(&a->items);
        engine::unlinkLoop(b, holes);
        engine::freeLoopAndContents(&b);
      }
      engine::freeLoopList(&merged);
      b = next;
    }
  }
}

// A hole of other items than cuts that is made of two or more closed chains
// becomes one hole per chain.
void splitChainedHoles(engine::EngineContext* workspace, Loop** holes) {
  // The slot points at the link leading to the hole, so a hole can be replaced in place, at the
  // head of the list too.
  for (Loop** slot = holes; *slot;) {
    Loop* hole = *slot;
    bool onlyCuts = true;
    // A hole without items also passes as only cuts and is left alone.
    for (const Item* i = hole->items; i && onlyCuts; i = i->next) onlyCuts = i->typeCode == kCut;
    if (onlyCuts) {
      slot = &hole->next;
      continue;
    }
    // Chained from a copy: if one chain turns out open, the copy is thrown away and the hole stays
    // as it was.
    engine::Chain* chains = engine::collectSectionChains(workspace, engine::copyItemList(hole->items),
                                                         engine::kChainAll, 0.0f, kPointTolerance);
    bool allClosed = engine::countChains(chains) >= 2;
    for (const engine::Chain* c = chains; c && allClosed; c = c->next)
      allClosed = c->items && coincide(engine::itemListStart(c->items), engine::itemListEnd(c->items));
    if (!allClosed) {
      (void)engine::freeChainItems(&chains);
      slot = &hole->next;
      continue;
    }
    Loop* parts = nullptr;
    for (engine::Chain* c = chains; c; c = c->next) {
      Item* items = c->items;
      c->items = nullptr;
      makeClockwise(&items);
      engine::appendLoop(holeOf(items), &parts);
    }
    engine::freeChainList(chains);
    // There are at least two parts here, so the last one exists; the rest of the hole list is hung
    // behind it.
    Loop* last = parts;
    while (last->next) last = last->next;
    last->next = hole->next;
    hole->next = nullptr;
    engine::freeLoopAndContents(&hole);
    *slot = parts;
    // The walk goes on behind the new parts, which are single chains and need no second look.
    slot = &last->next;
  }
}

// Holes of marked cuts leave the list; their items are returned.
engine::ItemListPtr takeMarkedCutHoles(Loop** holes) {
  engine::ItemListPtr lines;
  for (Loop** slot = holes; *slot;) {
    Loop* hole = *slot;
    if (!isMarkedCutRun(hole->items)) {
      slot = &hole->next;
      continue;
    }
    *slot = hole->next;
    hole->next = nullptr;
    engine::appendItemChain(hole->items, lines.head());
    hole->items = nullptr;
    engine::freeLoop(&hole);
  }
  return lines;
}

// --------------------------------------------------------------- sharing

// The designs holding this face: every design of the scene with the same
// master, and the face of each at the face's position.
template <typename Fn>
void forEachCopyFace(engine::EngineContext* workspace, SceneDesign* design, Face* face, Fn fn) {
  const Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  // A design without a master is its own master. With master M and copies A and B, a call for A
  // visits M and B.
  const SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  const int32_t index = getFaceIndex(design, face);
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design) continue;
    const SceneDesign* m = d->masterDesign ? d->masterDesign : d;
    if (m != master) continue;
    // A shared outline section identifies the face first; its position in the face list is used
    // only when no section matches.
    Face* own = nullptr;
    for (Face* f = d->faces; f && !own; f = f->nextFace)
      if (face->outlineSection && f->outlineSection == face->outlineSection) own = f;
    if (!own && index > 0) own = getNthFace(d->faces, index);
    if (own && own != face) fn(d, own);
  }
}

void storeOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face, Item* outline,
                  Loop* holes) {
  // Kept for comparing pointers only: the copies that held the old outline are found by it after
  // the face has its new one.
  const Item* old = face->outline;
  if (face->outlineSection) {
    renumberFaceOutline(workspace, face, outline);
  } else {
    face->outline = outline;
  }
  face->holes = holes;
  forEachCopyFace(workspace, design, face, [&](SceneDesign*, Face* own) {
    // The copies take the list now on the face, not the argument, so they get what the renumbering
    // left there. Outline and holes are the same objects for all of them and must not be freed
    // through one face alone.
    if (own->outline == old || own->outlineSection == face->outlineSection) own->outline = face->outline;
    own->holes = face->holes;
  });
}

// Takes ownership of the lines; null leaves the face without any. The list passed must not be the
// face's current one, which is freed first.
void storeInsideLines(engine::EngineContext* workspace, SceneDesign* design, Face* face, Item* lines) {
  engine::ItemTreeNode* section = face->insideSection;
  engine::freeItemList(&face->insideItems);
  if (section) {
    engine::clearItemNode(section);
    engine::insertNumberedItems(workspace, engine::copyItemListPtr(lines), section, kItemNumberBound);
  }
  face->insideItems = lines;
  if (!section) return;
  forEachCopyFace(workspace, design, face, [&](SceneDesign*, Face* own) {
    // Only faces on the same section are updated. Without a section the lines belong to this face
    // alone and no copy is touched.
    if (own->insideSection != section) return;
    engine::freeItemList(&own->insideItems);
    own->insideItems = engine::copyItemList(lines);
  });
}

// ----------------------------------------------------------- inside lines

float chainLength(const engine::Chain* c) {
  return engine::itemListLength(c->items);
}

// The arcs are broken up in a copy, so a step can be tried without changing the chains.
int countChainCost(const engine::Chain* chains, float step, bool tessellate) {
  int cost = 0;
  for (const engine::Chain* c = chains; c; c = c->next) {
    engine::ItemListPtr copy = engine::copyItemListPtr(c->items);
    if (tessellate) tessellateArcsTol(copy.head(), step, 0.5f);
    // A chain of 4 straight lines costs 4 * 6 + 18 = 42; one that breaks up into 100 pieces costs
    // 618.
    cost += engine::countItems(copy.get()) * 6 + 18;
  }
  return cost;
}

// Drops the items whose midpoint lies inside a hole; true when one went.
bool dropItemsInHoles(const Loop* holes, Item** slot) {
  // The midpoint decides for the whole item: a line reaching into a hole stays uncut when its
  // midpoint is outside.
  bool dropped = false;
  while (*slot) {
    Item* item = *slot;
    const Point2D m = midpointOf(*item);
    bool inside = false;
    for (const Loop* h = holes; h && !inside; h = h->next)
      inside = h->items && engine::classifyPointInList(m, h->items, kPointTolerance) == 1;
    if (!inside) {
      slot = &item->next;
      continue;
    }
    *slot = item->next;
    engine::freeItem(&item);
    dropped = true;
  }
  return dropped;
}

// Whether the cleaning changed what the face's inside lines show: lines
// added, removed along the outline, in holes or as bends, split, turned
// into holes or kept as closed marked lines. Short chains left out of the
// count alone change nothing.
struct InsideChanges {
  // Once true it stays true, so the order of the steps reporting to it does not matter.
  bool any = false;
  void set(bool changed) { any = any || changed; }
};

}  // namespace

// Returns the number of inside chains, or 0 when the face is refused, has no lines to work on or
// has too many. A face that already has holes is refused, so a repeated call does not rework it.
// With keepMany the lines are kept whatever their number.
int buildFaceInterior(engine::EngineContext* workspace, SceneDesign* design, Face* face, bool keepMany) {
  if (!workspace || !design || !face || face->holes || !face->outline) return 0;
  const float caliper = design->caliper;

  // Slits: the way in of each is kept as an inside line.
  engine::ItemListPtr slits;
  {
    // The spurs are removed from a throwaway copy; only what was removed is kept, and the outline
    // itself is cleaned separately below.
    engine::ItemListPtr copy = engine::copyItemListPtr(face->outline);
    removeListSpurs(copy.head(), slits.head());
    copy.reset();
    engine::deleteLinesOfType(kConstruction, slits.head());
  }

  // The outline cleaned, its holes taken out.
  engine::ItemListPtr work = engine::copyItemListPtr(face->outline);
  closeListGaps(work.get(), kGapTolerance);
  // Measured before the construction lines go, so their extent counts in the test for a lost part.
  const engine::BoundingBox oldBox = boxOf(work.get());
  engine::deleteLinesOfType(kConstruction, work.head());
  engine::ItemListPtr outline = engine::copyItemListPtr(work.get());
  Loop* holes = cleanOutlineWithCaliper(caliper, outline.head());
  const engine::BoundingBox newBox = boxOf(outline.get());
  // Only shrinking counts: a width going from 100 to 99.85 loses 0.15 and is traced again, a wider
  // box is not. If the new trace fails, the cleaned outline is used, provided there is one.
  const bool lost = !outline || (oldBox.xmax - oldBox.xmin) - (newBox.xmax - newBox.xmin) > kLostOutline ||
                    (oldBox.ymax - oldBox.ymin) - (newBox.ymax - newBox.ymin) > kLostOutline;
  if (lost) {
    if (engine::ItemListPtr path = retraceOutline(workspace, std::move(work), oldBox, &holes))
      outline = std::move(path);
  }
  work.reset();
  if (!outline) {
    // Nothing to stand for the outline: the face is left as it was.
    engine::freeLoopList(&holes);
    return 0;
  }
  if (engine::itemListSignedArea(outline.get()) < 0.0) engine::reverseItemChain(outline.head());

  mergeOverlappingHoles(&holes);
  splitChainedHoles(workspace, &holes);
  // Comes after the splitting, so that a chain just separated from a mixed hole can still be
  // recognised as a marked cut run and returned to the lines.
  engine::ItemListPtr closing = takeMarkedCutHoles(&holes);
  // Outline and holes belong to the face and its copies from here on, and stay stored even when
  // the inside lines are skipped below.
  storeOutline(workspace, design, face, outline.release(), holes);

  if (!face->insideItems && !closing && !slits) return 0;

  // Inside lines: the face's, with the lines of marked holes, less those
  // along the outline, with the slits.
  InsideChanges changed;
  // Work goes on in a copy, so the face's own list can simply be kept if nothing changes.
  Item* lines = engine::copyItemList(face->insideItems);
  changed.set(closing != nullptr);
  engine::appendItemChain(closing.release(), &lines);
  changed.set(dropLinesAlongOutline(design, face->outline, &lines));
  changed.set(slits != nullptr);
  // Added after the lines along the outline have gone, because the slits come from the old outline
  // and are not put to that test.
  engine::appendItemChain(slits.release(), &lines);
  // Counted before the splitting; a higher count afterwards shows that some item was cut at a
  // crossing.
  const int16_t counted = engine::countItems(lines);
  engine::splitAtSelfCrossings(&lines, kCrossingLimit);
  changed.set(engine::countItems(lines) > counted);

  engine::Chain* chains =
      engine::collectSectionChains(workspace, lines, engine::kChainMatching, 0.0f, kPointTolerance);
  lines = nullptr;
  // With a caliper of 0.5 the limit is 0.2 * 0.5 + 0.1 = 0.2.
  engine::dropShortChains(0.2f * caliper + 0.1f, &chains);
  int count = engine::countChains(chains);

  // Closed chains: marked lines stay, cuts become holes, thin loops are
  // split apart.
  Loop* newHoles = nullptr;
  for (engine::Chain** slot = &chains; *slot;) {
    engine::Chain* c = *slot;
    const float length = chainLength(c);
    const float gap = engine::hypotLength(engine::itemListStart(c->items) - engine::itemListEnd(c->items));
    // The gap must be small for the chain as well: 0.08 closes a chain of length 2, but not one of
    // length 0.5, where the limit is 0.05.
    const bool closed = gap <= kClosedEnds && gap <= 0.1f * length;
    if (!closed || isMarkedCutRun(c->items)) {
      slot = &c->next;
      continue;
    }
    if (isMarkedLineRun(c->items)) {
      changed.set(true);
      slot = &c->next;
      continue;
    }
    // A loop with a bend in it stays a chain for now; its bend items are deleted after the chains
    // are merged.
    if (hasLineType(c->items, kBend)) {
      slot = &c->next;
      continue;
    }
    Item* items = c->items;
    const double area = engine::itemListSignedArea(items);
    if (std::fabs(area) < kThinLoopShare * length) {
      // A thin loop: split where it crosses itself and chained again.
      engine::splitAtSelfCrossings(&items, kCrossingLimit);
      c->items = nullptr;
      engine::Chain* parts =
          engine::collectSectionChains(workspace, items, engine::kChainMatching, 0.0f, kPointTolerance);
      *slot = c->next;
      engine::freeChain(&c);
      if (parts) {
        engine::Chain* last = parts;
        while (last->next) last = last->next;
        last->next = *slot;
        *slot = parts;
        // The walk skips the new parts. Looking at them again could split a part that is still
        // thin over and over.
        slot = &last->next;
      }
      changed.set(true);
      continue;
    }
    c->items = nullptr;
    *slot = c->next;
    engine::freeChain(&c);
    // Ends between the point tolerance and 0.1 apart are joined by a line from the end back to the
    // start, with the line type of the first item, so that the hole is truly closed.
    if (gap > kPointTolerance) {
      engine::LineItem* closer = engine::makeLine(engine::itemListEnd(items), engine::itemListStart(items));
      closer->typeCode = items->typeCode;
      engine::appendItem(&items, closer);
    }
    makeClockwise(&items);
    engine::appendLoop(holeOf(items), &newHoles);
    changed.set(true);
  }
  // Splitting thin loops can raise the number and making holes lowers it; the larger one counts.
  // Three chains of which one became a hole still count as 3, but as 4 when one was split into
  // two.
  count = std::max(count, engine::countChains(chains));

  // Tessellation budget: curved lines are counted in pieces, coarser while
  // they would draw too many vertices.
  bool curved = false;
  for (const engine::Chain* c = chains; c && !curved; c = c->next) curved = hasCurves(c->items);
  bool tessellated = false;
  // The step of -1 is the one used for the final tessellation at the end, so this measures what
  // would otherwise be drawn.
  if (curved && countChainCost(chains, -1.0f, true) > kVertexBudget) {
    static constexpr float kSteps[] = {0.5f, 1.0f, 2.0f, 4.0f};
    for (float step : kSteps) {
      const bool last = step == kSteps[3];
      // The first step within the budget is taken; the coarsest, 4.0, is applied even if the cost
      // is still above it.
      if (countChainCost(chains, step, true) <= kVertexBudget || last) {
        for (engine::Chain* c = chains; c; c = c->next) tessellateArcsTol(&c->items, step, 0.5f);
        break;
      }
    }
    tessellated = true;
    changed.set(true);
  }

  // The new holes join the list before the lines inside holes are dropped, so that lines within
  // them go as well.
  engine::appendLoop(newHoles, &face->holes);
  lines = engine::mergeChainsToList(&chains).release();
  {
    const int16_t n = engine::countItems(lines);
    engine::deleteLinesOfType(kBend, &lines);
    changed.set(engine::countItems(lines) != n);
  }

  // Lines inside holes go; closed loops the loop finder finds become holes.
  changed.set(dropItemsInHoles(face->holes, &lines));
  if (lines) {
    engine::LoopSearch search;
    engine::findLoops(kLoopFinderMode, kPointTolerance, &lines, &search);
    engine::freeItemList(&search.gapLines);
    engine::freeItemList(&lines);
    bool added = false;
    // The line list was emptied above and is filled again from the search result: each loop
    // becomes a hole or gives its items back as lines.
    for (Loop* l = search.loops; l;) {
      Loop* next = l->next;
      l->next = nullptr;
      Item* items = l->items;
      // The largest-loop test may call an open run outer: closed means its
      // ends meet.
      const bool open =
          l->kind == engine::kLoopOpen || !l->items || !coincide(engine::itemListStart(l->items), engine::itemListEnd(l->items));
      l->items = nullptr;
      engine::freeLoop(&l);
      // Closed runs of marked items go back to the lines, in keeping with the chain walk above.
      if (!open && items && !isMarkedCutRun(items) && !isMarkedLineRun(items)) {
        makeClockwise(&items);
        engine::appendLoop(holeOf(items), &face->holes);
        added = true;
      } else {
        engine::appendItemChain(items, &lines);
      }
      l = next;
    }
    if (added) {
      changed.set(true);
      // The holes just found may enclose lines that passed the first test.
      dropItemsInHoles(face->holes, &lines);
    }
  }

  // The hole list reaches the copies.
  Loop* finalHoles = face->holes;
  forEachCopyFace(workspace, design, face, [&](SceneDesign*, Face* own) { own->holes = finalHoles; });

  // The holes found so far stay; only the lines are cleared, on the copies sharing the section
  // too.
  if (count >= kManyInsideChains && !keepMany) {
    // Too many to draw: the face keeps none.
    engine::freeItemList(&lines);
    storeInsideLines(workspace, design, face, nullptr);
    return 0;
  }
  // Lines that still hold curves are broken up and stored in any case. Otherwise, with no change,
  // the working copy is freed and the section is not numbered anew.
  if (hasCurves(lines)) {
    tessellateArcsTol(&lines, -1.0f, 0.5f);
  } else if (!changed.any && !tessellated) {
    engine::freeItemList(&lines);
    return count;
  }
  storeInsideLines(workspace, design, face, lines);
  return count;
}

// Gives other code the same store step as above, including the hand-over of the lines and the
// update of the copies.
void storeFaceInsideLines(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                          engine::Item* lines) {
  storeInsideLines(workspace, design, face, lines);
}

}  // namespace fold
