/*
 * Opens, closes and cancels the import of parts, working on the stack of open part ranges and on
 * the undo list. Opening checks the part numbers and pushes them as a range. Closing pops the
 * range and stores the joint box of its parts in the two undo records of the import, where undo
 * and redo pick it up. Cancelling reads what it needs from the text of the opening record, then
 * cuts the history and removes parts, menus and layers.
 */
#include "engine/undo_commands/import_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/part_box_updates.h"
#include "engine/layouts/part_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/standard_designs/std_menu_edits.h"
#include "engine/undo/import_brackets.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/part_commands.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Canvas parts are numbered up to 251; a cancelled import lists at most 252.
constexpr int kHighestImportPart = kHighestCanvasPart;
constexpr size_t kMaxListedParts = 252;
constexpr float kMillimetresPerInch = 25.4f;

// Parts whose boxes an import leaves out: output and document-plot parts, and
// remainder parts whose material lies on document-plot layers.
bool leftOutOfImportBox(EngineContext* workspace, int part) {
  const int type = getPartType(workspace, part);
  if (type == kPartTypeOutput || type == kPartTypeDocPlot) return true;
  return type == kPartTypeRemainder && documentPlotKind(workspace, part, type) == 1;
}

// The parts a BEGINIMP text lists, every range expanded; false when one lies
// outside 1..251 or there are more than 252.
bool listedParts(std::string_view text, std::vector<int>* parts) {
  // Pair k stands at 2k and 2k + 1 of the flat list: 3, 5, 9, 9 gives the parts 3, 4, 5 and 9. The
  // parsed range is owned here and freed on both outcomes; after false the list may be partly
  // filled.
  ImportRange* range = parseImportRanges(text);
  bool fits = true;
  for (int32_t k = 0; k < range->pairCount && fits; ++k) {
    const int32_t first = range->pairs[static_cast<size_t>(2 * k)];
    const int32_t last = range->pairs[static_cast<size_t>(2 * k + 1)];
    if (first < 1 || last > kHighestImportPart) fits = false;
    for (int32_t part = first; fits && part <= last; ++part) {
      if (parts->size() >= kMaxListedParts) fits = false;
      else parts->push_back(part);
    }
  }
  delete range;
  return fits;
}

// A SIZE number: the word up to its blank, in inches when the character two
// places after its "*" is "I".
float sizeNumber(std::string_view word) {
  float value = static_cast<float>(std::atof(std::string(word).c_str()));
  const size_t star = word.find('*');
  if (star != std::string_view::npos && star + 2 < word.size() && word[star + 2] == 'I')
    value *= kMillimetresPerInch;
  return value;
}

// The next blank-separated word from *at on.
std::string_view nextWord(std::string_view text, size_t* at) {
  while (*at < text.size() && text[*at] == ' ') ++*at;
  const size_t start = *at;
  while (*at < text.size() && text[*at] != ' ') ++*at;
  return text.substr(start, *at - start);
}

// The sections "P<n>" of the part in the base layer and every overlay layer
// go.
void deletePart(EngineContext* workspace, int part) {
  for (int k = 0; k <= layerCount(workspace); ++k) {
    ItemTreeNode* layer = findLayerWorkSection(workspace, k);
    clearStatus(engineStatus());
    if (layer == nullptr) continue;
    if (ItemTreeNode* section = partSectionIn(workspace, layer, part)) deleteItemByNumber(layer, section->firstNumber);
  }
}

// The standard-design menus above `keep` go, the highest first.
void trimStandardMenus(EngineContext* workspace, int keep) {
  for (int menu = stdMenuCount(&workspace->variables.store, engineStatus().statusCode);
       menu > std::max(keep, 0); --menu)
    if (deleteStdMenu(workspace, menu) == 0) break;
}

// The layer sections above `keep` (":O<k>", the highest first) go.
void trimLayers(EngineContext* workspace, int keep) {
  // With 4 layers and keep 2, layers 4 and 3 go and the count becomes 2. A keep below 0 or not
  // below the count changes nothing.
  const int count = layerCount(workspace);
  if (keep < 0 || keep >= count) return;
  for (int k = count; k > keep; --k) {
    ItemTreeNode* layer = findLayerSection(workspace, k);
    clearStatus(engineStatus());
    if (layer != nullptr) deleteItemByNumber(workspace->root, layer->firstNumber);
  }
  setLayerCount(workspace, keep);
}

// The undo list loses every step from the newest down to and including
// `last`; the redo list goes too.
void cutHistoryAt(EngineContext* workspace, UndoGroup* last) {
  UndoState& undo = workspace->undo;
  UndoGroup* cut = undo.undoList;
  int freed = 1;
  // The group `last` must be on the undo list, since the walk has no other end. For the steps G5,
  // G4, G3, G2 and last G3, freed is 3 and G2 becomes the newest.
  for (UndoGroup* g = cut; g != last; g = g->next) ++freed;
  undo.undoList = last->next;
  // Without this cut, freeing the chain would run on into the older steps that stay.
  last->next = nullptr;
  if (undo.undoList != nullptr) undo.undoList->previous = nullptr;
  // A mark on a step about to be freed moves to the newest step left.
  for (UndoGroup* g = cut; g != nullptr; g = g->next)
    if (undo.compactionMark == g) undo.compactionMark = undo.undoList;
  freeUndoGroups(workspace, &cut);
  freeUndoGroups(workspace, &undo.redoList);
  undo.redoCount = 0;
  undo.undoCount = std::max(undo.undoCount - freed, 0);
}

}  // namespace

