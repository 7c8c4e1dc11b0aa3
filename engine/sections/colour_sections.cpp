/*
 * Climbs the section tree from a node to the nearest section whose class yields a colour, and
 * hands back that section, its colour and whether it is stroked only.
 */
#include "engine/sections/colour_sections.h"

#include "engine/sections/section_tree.h"

namespace engine {

namespace {

constexpr int16_t kFirstColourClass = 900;
constexpr int16_t kLastColourClass = 1999;
constexpr int16_t kFilledMode = 10;
constexpr int kFilledOnly = 3;

}  // namespace

ColourSection enclosingColourSection(const ItemTreeNode* node, int mode) {
  while (node && !node->record) node = node->parent;
  for (; node && node->record; node = node->record->parentSection) {
    const SectionRecord& r = *node->record;
    if (r.sectionClass < kFirstColourClass || r.sectionClass > kLastColourClass) continue;
    // Class 1005 gives colour 5; classes 900 to 1000 give 0, so the search goes on to the parent
    // section.
    const int16_t colour = r.sectionClass > 1000 ? static_cast<int16_t>(r.sectionClass % 1000) : 0;
    if (colour <= 0) continue;
    // A section's fill mode is kept in its margin mode.
    if (mode == kFilledOnly && r.marginMode < kFilledMode) continue;
    return ColourSection{node, colour, r.marginMode < kFilledMode};
  }
  return ColourSection{};
}

}  // namespace engine
