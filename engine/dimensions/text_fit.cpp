/*
 * A text is shrunk, shortened or moved here until it fits a width or a closed area. For an area,
 * the text's middle line is laid as a chord through the centre of its box and cut at the outlines;
 * the share of it lying inside gives the scale. For a plain width, the text is measured at a trial
 * size and scaled by the result. The area path measures nothing: it relies on the box already
 * stored in the placement, so that box must be up to date first.
 */
#include "engine/dimensions/text_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/base/workspace_reading.h"
#include "engine/dimensions/text_placement.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/plot/text_measure.h"
#include "engine/sections/boxes.h"
#include "engine/session/engine_defaults.h"
#include "pal/fonts/system_fonts.h"

namespace engine {

namespace {

constexpr float kSmallestFitSize = 2.8999999f;  // the float just below 2.9

struct Chord {
  Point2D from;
  Point2D to;
};

Point2D along(const Chord& c, double t) {
  return Point2D{static_cast<float>(c.from.x + t * (c.to.x - c.from.x)),
                 static_cast<float>(c.from.y + t * (c.to.y - c.from.y))};
}

// Parameters (0..1) where the chord crosses a straight line or an arc.
void crossings(const Chord& c, const LineItem& line, std::vector<double>& out) {
  const SegmentGeom& g = line.geometry;
  const double dx = c.to.x - c.from.x;
  const double dy = c.to.y - c.from.y;
  // A radius of zero or below marks a straight line. Both lines are written as start plus
  // parameter times direction and solved by cross products: the chord (0,0)-(10,0) and the line
  // (4,-1)-(4,1) give den 20, t 0.4 and u 0.5.
  if (g.radius <= 0.0f) {
    const double ex = g.end.x - g.start.x;
    const double ey = g.end.y - g.start.y;
    const double den = dx * ey - dy * ex;
    if (std::fabs(den) < 1e-12) return;
    const double t = ((g.start.x - c.from.x) * ey - (g.start.y - c.from.y) * ex) / den;
    const double u = ((g.start.x - c.from.x) * dy - (g.start.y - c.from.y) * dx) / den;
    // The line gets a small tolerance at both ends so that rounding cannot make a chord through a
    // corner miss both lines meeting there.
    if (t >= 0.0 && t <= 1.0 && u >= -1e-6 && u <= 1.0 + 1e-6) out.push_back(t);
    return;
  }
  const double fx = c.from.x - g.centre.x;
  const double fy = c.from.y - g.centre.y;
  const double a = dx * dx + dy * dy;
  const double b = 2.0 * (fx * dx + fy * dy);
  const double k = fx * fx + fy * fy - static_cast<double>(g.radius) * g.radius;
  const double disc = b * b - 4.0 * a * k;
  if (a <= 0.0 || disc < 0.0) return;
  const double start = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  for (double sign : {-1.0, 1.0}) {
    const double t = (-b + sign * std::sqrt(disc)) / (2.0 * a);
    if (t < 0.0 || t > 1.0) continue;
    const Point2D p = along(c, t);
    double turn = std::atan2(p.y - g.centre.y, p.x - g.centre.x) - start;
    if (g.sweep < 0.0f) turn = -turn;
    // fmod keeps the sign of its argument, so two full turns are added first. For a positive
    // sweep, a start at 3 rad and a point at -3 rad give -6, which becomes about 0.28 rad past the
    // start.
    turn = std::fmod(turn + 4.0 * M_PI, 2.0 * M_PI);
    if (turn <= std::fabs(g.sweep) + 1e-6) out.push_back(t);
  }
}

// The piece of the chord inside the area that holds its middle (or the
// longest inside piece when the middle is outside); its length.
float insidePiece(const Chord& c, const Item* area, Point2D& middle) {
  std::vector<double> ts{0.0, 1.0};
  for (const Item* it = area; it; it = it->next)
    if (const LineItem* line = asLine(it)) crossings(c, *line, ts);
  std::sort(ts.begin(), ts.end());
  const double length = hypotLength(c.to - c.from);
  double bestFrom = 0.0, bestTo = 0.0, runFrom = -1.0;
  bool bestHoldsMiddle = false;
  // The loop takes one step beyond the last interval, with inside false, so that a run still open
  // at t = 1 is closed.
  for (size_t i = 0; i + 1 <= ts.size(); ++i) {
    const bool last = i + 1 == ts.size();
    // The middle point of an interval stands for all of it. Results 0 and 1 count as inside; 2 is
    // what fitTextInArea treats as outside.
    const bool inside =
        !last && ts[i + 1] - ts[i] > 1e-9 &&
        classifyPointInOutlines(along(c, (ts[i] + ts[i + 1]) / 2.0), area, kPointTolerance) <= 1;
    if (inside && runFrom < 0.0) runFrom = ts[i];
    if ((!inside || last) && runFrom >= 0.0) {
      const double runTo = ts[i];
      const bool holdsMiddle = runFrom <= 0.5 && runTo >= 0.5;
      // A piece holding t = 0.5 beats a longer one that does not: of 0..0.35 and 0.4..0.6 the
      // second is taken.
      if (holdsMiddle || (!bestHoldsMiddle && runTo - runFrom > bestTo - bestFrom)) {
        bestFrom = runFrom;
        bestTo = runTo;
        bestHoldsMiddle = holdsMiddle;
      }
      runFrom = -1.0;
    }
  }
  // With nothing inside, both bounds are still 0, so the length is 0 and the middle is the chord's
  // start.
  middle = along(c, (bestFrom + bestTo) / 2.0);
  return static_cast<float>((bestTo - bestFrom) * length);
}

Chord chordThrough(Point2D centre, float width, float angle) {
  const float hx = 0.5f * width * std::cos(angle);
  const float hy = 0.5f * width * std::sin(angle);
  return Chord{Point2D{centre.x - hx, centre.y - hy}, Point2D{centre.x + hx, centre.y + hy}};
}

// The centre of a text's box: its position is the box's lower left corner.
Point2D textBoxCentre(const TextPlacement& p) {
  const float c = std::cos(p.angle);
  const float s = std::sin(p.angle);
  return Point2D{p.position.x + 0.5f * (p.width * c - p.height * s),
                 p.position.y + 0.5f * (p.width * s + p.height * c)};
}

}  // namespace

const FontMetrics* currentFontMetrics(EngineContext* workspace, int& fontNumber) {
  fontNumber = kFallbackFont;
  if (!workspace) return nullptr;
  const EngineDefaults& d = engineDefaults();
  return fontByName(workspace, d.strokeFontFile, d.fontFace, fontNumber);
}

const FontMetrics* currentItalicFontMetrics(EngineContext* workspace, int& fontNumber) {
  fontNumber = kFallbackFont;
  if (!workspace) return nullptr;
  const EngineDefaults& d = engineDefaults();
  const std::string source = d.strokeFontFile == "TTF R" ? std::string("TTF I") : d.strokeFontFile;
  return fontByName(workspace, source, d.fontFace, fontNumber);
}

const FontMetrics* systemFaceFontMetrics(EngineContext* workspace, int& fontNumber) {
  fontNumber = kFallbackFont;
  if (!workspace) return nullptr;
  pal::fonts::FaceFile file;
  if (!pal::fonts::findFace(pal::fonts::kDefaultFace, 1, file)) return currentFontMetrics(workspace, fontNumber);
  return fontByName(workspace, "TTF R", pal::fonts::kDefaultFace, fontNumber);
}

void fitTextToWidth(EngineContext* workspace, std::string& text, int& length, float w, float largestSize,
                    bool minimumSize, float& size) {
  int number = 0;
  const FontMetrics* font = currentFontMetrics(workspace, number);
  length = std::clamp(length, 0, static_cast<int>(text.size()));
  size = w / static_cast<float>(length + 1);
  float width = 0.0f;
  float height = 0.0f;
  measureText(font, 0.0f, std::string_view(text).substr(0, length), size, width, height);
  // Width is taken to grow in proportion to size: w = 50 and a measured 62 give the factor 0.75
  // and a text 46.5 wide.
  if (width > 0.0f) size *= 0.93f * w / width;
  size = std::min(size, largestSize);
  if (!minimumSize || size >= kSmallestFitSize) return;
  size = kSmallestFitSize;
  // Raising the size undid the fit, so the width is taken again. Up to 1.5 w the text is left
  // whole although it runs over.
  measureText(font, 0.0f, std::string_view(text).substr(0, length), size, width, height);
  if (!(w > kPointTolerance && width > kPointTolerance && width > w && width / w > 1.5f)) return;
  if (length > 8) {
    // The average character width gives the guess: 40 characters measuring 50 for w = 20 give n =
    // 16, so 17 are tried. They are measured again below because they may be wider than the
    // average. As width is above 1.5 w here, n + 1 stays below length.
    const int n = static_cast<int>(static_cast<float>(length) * w / width);
    if (n + 1 > 5) {
      float cut = 0.0f;
      measureText(font, 0.0f, std::string_view(text).substr(0, n + 1), size, cut, height);
      if (cut >= kPointTolerance && cut <= 1.5f * w) {
        text = text.substr(0, n + 1) + "...";
        length = n + 4;
        return;
      }
    }
  }
  // The text itself stays as it is; callers have to go by length.
  length = 0;
}

void fitTextInArea(bool turn, bool keepSmall, const Item* area, TextItem& text) {
  TextPlacement& p = text.placement;
  const float w = p.width;
  if (!area || w <= 0.0f) return;
  Point2D reference = textBoxCentre(p);
  bool fromAreaBox = false;
  if (classifyPointInOutlines(reference, area, kPointTolerance) == 2) {
    BoundingBox box;
    itemListBox(area, &box);
    reference = Point2D{(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
    fromAreaBox = true;
  }
  Point2D middle;
  float best = insidePiece(chordThrough(reference, w, p.angle), area, middle);
  if (best >= w - kPointTolerance) return;
  if (turn) {
    for (float angle : {0.0f, 1.5707964f}) {
      Point2D m;
      const float l = insidePiece(chordThrough(reference, w, angle), area, m);
      // Each angle must gain more than a fifth over the best so far: from 10, a length of 13 at
      // angle 0 is taken, but 15 at the quarter turn is then refused, as it would need more than
      // 15.6.
      if (l > 1.2f * best) {
        best = l;
        middle = m;
        p.angle = angle;
      }
    }
  }
  float t = best / w;
  // An inside length of 10 for w = 40 gives 0.25, raised to 0.4 here, so the text may still reach
  // past the outline.
  if (!keepSmall) t = std::max(t, 0.4f);
  p.size *= t;
  p.width *= t;
  p.height *= t;
  if (!fromAreaBox) {
    // The shrunk box is centred on the middle of the inside piece.
    const float c = std::cos(p.angle);
    const float s = std::sin(p.angle);
    // The inverse of textBoxCentre, with the box and angle already changed above.
    p.position = Point2D{middle.x - 0.5f * (p.width * c - p.height * s),
                         middle.y - 0.5f * (p.width * s + p.height * c)};
  }
}

void measureTextItemBox(const FontMetrics* font, TextItem& text) {
  measureText(font, text.expand, stringToStd(text.text), text.placement.size, text.placement.width,
              text.placement.height);
  // Has to follow the measuring, which sets the width and height anew. A width scale of zero or
  // below counts as 1.
  applyTextExpand(text.placement, text.widthScale > 0.0f ? text.widthScale : 1.0f);
}

void measureTextBoxInFont(const FontMetrics* font, TextItem& text) { measureTextItemBox(font, text); }

void measureTextAttributes(EngineContext* workspace, TextItem& text) {
  if (workspaceFileBeingRead()) return;
  measureTextItemBox(getFontTable(workspace, text.fileNumber), text);
}

void updateDimensionText(EngineContext* workspace, DimensionItem& dim) {
  if (dim.dimensionKind != 5 && dim.dimensionKind != 7 && dim.dimensionKind != 8) return;
  const Point2D a = dim.points[0];
  const Point2D b = dim.points[1];
  float value = hypotLength(b - a);
  if (dim.dimensionKind == 8) value *= 2.0f;
  dim.value = value;
  // When measuring fails, the new value stays but the text is not placed again.
  if (!measureDimensionText(workspace, dim)) return;
  if (dim.dimensionKind == 5) {
    placeTextItem(workspace, dim, kQuietPlacement, midPoint(a, b), -1.0f, 0.0f, 0.0f);
  }
}

}  // namespace engine
