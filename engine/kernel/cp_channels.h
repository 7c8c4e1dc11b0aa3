#pragma once
// The channel outlines of the counter-plate (CP) mode: every crease channel
// of the design gets a rounded outline (the tool radius round it, half
// circles at its ends) and a pointed outline (the channel's half width round
// it, bowed points at its ends), each with its item tree, in the channel
// records of the CP settings (cp_settings.h). With every setting 0 there
// are no channel items and so no outlines.
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/cp_settings.h"

namespace engine {

struct ItemTreeNode;

// The channel items of the CP settings: the items given beforehand (the
// scratch list, emptied) move into the out list, cut where the source
// crosses them. The source's double items (an item followed by its own
// reverse) between two channel items become slot lines (the settings'
// with-grain, cross-grain or slot-item lists); those away from channels
// become long cut pairs (cut items) or extra items of the settings; the
// items they leave (line type 99) are freed.
void collectChannelItems(Item** source, Item** channelItems);

// Builds the chain of channel records in the CP settings from the channel
// items (line type 99 items are freed; items whose side offsets collapse
// give no record). Each record owns its channel item; the out list receives
// a copy of every channel item that got a record, in order, owned by the
// caller.
void buildChannelOutlines(Item** source, Item** channelItems);

// The two outlines of one channel item s with the settings: the pointed one
// (null when a side offset collapses) and the rounded one (null when the
// tool radius leaves no sides). Both are closed and counterclockwise.
ItemListPtr channelPointedOutline(const CpSettings& settings, const LineItem& s);
ItemListPtr channelRoundedOutline(const CpSettings& settings, const LineItem& s);

// Cuts the channel item where the items of the tree cross it (more than
// 0.005 from its ends, within the tool radius of it): the item ends at the
// first place and copies of it run on from place to place, linked after it.
void splitChannelItemAtCrossings(const ItemTreeNode* tree, LineItem& item);

}  // namespace engine
