/*
 * Measures text and turns characters into outline items with installed TrueType fonts, at one
 * fixed work height so that fonts with different design units give comparable results. The
 * measuring and outline functions reduce the style to 1 to 4, then workFace finds the family
 * through findTrueTypeFont and works out the em; without a face they give up with a fallback value
 * or add nothing. Outlines go on through ContourWriter, which appends to the caller's list and
 * shares one running item number among the contours of a glyph. Nothing is kept here between
 * calls, so the font is looked up again each time.
 */
#include "frontend/truetype_entries.h"

#include <cmath>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "pal/fonts/system_fonts.h"
#include "platform/strings.h"

namespace engine {

namespace {

constexpr double kWorkHeight = 999.0;
constexpr double kSizeFactor = 1.569;
constexpr double kOutlineScale = 0.29;
constexpr std::size_t kFaceNameLength = 31;

int systemCharSet() {
  switch (platform::ansiCodePage()) {
    case 932: return pal::fonts::kShiftJisCharSet;
    case 1255: return pal::fonts::kHebrewCharSet;
    case 1256: return pal::fonts::kArabicCharSet;
    default: return pal::fonts::kDefaultCharSet;
  }
}

// The installed face of the font in the style, with its em at the work
// size; null when the family is not installed.
struct WorkFace {
  pal::fonts::FaceRef face;
  TrueTypeFontDescription font;
  double em = 0.0;     // the em of the work size, in work units
  double width = 0.0;  // the font's average width at the work size
};

// Scales the font so that ascender to descender spans 999 units. With 1000 units per em, ascender
// 900 and descender -300 the cell is 1200, so the em becomes 999 * 1000 / 1200 = 832.5 and an
// average width of 500 becomes 416.25. A face whose cell height is not positive is scaled by its
// units per em instead. Callers must test the face first: em and width stay 0 without one.
WorkFace workFace(const std::string& name, int style) {
  WorkFace w;
  if (!findTrueTypeFont(name, w.font)) return w;
  w.face = pal::fonts::faceFor(w.font.faceName, style);
  if (!w.face) return w;
  const double cell = double(w.face->ascender() - w.face->descender());
  const double height = cell > 0.0 ? cell : double(w.face->unitsPerEm());
  w.em = kWorkHeight * w.face->unitsPerEm() / height;
  w.width = double(w.face->averageWidth()) * kWorkHeight / height;
  return w;
}

int styleOf(int style) { return style >= 2 && style <= 4 ? style : 1; }

}  // namespace

// The name is cut to 31 characters before the lookup, so longer names that agree that far find the
// same family. The description is written only on success; otherwise out keeps what it held.
bool findTrueTypeFont(const std::string& name, TrueTypeFontDescription& out) {
  const std::string face = name.substr(0, kFaceNameLength);
  const int charSet = systemCharSet();
  std::vector<pal::fonts::ListedFont> fonts = pal::fonts::listFamilyFonts(face, charSet);
  if (fonts.empty() && charSet != pal::fonts::kDefaultCharSet)
    fonts = pal::fonts::listFamilyFonts(face, pal::fonts::kDefaultCharSet);
  if (fonts.empty()) return false;
  const pal::fonts::ListedFont& first = fonts.front();
  out.faceName = first.family.substr(0, kFaceNameLength);
  out.charSet = first.charSet;
  out.weight = first.weight;
  out.italic = first.style == 2 || first.style == 4;
  out.height = first.height;
  out.width = first.averageWidth;
  return true;
}

// The fourth character is skipped whatever it is: with the font installed, "TTFxB" gives 3 and
// "TTFxBI" gives 4. The length test makes the read of code[4] valid.
int fontStyleOfCode(const std::string& code, const std::string& fontName) {
  if (code.compare(0, 3, "TTF") != 0 || code.size() < 5) return 0;
  TrueTypeFontDescription font;
  if (!findTrueTypeFont(fontName, font)) return 0;
  switch (code[4]) {
    case 'R': return 1;
    case 'I': return 2;
    case 'B': return code.size() > 5 && code[5] == 'I' ? 4 : 3;
    default: return 0;
  }
}

void setFontStyle(TrueTypeFontDescription& font, int style) {
  style = styleOf(style);
  font.weight = style >= 3 ? 700 : 400;
  font.italic = style == 2 || style == 4;
}

float trueTypeTextWidth(const std::string& fontName, int style, float spacing, float size, const std::u16string& text) {
  style = styleOf(style);
  const WorkFace w = workFace(fontName, style);
  if (!w.face || text.empty()) return 0.0f;
  // The spacing is added once per UTF-16 unit, the last one included. An extent of 999 at size 10
  // gives 15.69. A negative spacing can bring the extent to zero or below, which answers 0 instead
  // of a negative width.
  const double extent = pal::fonts::textWidth(w.face, style, text, w.em, 0.0) +
                        double(text.size()) * w.width * double(spacing);
  if (extent <= 0.0) return 0.0f;
  return float(extent * double(size) * kSizeFactor / kWorkHeight);
}

float trueTypePairAdvance(const std::string& fontName, int style, float size, char16_t first, char16_t second) {
  style = styleOf(style);
  if (first == 0 || second == 0) return size;
  const WorkFace w = workFace(fontName, style);
  if (!w.face) return size;
  const char16_t pair[2] = {first, second};
  // Measuring the pair together and taking off the second character alone leaves the first one's
  // advance with any kerning between the two. Widths of 1100 and 600 leave 500, which at size 10
  // gives about 7.85.
  const double both = pal::fonts::textWidth(w.face, style, std::u16string_view(pair, 2), w.em, 0.0);
  const double alone = pal::fonts::textWidth(w.face, style, std::u16string_view(pair + 1, 1), w.em, 0.0);
  if (both == 0.0 || alone == 0.0) return size;
  return float((both - alone) * double(size) * kSizeFactor / kWorkHeight);
}

namespace {

// The text must not be empty. A surrogate pair is joined into one code point, so D83D DE00 gives
// 1F600; an unpaired surrogate is returned as it stands.
char32_t firstCharacter(const std::u16string& text) {
  const char32_t c = text[0];
  if (c >= 0xD800 && c <= 0xDBFF && text.size() > 1 && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
    return 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[1]) - 0xDC00);
  return c;
}

// Turns one closed contour into items: lines between points on the curve,
// a quadratic run split at the midpoints of its control points, cubic
// pieces as they stand, and a line back to the start.
class ContourWriter {
 public:
  ContourWriter(double scale, Item** list, int& counter) : scale_(scale), list_(list), counter_(counter) {}

