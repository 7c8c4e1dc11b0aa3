#include "engine/dimensions/dimension_maintenance.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_explode.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/dimensions/text_placement.h"
#include "engine/dimensions/transform_dimensions.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kDegreesPerRadian = 1.0f / 0.01745329f;
constexpr float kNotParallel = 1e10f;
constexpr int16_t kDetailSectionClass = 905;

// The normal turned a quarter turn counterclockwise.
Point2D legAlong(Point2D normal) { return {-normal.y, normal.x}; }

float polarAngleOf(Point2D d) {
  if (length(d) < 1e-6f) return std::numbers::pi_v<float> / 2.0f;
  float a = std::atan2(d.y, d.x);
  if (a < 0.0f) a += 2.0f * std::numbers::pi_v<float>;
  return a;
}

// The unit direction of a dimension's line: point 1 to point 2; for a
// dimension whose two pairs of points coincide, the normal of point 1 to 3.
Point2D dimensionLineDirection(const DimensionItem& dim) {
  Point2D d{};
  float l = 0.0f;
  if (pointDistance(dim.points[0], dim.points[1]) < kPointTolerance &&
      pointDistance(dim.points[2], dim.points[3]) < kPointTolerance) {
    unitVectorBetween(dim.points[0], dim.points[2], d, l);
    return perpendicular(d);
  }
  unitVectorBetween(dim.points[0], dim.points[1], d, l);
  return d;
}

void relayoutForDrag(EngineContext* workspace, DimensionItem& dim, Point2D p, int mode) {
  static const DimensionLayoutOptions none;
  bool position = mode == kDragMoveText;
  bool extend = mode == kDragMoveLine;
  if (mode == kDragMoveText) dim.placement.position = p;
  switch (dim.kind) {
    case ItemKind::Distance: {
      bool leader = false;
      placeDistanceDimension(workspace, p, dim, kLayoutNew, false, false, false, 0, 0.0f, position, extend, false,
                             leader, false, none);
      break;
    }
    case ItemKind::Angle:
      (void)layoutAngleDimension(workspace, dim.typeCode, p, dim, kLayoutNew, false, false, false, 0, 0.0f,
                                 position, extend, none);
      break;
    default:
      (void)layoutRadiusDimension(workspace, p, dim, position, extend);
      break;
  }
}

// The detail scale of the first class-905 section at or above the node.
float detailScaleAbove(const ItemTreeNode* section) {
  for (const ItemTreeNode* node = section; node; node = node->record ? node->record->parentSection : nullptr)
    if (node->record && node->record->sectionClass == kDetailSectionClass) return detailScale(node);
  return 1.0f;
}

// Merges the box into the first region it overlaps (then regions that now
// overlap are merged until none do), or adds it at the head.
void mergeRegion(std::vector<BoundingBox>& regions, const BoundingBox& box) {
  auto join = [](BoundingBox& into, const BoundingBox& b) { unionBox(b, &into); };
  for (BoundingBox& region : regions) {
    if (!boxesOverlap(region, box)) continue;
    join(region, box);
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < regions.size() && !merged; ++i)
        for (size_t j = i + 1; j < regions.size() && !merged; ++j)
          if (boxesOverlap(regions[i], regions[j])) {
            join(regions[i], regions[j]);
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
          }
    }
    return;
  }
  regions.insert(regions.begin(), box);
}

BoundingBox grownItemBox(const Item& item) {
  BoundingBox box;
  itemBox(&item, &box);
  growBox(box, kPointTolerance, &box);
  return box;
}

// Whether the walk enters the section when re-measuring.
bool remeasureEnters(const ItemTreeNode* section) {
  if (!section || section->kind == kExternalNode) return false;
  if (!section->record) return true;
  const int16_t cls = section->record->sectionClass;
  return cls != 11 && cls != 992 && !(cls >= 1001 && cls <= 1999 && section->record->marginMode > 0);
}

void remeasureOne(EngineContext* workspace, DimensionItem& dim, float scale) {
  const float a = dimensionArrowUnit(dim);
  bool centre = dim.settings[2] == 2;
  if (!centre && dim.kind == ItemKind::Distance) {
    auto inside = [a](float x) { return x > -(2.2f * a + kPointTolerance) && x < -(1.6f * a - kPointTolerance); };
    centre = inside(dim.offsets[0]) && inside(dim.offsets[1]);
  }
  float v = dim.kind == ItemKind::Distance ? pointDistance(dim.points[0], dim.points[1])
                                           : pointDistance(dim.points[3], dim.points[1]);
  if (dim.kind == ItemKind::Diameter) v *= 2.0f;
  const float unit = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  v = v * scale / unit;
  if (dim.toleranceCount > 0 && dim.value > 0.0f) {
    const float factor = v / dim.value;
    if (factor < 0.1f || factor > 10.0f) convertDimensionUnits(dim, factor);
  }
  dim.value = v;
  char letter = 'D';
  int16_t decimals = 2, width = 0;
  defaultDimensionFormat(workspace, &letter, &decimals, &width);
  dim.format = packNumberFormat(letter, 0, decimals);
  if (!measureDimensionText(workspace, dim)) return;
  static const DimensionLayoutOptions none;
  bool lineThrough = false, extend = false, leader = false;
  if (dim.kind == ItemKind::Distance)
    placeDistanceDimension(workspace, dim.points[0], dim, kLayoutNew, centre, false, false, 0, 0.0f, lineThrough,
                           extend, false, leader, false, none);
  else
    (void)layoutRadiusDimension(workspace, dim.points[0], dim, lineThrough, extend);
}

}  // namespace

