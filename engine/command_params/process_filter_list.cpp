/*
 * Builds the linked list of scan filter stages from the words of PIPe or PROcess and the factors
 * of STRetch. buildProcessFilterList starts with a terminal node, puts each word's stage in front
 * of it and adds the stretch last, so the stretch ends up ahead of the word stages. The helpers
 * that can fail release the half-built list themselves, so the caller receives either a complete
 * list or null.
 */
#include "engine/command_params/process_filter_list.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/param_report.h"
#include "engine/command_params/parsed_command.h"
#include "engine/parser/keywords.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The capitals of the spelling are the shortest form a user may type.
struct StageWord {
  const char* spelling;
  int16_t kind;
};

// The words matched before the keywords of the stage kinds 1..15.
constexpr std::array<StageWord, 5> kLeadingStageWords{{
    {"M", kStageMasks}, {"MO", kStageMaskOutlines}, {"BP", kStageExplode}, {"BRIdges", kStageBridges},
    {"PBRIdges", kStagePatternBridges},
}};

constexpr size_t kWordBufferLength = 4096;
// A stretch factor below this counts as zero and is refused.
constexpr float kSmallestFactor = kPointTolerance;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kArcTolerance = 0.0254f;
constexpr float kPlotArcTolerance = 0.2f;  // PLOt without positional values
constexpr float kHalfTurn = 3.14159265f;

// The word against the spelling: at least its capitals, at most all of it,
// equal without regard to case.
bool accepts(std::string_view spelling, std::string_view word) {
  // The required length is the run before the first lower-case letter. "BRIdges" gives 3, so "bri"
  // and "BRIDG" pass while "BR" is too short; "MO" has no lower-case letter and must be typed
  // whole.
  size_t shortest = 0;
  while (shortest < spelling.size() && !std::islower(static_cast<unsigned char>(spelling[shortest]))) ++shortest;
  if (word.size() < shortest || word.size() > spelling.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != std::toupper(static_cast<unsigned char>(spelling[i])))
      return false;
  return true;
}

// Takes over the cleanup: the nodes built so far are released here, so callers just return the
// result.
bool fail(EngineGlobals& g, platform::StatusCode code, ScanFilterNode** list) {
  releaseToFreeList(list);
  g.statusCode.set(code);
  return false;
}

// Whether the rotation of "ROTate" (degrees) swaps the axes; false with
// "UIDINV" for an angle other than a quarter or half turn.
bool rotationSwaps(EngineGlobals& g, bool& swap) {
  swap = false;
  const int option = optionKeywordNumber("ROTate");
  if (option < 0 || option == kNoOption || !optionPresent(g, option)) return true;
  const ParameterSlot& slot = parameterSlot(g, option);
  if (slot.numberCount < 1) return true;
  // The remainder brings the angle into -180..180 degrees and the sign is then dropped, so 270
  // becomes -90 and counts as a quarter turn, while 180 and 360 leave the axes as they are.
  float angle = std::remainder(numberAt(g, slot.firstNumber) * kRadiansPerDegree, 2.0f * kHalfTurn);
  angle = std::fabs(angle);
  if (angle < kAngleTolerance || angle > kHalfTurn - kAngleTolerance) return true;
  if (std::fabs(angle - kQuarterTurn) < kAngleTolerance) {
    swap = true;
    return true;
  }
  g.statusCode.set(status::UIDINV);
  return false;
}

bool addWords(EngineGlobals& g, int option, ScanFilterNode** list) {
  const ParameterSlot& slot = parameterSlot(g, option);
  size_t used = 0;
  for (int k = 0; k < slot.textCount; ++k) {
    const std::string_view word = textAt(g, slot.firstText + k);
    // Each word counts one character more than its length towards the limit.
    used += word.size() + 1;
    if (used > kWordBufferLength) return fail(g, status::UITBUF, list);
    const int16_t kind = stageKindOfWord(word);
    if (kind == 0) {
      describeFailedParam(g, option, 1.0f);
      return fail(g, status::UIDINV, list);
    }
    ScanFilterNode* node = nullptr;
    newScanFilterNode(&node);
    node->kind = kind;
    // Each node goes to the very front, so the words end up in reverse: typing A B gives B, A,
    // terminal.
    node->next = *list;
    *list = node;
  }
  return true;
}

