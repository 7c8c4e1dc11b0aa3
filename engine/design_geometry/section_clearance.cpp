/*
 * Each profile becomes a list of copied lines and arcs, turned to run left to right and sorted by
 * left edge. clearanceOf sweeps two such lists together with one index each and probes the current
 * pair at both ends of their shared x range, and inside it where the gap between the curves can
 * turn. The smallest gap so far travels through the probes in a ProbeState. Lists and section
 * trees enter separately, differing only in where their items and boxes come from.
 */
#include "engine/design_geometry/section_clearance.h"

#include <algorithm>
#include <cmath>

#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

// Starting value of the smallest gap, so large that the first real probe replaces it.
constexpr float kNoGap = 1e11f;
constexpr float kAllowance = 25.4f;
// Cosine limit for calling two unit tangents parallel, about 1.8 degrees apart.
constexpr float kParallelDot = 0.9995f;
constexpr float kSteepestSlope = 2.0f;

// One line or arc of a profile, running left to right, with its box.
struct ProfileItem {
  LineItem line;
  BoundingBox box;
  bool arc() const { return line.geometry.radius > 0.0f; }
};

// Works on copies, so the caller's list keeps its order and directions. Items that are not lines
// or arcs are dropped, and an empty list gives an empty profile.
std::vector<ProfileItem> profileOf(const Item* list) {
  std::vector<ProfileItem> out;
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    ProfileItem p;
    p.line = *line;
    // The copy must not keep links into the source, because sectionClearance frees its lists
    // before the profiles are measured.
    p.line.next = nullptr;
    p.line.bridges = nullptr;
    // Swapping the ends and negating the sweep traces the same curve the other way, so start.x
    // never exceeds end.x.
    if (p.line.geometry.start.x > p.line.geometry.end.x) {
      SegmentGeom& g = p.line.geometry;
      std::swap(g.start, g.end);
      g.sweep = -g.sweep;
    }
    itemBox(&p.line, &p.box);
    out.push_back(p);
  }
  // The sweep in clearanceOf steps through the items by x and needs this order; items with equal
  // left edges stay in list order.
  std::stable_sort(out.begin(), out.end(),
                   [](const ProfileItem& a, const ProfileItem& b) { return a.box.xmin < b.box.xmin; });
  return out;
}

BoundingBox boxOf(const std::vector<ProfileItem>& items) {
  BoundingBox box;
  for (const ProfileItem& p : items) {
    box.xmin = std::min(box.xmin, p.box.xmin);
    box.xmax = std::max(box.xmax, p.box.xmax);
    box.ymin = std::min(box.ymin, p.box.ymin);
    box.ymax = std::max(box.ymax, p.box.ymax);
  }
  return box;
}

// An upright line gives 0 instead of a division by a tiny dx, which keeps the results built on the
// slope finite.
float slopeOf(const SegmentGeom& g) {
  const float dx = g.end.x - g.start.x;
  return std::fabs(dx) < kPointTolerance ? 0.0f : (g.end.y - g.start.y) / dx;
}

// The height of the item's outline at x: a line's value there; an arc's
// upper (for the lower item) or lower (for the upper item) crossing with the
// vertical, the other one when that lies beyond the item's box. Lines
// without width in x give their box's top (lower item) or bottom.
float heightAt(const ProfileItem& p, float x, bool lowerItem) {
  const SegmentGeom& g = p.line.geometry;
  if (p.arc()) {
    const double dx = double(x) - g.centre.x;
    // The floor at 0 covers an x just outside the circle: with radius 10 and x 10.001 from the
    // centre, the root would be of a negative number, and the height becomes the centre's y.
    const double h = std::sqrt(std::max(0.0, double(g.radius) * g.radius - dx * dx));
    const float up = float(g.centre.y + h);
    const float down = float(g.centre.y - h);
    if (lowerItem) return up > p.box.ymax + kPointTolerance ? down : up;
    return down < p.box.ymin - kPointTolerance ? up : down;
  }
  if (std::fabs(g.end.x - g.start.x) < kPointTolerance) return lowerItem ? p.box.ymax : p.box.ymin;
  return g.start.y + (x - g.start.x) * slopeOf(g);
}