void beginImportCommand(EngineContext* workspace, EngineView* view, const std::vector<double>& numbers) {
  if (workspace->undo.importDepth >= kImportStackSlots) return (void)engineStatus().statusCode.set(status::UIVNUM);
  // An odd number at the end belongs to no pair and is skipped: of 5 numbers 4 are tested. Both
  // tests come before the range is made, so a refused command leaves no open range behind.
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
        if (leftOutOfImportBox(workspace, part)) continue;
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
    if (record->savedVariable == 0 && record->commandCode == kEndImportCode) closing = record;
  if (closing == nullptr || box.xmax < box.xmin) return;
  // Both ends of the import get the box, because undoSectionRecord adds a record's box to the area
  // to redraw whichever end it undoes.
  closing->box = box;
  if (UndoRecord* opening = matchingBeginImport(newest)) opening->box = box;
}

void cancelImport(EngineContext* workspace, EngineView* view) {
  UndoGroup* openingGroup = nullptr;
  UndoRecord* opening = matchingBeginImport(workspace->undo.undoList, &openingGroup);
  if (opening == nullptr) return;
  // A copy, as the opening record is freed with the history further down while the text is still
  // searched for SIZE.
  const std::string text = opening->commandText.substr(0, 255);
  std::vector<int> parts;
  if (!listedParts(text, &parts)) return (void)engineStatus().statusCode.set(status::UIDVAL);
  int keepCount = 0;
  int keepMenus = 0;
  int keepLayers = 0;
  const size_t sn = text.find("SN");
  // "SN 12 2 1" gives 12, 2 and 1, read from three places after the S; missing numbers stay 0. Of
  // keepCount the code below uses just whether it is 0.
  if (sn != std::string::npos && sn + 3 <= text.size())
    std::sscanf(text.c_str() + sn + 3, "%d %d %d", &keepCount, &keepMenus, &keepLayers);
  int d1 = 0;
  int d2 = 0;
  if (const size_t dn = text.find("DN "); dn != std::string::npos) {
    size_t at = dn + 3;
    const std::string_view word = nextWord(text, &at);
    // "DN 5..8" gives 5 and 8; "DN 5" gives 5 for both.
    const size_t dots = word.find("..");
    d1 = std::atoi(std::string(word.substr(0, dots)).c_str());
    d2 = dots == std::string_view::npos ? d1 : std::atoi(std::string(word.substr(dots + 2)).c_str());
    if (d1 > 0 && (d2 > kHighestImportPart || d2 - d1 >= static_cast<int>(kMaxListedParts)))
      return (void)engineStatus().statusCode.set(status::UIDVAL);
  }

  int count = workspace->partCount;
  // The count falls back to just below the imported parts. With 20 parts and the list 11, 12 it
  // becomes 10 when keepCount is not 0. With keepCount 0 the second listed part sets the limit, so
  // the list 1, 2, 3 gives 1.
  if (count <= 1) count = 1;
  else if (keepCount != 0 && !parts.empty()) count = parts[0] - 1;
  else if (keepCount == 0 && parts.size() >= 2) count = parts[1] - 1;

  // The checks that can refuse the cancel lie above. From here on the steps are freed, opening and
  // openingGroup included, and neither may be used again.
  cutHistoryAt(workspace, openingGroup);
  for (const int part : parts) deletePart(workspace, part);
  if (d1 > 0)
    for (int part = d1; part <= d2; ++part) deletePart(workspace, part);
  workspace->partCount = count;
  setNumberVariable(&workspace->variables.store, engineStatus().statusCode, "STDR.NPARTS",
                    static_cast<float>(count));
  setCurrentPartNumber(workspace, count);

  if (view != nullptr) view->targetCursor = undoBaseCursor(workspace);
  trimStandardMenus(workspace, keepMenus);
  trimLayers(workspace, keepLayers);
  updatePartBoxes(workspace, view, 2);

  if (const size_t size = text.find("SIZE"); keepCount == 0 && size != std::string::npos && !parts.empty()) {
    size_t at = size + 4;
    float n[4] = {};
    // "SIZE 0 0 100 50" is read as xmin, ymin, xmax, ymax and then put into the member order of
    // the box, giving x from 0 to 100 and y from 0 to 50.
    for (float& value : n) value = sizeNumber(nextWord(text, &at));
    const BoundingBox box{n[0], n[2], n[1], n[3]};
    const int part = parts[0];
    setPartSizeSection(workspace, part, box);
    if (part >= 1 && part <= kMaxPartNumber) workspace->parts[static_cast<size_t>(part)].box = box;
    setPartCopyCount(workspace, part, 1);
  }
  resetDirtyRegions(view);
  setUndoFlag(1);
  clearStatus(engineStatus());
}

}  // namespace engine
