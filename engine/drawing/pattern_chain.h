#pragma once
// The pattern chain: consecutive items of one patterned line type that
// continue each other and are expanded as one pattern, so that the pattern
// runs across their joints without restarting. The record lives in the item
// walk that yields the items (ItemWalk::patternChain) and survives from one
// expansion call to the next; the walk refreshes its scale and mirror flag
// before each call.
//
// Ownership: the pending chain belongs to the record until it is flushed;
// ending the walk frees a chain that was never flushed.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct EngineContext;

// Output modes under which patterned line types are prepared.
constexpr int kOutputResolve = 0;    // composite types become their base type
constexpr int kOutputExpand = 101;   // every composite type is expanded
constexpr int kOutputBurn = 102;     // only side bevels are expanded
constexpr int kOutputKeep = 103;     // composite codes are kept
constexpr int kOutputTools = 104;    // expanded, then sorted and typed for tools

struct PatternChain {
  ItemListPtr pending;                 // the chain collected so far
  Item* tail = nullptr;                // its last item (not owned)
  EngineContext* workspace = nullptr;  // where the chain was started
  float phase = 0.0f;                  // where the pattern stands at the next item's start
  int16_t patternLevel = 0;            // 2 or more keeps kinds 1..9 unexpanded
  int16_t bridgeSplit = 0;             // split pieces at their bridges
  uint8_t keepArcs = 0;                // clear: nearly straight arcs become lines
  float scale = 1.0f;                  // of the walk's current transform
  bool mirrored = false;               // the walk's transform mirrors
  Transform2D transform = identityTransform();  // the walk's current transform
  // Where pieces can still be seen, in the coordinates of the items handed
  // in (a plot's clip box): patterns are laid only along the parts of items
  // that reach it, with the phase they would have had. Empty: everywhere.
  BoundingBox reach{};
};

}  // namespace engine
