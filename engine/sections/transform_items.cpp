/*
 * Applies a 2D transform to drawing items in place. transformItem picks a handler by the item's
 * kind and hands some of them the transform's scale, computed once, so that widths, margins and
 * sizes follow the mapped points. Lines take two routes: mapLine changes an item in place and
 * serves both directions of mapping, while transformLineInto writes a source line's geometry into
 * another line by a transform class the caller already knows. A mirror needs extra care
 * throughout, because sweeps, bridge sides, justifications and some form codes depend on
 * handedness. The list functions at the end move or turn whole chains and leave the links between
 * items alone.
 */
#include "engine/sections/transform_items.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/points.h"
#include "engine/geometry/text_upright.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;

using PointMap = void (*)(Point2D, const Transform2D&, Point2D&);

// The 2 by 2 part of the transform applied to a vector.
Point2D mapVector(const Transform2D& t, Point2D v) {
  // The offset is left out on purpose: a direction has no position, so translating an item must
  // not change it.
  return {t.a * v.x + t.b * v.y, t.c * v.x + t.d * v.y};
}

// The point mapper is a parameter so that the same steps serve the forward and the backward
// mapping. The mirror test can use t in both cases, since the inverse of a mirroring transform
// mirrors too.
void mapLine(const Transform2D& t, LineItem& line, PointMap map) {
  SegmentGeom& g = line.geometry;
  // Kept before the geometry is overwritten, because the bridge layout below needs the length the
  // bridges were laid out for.
  const float oldLength = g.length;
  const bool mirrors = transformMirrors(t);
  map(g.start, t, g.start);
  map(g.end, t, g.end);
  // A negative radius marks a straight line; zero or more marks an arc with a centre and a sweep.
  if (g.radius >= 0.0f) {
    map(g.centre, t, g.centre);
    // Measured from the mapped points instead of multiplied by a scale, so it holds for the
    // backward mapping as well, where the scale of t would be the wrong factor.
    g.radius = pointDistance(g.centre, g.start);
    g.length = std::fabs(g.sweep) * g.radius;
    if (mirrors) {
      g.sweep = -g.sweep;
      mirrorLineBridges(line);
    }
  } else {
    g.length = pointDistance(g.start, g.end);
    if (mirrors && line.bridges) mirrorLineBridges(line);
  }
  // Mode 3 lays the bridges out again for a change in either direction. The other modes do so only
  // when the line became shorter, so a line that grew keeps its bridges as they are. The tolerance
  // stops rounding noise from triggering a new layout.
  const bool relayout = line.bridgeMode == 3 ? std::fabs(g.length - oldLength) > kTol
                                             : g.length < oldLength - kTol;
  if (relayout) distributeBridges(6, oldLength, line);
}

void transformSection(const Transform2D& t, SectionItem& section, float s) {
  // An external section carries its own placement, so the transform is folded into that and the
  // box. Otherwise the margin scales when the last decimal digit of marginMode is not zero: 12
  // scales it, 10 does not.
  if (section.external) {
    transformBox(t, section.box, &section.box);
    composeTransform(section.placement, t, section.placement);
  } else if (section.marginMode % 10 > 0) {
    section.margin *= s;
  }
}

void transformText(const Transform2D& t, TextItem& text) {
  transformTextPlacement(text.placement, t, text.placement);
  // A negative size is how transformTextPlacement reports a mirror. The size is made positive
  // again and the justification swaps its outer columns within its row of three: 3 becomes 5, 4
  // stays, 5 becomes 3. This comes before the upright step, which reads the new justification.
  if (text.placement.size < 0.0f) {
    text.placement.size = -text.placement.size;
    const int j = text.justification;
    text.justification = static_cast<int16_t>((j / 3) * 3 + 2 - (j % 3));
  }
  const EngineView* view = currentView();
  if (view && view->readableTexts) uprightTextBlock(text.placement, text.justification);
}

