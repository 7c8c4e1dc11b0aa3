/*
 * Reduces items of different kinds to four frame corners and picks named points from them.
 * itemAnchorPoint chains the two steps: itemFrameCorners chooses the corners by kind, then
 * pickAnchor combines them according to the code. Turned rectangles share rectangleCorners, which
 * texts reach through textFrame once their anchor has been moved to the centre. Upright boxes have
 * their own route in boxAnchorPoint, whose codes start at 1 instead of 0.
 */
#include "engine/geometry/item_anchors.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/points.h"

namespace engine {

namespace {

FrameCorners boxCorners(const BoundingBox& box) {
  return FrameCorners{{box.xmin, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymin}, {box.xmax, box.ymax}};
}

FrameCorners textCorners(const TextPlacement& placement, int justification) {
  const TextFrame f = textFrame(placement, justification);
  // A text's height runs across its baseline and its width along it, hence the order of the last
  // two arguments.
  return rectangleCorners(f.centre, f.direction, f.height, f.width);
}

}  // namespace

bool itemFrameCorners(const Item& item, FrameCorners* frame) {
  switch (item.kind) {
    case ItemKind::Section:
      *frame = boxCorners(static_cast<const SectionItem&>(item).box);
      return true;
    case ItemKind::Text: {
      const auto& text = static_cast<const TextItem&>(item);
      *frame = textCorners(text.placement, text.justification);
      return true;
    }
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
      *frame = textCorners(static_cast<const DimensionItem&>(item).placement, 4);
      return true;
    case ItemKind::Mask: {
      const auto& mask = static_cast<const MaskItem&>(item);
      *frame = rectangleCorners(mask.position, mask.direction, mask.width, mask.length);
      return true;
    }
    case ItemKind::Image: {
      const auto& c = static_cast<const ImageItem&>(item).corners;
      *frame = FrameCorners{c[0], c[3], c[1], c[2]};
      return true;
    }
    case ItemKind::FileWin: {
      const auto& w = static_cast<const FileWinItem&>(item);
      *frame = FrameCorners{w.start, {w.start.x, w.end.y}, {w.end.x, w.start.y}, w.end};
      return true;
    }
    default:
      return false;
  }
}

FrameCorners rectangleCorners(Point2D centre, Point2D direction, float across, float along) {
  // The normal is the direction turned a quarter turn to the left, so top means the left side of
  // the direction: for direction (1, 0) it is (0, 1) and top is up.
  const Point2D n{-direction.y, direction.x};
  const Point2D h = scaleVector(across / 2.0f, n);
  const Point2D g = scaleVector(along / 2.0f, direction);
  FrameCorners out;
  out.topRight = {centre.x + g.x + h.x, centre.y + g.y + h.y};
  out.bottomLeft = {centre.x - g.x - h.x, centre.y - g.y - h.y};
  out.bottomRight = {centre.x + g.x - h.x, centre.y + g.y - h.y};
  out.topLeft = {centre.x - g.x + h.x, centre.y - g.y + h.y};
  return out;
}

TextFrame textFrame(const TextPlacement& placement, int justification) {
  TextFrame f;
  f.direction = {float(std::cos(double(placement.angle))), float(std::sin(double(placement.angle)))};
  f.width = placement.width;
  f.height = placement.height;
  const Point2D normal{-f.direction.y, f.direction.x};
  const int column = justification % 3;
  const int row = justification / 3;
  // dx and dy lead from the anchor back to the centre. Justification 2 (top right) with width 10
  // and height 4 gives column 2 and row 0, so dx = -5 and dy = -2.
  const float dx = column == 0 ? f.width / 2.0f : column == 1 ? 0.0f : -f.width / 2.0f;
  const float dy = row == 0 ? -f.height / 2.0f : row == 1 ? 0.0f : f.height / 2.0f;
  f.centre = {placement.position.x + f.direction.x * dx + normal.x * dy,
              placement.position.y + f.direction.y * dx + normal.y * dy};
  return f;
}

Point2D pickAnchor(const FrameCorners& f, int code) {
  switch (code) {
    case 1: return midPoint(f.topLeft, f.topRight);
    case 2: return f.topRight;
    case 3: return midPoint(f.bottomLeft, f.topLeft);
    case 4: return midPoint(midPoint(f.bottomLeft, f.bottomRight), midPoint(f.topLeft, f.topRight));
    case 5: return midPoint(f.bottomRight, f.topRight);
    case 6: return f.bottomLeft;
    case 7: return midPoint(f.bottomLeft, f.bottomRight);
    case 8: return f.bottomRight;
    default: return f.topLeft;
  }
}

Point2D itemAnchorPoint(const Item& item, int code) {
  FrameCorners frame;
  if (!itemFrameCorners(item, &frame)) return Point2D{};
  return pickAnchor(frame, code);
}

Point2D boxAnchorPoint(const BoundingBox& box, int code) {
  if (boxIsVoid(box)) return Point2D{};
  // Code 6 gives k = 5, so column 2 and row 1: the point at xmax, halfway up the box.
  const int k = code >= 1 && code <= 9 ? code - 1 : 0;
  const int column = k % 3;
  const int row = k / 3;
  const float x = column == 0 ? box.xmin : column == 1 ? (box.xmin + box.xmax) / 2.0f : box.xmax;
  const float y = row == 0 ? box.ymax : row == 1 ? (box.ymin + box.ymax) / 2.0f : box.ymin;
  return Point2D{x, y};
}

Point2D arcQuadrantPoint(const SegmentGeom& segment, int k) {
  Point2D out;
  // The magnitude is taken because only the circle matters here, not the sign of the radius.
  polarPoint(segment.centre, std::fabs(segment.radius), float(k) * kQuarterTurn, out);
  return out;
}

Point2D toLocalFrame(Point2D p, Point2D u, Point2D o) {
  // u must have unit length, otherwise both coordinates come out scaled by its length.
  const Point2D d = p - o;
  return Point2D{crossProduct(d, u), dotProduct(d, u)};
}

}  // namespace engine
