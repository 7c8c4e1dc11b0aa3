// The design line under an item.
#include "engine/kernel/design_item_under.h"

#include <vector>

#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

// Both sample points must lie this near to the same design line; a distance equal to the tolerance
// still counts.
constexpr float kOnLine = kPointTolerance;

bool designClass(int16_t sectionClass) { return (sectionClass >= 0 && sectionClass <= 2) || sectionClass >= 100; }

bool designLineType(EngineContext* workspace, int16_t type) {
  // A user type is judged by its base type, looked up once. One without an entry is refused, and
  // so is one whose base type is again 41 to 79, since the ranges below leave those out.
  if (type >= 41 && type <= 79) {
    const LineTypeEntry* e = findLineType(workspace, type);
    if (!e) return false;
    type = e->baseType;
  }
  if (type >= 267 && type <= 270) return true;
  return (type >= 1 && type <= 9) || type == 13 || type == 15 || type == 16 || type == 223 || type == 224 ||
         (type >= 251 && type <= 256) || type == 261;
}

// The point at a fraction of the item's length along its pieces.
Point2D pointAtFraction(const std::vector<SegmentGeom>& pieces, float fraction) {
  float total = 0.0f;
  for (const SegmentGeom& s : pieces) total += s.length;
  float at = fraction * total;
  for (const SegmentGeom& s : pieces) {
    if (at <= s.length) {
      Point2D p;
      pointAtDistanceOnSegment(s, at, p);
      return p;
    }
    at -= s.length;
  }
  // Reached when rounding leaves a remainder just past the last piece. The list must not be empty,
  // which designItemUnder checks first.
  return pieces.back().end;
}

bool passesThrough(const Item& line, Point2D p) {
  Point2D foot;
  float along = 0.0f, distance = 0.0f;
  nearestPointOnPath(line, p, foot, along, distance);
  return distance <= kOnLine;
}

const Item* searchSection(EngineContext* workspace, const ItemTreeNode* section, Point2D a, Point2D b) {
  const Item* found = nullptr;
  forEachEntry(section, [&](const SectionEntry& entry) {
    // The walk has no early exit, so once a line is found the remaining entries return here and
    // the first match stands.
    if (found) return;
    if (entry.section) {
      const ItemTreeNode* sub = entry.section;
      // A refused section is skipped with everything below it. The root's own class is not tested.
      if (sub->kind == kExternalNode || !sub->record || !designClass(sub->record->sectionClass)) return;
      found = searchSection(workspace, sub, a, b);
      return;
    }
    const Item* item = entry.item;
    if (!isPathItem(item) || !designLineType(workspace, item->typeCode)) return;
    if (passesThrough(*item, a) && passesThrough(*item, b)) found = item;
  });
  return found;
}

}  // namespace

const Item* designItemUnder(EngineContext* workspace, const Item& item) {
  if (!workspace || !workspace->root || workspace->scene3d || !isPathItem(&item)) return nullptr;
  const std::vector<SegmentGeom> pieces = segmentsOfPathItem(item);
  if (pieces.empty()) return nullptr;
  // Two inner points are used because one would also fit a line that merely crosses the item. The
  // ends do not count: an item 100 long is tested at 40 and 60, so it may overhang the design line
  // at both ends.
  const Point2D a = pointAtFraction(pieces, 0.4f);
  const Point2D b = pointAtFraction(pieces, 0.6f);
  return searchSection(workspace, workspace->root, a, b);
}

}  // namespace engine
