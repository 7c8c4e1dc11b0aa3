/*
 * Cuts lines and Beziers where they cross other items and puts the pieces back into their
 * sections. trimCommand picks one of three forms: cut at a boundary, trim one side of a path, or
 * exchange parts of two outlines near a point; trimAtPoints moves item ends to given points. The
 * side form gathers item copies, joins the path, votes on its orientation, then cuts and stores
 * item by item. Geometry is worked out on copies, and the sections change in the storing steps.
 * Positions are parameters from 0 to 1 along an item, and values outside that range lie on its
 * extension.
 */
#include "engine/geometry_commands/trim_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/numbering.h"
#include "engine/sections/transform_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/corner_items.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/connected_chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_offsets.h"
#include "engine/parser/keywords.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kOnItem = 1e-6f;           // parameters within this of 0 and 1 are on the item
constexpr float kInsideLow = 1e-6f;        // strictly inside: above this
constexpr float kInsideHigh = 0.999999f;   // and below this
constexpr float kTangentProduct = 1e-6f;   // a product below this is a tangent crossing
constexpr float kNudgeProduct = kPointTolerance;  // below this the item's tangent is taken a little further on
constexpr float kNudge = 0.05f;
constexpr float kMergeDistance = 0.1f;     // crossings closer than this along the item are one
constexpr float kPathMargin = 10.0f;       // a construction line reaches this far beyond the items

EngineGlobals& globals() { return engineGlobals(); }
bool blank() { return engineStatus().statusCode.isBlank(); }
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }
bool has(int option) { return optionPresent(globals(), option); }

bool isLineOrBezier(const Item* item) {
  return item && (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier);
}

// The product of the item's and the path's unit tangents at a crossing.
float crossingProduct(const Item& item, float t, const Item& element, float pathT) {
  CurveForm itemForm, pathForm;
  itemToCurve(item, itemForm);
  itemToCurve(element, pathForm);
  CurveFrame fi, fp;
  evalCurveFrame(itemForm, t, fi);
  evalCurveFrame(pathForm, pathT, fp);
  // With unit tangents this is the sine of the angle from item to path. An item running along +x
  // and a path running along +y give +1, and a reversed path gives -1.
  float c = cross(fi.tangent, fp.tangent);
  // Nearly parallel tangents give no reliable sign, so the item's tangent is taken 0.05 further
  // on, or 0.05 back when the crossing is at the end or past it. A Bezier that touches the path
  // and then bends away gets a sign this way, while a straight line keeps its near-zero product.
  if (std::fabs(c) < kNudgeProduct) {
    evalCurveFrame(itemForm, t <= 1.0f - kNudgeProduct ? t + kNudge : t - kNudge, fi);
    c = cross(fi.tangent, fp.tangent);
  }
  return c;
}

// Includes both ends with a little slack, unlike inside(), which leaves the ends out.
bool onItem(float t) { return t >= -kOnItem && t <= 1.0f + kOnItem; }

// The sign of the product chooses left or right, and the parameter chooses whether the crossing is
// on the item or on its extension. A tangent crossing has one code wherever it lies.
int16_t crossingCode(float c, float t) {
  if (std::fabs(c) < kTangentProduct) return kCrossTangent;
  if (c > 0.0f) return onItem(t) ? kCrossLeftOn : kCrossLeftBeyond;
  return onItem(t) ? kCrossRightOn : kCrossRightBeyond;
}

// Gives an "on" code even for a crossing beyond the item. Tangent and item-end codes come back
// unchanged.
int16_t opposite(int16_t code) {
  if (code == kCrossLeftOn || code == kCrossLeftBeyond) return kCrossRightOn;
  if (code == kCrossRightOn || code == kCrossRightBeyond) return kCrossLeftOn;
  return code;
}

bool inside(float t) { return t > kInsideLow && t < kInsideHigh; }

// The length that turns a difference of parameters into a distance along the item.
float itemSpan(const Item& item) {
  if (const LineItem* line = asLine(&item)) return line->geometry.length;
  if (item.kind == ItemKind::Bezier) return itemLength(&item);
  return 100.0f;
}

// One item to trim and the section it lies in.
struct TrimTarget {
  Item* item = nullptr;
  SectionCursor cursor;
};

// Owns the item copies in its list and frees them at the end. Copying is forbidden because two
// lists would free the same items; a single TrimTarget is a plain pointer holder and frees
// nothing.
struct TrimTargets {
  std::vector<TrimTarget> list;
  TrimTargets() = default;
  TrimTargets(const TrimTargets&) = delete;
  TrimTargets& operator=(const TrimTargets&) = delete;
  ~TrimTargets() {
    for (TrimTarget& t : list) freeItem(&t.item);
  }
};

// The lines and Beziers of the list (copies) with their sections, leaving
// out those of the path and lines shorter than 0.005. In path mode a list
// with no lines or Beziers and one construction item gives that item.
void collectTrimItems(ItemListEntry* list, const TrimTargets* path, bool pathMode, TrimTargets* out) {
  std::vector<TrimTarget> lines;
  std::vector<TrimTarget> cons;
  for (ItemListEntry* entry = list; entry; entry = entry->next) {
    for (NumberRange* range = entry->ranges; range; range = range->next) {
      // Steps from one used number to the next, so gaps in the range cost nothing.
      for (int16_t n = entryNumberAtOrAfter(entry->cursor.section, range->first);
           n != kNoItemNumber && n <= range->last; n = entryNumberAtOrAfter(entry->cursor.section, n + 1)) {
        Item* item = nullptr;
        if (!getItemByNumber(entry->cursor, n, &item).isBlank() || !item) {
          // An item that cannot be read is skipped and its error cleared, so the rest of the list
          // is still collected.
          engineStatus().statusCode.clear();
          freeItem(&item);
          continue;
        }
        TrimTarget target;
        target.item = item;
        copySectionCursor(entry->cursor, &target.cursor);
        if (isLineOrBezier(item)) {
          lines.push_back(target);
        } else if (item->kind == ItemKind::Con) {
          cons.push_back(target);
        } else {
          freeItem(&item);
        }
      }
    }
  }
  auto release = [](std::vector<TrimTarget>& v) {
    for (TrimTarget& t : v) freeItem(&t.item);
    v.clear();
  };
  if (pathMode && lines.empty() && cons.size() == 1) {
    out->list.push_back(cons.front());
    // The item now belongs to the result, so it is taken out of the local list without being
    // freed.
    cons.clear();
    return;
  }
  // Construction items are dropped here. Next to lines or Beziers they take no part, even in path
  // mode.
  release(cons);
  for (TrimTarget& t : lines) {
    bool ofPath = false;
    if (path) {
      for (const TrimTarget& p : path->list) {
        // Both sides are copies, so comparing pointers would never match; section and number
        // identify the stored item.
        ofPath = ofPath || (p.cursor.section == t.cursor.section && p.item->number == t.item->number);
      }
    }
    const LineItem* line = asLine(t.item);
    if (ofPath || (line && line->geometry.length < kTolerance)) {
      freeItem(&t.item);
      continue;
    }
    out->list.push_back(t);
  }
}

