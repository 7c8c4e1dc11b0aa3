#pragma once
// Outlines of the upper stripping board's elements and their relation to
// the lower board's holes: the closed outline a tool element (a block, a
// pusher, a set of upper stripping rules) occupies, the slot around an open
// path, a point inside a closed list, and whether a list lies mostly inside
// a hole.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The closed slot around an open path (not changed), half the width on
// either side with half circles round its ends, counterclockwise; null
// when either side's offset fails (a path of no length).
Item* slotAroundPath(const Item* path, float halfWidth);

// The closed outline of an element's items (not changed): upper stripping
// rules (186) stand for slots of at least the minimum thickness plus the
// extra offset, pusher active lines (188) for slots of 0.3556 when there
// are no rules, modifier lines (180, 181) are closed, small gaps between
// block lines (184) bridged; then the outline around everything is
// followed. A failed outline falls back to the box as four lines of type
// 190; null when the items have no extent.
Item* elementOutline(EngineContext* workspace, const Item* items, float minimumThickness, float extraOffset);
// elementOutline of the items below the section.
Item* sectionElementOutline(EngineContext* workspace, const ItemTreeNode* section, float minimumThickness,
                            float extraOffset);

// Whether the part of the list inside the closed outline of the section's
// items is longer than 0.3 times the list's length, or longer than 1.
bool isMostlyInside(const Item* list, const ItemTreeNode* section);

}  // namespace engine
