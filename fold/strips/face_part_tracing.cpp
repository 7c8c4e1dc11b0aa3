/*
 * Divides a face into closed parts along the cuts that run through it. traceFaceParts clips the
 * cuts to the face, rechains them with its inside lines and holes, adds the outline as a further
 * chain, extends the ends and sorts the chains into those to trace from and those that merely help
 * to bound a part. traceParts then puts copies of them in one tree and follows closed paths from
 * item middles. The marker on each item, set early and read late, decides how its chain is sorted
 * and whether a path counts. A face that yields no parts is returned whole.
 */
#include "fold/strips/face_part_tracing.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_queries.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/faces/face_inside_lines.h"
#include "fold/model/face.h"
#include "fold/model/part_faces.h"
#include "fold/model/scene_design.h"
#include "fold/strips/cut_chain_joining.h"

namespace fold {

namespace {

using engine::BoundingBox;
using engine::Chain;
using engine::Item;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kNearTypedChain = 0.04f;
constexpr float kCrossingTolerance = 0.04f;
constexpr float kShortInside = 0.1f;
constexpr float kCutChainAngle = 0.8726645f;  // 50 degrees
constexpr float kExtension = 4.0f;
constexpr float kAwayFromOutline = 0.1f;
constexpr float kCloseTolerance = 0.01f;
constexpr float kStartReach = 0.02f;
// Least ratio of area to length for a part, which for a long strip is about half its width: a
// strip of 1 by 20 has area 20 against 0.55 * 42 = 23.1 and is dropped, one of 2 by 20 has 40
// against 24.2 and stays.
constexpr float kThinPart = 0.55f;
constexpr float kSameBox = 1.2f;
constexpr float kOnEarlierPart = 0.05f;
constexpr float kSharedShare = 0.8f;
constexpr float kTouchOutline = 0.02f;
// Tried in this order, which is not by size; the first gap that gives a path wins, so reordering
// them can change the parts found.
constexpr float kGaps[] = {0.127f, 0.0127f, 0.79375f, 1.5875f};
constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;
constexpr int16_t kReverseCrease = 8;
constexpr uint8_t kConstructionLayer = 6;
constexpr int kCrossingLimit = 100000;
constexpr int kTraceMode = 4;  // a closed path from the start point back to it

// A minimum above its maximum on either axis means empty; a box of no width is not empty, so a
// vertical line still has a usable one.
bool boxEmpty(const BoundingBox& b) {
  return b.xmin > b.xmax || b.ymin > b.ymax;
}

bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float margin) {
  if (boxEmpty(a) || boxEmpty(b)) return false;
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

bool boxHolds(const BoundingBox& b, Point2D p, float margin) {
  return !boxEmpty(b) && p.x >= b.xmin - margin && p.x <= b.xmax + margin && p.y >= b.ymin - margin &&
         p.y <= b.ymax + margin;
}

Point2D middleOf(const Item& item) {
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

// Items that are neither lines nor Bezier curves read as 0, which is none of the trace's marks, so
// a path holding one never counts as all inner.
uint8_t markOf(const Item& item) {
  if (const engine::LineItem* l = engine::asLine(&item)) return l->marker;
  if (item.kind == engine::ItemKind::Bezier) return static_cast<const engine::BezierItem&>(item).marker;
  return 0;
}

bool hasMark(const Item* list, uint8_t mark) {
  for (const Item* i = list; i; i = i->next)
    if (markOf(*i) == mark) return true;
  return false;
}

template <typename Pred>
void dropItems(Item** list, Pred pick) {
  // The slot is the pointer that leads to the current item, so the head is removed like any other
  // item. After a removal it already leads to the next item and must not advance.
  for (Item** slot = list; *slot;) {
    if (pick(**slot)) {
      Item* gone = *slot;
      *slot = gone->next;
      // Cut loose first, since freeing works on a whole list and would otherwise take the rest
      // along.
      gone->next = nullptr;
      engine::freeItemList(&gone);
    } else {
      slot = &(*slot)->next;
    }
  }
}

bool sameSpan(const Item& a, const Item& b);

// Splits the list's items where they cross or end on one another and
// drops pieces of no length and repeated pieces (the same span either way).
void splitAndDropRepeats(Item** list) {
  if (!*list) return;
  // Splitting comes before the comparison, so that items overlapping in part can fall into pieces
  // with equal spans.
  engine::splitAtSelfCrossings(list, kCrossingLimit);
  engine::dropZeroLengthLines(list);
  for (Item* i = *list; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    // Only later items are compared and removed: of two repeats the one nearer the head stays,
    // with its type and mark.
    for (Item** slot = &i->next; *slot;) {
      if (engine::isPathItem(*slot) && sameSpan(*i, **slot)) {
        Item* gone = *slot;
        *slot = gone->next;
        gone->next = nullptr;
        engine::freeItemList(&gone);
      } else {
        slot = &(*slot)->next;
      }
    }
  }
}

bool nearTypedChain(Point2D p, const Chain* chains) {
  for (const Chain* c = chains; c; c = c->next)
    if (c->items && c->items->typeCode > 0 && boxHolds(c->box, p, kTolerance) &&
        engine::distanceToList(p, c->items) <= kNearTypedChain)
      return true;
  return false;
}

// The face's inside lines that take part in the trace: no construction
// lines, no duplicates, none lying on a typed line of the design; and the
// cut edges of the outline that nothing else covers.
engine::ItemListPtr traceInsideLines(const Face& face, const Chain* designChains) {
  engine::ItemListPtr held = engine::copyItemListPtr(face.insideItems);
  Item*& lines = *held.head();  // edited in place
  dropItems(&lines, [](const Item& i) {
    return (i.kind == engine::ItemKind::Line || i.kind == engine::ItemKind::Bezier) &&
           i.subtype == kConstructionLayer;
  });
  splitAndDropRepeats(&lines);
  // Each piece is judged by its middle alone and after the split, so one piece of a line can go
  // while another stays.
  dropItems(&lines, [&](const Item& i) {
    return engine::isPathItem(&i) && nearTypedChain(middleOf(i), designChains);
  });
  bool added = false;
  for (const Item* o = face.outline; o; o = o->next) {
    if (o->typeCode != kCut || !engine::isPathItem(o)) continue;
    const Point2D m = middleOf(*o);
    // Coverage is tested at the edge's middle: by another line of the outline, by an inside line
    // kept or added so far, or by a hole.
    bool covered = false;
    for (const Item* other = face.outline; other && !covered; other = other->next)
      covered = other != o && other->kind == engine::ItemKind::Line &&
                engine::distanceToItem(m, *other) < kTolerance;
    for (const Item* i = lines; i && !covered; i = i->next)
      covered = engine::isPathItem(i) && engine::distanceToItem(m, *i) < kTolerance;
    for (const engine::Loop* h = face.holes; h && !covered; h = h->next)
      covered = h->items && engine::distanceToList(m, h->items) < kTolerance;
    if (covered) continue;
    Item* copy = engine::copyItem(o);
    copy->next = nullptr;
    engine::appendItem(&lines, copy);
    added = true;
  }
  // The added edges may cross or repeat lines that were already split, so the list goes through
  // the split once more.
  if (added) splitAndDropRepeats(&lines);
  return held;
}

// Copies of the cut chains meeting the face, cut to its inside (within its
// outline, outside its holes) and marked as cuts; those keeping less than
// 0.005 of length go.
Chain* cutChainsInFace(const Face& face, const BoundingBox& faceBox, const Chain* cuts) {
  Chain* out = nullptr;
  for (const Chain* c = cuts; c; c = c->next) {
    if (!c->items || !boxesMeet(c->box, faceBox, kTolerance)) continue;
    engine::ItemListPtr copy = engine::copyItemListPtr(c->items);
    engine::splitListByRegionSection(face.outline, true, false, 0, false, kTolerance, copy.head());
    // The face's inside: not its holes either.
    for (const engine::Loop* h = face.holes; h && copy; h = h->next)
      if (h->items) engine::splitListByRegionSection(h->items, false, false, 0, true, kTolerance, copy.head());
    if (!copy || engine::itemListLength(copy.get()) < kTolerance) {
      continue;
    }
    for (Item* i = copy.get(); i; i = i->next) i->subtype = 0;
    // The mark tells traceFaceParts later which chains to trace from. It sits on the items and not
    // on the chain, since withInsideLines takes these chains apart and builds new ones.
    engine::setListItemFlag(copy.get(), kCutItemMark);
    Chain* chain = engine::newChain();
    chain->items = copy.release();
    engine::refreshChainBox(chain);
    engine::appendChainList(chain, &out);
  }
  return out;
}

// The cut chains rechained with the face's inside lines and holes, split
// where they cross.
Chain* withInsideLines(engine::EngineContext* workspace, const Face& face, engine::ItemListPtr&& lines,
                       Chain* cutChains) {
  // Takes over both the lines and the cut chains; the caller must go on with the returned chains
  // alone.
  engine::ItemListPtr inside = std::move(lines);
  for (Item* i = inside.get(); i; i = i->next) {
    i->subtype = 0;
    i->pen = 0;
    // A line of type 5 leaves here as type 1, while the crease types 2 and 8 stay as they are.
    if (i->typeCode != kCrease && i->typeCode != kReverseCrease) i->typeCode = kCut;
  }
  for (const engine::Loop* h = face.holes; h; h = h->next) {
    Item* copy = engine::copyItemList(h->items);
    for (Item* i = copy; i; i = i->next) {
      i->typeCode = 0;
      i->pen = 1;
    }
    // With this mark, a path that merely runs round a hole consists of inner items alone, and
    // tracePart rejects it.
    engine::setListItemFlag(copy, kInnerItemMark);
    engine::appendItemChain(copy, inside.head());
  }
  engine::ItemListPtr cutItems = engine::mergeChainsToList(&cutChains);
  engine::splitItemsAtCrossings(inside.head(), cutItems.head(), kCrossingTolerance);
  // Short leftovers of the split that run along a cut would double it. Start, middle and end must
  // all lie on the cuts, so a short line that just touches or crosses one stays.
  dropItems(inside.head(), [&](const Item& i) {
    if (!engine::isPathItem(&i) || engine::itemLength(&i) >= kShortInside) return false;
    return engine::distanceToList(middleOf(i), cutItems.get()) < kTolerance &&
           engine::distanceToList(engine::pathStart(i), cutItems.get()) < kTolerance &&
           engine::distanceToList(engine::pathEnd(i), cutItems.get()) < kTolerance;
  });
  engine::appendItemChain(inside.release(), cutItems.head());
  return cutItems ? engine::collectSectionChains(workspace, cutItems.release(), engine::kChainMatchingWithinTurn,
                                                 kCutChainAngle, kTolerance)
                  : nullptr;
}

bool sameSpan(const Item& a, const Item& b) {
  const Point2D as = engine::pathStart(a), ae = engine::pathEnd(a), bs = engine::pathStart(b),
                be = engine::pathEnd(b);
  // The ends may match in either direction, so a line from A to B equals one from B to A.
  const bool ends =
      (engine::pointDistance(as, bs) < kCloseTolerance && engine::pointDistance(ae, be) < kCloseTolerance) ||
      (engine::pointDistance(as, be) < kCloseTolerance && engine::pointDistance(ae, bs) < kCloseTolerance);
  // The middles tell apart items that share both ends, such as an arc and its chord.
  return ends && engine::pointDistance(middleOf(a), middleOf(b)) < kCloseTolerance;
}

// A traced path cleaned into a closed outline: merged and closed, an item
// repeated at its end taken out, collinear items merged, closed again.
void cleanTrace(Item** path) {
  engine::mergeAndCloseList(path, kCloseTolerance, 0);
  // Needs two items at least, so a path of a single item is never compared with itself and
  // emptied.
  if (*path && (*path)->next) {
    Item* last = *path;
    while (last->next) last = last->next;
    if (engine::isPathItem(last) && engine::isPathItem(*path) && sameSpan(**path, *last))
      engine::deleteLastItem(path);
  }
  if (*path) engine::mergeContinuingItems(*path, kTolerance, 0);
  engine::mergeAndCloseList(path, kCloseTolerance, 0);
}

// Whether most of the path lies on a part found before with the same box.
bool repeatsPart(const Item* path, const BoundingBox& box, const PieceFaceEntry* parts) {
  const float length = engine::itemListLength(path);
  for (const PieceFaceEntry* p = parts; p; p = p->next) {
    // All four box sides must agree within 1.2 before the costlier distance test is made.
    if (std::fabs(p->box.xmin - box.xmin) > kSameBox || std::fabs(p->box.xmax - box.xmax) > kSameBox ||
        std::fabs(p->box.ymin - box.ymin) > kSameBox || std::fabs(p->box.ymax - box.ymax) > kSameBox)
      continue;
    float on = 0.0f;
    // An item counts with its full length when its middle lies on the earlier part. For a path 100
    // long, items adding up to 81 make it a repeat, while exactly 80 do not.
    for (const Item* i = path; i; i = i->next)
      if (engine::isPathItem(i) && engine::distanceToList(middleOf(*i), p->outline) < kOnEarlierPart)
        on += engine::itemLength(i);
    if (on > kSharedShare * length) return true;
  }
  return false;
}

// Counts the outlines running through the point; traceParts uses it to skip items that already
// bound a part on either side.
int partsOnPoint(Point2D p, const PieceFaceEntry* parts) {
  int n = 0;
  for (const PieceFaceEntry* e = parts; e; e = e->next)
    if (engine::distanceToList(p, e->outline) < kTolerance) ++n;
  return n;
}

// A closed part traced from p along the direction, trying the gaps in turn.
engine::ItemListPtr traceFrom(const engine::ItemTreeNode* tree, Point2D p, float angle) {
  for (float gap : kGaps) {
    // Both points go back to p for each gap, so a failed try leaves nothing behind for the next.
    Point2D start = p, end = p;
    engine::ItemListPtr path = engine::followPathInTree(tree, start, angle, end, 0, kTraceMode, gap);
    if (path) return path;
  }
  return nullptr;
}

void tracePart(const engine::ItemTreeNode* tree, Face* face, Point2D p, float angle, PieceFaceEntry** parts) {
  engine::ItemListPtr path = traceFrom(tree, p, angle);
  if (!path) return;
  cleanTrace(path.head());
  // Cleaning can leave nothing of the path, so it is tested again here.
  const float length = path ? engine::itemListLength(path.get()) : 0.0f;
  // The cleaned path must still pass within 0.02 of the start point, or it closed somewhere else.
  // A path with a negative signed area fails the width test too, so parts turn one way only.
  if (!path || engine::distanceToList(p, path.get()) > kStartReach ||
      engine::itemListSignedArea(path.get()) < kThinPart * length)
    return;
  engine::mergeAndCloseList(path.head(), kStartReach, 0);
  // A path of inner items alone touches neither a cut nor the face outline: it is a hole's edge or
  // a loop of set-aside lines, and no part.
  bool allInner = path != nullptr;
  for (const Item* i = path.get(); i && allInner; i = i->next) allInner = markOf(*i) == kInnerItemMark;
  const BoundingBox box = engine::pathListBox(path.get());
  if (allInner || repeatsPart(path.get(), box, *parts)) return;
  PieceFaceEntry* part = newPieceFaceEntry();
  part->face = face;
  part->outline = path.release();
  part->box = box;
  // New parts go in front, so the list runs from the last one found to the first.
  part->next = *parts;
  *parts = part;
}

float tangentAngle(const Item& item, float t) {
  return engine::pathTangentAngle(item, t);
}

// Traces from the middles of every cut chain's items, both ways.
PieceFaceEntry* traceParts(Face* face, const Chain* cutChains, const Chain* setAside) {
  // The tree needs the bounding items of every kind: the outline, the chains traced from and the
  // set-aside chains. All are copied, so the chains stay whole for the walk below and for the
  // caller to free.
  Item* all = engine::copyItemList(face->outline);
  engine::setListItemFlag(all, kOutlineItemMark);
  for (const Chain* c = cutChains; c; c = c->next)
    engine::appendItemChain(engine::copyItemList(c->items), &all);
  for (const Chain* c = setAside; c; c = c->next)
    engine::appendItemChain(engine::copyItemList(c->items), &all);
  splitAndDropRepeats(&all);
  engine::ItemTreeNode* tree = nullptr;
  if (all) engine::buildItemTree(&all, 0, &tree);
  PieceFaceEntry* parts = nullptr;
  for (const Chain* c = cutChains; c && tree; c = c->next) {
    const Item* first = c->items;
    if (!engine::isPathItem(first)) continue;
    const Item* last = first;
    while (last->next) last = last->next;
    // From both ends of the chain first; then from its inner items, which
    // alone may bound a region (tear lines crossing each other enclose one
    // that no chain end reaches).
    std::vector<const Item*> starts{first};
    if (last != first) starts.push_back(last);
    for (const Item* i = first->next; i && i != last; i = i->next) starts.push_back(i);
    for (const Item* e : starts) {
      if (!e || !engine::isPathItem(e)) continue;
      const Point2D p = middleOf(*e);
      // An item has two sides and can bound two parts at most; once both are found, further traces
      // would just repeat them.
      if (partsOnPoint(p, parts) >= 2) continue;
      const float a = tangentAngle(*e, 0.5f);
      tracePart(tree, face, p, a, &parts);
      // The opposite direction gives the part on the item's other side, because only paths of
      // positive area are accepted. Angles are in radians.
      tracePart(tree, face, p, a + static_cast<float>(M_PI), &parts);
    }
  }
  engine::freeItemTree(&tree);
  return parts;
}

// The face outline with the parts as its holes, when no part reaches it.
PieceFaceEntry* surroundingPart(Face* face, const PieceFaceEntry* parts) {
  // One part item with its middle within 0.02 of the outline is enough to give up: the outline
  // then already bounds a part, and a surrounding one would overlap it.
  for (const PieceFaceEntry* p = parts; p; p = p->next)
    for (const Item* i = p->outline; i; i = i->next)
      if (engine::isPathItem(i) && engine::distanceToList(middleOf(*i), face->outline) <= kTouchOutline)
        return nullptr;
  Item* outline = engine::copyItemList(face->outline);
  // The outline is turned to a positive area and each hole to a negative one, so the joined list
  // tells them apart by direction.
  if (engine::itemListSignedArea(outline) < 0.0) engine::reverseItemChain(&outline);
  for (const PieceFaceEntry* p = parts; p; p = p->next) {
    // Copied, because the part itself stays in the list with its own outline.
    Item* hole = engine::copyItemList(p->outline);
    if (engine::itemListSignedArea(hole) > 0.0) engine::reverseItemChain(&hole);
    engine::appendItemChain(hole, &outline);
  }
  PieceFaceEntry* part = newPieceFaceEntry();
  part->face = face;
  part->outline = outline;
  // The outline's box is enough, as the holes lie inside it.
  part->box = engine::pathListBox(face->outline);
  return part;
}

PieceFaceEntry* wholeFace(Face* face) {
  PieceFaceEntry* part = newPieceFaceEntry();
  part->face = face;
  part->outline = engine::copyItemList(face->outline);
  part->box = engine::pathListBox(face->outline);
  return part;
}

}  // namespace

PieceFaceEntry* traceFaceParts(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                               const Chain* cuts, const Chain* designChains, const Chain* connectors,
                               const Chain* partialCuts) {
  // The one case that returns null; past this point the result holds at least one part.
  if (!face || !face->outline) return nullptr;
  const BoundingBox faceBox = engine::pathListBox(face->outline);
  Chain* cutChains = cutChainsInFace(*face, faceBox, cuts);
  if (!cutChains) return wholeFace(face);

  engine::ItemListPtr inside = traceInsideLines(*face, designChains);
  // Without inside lines and holes the clipped cuts go on with the chains they came in.
  if (inside || face->holes) {
    cutChains = withInsideLines(workspace, *face, std::move(inside), cutChains);
  }

  PieceFaceEntry* parts = nullptr;
  // Rechaining may have left no chains, so the test is made again.
  if (cutChains) {
    Chain* outline = engine::newChain();
    outline->items = engine::copyItemList(face->outline);
    engine::setListItemFlag(outline->items, kOutlineItemMark);
    engine::refreshChainBox(outline);
    // The outline is cut where chains end on it: an end lying on the
    // outline meets the outline's ends there and reaches no further.
    for (const Chain* c = cutChains; c; c = c->next) {
      if (!c->items) continue;
      Point2D ends[2];
      engine::itemListEndPoints(c->items, &ends[0], &ends[1]);
      // For each end the search stops at the first outline chain that was really split; a point
      // lying on a chain that does not split there goes on to the next one.
      for (Point2D p : ends)
        for (Chain* o = outline; o; o = o->next)
          if (engine::distanceToList(p, o->items) < kTolerance &&
              engine::splitChainAtPointInPlace(p, o, false))
            break;
    }
    // The outline joins the list before the extension, so that extended ends can meet it.
    engine::appendChainList(outline, &cutChains);
    engine::extendChainEnds(kExtension, connectors, &cutChains);
    // The extension leaves pieces of no length where it split a chain at
    // its end; a trace cannot start from one.
    for (Chain* c = cutChains; c; c = c->next) engine::dropZeroLengthLines(&c->items);

    Chain* kept = nullptr;
    Chain* setAside = nullptr;
    // Each chain is taken off the list and then kept, freed or set aside, which leaves cutChains
    // empty at the end.
    while (cutChains) {
      Chain* c = cutChains;
      cutChains = c->next;
      c->next = nullptr;
      // Tested first: a single cut item makes the whole chain one to trace from, even when outline
      // or hole items are chained to it.
      if (hasMark(c->items, kCutItemMark)) {
        engine::appendChainList(c, &kept);
      } else if (hasMark(c->items, kOutlineItemMark) || !c->items) {
        // Plain outline chains have done their work in the extension; traceParts adds the whole
        // outline again from the face.
        engine::freeChainList(c);
      } else {
        // Probed at a quarter and three quarters of the way, at 10 and 30 on a chain 40 long. Both
        // points must be more than 0.1 from the outline, so a chain running along it at either
        // probe keeps the marks it has.
        const float length = engine::itemListLength(c->items);
        Point2D q1, q3;
        engine::offsetPointAtDistance(c->items, length / 4.0f, 0.0f, &q1);
        engine::offsetPointAtDistance(c->items, 3.0f * length / 4.0f, 0.0f, &q3);
        if (engine::distanceToList(q1, face->outline) > kAwayFromOutline &&
            engine::distanceToList(q3, face->outline) > kAwayFromOutline)
          engine::setListItemFlag(c->items, kInnerItemMark);
        engine::appendChainList(c, &setAside);
      }
    }
    joinCutChains(face->outline, &setAside, &kept);
    if (kept) parts = traceParts(face, kept, setAside);
    // traceParts worked on copies, so both lists are still owned here.
    engine::freeChainList(kept);
    engine::freeChainList(setAside);
  }

  if (parts) {
    // Parts that all float inside the face leave a remainder around them, which becomes the first
    // part.
    if (PieceFaceEntry* around = surroundingPart(face, parts)) {
      around->next = parts;
      parts = around;
    }
    // Comes last, so that the surrounding part can take part in closing the slots as well.
    mergeSlotOpenings(workspace, design, face->outline, partialCuts, connectors, &parts);
  }
  return parts ? parts : wholeFace(face);
}

}  // namespace fold