// The straight line of a construction item over the box grown by the margin.
LineItem* constructionLineOver(const ConItem& con, const BoundingBox& box) {
  const Point2D corners[4] = {{box.xmin - kPathMargin, box.ymin - kPathMargin},
                              {box.xmax + kPathMargin, box.ymin - kPathMargin},
                              {box.xmin - kPathMargin, box.ymax + kPathMargin},
                              {box.xmax + kPathMargin, box.ymax + kPathMargin}};
  float low = 0.0f;
  float high = 0.0f;
  for (int i = 0; i < 4; ++i) {
    // Each corner is projected on the line's direction, and the lowest and highest values become
    // the ends. For a horizontal line through (0, 0) and a box from x = 0 to 50 they are -10 and
    // 60. This relies on the vector having unit length.
    const float along = dot(corners[i] - con.point, con.vector);
    low = i == 0 ? along : std::min(low, along);
    high = i == 0 ? along : std::max(high, along);
  }
  return makeLine(con.point + con.vector * low, con.point + con.vector * high);
}

BoundingBox boxOfTargets(const TrimTargets& targets) {
  BoundingBox box;
  for (const TrimTarget& t : targets.list) {
    // Five sample points stand for each item, so a curve may bulge past the box between them. The
    // step of 0.25 is exact in binary, so the end at 1 is always sampled.
    for (float u = 0.0f; u <= 1.0f; u += 0.25f) {
      CurveForm form;
      itemToCurve(*t.item, form);
      Point2D p;
      evalCurvePoint(form, u, p);
      unionBox(BoundingBox{p.x, p.x, p.y, p.y}, &box);
    }
  }
  return box;
}

// The pieces of the item between the parameters, as a copy.
Item* pieceOf(const Item& item, float t0, float t1) {
  CurveForm form;
  itemToCurve(item, form);
  // The copy brings along the item's number and attributes, and only its geometry is replaced.
  // Parameters outside 0 to 1 give a longer item. The caller owns the result.
  Item* copy = copyItem(&item);
  copy->next = nullptr;
  curvePieceToItem(form, t0, t1, *copy);
  return copy;
}


}  // namespace

// ------------------------------------------------------------------ side rules

int pathOrientationVote(const std::vector<const Item*>& items, const Item* path, bool* voted) {
  // Each pair of item and path element gives at most one vote, the sign of its product. Products
  // of 0.9, 0.8 and -0.7 add up to 1 and give orientation 1. A tie gives 0, just like no votes at
  // all, so voted is needed to tell these two apart.
  int sum = 0;
  bool any = false;
  for (const Item* item : items) {
    const bool line = item->kind == ItemKind::Line;
    for (const Item* element = path; element; element = element->next) {
      int16_t count = 0;
      CurveHit hits[kMaxCurveHits];
      (void)intersectItemsAll(*item, *element, count, hits);
      int chosen = -1;
      bool chosenOn = false;
      for (int i = 0; i < count; ++i) {
        // A crossing on the item beats one on its extension, and among those on the item the
        // earliest along the path element wins.
        if (onItem(hits[i].t1)) {
          if (!chosenOn || hits[i].t2 < hits[chosen].t2) chosen = i;
          chosenOn = true;
        } else if (line && !chosenOn) {
          // A line that misses the element can still vote through its extension, with the crossing
          // nearest to its midpoint. A Bezier cannot.
          if (chosen < 0 || std::fabs(hits[i].t1 - 0.5f) < std::fabs(hits[chosen].t1 - 0.5f)) chosen = i;
        }
      }
      if (chosen < 0) continue;
      const float c = crossingProduct(*item, hits[chosen].t1, *element, hits[chosen].t2);
      // Near-tangent crossings do not vote, as their sign could go either way.
      if (c > kNudgeProduct) {
        ++sum;
        any = true;
      } else if (c < -kNudgeProduct) {
        --sum;
        any = true;
      }
    }
  }
  if (voted) *voted = any;
  return sum > 0 ? 1 : 0;
}

std::vector<uint8_t> classifyItemCrossing(const std::vector<const Item*>& items, const Item* path, int orientation) {
  std::vector<uint8_t> flags(items.size(), 0);
  // The kind of the first item decides for the whole list.
  if (items.empty() || items.front()->kind != ItemKind::Line) return flags;
  for (size_t k = 0; k < items.size(); ++k) {
    // The first path element with a crossing decides for the item, and within it the crossing
    // earliest on the path.
    for (const Item* element = path; element; element = element->next) {
      int16_t count = 0;
      CurveHit hits[kMaxCurveHits];
      (void)intersectItemsAll(*items[k], *element, count, hits);
      if (count <= 0) continue;
      int chosen = 0;
      for (int i = 1; i < count; ++i) {
        if (hits[i].t2 < hits[chosen].t2) chosen = i;
      }
      const float c = crossingProduct(*items[k], hits[chosen].t1, *element, hits[chosen].t2);
      // Flag 1 marks an item that crosses the path against the majority: with orientation 1 a
      // product of -0.8 sets it and one of 0.8 does not. trimItemBySide negates the products of
      // such items, so all of them are judged alike.
      flags[k] = (orientation == 0 && c > 0.0f) || (orientation == 1 && c < 0.0f) ? 1 : 0;
      break;
    }
  }
  return flags;
}

