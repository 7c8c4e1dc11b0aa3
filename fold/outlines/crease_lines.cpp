/*
 * Decides which items of a section count as creases, links copies of them into chains, and takes
 * small measures of item lists. findCreaseChains drives the main path: collectCreaseElements walks
 * the section and hands over owned copies, the engine chains them, and isElementOnChains checks
 * the elements of the second filter against the result. getCreaseClass uses the same chain test to
 * let a cut count as folding. Line types 41 to 79 are looked up in the workspace; the others are
 * judged by their number alone.
 */
#include "fold/outlines/crease_lines.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bend_types.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/item_attributes.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/plot/line_type_entry.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace fold {

namespace {

constexpr int16_t kCutLine = 1;
constexpr int16_t kFirstOwnType = 41;
constexpr int16_t kLastOwnType = 79;
constexpr int16_t kUndefinedOwnClass = 13;
constexpr int32_t kCreaseWorkspaceMode = 3;

bool ownType(int16_t type) {
  return type >= kFirstOwnType && type <= kLastOwnType;
}

bool pathElement(const engine::Item* item) {
  return item && (item->kind == engine::ItemKind::Line || item->kind == engine::ItemKind::Bezier);
}

bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// Compares only the start of the first item with the end of the last, so gaps between inner items
// go unnoticed. An empty list is not closed.
bool closedRun(const engine::Item* items) {
  if (!items) return false;
  const engine::Item* last = items;
  while (last->next) last = last->next;
  return engine::pointsCoincide(engine::pathStart(*items), engine::pathEnd(*last));
}

// Whether the item has an end at p.
bool endsAt(const engine::Item& item, engine::Point2D p) {
  return engine::pointsCoincide(engine::pathStart(item), p) ||
         engine::pointsCoincide(engine::pathEnd(item), p);
}

}  // namespace

void replaceWithLoops(engine::Item** list) {
  engine::Loop* loops = nullptr;
  engine::chainsToLoops(false, false, list, &loops);
  engine::Item* kept = nullptr;
  engine::Item** tail = &kept;
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    // Snapping has to come before the test, since closedRun would otherwise reject a loop whose
    // ends are still a small gap apart.
    engine::snapListEnds(loop->items);
    if (closedRun(loop->items)) {
      *tail = loop->items;
      while (*tail) tail = &(*tail)->next;
    } else {
      engine::freeItemList(&loop->items);
    }
    // The items now belong to the kept list or are gone, so the record must not point to them when
    // the records are released.
    loop->items = nullptr;
  }
  engine::releaseLoopRecords(&loops);
  *list = kept;
}

int32_t hasLineType(const engine::Item* list, int16_t lineType) {
  for (const engine::Item* item = list; item; item = item->next)
    if (item->typeCode == lineType) return 1;
  return 0;
}

// Items of the type that asLine does not give as a line add nothing, so the sum can be 0 although
// hasLineType answers 1.
float sumLengthOfLineType(const engine::Item* list, int16_t lineType) {
  float total = 0.0f;
  for (const engine::Item* item = list; item; item = item->next)
    if (item->typeCode == lineType)
      if (const engine::LineItem* line = engine::asLine(item)) total += line->geometry.length;
  return total;
}

// Type 45 defined with base type 1 gives 1, type 45 without a definition gives 0, and the fixed
// type 2 gives 0 without a lookup.
int32_t isCreaseLineType(engine::EngineContext* workspace, int16_t lineType) {
  if (!ownType(lineType)) return lineType == kCutLine ? 1 : 0;
  const engine::LineTypeEntry* entry = engine::findLineType(workspace, lineType);
  if (!entry) return 0;
  return entry->baseType == 1 || entry->kind == engine::LineTypeKind::SideBevel ||
                 entry->kind == engine::LineTypeKind::EdgeBand
             ? 1
             : 0;
}

