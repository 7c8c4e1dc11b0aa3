#pragma once
// Services on item filters: the filter in another coordinate frame, the
// item-number range table of an item walk, and the overlay-lock adjustment of
// a filter on a canvas of parts.
#include <array>
#include <cstdint>

#include "engine/base/item_filter.h"
#include "engine/base/transform2d.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct SectionCursor;

// Item-number ranges (hundredths) that select the items directly in a walk's
// start section.
constexpr int kMaxWalkRanges = 800;
struct NumberRangeTable {
  int16_t count = 0;
  std::array<int16_t, kMaxWalkRanges> low{};
  std::array<int16_t, kMaxWalkRanges> high{};
};

// The out filter gets the filter's flags, level, classMode and partMode and a
// copy of its first list with the measured ranges in the transform's frame:
// SIZes, LENgths, RADiuss and WIDths scaled by its scale, ORIents turned
// (their start direction mapped without the offset). The windows are copied
// only for the identity. The out filter's old lists are freed.
void transformItemFilter(const ItemFilter* filter, const Transform2D& t, ItemFilter* out);

// The table gets the ranges of category 8 in order; count 0 when useFlag is
// not 1 or the category is absent. A category with more ranges than the table
// holds fills it and leaves "UIDSUR" in the status word given.
void collectNumberRanges(NumberRangeTable* table, int useFlag, const ItemFilter* filter,
                         platform::StatusWord& status);
// The single number of the section "RULEPATH" under the workspace root, or,
// when it is missing or empty, the numbers of "L1", "DIE" and "STRIP" that
// exist.
void setWalkRulePathRanges(EngineContext* workspace, NumberRangeTable* table);
// The numbers of the sections "L1", "DIE" and "STRIP" that exist.
void setWalkDieSections(EngineContext* workspace, NumberRangeTable* table);

// Adjusts category 8 of the filter to the overlay locks of the current
// workspace (modes 1, 3 and 4); a canvas whose parts lock differently from the
// workspace only gets partMode 1.
void applyPartLocksToFilter(ItemFilter* filter);
// Rebuilds category 8 as the place-holder range 10..20 followed by the item
// numbers of the overlay sections that the filter selects; numbers[j] is the
// number overlay j is selected by.
void setLayerNumberCategory(EngineContext* workspace, const int16_t* numbers, ItemFilter* filter);
// True when the filter has no category 8 or one of its numbers low, low + 100,
// ... up to high is a section of the workspace root with that name.
bool filterSelectsSectionNamed(EngineContext* workspace, const ItemFilter* filter, const char* name);

}  // namespace engine
