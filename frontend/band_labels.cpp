/*
 * Turns the rubber band's geometry, held in pixels, into what the user reads: a number floating
 * near the pointer and direction bitmaps beside the readout fields. A value is first converted to
 * user units, then its sign or quadrant is split off as a direction code, and the remaining
 * magnitude is formatted as text. The floating label takes its size from that text and is placed
 * on an ellipse around the pointer, moved along it when it would leave the window. All steps share
 * the band state, and fieldValueInUnits must run first because it fills in the scale and unit
 * factors the others divide by.
 */
#include "frontend/band_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/plot/screen_text.h"
#include "engine/session/number_format.h"
#include "frontend/rubber_band.h"
#include "frontend/window_echo.h"

namespace engine {

namespace {

constexpr double kRadiansPerDegree = 0.01745329;

// Writes the normalised angle back through the reference, so merely reading an angle field also
// normalises the band's stored angle.
double mirroredDegrees(float& angle) {
  angle = normaliseAngle(angle);
  return mirrorAngle(angle) / kRadiansPerDegree;
}

bool isNoLabel(Point2D p) { return p.x == kNoLabel && p.y == kNoLabel; }

}  // namespace

// Pixels divided by pixelsPerMm give millimetres, and these divided by unitFactor give user units:
// 200 pixels at 4 per mm with a factor of 10 read 5. Rises are negated because pixel y runs
// downward. Only point kinds set second; unknown kinds leave both results 0.
void fieldValueInUnits(EngineWindowLayer& layer, int kind, double& value, double& second) {
  RubberBandState& b = layer.band;
  value = second = 0.0;
  // A factor near zero counts as not yet computed. Both factors are filled here and kept in the
  // band, before s and u copy them.
  if (b.pixelsPerMm < kPointTolerance)
    b.pixelsPerMm = (layer.view ? transformScale(layer.view->transform) : 1.0f) / static_cast<float>(kScreenPixelMm);
  if (b.unitFactor < kPointTolerance) bandFormatOfWorkspace(layer, b.unitFactor, b.formatLetter, b.decimals);
  const double s = b.pixelsPerMm;
  const double u = b.unitFactor;
  const bool exchanged = b.preparedKind == 11;
  Point2D point;
  switch (kind) {
    case 2: value = mirroredDegrees(exchanged ? b.endAngle : b.startAngle); return;
    case 3: value = mirroredDegrees(exchanged ? b.startAngle : b.endAngle); return;
    case 4:
      value = b.straight ? 999999.9 : b.length / s / u;
      // Kind 11 shows its two ends exchanged, which reverses the sense of the arc and so the sign
      // of the length.
      if (!b.straight && exchanged) value = -value;
      return;
    case 5: value = -(b.rise / s) / u; return;
    case 6: value = b.run / s / u; return;
    case 7: value = -(b.centreRise / s) / u; return;
    case 8: value = b.centreRun / s / u; return;
    case 9:
    case 13: point = b.centre; break;
    case 10:
    case 14: point = b.end; break;
    case 11:
    case 15: point = b.through; break;
    case 16:
      value = arcSweep(b, b.start, b.end, b.centre, b.length < 0.0f ? -1.0f : 1.0f) / kRadiansPerDegree;
      return;
    case 1:
    case 12: point = b.start; break;
    default: return;
  }
  // Inside a window the point is snapped to a whole pixel before conversion, so 12.6 becomes 13;
  // with window 0 the coordinates are only divided by the unit factor.
  if (b.preparedWindow >= 1) {
    point = Point2D{static_cast<float>(static_cast<int>(point.x + 0.5f)),
                    static_cast<float>(static_cast<int>(point.y + 0.5f))};
    pixelPointToMm(layer, b.preparedWindow, point);
  }
  value = point.x / u;
  second = point.y / u;
}

// Odd codes measure forward from an axis, even codes back from the next one: 120 degrees gives 30
// with code 9 (from 90) and 60 with code 10 (to 180).
double angleFromAxis(double v, int code) {
  double r = 0.0;
  switch (code) {
    case 7: r = v; break;
    case 8: r = 90.0 - v; break;
    case 9: r = v - 90.0; break;
    case 10: r = 180.0 - v; break;
    case 11: r = v - 180.0; break;
    case 12: r = 270.0 - v; break;
    case 13: r = v - 270.0; break;
    case 14: r = 360.0 - v; break;
    default: return 0.0;
  }
  // A full turn equals no turn, so results within the tolerance of 0, 360 or -360 collapse to
  // exactly 0.
  if (std::fabs(r) < kDegreeTolerance || std::fabs(r - 360.0) < kDegreeTolerance ||
      std::fabs(r + 360.0) < kDegreeTolerance)
    return 0.0;
  return r;
}

// Replaces value by what is to be shown beside the code: the magnitude for signed fields, the
// angle from the nearest axis code for fields 2 and 3. Code 15 marks a coordinate pair and makes
// formatFieldValue write the second number too.
int fieldDirectionCode(RubberBandState& b, int kind, double& value) {
  switch (kind) {
    case 1:
    case 9:
    case 10:
    case 11: return 15;
    case 2:
    case 3: {
      const bool exchanged = b.preparedKind == 11;
      // Kind 11 exchanges the angles, so its field 2 reads endAngle and its field 3 startAngle.
      const bool end = (kind == 3) != exchanged;
      const float angle = normaliseAngle(end ? b.endAngle : b.startAngle);
      int code = labelDirectionCode(angle, b.axisMode);
      value = angleFromAxis(mirrorAngle(angle) / kRadiansPerDegree, code);
      // Turns the code by half a circle without touching value: 60 degrees under code 8 shows 30,
      // and the opposite 240 under code 12 also shows 30. The value must therefore be computed
      // before this shift.
      if (exchanged) code = code < 11 ? code + 4 : code - 4;
      return code;
    }
    case 4:
      if (b.preparedKind == 6 || b.preparedKind == 7) return 0;
      if (value < 0.0) {
        value = -value;
        return 2;
      }
      return 1;
    case 5:
    case 7:
      if (value < 0.0) {
        value = -value;
        return 4;
      }
      return 3;
    case 6:
    case 8:
      if (value < 0.0) {
        value = -value;
        return 6;
      }
      return 5;
    default: return 0;
  }
}

// The order of the tests matters: a straight figure loses field 4 even when that field is driven,
// and the driven field is otherwise blank only without a solution.
bool isFieldBlank(const RubberBandState& b, int k) {
  const int kind = b.preparedKind;
  if (kind != 6 && kind != 9 && kind != 10 && kind != 11) return false;
  if (b.straight && k == 4 && kind > 0) return true;
  if (kind == 10 || kind == 11) return (b.drivenField == 5 || b.drivenField == 6) && k != 5 && k != 6;
  if (k == b.drivenField) return b.noSolution;
  const int g = b.given;
  const int g2 = b.secondGiven;
  // Without a solution only fields fixed by the two given quantities keep their text; with given 4
  // and second given 5, fields 4 and 5 stay and the rest go blank.
  if (b.noSolution) {
    switch (k) {
      case 2: return !(g == 2 || g == 9);
      case 3: return !(g2 == 3 || g2 == 13 || g2 == 14);
      case 4: return !(g == 4 || g == 9);
      case 5: return !(g2 == 5 || g2 == 14);
      case 6: return !(g2 == 6 || g2 == 13);
      case 7: return !(g == 8 || g == 9);
      case 8: return !(g == 7 || g == 9);
      default: return true;
    }
  }
  // A given of 1 may leave the figure undetermined, so fields appear only if something drives or
  // fixes them. With given 1, second given 5 and field 4 driven, fields 4, 5 and 6 show while 2
  // and 3 are blank.
  if (g != 9 && g != 10 && g2 != 13 && g2 != 14 && (g == 1 || g2 == 1)) {
    if (k == 5 || k == 6)
      return !(b.drivenField == 5 || b.drivenField == 6 || g2 == 5 || g2 == 6);
    if (k == 3) return !(b.drivenField == 3 || g2 == 3);
    return g == 1;
  }
  return false;
}

FieldText formatFieldValue(EngineWindowLayer& layer, int kind, int width, int decimals, char letter) {
  RubberBandState& b = layer.band;
  FieldText out;
  double value = 0.0, second = 0.0;
  fieldValueInUnits(layer, kind, value, second);
  out.code = fieldDirectionCode(b, kind, value);
  const int n = std::clamp(width, 0, 255);
  if (isFieldBlank(b, kind)) {
    out.text.assign(static_cast<size_t>(n), ' ');
    out.length = n;
    return out;
  }
  // The pixel step expressed in user units, passed on to the number formatter; angles use 1. The
  // lower bound prevents a division by zero.
  const double unit = b.drivenField == 2 || b.drivenField == 3
                          ? 1.0
                          : b.lengthStep / std::max(b.unitFactor * b.pixelsPerMm, kPointTolerance);
  std::array<char, 512> buffer{};
  auto write = [&](double v, int start) {
    int32_t end = start;
    formatNumberText(start, decimals, n, letter, v, end, unit, std::span<char>(buffer).first(buffer.size() - 1));
    return static_cast<int>(end);
  };
  int end = write(value, 0);
  if (out.code == 15) end = write(second, end);
  std::string text(buffer.data(), static_cast<size_t>(std::max(end, 0)));
  // Leading blanks go to the end.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    out.visible = 0;
  } else {
    const size_t last = text.find_last_not_of(' ');
    // Counts from the first to the last nonblank, including blanks between two coordinates. Moving
    // the leading blanks keeps the total length: two blanks and "12.5" become "12.5" and two
    // blanks, with 4 visible.
    out.visible = static_cast<int>(last - first + 1);
    text = text.substr(first) + std::string(first, ' ');
  }
  out.text = text;
  out.length = static_cast<int>(text.size());
  return out;
}

