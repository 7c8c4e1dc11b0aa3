/*
 * Merges a range of new colours into those ahead of it in the same array, compacting the kept ones
 * in place and writing them to the destination's variables. One tolerance is chosen from the total
 * count, and sameColour then decides each pair. treeUsesSectionClass can supply the test that
 * drops colours nothing needs.
 */
#include "engine/drawing/colour_merge.h"

#include <cmath>
#include <cstdlib>

#include "engine/sections/section_tree.h"
#include "engine/sections/type_renumbering.h"

namespace engine {

namespace {

struct ColourTolerance {
  double percent = 0.1;
  int component = 0;  // 0: the packed colours must be equal
};

ColourTolerance toleranceFor(int end) {
  if (end <= 50) return {0.1, 0};
  if (end <= 100) return {3.0, 1};
  return {3.0, 2};
}

int channel(COLORREF colour, int shift) { return int((colour >> shift) & 0xFFu); }

// Equality within a tolerance is not transitive, so the first match in table order decides. With a
// component tolerance of 1, channels 200 and 201 agree but 200 and 202 do not.
bool sameColour(const InkPercent& a, const InkPercent& b, const ColourTolerance& t) {
  if (std::fabs(a.cyan - b.cyan) > t.percent || std::fabs(a.magenta - b.magenta) > t.percent ||
      std::fabs(a.yellow - b.yellow) > t.percent || std::fabs(a.black - b.black) > 3.0)
    return false;
  const COLORREF ca = cmykToColorref(a), cb = cmykToColorref(b);
  if (ca == cb) return true;
  if (t.component <= 0) return false;
  for (int shift : {0, 8, 16})
    if (std::abs(channel(ca, shift) - channel(cb, shift)) > t.component) return false;
  return true;
}

bool hasName(const MergeColourEntry& e) { return !e.name.empty() && e.name[0] != '\0' && e.name[0] != ' '; }

}  // namespace

bool treeUsesSectionClass(ItemTreeNode* tree, int sectionClass) {
  if (!tree) return false;
  const bool rootIs = (tree->kind == kSectionNode || tree->kind == kExternalNode) && tree->record &&
                      tree->record->sectionClass == sectionClass;
  return rootIs || sectionClassUsed(tree, int16_t(sectionClass));
}

int mergeColourList(EngineContext* destination, const std::function<bool(int)>& classUsed,
                    std::vector<MergeColourEntry>& entries, int first, int end, std::vector<int>& map,
                    platform::StatusWord& status) {
  const ColourTolerance tolerance = toleranceFor(end);
  map.assign(size_t(end - first), -1);
  int count = first;
  for (int j = first; j < end; ++j) {
    int match = -1;
    // The search runs to count, not first, so two equal new colours share one entry.
    for (int i = 0; i < count && match < 0; ++i)
      if (sameColour(entries[size_t(i)].inks, entries[size_t(j)].inks, tolerance)) match = i;
    if (match >= 0) {
      if (!hasName(entries[size_t(match)]) && hasName(entries[size_t(j)]))
        entries[size_t(match)].name = entries[size_t(j)].name;
      map[size_t(j - first)] = match;
      continue;
    }
    // An unused colour keeps -1 in the map. The first new colour asks for class 1001, the 999th
    // for 1999, and the 1000th wraps to 1000.
    if (classUsed && !classUsed((j - first + 1) % 1000 + 1000)) continue;
    // count never passes j, so moving an entry down cannot overwrite one still to be examined.
    if (count != j) entries[size_t(count)] = entries[size_t(j)];
    map[size_t(j - first)] = count++;
  }
  if (count < kMaxColours)
    for (int i = first; i < count && status.isBlank(); ++i)
      storeColourVariables(destination, i + 1, entries[size_t(i)], status);
  // The vector is not shrunk: entries from this count on are leftovers.
  return count;
}

}  // namespace engine
