/*
 * Sets the running direction of a section's cut lines by the way they meet. Both commands go
 * through runCutDirections, which first regroups the section so that its cuts lie in one CUTS
 * node, then pairs cuts whose boxes overlap. One command splits crossing cuts and turns lines so
 * that they end at sharp joints; the other turns lines so that they start at T-junctions. Turning
 * can replace a cut by a sub-section of pieces, so cuts are passed about as holder and number and
 * looked up again at each step.
 */
#include "engine/item_commands/cut_directions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/item_commands/selected_items.h"
#include "engine/kernel/list_editing.h"
#include "engine/report_commands/target_section.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kDefaultInAngle = 0.52359873f;   // 30 degrees
constexpr float kDefaultOutAngle = 0.95993096f;  // 55 degrees
constexpr float kDefaultMinimumLength = 0.79375f;
// Used both on cosines, when tangents are compared, and on radians, when the angle option is
// checked.
constexpr float kAngleSlack = 0.00001f;
constexpr float kHalfPi = 1.5707964f;

bool isCurve(const Item* item) { return asLine(item) != nullptr || asBezier(item) != nullptr; }

bool near(Point2D a, Point2D b) { return length(a - b) <= kPointTolerance; }

// itemTangentAt returns the point and writes the tangent, which is not needed here.
Point2D startOf(const Item& item) {
  Point2D tangent;
  return itemTangentAt(item, 0.0f, tangent);
}
Point2D endOf(const Item& item) {
  Point2D tangent;
  return itemTangentAt(item, 1.0f, tangent);
}

// One cut item: the section holding it (CUTS or a segment section below it)
// and its number there.
struct CutRef {
  // Kept instead of an Item pointer, which would not outlast replaceByPieces deleting the item.
  // Reversing a line changes neither field, so the reference stays good.
  ItemTreeNode* holder = nullptr;
  int16_t number = 0;
  bool operator==(const CutRef& other) const { return holder == other.holder && number == other.number; }
};

Item* findCut(const CutRef& ref) { return ref.holder ? findItem(ref.holder, ref.number) : nullptr; }

// The cut items of the CUTS tree, in number order with each sub-section's at
// its place.
void collectCuts(ItemTreeNode* section, std::vector<CutRef>& out) {
  // Nodes of kind kExternalNode are not entered, so their items are never split or turned.
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) {
      if (isCurve(entry.item)) out.push_back({section, entry.item->number});
    } else if (entry.section->kind != kExternalNode) {
      collectCuts(entry.section, out);
    }
  });
}

// The order matters later: in a curve hit, t1 belongs to a and t2 to b.
struct CutPair {
  CutRef a;
  CutRef b;
};

// Pairs of distinct cut items whose boxes overlap, each pair once.
std::vector<CutPair> collectCutPairs(ItemTreeNode* cuts) {
  std::vector<CutRef> refs;
  collectCuts(cuts, refs);
  std::vector<CutPair> pairs;
  for (size_t i = 0; i < refs.size(); ++i) {
    const Item* first = findCut(refs[i]);
    if (!first) continue;
    const BoundingBox boxA = entryBox(SectionEntry{const_cast<Item*>(first), nullptr});
    for (size_t j = i + 1; j < refs.size(); ++j) {
      const Item* second = findCut(refs[j]);
      if (!second) continue;
      const BoundingBox boxB = entryBox(SectionEntry{const_cast<Item*>(second), nullptr});
      // Boxes are widened by the tolerance because near() also accepts ends that lie slightly
      // apart. With a tolerance of 0.005, an xmax of 10.000 and an xmin of 10.004 still make a
      // pair.
      if (boxA.xmax + kPointTolerance < boxB.xmin || boxB.xmax + kPointTolerance < boxA.xmin ||
          boxA.ymax + kPointTolerance < boxB.ymin || boxB.ymax + kPointTolerance < boxA.ymin)
        continue;
      pairs.push_back({refs[i], refs[j]});
    }
  }
  return pairs;
}

