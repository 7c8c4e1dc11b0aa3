#include "engine/item_commands/rebridge_commands.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "engine/undo/change_notices.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
constexpr float kFullTurn = 6.28318531f;
constexpr int16_t kHighestItemNumber = 30000;
constexpr int kStartBridgeCode = 252;
constexpr int kEndBridgeCode = 253;
// The line type a design line keeps once it has been moved into the knife
// sections of a die layout.
constexpr int16_t kMovedLineType = 99;

int option(std::string_view spelling) { return optionKeywordNumber(spelling); }
bool given(std::string_view spelling) { return optionGivenBySpelling(engineGlobals(), spelling); }
void fail(const platform::StatusCode& code) { engineStatus().statusCode.set(code); }

struct RunBridge {
  float position;
  float width;
};

struct RunPiece {
  float end;
  int code;
  float width;
};

// The work record of one BRIdge command.
struct BridgeRun {
  SectionCursor cursor;
  const LineItem* first = nullptr;  // the referenced line as stored
  SegmentGeom geometry;             // the referenced line's, along which the run is measured
  float start = 0.0f, end = 0.0f;
  int16_t firstNumber = 0, lastNumber = 0;
  Point2D startPoint, endPoint;
  std::vector<RunBridge> bridges;
  std::vector<RunPiece> pieces;
};

// The line's bridges as distances from offset along the run.
std::vector<RunBridge> lineBridges(const LineItem& line, float offset) {
  BridgeLayout layout;
  lineBridgeLayout(&line, layout);
  std::vector<RunBridge> out;
  const int n = layout.bridgeCount;
  const float length = line.geometry.length;
  if (n <= 0 || layout.mode == 0 || layout.mode >= 4) return out;
  for (int k = 0; k < n; ++k) {
    float p = 0.0f;
    if (layout.mode == 3) p = layout.bridgePositions[size_t(std::min(k, kMaxLayoutBridges - 1))];
    else if (layout.mode == 2) p = n == 1 ? layout.bridgePositions[0] : layout.bridgePositions[0] + float(k) * (length - 2 * layout.bridgePositions[0]) / float(n - 1);
    else p = (float(k) + 0.5f) * length / float(n);
    out.push_back({offset + p, layout.bridgeWidth});
  }
  return out;
}

bool continuesRun(const LineItem* line, const BridgeRun& run) {
  return line && line->typeCode == run.first->typeCode && line->pointage == run.first->pointage &&
         line->bridgeMode != 4;
}

// Where a point lies along the run's geometry, when it lies on it.
bool alongRun(const BridgeRun& run, Point2D p, float& along) {
  Point2D foot;
  float offset = 0.0f;
  projectPointOnSegment(p, run.geometry, foot, along, offset);
  return std::fabs(offset) <= kTol;
}

void collectChain(BridgeRun& run) {
  ItemTreeNode* section = run.cursor.section;
  for (;;) {
    const int16_t number = int16_t(run.firstNumber - 1);
    if (number < 1 || itemNumberAtOrBefore(section, number) != number) break;
    const LineItem* line = asLine(findItem(section, number));
    if (!continuesRun(line, run) || length(line->geometry.end - run.startPoint) > kTol) break;
    float d = 0.0f;
    if (!alongRun(run, line->geometry.start, d)) break;
    const float len = line->geometry.length;
    if (std::fabs(d - run.start + len) > kTol) {
      const bool arc = !isStraight(run.geometry);
      if (!arc || std::fabs(d - run.start + len - kFullTurn * run.geometry.radius) > kTol) break;
      d -= kFullTurn * run.geometry.radius;
    }
    std::vector<RunBridge> own = lineBridges(*line, d);
    run.bridges.insert(run.bridges.begin(), own.begin(), own.end());
    run.start = d;
    run.startPoint = line->geometry.start;
    run.firstNumber = number;
  }
  for (;;) {
    const int16_t number = int16_t(run.lastNumber + 1);
    if (number > kHighestItemNumber || itemNumberAtOrAfter(section, number) != number) break;
    const LineItem* line = asLine(findItem(section, number));
    if (!continuesRun(line, run) || length(line->geometry.start - run.endPoint) > kTol) break;
    float d = 0.0f;
    if (!alongRun(run, line->geometry.end, d)) break;
    const float len = line->geometry.length;
    if (std::fabs(run.end + len - d) > kTol) {
      const bool arc = !isStraight(run.geometry);
      if (!arc || std::fabs(run.end + len - d - kFullTurn * run.geometry.radius) > kTol) break;
      d += kFullTurn * run.geometry.radius;
    }
    std::vector<RunBridge> own = lineBridges(*line, run.end);
    run.bridges.insert(run.bridges.end(), own.begin(), own.end());
    run.end = d;
    run.endPoint = line->geometry.end;
    run.lastNumber = number;
  }
}

