/*
 * Turns a text item into placed lines, arcs, Beziers and fill sections, one character at a time
 * along a pen that moves at the text's angle. A glyph comes from the TrueType cache, the record
 * font or the built-in stroke font; one affine transform shapes it and puts it on the pen, an
 * optional clipper trims it, and it joins the output list. Arcs stay whole only under an equal
 * scale; otherwise arcPieces splits them. The TrueType glyphs and the built-in extents live in
 * static tables that outlast a call and are reached without a lock.
 */
#include "engine/kernel/text_outlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/bridge_set.h"
#include "engine/base/chained_string.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/font_derive.h"
#include "engine/kernel/unequal_scale.h"
#include "engine/plot/charset.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/stroke_font.h"
#include "engine/plot/truetype_fonts.h"
#include "engine/plot/truetype_glyphs.h"

namespace engine {

namespace {

constexpr int16_t kFillAreaLineType = 1000;
constexpr int16_t kAreaClass = 10;
constexpr int16_t kPieceClass = 20;
constexpr int16_t kBuiltInLineType = 20;
// Marks an extent not measured yet. It is tested with >= and <, so real glyph coordinates must
// stay well below it.
constexpr float kNotWorkedOut = 1.0e10f;

Point2D toPoint(const pal::fonts::OutlinePoint& p) { return Point2D{static_cast<float>(p.x), static_cast<float>(p.y)}; }

Item* lineFrom(Point2D a, Point2D b) {
  auto* line = newItemOf<LineItem>();
  line->geometry = straightSegment(a, b);
  return line;
}

Item* bezierFrom(Point2D a, Point2D c1, Point2D c2, Point2D b) {
  auto* curve = newItemOf<BezierItem>();
  curve->start = a;
  curve->control1 = c1;
  curve->control2 = c2;
  curve->end = b;
  return curve;
}

// The items of one closed contour (TrueType rules: conic control points in a
// row have an implied on-curve point between them).
Item* contourItems(const std::vector<pal::fonts::OutlinePoint>& pts) {
  Item* list = nullptr;
  const size_t n = pts.size();
  if (n < 2) return nullptr;
  size_t first = 0;
  while (first < n && pts[first].kind != pal::fonts::PointKind::OnCurve) ++first;
  // The walk has to start on the curve. A contour made only of control points has no such point,
  // so the implied one midway between its first two controls serves.
  Point2D start = first < n ? toPoint(pts[first]) : lerp(toPoint(pts[0]), toPoint(pts[1]), 0.5f);
  if (first == n) first = 0;
  Point2D pen = start;
  for (size_t step = 1; step <= n; ++step) {
    const auto& p = pts[(first + step) % n];
    if (p.kind == pal::fonts::PointKind::OnCurve) {
      // The last step returns to start itself, so the loop closes without a rounding gap. A line
      // of zero length is dropped, which is why a contour whose points all coincide gives a null
      // list.
      const Point2D to = step == n ? start : toPoint(p);
      if (to.x != pen.x || to.y != pen.y) appendItem(&list, lineFrom(pen, to));
      pen = to;
    } else if (p.kind == pal::fonts::PointKind::Conic) {
      const Point2D c = toPoint(p);
      const auto& q = pts[(first + step + 1) % n];
      const bool closing = step + 1 > n;
      Point2D to = (q.kind == pal::fonts::PointKind::Conic) ? lerp(c, toPoint(q), 0.5f) : toPoint(q);
      if (closing || step + 1 == n) to = start;
      // An on-curve q has just served as this curve's end, so it is passed over. A conic q stays,
      // because it is the control point of the next curve.
      if (q.kind != pal::fonts::PointKind::Conic) ++step;
      // Raises the conic to a cubic: each control lies two thirds of the way from an end to c.
      // Ends (0,0) and (6,0) with c at (3,3) give controls (2,2) and (4,2), the same curve.
      appendItem(&list, bezierFrom(pen, lerp(pen, c, 2.0f / 3.0f), lerp(to, c, 2.0f / 3.0f), to));
      pen = to;
    } else {  // a cubic: two control points, then its end
      const Point2D c1 = toPoint(p);
      const Point2D c2 = toPoint(pts[(first + step + 1) % n]);
      const Point2D to = step + 2 >= n ? start : toPoint(pts[(first + step + 2) % n]);
      step += 2;
      appendItem(&list, bezierFrom(pen, c1, c2, to));
      pen = to;
    }
  }
  return list;
}

SectionItem* fillSection(const char* name, int16_t sectionClass) {
  SectionItem* s = newNamedSectionItem(name, 100);
  s->typeCode = sectionClass;
  s->lineType = kFillAreaLineType;
  return s;
}

struct BuiltInExtent {
  float left = kNotWorkedOut;
  float right = kNotWorkedOut;
};

// Indexed by the character code itself, an unsigned char, so 256 entries take any code without a
// range test.
std::array<BuiltInExtent, 256>& builtInExtents() {
  static std::array<BuiltInExtent, 256> extents;
  return extents;
}

std::map<std::string, std::map<char16_t, ItemListPtr>>& trueTypeGlyphCache() {
  static std::map<std::string, std::map<char16_t, ItemListPtr>> cache;
  return cache;
}

Point2D mapPoint(const Transform2D& t, Point2D p) {
  Point2D out;
  transformPoint(p, t, out);
  return out;
}

// Transforms an item in place without splitting it. Lines and Beziers come out right under any
// affine transform, an arc only under an equal scale, so callers with a stretch or slant go
// through arcPieces. Section and End items have no geometry here and pass unchanged.
void transformWhole(const Transform2D& t, Item* item) {
  if (LineItem* line = asLine(item)) {
    SegmentGeom& g = line->geometry;
    if (g.radius <= 0.0f) {
      g = straightSegment(mapPoint(t, g.start), mapPoint(t, g.end));
      return;
    }
    // An equal scale keeps an arc an arc; a mirror turns its sweep round.
    const float det = t.a * t.d - t.b * t.c;
    // The determinant is a ratio of areas, so its root is the ratio of lengths: a = d = 2 with b =
    // c = 0 gives 4, hence a scale of 2.
    const float scale = std::sqrt(std::fabs(det));
    g.start = mapPoint(t, g.start);
    g.end = mapPoint(t, g.end);
    g.centre = mapPoint(t, g.centre);
    g.radius *= scale;
    g.length *= scale;
    if (det < 0.0f) g.sweep = -g.sweep;
  } else if (item->kind == ItemKind::Bezier) {
    auto* b = static_cast<BezierItem*>(item);
    b->start = mapPoint(t, b->start);
    b->control1 = mapPoint(t, b->control1);
    b->control2 = mapPoint(t, b->control2);
    b->end = mapPoint(t, b->end);
  }
}

// The glyph's x offset and stretch when the built-in font stands in for a
// record font: the record's proportions for the character.
void builtInStandIn(const FontMetrics& font, unsigned char code, float size, float k, float left, float right,
                    float& stretch, float& offsetX) {
  const float g = (right - left) * k;
  // The width table starts at the space, code 32.
  const int index = code >= 32 ? code - 32 : 0;
  const float w = size * font.widths[static_cast<size_t>(index)] / font.fontSize;
  // Both widths get a share of the text size as margin, which keeps narrow glyphs from extreme
  // factors. With size 10, w = 6 and g = 5 this is 7.2 / 8.5, about 0.85.
  stretch = (0.12f * size + w) / (0.35f * size + g);
  offsetX = left - 1.0f;
  if (stretch > 1.1f) {
    stretch = 1.1f;
    // Above the cap the glyph stays narrower than its slot. The bracket is then negative, so the
    // offset falls and the glyph moves right, away from the pen. Size 10, w = 8 and g = 4 give
    // 1.23, capped to 1.1, and a change of -0.7 / k; dividing by k turns it into glyph units.
    offsetX += (0.2f * size + g - w) * 0.35f / k;
  }
}

}  // namespace

namespace {

// The first of b, 3b, 5b, ... that is at least n.
int bridgedPieceCount(int n, int b) {
  // Odd multiples of b give groups with an odd number of pieces, and so with a middle one. b must
  // be positive or the loop could not end; arcPieces calls this only with a bridge count above
  // zero.
  int m = b;
  while (m < n) m += 2 * b;
  return m;
}

// One bridge of the arc's layout on a piece, at most 0.8 times its length.
void giveOneBridge(const BridgeSet& from, LineItem* piece) {
  BridgeSet* set = takeBridgeSet(0);
  set->bridgeMode = from.bridgeMode;
  set->sideCode = from.sideCode;
  set->bridgeCount = 1;
  set->bridgeWidth = std::min(from.bridgeWidth, 0.8f * piece->geometry.length);
  // Each piece holds a set of its own, so freeing one piece leaves the others' bridges alone.
  set->refCount = 1;
  piece->bridges = set;
}

}  // namespace

// Takes ownership of item and returns what replaces it. Anything but an arc is transformed whole;
// an arc is split into n pieces, with n worked out from its radius under the two stretch factors
// and the tolerance. The result is null when no steps come out, so callers must test it.
ItemListPtr arcPieces(const Transform2D& transform, float stretchX, float stretchY, float tolerance, Item* item,
                      bool bridges) {
  LineItem* arc = asLine(item);
  if (!arc || arc->geometry.radius <= 0.0f) {
    transformWhole(transform, item);
    return ItemListPtr(item);
  }
  const SegmentGeom g = arc->geometry;
  float step = 0.0f;
  int n = 0;
  arcStepCount(1.0f, std::fabs(g.sweep), g.radius * stretchX, g.radius * stretchY, tolerance, step, n);
  if (n <= 0) {
    freeItem(&item);
    return nullptr;
  }
  // A bridged arc keeps its bridges, each in the middle piece of its group.
  BridgeSet* layout = bridges && arc->bridges && arc->bridges->bridgeCount > 0 ? arc->bridges : nullptr;
  const int bridgeCount = layout ? layout->bridgeCount : 0;
  if (layout) {
    // Rounds n up so that it divides evenly among the bridges: 7 steps and 2 bridges become 10
    // pieces in groups of 5, with the bridges on pieces 3 and 8.
    n = bridgedPieceCount(n, bridgeCount);
    // The layout is detached before the arc is handed over for splitting, since it is still read
    // afterwards; from here this function must release it.
    arc->bridges = nullptr;
  }
  const int group = layout ? n / bridgeCount : 0;
  ItemListPtr chain = splitArcEvenly(transform, n, arc);
  int i = 0;
  for (Item* piece = chain.get(); layout && piece; piece = piece->next, ++i)
    if ((i + 1) % group == group / 2 + 1) giveOneBridge(*layout, asLine(piece));
  releaseBridgeSet(layout);
  return chain;
}

// A single loop goes straight into the area section P1. Several loops each get a piece section of
// their own, P1, P2 and so on, nested in that area and closed by its own End; the last End closes
// the area. Contours that yield no items are left out, and null comes back when none remain.
ItemListPtr outlineToFillSections(const pal::fonts::GlyphOutline& outline) {
  std::vector<ItemListPtr> loops;
  for (const auto& contour : outline.contours)
    if (Item* loop = contourItems(contour)) loops.emplace_back(loop);
  if (loops.empty()) return nullptr;
  ItemListPtr list{fillSection("P1", kAreaClass)};
  if (loops.size() < 2) {
    appendItemChain(loops[0].release(), list.head());
  } else {
    for (size_t i = 0; i < loops.size(); ++i) {
      const std::string name = "P" + std::to_string(i + 1);
      appendItem(list.head(), fillSection(name.c_str(), kPieceClass));
      appendItemChain(loops[i].release(), list.head());
      appendItem(list.head(), newItemOf<Item>(ItemKind::End));
    }
  }
  appendItem(list.head(), newItemOf<Item>(ItemKind::End));
  return list;
}

// A character without an outline is cached as a null list, so it is looked up only once. The
// caller gets a copy because drawTextItem transforms and consumes the items, which would ruin the
// cached glyph.
ItemListPtr trueTypeGlyph(char16_t c, const FontMetrics& font) {
  std::map<char16_t, ItemListPtr>& glyphs = trueTypeGlyphCache()[trueTypeFontKey(font)];
  auto it = glyphs.find(c);
  if (it == glyphs.end()) {
    const pal::fonts::GlyphOutline* outline = trueTypeGlyphOutline(c, font);
    it = glyphs.emplace(c, outline ? outlineToFillSections(*outline) : ItemListPtr()).first;
  }
  return copyItemListPtr(it->second.get());
}

// Codes outside 33 to 126, the space among them, give null and zero extents. The strokes are built
// anew at each call, while left and right come from the table once it has been filled.
ItemListPtr builtInGlyph(unsigned char code, float& left, float& right) {
  left = right = 0.0f;
  if (code < 33 || code > 126) return nullptr;
  Point2D d;
  Point2D u;
  strokeTextAxes(TextStyle{kBuiltInUnitHeight, 0.0f, 0.0f}, d, u);
  StrokeNode* nodes = nullptr;
  strokeCharacter(code, 1, Point2D{0.0f, 0.0f}, d, u, nodes);
  ItemListPtr list;
  BoundingBox box;
  while (nodes) {
    auto* line = newItemOf<LineItem>();
    line->geometry = nodes->geom;
    line->typeCode = kBuiltInLineType;
    for (Point2D p : {nodes->geom.start, nodes->geom.end}) {
      box.xmin = std::min(box.xmin, p.x);
      box.xmax = std::max(box.xmax, p.x);
    }
    appendItem(list.head(), line);
    // This call must also move nodes on to the next stroke, as nothing else in the loop does.
    freeStrokeNode(nodes);
  }
  BuiltInExtent& e = builtInExtents()[code];
  if (e.left >= kNotWorkedOut && list) e = BuiltInExtent{box.xmin, box.xmax};
  if (e.left < kNotWorkedOut) {
    left = e.left;
    right = e.right;
  }
  return list;
}

// Makes the next builtInGlyph call for each code measure it again; without this, changed strokes
// would keep their old extents.
void resetBuiltInGlyphExtents() { builtInExtents().fill(BuiltInExtent{}); }

std::string plainTextOf(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text)
    out.push_back(static_cast<char>(baseLetterOf(static_cast<unsigned char>(toEngineChar(c)))));
  return out;
}

