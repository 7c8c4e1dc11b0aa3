// Texts, balloons, tolerance frames and dimensions of an imported drawing
// as design items: the runs of a formatted text joined into one TEXT item,
// the font named by the text's style (through the font map), and the
// DISTANCE, ANGLE, RADIUS and DIAMETER dimensions with their value text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/dimensions/leader_label.h"
#include "engine/dimensions/text_fit.h"
#include "engine/dimensions/text_placement.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/box_clip.h"
#include "engine/geometry/dimension_direction.h"
#include "engine/geometry/segments.h"
#include "engine/import/drawing_import.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/workspace/workspace_load.h"
#include "platform/strings.h"

namespace engine {
namespace {

// A style's first value times this factor and the drawing scale is the item's text size: a value
// of 10 at scale 1 gives 7.2.
constexpr double kPointsToSize = 0.72;
// Used for a text whose first run carries no style. It is already a final size: neither the
// drawing scale nor the transform's scale is applied to it.
constexpr double kDefaultTextSize = 4.572;
// Counted in bytes of the joined UTF-8 text, line breaks included.
constexpr std::size_t kMaxTextLength = 4095;
// Radians in one degree; dividing by it turns an angle in radians into degrees.
constexpr double kRadians = 0.01745329;
constexpr char kLineBreak[] = "{NL}";
// Stands in an override text where the drawing has "#"; setDimensionText has it expanded to the
// dimension's value before measuring.
constexpr char kValueField[] = "{V}";

// The transforms of texts are held column by column; points are row
// vectors, so the first two rows are the images of the x and y axes and
// the fourth row is the translation.
double at(const std::array<double, 16>& m, int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }

// The text angle (mirrored texts turned by pi) and the scale of a
// transform's 2x2 part.
void angleAndScale(const std::array<double, 16>& m, float& angle, double& scale) {
  // (ax, ay) is the image of the x axis and (bx, by) that of the y axis. A negative determinant
  // means the text is mirrored.
  const double ax = at(m, 0, 0), ay = at(m, 0, 1), bx = at(m, 1, 0), by = at(m, 1, 1);
  const double det = ax * by - ay * bx;
  double a = std::atan2(ay, ax);
  // Mirrored text keeps a readable direction: with the x axis mapped to (-1, 0) and y unchanged,
  // atan2 gives pi and this turns it to 0. The loops below bring the result into the range above
  // -pi up to pi.
  if (det < 0) a = M_PI - a;
  while (a > M_PI) a -= 2 * M_PI;
  while (a <= -M_PI) a += 2 * M_PI;
  angle = static_cast<float>(a);
  // The square root of the area factor gives one scale for both axes: stretches of 2 and 8 give 4.
  // A collapsed transform gives 0.
  scale = std::sqrt(std::fabs(det));
}

// Texts of the drawing are in the system's code page.
std::string toUtf8(const std::string& text) {
  return text.empty() ? std::string() : platform::codePageCharsToUtf8(text.data(), static_cast<int>(text.size()), 0);
}

// The style of the first entry of the first run, or null.
const DrawingObject* firstEntryStyle(const DrawingObject* text) {
  // One entry decides the font and size of the whole text, because the design item holds a single
  // font and size. Callers must expect null and keep their defaults.
  if (!text || text->runs.empty() || text->runs.front().entries.empty()) return nullptr;
  return text->runs.front().entries.front().first;
}

}  // namespace

std::string importFontCode(int styleFlags) {
  // Bit 0 is bold and bit 1 italic, so 3 gives "TTF BI"; higher bits are ignored.
  const bool bold = (styleFlags & 1) != 0;
  const bool italic = (styleFlags & 2) != 0;
  return bold && italic ? "TTF BI" : bold ? "TTF B" : italic ? "TTF I" : "TTF R";
}

int importTextStyleCode(int style) { return style == 0 ? 10 : style == 1 ? 11 : style == 2 ? 7 : 0; }

// The font of a face (mapped by the font map) in the style's code, added to
// the workspace's fonts when absent; the workspace's default font without a
// face or when it cannot be added. The metrics may be null (a face this
// system lacks): the texts are then not measured.
const FontMetrics* importFont(const ImportRules& rules, EngineContext* workspace, const std::string& face,
                              int styleFlags, int& number) {
  // A face without an entry in the font map keeps its own name.
  std::string name = face;
  const std::string mapped = mapFontName(rules, name);
  if (!mapped.empty()) name = mapped;
  if (!name.empty()) {
    FontEntry* entry = nullptr;
    (void)findOrAddFont(workspace, importFontCode(styleFlags), name, entry);
    // The entry decides success, not the call's result. Once it exists its number is kept even if
    // the metrics come back null, so the item still names the intended font instead of falling
    // back to the default.
    if (entry) {
      number = entry->number;
      const FontMetrics* font = getFontTable(workspace, number);
      // A status left by the font lookup must not survive: setDimensionText later reads the engine
      // status to judge whether the value text could be expanded.
      clearStatus(engineStatus());
      return font;
    }
    clearStatus(engineStatus());
  }
  const FontMetrics* font = currentFontMetrics(workspace, number);
  clearStatus(engineStatus());
  return font;
}

// Joins the runs into one item, takes size and font from the first style, then shifts the anchor
// by margins and alignment. The new item is handed to the caller and is in no section yet; null
// when the joined text is empty.
Item* convertTextObject(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                        int16_t itemNumber, double scale) {
  std::string joined;
  bool first = true;
  for (const DrawingTextRun& run : object.runs) {
    const std::string line = toUtf8(run.text);
    const std::size_t extra = (first ? 0 : std::strlen(kLineBreak)) + line.size();
    // A run that would pass the limit is left out whole rather than cut, and a later, shorter run
    // may still be added. With 4090 bytes joined, a further run of 2 bytes needs 6 with its break
    // and is skipped.
    if (joined.size() + extra > kMaxTextLength) continue;
    if (!first) joined += kLineBreak;
    joined += line;
    // Cleared after an append even if the run was empty, so an empty first run followed by "A"
    // gives "{NL}A" and keeps its blank line.
    first = false;
  }
  if (joined.empty()) return nullptr;
  TextItem* text = newItemOf<TextItem>();
  text->number = itemNumber;
  text->expand = 0.0f;
  text->widthScale = 1.0f;
  double k = 1.0;
  angleAndScale(object.matrix, text->placement.angle, k);
  const DrawingObject* style = firstEntryStyle(&object);
  double h = kDefaultTextSize;
  std::string face;
  int flags = 0;
  if (style) {
    h = styleFirstValue(style) * kPointsToSize * scale * k;
    face = style->styleText.substr(0, 199);
    flags = style->styleShorts[0];
  }
  text->placement.size = static_cast<float>(h);
  // Margins in the order top, left, right, in the text's own units; those of the referenced style
  // replace these defaults.
  double margins[3] = {2, 2, 2};
  if (object.referenced)
    for (int i = 0; i < 3; ++i) margins[i] = object.referenced->styleDoubles[i];
  // The translation is already in drawing units and takes the drawing scale alone. Width and
  // margins are lengths inside the text's frame, so they take the transform's scale k as well.
  const double x0 = scale * at(object.matrix, 3, 0);
  const double w = scale * k * object.d1;
  const double top = scale * k * margins[0];
  const double left = scale * k * margins[1];
  const double right = scale * k * margins[2];
  // The high four bits choose the horizontal alignment: 0x20 centred, 0x30 right, other values
  // left. The margins do not enter the centred case.
  const int upper = object.alignment & 0xF0;
  double x = 0.0;
  if (upper == 0x20) {
    text->justification = 1;
    x = x0 + w / 2;
  } else if (upper == 0x30) {
    text->justification = 2;
    // The anchor is moved outward by a quarter of the text size, here and in the left case. With
    // x0 10, width 40, margins 2 and size 4, right gives 10 + 40 - 2 + 1 = 49 and left gives 10 +
    // 2 - 1 = 11.
    x = x0 + w - right + h / 4;
  } else {
    text->justification = 0;
    x = x0 + left - h / 4;
  }
  text->placement.position = Point2D{static_cast<float>(x), static_cast<float>(scale * at(object.matrix, 3, 1) - top)};
  int number = 0;
  const FontMetrics* font = importFont(rules, workspace, face, flags, number);
  // The type code of a text item is its font number, so the font must be resolved first.
  text->typeCode = static_cast<int16_t>(number);
  packStdString(joined, &text->text);
  measureTextItemBox(font, *text);
  clearStatus(engineStatus());
  return text;
}

// A balloon: a leader label of its own with its text (justification 4, or 3
// and 5 beside a frame), the frame and the leader run on to the balloon's
// edge, and the arrow to the anchor point in the workspace's label arrow.
ItemTreeNode* convertBalloon(const ImportRules& rules, const DrawingObject& balloon, EngineContext* workspace,
                             double scale) {
  const DrawingObject* content = balloon.textObject.get();
  // A balloon without text in its first run makes nothing; later runs are not read.
  if (!content || content->runs.empty() || content->runs.front().text.empty()) return nullptr;
  TextItem* text = newItemOf<TextItem>();
  text->number = 100;
  text->justification = 4;
  text->expand = 0.0f;
  text->widthScale = 1.0f;
  text->placement.size = static_cast<float>(balloon.g[2] * kPointsToSize * scale);
  int number = 0;
  const FontMetrics* font = importFont(rules, workspace, rules.toleranceFont, 0, number);
  text->typeCode = static_cast<int16_t>(number);
  packStdString(toUtf8(content->runs.front().text), &text->text);
  // Measured before the frame is laid out, because the text's width enters both its position and
  // the leader's run.
  measureTextItemBox(font, *text);
  const DrawingVector& q1 = balloon.p[0];
  const DrawingVector& q2 = balloon.p[1];
  const DrawingVector& q3 = balloon.p[2];
  double x = scale * q3[0];
  const double y = scale * q3[1];
  int frame = 0;
  double offset = 0.0;
  // Kind 8 has no frame: the text stays centred on its point with justification 4 and the leader
  // gets no extra run.
  if (balloon.balloonKind != 8) {
    const double r = scale * balloon.g[1] / 2;
    const double half = text->placement.width / 2;
    // How far the leader runs on to reach the balloon. With q3 and q2 5 apart in x, g[1] 10, scale
    // 1 and a text 6 wide, this is 5 + 5 - 3 - 1 = 6.
    offset = (std::fabs(q3[0] - q2[0]) + balloon.g[1] / 2) * scale - half - 1;
    // The side depends on where the text lies relative to the anchor point: to its left gives
    // justification 5, otherwise 3.
    if (q3[0] < q1[0]) {
      x -= r + half - 1;
      text->justification = 5;
    } else {
      x += r - half - 1;
      text->justification = 3;
    }
    frame = 1;
  }
  ItemTreeNode* section = newNamedSectionNode("");
  makeUnnamedSection(section);
  (void)buildLabel(workspace, section, text, Point2D{static_cast<float>(x), static_cast<float>(y)},
                   Point2D{static_cast<float>(scale * q1[0]), static_cast<float>(scale * q1[1])}, frame,
                   static_cast<float>(offset), text->justification, workspaceLabelArrow(workspace),
                   static_cast<int16_t>(importTextStyleCode(balloon.secondByte)));
  clearStatus(engineStatus());
  return section;
}

// Makes one text item from the bytes of the first cell and puts it into a new unnamed section,
// placed through the frame's transform. The caller receives the section and has to insert it.
ItemTreeNode* convertGdtSymbol(const ImportRules& rules, const DrawingObject& symbol, EngineContext* workspace,
                               double scale) {
  ItemTreeNode* section = newNamedSectionNode("");
  makeUnnamedSection(section);
  // Without a usable first cell the result is an empty section, not null, so a caller cannot tell
  // from the pointer whether a text was made.
  if (symbol.cells.empty() || symbol.cells.front().value != 1 || symbol.cells.front().bytes.empty()) return section;
  const std::vector<std::uint8_t>& bytes = symbol.cells.front().bytes;
  TextItem* text = newItemOf<TextItem>();
  text->number = 100;
  text->justification = 6;
  text->expand = 0.0f;
  text->widthScale = 1.0f;
  double k = 1.0;
  angleAndScale(symbol.frameMatrix2, text->placement.angle, k);
  const double g = symbol.frameValue;
  text->placement.size = static_cast<float>(rules.toleranceSizeFactor * (g * kPointsToSize * scale));
  // The offsets are multiples of the frame value, applied in the frame's own coordinates before
  // the transform: right by the x factor and down by the y factor. With g 5, factors 0.5 and 1 and
  // a frame point of (10, 20), this gives (12.5, 15).
  const double px = rules.toleranceXOffset * g + symbol.framePoint[0];
  const double py = symbol.framePoint[1] - rules.toleranceYOffset * g;
  const std::array<double, 16>& m = symbol.frameMatrix2;
  // Row vector times matrix: x times the first row, y times the second, plus the translation row.
  // The drawing scale follows last, since the transform is in drawing units.
  const double tx = px * at(m, 0, 0) + py * at(m, 1, 0) + at(m, 3, 0);
  const double ty = px * at(m, 0, 1) + py * at(m, 1, 1) + at(m, 3, 1);
  text->placement.position = Point2D{static_cast<float>(tx * scale), static_cast<float>(ty * scale)};
  int number = 0;
  const FontMetrics* font = importFont(rules, workspace, rules.toleranceFont, 0, number);
  text->typeCode = static_cast<int16_t>(number);
  packStdString(toUtf8(std::string(bytes.begin(), bytes.end())), &text->text);
  measureTextItemBox(font, *text);
  insertItemInSection(workspace, text, section, nullptr);
  clearStatus(engineStatus());
  return section;
}

namespace {

// Scales in double and narrows to float at the end; components after the first two are dropped.
Point2D scaledPoint(const DrawingVector& v, double scale) {
  return Point2D{static_cast<float>(v[0] * scale), static_cast<float>(v[1] * scale)};
}

// The override text of a dimension: none for "#" on distances and angles,
// the prefix flag for "R #" on radii and the diameter sign and "#" on
// diameters, else the text with each "#" standing for the value.
void setOverrideText(const DrawingObject& object, DimensionItem& dim) {
  // Compared as the drawing's raw bytes, before conversion to UTF-8: the diameter sign is the
  // single byte D8 here and would no longer match afterwards.
  const std::string& value = object.valueText;
  const ItemKind kind = dim.kind;
  std::string text;
  if ((kind == ItemKind::Distance || kind == ItemKind::Angle) && value == "#") {
    text.clear();
  } else if (kind == ItemKind::Radius && value == "R #") {
    // The flag replaces the text, so the override stays empty. A radius with another pattern, such
    // as a bare "#", takes the last branch and gets the override "{V}".
    dim.words[1] = 2;
  } else if (kind == ItemKind::Diameter && value == "\xD8 #") {
    dim.words[1] = 1;
  } else {
    std::string raw;
    // Turns "2x #" into "2x {V}". An empty value text passes through and leaves the override
    // empty.
    for (char c : value) {
      if (c == '#') raw += kValueField;
      else raw.push_back(c);
    }
    text = toUtf8(raw);
  }
  // The buffer has a fixed size; one byte is kept for the terminator, which textLength does not
  // count.
  if (text.size() >= dim.text.size()) text.resize(dim.text.size() - 1);
  std::copy(text.begin(), text.end(), dim.text.begin());
  dim.text[text.size()] = '\0';
  dim.textLength = static_cast<int16_t>(text.size());
}

// Size, font, angle, text mode and format of a dimension's text, its
// override text, and the shown text measured.
void setDimensionText(const ImportRules& rules, EngineContext* workspace, DimensionItem& dim, Point2D position,
                      const DrawingObject& object, double scale) {
  // The text object may be missing: the size is then 0, the angle is left alone and the default
  // font is used. With a style, the style's size replaces the text object's.
  const DrawingObject* textObject = object.textObject.get();
  dim.placement.position = position;
  dim.placement.size = static_cast<float>(scale * (textObject ? textObject->d2 : 0.0));
  std::string face;
  int flags = 0;
  if (const DrawingObject* style = firstEntryStyle(textObject)) {
    dim.placement.size = static_cast<float>(styleFirstValue(style) * kPointsToSize * scale);
    face = style->styleText.substr(0, 199);
    flags = style->styleShorts[0];
  }
  if (textObject) {
    double k = 1.0;
    angleAndScale(textObject->matrix, dim.placement.angle, k);
    // Low four bits equal to 1 select text mode 1, which fitDimensionText reads, so this function
    // has to run before the text is placed.
    if ((textObject->alignment & 0xF) == 1) dim.settings[2] = 1;
  }
  int number = 0;
  const FontMetrics* font = importFont(rules, workspace, face, flags, number);
  dim.typeCode = static_cast<int16_t>(number);
  char letter = 'U';
  int16_t decimals = 99;
  resolveDimensionFormat(workspace, letter, decimals, dim);
  dim.head = static_cast<int16_t>(importTextStyleCode(object.k[3]));
  // The override text and dim.value must both be set before the value field is expanded;
  // convertDimension therefore stores the value before it calls this function.
  setOverrideText(object, dim);
  std::string shown;
  expandValueField(workspace, dim, shown);
  // After a failed expansion an empty text is measured rather than a partial one.
  if (!engineStatus().statusCode.isBlank()) shown.clear();
  clearStatus(engineStatus());
  // A temporary text item with the same placement lets the dimension's text be measured like an
  // ordinary text. Its packed string has to be released by hand once width and height are copied
  // back.
  TextItem measured;
  measured.placement = dim.placement;
  packStdString(shown, &measured.text);
  measureTextItemBox(font, measured);
  dim.placement.width = measured.placement.width;
  dim.placement.height = measured.placement.height;
  freeString(&measured.text);
  clearStatus(engineStatus());
}

// An extension foot farther than e from its dimension-line end moves e
// closer to it.
void applyExtensionOffset(Point2D& foot, Point2D end, float e) {
  if (e <= 0) return;
  const float d = hypotLength(end - foot);
  // Also guards the division below: past this test d is greater than e and so above 0. A foot at
  // (0, 0) with its end at (0, 10) and e 2 moves to (0, 2).
  if (d <= e) return;
  foot.x += (end.x - foot.x) / d * e;
  foot.y += (end.y - foot.y) / d * e;
}

// The dimension line (or arc) as a segment: straight from end 1 to end 2,
// or the arc of that radius about the centre from the start to the end
// angle.
SegmentGeom dimensionLine(Point2D end1, Point2D end2, Point2D centre, float radius, float from, float to) {
  SegmentGeom g;
  // A negative radius marks a straight line; the centre and the angles are then ignored.
  if (radius < 0) {
    g.start = end1;
    g.end = end2;
    g.length = hypotLength(end2 - end1);
    return g;
  }
  // The shorter way round is taken: from 3.0 to -3.0 the difference of -6.0 becomes about 0.28. An
  // arc of more than half a turn is thus not represented.
  double sweep = to - from;
  while (sweep > M_PI) sweep -= 2 * M_PI;
  while (sweep <= -M_PI) sweep += 2 * M_PI;
  g.radius = radius;
  g.centre = centre;
  g.start = Point2D{centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)};
  g.end = Point2D{static_cast<float>(centre.x + radius * std::cos(from + sweep)),
                  static_cast<float>(centre.y + radius * std::sin(from + sweep))};
  g.sweep = static_cast<float>(sweep);
  g.length = std::fabs(g.sweep) * radius;
  return g;
}

// A straight piece from a point along a direction.
SegmentGeom straightPiece(Point2D from, Point2D direction, float length) {
  // The direction must have length 1, since the length is stored as given and not measured.
  SegmentGeom g;
  g.start = from;
  g.end = Point2D{from.x + direction.x * length, from.y + direction.y * length};
  g.length = length;
  return g;
}

}  // namespace

