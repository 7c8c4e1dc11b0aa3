/*
 * Traces the closed outlines of a design's panels and works out which part of a panel stays free,
 * or is covered, when other panels are folded over it. Boundary lines are walked from the
 * workspace's root, sorted by fold kind and put into a temporary tree, where folds are first
 * lengthened and then joined to nearby lines so that loops can close. Points are snapped and
 * traced to loops in that tree, and groups of panel numbers then drive the placing, subtracting
 * and tidying of copies. The results go into parallel lists that own their items.
 */
#include "engine/geometry_commands/panel_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/trace_at_point.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/geometry_commands/placeholder_command.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"

namespace engine {
namespace {

constexpr float kNear = kPointTolerance;
constexpr float kSnapDistance = 1.0f;
constexpr float kDefaultExtension = 1.5875f;
// FOLDA.EXTCR is read by two functions with different fallbacks: when it is unset, extendFoldLines
// uses 1.5875 as its extension while addFoldJoins probes 8.0 beyond a fold's end.
constexpr float kDefaultJoinProbe = 8.0f;
constexpr float kShortestJoinedFold = 10.0f;
// Bounds both the numbers of items in a new section and the number under which addFoldJoins puts
// its JOIN section into the tree.
constexpr int16_t kLastTreeNumber = 30000;

// The fold kinds in the order their lists are searched, with the kind each
// stands for.
struct FoldKindWord {
  const char* word;
  int kind;
};
constexpr FoldKindWord kFoldKindWords[] = {{"KNOCK", 1}, {"BREAK", 2}, {"TEAR", 3},
                                           {"TEARF", 4}, {"NORMC", 0}, {"TEARV", 5}};

// A missing workspace, a failed read and a value that is not finite all give 0. Callers with a
// default therefore use it for a variable set to 0 as well as for an unset one.
float numberVariable(EngineContext* workspace, const char* name) {
  float value = 0.0f;
  if (!workspace ||
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) != 1 ||
      !std::isfinite(value))
    return 0.0f;
  return value;
}

// A reference "(path,number)" compared without a leading ':' of the path
// and without a tail after '#'.
std::string plainReference(std::string text) {
  // For example "(:A/B,3)#12" is first cut at the last '#' to "(:A/B,3)" and then loses its colon,
  // giving "(A/B,3)", which equals the same reference written without either.
  const size_t hash = text.rfind('#');
  if (hash != std::string::npos) text.resize(hash);
  if (text.size() > 1 && text[0] == '(' && text[1] == ':') text.erase(1, 1);
  return text;
}

bool isPathKind(const Item* item) {
  return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
}

bool isFoldType(int16_t lineType) {
  return isFoldableLineType(baseLineType(lineType));
}

Point2D itemMiddle(const Item& item) {
  Point2D p{};
  itemMidpoint(item, p);
  return p;
}

// Whether the point lies within 0.005 of one of the lines.
bool onAnyOf(Point2D p, const std::vector<const Item*>& lines, const Item* self) {
  for (const Item* line : lines)
    if (line != self && distanceToItem(p, *line) <= kNear) return true;
  return false;
}

// Copies of the lines, arcs and Beziers the walk of the workspace's root
// with the filter yields, with their fold kinds, and the cut lines among
// them kept apart for the cut-chain test.
struct WalkedLine {
  Item* item;
  int kind;
  bool cut;
};

// The items returned belong to the caller, and keepBoundaryLines either keeps or frees each of
// them. Without a workspace or a root the result is empty.
std::vector<WalkedLine> walkBoundaryCandidates(EngineContext* workspace, const ItemFilter* filter, int part) {
  std::vector<WalkedLine> out;
  if (!workspace || !workspace->root) return out;
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kNear, filter, true, identityTransform(), true, &walk);
  if (walk && part >= 1) setWalkPart(part, walk, false);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (!isPathKind(item)) {
      freeItem(&item);
      continue;
    }
    std::string reference;
    // The walk is handed to nextWalkItem by address, so it is tested again after each step.
    // Without a walk the reference stays empty, and the fold kind then follows from the line type
    // alone.
    if (walk) walkReferenceText(walk, &reference);
    const bool cut = isCutLineOf(workspace, item->typeCode);
    out.push_back({item, foldKindOfLine(workspace, reference, item->typeCode), cut});
  }
  if (walk) endItemWalk(&walk);
  return out;
}

// The kept lines of the candidates in walk order as one list; the others
// are freed.
Item* keepBoundaryLines(std::vector<WalkedLine>& candidates, bool withCoatings) {
  // The cut lines are gathered in a pass of their own because a line may come before the cut line
  // that runs under it.
  std::vector<const Item*> cuts;
  for (const WalkedLine& c : candidates)
    if (c.cut) cuts.push_back(c.item);
  Item* kept = nullptr;
  Item* tail = nullptr;
  for (WalkedLine& c : candidates) {
    // A cut line lies on the chain of the cut lines it belongs to, and a
    // coating line, when the coatings are asked for, bounds its coating
    // panel as a cut does; any other line only when a cut line runs under
    // its middle.
    const bool onChain = c.cut || (withCoatings && isCoatingLineType(c.item->typeCode)) ||
                         onAnyOf(itemMiddle(*c.item), cuts, c.item);
    // Kinds 0 and 4 bound a panel wherever they lie, kind 2 only on a chain, and kinds 1, 3 and 5
    // are dropped. A line whose reference is listed under KNOCK, TEAR or TEARV thus goes even when
    // its type is a cut.
    const bool keep = c.kind == 0 || c.kind == 4 || (c.kind == 2 && onChain);
    if (keep) {
      appendWithTail(c.item, &kept, &tail);
    } else {
      freeItem(&c.item);
    }
    c.item = nullptr;
  }
  candidates.clear();
  return kept;
}

