/*
 * Computes axis-parallel boxes from item geometry. An empty box has its minima above its maxima,
 * so the first added point sets all four bounds and further points or boxes only widen them.
 * itemBoxOf picks the shape function by item kind, and itemListBox joins the results along the
 * next links. The shape functions start their output afresh, so a caller who wants a running total
 * must use unionBox.
 */
#include "engine/store/boxes.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/points.h"
#include "engine/store/transform.h"

namespace engine {

void resetBox(BoundingBox* box) { *box = emptyBox(); }

// A box around a single point or a level line has equal bounds and does not count as empty.
bool isBoxEmpty(const BoundingBox& box) { return box.xmin > box.xmax || box.ymin > box.ymax; }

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

// An empty other changes nothing, because its inverted bounds lose every comparison.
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
  // Straight segments carry a radius that is not positive, such as the -1 set by makeLine, and are
  // finished with their two ends.
  if (!(s.radius > 0.0f)) return;
  // The tests below need an arc that runs counterclockwise, so a negative sweep is walked from its
  // end with the sweep's absolute value.
  Point2D from = s.sweep > 0.0f ? s.start : s.end;
  float r = 0.0f;
  float a0 = 0.0f;
  vectorToPolar(double(from.x) - double(s.centre.x), double(from.y) - double(s.centre.y), r, a0);
  float f = a0 + std::fabs(s.sweep);
  // An extreme counts only if the arc passes its axis direction. For a0 = 5.5 and a sweep of 1, f
  // is 6.5, which is beyond a full turn, so only xmax moves out to centre.x + r.
  if (f >= 6.2831855f) out->xmax = std::max(out->xmax, s.centre.x + r);
  // The first limit is the same direction one turn later, needed when the arc starts beyond it.
  // For a0 = 1 and f = 2 the second condition holds and ymax becomes centre.y + r.
  if (f >= 7.853982f || (a0 < 1.5707964f && f > 1.5707964f)) out->ymax = std::max(out->ymax, s.centre.y + r);
  if (f >= 9.424778f || (a0 < 3.1415927f && f > 3.1415927f)) out->xmin = std::min(out->xmin, s.centre.x - r);
  if (f >= 10.995575f || (a0 < 4.712389f && f > 4.712389f)) out->ymin = std::min(out->ymin, s.centre.y - r);
}

void bezierBox(const BezierItem& z, BoundingBox* out) {
  boxFromPoints(z.start, z.end, out);
  const Point2D p[4] = {z.start, z.control1, z.control2, z.end};
  for (int k = 0; k < 2; ++k) {
    auto v = [&](int i) { return double(k == 0 ? p[i].x : p[i].y); };
    // Power form ((a*t + b)*t + c)*t + v(0) of the cubic, whose slope is 3a*t*t + 2b*t + c. The
    // curve can turn back only where that slope is zero.
    double c = 3 * (v(1) - v(0));
    double b = 3 * (v(2) - v(1)) - c;
    double a = v(3) - v(0) - c - b;
    double roots[2];
    int n = 0;
    if (std::fabs(a) < 1e-8) {
      // With a near zero the slope is linear. Values 0, 1, 1, 0 give c = 3, b = -3, a = 0, so t =
      // 0.5 and the extreme is 0.75, short of the control points' 1.
      if (std::fabs(b) > 1e-8) roots[n++] = c / (-2 * b);
    } else {
      double d = b * b - 3 * a * c;
      // At d = 0 the slope touches zero without changing sign, so there is no extreme to add.
      if (d > 0) {
        roots[n++] = (std::sqrt(d) - b) / (3 * a);
        roots[n++] = (-b - std::sqrt(d)) / (3 * a);
      }
    }
    for (int i = 0; i < n; ++i) {
      double t = roots[i];
      // The ends are already in the box, and roots outside 0..1 lie off the drawn piece.
      if (t <= 0 || t >= 1) continue;
      float value = float(((a * t + b) * t + c) * t + v(0));
      if (k == 0) {
        out->xmin = std::min(out->xmin, value);
        out->xmax = std::max(out->xmax, value);
      } else {
        out->ymin = std::min(out->ymin, value);
        out->ymax = std::max(out->ymax, value);
      }
    }
  }
}

