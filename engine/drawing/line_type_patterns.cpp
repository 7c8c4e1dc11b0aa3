#include "engine/base/engine_status.h"
#include "engine/drawing/line_type_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_items.h"
#include "engine/geometry/segments.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr float kRecompFactor = 1.5707964f;

// Reads of one definition's members, "TYPES.TPn.MEMBER"; a member that
// cannot be read reads as 0 and stops nothing.
class GroupReader {
 public:
  GroupReader(EngineContext* workspace, int n) : vars_(&workspace->variables.store) {
    std::snprintf(prefix_, sizeof prefix_, "TYPES.TP%d.", n);
  }
  bool number(const std::string& member, float& value) {
    value = 0.0f;
    return getNumberVariable(vars_, status_, prefix_ + member, value) == 1;
  }
  float number(const std::string& member) {
    float value = 0.0f;
    number(member, value);
    return value;
  }

 private:
  VariableWorkspace* vars_;
  platform::StatusWord status_;
  char prefix_[32];
};

// --- pieces ---

void addSegment(PatternList& pattern, const SegmentGeom& s, int16_t lineType = 1) {
  LineItem* piece = itemFromSegment(s, lineType, pattern.slot());
  piece->number = 1;
}

void addStraight(PatternList& pattern, Point2D a, Point2D b, int16_t lineType = 1) {
  addSegment(pattern, straightSegment(a, b), lineType);
}

// The x the last piece of the prototype ends at.
float lastPieceEndX(const PatternList& pattern) {
  const Item* last = pattern.head();
  if (!last) return 0.0f;
  while (last->next) last = last->next;
  const LineItem* line = asLine(last);
  return line ? line->geometry.end.x : 0.0f;
}

// The same circle from a to b, turning the way the arc turned; a straight
// segment stays straight.
SegmentGeom subSegment(const SegmentGeom& s, Point2D a, Point2D b) {
  if (isStraight(s)) return straightSegment(a, b);
  SegmentGeom out = s;
  out.start = a;
  out.end = b;
  arcSweepFromPoints(s.sweep < 0.0f ? -1.0f : 1.0f, out);
  out.length = std::fabs(out.sweep) * out.radius;
  return out;
}

// The segment mirrored in the x axis and moved by dx along it.
SegmentGeom mirroredInX(const SegmentGeom& s, float dx) {
  SegmentGeom out = s;
  out.start = {s.start.x + dx, -s.start.y};
  out.end = {s.end.x + dx, -s.end.y};
  out.centre = {s.centre.x + dx, -s.centre.y};
  out.sweep = -s.sweep;
  return out;
}

// Whether a point of the arc's circle lies on the arc.
bool onArc(const SegmentGeom& s, Point2D p) {
  const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
  const double a = std::atan2(p.y - s.centre.y, p.x - s.centre.x);
  constexpr double kTurn = 2.0 * 3.14159265358979323846;
  double turn = std::fmod(a - a0, kTurn);
  if (s.sweep >= 0.0f && turn < 0.0) turn += kTurn;
  if (s.sweep < 0.0f && turn > 0.0) turn -= kTurn;
  return std::fabs(turn) <= std::fabs(double(s.sweep)) + 1e-5;
}

