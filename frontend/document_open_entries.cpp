/*
 * Answers questions about a design by walking its stored items under the engine lock with the
 * workspace current. One template drives the item walk and hands each stored item to a visitor;
 * the line count and the search for rounded dimensions are two such visitors. The dimension search
 * expands each dimension's text, picks the free-standing numbers out of it and compares them with
 * the measured value. Items passed to a visitor stay the property of the workspace.
 */
#include "frontend/document_open_entries.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {
constexpr int kDoubleLineType = 99;
constexpr float kShortestLine = kPointTolerance;

// Hands every stored item of the tree (the workspace's whole tree when none
// is given), in walk order, to the visitor. The section and end marks the
// walk makes are freed here, not visited.
template <typename Visit>
void forEachStoredItem(EngineContext* workspace, Visit visit, ItemTreeNode* tree = nullptr) {
  // Visitors must not free the item they get, because the loop releases only the section and end
  // marks. A null tree means the workspace root, so callers for whom no tree means no items must
  // test for that first.
  SectionCursor cursor;
  setSectionCursor(workspace, tree != nullptr ? tree : workspace->root, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  for (;;) {
    Item* item = nextWalkItem(&walk);
    if (item == nullptr) break;
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) {
      freeItem(&item);
      continue;
    }
    visit(item);
  }
  // nextWalkItem takes the pointer's address, so the walk is ended here only when the pointer is
  // still set.
  if (walk != nullptr) endItemWalk(&walk);
}

// The cast matters: std::isalpha is undefined for a negative char, which a byte above 127 can be.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether the shown value is in inches: the dimension's own unit when it
// names one (odd dual-unit modes), else the workspace's unit.
bool inchValue(const EngineContext* workspace, const DimensionItem& dim) {
  const int mode = dim.settings[1];
  // Modes 1, 3, 5 and 7 mean inches and 2, 4, 6 and 8 do not; a mode outside 1 to 8 leaves the
  // choice to the workspace.
  if (mode >= 1 && mode <= 8) return mode % 2 == 1;
  return workspace->unitFactor > 10.0f;
}
}  // namespace

// Scans left to right, taking each run of digits and dots whole. "M8 x 1.25" gives only 1.25,
// because 8 touches the M; "10mm" gives nothing.
std::vector<double> numbersApartFromLetters(const std::string& text) {
  std::vector<double> numbers;
  size_t i = 0;
  while (i < text.size()) {
    const bool startsNumber = isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1]));
    if (!startsNumber) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < text.size() && (isDigit(text[i]) || text[i] == '.')) ++i;
    // The sign is looked at before the letter test, so in "A-5" the character before the minus
    // counts and the number is dropped.
    const bool negative = start > 0 && text[start - 1] == '-';
    const size_t before = negative ? start - 1 : start;
    // The index already stands behind the run, so this continue cannot loop on the same number.
    if ((before > 0 && isLetter(text[before - 1])) || (i < text.size() && isLetter(text[i]))) continue;
    double value = std::strtod(text.substr(start, i - start).c_str(), nullptr);
    numbers.push_back(negative ? -value : value);
  }
  return numbers;
}

int engineCountType99Lines(EngineContext* workspace) {
  if (workspace == nullptr || workspace->root == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, nullptr);
  int count = 0;
  forEachStoredItem(workspace, [&](Item* item) {
    if (item->kind == ItemKind::Line && item->typeCode == kDoubleLineType && itemLength(item) > kShortestLine)
      ++count;
  });
  return count;
}

namespace {

// The rounded dimensions of the tree (see engineFindRoundedDimensions), with
// the workspace current.
int collectRoundedDimensions(EngineContext* workspace, ItemTreeNode* tree, std::vector<const DimensionItem*>* found) {
  int count = 0;
  forEachStoredItem(
      workspace,
      [&](Item* item) {
        // This test also makes the cast to DimensionItem below valid.
        if (item->kind != ItemKind::Distance && item->kind != ItemKind::Radius && item->kind != ItemKind::Diameter)
          return;
        const auto* dim = static_cast<const DimensionItem*>(item);
        std::string text;
        expandValueField(workspace, *dim, text);
        const std::vector<double> numbers = numbersApartFromLetters(text);
        // A text without a free number, such as a pure word, is not counted as rounded.
        if (numbers.empty()) return;
        const double tolerance = inchValue(workspace, *dim) ? 0.0007 : 0.007;
        bool matches = false;
        // One close number is enough. In millimetres a value of 12.346 shown as 12.35 differs by
        // 0.004 and passes; shown as 12.3 it differs by 0.046 and is counted.
        for (double number : numbers)
          matches = matches || std::fabs(number - static_cast<double>(dim->value)) <= tolerance;
        if (matches) return;
        ++count;
        // The list borrows the pointers, so they hold only as long as the items stay in the
        // workspace.
        if (found != nullptr) found->push_back(dim);
      },
      tree);
  return count;
}

}  // namespace

int engineFindRoundedDimensions(EngineContext* workspace, EngineView* view, std::vector<const DimensionItem*>* found) {
  if (workspace == nullptr || workspace->root == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  return collectRoundedDimensions(workspace, nullptr, found);
}

int engineRoundDimItems(EngineContext* workspace, ItemTreeNode* tree, std::vector<const DimensionItem*>* found) {
  if (workspace == nullptr) return 0;
  // The null test is needed here, since the walk would take a null tree for the whole workspace.
  return callEntry(kContext, workspace, nullptr,
                   [&] { return tree != nullptr ? collectRoundedDimensions(workspace, tree, found) : 0; });
}

void engineRefreshSections(EngineContext* workspace, int mode) {
  // The three accepted modes all lead to the same refresh.
  if (workspace == nullptr || mode < 0 || mode > 2) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, nullptr);
  refreshWorkspaceBoxes(workspace);
}

}  // namespace engine
