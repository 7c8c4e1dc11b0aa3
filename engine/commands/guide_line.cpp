/*
 * Finds where a guide line, described by the command's options, meets a segment. The guide is
 * built as a very long straight segment so that the ordinary bounded intersection can serve, and a
 * straight construction segment is lengthened in the same way first. The hits are then narrowed to
 * one by LEFt, RIGht or distance. Without a hit the outcome depends on whether the workspace is
 * being rebuilt.
 */
#include "engine/commands/guide_line.h"

#include <cmath>
#include <vector>

#include "engine/commands/command_filter.h"
#include "engine/commands/parsed_command.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kReach = 100000.0f;  // half length of a guide line
constexpr float kTolerance = 0.005f;

float firstNumberOf(const EngineGlobals& g, int option) { return numberAt(g, parameterSlot(g, option).firstNumber); }

bool given(const EngineGlobals& g, const char* spelling) { return optionPresent(g, optionKeywordNumber(spelling)); }

float valueOf(const EngineGlobals& g, const char* spelling) {
  return firstNumberOf(g, optionKeywordNumber(spelling));
}

// The guide as a long straight segment.
SegmentGeom guideSegment(const EngineGlobals& g, float factor, Point2D from, float angle) {
  // AT keeps the from point and the angle; the other options replace both. They are tried in the
  // order BYX, BYY, TOX, and TOY is taken without a test, so the caller must ensure that one of
  // them is given. With from (10, 5), BYX 2 and factor 25.4 the guide is the vertical line x =
  // 60.8.
  Point2D through = from;
  Point2D direction{std::cos(angle), std::sin(angle)};
  if (!given(g, "AT")) {
    if (given(g, "BYX")) {
      through.x = from.x + valueOf(g, "BYX") * factor;
      direction = {0.0f, 1.0f};
    } else if (given(g, "BYY")) {
      through.y = from.y + valueOf(g, "BYY") * factor;
      direction = {1.0f, 0.0f};
    } else if (given(g, "TOX")) {
      through.x = valueOf(g, "TOX") * factor;
      direction = {0.0f, 1.0f};
    } else {
      through.y = valueOf(g, "TOY") * factor;
      direction = {1.0f, 0.0f};
    }
  }
  return straightSegment({through.x - kReach * direction.x, through.y - kReach * direction.y},
                         {through.x + kReach * direction.x, through.y + kReach * direction.y});
}

// A straight construction segment stretched to a whole line.
SegmentGeom stretched(const SegmentGeom& s) {
  if (!isStraight(s)) return s;
  const float dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
  const float length = std::hypot(dx, dy);
  // Without a length there is no direction to extend in, and the division below would fail.
  if (length <= 0.0f) return s;
  const float ux = dx / length, uy = dy / length;
  return straightSegment({s.start.x - kReach * ux, s.start.y - kReach * uy},
                         {s.end.x + kReach * ux, s.end.y + kReach * uy});
}

Point2D chooseHit(const EngineGlobals& g, const std::vector<Point2D>& hits, Point2D from) {
  const bool left = given(g, "LEFt"), right = given(g, "RIGht");
  // The list must not be empty. LEFt wins if both words are given, and in the distance case a tie
  // keeps the earlier hit. For hits (3, 1) and (3, 4), LEFt gives the first and RIGht the second,
  // as equal x values are decided by y.
  Point2D best = hits.front();
  for (const Point2D& p : hits) {
    if (left || right) {
      const bool before = p.x < best.x || (p.x == best.x && p.y < best.y);
      if (left ? before : (!before && (p.x != best.x || p.y != best.y))) best = p;
    } else if (std::hypot(p.x - from.x, p.y - from.y) < std::hypot(best.x - from.x, best.y - from.y)) {
      best = p;
    }
  }
  return best;
}

}  // namespace

bool intersectGuideLine(EngineGlobals& g, float factor, Point2D from, float angle, const SegmentGeom& segment,
                        bool construction, bool rebuilding, Point2D& out) {
  const SegmentGeom guide = guideSegment(g, factor, from, angle);
  const SegmentGeom target = construction ? stretched(segment) : segment;
  Point2D points[2];
  const int count = intersectSegmentsBounded(guide, target, kTolerance, points);
  std::vector<Point2D> hits;
  for (int i = 0; i < count; ++i) hits.push_back(points[i]);
  // The start of the segment as passed in is used, not that of the stretched one, which would lie
  // far away.
  if (count < 0) hits.push_back(segment.start);  // the segment lies on the guide
  if (!hits.empty()) {
    out = chooseHit(g, hits, from);
    return true;
  }
  if (!rebuilding) {
    // The output point is left untouched on this path.
    g.statusCode.set(status::UILCON);
    return false;
  }
  // The projection uses the segment as given, even for a construction item; the two distances are
  // required by the call but not used.
  float along = 0.0f, off = 0.0f;
  projectPointOnSegment(from, segment, out, along, off);
  return true;
}

}  // namespace engine
