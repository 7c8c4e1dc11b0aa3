#include "engine/command_params/guide_line.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kReach = 100000.0f;   // reach of a guide taken as a whole line
constexpr float kGuideLength = 100.0f;  // the guide as first tried, from its start
constexpr float kTolerance = kPointTolerance;

float firstNumberOf(const EngineGlobals& g, int option) { return numberAt(g, parameterSlot(g, option).firstNumber); }

float valueOf(const EngineGlobals& g, const char* spelling) {
  return firstNumberOf(g, optionKeywordNumber(spelling));
}

// The guide's start and unit direction: from the from point at the angle;
// with BYX or TOX upward along a vertical line from the from point's height;
// with BYY or TOY to the right along a horizontal line from its x.
void guideLine(const EngineGlobals& g, float factor, Point2D from, float angle, Point2D& start,
               Point2D& direction) {
  start = from;
  direction = {std::cos(angle), std::sin(angle)};
  if (optionGivenBySpelling(g, "AT")) return;
  if (optionGivenBySpelling(g, "BYX")) {
    start.x = from.x + valueOf(g, "BYX") * factor;
    direction = {0.0f, 1.0f};
  } else if (optionGivenBySpelling(g, "TOX")) {
    start.x = valueOf(g, "TOX") * factor;
    direction = {0.0f, 1.0f};
  } else if (optionGivenBySpelling(g, "BYY")) {
    start.y = from.y + valueOf(g, "BYY") * factor;
    direction = {1.0f, 0.0f};
  } else if (optionGivenBySpelling(g, "TOY")) {
    start.y = valueOf(g, "TOY") * factor;
    direction = {1.0f, 0.0f};
  }
}

// A straight construction segment stretched to a whole line.
SegmentGeom stretched(const SegmentGeom& s) {
  if (!isStraight(s)) return s;
  const float dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
  const float length = engine::hypotLength(s.end - s.start);
  if (length <= 0.0f) return s;
  const float ux = dx / length, uy = dy / length;
  return straightSegment({s.start.x - kReach * ux, s.start.y - kReach * uy},
                         {s.end.x + kReach * ux, s.end.y + kReach * uy});
}

// The hits of the guide with the target, with their distances along the
// guide from its start (negative behind it).
int guideHits(Point2D start, Point2D direction, bool unbounded, const SegmentGeom& target, Point2D hits[2],
              float along[2]) {
  const float back = unbounded ? kReach : 0.0f;
  const float ahead = unbounded ? kReach : kGuideLength;
  const SegmentGeom guide = straightSegment({start.x - back * direction.x, start.y - back * direction.y},
                                            {start.x + ahead * direction.x, start.y + ahead * direction.y});
  int count = intersectSegmentsBounded(guide, target, kTolerance, hits);
  if (count < 0) {
    // The target lies on the guide: its start is the hit.
    hits[0] = target.start;
    count = 1;
  }
  for (int i = 0; i < count; ++i)
    along[i] = (hits[i].x - start.x) * direction.x + (hits[i].y - start.y) * direction.y;
  return count;
}

// The hit ahead of the guide's start: of one hit, that one unless it lies
// behind; of two, the second when the first lies behind (and the second does
// not), or when the first lies at the start or further than the second.
bool hitAhead(int count, const Point2D hits[2], const float along[2], Point2D& out) {
  if (count <= 0) return false;
  if (count == 1) {
    if (along[0] < -kTolerance) return false;
    out = hits[0];
    return true;
  }
  if (along[0] < -kTolerance) {
    if (along[1] < -kTolerance) return false;
    out = hits[1];
    return true;
  }
  const bool second = along[1] >= -kTolerance && (std::fabs(along[0]) < kTolerance || along[0] > along[1]);
  out = second ? hits[1] : hits[0];
  return true;
}

// LEFt takes the hit with the least x (then y), RIGht the one with the
// greatest.
Point2D hitOnSide(bool left, int count, const Point2D hits[2]) {
  Point2D best = hits[0];
  for (int i = 1; i < count; ++i) {
    const Point2D& p = hits[i];
    const bool before = p.x < best.x || (p.x == best.x && p.y < best.y);
    if (left == before) best = p;
  }
  return best;
}

}  // namespace

bool intersectGuideLine(EngineGlobals& g, float factor, Point2D from, float angle, const SegmentGeom& segment,
                        bool construction, bool rebuilding, Point2D& out) {
  Point2D start{}, direction{};
  guideLine(g, factor, from, angle, start, direction);
  // While the workspace is rebuilt a target shrunk to a point (shorter than
  // the tolerance) still places: at the foot of its start on the guide.
  if (rebuilding && segment.length < kTolerance) {
    const float along = (segment.start.x - start.x) * direction.x + (segment.start.y - start.y) * direction.y;
    out = {start.x + along * direction.x, start.y + along * direction.y};
    return true;
  }
  const SegmentGeom target = construction ? stretched(segment) : segment;
  Point2D hits[2];
  float along[2] = {0.0f, 0.0f};
  const bool left = optionGivenBySpelling(g, "LEFt");
  if (left || optionGivenBySpelling(g, "RIGht")) {
    const int count = guideHits(start, direction, true, target, hits, along);
    if (count > 0) {
      out = hitOnSide(left, count, hits);
      return true;
    }
  } else {
    // First along the guide as it stands, then along the whole line.
    for (const bool unbounded : {false, true}) {
      const int count = guideHits(start, direction, unbounded, target, hits, along);
      if (hitAhead(count, hits, along, out)) return true;
    }
  }
  g.statusCode.set(status::UILCON);
  return false;
}

}  // namespace engine