// A new bridge at p of width w, at least 0.625 w inside the run.
bool addRunBridge(BridgeRun& run, float p, float w, bool extend) {
  if (p < run.start + 0.625f * w) {
    if (!extend) return fail(status::UILCON), false;
    p = run.start + 0.5f * w;
  }
  if (p > run.end - 0.625f * w) {
    if (!extend) return fail(status::UILCON), false;
    p = run.end - 0.5f * w;
  }
  auto at = std::find_if(run.bridges.begin(), run.bridges.end(), [&](const RunBridge& b) { return b.position > p; });
  at = run.bridges.insert(at, {p, w});
  if (at != run.bridges.begin()) {
    const auto before = at - 1;
    if (p - before->position + kTol < 1.25f * std::max(w, before->width)) at = run.bridges.erase(before);
  }
  if (at + 1 != run.bridges.end()) {
    const auto after = at + 1;
    if (after->position - p + kTol < 1.25f * std::max(w, after->width)) run.bridges.erase(after);
  }
  return true;
}

void cutRunIntoPieces(BridgeRun& run) {
  std::vector<RunPiece> pieces;
  float boundary = run.start;
  const size_t n = run.bridges.size();
  for (size_t i = 0; i < n; ++i) {
    const float c = run.bridges[i].position, w = run.bridges[i].width;
    const bool lastBridge = i + 1 == n;
    const float b = lastBridge ? run.end : run.bridges[i + 1].position - 0.625f * run.bridges[i + 1].width;
    const float d = boundary;
    const float e = 2 * c - d;
    if (1.25f * w > e - d) {
      pieces.push_back({(e + b) / 2, kStartBridgeCode, w});
    } else if (b < e) {
      const float f = lastBridge ? run.end : (c + run.bridges[i + 1].position) / 2;
      const float plainEnd = 2 * c - f;
      if (1.25f * w > f - plainEnd) {
        pieces.push_back({(d + plainEnd) / 2, 0, 0.0f});
        pieces.push_back({f, kEndBridgeCode, w});
      } else {
        pieces.push_back({plainEnd, 0, 0.0f});
        pieces.push_back({f, 1, w});
      }
    } else {
      pieces.push_back({e, 1, w});
    }
    boundary = pieces.back().end;
  }
  if (run.end > boundary + kTol || pieces.empty()) pieces.push_back({run.end, 0, 0.0f});

  // Drop slivers; merge runs of equal pieces.
  std::vector<RunPiece> kept;
  std::vector<float> lengths;
  float from = run.start;
  for (const RunPiece& p : pieces) {
    if (p.end - from < kTol) continue;
    kept.push_back(p);
    lengths.push_back(p.end - from);
    from = p.end;
  }
  run.pieces.clear();
  for (size_t i = 0; i < kept.size();) {
    size_t j = i + 1;
    if (kept[i].code < kStartBridgeCode)
      while (j < kept.size() && kept[j].code == kept[i].code && std::fabs(lengths[j] - lengths[i]) < kTol &&
             (kept[i].code == 0 || std::fabs(kept[j].width - kept[i].width) < kTol))
        ++j;
    RunPiece merged = kept[j - 1];
    merged.code = kept[i].code * int(j - i);
    if (kept[i].code == 0) merged.code = 0;
    run.pieces.push_back(merged);
    i = j;
  }
}

// The pieces as lines cut from the run's first line.
Item* piecesToLines(const BridgeRun& run) {
  Item* head = nullptr;
  Item** tail = &head;
  float from = run.start;
  Point2D startPoint = run.startPoint;
  for (const RunPiece& p : run.pieces) {
    LineItem* line = asLine(copyItem(run.first));
    line->next = nullptr;
    line->bridges = nullptr;
    line->bridgeMode = 0;
    SegmentGeom& g = line->geometry;
    g = run.geometry;
    g.start = startPoint;
    pointAtDistanceOnSegment(run.geometry, p.end, g.end);
    g.length = p.end - from;
    if (!isStraight(g)) {
      g.sweep = std::copysign(g.length / g.radius, run.geometry.sweep);
      if (length(g.start - g.end) > kTol || std::fabs(g.sweep) < kFullTurn / 2) refitArc(g);
    }
    BridgeLayout layout;
    layout.mode = 1;
    layout.bridgeCount = int16_t(p.code);
    layout.bridgeWidth = p.width;
    if (p.code == kStartBridgeCode || p.code == kEndBridgeCode) {
      // One bridge against the piece's start or end; the piece keeps its
      // stretch of the run.
      layout.mode = 3;
      layout.bridgeCount = 1;
      layout.bridgePositions[0] = p.code == kStartBridgeCode ? p.width / 2 : g.length - p.width / 2;
    }
    setLineBridgesPlain(&layout, line);
    startPoint = g.end;
    from = p.end;
    *tail = line;
    tail = &line->next;
  }
  return head;
}