// Where the segment meets the horizontal (across false) or vertical (across
// true) line at value v; at most two points, ascending along the line's other
// coordinate.
std::vector<Point2D> meetAxisLine(const SegmentGeom& s, bool vertical, float v) {
  std::vector<Point2D> hits;
  auto along = [vertical](Point2D p) { return vertical ? p.y : p.x; };
  auto across = [vertical](Point2D p) { return vertical ? p.x : p.y; };
  auto make = [vertical](double a, double c) {
    return vertical ? Point2D{float(c), float(a)} : Point2D{float(a), float(c)};
  };
  if (isStraight(s)) {
    const double d = double(across(s.end)) - across(s.start);
    if (std::fabs(d) < 1e-9) return hits;
    const double t = (v - across(s.start)) / d;
    if (t < -1e-6 || t > 1.0 + 1e-6) return hits;
    hits.push_back(make(along(s.start) + t * (double(along(s.end)) - along(s.start)), v));
    return hits;
  }
  const double offset = double(v) - across(s.centre);
  const double rest = double(s.radius) * s.radius - offset * offset;
  if (rest < 0.0) return hits;
  for (double sign : {-1.0, 1.0}) {
    const Point2D p = make(along(s.centre) + sign * std::sqrt(rest), v);
    if (onArc(s, p) && (hits.empty() || !pointsCoincide(hits.front(), p))) hits.push_back(p);
  }
  return hits;
}

// --- the kinds ---

// Line type of the cut piece of a cut-and-gap pattern from the base type.
int16_t cutPieceType(int16_t baseType) {
  switch (baseType) {
    case 3: case 5: case 6: case 254:
      return 1;
    case 7: case 15: case 251: case 253: case 255:
      return 4;
    case 252: case 256:
      return 9;
    default:
      return baseType;
  }
}

void buildCutAndGap(LineTypeEntry& e) {
  const float cut = e.valueA;
  const float gap = e.valueB;
  addStraight(e.pattern, {0.0f, 0.0f}, {cut, 0.0f}, cutPieceType(e.baseType));
  const int16_t gapType = e.valueCHalves[0];
  if (gapType >= 1) {
    addStraight(e.pattern, {cut, 0.0f}, {cut + gap, 0.0f}, gapType);
    e.patternLength = cut + gap;
  } else {
    e.patternLength = cut;
  }
}

// Base type of a composite pattern from the line types of its pieces.
int16_t compositeBaseType(const std::vector<int16_t>& types) {
  auto has = [&types](int16_t t) { return std::find(types.begin(), types.end(), t) != types.end(); };
  const bool partialOnly = has(4) && !has(1);
  if (has(2) || has(224)) return partialOnly ? 15 : 5;
  if (has(223)) return partialOnly ? 255 : 254;
  if (has(4)) return 251;
  if (has(8)) return has(9) ? 256 : 252;
  return 3;
}

void buildComposite(GroupReader& d, LineTypeEntry& e) {
  e.patternLength = d.number("MPERF");
  e.land = d.number("LAND");
  e.valueA = d.number("LANDL");
  float next = 0.0f;  // where the next piece starts
  float end = 0.0f;   // where the last piece ended
  std::vector<int16_t> types;
  for (int i = 1;; ++i) {
    float length = 0.0f;
    float type = 0.0f;
    if (!d.number("LEN" + std::to_string(i), length) || !d.number("TYP" + std::to_string(i), type)) break;
    const int16_t t = int16_t(std::lround(type));
    if (t == 0) {
      // A gap counts from the end of the last piece: two gaps do not add up.
      next = end + length;
      continue;
    }
    addStraight(e.pattern, {next, 0.0f}, {next + length, 0.0f}, t);
    types.push_back(t);
    next = end = next + length;
  }
  if (e.pattern.empty()) {
    e.patternLength = 10.0f;
    addStraight(e.pattern, {0.0f, 0.0f}, {10.0f, 0.0f}, 3);
    types.push_back(3);
  }
  e.repeatLength = e.patternLength;
  e.baseType = compositeBaseType(types);
}

// The first half-wave with a nick cut out of its crest: the pieces either
// side of a gap |nick| wide at x = quarter; nothing when the gap is wider
// than the half-wave.
std::vector<SegmentGeom> crestNicked(const SegmentGeom& half, float quarter, float nick) {
  const std::vector<Point2D> hits = meetAxisLine(half, true, quarter - nick / 2.0f);
  if (hits.empty()) return {};
  const Point2D p1 = hits.back();
  const Point2D p2{quarter + nick / 2.0f, p1.y};
  return {subSegment(half, half.start, p1), subSegment(half, p2, half.end)};
}