// The crossings must be sorted by parameter. Kept are the last one before the item, those inside
// it and the first one after it: -3, -0.5, 0.4, 1.2, 2 becomes -0.5, 0.4, 1.2. A crossing right at
// an end counts as before or after.
std::vector<TrimCrossing> selectNearCrossings(const std::vector<TrimCrossing>& crossings) {
  std::vector<TrimCrossing> out;
  int before = -1;
  int after = -1;
  for (size_t i = 0; i < crossings.size(); ++i) {
    const float t = crossings[i].t;
    if (t < kInsideLow) before = static_cast<int>(i);
    if (t > kInsideHigh && after < 0) after = static_cast<int>(i);
  }
  if (before >= 0) out.push_back(crossings[static_cast<size_t>(before)]);
  for (const TrimCrossing& c : crossings) {
    if (c.t >= kInsideLow && c.t <= kInsideHigh) out.push_back(c);
  }
  if (after >= 0) out.push_back(crossings[static_cast<size_t>(after)]);
  return out;
}

// Needs crossings sorted by parameter; none give no pieces. Side 1 is a piece before a left
// crossing or after a right one, and side 0 is the reverse. A single left crossing at 0.4 gives
// the list end 0, left 0.4, end 1, and so the pieces 0 to 0.4 with side 1 and 0.4 to 1 with side
// 0.
std::vector<TrimPiece> piecesFromCrossings(std::vector<TrimCrossing> c) {
  std::vector<TrimPiece> pieces;
  if (c.empty()) return pieces;
  const bool anyInside = std::any_of(c.begin(), c.end(), [](const TrimCrossing& x) { return inside(x.t); });
  // The crossing list with the item's own ends.
  std::vector<TrimCrossing> L;
  if (anyInside) {
    // An end mark is added only where no crossing closes that end. A crossing at or before the
    // start takes over the role of the start.
    if (c.front().t > kInsideLow) L.push_back({kCrossItemEnd, 0.0f});
    L.insert(L.end(), c.begin(), c.end());
    if (c.back().t < kInsideHigh) L.push_back({kCrossItemEnd, 1.0f});
    const size_t n = L.size();
    if (n >= 3) {
      // A tangent at the outer edge of the list has no side of its own. It gets the opposite of
      // its neighbour's code so that sides alternate there; a neighbour that is an end mark or a
      // tangent passes on its own code.
      if (L[n - 1].code == kCrossTangent) L[n - 1].code = opposite(L[n - 2].code);
      if (L[0].code == kCrossItemEnd && L[1].code == kCrossTangent) L[1].code = opposite(L[2].code);
    }
    if (n >= 4 && L[n - 2].code == kCrossTangent && L[n - 1].code == kCrossItemEnd)
      L[n - 2].code = opposite(L[n - 3].code);
  } else if (c.size() == 1) {
    const float t = c[0].t;
    const int16_t code = c[0].code;
    const bool right = code == kCrossRightOn || code == kCrossRightBeyond;
    if (t >= 0.0f && t <= 1.0f) {
      // The one crossing lies at an end of the item, and the whole item becomes one piece with two
      // made-up codes. A left crossing at 1 swaps them and gives side 1, the side before it; a
      // left crossing at 0 does not and gives side 0, the side after it.
      const bool swapped = (std::fabs(t) >= kOnItem && !right) || (std::fabs(t) < kOnItem && right);
      L = swapped ? std::vector<TrimCrossing>{{kCrossRightOn, 0.0f}, {kCrossLeftOn, 1.0f}}
                  : std::vector<TrimCrossing>{{kCrossLeftOn, 0.0f}, {kCrossRightOn, 1.0f}};
    } else if (t > 1.0f) {
      // The crossing lies past the end, so the single piece runs from 0 to it: a left crossing at
      // 1.5 gives 0 to 1.5 with side 1. For a line that is kept, this is how it gets lengthened.
      L = {{kCrossItemEnd, 0.0f}, c[0]};
    } else {
      L = {c[0], {kCrossItemEnd, 1.0f}};
    }
  } else {
    // Crossings only outside the item: one piece spans from the first to the last, such as -0.5 to
    // 1.3.
    L = {c.front(), c.back()};
  }
  // Each branch above leaves at least two entries, which the indexing below relies on.
  const size_t n = L.size();
  if (L[0].t < 0.0f && L[1].t > 0.0f && L[1].t < 1.0f)
    L[0].code = L[0].code == kCrossRightBeyond ? kCrossRightOn : kCrossLeftOn;
  if (L[n - 1].t > 1.0f && L[n - 2].t > 0.0f && L[n - 2].t < 1.0f)
    L[n - 1].code = L[n - 1].code == kCrossRightBeyond ? kCrossRightOn : kCrossLeftOn;
  auto isLeft = [](int16_t code) { return code == kCrossLeftOn || code == kCrossLeftBeyond; };
  auto isRight = [](int16_t code) { return code == kCrossRightOn || code == kCrossRightBeyond; };
  // The first piece.
  size_t k1 = 1;
  int16_t sideA = 0;
  if (L[0].code == kCrossItemEnd) {
    // Tangents before the first left or right crossing do not end the piece; they are swallowed by
    // it.
    for (size_t i = 1; i < n; ++i) {
      if (isLeft(L[i].code) || isRight(L[i].code)) {
        sideA = isLeft(L[i].code) ? 1 : 0;
        k1 = i;
        break;
      }
    }
  } else {
    // Closed by the first code of the other kind before any of its own.
    const bool startsRight = isRight(L[0].code);
    sideA = startsRight ? 1 : 0;
    const int16_t closing = startsRight ? kCrossLeftOn : kCrossRightOn;
    const int16_t stopping = startsRight ? kCrossRightOn : kCrossLeftOn;
    // Right at -0.2, tangent at 0.3, left at 0.6 closes the piece at 0.6. If another right comes
    // before any left, k1 stays at 1 and the piece ends at the very next entry.
    for (size_t i = 1; i + 1 < n; ++i) {
      if (L[i].code == stopping) break;
      if (L[i].code == closing) {
        k1 = i;
        break;
      }
    }
  }
  pieces.push_back({L[0].t, L[k1].t, sideA});
  // One piece covers everything when no crossing is inside the item or when the first piece
  // already reaches the last entry.
  if (!anyInside || k1 + 1 >= n) return pieces;
  // The last piece, searched backwards.
  size_t k2 = k1;
  int16_t sideB = 0;
  const int16_t last = L[n - 1].code;
  if (last == kCrossItemEnd) {
    // The condition means i >= k1. As k1 is at least 1, the unsigned counter stops before it could
    // wrap below zero.
    for (size_t i = n - 2; i + 1 > k1; --i) {
      if (isLeft(L[i].code) || isRight(L[i].code)) {
        sideB = isLeft(L[i].code) ? 0 : 1;
        k2 = i;
        break;
      }
    }
  } else {
    // The mirror of the first piece: the side is that of a piece ending at the last crossing, and
    // the search back looks for the other code. If none is found, k2 stays at k1 and the last
    // piece follows the first directly.
    const bool endsRight = isRight(last);
    sideB = endsRight ? 0 : 1;
    const int16_t opening = endsRight ? kCrossLeftOn : kCrossRightOn;
    const int16_t stopping = endsRight ? kCrossRightOn : kCrossLeftOn;
    for (size_t i = n - 2; i + 1 > k1; --i) {
      if (L[i].code == stopping) break;
      if (L[i].code == opening) {
        k2 = i;
        break;
      }
    }
  }
  // The middle pieces.
  int16_t p = L[k1].code;
  size_t start = k1;
  int q = -1;
  for (size_t i = k1 + 1; i <= k2; ++i) {
    const int16_t code = L[i].code;
    if (code != kCrossLeftOn && code != kCrossRightOn) {
      q = static_cast<int>(i);
      continue;
    }
    const float ts = L[start].t;
    const float ti = L[i].t;
    const float tq = q >= 0 ? L[static_cast<size_t>(q)].t : 0.0f;
    if (code == kCrossRightOn && p == kCrossLeftOn) {
      pieces.push_back({ts, ti, 0});
    } else if (code == kCrossLeftOn && p == kCrossRightOn) {
      pieces.push_back({ts, ti, 1});
    } else if (code == kCrossRightOn && p == kCrossRightOn && q >= 0) {
      // Two equal crossings with a tangent between them are split at the tangent, where the side
      // changes. Right 0.2, tangent 0.5, right 0.8 gives 0.2 to 0.5 with side 1 and 0.5 to 0.8
      // with side 0.
      pieces.push_back({ts, tq, 1});
      pieces.push_back({tq, ti, 0});
    } else if (code == kCrossLeftOn && p == kCrossLeftOn && q >= 0) {
      pieces.push_back({ts, tq, 0});
      pieces.push_back({tq, ti, 1});
    } else {
      // An equal crossing with no tangent between is ignored and the piece stays open: left 0.2,
      // left 0.4, right 0.7 gives 0.2 to 0.7 with side 0.
      continue;
    }
    start = i;
    p = code;
    q = -1;
  }
  pieces.push_back({L[k2].t, L[n - 1].t, sideB});
  return pieces;
}