Point2D slideLabelX(const RubberBandState& b, Point2D v, float r, float h, float target) {
  if (target <= v.x - r) return Point2D{v.x - r, v.y};
  if (target >= v.x + r) return Point2D{v.x + r, v.y};
  // Solves the ellipse with half axes r and r / sqrt(1.5) for the height at target: r = 50 and an
  // offset of 30 give about 32.7. The early returns keep the root's argument positive.
  const float dy = std::sqrt((r * r - (target - v.x) * (target - v.x)) / 1.5f);
  const float upper = v.y - dy, lower = v.y + dy;
  // Staying on the previous label's side avoids jumps; the window edge tests below override that
  // choice, the top edge last.
  float y = isNoLabel(b.previousLabel) || v.y > b.previousLabel.y ? upper : lower;
  if (y + h / 2.0f > static_cast<float>(b.windowHeight)) y = upper;
  if (y - h / 2.0f < 0.0f) y = lower;
  return Point2D{target, y};
}

Point2D slideLabelY(const RubberBandState& b, Point2D v, float r, float bw, float target) {
  const float k = r / std::sqrt(1.5f);
  if (target <= v.y - k) return Point2D{v.x, v.y + k};
  if (target >= v.y + k) return Point2D{v.x, v.y - k};
  const float dx = std::sqrt(std::max(r * r - 1.5f * (target - v.y) * (target - v.y), 0.0f));
  const float right = v.x + dx, left = v.x - dx;
  float x = isNoLabel(b.previousLabel) || b.previousLabel.x > v.x ? right : left;
  if (x - bw / 2.0f < 0.0f) x = right;
  if (x + bw / 2.0f > static_cast<float>(b.windowWidth)) x = left;
  return Point2D{x, target};
}