void buildWave(LineTypeEntry& e) {
  const float length = e.repeatLength;
  const float width = e.width;
  float nick = e.valueD;
  if (width < 0.0f && nick >= -kPointTolerance) nick = -nick;
  const bool crestNick = nick < -kPointTolerance;
  SegmentGeom half;
  const float top = crestNick ? std::fabs(width) / 2.0f : width / 2.0f;
  arcThroughThreePoints({0.0f, 0.0f}, {length / 4.0f, top}, {length / 2.0f, 0.0f}, half);
  if (!crestNick && std::fabs(nick) > kPointTolerance) {
    // Leave the band |y| < |nick| / 2 about the axis uncut.
    const std::vector<Point2D> hits = meetAxisLine(half, false, nick / 2.0f);
    if (hits.size() == 2) half = subSegment(half, hits[0], hits[1]);
  }
  std::vector<SegmentGeom> first{half};
  if (crestNick) {
    first = crestNicked(half, length / 4.0f, std::fabs(nick));
    if (width < 0.0f)
      for (SegmentGeom& s : first) s = mirroredInX(s, 0.0f);
  }
  const int16_t type = e.valueEFlag ? 4 : 1;
  for (const SegmentGeom& s : first) addSegment(e.pattern, s, type);
  addSegment(e.pattern, mirroredInX(half, length / 2.0f), type);
  e.patternLength = lastPieceEndX(e.pattern);
}

// The legs and blends of a zigzag in order, before nicks.
struct ZigzagLegs {
  SegmentGeom rise;  // (a) from the axis to the first corner
  bool blended = false;
  SegmentGeom top;   // (b) blend at the first corner
  SegmentGeom fall;  // (c) across the axis
  SegmentGeom bottom;  // (d) blend at the second corner
  SegmentGeom back;  // (e) back to the axis
};

Point2D zigzagCorner(float quarter, float half, float width, float blend, bool& blended) {
  const double radicand = double(quarter) * quarter - std::fabs(width) * blend + double(half) * half;
  const double tangent = radicand > 0.0 ? std::sqrt(radicand) : 0.0;
  blended = blend > kPointTolerance && tangent > 0.0;
  if (!blended) return {quarter, half};
  const double g = (std::fabs(half) - blend) / quarter;
  const double k1 = 1.0 - (blend / tangent) * g;
  if (k1 <= 1e-5) return {0.0f, half - blend};
  const double k = (blend / tangent + g) / k1;
  const double x = tangent / std::sqrt(k * k + 1.0);
  const double y = x * k;
  return {float(x), float(width < 0.0f ? -y : y)};
}

ZigzagLegs zigzagLegs(float length, float width, float blend) {
  ZigzagLegs z;
  const float half = width / 2.0f;
  const float quarter = length / 4.0f;
  const Point2D p = zigzagCorner(quarter, half, width, blend, z.blended);
  z.rise = straightSegment({0.0f, 0.0f}, p);
  Point2D end = p;
  if (z.blended) {
    arcThroughThreePoints(p, {quarter, half}, {length / 2.0f - p.x, p.y}, z.top);
    end = z.top.end;
    z.bottom = mirroredInX(z.top, length / 2.0f);
  }
  z.fall = straightSegment(end, {length - end.x, -end.y});
  z.back = straightSegment(z.blended ? z.bottom.end : z.fall.end, {length, 0.0f});
  return z;
}

