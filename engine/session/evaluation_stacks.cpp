// The evaluation stacks saved and put back.
#include "engine/session/evaluation_stacks.h"

#include <algorithm>

namespace engine {

// Copies only the front of each array that the counts cover; the rest of out keeps its earlier
// contents.
void saveEvaluationStacks(const EngineGlobals& g, SavedEvaluationStacks& out) {
  const ParsedCommand& p = g.parsed;
  out.numberCount = p.numberCount;
  out.numberMark = p.numberMark;
  // The + 1 takes in entry 0: a numberCount of 3 copies entries 0 to 3.
  std::copy_n(p.numbers.begin(), p.numberCount + 1, out.numbers.begin());
  out.textCount = p.textCount;
  std::copy_n(p.textBounds.begin(), p.textCount + 2, out.textBounds.begin());
  // The bound after the last text gives the characters to copy; without texts it is not consulted
  // and none are copied.
  out.poolLength = p.textCount > 0 ? p.textBounds[static_cast<size_t>(p.textCount + 1)] : 0;
  std::copy_n(p.chars.begin(), out.poolLength, out.chars.begin());
  out.nameSlotCount = g.interpreter.names.nameSlotCount;
  std::copy_n(g.interpreter.names.nameSlots.begin(), out.nameSlotCount, out.nameSlots.begin());
}

// Relies on the counts and poolLength that saveEvaluationStacks stored. Entries beyond those
// ranges are not rewritten and keep what ran in between left there.
void restoreEvaluationStacks(EngineGlobals& g, const SavedEvaluationStacks& saved) {
  ParsedCommand& p = g.parsed;
  p.numberCount = saved.numberCount;
  p.numberMark = saved.numberMark;
  std::copy_n(saved.numbers.begin(), saved.numberCount + 1, p.numbers.begin());
  p.textCount = saved.textCount;
  std::copy_n(saved.textBounds.begin(), saved.textCount + 2, p.textBounds.begin());
  std::copy_n(saved.chars.begin(), saved.poolLength, p.chars.begin());
  g.interpreter.names.nameSlotCount = saved.nameSlotCount;
  std::copy_n(saved.nameSlots.begin(), saved.nameSlotCount, g.interpreter.names.nameSlots.begin());
}

}  // namespace engine