float relayoutDimensionsForDrag(EngineContext* workspace, const Item* selection, Point2D point, int mode,
                                Item** out, float* angle) {
  platform::StatusWord& status = engineStatus().statusCode;
  float offset = 0.0f;
  if (angle) *angle = kNotParallel;
  if (!status.isBlank() || !selection) {
    status.clear();
    return 0.0f;
  }
  bool haveDirection = false, parallel = true;
  Point2D first{};
  ItemListPtr laidOut;
  for (const Item* item = selection; item; item = item->next) {
    if (!isDimensionKind(item->kind)) continue;
    Item* copy = copyItem(item);
    DimensionItem& dim = *asDimension(copy);
    if (mode == kDragTextPositionOnly) {
      dim.placement.position = point;
    } else if (mode == kDragAlignExtensions) {
      if (dim.kind != ItemKind::Diameter) {
        offset = alignDimensionExtensions(workspace, dim, point);
        const Point2D d = dimensionLineDirection(dim);
        if (!haveDirection) {
          first = d;
          haveDirection = true;
        } else if (std::fabs(dot(d, first)) < 0.9999f) {
          parallel = false;
        }
      }
    } else {
      relayoutForDrag(workspace, dim, point, mode);
    }
    appendItem(laidOut.head(), copy);
  }
  if (!status.isBlank()) {
    status.clear();
    return 0.0f;
  }
  if (out) appendItemChain(laidOut.release(), out);
  if (mode == kDragAlignExtensions && haveDirection && parallel && angle) *angle = polarAngleOf(first);
  return offset;
}

float alignDimensionExtensions(EngineContext* workspace, DimensionItem& dim, Point2D p) {
  if (dim.kind != ItemKind::Distance && dim.kind != ItemKind::Angle) return 0.0f;
  Point2D d1{}, d2{};
  float l = 0.0f;
  unitVectorBetween(dim.points[0], dim.points[2], d1, l);
  float e = dot(p - dim.points[0], d1);
  if (dim.kind == ItemKind::Angle) {
    unitVectorBetween(dim.points[1], dim.points[3], d2, l);
    e = 0.5f * (e + dot(p - dim.points[1], d2));
  } else {
    d2 = d1;
  }
  const float half = 0.5f * dim.placement.size;
  if (std::fabs(e) < half) e = e < 0.0f ? -half : half;
  dim.points[2] = dim.points[0] + e * d1;
  dim.points[3] = dim.points[1] + e * d2;
  if (workspace) (void)fitExtensionLines(workspace, dim, extensionGap(workspace, dim.placement.size), 0, false, false);
  return e;
}

void keepDimensionTextsLevel(EngineContext* workspace, const Transform2D& t, const SectionCursor& cursor,
                             int16_t first, int16_t last) {
  const Transform2D linear{0.0f, 0.0f, t.a, t.b, t.c, t.d};
  if (std::fabs(t.a - 1.0f) <= 1e-4f && std::fabs(t.d - 1.0f) <= 1e-4f && std::fabs(t.b) <= 1e-4f &&
      std::fabs(t.c) <= 1e-4f)
    return;
  const float det = linear.a * linear.d - linear.b * linear.c;
  if (std::fabs(det) < 1e-12f) return;
  const bool mirrors = det < 0.0f;
  ItemTreeNode* section = cursor.section;
  if (!section) return;
  std::vector<DimensionItem*> changed;
  std::function<void(ItemTreeNode*, bool)> walk = [&](ItemTreeNode* node, bool top) {
    forEachEntry(node, [&](const SectionEntry& e) {
      if (top && (e.number() < first || e.number() > last)) return;
      if (e.section) {
        if (e.section->kind != kExternalNode) walk(e.section, false);
      } else if (DimensionItem* dim = asDimension(e.item)) {
        changed.push_back(dim);
      }
    });
  };
  walk(section, true);
  platform::StatusWord& status = engineStatus().statusCode;
  for (DimensionItem* dim : changed) {
    const Point2D u{std::cos(dim->placement.angle), std::sin(dim->placement.angle)};
    // u turned back through the inverse of the linear part.
    const Point2D back{(linear.d * u.x - linear.b * u.y) / det, (-linear.c * u.x + linear.a * u.y) / det};
    const float size = length(back);
    const float x = size > 0.0f ? back.x / size : 0.0f;
    if (!(mirrors ? x < -0.99f : x > 0.99f)) continue;
    dim->placement.angle = 0.0f;
    const platform::StatusWord saved = status;
    (void)layoutDimension(workspace, *dim, kLayoutTransformed, true, false, false, &cursor);
    status = saved;
  }
  refreshNodePath(section);
}