// Tries in turn the text over an end, outside the ends, clear of the line, and breaking the line.
// True means the caller has to move the text, and the offsets are then unchanged; false means the
// offsets are set.
bool fitDimensionText(DimensionItem& dim, Point2D end1, Point2D end2, Point2D centre, float radius, float from,
                      float to) {
  const float size = dim.placement.size;
  const float w = textWidthFactor(size, 0);
  // f is the length of a line piece drawn outside an end; e is the shortest piece accepted beside
  // the text.
  const float f = 2.2f * w;
  const float e = 1.6f * w;
  const int mode = dim.settings[2];
  // Mode 2 skips the fitting: the text stays where the drawing has it and the second offset is not
  // touched.
  if (mode == 2) {
    dim.offsets[0] = f;
    return false;
  }
  // The reduced box lets the line run slightly into the text's border before it counts as covered.
  // For size 5 and width 20 the width becomes 16.8, and 15.3 in mode 1. The width has a lower
  // limit of 0.3 times the size.
  float reducedWidth = dim.placement.width - 0.64f * size;
  float reducedHeight = dim.placement.height - 0.58f * size;
  if (mode == 1) {
    reducedWidth -= 0.3f * size;
    reducedHeight -= 0.3f * size;
  }
  reducedWidth = std::max(reducedWidth, 0.3f * size);
  const Point2D v{std::cos(dim.placement.angle), std::sin(dim.placement.angle)};
  const Point2D t = dim.placement.position;
  if (pointInBand(end1, t, reducedWidth, reducedHeight, v) || pointInBand(end2, t, reducedWidth, reducedHeight, v))
    return true;
  const SegmentGeom line = dimensionLine(end1, end2, centre, radius, from, to);
  const float length = line.length;
  float u = 0.0f;
  Point2D along{1, 0};
  if (length > 0)
    along =
        Point2D{(end2.x - end1.x) / hypotLength(end2 - end1), (end2.y - end1.y) / hypotLength(end2 - end1)};
  if (radius < 0) {
    // Signed distance of the text along the line from end 1: below 0 it lies before end 1, above
    // the length beyond end 2.
    u = (t.x - end1.x) * along.x + (t.y - end1.y) * along.y;
  } else {
    double angle = std::atan2(t.y - centre.y, t.x - centre.x) - from;
    while (angle > M_PI) angle -= 2 * M_PI;
    while (angle <= -M_PI) angle += 2 * M_PI;
    // The same measure on an arc, counted in the direction of the sweep: a text half a radian past
    // the start at radius 10 is at 5.
    u = static_cast<float>(line.sweep >= 0 ? angle : -angle) * radius;
  }
  ClipPieces pieces;
  int cuts = 0;
  // Runs a piece from an end towards the text, clips it at the full text box and accepts it if one
  // piece of at least e is left. The reach is at least f, so a text close to the end is tested
  // too.
  auto outsidePiece = [&](Point2D from, Point2D direction, float reach, float& piece) {
    (void)clipSegmentToBox(straightPiece(from, direction, reach), t, dim.placement.width, dim.placement.height, v,
                           pieces, &cuts);
    if (cuts != 1) return false;
    piece = pieces[0].length;
    return piece >= e;
  };
  if (u < 0) {
    float piece = 0.0f;
    if (!outsidePiece(end1, Point2D{-along.x, -along.y}, std::max(-u, f), piece)) return true;
    // Negative offsets mean pieces outside the ends. With w 2, the text centre 12 before end 1 and
    // its box reaching 5 towards it, the offsets are -7 and -4.4.
    dim.offsets = {-piece, -f};
    return false;
  }
  if (u > length) {
    float piece = 0.0f;
    if (!outsidePiece(end2, along, std::max(u - length, f), piece)) return true;
    dim.offsets = {-f, -piece};
    return false;
  }
  // First with the full box: if the line comes through whole, the text does not touch it, and the
  // two pieces meet in the middle, 15 and 15 for a length of 30.
  int kept = clipSegmentToBox(line, t, dim.placement.width, dim.placement.height, v, pieces, &cuts);
  if (cuts == 1 && pieces[0].length >= length - kPointTolerance) {
    dim.offsets = {pieces[0].length / 2, pieces[0].length / 2};
    return false;
  }
  kept = clipSegmentToBox(line, t, reducedWidth, reducedHeight, v, pieces, &cuts);
  // With the reduced box, no piece left means the text covers the whole line; a single shortened
  // piece means it covers one end. Both ask the caller to move the text.
  if (cuts == 0) return true;
  if (cuts == 1) {
    if (pieces[0].length < length - kPointTolerance) return true;
    dim.offsets = {pieces[0].length / 2, pieces[0].length / 2};
    return false;
  }
  const float before = kept > 0 ? pieces[0].length : 0.0f;
  const float after = kept > 1 ? pieces[static_cast<std::size_t>(kept - 1)].length : 0.0f;
  dim.offsets = {before, after};
  // Room on both sides: the text breaks the line and the pieces run from the ends up to it.
  if (before >= e && after >= e) return false;
  // Too tight for both pieces. With w 2, length 20 and pieces of 2 and 6, mode 1 draws the line
  // through as 10 and 10, while mode 0 sets both offsets to -4.4. The text stays between the ends
  // either way.
  if (mode == 1 && before > 0.12f * w && after > 0.12f * w && length >= 1.4f * e) dim.offsets = {length / 2, length / 2};
  else dim.offsets = {-f, -f};
  return false;
}

