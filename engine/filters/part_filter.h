#pragma once
// Item filters that keep to one part of a multi-part design.
namespace engine {

struct EngineContext;
struct ItemFilter;

// Resets the filter to pass everything; for a part of 1 or more it then lets
// through only the part's items: one item-number range per item number of
// the part (engine/layers/part_items), in the order given, each from that
// number to itself. Part 0 or less leaves the all-pass filter.
void makePartItemFilter(EngineContext* workspace, int part, ItemFilter* filter);

}  // namespace engine