// Replaces the item by a section named prefix + number holding the pieces,
// numbered 1.00, 2.00, ...
void replaceByPieces(EngineContext* workspace, const CutRef& ref, const char* prefix, std::vector<Item*>& pieces) {
  // The item must still exist here, as it is dereferenced unchecked. The undo record comes before
  // the deletion, and the deletion before defineSection, because the new section takes over the
  // same number.
  keepItemForUndo(workspace, ref.holder, *findCut(ref));
  deleteItemByNumber(ref.holder, ref.number);
  const std::string name = formatSubsectionName(prefix, ref.number);
  ItemTreeNode* section = defineSection(newItemNode(), name.c_str(), ref.number, ref.holder);
  // Numbers are held in hundredths, so 100 is 1.00; int16_t leaves room for 327 pieces, the last
  // being 32700.
  int16_t n = 100;
  for (Item* piece : pieces) {
    piece->number = n;
    n = static_cast<int16_t>(n + 100);
    insertItemInSection(workspace, piece, section, nullptr);
  }
  // The items now belong to the section, so the caller's list gives them up.
  pieces.clear();
}

Item* pieceOf(const Item& item, const CurveForm& form, float t0, float t1) {
  // Copying first carries over the fields besides the geometry; t0 and t1 are parameters on the
  // whole curve, not on an earlier piece.
  Item* piece = copyItem(&item);
  curvePieceToItem(form, t0, t1, *piece);
  return piece;
}

void reverseLineInPlace(EngineContext* workspace, const CutRef& ref) {
  Item* item = findCut(ref);
  if (!item) return;
  keepItemForUndo(workspace, ref.holder, *item);
  reverseItem(*item);
  // The section's entry for the item has to follow the changed geometry.
  refreshItemEntry(ref.holder, ref.number);
}

// Cuts the line in the middle and turns the first (which 1) or second (2)
// half; lines shorter than the minimum stay.
void splitAndTurnHalf(EngineContext* workspace, const CutRef& ref, float minimumLength, int which) {
  Item* item = findCut(ref);
  if (!item || itemLength(item) < minimumLength) return;
  CurveForm form;
  itemToCurve(*item, form);
  // For a line from A to B with middle M, turning the first half gives M to A and M to B, so both
  // halves end at the old ends. Turning the second gives A to M and B to M, so both start there.
  // The joints need the first form, the T-junctions the second.
  std::vector<Item*> pieces{pieceOf(*item, form, 0.0f, 0.5f), pieceOf(*item, form, 0.5f, 1.0f)};
  reverseItem(*pieces[which == 1 ? 0 : 1]);
  replaceByPieces(workspace, ref, "REV", pieces);
}

// Type code 1 is the line type runCutDirections has sorted into CUTS; a null item is simply not a
// cut.
bool isLongCut(const Item* item) {
  return item && isCurve(item) && item->typeCode == 1 && itemLength(item) > kPointTolerance;
}

