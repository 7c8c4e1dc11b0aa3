// Readers of the designs' fold variables (fold_variable_readers.h).
#include "fold/scene/fold_variable_readers.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace fold {
namespace {

constexpr size_t kMaxKeyPath = 559;
constexpr size_t kMaxKeyNumber = 4095;

// The readers probe for variables until one is missing, so a failed read is an ordinary outcome.
// The status code is cleared to keep it from looking like an error later.
bool readNumber(engine::EngineContext* workspace, const std::string& name, float* value) {
  if (engine::getNumberVariable(&workspace->variables.store, name, *value) == 1) return true;
  engine::engineStatus().statusCode.clear();
  return false;
}

bool readText(engine::EngineContext* workspace, const std::string& name, std::string* text) {
  if (engine::getStringVariableStd(&workspace->variables.store, name, *text) == 1) return true;
  engine::engineStatus().statusCode.clear();
  return false;
}

// A key without '#' also matches a stored text whose last '#' part is cut off: "A" matches "A#2",
// but not "A#1#2", which is cut to "A#1". A stored text with its only '#' in front is compared
// whole.
bool storedKeyMatches(std::string_view stored, std::string_view key, bool keyHasSuffix) {
  if (!keyHasSuffix) {
    const size_t hash = stored.rfind('#');
    if (hash != std::string_view::npos && hash > 0) stored = stored.substr(0, hash);
  }
  return stored == key;
}

}  // namespace

std::string makeFoldVarPrefix(int n) { return n < 2 ? std::string("FOLDA.") : "FOLDA.D" + std::to_string(n) + "."; }

// Design 1 is counted without being looked up, so the result is at least 1. With NFOLDS present
// for designs 2 and 3 and absent for 4, the result is 3. A gap in the numbers hides the designs
// after it.
int countFoldDesigns(engine::EngineContext* workspace) {
  if (!workspace) return 1;
  int n = 2;
  float value = 0.0f;
  while (readNumber(workspace, makeFoldVarPrefix(n) + "NFOLDS", &value)) ++n;
  return n - 1;
}

const char* foldLinkSuffix(int list) { return list == 1 ? "I" : list == 2 ? "LI" : "MI"; }

FoldKeyMatch findFoldKey(engine::EngineContext* workspace, std::string_view key, int wanted) {
  FoldKeyMatch match;
  if (!workspace) return match;
  const bool keyHasSuffix = key.find('#') != std::string_view::npos;
  int found = 0;
  for (int n = 1;; ++n) {
    const std::string prefix = makeFoldVarPrefix(n);
    float folds = 0.0f;
    // The first design without NFOLDS ends the search. The match then holds whatever was found,
    // possibly fewer hits than wanted.
    if (!readNumber(workspace, prefix + "NFOLDS", &folds)) return match;
    for (int k = 1; k <= int(folds); ++k) {
      std::string stored;
      if (!readText(workspace, prefix + "I" + std::to_string(k) + "$", &stored)) continue;
      if (!storedKeyMatches(stored, key, keyHasSuffix)) continue;
      // The index, first design and fold count stay those of the first hit. Later hits only
      // overwrite the second design, which equals the first when both lie in the same design.
      if (++found == 1) {
        match.index = k;
        match.firstDesign = n;
        match.foldCount = int(folds);
      } else {
        match.secondDesign = n;
      }
      if (found >= wanted) return match;
    }
  }
}

int findDesignByLongItem(engine::EngineContext* workspace, std::string_view text) {
  if (!workspace) return 0;
  for (int n = 1;; ++n) {
    const std::string prefix = makeFoldVarPrefix(n);
    float folds = 0.0f;
    if (!readNumber(workspace, prefix + "NFOLDS", &folds)) return 0;
    // Only designs saved with no folds are searched; the count is a float, hence the comparison
    // with 0.1 instead of zero.
    if (folds >= 0.1f) continue;
    std::string stored;
    // The list ends at the first missing or empty text, so entries behind a gap are not seen.
    for (int k = 1; readText(workspace, prefix + "LI" + std::to_string(k) + "$", &stored) && !stored.empty(); ++k)
      if (stored == text) return n;
  }
}

// The first and last characters of the key are dropped without being examined. "(AB,2.5)" gives
// the path "AB" and the number "2.5". An empty path or number, or one over its limit, gives null.
engine::ItemTreeNode* resolveItemKey(engine::EngineContext* workspace, std::string_view key) {
  if (!workspace || key.size() < 3) return nullptr;
  const size_t comma = key.find(',', 1);
  if (comma == std::string_view::npos || comma == 1 || comma - 1 > kMaxKeyPath) return nullptr;
  const std::string path(key.substr(1, comma - 1));
  const size_t numberEnd = key.size() - 1;
  if (numberEnd <= comma + 1 || numberEnd - comma - 1 > kMaxKeyNumber) return nullptr;
  const std::string number(key.substr(comma + 1, numberEnd - comma - 1));
  float value = 0.0f;
  if (std::sscanf(number.c_str(), "%f", &value) != 1) return nullptr;
  engine::ItemTreeNode* section = engine::lookupSection(workspace, workspace->root, path.c_str());
  engine::engineStatus().statusCode.clear();
  if (!section) return nullptr;
  // Items are looked up by hundredths: 2.5 becomes 250. The added 0.1 keeps a product that falls
  // just short of a whole number from being truncated to the one below.
  return engine::findItemByNumber(section, static_cast<int16_t>(int(value * 100.0f + 0.1f)));
}

}  // namespace fold
