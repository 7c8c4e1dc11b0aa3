#include "engine/undo/import_brackets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr uint32_t kBeginImportCode = 20;  // BEGINIMP
constexpr uint32_t kEndImportCode = 107;   // ENDIMP

// A whole number from the start of the word (atoi's reading: sign and digits).
int32_t leadingWhole(std::string_view word) {
  return static_cast<int32_t>(std::atol(std::string(word).c_str()));
}

void stripRecordMarks(UndoGroup* list) {
  for (UndoGroup* group = list; group != nullptr; group = group->next)
    for (UndoRecord* record = group->records; record != nullptr; record = record->next)
      if (record->commandCode == kEndImportCode) stripDoneMark(record->commandText);
}

}  // namespace

ImportRange* newImportRangeFromNumbers(const std::vector<double>& numbers) {
  auto* range = new ImportRange;
  range->pairCount = static_cast<int32_t>(numbers.size() / 2);
  for (int32_t i = 0; i < 2 * range->pairCount; ++i)
    range->pairs.push_back(static_cast<int32_t>(std::trunc(numbers[static_cast<size_t>(i)])));
  return range;
}

ImportRange* parseImportRanges(std::string_view text) {
  auto* range = new ImportRange;
  const size_t end = text.find("SN");
  if (end == std::string_view::npos) return range;
  size_t at = text.size() > 2 ? text.find(' ', 2) : std::string_view::npos;
  if (at == std::string_view::npos || at >= end) return range;
  while (at < end) {
    while (at < end && text[at] == ' ') ++at;
    if (at >= end) break;
    size_t stop = at;
    while (stop < end && text[stop] != ' ') ++stop;
    const std::string_view word = text.substr(at, stop - at);
    const size_t dots = word.find("..");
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

void beginImportCommand(EngineContext* workspace, EngineView* view, const std::vector<double>& numbers) {
  if (workspace->undo.importDepth >= kImportStackSlots) return (void)engineStatus().statusCode.set(status::UIVNUM);
  for (size_t i = 0; i < numbers.size() / 2 * 2; ++i)
    if (numbers[i] > kHighestCanvasPart) return (void)engineStatus().statusCode.set(status::UIDVAL);
  ImportRange* range = newImportRangeFromNumbers(numbers);
  resetDirtyRegions(view);
  pushImportRange(workspace, range);
}

void endImportCommand(EngineContext* workspace, EngineView* view) {
  BoundingBox box = emptyBox();
  if (ImportRange* open = workspace->undo.openImport) {
    for (int32_t k = 0; k < open->pairCount; ++k) {
      const int32_t first = open->pairs[static_cast<size_t>(2 * k)];
      const int32_t last = open->pairs[static_cast<size_t>(2 * k + 1)];
      for (int32_t part = std::max(first, 1); part <= std::min(last, kMaxPartNumber); ++part) {
        const int type = getPartType(workspace, part);
        if (type == kPartTypeOutput || type == kPartTypeDocPlot) continue;
        unionBox(workspace->parts[static_cast<size_t>(part)].box, &box);
      }
    }
    popImportRange(workspace);
  }
  resetDirtyRegions(view);
  UndoGroup* newest = workspace->undo.undoList;
  if (newest == nullptr) return;
  UndoRecord* closing = nullptr;
  for (UndoRecord* record = newest->records; record != nullptr; record = record->next)
    if (record->commandCode == kEndImportCode) closing = record;
  if (closing == nullptr || box.xmax < box.xmin) return;
  closing->box = box;
  if (UndoRecord* opening = matchingBeginImport(newest)) opening->box = box;
}

UndoRecord* matchingBeginImport(UndoGroup* from, UndoGroup** group) {
  int level = 1;
  for (UndoGroup* g = from; g != nullptr; g = g->next) {
    for (UndoRecord* record = g->records; record != nullptr; record = record->next) {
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

int stripDoneMark(std::string& text) {
  const size_t mark = text.find(" DN", 1);
  if (mark != std::string::npos && text.size() >= 3) text.resize(text.size() - 3);
  return static_cast<int>(text.size());
}

void stripAllDoneMarks(EngineContext* workspace) {
  stripRecordMarks(workspace->undo.undoList);
  stripRecordMarks(workspace->undo.redoList);
}

}  // namespace engine
