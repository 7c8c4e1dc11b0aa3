/*
 * Turns a text, arrow or dimension item into plain text and line pieces and, for plotting, wraps
 * those pieces in groups. Both entry points send the item through one shared switch on its kind,
 * which calls the text splitter, the arrow code or the dimension exploder taken from the running
 * services. For a plot the substitution runs first, then the explosion, then the grouping passes,
 * which relink the finished list by pen and kind. Building a head and trimming its shaft belong
 * together: the trim relies on the head's base being the last piece.
 */
#include "engine/dimensions/annotation_explode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/engine_services.h"
#include "engine/dimensions/plot_substitution.h"
#include "engine/dimensions/text_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/plot/plot_globals.h"
#include "engine/session/engine_globals.h"

namespace engine {

namespace {

// Shape of an arrowhead style.
struct HeadShape {
  bool closed = false;
  bool wide = false;
  bool straightSides = false;
  bool fillable = false;
};

// Below 8 the style is a set of bits: 1 for straight sides, 2 for closed, 4 for wide, so style 6
// is a closed, wide head with curved sides. From 8 on only the lowest bit keeps its meaning, and
// 10 and above are wide: style 9 is a narrow, fillable head with straight sides.
HeadShape headShape(int16_t style) {
  HeadShape h;
  h.straightSides = (style & 1) != 0;
  if (style < 8) {
    h.closed = (style & 2) != 0;
    h.wide = (style & 4) != 0;
    return h;
  }
  h.closed = true;
  h.wide = style >= 10;
  h.fillable = true;
  return h;
}

LineItem* newPiece(const SegmentGeom& geometry, int16_t lineType, int16_t pen) {
  auto* line = newItemOf<LineItem>();
  line->typeCode = lineType;
  line->pen = pen;
  line->geometry = geometry;
  return line;
}

// Codes up to 40 stay as they are, higher ones become 20: 40 gives 40, 41 gives 20.
int16_t pieceLineType(int16_t code) { return code > 40 ? int16_t(20) : code; }

Item* newEndItem(int16_t number) {
  Item* end = nullptr;
  newItem(&end, 0);
  end->number = number;
  return end;
}

// Passes the item through as the only element of the list.
int32_t passThrough(Item* item, Item** out) {
  item->next = nullptr;
  *out = item;
  return int32_t(item->kind);
}

// The group key of a piece: 3 filled, 2 head outline, 1 stroked line, 0 none.
int groupKey(const Item* piece, bool annotationIsText, float width) {
  if (!isLineKind(piece->kind)) return 0;
  // Tested before the text and width cases, so a filled piece is grouped even when it comes from a
  // text or has width 0.
  if (piece->pen >= kFilledHeadPen) return 3;
  if (annotationIsText) return 0;
  // Adding 1 turns the plain pen 0 into key 1 and the outline pen 1 into key 2.
  return width > kPointTolerance ? piece->pen + 1 : 0;
}

SectionItem* newStrokeGroup(int key, int16_t groupClass, float width) {
  SectionItem* group = newSectionItem();
  group->typeCode = groupClass;
  group->fillMode = key == 3 ? kFillFilled : key == 2 ? kFillHeadOutlines : kFillStrokedLines;
  group->strokeWidth = key == 3 ? 0.0f : width;
  return group;
}

// Wraps runs of equal positive keys in stroke groups.
void groupIntoStrokeGroups(Item** list, bool annotationIsText, float width, int16_t groupClass) {
  Item* result = nullptr;
  Item* tail = nullptr;
  const auto push = [&](Item* item) {
    item->next = nullptr;
    if (tail) tail->next = item; else result = item;
    tail = item;
  };
  int previous = 0;
  for (Item* piece = *list; piece;) {
    // push clears the next pointer, so the successor has to be read first.
    Item* next = piece->next;
    const int key = groupKey(piece, annotationIsText, width);
    // A change of key closes the open group before another starts, so groups never nest. A
    // wide-lined arrow of style 8 has the keys 1, 3, 3, 3, 3 and becomes section, shaft, END,
    // section, four head pieces, END.
    if (key != previous) {
      if (previous > 0) push(newEndItem(0));
      if (key > 0) push(newStrokeGroup(key, groupClass, width));
    }
    push(piece);
    previous = key;
    piece = next;
  }
  if (previous > 0) push(newEndItem(0));
  *list = result;
}

SectionItem* newTextGroup() {
  SectionItem* group = newSectionItem();
  // The array is zero beyond the listed letters, so the copy leaves nothing old behind the name.
  static constexpr char kName[kSectionNameLength] = {'T', 'E', 'X', 'T', 'G', 'R', 'O', 'U', 'P', '\0'};
  std::memcpy(group->name.data(), kName, kSectionNameLength);
  return group;
}

// Wraps every run of TEXT items in a "TEXTGROUP" section closed by END 29.99.
void groupTextRuns(Item** list) {
  Item* result = nullptr;
  Item* tail = nullptr;
  const auto push = [&](Item* item) {
    item->next = nullptr;
    if (tail) tail->next = item; else result = item;
    tail = item;
  };
  bool inRun = false;
  for (Item* piece = *list; piece;) {
    Item* next = piece->next;
    // SECTION and END items from the stroke grouping count as other pieces here and end a run just
    // as a line does.
    const bool text = piece->kind == ItemKind::Text;
    if (text && !inRun) push(newTextGroup());
    if (!text && inRun) push(newEndItem(kTextGroupEndNumber));
    push(piece);
    inRun = text;
    piece = next;
  }
  if (inRun) push(newEndItem(kTextGroupEndNumber));
  *list = result;
}

// Style and characters are copied out of the item first, and it is freed only after its lines are
// made.
void explodeText(EngineContext* workspace, TextItem* text, Item** out) {
  TextLineStyle style;
  style.block = text->placement;
  style.justification = text->justification;
  style.fontNumber = text->typeCode;
  style.spacing = text->expand;
  style.widthFactor = text->widthScale;
  const std::string chars = stringToStd(text->text);
  explodeTextLines(workspace, chars, style, out);
  Item* item = text;
  freeItem(&item);
}

// The explosion both entry points share; headMode is that of the dimension
// explosion, arrowWidth < 0 means "the arrow's own width".
int32_t explodeAnnotation(EngineContext* workspace, EngineView* view, Item* item, bool keepArrows,
                          bool filled, int32_t headMode, Item** out) {
  switch (item->kind) {
    case ItemKind::Text:
      explodeText(workspace, static_cast<TextItem*>(item), out);
      return 0;
    case ItemKind::Arrow: {
      if (keepArrows) return passThrough(item, out);
      auto* arrow = static_cast<ArrowItem*>(item);
      explodeArrowItem(arrow, filled, filled ? arrow->width : 0.0f, out);
      return 0;
    }
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: {
      const DimensionExploder explode = runningServices(workspace).dimensionExploder;
      if (!explode) return passThrough(item, out);
      auto* dim = static_cast<DimensionItem*>(item);
      explode(workspace, view, dim, headMode, filled ? dim->width : 0.0f, out);
      // The dimension is freed here, so an exploder must leave it alive. This holds as well when
      // the exploder stopped early and made few pieces.
      freeItem(&item);
      return 0;
    }
    default:
      return passThrough(item, out);
  }
}

}  // namespace

int16_t strokeGroupClass(int16_t classCode) {
  // Read as unsigned, a negative code shows its top bit and gives 1000. Code 2345 gives 1345, and
  // 991 gives 1000 in place of 1991.
  const auto code = uint16_t(classCode);
  if ((code & 0x8000u) != 0 || code == 991) return 1000;
  return int16_t(1000 + code % 1000);
}

int32_t explodeItem(EngineContext* workspace, EngineView* view, bool keepArrows, Item* item, Item** out) {
  *out = nullptr;
  if (!item) return 0;
  if (int32_t(item->kind) > 11) return int32_t(item->kind);
  return explodeAnnotation(workspace, view, item, keepArrows, false, keepArrows ? 2 : 0, out);
}

int32_t explodeItemForPlot(EngineContext* workspace, EngineView* view, Item* item, int32_t mode,
                           int16_t classCode, Item** out) {
  *out = nullptr;
  if (!item) return 0;
  if (int32_t(item->kind) > 11) return int32_t(item->kind);
  // What the plot prepared for this annotation: a chain's sum, a menu's word.
  applyPlotSubstitution(workspace, false, item);
  // The grouping needs kind and width, but by then the item has been freed, so both are copied
  // here.
  const ItemKind kind = item->kind;
  float width = 0.0f;
  if (const ArrowItem* arrow = asArrow(item)) width = arrow->width;
  if (const DimensionItem* dim = asDimension(item)) width = dim->width;
  const int32_t result = explodeAnnotation(workspace, view, item, false, true, 1, out);
  // A result other than 0 means the item was passed through whole, so there are no pieces to
  // group.
  if (result != 0 || mode == kExplodePlain) return result;
  // A text skips the stroke groups in mode 1. In mode 2 it takes part, but groupKey then admits
  // only its filled pieces.
  const bool isText = kind == ItemKind::Text;
  if (!isText || mode == kExplodeTextGroups)
    groupIntoStrokeGroups(out, isText, width, strokeGroupClass(classCode));
  if (mode == kExplodeTextGroups) groupTextRuns(out);
  return 0;
}

void explodeArrowItem(ArrowItem* arrow, bool filled, float width, Item** out) {
  const int16_t lineType = pieceLineType(arrow->typeCode);
  LineItem* shaft = newPiece(segmentWithSweep(arrow->start, arrow->end, arrow->sweep), lineType, kPlainPen);
  const float length = shaft->geometry.length;
  // The head reaches back 1.1 times h, so this limit keeps it within about 69 percent of the
  // shaft. Length 4 with size 5 gives h 2.5 and a head 2.75 deep.
  const float h = std::min(length / 1.6f, arrow->size);
  Item* head = nullptr;
  if (h > 0.1f) {
    // On a curved shaft the tangent is taken a little before the tip, so the head follows the bend
    // it lies on.
    const Point2D direction = segmentTangentAt(shaft->geometry, length - 0.35f * h);
    makeArrowHead(arrow->end, direction, h, arrow->head, filled, false, width, lineType, &head);
    trimShaftAtHead(arrow->head, shaft->geometry, head);
  }
  appendItem(out, shaft);
  appendItemChain(head, out);
  Item* item = arrow;
  freeItem(&item);
}

// The sides are built from d, the direction scaled by size, and p, which is d turned a quarter
// counterclockwise. A negative size reverses both, so the head points against the given direction;
// the dimension code turns heads round this way.
void makeArrowHead(Point2D tip, Point2D direction, float size, int16_t style, bool filled, bool firstSide,
                   float width, int16_t lineType, Item** out) {
  const HeadShape shape = headShape(style);
  const bool fill = filled && shape.fillable;
  const Point2D d{size * direction.x, size * direction.y};
  const Point2D p{-d.y, d.x};
  const float k = shape.wide ? 0.42f : 0.24f;
  const float b = shape.wide ? 3.5987785f : 4.198575f;
  // The base lies 1.1 sizes behind the tip with its corners k sizes to either side: size 10 gives
  // a base 11 back and, for a narrow head, 4.8 wide.
  const Point2D base = tip + -1.1f * d;
  const Point2D centre = tip + 0.078141555f * d;
  const float magnitude = std::fabs(size);
  // The magnitude test also keeps the division below away from zero.
  const bool blunt = fill && !shape.straightSides && 3.0f * magnitude > kPointTolerance;
  float g = 0.0f;
  if (blunt) {
    // Half the flat tip is a quarter of m: size 5 and width 0.2 give m 0.4, g 0.02 and a flat 0.2
    // wide.
    const float m = 0.08f * size > width ? 0.08f * size : width;
    g = 0.25f * m / magnitude;
  }
  const int16_t pen = fill ? kFilledHeadPen : kOutlineHeadPen;
  SegmentGeom second = straightSegment(tip, base + k * p);
  SegmentGeom first = straightSegment(base + -k * p, tip);
  if (!shape.straightSides) {
    const float r = 3.0f * magnitude;
    second.radius = r;
    second.centre = centre + b * p;
    second.sweep = -0.37753054f;
    second.length = r * 0.37753054f;
    if (blunt) second.start = tip + g * p;
    // Both sides share radius, sweep and length; the ends and the centre are set anew for the
    // other side.
    first = second;
    first.start = base + -k * p;
    first.end = blunt ? (tip + -g * p) : tip;
    first.centre = centre + -b * p;
    refitArc(second);
    refitArc(first);
  }
  // Joint and base are taken before a side may be reversed below, because they rely on the first
  // side ending and the second starting at the tip.
  const SegmentGeom joint = straightSegment(first.end, second.start);
  const SegmentGeom closing = straightSegment(second.end, first.start);
  // A plotter draws both unfilled sides running the same way round the tip.
  if (plotGlobals().plotTargetKind > 0 && !fill && width < kPointTolerance)
    reverseSegment(firstSide ? first : second);
  appendItem(out, newPiece(first, lineType, pen));
  if (blunt) appendItem(out, newPiece(joint, lineType, pen));
  appendItem(out, newPiece(second, lineType, pen));
  // The base has to stay last, since trimShaftAtHead takes the final piece for it.
  if (shape.closed) appendItem(out, newPiece(closing, lineType, pen));
}

void trimShaftAtHead(int16_t style, SegmentGeom& shaft, const Item* headList) {
  if (style <= 7 && (style & 2) == 0) return;
  const Item* last = headList;
  while (last && last->next) last = last->next;
  const LineItem* baseLine = asLine(last);
  if (!baseLine) return;
  Point2D hits[2];
  if (intersectSegmentsBounded(shaft, baseLine->geometry, kPointTolerance, hits) != 1) return;
  // Under a filled head the shaft goes on past the base for a fifth of the way to the tip, so the
  // two overlap: a tip at 10 and a base at 4.5 end it at 5.6.
  if (style < 8)
    shaft.end = hits[0];
  else
    shaft.end = {0.2f * shaft.end.x + 0.8f * hits[0].x, 0.2f * shaft.end.y + 0.8f * hits[0].y};
  // Needed because the end has moved while the other fields still describe the untrimmed segment.
  normaliseSegment(shaft);
}

}  // namespace engine