void placeLinearDimensionText(DimensionItem& dim) {
  const Point2D end1 = dim.points[0];
  const Point2D end2 = dim.points[1];
  // The radius of -1 selects the straight line. When the text fits, the offsets are already set
  // and the position stays.
  if (!fitDimensionText(dim, end1, end2, Point2D{}, -1.0f, 0.0f, 0.0f)) return;
  const float length = hypotLength(end2 - end1);
  // A line without length has no direction to move the text along, so it stays where it is.
  if (length <= 0) return;
  const Point2D along{(end2.x - end1.x) / length, (end2.y - end1.y) / length};
  const Point2D t = dim.placement.position;
  const float u = (t.x - end1.x) * along.x + (t.y - end1.y) * along.y;
  const float w = textWidthFactor(dim.placement.size, 0);
  float move = 2.2f * w;
  const int direction = textReadDirection(dim);
  // For these read directions the text also needs room along the line, so half its extent is added
  // to the gap.
  if (direction != 0 && direction != 2 && direction != 6 && direction != 8)
    move += textScaleForDirection(along, dim.placement) / 2;
  // A text at the middle, within the tolerance, goes beyond end 1. With ends (0, 0) and (10, 0), a
  // text at (7, 1) and a move of 4, end 2 is nearer and the text lands at (14, 1).
  const Point2D base = u <= length / 2 + kPointTolerance ? end1 : end2;
  const float sign = u <= length / 2 + kPointTolerance ? -1.0f : 1.0f;
  // The distance from the line is kept, so a text above the line stays above it after the move.
  const float across = (t.x - end1.x) * -along.y + (t.y - end1.y) * along.x;
  dim.placement.position = Point2D{base.x + along.x * sign * move - along.y * across,
                                   base.y + along.y * sign * move + along.x * across};
  dim.offsets = {-2.2f * w, -2.2f * w};
}