// A new flat section named blank holding the list, numbered from 1.00.
ItemTreeNode* sectionOfItems(EngineContext* workspace, ItemListPtr&& list, const char* name) {
  // Takes over the list. A null list gives an empty section, not null; null means that numbering
  // the items failed, and the status left by that failure is cleared so that it does not reach the
  // caller's own status check.
  ItemTreeNode* section = newNamedSectionNode(name);
  if (list && !insertNumberedItems(workspace, std::move(list), section, kLastTreeNumber)) {
    clearStatus(engineGlobals());
    freeItemTree(&section);
    return nullptr;
  }
  return section;
}

// The pointers lead into the tree itself, not to copies. Constness is taken off because
// extendFoldLines writes the lengthened geometry back through them.
std::vector<LineItem*> foldLinesOfTree(ItemTreeNode* tree) {
  std::vector<LineItem*> out;
  forEachItemBelow(tree, [&](const Item* item) {
    if (item->kind == ItemKind::Line && isFoldType(item->typeCode))
      out.push_back(const_cast<LineItem*>(asLine(item)));
  });
  return out;
}

Point2D unitTangentAtStart(const LineItem& line) {
  const float a = itemStartDirection(line);
  return {std::cos(a), std::sin(a)};
}
Point2D unitTangentAtEnd(const LineItem& line) {
  const float a = itemEndDirection(line);
  return {std::cos(a), std::sin(a)};
}

float boxMeasureOf(const Item* list) {
  return boxMeasure(list);
}

double absoluteArea(const Item* list) {
  return std::fabs(listSignedArea(list));
}

// Two pieces of a closed list's items meeting end to start within 0.005.
bool sameEnd(const Item& a, const Item& b) {
  // Compares the end of one item with the end of the other, so it holds where a path comes back to
  // a point it has already reached; tracePanelInTree finds its excursions this way.
  return pointsWithin(pathEnd(a), pathEnd(b), kNear);
}

// The turned and moved copy of a panel: x' = x cos + y sin, y' = -x sin +
// y cos, then moved so that the turned image of `from` lands on `to`.
Item* placedCopy(const Item* panel, float degrees, Point2D from, Point2D to) {
  // Positive degrees turn clockwise. With 90 degrees, from (10,0) and to (3,4), c is 0 and s is 1,
  // so the offset becomes (3,14); the point (10,0) turns to (0,-10) and lands on (3,4).
  Item* copy = copyItemList(panel);
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  Transform2D t{0.0f, 0.0f, c, s, -s, c};
  t.ox = to.x - (c * from.x + s * from.y);
  t.oy = to.y - (-s * from.x + c * from.y);
  transformItemList(t, copy);
  return copy;
}

// a without b; a copy of a when b is empty.
Item* differenceOf(const Item* a, const Item* b) {
  if (!a) return nullptr;
  if (!b) return copyItemList(a);
  // The last argument selects the operation: 1 is used here for the difference, and the calls
  // elsewhere that want the common area pass 0.
  return combineOutlines(a, b, 1);
}

// The old list is freed before the new one is stored, so the new list must be finished by then and
// must share no items with the old one. Calls that compute it from the old list in the argument
// are fine, as arguments are evaluated first.
void replaceList(Item** slot, Item* with) {
  freeItemList(slot);
  *slot = with;
}

bool tooThin(const Item* remainder, float limit) {
  if (!remainder) return true;
  const float length = listLength(remainder);
  // Twice the area over the outline length approaches the width of a long strip. A strip of 100 by
  // 5 gives 2 * 500 / 210, about 4.76, which is too thin for a limit of 6 but not for a limit of
  // 4.
  return length <= 0.0f || 2.0 * absoluteArea(remainder) / length < limit;
}

// The distance between a loop and an item: the nearest of the item's ends
// and middle to the loop and of the loop's ends to the item.
float loopToItemDistance(const Item* loop, const Item& item) {
  // Only sample points are measured, so this is an upper estimate of the true distance. It serves
  // to rank loops against each other in subtractOverlap.
  float best = std::numeric_limits<float>::max();
  for (Point2D p : {pathStart(item), pathEnd(item), itemMiddle(item)}) best = std::min(best, distanceToList(p, loop));
  for (const Item* at = loop; at; at = at->next)
    if (isPathKind(at)) best = std::min(best, distanceToItem(pathStart(*at), item));
  return best;
}

// The loops of a list of loops laid end to end.
int loopCountOf(const Item* list) {
  int loops = list ? 1 : 0;
  const Item* last = nullptr;
  for (const Item* at = list; at; at = at->next) {
    if (!isPathKind(at)) continue;
    // A new loop is counted where an item does not start at the end of the one before it. Two
    // loops laid end to end whose meeting points coincide therefore count as one.
    if (last && !pointsWithin(pathEnd(*last), pathStart(*at), kNear)) ++loops;
    last = at;
  }
  return loops;
}

const float* numberOrNull(const std::vector<float>& v, size_t i) {
  return i < v.size() ? &v[i] : nullptr;
}

}  // namespace

// Only categories the filter already has are widened; a missing one is left missing. The types go
// into both type categories, and the section classes are added so that sections of those classes
// are admitted too.
void addCoatingToFilter(ItemFilter* filter) {
  if (!filter) return;
  for (int16_t type : {kOutsideCoatingType, kInsideCoatingType}) {
    if (findFilterCategory(filter, kCatTypes)) includeFilterValue(kCatTypes, type, filter);
    if (findFilterCategory(filter, kCatGenTypes)) includeFilterValue(kCatGenTypes, type, filter);
  }
  if (findFilterCategory(filter, kCatClasses))
    for (int16_t sectionClass : {10, 14, 15, 18}) includeFilterValue(kCatClasses, sectionClass, filter);
}

// Type 1 is a cut without any lookup. Types 41 to 79 are looked up in the workspace and count as
// cuts by their base type or by being a side bevel or an edge band; without a workspace, or for
// other numbers, the answer is no.
bool isCutLineOf(EngineContext* workspace, int16_t lineType) {
  if (lineType == 1) return true;
  if (lineType < 41 || lineType > 79 || !workspace) return false;
  const LineTypeEntry* entry = findLineType(workspace, lineType);
  if (!entry) return false;
  return builtinLineTypeAttr(entry->baseType) == 1 || entry->kind == LineTypeKind::SideBevel ||
         entry->kind == LineTypeKind::EdgeBand;
}

