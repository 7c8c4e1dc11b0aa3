/*
 * Draws arrows, measures and shifted copies as plain items and appends them to the caller's list.
 * Arrow tails, heads and value text are all scaled from one length f, 3.1 times the given size, so
 * they keep their proportions. Arrows and measures share one head helper, which takes the tip and
 * a unit vector for the way it points. Nothing is kept between calls; the list is the only result.
 */
#include "engine/design_geometry/measure_marks.h"

#include <array>

#include "engine/context/workspace.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/dimensions/text_fit.h"
#include "engine/dimensions/text_placement.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/scan/filter_collections.h"
#include "engine/sections/transform_items.h"
#include "engine/session/number_format.h"

namespace engine {

namespace {

constexpr float kArrowScale = 3.1f;   // f = 3.1 x
constexpr float kHeadLength = 0.6f;   // of f
constexpr float kHeadSpread = 0.18f;  // of f, each side
constexpr float kTextShare = 0.7f;    // text size, of f
constexpr float kInchUnitFactor = 10.0f;
constexpr float kInch = 25.4f;
constexpr float kVerticalAt = 0.6f;  // share of the width where a vertical measure stands
constexpr float kOverlapTolerance = 0.01f;
constexpr int16_t kJustifyCentre = 4;

Point2D along(Point2D p, Point2D v, float t) { return Point2D{p.x + v.x * t, p.y + v.y * t}; }

void appendLine(Point2D p, Point2D q, Item** list) { appendItem(list, makeLine(p, q)); }

// The two lines of a head at the tip pointing along u.
void appendHead(Point2D tip, Point2D u, float f, Item** list) {
  // n is u turned by a right angle, so the two barbs lie evenly about the shaft. With the tip at
  // (0, 0), u = (1, 0) and f = 10, they start at (-6, -1.8) and (-6, 1.8) and both end at the tip.
  const Point2D n{u.y, -u.x};
  const Point2D back = along(tip, u, -kHeadLength * f);
  appendLine(along(back, n, kHeadSpread * f), tip, list);
  appendLine(along(back, n, -kHeadSpread * f), tip, list);
}

}  // namespace

void appendEndArrows(const MarkedSegment& marked, float size, Item** list) {
  const SegmentGeom& s = marked.segment;
  if (!marked.arrows) {
    appendLine(s.start, s.end, list);
    return;
  }
  const float f = kArrowScale * size;
  for (const auto& [end, other] : {std::array<Point2D, 2>{s.start, s.end}, std::array<Point2D, 2>{s.end, s.start}}) {
    Point2D u;
    float d = 0.0f;
    unitVectorBetween(end, other, u, d);
    appendLine(along(end, u, -f), end, list);
    appendHead(end, u, f, list);
  }
}

void appendMeasureAnnotation(EngineContext* workspace, const BoundingBox& box, float size, bool vertical,
                             Item** list) {
  Point2D r;
  Point2D p;
  Point2D at;
  if (!vertical) {
    const float ym = (box.ymin + box.ymax) / 2.0f;
    r = Point2D{box.xmin, ym};
    p = Point2D{box.xmax, ym};
    at = Point2D{(box.xmin + box.xmax) / 2.0f, ym};
  } else {
    const float xv = (1.0f - kVerticalAt) * box.xmin + kVerticalAt * box.xmax;
    r = Point2D{xv, box.ymin};
    p = Point2D{xv, box.ymax};
    // The text stands off the middle: for ymin 0 and ymax 100 it is centred at 40, while the
    // measure itself stands at 60 for xmin 0 and xmax 100.
    at = Point2D{xv, kVerticalAt * box.ymin + (1.0f - kVerticalAt) * box.ymax};
  }
  Point2D u;
  float d = 0.0f;
  unitVectorBetween(r, p, u, d);
  d = pointDistance(r, p);
  // Without a workspace the value stays in drawing units with two decimals. In inches, a length of
  // 254 is divided by 25.4 and shown as 10.
  const bool inches = workspace && workspace->unitFactor > kInchUnitFactor;
  std::array<char, 64> digits{};
  int16_t end = 0;
  formatNumber(inches ? double(d) / kInch : double(d), inches ? 'F' : 'D', 0, int16_t(inches ? 3 : 2), digits, 0,
               end);
  const float f = kArrowScale * size;
  int fontNumber = 0;
  const FontMetrics* font = currentFontMetrics(workspace, fontNumber);
  TextPlacement style;
  style.size = kTextShare * f;
  Item* made = nullptr;
  makeTextItem(font, 0.0f, 1.0f, std::string_view(digits.data(), size_t(end)), at, style, int16_t(fontNumber),
               &made);
  TextItem* text = asText(made);
  // Half the room left open for the text along the measure. It stays 0 when no text item was made,
  // so the two lines then meet at the anchor.
  float g = 0.0f;
  if (text) {
    text->justification = kJustifyCentre;
    g = (vertical ? text->placement.height : text->placement.width) / 2.0f;
  }
  appendLine(r, along(at, u, -g), list);
  appendLine(along(at, u, g), p, list);
  appendHead(r, scaleVector(-1.0f, u), f, list);
  appendHead(p, u, f, list);
  if (made) appendItemChain(made, list);
}

void appendOffsetCopies(const ItemListEntry* items, float dx, float dy, Item** list) {
  Item* copies = collectItemListElements(items);
  if (!copies) return;
  // The overlap check may change the head of the list, so it gets the address; it runs on the
  // copies before they are moved.
  checkListOverlaps(kOverlapTolerance, &copies);
  Transform2D shift = identityTransform();
  shift.ox = dx;
  shift.oy = dy;
  transformItemList(shift, copies);
  appendItemChain(copies, list);
}

}  // namespace engine
