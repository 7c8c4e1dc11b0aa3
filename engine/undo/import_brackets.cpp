/*
 * Keeps the stack of open import ranges in step with the undoing of BEGINIMP and ENDIMP records.
 * Pushing and popping hold openImport equal to the top slot, or null when the stack is empty.
 * Undoing a begin pops; undoing an end finds its begin by counting nesting levels and pushes the
 * range parsed from that text. The done mark in an ENDIMP text decides whether the undo is allowed
 * or cancels the import as a whole. rescueImportEnd needs the redo list still in place, since it
 * moves a record out of it and then frees the rest.
 */
#include "engine/undo/import_brackets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/undo/undo_records.h"

namespace engine {

namespace {

// A whole number from the start of the word (atoi's reading: sign and digits).
int32_t leadingWhole(std::string_view word) {
  return static_cast<int32_t>(std::atol(std::string(word).c_str()));
}

void stripRecordMarks(UndoGroup* list) {
  for (UndoGroup* group = list; group != nullptr; group = group->next)
    for (UndoRecord* record = group->records; record != nullptr; record = record->next)
      if (record->savedVariable == 0 && record->commandCode == kEndImportCode) stripDoneMark(record->commandText);
}

}  // namespace

ImportRange* newImportRangeFromNumbers(const std::vector<double>& numbers) {
  auto* range = new ImportRange;
  // Integer division drops an odd last number: 1.9, 4, 6, 8, 9 gives the pairs 1,4 and 6,8.
  range->pairCount = static_cast<int32_t>(numbers.size() / 2);
  for (int32_t i = 0; i < 2 * range->pairCount; ++i)
    range->pairs.push_back(static_cast<int32_t>(std::trunc(numbers[static_cast<size_t>(i)])));
  return range;
}

ImportRange* parseImportRanges(std::string_view text) {
  auto* range = new ImportRange;
  const size_t end = text.find("SN");
  if (end == std::string_view::npos) return range;
  // This blank ends the command word. The caller gets a new range to own even when no pair is
  // found.
  size_t at = text.size() > 2 ? text.find(' ', 2) : std::string_view::npos;
  if (at == std::string_view::npos || at >= end) return range;
  while (at < end) {
    while (at < end && text[at] == ' ') ++at;
    if (at >= end) break;
    size_t stop = at;
    while (stop < end && text[stop] != ' ') ++stop;
    const std::string_view word = text.substr(at, stop - at);
    const size_t dots = word.find("..");
    // "BEGINIMP 3 7..9 SN" gives the pairs 3,3 and 7,9. A word without leading digits reads as 0.
    const int32_t first = leadingWhole(word.substr(0, dots));
    const int32_t last = dots == std::string_view::npos ? first : leadingWhole(word.substr(dots + 2));
    range->pairs.push_back(first);
    range->pairs.push_back(last);
    ++range->pairCount;
    at = stop;
  }
  return range;
}

int pushImportRange(EngineContext* workspace, ImportRange* range) {
  UndoState& undo = workspace->undo;
  if (undo.importStack == nullptr) undo.importStack = new ImportRange*[kImportStackSlots]();
  // The range is taken over either way, so the caller must not use or free it after a refused
  // push.
  if (undo.importDepth >= kImportStackSlots) {
    delete range;
    return -1;
  }
  undo.importStack[undo.importDepth++] = range;
  undo.openImport = range;
  return 0;
}

void popImportRange(EngineContext* workspace) {
  UndoState& undo = workspace->undo;
  // With nothing on the stack just openImport is cleared, so an extra call changes nothing else.
  if (undo.importStack == nullptr || undo.importDepth <= 0) {
    undo.openImport = nullptr;
    return;
  }
  delete undo.importStack[--undo.importDepth];
  undo.importStack[undo.importDepth] = nullptr;
  undo.openImport = undo.importDepth > 0 ? undo.importStack[undo.importDepth - 1] : nullptr;
}

void discardImportStack(EngineContext* workspace) {
  UndoState& undo = workspace->undo;
  while (undo.importDepth > 0) popImportRange(workspace);
  delete[] undo.importStack;
  undo.importStack = nullptr;
  undo.openImport = nullptr;
}

UndoRecord* matchingBeginImport(UndoGroup* from, UndoGroup** group) {
  int level = 1;
  for (UndoGroup* g = from; g != nullptr; g = g->next) {
    for (UndoRecord* record = g->records; record != nullptr; record = record->next) {
      if (record->savedVariable != 0) continue;
      // An ENDIMP in from itself is the one being matched and does not count. Older groups holding
      // ENDIMP, BEGINIMP, BEGINIMP take the level to 2, back to 1, and then the last one is the
      // answer.
      if (record->commandCode == kEndImportCode && g != from) {
        ++level;
      } else if (record->commandCode == kBeginImportCode) {
        if (level == 1) {
          if (group != nullptr) *group = g;
          return record;
        }
        --level;
      }
    }
  }
  return nullptr;
}

bool hasDoneMark(std::string_view text) {
  return text.size() > 1 && text.find(" DN", 1) != std::string_view::npos;
}

int stripDoneMark(std::string& text) {
  // The last three characters go wherever the mark was found, so the mark has to stand at the end.
  if (hasDoneMark(text)) text.resize(text.size() - 3);
  return static_cast<int>(text.size());
}

bool importUndoAllowed(EngineContext* workspace) {
  UndoState& undo = workspace->undo;
  if (undo.undoList == nullptr) return true;
  for (UndoRecord* record = undo.undoList->records; record != nullptr; record = record->next) {
    if (record->savedVariable != 0 || record->commandCode != kEndImportCode) continue;
    if (!hasDoneMark(record->commandText)) return false;
    if (undo.redoList != nullptr) {
      stripDoneMark(record->commandText);
      return false;
    }
  }
  return true;
}

int undoImportRecord(EngineContext* workspace, UndoGroup* group, UndoRecord* record, bool replay, bool forced) {
  UndoState& undo = workspace->undo;
  const bool closing = record->commandCode == kEndImportCode;
  if (closing) {
    // The item references are freed before the mark is looked at, so they are gone even when the
    // answer is 1.
    freeUndoItemRefs(workspace, &record->newItems);
    if (hasDoneMark(record->commandText)) {
      // Leaves before the mark and the stack are touched.
      if (!replay && !forced && undo.redoList == nullptr) return 1;
      stripDoneMark(record->commandText);
    }
  }
  // Replays leave the stack to the replayed commands themselves.
  if (!replay && !closing) popImportRange(workspace);
  if (!replay && closing) {
    const UndoRecord* opening = matchingBeginImport(group);
    // Without an opening record the ENDIMP text is parsed instead. A text without "SN" gives an
    // empty range, which is still pushed.
    const std::string& text = opening != nullptr ? opening->commandText : record->commandText;
    pushImportRange(workspace, parseImportRanges(text));
  }
  resetDirtyRegions(currentView());
  return 0;
}

namespace {

// The first record of the code at nesting level 1 on the redo list: records
// of the other code in groups after the first raise the level, records of
// the code below level 1 lower it. The group's place (from 0) in *index.
UndoRecord* firstRedoImportRecord(UndoGroup* list, uint32_t code, int* index, UndoGroup** in) {
  const uint32_t other = code == kBeginImportCode ? kEndImportCode : kBeginImportCode;
  int level = 1;
  int place = 0;
  for (UndoGroup* group = list; group != nullptr; group = group->next, ++place) {
    for (UndoRecord* record = group->records; record != nullptr; record = record->next) {
      if (record->savedVariable != 0) continue;
      if (record->commandCode == other && place > 0) {
        ++level;
      } else if (record->commandCode == code) {
        if (level == 1) {
          *index = place;
          *in = group;
          return record;
        }
        --level;
      }
    }
  }
  return nullptr;
}

}  // namespace

void rescueImportEnd(EngineContext* workspace) {
  UndoState& undo = workspace->undo;
  if (undo.openImport == nullptr) return;
  int beginPlace = -1;
  int endPlace = -1;
  UndoGroup* beginGroup = nullptr;
  UndoGroup* endGroup = nullptr;
  firstRedoImportRecord(undo.redoList, kBeginImportCode, &beginPlace, &beginGroup);
  UndoRecord* closing = firstRedoImportRecord(undo.redoList, kEndImportCode, &endPlace, &endGroup);
  // The open import goes whatever the searches found.
  popImportRange(workspace);
  // With the begin at place 0 and the end at 2, the ENDIMP closes an import that begins on the
  // redo list, so it is not rescued. endGroup is null when closing is.
  if (closing == nullptr || (beginGroup != nullptr && beginPlace < endPlace)) return;
  for (UndoRecord** link = &endGroup->records; *link != nullptr; link = &(*link)->next) {
    if (*link != closing) continue;
    *link = closing->next;
    break;
  }
  // Its old neighbours stay on the redo list and are freed below, so the record must not lead to
  // them.
  closing->next = nullptr;
  UndoGroup* step = allocUndoGroup();
  step->records = closing;
  step->next = undo.undoList;
  if (undo.undoList != nullptr) undo.undoList->previous = step;
  undo.undoList = step;
  undo.undoCount += 1;
  // Freed last, since the rescued record had to be taken out of this list first.
  freeUndoGroups(workspace, &undo.redoList);
  undo.redoCount = 0;
}

void stripAllDoneMarks(EngineContext* workspace) {
  stripRecordMarks(workspace->undo.undoList);
  stripRecordMarks(workspace->undo.redoList);
}

}  // namespace engine
