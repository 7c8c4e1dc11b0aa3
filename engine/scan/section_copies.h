#pragma once
// Copies of whole sections into trees of their own: a section's content
// copied into another section node, and a new tree of a section's items
// under a transform, the section nesting kept; the items of a section
// collected into a new tree; one part of a canvas as a workspace of its own.
#include <string>

#include "engine/base/item_filter.h"
#include "engine/base/transform2d.h"
#include "engine/context/workspace.h"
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

// Every item of the cursor's section that passes the filter (all without
// one), copied into a new tree with the nesting, empty and external
// sections kept; null when nothing was placed.
ItemTreeNode* collectSectionItems(const SectionCursor& cursor, const ItemFilter* filter = nullptr);

// A new workspace holding part n of the workspace's root (through the
// filter; without one the section classes "0..2,1000.." and the line types
// of the rule work): named by the name, the workspace as its parent, its
// folded section reset, the workspace's variables copied, mode 5 and the
// workspace's unit factor. Lines of line type 99 keep it.
WorkspacePtr makePartWorkspace(EngineContext* workspace, const ItemFilter* filter, const std::string& name,
                               int part);

}  // namespace engine
