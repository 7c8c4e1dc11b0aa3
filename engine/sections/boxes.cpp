/*
 * Computes the axis-parallel boxes of segments, curves, texts, images, arrows and dimensions, and
 * compares, joins and maps such boxes. Boxes are mostly built by starting from the empty box,
 * whose minimums lie above its maximums, and widening it point by point, so the first point needs
 * no special case. itemBoxOf picks the routine for an item's kind, and the list functions join its
 * results. Curved shapes add the places where they turn back along an axis to their end points. No
 * state is kept between calls; results go out through the pointer given.
 */
#include "engine/sections/boxes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/dimension_direction.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {

void resetBox(BoundingBox* box) { *box = emptyBox(); }

// One inverted axis is enough. The box of a single point is not empty, though boxHasNoArea holds
// for it.
bool isBoxEmpty(const BoundingBox& box) { return box.xmin > box.xmax || box.ymin > box.ymax; }

// The negated comparisons also answer true when a bound is not a number.
bool boxHasNoArea(const BoundingBox& box) { return !(box.xmax - box.xmin > 0.0f) || !(box.ymax - box.ymin > 0.0f); }

void growBox(const BoundingBox& box, float margin, BoundingBox* out) {
  // Built apart from the output, so box and out may be the same object. A negative margin shrinks
  // the box and can invert it.
  BoundingBox grown{box.xmin - margin, box.xmax + margin, box.ymin - margin, box.ymax + margin};
  *out = grown;
}

bool boxesEqualWithin(const BoundingBox& a, const BoundingBox& b, float tolerance) {
  // Subtracting in double keeps rounding out of the comparison; a difference of exactly the
  // tolerance still counts as equal.
  auto near = [tolerance](float u, float v) { return std::fabs(double(u) - double(v)) <= double(tolerance); };
  return near(a.xmin, b.xmin) && near(a.xmax, b.xmax) && near(a.ymin, b.ymin) && near(a.ymax, b.ymax);
}

bool boxesEqual(const BoundingBox& a, const BoundingBox& b) {
  return boxesEqualWithin(a, b, kPointTolerance);
}

// Strict on all sides: boxes spanning 0 to 10 and 10 to 20 share an edge but do not overlap.
bool boxesOverlap(const BoundingBox& a, const BoundingBox& b) {
  return a.xmax > b.xmin && b.xmax > a.xmin && a.ymax > b.ymin && b.ymax > a.ymin;
}

void addPointToBox(Point2D p, BoundingBox* box) {
  box->xmin = std::min(box->xmin, p.x);
  box->xmax = std::max(box->xmax, p.x);
  box->ymin = std::min(box->ymin, p.y);
  box->ymax = std::max(box->ymax, p.y);
}

void boxFromPoints(Point2D p, Point2D q, BoundingBox* out) {
  resetBox(out);
  addPointToBox(p, out);
  addPointToBox(q, out);
}

// Joining an empty box changes nothing, so callers need not filter out items without extent.
void unionBox(const BoundingBox& other, BoundingBox* box) {
  box->xmin = std::min(box->xmin, other.xmin);
  box->xmax = std::max(box->xmax, other.xmax);
  box->ymin = std::min(box->ymin, other.ymin);
  box->ymax = std::max(box->ymax, other.ymax);
}

bool boxesIdentical(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax;
}

void segmentBox(const SegmentGeom& s, BoundingBox* out) {
  boxFromPoints(s.start, s.end, out);
  // A radius of zero marks a straight line, whose ends already give the box.
  if (!(s.radius > 0.0f)) return;
  // The arc is followed counterclockwise whatever its direction, so a negative sweep begins at the
  // end point. a0 is then the lower angle and f the upper one.
  Point2D from = s.sweep > 0.0f ? s.start : s.end;
  float r = 0.0f;
  float a0 = 0.0f;
  vectorToPolar(double(from.x) - double(s.centre.x), double(from.y) - double(s.centre.y), r, a0);
  float f = a0 + std::fabs(s.sweep);
  // Each test asks whether the arc passes an axis direction, either on the first turn or after
  // going past a full one. From 0.5 with a sweep of 1.5, f is 2.0: that passes 1.5708, so the top
  // is raised, but not 3.1416, so the left side stays. From 6.0 with a sweep of 2.0, f is 8.0 and
  // both the right side and the top are raised.
  if (f >= 6.2831855f) out->xmax = std::max(out->xmax, s.centre.x + r);
  if (f >= 7.853982f || (a0 < 1.5707964f && f > 1.5707964f)) out->ymax = std::max(out->ymax, s.centre.y + r);
  if (f >= 9.424778f || (a0 < 3.1415927f && f > 3.1415927f)) out->xmin = std::min(out->xmin, s.centre.x - r);
  if (f >= 10.995575f || (a0 < 4.712389f && f > 4.712389f)) out->ymin = std::min(out->ymin, s.centre.y - r);
}