// All four inputs are 0 or 1, and changing any one of them reverses the answer. With orientation
// 1, flag 0 and side 0, g is 0: a piece of side 0 has x = 1 and is kept, a piece of side 1 has x =
// 0 and is removed.
bool keepsPiece(int orientation, int itemFlag, int side, int16_t d) {
  const int g = orientation == 1 ? side : 1 - side;
  const int x = itemFlag == 1 ? d : 1 - d;
  return x != g;
}

void trimItemBySide(const Item& item, int orientation, const Item* path, int itemFlag, int side, Item** kept,
                    Item** removed) {
  *kept = nullptr;
  *removed = nullptr;
  std::vector<TrimCrossing> crossings;
  for (const Item* element = path; element; element = element->next) {
    int16_t count = 0;
    CurveHit hits[kMaxCurveHits];
    (void)intersectItemsAll(item, *element, count, hits);
    for (int i = 0; i < count; ++i) {
      float c = crossingProduct(item, hits[i].t1, *element, hits[i].t2);
      // An item that runs against the majority has its product negated, so its left and right
      // codes mean the same as for the other items.
      if (itemFlag == 1) c = -c;
      crossings.push_back({crossingCode(c, hits[i].t1), hits[i].t1});
    }
  }
  if (crossings.empty()) {
    *kept = pieceOf(item, 0.0f, 1.0f);
    return;
  }
  // The crossings arrive in path order, but the merging and the building of pieces need them in
  // order along the item. The stable sort keeps path order for equal parameters.
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const TrimCrossing& a, const TrimCrossing& b) { return a.t < b.t; });
  const float span = itemSpan(item);
  std::vector<TrimCrossing> merged;
  for (const TrimCrossing& c : crossings) {
    // Where the path meets the item twice in nearly one spot, the crossings become one; different
    // codes cancel to a tangent. On an item of length 50, left at 0.5 and right at 0.501 are 0.05
    // apart and become one tangent at 0.5.
    if (!merged.empty() && std::fabs(c.t - merged.back().t) * span < kMergeDistance) {
      if (merged.back().code != c.code) merged.back().code = kCrossTangent;
      continue;
    }
    merged.push_back(c);
  }
  std::vector<TrimPiece> pieces = piecesFromCrossings(selectNearCrossings(merged));
  const bool line = item.kind == ItemKind::Line;
  for (size_t i = 0; i < pieces.size(); ++i) {
    TrimPiece piece = pieces[i];
    // Only a line may be carried on past its ends to the path. The outer pieces of a Bezier are
    // held to 0 and 1.
    if (!line && (i == 0 || i + 1 == pieces.size())) {
      piece.t0 = std::max(piece.t0, 0.0f);
      piece.t1 = std::min(piece.t1, 1.0f);
    }
    if (keepsPiece(orientation, itemFlag, side, piece.side)) {
      appendItem(kept, pieceOf(item, piece.t0, piece.t1));
    } else {
      // A removed piece covers only what existed, so an extension is cut off here even for lines.
      appendItem(removed, pieceOf(item, std::max(piece.t0, 0.0f), std::min(piece.t1, 1.0f)));
    }
  }
}