Point2D placeBandLabel(const RubberBandState& b, Point2D p, Point2D a, float r, float bw, float h) {
  const float width = static_cast<float>(b.windowWidth);
  const float height = static_cast<float>(b.windowHeight);
  // The inner max keeps each upper bound from falling below its lower one in a window smaller than
  // the label, which std::clamp does not allow.
  Point2D v{std::clamp(p.x, r / 2.0f, std::max(width - r / 2.0f, r / 2.0f)),
            std::clamp(p.y, h / 2.0f, std::max(height - h / 2.0f, h / 2.0f))};
  const float theta = std::atan2(v.y - a.y, v.x - a.x);
  const float delta = length(v - a);
  const Point2D offset{r * std::cos(theta), r * std::sin(theta) / 1.5f};
  const Point2D f = v + offset, g = v - offset;
  Point2D w;
  // Away from the anchor the label takes the candidate farther from it. Within a fiftieth of the
  // window width (20 pixels of 1000) the direction swings with tiny moves, so the candidate
  // nearest the previous label wins instead.
  if (delta > width / 50.0f || isNoLabel(b.previousLabel))
    w = lengthSquared(g - a) > lengthSquared(f - a) ? g : f;
  else
    w = lengthSquared(f - b.previousLabel) < lengthSquared(g - b.previousLabel) ? f : g;
  if (w.y + h / 2.0f > height)
    w = slideLabelY(b, v, r, bw, w.y - (w.y + h / 2.0f - height));
  else if (w.y - h / 2.0f < 0.0f)
    w = slideLabelY(b, v, r, bw, w.y + std::fabs(w.y - h / 2.0f));
  if (w.x - bw / 2.0f < 0.0f)
    w = slideLabelX(b, v, r, h, w.x + std::fabs(w.x - bw / 2.0f));
  else if (w.x + bw / 2.0f > width)
    w = slideLabelX(b, v, r, h, w.x - (w.x + bw / 2.0f - width));
  return w;
}

