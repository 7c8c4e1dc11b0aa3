/*
 * Grows the design's outer outline, with any chosen panels added, by the bleed distances and
 * stores the result as one new item. The command handler turns the options into a BleedRequest;
 * makeBleed then traces or copies the panel loops, unites them with the design outline, offsets
 * the union and merges the coating loops last. Item lists are plain owned chains, so each step
 * either hands its list on or frees it. The engine's status word is shared: the outline search
 * clears it between attempts so that a fallback can run, while a panel that can't be traced leaves
 * it set for the user.
 */
#include "engine/geometry_commands/bleed_command.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/design_geometry/outline_trace.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/panel_finder.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/kernel/class_offsets.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/design_extents.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kBleedSectionClass = 1000;
constexpr float kClassifyTolerance = kPointTolerance;

// Items that aren't lines are skipped. A list with no line at all gives false, so an empty loop is
// handled as an ordinary panel and not as a coating.
bool allCoating(const Item* list) {
  bool any = false;
  for (const Item* item = list; item; item = item->next) {
    if (!isLineKind(item->kind)) continue;
    if (!isCoatingLineType(item->typeCode)) return false;
    any = true;
  }
  return any;
}

// The list offset by first and then by second; null when either vanished.
Item* offsetTwice(const Item* list, float first, float second) {
  Item* once = offsetOutlineCopy(list, first);
  if (!once) return nullptr;
  Item* twice = offsetOutlineCopy(once, second);
  // The intermediate copy goes whether or not the second offset worked, which leaves the caller
  // owning only the returned list.
  freeItemList(&once);
  return twice;
}

// Keeps a candidate only when it is at least half as long as the outline.
void dropIfShort(Item** candidate, float outlineLength) {
  // A candidate below half the length has lost most of its contour and counts as a failed offset.
  // Callers test the pointer for null afterwards to decide on the next fallback.
  if (*candidate && listLength(*candidate) < 0.5f * outlineLength) freeItemList(candidate);
}

// The outline of the design to bleed round: the canvas outline when it spans
// the design's lines, else the loops of its cut lines, else its traced outer
// outline when the candidates fall far short of the design.
Item* designOutlineForBleed(const BleedRequest& r) {
  EngineGlobals& g = engineGlobals();
  // The request's -1 for the whole design becomes 0 in the outline calls below; a positive part
  // number passes unchanged.
  const int part = r.part > 0 ? r.part : 0;
  Item* lines = designOutlineItems(r.workspace, r.part > 0);
  // The box of the design's own lines is the yardstick for the candidates below; the lines
  // themselves are needed only for this measurement.
  const float whole = boxMeasure(lines);
  freeItemList(&lines);

  Item* outline = nullptr;
  if (!extractDesignOutline(r.workspace, part, false, nullptr, 0.0f, &outline)) freeItemList(&outline);
  clearStatus(g);
  float measure = boxMeasure(outline);
  // With whole at 200, a canvas outline measuring less than 198, minus the point tolerance, sends
  // the search on to the loops of the cut lines.
  if (!outline || measure < 0.99f * whole - kPointTolerance) {
    float area = 0.0f, net = 0.0f;
    Item* loops = nullptr;
    (void)partAreaAndLength(r.workspace, part, &area, &net, &loops);
    clearStatus(g);
    const int loopCount = std::max(1, countListBreaks(loops));
    // Without an outline any loops will do. An outline already found gives way only to a list with
    // at least two breaks whose box is more than 1% larger, so a near tie keeps the canvas
    // outline.
    if (loops && (!outline || (loopCount >= 2 && boxMeasure(loops) > 1.01f * measure + kPointTolerance))) {
      freeItemList(&outline);
      outline = loops;
      measure = boxMeasure(outline);
    } else {
      freeItemList(&loops);
    }
  }
  if (!outline || measure < 0.5f * whole) {
    Item* fallback = traceOuterOutline(r.workspace->currentSection, r.filter, 0.015f);
    clearStatus(g);
    // The traced fallback must be one unbroken loop that encloses something; it then still has to
    // be longer than the outline it would replace.
    if (fallback && (countListBreaks(fallback) != 0 || isDegenerateOutline(fallback)))
      freeItemList(&fallback);
    if (fallback && (!outline || listLength(fallback) > listLength(outline))) {
      freeItemList(&outline);
      outline = fallback;
    } else {
      freeItemList(&fallback);
    }
  }
  // The candidates come from three different sources, so the direction is settled here once. The
  // outline may still be null, which makeBleed reports as kBleedNoOutline.
  orientCounterclockwise(&outline);
  return outline;
}