namespace {

// ------------------------------------------------------------------ the forms

// Lays out a kept piece's bridges by which of the item's ends it keeps.
void bridgesOfPiece(EngineContext* workspace, float oldLength, Item* piece, bool keepsStart, bool keepsEnd) {
  LineItem* line = asLine(piece);
  if (!line) return;
  // A piece with both ends of the item matches no branch and keeps its bridges as copied. With one
  // end kept, bridges are laid out again only if the line has some or has a bridge mode.
  if (keepsStart && !keepsEnd) {
    if (line->bridges || line->bridgeMode) distributeBridges(2, oldLength, *line);
  } else if (keepsEnd && !keepsStart) {
    if (line->bridges || line->bridgeMode) distributeBridges(3, oldLength, *line);
  } else if (!keepsStart && !keepsEnd) {
    // A piece from the middle keeps neither end that the old layout was measured from, so it gets
    // a new layout.
    if (workspace) (void)autoBridgeLine(workspace, *line);
    else (void)setLineBridgesPlain(nullptr, line);
  }
}

// Puts the trimmed pieces of one item back in its section.
void storeTrimmedPieces(EngineContext* workspace, const TrimTarget& target, Item* kept, Item* removed) {
  // Takes over both lists: whatever is not released below is freed on return. The removed pieces
  // are used only for their count.
  ItemListPtr keptList(kept);
  ItemListPtr removedList(removed);
  const Item& item = *target.item;
  const int16_t number = item.number;
  ItemTreeNode* section = target.cursor.section;
  int keptCount = 0;
  for (Item* p = keptList.get(); p; p = p->next) ++keptCount;
  int removedCount = 0;
  for (Item* p = removedList.get(); p; p = p->next) ++removedCount;
  const float oldLength = asLine(&item) ? asLine(&item)->geometry.length : 0.0f;
  // Nothing was cut away, so the line is unchanged or longer. Its bridges are laid out again only
  // if it grew by more than 0.005.
  if (keptCount == 1 && removedCount == 0 && asLine(keptList.get())) {
    Item* piece = keptList.release();
    LineItem* line = asLine(piece);
    if (line->geometry.length > oldLength + kTolerance && (line->bridges || line->bridgeMode))
      distributeBridges(1, oldLength, *line);
    piece->number = number;
    (void)putBackNoted(piece, target.cursor);
    return;
  }
  const Point2D start = curveItemStart(item);
  const Point2D end = curveItemEnd(item);
  for (Item* p = keptList.get(); p; p = p->next) {
    bridgesOfPiece(workspace, oldLength, p, pointsCoincideValue(curveItemStart(*p), start),
                   pointsCoincideValue(curveItemEnd(*p), end));
  }
  if (keptCount == 1) {
    Item* piece = keptList.release();
    piece->number = number;
    (void)putBackNoted(piece, target.cursor);
  } else if (keptCount > 1) {
    // The undo record has to be taken while the old item is still in the section, so it comes
    // before the deletion.
    recordUndoSectionOld(workspace, section, number, number);
    deleteItemByNumber(section, number);
    Item* list = keptList.release();
    ItemTreeNode* tree = nullptr;
    buildItemTreeIn(workspace, &list, 0, &tree);
    char name[16];
    std::snprintf(name, sizeof name, "TA%d", static_cast<int>(number));
    // Several pieces cannot share one item number, so they go into a new section that takes the
    // item's place and number: item 250 becomes section "TA250".
    defineSection(tree, name, number, section);
    noteElementChanged(workspace, section, number);
    drawNewItemsInView(currentView(), target.cursor, number, number);
  } else if (removedCount == 1) {
    recordUndoSectionOld(workspace, section, number, number);
    deleteItemByNumber(section, number);
  }
}

// Both lists are required. On failure anything already read is released here and the status is
// set; on success the caller must release both. The view must exist, which trimCommand checks
// before any form runs.
bool readItemLists(ItemListEntry** unnamed, ItemListEntry** itemRef) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  if (!has(kLeadingArgument) || !has(kOptionItemRef)) {
    setStatus(status::UIDMIS);
    return false;
  }
  *unnamed = getItemListParam(g, kLeadingArgument, 0, view->targetCursor);
  if (!blank()) {
    releaseItemList(unnamed);
    return false;
  }
  *itemRef = getItemListParam(g, kOptionItemRef, 0, view->targetCursor);
  if (!blank()) {
    releaseItemList(unnamed);
    releaseItemList(itemRef);
    return false;
  }
  return true;
}

// Plain TRIM: the item cut at its first boundary crossing.
void trimToBoundary() {
  ItemListEntry* unnamed = nullptr;
  ItemListEntry* itemRef = nullptr;
  if (!readItemLists(&unnamed, &itemRef)) return;
  TrimTargets boundary;
  TrimTargets items;
  collectTrimItems(unnamed, nullptr, false, &boundary);
  // The item itself, whatever its kind.
  TrimTarget target;
  if (itemRef && itemRef->ranges) {
    // Only the first existing item of the first range is trimmed, even when the parameter names
    // more.
    const int16_t n = entryNumberAtOrAfter(itemRef->cursor.section, itemRef->ranges->first);
    if (n != kNoItemNumber && n <= itemRef->ranges->last &&
        getItemByNumber(itemRef->cursor, n, &target.item).isBlank() && target.item) {
      copySectionCursor(itemRef->cursor, &target.cursor);
    }
  }
  releaseItemList(&unnamed);
  releaseItemList(&itemRef);
  if (!target.item) {
    // A more exact error from the lookup is left in place.
    if (blank()) setStatus(status::UILNEX);
    return;
  }
  // From here on the list owns the item and frees it on every return.
  items.list.push_back(target);
  Item* item = target.item;
  if (!isLineOrBezier(item)) return setStatus(status::UILDAT);
  const bool reverse = has(kOptionReverse);
  bool found = false;
  float best = 0.0f;
  for (const TrimTarget& b : boundary.list) {
    int16_t count = 0;
    CurveHit hits[kMaxCurveHits];
    (void)intersectItemsAll(*item, *b.item, count, hits);
    for (int i = 0; i < count; ++i) {
      const float t = hits[i].t1;
      // Forward, the nearest crossing after the start wins and the part before it stays; reversed,
      // the nearest before the end wins and the part after it stays. Crossings at 0.3 and 0.7
      // leave 0 to 0.3, or 0.7 to 1 with REVerse. A lone crossing at 1.4 lengthens the item to it.
      if (!reverse && t > kOnItem && (!found || t < best)) {
        best = t;
        found = true;
      } else if (reverse && t < 1.0f - kOnItem && (!found || t > best)) {
        best = t;
        found = true;
      }
    }
  }
  // Without a usable crossing the item stays as it is and no error is set.
  if (!found) return;
  Item* piece = reverse ? pieceOf(*item, best, 1.0f) : pieceOf(*item, 0.0f, best);
  if (LineItem* line = asLine(piece)) {
    const float oldLength = asLine(item)->geometry.length;
    if (line->bridges || line->bridgeMode) {
      if (line->geometry.length < oldLength - kTolerance) distributeBridges(reverse ? 3 : 2, oldLength, *line);
      else if (line->geometry.length > oldLength + kTolerance) distributeBridges(1, oldLength, *line);
    }
  }
  (void)putBackNoted(piece, items.list.front().cursor);
}