// Cuts crossing cut lines at their crossings into segment sections; true
// when anything was cut.
bool splitCrossingCuts(EngineContext* workspace, const std::vector<CutPair>& pairs) {
  struct SplitList {
    CutRef ref;
    std::vector<std::pair<float, Point2D>> cuts;
  };
  // All crossings are gathered before any cut is replaced, since a cut can occur in several pairs
  // and must still be found for each.
  std::vector<SplitList> lists;
  auto add = [&](const CutRef& ref, float t, Point2D point) {
    auto it = std::find_if(lists.begin(), lists.end(), [&](const SplitList& l) { return l.ref == ref; });
    if (it == lists.end()) {
      lists.push_back({ref, {}});
      it = lists.end() - 1;
    }
    // Three lines through one point would give each line that point twice, and the second entry
    // would make a piece of no length.
    for (const auto& [existing, at] : it->cuts)
      if (near(at, point)) return;
    it->cuts.emplace_back(t, point);
  };
  for (const CutPair& pair : pairs) {
    const Item* a = findCut(pair.a);
    const Item* b = findCut(pair.b);
    if (!a || !b) continue;
    int16_t count = 0;
    CurveHit hits[kMaxCurveHits];
    intersectItems(*a, *b, count, hits);
    for (int k = 0; k < count; ++k) {
      const CurveHit& hit = hits[k];
      // A line is not split at its own end. Where a ends in the middle of b, only b gets a cut.
      if (!near(hit.point, startOf(*a)) && !near(hit.point, endOf(*a))) add(pair.a, hit.t1, hit.point);
      if (!near(hit.point, startOf(*b)) && !near(hit.point, endOf(*b))) add(pair.b, hit.t2, hit.point);
    }
  }
  for (SplitList& list : lists) {
    Item* item = findCut(list.ref);
    if (!item) continue;
    // The pieces run from one parameter to the next, so they need rising order: cuts at 0.7 and
    // 0.2 give 0 to 0.2, 0.2 to 0.7 and 0.7 to 1.
    std::sort(list.cuts.begin(), list.cuts.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    CurveForm form;
    itemToCurve(*item, form);
    std::vector<Item*> pieces;
    float from = 0.0f;
    for (const auto& [t, point] : list.cuts) {
      pieces.push_back(pieceOf(*item, form, from, t));
      from = t;
    }
    pieces.push_back(pieceOf(*item, form, from, 1.0f));
    replaceByPieces(workspace, list.ref, "SEG", pieces);
  }
  return !lists.empty();
}

// A sharp V joint of two cut lines.
struct SharpJoint {
  CutRef a;
  CutRef b;
  Point2D point;
  bool bothEnds = false;
  // done[0] stands for a and done[1] for b.
  bool done[2] = {false, false};
};

bool findSharpJoint(const CutPair& pair, float angle, SharpJoint& out) {
  const Item* a = findCut(pair.a);
  const Item* b = findCut(pair.b);
  if (!isLongCut(a) || !isLongCut(b)) return false;
  Point2D ta0;
  Point2D ta1;
  Point2D tb0;
  Point2D tb1;
  const Point2D as = itemTangentAt(*a, 0.0f, ta0);
  const Point2D ae = itemTangentAt(*a, 1.0f, ta1);
  const Point2D bs = itemTangentAt(*b, 0.0f, tb0);
  const Point2D be = itemTangentAt(*b, 1.0f, tb1);
  const float c = std::cos(angle);
  auto sameWay = [&](Point2D p, Point2D q, Point2D u, Point2D v) {
    if (!near(p, q)) return false;
    const float m = dot(u, v);
    return (m >= c || std::fabs(m - c) <= kAngleSlack) && 1.0f - m > kAngleSlack;
  };
  // One line ends where the other starts, so a sharp V shows as nearly opposite tangents and the
  // signs change: 20 degrees gives -0.940, below -0.866.
  auto oppositeWay = [&](Point2D p, Point2D q, Point2D u, Point2D v) {
    if (!near(p, q)) return false;
    const float m = dot(u, v);
    return (m <= -c || std::fabs(m + c) <= kAngleSlack) && m + 1.0f > kAngleSlack;
  };
  const bool ss = sameWay(as, bs, ta0, tb0);
  const bool ee = sameWay(ae, be, ta1, tb1);
  const bool se = oppositeWay(as, be, ta0, tb1);
  const bool es = oppositeWay(ae, bs, ta1, tb0);
  if (!ss && !ee && !se && !es) return false;
  out = SharpJoint{pair.a, pair.b, (ss || se) ? as : ae, false, {false, false}};
  // Two lines can meet at both ends running the same way (ss and ee) or against each other (se and
  // es). The joint's point is then not used, as such a line is split, not reversed.
  out.bothEnds = ss ? (ee || (se && es)) : (se && es);
  return true;
}

// The segment number of a cut: its section's number when it lies in a
// segment section, else its own.
int segmentNumber(const CutRef& ref, ItemTreeNode* cuts) {
  // replaceByPieces gives the section the number of the cut it replaces, so pieces of cut 5.00
  // rank as 500 among the other cuts.
  return ref.holder != cuts ? ref.holder->firstNumber : ref.number;
}

// Decides which line of a joint gives way: the later one is turned and the earlier keeps its
// direction there. The item must be one of the joint's two.
bool isLater(const SharpJoint& joint, const CutRef& item, ItemTreeNode* cuts) {
  const CutRef& other = joint.a == item ? joint.b : joint.a;
  if (item.holder != other.holder) return segmentNumber(item, cuts) > segmentNumber(other, cuts);
  return item.number > other.number;
}

bool endsAt(const CutRef& ref, Point2D point) {
  const Item* item = findCut(ref);
  return item && near(endOf(*item), point);
}

void turnIntoJoints(EngineContext* workspace, ItemTreeNode* cuts, std::vector<SharpJoint>& joints, float minimum) {
  for (size_t r = 0; r < joints.size(); ++r) {
    for (int side = 0; side < 2; ++side) {
      if (joints[r].done[side]) continue;
      const CutRef item = side == 0 ? joints[r].a : joints[r].b;
      std::vector<size_t> holding;
      for (size_t k = 0; k < joints.size(); ++k)
        if (joints[k].a == item || joints[k].b == item) holding.push_back(k);
      if (holding.size() == 1) {
        const SharpJoint& j = joints[holding[0]];
        // The later line has to end at the joint. If it meets the other line at both ends, no
        // single direction will do, so it is split.
        if (isLater(j, item, cuts)) {
          if (j.bothEnds) splitAndTurnHalf(workspace, item, minimum, 1);
          else if (!endsAt(item, j.point)) reverseLineInPlace(workspace, item);
        }
      } else if (holding.size() == 2) {
        const SharpJoint& j1 = joints[holding[0]];
        const SharpJoint& j2 = joints[holding[1]];
        const bool later1 = isLater(j1, item, cuts);
        const bool later2 = isLater(j2, item, cuts);
        if ((j1.bothEnds && later1) || (j2.bothEnds && later2)) {
          splitAndTurnHalf(workspace, item, minimum, 1);
        } else if (!j1.bothEnds && !j2.bothEnds) {
          // Later at both joints, the line would have to end at each of them, so it is halved;
          // later at one only, reversing is enough.
          if (later1 && later2) splitAndTurnHalf(workspace, item, minimum, 1);
          else if (later1 && !endsAt(item, j1.point)) reverseLineInPlace(workspace, item);
          else if (later2 && !endsAt(item, j2.point)) reverseLineInPlace(workspace, item);
        }
      }
      // A line in three or more joints is left as it is. Otherwise it is marked in all its joints,
      // so that it is not handled again when the next one comes up.
      if (holding.size() <= 2)
        for (size_t k : holding) joints[k].done[joints[k].a == item ? 0 : 1] = true;
    }
  }
}

// T-junctions of two cut lines: their crossings at an end of exactly one.
struct TJunction {
  CutRef a;
  CutRef b;
  std::vector<Point2D> points;
  bool done[2] = {false, false};
};

bool findTJunctions(const CutPair& pair, TJunction& out) {
  const Item* a = findCut(pair.a);
  const Item* b = findCut(pair.b);
  if (!isLongCut(a) || !isLongCut(b)) return false;
  int16_t count = 0;
  CurveHit hits[kMaxCurveHits];
  intersectItems(*a, *b, count, hits);
  out = TJunction{pair.a, pair.b, {}, {false, false}};
  for (int k = 0; k < count; ++k) {
    const Point2D p = hits[k].point;
    const bool endA = near(p, startOf(*a)) || near(p, endOf(*a));
    const bool endB = near(p, startOf(*b)) || near(p, endOf(*b));
    // Where a ends in the middle of b the flags differ and the point counts. A corner (both true)
    // and a plain crossing (both false) do not.
    if (endA != endB) out.points.push_back(p);
  }
  return !out.points.empty();
}

void turnOutOfJunctions(EngineContext* workspace, std::vector<TJunction>& records, float minimum) {
  for (size_t r = 0; r < records.size(); ++r) {
    for (int side = 0; side < 2; ++side) {
      if (records[r].done[side]) continue;
      const CutRef item = side == 0 ? records[r].a : records[r].b;
      const Item* found = findCut(item);
      if (!found) continue;
      // Taken by value before any change, since the item may be reversed or replaced below.
      const Point2D start = startOf(*found);
      const Point2D end = endOf(*found);
      bool anyEnd = false;
      bool atEnd = false;
      bool bothEnds = false;
      int touching = 0;
      for (const TJunction& record : records) {
        if (!(record.a == item || record.b == item)) continue;
        bool atStartHere = false;
        bool atEndHere = false;
        for (Point2D p : record.points) {
          atStartHere = atStartHere || near(p, start);
          atEndHere = atEndHere || near(p, end);
        }
        // Counts records, not points. Where the other line ends on the middle of this one, neither
        // flag is set and the record does not count.
        if (atStartHere || atEndHere) ++touching;
        anyEnd = anyEnd || atStartHere || atEndHere;
        atEnd = atEnd || atEndHere;
        if (atStartHere && atEndHere) {
          bothEnds = true;
          break;
        }
      }
      if (anyEnd) {
        // A line held at both ends is halved so that each half starts at its outer end. One that
        // only ends at a junction is reversed, and one that already starts there stays.
        if (bothEnds || touching >= 2) splitAndTurnHalf(workspace, item, minimum, 2);
        else if (atEnd) reverseLineInPlace(workspace, item);
      }
      for (TJunction& record : records) {
        if (record.a == item) record.done[0] = true;
        if (record.b == item) record.done[1] = true;
      }
    }
  }
}

void runCutDirections(const CommandCall& call, bool intoJoints) {
  EngineGlobals& g = engineGlobals();
  float angle = intoJoints ? kDefaultInAngle : kDefaultOutAngle;
  const int atOption = optionKeywordNumber("AT");
  if (optionPresent(g, atOption)) {
    if (!getAngleParam(g, atOption, 1.0f, angle)) return;
    // The slack lets a right angle pass in spite of float rounding.
    if (angle < 0.0f || angle > kHalfPi + kAngleSlack) return g.statusCode.set(status::UIDINV);
  }
  float minimum = kDefaultMinimumLength;
  const int lengthOption = optionKeywordNumber("LENgth");
  if (optionPresent(g, lengthOption) && !getLengthParam(g, lengthOption, currentUnitScale(), minimum)) return;
  SectionCursor target;
  // Comes after the options are read, so their early returns have no target to release.
  if (!getTargetSection(g, true, target)) return;
  EngineContext* workspace = target.workspace ? target.workspace : call.workspace;
  ItemTreeNode* cuts = sortSectionCuts(workspace, target.section, 1);
  if (cuts) {
    std::vector<CutPair> pairs = collectCutPairs(cuts);
    if (intoJoints) {
      // Split cuts now live as pieces under new holders and numbers, so the old pairs no longer
      // name them.
      if (splitCrossingCuts(workspace, pairs)) pairs = collectCutPairs(cuts);
      std::vector<SharpJoint> joints;
      for (const CutPair& pair : pairs) {
        SharpJoint joint;
        if (findSharpJoint(pair, angle, joint)) joints.push_back(joint);
      }
      turnIntoJoints(workspace, cuts, joints, minimum);
    } else {
      std::vector<TJunction> records;
      for (const CutPair& pair : pairs) {
        TJunction record;
        if (findTJunctions(pair, record)) records.push_back(std::move(record));
      }
      turnOutOfJunctions(workspace, records, minimum);
    }
  }
  drawNewItemsInView(currentView(), target, 0, kNoItemNumber);
  releaseTargetSection(target);
}

}  // namespace

