/*
 * Writes two kinds of report line to the engine's shared text output: a counted noun, and a
 * position divided by the workspace's unit factor.
 */
#include "engine/item_commands/item_reports.h"

#include <cstdio>
#include <string>

#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

// A number as the report shows it: up to four decimals, trailing zeros off.
std::string numberText(double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.4f", value);
  std::string text(buffer);
  while (text.back() == '0') text.pop_back();
  // 100.0000 arrives here as "100." and loses its point; -0.00001 prints as "-0.0000" and shrinks
  // to "-0", which the next test turns into "0".
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

// No blank is written between number and noun, so the noun brings its own; a count of 0 takes the
// plural.
void writeCountLine(int count, std::string_view noun, std::string_view ending) {
  TextOutput& out = engineGlobals().output;
  writeText(out, "  ");
  writeStdString(out, std::to_string(count));
  writeStdString(out, noun);
  if (count != 1) writeChar(out, 's');
  writeStdString(out, ending);
  writeNewLine(out);
}

void writeCurrentPosition(const EngineContext* workspace, Point2D point) {
  const float scale = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  TextOutput& out = engineGlobals().output;
  writeText(out, "  Current position: ");
  writeStdString(out, numberText(point.x / scale));
  writeText(out, ", ");
  writeStdString(out, numberText(point.y / scale));
  writeNewLine(out);
}

}  // namespace engine
