// Command-line and trace services of the global block used by the variable store.
#include <algorithm>

#include "engine/interpreter/engine_globals.h"

namespace engine {

// Fills commandLine from index 1, leaving element 0 alone, and cuts text beyond kCommandLineSize;
// lineLength gets the count really copied.
void setCommandLine(std::string_view text) {
  EngineGlobals& g = engineGlobals();
  const size_t n = std::min(text.size(), static_cast<size_t>(kCommandLineSize));
  std::copy_n(text.data(), n, g.commandLine.data() + 1);
  g.lineLength = static_cast<int16_t>(n);
}

// Positions are 1-based and inclusive, so first 0 and last 3 give characters 1 to 3. The bound is
// kCommandLineSize, not lineLength, and the view points into g's own buffer.
std::string_view commandLineSpan(const EngineGlobals& g, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kCommandLineSize);
  if (last < first) return {};
  return std::string_view(g.commandLine.data() + first, static_cast<size_t>(last - first + 1));
}

void setCommandLineText(std::string_view text) {
  EngineGlobals& g = engineGlobals();
  // One saved slot exists, so a second call before restoreCommandLineText replaces the first saved
  // line.
  g.savedCommandLine = g.commandLine;
  g.savedLineLength = g.lineLength;
  setCommandLine(text);
}

void restoreCommandLineText() {
  EngineGlobals& g = engineGlobals();
  g.commandLine = g.savedCommandLine;
  g.lineLength = g.savedLineLength;
}

void traceAssignment(VariableWorkspace* ws, const VariableName& name, int type) {
  EngineGlobals& g = engineGlobals();
  if (g.assignmentTrace && g.assignmentTraceWriter) g.assignmentTraceWriter(ws, name, type);
}

}  // namespace engine