platform::StatusWord placeRadialDimensionText(Point2D textPosition, DimensionItem& dim, bool atLeader,
                                              bool outside) {
  // The engine's own radius layout checks and places exactly this: the text
  // at the leader (position flag) and the leader through the text when it
  // lies outside. Its refusals are this placement's outcomes.
  const EngineStatus before = engineStatus();
  // Cleared so that a status read after a refusal comes from this layout; the caller's status is
  // put back before returning.
  clearStatus(engineStatus());
  bool position = atLeader;
  bool leaderPoint = outside;
  platform::StatusWord outcome;
  if (!layoutRadiusDimension(nullptr, textPosition, dim, position, leaderPoint)) outcome = engineStatus().statusCode;
  engineStatus() = before;
  return outcome;
}

void placeRadialDimensionText(Point2D textPosition, DimensionItem& dim, bool atLeader, bool outside,
                              platform::StatusWord& outcome) {
  outcome = placeRadialDimensionText(textPosition, dim, atLeader, outside);
}

// Builds the geometry of one dimension, stores its value, then sets and places its text; that
// order matters because the placement needs the text's measured size. The new item goes to the
// caller.
Item* convertDimension(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                       int16_t itemNumber, double scale) {
  DimensionItem* dim = nullptr;
  // Values are shown in workspace units: a length of 50.8 with a unit factor of 25.4 gives 2. A
  // factor of 0 or below counts as 1.
  const float unit = workspace->unitFactor > 0 ? workspace->unitFactor : 1.0f;
  switch (object.classId) {
    case kDrawLinearDimension: {
      dim = newDimensionItem(ItemKind::Distance);
      dim->dimensionKind = 5;
      const Point2D p1 = scaledPoint(object.p[0], scale);
      const Point2D p2 = scaledPoint(object.p[1], scale);
      const Point2D d{static_cast<float>(object.direction[0]), static_cast<float>(object.direction[1])};
      // The second point is projected onto the measuring direction, which must have length 1 for
      // this to be a distance. From (0, 0) to (30, 40) along (1, 0) the ends are (0, 0) and (30,
      // 0) and the value is 30.
      const float along = (p2.x - p1.x) * d.x + (p2.y - p1.y) * d.y;
      Point2D end1 = p1;
      Point2D end2{p1.x + d.x * along, p1.y + d.y * along};
      Point2D foot1 = p1;
      const Point2D foot2 = p2;
      const float length = std::fabs(along);
      Point2D offset{-d.y, d.x};
      // Both points project to the same place: the first foot is moved sideways by 2.2 text
      // heights so that it stands apart from the line end.
      if (length < kPointTolerance) {
        const float move = static_cast<float>(scale * (object.textObject ? object.textObject->d2 : 0.0) * 2.2);
        foot1 = Point2D{foot1.x + offset.x * move, foot1.y + offset.y * move};
        const float n = hypotLength(foot1 - end1);
        if (n > 0) offset = Point2D{(foot1.x - end1.x) / n, (foot1.y - end1.y) / n};
      }
      const Point2D t = scaledPoint(object.p[2], scale);
      // Shifts the dimension line sideways until it passes through the text point. Continuing the
      // example, a text at (15, 50) puts the ends at (0, 50) and (30, 50).
      const float shift = (t.x - end1.x) * offset.x + (t.y - end1.y) * offset.y;
      end1 = Point2D{end1.x + offset.x * shift, end1.y + offset.y * shift};
      end2 = Point2D{end2.x + offset.x * shift, end2.y + offset.y * shift};
      Point2D feet[2] = {foot1, foot2};
      const auto e = static_cast<float>(object.g[2] * scale);
      // Done after the ends are final, since each foot moves towards its own end.
      applyExtensionOffset(feet[0], end1, e);
      applyExtensionOffset(feet[1], end2, e);
      // Line ends first, then the feet; placeLinearDimensionText relies on this order.
      dim->points = {end1, end2, feet[0], feet[1]};
      dim->value = length / unit;
      setDimensionText(rules, workspace, *dim, t, object, scale);
      // Set after setDimensionText, which may have chosen mode 1; mode 2 has to win and keeps the
      // text from being moved.
      if (object.kind == 5) dim->settings[2] = 2;
      placeLinearDimensionText(*dim);
      break;
    }
    case kDrawRadiusDimension:
    case kDrawRadiusDimension2:
    case kDrawDiameterDimension: {
      const bool diameter = object.classId == kDrawDiameterDimension;
      dim = newDimensionItem(diameter ? ItemKind::Diameter : ItemKind::Radius);
      dim->dimensionKind = diameter ? 8 : 7;
      const Point2D t = object.textObject ? scaledPoint(object.textObject->origin, scale) : scaledPoint(object.p[2], scale);
      const Point2D c = scaledPoint(object.p[0], scale);
      const Point2D p = scaledPoint(object.p[1], scale);
      const float radius = hypotLength(p - c);
      Point2D elbow = p;
      Point2D leaderEnd = p;
      // The text lies outside the circle, so the leader ends at the text and bends once on the
      // way.
      if (hypotLength(c - t) > radius) {
        leaderEnd = t;
        const float dx = p.x - c.x;
        const float dy = p.y - c.y;
        const Point2D first = dx >= 0.0006f ? Point2D{t.x, c.y + dy / dx * (t.x - c.x)} : Point2D{t.x, p.y};
        const Point2D second = dy >= 0.0006f ? Point2D{c.x + dx / dy * (t.y - c.y), t.y} : Point2D{p.x, t.y};
        // With the centre (0, 0), the curve point (3, 4) and the text at (12, 8), the candidates
        // are (12, 16) and (6, 8). The second is nearer the centre, so the leader runs level from
        // the elbow to the text.
        elbow = hypotLength(c - first) < hypotLength(c - second) ? first : second;
      } else if (object.k[10] == 0 || object.k[10] == 2) {
        const float n = hypotLength(c - p);
        const Point2D u = n > 0 ? Point2D{(c.x - p.x) / n, (c.y - p.y) / n} : Point2D{1, 0};
        // The text is inside: the elbow lies 2 past the centre, away from the curve point, and the
        // leader ends 2 further sideways. Centre (0, 0) and curve point (5, 0) give (-2, 0) and
        // (-4, 0).
        elbow = Point2D{c.x + 2 * u.x, c.y + 2 * u.y};
        const float sign = (elbow.x - p.x) >= 0 ? 1.0f : -1.0f;
        leaderEnd = Point2D{elbow.x + 2 * sign, elbow.y};
      }
      // Set before the radial placement, whose outcome is dropped here: if it refuses, the
      // dimension keeps these points.
      dim->points = {leaderEnd, p, elbow, c};
      dim->value = radius / unit * (diameter ? 2.0f : 1.0f);
      setDimensionText(rules, workspace, *dim, t, object, scale);
      (void)placeRadialDimensionText(t, *dim, true, false);
      break;
    }
    case kDrawAngularDimension: {
      dim = newDimensionItem(ItemKind::Angle);
      dim->dimensionKind = 6;
      const Point2D t = scaledPoint(object.p[0], scale);
      Point2D end1 = scaledPoint(object.p[3], scale);
      Point2D end2 = scaledPoint(object.p[4], scale);
      Point2D feet[2] = {scaledPoint(object.p[1], scale), scaledPoint(object.p[2], scale)};
      const auto e = static_cast<float>(object.g[2] * scale);
      // The feet slide along their own lines towards the ends, so the lines used to find the
      // vertex stay the same.
      applyExtensionOffset(feet[0], end1, e);
      applyExtensionOffset(feet[1], end2, e);
      const Point2D points[4] = {feet[0], feet[1], end1, end2};
      Point2D vertex;
      lineLineIntersection(points, vertex);
      double sweep = std::atan2(end2.y - vertex.y, end2.x - vertex.x) - std::atan2(end1.y - vertex.y, end1.x - vertex.x);
      while (sweep > M_PI) sweep -= 2 * M_PI;
      while (sweep <= -M_PI) sweep += 2 * M_PI;
      // The value is in degrees from 0 to 180 and does not use the unit factor. Ends at 170 and
      // -170 degrees differ by -340, which becomes 20.
      dim->value = static_cast<float>(std::fabs(sweep) / kRadians);
      setDimensionText(rules, workspace, *dim, t, object, scale);
      // A foot within half a text size of its end is put onto the end, leaving no tiny extension
      // line. This needs the size set by setDimensionText.
      const float near = dim->placement.size / 2 + kPointTolerance;
      if (hypotLength(end1 - feet[0]) < near) feet[0] = end1;
      if (hypotLength(end2 - feet[1]) < near) feet[1] = end2;
      const float r = hypotLength(t - vertex);
      const float w = textWidthFactor(dim->placement.size, 0);
      // The arc is redrawn through the text: with the vertex at (0, 0) and the text at (6, 8), an
      // end at (5, 0) moves to (10, 0). A text too near the vertex leaves the ends as drawn and
      // the fitting is skipped.
      if (1.6f * w < r) {
        const float a1 = std::atan2(end1.y - vertex.y, end1.x - vertex.x);
        const float a2 = std::atan2(end2.y - vertex.y, end2.x - vertex.x);
        end1 = Point2D{vertex.x + r * std::cos(a1), vertex.y + r * std::sin(a1)};
        end2 = Point2D{vertex.x + r * std::cos(a2), vertex.y + r * std::sin(a2)};
        (void)fitDimensionText(*dim, end1, end2, vertex, r, a1, a2);
      }
      dim->points = {end1, end2, feet[0], feet[1]};
      break;
    }
    default:
      return nullptr;  // "dimen" and arc-length dimensions make nothing
  }
  clearStatus(engineStatus());
  dim->number = itemNumber;
  return dim;
}

}  // namespace engine