int32_t getCreaseClass(engine::EngineContext* workspace, const engine::Chain* chains,
                       const engine::Item* element, int16_t* lineClass,
                       const engine::LineTypeEntry** definition) {
  if (lineClass) *lineClass = 0;
  if (definition) *definition = nullptr;
  if (!pathElement(element)) return 0;
  const int16_t type = element->typeCode;
  int16_t cls = type;
  bool folds = false;
  if (!ownType(type)) {
    folds = engine::isFoldableLineType(type);
  } else if (const engine::LineTypeEntry* entry = engine::findLineType(workspace, type)) {
    cls = entry->baseType;
    if (definition) *definition = entry;
    const auto kind = static_cast<int32_t>(entry->kind);
    folds = (kind >= 1 && kind <= 9) || engine::isFoldableLineType(cls);
  } else {
    // The definition stays null here, which lets a caller tell an undefined type from one defined
    // with class 13.
    cls = kUndefinedOwnClass;
    folds = engine::isFoldableLineType(cls);
  }
  if (lineClass) *lineClass = cls;
  // Looks at the class, not the type code, so an own type with base type 1 is treated like a plain
  // cut.
  if (!folds && cls == kCutLine && chains && isElementOnChains(chains, element)) folds = true;
  return folds ? 1 : 0;
}

int16_t getBendType(engine::EngineContext* workspace, const engine::Item* element, float* width,
                    int32_t* bend) {
  if (width) *width = 0.0f;
  if (bend) *bend = 0;
  int fromItem = 0;
  const int16_t type = engine::getBendType(workspace, element, nullptr, &fromItem);
  if (type == 0) return 0;
  // A bend that comes from the item itself leaves the width at 0; the other branch reads it from
  // the type's definition, if there is one.
  if (fromItem) {
    if (bend) *bend = 1;
  } else if (const engine::LineTypeEntry* entry = engine::findLineType(workspace, element->typeCode)) {
    if (width) *width = entry->valueC;
  }
  return type;
}

engine::ItemListPtr collectCreaseElements(engine::EngineContext* workspace, const engine::SectionCursor& section,
                                    const engine::ItemFilter* filter, const engine::ItemFilter* second,
                                    bool* otherKinds, platform::StatusWord& status) {
  if (otherKinds) *otherKinds = false;
  engine::ItemScan* scan = nullptr;
  engine::startItemScan(section, filter, nullptr, true, engine::identityTransform(), 0, &scan, status);
  engine::Item* kept = nullptr;
  engine::Item** tail = &kept;
  while (scan) {
    engine::Item* copy = nullptr;
    engine::nextScanItem(&scan, &copy);
    if (!copy) break;
    // Takes ownership at once, so each continue or break below frees the copy; only release()
    // hands it to the list.
    engine::ItemListPtr owned(copy);
    if (copy->kind == engine::ItemKind::End || copy->kind == engine::ItemKind::Section) continue;
    if (!pathElement(copy)) {
      if (otherKinds) *otherKinds = true;
      // With a second filter one such item settles the answer, as findCreaseChains then gives up;
      // without one the walk goes on past it.
      if (second) break;
      continue;
    }
    if (second && !engine::itemPassesFilter(workspace, second, copy)) continue;
    if (!isCreaseLineType(workspace, copy->typeCode)) continue;
    *tail = owned.release();
    tail = &copy->next;
  }
  engine::endItemScan(&scan);
  return engine::ItemListPtr(kept);
}

// Only the middle is tested, so an element that leaves the chain towards its ends still counts.
// The element must not be null, and the chain boxes must be current, because a chain with a stale
// box may be skipped.
bool isElementOnChains(const engine::Chain* chains, const engine::Item* element) {
  engine::BoundingBox box;
  engine::itemBox(element, &box);
  box = {box.xmin - engine::kPointTolerance, box.xmax + engine::kPointTolerance,
         box.ymin - engine::kPointTolerance, box.ymax + engine::kPointTolerance};
  engine::Point2D middle;
  engine::itemMidpoint(*element, middle);
  for (const engine::Chain* chain = chains; chain; chain = chain->next) {
    if (!boxesMeet(box, chain->box)) continue;
    engine::Point2D foot;
    if (engine::nearestPointOnList(chain->items, middle, &foot, nullptr, nullptr) < 1e29f &&
        engine::pointsCoincide(foot, middle))
      return true;
  }
  return false;
}

