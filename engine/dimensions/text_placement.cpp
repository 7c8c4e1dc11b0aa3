#include "engine/dimensions/text_placement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/geometry/box_clip.h"
#include "engine/geometry/dimension_direction.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/plot/text_measure.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kSinFiveDegrees = 0.08715574f;

// The line or arc a placement works along, or the extension beyond one of
// its arrows, as one segment.
struct PlacementLine {
  bool arc = false;
  Point2D centre;
  float radius = -1.0f;
  float sign = 1.0f;  // of the sweep

  SegmentGeom straight(Point2D from, Point2D to) const { return straightSegment(from, to); }
  SegmentGeom around(float fromAngle, float sweep) const {
    SegmentGeom s;
    s.centre = centre;
    s.radius = radius;
    s.sweep = sweep;
    polarPoint(centre, radius, fromAngle, s.start);
    polarPoint(centre, radius, fromAngle + sweep, s.end);
    s.length = std::fabs(sweep) * radius;
    return s;
  }
};

// How far along the segment, from its start, the piece ends.
float pieceEndAlong(const SegmentGeom& segment, const SegmentGeom& piece) {
  if (isStraight(segment)) return pointDistance(segment.start, piece.end);
  const float turned = normalizeAngle(static_cast<double>(angleAboutCentre(segment.centre, piece.end)) -
                                      angleAboutCentre(segment.centre, segment.start));
  return std::fabs(turned) * segment.radius;
}

}  // namespace


float parallelTextAngle(const DimensionItem& dim) {
  Point2D d;
  dimensionDirection(dim, d);
  if (d.x < -kSinFiveDegrees || (d.x < kSinFiveDegrees && d.y < 0.0f)) d = {-d.x, -d.y};
  float length = 0.0f;
  float angle = 0.0f;
  vectorToPolar(d.x, d.y, length, angle);
  return normalizeAngle(angle);
}

float textScaleForDirection(Point2D v, const TextPlacement& block) {
  if (block.width == 0.0f || block.height == 0.0f) return 0.0f;
  if (std::fabs(v.x) + std::fabs(v.y) < 1e-5f) v = {1.0f, 0.0f};
  const Point2D d = angleToUnitVector(block.angle);
  const float along = std::fabs(dotProduct(v, d)) / std::fabs(block.width);
  const float across = std::fabs(crossProduct(v, d)) / std::fabs(block.height);
  return 1.0f / std::max(along, across);
}

void makeTextItem(const FontMetrics* font, float expand, float widthScale, std::string_view text,
                  Point2D position, const TextPlacement& sizeAngleSlant, int16_t fontNumber,
                  Item** list) {
  freeItemList(list);
  auto* item = newItemOf<TextItem>();
  item->number = 0;
  item->typeCode = fontNumber;
  item->justification = 6;
  item->placement.size = sizeAngleSlant.size;
  item->placement.angle = sizeAngleSlant.angle;
  item->placement.slant = sizeAngleSlant.slant;
  item->placement.position = position;
  item->expand = expand;
  item->widthScale = widthScale;
  packStdString(std::string(text), &item->text);
  measureText(font, expand, text, item->placement.size, item->placement.width, item->placement.height);
  *list = item;
}

bool measureDimensionText(EngineContext* workspace, DimensionItem& dim) {
  std::string shown;
  expandValueField(workspace, dim, shown);
  if (!engineStatus().statusCode.isBlank()) return false;
  TextPlacement& block = dim.placement;
  measureText(getFontTable(workspace, dim.typeCode), 0.0f, shown, block.size, block.width,
              block.height);
  return true;
}

