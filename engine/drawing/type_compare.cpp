/*
 * Compares line-type definitions, reduces list items to base codes and tests whether two lines
 * touch. Two entries are first compared by kind and base type, and then only by the measures that
 * matter for that kind. The touch test looks for crossings before it tries the four ends, leaving
 * out the joint that list neighbours share. Only resolveListLineTypes changes its input, and it
 * does so in place.
 */
#include "engine/drawing/type_compare.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr float kSame = kPointTolerance;

bool near(float a, float b) { return std::fabs(a - b) <= kSame; }

bool sameRepeatAndWidth(const LineTypeEntry& a, const LineTypeEntry& b) {
  // The sign of the width is ignored here, so 0.1 and -0.1 agree; TearTape compares its width with
  // the sign.
  return near(a.repeatLength, b.repeatLength) && near(std::fabs(a.width), std::fabs(b.width));
}

// The measures of the repeating kinds, after repeat length and width.
bool samePatternMeasures(const LineTypeEntry& a, const LineTypeEntry& b) {
  switch (a.kind) {
    case LineTypeKind::Zipper:
      return near(a.blend, b.blend) && near(a.valueB, b.valueB) && near(a.valueA, b.valueA) &&
             near(a.valueC, b.valueC) && near(a.valueD, b.valueD) && near(a.valueE, b.valueE);
    case LineTypeKind::Wave: return near(a.valueD, b.valueD) && a.valueEFlag == b.valueEFlag;
    case LineTypeKind::Zigzag: return near(a.blend, b.blend) && near(a.valueD, b.valueD);
    case LineTypeKind::SRule: return near(a.valueC, b.valueC);
    case LineTypeKind::StaggeredPerf: return near(a.valueA, b.valueA);
    case LineTypeKind::SlantedPerf: return near(a.valueA, b.valueA) && near(a.valueB, b.valueB);
    case LineTypeKind::Scallop: return near(a.blend, b.blend);
    case LineTypeKind::VNotch:
    case LineTypeKind::Recomp:
      return near(a.valueA, b.valueA) && a.valueDHalves[1] == b.valueDHalves[1] && a.valueEFlag == b.valueEFlag;
    default: return false;
  }
}

bool neighbours(const LineItem& a, const LineItem& b) { return a.next == &b || b.next == &a; }

// Whether the point lies within distance of the segment, its foot within the
// segment's length widened by the distance.
bool pointNearSegment(Point2D q, const SegmentGeom& s, float distance) {
  if (s.length <= kSame) return false;
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(q, s, foot, along, offset);
  // The accepted region is a box, not a rounded band: with length 10 and distance 1, a foot at
  // -0.9 with an offset of 0.9 counts as near. The offset must be strictly below the distance,
  // while the limits along the segment are inclusive.
  return std::fabs(offset) < distance && along >= -distance && along <= s.length + distance;
}

}  // namespace

bool compareLineTypeEntries(const LineTypeEntry& a, const LineTypeEntry& b) {
  if (a.kind != b.kind || a.baseType != b.baseType) return false;
  switch (a.kind) {
    case LineTypeKind::CutAndGap:
      return a.valueCHalves[0] == b.valueCHalves[0] && near(a.valueA, b.valueA) && near(a.valueB, b.valueB);
    case LineTypeKind::Zipper:
    case LineTypeKind::Wave:
    case LineTypeKind::Zigzag:
    case LineTypeKind::SRule:
    case LineTypeKind::StaggeredPerf:
    case LineTypeKind::SlantedPerf:
    case LineTypeKind::Scallop:
    case LineTypeKind::VNotch:
    case LineTypeKind::Recomp:
      return sameRepeatAndWidth(a, b) && samePatternMeasures(a, b);
    case LineTypeKind::TearTape: return near(a.width, b.width) && a.valueBWhole == b.valueBWhole;
    case LineTypeKind::EdgeBand: return a.valueBWhole == b.valueBWhole;
    default: return false;
  }
}

void resolveListLineTypes(EngineContext* workspace, Item* list) {
  for (Item* item = list; item; item = item->next) {
    if (!isLineKind(item->kind)) continue;
    int16_t* pointage = leadWord(item);
    const int16_t code = item->typeCode;
    if (code >= 41 && code <= 79) {
      const LineTypeEntry* entry = workspace ? findLineType(workspace, code) : nullptr;
      item->typeCode = entry ? entry->baseType : int16_t(1);
    } else if (code >= 267 && code <= 270) {
      item->typeCode = baseLineType(code);
      if (pointage) *pointage = 0;
    }
  }
}

bool linesTouchWithin(const LineItem& a, const LineItem& b, float distance) {
  const bool adjacent = neighbours(a, b);
  Point2D hits[2];
  int count = intersectSegmentsBounded(a.geometry, b.geometry, distance, hits);
  // A negative count is taken as touching, without looking at the ends.
  if (count < 0) return true;
  // Only one hit is forgiven. Neighbours that meet at their joint and cross once more have a count
  // of 2, which leaves 1 and counts as touching; with the joint alone the ends are still tested.
  if (adjacent && count > 0) --count;
  if (count > 0) return true;
  // The shared end of neighbours: a's end and b's start when b follows a.
  const bool bFollows = a.next == &b;
  const bool aFollows = b.next == &a;
  // When b follows a, the joint is a's end and b's start, so this test and the last one are
  // skipped; when a follows b, the middle two are. The outer ends of neighbours are still tested.
  if (!(bFollows) && pointNearSegment(b.geometry.start, a.geometry, distance)) return true;
  if (!(aFollows) && pointNearSegment(b.geometry.end, a.geometry, distance)) return true;
  if (!(aFollows) && pointNearSegment(a.geometry.start, b.geometry, distance)) return true;
  if (!(bFollows) && pointNearSegment(a.geometry.end, b.geometry, distance)) return true;
  return false;
}

// Gives "TP3." for 3, with the trailing dot, so that a member name can be added directly.
std::string lineTypeGroupName(int n) { return "TP" + std::to_string(n) + "."; }

bool isReservedLineType(int16_t code) {
  static constexpr int16_t kReserved[] = {2, 5, 6, 15, 223, 224, 253, 254, 255};
  return std::find(std::begin(kReserved), std::end(kReserved), code) != std::end(kReserved);
}

}  // namespace engine