void textBlockCorners(const TextPlacement& block, int16_t justification, Point2D corners[4]) {
  // Justification 0 anchors the block at its top left, 4 at its centre and 8 at its bottom right.
  // The corners come in the order lower left, lower right, upper right, upper left, as seen before
  // rotation.
  int column = justification % 3;
  int row = justification / 3;
  double ca = std::cos(double(block.angle));
  double sa = std::sin(double(block.angle));
  // u and v are half the width and half the height along the turned axes, so the factors 0, 1 and
  // 2 below count half extents. Column 1 gives -1 and +1, which centres the block.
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
  // A box less than 0.84 x size wide or high becomes inverted here, and isBoxEmpty then reports it
  // as empty.
  if (!full) {
    float m = 0.42f * block.size;
    out->xmin += m;
    out->xmax -= m;
    out->ymin += m;
    out->ymax -= m;
  }
}

void imageBox(const ImageItem& image, BoundingBox* out) {
  resetBox(out);
  if (image.cornerSwitch != 0) {
    for (const Point2D& c : image.corners) addPointToBox(c, out);
    return;
  }
  // Pixels become millimetres: 600 columns at 300 per inch give 50.8. A zero resolution gives
  // extent 0 instead of a division by zero.
  double w = image.resolutionX ? 25.4 / image.resolutionX * image.columns : 0.0;
  double h = image.resolutionY ? 25.4 / image.resolutionY * image.rows : 0.0;
  // The image's top left corner is the local origin, so the rows extend towards negative y.
  const Point2D local[4] = {{0.0f, float(-h)}, {float(w), float(-h)}, {0.0f, 0.0f}, {float(w), 0.0f}};
  for (const Point2D& c : local) {
    Point2D placed;
    transformPoint(c, image.placement, placed);
    addPointToBox(placed, out);
  }
}

// A null item leaves out unwritten, so callers must not read it afterwards.
void itemBoxOf(EngineContext* /*workspace*/, const Item* item, bool full, BoundingBox* out) {
  if (!item) return;
  switch (item->kind) {
    case ItemKind::End:
    case ItemKind::Con:
    // The empty box keeps these kinds from widening a list's box.
    case ItemKind::Mask: resetBox(out); return;
    case ItemKind::Line: segmentBox(asLine(item)->geometry, out); return;
    case ItemKind::Section: *out = asSection(item)->box; return;
    case ItemKind::Text: {
      const TextItem* text = asText(item);
      textItemBox(text->placement, text->justification, full, out);
      return;
    }
    case ItemKind::Arrow: {
      // The shaft's end points and the head's barbs.
      const ArrowItem* arrow = asArrow(item);
      boxFromPoints(arrow->start, arrow->end, out);
      Point2D u;
      float length = 0.0f;
      unitVectorBetween(arrow->start, arrow->end, u, length);
      // The head shrinks on short shafts: size 5 on length 4 gives h = 2.5, with the barbs 2.75
      // behind the tip.
      float h = std::min(arrow->size, length / 1.6f);
      float half = (arrow->head & 4) ? 0.42f * h : 0.24f * h;
      Point2D base{arrow->end.x - 1.1f * h * u.x, arrow->end.y - 1.1f * h * u.y};
      addPointToBox({base.x + half * u.y, base.y - half * u.x}, out);
      addPointToBox({base.x - half * u.y, base.y + half * u.x}, out);
      return;
    }
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: {
      // The value text and the defining points.
      const DimensionItem* dim = asDimension(item);
      // The text is centred on its position (justification 4) and taken at its full extent,
      // whatever the full flag says.
      textItemBox(dim->placement, 4, true, out);
      for (const Point2D& p : dim->points) addPointToBox(p, out);
      return;
    }
    case ItemKind::Bezier: bezierBox(*asBezier(item), out); return;
    case ItemKind::Image: imageBox(*asImage(item), out); return;
    case ItemKind::FileWin: boxFromPoints(asFileWin(item)->start, asFileWin(item)->end, out); return;
  }
}

void itemBox(const Item* item, BoundingBox* out) { itemBoxOf(nullptr, item, true, out); }

void itemListBox(const Item* list, BoundingBox* out) {
  resetBox(out);
  for (const Item* e = list; e; e = e->next) {
    BoundingBox box;
    itemBox(e, &box);
    unionBox(box, out);
  }
}

void transformBox(const Transform2D& t, const BoundingBox& box, BoundingBox* out) {
  // Mapping the inverted bounds of an empty box would turn them into a huge box that no longer
  // counts as empty.
  if (box.xmin >= kEmptyBoxLimit) {
    *out = box;
    return;
  }
  const Point2D corners[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}};
  // Collected apart from out, so out may be the same box as the input. Under rotation the result
  // can be larger than the box of the transformed contents.
  BoundingBox result = emptyBox();
  for (const Point2D& c : corners) {
    Point2D p;
    transformPoint(c, t, p);
    addPointToBox(p, &result);
  }
  *out = result;
}

}  // namespace engine
