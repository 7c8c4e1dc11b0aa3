// NOW and TUNe: the engine's state report and its tuning settings, written
// through the engine's text output.
#include <array>
#include <cmath>
#include <string>

#include "engine/base/bridge_settings.h"
#include "engine/base/native_names.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/drivers/punch_drivers.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry/points.h"
#include "engine/kernel/path_follow.h"
#include "engine/plot/plot_context.h"
#include "engine/scan/scan_filter_nodes.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "frontend/engine_start.h"
#include "frontend/front_end_commands.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Marks an unset value: a view's current angle at or above this is reported as no angle at all.
constexpr float kNoValue = 1e10f;
constexpr float kDegreesPerRadian = 1.0f / 0.01745329f;

EngineContext* workspaceOf(const CommandCall& call) { return call.workspace ? call.workspace : currentWorkspace(); }
EngineView* viewOf(const CommandCall& call) { return call.view ? call.view : currentView(); }

void writeNamedList(TextOutput& out, const char* label, const std::vector<std::string>& names) {
  if (names.empty()) return;
  writeText(out, label);
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) writeChar(out, ' ');
    writeStdString(out, names[i]);
  }
  writeNewLine(out);
}

// Asks for the keywords by number from 1 up until one starts with '*', so the list needs no count
// of its own.
void writeProcessNames(TextOutput& out) {
  writeText(out, "Processes available: BRI M MO");
  const int wrapAt = textScreen().width - 10;
  for (int16_t kind = 1;; ++kind) {
    std::array<char, kScanFilterKeywordLength> name{};
    // Blanks are put back on each round because the trim below takes trailing blanks as the end of
    // the keyword.
    name.fill(' ');
    scanFilterKeywordOf(kind, name);
    if (name[0] == '*') break;
    size_t length = name.size();
    while (length > 0 && name[length - 1] == ' ') --length;
    // The test comes before the name is written, so a line may run past wrapAt by one name; the
    // ten columns held back leave room for that.
    if (out.outputLineLength >= wrapAt) writeNewLine(out);
    writeChar(out, ' ');
    writeStdString(out, std::string_view(name.data(), length));
  }
  writeNewLine(out);
}

// The workspace and its root must exist, which nowCommand checks first; the view may be null, and
// then the path stays empty and the item and position lines are left out.
void writeWhereTheUserStands(TextOutput& out, EngineContext* workspace, EngineView* view) {
  writeNewLine(out);
  writeText(out, "Current workspace is ");
  writeStdString(out, workspace->filePath);
  writeNewLine(out);
  SectionCursor root;
  // The root cursor is the base the view's section is measured from, so a view standing at the
  // root should show little more than the colon.
  setSectionCursor(workspace, workspace->root, &root);
  std::string path;
  if (view) relativeSectionPath(view->sectionCursor, root, &path);
  writeText(out, "Current section is ");
  writeChar(out, ':');
  writeStdString(out, path);
  writeNewLine(out);
  if (view && view->flags[1]) {
    writeText(out, "Current item number is");
    // Item numbers and steps are held in hundredths: a stored 1250 is written as 12.5.
    writeNumber(out, view->viewItemNumber / 100.0, 1, 2);
    writeText(out, " increment");
    writeNumber(out, view->viewNumberStep / 100.0, 1, 2);
    writeNewLine(out);
    writeText(out, "Current position");
    writeValueOrBig(out, view->currentPoint.x, workspace->unitFactor);
    writeValueOrBig(out, view->currentPoint.y, workspace->unitFactor);
    if (view->currentAngle >= kNoValue) {
      writeLine(out, "  no current angle.");
    } else {
      writeText(out, "  angle");
      // The angle is held in radians and brought into its normal range before the conversion, so a
      // quarter turn reads as 90.
      writeNumber(out, normalizeAngle(view->currentAngle) * kDegreesPerRadian, 1, 1);
      writeNewLine(out);
    }
  }
  writeText(out, "Current plot ?     : ");
  writeLine(out, view && view->plot ? "yes" : "no");
  const EngineGlobals& g = engineGlobals();
  const LevelRecord& level = g.interpreter.calls.levelRecords[static_cast<size_t>(g.interpreter.calls.inputLevel)];
  static constexpr const char* kUserSources[] = {"keyboard", "cursor", "stylus", "digitiser"};
  // The empty first entry only fills slot 0, so that codes 1 to 3 index the table directly.
  static constexpr const char* kGraphicSources[] = {"", "cursor", "stylus", "digitiser"};
  writeText(out, "User input from    : ");
  // A source code above 3 is shown as the keyboard, which keeps the index inside the table.
  writeLine(out, kUserSources[level.inputSource <= 3 ? level.inputSource : 0]);
  writeText(out, "Graphic input from : ");
  // A source outside 1..3 has no name: the line says so rather than stay open.
  const int32_t graphic = level.graphicInputSource;
  writeLine(out, graphic >= 1 && graphic <= 3 ? kGraphicSources[graphic] : "none");
}

}  // namespace

