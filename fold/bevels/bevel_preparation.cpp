// Preparing the grooves of a design being loaded: collecting and grouping,
// offsetting, trimming crossing grooves, joining open ends, mitring plain
// bevels and filing the join pieces.
#include "fold/bevels/bevel_preparation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bend_types.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/layers/board_record.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "fold/bevels/bevel_junctions.h"
#include "fold/bevels/bevel_line_services.h"
#include "fold/bevels/vnotch_offset.h"
#include "fold/board/board_look.h"
#include "fold/creases/face_beside.h"
#include "fold/creases/face_lines.h"
#include "fold/creases/fold_queries.h"
#include "fold/model/fold_check.h"
#include "fold/outlines/crease_lines.h"
#include "fold/outlines/part_lines.h"

namespace fold {

namespace {

using engine::EngineContext;
using engine::Item;
using engine::ItemTreeNode;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kBendingWidth = 0.9f;
constexpr float kEndMatch = 0.1f;
constexpr float kTrimReach = 1.5f;
constexpr float kJoinReach = 2.7f;
constexpr float kMarkerShare = 0.01f;
constexpr float kSmallestMarker = 0.1f;
constexpr float kPartnerLimit = 1000.0f;
constexpr int16_t kCut = 1;
constexpr int16_t kMarkerType = 4;
constexpr uint8_t kPlainBevelFlag = 8;
// A marker above this value makes mitreHolds turn its copy of the line round. Plain bevels carry 8
// and so stay below it.
constexpr uint8_t kReversedFlag = 9;
constexpr const char* kBevelClasses = "0..2,1000..";
constexpr const char* kDesignClasses = "0..2,100..";
constexpr const char* kDesignTypes = "1..6,8..9,15,108,109,206,223,224,251..256,261,267..270";
constexpr const char* kJoinSectionName = "JOIN";

// Grooves of one width.
struct WidthGroup {
  // Signed: the sign tells the side the offset goes to, so widths 3 and -3 make two groups. Code
  // that needs a distance takes the absolute value.
  float width = 0.0f;
  Item* lines = nullptr;
  Item* before = nullptr;  // the lines as they were before the offset
};

// Owns both lists of each group. Copying is barred because two copies would free the same items.
struct Tables {
  std::vector<WidthGroup> mitred;
  std::vector<WidthGroup> plain;
  Tables() = default;
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;
  ~Tables() {
    for (auto* table : {&mitred, &plain})
      for (WidthGroup& g : *table) {
        engine::freeItemList(&g.lines);
        engine::freeItemList(&g.before);
      }
  }
};

// Most widths one table holds; a design with more is refused (the fold
// fault "bevwidth").
constexpr size_t kMaxWidthGroups = 210;

void addToGroup(std::vector<WidthGroup>& table, float width, Item* line) {
  // Owns the line until it is appended, so it is freed if the check below leaves the function.
  engine::ItemPtr held(line);
  // The first group within tolerance is taken, and its width stays that of the line that opened
  // it.
  auto group = std::find_if(table.begin(), table.end(),
                            [&](const WidthGroup& g) { return std::fabs(g.width - width) < kTolerance; });
  if (group == table.end()) {
    foldCheck(table.size() >= kMaxWidthGroups, "bevwidth");
    table.push_back({width, nullptr, nullptr});
    // push_back may move the vector's storage, so the iterator is taken afresh.
    group = table.end() - 1;
  }
  engine::appendItem(&group->lines, held.release());
}

// Calls visit(Item*) for the copies of the workspace's items that pass the
// filter, through the transform; each copy belongs to visit.
template <typename Visit>
void walkDesign(EngineContext* workspace, const char* classes, const char* types,
                const engine::Transform2D& t, Visit&& visit) {
  engine::ItemFilter filter;
  engine::initRangeFilter(classes, types, &filter);
  engine::SectionCursor cursor;
  engine::setSectionCursor(workspace, workspace->root, &cursor);
  engine::ItemWalk* walk = nullptr;
  engine::startItemWalk(cursor, nullptr, kTolerance, &filter, false, t, true, &walk);
  // Once visit returns false it is not called again, but the walk still runs to its end and the
  // remaining copies are freed here.
  bool goOn = true;
  while (Item* item = walk ? engine::nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (goOn)
      goOn = visit(item);
    else
      engine::freeItem(&item);
  }
  if (walk) engine::endItemWalk(&walk);
  engine::resetItemFilter(&filter);
}

bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  // Boxes that only share an edge count as meeting.
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

Point2D startOf(const LineItem& l) {
  return l.geometry.start;
}
Point2D endOf(const LineItem& l) {
  return l.geometry.end;
}

// The distance of the point beyond the segment's ends (0 on its span).
float beyondEnds(const SegmentGeom& s, Point2D p) {
  Point2D foot{};
  float along = 0.0f, distance = 0.0f;
  engine::projectPointOnSegment(p, s, foot, along, distance);
  // Only the overshoot along the segment counts, not the sideways distance. On a segment 10 long,
  // a foot at 12 gives 2 and a foot at -3 gives 3.
  if (along < 0.0f) return -along;
  if (along > s.length) return along - s.length;
  return 0.0f;
}

float distanceToNearerEnd(const SegmentGeom& s, Point2D p) {
  return std::min(engine::pointDistance(p, s.start), engine::pointDistance(p, s.end));
}

// Moves the end of the line nearer the point onto it.
void moveNearerEnd(LineItem& line, Point2D p) {
  // With both ends equally far away, the start is moved.
  const bool end =
      engine::pointDistance(p, line.geometry.end) < engine::pointDistance(p, line.geometry.start);
  engine::moveItemEnd(end ? engine::kMoveEnd : engine::kMoveStart, p, line);
}

LineItem* newCutLine(Point2D from, Point2D to) {
  LineItem* line = engine::makeLine(from, to);
  line->typeCode = kCut;
  return line;
}

bool onAnyItem(Point2D p, const Item* list) {
  return list && engine::distanceToList(p, list) <= kTolerance;
}

// Finds the section's line by the geometry it had before the edit, so callers must save that
// geometry first. When no line matches, the section is left as it is.
void carryToSection(ItemTreeNode* section, const SegmentGeom& before, const SegmentGeom& after) {
  LineItem* line = nullptr;
  ItemTreeNode* leaf = findSectionLeafOnSegment(section, before, &line);
  if (!leaf || !line) return;
  line->geometry = after;
  engine::refreshLeafBox(leaf);
  engine::refreshNodePath(leaf);
}

// The end the groove had before its offset, nearer the point: the end of
// its copy from before.
Point2D endBefore(const WidthGroup& group, const LineItem& line, Point2D p) {
  SegmentGeom before{};
  const Item* partners = group.before;
  (void)nearestParallelItem(&partners, 1, kPartnerLimit, line, &before);
  return engine::pointDistance(p, before.start) <= engine::pointDistance(p, before.end) ? before.start
                                                                                        : before.end;
}

// A mitred groove by the group it belongs to.
struct Groove {
  LineItem* line;
  WidthGroup* group;
};

// The entries point at the list items and at the table's elements, so the table must not grow and
// the lines must not be freed while the result is in use.
std::vector<Groove> groovesOf(std::vector<WidthGroup>& table) {
  std::vector<Groove> all;
  for (WidthGroup& g : table)
    for (Item* i = g.lines; i; i = i->next)
      if (LineItem* l = engine::asLine(i)) all.push_back({l, &g});
  return all;
}

bool isReverseBend(EngineContext* workspace, const Item* item) {
  const int16_t b = engine::getBendType(workspace, item, nullptr, nullptr);
  return b == engine::kBendFoldReverse || b == engine::kBendCutReverse;
}

// Whether the point lies in the first half of the line.
bool inFirstHalf(const LineItem& line, Point2D p) {
  Point2D foot{};
  float along = 0.0f, distance = 0.0f;
  engine::projectPointOnSegment(p, line.geometry, foot, along, distance);
  return along < line.geometry.length / 2.0f;
}

LineItem* turnedCopy(const LineItem& line, bool turn) {
  LineItem* copy = static_cast<LineItem*>(engine::copyItem(&line));
  copy->next = nullptr;
  if (turn) engine::reverseItem(*copy);
  return copy;
}

// Whether the two grooves meet as a corner to be mitred at the near hit.
bool mitreHolds(EngineContext* workspace, const LineItem& a, const LineItem& t, Point2D p, Point2D nearHit) {
  Point2D h1{}, h2{};
  const int count = engine::intersectSegments(a.geometry, t.geometry, h1, h2);
  if (count < 1) return false;
  // Arcs can cross twice; the crossing nearer the groove's end P is the one judged.
  const Point2D hit = count == 2 && engine::pointDistance(h2, p) < engine::pointDistance(h1, p) ? h2 : h1;
  const bool alike = isReverseBend(workspace, &a) == isReverseBend(workspace, &t);
  // Two grooves of the same bend sense must have the hit in the same half of each, and two of
  // opposite sense in different halves. With hits at 9 and 1 on two lines of length 10, the halves
  // differ, so exactly one of the grooves must be a reverse bend.
  if ((inFirstHalf(a, hit) == inFirstHalf(t, hit)) != alike) return false;
  // The turning is done on copies, so the grooves keep their own direction.
  LineItem* first = turnedCopy(a, a.marker > kReversedFlag);
  LineItem* second = turnedCopy(t, t.marker > kReversedFlag);
  const auto pastMiddle = [&](const LineItem& l) { return !inFirstHalf(l, nearHit); };
  bool holds = false;
  // One line must arrive at the corner and the other leave it. They are swapped if needed so that
  // first is the one arriving, which gives the cross product below a fixed order.
  if (pastMiddle(*first) && !pastMiddle(*second)) {
    holds = true;
  } else if (pastMiddle(*second) && !pastMiddle(*first)) {
    std::swap(first, second);
    holds = true;
  }
  if (holds) {
    const Point2D at = first->geometry.end;
    Point2D u{}, v{};
    engine::segmentTangentAt(first->geometry, at, u);
    engine::segmentTangentAt(second->geometry, at, v);
    // Only a turn to the left from first to second is mitred: directions (1,0) then (0,1) give 1
    // and hold, while (1,0) then (0,-1) give -1 and do not.
    holds = engine::crossProduct(u, v) > 0.0f;
  }
  engine::freeItem(reinterpret_cast<Item**>(&first));
  engine::freeItem(reinterpret_cast<Item**>(&second));
  return holds;
}

// Carries one preparation through its steps. collect fills the lists; splitMitred must come before
// offsetMitred, since it matches line ends to grooves still in their drawn place; the trimming and
// joining steps work on the offset grooves and gather pieces in joins_; fileJoins then hands these
// to the section. The grooves stay in the caller's tables, which must outlive this object, while
// the three lists below are its own.
class BevelPreparer {
 public:
  BevelPreparer(const BevelPreparation& request, Tables& tables)
      : request_(request), design_(request.designWorkspace), section_(request.foldTree), tables_(tables) {}
  ~BevelPreparer() {
    engine::freeItemList(&cuts_);
    engine::freeItemList(&otherBevels_);
    engine::freeItemList(&joins_);
  }

