/*
 * Places a rectangle with its label texts as a section of named groups. The rectangle is built
 * from listed lines, or fitted into an outline that is traced around a point or copied from a
 * section. Fitting works on centres: rectangleCentreRegion yields the region in which the centre
 * of a rectangle of a given size may lie, and both the size search and the final placement query
 * it. This happens in a frame turned back by the angle, where the rectangle's sides follow the
 * axes, and the result is turned forward before it is stored.
 */
#include "engine/geometry_commands/placeholder_command.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/panel_finder.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kNear = kPointTolerance;
constexpr float kChordTolerance = 0.01f;
constexpr int kMostChordsPerArc = 16;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// The corners of the outline in order, arcs followed by chords.
std::vector<Point2D> cornersOf(const Item* outline) {
  std::vector<Point2D> points;
  for (const Item* at = outline; at; at = at->next) {
    const LineItem* line = asLine(at);
    if (!line) continue;
    const SegmentGeom& g = line->geometry;
    int pieces = 1;
    if (!isStraight(g) && g.radius > kChordTolerance) {
      // The angle at which a chord strays from the arc by exactly the tolerance. Radius 1 gives
      // about 0.283, so a quarter circle takes 6 chords; at radius 100 it would need 56 and is
      // held to 16.
      const float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - kChordTolerance / g.radius));
      pieces = std::clamp(int(std::ceil(std::fabs(g.sweep) / std::max(step, 1e-3f))), 1, kMostChordsPerArc);
    }
    for (int k = 0; k < pieces; ++k) {
      // Each piece adds its start alone, as its end is the start of the next one. The outline must
      // therefore be closed, or its last end point is lost.
      Point2D p = g.start;
      if (k > 0) pointAtDistanceOnSegment(g, g.length * float(k) / float(pieces), p);
      if (points.empty() || !pointsWithin(points.back(), p, 1e-4f)) points.push_back(p);
    }
  }
  // A closing point equal to the first would become an edge of no length in polygonOf.
  if (points.size() > 1 && pointsWithin(points.front(), points.back(), 1e-4f)) points.pop_back();
  return points;
}

// The index wraps round, so the last line leads back to the first point and the list is closed.
// The caller owns it.
Item* polygonOf(const std::vector<Point2D>& points) {
  Item* list = nullptr;
  Item* tail = nullptr;
  for (size_t i = 0; i < points.size(); ++i) {
    LineItem* line = newItemOf<LineItem>();
    line->typeCode = 14;
    line->geometry = straightSegment(points[i], points[(i + 1) % points.size()]);
    appendWithTail(line, &list, &tail);
  }
  return list;
}

// The convex hull of the points, counterclockwise.
std::vector<Point2D> convexHull(std::vector<Point2D> p) {
  // Sorted by x, then y, the points are passed once forward for the lower side and once back for
  // the upper one. At least one point is needed; rectangleCentreRegion passes eight.
  std::sort(p.begin(), p.end(), [](Point2D a, Point2D b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Point2D> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 1] - hull[k - 2], p[i] - hull[k - 2]) <= 0.0f) --k;
    // Points that do not turn left were dropped just before, including those on a straight side,
    // so the hull has true corners only.
    hull[k++] = p[i];
  }
  // The limit t keeps the way back from removing points of the finished lower side.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 1] - hull[k - 2], p[i - 1] - hull[k - 2]) <= 0.0f) --k;
    hull[k++] = p[i - 1];
  }
  // The way back ends at the starting point, which is thus stored twice; the second one is cut
  // off.
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

BoundingBox boxOfPoints(const std::vector<Point2D>& points) {
  BoundingBox box;
  // Starts inside out, so the first point sets all four sides. Without points the box stays that
  // way and meets no other box in boxesMeet.
  box.xmin = box.ymin = std::numeric_limits<float>::max();
  box.xmax = box.ymax = -std::numeric_limits<float>::max();
  for (Point2D p : points) {
    box.xmin = std::min(box.xmin, p.x), box.xmax = std::max(box.xmax, p.x);
    box.ymin = std::min(box.ymin, p.y), box.ymax = std::max(box.ymax, p.y);
  }
  return box;
}

BoundingBox boxOfList(const Item* list) {
  std::vector<Point2D> points;
  for (const Item* at = list; at; at = at->next)
    if (isLineKind(at->kind)) points.push_back(pathStart(*at)), points.push_back(pathEnd(*at));
  return boxOfPoints(points);
}

