/*
 * Connects folds with the lines of the design they were drawn from. Angles are read by finding the
 * design line under the middle of each fold element and turning its line type into a preset angle,
 * a direction and a V-notch mark. Names are made by walking the workspace's items near points of
 * the fold, after these are taken into the root's coordinates, and writing the section path and
 * number of the best line as text. The remaining functions look up a line in one section and build
 * the filters that choose items by class, by number or by part.
 */
#include "fold/creases/fold_names.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bend_types.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/part_filter.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/crease_lines.h"

namespace fold {

namespace {

// One degree in radians: angles are held in degrees while they are worked out and in radians on
// the fold.
constexpr float kDegree = 0.01745329f;
constexpr float kWalkTolerance = engine::kPointTolerance;
constexpr float kNameWindow = 0.02f;
constexpr float kPresetNamed = 1e-5f;  // a preset angle at or below this asks for none
constexpr float kNearLineWindow = 7.0f;
constexpr float kFoldLinePenalty = 0.03f;
constexpr float kTearTapePenalty = 100.0f;
constexpr int16_t kFirstOwnType = 41;
constexpr int16_t kLastOwnType = 79;
constexpr int16_t kCreaseType = 2;
constexpr int16_t kReverseCreaseType = 8;
constexpr const char* kNameClasses = "0..2,100..";
constexpr const char* kNameGenericTypes = "1..2";
constexpr const char* kNearLineClasses = "0..2,23,100..899,991..";
constexpr const char* kLoadClassesAlternative = "0,19..21,100..899,991..";
constexpr const char* kLoadClasses = "0..2,8,12,17,23..25,100..899,908..909,991..";

const engine::LineItem* straightOrArc(const engine::Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(item) : nullptr;
}

engine::Point2D midpoint(const engine::LineItem& line) {
  engine::Point2D p = line.geometry.start;
  engine::pointAtDistanceOnSegment(line.geometry, line.geometry.length / 2.0f, p);
  return p;
}

float distanceTo(engine::Point2D q, const engine::Item& item) {
  engine::Point2D nearest;
  float along = 0.0f, distance = 0.0f;
  engine::nearestPointOnItem(q, item, &nearest, &along, &distance);
  return distance;
}

// Codes outside 41 to 79 give null without a lookup, so callers can take null as "not one of these
// types".
const engine::LineTypeEntry* ownLineType(engine::EngineContext* workspace, int16_t code) {
  if (code < kFirstOwnType || code > kLastOwnType) return nullptr;
  return engine::findLineType(workspace, code);
}

// The signed angle (degrees) a v-notch or recomposed type asks for.
float signedTypeAngle(const engine::LineTypeEntry& entry) {
  // The sign of valueA is dropped, and only the second half of valueD decides the direction: -30
  // with a half of 0 gives 30, and 30 with a half of 1 gives -30.
  const float size = std::fabs(entry.valueA);
  return entry.valueDHalves[1] > 0 ? -size : size;
}

// What one design item under the fold line says.
struct LineAngle {
  float value = 0.0f;  // degrees; negative reverses
  float second = 0.0f;
  bool vNotchCut = false;
  bool otherSide = false;
};

// Starts from the bend type's angle, lets an entry of the line types 41 to 79 override it, and
// applies the reversal last. The second angle found so far is handed in and passed on, so an item
// without one does not wipe it out.
LineAngle angleOfItem(engine::EngineContext* workspace, const engine::LineItem& item, float secondSoFar) {
  LineAngle out;
  out.second = secondSoFar;
  float bendAngle = 0.0f;
  const int16_t bend = engine::getBendType(workspace, &item, &bendAngle, nullptr);
  out.value = bendAngle / kDegree;
  out.vNotchCut = bend == engine::kBendCut || bend == engine::kBendCutReverse;
  int reverse = 0;
  if (const engine::LineTypeEntry* entry = ownLineType(workspace, item.typeCode)) {
    // A Recomp type only supplies the second angle; the first stays as the bend type gave it.
    if (entry->kind == engine::LineTypeKind::Recomp) {
      out.second = signedTypeAngle(*entry);
    } else {
      // Kinds other than VNotch and Recomp clear the angle, so such a line asks for no preset
      // angle.
      out.value = entry->kind == engine::LineTypeKind::VNotch ? signedTypeAngle(*entry) : 0.0f;
      reverse = entry->valueEFlag;
    }
  } else {
    reverse = bend >= engine::kBendFoldReverse ? 1 : 0;
  }
  // The marker's last digit carries two things: 5 and above means the other side, and its
  // remainder by 5 is compared with the reversal. With marker 16 the other side is set and the
  // remainder is 1, so a V-notch cut with reverse 1 is not flipped, while one with reverse 0 is.
  out.otherSide = item.marker % 10 >= 5;
  const bool flip = out.vNotchCut ? reverse != item.marker % 5 : reverse != 0;
  if (flip) out.value = -out.value;
  return out;
}

// "(path,number)": the section path without its leading ':' and the item
// number in units.
std::string itemName(const engine::SectionCursor& cursor, const engine::Item& item) {
  std::string path;
  engine::cursorPathText(cursor, &path);
  if (!path.empty() && path.front() == ':') path.erase(0, 1);
  char number[32];
  // Numbers are stored in hundredths: the path ":A:B" and the number 1234 give "(A:B,12.34)".
  std::snprintf(number, sizeof number, "%4.2f", item.number / 100.0);
  return "(" + path + "," + number + ")";
}

// Walks the straight and arc items of the workspace that pass the filter
// within the square of half-size d about the point, as copies in the root's
// coordinates; visit(item, cursor) for each.
template <class Visit>
void walkLinesNear(engine::EngineContext* workspace, engine::ItemFilter* filter, engine::Point2D point, float d,
                   platform::StatusWord& status, Visit visit) {
  if (!workspace || !workspace->root) return;
  engine::SectionCursor start;
  engine::setSectionCursor(workspace, workspace->root, &start);
  engine::ItemWalk* walk = nullptr;
  engine::startItemWalk(start, nullptr, kWalkTolerance, filter, false, engine::identityTransform(), true, &walk,
                        status);
  // The window has to be set before the first item is fetched, or items far from the point would
  // be visited too.
  if (walk) engine::setWalkWindowAround(point, d, walk);
  while (engine::Item* item = walk ? engine::nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (straightOrArc(item)) visit(*item, walk->cursor);
    // The item is freed right after the visit, so a visitor must not keep a pointer to it; the
    // visitors here keep only distances and text.
    engine::freeItem(&item);
  }
  if (walk) engine::endItemWalk(&walk);
}

// The widest valueC, by size, among the VNotch types, or 0 when there are none. It sets how far
// the second naming attempt reaches.
float widestBendWidth(engine::EngineContext* workspace) {
  float widest = 0.0f;
  for (int16_t code = kFirstOwnType; code <= kLastOwnType; ++code)
    if (const engine::LineTypeEntry* entry = ownLineType(workspace, code))
      if (entry->kind == engine::LineTypeKind::VNotch) widest = std::max(widest, std::fabs(entry->valueC));
  return widest;
}

// One attempt at naming: the nearest line under the first point within b
// that also runs under the second (on the second attempt at nearly the same
// distance).
std::string nameUnder(engine::EngineContext* workspace, engine::Point2D first, engine::Point2D second, float b,
                      bool secondAttempt, platform::StatusWord& status) {
  engine::ItemFilter filter;
  engine::initRangeFilter(kNameClasses, kNameGenericTypes, &filter);
  std::string name;
  float best = b;
  walkLinesNear(workspace, &filter, first, b, status, [&](const engine::Item& item, const engine::SectionCursor& cursor) {
    const float d1 = distanceTo(first, item);
    // best shrinks with each line taken, so the nearest one wins and the earlier of two equally
    // near lines stays.
    if (d1 >= b || d1 >= best) return;
    const float d2 = distanceTo(second, item);
    // In the wide window a line that merely crosses nearby could pass, so both distances must
    // agree within 0.02. Distances of 1.50 and 1.51 mean a line running beside the fold; 0.10 and
    // 0.90 mean one at a slant, which is refused.
    if (d2 >= b || (secondAttempt && std::fabs(d2 - d1) > kNameWindow)) return;
    best = d1;
    name = itemName(cursor, item);
  });
  engine::resetItemFilter(&filter);
  return name;
}

// Walks the list and uses up the distance item by item: with lengths 10 and 20, a distance of 12
// ends 2 along the second. A distance beyond the end is held to the end of the last item, which
// absorbs rounding. Items that are not lines are passed over without using any distance.
bool pointAlongList(const engine::Item* list, float distance, engine::Point2D* out) {
  for (const engine::Item* item = list; item; item = item->next) {
    const engine::LineItem* line = straightOrArc(item);
    if (!line) continue;
    if (distance <= line->geometry.length || !item->next) {
      engine::pointAtDistanceOnSegment(line->geometry, std::min(distance, line->geometry.length), *out);
      return true;
    }
    distance -= line->geometry.length;
  }
  return false;
}

}  // namespace

std::string foldItemKey(const engine::SectionCursor& cursor, const engine::Item& item) {
  return itemName(cursor, item);
}

void readFoldAngleFromDesign(engine::EngineContext* workspace, const engine::Item* designItems,
                             SceneDesign* /*design*/, Fold* fold) {
  if (!designItems || !fold) return;
  LineAngle found;
  bool counted = false;
  for (const engine::Item* element = fold->lineItems; element; element = element->next) {
    const engine::LineItem* line = straightOrArc(element);
    if (!line) continue;
    const engine::Point2D mid = midpoint(*line);
    engine::Point2D nearest;
    float along = 0.0f;
    const engine::LineItem* under = straightOrArc(engine::nearestItemInList(designItems, mid, &nearest, &along));
    // The design line must pass through the element's middle; the nearest line alone could belong
    // to something else.
    if (!under || !engine::pointsCoincide(nearest, mid)) continue;
    // Later elements overwrite the angle of earlier ones, so the last element with a line under it
    // decides. Only the second angle is carried along.
    found = angleOfItem(workspace, *under, found.second);
    counted = true;
  }
  // With no design line under any element, the fold keeps the values it has.
  if (!counted) return;
  const bool retype = found.value != 0.0f || found.vNotchCut;
  if (found.value != 0.0f) {
    // The size and the sign are stored apart: -90 degrees becomes a preset angle of about 1.571
    // and reversed 1.
    fold->presetAngle = std::fabs(found.value) * kDegree;
    fold->reversed = found.value < 0.0f ? 1 : 0;
  }
  if (found.vNotchCut) {
    fold->vNotch = 1;
    // A cut on the other side turns the direction round, replacing what the sign gave above: an
    // angle of 45 ends with reversed 1, one of -45 with 0. This must follow the block before it,
    // and it also applies when the angle is 0.
    if (found.otherSide) fold->reversed = found.value >= 0.0f ? 1 : 0;
  }
  // Every element gets the crease type, including those without a design line under them, so the
  // whole fold is typed alike. It has to wait until reversed is final.
  if (retype)
    for (engine::Item* element = fold->lineItems; element; element = element->next)
      element->typeCode = fold->reversed ? kReverseCreaseType : kCreaseType;
  if (found.second != 0.0f) fold->secondLineValue = found.second;
}

void readDesignFoldAngles(engine::EngineContext* workspace, const engine::Item* designItems, SceneDesign* design) {
  if (!designItems || !design) return;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    readFoldAngleFromDesign(workspace, designItems, design, fold);
}

// Looks under two points either side of the fold's middle, at 40 and 60 for a length of 100, so
// that a line crossing the fold at one of them is not taken for its own. A fold whose points
// cannot be found, or that has no line under it, keeps its former name.
bool nameFoldFromDesign(engine::EngineContext* workspace, const engine::Transform2D& designTransform,
                        SceneDesign* /*design*/, Fold* fold) {
  if (!workspace || !fold) return false;
  const float length = engine::itemListLength(fold->lineItems);
  engine::Point2D first, second;
  if (!pointAlongList(fold->lineItems, 0.4f * length, &first) ||
      !pointAlongList(fold->lineItems, 0.6f * length, &second))
    return false;
  // The fold's points are taken back through the design's transform, because the walk compares
  // them with items in the root's coordinates.
  engine::untransformPoint(first, designTransform, first);
  engine::untransformPoint(second, designTransform, second);
  // What stops a walk only leaves the fold without a name.
  platform::StatusWord ignored;
  std::string name = nameUnder(workspace, first, second, kNameWindow, false, ignored);
  if (name.empty()) {
    // A V-notch line may lie off the fold by up to its width, so the second attempt widens the
    // window: a width of 3 gives 3.02.
    const float width = widestBendWidth(workspace);
    if (width > 0.0f) name = nameUnder(workspace, first, second, width + kNameWindow, true, ignored);
  }
  if (name.empty()) return false;
  // The old name is released only once a new one is found; the fold owns the copied text.
  freeBuffer(&fold->name);
  fold->name = copyText(name.c_str());
  return true;
}

void namePresetFolds(engine::EngineContext* workspace, const engine::Transform2D& designTransform,
                     SceneDesign* design) {
  if (!design) return;
  // Folds that already have a name are left alone, so running this again only fills in those still
  // without one.
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (!fold->name && std::fabs(fold->presetAngle) > kPresetNamed)
      (void)nameFoldFromDesign(workspace, designTransform, design, fold);
}

// Gives the length of the name, 0 when no line is near enough. Here the transform is applied
// forwards, from the side's coordinates to the root's.
int32_t nameOfLineNear(engine::EngineContext* workspace, const engine::Transform2D& sideTransform,
                       engine::Point2D point, std::string* out) {
  out->clear();
  engine::transformPoint(point, sideTransform, point);
  engine::ItemFilter filter;
  engine::initRangeFilter(kNearLineClasses, nullptr, &filter);
  float best = kNearLineWindow;
  // What stops the walk only leaves the point without a name.
  platform::StatusWord ignored;
  walkLinesNear(workspace, &filter, point, kNearLineWindow, ignored,
                [&](const engine::Item& item, const engine::SectionCursor& cursor) {
                  float d = distanceTo(point, item);
                  int16_t lineClass = 0;
                  // The penalty makes other lines win near ties: a crease at 1.00 counts as 1.03
                  // and loses to a cut at 1.02.
                  if (getCreaseClass(workspace, nullptr, &item, &lineClass, nullptr) == 1) d += kFoldLinePenalty;
                  const engine::LineTypeEntry* entry = ownLineType(workspace, item.typeCode);
                  // A tear tape's 100 is far above the window of 7, so such a line is not named
                  // even right under the point.
                  if (entry && entry->kind == engine::LineTypeKind::TearTape) d += kTearTapePenalty;
                  if (d >= best) return;
                  best = d;
                  *out = itemName(cursor, item);
                });
  engine::resetItemFilter(&filter);
  return static_cast<int32_t>(out->size());
}

engine::Item* lineNearPoint(engine::EngineContext* /*workspace*/, engine::Point2D point, engine::ItemTreeNode* section) {
  engine::Item* found = nullptr;
  if (!section) return nullptr;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    // Each match replaces the one before, so the last line within 0.02 is returned, not the
    // nearest. It is the section's own item and no copy, so the caller must not free it.
    if (straightOrArc(entry.item) && distanceTo(point, *entry.item) <= kNameWindow) found = entry.item;
  });
  return found;
}

void loadClassFilter(engine::EngineContext* /*workspace*/, const engine::EngineView* /*view*/, bool alternative,
                     engine::ItemFilter* filter) {
  engine::resetItemFilter(filter);
  engine::appendFilterCategory(filter, engine::parseRangeList(alternative ? kLoadClassesAlternative : kLoadClasses,
                                                              engine::kCatClasses));
}

void loadItemFilter(engine::EngineContext* workspace, int32_t part, engine::ItemFilter* filter) {
  platform::StatusWord status;
  std::string selection;
  if (workspace) engine::getStringVariableStd(&workspace->variables.store, status, "STATE.OVSON$", selection);
  // A selection in the variable takes the place of the part: the filter then holds just the listed
  // item numbers, and the part is not looked at.
  if (!selection.empty()) {
    engine::resetItemFilter(filter);
    engine::RangeNode* ranges = nullptr;
    engine::parseDecimalRangeList(engine::kCatItems, selection.c_str(), &ranges);
    engine::appendFilterCategory(filter, ranges);
    return;
  }
  engine::makePartItemFilter(workspace, part, filter);
}

}  // namespace fold
