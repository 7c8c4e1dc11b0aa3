/*
 * Reads saved fold states back from a workspace's variables, matches them to folds by name and
 * hands saved designs out to outline pieces. Variables are read only through readNumber and
 * readText, which preset the result, so a caller that ignores a missing value starts from 0 or an
 * empty text. Fold lookups go through scanDesign, which collects an entry's values apart from the
 * fold and copies them over once the match is settled. The piece assignment has two stages:
 * references vote with their mapped midpoints, then the highest scores are taken one by one.
 */
#include "fold/scene/saved_fold_state.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/scene/design_identity.h"
#include "platform/status_word.h"

namespace fold {

namespace {

// Lets a count stored slightly low still reach its whole number: 2.95 gives floor(3.05) = 3, while
// 2.8 gives 2.
constexpr float kWholeRounding = 0.1f;

bool readNumber(engine::EngineContext* workspace, const std::string& name, float* value) {
  platform::StatusWord status;
  *value = 0.0f;
  return engine::getNumberVariable(&workspace->variables.store, status, name, *value) == 1;
}

bool readText(engine::EngineContext* workspace, const std::string& name, std::string* text) {
  platform::StatusWord status;
  text->clear();
  return engine::getStringVariableStd(&workspace->variables.store, status, name, *text) == 1;
}

// A count read from a variable: the whole part of value + 0.1, or 0 when it
// is not a number or outside 0..kMaxSavedFoldCount.
int32_t boundedCount(float value) {
  // A NaN would pass both range tests below, since its comparisons are false, and converting it to
  // an integer is undefined.
  if (!std::isfinite(value)) return 0;
  const float whole = std::floor(value + kWholeRounding);
  if (whole < 0.0f || whole > float(kMaxSavedFoldCount)) return 0;
  return static_cast<int32_t>(whole);
}

// The name cut before its last '#' (a '#' at position 0 does not count);
// false when there is none.
bool cutAtLastHash(std::string_view text, std::string_view* cut) {
  const size_t hash = text.rfind('#');
  if (hash == std::string_view::npos || hash == 0) return false;
  *cut = text.substr(0, hash);
  return true;
}

enum class EntryMatch { None, Exact, Fallback };

struct EntryValues {
  float angle = 0.0f;
  float valueF = 0.0f;
  float valueS = 0.0f;
  int16_t order = 0;
};

EntryMatch matchEntry(engine::EngineContext* workspace, const std::string& prefix, int32_t i, std::string_view name,
                      EntryValues* values) {
  const std::string index = std::to_string(i);
  std::string text;
  if (!readText(workspace, prefix + "I" + index + "$", &text)) return EntryMatch::None;
  EntryMatch match = EntryMatch::None;
  std::string_view cut;
  // Only the saved text is cut, not the wanted name: a search for "(P,4)" takes "(P,4)#2" as a
  // fallback, but a search for "(P,4)#2" accepts neither "(P,4)" nor "(P,4)#1".
  if (text == name)
    match = EntryMatch::Exact;
  else if (cutAtLastHash(text, &cut) && cut == name)
    match = EntryMatch::Fallback;
  if (match == EntryMatch::None) return match;
  if (!readNumber(workspace, prefix + "A" + index, &values->angle)) return EntryMatch::None;
  readNumber(workspace, prefix + "F" + index, &values->valueF);
  readNumber(workspace, prefix + "S" + index, &values->valueS);
  float order = 0.0f;
  readNumber(workspace, prefix + "O" + index, &order);
  // The range is tested before the cast because converting a float that does not fit is undefined.
  // 7.9 becomes 7, and 40000 becomes 0, which also rules the entry out as a fallback in
  // scanDesign.
  values->order = std::isfinite(order) && std::fabs(order) < 32768.0f ? static_cast<int16_t>(order) : 0;
  return match;
}

void applyValues(const EntryValues& values, Fold* fold) {
  fold->angle = values.angle;
  fold->valueF = values.valueF;
  fold->valueS = values.valueS;
  fold->sourceNumber = values.order;
}

// Scans entries 1..count of the design: an exact match ends the scan; a
// fallback is kept (a later one replacing it) and applied at the end when its
// order number is above 0.
bool scanDesign(engine::EngineContext* workspace, int32_t design, int32_t count, std::string_view name, Fold* fold) {
  const std::string prefix = foldSetPrefix(design);
  EntryValues fallback;
  bool hasFallback = false;
  for (int32_t i = 1; i <= count; ++i) {
    EntryValues values;
    const EntryMatch match = matchEntry(workspace, prefix, i, name, &values);
    if (match == EntryMatch::Exact) {
      applyValues(values, fold);
      return true;
    }
    if (match == EntryMatch::Fallback) {
      // The order number is not looked at here, so the test after the loop judges the last
      // fallback alone: with order 2 in entry 1 and order 0 in entry 5, the search fails.
      fallback = values;
      hasFallback = true;
    }
  }
  if (!hasFallback || fallback.order <= 0) return false;
  applyValues(fallback, fold);
  return true;
}

// Tells a defined count apart from a usable one: an NFOLDS of -4 gives count 0 but still answers
// true, so a walk over the designs goes on past it.
bool readFoldCount(engine::EngineContext* workspace, int32_t design, int32_t* count) {
  float value = 0.0f;
  const bool defined = readNumber(workspace, foldSetPrefix(design) + "NFOLDS", &value);
  *count = boundedCount(value);
  return defined;
}

// The tokens of a number list: runs of characters above code 32.
std::vector<std::string_view> listTokens(std::string_view text) {
  // The views point into the caller's text and are good only while it lives. The unsigned casts
  // below keep characters above 127 from counting as separators where char is signed.
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
    const size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) > 32) ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

bool parseWhole(std::string_view token, int32_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
  if (i == token.size()) return false;
  int64_t v = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    v = v * 10 + (token[i] - '0');
    // Testing after each digit keeps the 64-bit value from overflowing on long tokens. The limit
    // applies before the sign, so -2147483648 is refused.
    if (v > INT32_MAX) return false;
  }
  *value = static_cast<int32_t>(negative ? -v : v);
  return true;
}

