// Item services over item walks (see walked_items.h).
#include "engine/design_geometry/walked_items.h"

#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/segment_fit.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kWalkedTolerance = kPointTolerance;

}  // namespace

// Makes one pass over the section's items, sliding whichever end lies on the item at hand to the
// point nearest the other end. With s (0,0) on the x axis and e (3,4), the length is 5; the foot
// of e is (3,0) at distance 4, so s moves there.
void shortenConnector(EngineContext* workspace, ItemTreeNode* section, Item& connector) {
  LineItem* c = asLine(&connector);
  if (!c || !section) return;
  Point2D s = c->geometry.start;
  Point2D e = c->geometry.end;
  float best = c->geometry.length;
  ItemWalk* walk = nullptr;
  startItemWalkDefault(workspace, section, &connector, kWalkedTolerance, identityTransform(), &walk);
  while (Item* w = nextWalkItem(&walk)) {
    if (w == &connector || (w->kind != ItemKind::Line && w->kind != ItemKind::Bezier)) continue;
    // Tests the connector's own ends, not the moved s and e. The geometry is written only after
    // the walk, so leaving here changes nothing even if s or e has already moved.
    if (distanceToItem(c->geometry.start, *w) < kWalkedTolerance &&
        distanceToItem(c->geometry.end, *w) < kWalkedTolerance) {
      if (walk) endItemWalk(&walk);
      return;
    }
    Point2D foot;
    float along = 0.0f;
    float d = 0.0f;
    if (distanceToItem(s, *w) < kWalkedTolerance) {
      nearestPointOnItem(e, *w, &foot, &along, &d);
      if (d < best) {
        s = foot;
        best = d;
      }
    }
    if (distanceToItem(e, *w) < kWalkedTolerance) {
      nearestPointOnItem(s, *w, &foot, &along, &d);
      if (d < best) {
        e = foot;
        best = d;
      }
    }
  }
  if (best >= c->geometry.length) return;
  c->geometry.start = s;
  c->geometry.end = e;
  normaliseSegment(c->geometry);
}

Item* nextCurveWalkItem(ItemWalk** walk) {
  while (*walk) {
    Item* item = nextWalkItem(walk);
    if (!item) return nullptr;
    bool curve = item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
    if (curve && itemLength(item) > kWalkedTolerance) return item;
    // The walk must be a copying one: otherwise this would free the section's own items. A
    // returned item passes to the caller.
    freeItem(&item);
  }
  return nullptr;
}

}  // namespace engine
