/*
 * Simplifies linked lists of outline elements in place: short, nearly equal neighbours become one
 * line, and a detour between two roughly aligned lines is cut out. Both passes measure against a
 * point and a unit direction, rewrite the elements they keep and free those between. Joining keeps
 * the earlier element, so the caller's head pointer stays valid during the walk.
 */
#include "fold/mating/outline_runs.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemKind;
using engine::LineItem;
using engine::Point2D;

LineItem* pieceAsLine(Item* item) {
  return item != nullptr && item->kind == ItemKind::Line ? static_cast<LineItem*>(item) : nullptr;
}

bool pieceIsStraightLine(Item* item) {
  LineItem* line = pieceAsLine(item);
  return line != nullptr && engine::isStraight(line->geometry);
}

// Distance of p from the infinite line through a with unit direction u.
float pieceOffsetFromLine(Point2D p, Point2D a, Point2D u) {
  // Signed: with u (1,0) a point 2 above the line gives -2, so callers compare the absolute value.
  return (p.x - a.x) * u.y - (p.y - a.y) * u.x;
}

float pieceAlong(Point2D p, Point2D a, Point2D u) {
  return (p.x - a.x) * u.x + (p.y - a.y) * u.y;
}

// Start, end, radius, sweep and length are rewritten together, since later tests read the stored
// length and an arc's old values must not remain.
void pieceSetStraight(LineItem* line, Point2D start, Point2D end) {
  line->geometry.start = start;
  line->geometry.end = end;
  line->geometry.radius = -1.0f;
  line->geometry.sweep = 0.0f;
  line->geometry.length = engine::hypotLength(start - end);
}

// Both ends of the range survive. The end must follow first in the list or be null, which frees
// the whole tail; next is read before its element is freed.
void pieceFreeBetween(Item* first, Item* end) {
  Item* item = first->next;
  while (item != nullptr && item != end) {
    Item* next = item->next;
    engine::freeItem(&item);
    item = next;
  }
  first->next = end;
}

}  // namespace

void tidyShortElements(Item** list, float tolerance, float length) {
  if (list == nullptr) return;
  Item* item = *list;
  while (item != nullptr && item->next != nullptr) {
    Item* next = item->next;
    if (pieceIsStraightLine(item) && pieceIsStraightLine(next)) {
      LineItem* a = pieceAsLine(item);
      LineItem* b = pieceAsLine(next);
      float la = a->geometry.length;
      float lb = b->geometry.length;
      Point2D s = a->geometry.start;
      Point2D e = b->geometry.end;
      float chord = engine::hypotLength(s - e);
      // With tolerance 0.1 and length 5, two lines of 2 join into one of 4; a third of 2 then
      // differs by 2 and stays apart. The chord test also prevents a division by zero below.
      if (la < length && lb < length && std::fabs(la - lb) < tolerance && chord > 0.0f) {
        Point2D u{(e.x - s.x) / chord, (e.y - s.y) / chord};
        if (std::fabs(pieceOffsetFromLine(a->geometry.end, s, u)) < tolerance) {
          pieceSetStraight(a, s, e);
          pieceFreeBetween(item, next->next);
          continue;  // the joined line may pair with the following one
        }
      }
    }
    item = next;
  }
}

void mergeCollinearPieces(float length, float width, Item** list) {
  if (list == nullptr || *list == nullptr) return;
  bool joined = false;
  Item* node = *list;
  while (node != nullptr) {
    LineItem* n = pieceAsLine(node);
    Item* successor = node->next;
    if (n == nullptr || successor == nullptr || pieceAsLine(successor) == nullptr) {
      node = node->next;
      continue;
    }
    Point2D endTangent;
    engine::segmentEndTangent(n->geometry, endTangent);
    Point2D startTangent;
    engine::itemTangentAt(*successor, 0.0f, startTangent);
    // For unit tangents, a value above 0.25 is a left turn of about 14.5 to 165.5 degrees; right
    // turns do not start a detour.
    float turn = cross(endTangent, startTangent);
    bool again = false;
    if (turn > 0.25f && engine::isStraight(n->geometry) && n->geometry.length > 0.0f) {
      Point2D a = n->geometry.start;
      Point2D u{(n->geometry.end.x - a.x) / n->geometry.length,
                (n->geometry.end.y - a.y) / n->geometry.length};
      float nLength = n->geometry.length;
      Item* closing = nullptr;
      for (Item* e = successor->next; e != nullptr; e = e->next) {
        LineItem* line = pieceAsLine(e);
        if (line == nullptr) continue;
        Point2D s = line->geometry.start;
        Point2D t = line->geometry.end;
        float as = pieceAlong(s, a, u);
        float at = pieceAlong(t, a, u);
        // The closing line must start beyond the node's end, run the same way and stay within 6
        // percent of the distance along: a start at 20 may lie 1.2 off, an end at 50 may lie 3
        // off.
        if (as > nLength && at > as && std::fabs(pieceOffsetFromLine(s, a, u)) <= 0.06f * as &&
            std::fabs(pieceOffsetFromLine(t, a, u)) <= 0.06f * at) {
          closing = e;
          break;
        }
      }
      if (closing != nullptr) {
        // With length 100 and width 2 the detour may stray 12 from the line. Elements that are not
        // lines are not measured, but are freed with the rest.
        float limit = 0.1f * length + width;
        bool within = true;
        for (Item* m = successor; m != closing && within; m = m->next) {
          LineItem* line = pieceAsLine(m);
          if (line == nullptr) continue;
          Point2D mid;
          engine::itemMidpoint(*m, mid);
          within = std::fabs(pieceOffsetFromLine(line->geometry.end, a, u)) <= limit &&
                   std::fabs(pieceOffsetFromLine(mid, a, u)) <= limit;
        }
        if (within) {
          pieceFreeBetween(node, closing);
          LineItem* e = pieceAsLine(closing);
          Point2D meet = engine::midPoint(n->geometry.end, e->geometry.start);
          pieceSetStraight(n, n->geometry.start, meet);
          if (engine::isStraight(e->geometry)) {
            pieceSetStraight(e, meet, e->geometry.end);
          } else {
            e->geometry.start = meet;
          }
          joined = true;
          // The node is tried again, as its new neighbour may begin another detour. A join frees
          // at least the old successor, so the repetition ends.
          again = true;
        }
      }
    }
    if (!again) node = node->next;
  }
  if (joined) engine::mergeAndCloseList(list, 0.01f, 3);
}

}  // namespace fold
