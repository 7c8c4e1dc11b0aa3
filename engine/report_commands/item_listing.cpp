// The rows, headings and contents lines of the item listing.
#include "engine/report_commands/item_listing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/base/bridge_layout.h"
#include "engine/base/chained_string.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/layers/command_numbers.h"
#include "engine/scan/item_scan.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_format.h"

namespace engine {
namespace {

// Turns the items of a scan into report lines. writeItemListing pulls one item at a time, and
// listOneItem puts a contents line and a kind heading before it when the section or kind has
// changed. writeItemRow then picks the row writer for the item's kind, and that writer chains its
// fields through Row straight to the output. ListingState carries the last headed section and last
// heading kind from item to item, so one state has to serve the whole walk. The field widths here
// and the texts in kindHeading form the same columns and must change together.
constexpr float kDegree = 0.01745329f;
constexpr int16_t kMaxListingDepth = 7;
// Shared by writeDimensionRow and kindHeading, so that the width of the points and the heading
// above them switch at the same screen size.
constexpr int16_t kWideScreen = 53;

double degrees(double radians) { return radians / kDegree; }

// ---- field writers ----

struct Row {
  // Held by reference and written to at once: the order of the chained calls is the order of the
  // fields on the line.
  TextOutput& out;
  float unitFactor;

