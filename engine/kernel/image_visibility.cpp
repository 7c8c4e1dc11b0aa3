/*
 * Finds the rows and columns of a picture that cross a design's region. visibleImageRange copies
 * the design's items as the region, picks a grid step per direction and calls visibleIndexRange
 * once for rows and once for columns. Each grid line is mapped to a straight line in the plane,
 * split where it meets the region's items, and tested at the middle of each piece. A coarse pass
 * finds the rough range and a pass over single indices sharpens its ends.
 */
#include "engine/kernel/image_visibility.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/images/image_placement.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

constexpr float kRegionTolerance = kPointTolerance;
constexpr int kBezierSteps = 16;

// Parameters along p0 -> p1 where it meets the segment q0 -> q1.
void crossStraight(Point2D p0, Point2D p1, Point2D q0, Point2D q1, std::vector<float>& at) {
  const float rx = p1.x - p0.x, ry = p1.y - p0.y, sx = q1.x - q0.x, sy = q1.y - q0.y;
  const float den = rx * sy - ry * sx;
  // Parallel and zero-length segments add no split point.
  if (std::fabs(den) < 1e-12f) return;
  // Both parameters come from cross products. For (0,0) to (10,0) against (4,-1) to (4,1), den is
  // 20, t is 8 / 20 = 0.4 and u is 10 / 20 = 0.5.
  const float t = ((q0.x - p0.x) * sy - (q0.y - p0.y) * sx) / den;
  const float u = ((q0.x - p0.x) * ry - (q0.y - p0.y) * rx) / den;
  // Parameters 0 and 1 are left out because runsInside puts them in itself. The slack on u keeps a
  // crossing at a corner shared by two segments from being lost to rounding.
  if (t > 0.0f && t < 1.0f && u >= -1e-6f && u <= 1.0f + 1e-6f) at.push_back(t);
}

// Parameters where p0 -> p1 meets the circle (extra points off the arc only
// split the line once more).
void crossCircle(Point2D p0, Point2D p1, Point2D c, float r, std::vector<float>& at) {
  const float dx = p1.x - p0.x, dy = p1.y - p0.y, fx = p0.x - c.x, fy = p0.y - c.y;
  const float a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), k = fx * fx + fy * fy - r * r;
  // Solves a*t*t + b*t + k = 0. For (-10,0) to (10,0) and radius 5 about the origin, a = 400, b =
  // -400 and k = 75, which gives t = 0.25 and 0.75.
  const float disc = b * b - 4 * a * k;
  if (a <= 0.0f || disc < 0.0f) return;
  for (float sign : {-1.0f, 1.0f}) {
    const float t = (-b + sign * std::sqrt(disc)) / (2 * a);
    if (t > 0.0f && t < 1.0f) at.push_back(t);
  }
}

Point2D bezierAt(const BezierItem& b, float t) {
  const float s = 1 - t;
  const float k0 = s * s * s, k1 = 3 * s * s * t, k2 = 3 * s * t * t, k3 = t * t * t;
  return {k0 * b.start.x + k1 * b.control1.x + k2 * b.control2.x + k3 * b.end.x,
          k0 * b.start.y + k1 * b.control1.y + k2 * b.control2.y + k3 * b.end.y};
}

void crossItem(Point2D p0, Point2D p1, const Item& item, std::vector<float>& at) {
  if (const LineItem* line = asLine(&item)) {
    const SegmentGeom& g = line->geometry;
    if (g.radius > 0.0f) crossCircle(p0, p1, g.centre, g.radius, at);
    else crossStraight(p0, p1, g.start, g.end, at);
  } else if (const BezierItem* b = asBezier(&item)) {
    // The curve is replaced by 16 chords for finding split points only; the inside test gets the
    // item itself.
    for (int i = 0; i < kBezierSteps; ++i)
      crossStraight(p0, p1, bezierAt(*b, float(i) / kBezierSteps), bezierAt(*b, float(i + 1) / kBezierSteps), at);
  }
}

// Whether some part of p0 -> p1 lies inside the region's closed outlines.
bool runsInside(Point2D p0, Point2D p1, const Item* region) {
  // Starting with both ends means a line that crosses nothing is still tested, as one piece.
  std::vector<float> at{0.0f, 1.0f};
  for (const Item* i = region; i; i = i->next) crossItem(p0, p1, *i, at);
  std::sort(at.begin(), at.end());
  for (size_t k = 0; k + 1 < at.size(); ++k) {
    // Two items meeting at a corner can give the same crossing twice; the empty piece between is
    // skipped.
    if (at[k + 1] - at[k] < 1e-6f) continue;
    const float t = (at[k] + at[k + 1]) / 2;
    // The line changes sides only at crossings, so the middle of a piece speaks for the whole
    // piece.
    const Point2D mid{p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y)};
    if (classifyPointInOutlines(mid, region, kRegionTolerance) == 1) return true;
  }
  return false;
}