int32_t findCreaseChains(engine::EngineContext* workspace, const engine::SectionCursor& section,
                         const engine::ItemFilter* filter, const engine::ItemFilter* second,
                         engine::Chain** chains, engine::EngineStatus& status) {
  if (chains) *chains = nullptr;
  if (workspace && workspace->mode == kCreaseWorkspaceMode) return 0;
  engine::ItemListPtr tests;
  engine::Chain* found = [&]() -> engine::Chain* {
    bool otherKinds = false;
    engine::ItemListPtr elements =
        collectCreaseElements(workspace, section, filter, second, &otherKinds, status.statusCode);
    if (otherKinds && second) return nullptr;
    // Two walks are needed: the one narrowed by the second filter gave the elements to check, and
    // this one, with the first filter alone, gives the elements to chain.
    if (second) {
      tests = std::move(elements);
      elements = collectCreaseElements(workspace, section, filter, nullptr, &otherKinds, status.statusCode);
    }
    // Every element gets type 1 and pointage 0, so differing line types no longer tell them apart
    // in the chaining. The design's items keep theirs, as these are copies.
    engine::setListTypeAndPointage(elements.get(), 1, 0);
    return engine::collectSectionChains(workspace, elements.release(), engine::kChainMatching, 0.0f, engine::kPointTolerance);
  }();
  int32_t result = found ? 1 : 0;
  for (const engine::Item* test = tests.get(); result && test; test = test->next)
    if (!isElementOnChains(found, test)) result = 0;
  if (result && chains && !second) {
    // The tear-line chains come from the fold kinds of the fold variables.
    status.statusCode.set(::status::UICSYS);
    result = 0;
  }
  if (result && chains) {
    *chains = found;
  } else {
    // Also serves a caller that passes no chains pointer and wants just the answer.
    engine::freeChainList(found);
  }
  return result;
}

// A 10 x 10 square gives 0.42 x 100 / 40 = 1.05, a 100 x 1 strip 0.42 x 100 / 202, about 0.21. The
// value grows with size: a 20 x 20 square gives 2.1.
float compactness(const engine::Item* list) {
  const float length = engine::itemListLength(list);
  if (!(length > 0.0f)) return 0.0f;
  return 0.21f * 2.0f * static_cast<float>(std::fabs(engine::itemListSignedArea(list))) / length;
}

bool isSegmentInside(const engine::ItemTreeNode* section, engine::Point2D a, engine::Point2D b,
                     float tolerance) {
  const engine::SegmentGeom line = engine::straightSegment(a, b);
  const float length = line.length;
  // Stays a zero vector for coinciding points, which avoids dividing by zero. The distance limits
  // below cannot be met then, so the middle alone decides.
  const engine::Point2D along{length > 0 ? (b.x - a.x) / length : 0.0f,
                              length > 0 ? (b.y - a.y) / length : 0.0f};
  bool crossed = false;
  engine::forEachItemBelow(section, [&](const engine::Item* item) {
    const engine::LineItem* other = engine::asLine(item);
    if (crossed || !other || endsAt(*other, a) || endsAt(*other, b)) return;
    engine::Point2D hits[2];
    const int count = engine::intersectSegmentsBounded(line, other->geometry, engine::kPointTolerance, hits);
    for (int h = 0; h < count && !crossed; ++h) {
      const float d = engine::pointDistance(a, hits[h]);
      // With a length of 10, a hit 5 from a counts at once, one at 0.008 only when the angle test
      // agrees, and one at 0.003 or 9.998 not at all.
      if (d > 0.012f && d < length - 0.012f) {
        crossed = true;
      } else if (d > 0.004f && d < length - 0.004f) {
        engine::Point2D tangent;
        engine::segmentTangentAt(other->geometry, hits[h], tangent);
        crossed = std::fabs(cross(along, tangent)) > 0.1f;
      }
    }
  });
  if (crossed) return false;
  // A segment wholly outside crosses nothing either, so a point of it must still be classified;
  // without a crossing the middle speaks for the whole segment.
  const engine::Point2D middle = engine::midPoint(a, b);
  const int16_t where = engine::classifyPointInSectionTol(middle, section, tolerance);
  return tolerance < engine::kPointTolerance ? (where == 0 || where == 1) : where == 1;
}

}  // namespace fold