  Row& text(std::string_view s) {
    writeStdString(out, s);
    return *this;
  }
  Row& blank() { return text(" "); }
  Row& ch(char c) {
    writeChar(out, c);
    return *this;
  }
  Row& d(double value, int16_t width, int16_t decimals) {  // D(w,d)
    writeNumber(out, value, width, decimals);
    return *this;
  }
  // Callers pass lengths undivided, because the division happens here: with a unit factor of 10, a
  // length of 25 is written as 2.5. Counts, codes and angles go through d() instead.
  Row& l(float length, int16_t width) {  // L(w)
    writeNumberAuto(out, length / unitFactor, width, unitFactor);
    return *this;
  }
  Row& p(Point2D point, int16_t width) {  // P(w)
    return l(point.x, width).blank().l(point.y, width);
  }
  Row& mark(Point2D a, Point2D b) { return ch(directionMark(a, b)); }
  // Item numbers are stored in hundredths: 1234 is written as 12.34.
  Row& number(const Item& item) { return d(item.number / 100.0, 6, 2); }
  void end() { writeNewLine(out); }
};

// "?" when the bridges cover 80% of the line or more, else a blank.
char crowdingMark(const LineItem& line, const BridgeLayout& layout) {
  // Both sides are undivided lengths, so no unit factor is needed. On a line of length 10, three
  // bridges of 3 cover 9, which reaches the limit of 8 and gives "?"; three of 2.5 cover 7.5 and
  // give a blank.
  return layout.bridgeCount * layout.bridgeWidth >= 0.8f * line.geometry.length ? '?' : ' ';
}

// The same for a line whose layout is not at hand: one without a stored set
// has no bridges, and needs no layout.
char crowdingMark(const LineItem& line) {
  // With nothing covered, the test holds just when the length is not above zero, so a zero-length
  // line is marked "?" even without bridges.
  if (!line.bridges) return 0.0f >= 0.8f * line.geometry.length ? '?' : ' ';
  BridgeLayout layout;
  lineBridgeLayout(&line, layout);
  return crowdingMark(line, layout);
}

// Mode 4 is tested first, so it prints its word whether or not the line has a stored set.
void bridgeField(Row& row, const LineItem& line) {
  if (line.bridgeMode == 4) {
    row.text(" Corner  ");
    return;
  }
  // A line without a stored set has no bridges: no layout is made for it.
  if (line.bridges == nullptr) {
    // Eleven characters, the same as the full field below (2 for the mode, 2 for the count, the
    // mark, a blank and 5 for the width), which keeps the length column in place.
    row.text("   0       ");
    return;
  }
  BridgeLayout layout;
  lineBridgeLayout(&line, layout);
  // A stored set can still give a layout with no bridges; it prints the same field as a line
  // without a set.
  if (layout.bridgeCount == 0) {
    row.text("   0       ");
    return;
  }
  row.text(line.bridgeMode == 2 ? " I" : line.bridgeMode == 3 ? " P" : "  ");
  row.d(layout.bridgeCount, 2, 0).ch(crowdingMark(line, layout)).blank().l(layout.bridgeWidth, 5);
}

// The sign carries the direction of the arc: a radius of 5 with a negative sweep is listed as -5.
// A sweep of zero keeps the positive radius.
float signedRadius(const SegmentGeom& g) { return g.sweep < 0.0f ? -g.radius : g.radius; }

void writeLineRowShort(Row& row, const LineItem& line) {
  const SegmentGeom& g = line.geometry;
  row.number(line).d(line.typeCode, 3, 0);
  // A pointage of 255 stands for one and a half, which the whole-number field could not show;
  // "1.5" fills the same three columns.
  if (line.pointage == 255) row.text("1.5");
  else row.d(line.pointage, 3, 0);
  bridgeField(row, line);
  row.blank().l(g.length, 7).blank();
  // A negative radius marks a straight line. Such a line gets a direction mark, and its row stops
  // after the angle because it has no centre or radius to list.
  const bool straight = g.radius < 0.0f;
  if (straight) row.mark(g.start, g.end);
  else row.blank();
  row.d(degrees(segmentEndTangentAngle(g)), 6, 1);
  if (!straight) row.blank().p(g.centre, 7).blank().l(signedRadius(g), 7);
}

void writeLineRow(Row& row, const ListingState& state, const LineItem& line) {
  if (!state.coordinateForm) return writeLineRowShort(row, line);
  const SegmentGeom& g = line.geometry;
  // This layout has no bridge field, so the crowding mark stands directly before the length and
  // its layout is worked out just for that.
  row.number(line).blank().p(g.start, 8).blank().p(g.end, 8).blank().ch(crowdingMark(line)).l(g.length, 7).blank();
  if (g.radius < 0.0f) row.mark(g.start, g.end);
  else row.p(g.centre, 8).blank().l(signedRadius(g), 8);
}

// The whole fixed-size array is taken, padding included, so the columns after the name stay
// aligned. The view points into the item and must not be used after the item is freed.
std::string_view sectionName(const SectionItem& section) {
  return std::string_view(section.name.data(), section.name.size());
}

// Ends at the first NUL, or at the end of the array when the name fills it and leaves no room for
// one. This view, too, lives no longer than the item.
std::string_view sectionFileName(const SectionItem& section) {
  const auto end = std::find(section.fileName.begin(), section.fileName.end(), '\0');
  return std::string_view(section.fileName.data(), static_cast<size_t>(end - section.fileName.begin()));
}

// Scale, angle and mirroring of an external section's placement.
void placementParts(const Transform2D& t, float& scale, float& angle, bool& mirrored) {
  // Scale and angle are read from the pair (a, c) alone: a = 0 and c = 2 give scale 2 and angle
  // 90.
  scale = std::hypot(t.a, t.c);
  angle = static_cast<float>(degrees(std::atan2(t.c, t.a)));
  if (angle > 180.0f) angle -= 360.0f;
  // This is the test for a negative determinant, a*d - b*c < 0, which means the placement flips
  // orientation.
  mirrored = t.a * t.d < t.b * t.c;
  // Restates the angle as a turn combined with a flip in x. For a = -1, d = 1 and b = c = 0 the
  // angle above is 180, which becomes 0, so a pure flip is listed as "A=   0 -X".
  if (mirrored) angle = angle >= 0.0f ? 180.0f - angle : -180.0f - angle;
}

void writeSectionRow(Row& row, const ListingState& state, const SectionItem& section) {
  row.number(section).blank().text(sectionName(section));
  if (state.coordinateForm) {
    // A section that is not external ends its row after the name in this layout, and after the
    // type code in the short one.
    if (section.external) {
      row.text("    ").l(section.placement.ox, 6).blank().l(section.placement.oy, 6).text("  ");
      row.text(sectionFileName(section));
    }
    return;
  }
  row.d(section.typeCode, 4, 0).text("  ");
  if (!section.external) return;
  float scale = 0.0f, angle = 0.0f;
  bool mirrored = false;
  placementParts(section.placement, scale, angle, mirrored);
  row.text("S=").d(scale, 4, 2).text(" A=").d(angle, 4, 0).text(mirrored ? " -X " : "    ");
  row.text(sectionFileName(section));
}

// Codes run row by row from the top left: 0 is "TL", 4 is " C" and 8 is "BR". Any other code gives
// two blanks, so the table is not indexed out of range and the column keeps its width.
std::string_view justificationCode(int16_t code) {
  static constexpr std::array<std::string_view, 9> kCodes = {"TL", " T", "TR", " L", " C", " R", "BL", " B", "BR"};
  return code >= 0 && code <= 8 ? kCodes[static_cast<size_t>(code)] : "  ";
}

void writeTextRow(Row& row, const ListingState& state, const TextItem& text) {
  const TextPlacement& p = text.placement;
  row.number(text);
  if (state.coordinateForm) {
    row.blank().p(p.position, 6).blank().text(justificationCode(text.justification));
  } else {
    // The size goes through d() with the decimals held in the state, not through l(), so
    // textDecimals has to be set to suit unitFactor before the listing starts.
    row.d(text.typeCode, 3, 0).d(p.size / state.unitFactor, 6, state.textDecimals);
    row.d(degrees(p.angle), 5, 0).d(degrees(p.slant), 5, 0);
  }
  // The text comes last because its length varies and would push later columns aside.
  row.text("  ").text(stringToStd(text.text));
}

// Seven blanks for a straight arrow, else its radius (negative for a
// negative sweep).
void arrowRadiusField(Row& row, const ArrowItem& arrow) {
  SegmentGeom shaft;
  segmentFromSweep(arrow.start, arrow.end, arrow.sweep, &shaft);
  // A sweep this close to zero is treated as straight, so the radius computed above is not used
  // for it; the blanks fill the same seven columns.
  if (std::fabs(arrow.sweep) < 1e-5f) row.text("       ");
  else row.l(arrow.sweep < 0.0f ? -shaft.radius : shaft.radius, 7);
}

void writeArrowRow(Row& row, const ListingState& state, const ArrowItem& arrow) {
  row.number(arrow).blank();
  if (state.coordinateForm) {
    row.p(arrow.start, 6).blank().p(arrow.end, 6);
  } else {
    row.d(arrow.typeCode, 2, 0);
  }
  row.l(arrow.size, 6);
  // This is the straight distance from start to end, also for an arrow with a sweep.
  if (!state.coordinateForm) row.l(hypotLength(arrow.end - arrow.start), 9);
  row.text("  ").mark(arrow.start, arrow.end).l(arrow.width, 7);
  arrowRadiusField(row, arrow);
  row.d(arrow.head, 5, 0);
}

// Each name, and the blank default, is four characters long, so an unknown kind does not shift the
// rest of the row.
std::string_view dimensionKindName(int32_t kind) {
  switch (kind) {
    case 5: return "Dist";
    case 6: return "Ang ";
    case 7: return "Rad ";
    case 8: return "Diam";
    default: return "    ";
  }
}

// The value in the dimension's own number format, width 10 ("Q" as "F").
void dimensionValue(Row& row, const DimensionItem& dimension) {
  char letter = 'D';
  int16_t width = 0, decimals = 0;
  // The unpacked width is not used: the value is formatted in 10 columns so that values line up
  // whatever their own format says. Letter and decimals are kept.
  unpackNumberFormat(dimension.format, letter, width, decimals);
  if (letter == 'Q') letter = 'F';
  std::array<char, 64> buffer{};
  int16_t end = 0;
  formatNumber(dimension.value, letter, 10, decimals, buffer, 0, end);
  // The length comes from end, so the buffer does not need a terminator.
  row.text(std::string_view(buffer.data(), static_cast<size_t>(end)));
}

void writeDimensionRow(Row& row, const ListingState& state, const DimensionItem& dimension) {
  const TextPlacement& p = dimension.placement;
  const Point2D start = dimension.points[0];
  const Point2D end = dimension.points[1];
  row.number(dimension).blank();
  if (state.coordinateForm) {
    // Three points make six numbers, so the narrower width saves six columns on a small screen.
    const int16_t w = state.screenWidth >= kWideScreen ? 6 : 5;
    row.text(dimensionKindName(dimension.dimensionKind)).blank().p(p.position, w).blank().p(start, w).blank();
    row.p(end, w);
    return;
  }
  row.d(dimension.typeCode, 2, 0).l(p.size, 6).d(degrees(p.angle), 5, 0).d(degrees(p.slant), 5, 0);
  row.l(dimension.width, 7).d(dimension.head, 4, 0).blank().text(dimensionKindName(dimension.dimensionKind));
  row.blank().mark(start, end);
  // These values go directly to the row's output and still land in sequence, since Row buffers
  // nothing.
  for (int16_t value : dimension.settings) writeValueOrBig(row.out, value, state.unitFactor);
  dimensionValue(row, dimension);
  // The stored length is limited to the array size before it is used for the view; a zero or
  // negative length writes no text at all.
  const auto length = std::clamp<int16_t>(dimension.textLength, 0, kDimensionTextLength);
  if (length > 0) row.text("  ").text(std::string_view(dimension.text.data(), static_cast<size_t>(length)));
}

void writeConRow(Row& row, const ConItem& con) {
  float radius = 0.0f, angle = 0.0f;
  vectorToPolar(con.vector.x, con.vector.y, radius, angle);
  double turned = angle;
  // The listed angle is a quarter turn away from the vector for forms 1 and 2. A vector at 30
  // degrees gives 120 in form 1; in form 2 it gives -60 before normalizing, and the radius changes
  // sign.
  if (con.form == 1) turned += 90.0 * kDegree;
  if (con.form == 2) {
    turned -= 90.0 * kDegree;
    radius = -radius;
  }
  row.number(con).blank().d(con.typeCode, 2, 0).blank().p(con.point, 6).text(" ");
  row.d(degrees(normalizeAngle(turned)), 6, 2).blank();
  // Form 0 has no radius to show, so the direction of its vector, taken from the origin, is drawn
  // as a mark instead.
  if (con.form == 0) row.mark(Point2D{0.0f, 0.0f}, con.vector);
  else row.l(radius, 6);
}

void writeMaskRow(Row& row, const MaskItem& mask) {
  float length = 0.0f, angle = 0.0f;
  // Just the angle of the direction is used; the length listed below is the mask's own field, not
  // the length of this vector.
  vectorToPolar(mask.direction.x, mask.direction.y, length, angle);
  row.number(mask).blank().d(mask.typeCode, 2, 0).blank().p(mask.position, 6).text(" ");
  row.l(mask.width, 6).blank().l(mask.length, 6).text(" ").d(degrees(angle), 5, 2);
}

void writeBezierRow(Row& row, const BezierItem& bezier) {
  row.number(bezier).blank().d(bezier.typeCode, 2, 0).d(bezier.pointage, 3, 0);
  row.text("  ").p(bezier.start, 6).text("  ").p(bezier.control1, 6);
  row.text("  ").p(bezier.control2, 6).text("  ").p(bezier.end, 6);
}

void writeImageRow(Row& row, const ImageItem& image) {
  row.number(image).blank().d(image.typeCode, 2, 0);
  row.p(Point2D{image.placement.ox, image.placement.oy}, 6).d(transformScale(image.placement), 7, 3);
  row.d(image.depth, 6, 0).d(image.resolutionX, 6, 0).d(image.rows, 6, 0).d(image.columns, 6, 0);
}

void writeFileWindowRow(Row& row, const ListingState& state, const FileWinItem& window) {
  row.number(window).blank();
  if (state.coordinateForm) {
    row.p(window.start, 6).blank().p(window.end, 6).d(window.scale, 8, 4).text(" ").l(window.lengths[0], 6);
    return;
  }
  row.d(window.typeCode, 2, 0);
  switch (window.fileType) {
    // The named types and the numeric default all take ten columns, so an unknown type shows as
    // its number without shifting the row.
    case 1: row.text(" prtitem  "); break;
    case 2: row.text("  design  "); break;
    case 3: row.text("      3D  "); break;
    case 4: row.text(" manufact "); break;
    default: row.d(window.fileType, 10, 0); break;
  }
  row.d(window.fileNumber, 7, 0).d(window.sideUp, 7, 0).d(window.orientation, 7, 0);
  row.d(static_cast<double>(window.layers), 7, 0);
}

// The path of the scan's section for the "Contents of " line.
std::string contentsPath(const ListingState& state, const SectionCursor& cursor) {
  std::string path;
  // Without a design file the path is given from the root of the current workspace, after a colon.
  if (state.fileText.empty()) {
    relativeSectionPath(cursor, state.rootCursor, &path);
    return ":" + path;
  }
  std::string text;
  if (state.hasSectionText) {
    if (state.sectionText.empty() || state.sectionText[0] != ':') text = ":";
    text += state.sectionText;
  } else {
    text = ":";
  }
  // With a design file the path starts where the scan started, because the section text already
  // names the way there. Section text "A" and a path "B" give ":A:B"; an empty path leaves ":A".
  relativeSectionPath(cursor, state.scan ? state.scan->startCursor : state.rootCursor, &path);
  // The colon is added just where two non-empty parts would otherwise run together.
  if (state.hasSectionText && !state.sectionText.empty() && !path.empty() && path[0] != ':') text += ":";
  return text + path;
}

std::string contentsFileName(const ListingState& state, const SectionCursor& cursor) {
  // The file named in the command wins, then the file of the workspace the cursor is in, and last
  // the name kept in the state.
  if (!state.fileText.empty()) return state.fileText;
  const EngineContext* workspace = cursorWorkspace(cursor);
  return workspace ? workspace->filePath : state.workspaceFileName;
}

}  // namespace

char directionMark(Point2D a, Point2D b) { return directionArrow(a, b); }

int16_t listingTextDecimals(float unitFactor) {
  const EngineDisplaySettings& d = engineDisplaySettings();
  if (unitFactor < 10.0f) return d.metricDecimals;
  return d.inchFormatLetter == 'D' ? d.inchDecimals : 3;
}

std::string kindHeading(ItemKind kind, bool coordinateForm, int16_t screenWidth) {
  switch (kind) {
    case ItemKind::Line:
      return coordinateForm ? "LINE         Start              End         Length       Center         Radius"
                            : "LINE   TP PT  BR  Width  Length   Angle      Center      Radius";
    case ItemKind::Section:
      return coordinateForm ? "SECTION   Name           Origin      File name"
                            : "SECTION   Name   Class Scale   Angle    File name";
    case ItemKind::Text:
      return coordinateForm ? "TEXT      Position   Js  Text" : "TEXT   TP  Size  Ori  Slt  Text";
    case ItemKind::Arrow:
      return coordinateForm ? "ARROW      Start          End       Size     Width Radius Head"
                            : "ARROW  TP  Size   Length     Width Radius Head";
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
      // The four dimension kinds share these headings, which is why sameHeading treats them as one
      // kind.
      if (!coordinateForm) return "DIMEN  TP  Size  Ori  Slt  Width Head       Unit/Pos   Value  Text";
      return screenWidth >= kWideScreen ? "DIMENSION      Position        Start         End"
                                        : "DIMENSION     Position      Start       End";
    case ItemKind::Con: return "CON    TP    Pos/Cen      AT    Radius";
    case ItemKind::Mask: return "MASK   TP    Position    Width  Length   AT";
    case ItemKind::Bezier: return "BEZIER TP PT      Start         Control1       Control2         End";
    case ItemKind::Image: return "IMAGE  TP     Position  Scale Depth Resol Nrows Ncols";
    case ItemKind::FileWin:
      return coordinateForm ? "FILEWIN     Start          End       Scale Margin"
                            : "FILEWIN T Filetype Filenum Sideup Orient Layers";
    case ItemKind::End: break;
  }
  return {};
}

void writeContentsHeader(TextOutput& out, ListingState& state) {
  if (state.scan == nullptr || state.scan->walk == nullptr) return;
  const SectionCursor& cursor = state.scan->walk->cursor;
  // headedAny is tested first, since lastHeadedSection means nothing until one header has been
  // written. A repeated call for the same section writes nothing, so callers need not check.
  if (state.headedAny && sameSectionCursor(cursor, state.lastHeadedSection)) return;
  writeStdString(out, "Contents of ");
  writeStdString(out, contentsPath(state, cursor));
  writeStdString(out, " in file ");
  writeStdString(out, contentsFileName(state, cursor));
  writeStdString(out, " :-");
  writeNewLine(out);
  // The cursor is copied because the walk's own one moves on with the scan.
  copySectionCursor(cursor, &state.lastHeadedSection);
  state.headedAny = true;
}

void writeItemRow(TextOutput& out, const ListingState& state, const Item& item) {
  Row row{out, state.unitFactor};
  switch (item.kind) {
    // Returns before row.end(), so an END item does not leave an empty line.
    case ItemKind::End: return;
    case ItemKind::Line: writeLineRow(row, state, *asLine(&item)); break;
    case ItemKind::Section: writeSectionRow(row, state, *asSection(&item)); break;
    case ItemKind::Text: writeTextRow(row, state, *asText(&item)); break;
    case ItemKind::Arrow: writeArrowRow(row, state, *asArrow(&item)); break;
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: writeDimensionRow(row, state, *asDimension(&item)); break;
    // The kinds from here to Image take no state: their rows are the same in both layouts.
    case ItemKind::Con: writeConRow(row, *asCon(&item)); break;
    case ItemKind::Mask: writeMaskRow(row, *asMask(&item)); break;
    case ItemKind::Bezier: writeBezierRow(row, *asBezier(&item)); break;
    case ItemKind::Image: writeImageRow(row, *asImage(&item)); break;
    case ItemKind::FileWin: writeFileWindowRow(row, state, *asFileWin(&item)); break;
  }
  row.end();
}

namespace {

void indent(TextOutput& out, int16_t depth) {
  // Two blanks per level below the first: depth 1 gives none, depth 3 gives four. At depth 0 the
  // limit is negative and the loop does not run.
  for (int i = 0; i < 2 * (depth - 1); ++i) writeChar(out, ' ');
}

bool sameHeading(int32_t a, int32_t b) {
  return a == b || (isDimensionKind(static_cast<ItemKind>(a)) && isDimensionKind(static_cast<ItemKind>(b)));
}

// The contents line, the kind heading when the kind changes, the indentation
// and the row of one item.
void listOneItem(TextOutput& out, ListingState& state, const Item& item, int16_t depth) {
  // The cap limits the indentation to 12 blanks, however deep the sections are nested.
  state.depth = std::min(depth, kMaxListingDepth);
  if (item.kind == ItemKind::End) return;
  writeContentsHeader(out, state);
  const auto kind = static_cast<int32_t>(item.kind);
  // A new contents line does not reset the heading kind, so items of the same kind carry on in the
  // next section without a second heading.
  if (state.lastHeadingKind == 0 || !sameHeading(kind, state.lastHeadingKind)) {
    indent(out, state.depth);
    writeLine(out, kindHeading(item.kind, state.coordinateForm, state.screenWidth).c_str());
    state.lastHeadingKind = kind;
  }
  indent(out, state.depth);
  writeItemRow(out, state, item);
}

}  // namespace

void writeItemListing(TextOutput& out, ListingState& state) {
  EngineStatus& status = engineStatus();
  Item* item = nullptr;
  // The scan pointer is passed by address and may change during the call, so the loop tests
  // state.scan again before reading its depth.
  nextScanItem(&state.scan, &item);
  while (status.statusCode.isBlank() && item != nullptr) {
    // The scan counts a SECTION as open once it is handed out: the item
    // itself sits one level out.
    const int16_t depth = state.scan ? state.scan->depth : 0;
    // A section handed out at depth 1 is the one being listed, not a member of it, so it gets no
    // row of its own.
    const bool ownSection = item->kind == ItemKind::Section && depth == 1;
    if (ownSection) {
      freeItem(&item);
      // The next item is fetched here and the loop continues with it; fetching again would lose
      // it. The contents line is written at this point, and the later call in listOneItem then
      // finds the section already headed.
      nextScanItem(&state.scan, &item);
      // An empty section writes no contents line.
      if (item != nullptr && item->kind != ItemKind::End) writeContentsHeader(out, state);
      continue;
    }
    // A section handed out at depth 2 is listed at depth 1, without indentation, and the items
    // inside it at depth 2, indented by two blanks.
    listOneItem(out, state, *item, item->kind == ItemKind::Section ? static_cast<int16_t>(depth - 1) : depth);
    freeItem(&item);
    nextScanItem(&state.scan, &item);
  }
  // When a status ends the loop, an item may still be held; it is released here.
  freeItem(&item);
}

}  // namespace engine