// The outline grown by the bleed: offset in by 0.3x and out by 1.3x (which
// closes notches narrower than the bleed), with fallbacks for offsets that
// break the outline apart.
Item* bleedOffset(const Item* outline, float x) {
  const float length = listLength(outline);
  // Each pair of offsets adds up to x. For x = 3 the outline goes in by 0.9 and out by 3.9, a net
  // growth of 3.
  Item* grown = offsetTwice(outline, -0.3f * x, 1.3f * x);
  Item* a = offsetOutlineCopy(outline, -0.3f * x);
  Item* b = nullptr;
  if (a) {
    // The inward step may split the outline by itself, so only breaks beyond this count speak
    // against the outward step.
    const int breaksA = countListBreaks(a);
    b = offsetOutlineCopy(a, 1.3f * x);
    dropIfShort(&b, length);
    if (b && countListBreaks(b) > breaksA) {
      freeItemList(&b);
      // Starting from the copy already moved in by 0.3x, this goes out 1.4x and back 0.1x. For x =
      // 3 that is -0.9 + 4.2 - 0.3 = 3, the same net distance by another route.
      b = offsetTwice(a, 1.4f * x, -0.1f * x);
      dropIfShort(&b, length);
      if (b && countListBreaks(b) > breaksA) freeItemList(&b);
    }
  }
  freeItemList(&a);
  if (!b) {
    // No inward step here: 0.3x and 0.7x both go outwards, which helps an outline that vanishes or
    // breaks when it is shrunk first.
    b = offsetTwice(outline, 0.3f * x, 0.7f * x);
    dropIfShort(&b, length);
  }
  // The last resort overshoots to 2x and comes back by x. It isn't held to the half-length test.
  if (!b) b = offsetTwice(outline, 2.0f * x, -x);
  // When the first attempt at b succeeds it repeats the offsets of grown, so the lengths match and
  // grown stays. A fallback wins only when it is over 10% longer, or when grown is null.
  if (b && (!grown || listLength(b) > 1.1f * listLength(grown))) {
    freeItemList(&grown);
    grown = b;
  } else {
    freeItemList(&b);
  }
  return grown;
}

// Only a classification of exactly 1 counts as inside; any other answer is treated as not inside.
bool pointInside(Point2D p, const Item* region) {
  return classifyPointInList(p, region, kClassifyTolerance) == 1;
}

Point2D middleOf(const Item& item) {
  // For a line item the middle is measured along the segment, so that of an arc lies on the arc
  // and not on its chord. Other kinds use the point halfway between their path ends.
  if (const LineItem* line = asLine(&item)) {
    Point2D p;
    pointAtDistanceOnSegment(line->geometry, line->geometry.length * 0.5f, p);
    return p;
  }
  const Point2D a = pathStart(item), b = pathEnd(item);
  return midPoint(a, b);
}

// The items of a panel outline in three-distance mode: user line types by
// their base type, bevel and v-notch types by crease, reverse crease or cut,
// and every item marked (layer field 1) to take its class distance.
void markPanelEdges(EngineContext* workspace, Item* loop) {
  for (Item* item = loop; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line) continue;
    if (line->typeCode >= 41 && line->typeCode <= 79) {
      // A type in this range without an entry in the table keeps its code and goes on to
      // baseLineType as it is.
      if (const LineTypeEntry* entry = findLineType(workspace, line->typeCode)) line->typeCode = entry->baseType;
    }
    line->typeCode = baseLineType(line->typeCode);
    line->pointage = 1;
  }
}