// TRIM THRough: the outlines joined at their two crossings.
void trimThroughPoint();

}  // namespace

void trimCommand(const CommandCall&) {
  EngineGlobals& g = globals();
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view) return setStatus(status::UWSCUR);
  if (has(kOptionThrough)) return trimThroughPoint();
  const bool left = has(kOptionLeft);
  const bool right = has(kOptionRight);
  if (!left && !right) return trimToBoundary();
  // REVerse belongs to the boundary form and conflicts with a side.
  if (has(kOptionReverse)) return setStatus(status::UIKCON);
  ItemListEntry* unnamed = nullptr;
  ItemListEntry* itemRef = nullptr;
  if (!readItemLists(&unnamed, &itemRef)) return;
  TrimTargets pathItems;
  TrimTargets items;
  collectTrimItems(unnamed, nullptr, true, &pathItems);
  // The path is collected first so that its own items can be left out of those to be trimmed.
  collectTrimItems(itemRef, &pathItems, false, &items);
  releaseItemList(&unnamed);
  releaseItemList(&itemRef);
  if (pathItems.list.empty() || items.list.empty()) return;
  // The path as plain geometry, one chain.
  Item* pathList = nullptr;
  if (const ConItem* con = asCon(pathItems.list.front().item)) {
    // A construction item with a nonzero form becomes a segment in a new line item. A straight one
    // is endless, so it is cut to a line reaching past all items to be trimmed.
    if (con->form != 0) {
      SegmentGeom circle;
      conToSegment(*con, &circle);
      LineItem* line = newItemOf<LineItem>();
      line->typeCode = 1;
      line->number = 100;
      line->geometry = circle;
      pathList = line;
    } else {
      pathList = constructionLineOver(*con, boxOfTargets(items));
    }
  } else {
    for (const TrimTarget& t : pathItems.list) {
      Item* copy = copyItem(t.item);
      copy->next = nullptr;
      appendItem(&pathList, copy);
    }
  }
  Chain* chains = joinItemsIntoChains(kJoinAnyItems, pathList);
  // Several items need one common path, or their crossings could not be compared. A single item
  // may be cut by separate chains.
  if (items.list.size() >= 2 && countChains(chains) > 1) {
    freeChainList(chains);
    return setStatus(status::UINPTH);
  }
  ItemListPtr path = mergeChainsToList(&chains);
  // A clockwise path is turned round, so the direction in which a closed path was drawn does not
  // change the signs of the crossings.
  if (itemListSignedArea(path.get()) < -kTolerance) {
    Item* raw = path.release();
    reverseItemList(&raw);
    path.reset(raw);
  }
  // These pointers only borrow the items, which stay owned by the list.
  std::vector<const Item*> itemViews;
  for (const TrimTarget& t : items.list) itemViews.push_back(t.item);
  bool voted = false;
  int orientation = pathOrientationVote(itemViews, path.get(), &voted);
  std::vector<uint8_t> flags = voted ? classifyItemCrossing(itemViews, path.get(), orientation)
                                     : std::vector<uint8_t>(items.list.size(), 0);
  if (has(kOptionOffset)) {
    float offset = 0.0f;
    if (!getLengthParam(g, kOptionOffset, currentUnitScale(), offset)) return;
    Item* raw = path.release();
    approximateBeziers(workspace, &raw);
    const float distance = offset > kTolerance ? std::fabs(offset) : -std::fabs(offset);
    // The first offset attempt works on the list itself and may leave it changed, so the second
    // attempt starts from this copy.
    ItemListPtr fallback = copyItemListPtr(raw);
    if (offsetOpenList(distance, kOffsetSharpCorners, 0, &raw) != kOffsetDone || !raw) {
      ItemListPtr failed(raw);
      raw = fallback.release();
      (void)offsetPath(distance, kOffsetSharpCorners, &raw);
    }
    // An error from the offset attempts must not remain, as the loop below stops at any status
    // that is not blank.
    engineStatus().statusCode.clear();
    path.reset(raw);
    if (!path) return;
    // The moved path meets the items in other places, so orientation and flags from the first path
    // no longer hold.
    orientation = pathOrientationVote(itemViews, path.get(), &voted);
    flags = voted ? classifyItemCrossing(itemViews, path.get(), orientation)
                  : std::vector<uint8_t>(items.list.size(), 0);
  }
  // LEFt wins when both sides are given.
  const int side = right && !left ? 1 : 0;
  for (size_t k = 0; k < items.list.size(); ++k) {
    if (!blank()) return;  // the items trimmed so far stay trimmed
    Item* kept = nullptr;
    Item* removed = nullptr;
    trimItemBySide(*items.list[k].item, orientation, path.get(), flags[k], side, &kept, &removed);
    storeTrimmedPieces(workspace, items.list[k], kept, removed);
  }
}