namespace {

// Clips one character's items to the window: item by item for the built-in
// font, else its fill areas as areas and its other items piece by piece.
void clipCharacter(const BoundingBox& window, bool itemByItem, Item** list) {
  if (itemByItem || !*list || (*list)->kind != ItemKind::Section) {
    Item* kept = nullptr;
    for (Item* it = *list; it; it = it->next) clipItemToBox(*it, window, &kept);
    freeItemList(list);
    *list = kept;
    return;
  }
  const auto* header = static_cast<const SectionItem*>(*list);
  // Read before the list is freed, since header points into it, and put back on the clipped area
  // below.
  const int16_t lineType = header->lineType;
  ItemListPtr area = clipAreaToBox(identityTransform(), window, *list);
  freeItemList(list);
  *list = area.release();
  if (*list && (*list)->kind == ItemKind::Section) static_cast<SectionItem*>(*list)->lineType = lineType;
}

}  // namespace

// A null window becomes an empty clipper, which the other overload tests for before calling it.
void drawTextItem(const FontMetrics* font, bool builtIn, TextItem* text, Item** out, const BoundingBox* clipWindow) {
  if (!clipWindow) {
    drawTextItem(font, builtIn, text, out, CharacterClipper{});
    return;
  }
  const BoundingBox window = *clipWindow;
  drawTextItem(font, builtIn, text, out,
               [window](bool itemByItem, Item** character) { clipCharacter(window, itemByItem, character); });
}