  void write(const std::vector<pal::fonts::OutlinePoint>& contour) {
    using pal::fonts::PointKind;
    const std::size_t n = contour.size();
    if (n == 0) return;
    // The start: the first point on the curve, or the midpoint of the last
    // and first control points of a contour that begins off the curve.
    std::vector<Point2D> points;
    std::vector<PointKind> kinds;
    std::size_t first = 0;
    while (first < n && contour[first].kind != PointKind::OnCurve) ++first;
    if (first == n) {
      const auto& a = contour[n - 1];
      const auto& b = contour[0];
      points.push_back(at((a.x + b.x) / 2.0, (a.y + b.y) / 2.0));
      kinds.push_back(PointKind::OnCurve);
      first = 0;
    }
    // Copies the points in rotated order, wrapping past the end: when the first point on the curve
    // has index 1 of three, the order is 1, 2, 0. A contour with no such point keeps its own order
    // behind the midpoint added above.
    for (std::size_t k = 0; k < n; ++k) {
      const auto& p = contour[(first + k) % n];
      points.push_back(at(p.x, p.y));
      kinds.push_back(p.kind);
    }
    const Point2D start = points[0];
    Point2D current = start;
    const std::size_t m = points.size();
    // Indexes past the last point stand for the start, so a curve that runs off the end of the
    // array closes the contour there.
    auto pointAt = [&](std::size_t i) { return i < m ? points[i] : start; };
    auto kindAt = [&](std::size_t i) { return i < m ? kinds[i] : PointKind::OnCurve; };
    std::size_t i = 1;
    while (i < m) {
      if (kinds[i] == PointKind::OnCurve) {
        line(current, points[i]);
        current = points[i];
        ++i;
      } else if (kinds[i] == PointKind::Conic) {
        const Point2D c = points[i];
        Point2D end;
        // Two control points in a row imply a curve point halfway between them. Only the first is
        // consumed then, because the second one shapes the next piece; otherwise the end point is
        // consumed as well.
        if (kindAt(i + 1) == PointKind::Conic) {
          end = (c + pointAt(i + 1)) * 0.5f;
          i += 1;
        } else {
          end = pointAt(i + 1);
          i += 2;
        }
        // Writes the quadratic as the equal cubic: from (0, 0) with control (3, 3) to (6, 0), the
        // inner points are (2, 2) and (4, 2).
        curve(current, current + (c - current) * (2.0f / 3.0f), end + (c - end) * (2.0f / 3.0f), end);
        current = end;
      } else {
        const Point2D end = pointAt(i + 2);
        curve(current, points[i], pointAt(i + 1), end);
        current = end;
        i += 3;
      }
    }
    if (std::fabs(current.x - start.x) > 0.0001f || std::fabs(current.y - start.y) > 0.0001f) line(current, start);
  }

 private:
  Point2D at(double x, double y) const { return Point2D{float(x * scale_), float(y * scale_)}; }
  void line(Point2D p, Point2D q) {
    LineItem* item = nullptr;
    newLineItemNumbered(p, q, &item, counter_);
    appendItem(list_, item);
  }
  void curve(Point2D p0, Point2D p1, Point2D p2, Point2D p3) {
    BezierItem* item = nullptr;
    newBezierItem(p0, p1, p2, p3, &item, counter_);
    appendItem(list_, item);
  }

  double scale_;
  Item** list_;
  int& counter_;
};

}  // namespace

void trueTypeGlyphOutline(const std::string& fontName, int style, const std::u16string& text, Item** list) {
  style = styleOf(style);
  if (list == nullptr || text.empty()) return;
  const WorkFace w = workFace(fontName, style);
  if (!w.face) return;
  const char32_t c = firstCharacter(text);
  // A character the font lacks comes from the face fontconfig covers it with.
  const pal::fonts::FaceRef face = pal::fonts::faceForCharacter(w.face, style, c);
  pal::fonts::GlyphOutline outline;
  if (!face->outline(c, outline)) return;
  // Takes the units per em of the face that supplies the glyph, which may not be the font's own.
  // For an em of 832.5, a face of 1000 units gives about 0.241 and one of 2048 about 0.118, so
  // both are drawn at the same em size.
  const double scale = w.em / double(face->unitsPerEm()) * kOutlineScale;
  int counter = 1;
  ContourWriter writer(scale, list, counter);
  for (const auto& contour : outline.contours) writer.write(contour);
}

}  // namespace engine