namespace {

// Ends the collecting of crossings early; trimThroughPoint goes on only with exactly two anyway.
constexpr int kMostOutlineCrossings = 10;
// Wider than the tolerance for outline 2, and used when matching pieces to the stored items of
// outline 1.
constexpr float kOutlineOneTolerance = 0.025f;

// One outline as a chain: copies of its lines in chain order, with the items
// they came from.
struct Outline {
  std::vector<Item*> items;
  ~Outline() {
    for (Item*& item : items) freeItem(&item);
  }
};

// The outline's lines as one chain; false when they form more than one.
bool chainOutline(const TrimTargets& source, Outline* out) {
  Item* list = nullptr;
  for (const TrimTarget& t : source.list) {
    if (!asLine(t.item)) continue;
    Item* copy = copyItem(t.item);
    copy->next = nullptr;
    // The items may come from differently placed sections, so they are brought into common
    // coordinates before they are joined and crossed.
    if (t.cursor.hasTransform) transformItem(t.cursor.transform, copy);
    appendItem(&list, copy);
  }
  if (!list) return false;
  Chain* chains = joinItemsIntoChains(kJoinAnyItems, list);
  const bool one = countChains(chains) == 1;
  ItemListPtr joined = mergeChainsToList(&chains);
  for (Item* item = joined.release(); item;) {
    Item* next = item->next;
    item->next = nullptr;
    // The items are handed over even when there are several chains, so the outline's destructor
    // frees them after a failure too.
    out->items.push_back(item);
    item = next;
  }
  return one;
}

// A crossing of the outlines: the item of each and the parameter on it.
struct OutlineCrossing {
  size_t i1 = 0;
  float t1 = 0.0f;
  size_t i2 = 0;
  float t2 = 0.0f;
  Point2D point;
};

// The part of a chain from (i, t) to (j, u), cyclic when the chain is closed
// and the end comes before the start.
std::vector<Item*> chainPart(const std::vector<Item*>& items, size_t i, float t, size_t j, float u) {
  std::vector<Item*> out;
  const size_t n = items.size();
  size_t k = i;
  float from = t;
  for (size_t steps = 0; steps <= n; ++steps) {
    // A start and end on the same item with the end first means going all the way round. In a
    // chain of four, from 0.8 on item 1 to 0.2 on item 1 gives the rest of item 1, items 2, 3 and
    // 0, then the first 0.2 of item 1. The loop allows n + 1 steps for this.
    const bool last = k == j && (steps > 0 || u >= from);
    const float to = last ? u : 1.0f;
    if (to - from > 1e-6f) out.push_back(pieceOf(*items[k], from, to));
    if (last) break;
    k = (k + 1) % n;
    from = 0.0f;
  }
  return out;
}

float partDistance(const std::vector<Item*>& part, Point2D p) {
  // An empty part keeps this huge distance and so loses against any real one.
  float best = 1e30f;
  for (const Item* item : part) best = std::min(best, distanceToItem(p, *item));
  return best;
}

// The pieces whose midpoints lie on the stored item go back on it: the
// first under its number, a second at the next free number; an item with
// none is removed.
void storeOutlinePieces(EngineContext* workspace, const TrimTargets& source, std::vector<Item*>& pieces,
                        float tolerance) {
  for (const TrimTarget& t : source.list) {
    if (!asLine(t.item)) continue;
    // This copy is only for comparison: the pieces are in common coordinates, so the stored item
    // has to be brought there as well.
    Item* stored = copyItem(t.item);
    stored->next = nullptr;
    if (t.cursor.hasTransform) transformItem(t.cursor.transform, stored);
    std::vector<Item*> mine;
    for (Item*& piece : pieces) {
      Point2D middle;
      if (piece) itemMidpoint(*piece, middle);
      // The midpoint is tested because ends are shared at corners, where a piece would also touch
      // the neighbouring item.
      if (piece && distanceToItem(middle, *stored) <= tolerance) {
        mine.push_back(piece);
        // Clearing the slot gives the piece to one item only and leaves the rest for the call with
        // the other outline.
        piece = nullptr;
      }
    }
    freeItem(&stored);
    const int16_t number = t.item->number;
    ItemTreeNode* section = t.cursor.section;
    if (mine.empty()) {
      recordUndoSectionOld(workspace, section, number, number);
      deleteItemByNumber(section, number);
      continue;
    }
    const float oldLength = asLine(t.item)->geometry.length;
    for (size_t k = 0; k < mine.size(); ++k) {
      Item* piece = mine[k];
      if (t.cursor.hasTransform) {
        // Pieces go back into the section's own coordinates before they are stored.
        Transform2D inverse;
        invertTransform(t.cursor.transform, inverse);
        transformItem(inverse, piece);
      }
      if (LineItem* line = asLine(piece); line && (line->bridges || line->bridgeMode))
        distributeBridges(1, oldLength, *line);
      if (k == 0) {
        piece->number = number;
        (void)putBackNoted(piece, t.cursor);
        continue;
      }
      // The number after the item is used if neither an item nor a section has it, otherwise the
      // one after the section's last. For item 300 with 301 taken and 700 the last, that is 701.
      int16_t free = static_cast<int16_t>(number + 1);
      if (findItem(section, free) || findSectionNode(section, free)) free = static_cast<int16_t>(lastItemNumber(section) + 1);
      piece->number = free;
      insertItemAtCursor(piece, t.cursor);
      noteElementChanged(workspace, section, free);
    }
  }
}

// TRIM THRough: outline 1's part between its two crossings with outline 2
// replaced by the part of outline 2 that passes nearer the point.
void trimThroughPoint() {
  EngineGlobals& g = globals();
  EngineContext* workspace = currentWorkspace();
  Point2D through;
  if (!getPointParam(g, kOptionThrough, currentUnitScale(), through)) return;
  ItemListEntry* unnamed = nullptr;
  ItemListEntry* itemRef = nullptr;
  if (!readItemLists(&unnamed, &itemRef)) return;
  TrimTargets first;
  TrimTargets second;
  collectTrimItems(unnamed, nullptr, false, &first);
  collectTrimItems(itemRef, nullptr, false, &second);
  releaseItemList(&unnamed);
  releaseItemList(&itemRef);
  Outline o1;
  Outline o2;
  // Nothing is changed and no error is set when either outline is empty or not one single chain.
  if (!chainOutline(first, &o1) || !chainOutline(second, &o2)) return;
  // Outline 2 counterclockwise.
  {
    Item* list = nullptr;
    for (Item* item : o2.items) {
      Item* copy = copyItem(item);
      copy->next = nullptr;
      appendItem(&list, copy);
    }
    ItemListPtr loop(list);
    if (itemListSignedArea(loop.get()) < 0.0) {
      // Both the order of the items and each item itself must be turned, or the ends would no
      // longer meet.
      std::reverse(o2.items.begin(), o2.items.end());
      for (Item* item : o2.items) reverseItem(*item);
    }
  }
  std::vector<OutlineCrossing> crossings;
  for (size_t i = 0; i < o1.items.size(); ++i) {
    for (size_t j = 0; j < o2.items.size(); ++j) {
      int16_t count = 0;
      CurveHit hits[kMaxCurveHits];
      (void)intersectItems(*o1.items[i], *o2.items[j], count, hits);
      for (int h = 0; h < count && static_cast<int>(crossings.size()) < kMostOutlineCrossings; ++h) {
        bool known = false;
        // A crossing at a corner is found on both items that meet there. Comparing points counts
        // it once, so the test for exactly two holds.
        for (const OutlineCrossing& c : crossings) known = known || pointsCoincideValue(c.point, hits[h].point);
        if (!known) crossings.push_back({i, hits[h].t1, j, hits[h].t2, hits[h].point});
      }
    }
  }
  if (crossings.size() != 2) return;
  const OutlineCrossing& p = crossings[0];
  const OutlineCrossing& q = crossings[1];
  // The two parts together make up the whole of outline 2, one running from p to q and the other
  // from q on round to p.
  std::vector<Item*> partPQ = chainPart(o2.items, p.i2, p.t2, q.i2, q.t2);
  std::vector<Item*> partQP = chainPart(o2.items, q.i2, q.t2, p.i2, p.t2);
  const bool pqNearer = partDistance(partPQ, through) <= partDistance(partQP, through);
  std::vector<Item*>& kept = pqNearer ? partPQ : partQP;
  // The part not chosen has no owner and is freed here; the kept one is passed on to the pieces
  // below.
  for (Item*& item : pqNearer ? partQP : partPQ) freeItem(&item);
  if (kept.empty()) return;
  // Outline 1 in the direction in which it meets the kept part's start first.
  const Point2D keptStart = curveItemStart(*kept.front());
  const OutlineCrossing* a = &p;
  const OutlineCrossing* b = &q;
  const bool pFirst = p.i1 < q.i1 || (p.i1 == q.i1 && p.t1 <= q.t1);
  if (!pFirst) std::swap(a, b);
  // The kept part has to start at a, the crossing that outline 1 reaches first, so that it fits
  // between the two remaining parts of outline 1.
  if (!pointsCoincideValue(a->point, keptStart)) {
    std::reverse(kept.begin(), kept.end());
    for (Item* item : kept) reverseItem(*item);
  }
  std::vector<Item*> pieces;
  // The new outline in order: outline 1 up to a, the kept part, then outline 1 from b on. Rests of
  // 1e-6 or less next to a crossing are left out, as they would be items without length.
  for (size_t i = 0; i < a->i1; ++i) pieces.push_back(pieceOf(*o1.items[i], 0.0f, 1.0f));
  if (a->t1 > 1e-6f) pieces.push_back(pieceOf(*o1.items[a->i1], 0.0f, a->t1));
  pieces.insert(pieces.end(), kept.begin(), kept.end());
  if (b->t1 < 1.0f - 1e-6f) pieces.push_back(pieceOf(*o1.items[b->i1], b->t1, 1.0f));
  for (size_t i = b->i1 + 1; i < o1.items.size(); ++i) pieces.push_back(pieceOf(*o1.items[i], 0.0f, 1.0f));
  // Outline 1 takes its pieces first, and outline 2 gets those still unclaimed. A piece that fits
  // neither is freed below.
  storeOutlinePieces(workspace, first, pieces, kOutlineOneTolerance);
  storeOutlinePieces(workspace, second, pieces, kTolerance);
  for (Item*& piece : pieces) freeItem(&piece);
}

}  // namespace

