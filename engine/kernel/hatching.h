#pragma once
// Hatching the closed regions of a section: parallel straight lines at a
// spacing and an angle, kept where they fall inside the regions (holes stay
// empty because each outer loop is merged with its holes first) and inserted
// into a target section after its last item number.
#include <cstdint>

namespace engine {

struct EngineContext;
struct ItemTreeNode;

struct HatchStyle {
  int16_t lineType = 0;
  int16_t pointage = 0;
  uint8_t marker = 0;
};

// Fills the regions formed by the items of *section. Nothing is done for a
// spacing below 0.015 in absolute value or an empty section; a negative
// spacing draws one line, |spacing| above the regions' lowest point. The
// section's tree nodes are released (the slot becomes null) and its items
// are consumed. gap: the largest gap closed while finding the loops. With
// copyStyle the hatch lines take line type, pointage and marker from the
// section's first item, else from style. The pieces go into target with
// numbers after its last one, below 300.00 with wideNumbering, else below
// 150.00; the view's next item number moves past the target. More hatch
// lines than those numbers, or pieces that do not fit, give "UILSPA" and
// no hatch.
void hatchSectionRegions(EngineContext* workspace, float spacing, float angle, float gap, ItemTreeNode** section,
                         ItemTreeNode* target, bool wideNumbering, bool copyStyle, const HatchStyle& style);
// hatchSectionRegions with the narrow numbering.
void hatchSectionRegionsDefault(EngineContext* workspace, float spacing, float angle, float gap,
                                ItemTreeNode** section, ItemTreeNode* target, bool copyStyle,
                                const HatchStyle& style);

}  // namespace engine