void nowCommand(const CommandCall& call) {
  TextOutput& out = textOutput();
  EngineGlobals& g = engineGlobals();
  writeChar(out, static_cast<char>(kClearScreenCode));
  writeNewLine(out);
  // The version is one whole number taken apart digit by digit: 2607 would give 2, then 6 and 0,
  // then 7, with points between the three groups.
  const int v = engineVersionNumber(g.engineVersionNumber);
  writeText(out, "CORVANTA Version");
  writeNumber(out, v / 1000, 1, 0);
  writeText(out, ".");
  writeNumber(out, (v / 100) % 10, 0, 0);
  writeNumber(out, (v / 10) % 10, 0, 0);
  writeText(out, ".");
  writeNumber(out, v % 10, 0, 0);
  writeChar(out, ' ');
  // Exactly ten characters are taken whatever the text's length, so kEngineBuildDate must hold at
  // least ten.
  writeStdString(out, std::string_view(kEngineBuildDate, 10));
  writeText(out, " ");
  writeStdString(out, engineVersionText());
  writeNewLine(out);
  writeNewLine(out);
  std::vector<std::string> plotters;
  for (const DriverEntry& entry : plotDriverRegistry()) plotters.push_back(entry.name);
  std::vector<std::string> punches;
  for (const PunchDriverEntry& entry : punchDriverRegistry()) punches.push_back(entry.name);
  writeNamedList(out, "Plotter driver for   ", plotters);
  writeNamedList(out, "Punch driver for     ", punches);
  writeProcessNames(out);
  writeText(out, "Interfaces: ");
  static constexpr const char* kInterfaces[] = {"EPSFb", "EPSFOUTd", "DXFc", "DXFOUTb"};
  for (size_t i = 0; i < std::size(kInterfaces); ++i) {
    if (i > 0) writeText(out, "  ");
    writeText(out, kInterfaces[i]);
  }
  writeNewLine(out);
  EngineContext* workspace = workspaceOf(call);
  // Without a workspace that has a root section the report ends after the interfaces, as the lines
  // that follow read both.
  if (workspace && workspace->root) writeWhereTheUserStands(out, workspace, viewOf(call));
  ++textScreen().cursorRow;
}

// ---- TUNe ----