void buildZigzag(LineTypeEntry& e) {
  const float length = e.repeatLength;
  const float width = e.width;
  const float nick = e.valueD;
  const ZigzagLegs z = zigzagLegs(length, width, e.blend);
  std::vector<SegmentGeom> pieces;
  const float n = std::fabs(nick) / 2.0f;
  const std::vector<Point2D> noHits;
  if (std::fabs(nick) > kPointTolerance && nick >= 0.0f) {
    // A gap at every axis crossing.
    const float level = width < 0.0f ? -n : n;
    const std::vector<Point2D> hits = meetAxisLine(z.fall, false, level);
    if (!hits.empty()) {
      const Point2D i1 = hits.front();
      const Point2D i2{length - i1.x, -i1.y};
      pieces.push_back(straightSegment({length / 2.0f - i1.x, i1.y}, z.rise.end));
      if (z.blended) pieces.push_back(z.top);
      pieces.push_back(straightSegment(z.fall.start, i1));
      pieces.push_back(straightSegment(i2, z.fall.end));
      if (z.blended) pieces.push_back(z.bottom);
      pieces.push_back(straightSegment(z.back.start, {1.5f * length - i2.x, i2.y}));
    }
  } else if (std::fabs(nick) > kPointTolerance) {
    // A gap at the first crest.
    const float x = length / 4.0f - n;
    if (z.blended) {
      pieces.push_back(z.rise);
      const std::vector<Point2D> hits = meetAxisLine(z.top, true, x);
      if (!hits.empty() && pointDistance(hits.back(), z.top.start) > kPointTolerance) {
        const Point2D i = hits.back();
        pieces.push_back(subSegment(z.top, z.top.start, i));
        pieces.push_back(subSegment(z.top, {length / 2.0f - i.x, i.y}, z.top.end));
      }
      pieces.push_back(z.fall);
      pieces.push_back(z.bottom);
      pieces.push_back(z.back);
    } else {
      const std::vector<Point2D> hits = meetAxisLine(z.rise, true, x);
      if (!hits.empty()) {
        const Point2D i = hits.front();
        pieces.push_back(straightSegment(z.rise.start, i));
        pieces.push_back(straightSegment({length / 2.0f - i.x, i.y}, z.fall.end));
        pieces.push_back(z.back);
      }
    }
  }
  if (pieces.empty()) {
    pieces.push_back(z.rise);
    if (z.blended) pieces.push_back(z.top);
    pieces.push_back(z.fall);
    if (z.blended) pieces.push_back(z.bottom);
    pieces.push_back(z.back);
  }
  for (const SegmentGeom& s : pieces) addSegment(e.pattern, s);
  e.patternLength = length;
}

// Two arcs that carry the line from -width/2 across to +width/2 over the
// S length; a zero width gives straight pieces.
void buildSRule(LineTypeEntry& e) {
  const float s = e.valueC;
  const float w = e.width;
  const Point2D a{0.0f, -w / 2.0f};
  const Point2D mid{s / 2.0f, 0.0f};
  const Point2D b{s, w / 2.0f};
  float distance = 0.0f;
  float theta = 0.0f;
  vectorToPolar(s, w, distance, theta);
  theta = normalizeAngle(theta);
  const double sine = std::sin(2.0 * theta);
  if (std::fabs(sine) < 1e-6) {
    addStraight(e.pattern, a, mid);
    addStraight(e.pattern, mid, b);
  } else {
    const float r = float((s / 2.0) / sine);
    SegmentGeom first{std::fabs(2.0f * theta) * std::fabs(r), std::fabs(r), a, mid, {0.0f, -w / 2.0f + r},
                      2.0f * theta};
    SegmentGeom second{first.length, first.radius, mid, b, {s, w / 2.0f - r}, -2.0f * theta};
    addSegment(e.pattern, first);
    addSegment(e.pattern, second);
  }
  e.patternLength = s;
}

void buildStaggeredPerf(LineTypeEntry& e) {
  const float length = e.repeatLength;
  const float cut = e.valueA;
  const float a = length / 2.0f;
  const float m = (a - cut) / 2.0f;
  const float h = e.width / 2.0f;
  addStraight(e.pattern, {m, -h}, {a - m, -h});
  addStraight(e.pattern, {a + m, h}, {length - m, h});
  e.patternLength = length - m;
}