// Here the fold's own name is cut, the reverse of matchEntry: a fold named "(P,4)#2" answers to
// the saved text "(P,4)".
bool foldNamed(const Fold* fold, std::string_view text) {
  if (!fold->name) return false;
  const std::string_view name(fold->name);
  std::string_view cut;
  return name == text || (cutAtLastHash(name, &cut) && cut == text);
}

constexpr size_t kMaxReferencePath = 559;
constexpr size_t kMaxCandidates = 10;
constexpr float kNearPiece = 0.2f;
constexpr int16_t kInsideOutline = 1;

// The line, arc or Bezier a "(path,number)" reference names in the
// workspace; null for a missing section or item, a sub-section or another
// kind of item.
const engine::Item* resolveReference(engine::EngineContext* workspace, const std::string& text) {
  if (text.size() < 3 || !workspace->root) return nullptr;
  const size_t comma = text.find(',', 1);
  if (comma == std::string::npos || comma < 2 || comma - 1 > kMaxReferencePath) return nullptr;
  const std::string path = text.substr(1, comma - 1);
  // The first and last characters are dropped unchecked: "(AB,12.5)" gives path "AB" and number
  // "12.5". With a suffix, as in "(AB,12.5)#2", the number text is "12.5)#", and strtod stops at
  // the bracket with the same 12.5.
  const std::string number = text.substr(comma + 1, text.size() - comma - 2);
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (end == number.c_str() || !std::isfinite(value)) return nullptr;
  // Items are looked up in hundredths, 12.5 as 1250. The 0.1 absorbs binary fractions that fall
  // just short, and the limit of 30000 keeps the cast to int16_t in range.
  const double hundredths = std::floor(value * 100.0 + 0.1);
  if (hundredths < 1.0 || hundredths > 30000.0) return nullptr;
  engine::ItemTreeNode* section = engine::lookupSection(workspace, workspace->root, path.c_str());
  if (!section) return nullptr;
  const engine::Item* item = engine::findItem(section, static_cast<int16_t>(hundredths));
  if (!item || (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier)) return nullptr;
  return item;
}

struct Vote {
  int32_t design = 0;
  int32_t votes = 0;  // kept within 16 bits
};

void addVote(std::vector<Vote>* table, int32_t design, int32_t weight) {
  for (Vote& v : *table)
    if (v.design == design) {
      v.votes = std::min(v.votes + weight, int32_t(INT16_MAX));
      return;
    }
  // Entries stay in the order of their first vote, which matters because the first one counts
  // double later. An eleventh design is dropped, while the ten already listed go on collecting.
  if (table->size() < kMaxCandidates) table->push_back({design, weight});
}

// The distance test lets a point on the outline or just outside it count too, so a line shared by
// two neighbouring pieces can vote for both.
bool pieceHolds(const Face* piece, engine::Point2D p) {
  if (piece->outline && engine::distanceToList(p, piece->outline) < kNearPiece) return true;
  return piece->outlineSection && engine::classifyPointInSectionTol(
                                      p, piece->outlineSection, engine::kPointTolerance) == kInsideOutline;
}

}  // namespace