namespace {

// The selector is the last number of the command, after the values it applies to; a number with no
// case of its own falls to the default branch of tuneCommand.
constexpr int kSelectorDevice = 0;
constexpr int kSelectorLineCounts = 1;
constexpr int kSelectorArcCounts = 2;
constexpr int kSelectorWidths = 3;
constexpr int kSelectorFollowGap = 4;
constexpr int kSelectorCursorTolerance = 5;
constexpr int kSelectorScreenPixels = 6;
// Limits must climb by more than the point tolerance.
constexpr float kLimitStep = kPointTolerance;
// The two codes of the message table only the tuning command gives.
constexpr platform::StatusCode kBadBridgeTuning{"UITBRI"};
constexpr platform::StatusCode kBadBridgeWidth{"UITWID"};
constexpr int kCountLimits = 5;
// Five widths with the four limits that separate them.
constexpr int kWidthValues = 9;

// Row k covers lengths above limit k-1 up to limit k, and a zero limit ends the table. Limits 10,
// 50 and 100 give no bridges up to 10, one up to 50, two up to 100, then one more every 50.
void writeCountTable(TextOutput& out, const std::array<float, 5>& limits, float unit, bool arcs) {
  writeNewLine(out);
  if (limits[0] == 0.0f) {
    writeLine(out, arcs ? "Default no bridges on arcs." : "Default no bridges on lines.");
    return;
  }
  writeLine(out, arcs ? "Default numbers of bridges on arcs:" : "Default numbers of bridges on lines:");
  int rows = 0;
  for (int k = 0; k < kCountLimits; ++k) {
    writeNumber(out, k, 3, 0);
    writeText(out, " bridges for ");
    writeNumber(out, k == 0 ? 0.0 : limits[static_cast<size_t>(k - 1)] / unit, 6, 4);
    writeText(out, " < length <= ");
    writeNumber(out, limits[static_cast<size_t>(k)] / unit, 6, 4);
    writeNewLine(out);
    ++rows;
    // The index test must come first, since after the fifth row there is no further limit to read.
    if (k + 1 >= kCountLimits || limits[static_cast<size_t>(k + 1)] == 0.0f) break;
  }
  // The repeat distance is the gap between the last two limits, so a table with a single limit has
  // none to write.
  if (rows > 1) {
    writeText(out, "Thereafter, a bridge every ");
    writeNumber(out, (limits[static_cast<size_t>(rows - 1)] - limits[static_cast<size_t>(rows - 2)]) / unit, 6, 4);
    writeNewLine(out);
  }
}

// Here a length equal to a limit belongs to the next row, unlike the count table, where it belongs
// to the row below. Lengths are held scaled by the unit factor and divided back for display.
void writeWidthTable(TextOutput& out, const BridgeSettings& s, float unit) {
  writeNewLine(out);
  writeLine(out, "Default widths of bridges:");
  for (int k = 0; k < 5; ++k) {
    const double lower = k == 0 ? 0.0 : s.thresholds[static_cast<size_t>(k - 1)] / unit;
    writeNumber(out, s.widths[static_cast<size_t>(k)] / unit, 6, 4);
    writeText(out, " width bridges for ");
    // The fifth width has no upper limit and a zero limit closes the list early; either way this
    // row is open-ended, and the loop always leaves here.
    if (k == 4 || s.thresholds[static_cast<size_t>(k)] == 0.0f) {
      writeText(out, "length >= ");
      writeNumber(out, lower, 6, 4);
      writeNewLine(out);
      return;
    }
    writeNumber(out, lower, 6, 4);
    writeText(out, " <= length < ");
    writeNumber(out, s.thresholds[static_cast<size_t>(k)] / unit, 6, 4);
    writeNewLine(out);
  }
}

bool setCountTable(EngineGlobals& g, BridgeSettings& s, bool arcs, const std::vector<float>& values) {
  if (values.size() > static_cast<size_t>(kCountLimits)) return (void)g.statusCode.set(status::UITLIM), false;
  float previous = 0.0f;
  for (float v : values) {
    // The first value must itself exceed the step, so a zero, which would end the table, cannot be
    // stored as a limit. The negated comparison also refuses a NaN.
    if (!(v > previous + kLimitStep)) return (void)g.statusCode.set(status::UITLIM), false;
    previous = v;
  }
  std::array<float, 5>& table = arcs ? s.arcCounts : s.lineCounts;
  const std::array<float, 5> old = table;
  for (size_t i = 0; i < values.size(); ++i) table[i] = values[i];
  // The zero ends a shorter list; slots behind it keep their old numbers, which the readers here
  // do not reach. Three values set slot 3 to zero and leave slot 4.
  if (values.size() < table.size()) table[values.size()] = 0.0f;
  // The check reads the settings record, so the new table has to be in place before it runs and is
  // put back when it fails.
  if (!checkBridgeTuning(s)) {
    table = old;
    return (void)g.statusCode.set(kBadBridgeTuning), false;
  }
  return true;
}

// All values are tested before the first is stored, so a refused list leaves the record as it was.
bool setWidthTable(EngineGlobals& g, BridgeSettings& s, const std::vector<float>& values) {
  if (values.size() > static_cast<size_t>(kWidthValues)) return (void)g.statusCode.set(status::UITLIM), false;
  // Width, limit, width, ..., width: a list that stops after a limit misses
  // its last width.
  if (values.size() % 2 == 0) return (void)g.statusCode.set(status::UIDMIS), false;
  float previous = 0.0f;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i % 2 == 0) {
      // A width of zero is accepted; only negative ones are refused.
      if (values[i] < 0.0f) return (void)g.statusCode.set(kBadBridgeWidth), false;
    } else {
      if (values[i] < previous + kLimitStep) return (void)g.statusCode.set(status::UITLIM), false;
      previous = values[i];
    }
  }
  // The whole record is kept because widths and limits both change and have to be restored
  // together.
  const BridgeSettings old = s;
  for (size_t i = 0; i < values.size(); ++i) {
    // Even places are widths and odd ones limits: 2, 50, 3 gives width 2 below length 50 and width
    // 3 from there on.
    if (i % 2 == 0) s.widths[i / 2] = values[i];
    else s.thresholds[i / 2] = values[i];
  }
  const size_t widths = (values.size() + 1) / 2;
  // Ends the limits after the last width given. With all nine values the index is 4, and the size
  // test decides whether such a slot exists.
  if (widths - 1 < s.thresholds.size()) s.thresholds[widths - 1] = 0.0f;
  if (!checkBridgeTuning(s)) {
    s = old;
    return (void)g.statusCode.set(kBadBridgeTuning), false;
  }
  return true;
}

