// Part handles and placing a part beside a corner (part_handles.h).
#include "engine/layers/part_handles.h"

#include <cmath>
#include <cstdio>

#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "engine/layers/parts_table.h"

namespace engine {

// The handle number is split into a zero-based column and row: handle 6 gives j = 5, column 2 and
// row 1, so the point lies at xmax and half height. A column or row that is neither 0 nor 2 takes
// the middle, which keeps numbers outside 1..9 on the box.
Point2D boxHandlePoint(const BoundingBox& box, int k) {
  if (boxIsVoid(box)) return {};
  const int j = k - 1;
  const int column = j % 3;
  const int row = j / 3;
  Point2D p;
  p.x = column == 0 ? box.xmin : column == 2 ? box.xmax : 0.5f * (box.xmin + box.xmax);
  p.y = row == 0 ? box.ymax : row == 2 ? box.ymin : 0.5f * (box.ymin + box.ymax);
  return p;
}

bool findNearestPartCorner(EngineContext* workspace, Point2D p, int excludedPart, int& part, int& handle,
                           Point2D& point) {
  part = handle = -1;
  point = {};
  if (!workspace) return false;
  const int currentType = getPartType(workspace, workspace->currentPartNumber);
  const bool designCurrent = currentType == 0 || currentType == 1;
  float best = 0.0f;
  for (int i = 1; i < workspace->partCount && i <= kMaxPartNumber; ++i) {
    if (i == excludedPart) continue;
    // The cached box is used as it stands and is not measured from the tree here, so a part whose
    // cached box is void cannot be found.
    const BoundingBox& box = workspace->parts[size_t(i)].box;
    if (boxIsVoid(box)) continue;
    if (designCurrent) {
      const int type = getPartType(workspace, i);
      if (type == kPartTypeOutput || type == kPartTypeLayout || type == kPartTypeDocPlot) continue;
    }
    for (int k : {1, 3, 7, 9}) {
      const Point2D corner = boxHandlePoint(box, k);
      const float d = pointDistance(p, corner);
      // The test for part < 0 admits the first corner while best is still 0; after that the strict
      // comparison leaves an equal distance with the earlier find.
      if (part < 0 || d < best) {
        best = d;
        part = i;
        handle = k;
        point = corner;
      }
    }
  }
  return part >= 0;
}

std::string trimNumberText(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  // Without this test "100" would shrink to "1". The zeros go before the point does, so "3.000"
  // passes through "3." to "3".
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

// The scale picks both the precision and the suffix: 63.5 at a scale of 25.4 is 2.5, printed as
// "2.50000" and returned as "2.5*#I". A scale of 0 or less divides by 1 and takes the "*#M" form.
std::string formatSignedLength(float value, float unitScale, bool withSign) {
  const bool metric = unitScale < 10.0f;
  const float magnitude = std::fabs(value) / (unitScale > 0.0f ? unitScale : 1.0f);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, metric ? "%5.3f" : "%7.5f", double(magnitude));
  std::string text = trimNumberText(buffer);
  text += metric ? "*#M" : "*#I";
  if (value < 0.0f) return "-" + text;
  return withSign ? "+" + text : text;
}

std::string formatCommandLength(const EngineContext* workspace, float value, bool withPlus) {
  return formatSignedLength(value, workspace ? workspace->unitFactor : 1.0f, withPlus);
}

CornerPlacement placeBesidePartCorner(Point2D p, const BoundingBox& b, int neighbour, float w, float h,
                                      float gx, float gy, float unitScale, std::string* anchorText) {
  const float d7 = pointDistance(p, {b.xmin, b.ymin});
  const float d9 = pointDistance(p, {b.xmax, b.ymin});
  const float d3 = pointDistance(p, {b.xmax, b.ymax});
  const float d1 = pointDistance(p, {b.xmin, b.ymax});
  int corner = 1;
  if (d7 < d9 && d7 < d3 && d7 < d1)
    corner = 7;
  else if (d9 < d7 && d9 < d3 && d9 < d1)
    corner = 9;
  else if (d3 < d7 && d3 < d9 && d3 < d1)
    corner = 3;
  // The offset of p from the chosen corner is compared with the diagonal through that corner,
  // which decides between a place above or below the neighbour and one at its side.
  const Point2D c = boxHandlePoint(b, corner);
  const float dx = p.x - c.x;
  const float dy = p.y - c.y;

  CornerPlacement r;
  bool alongY = false;  // the gap is vertical: the anchor's y carries it
  float gap = 0.0f;
  switch (corner) {
    case 7:
      // With the corner at (0, 0), p at (-1, -3), w 40, h 20 and gy 5, dy <= dx holds: the box
      // spans x 0..40 and y -25..-5. Its anchor is (0, -5), from which it runs down, hence flipY
      // and a gap of -5.
      if (dy <= dx) {
        r.box = {b.xmin, b.xmin + w, b.ymin - gy - h, b.ymin - gy};
        r.flipY = true, alongY = true, gap = -gy;
      } else {
        r.box = {b.xmin - gx - w, b.xmin - gx, b.ymin, b.ymin + h};
        r.flipX = true, gap = -gx;
      }
      break;
    case 9:
      if (dx + dy <= 0.0f) {
        r.box = {b.xmax - w, b.xmax, b.ymin - gy - h, b.ymin - gy};
        r.flipX = r.flipY = true, alongY = true, gap = -gy;
      } else {
        r.box = {b.xmax + gx, b.xmax + gx + w, b.ymin, b.ymin + h};
        gap = gx;
      }
      break;
    case 3:
      if (dx - dy <= 0.0f) {
        r.box = {b.xmax - w, b.xmax, b.ymax + gy, b.ymax + gy + h};
        r.flipX = true, alongY = true, gap = gy;
      } else {
        r.box = {b.xmax + gx, b.xmax + gx + w, b.ymax - h, b.ymax};
        r.flipY = true, gap = gx;
      }
      break;
    default:
      if (dx + dy >= 0.0f) {
        r.box = {b.xmin, b.xmin + w, b.ymax + gy, b.ymax + gy + h};
        alongY = true, gap = gy;
      } else {
        r.box = {b.xmin - gx - w, b.xmin - gx, b.ymax - h, b.ymax};
        r.flipX = r.flipY = true, gap = -gx;
      }
      break;
  }
  if (anchorText) {
    const std::string handle = "HANDLEPART(" + std::to_string(neighbour) + "," + std::to_string(corner) + ")";
    // The sign is forced because the offset is joined straight onto a coordinate. For neighbour 2,
    // corner 7 and a vertical gap of -5 at scale 1 the text is "(XORD(HANDLEPART(2,7)),
    // YORD(HANDLEPART(2,7))-5*#M)".
    const std::string offset = formatSignedLength(gap, unitScale, true);
    *anchorText = "(XORD(" + handle + ")" + (alongY ? "" : offset) + ", YORD(" + handle + ")" +
                  (alongY ? offset : "") + ")";
  }
  return r;
}

}  // namespace engine