bool remeasureDimensions(EngineContext* workspace, std::vector<BoundingBox>* regions) {
  if (!workspace || !workspace->root) {
    engineStatus().statusCode.clear();
    return false;
  }
  struct Found {
    ItemTreeNode* section;
    float scale;
    int16_t number;
  };
  std::vector<Found> found;
  std::function<void(ItemTreeNode*)> walk = [&](ItemTreeNode* node) {
    forEachEntry(node, [&](const SectionEntry& e) {
      if (e.section) {
        if (remeasureEnters(e.section)) walk(e.section);
        return;
      }
      const DimensionItem* dim = asDimension(e.item);
      if (dim && dim->kind != ItemKind::Angle && dim->settings[1] == 0)
        found.push_back({node, detailScaleAbove(node), e.number()});
    });
  };
  walk(workspace->root);
  bool any = false;
  for (const Found& f : found) {
    const Item* stored = findItem(f.section, f.number);
    if (!stored) continue;
    const BoundingBox before = grownItemBox(*stored);
    Item* copy = copyItem(stored);
    remeasureOne(workspace, *asDimension(copy), f.scale);
    engineStatus().statusCode.clear();
    const BoundingBox after = grownItemBox(*copy);
    SectionCursor cursor;
    setSectionCursor(workspace, f.section, &cursor);
    if (!replaceItem(copy, cursor)) {
      freeItem(&copy);
      continue;
    }
    any = true;
    if (regions) {
      BoundingBox both = before;
      unionBox(after, &both);
      mergeRegion(*regions, both);
    }
  }
  engineStatus().statusCode.clear();
  return any;
}

void angleDimensionFromDirections(float textSize, Point2D normal1, Point2D normal2, bool leg1, bool leg2,
                                  bool leg2AxisAligned, DimensionItem& dim) {
  Point2D u1 = legAlong(normal1), u2 = legAlong(normal2);
  const float denominator = cross(u2, u1);
  if (std::fabs(denominator) < kPointTolerance) {
    engineStatus().statusCode.set(status::UIDZER);
    return;
  }
  const Point2D p1 = dim.points[0], p2 = dim.points[1];
  float g = cross(p2 - p1, u2) / denominator;
  float f = cross(p2 - p1, u1) / denominator;
  const Point2D vertex = p1 - g * u1;
  if (g < 0.0f) {
    u1 = -u1;
    g = -g;
  }
  if (leg2AxisAligned) {
    if (dot(u2, u1) < 0.0f) u2 = -u2;
  } else if (f < 0.0f) {
    u2 = -u2;
    f = -f;
  }
  float radius = !leg1 && leg2 ? f : g;
  if (radius < 4.4f * textSize) {
    dim.points[2] = dim.points[3] = vertex;
    radius = 4.4f * textSize;
  }
  Point2D bisector = u1 + u2;
  const float b = length(bisector);
  bisector = b > 1e-6f ? bisector / b : perpendicular(u1);
  dim.placement.position = vertex + radius * bisector;
  dim.points[0] = vertex + radius * u1;
  dim.points[1] = vertex + radius * u2;
  enforceMinimumOffset(dim.points[0], u1, 0.5f * dim.placement.size, dim.points[2]);
  enforceMinimumOffset(dim.points[1], u2, 0.5f * dim.placement.size, dim.points[3]);
  const float between = normalizeAngle(std::atan2(u1.y, u1.x) - std::atan2(u2.y, u2.x));
  dim.value = std::fabs(between) * kDegreesPerRadian;
  dim.offsets[0] = 0.0f;
}

float placeAngleArcEnds(DimensionItem& dim, Point2D vertex, float radius, Point2D leg1, Point2D leg2,
                        float* angle1, float* angle2) {
  dim.points[0] = vertex + radius * leg1;
  dim.points[1] = vertex + radius * leg2;
  const float half = 0.5f * dim.placement.size;
  enforceMinimumOffset(dim.points[0], leg1, half, dim.points[2]);
  enforceMinimumOffset(dim.points[1], leg2, half, dim.points[3]);
  *angle1 = polarAngleOf(leg1);
  *angle2 = polarAngleOf(leg2);
  return *angle2;
}

void defaultDimensionFormat(const EngineContext* workspace, char* letter, int16_t* decimals, int16_t* width) {
  *width = 0;
  const PdefDimension none;
  const PdefDimension& style = workspace ? workspace->drawingDefaults.dimension : none;
  const bool alternative = style.trailingZeros != 0;
  if (std::fabs(dimensionUnitScale(workspace) - 1.0f) <= kPointTolerance) {
    *letter = alternative ? '.' : 'D';
    *decimals = style.metricDecimals;
    return;
  }
  switch (style.formatLetter) {
    case 'F': *letter = alternative ? 'f' : 'F'; break;
    case 'Q': *letter = alternative ? 'q' : 'Q'; break;
    case 'S': *letter = alternative ? '\'' : '`'; break;
    default: *letter = alternative ? '.' : 'D'; break;
  }
  *decimals = style.decimals;
}

}  // namespace engine