// The numbers the pieces take: first.. in hundredths, the run's range grown
// into free numbers after it or before it. False with "UILSPA" when they do
// not fit.
bool choosePieceNumbers(BridgeRun& run, int count) {
  ItemTreeNode* section = run.cursor.section;
  if (run.lastNumber - run.firstNumber + 1 >= count) return true;
  const int following = nextItemNumber(section, run.lastNumber);
  const int highest = std::min<int>(following - 1, kHighestItemNumber);
  if (run.firstNumber + count - 1 <= highest) return true;
  const int previous = previousItemNumber(section, run.firstNumber);
  const int low = highest - count + 1;
  if (previous < low && low >= 1) {
    run.firstNumber = int16_t(low);
    return true;
  }
  fail(status::UILSPA);
  return false;
}

void rebridgeCommand() {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !currentView()) return fail(status::UWSCUR);
  const float unit = currentUnitScale();
  const bool levelMode = given("LEVel") || given("ALL") || given("KEEp");
  const ParameterSlot& lead = parameterSlot(g, kLeadingArgument);
  if (!optionPresent(g, kLeadingArgument) || lead.numberCount == 0) return fail(status::UIDMIS);
  Item* fetched = nullptr;
  BridgeRun run;
  if (!getItemParam(g, lead.firstNumber, lead.textCount > 0 ? lead.firstText : 0, false, fetched, run.cursor)) {
    freeItem(&fetched);
    return;
  }
  ItemListPtr working(fetched);
  if (working->kind != ItemKind::Line && working->kind != ItemKind::Bezier) return fail(status::UILDAT);
  if (run.cursor.depth > 0) return fail(levelMode ? status::UICSYS : status::UISWRT);
  Point2D position{}, from{};
  float width = 0.0f;
  int16_t count = 0;
  if (given("POSition") && !getPointParam(g, option("POSition"), unit, position)) return;
  if (given("BRIdge") && !getCountParam(g, option("BRIdge"), count)) return;
  if (given("FROm") && !getPointParam(g, option("FROm"), unit, from)) return;
  bool widthGiven = given("WIDth");
  if (widthGiven && !getLengthParam(g, option("WIDth"), unit, width)) return;
  const LineItem* line = asLine(findItem(run.cursor.section, working->number));
  if (!line) return;  // a Bezier carries no bridges
  run.first = line;
  run.geometry = line->geometry;
  run.start = 0.0f;
  run.end = line->geometry.length;
  run.firstNumber = run.lastNumber = line->number;
  run.startPoint = line->geometry.start;
  run.endPoint = line->geometry.end;
  BridgeLayout own;
  lineBridgeLayout(line, own);
  if (!widthGiven) width = own.bridgeCount > 0 ? own.bridgeWidth : 0.0f;
  run.bridges = lineBridges(*line, 0.0f);
  collectChain(run);

  if (given("FROm")) {
    if (!widthGiven && own.bridgeCount > 0) widthGiven = true;
    float f = 0.0f;
    Point2D foot;
    float offset = 0.0f;
    projectPointOnSegment(from, run.geometry, foot, f, offset);
    if (!run.bridges.empty()) {
      auto beyond = std::find_if(run.bridges.begin(), run.bridges.end(), [&](const RunBridge& b) { return b.position >= f; });
      if (beyond == run.bridges.end()) --beyond;
      else if (beyond != run.bridges.begin() && f - (beyond - 1)->position < beyond->position - f) --beyond;
      run.bridges.erase(beyond);
    }
  }
  if (given("POSition")) {
    if (!widthGiven) return fail(status::UIDMIS);
    Point2D foot;
    float p = 0.0f, offset = 0.0f;
    projectPointOnSegment(position, run.geometry, foot, p, offset);
    if (!addRunBridge(run, p, width, given("EXTend"))) return;
  } else if (given("BRIdge")) {
    float w = width;
    if (w == 0.0f) {
      if (run.bridges.empty() && count > 0) return fail(status::UIDMIS);
      if (!run.bridges.empty()) w = run.bridges.front().width;
    }
    run.bridges.clear();
    for (int i = 1; i <= count; ++i)
      run.bridges.push_back({run.start + (run.end - run.start) * (float(i) - 0.5f) / float(count), w});
  } else if (widthGiven) {
    for (RunBridge& b : run.bridges) b.width = width;
  }

  cutRunIntoPieces(run);
  ItemListPtr pieces(piecesToLines(run));
  const int pieceCount = countItems(pieces.get());
  const int16_t oldFirst = run.firstNumber, oldLast = run.lastNumber;
  if (!choosePieceNumbers(run, pieceCount)) return;

  // The old lines go, the pieces take their place.
  ItemTreeNode* section = run.cursor.section;
  recordUndoSectionOld(workspace, section, oldFirst, oldLast);
  for (int n = oldFirst; n <= oldLast; ++n)
    if (itemNumberAtOrAfter(section, n) == n) deleteItemByNumber(section, int16_t(n));
  int16_t number = run.firstNumber;
  Item* list = pieces.release();
  while (list) {
    Item* piece = list;
    list = list->next;
    piece->next = nullptr;
    piece->number = number++;
    insertItemAtCursor(piece, run.cursor);
  }
  const int16_t last = int16_t(number - 1);
  recordUndoSectionRange(workspace, section, run.firstNumber, last);
  drawNewItemsInView(currentView(), run.cursor, run.firstNumber, last);
}