bool addStretch(EngineGlobals& g, int option, ScanFilterNode** list) {
  const ParameterSlot& slot = parameterSlot(g, option);
  // The sign is dropped, so -2 stretches like 2. A missing factor becomes 0 and fails the size
  // check below, so STRetch needs both numbers.
  const float x = slot.numberCount > 0 ? std::fabs(numberAt(g, slot.firstNumber)) : 0.0f;
  const float y = slot.numberCount > 1 ? std::fabs(numberAt(g, slot.firstNumber + 1)) : 0.0f;
  bool swap = false;
  if (!rotationSwaps(g, swap)) return fail(g, status::UIDINV, list);
  if (x < kSmallestFactor || y < kSmallestFactor) return fail(g, status::UIDINV, list);
  ScanFilterNode* node = prependScanFilter(kStageStretch, list);
  // After a quarter turn the factors change places: STRetch 2 3 with ROTate 90 stores 3 in
  // distance and 2 in stretchY.
  node->distance = swap ? y : x;
  node->stretchY = swap ? x : y;
  // The arcs of a screen plot of PLOt are approximated more coarsely.
  const bool plotWithoutValues = g.commandCode == lookupCommandVerb("PLOT") && !optionPresent(g, kLeadingArgument);
  node->arcTolerance = plotWithoutValues ? kPlotArcTolerance : kArcTolerance;
  return true;
}

}  // namespace

int16_t stageKindOfWord(std::string_view word) {
  for (const StageWord& entry : kLeadingStageWords)
    if (accepts(entry.spelling, word)) return entry.kind;
  std::array<char, kScanFilterKeywordLength> keyword{};
  for (int16_t kind = 1;; ++kind) {
    scanFilterKeyword(kind, keyword);
    const std::string_view text(keyword.data(), keyword.size());
    // A keyword made up only of asterisks marks the end of the table. The loop has no other bound,
    // so it relies on scanFilterKeyword answering that for a kind past the last one.
    if (text.find_first_not_of('*') == std::string_view::npos) return 0;
    // The keyword is compared only up to its first blank, so padding does not count towards the
    // longest form allowed.
    if (accepts(text.substr(0, text.find(' ')), word)) return kind;
  }
}

// Inserts behind any stretch nodes that lead the list, so those stay in front. The returned node
// belongs to the list; the caller only fills in its values.
ScanFilterNode* prependScanFilter(int16_t kind, ScanFilterNode** list) {
  // An empty list first gets its terminal node, so the new stage always has one behind it.
  if (*list == nullptr) {
    newScanFilterNode(list);
    (*list)->kind = kStageTerminal;
  }
  ScanFilterNode** slot = list;
  while (*slot != nullptr && (*slot)->kind == kStageStretch) slot = &(*slot)->next;
  ScanFilterNode* node = nullptr;
  newScanFilterNode(&node);
  node->kind = kind;
  node->next = *slot;
  *slot = node;
  return node;
}

bool buildProcessFilterList(EngineGlobals& g, ScanFilterNode** out) {
  *out = nullptr;
  const int pipe = optionKeywordNumber("PIPe");
  const int process = optionKeywordNumber("PROcess");
  const int stretch = optionKeywordNumber("STRetch");
  const bool hasPipe = optionPresent(g, pipe);
  const bool hasProcess = optionPresent(g, process);
  const bool hasStretch = optionPresent(g, stretch);
  if (hasPipe && hasProcess) {
    g.statusCode.set(status::UIKDUP);
    return false;
  }
  // Without any of the three options the answer is true with a null list, so callers must expect
  // null on success.
  if (!hasPipe && !hasProcess && !hasStretch) return true;
  ScanFilterNode* list = nullptr;
  newScanFilterNode(&list);
  list->kind = kStageTerminal;
  if ((hasPipe || hasProcess) && !addWords(g, hasPipe ? pipe : process, &list)) return false;
  if (hasStretch && !addStretch(g, stretch, &list)) return false;
  *out = list;
  return true;
}

// A null list and a list of only the terminal node both answer false.
bool hasProcessStages(const ScanFilterNode* list) {
  for (; list != nullptr; list = list->next)
    if (list->kind != kStageTerminal) return true;
  return false;
}

}  // namespace engine
