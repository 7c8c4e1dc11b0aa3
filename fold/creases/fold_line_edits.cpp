/*
 * Works on the singly linked pieces of a fold's line in two ways. One pass closes the gaps between
 * neighbouring pieces and records, for each face beside the fold, the loop that the gap cuts off
 * its outline. The other takes folds paired with chains: a flagged entry first tries to have its
 * line rebuilt from the bridged chains, and when that gives nothing the line is split and typed
 * under them instead. Positions are compared by projecting points on the direction from the fold's
 * start to its end, so these two points must be up to date beforehand.
 */
#include "fold/creases/fold_line_edits.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "fold/creases/face_lines.h"
#include "fold/creases/fold_element_replacing.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/outlines/cut_paths.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kGap = 0.01f;

Point2D endOf(const Item* item) {
  Point2D s{}, e{};
  engine::itemEndPoints(item, &s, &e);
  return e;
}

Point2D startOf(const Item* item) {
  Point2D s{}, e{};
  engine::itemEndPoints(item, &s, &e);
  return s;
}

Item* chord(Point2D from, Point2D to) {
  engine::LineItem* line = engine::makeLine(from, to);
  line->typeCode = 0;
  return line;
}

// The smaller loop of the outline cut at p and q, each part closed by the
// chord; the second part's loop is turned round. Null without an outline.
engine::ItemListPtr smallerBreakLoop(const Item* outline, Point2D p, Point2D q) {
  // The two chords run opposite ways because each part is closed from its own last point back to
  // its first. The parts are compared by the size of their area, as its sign only tells the
  // direction: with 12 and -5 the second part is returned, turned round. Equal areas keep the
  // first.
  if (!outline) return nullptr;
  engine::ItemListPtr first;
  engine::ItemListPtr second;
  splitOutlineCopyAt(outline, p, q, first.head(), second.head());
  engine::appendItem(first.head(), chord(q, p));
  engine::appendItem(second.head(), chord(p, q));
  const double a = std::fabs(engine::itemListSignedArea(first.get()));
  const double b = std::fabs(engine::itemListSignedArea(second.get()));
  if (b < a) {
    engine::reverseItemList(second.head());
    return second;
  }
  return first;
}

void addBreakLoop(engine::Loop** loops, engine::ItemListPtr&& items) {
  if (!items) return;
  engine::Loop* loop = engine::newLoop();
  // The loop's kind follows from the direction its items run, with an area of exactly zero counted
  // as outer. The area has to be read before release() hands the items to the loop.
  loop->kind = engine::itemListSignedArea(items.get()) >= 0.0 ? engine::kLoopOuter : engine::kLoopHole;
  loop->items = items.release();
  engine::appendLoop(loop, loops);
}

}  // namespace

void fillFoldLineGaps(Fold* fold) {
  if (!fold) return;
  for (Item* a = fold->lineItems; a && a->next; a = a->next) {
    Item* b = a->next;
    const Point2D p = endOf(a);
    const Point2D q = startOf(b);
    if (engine::pointDistance(p, q) <= kGap) continue;
    // Each side is handled on its own, so a fold with a face on one side only still gets that
    // side's loop, and the gap is bridged even without faces.
    if (fold->nearFace) {
      addBreakLoop(&fold->loops, smallerBreakLoop(fold->nearFace->outline, p, q));
      fold->bendFace1 = fold->nearFace;
    }
    if (fold->farFace) {
      addBreakLoop(&fold->moreLoops, smallerBreakLoop(fold->farFace->outline, p, q));
      fold->bendFace2 = fold->farFace;
    }
    Item* bridge = chord(p, q);
    bridge->next = b;
    a->next = bridge;
    // Stepping onto the bridge makes the loop go on with b, so the bridge's own joints are not
    // measured as gaps.
    a = bridge;
  }
}

