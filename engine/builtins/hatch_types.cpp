/*
 * Keeps a list of the distinct hatch styles in the current workspace and decides when two styles
 * count as the same. The first request walks the section tree from the workspace's current section
 * down, adding a style only when no equal one is listed. Later requests get the same table until
 * it is released or another workspace is current. Changes to the sections do not refresh it, so it
 * must be released before a new walk can see them.
 */
#include "engine/builtins/hatch_types.h"

#include <cmath>
#include <memory>

#include "engine/base/bounding_box.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/parser/text_utils.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

// The slot owns the table. A pointer given out by hatchTypeTable ends with the next release, or
// with a request made under another workspace.
std::unique_ptr<HatchTypeTable>& hatchSlot() {
  static std::unique_ptr<HatchTypeTable> table;
  return table;
}

// The section classes the walk enters: 0..10, 12, 14..98 and 100 on.
bool walkedClass(int c) {
  return (c >= 0 && c <= 10) || c == 12 || (c >= 14 && c <= 98) || c >= 100;
}

void collectHatchTypes(EngineContext* workspace, ItemTreeNode* section, HatchTypeTable& table) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    ItemTreeNode* node = entry.section;
    // A node refused here is left out with everything below it.
    if (!node || !node->record || boxIsVoid(node->box) || !walkedClass(node->record->sectionClass)) return;
    if (node->record->sectionClass == kHatchGroupClass &&
        static_cast<int>(table.styles.size()) < kHatchTypeLimit) {
      HatchSpec style;
      if (readHatchSpec(workspace, node, &style) == 1) {
        bool known = false;
        for (const HatchSpec& s : table.styles) known = known || hatchStylesEqual(s, style, false);
        if (!known) table.styles.push_back(std::move(style));
      }
    }
    // An external node can contribute a style of its own, but the walk does not go into it.
    if (node->kind != kExternalNode) collectHatchTypes(workspace, node, table);
  });
}

bool sameText(const std::string& a, const std::string& b) {
  return sameTextIgnoreCase(a.c_str(), b.c_str());
}

// Hatch angles compare with a negative angle taken as its turn plus 360.
bool sameAngle(float a, float b) {
  // An angle of -90 is taken as 270, so the two compare as equal.
  const float x = a < 0.0f ? a + 360.0f : a;
  const float y = b < 0.0f ? b + 360.0f : b;
  return std::fabs(x - y) < 0.001f;
}

}  // namespace

const HatchTypeTable* hatchTypeTable() {
  std::unique_ptr<HatchTypeTable>& slot = hatchSlot();
  EngineContext* workspace = currentWorkspace();
  if (slot && slot->workspace != workspace) slot.reset();
  if (slot || !workspace) return slot.get();
  slot = std::make_unique<HatchTypeTable>();
  slot->workspace = workspace;
  collectHatchTypes(workspace, workspace->currentSection.section, *slot);
  return slot.get();
}

void releaseHatchStyleTable() {
  hatchSlot().reset();
}

// Without `full`, layer settings and offsets are left out, so the table lists styles that differ
// only in these once, as first met. Fields that the options switch off are not compared either.
bool hatchStylesEqual(const HatchSpec& a, const HatchSpec& b, bool full) {
  if (!sameText(a.name, b.name) || a.outlineOn != b.outlineOn || a.noHatch != b.noHatch ||
      a.patternOption != b.patternOption)
    return false;
  const bool lines = a.noHatch == 0;
  // Spacing and angle count only while hatch lines are drawn without a pattern; two styles with
  // noHatch set may differ in both and still be equal.
  if (lines && a.patternOption == 0 &&
      (std::fabs(a.spacing - b.spacing) > kPointTolerance || !sameAngle(a.angle, b.angle)))
    return false;
  if (a.patternOption == 1 &&
      (!sameText(a.patternFile, b.patternFile) || std::fabs(a.scale - b.scale) > kPointTolerance))
    return false;
  if (lines &&
      (a.crossHatch != b.crossHatch || (a.crossHatch != 0 && !sameAngle(a.crossAngle, b.crossAngle))))
    return false;
  if (a.strokeType != b.strokeType) return false;
  // The stroke type decides which fields describe the line: colour, join, cap and width when it is
  // set, otherwise line type, pen and subtype.
  if (a.strokeType != 0) {
    if (a.strokeCmyk != b.strokeCmyk || a.join != b.join || a.endCap != b.endCap ||
        std::fabs(a.strokeWidth - b.strokeWidth) > kPointTolerance)
      return false;
  } else if (!sameText(a.lineType, b.lineType) || a.pen != b.pen || a.subtype != b.subtype) {
    return false;
  }
  if (a.fillOption != b.fillOption || (a.fillOption != 0 && a.fillCmyk != b.fillCmyk)) return false;
  if (!full) return true;
  if (a.useLayer != b.useLayer ||
      (a.useLayer != 0 && (!sameText(a.layerName, b.layerName) || a.layerColour != b.layerColour ||
                           a.layerBlank != b.layerBlank)))
    return false;
  // The offsets compare exactly (an unordered pair counts as different).
  if (a.useOffsets != b.useOffsets) return false;
  return a.useOffsets == 0 || (a.offset1 == b.offset1 && a.offset2 == b.offset2);
}

}  // namespace engine