// With no values it reports the scaling of the named device, with two it changes it; the numbers
// are plain factors, so the caller does not apply the unit factor to them.
void tuneDeviceScaling(EngineGlobals& g, const std::vector<float>& values) {
  std::string name;
  getTextParamCasedString(g, option::kLeadingArgument, name);
  TextOutput& out = textOutput();
  Transform2D scaling = identityTransform();
  (void)savedDeviceTransform(name, scaling);  // a device without a record: 1 and 1
  if (values.empty()) {
    writeNewLine(out);
    writeText(out, "Current device scaling is ");
    writeNumber(out, scaling.a, 7, 4);
    writeChar(out, ' ');
    writeNumber(out, scaling.d, 7, 4);
    writeNewLine(out);
    return;
  }
  if (values.size() == 1) return (void)g.statusCode.set(status::UIDMIS);
  if (values[0] < kLimitStep || values[1] < kLimitStep) return (void)g.statusCode.set(status::UIDINV);
  // New factors multiply the saved ones instead of replacing them: 1.01 followed by 1.02 leaves
  // 1.0302. Giving 1 and 1 therefore changes nothing.
  scaling.a *= values[0];
  scaling.d *= values[1];
  saveDeviceTransform(name, scaling);
}

}  // namespace

// Tests both count tables against the widths, so it has to run after a change to either;
// setCountTable and setWidthTable undo their change when it answers false.
bool checkBridgeTuning(const BridgeSettings& s) {
  for (const std::array<float, 5>* table : {&s.lineCounts, &s.arcCounts}) {
    for (int k = 1; k < kCountLimits; ++k) {
      // Limit k-1 is the lower end of the row with k bridges, hence the tightest length on which
      // that many must fit.
      const float shortest = (*table)[static_cast<size_t>(k - 1)];
      if (shortest == 0.0f) break;
      const float room = 0.8f * shortest - kLimitStep;
      // The bridges together may take at most 80 percent of that length, less the step. At length
      // 10 a single bridge of width 7 fits, while one of width 9 is refused.
      if (static_cast<float>(k) * bridgeWidthFromSettings(s, shortest) > room) return false;
    }
  }
  return true;
}

// Takes the last number as the selector and those before it as values: 10 50 1 sets the line
// limits 10 and 50, while 1 alone writes the present table. Refusals are reported through the
// status code.
void tuneCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  const ParameterSlot& slot = parameterSlot(g, option::kLeadingArgument);
  const int count = optionPresent(g, option::kLeadingArgument) ? slot.numberCount : 0;
  if (count < 1) return (void)g.statusCode.set(status::UIDMIS);
  int16_t selector = 0;
  if (!numberToCount(g, slot.firstNumber + count - 1, selector)) return;
  EngineContext* workspace = workspaceOf(call);
  // Without a workspace lengths are taken unscaled, which still serves the selectors that need
  // none.
  const float unit = workspace ? workspace->unitFactor : 1.0f;
  std::vector<float> values;
  for (int i = 0; i < count - 1; ++i) {
    const float v = numberAt(g, slot.firstNumber + i);
    // Lengths are stored multiplied by the unit factor: with a factor of 25.4, a typed 10 is kept
    // as 254.
    values.push_back(selector == kSelectorDevice ? v : v * unit);
  }
  TextOutput& out = textOutput();
  TextScreen& screen = textScreen();
  switch (selector) {
    case kSelectorDevice:
      return tuneDeviceScaling(g, values);
    case kSelectorLineCounts:
    case kSelectorArcCounts:
    case kSelectorWidths: {
      // Bridge settings belong to the workspace, so these three selectors cannot work without one,
      // not even to report.
      if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
      BridgeSettings& s = workspace->bridgeSettings;
      const bool arcs = selector == kSelectorArcCounts;
      if (values.empty()) {
        if (selector == kSelectorWidths) writeWidthTable(out, s, unit);
        else writeCountTable(out, arcs ? s.arcCounts : s.lineCounts, unit, arcs);
        return;
      }
      if (selector == kSelectorWidths) (void)setWidthTable(g, s, values);
      else (void)setCountTable(g, s, arcs, values);
      return;
    }
    case kSelectorFollowGap:
      // The value already carries the unit factor, which the report below divides out again.
      if (!values.empty()) return setCurrentFollowGap(values[0]);
      writeText(out, "  Maxmimum gap for FOLLOW =");
      writeNumber(out, currentFollowGap() / unit, 1, 4);
      writeNewLine(out);
      g.statusCode.clear();
      return;
    case kSelectorCursorTolerance:
      if (!values.empty()) return (void)(screen.menuStartValue1 = values[0]);
      writeText(out, "  Screen CURSOR tolerance =");
      writeNumber(out, screen.menuStartValue1 / unit, 1, 4);
      writeNewLine(out);
      return;
    case kSelectorScreenPixels:
      // Without a value there is nothing to set: the setting stays.
      if (!values.empty()) screen.menuStartValue3 = static_cast<int16_t>(std::lround(values[0] / 0.29f));
      return;
    default:
      screen.menuStartValue2 = numberAt(g, slot.firstNumber);
      return;
  }
}

}  // namespace engine