// Every item of the outline whose middle lies on a marked panel edge takes
// that edge's line type and mark.
void takePanelEdges(const std::vector<Item*>& panels, Item* outline) {
  for (Item* item = outline; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line || line->pointage != 0) continue;
    // The middle is compared because an item's ends are shared with its neighbours, which may
    // belong to another edge.
    const Point2D middle = middleOf(*item);
    for (const Item* panel : panels) {
      const Item* nearest = nullptr;
      // Panels are tried in list order and the first with a marked edge within tolerance wins; a
      // panel too far away just passes the search on to the next.
      if (nearestPointOnList(panel, middle, nullptr, nullptr, &nearest) > kClassifyTolerance || !nearest) continue;
      const LineItem* edge = asLine(nearest);
      if (!edge || edge->pointage == 0) continue;
      line->typeCode = edge->typeCode;
      line->pointage = edge->pointage;
      break;
    }
  }
}

}  // namespace

void mergeCoatingOutlines(std::vector<Item*>& coatings, float joinLength, Item** result) {
  // The result changes as the loop runs, so a later coating is tested against an outline that
  // already includes the earlier ones.
  for (Item*& coating : coatings) {
    if (!coating) continue;
    bool outside = false, near = false;
    for (const Item* item = coating; item; item = item->next) {
      if (!isLineKind(item->kind)) continue;
      const Point2D middle = middleOf(*item);
      // One middle or end point that isn't inside is enough to send the whole coating to the
      // union.
      if (!pointInside(middle, *result) || !pointInside(pathEnd(*item), *result)) outside = true;
      // The comparison is strict, so with joinLength left at 0 a coating touching the result at
      // distance zero isn't near on that account.
      if (nearestPointOnList(*result, middle, nullptr, nullptr, nullptr) < joinLength) near = true;
    }
    if (outside || near) {
      Item* united = combineOutlines(coating, *result, 3);
      if (united) {
        freeItemList(result);
        *result = united;
      }
      // The coating is freed even when the union gave nothing; the result then stays as it was.
      freeItemList(&coating);
    } else {
      // From here the items belong to the result's chain, so the slot is nulled to keep them from
      // being freed twice.
      appendItemChain(coating, result);
      coating = nullptr;
    }
  }
  coatings.clear();
}

