// Tooling and variable functions of the built-in evaluator: the sizes of
// the blanking tools' edge sections and of the blanking frame, the grid
// line commands, the texts of the standard design menus, whether a
// variable exists, and the end-of-file state of the program's channels.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/parser/parser_state.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/channel_table.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

bool pushResultText(EngineGlobals& g, const std::string& text) {
  return pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
}

// The box of a section of the current workspace by its absolute path; null
// without a workspace or section.
const BoundingBox* sectionBox(const char* path) {
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !workspace->root) return nullptr;
  const ItemTreeNode* section = lookupSection(workspace, workspace->root, path);
  return section ? &section->box : nullptr;
}

// BLKBRDSIZX, BLKBRDSIZY: the width or height of the edge of the lower
// (tool 1) or upper (tool 2) blanking tool; 0 without one.
void blankingBoardSizeValue(EngineGlobals& g, int code) {
  static const int kHeight = builtinCodeOf("BLKBRDSIZY");
  if (!haveArguments(g, 1, 0)) return;
  const int tool = roundedWhole(numberSlot(g));
  const BoundingBox* box = tool == 1 ? sectionBox(":BLKLTOOL:EDGE") : tool == 2 ? sectionBox(":BLKUTOOL:EDGE") : nullptr;
  float size = 0.0f;
  if (box) size = code == kHeight ? box->ymax - box->ymin : box->xmax - box->xmin;
  numberSlot(g) = size > 0.0f ? size / userUnitScale() : 0.0f;
}

// BLKFRMSIZE: the width and height of the blanking frame's inner box.
void blankingFrameSizeValue(EngineGlobals& g, int) {
  const BoundingBox* box = sectionBox(":BLKFRAME:FRAME:INNER");
  if (!box || boxIsVoid(*box)) return (void)g.statusCode.set(status::UIDVAL);
  (void)pushPoint(g, {box->xmax - box->xmin, box->ymax - box->ymin}, userUnitScale());
}

// BLKGRDLINE: the command text "#GRDLINE g".
void gridLineTextValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int grid = truncatedWhole(numberSlot(g));
  dropNumbers(g, 1);
  char text[32];
  std::snprintf(text, sizeof text, "#GRDLINE %d", grid);
  (void)pushResultText(g, text);
}

// RADBUTEXT: the text of button b of radio group r of standard menu m.
void radioButtonTextValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 0)) return;
  const int button = truncatedWhole(numberSlot(g));
  const int radio = truncatedWhole(numberSlot(g, 1));
  const int menu = truncatedWhole(numberSlot(g, 2));
  dropNumbers(g, 3);
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  char name[64];
  std::snprintf(name, sizeof name, "STDV.M%d.RAD%d.B%d$", menu, radio, button);
  std::string text;
  if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, name, text) != 1)
    text.clear();
  g.statusCode.clear();
  (void)pushResultText(g, text);
}

// VAREXISTs: 1 when the variable exists, a built-in one or one of the
// tables; a name that does not parse ends with the parser's status.
void variableExistsValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string text = copyTopTextUpper(g);
  --g.parsed.textCount;
  if (!g.statusCode.isBlank()) return;
  VariableName name;
  (void)parseVariableName(engineStatus().statusCode, text, 1, static_cast<int>(text.size()), name);
  if (!g.statusCode.isBlank()) return;
  EngineContext* workspace = currentWorkspace();
  bool exists = false;
  if (workspace) {
    VariableWorkspace* store = &workspace->variables.store;
    int found = 0;
    float value = 0.0f;
    if (name.kind == kNumberVariable &&
        resolveBuiltinVariable(store, engineStatus().statusCode, name, found, value) == 1)
      exists = found != 0;
    else
      exists = lookupVariableByText(store, engineStatus().statusCode, parserState(), text) != nullptr;
  }
  g.statusCode.clear();
  (void)pushNumber(g, exists ? 1.0f : 0.0f);
}

// EOF: 1 when channel n (1 to 8) is open for reading and at its end.
void endOfFileValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int channel = roundedWhole(numberSlot(g));
  if (channel < kFirstChannel || channel > kLastChannel) return (void)g.statusCode.set(status::UIDVAL);
  const size_t k = static_cast<size_t>(channel);
  platform::FileUnit* unit = g.channels.units[k];
  const bool atEnd = unit && g.channels.states[k] == kChannelReading && platform::fileUnitAtEnd(*unit);
  numberSlot(g) = atEnd ? 1.0f : 0.0f;
}

}  // namespace

void addToolingFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"BLKBRDSIZX", blankingBoardSizeValue}, {"BLKBRDSIZY", blankingBoardSizeValue},
      {"BLKFRMSIZE", blankingFrameSizeValue}, {"BLKGRDLINE", gridLineTextValue},
      {"RADBUTEXT", radioButtonTextValue},    {"VAREXISTs", variableExistsValue},
      {"EOF", endOfFileValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
