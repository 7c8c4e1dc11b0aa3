/*
 * Reads fold settings, part counts, saved fold identities and crease kinds from the workspace's
 * variables and turns them into bounded values. Numbers pass through a reader that reports
 * failure, and each caller then picks its own fallback, so missing variables lead to defaults, 0
 * or no kind. Creases are linked to saved data purely by text: an identity is built from path and
 * number, then compared with the saved fold names and with the kind lists. The saved identities
 * are collected once into a vector, against which creases can then be matched one at a time.
 */
#include "fold/creases/fold_parts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/scene/design_identity.h"
#include "fold/scene/saved_fold_state.h"
#include "platform/status_word.h"

namespace fold {

namespace {

constexpr float kLeast = engine::kPointTolerance;
constexpr float kMostGap = 10.0f;
constexpr float kMostExtension = 20.0f;
constexpr int32_t kMaxPartNumber = kFoldPartSlots - 1;

struct KindWord {
  CreaseKind kind;
  const char* word;
};
// The order of the rows is the precedence: an identity listed under both BREAK and TEAR becomes
// Break.
constexpr KindWord kKindWords[] = {{CreaseKind::Knock, "KNOCK"}, {CreaseKind::Break, "BREAK"},
                                   {CreaseKind::Tear, "TEAR"},   {CreaseKind::TearFold, "TEARF"},
                                   {CreaseKind::Normal, "NORMC"}, {CreaseKind::TearV, "TEARV"}};

// The value is set to 0 first and the result is true only for a return of 1; a null workspace
// counts as not defined.
bool readNumber(engine::EngineContext* workspace, const std::string& name, float* value) {
  platform::StatusWord status;
  *value = 0.0f;
  return workspace && engine::getNumberVariable(&workspace->variables.store, status, name, *value) == 1;
}

std::string readText(engine::EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  std::string text;
  if (workspace) engine::getStringVariableStd(&workspace->variables.store, status, name, text);
  return text;
}

// The variable's value when it is defined, a number and not 0; else the
// default.
float settingOr(engine::EngineContext* workspace, const char* name, float fallback) {
  float value = 0.0f;
  if (!readNumber(workspace, name, &value) || !std::isfinite(value) || value == 0.0f) return fallback;
  return value;
}

// A negative setting is not treated as missing: -3 is raised to the least tolerance instead of
// falling back to the default.
float clampSetting(float value, float most) { return std::clamp(value, kLeast, most); }

// A whole count read from a variable; 0 when missing, not a number or
// outside 0..kMaxSavedFoldCount.
int32_t listCount(engine::EngineContext* workspace, const std::string& name) {
  float value = 0.0f;
  if (!readNumber(workspace, name, &value) || !std::isfinite(value)) return 0;
  // Adding 0.1 absorbs small float errors below a whole number: 2.95 gives 3, while 2.5 gives 2. A
  // count above the limit gives 0 and is not cut down to the limit.
  const float whole = std::floor(value + 0.1f);
  return whole >= 0.0f && whole <= float(kMaxSavedFoldCount) ? static_cast<int32_t>(whole) : 0;
}

// Entries are numbered from 1, and the whole text has to match.
bool kindListHolds(engine::EngineContext* workspace, const char* word, std::string_view identity) {
  const int32_t n = listCount(workspace, std::string("FOLDA.N") + word);
  const std::string prefix = std::string("FOLDA.") + word + ".I";
  for (int32_t i = 1; i <= n; ++i)
    if (readText(workspace, prefix + std::to_string(i) + "$") == identity) return true;
  return false;
}

}  // namespace

FoldToleranceSettings foldToleranceSettings(engine::EngineContext* workspace, const FoldToleranceSettings& defaults) {
  // Starting from the defaults carries the half field through unchanged. The other three are
  // clamped even when they come from the defaults.
  FoldToleranceSettings settings = defaults;
  const float gap = settingOr(workspace, "FOLDA.FIXGAP", defaults.gapTolerance);
  settings.gapTolerance = clampSetting(gap, kMostGap);
  settings.secondTolerance = clampSetting(settingOr(workspace, "FOLDA.FIXGAP", defaults.secondTolerance), kMostGap);
  settings.creaseExtension = clampSetting(settingOr(workspace, "FOLDA.EXTCR", defaults.creaseExtension), kMostExtension);
  return settings;
}

FoldToleranceSettings foldToleranceFallback(engine::EngineContext* workspace) {
  // The second tolerance and half keep their initial values here, and the two values read are not
  // clamped.
  FoldToleranceSettings settings;
  settings.creaseExtension = settingOr(workspace, "FOLDA.EXTCR", kDefaultCreaseTolerance);
  settings.gapTolerance = settingOr(workspace, "FOLDA.FIXGAP", kDefaultCreaseTolerance);
  return settings;
}

int32_t foldPartCount(engine::EngineContext* workspace) {
  if (!workspace) return 0;
  // With a canvas count of 12 and STDR.NPARTS at 7.6 the result is 8; without STDR.NPARTS it is 0.
  // Clamping before the cast keeps the conversion within range.
  int32_t count = std::clamp<int32_t>(workspace->partCount, 0, kMaxPartNumber);
  float value = 0.0f;
  int32_t named = 0;
  if (readNumber(workspace, "STDR.NPARTS", &value) && std::isfinite(value))
    named = static_cast<int32_t>(std::clamp(std::round(value), 0.0f, float(kMaxPartNumber)));
  return std::min(count, named);
}

int32_t partSlotOfSection(std::string_view name, int32_t partCount) {
  if (name.size() < 2 || name[0] != 'P') return -1;
  int64_t n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    // Capping at 252 on every digit keeps long numbers from overflowing, and 252 itself is above
    // the last slot. So P300 gives slot 0, as P0 does, while P007 gives 7.
    n = std::min<int64_t>(n * 10 + (name[i] - '0'), int64_t(kFoldPartSlots));
  }
  if (n < 1 || n > partCount || n > kMaxPartNumber) return 0;
  return static_cast<int32_t>(n);
}

