/*
 * Refits a run of curves with arcs. The command copies the listed items, joins the copies into one
 * chain, turns the chain to follow the break points, cuts it piece by piece and fits one arc to
 * each piece. Up to that point the originals are untouched; replaceListedItems then deletes them
 * and stores the arcs as a section. Ownership of the items moves along through item list pointers,
 * while the entry list is released by hand on the early returns after it is read.
 */
#include "engine/geometry_commands/smooth_command.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry/curves.h"
#include "engine/geometry_commands/replacement_section.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/section_chains.h"
#include "engine/scan/filter_collections.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionFrom = 119;
constexpr int kOptionTo = 265;
constexpr float kJoinGap = 0.15f;
constexpr int kJoinExactly = 4;
constexpr float kFullCircle = 6.2831855f;

void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }

// The polygon of the start and the break points, for the direction a closed
// chain must run.
double polygonArea(Point2D s, const std::vector<Point2D>& breaks) {
  // Shoelace sum, with the last point joined back to s: positive for a counter-clockwise path. s
  // (0, 0) with breaks (1, 0) and (1, 1) gives 0.5. A single break gives 0, which orientChain
  // treats like a positive area.
  std::vector<Point2D> p{s};
  p.insert(p.end(), breaks.begin(), breaks.end());
  double area = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point2D a = p[i], b = p[(i + 1) % p.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return area / 2.0;
}

// The chain as one list starting at its point nearest s (a closed one is cut
// there and joined again), running the way the break points go.
ItemListPtr orientChain(ItemListPtr list, Point2D s, const std::vector<Point2D>& breaks) {
  const Point2D start = curveItemStart(*list);
  const Point2D end = curveItemEnd(*lastItemOf(list.get()));
  if (length(end - start) <= kPointTolerance) {
    // The part before s is moved behind the part after it, so the list now starts and ends at s;
    // reversing it below keeps that.
    ItemListPtr rest = splitListAtPoint(s, list.head());
    if (rest) {
      appendItemChain(list.release(), rest.head());
      list = std::move(rest);
    }
    const double chain = itemListSignedArea(list.get());
    const double wanted = polygonArea(s, breaks);
    if ((chain < 0) != (wanted < 0)) reverseItemChain(list.head());
    return list;
  }
  const Point2D last = breaks.back();
  // Reversed when the end fits s and the start fits the last break better than the other way
  // round. A chain from (10, 0) to (0, 0) with s (0, 0) and last break (10, 0) compares 0 with 20
  // and is turned.
  if (length(start - last) + length(end - s) < length(start - s) + length(end - last))
    reverseItemChain(list.head());
  return list;
}

// One arc through the piece's start, middle and end with the first item's
// line type and pointage, bridged as the workspace bridges new lines.
LineItem* arcOfPiece(EngineContext* workspace, const Item* piece) {
  const Point2D a = curveItemStart(*piece);
  const Point2D c = curveItemEnd(*lastItemOf(const_cast<Item*>(piece)));
  Point2D middle = a;
  (void)pointAtDistanceOnList(piece, itemListLength(piece) / 2, &middle);
  LineItem* arc = makeLine(a, c);
  // Start and end coincide when, for example, a closed chain has a single break point and stays
  // one piece.
  if (length(c - a) <= kPointTolerance) arc->geometry.sweep = kFullCircle;
  arcThroughThreePoints(a, middle, c, arc->geometry);
  arc->typeCode = piece->typeCode;
  if (const LineItem* first = asLine(piece)) arc->pointage = first->pointage;
  arc->bridges = autoBridgeLine(workspace, *arc);
  return arc;
}

}  // namespace

void smoothCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !workspace->root || !view) return setStatus(status::UWSCUR);
  if (!optionPresent(g, kOptionFrom) || !optionPresent(g, kOptionTo) ||
      !optionPresent(g, option::kLeadingArgument))
    return setStatus(status::UIDMIS);
  Point2D s;
  if (!getPointParam(g, kOptionFrom, currentUnitScale(), s)) return;
  std::vector<Point2D> breaks;
  const ParameterSlot& to = parameterSlot(g, kOptionTo);
  // Two numbers make a point, scaled like s; an odd number left over is ignored, so five numbers
  // give two points.
  for (int i = 0; i + 1 < to.numberCount; i += 2)
    breaks.push_back(Point2D{numberAt(g, to.firstNumber + i), numberAt(g, to.firstNumber + i + 1)} *
                     currentUnitScale());
  if (breaks.empty()) return setStatus(status::UIDMIS);
  ItemListEntry* list = nullptr;
  if (!leadingItemList(g, view->targetCursor, &list) || !list) {
    releaseItemList(&list);
    // Keeps a more exact code that reading the list may have set.
    if (engineStatus().statusCode.isBlank()) setStatus(status::UIDMIS);
    return;
  }
  const int16_t n = list->ranges ? entryNumberAtOrAfter(list->cursor.section, list->ranges->first) : kNoItemNumber;
  ItemListPtr copies(collectItemListElements(list));
  // Both tests come before any change: replaceListedItems tests the same number only after
  // deleting, when it would be too late to keep the items.
  if (!copies || n == kNoItemNumber) {
    releaseItemList(&list);
    return setStatus(status::UILNEX);
  }
  // One list of the chained copies.
  Chain* chains = collectSectionChains(workspace, copies.release(), kChainAnyNeighbour, 0.0f, kPointTolerance);
  (void)joinOpenChains(kJoinGap, kJoinExactly, &chains);
  ItemListPtr remaining = orientChain(mergeChainsToList(&chains), s, breaks);
  ItemListPtr arcs;
  for (size_t i = 0; i < breaks.size() && remaining; ++i) {
    ItemListPtr piece;
    // The last break is not cut at: breaks b0, b1, b2 give the pieces s to b0, b0 to b1, and b1 to
    // the end of the chain. If a split yields no rest, the loop ends with fewer arcs.
    if (i + 1 < breaks.size()) {
      ItemListPtr rest = splitListAtPoint(breaks[i], remaining.head());
      piece = std::move(remaining);
      remaining = std::move(rest);
    } else {
      piece = std::move(remaining);
    }
    if (piece) appendItem(arcs.head(), arcOfPiece(workspace, piece.get()));
  }
  // The listed items go; the arcs become a section at the first one's place.
  (void)replaceListedItems(workspace, &list, arcs.release(), "SM", 0);
}

void addSmoothCommandHandler(CommandHandlers& table) { table.set(kCurveSmoothingSlot, &smoothCommand); }

}  // namespace engine