// One cut across the line, slanted so that it is CUTLEN long over the width.
// A cut shorter than the width cannot span it; the nearest case that can,
// a cut as long as the width, is built instead (square across the line).
void buildSlantedCut(LineTypeEntry& e) {
  const float cut = e.valueA;
  const float offset = e.valueB;
  const float h = e.width / 2.0f;
  const double rest = double(cut / 2.0f) * (cut / 2.0f) - double(h) * h;
  const float g = rest > 0.0 ? float(std::sqrt(rest)) : 0.0f;
  float y1 = offset - g;
  float y2 = offset + g;
  if (h < 0.0f) {
    y1 = -y1;
    y2 = -y2;
  }
  addStraight(e.pattern, {0.0f, y1}, {std::fabs(e.width), y2});
  e.patternLength = std::fabs(e.width);
}

void buildScallop(LineTypeEntry& e) {
  const float length = e.repeatLength;
  const float d = std::fabs(e.width);
  const float c = length / 2.0f;
  const float blend = e.blend;
  if (d < kPointTolerance) {
    // No hump to draw: the line itself.
    addStraight(e.pattern, {0.0f, 0.0f}, {length, 0.0f});
    e.patternLength = length;
    return;
  }
  const float below = e.width < 0.0f ? -1.0f : 1.0f;
  const float hump = (d * d + c * c - 2.0f * blend * d) / (2.0f * d);
  const float f = blend * c / (blend + hump);
  const float rest = blend * blend - f * f;
  const float b = below * (rest >= 0.0f ? blend - std::sqrt(rest) : blend);
  const float alpha = below * std::atan(c / (hump + blend));
  const SegmentGeom rise{std::fabs(alpha) * blend, blend, {0.0f, 0.0f}, {f, b}, {0.0f, below * blend}, alpha};
  const SegmentGeom arch{std::fabs(2.0f * alpha) * std::fabs(hump), std::fabs(hump), {f, b}, {length - f, b},
                         {c, below * (d - hump)}, -2.0f * alpha};
  const SegmentGeom fall{rise.length, blend, {length - f, b}, {length, 0.0f}, {length, below * blend}, alpha};
  addSegment(e.pattern, rise);
  addSegment(e.pattern, arch);
  addSegment(e.pattern, fall);
  e.patternLength = length;
}

// The calliper of the workspace ("CAL") in millimetres; the unit of "UNI$"
// becomes the workspace's unit scale.
float workspaceCaliper(EngineContext* workspace) {
  VariableWorkspace* vars = &workspace->variables.store;
  platform::StatusWord status;
  std::string units;
  getStringVariableStd(vars, status, "UNI$", units);
  const float factor = !units.empty() && units[0] == 'I' ? 25.4f : 1.0f;
  vars->unitScale = factor;
  float caliper = 0.0f;
  getNumberVariable(vars, status, "CAL", caliper);
  return caliper * factor;
}

// Sideways offset of a RECOMP line for the calliper t and the angle value;
// 0 where the formula has no value.
float recompOffset(float t, float divisorAngle) {
  const float divisor = 1.0f - divisorAngle;
  return std::fabs(divisor) < 1e-6f ? 0.0f : t * kRecompFactor / divisor;
}

void buildOffsetLine(EngineContext* workspace, GroupReader& d, LineTypeEntry& e) {
  float w = e.width;
  if (e.kind == LineTypeKind::VNotch || e.kind == LineTypeKind::Recomp) {
    const float t = workspaceCaliper(workspace);
    e.valueA = d.number("VANGLE");
    if (e.kind == LineTypeKind::VNotch) {
      e.valueB = d.number("HNOTCH");
      w = float(t * std::tan(std::fabs(e.valueA) * kDegree));
      if (e.valueB > 0.0f) {
        if (d.number("WIDTH") < 0.0f) w = -w;
        e.width = -w;
      } else {
        e.width = w;
      }
    } else {
      // The angle value divides as the plain number it is stored as.
      w = recompOffset(t, e.valueA);
      e.width = w;
    }
    e.valueC = std::fabs(e.width);
  }
  addStraight(e.pattern, {0.0f, w}, {100.0f, w});
}

}  // namespace

