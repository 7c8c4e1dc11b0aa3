#pragma once
// Copies of whole sections into trees of their own: a section's content
// copied into another section node, and a new tree of a section's items
// under a transform, the section nesting kept.
#include "engine/base/transform2d.h"
#include "engine/sections/section_cursor.h"

namespace engine {

struct ItemTreeNode;

// Empties the target section and fills it with copies of the source's
// content (sub-sections as sections, in number order); the source's
// external sections are entered and copied as plain sections.
void copySectionItems(const SectionCursor& source, ItemTreeNode* target);

// A new tree (the caller frees it) of copies of the cursor's section under
// the transform, without construction and mask items. Dimensions are
// measured again; an arc the transform does not keep circular becomes arc
// pieces within 0.025, and more than one piece stand in a sub-section
// "A<number>" in its place, numbered from 1.00 by 1.00 (0.10 from 300
// pieces, 0.01 from 2990). Null when the cursor has no section.
ItemTreeNode* copySectionTransformed(const SectionCursor& cursor, const Transform2D& transform);

}  // namespace engine
