#include "engine/item_commands/point_moves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/rubber_edit_target.h"
#include "engine/filters/filter_services.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/kernel/list_editing.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_parse.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kShortMove = 0.006f;
constexpr float kTinyMove = 0.001f;

bool has(const EngineGlobals& g, const char* spelling) { return optionGivenBySpelling(g, spelling); }
int option(const char* spelling) { return optionKeywordNumber(spelling); }

float unitScale(const EngineContext* workspace) {
  return workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
}

// The filter's kinds: lines, arcs, Beziers and arrows, with fills and
// strokes; texts, dimensions, construction, images and the rest left out.
void movePointKinds(ItemFilter* filter) {
  clearFilterFlags(filter);
  filter->straightLines = filter->arcs = filter->beziers = 1;
  filter->arrows = filter->fills = filter->strokes = 1;
}

// The first bridge's width: its own when bridges have their own widths.
float firstBridgeWidth(const BridgeLayout& layout) {
  return layout.perWidth != 0 ? layout.bridgeWidths[0] : layout.bridgeWidth;
}

// One item found on the point, a copy, with the cursor of its section.
struct FoundEnd {
  Item* item = nullptr;
  SectionCursor cursor;
};

// Moves the matched end (made the start) of one item; the item stays a copy.
void moveFoundStart(Item* item, Point2D from, Point2D destination, const Transform2D& displacement, bool tiny) {
  Point2D start = itemStartPointValue(item);
  if (tiny) {
    LineItem* line = asLine(item);
    BezierItem* curve = asBezier(item);
    if (pointsCoincide(start, from) && (line || curve) && !isFullCircle(item)) {
      if (line) {
        line->geometry.start = destination;
        normaliseSegment(line->geometry);
      } else {
        curve->start = destination;
      }
      return;
    }
    moveItemStartPoint(start, *item);
    return;
  }
  Point2D moved;
  transformPoint(start, displacement, moved);
  moveItemStartPoint(moved, *item);
}

}  // namespace

void setFirstBridgeFlush(Item* item, float width) {
  LineItem* line = asLine(item);
  if (!line) return;
  BridgeLayout layout;
  lineBridgeLayout(item, layout);
  if (layout.bridgeCount <= 0) return;
  layout.bridgePositions[0] = width / 2.0f;
  setLineBridges(&layout, item);
}

void movePointCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  CommandFilterReset reset;
  if (!has(g, "FROm")) return (void)g.statusCode.set(status::UIDMIS);
  const float unit = unitScale(workspace);
  Point2D from;
  if (!getPointParam(g, option("FROm"), unit, from)) return;
  std::string piecePath;
  if (commandRubberPiece(workspace, g.parsed.commandText, "FROM", &piecePath))
    return (void)g.statusCode.set(status::UICSYS);
  if (!buildItemFilterWithLevel(g, workspace, 0)) return;
  Transform2D displacement = identityTransform();
  Point2D destination;
  if (has(g, "POSition")) {
    if (!getPointParam(g, option("POSition"), unit, destination)) return;
    displacement.ox = destination.x - from.x;
    displacement.oy = destination.y - from.y;
  } else if (has(g, "BY")) {
    Point2D by;
    if (!getPointParam(g, option("BY"), unit, by)) return;
    displacement.ox = by.x;
    displacement.oy = by.y;
    destination = from + by;
  } else {
    return (void)g.statusCode.set(status::UIDMIS);
  }
  ItemFilter& filter = commandItemFilter();
  movePointKinds(&filter);
  setFilterWindow(&filter, {from.x - kPointTolerance, from.x + kPointTolerance, from.y - kPointTolerance,
                            from.y + kPointTolerance});
  {
    CurrentContextScope scope(workspace, view);
    applyPartLocksToFilter(&filter);
  }
  if (!g.statusCode.isBlank()) return;
  const float d = pointDistance(from, destination);
  const bool shortMove = d <= kShortMove;
  const bool tiny = d <= kTinyMove;

  // The items are gathered first and changed after the scan.
  std::vector<FoundEnd> found;
  {
    CurrentContextScope scope(workspace, view);
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    ItemScan* scan = nullptr;
    createItemScan(root, &filter, false, identityTransform(), 2, &scan);
    Item* item = nullptr;
    while (scan != nullptr) {
      nextScanItem(&scan, &item);
      if (item == nullptr) break;
      const bool kind =
          item->kind == ItemKind::Line || item->kind == ItemKind::Arrow || item->kind == ItemKind::Bezier;
      // Items shown through an external section belong to another design.
      const bool own = scan->walk != nullptr &&
                       (scan->walk->cursor.workspace == nullptr || scan->walk->cursor.workspace == workspace);
      if (!kind || !own) {
        freeItem(&item);
        continue;
      }
      FoundEnd one;
      one.item = item;
      copySectionCursor(scan->walk->cursor, &one.cursor);
      found.push_back(one);
    }
    if (scan) endItemScan(&scan);
  }
  if (!g.statusCode.isBlank()) {
    for (FoundEnd& f : found) freeItem(&f.item);
    return;
  }

  CurrentContextScope scope(workspace, view);
  for (FoundEnd& f : found) {
    Item* item = f.item;
    f.item = nullptr;
    Point2D start, end;
    itemEndPoints(item, &start, &end);
    LineItem* line = asLine(item);
    const float oldLength = line ? line->geometry.length : 0.0f;
    bool atEnd = false;
    Point2D p;
    if (pointsCoincide(from, end)) {
      reverseItem(*item);
      atEnd = true;
      p = end;
    } else if (pointsCoincide(from, start)) {
      p = start;
    } else {
      freeItem(&item);
      continue;
    }
    if (shortMove && !tiny && pointDistance(p, from) / 2.0f > pointDistance(p, destination)) {
      freeItem(&item);
      continue;
    }
    bool startBridge = false;
    float width = 0.0f;
    if (line) {
      BridgeLayout layout;
      lineBridgeLayout(item, layout);
      if (layout.bridgeCount > 0) {
        width = firstBridgeWidth(layout);
        startBridge = std::fabs(layout.bridgePositions[0] - width / 2.0f) <= kPointTolerance;
      }
    }
    saveElementGraphic(workspace, f.cursor, *item);
    eraseItemInView(f.cursor, *item);
    moveFoundStart(item, from, destination, displacement, tiny);
    if (line) {
      startBridge = startBridge && line->geometry.length > oldLength - width / 2.0f + kPointTolerance;
      distributeBridges(3, oldLength, *line);
      if (startBridge) setFirstBridgeFlush(item, width);
    }
    if (atEnd) reverseItem(*item);
    const int16_t number = item->number;
    if (!replaceItem(item, f.cursor)) {
      freeItem(&item);
      break;
    }
    if (f.cursor.section) noteElementChanged(workspace, f.cursor.section, number);
    drawNewItemsInView(view, f.cursor, number, number);
  }
  for (FoundEnd& f : found) freeItem(&f.item);
}

void transformEndPointsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  std::array<char, 4096> buffer{};
  int16_t length = 0;
  if (optionPresent(g, kLeadingArgument) && !getLongTextParam(g, kLeadingArgument, buffer, length)) return;
  Transform2D placement = identityTransform();
  if (!getPlacementPoint(g, unitScale(workspace), placement)) return;
  const std::string_view text(buffer.data(), static_cast<size_t>(std::max<int16_t>(length, 0)));
  CurrentContextScope scope(workspace, view);
  size_t at = 0;
  while (g.statusCode.isBlank()) {
    while (at < text.size() && static_cast<unsigned char>(text[at]) < '!') ++at;
    if (at >= text.size()) break;
    size_t stop = at;
    while (stop < text.size() && static_cast<unsigned char>(text[stop]) >= '!') ++stop;
    const std::string_view token = text.substr(at, stop - at);
    at = stop;
    const size_t open = token.find('(');
    const std::string_view keyword = open == std::string_view::npos ? token : token.substr(0, open);
    if (open == std::string_view::npos || (keyword != "START" && keyword != "END"))
      return (void)g.statusCode.set(status::UIDINV);
    const bool atEnd = keyword == "END";
    // Inside the parentheses: the section before the last ",", the item
    // number after it; the token's last character closes the reference.
    const std::string_view inside =
        token.size() >= open + 2 ? token.substr(open + 1, token.size() - open - 2) : std::string_view();
    const size_t comma = inside.rfind(',');
    const std::string section = comma == std::string_view::npos ? std::string() : std::string(inside.substr(0, comma));
    const std::string_view numberText = comma == std::string_view::npos ? inside : inside.substr(comma + 1);
    if (numberText.empty() || numberText.size() >= kCommandLineSize)
      return (void)g.statusCode.set(status::UIDINV);
    // The number is read from the command line, which is put back after.
    const std::string kept(g.commandLine.data() + 1, numberText.size());
    std::copy(numberText.begin(), numberText.end(), g.commandLine.begin() + 1);
    float value = 0.0f;
    parseNumberText(1, static_cast<int>(numberText.size()), value);
    std::copy(kept.begin(), kept.end(), g.commandLine.begin() + 1);
    if (!g.statusCode.isBlank()) return (void)g.statusCode.set(status::UIDINV);
    const float hundredths = value * 100.0f + 0.5f;
    if (!(hundredths >= 1.0f && hundredths < float(kNoItemNumber))) return (void)g.statusCode.set(status::UILNEX);
    const auto number = static_cast<int16_t>(hundredths);
    SectionCursor cursor;
    findSectionByName(section.c_str(), static_cast<int>(section.size()), &cursor);
    if (!g.statusCode.isBlank()) return;
    Item* item = nullptr;
    if (!getItemByNumber(cursor, number, &item).isBlank() || item == nullptr) {
      if (g.statusCode.isBlank()) g.statusCode.set(status::UILNEX);
      return;
    }
    if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) {
      freeItem(&item);
      return (void)g.statusCode.set(status::UILDAT);
    }
    saveElementGraphic(workspace, cursor, *item);
    eraseItemInView(cursor, *item);
    LineItem* line = asLine(item);
    const float oldLength = line ? line->geometry.length : 0.0f;
    if (atEnd) reverseItem(*item);
    Point2D moved;
    transformPoint(itemStartPointValue(item), placement, moved);
    moveItemStartPoint(moved, *item);
    if (line) distributeBridges(3, oldLength, *line);
    if (atEnd) reverseItem(*item);
    if (!replaceItem(item, cursor)) {
      freeItem(&item);
      return;
    }
    drawNewItemsInView(view, cursor, number, number);
    if (cursor.section) noteElementChanged(workspace, cursor.section, number);
  }
}

}  // namespace engine
