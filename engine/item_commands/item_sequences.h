#pragma once
// The collected sequence of a copy run: the item copies a scan yielded, in
// scan order, where a SECTION entry opens a nesting level and an END entry
// closes it. The sequence owns its items.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"

namespace engine {

struct CollectedEntry {
  Item* item = nullptr;
  int level = 0;         // nesting level before the entry (1: the top level of the copy)
  int16_t relative = 0;  // keep-numbers runs: the number relative to the first top-level entry
};

struct CollectedSequence {
  std::vector<CollectedEntry> entries;

  // Frees every item; the sequence becomes empty.
  void release();
  // Removes every SECTION that is directly followed by its END (sections the
  // filter left empty), external ones excepted, until none is left.
  void dropEmptySections();
  // A copy in reverse order with the section brackets kept: each section's
  // entries reversed, lines, arcs and Bezier curves reversed in direction,
  // and the numbers inside each reproduced section mirrored between its
  // first and last number.
  CollectedSequence reversedCopy() const;
};

}  // namespace engine