namespace {

// Parameters in (0, 1) where one coordinate of the curve has zero derivative.
int bezierRoots(const BezierItem& z, int axis, double roots[2], double coefficients[4]) {
  const Point2D p[4] = {z.start, z.control1, z.control2, z.end};
  auto v = [&](int i) { return double(axis == 0 ? p[i].x : p[i].y); };
  // Turns the control values into a*t^3 + b*t^2 + c*t + v(0). Values 0, 1, 1, 0 give c = 3, b = -3
  // and a = 0, hence the single root 3 / 6 = 0.5, where the curve reaches 0.75.
  double c = 3 * (v(1) - v(0));
  double b = 3 * (v(2) - v(1)) - c;
  double a = v(3) - v(0) - c - b;
  coefficients[0] = a;
  coefficients[1] = b;
  coefficients[2] = c;
  coefficients[3] = v(0);
  double found[2];
  int n = 0;
  // With almost no cubic term the derivative is linear, and the general formula would divide by
  // nearly zero. If b vanishes too, the coordinate has no turning point.
  if (std::fabs(a) < 1e-8) {
    if (std::fabs(b) > 1e-8) found[n++] = c / (-2 * b);
  } else {
    double d = b * b - 3 * a * c;
    // At d = 0 the derivative touches zero without changing sign, so the curve does not turn back
    // there and no root is needed.
    if (d > 0) {
      found[n++] = (std::sqrt(d) - b) / (3 * a);
      found[n++] = (-b - std::sqrt(d)) / (3 * a);
    }
  }
  int kept = 0;
  // Roots at or beyond the ends are left out; the callers deal with the end points themselves.
  for (int i = 0; i < n; ++i)
    if (found[i] > 0 && found[i] < 1) roots[kept++] = found[i];
  return kept;
}

float cubicAt(const double k[4], double t) { return float(((k[0] * t + k[1]) * t + k[2]) * t + k[3]); }

}  // namespace

void bezierBox(const BezierItem& z, BoundingBox* out) {
  // Only the ends go in directly. Control points may lie well off the curve and would make the box
  // too large.
  boxFromPoints(z.start, z.end, out);
  for (int axis = 0; axis < 2; ++axis) {
    double roots[2];
    double k[4];
    int n = bezierRoots(z, axis, roots, k);
    for (int i = 0; i < n; ++i) {
      float value = cubicAt(k, roots[i]);
      if (axis == 0) {
        out->xmin = std::min(out->xmin, value);
        out->xmax = std::max(out->xmax, value);
      } else {
        out->ymin = std::min(out->ymin, value);
        out->ymax = std::max(out->ymax, value);
      }
    }
  }
}

// Gives at most four points, in order along the curve, leaving out those that coincide with an end
// of it.
int bezierExtremePoints(const BezierItem& z, Point2D out[4]) {
  double kx[4];
  double ky[4];
  double xRoots[2];
  double yRoots[2];
  int nx = bezierRoots(z, 0, xRoots, kx);
  int ny = bezierRoots(z, 1, yRoots, ky);
  // x roots first; a y root equal to one present goes after it.
  double ts[4];
  int n = 0;
  for (int i = 0; i < nx; ++i) {
    int at = n;
    while (at > 0 && ts[at - 1] > xRoots[i]) --at;
    for (int j = n; j > at; --j) ts[j] = ts[j - 1];
    ts[at] = xRoots[i];
    ++n;
  }
  for (int i = 0; i < ny; ++i) {
    int at = n;
    while (at > 0 && ts[at - 1] > yRoots[i]) --at;
    for (int j = n; j > at; --j) ts[j] = ts[j - 1];
    ts[at] = yRoots[i];
    ++n;
  }
  int stored = 0;
  for (int i = 0; i < n; ++i) {
    Point2D p{cubicAt(kx, ts[i]), cubicAt(ky, ts[i])};
    if (pointsCoincide(p, z.start) || pointsCoincide(p, z.end)) continue;
    // Comparing with the last point stored is enough for x and y roots that fall together, since
    // the parameters are sorted. A curve crossing itself may still give the same place twice.
    if (stored > 0 && pointsCoincide(p, out[stored - 1])) continue;
    out[stored++] = p;
  }
  return stored;
}

