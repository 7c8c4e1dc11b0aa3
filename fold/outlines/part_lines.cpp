/*
 * Moves the ends of part lines onto their exact crossings, cuts corners with a new line, files
 * prepared trees under a part and reads a line type's cross-section into a closed list. Joining
 * and corner cutting share one helper that gives a crossing as distances along both lines; these
 * decide whether an end may move. The cross-section passes through stages in a fixed order: arcs
 * are moved while they still have centres, and corners are measured only once the arcs are lines.
 */
#include "fold/outlines/part_lines.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/type_params.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/design_file.h"
#include "fold/outlines/list_cleanup.h"
#include "platform/status_word.h"

namespace fold {

namespace {

constexpr int16_t kPerforation = 3;
constexpr int16_t kPartialCut = 4;
constexpr int16_t kReversePartialCut = 9;
constexpr int16_t kCutLine = 1;
constexpr int16_t kCornerLayer = 1;

bool joinsAtEnds(int16_t base) {
  return base == kPerforation || base == kPartialCut || base == kReversePartialCut;
}

engine::LineItem* straight(engine::Item* item) {
  engine::LineItem* line = engine::asLine(item);
  return line && line->geometry.radius < 0.0f ? line : nullptr;
}

// Where the lines through a and b cross: the point and the distances along
// each from its start. False for parallel lines.
bool crossing(const engine::SegmentGeom& a, const engine::SegmentGeom& b, engine::Point2D* at, float* da,
              float* db) {
  // Each line is its start plus a share of its vector; s and t are the shares. With a from (0,0)
  // to (10,0) and b from (4,-1) to (4,3), den is 40, s 0.4 and t 0.25: the crossing is 4 along a
  // and 1 along b. Shares outside 0 to 1 are crossings beyond an end and are kept.
  const float ux = a.end.x - a.start.x, uy = a.end.y - a.start.y;
  const float vx = b.end.x - b.start.x, vy = b.end.y - b.start.y;
  const float den = ux * vy - uy * vx;
  if (std::fabs(den) < 1e-9f || a.length <= 0.0f || b.length <= 0.0f) return false;
  const float wx = b.start.x - a.start.x, wy = b.start.y - a.start.y;
  const float s = (wx * vy - wy * vx) / den;
  const float t = (wx * uy - wy * ux) / den;
  *at = engine::Point2D{a.start.x + s * ux, a.start.y + s * uy};
  *da = s * a.length;
  *db = t * b.length;
  return true;
}

// The crossing lies within reach of the item and near one of its ends.
bool nearAnEnd(float d, float length) {
  if (d < -kCrossingReach || d > length + kCrossingReach) return false;
  const float h = length / 2.0f;
  const float e = std::fabs(d - h) - h;
  return e > -0.7f * h && e > -4.0f && e < kCrossingReach;
}

void moveNearerEnd(engine::LineItem* line, float d, engine::Point2D to) {
  engine::moveItemEnd(d > line->geometry.length / 2.0f ? engine::kMoveEnd : engine::kMoveStart, to, *line);
}

}  // namespace

void joinCrossingEnds(engine::EngineContext* workspace, engine::Item* items) {
  std::vector<engine::LineItem*> lines;
  for (engine::Item* i = items; i; i = i->next)
    if (engine::LineItem* l = straight(i); l && joinsAtEnds(engine::itemBaseLineType(workspace, l)))
      lines.push_back(l);
  for (engine::LineItem* p : lines)
    for (engine::LineItem* r : lines) {
      if (p == r || p->typeCode != r->typeCode) continue;
      engine::Point2D at{};
      float dp = 0.0f;
      float dr = 0.0f;
      if (!crossing(p->geometry, r->geometry, &at, &dp, &dr)) continue;
      if (!nearAnEnd(dp, p->geometry.length) || !nearAnEnd(dr, r->geometry.length)) continue;
      // A crossing that is already an end of both lines leaves nothing to move, which is the usual
      // case when a joined pair comes up again in the other order. If it is an end of one line
      // only, the other still has to be brought to it.
      if (engine::hypotLength(at - p->geometry.start) < 1e-6f ||
          engine::hypotLength(at - p->geometry.end) < 1e-6f) {
        if (engine::hypotLength(at - r->geometry.start) < 1e-6f ||
            engine::hypotLength(at - r->geometry.end) < 1e-6f)
          continue;
      }
      moveNearerEnd(p, dp, at);
      moveNearerEnd(r, dr, at);
    }
}

// Take a corner at (0,0), the first item along x to (10,0), the second along y to (0,10), and
// distances 2 and 3. The second shifted by 3 crosses the first at (3,0), the first shifted by 2
// crosses the second at (0,2), and the link joins these points. Every test comes before the first
// move, so a false result leaves both items untouched.
bool cutCornerBetween(engine::Point2D corner, engine::Item* first, float firstDistance, engine::Item* second,
                      float secondDistance, engine::Item** out) {
  engine::LineItem* a = straight(first);
  engine::LineItem* b = straight(second);
  if (!a || !b) return false;
  auto mid = [](const engine::SegmentGeom& g) { return engine::midPoint(g.start, g.end); };
  // The item offset by the distance towards the other item's midpoint.
  auto offsetTowards = [&](const engine::SegmentGeom& g, float d, engine::Point2D towards) {
    const float ux = (g.end.x - g.start.x) / g.length, uy = (g.end.y - g.start.y) / g.length;
    float nx = -uy, ny = ux;
    // The normal is turned to the side of the other item's middle, so neither the item's drawing
    // direction nor the sign of the distance matters.
    if (nx * (towards.x - corner.x) + ny * (towards.y - corner.y) < 0.0f) {
      nx = -nx;
      ny = -ny;
    }
    engine::SegmentGeom o = g;
    const float k = std::fabs(d);
    o.start = {g.start.x + k * nx, g.start.y + k * ny};
    o.end = {g.end.x + k * nx, g.end.y + k * ny};
    return o;
  };
  const engine::SegmentGeom offA = offsetTowards(a->geometry, firstDistance, mid(b->geometry));
  const engine::SegmentGeom offB = offsetTowards(b->geometry, secondDistance, mid(a->geometry));
  const float reach = 2.0f * (std::fabs(firstDistance) + std::fabs(secondDistance));
  engine::Point2D onA{}, onB{};
  float da = 0.0f, db = 0.0f, unused = 0.0f;
  if (!crossing(a->geometry, offB, &onA, &da, &unused) || !crossing(b->geometry, offA, &onB, &db, &unused))
    return false;
  if (da < -reach || da > a->geometry.length + reach || db < -reach || db > b->geometry.length + reach)
    return false;
  // The end of each item nearer the corner moves.
  auto cornerEnd = [&](const engine::SegmentGeom& g) {
    return engine::hypotLength(g.end - corner) < engine::hypotLength(g.start - corner) ? engine::kMoveEnd
                                                                                       : engine::kMoveStart;
  };
  engine::moveItemEnd(cornerEnd(a->geometry), onA, *a);
  engine::moveItemEnd(cornerEnd(b->geometry), onB, *b);
  engine::LineItem* link = static_cast<engine::LineItem*>(engine::copyItem(a));
  link->next = nullptr;
  link->geometry = engine::SegmentGeom{engine::hypotLength(onA - onB), -1.0f, onA, onB, {}, 0.0f};
  link->typeCode = kCutLine;
  link->pen = kCornerLayer;
  engine::appendItem(out, link);
  return true;
}

void attachNamedSection(engine::ItemTreeNode* parent, engine::ItemTreeNode* tree, const char* name) {
  constexpr int kSectionStep = 10;
  if (!tree || !parent) return;
  engine::defineSection(tree, name, static_cast<int16_t>(engine::lastItemNumber(parent) + kSectionStep), parent);
}

namespace {

constexpr float kProfileTolerance = engine::kPointTolerance;
constexpr float kProfileBand = 0.2f;
constexpr float kCornerCross = 0.5f;
constexpr float kCornerSpan = 0.4f;

// Moves the profile so that x = 0 is the middle of its box and y = 0 the
// lowest bottom of the items crossing the band around that middle.
void placeProfile(engine::Item* list) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  const float e = (box.xmin + box.xmax) / 2.0f;
  // For a box from 0 to 10 in x, e is 5 and f is 2, so the items reaching into 3 to 7 set the
  // height. A leg hanging lower between 0 and 1 does not count.
  const float f = kProfileBand * (box.xmax - box.xmin);
  float g = box.ymax;
  for (engine::Item* i = list; i; i = i->next) {
    engine::BoundingBox b;
    engine::itemBox(i, &b);
    if (b.xmax >= e - f && b.xmin <= e + f) g = std::min(g, b.ymin);
  }
  if (g >= box.ymax) g = box.ymin;
  for (engine::Item* i = list; i; i = i->next)
    if (engine::LineItem* l = engine::asLine(i)) {
      engine::SegmentGeom& s = l->geometry;
      s.start = {s.start.x - e, s.start.y - g};
      s.end = {s.end.x - e, s.end.y - g};
      // Arcs are still arcs at this stage, so their centres must move with their ends.
      s.centre = {s.centre.x - e, s.centre.y - g};
    }
}

// Marks the corners (marker 1 on the line before one) and turns the list
// to start after the first corner.
void markProfileCorners(engine::Item** list) {
  std::vector<engine::LineItem*> lines;
  for (engine::Item* i = *list; i; i = i->next)
    if (engine::LineItem* l = engine::asLine(i)) lines.push_back(l);
  const size_t n = lines.size();
  size_t firstAfterCorner = n;
  for (size_t k = 0; k < n; ++k) {
    engine::LineItem* prev = lines[(k + n - 1) % n];
    engine::LineItem* cur = lines[k];
    const engine::SegmentGeom& a = prev->geometry;
    const engine::SegmentGeom& b = cur->geometry;
    const float ax = (a.end.x - a.start.x) / a.length, ay = (a.end.y - a.start.y) / a.length;
    const float bx = (b.end.x - b.start.x) / b.length, by = (b.end.y - b.start.y) / b.length;
    const float cross = std::fabs(ax * by - ay * bx);
    const bool corner = cross > kCornerCross || (cross * a.length > kCornerSpan && cross * b.length > kCornerSpan);
    prev->marker = corner ? 1 : 0;
    if (corner && firstAfterCorner == n) firstAfterCorner = k;
  }
  if (firstAfterCorner == 0 || firstAfterCorner >= n) return;
  // The list is closed into a ring and opened before the first line after a corner: 4 lines with
  // index 2 come out as 2, 3, 0, 1.
  lines[n - 1]->next = lines[0];
  lines[firstAfterCorner - 1]->next = nullptr;
  *list = lines[firstAfterCorner];
}

}  // namespace