// A listed reference outranks the line type, and the first list that holds it decides. With
// FOLDA.NBREAK at 3, the texts FOLDA.BREAK.I1$ to FOLDA.BREAK.I3$ are compared, and a match
// returns 2. A line in no list gets 0 when it is a fold that is not a cut, otherwise 2.
int foldKindOfLine(EngineContext* workspace, const std::string& reference, int16_t lineType) {
  if (workspace && !reference.empty()) {
    const std::string wanted = plainReference(reference);
    for (const FoldKindWord& k : kFoldKindWords) {
      const float count = numberVariable(workspace, (std::string("FOLDA.N") + k.word).c_str());
      // The cap keeps the conversion to int within range and bounds the number of variables read
      // for one line.
      const int n = count > 0.0f ? static_cast<int>(std::min(count, 10000.0f)) : 0;
      for (int i = 1; i <= n; ++i) {
        std::string text;
        const std::string name = std::string("FOLDA.") + k.word + ".I" + std::to_string(i) + "$";
        getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, name, text);
        if (!text.empty() && plainReference(text) == wanted) return k.kind;
      }
    }
  }
  if (isCutLineOf(workspace, lineType)) return 2;
  return isFoldType(lineType) ? 0 : 2;
}

// Gives the bare boundary lines with curves approximated, as a list the caller owns. Unlike
// buildPanelBoundaryTree it neither lengthens folds nor adds joins, so loops may still have gaps
// at fold ends.
Item* collectPanelBoundaryLines(EngineContext* workspace, const ItemFilter* filter, int part) {
  std::vector<WalkedLine> candidates = walkBoundaryCandidates(workspace, filter, part);
  Item* lines = keepBoundaryLines(candidates, false);
  if (lines) approximateBeziers(workspace, &lines);
  return lines;
}

// The tree is the caller's to free. Null means that no line was kept or that the section could not
// be filled; a failure to lengthen or join folds does not stop the tree from being returned.
ItemTreeNode* buildPanelBoundaryTree(EngineContext* workspace, const ItemFilter* filter, int part,
                                     bool approximateCurves, bool withCoatings) {
  std::vector<WalkedLine> candidates = walkBoundaryCandidates(workspace, filter, part);
  Item* lines = keepBoundaryLines(candidates, withCoatings);
  if (!lines) return nullptr;
  if (approximateCurves) approximateBeziers(workspace, &lines);
  ItemTreeNode* tree = sectionOfItems(workspace, ItemListPtr(lines), " ");
  if (!tree) return nullptr;
  // Lengthening comes first so that the joins are cast from the final fold ends and bridge only
  // the gaps that remain.
  extendFoldLines(workspace, tree);
  addFoldJoins(workspace, tree);
  return tree;
}

bool extendFoldLines(EngineContext* workspace, ItemTreeNode* tree) {
  // This local name hides the function's own, so the call further down goes to the service and is
  // not a recursion. Without the service the tree is left as it is.
  const FoldLineExtender extendFoldLines = servicesOf(workspace).foldLineExtender;
  if (!tree || !extendFoldLines) return false;
  float extension = numberVariable(workspace, "FOLDA.EXTCR");
  if (extension == 0.0f) extension = kDefaultExtension;
  float fixGap = numberVariable(workspace, "FOLDA.FIXGAP");
  if (fixGap == 0.0f) fixGap = extension;
  std::vector<LineItem*> folds = foldLinesOfTree(tree);
  Item* copies = nullptr;
  Item* tail = nullptr;
  for (LineItem* fold : folds) {
    Item* copy = copyItem(fold);
    copy->next = nullptr;
    appendWithTail(copy, &copies, &tail);
  }
  if (!copies) return false;
  // The copies are fitted to the other lines of the tree, not to the fold
  // lines they were copied from.
  Item* others = nullptr;
  Item* othersTail = nullptr;
  forEachItemBelow(tree, [&](const Item* item) {
    if (item->kind != ItemKind::Line || isFoldType(item->typeCode)) return;
    Item* copy = copyItem(item);
    copy->next = nullptr;
    appendWithTail(copy, &others, &othersTail);
  });
  ItemTreeNode* part = sectionOfItems(workspace, ItemListPtr(others), " ");
  // The service gets the copies by address and works on them, so the folds in the tree stay
  // untouched until the matching below. The temporary section holds the other lines and is freed
  // straight after.
  if (part) extendFoldLines(part, extension, fixGap, &copies);
  freeItemTree(&part);
  // Each fold line under an extended copy (its middle and its point at 0.4
  // of its length within 0.01 of the copy) takes the copy's geometry.
  bool changed = false;
  for (const Item* copy = copies; copy; copy = copy->next) {
    const LineItem* extended = asLine(copy);
    if (!extended) continue;
    for (LineItem* fold : folds) {
      Point2D middle{}, at04{};
      pointAtDistanceOnSegment(fold->geometry, fold->geometry.length * 0.5f, middle);
      pointAtDistanceOnSegment(fold->geometry, fold->geometry.length * 0.4f, at04);
      // Two points are tested because a copy that merely crosses the fold at its middle would pass
      // a single test; near both 0.5 and 0.4 of the length, it runs along the fold.
      if (distanceToItem(middle, *copy) > 0.01f || distanceToItem(at04, *copy) > 0.01f) continue;
      // A fold may only grow: a copy that is no longer than the fold, within 1e-6, changes nothing
      // and does not count as a change.
      if (fold->geometry.length >= extended->geometry.length - 1e-6f) continue;
      fold->geometry = extended->geometry;
      changed = true;
    }
  }
  freeItemList(&copies);
  // The boxes of the tree follow the lines the fitting lengthened.
  transformSubtree(tree, identityTransform());
  return changed;
}

