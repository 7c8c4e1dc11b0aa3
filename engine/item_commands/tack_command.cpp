/*
 * Gathers the cutting lines of the current section into one flat list with run boundaries, has
 * spreadTacks work out a count for each line, and stores each count on its line as a bridge
 * layout. A second pass walks the same list for closed loops whose two tacks face each other and
 * overwrites their layouts with shifted positions or a third tack. Lines, counts and entries are
 * matched by position, so their order must stay the same from collection to the last pass. Options
 * and section are checked before a line is touched.
 */
#include "engine/item_commands/tack_command.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/parser/keywords.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// A tack faces the other when the line joining the two runs within 15 degrees of square to the
// tack's own line: the sine is above this value only between 75 and 105 degrees.
constexpr float kFacingSine = 0.96592583f;  // sin 75 degrees

// A spelling without an option number counts as not given.
bool hasOption(const EngineGlobals& g, const char* spelling) {
  const int option = optionKeywordNumber(spelling);
  return option >= 0 && option != kNoOption && optionPresent(g, option);
}

// The cutting lines of a section in item order, nested sections included,
// cut into runs: each top-level nested section closes a run; lines left
// over at the end make the last one.
void collectRuns(ItemTreeNode* section, int depth, std::vector<LineItem*>& lines,
                 std::vector<size_t>& runEnds) {
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n)) {
    const SectionEntry entry = findEntry(section, static_cast<int16_t>(n));
    if (entry.section && entry.section->kind == kSectionNode) {
      collectRuns(entry.section, depth + 1, lines, runEnds);
      // Deeper sections join the run of the top-level one around them. Lines ahead of a nested
      // section join its run too: one line, then a section of two, then one more line give the end
      // 3 here and 4 from tackCommand.
      if (depth == 0) runEnds.push_back(lines.size());
      continue;
    }
    LineItem* line = asLine(entry.item);
    // Lines of type zero or below stay out of the list, so they get no tacks and can break a chain
    // that settleFacingTacks follows.
    if (line && line->typeCode > 0) lines.push_back(line);
  }
}

// The point and direction of travel at a distance along a line.
void frameAt(const LineItem& line, float d, Point2D& point, Point2D& tangent) {
  pointAtDistanceOnSegment(line.geometry, d, point);
  tangentAtDistance(line.geometry, d, tangent);
}

// The tack points of a loop's lines with every tack at the fraction f of its
// interval.
void tackFrames(const std::vector<LineItem*>& loop, const std::vector<int16_t>& counts, float f,
                std::vector<Point2D>& points, std::vector<Point2D>& tangents) {
  for (size_t i = 0; i < loop.size(); ++i) {
    const float length = loop[i]->geometry.length;
    for (int k = 0; k < counts[i]; ++k) {
      Point2D p, t;
      // On a length of 100 with two tacks, f = 0.5 gives 25 and 75, and f = 0.2 gives 10 and 60.
      frameAt(*loop[i], (float(k) + f) * length / float(counts[i]), p, t);
      points.push_back(p);
      tangents.push_back(t);
    }
  }
}

// Reads the first two frames without a size check, so the caller has to make sure of a total of
// two first.
bool tacksFace(const std::vector<Point2D>& points, const std::vector<Point2D>& tangents) {
  Point2D v = points[1] - points[0];
  const float d = hypotLength(v);
  // Two tacks on one spot have no joining direction; they count as not facing, which also keeps
  // the division below from a zero length.
  if (d <= 0.0f) return false;
  v = {v.x / d, v.y / d};
  return std::fabs(crossProduct(tangents[0], v)) > kFacingSine && std::fabs(crossProduct(tangents[1], v)) > kFacingSine;
}

void storeTacks(LineItem* line, int16_t count, const TackSpread& spread, int16_t side, float width,
                const float* positions) {
  BridgeLayout layout;
  // Mode 3 goes with explicit positions, mode 1 with a bare count.
  layout.mode = positions ? 3 : 1;
  // Tack type 2 on side 1 gives 12.
  layout.sideCode = static_cast<int16_t>(spread.tackType + 10 * side);
  layout.bridgeCount = count;
  layout.bridgeWidth = count > 0 ? width : 0.0f;
  if (positions)
    for (int k = 0; k < count && k < kMaxLayoutBridges; ++k) layout.bridgePositions[size_t(k)] = positions[k];
  setLineBridgesPlain(&layout, line);
}

