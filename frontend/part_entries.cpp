/*
 * Answers the front end's questions about a canvas's parts and passes its changes on to the
 * engine. Parts are named in two ways: by part number, which counts deleted parts, and by ordinal,
 * which does not; with part 2 deleted, ordinal 2 is part 3. An entry that takes an ordinal mostly
 * converts it with partNumberOfOrdinal before asking the engine, and one that reports a position
 * converts back with ordinalOfPartNumber. Some entries run inside callLockedEntry and others call
 * the engine directly, so check which kind you are changing.
 */
#include "frontend/part_entries.h"

#include <cmath>
#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/command_params/param_report.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/evaluation.h"
#include "frontend/app_entries.h"
#include "frontend/command_runner.h"
#include "frontend/command_target_part.h"
#include "frontend/entry_forms.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/part_copy_counts.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kPartSlotLimit = 251;
constexpr int32_t kSmallPartLimit = 250;

// The current part that readPartCount also delivers is dropped; callers here need only the count.
int storedParts(EngineContext* workspace) {
  int current = 0;
  return readPartCount(workspace, current);
}

// The cast cuts towards zero, so 2.9 gives 2 and -0.5 gives 0. A 0 can therefore mean an undefined
// variable, a null workspace or a stored value below 1 in size.
int32_t wholeVariable(EngineContext* workspace, const char* name) {
  float value = 0.0f;
  if (!workspace ||
      getNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, name, value) == 0)
    return 0;
  return static_cast<int32_t>(value);
}

// The value as command text: whole numbers without a fraction.
std::string numberText(float value) {
  char text[32];
  if (value == std::trunc(value) && std::fabs(value) < 1e9f)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

}  // namespace

int32_t engineCanvasKind(EngineContext* workspace) {
  return callLockedEntry(workspace, [&] {
    std::string canvasFile;
    return getCanvasKind(workspace, &canvasFile);
  });
}

int32_t enginePartNumberOfOrdinal(EngineContext* workspace, int32_t ordinal) {
  return partNumberOfOrdinal(workspace, ordinal);
}

// The ordinal of a part is also the count of undeleted parts up to it: with part 2 deleted, part 4
// has ordinal 3, and parts 1, 3 and 4 are the three counted.
int32_t engineCountUndeletedParts(EngineContext* workspace, int32_t part) {
  return ordinalOfPartNumber(workspace, part);
}

// The caller may pass null for currentOrdinal. With a null workspace both the count and the
// ordinal come out as 0.
int32_t engineCountLiveParts(EngineContext* workspace, int32_t* currentOrdinal) {
  return callLockedEntry(workspace, [&] {
    int current = 0;
    const int count = workspace ? countLiveParts(workspace, current) : 0;
    if (currentOrdinal) *currentOrdinal = current;
    return count;
  });
}

int32_t engineCurrentPartOrdinal(EngineContext* workspace) {
  return callLockedEntry(workspace, [&] { return ordinalOfPartNumber(workspace, currentPartIndex(workspace)); });
}

int32_t engineActivePartOrdinal(EngineContext* workspace) {
  return callLockedEntry(workspace, [&] {
    if (!workspace || storedParts(workspace) <= 0) return 0;
    // Only a positive value is a real selection; 0 and the -1 stored by selection mode 2 both fall
    // back to the current part.
    const int part = workspace->selectedPart > 0 ? workspace->selectedPart : currentPartIndex(workspace);
    return ordinalOfPartNumber(workspace, part);
  });
}

// Unlike engineActivePartOrdinal, this does not fall back to the current part, so a caller can
// tell that nothing is selected.
int32_t engineSelectedPartOrdinal(EngineContext* workspace) {
  return callLockedEntry(workspace, [&] {
    if (!workspace || storedParts(workspace) <= 0) return 0;
    return ordinalOfPartNumber(workspace, workspace->selectedPart);
  });
}

// Mode and selection change inside one locked entry, so they stay matched for others that take the
// lock. In mode 2 the ordinal is ignored. Both values are kept in 16 bits.
void engineSetPartSelectionMode(EngineContext* workspace, int32_t mode, int32_t ordinal) {
  if (!workspace) return;
  callLockedEntry(workspace, [&] {
    workspace->selectionMode = static_cast<int16_t>(mode);
    workspace->selectedPart = static_cast<int16_t>(mode == 2 ? -1 : partNumberOfOrdinal(workspace, ordinal));
  });
}

// Takes a part number and passes it on unconverted, whereas engineSetPartSelectionMode takes an
// ordinal.
void engineSetCurrentPart(EngineContext* workspace, int32_t part, int32_t mode) {
  if (!workspace) return;
  callLockedEntry(workspace, [&] { setCurrentPart(workspace, part, mode); });
}