void transformArrow(const Transform2D& t, ArrowItem& arrow, float s) {
  transformPoint(arrow.start, t, arrow.start);
  transformPoint(arrow.end, t, arrow.end);
  arrow.size *= s;
  arrow.width *= s;
  if (transformMirrors(t)) arrow.sweep = -arrow.sweep;
}

void transformCon(const Transform2D& t, ConItem& con) {
  transformPoint(con.point, t, con.point);
  con.vector = mapVector(t, con.vector);
  // Form 0 keeps a direction without a length, so the mapped vector is brought back to unit
  // length. If it has no length to divide by, the mapped vector stays. The other forms keep the
  // scaled vector, and a mirror swaps forms 1 and 2 through 3 - form.
  if (con.form == 0) {
    Point2D unit;
    float length = 0.0f;
    if (unitVectorBetween({0.0f, 0.0f}, con.vector, unit, length) > 0.0f) con.vector = unit;
  } else if (transformMirrors(t) && (con.form == 1 || con.form == 2)) {
    con.form = static_cast<int16_t>(3 - con.form);
  }
}

void transformMask(const Transform2D& t, MaskItem& mask, float s) {
  transformPoint(mask.position, t, mask.position);
  const Point2D d = mapVector(t, mask.direction);
  // Dividing by the scale cancels the growth that mapVector added: with a = 2 and s = 2, the
  // direction (1, 0) maps to (2, 0) and returns to (1, 0). A zero scale leaves the old direction
  // in place and avoids dividing by zero.
  if (s > 0.0f) mask.direction = {d.x / s, d.y / s};
  mask.width *= s;
  mask.length *= s;
}

void transformImage(const Transform2D& t, ImageItem& image) {
  composeTransform(image.placement, t, image.placement);
  for (Point2D& p : image.corners) transformPoint(p, t, p);
}

// Anchor codes round the 3 by 3 grid counterclockwise from top-left.
constexpr int kAnchorRing[8] = {0, 3, 6, 7, 8, 5, 2, 1};

// A quarter turn moves an anchor two places along the eight of the ring: 0 goes to 6, and 1, the
// last entry, wraps round to 3. A code outside the ring, such as the centre 4, comes back
// unchanged. quarterTurns must not be negative, or the index could fall below zero.
int turnAnchor(int anchor, int quarterTurns) {
  for (int i = 0; i < 8; ++i) {
    if (kAnchorRing[i] == anchor) return kAnchorRing[(i + 2 * quarterTurns) % 8];
  }
  return anchor;
}


}  // namespace

void transformItem(const Transform2D& t, Item* item) {
  if (!item) return;
  const float s = transformScale(t);
  switch (item->kind) {
    case ItemKind::Line: transformLineItem(t, *static_cast<LineItem*>(item)); break;
    case ItemKind::Section: transformSection(t, *static_cast<SectionItem*>(item), s); break;
    case ItemKind::Text: transformText(t, *static_cast<TextItem*>(item)); break;
    case ItemKind::Arrow: transformArrow(t, *static_cast<ArrowItem*>(item), s); break;
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
      // The item is both source and destination, and no new measurement is requested.
      transformDimension(currentWorkspace(), false, *static_cast<DimensionItem*>(item), t,
                         *static_cast<DimensionItem*>(item));
      break;
    case ItemKind::Con: transformCon(t, *static_cast<ConItem*>(item)); break;
    case ItemKind::Mask: transformMask(t, *static_cast<MaskItem*>(item), s); break;
    case ItemKind::Bezier: {
      auto* bezier = static_cast<BezierItem*>(item);
      // Mapping the four control points is enough, because an affine map of a Bezier curve is the
      // curve of its mapped control points.
      for (Point2D* p : {&bezier->start, &bezier->control1, &bezier->control2, &bezier->end}) {
        transformPoint(*p, t, *p);
      }
      break;
    }
    case ItemKind::Image: transformImage(t, *static_cast<ImageItem*>(item)); break;
    case ItemKind::FileWin: transformFileWindow(t, *static_cast<FileWinItem*>(item)); break;
    default: break;
  }
}

