/*
 * Carries out four statements that change what later work starts from. Each handler reads the
 * options of the parsed command through the shared engine globals and stores the result in the
 * workspace, in the global pick-up reference or in the view's list of snap points. Values are
 * parsed into locals first, so an option that fails to parse leaves its stored setting as it was.
 * Lengths and positions are scaled by the workspace's unit factor, while stretch factors are
 * stored as given.
 */
#include "engine/program_commands/workspace_statements.h"

#include <array>

#include "engine/base/item.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot_output/item_output.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionDivisionPoints = 77;
constexpr int kOptionEndPoints = 95;
constexpr int kOptionMidPoints = 167;
constexpr int kOptionOffset = 179;
constexpr int kOptionPosition = 205;
constexpr int kOptionRotate = 221;
constexpr int kOptionStretch = 243;
constexpr int kOptionToLine = 268;
constexpr int kOptionTypeCount = 278;

// Without a workspace the factor is 1, so lengths and positions count as given.
float unitScaleOf(const CommandCall& call) { return call.workspace != nullptr ? call.workspace->unitFactor : 1.0f; }

void writeDefault(TextOutput& out, const char* label, int16_t value) {
  writeText(out, label);
  writeNumber(out, value, 0, 0);
  writeNewLine(out);
}

// The item drawn on the view's plot at once (a copy: drawing frees it).
void drawSnapPoint(const CommandCall& call, const Item* item) {
  EngineView* view = call.view;
  if (!hasEngineWindow() || view->plot == nullptr || view->displayOn == 0) return;
  EngineGlobals& g = engineGlobals();
  // The status word is put back after drawing, so whatever the drawing leaves there does not
  // become the result of the statement. The item is in the view's list by then, drawn or not.
  const platform::StatusWord saved = g.statusCode;
  (void)drawItemByKind(call.workspace, view, view->plot, ClipRecord{}, false, copyItem(item), item->typeCode, nullptr);
  g.statusCode = saved;
}

}  // namespace

void lineDefaultsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  // Both locals start from the current defaults, so the option that is not given is written back
  // unchanged. Both are parsed before either is stored: a bad pointage also leaves the type alone.
  int16_t type = workspace->textDefaults.lineType;
  int16_t pointage = workspace->textDefaults.pointage;
  const bool typeGiven = optionPresent(g, kOptionTypeCount);
  const bool pointageGiven = optionPresent(g, kOptionPointage);
  if (typeGiven && !getCountParam(g, kOptionTypeCount, type)) return;
  if (pointageGiven && !getPointageParam(g, pointage)) return;
  if (typeGiven || pointageGiven) {
    workspace->textDefaults.lineType = type;
    workspace->textDefaults.pointage = pointage;
    return;
  }
  TextOutput& out = textOutput();
  writeLine(out, "  Current defaults:");
  writeDefault(out, "    Type    = ", type);
  writeDefault(out, "    Pointage= ", pointage);
}

void pickUpCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  PickUpReference& pickUp = g.pickUp;
  // One statement sets one thing: with ROTate present, STRetch and the position options are not
  // looked at, and an angle that fails keeps the old one.
  if (optionPresent(g, kOptionRotate)) {
    float angle = 0.0f;
    if (getAngleParam(g, kOptionRotate, 1.0f, angle)) pickUp.angle = angle;
    return;
  }
  if (optionPresent(g, kOptionStretch)) {
    const ParameterSlot& slot = parameterSlot(g, kOptionStretch);
    pickUp.stretchX = numberAt(g, slot.firstNumber);
    pickUp.stretchY = numberAt(g, slot.firstNumber + 1);
    return;
  }
  Placement placement;
  if (!getPositionArgs(g, unitScaleOf(call), placement)) return (void)g.statusCode.set(status::UIDMIS);
  // The same two fields hold either pair, from and target or base and offset, so a later statement
  // replaces the pair of an earlier one.
  if (optionPresent(g, kOptionPosition) || optionPresent(g, kOptionToLine)) {
    pickUp.first = placement.from;
    pickUp.second = placement.target;
  } else {
    pickUp.first = placement.base;
    pickUp.second = placement.offset;
  }
}

void pointSelectionCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (call.workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  WorkspaceStatementSwitches& s = call.workspace->statementSwitches;
  s.selectEndPoints = optionPresent(g, kOptionEndPoints) ? 1 : 0;
  s.selectMidPoints = optionPresent(g, kOptionMidPoints) ? 1 : 0;
  s.selectDivisionPoints = optionPresent(g, kOptionDivisionPoints) ? 1 : 0;
  s.selectOffsetPoint = optionPresent(g, kOptionOffset) ? 1 : 0;
  // Leaving out OFFset clears only its flag; the stored length stays. A length that fails to parse
  // also keeps the earlier one, with the flag already set.
  if (s.selectOffsetPoint == 0) return;
  float length = 0.0f;
  if (getLengthParam(g, kOptionOffset, unitScaleOf(call), length)) s.offsetLength = length;
}

void snapPointCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineView* view = call.view;
  if (view == nullptr) return (void)g.statusCode.set(status::UIPNOC);
  int16_t type = call.workspace != nullptr ? call.workspace->textDefaults.lineType : 1;
  // The type is checked before anything else, so a bad TYPe returns before the list can be dropped
  // below.
  if (optionPresent(g, kOptionTypeCount) && !getCountParam(g, kOptionTypeCount, type)) return;
  // Both parts are needed for a new point: a position without a label, or a label without a
  // position, empties the list.
  if (!optionPresent(g, kOptionPosition) || !optionPresent(g, kLeadingArgument)) {
    freeItemList(&view->snapPoints);
    return;
  }
  Point2D point;
  if (!getPointParam(g, kOptionPosition, unitScaleOf(call), point)) return;
  std::array<char, kShortTextLimit> label{};
  int16_t length = 0;
  if (!getTextParam(g, kLeadingArgument, label, length)) return;
  // The item is made only once type, point and label have all been read, so no early return has to
  // free it. The list then holds it, and drawing works on a copy.
  auto* item = newItemOf<TextItem>();
  item->typeCode = type;
  item->placement.position = point;
  packString(label.data(), length, &item->text);
  appendItem(&view->snapPoints, item);
  drawSnapPoint(call, item);
}

}  // namespace engine