// The path ":A:P1" with 1250 gives "(A:P1,12.50)". Only one leading colon is removed. Identities
// are compared as exact text, so a change of format would break the link to saved folds.
std::string creaseIdentity(std::string_view path, int32_t numberHundredths) {
  if (!path.empty() && path.front() == ':') path.remove_prefix(1);
  char number[32];
  std::snprintf(number, sizeof number, "%4.2f", double(numberHundredths) / 100.0);
  std::string text = "(";
  text.append(path);
  text += ',';
  text += number;
  text += ')';
  return text;
}

std::vector<CreaseIdentityRecord> collectSavedFoldIdentities(engine::EngineContext* workspace) {
  std::vector<CreaseIdentityRecord> saved;
  if (!workspace) return saved;
  const int32_t designs = countSavedDesigns(workspace);
  // The upper bound keeps the design number within the 16 bits it is stored in.
  for (int32_t d = 1; d <= designs && d <= INT16_MAX; ++d) {
    const std::string prefix = foldSetPrefix(d);
    const int32_t n = countSavedFolds(workspace, d);
    for (int32_t i = 1; i <= n; ++i)
      saved.push_back({readText(workspace, prefix + "I" + std::to_string(i) + "$"), static_cast<int16_t>(d),
                       static_cast<int16_t>(i)});
  }
  return saved;
}

// Exact matches are searched through the whole list first, so "(A,1.00)" in design 2 wins over
// "(A,1.00)#2" in design 1. Among equal matches the earliest saved fold wins.
CreaseIdentityRecord matchCreaseIdentity(const std::vector<CreaseIdentityRecord>& saved, std::string_view identity) {
  CreaseIdentityRecord record{std::string(identity), 0, 0};
  const CreaseIdentityRecord* found = nullptr;
  for (const CreaseIdentityRecord& s : saved)
    if (s.text == identity) {
      found = &s;
      break;
    }
  if (!found)
    for (const CreaseIdentityRecord& s : saved) {
      const size_t hash = s.text.rfind('#');
      if (hash != std::string::npos && std::string_view(s.text).substr(0, hash) == identity) {
        found = &s;
        break;
      }
    }
  if (found) {
    record.design = found->design;
    record.foldIndex = found->foldIndex;
  }
  return record;
}

CreaseKind creaseKindOf(engine::EngineContext* workspace, std::string_view identity, bool isArc) {
  for (const KindWord& k : kKindWords) {
    if (!kindListHolds(workspace, k.word, identity)) continue;
    // The arc rule applies after the list is found, so later lists are not consulted for such a
    // crease.
    return k.kind == CreaseKind::TearFold && isArc ? CreaseKind::Tear : k.kind;
  }
  return CreaseKind::None;
}

}  // namespace fold