void trimAtPoints(const CommandCall&) {
  EngineGlobals& g = globals();
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !currentView()) return setStatus(status::UWSCUR);
  NamedCopy target;
  if (!has(kLeadingArgument)) return setStatus(status::UIDMIS);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!getItemParam(g, slot.firstNumber, slot.textCount > 0 ? slot.firstText : 0, true, target.item, target.cursor))
    return;
  if (!isLineOrBezier(target.item)) return setStatus(status::UILDAT);
  const bool from = has(kOptionFrom);
  const bool to = has(kOptionTo);
  if (!from && !to) return setStatus(status::UIDMIS);
  const float scale = currentUnitScale();
  Point2D fromPoint;
  Point2D toPoint;
  if (from && !getPointParam(g, kOptionFrom, scale, fromPoint)) return;
  if (to && !getPointParam(g, kOptionTo, scale, toPoint)) return;
  Item* item = target.item;
  // The item is taken over from the target only after all parameters have been read, so the
  // earlier returns leave it to be freed there.
  target.item = nullptr;
  if (from && to) {
    const LineItem* line = asLine(item);
    const bool circle = line && !has(kOptionItemRef) && !isStraight(line->geometry) &&
                        pointsCoincideValue(line->geometry.start, line->geometry.end);
    // With both points the item is split in two: it keeps its start and ends at TO, while the copy
    // begins at FROM and keeps the old end. A line from 0 to 100 with TO 40 and FROM 60 leaves 0
    // to 40 and adds 60 to 100.
    Item* copy = copyItem(item);
    copy->next = nullptr;
    moveItemEnd(kMoveStart, fromPoint, *copy);
    moveItemEnd(kMoveEnd, toPoint, *item);
    // A full circle with both points in one place is not split. It stays one item, and its start
    // and end move to that point.
    if (circle && pointsCoincideValue(curveItemEnd(*item), curveItemStart(*copy))) {
      freeItem(&copy);
      LineItem* open = asLine(item);
      open->geometry.start = fromPoint;
      open->geometry.end = fromPoint;
      moveItemEnd(kMoveEnd, toPoint, *item);
    } else {
      // The copy is stored first. If that fails, the item is freed here and the stored original
      // has not been touched.
      ItemTreeNode* stored = allocItemNumber(nullptr, false, copy);
      if (!stored) {
        freeItem(&item);
        return;
      }
    }
  } else if (to) {
    moveItemEnd(kMoveEnd, toPoint, *item);
  } else {
    moveItemEnd(kMoveStart, fromPoint, *item);
  }
  (void)putBackNoted(item, target.cursor);
}

void addTrimCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("TRIM")), &trimCommand);
  table.set(handlerSlot(commandCodeOf("TRIMP")), &trimAtPoints);
}

}  // namespace engine