namespace {

constexpr float kUnderChain = 0.015f;
constexpr int16_t kBridgeType = 2;
constexpr int16_t kEdgeBandType = 103;

// Unit vector from start to end. A fold of no length gives (1, 0), which avoids a division by zero
// and keeps the projections defined.
engine::Point2D foldDirection(const Fold& fold) {
  const float dx = fold.end.x - fold.start.x, dy = fold.end.y - fold.start.y;
  const float length = engine::hypotLength(fold.end - fold.start);
  return length > 0.0f ? engine::Point2D{dx / length, dy / length} : engine::Point2D{1.0f, 0.0f};
}

// Signed distance of p's projection from the fold's start. For a fold from (10, 0) to (10, 50) the
// point (13, 20) gives 20; a point before the start gives a negative value, and the sideways
// offset does not count.
float alongFold(const Fold& fold, engine::Point2D p) {
  const engine::Point2D d = foldDirection(fold);
  return (p.x - fold.start.x) * d.x + (p.y - fold.start.y) * d.y;
}

// A copy of the chain's items running like the fold line.
engine::ItemListPtr orientedCopy(const engine::Chain& chain, const Fold& fold) {
  engine::ItemListPtr copy = engine::copyItemListPtr(chain.items);
  engine::Point2D first, last;
  engine::itemListEndPoints(copy.get(), &first, &last);
  if (alongFold(fold, last) < alongFold(fold, first)) engine::reverseItemList(copy.head());
  return copy;
}

int16_t typeUnderChain(int16_t type) {
  return type == 1 || type == 4 || type == 9 ? kEdgeBandType : type;
}

// Splits the fold line at the point of it nearest p (not at an end of a
// piece).
void splitFoldLineAt(engine::Item* line, engine::Point2D p) {
  // The split is made at the foot on the line and not at p itself, since p may lie a little beside
  // the line.
  const engine::Item* nearest = nullptr;
  engine::nearestPointOnList(line, p, nullptr, nullptr, &nearest);
  engine::LineItem* piece = nearest ? engine::asLine(const_cast<engine::Item*>(nearest)) : nullptr;
  if (!piece) return;
  engine::Point2D foot;
  float along = 0.0f, distance = 0.0f;
  engine::nearestPointOnPath(*piece, p, foot, along, distance);
  engine::splitItemAtPointUnlessEnd(*piece, foot);
}

void freeChains(engine::Chain** chains) {
  engine::freeChainList(*chains);
  *chains = nullptr;
}

bool replaceByBridgedChains(engine::EngineContext* workspace, SceneDesign* design, FoldChainEntry& entry) {
  Fold& fold = *entry.fold;
  std::vector<engine::ItemListPtr> copies;
  for (engine::Chain* c = entry.chains; c; c = c->next)
    if (c->items) copies.push_back(orientedCopy(*c, fold));
  // The bridging takes the pieces in list order, so the chains have to follow each other along the
  // fold. Chains starting at the same distance keep the order of the entry.
  std::stable_sort(copies.begin(), copies.end(), [&](const engine::ItemListPtr& a, const engine::ItemListPtr& b) {
    return alongFold(fold, engine::pathStart(*a)) < alongFold(fold, engine::pathStart(*b));
  });
  engine::ItemListPtr items;
  for (engine::ItemListPtr& copy : copies) engine::appendItemChain(copy.release(), items.head());
  engine::ItemListPtr bridges = items ? bridgeGapsAlongOutline(items.get(), fold.lineItems, kBridgeType) : nullptr;
  items.reset();
  // Without bridges the fold is still unchanged here, which lets the caller fall back to typing
  // the line.
  if (!bridges) return false;
  // The bridging pieces fold; the chains' own stretches are cut.
  engine::Item* path = nullptr;
  replaceFoldElement(workspace, design, &fold, std::move(bridges), &path);
  return true;
}

void typeLineUnderChains(FoldChainEntry& entry) {
  Fold& fold = *entry.fold;
  fold.marked = 1;
  for (engine::Chain* c = entry.chains; c; c = c->next) {
    const engine::ItemListPtr chain = orientedCopy(*c, fold);
    for (const engine::Item* item = chain.get(); item; item = item->next) {
      if (!engine::isPathItem(item)) continue;
      const engine::Point2D a = engine::pathStart(*item), b = engine::pathEnd(*item);
      if (engine::distanceToList(a, fold.lineItems) > kUnderChain ||
          engine::distanceToList(b, fold.lineItems) > kUnderChain)
        continue;
      // Splitting at both ends first puts every piece either inside or outside the stretch, so
      // that its midpoint alone can decide. With ends at 20 and 35, the piece between them has its
      // middle at 27.5 and is typed, while the piece from 0 to 20 has it at 10 and is left.
      splitFoldLineAt(fold.lineItems, a);
      splitFoldLineAt(fold.lineItems, b);
      const float from = std::min(alongFold(fold, a), alongFold(fold, b));
      const float to = std::max(alongFold(fold, a), alongFold(fold, b));
      for (engine::Item* piece = fold.lineItems; piece; piece = piece->next) {
        engine::Point2D middle;
        engine::itemMidpoint(*piece, middle);
        const float at = alongFold(fold, middle);
        // Being between the ends is not enough: the midpoint must also lie on the chain item, so a
        // curved item that only touches the line at its ends does not type the straight stretch
        // below it.
        if (at <= from || at >= to || engine::distanceToItem(middle, *item) > kUnderChain) continue;
        piece->typeCode = typeUnderChain(item->typeCode);
        piece->subtype = 0;
      }
    }
  }
}

}  // namespace

void markFoldLineUnderChains(engine::EngineContext* workspace, SceneDesign* design, FoldChainEntry* entries,
                             int32_t count) {
  for (int32_t i = 0; entries && i < count; ++i) {
    FoldChainEntry& entry = entries[i];
    if (!entry.chains) continue;
    // An entry without a usable fold still owns its chains, so they are freed here too.
    if (!entry.fold || !entry.fold->lineItems) {
      freeChains(&entry.chains);
      continue;
    }
    if (!(entry.flag && replaceByBridgedChains(workspace, design, entry))) typeLineUnderChains(entry);
    freeChains(&entry.chains);
  }
}

}  // namespace fold