// Line k lies at the fraction k / n of the picture, so k = 0 and k = n are its two edges.
bool gridLineInside(const ImageMappingFrame& frame, const Item* region, bool rows, int32_t n, int32_t k) {
  const float f = static_cast<float>(k) / static_cast<float>(n);
  const Point2D a = rows ? imageUvToPoint(frame, 0.0f, f) : imageUvToPoint(frame, f, 0.0f);
  const Point2D b = rows ? imageUvToPoint(frame, 1.0f, f) : imageUvToPoint(frame, f, 1.0f);
  return runsInside(a, b, region);
}

// The step of a direction: 16 above 512 pixels, else n / 32 (at least 1),
// made finer when one step covers the design's whole extent or more.
int32_t gridStep(int32_t n, float stepDistance, float extent) {
  // 1000 pixels give step 16, 320 give 10 and 20 give 1.
  int32_t step = n > 512 ? 16 : std::max(n / 32, 1);
  if (extent > 0.0f) {
    const float ratio = stepDistance / extent;
    // A step of 16 reaching 2.5 times the extent is cut to 6.
    if (ratio >= 1.0f) step = std::max(static_cast<int32_t>(static_cast<float>(step) / ratio), 1);
  }
  return step;
}

}  // namespace

void visibleIndexRange(const ImageMappingFrame& frame, const Item* region, bool rows, int32_t n, int32_t step,
                       int32_t& start, int32_t& end) {
  // The inverted start values survive only if no line runs inside, which the test after the loop
  // relies on.
  int32_t lo = n, hi = 0;
  for (int32_t k = 0; k <= n; k += step) {
    if (!gridLineInside(frame, region, rows, n, k)) continue;
    lo = std::min(lo, k);
    hi = std::max(hi, k);
  }
  start = lo;
  end = hi;
  if (lo > hi) {
    start = n, end = 0;
    return;
  }
  // Walks inwards from one step outside, so the first hit is the outermost line. With step 10 and
  // lo 30 it tests 20 to 30; if 24 is the first hit, start becomes 24 and then 22 after widening.
  // At the latest it stops at lo, already known to be inside.
  for (int32_t k = std::max(lo - step, 0); k <= lo; ++k)
    if (gridLineInside(frame, region, rows, n, k)) {
      start = k;
      break;
    }
  // The same search from the other side, downwards to hi.
  for (int32_t k = std::min(n, hi + step); k >= hi; --k)
    if (gridLineInside(frame, region, rows, n, k)) {
      end = k;
      break;
    }
  start = std::max(start - 2, 0);
  end = std::min(n, end + 2);
}

int visibleImageRange(ItemTreeNode* design, const ImageItem& image, int32_t& rowStart, int32_t& columnStart,
                      int32_t& rowEnd, int32_t& columnEnd) {
  const int32_t height = image.pixels ? image.pixels->height : image.rows;
  const int32_t width = image.pixels ? image.pixels->width : image.columns;
  // The outputs are set to the whole picture first, so the early return below leaves them defined.
  rowStart = columnStart = 0;
  rowEnd = height;
  columnEnd = width;
  if (!design || width <= 0 || height <= 0) return kImageNotVisible;
  const ImageMappingFrame frame = prepareImageMapping(image);
  Item* leaves = nullptr;
  collectItemNodes(design, &leaves);
  // The copy has to be made while the collected items are still chained, before the loop below
  // cuts their links.
  ItemListPtr region(copyItemList(leaves));
  for (Item* i = leaves; i;) {  // the tree's items are linked no longer
    Item* next = i->next;
    i->next = nullptr;
    i = next;
  }
  // An extent of 0 gives the step by pixel count alone; its reach in the plane is then measured
  // from the picture's centre and compared with the design's box.
  int32_t rowStep = gridStep(height, 0.0f, 0.0f), columnStep = gridStep(width, 0.0f, 0.0f);
  const Point2D centre = imageUvToPoint(frame, 0.5f, 0.5f);
  const BoundingBox& box = design->box;
  columnStep =
      gridStep(width, hypotLength(imageUvToPoint(frame, float(columnStep) / width + 0.5f, 0.5f) - centre),
               box.xmax - box.xmin);
  rowStep =
      gridStep(height, hypotLength(imageUvToPoint(frame, 0.5f, float(rowStep) / height + 0.5f) - centre),
               box.ymax - box.ymin);
  visibleIndexRange(frame, region.get(), true, height, rowStep, rowStart, rowEnd);
  visibleIndexRange(frame, region.get(), false, width, columnStep, columnStart, columnEnd);
  // A direction without any hit comes back as n and 0, and one such direction is enough.
  if (rowEnd < rowStart || columnEnd < columnStart) return kImageNotVisible;
  // Because of the widening, a picture that loses no more than two lines at each side still counts
  // as wholly visible.
  if (rowStart > 0 || columnStart > 0 || rowEnd < height || columnEnd < width) return kImagePartlyVisible;
  return kImageWhollyVisible;
}

}  // namespace engine
