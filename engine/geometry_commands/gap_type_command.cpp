/*
 * Turns a hand-drawn pattern of pieces into one line or path that carries a user line type.
 * gapTypeCommand reads the options and measures copies of the listed items, so the stored items
 * stay as they are until the final replacement. Base type -1 goes through measureZipperProfile,
 * which reads the shape of a tooth; other base types go through measureCutGapPattern, which reads
 * how the pieces start and end against the reference points. Either result is written as number
 * lists into a LineTypeDefinition, which is matched against the existing types and defined anew
 * when none is equal.
 */
#include "engine/geometry_commands/gap_type_command.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/command_tables.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/user_line_types.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/replacement_section.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/section_chains.h"
#include "engine/scan/filter_collections.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kGapLengthOption = 121;
constexpr int kOptionBaseType = 123;
constexpr int kOptionCut = 149;
constexpr int kOptionName = 236;
constexpr int kOptionPoints = 265;
// measureZipperProfile leaves items of this type out before it builds chains, so that they take no
// part in the tooth count or the repeat.
constexpr int16_t kZipperLinkType = 14;
constexpr int16_t kGapSectionClass = 1000;
// Collecting stops at nine straight pieces. The profile needs to tell two or three pieces from
// other counts, so a longer list would change nothing.
constexpr int kMaxStraightPieces = 9;
constexpr float kLandStep = 1.5875f;
// A code from matchLineTypeDefinition that exceeds this plus the number of line types means that
// no existing type is equal. With 5 types, 45 is still a match and 46 asks for a new definition.
constexpr int kFirstUserCode = 40;

void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }

// The turn that carries the unit direction u onto the x axis, and back.
Transform2D turnOnto(Point2D u) { return Transform2D{0.0f, 0.0f, u.x, u.y, -u.y, u.x}; }
Transform2D turnBack(Point2D u) { return Transform2D{0.0f, 0.0f, u.x, -u.y, u.y, u.x}; }

