#pragma once
// A selection filter written back as command options, so that a plot or a
// selection command made from a view's filter shows what the view shows:
// the kind words, one option per category with its ranges, and the graphics
// word, each after one blank, keywords in their shortest accepted spelling.
#include <string>

namespace engine {

struct ItemFilter;
struct RangeNode;

// The whole text. Lengths are divided by unitScale (the workspace's unit
// factor, 25.4 in an inch design; 1 without a workspace), angles turned from
// radians to degrees. Categories of section names, included files and
// windows hold no ranges and are not written.
std::string filterOptionText(const ItemFilter& filter, float unitScale);
// The kind part alone: STRAIGHT ARC BEZIER CON TEXT DIM ARR FILL STROKE
// IMAGE MAS for the flags that are set; FILL and STROKE only when just one
// of the two is set.
std::string filterKindWords(const ItemFilter& filter);
// The keyword of a category; empty for a category without one.
std::string filterCategoryKeyword(int category);
// One category: its keyword, a blank and its ranges separated by ",".
std::string filterCategoryOption(const RangeNode& first, float unitScale);

}  // namespace engine
