/*
 * Sorts a linked list into rows or columns by repeated extraction: a seed is picked from the items
 * left, the items level with it are pulled out as one row, and that row is sorted and appended to
 * the output. The next pass sees just the leftovers. Positions are read from bounding boxes, no
 * item is created or freed, and the next pointers are rewritten once at the end.
 */
#include "engine/kernel/row_order.h"

#include <utility>
#include <vector>

#include "engine/base/tolerances.h"

namespace engine {

namespace {

constexpr float kTolerance = kPointTolerance;

BoundingBox boxOf(const Item* item) {
  if (const SectionItem* section = asSection(item)) return section->box;
  return BoundingBox{};
}

}  // namespace

void orderByRows(int corner, int layout, Item** list) {
  if (!list || corner < 1 || corner > 4 || layout < 1 || layout > 4) return;
  const bool rows = layout == kLayoutRows || layout == kLayoutSerpentineRows;
  const bool serpentine = layout == kLayoutSerpentineRows || layout == kLayoutSerpentineColumns;
  const bool left = corner == kRowsFromLowerLeft || corner == kRowsFromUpperLeft;
  const bool lower = corner == kRowsFromLowerLeft || corner == kRowsFromLowerRight;
  // Which side the rows (columns) start from, and which way each one runs.
  const bool fromLowSide = rows ? lower : left;  // bottom row, or left column, first
  // For corner 2 (lower right), layout 1 takes the bottom row first and runs it right to left,
  // while layout 2 takes the right column first and runs it upwards.
  bool ascending = rows ? left : lower;

  std::vector<Item*> remaining;
  for (Item* item = *list; item; item = item->next) remaining.push_back(item);
  std::vector<Item*> out;
  out.reserve(remaining.size());

  auto nearEdge = [&](const BoundingBox& b) {  // the edge towards the start side
    return rows ? (fromLowSide ? b.ymax : b.ymin) : (fromLowSide ? b.xmax : b.xmin);
  };
  while (!remaining.empty()) {
    size_t seed = 0;
    for (size_t i = 1; i < remaining.size(); ++i) {
      const float e = nearEdge(boxOf(remaining[i])), s = nearEdge(boxOf(remaining[seed]));
      if (fromLowSide ? e < s : e > s) seed = i;
    }
    const BoundingBox seedBox = boxOf(remaining[seed]);
    const float middle = rows ? (seedBox.ymin + seedBox.ymax) / 2.0f : (seedBox.xmin + seedBox.xmax) / 2.0f;
    // The row in reverse list order, the seed last.
    std::vector<Item*> row;
    std::vector<Item*> rest;
    for (size_t i = 0; i < remaining.size(); ++i) {
      if (i == seed) continue;
      const BoundingBox b = boxOf(remaining[i]);
      // With a seed from y 0 to 10 the middle is 5, so starting from the bottom an item whose ymin
      // is 4 joins the row and one at 6 waits for a later pass.
      const bool member = rows ? (fromLowSide ? b.ymin <= middle + kTolerance : b.ymax >= middle - kTolerance)
                               : (fromLowSide ? b.xmin <= middle + kTolerance : b.xmax >= middle - kTolerance);
      if (member) {
        row.insert(row.begin(), remaining[i]);
      } else {
        rest.push_back(remaining[i]);
      }
    }
    // The seed leaves the remaining items on every pass, which is what ends the outer loop.
    row.push_back(remaining[seed]);
    // A stable order by the centres along the row.
    auto centre = [&](const Item* item) {
      const BoundingBox b = boxOf(item);
      return rows ? (b.xmin + b.xmax) / 2.0f : (b.ymin + b.ymax) / 2.0f;
    };
    auto before = [&](const Item* a, const Item* b) {
      return ascending ? centre(a) < centre(b) - kTolerance : centre(a) > centre(b) + kTolerance;
    };
    // Equality within a tolerance is not transitive, so this comparison does not meet the ordering
    // std::sort requires; swapping neighbours copes with it.
    for (size_t i = 1; i < row.size(); ++i)
      for (size_t j = i; j > 0 && before(row[j], row[j - 1]); --j) std::swap(row[j], row[j - 1]);
    out.insert(out.end(), row.begin(), row.end());
    remaining = std::move(rest);
    if (serpentine) ascending = !ascending;
  }
  for (size_t i = 0; i < out.size(); ++i) out[i]->next = i + 1 < out.size() ? out[i + 1] : nullptr;
  *list = out.empty() ? nullptr : out.front();
}

}  // namespace engine
