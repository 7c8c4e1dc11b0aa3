// Command texts of copying a canvas part (canvas_part_copy.h).
#include "fold/copies/canvas_part_copy.h"
#include "fold/hardware/hardware_analysis.h"
#include "fold/model/scene3d.h"

#include <cmath>
#include <cstdio>

#include "engine/base/native_names.h"
#include "engine/command_params/param_report.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/command_line_runner.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_handles.h"
#include "engine/layers/part_names.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/part_box_updates.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/empty_parts.h"
#include "fold/mates/mate_labels.h"
#include "fold/model/scene_design.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/variable_groups.h"
#include "platform/status_word.h"

namespace fold {
namespace {

constexpr std::string_view kFrom = "FROM (";
// Compared with the hit's position plus one, so the match must have at least ten characters before
// it.
constexpr size_t kFirstFromPosition = 11;  // 1-based; earlier hits are no clause

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Letters, digits, blanks and the characters of arithmetic, function calls
// and units; brackets balanced.
bool isCoordinateExpression(std::string_view text) {
  // An empty coordinate is refused here, which also rejects a clause that has nothing after its
  // blank.
  if (text.empty()) return false;
  int depth = 0;
  for (char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c == '(') ++depth;
    // Checking at every closing bracket refuses ")(", which a test of the final depth alone would
    // let through.
    if (c == ')' && --depth < 0) return false;
    if (letter || isDigit(c) || std::string_view(" .,+-*/()#_$").find(c) != std::string_view::npos) continue;
    return false;
  }
  return depth == 0;
}

}  // namespace

// Trailing digits are dropped so that the stem can serve as the prefix of a numbered name: "box12"
// gives "box". The first character always stays, so "123" gives "1", not an empty prefix.
std::string partNameStem(std::string_view fileName) {
  std::string stem = engine::stripNativeExtension(fileName);
  while (stem.size() > 1 && isDigit(stem.back())) stem.pop_back();
  return stem;
}

// Splits the text between "FROM (" and its matching bracket into x and y, both kept as unevaluated
// expressions. With "EMPTYPART 1 FROM (2.5, 4)" the hit is at 12, the inner text is "2.5, 4" and
// the result is x "2.5" and y "4". Every failed test returns nullopt, which makes copyOffsetText
// fall back to measured numbers.
std::optional<FromClause> fromClauseOf(std::string_view commandText) {
  // Cutting comes first, so a clause whose closing bracket lies beyond the limit counts as
  // unmatched.
  commandText = commandText.substr(0, kMaxCommandLogText);
  const size_t at = commandText.find(kFrom);
  if (at == std::string_view::npos || at + 1 < kFirstFromPosition) return std::nullopt;
  const size_t start = at + kFrom.size();
  int depth = 0;
  size_t end = start;
  for (; end < commandText.size(); ++end) {
    if (commandText[end] == '(') ++depth;
    // Only a closing bracket met at depth 0 ends the clause; those of nested calls such as
    // "XORD(3)" just lower the depth.
    if (commandText[end] == ')' && depth-- == 0) break;
  }
  if (end >= commandText.size()) return std::nullopt;  // no matching bracket
  const std::string_view inner = commandText.substr(start, std::min<size_t>(end - start, kMaxFromClause));
  const size_t blank = inner.find(' ');
  if (blank == std::string_view::npos || blank == 0) return std::nullopt;
  // The character before the first blank, the comma in "2.5, 4", is left out of x. Later blanks
  // stay in y.
  FromClause clause{std::string(inner.substr(0, blank - 1)), std::string(inner.substr(blank + 1))};
  if (!isCoordinateExpression(clause.x) || !isCoordinateExpression(clause.y)) return std::nullopt;
  return clause;
}

// A usable FROM clause takes precedence, and dx, dy and unitFactor are then ignored. For source
// part 3 and the clause "10, 5" the result is "10-XORD(HANDLEPART(3,7)),5-YORD(HANDLEPART(3,7))",
// so the offset stays an expression instead of a rounded measurement.
std::string copyOffsetText(std::string_view loggedCommand, int sourcePart, float dx, float dy,
                           float unitFactor) {
  if (std::optional<FromClause> clause = fromClauseOf(loggedCommand)) {
    const std::string part = std::to_string(sourcePart);
    return clause->x + "-XORD(HANDLEPART(" + part + ",7))," + clause->y + "-YORD(HANDLEPART(" + part + ",7))";
  }
  return formatCopyLength(dx, unitFactor) + "," + formatCopyLength(dy, unitFactor);
}

std::string copyPartCommand(int sourcePart, int newPart, std::string_view offset) {
  return "COPYPART " + std::to_string(sourcePart) + " " + std::to_string(newPart) + " BY " +
         std::string(offset);
}

namespace {

constexpr uint32_t kEmptyPartCommandCode = 102;

std::string partVar(int n, const char* member) {
  return "STDR.P" + std::to_string(n) + "." + member;
}

// The text of the newest "EMPTYPART" record of the group (the command that
// placed the new part); empty without one.
std::string placingCommandOf(const engine::UndoGroup* group) {
  if (!group) return {};
  // A record with the right code but no text is passed over and the search goes on.
  for (const engine::UndoRecord* r = group->records; r; r = r->next)
    if (r->commandCode == kEmptyPartCommandCode && r->hasText)
      return r->commandText.substr(0, size_t(kMaxCommandLogText));
  return {};
}

}  // namespace