void transformItemList(const Transform2D& t, Item* list) {
  for (Item* item = list; item; item = item->next) transformItem(t, item);
}

void transformLineItem(const Transform2D& t, LineItem& line) { mapLine(t, line, transformPoint); }

void untransformLine(const Transform2D& t, Item* item) {
  if (LineItem* line = asLine(item)) mapLine(t, *line, untransformPoint);
}

void transformLineInto(const LineItem& source, const Transform2D& t, int k, float s,
                       bool keepBridges, LineItem& dest) {
  // Class 0 returns before anything is written, so dest must already hold the geometry it is meant
  // to keep. In the other classes, too, dest must already have its bridges: they are adjusted
  // below, not copied from the source.
  if (k == 0) return;
  const SegmentGeom& from = source.geometry;
  SegmentGeom& to = dest.geometry;
  auto map = [&](Point2D p) -> Point2D {
    switch (k) {
      case 1: return {p.x + t.ox, p.y + t.oy};
      case 2: return {t.a * p.x + t.ox, t.d * p.y + t.oy};
      case 3: return {t.b * p.y + t.ox, t.c * p.x + t.oy};
      case 4: {
        Point2D out;
        transformPoint(p, t, out);
        return out;
      }
      default: return p;
    }
  };
  to.start = map(from.start);
  to.end = map(from.end);
  to.radius = from.radius;
  to.sweep = from.sweep;
  if (from.radius < 0.0f) {
    to.length = pointDistance(to.start, to.end);
  } else {
    // The length follows the scaled arc under every class, the diagonal
    // scales of a plot's placement too: drawing and patterns measure an arc
    // by its length, and one left at its old value would be drawn over only
    // part of its sweep.
    to.radius = from.radius * s;
    to.length = std::fabs(to.sweep) * to.radius;
    to.centre = map(from.centre);
    // Each class tests the sign of its determinant. For the axis swap it is -b * c, so b = c = 1
    // mirrors, while the quarter turn b = -1, c = 1 does not.
    const bool mirrors = (k == 2 && t.a * t.d < 0.0f) || (k == 3 && t.c * t.b > 0.0f) ||
                         (k == 4 && transformMirrors(t));
    if (mirrors) {
      to.sweep = -to.sweep;
      mirrorLineBridges(dest);
    }
  }
  if (keepBridges) {
    scaleLineBridges(s, dest);
  } else if (std::fabs(s - 1.0f) > 1e-5f) {
    // to.length has been written by now, so from.length is the old length only if source and dest
    // are different lines.
    distributeBridges(6, from.length, dest);
  }
}

void transformTextPlacement(const TextPlacement& source, const Transform2D& t,
                            TextPlacement& dest) {
  dest = source;
  transformPoint(source.position, t, dest.position);
  const bool mirrors = transformMirrors(t);
  float r = 0.0f;
  float q = 0.0f;
  // The polar form of (d, c) gives the turn q and the size factor r. Under a mirror r turns
  // negative and the summed angle is negated below, so a mirror is carried in the sign of the
  // size.
  vectorToPolar(t.d, t.c, r, q);
  if (mirrors) r = -r;
  dest.size = r * source.size;
  dest.angle = normalizeAngle(static_cast<double>(q) + source.angle);
  if (mirrors) dest.angle = -dest.angle;
  const float s = transformScale(t);
  dest.width = source.width * s;
  dest.height = source.height * s;
  if (isAxisAlignedUnequal(t)) {
    const float ax = std::fabs(t.a);
    const float dy = std::fabs(t.d);
    float w = 1.0f;
    // When both axes grow, the smaller factor counts; when both shrink, the one nearer 1 does;
    // otherwise the factor stays 1. So 2 and 3 give 2, 0.5 and 0.8 give 0.8, and 2 and 0.5 give 1.
    if (ax > 1.0f && dy > 1.0f) {
      w = std::min(ax, dy);
    } else if (ax < 1.0f && dy < 1.0f) {
      w = std::max(ax, dy);
    }
    dest.size = w * source.size;
    float length = 0.0f;
    vectorToPolar(ax * std::cos(static_cast<double>(source.angle)),
                  dy * std::sin(static_cast<double>(source.angle)), length, dest.angle);
  }
}