// *colour is written before the design is opened, so it can be set even when null is returned;
// without a COLOR variable it keeps the caller's value.
engine::ItemListPtr loadLineTypeProfile(engine::EngineContext* workspace, int lineType, int32_t* colour) {
  platform::StatusWord status;
  constexpr int kUserTypeBase = 40;
  if (lineType <= 0 || !workspace) return nullptr;
  // A user type code and its bare definition number lead to the same group: 43 and 3 both read
  // TYPES.TP3.
  const int n = lineType > kUserTypeBase ? lineType - kUserTypeBase : lineType;
  const std::string group = "TYPES.TP" + std::to_string(n) + ".";
  std::string fileName;
  engine::getStringVariableStd(&workspace->variables.store, status, group + "WNAME$", fileName);
  if (fileName.empty()) return nullptr;
  float value = 0.0f;
  if (colour && engine::getNumberVariable(&workspace->variables.store, status, group + "COLOR", value))
    *colour = static_cast<int32_t>(value);
  engine::Item* items = engine::openDesignFile(fileName.c_str(), engine::kDesignLinesAndArcs);
  if (!items) return nullptr;
  for (engine::Item** slot = &items; *slot;) {
    engine::LineItem* l = engine::asLine(*slot);
    // Tiny items go first because markProfileCorners divides by the line lengths. slot is the link
    // to the current item, so dropping the head needs no special case.
    if (l && l->geometry.length < kProfileTolerance) {
      engine::Item* dropped = *slot;
      *slot = dropped->next;
      dropped->next = nullptr;
      engine::freeItem(&dropped);
    } else {
      slot = &(*slot)->next;
    }
  }
  engine::Chain* chains =
      engine::collectSectionChains(workspace, items, engine::kChainMatching, 0.0f, kProfileTolerance);
  if (!chains || chains->next) {
    engine::freeChainList(chains);
    return nullptr;
  }
  engine::ItemListPtr profile(chains->items);
  // The profile owns the items now, so the chain has to let go of them before it is freed.
  chains->items = nullptr;
  engine::freeChain(&chains);
  if (engine::itemListSignedArea(profile.get()) < 0.0) engine::reverseItemList(profile.head());
  placeProfile(profile.get());
  tessellateArcs(profile.head());
  markProfileCorners(profile.head());
  return profile;
}

}  // namespace fold