// The last readout of the kind wins. Letter 'Q' means the band's own letter and decimals, though
// the entry's width still applies; without an entry the width is 15.
void readoutFormat(const RubberBandState& band, int kind, char& letter, int& decimals, int& width) {
  const ReadoutField* entry = nullptr;
  for (const ReadoutField& f : band.readouts)
    if (f.kind == kind) entry = &f;
  letter = band.formatLetter;
  decimals = band.decimals;
  width = entry ? entry->width : 15;
  if (entry && entry->letter != 'Q') {
    letter = entry->letter;
    decimals = entry->decimals;
  }
}

void drawBandLabel(EngineWindowLayer& layer, Point2D anchor, Point2D pointer, bool snapped) {
  RubberBandState& b = layer.band;
  const int driven = b.drivenField;
  if (driven == 0 || driven == 1 || driven == 9 || driven == 10 || driven == 11) return;
  if ((driven == 2 || driven == 3) && !snapped) return;
  if (b.noSolution || b.straight) return;
  char letter = 'Q';
  int decimals = 0;
  int width = 0;
  readoutFormat(b, driven, letter, decimals, width);
  int kind = driven;
  // formatFieldValue exchanges the angles of kind 11 again, so this swap cancels it and driven
  // field 2 shows startAngle.
  if (b.preparedKind == 11 && (kind == 2 || kind == 3)) kind = 5 - kind;
  const bool angle = kind == 2 || kind == 3;
  if (angle) decimals = 2;
  const FieldText text = formatFieldValue(layer, kind, width, decimals, letter);
  int minimum = angle ? 3 : decimals + 1;
  const double stepInUnits = b.lengthStep / std::max(b.unitFactor * b.pixelsPerMm, kPointTolerance);
  if (!angle && letter == 'F' && stepInUnits <= 1.0) minimum = std::max(minimum, stepInUnits < 0.1 ? 6 : 4);
  if (!angle && letter == kGraveAccent) minimum = std::max(decimals, 2) + 1;
  const std::string visible = text.text.substr(0, static_cast<size_t>(text.visible));
  // Counts the characters before the first separator, 3 for "125.50"; without a separator the
  // result turns negative and the whole text counts.
  int integer = static_cast<int>(visible.find_first_of(" +./`"));
  if (integer < 0) integer = static_cast<int>(visible.size());
  integer = std::max(integer, 1);
  const int m = layer.grid.cellWidth * 3 / 2;
  // With a cell width of 8, m is 12; three integer characters and a minimum of 3 give r = 36, bw =
  // 72 and h = 24.
  int r = m * std::max(integer, minimum);
  int bw = r + m * integer;
  const int h = 2 * m;
  if (text.length == 0) r = bw = 0;
  if (static_cast<float>(m * text.length) > 4.0f * static_cast<float>(std::min(b.windowWidth, b.windowHeight)))
    return;
  const Point2D w = placeBandLabel(b, pointer, anchor, static_cast<float>(r), static_cast<float>(bw),
                                   static_cast<float>(h));
  // Stored even when nothing is drawn below, for lack of a surface or of visible text.
  b.labelPosition = w;
  if (!layer.windows.surface || text.visible == 0) return;
  // Pending output must reach the surface first, since XOR text combines with the pixels already
  // there.
  layer.windows.surface->Flush();
  drawSurfaceXorText(*layer.windows.surface, m, h, visible, w.x - (static_cast<float>(bw) / 2.0f - 3.0f),
                     w.y + static_cast<float>(h) / 2.0f);
}

// Codes 0 and 15 have no bitmap and yield -1, which the caller skips.
int directionBitmapEntry(int code) {
  if (code >= 7 && code <= 14) return code + 1;
  if (code >= 3 && code <= 6) return code + 13;
  if (code == 1 || code == 2) return code + 19;
  return -1;
}

void drawDirectionBitmap(EngineWindowLayer& layer, int code, float column, float row) {
  const int entry = directionBitmapEntry(code);
  if (entry < 0) return;
  const auto& images = layer.grid.fonts[static_cast<size_t>(layer.grid.fontIndex)].smallImages;
  blitCellImage(layer, images[static_cast<size_t>(entry)].get(), static_cast<int>(row), static_cast<int>(column));
}

void redrawReadoutBitmaps(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  if (b.preparedWindow == 0) return;
  for (const ReadoutField& field : b.readouts) {
    double value = 0.0, second = 0.0;
    fieldValueInUnits(layer, field.kind, value, second);
    const int code = fieldDirectionCode(b, field.kind, value);
    if (b.preparedKind == 7 && field.kind == 4) continue;
    // The bitmap sits two columns past the field's end: column 10 and width 15 put it at 27.
    drawDirectionBitmap(layer, code, field.column + static_cast<float>(field.width) + 2.0f, field.row);
  }
}

}  // namespace engine
