/*
 * Shortens an undo history by folding neighbouring one-command steps into one rewritten command.
 * The scan goes from older groups to newer ones over the previous links and gives a step a kind
 * and a key of reference words; steps that agree on both add their amounts or options to a Run.
 * When a step does not fit, the run is written into its oldest group, the later groups are removed
 * and the scan resumes behind the result. The back links must be rebuilt by linkUndoGroupsBackward
 * before a walk.
 */
#include "engine/undo/merge_edits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/parser/keywords.h"
#include "engine/undo/history_walk.h"
#include "engine/undo/undo_records.h"

namespace engine {

namespace {

// Positions count from the start of the whole text, with end one past the last character, so
// callers can cut the command at them.
struct Word {
  size_t start = 0;
  size_t end = 0;
  std::string_view text;
};

// The next run of non-blank characters from at; empty text at the end. With
// quotes, a word opening with a double or single quote (or a backquote)
// runs to its closing quote.
Word nextWord(std::string_view text, size_t at, bool quotes = false) {
  while (at < text.size() && text[at] == ' ') ++at;
  Word w;
  w.start = at;
  size_t end = at;
  if (quotes && at < text.size() && (text[at] == '"' || text[at] == '\'' || text[at] == '`')) {
    const size_t close = text.find(text[at], at + 1);
    end = close == std::string_view::npos ? text.size() : close + 1;
  }
  while (end < text.size() && text[end] != ' ') ++end;
  w.end = end;
  w.text = text.substr(at, end - at);
  return w;
}

// Both parentheses must stand in the same word: ITEM(3) counts, while ITEM(3 4) falls into two
// words that do not and ends the run.
bool isReferenceWord(std::string_view word) {
  return word.find('(') != std::string_view::npos && word.find(')') != std::string_view::npos;
}

// The end of a run of reference words starting at `at`; `at` itself when
// none follows.
size_t referenceRunEnd(std::string_view text, size_t at) {
  size_t end = at;
  for (Word w = nextWord(text, at); !w.text.empty() && isReferenceWord(w.text); w = nextWord(text, w.end))
    end = w.end;
  return end;
}

bool evaluateWord(std::string_view word, float* value) {
  const std::string text(word);
  return evaluateNumberText(text.c_str(), value);
}

int optionOf(std::string_view word) {
  if (word.size() < 2 || word.size() > 9) return kNoOption;
  const std::string text(word);
  return lookupOptionText(text.c_str());
}

bool isPositionOption(int option) {
  static const int positions[] = {optionOf("BOTTOM"), optionOf("CENTER"), optionOf("LEFT"), optionOf("RIGHT"),
                                  optionOf("TOP")};
  return option != kNoOption && std::find(std::begin(positions), std::end(positions), option) != std::end(positions);
}

// The run's kind of a record: 1 TRAnsform, 2 CHAnge, 3 MOVELASSO, 0 none.
int recordKind(UndoRecord* record) {
  if (record == nullptr || record->savedVariable != 0 || !record->hasText || record->commandText.empty()) return 0;
  const uint32_t code = record->commandCode;
  if (code != kMergeChangeCode && code != kMergeMoveLassoCode && code != kMergeTransformCode) return 0;
  // Besides classifying, this changes the record: a candidate whose text begins with this word, in
  // any letter case, keeps the rebuild code and joins no run.
  if (upperCased(record->commandText).rfind("ZUVAZEDI", 0) == 0) {
    record->commandCode = kUndoRebuildCode;
    return 0;
  }
  return code == kMergeTransformCode ? 1 : code == kMergeChangeCode ? 2 : 3;
}

// The reference key of a record and where its amounts or options start.
bool keyOf(int kind, std::string_view text, std::string* key, int* start) {
  if (kind != 3) {
    // The key leaves out the verb, so a short and a long spelling of it agree; the kind is
    // compared separately.
    const int end = referenceWordsAfterVerb(text, key);
    *start = end;
    return end > 0;
  }
  const std::string upper = upperCased(text);
  const Word verb = nextWord(text, 0);
  // Here the key includes the verb and runs to the last reference. In MOVELASSO STARTPT (1) ENDPT
  // (2) BY 1 2 the first run is empty, STARTPT moves end to 21 and ENDPT to 31, where the amounts
  // are then read.
  size_t end = referenceRunEnd(text, verb.end);
  for (const char* keyword : {"STARTPT", "ENDPT"}) {
    const size_t at = upper.find(keyword);
    if (at == std::string::npos) continue;
    const size_t runEnd = referenceRunEnd(text, at + std::char_traits<char>::length(keyword));
    if (runEnd > at + std::char_traits<char>::length(keyword)) end = std::max(end, runEnd);
  }
  if (end == verb.end) end = nextWord(text, verb.end).end;
  *key = std::string(text.substr(0, end));
  *start = static_cast<int>(end);
  return true;
}

std::string trimmedPrefix(std::string_view text, size_t end) {
  std::string out(text.substr(0, std::min(end, text.size())));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A run being built; length 0 means none is open. first is the group that survives, and the
// positions in firstAmounts and optionsPosition refer to its text, so a later step must not
// replace them.
struct Run {
  int kind = 0;
  int length = 0;
  UndoGroup* first = nullptr;
  std::string key;
  bool hasBy = false;
  MoveAmounts sums;
  MoveAmounts firstAmounts;
  std::vector<ChangeOptionEntry> entries;
  int optionsPosition = -1;
};

// Writes the totals into the surviving command, then removes the newer groups up to breaking,
// which stays; null removes to the newest end. The caller must correct the step count.
void rewriteRun(EngineContext* workspace, Run& run, UndoGroup* breaking) {
  UndoRecord* record = run.first->records;
  std::string& text = record->commandText;
  const char* unit = workspace->unitFactor != 1.0f ? "#I" : "#M";
  char buffer[160];
  if (run.kind == 2) {
    std::string out = trimmedPrefix(text, run.optionsPosition < 0 ? text.size() : size_t(run.optionsPosition));
    for (const ChangeOptionEntry& entry : run.entries) {
      out += ' ';
      out += entry.keyword;
      if (!entry.value.empty()) {
        out += ' ';
        out += entry.value;
      }
    }
    text = out;
  } else if (run.hasBy) {
    // xPosition is where the x value starts, so the prefix still ends in BY. Steps of 0.1 0 and
    // 0.2 0 are written as 0.3000 and 0.0000, each with the unit behind it.
    std::snprintf(buffer, sizeof buffer, " %6.4f*%s %6.4f*%s", run.sums.x, unit, run.sums.y, unit);
    text = trimmedPrefix(text, size_t(run.firstAmounts.xPosition)) + buffer;
  } else {
    // The two keywords may come in either order, so the cut is at the earlier one. The first
    // step's angle stands for the run, because later steps were accepted only within
    // kPointTolerance of it.
    const int cut = std::min(run.firstAmounts.byAnglePosition, run.firstAmounts.byLengthPosition);
    std::snprintf(buffer, sizeof buffer, " BYANGLE %6.4f BYLENGTH %6.4f*%s", run.firstAmounts.angle, run.sums.length,
                  unit);
    text = trimmedPrefix(text, size_t(cut)) + buffer;
  }
  if (text.size() > 4095) text.resize(4095);
  // The later steps of the run go; the first takes their place.
  UndoGroup* group = run.first->previous;
  while (group != nullptr && group != breaking) {
    UndoGroup* newer = group->previous;
    removeUndoGroup(workspace, group);
    group = newer;
  }
  linkUndoGroupsBackward(workspace);
}

}  // namespace

// For TRA ITEM(1) ITEM(2) BY 1 2 the key is ITEM(1) ITEM(2) and the result is 19, from where the
// amounts can be read.
int referenceWordsAfterVerb(std::string_view text, std::string* key) {
  const Word verb = nextWord(text, 0);
  const Word first = nextWord(text, verb.end);
  const size_t end = referenceRunEnd(text, verb.end);
  if (first.text.empty() || end <= first.start) {
    key->clear();
    return 0;
  }
  *key = std::string(text.substr(first.start, end - first.start));
  return static_cast<int>(end);
}

bool parseMoveAmounts(std::string_view text, int start, MoveAmounts* out) {
  *out = MoveAmounts{};
  bool haveBy = false;
  bool haveAngle = false;
  bool haveLength = false;
  int expect = 0;  // 1 x, 2 y, 3 angle, 4 length
  size_t at = size_t(std::max(start, 0));
  // A keyword sets expect and the next word must be its value. Unknown words are passed over until
  // the amounts are complete and refuse the command afterwards, because the rewritten text would
  // lose them.
  for (Word w = nextWord(text, at); !w.text.empty(); w = nextWord(text, w.end)) {
    if (w.text.size() > 25) return false;
    const std::string upper = upperCased(w.text);
    if (upper == "GROUP") continue;
    if (expect != 0) {
      if ((expect == 1 || expect == 2) && w.text.find('(', 1) != std::string_view::npos) return false;
      float value = 0.0f;
      if (!evaluateWord(w.text, &value)) return false;
      switch (expect) {
        case 1:
          out->x = value;
          out->xPosition = static_cast<int>(w.start);
          haveBy = true;
          // y follows x directly, so this case leaves by continue and skips the reset of expect
          // below. A text ending after BY 1 is therefore refused for want of y.
          expect = 2;
          continue;
        case 2: out->y = value; break;
        case 3: out->angle = value; break;
        default: out->length = value; break;
      }
      expect = 0;
      continue;
    }
    if (upper == "BY") {
      expect = 1;
    } else if (upper == "BYANGLE") {
      haveAngle = true;
      out->byAnglePosition = static_cast<int>(w.start);
      expect = 3;
    } else if (upper == "BYLENGTH") {
      haveLength = true;
      out->byLengthPosition = static_cast<int>(w.start);
      expect = 4;
    } else if (haveBy || (haveAngle && haveLength)) {
      return false;
    }
  }
  if (expect != 0) return false;
  return haveBy || (haveAngle && haveLength);
}

bool mergeChangeOptions(std::string_view text, int start, std::vector<ChangeOptionEntry>* entries,
                        int* optionsPosition) {
  *optionsPosition = -1;
  // Options are collected here and entries is changed only after the last refusal, so a false
  // result leaves the caller's list as it was.
  std::vector<ChangeOptionEntry> added;
  bool afterTo = false;
  int keywords = 0;
  bool formatNext = false;
  for (Word w = nextWord(text, size_t(std::max(start, 0)), true); !w.text.empty(); w = nextWord(text, w.end, true)) {
    if (!afterTo) {
      afterTo = upperCased(w.text) == "TO";
      continue;
    }
    if (formatNext && w.text.find('`') != std::string_view::npos) return false;
    formatNext = false;
    const int option = w.text.size() <= 10 ? optionOf(w.text) : kNoOption;
    if (option != kNoOption) {
      if (++keywords > 10) return false;
      if (*optionsPosition < 0) *optionsPosition = static_cast<int>(w.start);
      for (const char* refused : {"BNUMDEF", "BWIDDEF", "PARALLEL", "WINDOW"})
        if (option == optionOf(refused)) return false;
      formatNext = option == optionOf("FORMAT");
      added.push_back({option, std::string(w.text), std::string()});
      continue;
    }
    if (added.empty()) continue;
    std::string& value = added.back().value;
    if (!value.empty()) value += ' ';
    value.append(w.text);
    if (value.size() > 255) return false;
  }
  const int vangle = optionOf("VANGLES");
  const int vangleOne = optionOf("VANGLE");
  const int pointages = optionOf("POINTAGES");
  const int pointage = optionOf("POINTAGE");
  auto holds = [&](int a, int b) {
    return std::any_of(entries->begin(), entries->end(), [&](const ChangeOptionEntry& e) {
      return e.option == a || e.option == b;
    });
  };
  for (const ChangeOptionEntry& entry : added) {
    if ((entry.option == vangle || entry.option == vangleOne) && holds(pointages, pointage)) return false;
    if ((entry.option == pointages || entry.option == pointage) && holds(vangle, vangleOne)) return false;
  }
  // Counted before duplicates are folded: four entries held and three added are refused, even if
  // the three would only replace.
  if (entries->size() + added.size() > size_t(kMaxChangeEntries)) return false;
  for (ChangeOptionEntry& entry : added) {
    if (isPositionOption(entry.option)) {
      // A later position option replaces the earlier one: a step with LEFT followed by one with
      // TOP leaves TOP, at the end of the list.
      std::erase_if(*entries, [](const ChangeOptionEntry& e) { return isPositionOption(e.option); });
      entries->push_back(std::move(entry));
      continue;
    }
    auto same = std::find_if(entries->rbegin(), entries->rend(),
                             [&](const ChangeOptionEntry& e) { return e.option == entry.option; });
    // An option already held keeps its place in the order and takes the new keyword and value.
    if (same != entries->rend()) *same = std::move(entry);
    else entries->push_back(std::move(entry));
  }
  return true;
}

int mergeRepeatedEdits(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  if (st.undoList == nullptr) return 0;
  int merges = 0;
  // Tracked apart from undoCount because removeUndoGroup does not lower that; a run of n steps
  // takes n - 1 off.
  int count = st.undoCount;
  while (true) {
    UndoGroup* oldest = linkUndoGroupsBackward(workspace);
    UndoGroup* mark = st.compactionMark;
    UndoGroup* group = (mark == nullptr || mark == st.undoList) ? oldest : mark->previous;
    Run run;
    bool restarted = false;
    auto finishRun = [&](UndoGroup* breaking) {
      if (run.length < 2) return false;
      rewriteRun(workspace, run, breaking);
      count -= run.length - 1;
      // With the mark on the merged group, the next pass begins at the group that broke the run,
      // so the scan moves forward and ends.
      st.compactionMark = run.first;
      ++merges;
      return true;
    };
    for (; group != nullptr; group = group->previous) {
      UndoRecord* record = group->records;
      // A group with several records gets kind 0 and breaks the run, since one rewritten command
      // could not stand for it.
      const bool single = record != nullptr && record->next == nullptr;
      const int kind = single ? recordKind(record) : 0;
      std::string key;
      int start = 0;
      bool continues = false;
      MoveAmounts amounts;
      if (kind != 0 && keyOf(kind, record->commandText, &key, &start)) {
        if (kind == run.kind && run.length > 0 && key == run.key) {
          if (kind == 2) {
            std::vector<ChangeOptionEntry> merged = run.entries;
            int position = -1;
            if (mergeChangeOptions(record->commandText, start, &merged, &position)) {
              run.entries = std::move(merged);
              continues = true;
            }
          } else if (parseMoveAmounts(record->commandText, start, &amounts) &&
                     (amounts.xPosition >= 0) == run.hasBy &&
                     (amounts.byAnglePosition < 0 ||
                      std::fabs(amounts.angle - run.firstAmounts.angle) <= kPointTolerance)) {
            // The step uses the same form as the run, and its angle was compared with the first
            // step's, not the previous one's, so small differences cannot add up.
            run.sums.x += amounts.x;
            run.sums.y += amounts.y;
            run.sums.length += amounts.length;
            continues = true;
          }
        }
      }
      if (continues) {
        run.length += 1;
        continue;
      }
      // A run of two or more is written out and the scan restarted, because groups were freed. A
      // shorter one is dropped and this same step may open a new run.
      if (finishRun(group)) {
        restarted = true;
        break;
      }
      run = Run{};
      if (kind == 0 || (key.empty() && kind != 3)) continue;
      if (kind == 2) {
        int position = -1;
        if (!mergeChangeOptions(record->commandText, start, &run.entries, &position)) continue;
        run.optionsPosition = position;
      } else {
        if (!parseMoveAmounts(record->commandText, start, &amounts)) continue;
        run.hasBy = amounts.xPosition >= 0;
        run.firstAmounts = amounts;
        run.sums = amounts;
      }
      run.kind = kind;
      run.key = key;
      run.first = group;
      run.length = 1;
    }
    if (restarted) continue;
    finishRun(nullptr);
    break;
  }
  if (count > 0) st.undoCount = count;
  st.compactionMark = st.undoList;
  return merges;
}

}  // namespace engine