int32_t assignSavedDesignsToFaces(engine::EngineContext* workspace, Face* pieces, const engine::Transform2D& transform) {
  const int32_t designs = countSavedDesigns(workspace);
  if (!workspace) return designs;
  std::vector<Face*> list;
  for (Face* f = pieces; f; f = f->nextFace) list.push_back(f);
  std::vector<std::vector<Vote>> tables(list.size());
  const struct {
    const char* count;
    const char* entry;
    int32_t weight;
  } kinds[] = {{"NFOLDS", "I", 3}, {"NLONG", "LI", 1}, {"NMATE", "MI", 1}};
  for (int32_t k = 1; k <= designs; ++k) {
    const std::string prefix = foldSetPrefix(k);
    for (const auto& kind : kinds) {
      float value = 0.0f;
      readNumber(workspace, prefix + kind.count, &value);
      const int32_t n = boundedCount(value);
      for (int32_t i = 1; i <= n; ++i) {
        std::string text;
        if (!readText(workspace, prefix + kind.entry + std::to_string(i) + "$", &text) || text.size() <= 1) continue;
        const engine::Item* item = resolveReference(workspace, text);
        if (!item) continue;
        engine::Point2D middle, mapped;
        engine::itemMidpoint(*item, middle);
        engine::transformPoint(middle, transform, mapped);
        for (size_t p = 0; p < list.size(); ++p)
          if (pieceHolds(list[p], mapped)) addVote(&tables[p], k, kind.weight);
      }
    }
  }
  for (;;) {
    int32_t best = 0;
    size_t bestPiece = 0, bestPair = 0;
    for (size_t p = 0; p < list.size(); ++p)
      for (size_t v = 0; v < tables[p].size(); ++v) {
        // With 3 votes for a piece's first design and 5 for its second, the scores are 6 and 5, so
        // the first wins. Designs vote in rising number, so the first entry is the lowest-numbered
        // one that touched the piece.
        const int32_t score = tables[p][v].votes * (v == 0 ? 2 : 1);
        if (score > best) {
          best = score;
          bestPiece = p;
          bestPair = v;
        }
      }
    if (best <= 0) break;
    const int32_t design = tables[bestPiece][bestPair].design;
    if (list[bestPiece]->kind == 0) list[bestPiece]->kind = static_cast<int16_t>(design);
    // Clearing the design's votes on every piece keeps it from being given twice and ends the
    // loop, since each round removes at least one positive score.
    for (std::vector<Vote>& table : tables)
      for (Vote& v : table)
        if (v.design == design) v.votes = 0;
  }
  return designs;
}

int32_t countSavedFolds(engine::EngineContext* workspace, int32_t design) {
  int32_t count = 0;
  if (workspace) readFoldCount(workspace, design, &count);
  return count;
}

bool findSavedFoldState(engine::EngineContext* workspace, int32_t design, int32_t count, std::string_view name,
                        Fold* fold) {
  if (!workspace || !fold) return false;
  return scanDesign(workspace, design, std::min(count, kMaxSavedFoldCount), name, fold);
}

bool findSavedFoldStateAnyDesign(engine::EngineContext* workspace, int32_t design, int32_t count,
                                 std::string_view name, Fold* fold, int32_t* matched) {
  *matched = 0;
  if (!workspace || !fold) return false;
  if (count > 0 && findSavedFoldState(workspace, design, count, name, fold)) {
    *matched = design;
    return true;
  }
  // The walk ends at the first number without an NFOLDS. This is tested before the skip, so an
  // undefined starting design ends it too.
  for (int32_t i = 1;; ++i) {
    int32_t folds = 0;
    const bool defined = readFoldCount(workspace, i, &folds);
    if (!defined) return false;
    if (i == design || folds <= 0) continue;
    if (scanDesign(workspace, i, folds, name, fold)) {
      *matched = i;
      return true;
    }
  }
}

int32_t foldsByOrderNumbers(const SceneDesign* design, std::string_view text, Fold** out) {
  std::vector<int32_t> numbers;
  for (std::string_view token : listTokens(text)) {
    int32_t number = 0;
    if (!parseWhole(token, &number)) continue;
    // The test precedes the push, so 100 numbers pass and the 101st raises the fault, before
    // anything has been written to out.
    foldCheck(numbers.size() >= size_t(kMaxFoldNumberList), "foldnumbers");
    numbers.push_back(number);
  }
  int32_t written = 0;
  for (int32_t number : numbers) {
    Fold* last = nullptr;
    // Without a break the last fold with the number wins. A number listed twice writes its fold
    // twice.
    for (Fold* f = design ? design->folds : nullptr; f; f = f->nextFold)
      if (f->sourceNumber == number) last = f;
    if (last) out[written++] = last;
  }
  return written;
}

int32_t foldsBySavedEntries(engine::EngineContext* workspace, const SceneDesign* design, int32_t designNumber,
                            std::string_view text, Fold** out) {
  if (!workspace || !design) return 0;
  const std::string prefix = foldSetPrefix(designNumber);
  int32_t written = 0;
  for (std::string_view token : listTokens(text)) {
    if (written >= kMaxFoldNumberList) break;
    std::string saved;
    // The token goes into the variable name as written, so "01" asks for I01$ and not I1$.
    readText(workspace, prefix + "I" + std::string(token) + "$", &saved);
    for (Fold* f = design->folds; f; f = f->nextFold) {
      if (!foldNamed(f, saved)) continue;
      out[written++] = f;
      break;
    }
  }
  return written;
}

int32_t countSavedDesigns(engine::EngineContext* workspace) {
  int32_t designs = 1;
  if (!workspace) return designs;
  float value = 0.0f;
  // Only the presence of the next design's NFOLDS counts, not its value: with D2 and D4 defined
  // but not D3, the answer is 2.
  while (designs < kMaxSavedFoldCount && readNumber(workspace, foldSetPrefix(designs + 1) + "NFOLDS", &value))
    ++designs;
  return designs;
}

}  // namespace fold