// Loops of the lines (each ending where the next starts, the last where the
// first began) that carry two tacks facing each other.
void settleFacingTacks(const std::vector<LineItem*>& lines, std::vector<int16_t>& counts, const TackSpread& spread,
                       int16_t side, float width) {
  size_t first = 0;
  while (first < lines.size()) {
    size_t last = first;
    bool closed = false;
    for (;;) {
      // Closing is tested before stepping on, so a chain ends at the first line that returns to
      // its start, and a single closed line is a loop of one. Run boundaries play no part here.
      if (pointsCoincide(lines[last]->geometry.end, lines[first]->geometry.start)) {
        closed = true;
        break;
      }
      if (last + 1 >= lines.size() || !pointsCoincide(lines[last]->geometry.end, lines[last + 1]->geometry.start))
        break;
      ++last;
    }
    if (closed) {
      std::vector<LineItem*> loop(lines.begin() + std::ptrdiff_t(first), lines.begin() + std::ptrdiff_t(last) + 1);
      std::vector<int16_t> loopCounts(counts.begin() + std::ptrdiff_t(first),
                                      counts.begin() + std::ptrdiff_t(last) + 1);
      int total = 0;
      for (int16_t c : loopCounts) total += c;
      std::vector<Point2D> points, tangents;
      // The layouts stored so far hold only counts, so the middle of each interval is taken as the
      // place of each tack.
      if (total == 2) tackFrames(loop, loopCounts, 0.5f, points, tangents);
      if (total == 2 && tacksFace(points, tangents)) {
        points.clear();
        tangents.clear();
        tackFrames(loop, loopCounts, 0.2f, points, tangents);
        // In a 100 by 50 rectangle with one tack on each long side, the tacks face at 50 and 50.
        // At 0.2 they sit 20 along sides that run opposite ways, 60 apart lengthwise; the sine
        // drops to about 0.64 and the shifted places are stored.
        if (!tacksFace(points, tangents)) {
          for (size_t i = 0; i < loop.size(); ++i) {
            std::vector<float> at;
            for (int k = 0; k < loopCounts[i]; ++k)
              at.push_back((float(k) + 0.2f) * loop[i]->geometry.length / float(loopCounts[i]));
            storeTacks(loop[i], loopCounts[i], spread, side, width, at.data());
          }
        } else if (loop.size() == 1) {
          // On a circle, two tacks half a turn apart stay opposite at whatever fraction is used,
          // so shifting cannot help and the count goes up instead.
          counts[first] = 3;
          storeTacks(loop[0], 3, spread, side, width, nullptr);
        }
      }
    }
    first = last + 1;
  }
}

}  // namespace

void tackCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (!hasOption(g, "STEp") || !hasOption(g, "WIDth")) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !workspace->root || !view || !view->targetCursor.section) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  TackSpread spread;
  float width = 0.0f;
  if (!getLengthParam(g, optionKeywordNumber("STEp"), unit, spread.step)) return;
  if (!getLengthParam(g, optionKeywordNumber("WIDth"), unit, width)) return;
  if (hasOption(g, "TACKTYPE")) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("TACKTYPE"));
    spread.tackType = static_cast<int16_t>(std::lround(numberAt(g, slot.firstNumber)));
  }
  if (spread.step <= 0.0f) {
    g.statusCode.set(status::UIDVAL);
    return;
  }
  // LEFt wins when both sides are given.
  const int16_t side = hasOption(g, "LEFt") ? 1 : hasOption(g, "RIGht") ? 2 : 0;

  std::vector<LineItem*> lines;
  std::vector<size_t> runEnds;
  collectRuns(view->targetCursor.section, 0, lines, runEnds);
  // Closes the last run when lines follow the last nested section, or when there is none.
  if (runEnds.empty() || runEnds.back() != lines.size()) runEnds.push_back(lines.size());
  std::vector<std::vector<TackEntry>> runs;
  size_t from = 0;
  for (size_t end : runEnds) {
    // A nested section without cutting lines repeats the previous end and would make an empty run.
    if (end <= from) continue;
    std::vector<TackEntry> run;
    for (size_t i = from; i < end; ++i) run.push_back({lines[i]->geometry.length, lines[i]->typeCode, 0});
    runs.push_back(std::move(run));
    from = end;
  }
  const std::vector<TackEntry> entries = spreadTacks(spread, runs);
  std::vector<int16_t> counts(lines.size(), 0);
  for (size_t i = 0; i < lines.size() && i < entries.size(); ++i) {
    const TackEntry& e = entries[i];
    // A line left without tacks still gets one if its entry's line type is not 0 and it is at
    // least one step long: with a step of 50, a length of 60 gets one and a length of 40 none.
    counts[i] = e.lineType == 0 || e.count != 0 ? e.count : (e.length >= spread.step ? 1 : 0);
    storeTacks(lines[i], counts[i], spread, side, width, nullptr);
  }
  settleFacingTacks(lines, counts, spread, side, width);
}

}  // namespace engine
