/*
 * Traces one closed loop from the record's start and direction, judges it and stores it in the
 * same record. The path followers supply candidate paths, the shape tests turn away those that are
 * no usable loop, and the storing step decides which of two loops stays in front. Flags are
 * written along the way and not reset between calls, so a record used for several traces carries
 * them over.
 */
#include "fold/outlines/face_loop_trace.h"

#include <cmath>
#include <utility>

#include "engine/base/item.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/path_follow.h"
#include "engine/kernel/path_queries.h"
#include "engine/kernel/region_split.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kLongerBy = 0.1f;
constexpr float kRetraceBelow = 1.0f;     // gaps below this look for the outline around the start
constexpr float kDirectSearchBelow = 0.25f;
constexpr float kSmallLoopFactor = 10.0f;
constexpr float kWideArc = 4.712389f;
constexpr float kTurnsBack = -0.99f;

// The start is copied because the record is const here; a second trace thus begins from the same
// point.
engine::ItemListPtr follow(const FaceLoopTrace& t, int side, float gap) {
  Point2D start = t.start;
  Point2D end = t.start;
  return engine::ItemListPtr(engine::followPathFromSection(t.section, start, t.angle, end, side, gap));
}

engine::ItemListPtr searchAround(const FaceLoopTrace& t, float gap) {
  Point2D start = t.start;
  Point2D end = t.start;
  return engine::followPathInTree(t.section, start, t.angle, end, 0, 1, gap);
}

// The longer of the two: the first unless the second is longer by more than
// 0.1.
engine::ItemListPtr longerOf(engine::ItemListPtr&& a, engine::ItemListPtr&& b) {
  // With lengths 10 and 10.05 the first stays; with 10 and 10.2 the second wins. A missing path
  // loses to the other one.
  if (a && (!b || engine::itemListLength(b.get()) <= engine::itemListLength(a.get()) + kLongerBy))
    return std::move(a);
  return std::move(b);
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

bool closesOnItself(Item* list) {
  Item* last = lastOf(list);
  return list && engine::pointsCoincide(engine::curveItemStart(*list), engine::curveItemEnd(*last));
}

// Two or more items pass here. A single item has to be an arc sweeping more than 270 degrees, and
// then only when the record allows single arcs.
bool isLoopShape(const Item* list, bool singleArcs) {
  if (!list) return false;
  if (list->next) return true;
  if (!singleArcs || list->kind != engine::ItemKind::Line) return false;
  const auto& g = static_cast<const engine::LineItem*>(list)->geometry;
  return g.radius > 0.0f && std::fabs(g.sweep) > kWideArc;
}

bool turnsBack(Item* list) {
  Point2D first;
  Point2D last;
  (void)engine::itemTangentAt(*list, 0.0f, first);
  (void)engine::itemTangentAt(*lastOf(list), 1.0f, last);
  // For unit tangents a product below -0.99 means directions more than about 172 degrees apart:
  // the path comes home along the way it left.
  return engine::dotProduct(first, last) < kTurnsBack;
}

// Two items only, the second running back over the first.
bool runsBackOverFirst(const Item* list) {
  return list->next && !list->next->next && engine::itemsEqualGeometry(*list, *list->next);
}

bool runsAlongCrease(const Item* list) {
  for (const Item* a = list; a && a->next; a = a->next) {
    const Item* b = a->next;
    if (a->typeCode == b->typeCode && engine::isFoldableLineType(a->typeCode) && engine::itemsEqualGeometry(*a, *b))
      return true;
  }
  return false;
}

// Keeps the loop in the record: the longer of it and the loop held (by
// more than 0.1) goes aside.
void keep(FaceLoopTrace* t, Item* loop) {
  // Takes ownership of the loop. What was set aside earlier is freed, so the record holds two
  // loops at most.
  engine::freeItemList(&t->setAside);
  if (!t->loop) {
    t->loop = loop;
    return;
  }
  // Held 12 and new 10: the new loop moves to the front and the 12 goes aside. Held 10 and new
  // 10.05: the held one stays and the new one goes aside.
  if (engine::itemListLength(t->loop) > engine::itemListLength(loop) + kLongerBy) {
    t->setAside = t->loop;
    t->loop = loop;
  } else {
    t->setAside = loop;
  }
}

}  // namespace

FaceLoopTrace::~FaceLoopTrace() {
  engine::freeItemList(&loop);
  engine::freeItemList(&setAside);
}

bool traceFaceLoop(float gap, FaceLoopTrace* trace) {
  if (!trace || !trace->section) return false;
  engine::ItemListPtr path = follow(*trace, 0, gap);
  if (trace->bothSides) path = longerOf(std::move(path), follow(*trace, 1, gap));
  // A path with negative area runs clockwise; it is replaced only when the search around the start
  // gives a counter-clockwise one, and stays otherwise.
  if (path && engine::itemListSignedArea(path.get()) < 0.0 && gap < kRetraceBelow) {
    engine::ItemListPtr around = searchAround(*trace, gap);
    if (around && engine::itemListSignedArea(around.get()) > 0.0) {
      path = std::move(around);
      trace->retraced = true;
    }
  } else if (!path && gap < kDirectSearchBelow) {
    // With no path at all the search result is taken whichever way it runs, and retraced is left
    // as it was.
    path = searchAround(*trace, gap);
  }
  if (!path || !isLoopShape(path.get(), trace->singleArcLoops) || !closesOnItself(path.get())) return false;
  const bool negative = engine::itemListSignedArea(path.get()) < 0.0;
  // Set before the tests below, so the flag can change even when the loop is then dropped and
  // false returned.
  trace->clockwise = negative != trace->positiveLoops ? 1 : 0;
  // The smallest length grows with the gap: 1.27 for a gap of 0.127, and 0.127 for a gap of
  // 0.0127.
  if (engine::itemListLength(path.get()) < kSmallLoopFactor * gap || turnsBack(path.get()) ||
      runsBackOverFirst(path.get()))
    return false;
  if (runsAlongCrease(path.get())) trace->alongCrease = true;
  keep(trace, path.release());
  return true;
}

}  // namespace fold
