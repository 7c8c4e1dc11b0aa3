/*
 * Turns a part number into the list of top-level section numbers that belong to it, and tests
 * whether a cursor's section is among them. The part number is first matched to an item type,
 * whose overlay text is then parsed into numbers; where type or text is missing or unusable, the
 * sections found in the root serve instead. Nothing is kept between calls, so a membership test
 * that reaches the list builds it anew from the variables and the tree.
 */
#include "engine/base/engine_status.h"
#include "engine/layers/part_items.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/overlay_lists.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {
constexpr int kMaxPartTypeNumber = 799;
constexpr size_t kMaxTopSections = 100;
}  // namespace

int partTypeIndex(EngineContext* workspace, int part) {
  if (!workspace) return 0;
  for (int i = 1;; ++i) {
    float id = 0.0f;
    platform::StatusWord read;  // the first identity that cannot be read ends the types
    if (!getNumberVariable(&workspace->variables.store, read, "TYPES.I" + std::to_string(i) + ".ID", id))
      return 0;
    // The stored number is cut to an integer before the comparison, so 3.7 matches part 3.
    if (static_cast<int>(id) == part) return i;
  }
}

void collectTopSectionNumbers(EngineContext* workspace, bool classFlag, std::vector<int16_t>* numbers) {
  if (!workspace || !workspace->root) return;
  ItemTreeNode* root = workspace->root;
  // The search starts behind 49, so 50 is the lowest number that can be found.
  for (int n = nextItemNumber(root, 49); n > 0 && n <= 25100; n = nextItemNumber(root, n)) {
    ItemTreeNode* node = findSectionNode(root, int16_t(n));
    if (!node) continue;
    if (classFlag && node->record->sectionClass <= 0) continue;
    numbers->push_back(int16_t(n));
  }
  // The limit counts what the caller had already put in the list, and going over it drops those
  // entries too.
  if (numbers->size() > kMaxTopSections) numbers->clear();
}

void partItemNumbers(EngineContext* workspace, int part, std::vector<int16_t>* out) {
  out->clear();
  if (!workspace) return;
  const bool skipMain = workspaceGlobals().partItemsSkipMain != 0 ||
                        (workspace->parentWorkspace && workspace->parentWorkspace->mode == 6);
  std::string text;
  const int type = part >= 1 && part <= kMaxPartTypeNumber ? partTypeIndex(workspace, part) : 0;
  if (type <= 0 || !itemTypeOverlay(workspace, type, text) || text.empty()) {
    collectTopSectionNumbers(workspace, false, out);
    return;
  }
  ItemTreeNode* main = workspace->root ? lookupSection(workspace, workspace->root, "S") : nullptr;
  const int16_t d = main ? main->firstNumber : int16_t(0);
  if (!skipMain) out->push_back(d);
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    if (i >= text.size()) break;
    // The numbers gathered so far stay in front of the ones appended here.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      collectTopSectionNumbers(workspace, false, out);
      return;
    }
    long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // The cap keeps a long run of digits from overflowing, and a capped value is still large
      // enough to be dropped below.
      value = std::min(value * 10 + (text[i] - '0'), 100000L);
      ++i;
    }
    while (i < text.size() && text[i] != ' ' && text[i] != ',') ++i;  // rest of the token
    // Whole numbers become hundredths: "12.5" is read as 12 and stored as 1200. 300 gives 30000
    // and is kept, 301 is dropped, so the cast to 16 bits cannot overflow.
    if (value * 100 > 30000) continue;  // beyond every item number
    const int16_t number = int16_t(value * 100);
    if (number != d) out->push_back(number);
  }
}

bool isNodeInPart(EngineContext* workspace, const SectionCursor& cursor, int part) {
  if (part == 0) return true;
  ItemTreeNode* top = cursor.section ? topLevelSection(cursor.section) : nullptr;
  if (!top || !top->record || top->record->sectionClass == 0) return true;
  std::vector<int16_t> numbers;
  partItemNumbers(workspace, part, &numbers);
  return std::find(numbers.begin(), numbers.end(), top->firstNumber) != numbers.end();
}

}  // namespace engine