void placeTextItem(EngineContext* workspace, DimensionItem& dim, int mode, Point2D centre,
                   float radius, float startAngle, float endAngle) {
  EngineStatus& g = engineStatus();
  const bool quiet = mode == kQuietPlacement;
  const bool rebuild = workspace && workspace->rebuilding;
  const int16_t placement = dimensionTextPlacement(dim);
  TextPlacement& block = dim.placement;
  const float s = block.size;
  const float a = textWidthFactor(s, dimensionHeadSizeClass(dim));
  const float arrow = 2.2f * a;   // G
  const float margin = 1.6f * a;  // H
  auto fail = [&](platform::StatusCode code) {
    if (!quiet) g.statusCode.set(code);
  };

  if (placement == 2) {
    dim.offsets = {arrow, arrow};
    return;
  }

  if (!measureDimensionText(workspace, dim)) return;
  const float w = block.width;
  const float h = block.height;

  // The clear box: the part of the block that the line must not cross.
  float clearW = 0.0f;
  float clearH = 0.0f;
  if (rebuild) {
    clearH = h - s;
    clearW = w <= 2.0f * s ? w / 2.0f : w - s;
  } else {
    clearW = w - 0.64f * s;
    clearH = h - 0.58f * s;
    if (placement == 1) {
      clearW -= 0.3f * s;
      clearH -= 0.3f * s;
    }
  }
  clearW = std::max(clearW, 0.3f * s);

  const Point2D a1 = dim.points[0];
  const Point2D a2 = dim.points[1];
  const Point2D t = block.position;
  const Point2D d = angleToUnitVector(block.angle);
  if (pointInBand(a1, t, clearW, clearH, d) || pointInBand(a2, t, clearW, clearH, d)) fail(status::UITOVL);
  if (!g.statusCode.isBlank()) return;

  Point2D u;
  float length = 0.0f;  // L, from arrow to arrow
  unitVectorBetween(a1, a2, u, length);
  PlacementLine line;
  // An arc too small to have a direction is worked along its chord.
  line.arc = radius >= kPointTolerance;
  line.centre = centre;
  line.radius = radius;
  const float sweep = line.arc ? normalizeAngle(static_cast<double>(endAngle) - startAngle) : length;
  line.sign = sweep < 0.0f ? -1.0f : 1.0f;
  // D, how far the text lies from the first arrow, and the run to the
  // second: along the line, or round the arc (measured from the arc's middle
  // so that a text on either side of it is found beyond its nearer end).
  float along = dotProduct(u, t - a1);
  float run = length;
  if (line.arc) {
    const double middle = static_cast<double>(startAngle) + sweep / 2.0;
    const float fromMiddle = normalizeAngle(angleAboutCentre(centre, t) - middle) * line.sign;
    run = std::fabs(sweep) * radius;
    along = (fromMiddle + std::fabs(sweep) / 2.0f) * radius;
  }
  ClipPieces pieces;

  // Text outside one arrow: the line is extended from a far point to that
  // arrow through the text, and the arrow stands outside.
  auto placeOutside = [&](float beyond, bool first) {
    const float reach = std::max(beyond, arrow);  // D'
    SegmentGeom extension;
    if (!line.arc) {
      const Point2D end = first ? a1 : a2;
      const float k = first ? -reach : reach;
      extension = line.straight({end.x + u.x * k, end.y + u.y * k}, end);
    } else {
      const float step = line.sign * reach / radius;
      extension = first ? line.around(startAngle - step, step) : line.around(endAngle + step, -step);
    }
    int meetings = 0;
    const int count = clipSegmentToBox(extension, t, w, h, d, pieces, &meetings);
    if (meetings != 1 && !rebuild && !quiet) {
      g.statusCode.set(status::UITOVL);
      return;
    }
    float gap = count > 0 ? pieces[0].length : 0.0f;  // O
    if (rebuild && meetings == 0) gap = 0.0f;
    if (gap < margin) {
      if (!rebuild && !quiet)
        g.statusCode.set(status::UIAOVL);
      else
        gap = margin;
    }
    dim.offsets = first ? std::array<float, 2>{-gap, -arrow} : std::array<float, 2>{-arrow, -gap};
  };

  if (along < 0.0f) {
    placeOutside(-along, true);
    return;
  }
  if (along > run) {
    placeOutside(along - run, false);
    return;
  }

  // Text between the arrows.
  const SegmentGeom between = line.arc ? line.around(startAngle, sweep) : line.straight(a1, a2);
  int meetings = 0;
  int count = clipSegmentToBox(between, t, w, h, d, pieces, &meetings);
  auto reachesEnd = [&]() {
    return count > 0 && pieceEndAlong(between, pieces[0]) >= between.length - kPointTolerance;
  };
  if (meetings == 0 || (meetings == 1 && !reachesEnd()))
    count = clipSegmentToBox(between, t, clearW, clearH, d, pieces, &meetings);

  if (meetings == 1 && reachesEnd()) {
    dim.offsets = {pieces[0].length / 2.0f, pieces[0].length / 2.0f};
    return;
  }
  if (meetings >= 2) {
    const float e1 = count > 0 ? pieces[0].length : 0.0f;
    const int second = meetings >= 3 && count >= 3 ? 2 : 1;
    const float e2 = count > second ? pieces[static_cast<size_t>(second)].length : 0.0f;
    if (e1 >= margin && e2 >= margin)
      dim.offsets = {e1, e2};
    else if (placement == 1 && e1 > 0.12f * a && e2 > 0.12f * a && length >= 1.4f * margin)
      dim.offsets = {length / 2.0f, length / 2.0f};
    else
      dim.offsets = {-arrow, -arrow};
    return;
  }
  if (!quiet) {
    g.statusCode.set(status::UITOVL);
    return;
  }
  if (dim.offsets[0] > 0.0f) dim.offsets = {margin, margin};
}

void uprightDimensionText(EngineContext* workspace, DimensionItem& dim) {
  TextPlacement& block = dim.placement;
  if (std::fabs(std::fabs(block.angle) - kHalfTurn) < kAngleTolerance) {
    block.angle = 0.0f;
    return;
  }
  if (dim.dimensionKind != 5 && dim.dimensionKind != 6) {
    if (block.size > std::fabs(block.width - block.height)) block.angle = 0.0f;
    return;
  }
  EngineStatus& g = engineStatus();
  DimensionItem trial = dim;
  static_cast<Item&>(trial).next = nullptr;
  trial.placement.angle = 0.0f;
  if (dim.dimensionKind == 5) {
    placeTextItem(workspace, trial, 0, {}, -1.0f, 0.0f, 0.0f);
  } else {
    Point2D vertex;
    lineLineIntersection(dim.points.data(), vertex);
    placeTextItem(workspace, trial, 0, vertex, pointDistance(vertex, dim.points[0]),
                  angleAboutCentre(vertex, dim.points[0]), angleAboutCentre(vertex, dim.points[1]));
  }
  if (!g.statusCode.isBlank()) {
    g.statusCode.clear();
    return;
  }
  block = trial.placement;
  dim.offsets = trial.offsets;
  dim.points = trial.points;
}

}  // namespace engine