// From both ends of each long straight fold a ray is cast outwards, and the gap up to the nearest
// line that is not a fold is filled with a piece copied from the fold. The pieces go into a
// section JOIN of the tree; the result is their number, or 0 when none could be added.
int addFoldJoins(EngineContext* workspace, ItemTreeNode* tree) {
  if (!tree) return 0;
  float probe = numberVariable(workspace, "FOLDA.EXTCR");
  if (probe <= kNear) probe = kDefaultJoinProbe;
  std::vector<const LineItem*> folds;
  Item* others = nullptr;
  Item* othersTail = nullptr;
  forEachItemBelow(tree, [&](const Item* item) {
    if (!isPathKind(item)) return;
    if (isFoldType(item->typeCode)) {
      const LineItem* line = asLine(item);
      if (line && isStraight(line->geometry) && line->geometry.length > kShortestJoinedFold) folds.push_back(line);
      return;
    }
    Item* copy = copyItem(item);
    copy->next = nullptr;
    appendWithTail(copy, &others, &othersTail);
  });
  // Curves are approximated on the copies only, so the tree keeps its own Beziers.
  if (others) approximateBeziers(workspace, &others);
  Item* pieces = nullptr;
  Item* piecesTail = nullptr;
  if (!folds.empty() && others) {
    CurveHit hits[kMaxCurveHits];
    for (const LineItem* fold : folds) {
      for (int end = 0; end < 2; ++end) {
        const Point2D from = end == 0 ? fold->geometry.start : fold->geometry.end;
        Point2D dir = end == 0 ? unitTangentAtStart(*fold) : unitTangentAtEnd(*fold);
        // The tangent at the start points into the fold, so it is turned round to lead away from
        // it; at the end it already leads outwards.
        if (end == 0) dir = {-dir.x, -dir.y};
        LineItem* ray = makeLine(from, {from.x + dir.x * probe, from.y + dir.y * probe});
        float nearest = std::numeric_limits<float>::max();
        Point2D hit{};
        for (const Item* other = others; other; other = other->next) {
          int16_t count = 0;
          intersectItems(*ray, *other, count, hits);
          for (int k = 0; k < count; ++k) {
            const float d = pointDistance(from, hits[k].point);
            if (d < nearest) nearest = d, hit = hits[k].point;
          }
        }
        Item* r = ray;
        freeItem(&r);
        // With a probe of 8, a fold ending 3 short of a cut gets a piece of length 3. An end that
        // already touches a line has a nearest distance of about 0 and needs none, and a ray that
        // hits nothing keeps the huge starting value and is skipped too.
        if (nearest <= kNear || nearest >= probe) continue;
        // Copying the fold gives the piece the fold's line type, so it is treated as a fold
        // wherever the tree is read later.
        LineItem* piece = asLine(copyItem(fold));
        piece->next = nullptr;
        piece->geometry = straightSegment(from, hit);
        appendWithTail(piece, &pieces, &piecesTail);
      }
    }
  }
  freeItemList(&others);
  if (!pieces) return 0;
  // Counted before the list is handed to the section, which owns the pieces from then on.
  int count = 0;
  for (const Item* p = pieces; p; p = p->next) ++count;
  ItemTreeNode* join = sectionOfItems(workspace, ItemListPtr(pieces), "JOIN");
  if (!join) return 0;
  const int last = lastEntryNumber(tree);
  // The gap of 100 is given up when it would pass the limit: after 400 the section gets 500, after
  // 29950 it gets 29951, and after 30000 there is no number left, so the join is freed.
  const int number = last + 100 <= kLastTreeNumber ? last + 100 : last + 1;
  if (number > kLastTreeNumber || !defineSection(join, "JOIN", static_cast<int16_t>(number), tree)) {
    freeItemTree(&join);
    return 0;
  }
  return count;
}

// Moves a point that lies just beside a line onto it before tracing. Beziers are passed over, and
// with no line near enough the point comes back unchanged.
Point2D snapPointToNearestLine(ItemTreeNode* tree, Point2D point) {
  if (!tree) return point;
  BoundingBox window{point.x - kSnapDistance, point.x + kSnapDistance, point.y - kSnapDistance,
                     point.y + kSnapDistance};
  float best = kSnapDistance;
  Point2D snapped = point;
  forEachItemMeeting(tree, window, [&](const Item* item) {
    if (item->kind != ItemKind::Line) return;
    Point2D foot{};
    float along = 0.0f, distance = 0.0f;
    nearestPointOnItem(point, *item, &foot, &along, &distance);
    if (distance < best) best = distance, snapped = foot;
  });
  return snapped;
}

// The loop returned is the caller's. The status is cleared after tracing, so a point that lies in
// no panel shows up as null and not as an error.
Item* tracePanelInTree(EngineContext* workspace, ItemTreeNode* tree, Point2D point) {
  if (!tree) return nullptr;
  Item* loop = traceLoopAtPoint(workspace, tree, snapPointToNearestLine(tree, point), nullptr);
  clearStatus(engineGlobals());
  if (!loop) return nullptr;
  // Excursions: while two items end at the same point, the stretch after
  // the first of them up to and including the second goes.
  for (bool removed = true; removed;) {
    removed = false;
    for (Item** first = &loop; *first && !removed; first = &(*first)->next) {
      for (Item* second = (*first)->next; second; second = second->next) {
        if (!sameEnd(**first, *second)) continue;
        Item* gone = (*first)->next;
        (*first)->next = second->next;
        // Ends the removed stretch at its last item; otherwise freeing it would take the rest of
        // the loop along.
        second->next = nullptr;
        freeItemList(&gone);
        removed = true;
        break;
      }
    }
  }
  return loop;
}