void splitCommand() {
  EngineGlobals& g = engineGlobals();
  if (!currentWorkspace() || !currentView()) return fail(status::UWSCUR);
  if (!given("POSition")) return fail(status::UIDMIS);
  Point2D position;
  if (!getPointParam(g, option("POSition"), currentUnitScale(), position)) return;
  const ParameterSlot& lead = parameterSlot(g, kLeadingArgument);
  if (!optionPresent(g, kLeadingArgument) || lead.numberCount == 0) return fail(status::UIDMIS);
  Item* fetched = nullptr;
  SectionCursor cursor;
  if (!getItemParam(g, lead.firstNumber, lead.textCount > 0 ? lead.firstText : 0, true, fetched, cursor)) {
    freeItem(&fetched);
    return;
  }
  ItemListPtr working(fetched);
  if (working->kind == ItemKind::Bezier) return fail(status::UICSYS);
  LineItem* line = asLine(working.get());
  if (!line) return fail(status::UILDAT);
  if (line->typeCode == kMovedLineType) return;  // moved into the layout's knives
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(position, line->geometry, foot, along, offset);
  const bool extend = given("EXTend");
  const bool atEnd = std::fabs(along) <= kTol || std::fabs(along - line->geometry.length) <= kTol;
  if (atEnd && !extend) return;
  if (!extend && (length(foot - line->geometry.start) <= kTol || length(foot - line->geometry.end) <= kTol)) return;
  // The second piece takes the next number, which must be free.
  const int16_t second = int16_t(line->number + 1);
  if (second > kHighestItemNumber || itemNumberAtOrAfter(cursor.section, second) == second)
    return fail(status::UILSPA);
  const float oldLength = line->geometry.length;
  splitItemAtPoint(*line, foot);
  LineItem* rest = asLine(line->next);
  line->next = nullptr;
  if (!rest) return;
  distributeBridges(4, oldLength, *line);
  distributeBridges(5, oldLength, *rest);
  rest->number = second;
  working.release();
  if (!putBackChangedItem(line, cursor)) {
    Item* gone = line;
    freeItem(&gone);
    Item* other = rest;
    freeItem(&other);
    return;
  }
  insertItemAtCursor(rest, cursor);
  recordUndoSectionRange(currentWorkspace(), cursor.section, second, second);
  drawNewItemsInView(currentView(), cursor, second, second);
}

void bridgeOrSplitCommand(const CommandCall& call) {
  if (call.command == commandCodeOf("SPLIT")) return splitCommand();
  rebridgeCommand();
}

}  // namespace

void addRebridgeCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("BRIdge")), &bridgeOrSplitCommand);
  table.set(handlerSlot(commandCodeOf("SPLIT")), &bridgeOrSplitCommand);
}

}  // namespace engine