// The justification counts 0 to 8 in rows of three and says which point of the block lies at its
// position: 0 the top left, 4 the middle, 8 the bottom right. u and v are half the width and half
// the height, so the factors run over a span of 2. Corners come out bottom left, bottom right, top
// right, top left, as seen along the text.
void textBlockCorners(const TextPlacement& block, int16_t justification, Point2D corners[4]) {
  int column = justification % 3;
  int row = justification / 3;
  double ca = std::cos(double(block.angle));
  double sa = std::sin(double(block.angle));
  Point2D u{float(ca * block.width / 2), float(sa * block.width / 2)};
  Point2D v{float(-sa * block.height / 2), float(ca * block.height / 2)};
  Point2D a = block.position;
  auto at = [&](float ku, float kv) { return Point2D{a.x + ku * u.x + kv * v.x, a.y + ku * u.y + kv * v.y}; };
  corners[0] = at(float(-column), float(-(2 - row)));
  corners[1] = at(float(2 - column), float(-(2 - row)));
  corners[2] = at(float(2 - column), float(row));
  corners[3] = at(float(-column), float(row));
}

void textItemBox(const TextPlacement& block, int16_t justification, bool full, BoundingBox* out) {
  Point2D corners[4];
  textBlockCorners(block, justification, corners);
  resetBox(out);
  for (const Point2D& c : corners) addPointToBox(c, out);
  if (!full) {
    // Trims every side of the finished box, not of the turned block. A size of 10 takes off 4.2
    // per side, so a box less than 8.4 high comes out inverted and counts as empty.
    float m = 0.42f * block.size;
    out->xmin += m;
    out->xmax -= m;
    out->ymin += m;
    out->ymax -= m;
  }
}

void imageBox(const ImageItem& image, BoundingBox* out) {
  resetBox(out);
  // The stored corners are used as they are, without the placement.
  if (image.cornerSwitch != 0) {
    for (const Point2D& c : image.corners) addPointToBox(c, out);
    return;
  }
  // 600 columns at a resolution of 300 give a width of 50.8; a resolution of zero gives no width
  // instead of a division by zero.
  double w = image.resolutionX ? 25.4 / image.resolutionX * image.columns : 0.0;
  double h = image.resolutionY ? 25.4 / image.resolutionY * image.rows : 0.0;
  // Before placement the image hangs below its origin, with its top left corner at (0, 0).
  const Point2D local[4] = {{0.0f, float(-h)}, {float(w), float(-h)}, {0.0f, 0.0f}, {float(w), 0.0f}};
  for (const Point2D& c : local) {
    Point2D placed;
    transformPoint(c, image.placement, placed);
    addPointToBox(placed, out);
  }
}

void arrowBox(const ArrowItem& arrow, BoundingBox* out) {
  SegmentGeom shaft;
  segmentFromSweep(arrow.start, arrow.end, arrow.sweep, &shaft);
  segmentBox(shaft, out);
  Point2D u;
  float length = 0.0f;
  unitVectorBetween(arrow.start, arrow.end, u, length);
  // The head shrinks on short arrows: a size of 10 on a length of 8 gives h = 5, so its base, 5.5
  // back from the tip, stays within the arrow.
  const float h = std::min(arrow.size, length / 1.6f);
  const float half = (arrow.head & 4) ? 0.42f * h : 0.24f * h;
  const Point2D base{arrow.end.x - 1.1f * h * u.x, arrow.end.y - 1.1f * h * u.y};
  const Point2D p{u.y, -u.x};
  // Only the two back corners are added, since the tip is the shaft's end and already in the box.
  addPointToBox({base.x + half * p.x, base.y + half * p.y}, out);
  addPointToBox({base.x - half * p.x, base.y - half * p.y}, out);
}