// Closes small steps and gaps between neighbouring straight lines. With t = 1.5, lines
// (0,0)-(20,0) and (20,1)-(40,1) joined by a step of length 1 are handled so: the end of the first
// has its foot at (20,1), distance 1, both lines then meet there, and the step shrinks to nothing
// and is removed. Lines no longer than 3t are left alone, so small real features are not bent.
void mendLoopNotches(float t, Item** loop) {
  if (!loop || !*loop) return;
  std::vector<Item*> items;
  for (Item* at = *loop; at; at = at->next) items.push_back(at);
  const size_t n = items.size();
  auto straight = [](Item* item) -> LineItem* {
    LineItem* line = asLine(item);
    return line && isStraight(line->geometry) ? line : nullptr;
  };
  // The point is projected on the endless line through the segment, so the foot may lie beyond the
  // segment's ends; the distance is measured square to that line.
  auto footOnLine = [](Point2D p, const SegmentGeom& g, float* distance) {
    Point2D d = g.end - g.start;
    const float l = hypotLength(d);
    if (l <= 0.0f) return g.start;
    d = {d.x / l, d.y / l};
    const float s = (p.x - g.start.x) * d.x + (p.y - g.start.y) * d.y;
    *distance = std::fabs((p.x - g.start.x) * d.y - (p.y - g.start.y) * d.x);
    return Point2D{g.start.x + s * d.x, g.start.y + s * d.y};
  };
  for (size_t i = 0; n >= 2 && i < n; ++i) {
    LineItem* a = straight(items[i]);
    if (!a || a->geometry.length <= 3.0f * t) continue;
    LineItem* shortItem = nullptr;
    // Indices wrap round, so the corner between the last and the first item is mended as well.
    LineItem* b = straight(items[(i + 1) % n]);
    // A single item shorter than t may stand between the two lines. This needs at least three
    // items, or the line after next would be the first line itself.
    if (n >= 3 && itemLength(items[(i + 1) % n]) < t) {
      shortItem = asLine(items[(i + 1) % n]);
      b = straight(items[(i + 2) % n]);
    }
    if (!b || b == a || b->geometry.length <= 3.0f * t) continue;
    float d = 0.0f;
    Point2D foot = footOnLine(a->geometry.end, b->geometry, &d);
    // The end of a is tried on b first, and only when it lies too far off is the start of b tried
    // on a. If both are further than t, the corner is real and stays.
    if (d > t) {
      foot = footOnLine(b->geometry.start, a->geometry, &d);
      if (d > t) continue;
    }
    // The foot must lie on the longer item, at least 3t from its far end.
    const LineItem* longer = a->geometry.length >= b->geometry.length ? a : b;
    const Point2D farEnd = longer == a ? a->geometry.start : b->geometry.end;
    const Point2D nearEnd = longer == a ? a->geometry.end : b->geometry.start;
    Point2D dir = nearEnd - farEnd;
    const float span = hypotLength(dir);
    if (span <= 0.0f) continue;
    const float along = ((foot.x - farEnd.x) * dir.x + (foot.y - farEnd.y) * dir.y) / span;
    if (along < 3.0f * t) continue;
    // Lines that already meet at the foot are skipped, so exact corners are not rebuilt.
    if (pointsWithin(a->geometry.end, foot, 1e-6f) && pointsWithin(b->geometry.start, foot, 1e-6f)) continue;
    a->geometry = straightSegment(a->geometry.start, foot);
    b->geometry = straightSegment(foot, b->geometry.end);
    if (shortItem) shortItem->geometry = straightSegment(foot, foot);
  }
  // Zero-length items go.
  for (Item** slot = loop; *slot;) {
    // At least one item is left, so a loop that has shrunk away entirely does not become an empty
    // list here.
    if (isPathKind(*slot) && itemLength(*slot) < kNear && (*loop)->next) {
      Item* gone = *slot;
      *slot = gone->next;
      gone->next = nullptr;
      freeItem(&gone);
    } else {
      slot = &(*slot)->next;
    }
  }
}

// Size is judged by the box measure, not by the enclosed area, and on a tie the earlier loop wins.
// The other loops are freed, and an empty list is left alone.
void keepLargestOutline(Item** loops) {
  if (!loops || !*loops) return;
  std::vector<Item*> runs = splitClosedRuns(*loops);
  *loops = nullptr;
  size_t best = 0;
  for (size_t i = 1; i < runs.size(); ++i)
    if (boxMeasureOf(runs[i]) > boxMeasureOf(runs[best])) best = i;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i == best) {
      *loops = runs[i];
    } else {
      freeItemList(&runs[i]);
    }
  }
}

// A list of several loops is cut down to its largest and nothing else is done. A single loop is
// replaced only when shrinking breaks it apart; the loop stays as it was when the offset fails or
// gives one piece.
void removeThinNecks(float k, Item** loop) {
  if (!loop || !*loop) return;
  std::vector<Item*> runs = splitClosedRuns(*loop);
  *loop = nullptr;
  if (runs.size() > 1) {
    for (Item* run : runs) appendItemChain(run, loop);
    keepLargestOutline(loop);
    return;
  }
  *loop = runs[0];
  // Shrinking by d closes passages narrower than 2d. With k = 1, d is 1.2, so a neck 2 wide
  // vanishes and the parts on both sides come apart; the largest is then grown back by d.
  const float d = k + 0.2f;
  Item* inner = offsetOutlineCopy(*loop, -d);
  if (!inner) return;
  std::vector<Item*> pieces = splitClosedRuns(inner);
  if (pieces.size() >= 2) {
    size_t best = 0;
    for (size_t i = 1; i < pieces.size(); ++i)
      if (boxMeasureOf(pieces[i]) > boxMeasureOf(pieces[best])) best = i;
    Item* back = offsetOutlineCopy(pieces[best], d);
    if (back) replaceList(loop, back);
  }
  for (Item*& piece : pieces) freeItemList(&piece);
}