void transformFileWindow(const Transform2D& t, FileWinItem& window) {
  Point2D p, q;
  transformPoint(window.start, t, p);
  transformPoint(window.end, t, q);
  // A turn or a mirror can exchange the corners, so they are sorted again by coordinate.
  window.start = {std::min(p.x, q.x), std::min(p.y, q.y)};
  window.end = {std::max(p.x, q.x), std::max(p.y, q.y)};
  int turns = 0;
  // (a, c) is where the x axis ends up, and its larger part decides the nearest quarter turn. A
  // tie, as at 45 degrees, goes to a and counts as 0 or 2 turns.
  if (std::fabs(t.a) >= std::fabs(t.c)) {
    turns = t.a >= 0.0f ? 0 : 2;
  } else {
    turns = t.c >= 0.0f ? 1 : 3;
  }
  if (window.anchor != 4) window.anchor = turnAnchor(window.anchor, turns);
  // Orientations 0 to 3 advance with the turns and wrap, so 3 with one turn becomes 0. Codes 5 and
  // 6 trade places on an odd number of turns, as 11 - 5 = 6. Other codes stay.
  if (window.orientation >= 0 && window.orientation <= 3) {
    window.orientation = (window.orientation + turns) % 4;
  } else if ((window.orientation == 5 || window.orientation == 6) && turns % 2 == 1) {
    window.orientation = 11 - window.orientation;
  }
  const float s = transformScale(t);
  for (float& length : window.lengths) length *= s;
  if (window.fileType == 6) {
    // The conversion back to an integer drops the fraction: 5 at scale 0.5 becomes 2.
    window.layers = static_cast<uint32_t>(static_cast<float>(window.layers) * s);
    window.sizeValue = static_cast<int32_t>(static_cast<float>(window.sizeValue) * s);
  }
}




void copyTextBody(const TextItem& source, TextItem& dest) {
  dest.number = source.number;
  dest.typeCode = source.typeCode;
  dest.justification = source.justification;
  dest.placement = source.placement;
  dest.expand = source.expand;
  dest.widthScale = source.widthScale;
  dest.fileNumber = source.fileNumber;
  for (auto [from, to] : {std::pair{source.text, &dest.text},
                          std::pair{source.expression, &dest.expression},
                          std::pair{source.description, &dest.description}}) {
    // This compares pointers, not characters, so equal strings at different addresses are still
    // copied.
    if (*to == from) continue;  // copying a text onto itself keeps its strings
    freeString(to);
    *to = copyString(from);
  }
}

Item* translateItemList(Item* list, float x, float y) {
  // The offsets come first in Transform2D, followed by an identity matrix, so sizes, angles and
  // sweeps are not scaled or turned.
  transformItemList(Transform2D{x, y, 1.0f, 0.0f, 0.0f, 1.0f}, list);
  return list;
}

void rotateLineList(float angle, Item* list) {
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  auto turn = [&](Point2D& p) {
    // Both coordinates are computed from the old point before the assignment, so the new x does
    // not leak into y.
    p = {static_cast<float>(c * p.x - s * p.y), static_cast<float>(s * p.x + c * p.y)};
  };
  for (Item* item = list; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line) continue;
    turn(line->geometry.start);
    turn(line->geometry.end);
    // A rotation keeps distances and handedness, so radius, length, sweep and bridges need no
    // update.
    if (line->geometry.radius >= 0.0f) turn(line->geometry.centre);
  }
}

}  // namespace engine