int makeBleed(const BleedRequest& r, std::vector<Item*>* outlines, Item** result) {
  EngineGlobals& g = engineGlobals();
  *result = nullptr;
  std::vector<Item*> trees;
  std::vector<Item*> coatings;
  ItemTreeNode* boundary = nullptr;
  // Frees only what makeBleed owns. Loops already pushed to outlines stay with the caller, on
  // failure too.
  auto freeAll = [&] {
    for (Item*& t : trees) freeItemList(&t);
    for (Item*& c : coatings) freeItemList(&c);
    freeItemTree(&boundary);
  };

  // The panels are traced in the working copy of the design that holds the
  // lines bounding panels only.
  const bool given = !r.givenLoops.empty();
  ItemFilter boundaryFilter;
  initItemFilter(&boundaryFilter);
  if (r.filter) copyItemFilter(r.filter, &boundaryFilter);
  if (!r.fourDistances) makeRuleFilterKeepingItems(&boundaryFilter);
  if (!given && !r.points.empty())
    boundary = buildPanelBoundaryTree(r.workspace, &boundaryFilter, r.part, true, r.fourDistances);
  resetItemFilter(&boundaryFilter);

  const size_t count = given ? r.givenLoops.size() : r.points.size();
  for (size_t i = 0; i < count; ++i) {
    Item* loop = nullptr;
    if (given) {
      loop = copyItemList(r.givenLoops[i]);
    } else {
      loop = tracePanelInTree(r.workspace, boundary, r.points[i]);
      // A negative signed area means the trace ran the wrong way round for a panel, so the loop is
      // traced again from the same point.
      if (loop && listSignedArea(loop) < 0.0)
        retraceInsideLoop(r.workspace, boundary, nullptr, r.points[i], &loop);
    }
    // One panel that can't be traced ends the whole bleed. A status already set by the trace is
    // kept, and UINPTH is used only when there is none.
    if (!g.statusCode.isBlank() || !loop) {
      freeItemList(&loop);
      if (g.statusCode.isBlank()) g.statusCode.set(status::UINPTH);
      freeAll();
      return kBleedNothing;
    }
    // This has to be asked before the branches below, since both of them change the line types it
    // looks at.
    const bool coating = allCoating(loop);
    if (r.threeDistances) {
      // Only given loops pass a size, the larger magnitude of the two distances: a bleed of 3 and
      // cut edges of -5 give 5. Traced loops pass 0.
      squareSmallCorners(given ? std::max(std::fabs(r.bleed), std::fabs(r.cutEdges)) : 0.0f, &loop);
      refreshListGeometry(loop);
      markPanelEdges(r.workspace, loop);
    } else {
      setListLineTypeKeep99(loop, 0, kWorkOutlineType, false);
    }
    if (coating) {
      // The coating loop is moved in by its own distance now and kept apart from the union. One
      // that vanishes when shrunk adds nothing to the result.
      Item* inner = offsetOutlineCopy(loop, -r.coating);
      if (inner) coatings.push_back(inner);
    } else {
      // A copy, because the loop itself goes to the caller's outlines while the trees are freed
      // here.
      trees.push_back(copyItemList(loop));
    }
    outlines->push_back(loop);
  }

  Item* outline = designOutlineForBleed(r);
  if (!outline) {
    freeAll();
    return kBleedNoOutline;
  }
  setListLineTypeKeep99(outline, 0, kWorkOutlineType, false);
  for (Item*& tree : trees) {
    // A union that fails leaves the outline as it was, and that panel then adds nothing.
    Item* united = combineOutlines(tree, outline, 3);
    if (united) {
      freeItemList(&outline);
      outline = united;
    }
  }
  // Where a panel's edge runs along the design outline the union may keep
  // either; the stretch is the panel's and takes its class.
  if (r.threeDistances) takePanelEdges(trees, outline);
  // The trees are needed up to this point because takePanelEdges looks up the edge types in them.
  for (Item*& tree : trees) freeItemList(&tree);
  trees.clear();

  Item* bled = nullptr;
  if (!isDegenerateOutline(outline) && std::fabs(r.bleed) > kPointTolerance)
    bled = bleedOffset(outline, r.bleed);
  if (bled) {
    freeItemList(&outline);
  } else {
    // With a bleed within tolerance, a degenerate outline or no usable offset, the ungrown outline
    // itself becomes the result. Nulling outline afterwards leaves one owner for the list.
    bled = outline;
  }
  outline = nullptr;

  // The panels' edges move on from the bleed to the distances of their
  // classes, loop by loop.
  if (r.threeDistances && bled) {
    const ClassDistances distances{r.bleed, r.cutEdges, r.otherEdges, r.coating};
    Item* moved = nullptr;
    // Closed runs are oriented and moved one at a time, then chained back into a single list, so
    // each loop meets offsetByLineClass in the same direction.
    for (Item* loop : splitClosedRuns(bled)) {
      orientCounterclockwise(&loop);
      offsetByLineClass(distances, &loop);
      appendItemChain(loop, &moved);
    }
    bled = moved;
  }

  // The coatings were already moved by their own distance; merged any earlier, they would also be
  // shifted by the bleed.
  mergeCoatingOutlines(coatings, r.joinLength, &bled);

  const int16_t type = r.layerClass == kInsideBleedLayerClass ? kInsideBleedType : kOutsideBleedType;
  // One type now replaces the work type and the class types, which served only to steer the
  // offsets.
  setListLineType(bled, 0, type, true);
  freeAll();
  *result = bled;
  return bled ? kBleedMade : kBleedNothing;
}

void bleedCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  BleedRequest r;
  r.workspace = workspace;
  r.section = call.view->targetCursor.section;

  // DN without a number, or with 0, is let through; any other value is refused.
  if (optionGivenBySpelling(g, "DN")) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("DN"));
    if (slot.numberCount > 0 && numberAt(g, slot.firstNumber) != 0.0f) {
      g.statusCode.set(status::UICSYS);
      return;
    }
  }
  const int itemRef = optionKeywordNumber("ITEMREF");
  if (optionGivenBySpelling(g, "ITEMREF")) {
    std::string text;
    getTextParamAsString(g, itemRef, text);
    // The canvas part of the new section limits the panel search.
    if (const int part = partNumberOfPath(text); part > 0) r.part = part;
    int layer = 0;
    // The digits are read from the third character on: a text of "AB12" gives layer 12, while
    // "AS12" keeps layer 0.
    if (text.size() >= 2 && text[1] != 'S' && text[1] != 's') layer = std::atoi(text.c_str() + 2);
    r.layerClass = layerSectionClass(workspace, layer);
  } else {
    r.layerClass = currentLayerClass(workspace);
  }

  int offsets = 0;
  float values[4] = {0, 0, 0, 0};
  if (optionGivenBySpelling(g, "OFFset")) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("OFFset"));
    offsets = std::min<int>(slot.numberCount, 4);
    for (int k = 0; k < offsets; ++k)
      if (!getLengthValue(g, slot.firstNumber + k, unit, values[k])) return;
  }
  r.bleed = values[0];
  // One value of 3 gives 3 for bleed, cut and other edges. The values 3, 1, 2 give bleed 3, cut
  // edges 1 and other edges 2, and a fourth sets the coating distance.
  r.cutEdges = offsets >= 3 ? values[1] : r.bleed;
  r.otherEdges = offsets >= 3 ? values[2] : r.bleed;
  r.coating = offsets == 4 ? values[3] : 0.0f;
  r.threeDistances = offsets >= 3;
  r.fourDistances = offsets == 4;

  // The lines that bound panels, with the coating lines and layers when
  // coatings take a distance of their own.
  ItemFilterPtr filter = newItemFilter();
  makeRuleFilterKeepingItems(filter.get());
  if (r.fourDistances) addCoatingToFilter(filter.get());
  // The request only borrows the filter, so the owning pointer has to live until makeBleed
  // returns.
  r.filter = filter.get();

  // The panels: the overlap groups of LOOp, else one point inside each.
  OverlapPanels overlaps;
  if (optionGivenBySpelling(g, "LOOp")) {
    OverlapRequest request;
    request.workspace = workspace;
    request.filter = r.filter;
    request.part = r.part;
    request.withCoatings = r.fourDistances;
    getOverlapPanels2(request, &overlaps);
    if (!g.statusCode.isBlank()) return;
    // These pointers are borrowed from overlaps, which is declared outside the branch so that the
    // loops still exist when makeBleed copies them.
    for (const Item* loop : overlaps.loops)
      if (loop) r.givenLoops.push_back(loop);
  } else if (optionPresent(g, kLeadingArgument)) {
    const ParameterSlot& points = parameterSlot(g, kLeadingArgument);
    // Numbers are taken in pairs, so a last one without a partner is ignored: five numbers give
    // two points.
    for (int k = 0; k + 1 < points.numberCount && r.points.size() < size_t(kMaxOverlapPanels); k += 2) {
      Point2D p;
      if (!getLengthValue(g, points.firstNumber + k, unit, p.x)) return;
      if (!getLengthValue(g, points.firstNumber + k + 1, unit, p.y)) return;
      r.points.push_back(p);
    }
  }
  if (optionGivenBySpelling(g, "JOIN")) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("JOIN"));
    if (slot.numberCount > 0 && !getLengthValue(g, slot.firstNumber, unit, r.joinLength)) return;
  }

  std::vector<Item*> outlines;
  Item* result = nullptr;
  const int made = makeBleed(r, &outlines, &result);
  // The command has no use for the panel outlines, but they are its to free whether or not a bleed
  // was made.
  for (Item*& o : outlines) freeItemList(&o);
  if (made != kBleedMade || !result) {
    freeItemList(&result);
    return;
  }
  (void)storeNewItem("BL", false, result, kBleedSectionClass, true);
}

}  // namespace engine