  void collect();
  bool hasMitred() const { return !tables_.mitred.empty(); }
  void splitMitred();
  void offsetMitred();
  void trimCrossings();
  void joinEnds();
  void mitrePlainBevels();
  void fileJoins(Item** markers);

 private:
  void joinEnd(Groove& a, bool atStart);
  void splitSectionCut(const SegmentGeom& groove, Point2D p);

  const BevelPreparation& request_;
  EngineContext* design_;
  ItemTreeNode* section_;
  Tables& tables_;
  // The design's cut lines in the section's coordinates. Their ends split the grooves, and they
  // serve as the outline for the offset.
  Item* cuts_ = nullptr;
  // Copies of the plain bevels, kept only for the ends at which they split the mitred grooves.
  Item* otherBevels_ = nullptr;
  // Pieces that close gaps between grooves. joinEnd also looks here to see whether a corner has
  // been dealt with already.
  Item* joins_ = nullptr;
};

void BevelPreparer::collect() {
  engine::BoardRecord board;
  (void)engine::getBoardAllowances(design_, 0, &board);
  // A negative first coefficient stands for the design seen from the other side, which flips the
  // sign of the mitred widths.
  const bool otherSide = request_.transform.a < 0.0f;
  // The section's box, widened so that lines lying exactly on its border are kept.
  engine::BoundingBox window = section_->box;
  window.xmin -= kTolerance;
  window.ymin -= kTolerance;
  window.xmax += kTolerance;
  window.ymax += kTolerance;
  walkDesign(design_, kDesignClasses, kDesignTypes, request_.transform, [&](Item* item) {
    // Frees the copy on every early return; release() passes it on where a list takes it over.
    engine::ItemListPtr owned(item);
    LineItem* line = engine::asLine(item);
    if (!line) return true;
    engine::BoundingBox box;
    engine::itemBox(item, &box);
    if (!boxesMeet(box, window)) return true;
    if (item->typeCode == kCut) {
      (void)engine::setLineBridgesPlain(nullptr, item);
      engine::appendItem(&cuts_, owned.release());
      return true;
    }
    float bendWidth = 0.0f;
    int32_t bend = 0;
    // This is fold's own bend query, which also gives the width; mitreHolds and hasBevelLines ask
    // the engine's function of the same name.
    const int16_t kind = fold::getBendType(design_, item, &bendWidth, &bend);
    // Narrow bends are not grooves: a width of 0.9 is left out, 0.95 is taken.
    if (kind <= 0 || std::fabs(bendWidth) <= kBendingWidth) return true;
    const int16_t type = item->typeCode;
    float width = 0.0f;
    bool mitred = false;
    if (type >= engine::kBendFold && type <= engine::kBendCutReverse) {
      mitred = type == engine::kBendCut || type == engine::kBendCutReverse;
      width = engine::lineTypeOffset(design_, board.caliper, item);
      // An offset of 3 is stored as -3 in the normal view and as 3 from the other side.
      if (!otherSide) width = -width;
    } else if (type >= 41 && type <= 79) {
      const engine::LineTypeEntry* entry = engine::findLineType(design_, type);
      if (!entry || entry->kind != engine::LineTypeKind::VNotch) return true;
      // The entry's flag decides the table. Mitred types take their width from the line type's
      // offset and the side rule, the others from the measured bend width.
      mitred = entry->valueEFlag != 0;
      width = mitred ? engine::lineTypeOffset(design_, board.caliper, item) : bendWidth;
      if (mitred && !otherSide) width = -width;
    } else {
      return true;
    }
    if (mitred) {
      addToGroup(tables_.mitred, width, owned.release());
      return true;
    }
    if (kind == engine::kBendFold) width = -width;
    // The copy is made while the line is still held here, because the original moves into the
    // plain table below.
    engine::appendItem(&otherBevels_, engine::copyItem(item));
    line->marker = kPlainBevelFlag;
    addToGroup(tables_.plain, width, owned.release());
    return true;
  });
}

// Each mitred groove is cut where a cut line or a plain bevel ends on it.
void BevelPreparer::splitMitred() {
  // All ends are gathered before any groove is split, so each groove and each piece of it is
  // tested against the same set.
  std::vector<Point2D> ends;
  for (const Item* list : {static_cast<const Item*>(cuts_), static_cast<const Item*>(otherBevels_)})
    for (const Item* i = list; i; i = i->next)
      if (const LineItem* l = engine::asLine(i)) {
        ends.push_back(startOf(*l));
        ends.push_back(endOf(*l));
      }
  for (WidthGroup& g : tables_.mitred)
    for (Item* i = g.lines; i; i = i->next) {
      LineItem* l = engine::asLine(i);
      if (!l) continue;
      // The line shortens as it is split, and the rest becomes the next item, which the outer loop
      // visits with every end again. A groove from 0 to 10 with ends at 3 and 7 is cut at 3; then
      // the piece from 3 to 10 is cut at 7.
      for (const Point2D p : ends) {
        if (engine::distanceToItem(p, *l) > kTolerance) continue;
        // A point already on an end would leave a piece of no length.
        if (engine::pointDistance(p, l->geometry.start) <= kTolerance ||
            engine::pointDistance(p, l->geometry.end) <= kTolerance)
          continue;
        // Comes before the groove is split, because the section's cut is looked up by the groove's
        // present geometry.
        splitSectionCut(l->geometry, p);
        engine::splitItemAtPoint(*l, p);  // the rest follows as the next item
      }
    }
}

// The part's cut line on a groove is split with it, so that each piece of
// the groove keeps a cut line of its own to carry along.
void BevelPreparer::splitSectionCut(const SegmentGeom& groove, Point2D p) {
  engine::forEachSectionEntry(section_, [&](ItemTreeNode* part) {
    LineItem* cut = nullptr;
    ItemTreeNode* leaf = findSectionLeafOnSegment(part, groove, &cut);
    if (!leaf || !cut || cut->typeCode != kCut || !engine::isStraight(cut->geometry)) return true;
    if (engine::distanceToItem(p, *cut) > kTolerance ||
        engine::pointDistance(p, cut->geometry.start) <= kTolerance ||
        engine::pointDistance(p, cut->geometry.end) <= kTolerance)
      return true;
    const int16_t number = engine::lastItemNumber(part);
    // The second piece needs a number of its own; with none left, the cut stays whole.
    if (number >= engine::kLastItemNumber) return false;
    LineItem* rest = static_cast<LineItem*>(engine::copyItem(cut));
    rest->next = nullptr;
    // The rest is built first, while the cut still has its old end.
    rest->geometry = engine::straightSegment(p, cut->geometry.end);
    rest->number = static_cast<int16_t>(number + 1);
    cut->geometry = engine::straightSegment(cut->geometry.start, p);
    engine::refreshLeafBox(leaf);
    engine::refreshNodePath(leaf);
    engine::addItemToSection(rest, part, nullptr);
    return false;
  });
}

void BevelPreparer::offsetMitred() {
  engine::SectionCursor cursor;
  engine::setSectionCursor(design_, section_, &cursor);
  // The face lines and loops are collected once, before any group moves, and shared by all the
  // groups.
  const engine::ItemListPtr pieces = collectFaceLinePieces(design_, cursor);
  engine::Loop* loops = faceLineLoops(design_, cursor, true);
  for (WidthGroup& g : tables_.mitred) {
    // The copy records where the grooves lay before the offset. endBefore, joinEnd and
    // mitrePlainBevels use it later to tell which grooves belonged together.
    g.before = engine::copyItemList(g.lines);
    VNotchOffset offset;
    offset.workspace = design_;
    offset.section = section_;
    offset.faceLines = pieces.get();
    offset.loops = loops;
    offset.outline = cuts_;
    offset.width = g.width;
    offsetvnotchlines1(offset, &g.lines);
  }
  engine::freeLoopList(&loops);
}

// Mitred grooves crossing near their ends are cut back to the crossing; the
// plain bevel end nearest it is joined to it.
void BevelPreparer::trimCrossings() {
  std::vector<Groove> all = groovesOf(tables_.mitred);
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      LineItem& a = *all[i].line;
      LineItem& b = *all[j].line;
      const float h = std::fabs(all[i].group->width), x = std::fabs(all[j].group->width);
      const float reach = h + x + kTolerance;
      Point2D hit{}, second{};
      // A true crossing is preferred; only when there is none are the lines allowed to reach
      // beyond their ends. Widths 2 and 3 allow a reach of 5 plus the tolerance.
      if (engine::intersectSegments(a.geometry, b.geometry, hit, second) < 1 &&
          engine::intersectSegmentsEx(a.geometry, b.geometry, reach, reach, false, hit, second) < 1)
        continue;
      if (distanceToNearerEnd(a.geometry, hit) > kTrimReach * x + kTolerance ||
          distanceToNearerEnd(b.geometry, hit) > kTrimReach * h + kTolerance)
        continue;
      ItemTreeNode* leafA = nullptr;
      ItemTreeNode* leafB = nullptr;
      // Both cuts are found before either groove moves, since the search needs the cut's middle to
      // lie on the groove.
      LineItem* cutA = findCutOnItem(section_, &a, &leafA);
      LineItem* cutB = findCutOnItem(section_, &b, &leafB);
      if (!cutA || !cutB) continue;
      // A crossing more than 0.1 beyond an end is a gap to be closed, not an overlap to be
      // trimmed. It is accepted only if the two ends were within 0.1 of each other before the
      // offset.
      if (beyondEnds(a.geometry, hit) > kEndMatch || beyondEnds(b.geometry, hit) > kEndMatch) {
        const Point2D wasA = endBefore(*all[i].group, a, hit);
        const Point2D wasB = endBefore(*all[j].group, b, hit);
        if (engine::pointDistance(wasA, wasB) > kEndMatch) continue;
      }
      moveNearerEnd(a, hit);
      moveNearerEnd(b, hit);
      cutA->geometry = a.geometry;
      cutB->geometry = b.geometry;
      for (ItemTreeNode* leaf : {leafA, leafB}) {
        engine::refreshLeafBox(leaf);
        engine::refreshNodePath(leaf);
      }
      float nearest = 0.0f;
      Point2D nearestEnd{};
      bool found = false;
      for (const WidthGroup& g : tables_.plain) {
        for (const Item* k = g.lines; k; k = k->next) {
          const LineItem* l = engine::asLine(k);
          if (!l) continue;
          for (const Point2D end : {startOf(*l), endOf(*l)}) {
            const float d = engine::pointDistance(end, hit);
            if (!found || d < nearest) {
              nearest = d;
              nearestEnd = end;
              found = true;
            }
          }
        }
        if (found && nearest < reach && nearest > kTolerance)
          engine::appendItem(&joins_, newCutLine(hit, nearestEnd));
      }
    }
}

void BevelPreparer::joinEnds() {
  std::vector<Groove> all = groovesOf(tables_.mitred);
  for (Groove& a : all) {
    joinEnd(a, true);
    joinEnd(a, false);
  }
}

// Joins one end of a groove to the nearest groove or section cut. There are three outcomes: a
// connecting piece alone when the lines do not cross within reach, a mitre cut between two copies,
// or both lines moved to the crossing. The section's lines follow in the last case.
void BevelPreparer::joinEnd(Groove& a, bool atStart) {
  const float h = a.group->width;
  const float reach = kJoinReach * std::fabs(h);
  const Point2D p = atStart ? a.line->geometry.start : a.line->geometry.end;
  std::vector<const Item*> lists, partners;
  for (const WidthGroup& g : tables_.mitred) {
    lists.push_back(g.lines);
    partners.push_back(g.before);
  }
  Point2D m{};
  int from = -1;
  const Item* found = nearestCutNearPoint(section_, lists.data(), static_cast<int>(lists.size()),
                                          partners.data(), h, a.line, a.line->geometry, p, &m, &from);
  const LineItem* partner = engine::asLine(found);
  if (!partner) return;
  // An index of 0 or more names the mitred group the partner came from; otherwise the partner is a
  // cut line of the section itself.
  const bool partnerIsGroove = from >= 0;
  const bool meets = engine::pointDistance(m, p) <= kTolerance;
  // An end already lying on a plain cut needs nothing, while one touching another groove may still
  // need a mitre.
  if (meets && !partnerIsGroove) return;

  // The groove turned so that P is its end, against the partner.
  LineItem* copy = turnedCopy(*a.line, atStart);
  Point2D hit{}, second{};
  const int hits =
      engine::intersectSegmentsEx(copy->geometry, partner->geometry, reach, reach, false, hit, second);
  // Here P is the copy's end whichever end was asked for, so one test serves both.
  const bool nearHit = hits >= 1 && engine::pointDistance(hit, copy->geometry.end) <= reach;
  // Each corner is reached from both of its grooves. A joining piece already on the hit means the
  // first visit settled it.
  if (hits >= 1 && onAnyItem(hit, joins_)) {
    engine::freeItem(reinterpret_cast<Item**>(&copy));
    return;
  }
  LineItem* connecting = nullptr;
  if (!meets) {
    connecting = newCutLine(m, p);
    Point2D middle{};
    engine::itemMidpoint(*connecting, middle);
    // The same gap may have been bridged from the other side, and a second piece on top of it is
    // dropped.
    if (onAnyItem(middle, joins_)) engine::freeItem(reinterpret_cast<Item**>(&connecting));
  }
  const auto addConnecting = [&]() {
    if (!connecting) return;
    // The piece is built from m to P; at a groove's start it is turned to run from P to m.
    if (atStart) engine::reverseItem(*connecting);
    engine::appendItem(&joins_, connecting);
    connecting = nullptr;
  };
  if (!nearHit) {
    addConnecting();
    engine::freeItem(reinterpret_cast<Item**>(&copy));
    return;
  }
  // Kept for carryToSection, which can find the section's line only by its old position.
  const SegmentGeom before = a.line->geometry;
  bool mitred = false;
  if (partnerIsGroove && mitreHolds(design_, *a.line, *partner, p, hit)) {
    // The mitre is cut between copies: neither groove moves.
    LineItem* first = turnedCopy(*a.line, false);
    LineItem* other = turnedCopy(*partner, false);
    (void)cutCornerBetween(m, first, h, other, tables_.mitred[static_cast<size_t>(from)].width, &joins_);
    engine::freeItem(reinterpret_cast<Item**>(&first));
    engine::freeItem(reinterpret_cast<Item**>(&other));
    mitred = true;
  } else {
    // When the move gives less than the tolerance, the groove keeps its geometry and the gap is
    // closed by the connecting piece instead.
    if (engine::moveSegmentEnd(engine::kMoveEnd, hit, copy->geometry) < kTolerance) {
      addConnecting();
      engine::freeItem(reinterpret_cast<Item**>(&copy));
      return;
    }
    // Turned back first, so the groove keeps its original direction.
    if (atStart) engine::reverseItem(*copy);
    a.line->geometry = copy->geometry;
  }
  // The lines now meet at the hit or through the mitre, so the connecting piece is not wanted.
  if (connecting) engine::freeItem(reinterpret_cast<Item**>(&connecting));
  engine::freeItem(reinterpret_cast<Item**>(&copy));
  carryToSection(section_, before, a.line->geometry);
  if (mitred) return;
  // The partner reaches the hit too: a groove and its section line, or the
  // section's cut line itself.
  LineItem* reaching = const_cast<LineItem*>(partner);
  // A partner whose ends are both far from the hit is met along its length, and moving an end
  // there would cut it short.
  if (distanceToNearerEnd(reaching->geometry, hit) > reach) return;
  const SegmentGeom partnerBefore = reaching->geometry;
  // Looked up before the move, because the search goes by the old geometry. A section cut is
  // edited directly and only its leaf needs refreshing, whereas a groove's change has to be
  // carried to its section line.
  ItemTreeNode* leaf = partnerIsGroove ? nullptr : findSectionLeafOnSegment(section_, partnerBefore);
  moveNearerEnd(*reaching, hit);
  if (partnerIsGroove) {
    carryToSection(section_, partnerBefore, reaching->geometry);
  } else if (leaf) {
    engine::refreshLeafBox(leaf);
    engine::refreshNodePath(leaf);
  }
}

void BevelPreparer::mitrePlainBevels() {
  std::vector<BevelGroup> groups;
  // The groups borrow the lists and own nothing; the tables keep and free the items.
  for (const WidthGroup& g : tables_.mitred) groups.push_back({g.lines, g.before, g.width});
  for (WidthGroup& g : tables_.plain)
    for (Item* i = g.lines; i; i = i->next) {
      LineItem* l = engine::asLine(i);
      if (!l) continue;
      for (const bool atStart : {true, false}) {
        const Point2D end = atStart ? l->geometry.start : l->geometry.end;
        trimBevelJunction(design_, section_, l, end, std::fabs(g.width), groups.data(),
                          static_cast<int>(groups.size()), &joins_);
      }
    }
}

// Files each joining piece under the first section entry that it touches and draws markers for it.
// The markers are made first, since filing empties joins_. Pieces that touch no entry stay in the
// list and are freed with the preparer.
void BevelPreparer::fileJoins(Item** markers) {
  const float size = sectionMarkerSize(section_);
  for (const Item* i = joins_; i; i = i->next) {
    const LineItem* l = engine::asLine(i);
    if (!l || l->pen != 0) continue;
    Item* copy = engine::copyItem(l);
    copy->next = nullptr;
    copy->typeCode = kMarkerType;
    engine::appendItem(markers, copy);
    engine::appendItem(markers, engine::makeCircle(l->geometry.start, size, kMarkerType));
    engine::appendItem(markers, engine::makeCircle(l->geometry.end, size, kMarkerType));
  }
  engine::forEachSectionEntry(section_, [&](ItemTreeNode* part) {
    ItemTreeNode* joinTree = nullptr;
    int16_t number = 0;
    for (Item** slot = &joins_; *slot;) {
      Item* piece = *slot;
      const LineItem* l = engine::asLine(piece);
      bool touches = false;
      if (l)
        engine::forEachItemBelow(part, [&](Item* item) {
          const LineItem* line = engine::asLine(item);
          // The walk is not broken off at the first touch; the flag merely spares the distance
          // tests that follow.
          if (!touches && line &&
              (engine::distanceToItem(l->geometry.start, *line) <= kTolerance ||
               engine::distanceToItem(l->geometry.end, *line) <= kTolerance))
            touches = true;
        });
      if (!touches) {
        // The slot advances only past pieces that stay. After an unlink it already holds the next
        // piece.
        slot = &piece->next;
        continue;
      }
      *slot = piece->next;
      piece->next = nullptr;
      // Made on the first touching piece, so numbering starts again from the same value in every
      // entry.
      if (!joinTree) {
        joinTree = engine::newNamedSectionNode(kJoinSectionName);
        number = engine::kFirstItemNumber * 100;
      }
      piece->number = number++;
      engine::addItemToSection(piece, joinTree, nullptr);
    }
    attachNamedSection(part, joinTree, kJoinSectionName);
    // Tiny pieces are of no use to any later section.
    for (Item** slot = &joins_; *slot;) {
      if (engine::itemLength(*slot) < kTolerance) {
        Item* tiny = *slot;
        *slot = tiny->next;
        tiny->next = nullptr;
        engine::freeItem(&tiny);
      } else {
        slot = &(*slot)->next;
      }
    }
  });
}

}  // namespace