// The unit tangent of the item where the vertical at x meets it.
bool tangentAt(const ProfileItem& p, float x, float y, Point2D* t) {
  // Outside the item's box there is no meeting point, and the caller then treats the pair as not
  // parallel.
  if (x < p.box.xmin - kPointTolerance || x > p.box.xmax + kPointTolerance) return false;
  segmentTangentAt(p.line.geometry, Point2D{x, y}, *t);
  return t->x != 0.0f || t->y != 0.0f;
}

struct ProbeState {
  const ProfileItem* a = nullptr;
  const ProfileItem* b = nullptr;
  // best, bestX and parallel are replaced together, so they describe the same probe.
  float best = kNoGap;
  float bestX = 0.0f;
  float allowance = 0.0f;
  bool parallel = false;
  // Tells a measured gap from the untouched starting value; while false, clearanceOf falls back to
  // the boxes.
  bool probed = false;
};

// The order of the pair counts: an entry for lower 3 and upper 5 does not serve lower 5 and upper
// 3. The first matching entry wins, and no match means no extra distance.
float tableAllowance(const EngineContext* workspace, int16_t lower, int16_t upper) {
  if (!workspace || lower < 0 || upper < 0) return 0.0f;
  for (const LineTypeClearance& entry : workspace->lineTypeClearances)
    if (entry.lower == lower && entry.upper == upper) return entry.distance;
  return 0.0f;
}

void clearanceProbe(const EngineContext* workspace, float x, float lo, float hi, ProbeState& s) {
  // Overlaps no wider than the tolerance are skipped, so items that merely meet end to end are not
  // measured. The negated test also turns away NaN.
  if (!(hi - lo > kPointTolerance)) return;
  const float ya = heightAt(*s.a, x, true);
  const float yb = heightAt(*s.b, x, false);
  float gap = yb - ya - s.allowance;
  Point2D ta;
  Point2D tb;
  const bool metA = tangentAt(*s.a, x, ya, &ta);
  const bool metB = tangentAt(*s.b, x, yb, &tb);
  // The absolute value lets tangents pointing opposite ways count as parallel.
  const bool parallel = metA && metB && std::fabs(dotProduct(ta, tb)) > kParallelDot;
  float table = tableAllowance(workspace, s.a->line.typeCode, s.b->line.typeCode);
  if (table != 0.0f && parallel && !s.a->arc() && !s.b->arc()) {
    // Between parallel sloping lines, a distance kept at right angles takes more height: at slope
    // 1, a table value of 10 becomes 14.14. The cap at slope 2 limits the factor to about 2.24.
    const float k = std::min(std::fabs(slopeOf(s.a->line.geometry)), kSteepestSlope);
    table *= float(std::sqrt(1.0 + double(k) * k));
  }
  gap -= table;
  s.probed = true;
  // Strictly smaller, so among equal gaps the first x probed is kept.
  if (gap < s.best) {
    s.best = gap;
    s.bestX = x;
    s.parallel = parallel;
  }
}

// The x inside the overlap where the gap between the two curves is
// extremal, when there is one.
bool extremalX(const ProfileItem& a, const ProfileItem& b, float* x) {
  const SegmentGeom& ga = a.line.geometry;
  const SegmentGeom& gb = b.line.geometry;
  if (a.arc() && b.arc()) {
    // The arcs' tangents are parallel where the x distance from each centre is in proportion to
    // its radius. Radii 10 and 30 with centres at x 0 and 20 give share 0.25 and x 5, where 5/10
    // equals 15/30.
    const float share = ga.radius / (ga.radius + gb.radius);
    *x = ga.centre.x + (gb.centre.x - ga.centre.x) * share;
    return true;
  }
  // Between two straight lines the gap changes evenly with x, so its least value lies at an end of
  // the overlap, which is probed anyway.
  if (a.arc() == b.arc()) return false;
  // The arc's point whose tangent runs along the line: the top of the lower
  // arc, the bottom of the upper one.
  const ProfileItem& arc = a.arc() ? a : b;
  const ProfileItem& line = a.arc() ? b : a;
  const float k = slopeOf(line.line.geometry);
  const float r = arc.line.geometry.radius;
  // With radius 10 and slope 0.75 the shift is 10 * 0.75 / 1.25 = 6: the lower arc's top half has
  // that slope 6 left of its centre, the upper arc's bottom half 6 right of it.
  const float shift = float(r * k / std::sqrt(1.0 + double(k) * k));
  *x = a.arc() ? arc.line.geometry.centre.x - shift : arc.line.geometry.centre.x + shift;
  return true;
}