int32_t enginePartOrdinalOfItemRef(EngineContext* workspace, EngineView* view, std::string_view command) {
  return ordinalOfPartNumber(workspace, commandTargetPart(workspace, view, command));
}

int32_t enginePartIsDeleted(EngineContext* workspace, int32_t part) {
  if (!workspace) return 0;
  // The count is tested first, so isPartDeleted is asked only about numbers up to the stored
  // count.
  return truthValue(part > storedParts(workspace) || isPartDeleted(workspace, part));
}

int32_t engineIsPartReadOnly(EngineContext* workspace, int32_t ordinal) {
  if (!workspace) return 0;
  return truthValue(isPartReadOnly(workspace, partNumberOfOrdinal(workspace, ordinal)));
}

int32_t enginePartTypeOfOrdinal(EngineContext* workspace, int32_t ordinal) {
  // The live index is already the ordinal, so there is no conversion to a part number here.
  return workspace ? getPartTypeByLiveIndex(workspace, ordinal) : 0;
}

int32_t enginePartLimitOf(EngineContext* workspace, int32_t part) {
  // The last slot, 251, still goes to maxPartCopyCount; 0 or 252 gets the small limit without a
  // lookup.
  if (!workspace || part < 1 || part > kPartSlotLimit) return kSmallPartLimit;
  return maxPartCopyCount(workspace, part);
}

int32_t engineGetPartCopyCount(EngineContext* workspace, int32_t ordinal) {
  // The ordinal is checked before the conversion, because partNumberOfOrdinal answers an ordinal
  // past the last undeleted part with the highest part number.
  if (!workspace || ordinal < 1 || ordinal > kMaxPartNumber) return 1;
  return getPartCopyCount(workspace, partNumberOfOrdinal(workspace, ordinal));
}

std::string engineGetPartCopyCountText(EngineContext* workspace, int32_t part) {
  std::string text;
  if (!workspace) return text;
  const std::string name = "STDR.P" + std::to_string(part) + ".NCOPY$";
  // For part 3 the name is STDR.P3.NCOPY$. Clearing after a failed read makes sure that an
  // undefined variable gives an empty text.
  if (!getStringVariableStd(&workspace->variables.store, engine::engineStatus().statusCode, name, text))
    text.clear();
  return text;
}

int32_t engineSetPartCopyCountText(EngineContext* workspace, EngineView* view, int32_t part,
                                   std::string_view expression) {
  if (!workspace) return 0;
  // The code is collected in a local word while the workspace and view are in use. Only after that
  // entry has ended does a second one, without either, write it to the engine's status; a
  // successful store skips the second entry.
  platform::StatusWord result;
  const bool stored = callEntry(kContextStack, workspace, view,
                                [&] { return setPartCopyCountText(workspace, part, expression, result); });
  if (!stored) {
    callEntry(kLockedErrorCode, nullptr, nullptr, [&] { engineStatus().statusCode = result; });
    return 0;
  }
  return 1;
}

bool engineGetPartDescription(EngineContext* workspace, int32_t ordinal, std::string& text) {
  // Emptied first, so a null workspace does not leave the caller's old text in place.
  text.clear();
  return workspace && getPartHardwareDescription(workspace, partNumberOfOrdinal(workspace, ordinal), text);
}

bool engineSetPartDescription(EngineContext* workspace, int32_t part, const std::string& text) {
  return workspace && callLockedEntry(workspace, [&] { return setPartHardwareDescription(workspace, part, text); });
}

bool engineGetPartProxy(EngineContext* workspace, int32_t ordinal, std::string& text, int32_t& number) {
  text.clear();
  number = 0;
  if (!workspace) return false;
  int proxyNumber = 0;
  const bool found = getPartHardwareProxy(workspace, partNumberOfOrdinal(workspace, ordinal), text, proxyNumber);
  number = proxyNumber;
  return found;
}

int32_t engineGetGrainVariable(EngineContext* workspace) { return wholeVariable(workspace, "GRAIN"); }
int32_t engineGetSideVariable(EngineContext* workspace) { return wholeVariable(workspace, "SIDE"); }
int32_t engineGetDisplaySide(EngineContext* workspace) { return wholeVariable(workspace, "DSIDE"); }
int32_t engineDesignDisplaySide(EngineContext* workspace) { return workspace ? designBoardSide(workspace) : 1; }

void engineSetDesignGrain(EngineContext* workspace, float grain) {
  if (!workspace) return;
  callLockedEntry(workspace, [&] { (void)setDesignGrain(workspace, grain); });
}

}  // namespace engine