bool hasBevelLines(EngineContext* designWorkspace) {
  if (!designWorkspace || !designWorkspace->root) return false;
  bool found = false;
  walkDesign(designWorkspace, kBevelClasses, nullptr, engine::identityTransform(), [&](Item* item) {
    const int16_t b = engine::getBendType(designWorkspace, item, nullptr, nullptr);
    // Plain assignment is enough: walkDesign stops calling visit after the first bend found, so a
    // later item cannot reset the answer.
    found = b >= engine::kBendFold && b <= engine::kBendCutReverse;
    engine::freeItem(&item);
    return !found;
  });
  return found;
}

float sectionMarkerSize(const ItemTreeNode* section) {
  // A missing section or an empty box gives the smallest size.
  if (!section || section->box.xmin >= engine::kEmptyBoxLimit) return kSmallestMarker;
  const float side = std::max(section->box.xmax - section->box.xmin, section->box.ymax - section->box.ymin);
  // One hundredth of the longer side, but at least 0.1: a box of 600 by 400 gives 6, one of 8 by 5
  // gives 0.1 rather than 0.08.
  return std::max(side * kMarkerShare, kSmallestMarker);
}

engine::ItemListPtr prepareBevelLines(const BevelPreparation& request, Item** markers) {
  // Null means there was nothing to prepare; the walk for bevel lines is made only when both the
  // design and the tree are given.
  if (!request.designWorkspace || !request.foldTree || !hasBevelLines(request.designWorkspace))
    return nullptr;
  Tables tables;
  {
    BevelPreparer preparer(request, tables);
    preparer.collect();
    // Without mitred grooves the later steps are skipped, and the plain bevels come back as
    // collected.
    if (preparer.hasMitred()) {
      preparer.splitMitred();
      preparer.offsetMitred();
      preparer.trimCrossings();
      preparer.joinEnds();
      preparer.mitrePlainBevels();
      // Holds the markers until they are passed on; when the caller wants none, they are freed
      // here.
      engine::ItemListPtr marks;
      preparer.fileJoins(marks.head());
      if (markers) (void)engine::appendItemChain(marks.release(), markers);
    }
  }
  engine::ItemListPtr result;
  for (auto* table : {&tables.plain, &tables.mitred})
    for (WidthGroup& g : *table) {
      (void)engine::appendItemChain(g.lines, result.head());
      // The chain now belongs to the result, so the table must let go of it or its destructor
      // would free the returned lines.
      g.lines = nullptr;
    }
  return result;
}

engine::ItemListPtr collectBendLines(EngineContext* designWorkspace, ItemTreeNode* foldTree,
                       const engine::Transform2D& transform, Item** extra) {
  if (!designWorkspace || !designWorkspace->root || !foldTree) return nullptr;
  BevelPreparation request;
  request.designWorkspace = designWorkspace;
  request.foldTree = foldTree;
  request.transform = transform;
  return prepareBevelLines(request, extra);
}

}  // namespace fold