void buildLineTypePattern(EngineContext* workspace, int n, LineTypeEntry& e) {
  if (!workspace) return;
  e.pattern.clear();
  GroupReader d(workspace, n);
  float present = 0.0f;
  switch (e.kind) {
    case LineTypeKind::CutAndGap: buildCutAndGap(e); break;
    case LineTypeKind::Composite: buildComposite(d, e); break;
    case LineTypeKind::Wave: buildWave(e); break;
    case LineTypeKind::Zigzag: buildZigzag(e); break;
    case LineTypeKind::SRule:
      if (d.number("SLEN", present)) buildSRule(e);
      break;
    case LineTypeKind::StaggeredPerf:
      if (d.number("CUTLEN", present)) buildStaggeredPerf(e);
      break;
    case LineTypeKind::SlantedPerf:
    case LineTypeKind::TearTape:
    case LineTypeKind::EdgeBand:
      if (d.number("CUTLEN", present)) buildSlantedCut(e);
      break;
    case LineTypeKind::Scallop: buildScallop(e); break;
    case LineTypeKind::SideBevel:
    case LineTypeKind::Plain:
    case LineTypeKind::VNotch:
    case LineTypeKind::Recomp: buildOffsetLine(workspace, d, e); break;
    default: break;
  }
}

float boardCaliper(EngineContext* workspace, int board) {
  if (!workspace) return 0.0f;
  char name[40];
  if (board > 0)
    std::snprintf(name, sizeof name, "DB%d.BOARD.CAL", board);
  else
    std::snprintf(name, sizeof name, "CAL");
  float caliper = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, caliper) != 1)
    return 0.0f;
  return caliper;
}

void applyBoardCaliper(EngineContext* workspace, int board, LineTypeEntry& e) {
  const float caliper = boardCaliper(workspace, board);
  if (!(caliper > 0.0f)) return;
  VariableWorkspace* vars = &workspace->variables.store;
  const float t = caliper * workspaceUnitScale(*vars);
  float d = 0.0f;
  if (e.kind == LineTypeKind::VNotch) {
    d = float(std::fabs(t * std::tan(e.valueA * kDegree)));
    if (e.width < 0.0f) d = -d;
  } else if (e.kind == LineTypeKind::Recomp) {
    d = recompOffset(t, e.valueA * 0.01745329f);
  }
  e.width = d;
  if (std::fabs(d) > e.valueC) e.valueC = std::fabs(d);
  if (LineItem* piece = asLine(e.pattern.head())) {
    const float y = piece->geometry.start.y < 0.0f ? -d : d;
    piece->geometry.start.y = y;
    piece->geometry.end.y = y;
  }
}

const LineTypeEntry* findLineTypeForPart(EngineContext* workspace, std::string_view sectionPath, int code) {
  const LineTypeEntry* found = findLineType(workspace, code);
  if (!found || workspace->partCount <= 0) return found;
  if (found->kind != LineTypeKind::VNotch && found->kind != LineTypeKind::Recomp) return found;
  int part = 0;
  const size_t marker = sectionPath.find(":P");
  if (marker != std::string_view::npos) {
    for (size_t i = marker + 2; i < sectionPath.size() && sectionPath[i] >= '0' && sectionPath[i] <= '9'; ++i)
      part = std::min(part * 10 + (sectionPath[i] - '0'), 100000);
  }
  for (LineTypeEntry& e : workspace->lineTypes)
    if (&e == found) applyBoardCaliper(workspace, part, e);
  return found;
}

}  // namespace engine
