#pragma once
// The sections face finding files into a flat design's section, and the walk
// its passes take over that section. "NONFOL" holds copies of the creases no
// face follows (the creases themselves stay where they are); "SPLIT" holds
// the parts of lines cut where creases and cut lines cross (real parts of
// the design: the lines they came from were shortened).
//
// Every pass that reads the design's lines walks past "NONFOL", so those
// copies are never read again as creases, cut lines or interior lines, also
// when a design is folded a second time. A run that files a section that is
// already there replaces "NONFOL" and adds to "SPLIT", never making a second
// section of the same name.
#include <cstdint>
#include <functional>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// The section of the creases no face follows, and its number.
inline constexpr const char* kUnfollowedCreasesSection = "NONFOL";
inline constexpr int16_t kUnfollowedCreasesNumber = 30000;
// The section of the parts cut off crossing lines.
inline constexpr const char* kSplitLinesSection = "SPLIT";

// The direct sub-section of that name, or null.
engine::ItemTreeNode* findOwnSection(engine::ItemTreeNode* section, const char* name);

// As walkSectionTree (item-number order, depth 0 for a named section
// itself), passing over "NONFOL" and everything it holds.
void walkDesignSection(const engine::ItemTreeNode* section,
                       const std::function<void(const engine::SectionEntry& entry, int depth)>& visit);

// Copies of the section's lines (as the item scan gives them, untransformed)
// that keep takes, in scan order; the others are freed. Null without a
// workspace or section.
engine::ItemListPtr sectionLineCopies(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                                      const std::function<bool(const engine::Item& line)>& keep);

}  // namespace fold