namespace {

// Moves base along the direction from one point to the other; a negative distance moves it
// backwards.
Point2D along(Point2D from, Point2D to, Point2D base, float distance) {
  Point2D u;
  float length = 0.0f;
  unitVectorBetween(from, to, u, length);
  return Point2D{base.x + distance * u.x, base.y + distance * u.y};
}

int quadrantIndex(float angle) {
  // Adding a full turn first makes small negative angles positive, as the cast cuts toward zero:
  // -0.1 gives 3 and 2.0 gives 1.
  return int((double(angle) + kFullTurnD) / (kFullTurnD / 4)) % 4;
}

}  // namespace

void dimensionBox(const DimensionItem& dim, BoundingBox* out) {
  // The value text is boxed as it is read: its justification follows the
  // dimension's reading direction.
  textItemBox(dim.placement, static_cast<int16_t>(textReadDirection(dim)), true, out);
  const Point2D* p = dim.points.data();
  const float s = dim.placement.size;
  const float e1 = dim.offsets[0];
  const float e2 = dim.offsets[1];
  const ItemKind kind = dim.kind;
  if (kind == ItemKind::Distance || kind == ItemKind::Angle) {
    addPointToBox(p[2], out);
    addPointToBox(p[3], out);
    // Runs from p[2] past p[0] by 0.24 of the text size, 2.4 for a size of 10; the next line does
    // the same for the other side.
    addPointToBox(along(p[2], p[0], p[0], 0.24f * s), out);
    addPointToBox(along(p[3], p[1], p[1], 0.24f * s), out);
  }
  // A negative first offset puts the dimension line's ends outside the points: -5 for both offsets
  // reaches 5 before p[0] and 5 beyond p[1].
  if (kind == ItemKind::Distance && e1 < 0.0f) {
    addPointToBox(along(p[0], p[1], p[0], e1), out);
    addPointToBox(along(p[0], p[1], p[1], -e2), out);
  }
  if (kind == ItemKind::Angle) {
    Point2D c;
    lineLineIntersection(p, c);
    float a1 = angleAboutCentre(c, p[0]);
    float a2 = angleAboutCentre(c, p[1]);
    const float r = pointDistance(p[1], c);
    const float sign = normalizeAngle(double(a2) - double(a1)) < 0.0f ? -1.0f : 1.0f;
    if (e1 < 0.0f && r > 0.0f) {
      Point2D q;
      // Dividing by the radius turns the offset's length into an angle: -5 at a radius of 50 moves
      // the end by 0.1 radians, away from the other end.
      polarPoint(c, r, a1 + e1 / r * sign, q);
      addPointToBox(q, out);
      polarPoint(c, r, a2 - e2 / r * sign, q);
      addPointToBox(q, out);
    }
    // After the swap the walk below can always go counterclockwise from a1 to a2.
    if (sign < 0.0f) std::swap(a1, a2);
    int q = quadrantIndex(a1);
    const int last = quadrantIndex(a2);
    // Leaving a quadrant crosses one axis, where the arc has its extreme. From 0.5 to 2.0 the walk
    // goes from quadrant 0 to 1 and raises only the top. Ends in the same quadrant add nothing.
    for (int steps = 0; q != last && steps < 4; ++steps) {
      switch (q) {
        case 0: out->ymax = std::max(out->ymax, c.y + r); break;
        case 1: out->xmin = std::min(out->xmin, c.x - r); break;
        case 2: out->ymin = std::min(out->ymin, c.y - r); break;
        default: out->xmax = std::max(out->xmax, c.x + r); break;
      }
      q = (q + 1) % 4;
    }
  }
  if (kind == ItemKind::Radius || kind == ItemKind::Diameter) {
    addPointToBox(p[0], out);
    addPointToBox(p[1], out);
  }
  // When both points fall together, a square around them is boxed, reaching 0.4 of the text size
  // to each side.
  if (kind == ItemKind::Radius && pointsCoincide(p[2], p[3])) {
    const float m = 0.4f * s;
    addPointToBox({p[3].x - m, p[3].y - m}, out);
    addPointToBox({p[3].x + m, p[3].y + m}, out);
  }
}

