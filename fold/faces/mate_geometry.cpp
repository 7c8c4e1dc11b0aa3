/*
 * Derives plane geometry for mates from lists of items: a closed outline, a point inside it, and
 * an anchor or edge frame with its directions. buildMateOutline closes a copy of a chain and asks
 * mateInteriorPoint for its anchor; the other public functions do not depend on each other. Input
 * lists stay as they are, and outlines handed back are fresh copies for the caller to free.
 */
#include "fold/faces/mate_geometry.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kJoin = 0.005f;
// Least area per unit of length, which turns away slivers: a strip 49.95 by 0.05 has length 100
// and area 2.4975, just under the 2.5 it must exceed.
constexpr float kAreaRatio = 0.025f;

Point2D itemMiddle(const Item& item) {
  if (engine::isFullCircle(&item)) return static_cast<const engine::LineItem&>(item).geometry.centre;
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

const Item* nthItem(const Item* list, int n) {
  for (int i = 0; list && i < n; ++i) list = list->next;
  return list;
}

}  // namespace

// Makes a chain of each line or Bezier and joins them until no join is left; a single remaining
// chain that closes and is no sliver passes. The result copies the whole input in its own order,
// including kinds the test skipped; otherwise it is null.
Item* mateOutline(const Item* items) {
  engine::Chain* chains = nullptr;
  for (const Item* i = items; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line && i->kind != engine::ItemKind::Bezier) continue;
    engine::Chain* chain = engine::newChain();
    chain->items = engine::copyItem(i);
    chain->items->next = nullptr;
    engine::refreshChainBox(chain);
    engine::appendChainList(chain, &chains);
  }
  while (engine::joinOpenChains(kJoin, 0, &chains)) {
  }
  Item* outline = nullptr;
  if (chains && !chains->next) {
    Point2D start, end;
    engine::itemListEndPoints(chains->items, &start, &end);
    const float length = engine::itemListLength(chains->items);
    const double area = std::fabs(engine::itemListSignedArea(chains->items));
    if (engine::pointDistance(start, end) <= kJoin && area > kAreaRatio * length) outline = engine::copyItemList(items);
  }
  for (engine::Chain* c = chains; c; c = c->next) engine::freeItemList(&c->items);
  engine::freeChainList(chains);
  return outline;
}

bool mateInteriorPoint(const Item* items, const Item* outline, Point2D* out) {
  if (!items || !outline) return false;
  engine::BoundingBox box;
  engine::itemListBox(items, &box);
  const Point2D c{0.5f * (box.xmin + box.xmax), 0.5f * (box.ymin + box.ymax)};
  const auto farthestFrom = [&](Point2D p) {
    Point2D best = itemMiddle(*outline);
    // Starting below zero takes the first item even when its middle is p itself; equal distances
    // keep the earlier item.
    float distance = -1.0f;
    for (const Item* i = outline; i; i = i->next) {
      const Point2D m = itemMiddle(*i);
      if (engine::pointDistance(m, p) > distance) {
        distance = engine::pointDistance(m, p);
        best = m;
      }
    }
    return best;
  };
  // Two sweeps approximate the long axis: for a 10 by 2 rectangle centred on the origin, a becomes
  // (5, 0) or (-5, 0) and b the opposite one.
  const Point2D a = farthestFrom(c);
  const Point2D b = farthestFrom(a);
  const Point2D middle{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
  engine::Transform2D turn;
  // The copy is turned until a and b lie level, the interior point is sought there, and the same
  // turn is undone on the result.
  engine::rotationAboutPoint(-std::atan2(b.y - a.y, b.x - a.x), 1.0f, middle, turn);
  Item* turned = engine::copyItemList(outline);
  for (Item* i = turned; i; i = i->next)
    if (i->kind == engine::ItemKind::Line) engine::transformSegment(turn, static_cast<engine::LineItem*>(i)->geometry);
  Point2D inside;
  const bool found = engine::interiorPointOfList(turned, &inside);
  engine::freeItemList(&turned);
  if (!found) return false;
  engine::untransformPoint(inside, turn, *out);
  return true;
}

bool mateEdgeFrame(int kind, const Item* items, Point2D* point, Point2D* tangent, Point2D* normal) {
  const Item* first = nthItem(items, 0);
  const Item* third = nthItem(items, 2);
  if (!first || !third) return false;
  const Point2D m1 = itemMiddle(*first);
  const Point2D m3 = itemMiddle(*third);
  *point = m3;
  if (kind == 6 || kind == 7 || kind == 10) *point = {0.5f * (m1.x + m3.x), 0.5f * (m1.y + m3.y)};
  engine::itemTangentAt(*first, 0.0f, *tangent);
  *normal = {tangent->y, -tangent->x};
  // The normal points from the first item towards the third: with middles (5, 0) and (5, 4) and
  // tangent (1, 0), the normal (0, -1) gives -4 and flips to (0, 1). It keeps the tangent's
  // length.
  if (normal->x * (m3.x - m1.x) + normal->y * (m3.y - m1.y) < 0.0f) *normal = {-normal->x, -normal->y};
  return true;
}

bool buildMateOutline(Item** closed, const Item* chain, Point2D* anchor) {
  if (!chain) return false;
  Item* copy = engine::copyItemList(chain);
  Item* last = copy;
  while (last && last->next) last = last->next;
  Point2D start, end;
  engine::itemListEndPoints(copy, &start, &end);
  // An open chain is closed by a line from its end to its start, carrying the first item's type
  // code.
  if (last && !engine::pointsCoincide(start, end)) {
    last->next = engine::makeLine(end, start);
    last->next->typeCode = chain->typeCode;
  }
  if (!mateInteriorPoint(copy, copy, anchor)) *anchor = start;
  *closed = copy;
  return true;
}

// Writes anchor2 for kinds 6, 7 and 10 and leaves the caller's value for others, so callers must
// not read it unset. The direction is the unit tangent at the start, flipped when it points away
// from the chain's end.
bool computeMateAnchor(int kind, const Item* chain, Point2D* anchor2, Point2D* point, Point2D* direction) {
  if (!chain) return false;
  Point2D start, end, tangent;
  engine::itemListEndPoints(chain, &start, &end);
  engine::itemTangentAt(*chain, 0.0f, tangent);
  const float length = std::hypot(tangent.x, tangent.y);
  if (!(length > 0.0f)) return false;
  tangent = {tangent.x / length, tangent.y / length};
  if (tangent.x * (end.x - start.x) + tangent.y * (end.y - start.y) < 0.0f) tangent = {-tangent.x, -tangent.y};
  *point = start;
  *direction = tangent;
  if (kind == 6 || kind == 7 || kind == 10) *anchor2 = {0.5f * (start.x + end.x), 0.5f * (start.y + end.y)};
  return true;
}

}  // namespace fold
