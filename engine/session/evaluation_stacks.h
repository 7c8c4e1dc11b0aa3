#pragma once
// Saving and putting back the evaluation stacks of the I-code machine (the
// numbers and texts of the parsed-command record, with the statement's
// collected names) around a service that runs code on the same stacks.
#include <array>
#include <cstdint>

#include "engine/session/engine_globals.h"

namespace engine {

// A copy of the evaluation stacks, their marks and the statement's collected
// names, taken before a built-in hands text to a service that runs code on
// the same stacks.
struct SavedEvaluationStacks {
  std::array<float, kNumberStackSize + 1> numbers{};
  int16_t numberCount = 0;
  int16_t numberMark = 0;
  std::array<int16_t, kTextBoundCount + 2> textBounds{};
  std::array<char, kParameterCharCount> chars{};
  int16_t textCount = 0;
  int16_t poolLength = 0;
  std::array<VariableName, kMaxNameSlots> nameSlots{};
  int16_t nameSlotCount = 0;
};
void saveEvaluationStacks(const EngineGlobals& g, SavedEvaluationStacks& out);
// Puts the stacks back exactly as they were saved.
void restoreEvaluationStacks(EngineGlobals& g, const SavedEvaluationStacks& saved);

}  // namespace engine