void splitAtPinches(Item** loop) {
  if (!loop || !*loop || countListBreaks(*loop) != 0) return;
  // The loop shrunk by 1 on every side: where the centre of a 2 x 2 square
  // can lie inside it.
  Item* inner = rectangleCentreRegion(2.0f, 2.0f, *loop);
  if (!inner) return;
  std::vector<Item*> pieces = splitClosedRuns(inner);
  Item* back = nullptr;
  if (pieces.size() >= 2) {
    for (Item*& piece : pieces) appendItemChain(offsetOutlineCopy(piece, 1.0f), &back);
  }
  for (Item*& piece : pieces) freeItemList(&piece);
  const float length = listLength(*loop);
  // The regrown loops are taken only when their total length is within 6 percent of the original,
  // so for a length of 400 between 376 and 424. A larger change means that more than a pinch was
  // lost, and the loop is kept.
  if (back && std::fabs(listLength(back) - length) <= 0.06f * length) {
    replaceList(loop, back);
  } else {
    freeItemList(&back);
  }
}

// The direction must have length 1, since its parts are used as cosine and sine. The halves come
// back as one list of loops owned by the caller, the lower one in the turned frame first; the
// given loop is not changed.
Item* splitOverlapAtMiddle(const Item* loop, Point2D direction) {
  if (!loop) return nullptr;
  // In the frame where the direction runs along x, the loop's box is cut at
  // its middle height by two boxes above and below.
  const float c = direction.x, s = direction.y;
  ItemListPtr turned = copyItemListPtr(loop);
  transformItemList(Transform2D{0.0f, 0.0f, c, s, -s, c}, turned.get());
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Item* at = turned.get(); at; at = at->next) {
    if (!isPathKind(at)) continue;
    for (Point2D p : {pathStart(*at), pathEnd(*at), itemMiddle(*at)}) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  }
  turned.reset();
  // A box without width or height has no middle to cut at, so the loop is copied uncut.
  if (x1 <= x0 || y1 <= y0) return copyItemList(loop);
  const float middle = 0.5f * (y0 + y1);
  // The boxes overshoot the loop so that only the cut at the middle touches it. For a box of 100
  // by 30 the margin is 131, and the halves reach from -131 to 15 and from 15 to 161. The surplus
  // also covers arcs that bulge past the sampled points.
  const float margin = 1.0f + (x1 - x0) + (y1 - y0);
  Item* out = nullptr;
  for (int half = 0; half < 2; ++half) {
    const float lo = half == 0 ? y0 - margin : middle, hi = half == 0 ? middle : y1 + margin;
    Item* box = nullptr;
    makeQuadrilateral({x0 - margin, lo}, {x1 + margin, lo}, {x1 + margin, hi}, {x0 - margin, hi}, &box);
    // Back into the design's frame.
    transformItemList(Transform2D{0.0f, 0.0f, c, -s, s, c}, box);
    Item* piece = combineOutlines(loop, box, 0);
    freeItemList(&box);
    appendItemChain(piece, &out);
  }
  if (!out) return copyItemList(loop);
  return out;
}

// Takes away only the part of the overlap that lies further from the remainder's longest uncut
// edge. Without such an edge the whole overlap goes. The remainder may end up null, so callers
// must test it.
void subtractOverlap(const Item* folded, Item** remainder) {
  if (!remainder || !*remainder || !folded) return;
  Item* overlap = combineOutlines(folded, *remainder, 0);
  if (!overlap) return;
  // The longest item of the remainder that is not a cut line.
  const Item* longest = nullptr;
  for (const Item* at = *remainder; at; at = at->next)
    if (isPathKind(at) && at->typeCode != 1 && (!longest || itemLength(at) > itemLength(longest))) longest = at;
  std::vector<Item*> loops;
  if (longest) {
    const float a = itemStartDirection(*asLine(longest));
    std::vector<Item*> runs = splitClosedRuns(overlap);
    overlap = nullptr;
    // A single overlap is halved along the edge's direction; one that already has several loops is
    // used as it is. If the halves of an overlap 30 deep lie 0 and 15 from the edge, the first
    // stays on the panel and the second is subtracted.
    if (runs.size() == 1) {
      Item* halves = splitOverlapAtMiddle(runs[0], {std::cos(a), std::sin(a)});
      freeItemList(&runs[0]);
      loops = splitClosedRuns(halves);
    } else {
      loops = runs;
    }
    // The loop nearest the item, and those about as near, stay.
    float nearest = std::numeric_limits<float>::max();
    std::vector<float> distances;
    for (Item* loop : loops) {
      distances.push_back(loopToItemDistance(loop, *longest));
      nearest = std::min(nearest, distances.back());
    }
    // Freeing a loop here means that it is not subtracted, so its area stays in the remainder; the
    // loop below passes over its empty slot.
    for (size_t i = 0; i < loops.size(); ++i)
      if (distances[i] <= nearest + 0.1f) freeItemList(&loops[i]);
  } else {
    loops = splitClosedRuns(overlap);
    overlap = nullptr;
  }
  for (Item*& loop : loops) {
    if (!loop) continue;
    Item* less = differenceOf(*remainder, loop);
    replaceList(remainder, less);
    freeItemList(&loop);
    if (!*remainder) break;
  }
  for (Item*& loop : loops) freeItemList(&loop);
}

// The lists run in parallel, one entry for each result, so they are emptied together. Both the
// loops and the copies are owned here, and findOverlapPanels calls this before it fills them
// again.
void OverlapPanels::release() {
  for (Item*& loop : loops) freeItemList(&loop);
  for (Item*& copy : copies) freeItemList(&copy);
  loops.clear();
  copies.clear();
  kinds.clear();
  angles.clear();
  sides.clear();
  principalIndex = -1;
}

