/*
 * Trims or rebridges the selected lines of a section in place. Both commands set up the item
 * filter, walk the lines with changeSelectedLines, note a line for undo before changing it, redraw
 * what changed and reset the filter. A trimmed line also has its bridges distributed again,
 * starting from the length it had before. The check of the bridge settings stands apart from this
 * and only compares widths with the lengths at which they are used.
 */
#include "engine/item_commands/cut_commands.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/bridge_settings.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/filters/filter_options.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/item_commands/selected_items.h"
#include "engine/kernel/list_split.h"
#include "engine/report_commands/target_section.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Cut modes of distributeBridges: kept between two hits, new end, new start.
constexpr int kCutBetween = 1;
constexpr int kCutAtEnd = 2;
constexpr int kCutAtStart = 3;

// Trims the line by the cutting item, calling before() first; false when the
// cutting item does not cross it.
template <typename Before>
bool cutLine(const SegmentGeom& cutter, bool sideFlag, LineItem& line, Before before) {
  SegmentIntersection record;
  Point2D hit1;
  Point2D hit2;
  const int hits = segmentIntersectionSolve(record, line.geometry, cutter, hit1, hit2);
  if (hits != 1 && hits != 2) return false;
  // Called only once a crossing is certain, so an untouched line leaves no undo record, and before
  // setItemEnds changes the line.
  before();
  const float previous = line.geometry.length;
  Point2D start = line.geometry.start;
  Point2D end = line.geometry.end;
  int mode = kCutBetween;
  if (hits == 1) {
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    projectPointOnSegment(line.geometry.start, cutter, foot, along, offset);
    // The side of the cutter on which the line starts decides which end is lost. With sideFlag
    // false and an offset of 2.0 the two differ, so the start stays and the end moves to the hit.
    // An offset of 0 counts as not positive.
    if ((offset > 0.0f) == sideFlag) {
      start = hit1;
      mode = kCutAtStart;
    } else {
      end = hit1;
      mode = kCutAtEnd;
    }
  } else {
    // The hits may come in either order, and the nearer one must become the start or the line
    // would change direction. With alongA1 = 7 and alongA2 = 3 it runs from hit2 to hit1.
    const bool firstNearer = record.alongA1 <= record.alongA2;
    start = firstNearer ? hit1 : hit2;
    end = firstNearer ? hit2 : hit1;
  }
  setItemEnds(start, end, line);
  distributeBridges(mode, previous, line);
  return true;
}

// Whether the bridges of the count and width fit the length.
bool bridgesFit(float length, int count, float width) {
  // An exact fit fails. At length 10 and a tolerance of 0.005 the limit is 7.995: three bridges of
  // 2.6 (7.8) fit, three of 2.7 (8.1) do not.
  return length * 0.8f - kPointTolerance > static_cast<float>(count) * width;
}

// One count table (lengths at which 1..5 bridges begin): each length fits
// its bridges of the width given for it; past a full run the step between
// the last two lengths must take one more bridge.
bool countTableFits(const BridgeSettings& settings, const std::array<float, 5>& lengths) {
  int used = 0;
  // A length of 0 ends the table, so one that begins with 0 passes with nothing checked.
  for (int k = 1; k <= 5 && lengths[static_cast<size_t>(k - 1)] != 0.0f; ++k) {
    const float length = lengths[static_cast<size_t>(k - 1)];
    if (!bridgesFit(length, k, bridgeWidthFromSettings(settings, length))) return false;
    used = k;
  }
  if (used >= 2) {
    // For lengths 10, 20, 32, 0 the last step is 12, so the width given for 32 must be below 12 *
    // 0.8 - 0.005 = 9.595.
    const float last = lengths[static_cast<size_t>(used - 1)];
    const float step = last - lengths[static_cast<size_t>(used - 2)];
    if (!(bridgeWidthFromSettings(settings, last) < step * 0.8f - kPointTolerance)) return false;
  }
  return true;
}

}  // namespace

void cutCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr || call.view == nullptr) return g.statusCode.set(status::UWSCUR);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!optionPresent(g, kLeadingArgument) || slot.numberCount == 0) return g.statusCode.set(status::UILINV);
  SegmentGeom cutter;
  bool construction = false;
  SectionCursor itemCursor;
  const int text = slot.textCount > 0 ? slot.firstText : 0;
  if (!getLineOrArcParam(g, slot.firstNumber, text, false, cutter, construction, itemCursor)) return;
  // From here on every way out has to reset the filter state.
  if (!buildItemFilterWithLevel(g, workspace, 1)) return resetCommandFilterState();
  const bool sideFlag = cutter.radius < 0.0f || cutter.sweep < 0.0f;
  const SectionCursor& cursor = workspace->currentSection;
  const std::vector<ChangedItem> changed =
      changeSelectedLines(cursor, [&](ItemTreeNode* section, LineItem& line) {
        // Items of sub-sections lie in their own coordinates.
        if (section != cursor.section) return false;
        return cutLine(cutter, sideFlag, line, [&] { keepItemForUndo(workspace, section, line); });
      });
  redrawChangedItems(changed);
  resetCommandFilterState();
}

void rebridgeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  SectionCursor target;
  // Once this succeeds, both ways out must release the target.
  if (!getTargetSection(g, true, target)) return;
  EngineContext* workspace = target.workspace ? target.workspace : call.workspace;
  if (!buildItemFilterWithLevel(g, workspace, 0)) {
    resetCommandFilterState();
    return releaseTargetSection(target);
  }
  const std::vector<ChangedItem> changed =
      changeSelectedLines(target, [&](ItemTreeNode* section, LineItem& line) {
        keepItemForUndo(workspace, section, line);
        (void)autoBridgeLine(workspace, line);
        // Counted as changed whatever autoBridgeLine answers.
        return true;
      });
  redrawChangedItems(changed);
  resetCommandFilterState();
  releaseTargetSection(target);
}

bool bridgeSettingsValid(const BridgeSettings& settings) {
  for (int step = 2; step <= 5; ++step) {
    const float length = settings.thresholds[static_cast<size_t>(step - 2)];
    if (length == 0.0f) break;
    float width = settings.widths[static_cast<size_t>(step - 1)];
    // The wider of two neighbouring widths has to fit: step 2 tests thresholds[0] with the larger
    // of widths[1] and widths[2], while step 5 takes widths[4] alone.
    if (step < 5) width = std::max(width, settings.widths[static_cast<size_t>(step)]);
    for (bool arc : {false, true})
      if (!bridgesFit(length, bridgeCountFromSettings(settings, length, arc), width)) return false;
  }
  return countTableFits(settings, settings.lineCounts) && countTableFits(settings, settings.arcCounts);
}

bool bridgeSettingsValid(const EngineContext* workspace) {
  return workspace != nullptr && bridgeSettingsValid(workspace->bridgeSettings);
}

void addCrossLines(const EngineContext* workspace, Point2D centre, float s, int16_t lineType, Item** list) {
  const int16_t pointage = workspace ? workspace->textDefaults.pointage : int16_t{0};
  // Centre (5, 5) with s = 2 gives (3, 5) to (7, 5), then (5, 3) to (5, 7).
  const Point2D ends[2][2] = {{{centre.x - s, centre.y}, {centre.x + s, centre.y}},
                              {{centre.x, centre.y - s}, {centre.x, centre.y + s}}};
  for (const auto& [from, to] : ends) {
    LineItem* line = newItemOf<LineItem>();
    line->typeCode = lineType;
    line->pointage = pointage;
    line->geometry = straightSegment(from, to);
    appendItem(list, line);
  }
}

void addCutCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("CUT")), &cutCommand);
  table.set(handlerSlot(commandCodeOf("REBRIdge")), &rebridgeCommand);
}

}  // namespace engine