float clearanceOf(EngineContext* workspace, const std::vector<ProfileItem>& lower,
                  const std::vector<ProfileItem>& upper, const BoundingBox& lowerBox, const BoundingBox& upperBox,
                  bool allowance, float* x, float* second) {
  ProbeState s;
  s.allowance = allowance ? kAllowance : 0.0f;
  if (std::max(lowerBox.xmin, upperBox.xmin) < std::min(lowerBox.xmax, upperBox.xmax)) {
    size_t i = 0;
    size_t j = 0;
    while (i < lower.size() && j < upper.size()) {
      s.a = &lower[i];
      s.b = &upper[j];
      const float lo = std::max(s.a->box.xmin, s.b->box.xmin);
      const float hi = std::min(s.a->box.xmax, s.b->box.xmax);
      if (s.best > s.b->box.ymin - s.a->box.ymax - s.allowance && hi - lo > -kPointTolerance) {
        clearanceProbe(workspace, lo, lo, hi, s);
        clearanceProbe(workspace, hi, lo, hi, s);
        float mid = 0.0f;
        // Only an x strictly inside adds anything, since both ends have just been probed.
        if (extremalX(*s.a, *s.b, &mid) && mid > lo && mid < hi) clearanceProbe(workspace, mid, lo, hi, s);
      }
      // The item that ends first is done; the other may still reach its neighbour's successor.
      // Lower items 0 to 10 and 10 to 20 are thus both met by one upper item 0 to 20.
      if (s.a->box.xmax <= s.b->box.xmax) ++i;
      else ++j;
    }
  }
  if (s.probed) {
    if (x) *x = s.bestX;
    if (second) *second = s.parallel ? 1.0f : 0.0f;
    return s.best;
  }
  if (second) *second = 0.0f;
  // A lower box from y 0 to 10 and an upper from 12 to 20 give min(10, 12) = 10, or -15.4 with the
  // allowance.
  return std::min(upperBox.ymax - lowerBox.ymax, upperBox.ymin - lowerBox.ymin) - s.allowance;
}

// The caller owns the returned list and must free it; a null section gives an empty one.
Item* sectionItems(EngineContext* workspace, ItemTreeNode* section) {
  if (!section) return nullptr;
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, nullptr, false, identityTransform(), true, &walk);
  Item* list = nullptr;
  Item* tail = nullptr;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    // Cut loose first, since the item is either linked into the new list or freed alone.
    item->next = nullptr;
    if (item->kind == ItemKind::Line) appendWithTail(item, &list, &tail);
    else freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  return list;
}

}  // namespace

float listClearance(EngineContext* workspace, const Item* lower, const Item* upper, bool allowance, float* x,
                    float* second) {
  const std::vector<ProfileItem> a = profileOf(lower);
  const std::vector<ProfileItem> b = profileOf(upper);
  return clearanceOf(workspace, a, b, boxOf(a), boxOf(b), allowance, x, second);
}

float sectionClearance(EngineContext* workspace, ItemTreeNode* lower, ItemTreeNode* upper, bool allowance, float* x,
                       float* second) {
  Item* a = sectionItems(workspace, lower);
  Item* b = sectionItems(workspace, upper);
  const std::vector<ProfileItem> pa = profileOf(a);
  const std::vector<ProfileItem> pb = profileOf(b);
  // The profiles hold their own copies with the links cleared, so the lists can go before
  // measuring.
  freeItemList(&a);
  freeItemList(&b);
  // The box stored in the tree node is used here, not one built from the profile. A missing
  // section brings an empty profile, so nothing is probed and the box fallback answers.
  const BoundingBox boxA = lower ? lower->box : BoundingBox{};
  const BoundingBox boxB = upper ? upper->box : BoundingBox{};
  return clearanceOf(workspace, pa, pb, boxA, boxB, allowance, x, second);
}

float sectionClearanceX(EngineContext* workspace, ItemTreeNode* lower, ItemTreeNode* upper, bool allowance, float* x) {
  return sectionClearance(workspace, lower, upper, allowance, x, nullptr);
}

}  // namespace engine