// The chain of a list nearest to p and its distance.
const Chain* nearestChain(const Chain* chains, Point2D p, float* distance) {
  const Chain* best = nullptr;
  // An empty list leaves this value as the distance and gives null, so a missing kind of piece
  // loses the comparison of distances in measureCutGapPattern. On a tie the strict test below
  // keeps the earlier chain.
  float bestDistance = 1e30f;
  for (const Chain* c = chains; c; c = c->next) {
    const float d = distanceToList(p, c->items);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  if (distance) *distance = bestDistance;
  return best;
}

float chainLength(const Chain* chain) { return chain ? itemListLength(chain->items) : 0.0f; }

// The distance along the item from its start to the foot of p, negative
// when the foot lies before the start (a Bezier's foot is clamped to it).
float signedAlong(const Item& item, Point2D p) {
  if (const LineItem* line = asLine(&item)) {
    // The projection is not limited to the segment, so a point 3 before the start of a line gives
    // -3. measureCutGapPattern relies on that sign to find a gap at the first reference point.
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    projectPointOnSegment(p, line->geometry, foot, along, offset);
    return along;
  }
  Point2D foot;
  float along = 0.0f;
  float distance = 0.0f;
  nearestPointOnItem(p, item, &foot, &along, &distance);
  return along;
}

// The copy nearest p.
const Item* nearestCopy(const Item* copies, Point2D p) {
  Point2D foot;
  float along = 0.0f;
  return nearestItemInList(copies, p, &foot, &along);
}

// Each copy turned to run the way the path runs at its middle, the copies
// then ordered by the distance of their middles along the path.
void orientAlongPath(EngineContext* workspace, const Item* path, Item** copies) {
  std::vector<std::pair<float, Item*>> order;
  for (Item* item = *copies; item;) {
    Item* next = item->next;
    // The item is cut off before it is measured and reversed, so that its link cannot drag the
    // rest of the list along. The loop has already saved the follower in next.
    item->next = nullptr;
    const float half = itemLength(item) / 2;
    CurveFrame middle;
    pointAndTangentOnItem(workspace, *item, half, &middle);
    float alongPath = 0.0f;
    Point2D foot;
    const Item* onPath = nearestItemInList(path, middle.point, &foot, &alongPath);
    if (onPath) {
      Point2D f2;
      float alongItem = 0.0f;
      float distance = 0.0f;
      // The middle is projected again, now onto the single path item found above, because
      // pointAndTangentOnItem takes a distance within one item.
      nearestPointOnItem(middle.point, *onPath, &f2, &alongItem, &distance);
      CurveFrame there;
      pointAndTangentOnItem(workspace, *onPath, alongItem, &there);
      // A negative product of the two tangents means that the piece runs against the path. The
      // reversal makes its start the end nearer to the path's start, which the signed distances at
      // both reference points depend on.
      if (dot(middle.tangent, there.tangent) < 0.0f) (void)reverseItem(*item);
    }
    order.emplace_back(alongPath, item);
    item = next;
  }
  // A stable exchange of neighbours, as the pieces are usually in order.
  for (std::size_t pass = 0; pass < order.size(); ++pass) {
    bool swapped = false;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      // Equal distances are not exchanged, so pieces at the same place keep their drawn order. The
      // outer loop ends as soon as a pass makes no exchange.
      if (order[i + 1].first < order[i].first) {
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  *copies = nullptr;
  for (auto& [along, item] : order) appendItem(copies, item);
}

Chain* chainsOf(EngineContext* workspace, Item* items) {
  // An empty list gives no chains, which the callers read as no pieces of that kind. The chains
  // take over the items, so the callers release them with freeChainList and not item by item.
  if (!items) return nullptr;
  return collectSectionChains(workspace, items, kChainAnyNeighbour, 0.0f, kPointTolerance);
}

// The items of the list whose line type is (or, with !same, is not) the type.
Item* copiesOfType(const Item* list, int16_t type, bool same) {
  Item* out = nullptr;
  for (const Item* item = list; item; item = item->next) {
    if ((item->typeCode == type) != same) continue;
    // copyItemList copies the followers too, so the copy is cut after its first item and the rest
    // is freed. Without the cut, pieces of the other type would come along.
    Item* one = copyItemList(item);  // the item and its followers
    Item* rest = one->next;
    one->next = nullptr;
    freeItemList(&rest);
    appendItem(&out, one);
  }
  return out;
}

std::string formatValues(const char* format, std::initializer_list<double> values) {
  std::string out;
  char buffer[64];
  const char* f = format;
  for (double v : values) {
    std::snprintf(buffer, sizeof buffer, f, v);
    // The values are separated by single spaces with none at the ends: "%7.5f" with 0.5 and 12
    // gives "0.50000 12.00000".
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}

}  // namespace

// Measures in steps, each filling more of the profile, and returns early when the pieces do not
// support the next one. Fewer than two chains leave the defaults; a tooth without two or three
// straight pieces leaves the repeat, the direction and the height of its box as width. The joined
// list is read only, since the turning is done on copies.
ZipperProfile measureZipperProfile(EngineContext* workspace, const Item* joined) {
  ZipperProfile p;
  Item* copies = nullptr;
  for (const Item* item = joined; item; item = item->next) {
    if (item->typeCode == kZipperLinkType) continue;
    Item* one = copyItemList(item);
    Item* rest = one->next;
    one->next = nullptr;
    freeItemList(&rest);
    appendItem(&copies, one);
  }
  Chain* chains = chainsOf(workspace, copies);
  if (!chains || !chains->next) {
    freeChainList(chains);
    return p;
  }
  const Chain* second = chains->next;
  const Chain* lastChain = chains;
  while (lastChain->next) lastChain = lastChain->next;
  // The repeat is taken between equal points of two neighbouring teeth, their ends, so the shape
  // of a tooth does not enter into it. Ends at (10, 0) and (22, 0) give a repeat of 12 and the
  // direction (1, 0).
  const Point2D firstEnd = curveItemEnd(*lastItemOf(chains->items));
  const Point2D secondEnd = curveItemEnd(*lastItemOf(second->items));
  p.repeat = length(secondEnd - firstEnd);
  p.direction = normalizedOr(secondEnd - firstEnd, kPointTolerance, Point2D{1.0f, 0.0f});
  const Transform2D turn = turnOnto(p.direction);
  // The second tooth and the last one are copied out before the chains are freed. They are turned
  // by the same angle, so that heights and runs can be read directly as y and x differences.
  ItemListPtr tooth(copyItemList(second->items));
  ItemListPtr last(copyItemList(lastChain->items));
  freeChainList(chains);
  transformItemList(turn, tooth.get());
  transformItemList(turn, last.get());
  BoundingBox box;
  itemListBox(tooth.get(), &box);
  p.width = box.ymax - box.ymin;
  std::vector<const LineItem*> straight;
  for (const Item* item = tooth.get(); item && straight.size() < kMaxStraightPieces; item = item->next) {
    const LineItem* line = asLine(item);
    if (line && isStraight(line->geometry)) straight.push_back(line);
  }
  if (straight.size() != 2 && straight.size() != 3) return p;
  p.threePieces = straight.size() == 3;
  const SegmentGeom& l1 = straight[0]->geometry;
  const SegmentGeom& l2 = straight[1]->geometry;
  // With two straight pieces the tooth's own end closes the base. With three, the point where the
  // second and third pieces meet takes its place, so that a rounded corner between them does not
  // shift the measure; without a crossing it is the start of the third piece.
  Point2D r = curveItemEnd(*lastItemOf(tooth.get()));
  if (p.threePieces) {
    const SegmentGeom& l3 = straight[2]->geometry;
    Point2D hits[2];
    if (intersectSegmentsBounded(l2, l3, box.ymax - box.ymin, hits) >= 1) r = hits[0];
    else r = l3.start;
    p.run2 = l3.end.x - r.x;
    p.width2 = std::fabs(l3.end.y - r.y);
  }
  // The base line lies on the side of the box that the second piece starts nearer to, and a tie
  // goes to the top. With a box from 0 to 4 and a start at 3, the distances are 1 and 3, so the
  // base is the top.
  p.otherSide = box.ymax - l2.start.y <= l2.start.y - box.ymin;
  const float baseHeight = p.otherSide ? box.ymax : box.ymin;
  int found = 0;
  // The foot of the first flank is where its line meets the base height. A flank that does not
  // meet it keeps its own start, which makes the run 0.
  Point2D b = l1.start;
  lineIntersectionFlag(l1.start, l1.end, Point2D{box.xmin, baseHeight}, Point2D{box.xmax, baseHeight}, found, b);
  if (!found) b = l1.start;
  p.run = b.x - l1.start.x;
  p.base = r.x - b.x;
  p.offset = r.y - baseHeight;
  p.width = l1.start.y - baseHeight;
  // Heights measured down from a top base come out negative. Both are turned round, so that width
  // and offset mean the same on either side; the side itself goes into the sign of the width in
  // the definition.
  if (p.otherSide) {
    p.offset = -p.offset;
    p.width = -p.width;
  }
  const Item* afterL1 = straight[0]->next;
  // An item between the first two straight pieces is a rounded corner, and its radius is the
  // blend. When the two follow each other directly the blend stays 0.
  if (afterL1 && afterL1 != straight[1]) {
    if (const LineItem* blend = asLine(afterL1)) p.blend = std::fabs(blend->geometry.radius);
  }
  // The slope is the rise of the second piece divided by its length. Below 0.0005 the piece counts
  // as level and its land can be measured; a sloping or three-piece tooth gets the fixed step.
  const float slope = l2.length > 0.0f ? (l2.end.y - l2.start.y) / l2.length : 0.0f;
  if (p.threePieces || std::fabs(slope) >= 0.0005f) {
    p.land = kLandStep;
  } else {
    // The last tooth may end in a longer or shorter piece than the second, so the difference of
    // their final pieces corrects the base.
    p.land = p.base + itemLength(lastItemOf(last.get())) - itemLength(lastItemOf(tooth.get()));
    const float unitScale = workspace ? workspace->variables.store.unitScale : 1.0f;
    const float q = unitScale >= 10.0f ? kLandStep : 1.0f;
    // The land is rounded down to whole steps, with 0.002 added so that a value just short of a
    // step still reaches it. With a step of 1, 3.9985 becomes 4 and 3.4 becomes 3; a land below
    // one step, such as 0.6, stays unrounded.
    const float w = std::floor((p.land + 0.002f) / q);
    if (w > 0.0f) p.land = w * q;
  }
  return p;
}

// Takes over the copies and leaves the new path to the caller. At least two points are needed,
// since both ends of the pattern are measured against the first and last. The pieces are first put
// in path order and direction; first and last are then measured, and the land is chosen from them.
CutGapMeasure measureCutGapPattern(EngineContext* workspace, int baseType, const std::vector<Point2D>& points,
                                   float gap, float cut, Item* copies, Item** path) {
  CutGapMeasure m;
  *path = nullptr;
  // The reference path: arcs through the points in threes (two points: the
  // straight line between them).
  for (std::size_t i = 0; 2 * i + 2 < points.size(); ++i) {
    // Neighbouring arcs share a point: five points give one arc through points 0, 1 and 2 and
    // another through 2, 3 and 4.
    LineItem* arc = makeLine(points[2 * i], points[2 * i + 2]);
    arcThroughThreePoints(points[2 * i], points[2 * i + 1], points[2 * i + 2], arc->geometry);
    appendItem(path, arc);
  }
  if (!*path && points.size() == 2) appendItem(path, makeLine(points[0], points[1]));
  ItemListPtr pieces(copies);
  if (*path) {
    // The list is released for the call because orientAlongPath relinks it and may give it a new
    // head, which is then taken back into ownership.
    Item* list = pieces.release();
    orientAlongPath(workspace, *path, &list);
    pieces = ItemListPtr(list);
  }
  const Point2D p0 = points.front();
  const Point2D pk = points.back();
  if (baseType == 5 || baseType == 15 || baseType == 254 || baseType == 255 || baseType == 256) {
    // For these base types the gaps are drawn pieces too, told apart by line type: 8 for base type
    // 256, 223 for 254 and 255, and 2 for 5 and 15. Pieces of other types count as cuts.
    m.gapType = baseType == 256 ? 8 : baseType >= 254 ? 223 : 2;
    Chain* gaps = chainsOf(workspace, copiesOfType(pieces.get(), static_cast<int16_t>(m.gapType), true));
    Chain* cuts = chainsOf(workspace, copiesOfType(pieces.get(), static_cast<int16_t>(m.gapType), false));
    float gapDistance = 1e30f;
    float cutDistance = 1e30f;
    const Chain* firstGap = nearestChain(gaps, p0, &gapDistance);
    const Chain* firstCut = nearestChain(cuts, p0, &cutDistance);
    // The pattern starts with whichever kind lies nearer to the first reference point, and a tie
    // goes to the gap. The end is then measured on the same kind.
    if (cuts && cutDistance < gapDistance) {
      m.startsWithCut = true;
      m.first = chainLength(firstCut);
      m.last = chainLength(nearestChain(cuts, pk, nullptr));
    } else {
      m.first = chainLength(firstGap);
      m.last = chainLength(nearestChain(gaps, pk, nullptr));
    }
    freeChainList(gaps);
    freeChainList(cuts);
  } else {
    m.gapType = 0;
    const Item* atStart = nearestCopy(pieces.get(), p0);
    // Here the gaps are empty space. If the first piece starts 3 beyond the reference point, the
    // point's foot lies at -3 and the first gap is 3.
    m.first = atStart ? -signedAlong(*atStart, p0) : 0.0f;
    // A point on the first piece, or within the tolerance of its start, means that the pattern
    // begins with a cut, so the chain lengths at both ends are measured instead of gaps.
    if (m.first < kPointTolerance) {
      Chain* chains = chainsOf(workspace, copyItemList(pieces.get()));
      m.startsWithCut = true;
      m.first = chainLength(nearestChain(chains, p0, nullptr));
      m.last = chainLength(nearestChain(chains, pk, nullptr));
      freeChainList(chains);
    } else {
      const Item* atEnd = nearestCopy(pieces.get(), pk);
      // The foot of the last point minus the piece's length is the space after it: a foot at 12 on
      // a piece of length 10 gives 2.
      m.last = atEnd ? signedAlong(*atEnd, pk) - itemLength(atEnd) : 0.0f;
    }
  }
  // The land the pattern starts with, and how it ends.
  const float piece = m.startsWithCut ? cut : gap;
  if (std::fabs(m.first - m.last) < 0.01f) {
    // Equal ends start the pattern in the middle of a piece, and whole periods are added while the
    // end piece is longer than that allows. With a cut of 5, a gap of 2 and cuts of 12 at the
    // ends, 2.5 becomes 9.5. The test of gap + cut keeps the loop from running forever on a period
    // of zero.
    m.land = piece / 2;
    while (m.land + piece - kPointTolerance < m.first && gap + cut > 0.0f) m.land += gap + cut;
    m.landAtEnd = 0;
  } else if (std::fabs(m.last - gap) < kPointTolerance && std::fabs(m.first - gap) > kPointTolerance) {
    // The ends differ and the last one is a full gap, so the pattern is set from that end. With a
    // gap of 3, a first of 1 and a last of 3 give a land of 3 and landAtEnd 2.
    m.land = m.last;
    m.landAtEnd = 2;
  } else {
    m.land = m.first;
    m.landAtEnd = 1;
  }
  return m;
}

// Checks and reads everything before it creates or stores anything. Whatever is built later must
// be released on the way out: the listed entries by releaseItemList, the copies by their
// ItemListPtr or by the measuring call that takes them, and the result by freeItemList if the type
// cannot be defined.
void gapTypeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !workspace->root || !view) return setStatus(status::UWSCUR);
  for (int option : {option::kLeadingArgument, kOptionBaseType, kOptionPoints, kGapLengthOption, kOptionCut, kOptionName})
    if (!optionPresent(g, option)) return setStatus(status::UIDMIS);
  const float scale = currentUnitScale();
  std::vector<Point2D> points;
  const ParameterSlot& to = parameterSlot(g, kOptionPoints);
  // Numbers are taken in pairs, so an odd one at the end is left out.
  for (int i = 0; i + 1 < to.numberCount; i += 2)
    points.push_back(Point2D{numberAt(g, to.firstNumber + i), numberAt(g, to.firstNumber + i + 1)} * scale);
  if (points.size() < 2) return setStatus(status::UIDMIS);
  int16_t baseType = 0;
  if (!getSignedIntParam(g, kOptionBaseType, 1.0f, baseType)) return;
  float gap = 0.0f;
  float cut = 0.0f;
  if (!getLengthParam(g, kGapLengthOption, scale, gap) || !getLengthParam(g, kOptionCut, scale, cut)) return;
  std::string name;
  if (!getShortTextParamAsString(g, kOptionName, name)) return;
  ItemListEntry* list = nullptr;
  if (!leadingItemList(g, view->targetCursor, &list) || !list) {
    releaseItemList(&list);
    // A status that the list reader has already set is more exact and is kept; the general one
    // fills in when there is none.
    if (engineStatus().statusCode.isBlank()) setStatus(status::UIDMIS);
    return;
  }
  ItemListPtr copies(collectItemListElements(list));
  if (!copies) {
    releaseItemList(&list);
    return setStatus(status::UILNEX);
  }
  int16_t pointage = 0;
  if (const LineItem* first = asLine(copies.get())) pointage = first->pointage;
  else if (const BezierItem* curve = asBezier(copies.get())) pointage = curve->pointage;

  LineTypeDefinition definition;
  definition.kind = baseType;
  definition.rules = "0 0 0 0 0 0 0";
  Item* result = nullptr;
  if (baseType == -1) {
    // The teeth in a row along the first two reference points, joined.
    const Point2D d = normalizedOr(points[1] - points[0], kPointTolerance, Point2D{1.0f, 0.0f});
    Chain* chains = chainsOf(workspace, copies.release());
    std::vector<Chain*> row;
    for (Chain* c = chains; c; c = c->next) row.push_back(c);
    for (Chain* c : row) {
      const Point2D s = curveItemStart(*c->items);
      const Point2D e = curveItemEnd(*lastItemOf(c->items));
      // A tooth drawn against the row's direction is reversed, so that its end is the leading end.
      // The repeat is measured between ends and would otherwise mix starts with ends.
      if (dot(e, d) < dot(s, d)) reverseItemChain(&c->items);
    }
    auto key = [&](const Chain* c) { return dot(curveItemStart(*c->items), d); };
    for (std::size_t pass = 0; pass < row.size(); ++pass)
      for (std::size_t i = 0; i + 1 < row.size(); ++i)
        if (key(row[i + 1]) < key(row[i])) std::swap(row[i], row[i + 1]);
    chains = nullptr;
    for (Chain* c : row) {
      // The old links still follow the drawn order, so they are cleared before the chains are
      // appended in row order. The vector holds the chains meanwhile.
      c->next = nullptr;
      appendChainList(c, &chains);
    }
    ItemListPtr joined = mergeChainsToList(&chains);
    const ZipperProfile profile = measureZipperProfile(workspace, joined.get());
    // With a single tooth there is no measured direction, so the direction of the reference points
    // stands in. turnOnto needs a unit vector to be a pure turn.
    const Point2D u = profile.repeat > kPointTolerance ? profile.direction : d;
    transformItemList(turnOnto(u), joined.get());
    BoundingBox box;
    itemListBox(joined.get(), &box);
    const float e = profile.otherSide ? box.ymax : box.ymin;
    // The replacement line lies on the base height over the full extent of the teeth. It is built
    // in the turned position and then turned back by the same angle.
    LineItem* line = makeLine(Point2D{box.xmin, e}, Point2D{box.xmax, e});
    transformItem(turnBack(u), line);
    result = line;
    // The sign of the width carries the side of the teeth: a repeat of 12 and a width of 3 with
    // the base on top give "12.00000 0 -3.00000 0".
    definition.first = formatValues("%7.5f", {profile.repeat}) + " 0 " +
                       formatValues("%7.5f", {profile.otherSide ? -profile.width : profile.width}) + " 0";
    definition.second = formatValues("%7.5f", {profile.blend, profile.land, profile.run, profile.base, profile.offset,
                                               profile.run2, profile.width2});
  } else {
    const CutGapMeasure m = measureCutGapPattern(workspace, baseType, points, gap, cut, copies.release(), &result);
    char first[160];
    // A negative land marks a pattern that starts with a cut. A cut of 5, a gap of 2 and a land of
    // 2.5 starting with a cut on base type 1 give "5.00000 2.00000 -2.50000 0 0 0".
    std::snprintf(first, sizeof first, "%7.5f %7.5f %7.5f %d %d 0", static_cast<double>(cut),
                  static_cast<double>(gap), static_cast<double>(m.startsWithCut ? -m.land : m.land), m.gapType,
                  m.landAtEnd);
    definition.first = first;
    definition.second = "0 0";
  }
  // An equal definition is used as it is; otherwise the pattern is defined.
  int code = matchLineTypeDefinition(workspace, false, definition);
  if (code > lineTypeCount(workspace) + kFirstUserCode) {
    const std::string unique = uniqueLineTypeName(workspace, name);
    code = defineUserLineType(workspace, unique, "", baseType, definition.first, definition.second, definition.rules,
                              "", "", -1);
    if (code == 0) {
      freeItemList(&result);
      releaseItemList(&list);
      if (engineStatus().statusCode.isBlank()) setStatus(status::UIVTYP);
      return;
    }
    // The table is loaded again after the definition, before the new code goes onto the items.
    loadLineTypeTable(workspace);
  }
  for (Item* item = result; item; item = item->next) {
    item->typeCode = static_cast<int16_t>(code);
    item->subtype = 0;
    // The pointage of the first listed piece passes to the lines of the result; a first piece that
    // is neither a line nor a Bezier gives 0.
    if (LineItem* line = asLine(item)) line->pointage = pointage;
  }
  (void)replaceListedItems(workspace, &list, result, "LG", kGapSectionClass);
}

void addGapTypeCommandHandler(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("LGAPTYPE")), &gapTypeCommand);
}

}  // namespace engine