// Adds an empty part to the canvas, works out its offset from the source part and runs a COPYPART
// command between the two. The results go back through the request: part name, new part number and
// offset. Without a canvas, a view or at least one part it returns before any undo group is
// opened, leaving the request untouched.
void addCanvasPartForCopy(engine::EngineContext* sceneWorkspace, DesignCopyRequest& request) {
  platform::StatusWord words;
  engine::EngineContext* canvas = request.canvas;
  engine::EngineView* view = request.canvasView;
  int current = 0;
  if (!canvas || !view || engine::readPartCount(canvas, current) < 1) return;
  engine::VariableStore* store = &canvas->variables.store;
  const int source = request.sourcePart;

  std::string sourceFile;
  (void)engine::getPartFileName(canvas, source, false, sourceFile);
  engine::PartFileNamePattern pattern;
  pattern.prefix = partNameStem(sourceFile);
  pattern.width = 2;

  // The number the new part is expected to get, needed because its variables are set before the
  // part exists. The count is read again afterwards for the actual number.
  const int n = engine::readPartCount(canvas, current) + 1;
  engine::beginUndoCommand(canvas);
  (void)engine::beginUndoGroupMarked(canvas);
  // Fetched right after the group is opened, because the placing command is later looked up among
  // this group's records.
  engine::UndoGroup* group = engine::newestUndoGroup(canvas);

  // The new part's variables, each kept for undo before it changes.
  const std::string count = partVar(n, "NCOPY");
  const std::string deleted = partVar(n, "DEL");
  if (!engine::isVariableDefined(store, words, count)) {
    (void)defineVariableGroup(canvas, count);
    engine::saveUndoVariableByName(canvas, count);
    engine::setNumberVariable(store, words, count, 1.0f);
  }
  if (!engine::isVariableDefined(store, words, deleted)) {
    engine::saveUndoVariableByName(canvas, deleted);
    engine::setNumberVariable(store, words, deleted, 0.0f);
  }
  // Also resets a variable that was already defined, whereas an existing NCOPY keeps its value.
  engine::setNumberVariable(store, words, deleted, 0.0f);
  if (engine::isVariableDefined(store, words, partVar(source, "NCOPY")))
    engine::saveUndoVariableByName(canvas, partVar(source, "NCOPY"));

  (void)engine::addEmptyPart(canvas, view, true, 2, engine::kPartTypeOrdinary, pattern, source, true);

  const int b = engine::readPartCount(canvas, current);
  std::string name;
  (void)engine::getPartNames(canvas, b, name, nullptr, nullptr);
  // A generated name is written back to the request; a name given by the caller replaces the
  // generated one.
  if (request.partName.empty()) request.partName = name;
  engine::setPartName(canvas, b, request.partName);
  request.newPart = b;
  // Hardware being placed keeps the canvas's undo group of the new part.
  if (Scene3D* scene = sceneOf(sceneWorkspace))
    if (HardwareAnalysis* analysis = scene->hardwareAnalysis) analysis->canvasUndoGroup = group;

  // The offset of the new part from the source part.
  const int layers = engine::layerCount(canvas);
  engine::BoundingBox from;
  engine::BoundingBox to;
  (void)engine::getPartBox(canvas, nullptr, layers, source, &from);
  (void)engine::getPartBox(canvas, nullptr, layers, b, &to);
  float dx = 0.0f;
  float dy = 0.0f;
  // If either box is void, both distances stay zero.
  if (!engine::boxIsVoid(from) && !engine::boxIsVoid(to)) {
    dx = to.xmin - from.xmin;
    dy = to.ymin - from.ymin;
  }
  // Only the request's offset is mirrored for a negative design side; the command text uses the
  // unmirrored dx. Left edges at 20 and 120 give dx 100, so the request holds -100 while the
  // command moves by 100.
  request.offset = {engine::designSide(canvas) < 0 ? -dx : dx, dy};
  const std::string offset = copyOffsetText(placingCommandOf(group), source, dx, dy, canvas->unitFactor);

  {
    // Keeps the canvas current while the command is recorded and run, until the end of this block.
    engine::CurrentContextScope scope(canvas, view);
    const std::string command = copyPartCommand(source, b, offset);
    // The canvas's command of the scene's newest undo step.
    recordStepWorkspaceName(sceneWorkspace, canvas, command.c_str());
    platform::StatusWord status;
    (void)engine::runEngineCommandLine(loggedCommandLine(command), status);
  }

  // Ties the scene design to the new canvas part, using the number read back after the part was
  // added.
  if (SceneDesign* design = request.design) {
    design->sourceWorkspace = canvas;
    design->partNumber = int16_t(b);
    (void)engine::getPartFileName(canvas, b, false, design->fileName);
  }
  // Closed only after COPYPART has run, so adding the part and copying into it fall within the
  // same group.
  engine::endUndoGroup(canvas, false);
  engine::updatePartBoxes(canvas, view, 0);
}

}  // namespace fold
