/*
 * Measures glyph outlines and writes the results into the font record. glyphOf supplies each
 * outline as a copy, strokesOf or glyphSlant reduces it to strokes, and the derive functions turn
 * those into slant, scale, fraction metrics and digit spacing. deriveFractionMetrics runs
 * deriveFontSlant first because its shear is computed from font.slant. Each derive function sets
 * its flag before measuring, so a font lacking the glyph is not tried again.
 */
#include "engine/kernel/font_derive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/truetype_fonts.h"
#include "engine/sections/boxes.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/text_outlines.h"

namespace engine {

namespace {

struct Stroke {
  Point2D from;
  Point2D to;
};

// The straight strokes of a glyph (Bezier curves by their chords; arcs as
// the chord of their ends).
std::vector<Stroke> strokesOf(const Item* glyph) {
  std::vector<Stroke> out;
  for (const Item* it = glyph; it; it = it->next) {
    if (const LineItem* line = asLine(it)) out.push_back({line->geometry.start, line->geometry.end});
    if (it->kind == ItemKind::Bezier) {
      const auto* b = static_cast<const BezierItem*>(it);
      out.push_back({b->start, b->end});
    }
  }
  return out;
}

// Moves x in proportion to height and leaves y alone. With shear = -tan(slant), a stroke leaning
// by the slant becomes vertical: for slant 0.2, the point (0.203, 1) lands at x = 0.
Point2D sheared(Point2D p, float shear) { return Point2D{p.x + shear * p.y, p.y}; }

}  // namespace

ItemListPtr glyphOf(unsigned char code, const FontMetrics& font) {
  if (font.isTrueType) return trueTypeGlyph(cp1252ToWide(code), font);
  // Codes below 32 have no slot; code - 32 would wrap round as a size_t.
  if (!font.glyphReader || code < 32) return nullptr;
  // The glyphs asked for are kept in the font record: a glyph the file
  // lacks is not searched for again.
  const size_t slot = size_t(code - 32);
  if (!font.glyphs.loaded[slot]) {
    font.glyphs.loaded[slot] = 1;
    font.glyphs.lists[slot].reset(font.glyphReader(code, font));
  }
  return copyItemListPtr(font.glyphs.lists[slot].get());
}

float glyphSlant(const Item* glyph) {
  float best = 0.0f;
  float slant = 0.0f;
  for (const Item* it = glyph; it; it = it->next) {
    const LineItem* line = asLine(it);
    if (!line) continue;
    const SegmentGeom& g = line->geometry;
    float weight = hypotLength(g.end - g.start);
    if (g.radius > 0.0f) {
      // A flat arc counts as a stroke: its curvature measure is its sweep.
      if (std::fabs(g.sweep) >= 0.2f) continue;
      weight = 2.5f * g.length;
    }
    const float dx = g.end.x - g.start.x;
    const float dy = g.end.y - g.start.y;
    // The height test also keeps dy = 0 away from the division below. A stroke with dx 3 and dy 1
    // is skipped; of equal weights the first one stays.
    if (std::fabs(dy) <= std::fabs(dx) / 3.0f || weight <= best) continue;
    best = weight;
    // The quotient does not depend on the drawing direction: (1, 5) and (-1, -5) both give about
    // 0.197.
    slant = std::atan(dx / dy);
  }
  return slant;
}

void deriveFontSlant(FontMetrics& font) {
  if (font.flags[0]) return;
  font.flags[0] = 1;
  ItemListPtr glyph(glyphOf('[', font));
  if (!glyph) return;
  font.slant = glyphSlant(glyph.get());
  // Dividing by the squared font size makes the area independent of size. The sign counts: an area
  // of 0.1 gives a scale of 12 * 12 = 144, and -0.1 gives 18 * 18 = 324.
  const double area = itemListSignedArea(glyph.get()) / (static_cast<double>(font.fontSize) * font.fontSize);
  font.scale = static_cast<float>((15.0 - 30.0 * area) * (15.0 - 30.0 * area));
}

void deriveFractionMetrics(FontMetrics& font) {
  if (font.flags[1]) return;
  font.flags[1] = 1;
  deriveFontSlant(font);
  const float shear = -std::tan(font.slant);
  ItemListPtr slash(glyphOf('/', font));
  if (slash) {
    // A slash leaning 0.3 or more beyond the font's slant gives 0; slash 0.35 in a font of slant
    // 0.1 gives 0.05.
    font.fractionAngle = std::max(0.0f, 0.3f - glyphSlant(slash.get()) + font.slant);
    BoundingBox box;
    itemListBox(slash.get(), &box);
    const float half = (box.ymin + box.ymax) / 2.0f;
    float lowest = 1e10f;
    float highest = -1e10f;
    for (const Stroke& s : strokesOf(slash.get())) {
      const Point2D a = sheared(s.from, shear);
      const Point2D b = sheared(s.to, shear);
      // Strokes wholly on one side of the middle height are passed over, and level ones too, as
      // they would divide by zero. Shearing keeps y, so the middle of the unsheared box still
      // holds.
      if ((a.y - half) * (b.y - half) > 0.0f || a.y == b.y) continue;
      const float x = a.x + (half - a.y) * (b.x - a.x) / (b.y - a.y);
      lowest = std::min(lowest, x);
      highest = std::max(highest, x);
    }
    // Fails when no stroke crossed the middle, since the start values are inverted; the fraction
    // limits then stay as they were.
    if (lowest <= highest) {
      const float offset = font.xValues['/' - 32];
      const float c = std::sin(font.fractionAngle) * 0.96f / std::cos(font.fractionAngle) - 0.5f * shear;
      font.fractionLow = (lowest - offset) / font.fontSize + c;
      font.fractionHigh = (highest - offset) / font.fontSize + c;
    }
  }
  BoundingBox digits;
  for (unsigned char code : {'5', '6'}) {
    ItemListPtr glyph(glyphOf(code, font));
    const float ox = font.xValues[code - 32];
    const float oy = static_cast<float>(font.yValues[code - 32]);
    for (const Stroke& s : strokesOf(glyph.get()))
      for (Point2D p : {s.from, s.to}) {
        // The two oy terms cancel in x, which comes out as p.x - ox + shear * p.y.
        const Point2D q = sheared(Point2D{p.x - ox + oy * shear, p.y - oy}, shear);
        digits.xmin = std::min(digits.xmin, q.x);
        digits.xmax = std::max(digits.xmax, q.x);
      }
  }
  const float advance6 = font.widths['6' - 32];
  // The part of the advance of "6" that the joint width of both digits leaves free: width 0.45
  // with advance 0.6 gives 0.25.
  if (digits.xmin <= digits.xmax && advance6 > 0.0f) font.digitSpacing = 1.0f - (digits.xmax - digits.xmin) / advance6;
}

}  // namespace engine
