// The nested command runner (command_line_runner.h).
#include "engine/dispatch/command_line_runner.h"

#include "engine/command_params/parsed_command.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/parser/parser_state.h"
#include "engine/session/engine_globals.h"

namespace engine {

bool runEngineCommandLine(std::string_view text, platform::StatusWord& status) {
  EngineGlobals& g = engineGlobals();
  int16_t& depth = g.interpreter.calls.executionLevel;
  const int16_t callerDepth = depth;
  depth = 0;
  g.statusCode.text[0] = ' ';
  status.text[0] = ' ';
  clearCommandState(g);
  if (text.empty()) {
    depth = callerDepth;
    return true;
  }
  if (!setRawLine(g, text, g.statusCode)) {
    status = g.statusCode;
    g.statusCode.text[0] = ' ';
    depth = callerDepth;
    return false;
  }
  do {
    status.text[0] = ' ';
    char result = ' ';
    platform::StatusWord code;
    executeParsedCommand(result, &code);
    if (result != ' ') {
      status = code;
      status.text[0] = result;
    }
  } while (depth > 0);
  g.statusCode.text[0] = ' ';
  depth = callerDepth;
  if (status.text[0] == 'W') status.text[0] = ' ';
  return status.text[0] == ' ';
}

}  // namespace engine
