/*
 * Cleans up and reverses the flat list of item copies that a scan collected. Nesting exists only
 * as SECTION and END entries in that list, so the reversal first parses it into a tree of nodes
 * and then writes the tree out backwards, which keeps each bracket pair around its own contents.
 * Entries hold bare item pointers, so whatever removes an entry must also free its item.
 */
#include "engine/item_commands/item_sequences.h"

#include <algorithm>
#include <utility>

#include "engine/geometry/line_bridges.h"

namespace engine {
namespace {

// One section of the sequence with its entries; children are either items
// or nested sections.
struct Node {
  CollectedEntry open;  // the SECTION entry (item null for the top)
  CollectedEntry close;
  std::vector<std::pair<CollectedEntry, int>> children;  // entry, or -1 and a node index
};

void reverseDirection(Item* item) {
  if (LineItem* line = asLine(item)) {
    reverseLineItem(*line);
  } else if (BezierItem* curve = asBezier(item)) {
    std::swap(curve->start, curve->end);
    std::swap(curve->control1, curve->control2);
  }
}

}  // namespace

void CollectedSequence::release() {
  for (CollectedEntry& e : entries) freeItem(&e.item);
  entries.clear();
}

void CollectedSequence::dropEmptySections() {
  if (entries.empty() || entries.front().item->kind != ItemKind::Section) return;
  // Removing a pair can leave the section around it empty, so the search starts again after each
  // removal: SECTION SECTION END END loses the inner pair first, then the outer one.
  bool changed = true;
  while (changed) {
    changed = false;
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
      const SectionItem* section = asSection(entries[i].item);
      if (!section || section->external || entries[i + 1].item->kind != ItemKind::End) continue;
      freeItem(&entries[i].item);
      freeItem(&entries[i + 1].item);
      entries.erase(entries.begin() + static_cast<long>(i), entries.begin() + static_cast<long>(i) + 2);
      changed = true;
      break;
    }
  }
}

CollectedSequence CollectedSequence::reversedCopy() const {
  // Parse into sections, then write each section's children backwards.
  std::vector<Node> nodes(1);
  // Stack of the nodes still open, as indices because nodes may reallocate while it grows. Entry
  // 0, the top, is not popped: an END without a SECTION becomes an ordinary child of the top.
  std::vector<int> open{0};
  for (const CollectedEntry& e : entries) {
    CollectedEntry copy = e;
    copy.item = copyItem(e.item);
    if (copy.item->kind == ItemKind::Section) {
      nodes.push_back(Node{});
      const int index = static_cast<int>(nodes.size()) - 1;
      nodes[static_cast<size_t>(index)].open = copy;
      nodes[static_cast<size_t>(open.back())].children.push_back({CollectedEntry{}, index});
      open.push_back(index);
    } else if (copy.item->kind == ItemKind::End && open.size() > 1) {
      nodes[static_cast<size_t>(open.back())].close = copy;
      open.pop_back();
    } else {
      reverseDirection(copy.item);
      nodes[static_cast<size_t>(open.back())].children.push_back({copy, -1});
    }
  }
  CollectedSequence out;
  auto emit = [&](auto& self, int index, bool mirror) -> void {
    Node& node = nodes[static_cast<size_t>(index)];
    int first = 30001, last = 0;
    for (auto& [entry, child] : node.children) {
      const Item* item = child >= 0 ? nodes[static_cast<size_t>(child)].open.item : entry.item;
      first = std::min<int>(first, item->number);
      last = std::max<int>(last, item->number);
    }
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
      CollectedEntry entry = it->second >= 0 ? nodes[static_cast<size_t>(it->second)].open : it->first;
      // Mirroring keeps the numbers ascending in the new order: 10, 20, 50 is written as 50, 20,
      // 10 and renumbered 60 - n, giving 10, 40, 50. The result stays between first and last, so
      // the cast loses nothing.
      if (mirror) entry.item->number = static_cast<int16_t>(first + last - entry.item->number);
      if (it->second >= 0) {
        out.entries.push_back(entry);
        self(self, it->second, true);
        if (nodes[static_cast<size_t>(it->second)].close.item)
          out.entries.push_back(nodes[static_cast<size_t>(it->second)].close);
      } else {
        out.entries.push_back(entry);
      }
    }
  };
  // The outermost section (the bracket of the source) keeps its place.
  emit(emit, 0, false);
  // The copies made while parsing now belong to the result; the source sequence is unchanged.
  return out;
}

}  // namespace engine