void itemBoxOf(EngineContext* workspace, const Item* item, bool full, BoundingBox* out) {
  // A null item leaves the output untouched, so the caller's box has to hold something sensible
  // already.
  if (!item) return;
  switch (item->kind) {
    case ItemKind::End:
    case ItemKind::Con:
    // These kinds have no extent of their own; the empty box drops out of a union.
    case ItemKind::Mask: resetBox(out); return;
    case ItemKind::Line: segmentBox(asLine(item)->geometry, out); return;
    // The stored box is taken as it stands and not worked out from the section's contents.
    case ItemKind::Section: *out = asSection(item)->box; return;
    case ItemKind::Text: {
      const TextItem* text = asText(item);
      // The initialiser runs before the workspace is tested, so servicesOf is called with null
      // too, as through itemBox.
      if (const TextMeasureHook measure = servicesOf(workspace).textMeasure; workspace && measure) {
        // A copy that shares the strings: the measure only reads them.
        TextItem measured = *text;
        measure(workspace, measured);
        textItemBox(measured.placement, measured.justification, full, out);
        return;
      }
      textItemBox(text->placement, text->justification, full, out);
      return;
    }
    case ItemKind::Arrow: arrowBox(*asArrow(item), out); return;
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: dimensionBox(*asDimension(item), out); return;
    case ItemKind::Bezier: bezierBox(*asBezier(item), out); return;
    case ItemKind::Image: imageBox(*asImage(item), out); return;
    case ItemKind::FileWin: boxFromPoints(asFileWin(item)->start, asFileWin(item)->end, out); return;
  }
}

// Without a workspace no text is measured, so a text's box rests on the placement stored in it.
void itemBox(const Item* item, BoundingBox* out) { itemBoxOf(nullptr, item, true, out); }

void itemListBox(const Item* list, BoundingBox* out) {
  resetBox(out);
  for (const Item* e = list; e; e = e->next) {
    BoundingBox box;
    itemBox(e, &box);
    unionBox(box, out);
  }
}

namespace {
template <typename Map>
void mapBox(const BoundingBox& box, BoundingBox* out, Map map) {
  // An empty box is passed on unmapped: its limits are markers, and mapping them as corners could
  // produce a box that looks filled.
  if (box.xmin >= kEmptyBoxLimit) {
    *out = box;
    return;
  }
  const Point2D corners[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}};
  BoundingBox result = emptyBox();
  // All four corners are needed, as a rotation can make any of them the outermost. The result may
  // be larger than the contents require: a square of side 10 turned by 45 degrees gets a box about
  // 14.14 wide.
  for (const Point2D& c : corners) {
    Point2D p;
    map(c, p);
    addPointToBox(p, &result);
  }
  *out = result;
}
}  // namespace

void transformBox(const Transform2D& t, const BoundingBox& box, BoundingBox* out) {
  mapBox(box, out, [&t](Point2D c, Point2D& p) { transformPoint(c, t, p); });
}

void inverseTransformBox(const Transform2D& t, const BoundingBox& box, BoundingBox* out) {
  mapBox(box, out, [&t](Point2D c, Point2D& p) { untransformPoint(c, t, p); });
}

// Maps the items instead of their boxes, which avoids the excess that transformBox adds under
// rotation. Each item is copied for this, so the list stays unchanged.
void transformedListBox(const Item* list, const Transform2D& t, BoundingBox* out) {
  resetBox(out);
  for (const Item* e = list; e; e = e->next) {
    Item* copy = copyItem(e);
    if (!copy) continue;
    transformItem(t, copy);
    BoundingBox box;
    itemBoxOf(nullptr, copy, true, &box);
    unionBox(box, out);
    freeItem(&copy);
  }
}

void untransformLines(const Transform2D& t, Item* list) {
  for (Item* e = list; e; e = e->next) untransformLine(t, e);
}

void scaleItemList(float factor, Item* list) {
  // The same factor on both axes and no shift, so the items are scaled about the origin, in place.
  const Transform2D scaling{0.0f, 0.0f, factor, 0.0f, 0.0f, factor};
  for (Item* e = list; e; e = e->next) transformItem(scaling, e);
}

void sectionNodeBox(const ItemTreeNode* node, BoundingBox* out) {
  *out = node->box;
  const SectionRecord* record = node->record;
  // The margin counts only for a record without a reference and with a units digit in its mode:
  // modes 3 and 12 widen the box, 10 and 20 leave it as it is.
  if (record && !record->ref && record->marginMode > 0 && record->marginMode % 10 > 0)
    growBox(node->box, record->margin, out);
}

}  // namespace engine
