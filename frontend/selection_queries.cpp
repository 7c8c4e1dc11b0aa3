/*
 * Answers questions about a selection by scanning its flat item list, in which a section is a
 * SECTION item, its contents and an END. The summary counts several classes of items and then
 * clears the counts that other items in the selection rule out. Two queries ask whether curves are
 * absent or are all there is, and another whether the dimensions run parallel. Each takes the
 * engine lock and sets the current context before it scans. The curve queries also answer 0 when a
 * status code was pending, so their 0 does not always describe the items.
 */
#include "frontend/selection_queries.h"

#include <cmath>

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"

namespace engine {

namespace {

constexpr int16_t kSpecialLineLow = 40;
constexpr int16_t kSpecialLineHigh = 80;
constexpr int16_t kFirstMarkerClass = 906;
constexpr int16_t kSecondMarkerClass = 910;
constexpr int32_t kCountedFileWindow = 9;
constexpr float kParallelTolerance = kPointTolerance;
constexpr int32_t kNotParallel = 255;

// Relies on the dimension kinds standing together in the enumeration, from Distance to Diameter.
bool isDimension(const Item* item) { return item->kind >= ItemKind::Distance && item->kind <= ItemKind::Diameter; }
bool isCurve(const Item* item) { return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier; }

// The item after the END that closes the section opened by `section`.
const Item* pastSection(const Item* section) {
  int depth = 0;
  for (const Item* item = section; item; item = item->next) {
    if (item->kind == ItemKind::Section) ++depth;
    if (item->kind == ItemKind::End && --depth == 0) return item->next;
  }
  return nullptr;
}

// Sections the curve queries do not enter.
bool isClosedToCurveScan(const Item* item) {
  const int16_t c = item->typeCode;
  return c == 906 || c == 907 || c == 991 || (c >= 1001 && c <= 1999);
}

// What the summary saw outside each class.
struct SummaryState {
  bool nonSpecial = false;    // an item that is not a special line (sections aside)
  bool nonText = false;
  bool nonDimension = false;
  bool ordinary = false;      // an item outside every counted class
  // The ordinary flag is left out, as the three others alone decide the early stop.
  bool allSeen() const { return nonSpecial && nonText && nonDimension; }
};

void seeOther(SummaryState& s, bool ordinary) {
  s.nonSpecial = s.nonText = s.nonDimension = true;
  s.ordinary = s.ordinary || ordinary;
}

// Counts one item; answers the item to look at next.
const Item* summariseItem(const Item* item, SelectionCounts& c, SummaryState& s, bool withFileWindows) {
  switch (item->kind) {
    case ItemKind::End:
      return item->next;
    case ItemKind::Section:
      if (item->typeCode == kFirstMarkerClass || item->typeCode == kSecondMarkerClass) {
        (item->typeCode == kFirstMarkerClass ? c.sections906 : c.sections910)++;
        // nonSpecial stays as it is, so special lines keep their count beside a marker section.
        s.nonText = s.nonDimension = true;
        return pastSection(item);
      }
      // Neither this bracket nor its END raises a flag, so a section around a single dimension
      // sums up like the bare dimension.
      return item->next;  // its contents are scanned
    case ItemKind::Text:
      ++c.texts;
      s.nonSpecial = s.nonDimension = s.ordinary = true;
      return item->next;
    case ItemKind::Line:
      if (item->typeCode >= kSpecialLineLow && item->typeCode <= kSpecialLineHigh) {
        ++c.userTypeLines;
        s.nonText = s.nonDimension = s.ordinary = true;
        return item->next;
      }
      seeOther(s, true);
      return item->next;
    case ItemKind::FileWin:
      if (withFileWindows && static_cast<const FileWinItem*>(item)->fileType == kCountedFileWindow) {
        ++c.fileWindows9;
        // Not ordinary, so this window rules out the other three classes without clearing its own
        // count.
        seeOther(s, false);
        return item->next;
      }
      seeOther(s, true);
      return item->next;
    default:
      if (isDimension(item)) {
        ++c.dimensions;
        c.lastDimension = item;
        s.nonSpecial = s.nonText = s.ordinary = true;
        return item->next;
      }
      seeOther(s, true);
      return item->next;
  }
}

// A pending status code spoils the scan: it is cleared and the query fails.
bool statusPending() {
  if (engineStatus().statusCode.isBlank()) return false;
  clearStatus(engineStatus());
  return true;
}

// The item must already be known to be a dimension, because the cast is unchecked. Fails when the
// two points coincide, which leaves no direction to scale to unit length.
bool directionOf(const Item* item, float& x, float& y) {
  const auto* dimension = static_cast<const DimensionItem*>(item);
  x = dimension->points[1].x - dimension->points[0].x;
  y = dimension->points[1].y - dimension->points[0].y;
  const float length = std::hypot(x, y);
  if (!(length > 0.0f)) return false;
  x /= length;
  y /= length;
  return true;
}

}  // namespace

bool summariseSelection(EngineContext* workspace, EngineView* view, const Item* selection, SelectionCounts* counts,
                        bool withFileWindows) {
  SelectionCounts c;
  // Written before the null check, so the caller gets cleared counts for an empty selection too.
  if (counts) *counts = c;
  if (!selection) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  SummaryState s;
  // Once all three flags are up, the line, text and dimension counts are bound to be cleared.
  for (const Item* item = selection; item && !s.allSeen();) item = summariseItem(item, c, s, withFileWindows);
  if (s.nonSpecial) c.userTypeLines = 0;
  if (s.nonText) c.texts = 0;
  if (s.nonDimension) {
    c.dimensions = 0;
    c.lastDimension = nullptr;
  }
  // For a 906 section and two lines of type 50 this leaves userTypeLines at 2 and sections906 at
  // 0.
  if (s.ordinary) c.sections906 = c.sections910 = c.fileWindows9 = 0;
  const bool one = c.dimensions == 1 && !s.nonDimension;
  // lastDimension points into the selection's own list and is valid only as long as that item is.
  if (counts) *counts = c;
  return one;
}

int32_t selectionHasNoCurves(EngineContext* workspace, EngineView* view, const Item* selection) {
  if (!selection) return 0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  if (statusPending()) return 0;
  for (const Item* item = selection; item;) {
    // A closed section is passed over with its contents, so curves inside it do not change the
    // answer.
    if (item->kind == ItemKind::Section && isClosedToCurveScan(item)) {
      item = pastSection(item);
      continue;
    }
    if (isCurve(item)) return 0;
    item = item->next;
  }
  return 1;
}

int32_t selectionOnlyCurves(EngineContext* workspace, EngineView* view, const Item* selection) {
  if (!selection) return 0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  if (statusPending()) return 0;
  for (const Item* item = selection; item; item = item->next) {
    if (item->kind == ItemKind::Section) {
      // Here a closed section fails the query, while other sections are judged by their contents
      // alone.
      if (isClosedToCurveScan(item)) return 0;
      continue;
    }
    if (item->kind != ItemKind::End && !isCurve(item)) return 0;
  }
  return 1;
}

// Gives 1 when the dimensions with a direction are parallel to the first of them, 255 when one is
// not, and 0 for an empty selection, for another kind of item, or when no dimension has a
// direction.
int32_t selectionDimensionsParallel(EngineContext* workspace, EngineView* view, const Item* selection) {
  if (!selection) return 0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  int32_t result = 0;
  bool haveReference = false;
  float rx = 0.0f, ry = 0.0f;
  for (const Item* item = selection; item; item = item->next) {
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) continue;
    if (!isDimension(item)) return 0;
    float x = 0.0f, y = 0.0f;
    if (!directionOf(item, x, y)) continue;
    if (!haveReference) {
      rx = x;
      ry = y;
      haveReference = true;
      result = 1;
      continue;
    }
    // For unit vectors the cross product is the sine of the angle between them, so opposite
    // directions count as parallel: (1, 0) and (-1, 0) give 0, while (1, 0) and (0, 1) give 1. The
    // scan goes on after a mismatch, because a later item of another kind still turns the answer
    // to 0.
    if (std::fabs(rx * y - ry * x) >= kParallelTolerance) result = kNotParallel;
  }
  return result;
}

}  // namespace engine