// The number is in hundredths: with "SEG", 500 gives SEG5, 1250 gives SEG1250 and 250 gives
// SEG0250. The zero keeps 2.50 apart from 250.00, which gives SEG250.
std::string formatSubsectionName(const char* prefix, int16_t number) {
  char text[48];
  if (number % 100 == 0) std::snprintf(text, sizeof text, "%s%d", prefix, number / 100);
  else if (number > 299) std::snprintf(text, sizeof text, "%s%d", prefix, static_cast<int>(number));
  else std::snprintf(text, sizeof text, "%s0%d", prefix, static_cast<int>(number));
  return text;
}

ItemTreeNode* sortSectionCuts(EngineContext* workspace, ItemTreeNode* section, int16_t lineType) {
  if (!section) return nullptr;
  std::vector<Item*> cuts;
  std::vector<Item*> otherItems;
  std::vector<ItemTreeNode*> otherSections;
  forEachEntry(section, [&](const SectionEntry& entry) {
    // Only the section's own entries are sorted; a sub-section goes to OTHERS whole, with any cuts
    // inside it. Copies are taken because clearItemNode then empties the section.
    if (entry.item && isCurve(entry.item) && entry.item->typeCode == lineType) cuts.push_back(copyItem(entry.item));
    else if (entry.item) otherItems.push_back(copyItem(entry.item));
    else otherSections.push_back(copyEntryNode(entry));
  });
  clearItemNode(section);
  if (!otherItems.empty() || !otherSections.empty()) {
    ItemTreeNode* others = defineSection(newItemNode(), "OTHERS", 100, section);
    for (Item* item : otherItems) insertItemInSection(workspace, item, others, nullptr);
    for (ItemTreeNode* node : otherSections) insertItemNode(node, others);
  }
  // By now the section has been rebuilt even though there is no CUTS node to return.
  if (cuts.empty()) return nullptr;
  ItemTreeNode* node = defineSection(newItemNode(), "CUTS", 200, section);
  for (Item* item : cuts) insertItemInSection(workspace, item, node, nullptr);
  return node;
}

void revLineInCommand(const CommandCall& call) { runCutDirections(call, true); }
void revLineOutCommand(const CommandCall& call) { runCutDirections(call, false); }

void addCutDirectionCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("REVLINEIN")), &revLineInCommand);
  table.set(handlerSlot(commandCodeOf("REVLNOUT")), &revLineOutCommand);
}

}  // namespace engine
