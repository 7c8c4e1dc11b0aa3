/*
 * Puts each report line together piece by piece in the engine's shared output and closes it, so
 * callers pass only values.
 */
#include "engine/geometry_commands/item_reports.h"

#include <cstdio>
#include <string>

#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"

namespace engine {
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
  // A missing workspace or a factor not above zero counts as 1, which keeps the divisions below
  // defined; 25.4 gives three decimals, 1 gives two.
  const float scale = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  const int16_t decimals = scale >= 10.0f ? 3 : 2;
  TextOutput& out = engineGlobals().output;
  writeText(out, "  Current position: ");
  writeNumber(out, point.x / scale, 7, decimals);
  writeChar(out, ',');
  writeNumber(out, point.y / scale, 7, decimals);
  writeNewLine(out);
}

}  // namespace engine