// Consumes the text item and appends its characters to out. Control codes below 32 get no glyph
// from the built-in or record font, yet the pen still advances for them.
void drawTextItem(const FontMetrics* font, bool builtIn, TextItem* text, Item** out,
                  const CharacterClipper& clipper) {
  if (!text) return;
  // What is needed later is copied out first, because text is freed just below; an item of line
  // type 99 is freed too, though it draws nothing.
  const TextItem t = *text;
  const std::string body = stringToStd(text->text);
  const int16_t lineType = text->typeCode;
  freeItem(reinterpret_cast<Item**>(&text));
  if (lineType == 99) return;
  const bool trueType = font && font->isTrueType && !builtIn;
  const bool useBuiltIn = builtIn || !font;
  const bool standIn = builtIn && font;  // the built-in font imitating the record
  const float size = t.placement.size;
  const float unit = useBuiltIn ? kBuiltInUnitHeight : font->fontSize;
  const float k = size / unit;
  const float ca = std::cos(t.placement.angle);
  const float sa = std::sin(t.placement.angle);
  const float slant = t.placement.slant + (standIn ? font->slant : 0.0f);
  const float e = t.widthScale > 0.0f ? t.widthScale : 1.0f;
  const float tolerance = plotGlobals().plotDevice == kPlotDeviceDriver ? 0.0508f : 0.2f;
  // Items of the built-in font are taken over: line type 20 when they stand
  // in for a record font, else the text's.
  const int16_t builtInType = standIn ? kBuiltInLineType : lineType;
  // The pen starts 0.28 of the size along the text and 0.35 above its position, turned with the
  // angle: size 10 adds (2.8, 3.5) at 0 degrees and (-3.5, 2.8) at 90.
  Point2D pen{t.placement.position.x + 0.28f * size * ca - 0.35f * size * sa,
              t.placement.position.y + 0.28f * size * sa + 0.35f * size * ca};
  // The loop uses one index for wide and body, so the conversion must give one unit per byte, as a
  // single-byte code page does.
  const std::u16string wide = cp1252ToWide(body);
  for (size_t i = 0; i < wide.size(); ++i) {
    const unsigned char code = static_cast<unsigned char>(toEngineChar(wide[i]));
    Item* glyph = nullptr;
    float stretch = 1.0f;
    Point2D offset{0.0f, 0.0f};
    if (trueType) {
      glyph = trueTypeGlyph(wide[i], *font).release();
    } else if (code >= 32 && useBuiltIn) {
      float left = 0.0f;
      float right = 0.0f;
      glyph = builtInGlyph(static_cast<unsigned char>(baseLetterOf(code)), left, right).release();
      // The strokes are those of the base letter, but the width is looked up by the original code,
      // so an accented letter fills its own slot.
      if (standIn && glyph) builtInStandIn(*font, code, size, k, left, right, stretch, offset.x);
    } else if (code >= 32) {
      glyph = glyphOf(code, *font).release();
      offset = Point2D{font->xValues[code - 32], static_cast<float>(font->yValues[code - 32])};
    }
    // Shape (stretch, expansion, slant), then the rotation-scale, placed so
    // that the offset point lies on the pen.
    Transform2D m;
    m.a = k * (ca * e * stretch);
    m.b = k * (ca * std::tan(slant) - sa);
    m.c = k * (sa * e * stretch);
    m.d = k * (sa * std::tan(slant) + ca);
    // Mapped before ox and oy are set, so that o holds only the shaped and rotated offset;
    // subtracting it from the pen then lands the offset point on the pen.
    const Point2D o = mapPoint(m, offset);
    m.ox = pen.x - o.x;
    m.oy = pen.y - o.y;
    // Any of these makes the scale differ by direction, and a circular arc would no longer be
    // circular.
    const bool unequal = e != 1.0f || slant != 0.0f || stretch != 1.0f;
    float big = 0.0f;
    float small = 0.0f;
    transformStretchFactors(m, big, small);
    Item* character = nullptr;
    while (glyph) {
      Item* item = glyph;
      glyph = item->next;
      item->next = nullptr;
      if (item->kind == ItemKind::Section) {
        auto* s = static_cast<SectionItem*>(item);
        if (s->lineType > 999) s->lineType = 1000;
        // Copies as many characters as the name field holds, so the literal must never be shorter
        // than that field.
        if (s->name[0] == 'C') std::copy_n("CHAR      ", s->name.size(), s->name.begin());
      } else if (item->kind != ItemKind::End && useBuiltIn) {
        item->typeCode = builtInType;
      }
      Item* placed = item;
      if (unequal) {
        placed = arcPieces(m, big, small, tolerance, item).release();
      } else {
        transformWhole(m, item);
      }
      if (placed) appendItemChain(placed, &character);
    }
    // The clipper gets the whole character at once, so an area stays together with its End items.
    // It may leave nothing, hence the second test.
    if (clipper && character) clipper(useBuiltIn, &character);
    if (character) appendItemChain(character, out);
    const float advance = font ? charAdvance(*font, static_cast<unsigned char>(body[i]),
                                             i + 1 < body.size() ? static_cast<unsigned char>(body[i + 1]) : ' ', size)
                               : size;
    // Spacing and advance are both widened by the expansion: size 10, expand 0.1, advance 6 and e
    // = 1.2 give (1 + 6) * 1.2 = 8.4. The pen moves even when the character was clipped away.
    const float step = (t.expand * size + advance) * e;
    pen.x += step * ca;
    pen.y += step * sa;
  }
}

}  // namespace engine