// Returns false as soon as a length cannot be read, leaving what was read so far in the output. An
// option that is not given is no failure and leaves its list empty.
bool readOverlapNumbers(EngineGlobals& g, float unitFactor, OverlapNumbers* out) {
  auto numbersOf = [&](const char* option, std::vector<float>& into, float factor) {
    if (!optionGivenBySpelling(g, option)) return true;
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber(option));
    for (int k = 0; k < slot.numberCount; ++k) {
      float value = 0.0f;
      // A factor of 0 marks plain numbers such as indices and angles, which are taken unchanged;
      // other factors read the value as a length in the command's units.
      if (factor != 0.0f) {
        if (!getLengthValue(g, slot.firstNumber + k, factor, value)) return false;
      } else {
        value = numberAt(g, slot.firstNumber + k);
      }
      into.push_back(value);
    }
    return true;
  };
  if (optionPresent(g, kLeadingArgument)) {
    const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
    // Numbers are taken in pairs, so five numbers give two points and the fifth is ignored.
    for (int k = 0; k + 1 < slot.numberCount; k += 2) {
      Point2D p{};
      if (!getLengthValue(g, slot.firstNumber + k, unitFactor, p.x)) return false;
      if (!getLengthValue(g, slot.firstNumber + k + 1, unitFactor, p.y)) return false;
      out->points.push_back(p);
    }
  }
  std::vector<float> types;
  if (!numbersOf("LN", types, 0.0f)) return false;
  for (float t : types) out->types.push_back(static_cast<int>(t));
  return numbersOf("LOOp", out->loop, 0.0f) && numbersOf("POSition", out->positions, unitFactor) &&
         numbersOf("ROTate", out->rotations, 0.0f) && numbersOf("ORIent", out->orient, 0.0f);
}

