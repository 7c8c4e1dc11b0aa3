// Menu forms of the text screen as the block statements see them.
#include "engine/interpreter/menu_forms.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/command_params/parsed_command.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/parser/parser_state.h"
#include "engine/session/pull_down_menus.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "platform/status_codes.h"

namespace engine {

bool openMenuForm(EngineGlobals& g) {
  TextScreen& s = textScreen();
  if (s.formLevel >= kFormLevels) {
    // Forms nest with the program levels that open them.
    g.statusCode.set(status::AEXLEV);
    return false;
  }
  s.forms[static_cast<size_t>(s.formLevel)] = std::make_unique<MenuForm>();
  s.forms[static_cast<size_t>(s.formLevel)]->keyNames = s.keyNames;
  ++s.formLevel;
  return true;
}

void closeMenuForm(EngineGlobals& /*g*/) {
  TextScreen& s = textScreen();
  if (s.formLevel <= 0) return;
  --s.formLevel;
  std::unique_ptr<MenuForm>& form = s.forms[static_cast<size_t>(s.formLevel)];
  if (form) {
    freeFormEntries(s.menuPools, *form);
    freeChangeList(s.menuPools, *form);
  }
  form.reset();
}

void closeLeftoverForms(EngineGlobals& g) {
  if (g.interpreter.calls.executionLevel != 0 || textScreen().formLevel <= 0) return;
  writeLine(g.output, "**Internal menu level error");
  while (textScreen().formLevel > 0) closeMenuForm(g);
}

void resumeMenuPosition(EngineGlobals& g) {
  const ControlStack& k = g.interpreter.control;
  if (k.controlLevelCount <= runningLevel(g).controlBase) return;
  const int32_t start = k.controlLevels[static_cast<size_t>(k.controlLevelCount)].start;
  if (levelProgramText(g, g.interpreter.calls.executionLevel) != nullptr) {
    repositionTextFile(g, start / 256, start % 256);
  } else {
    runningLevel(g).position = start;
  }
}

bool finishRead(EngineGlobals& g, uint8_t& stop) {
  stop = 0;
  restoreCommandLineText();
  clearCommandState(g);
  resumeMenuPosition(g);
  IcodeServices& services = icodeServices();
  if (services.compileAndRunLine == nullptr) {
    g.statusCode.set(status::UICSYS);
  } else {
    g.parsed.commandText.assign(&g.commandLine[1], static_cast<size_t>(std::max<int16_t>(g.lineLength, 0)));
    g.interpreter.currentOpcode = 0;
    services.compileAndRunLine(g, kCommandTextKind, true, stop);
  }
  ControlStack& k = g.interpreter.control;
  if (k.controlLevelCount > runningLevel(g).controlBase) {
    k.controlLevels[static_cast<size_t>(k.controlLevelCount)].kind = kMenuShownBlock;
  }
  if (g.statusCode.isBlank()) return true;
  clearCommandState(g);
  TextScreen& s = textScreen();
  std::copy(g.statusCode.text.begin(), g.statusCode.text.end(), s.exitCode.begin());
  g.statusCode.clear();
  stop = 0;
  return false;
}

void deleteLevelPullDowns(EngineGlobals& g) {
  const CallLevels& c = g.interpreter.calls;
  const int keep = c.levelRecords[static_cast<size_t>(std::max<int16_t>(c.inputLevel, 0))].inputLevelValue;
  PullDownRegistry& r = pullDownMenus();
  for (int i = r.count - 1; i > keep && i >= 1; --i) {
    const PullDownMenu& menu = *r.menus[static_cast<size_t>(i)];
    if (menu.state == kPullDownComplete) deletePullDown(r, std::string(menu.name));
  }
}

}  // namespace engine