bool boxesMeet(const BoundingBox& a, const BoundingBox& b) {
  // Boxes that merely touch count as meeting.
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// Distance of the point from the region: 0 inside.
float distanceToRegion(Point2D p, const Item* region) {
  // With no region the distance is the largest float, so a comparison with a limit fails without a
  // separate test.
  if (!region) return std::numeric_limits<float>::max();
  if (classifyPointInList(p, region, kNear) <= 1) return 0.0f;
  return distanceToList(p, region);
}

// Turns about the origin, like turnedPoint. Both must use the same angle for points and outlines
// to stay together; the list passed in is left alone and the caller frees the copy.
Item* turnedCopy(const Item* list, float angle) {
  Item* copy = copyItemList(list);
  const float c = std::cos(angle), s = std::sin(angle);
  transformItemList(Transform2D{0.0f, 0.0f, c, -s, s, c}, copy);
  return copy;
}

Point2D turnedPoint(Point2D p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float normalisedAngle(float a) {
  const float turn = 2.0f * std::numbers::pi_v<float>;
  a = std::fmod(a, turn);
  // fmod keeps the sign of its argument, so -90 degrees needs one turn added to become 270.
  if (a < 0.0f) a += turn;
  return a;
}

// The candidate of the region nearest the point: the middles of its items
// and its interior point.
Point2D nearestRegionCandidate(const Item* region, Point2D reference) {
  // Remains (0, 0) when the region offers no candidate. Of two equally near candidates the earlier
  // one wins.
  Point2D best{};
  float bestDistance = std::numeric_limits<float>::max();
  auto consider = [&](Point2D p) {
    const float d = pointDistance(p, reference);
    if (d < bestDistance) bestDistance = d, best = p;
  };
  for (const Item* at = region; at; at = at->next) {
    if (!isLineKind(at->kind)) continue;
    Point2D m{};
    itemMidpoint(*at, m);
    consider(m);
  }
  Point2D inside{};
  if (interiorPointOfList(region, &inside)) consider(inside);
  return best;
}

// Unlike nearestRegionCandidate this can return any point of the region: the point itself when it
// lies inside, otherwise the nearest one on the border.
Point2D nearestRegionPoint(const Item* region, Point2D p) {
  if (classifyPointInList(p, region, kNear) <= 1) return p;
  Point2D foot = p;
  nearestPointOnList(region, p, &foot, nullptr, nullptr);
  return foot;
}

TextItem* labelText(const std::string& text, float height, float angle, Point2D at, int16_t font) {
  TextItem* t = newItemOf<TextItem>();
  t->typeCode = font;
  // Middle row and middle column, so the position given is the centre of the text.
  t->justification = 4;
  t->placement.size = height;
  t->placement.angle = angle;
  t->placement.position = at;
  packStdString(text, &t->text);
  return t;
}

// Stores the items as a numbered group under the parent and gives it the class. The items are
// handed over; without them, or when no tree comes of them, an empty node is stored so that the
// group exists all the same.
ItemTreeNode* addGroup(EngineContext* workspace, ItemTreeNode* parent, const std::string& name, int16_t number,
                       int16_t sectionClass, Item* items) {
  ItemTreeNode* node = nullptr;
  if (items) buildItemTreeIn(workspace, &items, 0, &node);
  if (!node) node = newNamedSectionNode("");
  ItemTreeNode* group = defineSection(node, name.c_str(), number, parent);
  if (group && group->record) group->record->sectionClass = sectionClass;
  return group;
}

// The section just stored whose first item is the given one.
ItemTreeNode* storedGroupHolding(ItemTreeNode* parent, const Item* first) {
  for (int n = itemNumberAtOrAfter(parent, 1); n < kNoItemNumber; n = nextItemNumber(parent, n)) {
    const SectionEntry entry = findEntry(parent, static_cast<int16_t>(n));
    // Compares addresses, not contents. This depends on the stored section holding the very item
    // that was passed to storeNewItem, under number 100.
    if (entry.section && entry.section->kind == kSectionNode && findItem(entry.section, 100) == first)
      return entry.section;
  }
  return nullptr;
}

std::string sectionName(const ItemTreeNode* section) {
  if (!section || !section->record) return {};
  std::string name(section->record->name.data(), section->record->name.size());
  // Names are filled up to a fixed length. The explicit 2 is needed because the zero character
  // would otherwise end the search set after the blank.
  const size_t end = name.find_first_of(std::string(" \0", 2));
  if (end != std::string::npos) name.resize(end);
  return name;
}

}  // namespace

// Shrinks the outline to the points where the centre of a w by h rectangle may lie. An outline of
// 100 by 60 and a rectangle of 20 by 10 leave 80 by 50, that is 10 less on the left and right and
// 5 less above and below. The result may consist of several loops, belongs to the caller, and is
// null when the rectangle does not fit.
Item* rectangleCentreRegion(float w, float h, const Item* outline) {
  const std::vector<Point2D> corners = cornersOf(outline);
  if (corners.size() < 3 || w < 0.0f || h < 0.0f) return nullptr;
  Item* region = polygonOf(corners);
  orientCounterclockwise(&region);
  // The centre keeps the rectangle off the outline: every edge swept by the
  // rectangle is taken away.
  const float hw = 0.5f * w, hh = 0.5f * h;
  for (size_t i = 0; i < corners.size() && region; ++i) {
    const Point2D a = corners[i], b = corners[(i + 1) % corners.size()];
    // The rectangle's four corners at both ends of the edge; their hull is the area covered when
    // the rectangle's centre slides along it.
    std::vector<Point2D> swept;
    for (Point2D e : {a, b})
      for (Point2D d : {Point2D{hw, hh}, Point2D{-hw, hh}, Point2D{-hw, -hh}, Point2D{hw, -hh}})
        swept.push_back(e + d);
    const std::vector<Point2D> hull = convexHull(swept);
    // A hull of fewer than three points comes from a rectangle without size, which takes nothing
    // away. The box test saves the costly combination for edges far from what is left.
    if (hull.size() < 3 || !boxesMeet(boxOfPoints(hull), boxOfList(region))) continue;
    Item* band = polygonOf(hull);
    // The combination builds a new list, so both inputs are freed before the result replaces the
    // region.
    Item* rest = combineOutlines(region, band, 1);
    freeItemList(&band);
    freeItemList(&region);
    region = rest;
  }
  if (!region) return nullptr;
  Item* kept = nullptr;
  // The region's items pass into the loops, each of which is then kept or freed, so the region
  // itself is not freed again.
  for (Item* loop : splitClosedRuns(region)) {
    // Comparing area with length drops slivers: a loop that is long but no wider than about the
    // tolerance leaves no real room for a centre.
    if (std::fabs(listSignedArea(loop)) > kPointToleranceD * double(listLength(loop))) {
      mergeAndCloseList(&loop, kNear, 0);
      appendItemChain(loop, &kept);
    } else {
      freeItemList(&loop);
    }
  }
  return kept;
}

// Estimates the largest size by trying a half and then a quarter of the outline's box and adding
// the room its centre still has. If the box is 100 by 60 and the region for 50 by 30 extends 50
// and 30, the estimate is 100 by 60. When neither part fits, the size of the box stands.
void maxRectangleSize(const Item* outline, float* width, float* height) {
  const BoundingBox box = boxOfList(outline);
  const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
  *width = w, *height = h;
  // Written as a negation so that a size that is not a number ends here as well.
  if (!(w > 0.0f && h > 0.0f)) return;
  for (float part : {0.5f, 0.25f}) {
    Item* region = rectangleCentreRegion(w * part, h * part, outline);
    if (!region) continue;
    *width = w * part + std::min(regionExtentInDirection(0.0f, region),
                                 regionExtentInDirection(std::numbers::pi_v<float>, region));
    *height = h * part + std::min(regionExtentInDirection(kHalfPi, region), regionExtentInDirection(-kHalfPi, region));
    // The first part that fits decides; the quarter is tried only when the half leaves no region.
    freeItemList(&region);
    return;
  }
}

// Searches the largest size that fits near the anchor. Mode 2 scales the default size, 3 varies
// the width at a fixed height and 4 the height at a fixed width; in any other mode the record
// stays unchanged.
void fitPlaceholderSize(PlaceholderRecord& r, const Item* outline, float wantedWidth, float wantedHeight,
                        Point2D anchor) {
  float a = 0.0f, b = 0.0f;
  maxRectangleSize(outline, &a, &b);
  float c = wantedWidth, d = wantedHeight;
  // A wish at or above the limit leaves no room to move, so it is set a little below: with a limit
  // of 100, 99.98 becomes 99.9.
  if (c > a - 0.03f) c = a - 0.1f;
  if (d > b - 0.03f) d = b - 0.1f;
  const int column = r.anchor % 3, row = r.anchor / 3;
  float widthLimit = a, heightLimit = b;
  if (Item* region = c > 0.0f && d > 0.0f ? rectangleCentreRegion(c, d, outline) : nullptr) {
    const float at0 = regionExtentInDirection(0.0f, region);
    const float atPi = regionExtentInDirection(std::numbers::pi_v<float>, region);
    const float up = regionExtentInDirection(kHalfPi, region);
    const float down = regionExtentInDirection(-kHalfPi, region);
    widthLimit = (row == 0 ? at0 : row == 2 ? atPi : std::min(at0, atPi)) + c;
    heightLimit = (column == 0 ? down : column == 2 ? up : std::min(up, down)) + d;
    freeItemList(&region);
  }
  auto fits = [&](float w, float h) {
    Item* region = w > 0.0f && h > 0.0f ? rectangleCentreRegion(w, h, outline) : nullptr;
    if (!region) return false;
    const Point2D centre{anchor.x + (float(column) - 1.0f) * w / 2.0f, anchor.y - (float(row) - 1.0f) * h / 2.0f};
    // Having room somewhere is not enough; the centre must also be near the anchor's. For 30 by 40
    // the diagonal is 50 and the distance may be up to 32.51.
    const bool near = distanceToRegion(centre, region) <= 0.65f * std::hypot(w, h) + 0.01f;
    freeItemList(&region);
    return near;
  };
  float lo = 0.0f, hi = 0.0f;
  if (r.fitMode == 2) {
    lo = 0.1f;
    // The scale is bounded by the tighter direction. The lower bound on the default sizes avoids a
    // division by zero.
    hi = std::min(widthLimit / std::max(r.defaultWidth, kNear), heightLimit / std::max(r.defaultHeight, kNear));
  } else if (r.fitMode == 3) {
    lo = 1.0f, hi = widthLimit;
  } else if (r.fitMode == 4) {
    lo = 1.0f, hi = heightLimit;
  } else {
    return;
  }
  auto sizeAt = [&](float v, float* w, float* h) {
    if (r.fitMode == 2) *w = v * r.defaultWidth, *h = v * r.defaultHeight;
    if (r.fitMode == 3) *w = v, *h = d;
    if (r.fitMode == 4) *w = c, *h = v;
  };
  // Stands for the lower bound until a size passes, so when nothing fits the bound itself is
  // returned untested.
  float best = lo;
  // Halves the interval 15 times, to 1/32768 of its width: a range of 100 ends at about 0.003.
  // This assumes that below a size that fits the smaller ones fit too.
  for (int step = 0; step < 15 && hi > lo; ++step) {
    const float mid = 0.5f * (lo + hi);
    float w = 0.0f, h = 0.0f;
    sizeAt(mid, &w, &h);
    if (fits(w, h)) {
      best = lo = mid;
    } else {
      hi = mid;
    }
  }
  float w = 0.0f, h = 0.0f;
  sizeAt(best, &w, &h);
  r.foundScale = r.fitMode == 2 ? best : 1.0f;
  r.foundWidth = w;
  r.foundHeight = h;
}

// Walks all sections below the root with a stack of its own instead of recursion and returns one
// more than the highest number in use, or 1 when there is none.
int nextPlaceholderNumber(ItemTreeNode* root) {
  int highest = 0;
  std::vector<ItemTreeNode*> pending{root};
  while (!pending.empty()) {
    ItemTreeNode* section = pending.back();
    pending.pop_back();
    if (!section) continue;
    forEachSectionEntry(section, [&](ItemTreeNode* child) {
      if (!child || child->kind == kExternalNode) return;
      if (child->record && child->record->sectionClass == kPlaceholderClass) {
        // buildPlaceholderSection stores the running number in the name of group 500, so "B12"
        // counts as 12. Changing the number or the name there breaks the count here.
        const SectionEntry numbered = findEntry(child, 500);
        const std::string name = sectionName(numbered.section);
        if (name.size() > 1) highest = std::max(highest, std::atoi(name.c_str() + 1));
      }
      // Placeholder sections are searched too, so placeholders nested inside them are counted.
      pending.push_back(child);
    });
  }
  return highest + 1;
}

// Fills an empty section with the groups 100 to 600. The rectangle stays with the caller, as the
// border and the filling are separate copies. Some values live in group names: the group number
// after "L", the running number after "B" and the kind after "X".
void buildPlaceholderSection(EngineContext* workspace, ItemTreeNode* section, const Item* rectangle, float angle,
                             const PlaceholderContents& c) {
  if (!section || !rectangle) return;
  if (section->record) section->record->sectionClass = kPlaceholderClass;
  Point2D centre{};
  if (!interiorPointOfList(rectangle, &centre)) centre = pathStart(*rectangle);

  Item* outline = copyItemList(rectangle);
  setListLineType(outline, 0, kPlaceholderLineType, true);
  // Groups without content are stored as well, so that the numbering of the section stays the
  // same.
  addGroup(workspace, section, "I", 100, 0, nullptr);
  addGroup(workspace, section, "L" + std::to_string(c.groupNumber), 200, c.lineClass, outline);
  addGroup(workspace, section, "W", 300, 0, nullptr);
  Item* texts = nullptr;
  // The expression is shown only when there is no label.
  const std::string first = !c.label.empty() ? c.label : c.expression;
  if (!first.empty()) appendItemChain(labelText(first, c.firstHeight, angle, centre, c.firstFont), &texts);
  if (!c.text.empty()) {
    TextItem* second = labelText(c.text, c.secondHeight, angle, centre, c.secondFont);
    if (texts) {
      TextItem* head = static_cast<TextItem*>(texts);
      // Two texts share the centre by moving apart along the turned upright direction: sizes 10
      // and 10 give 20 * 0.23 = 4.6 up for the first and 4.6 down for the second. A single text
      // stays in the centre.
      const float shift = (head->placement.size + second->placement.size) * 0.23f;
      const Point2D up{-std::sin(angle), std::cos(angle)};
      head->placement.position = {centre.x + up.x * shift, centre.y + up.y * shift};
      second->placement.position = {centre.x - up.x * shift, centre.y - up.y * shift};
    }
    appendItemChain(second, &texts);
  }
  addGroup(workspace, section, "T0", 400, c.lineClass, texts);
  Item* fill = copyItemList(rectangle);
  setListLineType(fill, 0, kPlaceholderLineType, true);
  addGroup(workspace, section, "B" + std::to_string(c.runningNumber), 500, c.fillClass, fill);
  addGroup(workspace, section, "X" + std::to_string(c.kind), 600, 0, nullptr);
}

// Reads the options, obtains a rectangle or an outline, fits a rectangle into the outline if
// needed and stores the section. Before storing starts, errors set a status and return.
void placeholdCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  auto given = [&](const char* option) { return optionGivenBySpelling(g, option); };
  auto slotOf = [&](const char* option) -> const ParameterSlot& { return parameterSlot(g, optionKeywordNumber(option)); };
  auto number = [&](const char* option, float fallback) {
    if (!given(option)) return fallback;
    const ParameterSlot& slot = slotOf(option);
    return slot.numberCount > 0 ? numberAt(g, slot.firstNumber) : fallback;
  };
  // An absent option or a missing value counts as success and leaves the preset value; false means
  // that a value was given but could not be read.
  auto length = [&](const char* option, int k, float* out) {
    if (!given(option)) return true;
    const ParameterSlot& slot = slotOf(option);
    return slot.numberCount <= k || getLengthValue(g, slot.firstNumber + k, unit, *out);
  };
  // False covers both an absent and an unreadable point, so callers check the status to tell them
  // apart.
  auto point = [&](const char* option, Point2D* out) {
    if (!given(option)) return false;
    const ParameterSlot& slot = slotOf(option);
    if (slot.numberCount < 2) return false;
    return getLengthValue(g, slot.firstNumber, unit, out->x) && getLengthValue(g, slot.firstNumber + 1, unit, out->y);
  };
  auto text = [&](const char* option) {
    std::string out;
    if (given(option)) getTextParamAsString(g, optionKeywordNumber(option), out);
    return out;
  };

  PlaceholderRecord record;
  float wantedWidth = 0.0f, wantedHeight = 0.0f;
  // LENgth is the extent along the rectangle's own x direction and WIDth the one along y.
  if (!length("LENgth", 0, &wantedWidth) || !length("WIDth", 0, &wantedHeight)) return;
  const bool defaultGiven = given("DLENGTH");
  Point2D defaults{10.0f, 10.0f};
  if (defaultGiven && !point("DLENGTH", &defaults) && !g.statusCode.isBlank()) return;
  record.defaultWidth = defaults.x, record.defaultHeight = defaults.y;
  record.wantedWidth = wantedWidth, record.wantedHeight = wantedHeight;
  // Row and column in one number, as in anchor / 3 and anchor % 3; the clamp keeps both between 0
  // and 2.
  record.anchor = static_cast<int16_t>(std::clamp(int(number("ENDPT", 0.0f)), 0, 8));
  const int kind = static_cast<int>(number("LN", 0.0f));
  const float inset = [&] {
    float d = 0.0f;
    return length("OFFset", 0, &d) ? d : 0.0f;
  }();
  // Catches a failed OFFset too, which the lambda above turns into 0.
  if (!g.statusCode.isBlank()) return;
  Point2D pick{}, divpt{}, by{};
  const bool hasPick = point("PICKUP", &pick);
  const bool hasDivpt = point("DIVPT", &divpt);
  const bool hasBy = point("BY", &by);
  if (!g.statusCode.isBlank()) return;

  PlaceholderContents contents;
  contents.kind = kind;
  contents.groupNumber = static_cast<int>(number("DN", 1.0f));
  contents.label = text("DESC");
  contents.text = text("TEXt");
  contents.expression = text("CALCEXPr");
  contents.image = text("PNG");
  // Without SIZe the labels take the workspace's text size.
  contents.firstHeight = workspace->textDefaults.size;
  if (!length("SIZe", 0, &contents.firstHeight)) return;
  // Set after SIZe was read, so the second text follows the first unless SIZETWO is given.
  contents.secondHeight = contents.firstHeight;
  if (!length("SIZETWO", 0, &contents.secondHeight)) return;
  if (given("CMYK")) {
    const int colour = defineColourParam(workspace);
    if (colour > 0 && colour < kNoColourNumber) contents.lineClass = static_cast<int16_t>(1000 + colour);
  }
  if (given("FONt")) {
    // The label's font; the second text keeps it (FONTTWO names no other
    // font in this edition).
    int font = contents.firstFont;
    (void)readTextFontParams(workspace, font);
    if (!g.statusCode.isBlank()) return;
    contents.firstFont = contents.secondFont = static_cast<int16_t>(font);
  }
  // Has to stand between the two colour options: the filling takes the line's colour, and FCMYK
  // may then replace it.
  contents.fillClass = contents.lineClass;
  if (given("FCMYK")) {
    const int colour = defineFillColourParam();
    if (colour > 0 && colour < kNoColourNumber) contents.fillClass = static_cast<int16_t>(1000 + colour);
  }
  if (!g.statusCode.isBlank()) return;

  // The rectangle from the listed lines, or the outline to place it in.
  Item* outline = nullptr;
  float angle = 0.0f;
  if (optionPresent(g, kLeadingArgument)) {
    ItemListEntry* list = nullptr;
    if (!leadingItemList(g, call.view->targetCursor, &list)) {
      releaseItemList(&list);
      return;
    }
    Item* items = nullptr;
    for (ItemListEntry* e = list; e; e = e->next)
      for (NumberRange* range = e->ranges; range; range = range->next)
        for (int n = itemNumberAtOrAfter(e->cursor.section, range->first); n < kNoItemNumber && n <= range->last;
             n = nextItemNumber(e->cursor.section, n)) {
          const SectionEntry entry = findEntry(e->cursor.section, static_cast<int16_t>(n));
          if (entry.item) {
            // Copies are chained, since linking the stored items themselves would break their
            // order in the section.
            Item* copy = copyItem(entry.item);
            copy->next = nullptr;
            appendItemChain(copy, &items);
          }
        }
    releaseItemList(&list);
    const int ok = rectangleFromItems(record, items);
    freeItemList(&items);
    if (!ok) {
      g.statusCode.set(status::UIDINV);
      return;
    }
    angle = record.angle;
  } else if (hasPick) {
    ItemFilterPtr filter = newItemFilter();
    makeRuleFilterKeepingItems(filter.get());
    const int part = partNumberOfPath(text("ITEMREF"));
    ItemTreeNode* tree = buildPanelBoundaryTree(workspace, filter.get(), part > 0 ? part : -1, true);
    outline = tracePanelInTree(workspace, tree, pick);
    // The traced outline is a list of its own and outlives the tree.
    freeItemTree(&tree);
    if (!outline) {
      g.statusCode.set(status::UINPTH);
      return;
    }
    mergeContinuingItems(outline, kNear, 0);
    mergeAndCloseList(&outline, kNear, 0);
    orientCounterclockwise(&outline);
  } else if (given("LONG")) {
    ItemListEntry* list = getItemListParam(g, optionKeywordNumber("LONG"), 0, call.view->targetCursor);
    if (!g.statusCode.isBlank()) {
      releaseItemList(&list);
      return;
    }
    // The search ends with the first entry that supplies lines; later ones are not added to the
    // outline.
    for (ItemListEntry* e = list; e && !outline; e = e->next)
      for (NumberRange* range = e->ranges; range && !outline; range = range->next) {
        const SectionEntry entry = findEntry(e->cursor.section, range->first);
        if (!entry.section) continue;
        forEachItemBelow(entry.section, [&](const Item* item) {
          if (!isLineKind(item->kind)) return;
          Item* copy = copyItem(item);
          copy->next = nullptr;
          appendItemChain(copy, &outline);
        });
        // The angle of the first text of the text section beside it.
        const SectionEntry texts = findEntry(e->cursor.section, 200);
        if (texts.section)
          forEachItemBelow(texts.section, [&](const Item* item) {
            if (item->kind == ItemKind::Text && angle == 0.0f) angle = static_cast<const TextItem*>(item)->placement.angle;
          });
      }
    releaseItemList(&list);
    orientCounterclockwise(&outline);
  }
  // The listed lines give a finished rectangle, the other two sources an outline; without either
  // there is nothing to place.
  if (!record.rectangle && !outline) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  if (given("ORIent")) {
    const float degrees = normalisedAngle(angle) * 180.0f / std::numbers::pi_v<float>;
    // The quarter turn nearest to the current angle is exchanged for the wanted one while the
    // remaining tilt is kept: 100 degrees is quarter 1, so ORIent 2 gives 190 and ORIent 0 gives
    // 10. A rectangle made from listed lines is not turned by this; only its texts follow.
    const int q = int(std::lround(degrees / 90.0f)) % 4;
    angle = normalisedAngle(angle + float(int(number("ORIent", 0.0f)) - q) * kHalfPi);
  }

  if (!record.rectangle) {
    // In the rectangle's frame: the outline turned back by the angle.
    Item* frame = turnedCopy(outline, -angle);
    freeItemList(&outline);
    squareOffCorners(2.0f, &frame);
    // The reference point is DIVPT, then the picked point, then a point inside the outline. Given
    // points must be turned like the outline to stay in the same frame.
    Point2D reference = hasDivpt ? turnedPoint(divpt, -angle) : hasPick ? turnedPoint(pick, -angle) : Point2D{};
    if (!hasDivpt && !hasPick && !interiorPointOfList(frame, &reference)) reference = pathStart(*frame);
    if (hasPick && std::fabs(inset) > kNear) {
      Item* inner = offsetOutlineCopy(frame, -inset);
      freeItemList(&frame);
      frame = inner;
      if (!frame) {
        g.statusCode.set(status::UIKNON);
        return;
      }
    }
    const int column = record.anchor % 3, row = record.anchor / 3;
    const bool widthOpen = wantedWidth < kNear;
    const bool heightOpen = wantedHeight < kNear && !widthOpen;
    // A negative width asks for scaling. If both sizes are open, the width is searched and the
    // height takes its default, so at most one of them varies on its own.
    record.fitMode = wantedWidth < 0.0f ? 2 : widthOpen ? 3 : heightOpen ? 4 : 0;
    float w = wantedWidth > kNear ? wantedWidth : record.defaultWidth;
    float h = wantedHeight > kNear ? wantedHeight : record.defaultHeight;
    auto anchorIn = [&](const Item* region) {
      if (kind == 4) {
        if (hasBy) return turnedPoint(divpt, -angle) + by;
        return nearestRegionPoint(region, reference);
      }
      return nearestRegionCandidate(region, reference);
    };
    bool usingDefault = false;
    if (record.fitMode != 0) {
      float c = wantedWidth > kNear ? wantedWidth : record.defaultWidth;
      float d = wantedHeight > kNear ? wantedHeight : record.defaultHeight;
      Item* region = nullptr;
      // The first try uses the full size, and each failure cuts it to 0.7. The tenth and last try
      // is at about 4 percent, so 100 has come down to 4.04.
      for (int k = 0; k < 10 && !(region = rectangleCentreRegion(c, d, frame)); ++k) c *= 0.7f, d *= 0.7f;
      if (region) {
        Point2D anchor = anchorIn(region);
        anchor = {anchor.x + (float(column) - 1.0f) * c / 2.0f, anchor.y - (float(row) - 1.0f) * d / 2.0f};
        freeItemList(&region);
        fitPlaceholderSize(record, frame, c, d, anchor);
        // Replaced only when a region was found; otherwise the wanted or default size goes on to
        // the steps below.
        w = record.foundWidth, h = record.foundHeight;
        usingDefault = record.fitMode == 2;
      }
    }
    // The region for the final size (2 smaller in a size that was searched).
    const bool searchedW = record.fitMode == 2 || record.fitMode == 3;
    const bool searchedH = record.fitMode == 2 || record.fitMode == 4;
    // A size searched to its limit leaves a region of hardly any width. Taking 2 off widens it by
    // about 2, which makes it usable for choosing a centre; the shift by 1 further down makes up
    // for it at an outer anchor.
    const float regionW = searchedW ? w - 2.0f : w;
    const float regionH = searchedH ? h - 2.0f : h;
    // The lower bound keeps the sizes from turning negative, which rectangleCentreRegion refuses.
    Item* region = rectangleCentreRegion(std::max(regionW, kNear), std::max(regionH, kNear), frame);
    // The first fallback is the default size, and only if the command named one.
    if (!region && defaultGiven) {
      w = record.defaultWidth, h = record.defaultHeight;
      usingDefault = true;
      region = rectangleCentreRegion(w, h, frame);
    }
    // With the anchor in the middle the rectangle may shrink on all sides, so up to ten smaller
    // sizes are tried. With another anchor the command ends with a status instead.
    for (int k = 0; !region && record.anchor == 4 && k < 10; ++k) {
      w *= 0.7f, h *= 0.7f;
      region = rectangleCentreRegion(w, h, frame);
    }
    if (!region) {
      freeItemList(&frame);
      g.statusCode.set(status::UIKNON);
      return;
    }
    Point2D centre{};
    if (record.anchor == 4) {
      if (!interiorPointOfList(region, &centre)) centre = pathStart(*region);
    } else {
      centre = anchorIn(region);
      if (usingDefault) {
        // Moves the centre by half the difference in size so that the anchored side stays put: a
        // width of 30 against a default of 10 at column 0 shifts it by 10 to the right. The middle
        // column does not move.
        centre.x += (w - record.defaultWidth) * (1.0f - float(column)) / 2.0f;
        centre.y += (h - record.defaultHeight) * (float(row) - 1.0f) / 2.0f;
      } else {
        // Half of the 2 taken off above: one to the right at column 0, one to the left at column 2
        // and nothing in the middle.
        if (widthOpen) centre.x += 1.0f - float(column);
        if (heightOpen) centre.y += float(row) - 1.0f;
      }
    }
    freeItemList(&region);
    freeItemList(&frame);
    Item* rectangle = nullptr;
    makeQuadrilateral({centre.x - w / 2, centre.y - h / 2}, {centre.x + w / 2, centre.y - h / 2},
                      {centre.x + w / 2, centre.y + h / 2}, {centre.x - w / 2, centre.y + h / 2}, &rectangle);
    // Turns the rectangle forward by the same angle the outline was turned back by, which returns
    // it to its place in the drawing.
    record.rectangle = turnedCopy(rectangle, angle);
    freeItemList(&rectangle);
    record.foundWidth = w, record.foundHeight = h;
  }

  contents.runningNumber = nextPlaceholderNumber(workspace->root);
  // The copy goes to the section tree, while the record's own rectangle is still needed for
  // building the groups and is released at the end.
  Item* stored = copyItemList(record.rectangle);
  // Remembered for its address, by which the new section is found again. The item is deleted soon
  // after, so nothing may read it later.
  const Item* first = stored;
  ItemTreeNode* parent = storeNewItem("DA", false, stored, kPlaceholderClass, true);
  ItemTreeNode* section = parent ? storedGroupHolding(parent, first) : nullptr;
  if (section) {
    // The builder lays the placeholder's groups out afresh.
    for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = itemNumberAtOrAfter(section, 1))
      deleteItemByNumber(section, static_cast<int16_t>(n));
    buildPlaceholderSection(workspace, section, record.rectangle, angle, contents);
  }
  releasePlaceholderRecord(record);
}

}  // namespace engine