// Without panelForm, each group yields the areas where folded panels cover its main panel, or the
// whole main panel. With panelForm it yields one record holding what stays free, or what is
// covered for kind 4. The result is the number of records, and earlier contents of the output are
// released even when nothing is found.
int findOverlapPanels(const OverlapRequest& r, const OverlapNumbers& numbers, OverlapPanels* out) {
  EngineGlobals& g = engineGlobals();
  out->release();
  EngineContext* workspace = r.workspace;
  if (!workspace || !workspace->root) return 0;
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;

  // The boundary trees: every line type of the design's sections, the view's
  // and the command's item numbers; with coatings a second tree with the
  // coating layers.
  ItemFilter filter;
  initViewRangeFilter(kDefaultClasses, nullptr, &filter);
  if (r.filter) copyFilterCategory(r.filter, kCatItems, &filter);
  ItemTreeNode* tree = buildPanelBoundaryTree(workspace, &filter, r.part, true);
  ItemTreeNode* coatingTree = nullptr;
  if (r.withCoatings) {
    for (int16_t sectionClass : {10, 14, 15, 18}) includeFilterValue(kCatClasses, sectionClass, &filter);
    coatingTree = buildPanelBoundaryTree(workspace, &filter, r.part, true, true);
  }
  resetItemFilter(&filter);
  auto freeTrees = [&] {
    freeItemTree(&tree);
    freeItemTree(&coatingTree);
  };

  // This one value sets the tolerances below. With k = 1 the thin limit is 4, necks are shrunk by
  // 1.2 and notches are mended up to 1.5; from k = 2 upwards the thin limit stays at 6.
  const float k = numberVariable(workspace, "CAL") * unit;
  const float thinLimit = std::min(6.0f, 2.0f * k + 2.0f);

  // The panels, in the order of their points.
  const size_t count = std::min<size_t>(numbers.points.size(), kMaxOverlapPanels);
  std::vector<Item*> panels(count, nullptr);
  std::vector<int> types(count, 0);
  auto freePanels = [&] {
    for (Item*& p : panels) freeItemList(&p);
  };
  for (size_t i = 0; i < count; ++i) {
    types[i] = i < numbers.types.size() ? numbers.types[i] : 0;
    // A panel of positive type is traced among the coating lines when that tree exists; otherwise
    // the ordinary tree serves.
    ItemTreeNode* in = types[i] > 0 && coatingTree ? coatingTree : tree;
    panels[i] = tracePanelInTree(workspace, in, numbers.points[i]);
    if (!g.statusCode.isBlank()) {
      freePanels();
      freeTrees();
      return 0;
    }
  }
  // Panel numbers count from 0 in the order of the points. A number out of range and a point that
  // gave no loop both come back as null, which the callers skip.
  auto panelAt = [&](float number) -> const Item* {
    const int n = static_cast<int>(number);
    return n >= 0 && n < int(count) ? panels[size_t(n)] : nullptr;
  };

  const std::vector<float>& loop = numbers.loop;
  size_t position = 0, rotation = 0, orient = 0;
  bool firstOverlap = true;
  // Takes over the result and frees it when the output is full. The copy of the main panel is
  // stored only in the panel form, with null as the placeholder otherwise, so the lists stay
  // equally long.
  auto push = [&](Item* result, const Item* main, int kind, float angle, int side) {
    if (int(out->loops.size()) >= kMaxOverlapPanels) {
      freeItemList(&result);
      return;
    }
    out->loops.push_back(result);
    out->copies.push_back(r.panelForm && main ? copyItemList(main) : nullptr);
    out->kinds.push_back(kind);
    out->angles.push_back(angle);
    out->sides.push_back(side);
  };

  size_t at = 0;
  if (r.panelForm) {
    at = 1;  // the first number names the principal panel
  } else if (!loop.empty() && loop[0] < 0.0f) {
    // A negative first number skips all groups, so only the whole panels of positive type at the
    // end are added.
    at = loop.size();
  }
  // In the panel form, 0, 0, 1, 1, 1, 2 reads as principal panel 0, then main panel 0 with kind 1,
  // mode 1 and one folded panel, number 2. The old format has no mode, and without the panel form
  // a group is just the main panel, a count and that many panels.
  while (at + 2 <= loop.size()) {
    const float mainNumber = loop[at];
    int kind = 0, mode = 0;
    size_t folded = 0;
    if (r.panelForm) {
      kind = static_cast<int>(loop[at + 1]);
      if (r.oldFormat) {
        folded = at + 2 < loop.size() ? size_t(std::max(0.0f, loop[at + 2])) : 0;
        at += 3;
      } else {
        mode = at + 2 < loop.size() ? static_cast<int>(loop[at + 2]) : 0;
        folded = at + 3 < loop.size() ? size_t(std::max(0.0f, loop[at + 3])) : 0;
        at += 4;
      }
    } else {
      folded = size_t(std::max(0.0f, loop[at + 1]));
      at += 2;
    }
    std::vector<float> foldedNumbers;
    // A count that runs past the end of the numbers takes only those that are there.
    for (size_t j = 0; j < folded && at < loop.size(); ++j) foldedNumbers.push_back(loop[at++]);
    float angle = 0.0f;
    int side = 0;
    if (r.panelForm) {
      // Each group uses two numbers, an angle in degrees and a side. The counter moves on even
      // when they are missing, and both then default to 0.
      const float* a = numberOrNull(numbers.orient, orient++);
      const float* s = numberOrNull(numbers.orient, orient++);
      angle = a ? *a * std::numbers::pi_v<float> / 180.0f : 0.0f;
      side = s ? static_cast<int>(*s) : 0;
    }
    // Placements are consumed by every folded-over panel, in order.
    struct Placement {
      float degrees;
      Point2D from, to;
    };
    std::vector<Placement> placements;
    for (size_t j = 0; j < foldedNumbers.size(); ++j) {
      Placement p{0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}};
      // Four numbers place one folded panel: a point on it and where that point lands. An
      // incomplete set leaves both points at the origin, so the panel is at most turned about the
      // origin.
      if (position + 4 <= numbers.positions.size()) {
        p.from = {numbers.positions[position], numbers.positions[position + 1]};
        p.to = {numbers.positions[position + 2], numbers.positions[position + 3]};
      }
      position += 4;
      if (const float* d = numberOrNull(numbers.rotations, rotation)) p.degrees = *d;
      ++rotation;
      placements.push_back(p);
    }
    // Tested only now, after the group's orientation and placements have been consumed, so that
    // the groups after a skipped one still get their own numbers.
    if (mainNumber < 0.0f) continue;
    const Item* main = panelAt(mainNumber);
    if (!main) continue;

    Item* remainder = copyItemList(main);
    std::vector<Item*> overlaps;
    for (size_t j = 0; j < foldedNumbers.size(); ++j) {
      const Item* panel = panelAt(foldedNumbers[j]);
      if (!panel || !remainder) continue;
      Item* placed = placedCopy(panel, placements[j].degrees, placements[j].from, placements[j].to);
      if (!r.panelForm) {
        // The overlap is taken with the whole main panel and not with the remainder, so one folded
        // panel does not reduce the area recorded for the next. Necks are removed only until the
        // first overlap of the whole call has been recorded.
        Item* overlap = combineOutlines(placed, main, 0);
        if (overlap && firstOverlap) removeThinNecks(k, &overlap);
        keepLargestOutline(&overlap);
        if (overlap) {
          firstOverlap = false;
          overlaps.push_back(overlap);
        }
      }
      // The mode affects only the first folded panel of a group. Mode 1 leaves the part of the
      // overlap near the longest uncut edge, mode 2 subtracts the overlap after tidying it, and
      // the other panels are subtracted whole.
      if (j == 0 && mode == 1) {
        subtractOverlap(placed, &remainder);
      } else if (j == 0 && mode == 2) {
        Item* overlap = combineOutlines(placed, remainder, 0);
        if (overlap && loopCountOf(overlap) > 1) {
          keepLargestOutline(&overlap);
        } else {
          removeThinNecks(k, &overlap);
        }
        if (overlap) replaceList(&remainder, differenceOf(remainder, overlap));
        freeItemList(&overlap);
      } else {
        replaceList(&remainder, differenceOf(remainder, placed));
      }
      freeItemList(&placed);
      keepLargestOutline(&remainder);
      // Mending follows each subtraction, because the next panel is cut from this result and small
      // steps would otherwise add up.
      mendLoopNotches(k + 0.5f, &remainder);
    }
    const bool thin = tooThin(remainder, thinLimit);
    if (thin) freeItemList(&remainder);
    if (r.panelForm) {
      Item* result = nullptr;
      // For kind 4 the covered part is wanted, which is the main panel without the remainder. When
      // the remainder was too thin it has been freed, and a record with a null loop is still
      // pushed, so users of the list must expect null entries.
      if (kind == 4 && !thin) {
        result = differenceOf(main, remainder);
        keepLargestOutline(&result);
        freeItemList(&remainder);
      } else {
        result = remainder;
        remainder = nullptr;
      }
      if (static_cast<int>(mainNumber) == r.principal) out->principalIndex = int(out->loops.size());
      push(result, main, kind, angle, side);
    } else {
      freeItemList(&remainder);
      // The whole main panel is recorded when nothing is folded over it or when hardly anything of
      // it stays free; the single overlaps are then dropped. Otherwise each overlap becomes a
      // record of its own.
      if (foldedNumbers.empty() || (thin && !foldedNumbers.empty())) {
        for (Item*& o : overlaps) freeItemList(&o);
        overlaps.clear();
        push(copyItemList(main), main, kind, angle, side);
      }
      for (Item* o : overlaps) push(o, main, kind, angle, side);
    }
  }
  // Panels of positive type are added whole.
  for (size_t i = 0; i < count; ++i)
    if (types[i] > 0 && panels[i]) push(copyItemList(panels[i]), panels[i], 1, 0.0f, -1);
  freePanels();
  freeTrees();
  return int(out->loops.size());
}

// Runs the search with the numbers of the current command. When there is no workspace or the
// numbers cannot be read it returns 0 before the output is touched, so the output then keeps its
// former contents.
int getOverlapPanels2(const OverlapRequest& r, OverlapPanels* out) {
  EngineGlobals& g = engineGlobals();
  if (!r.workspace) return 0;
  OverlapNumbers numbers;
  const float unit = r.workspace->unitFactor > 0.0f ? r.workspace->unitFactor : 1.0f;
  if (!readOverlapNumbers(g, unit, &numbers)) return 0;
  return findOverlapPanels(r, numbers, out);
}

}  // namespace engine
