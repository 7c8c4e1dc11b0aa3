#pragma once
// Repeated instances: a region declared once as groups of items, each with
// the transform that carries the first group onto it (engine/context/
// congruent_state.h holds the records in the workspace).
//   CONGDEF items [NEGate n] [ROTate a] [SCAle s] ... [LASt]
//       adds one group of the listed lines, arcs and Beziers; LASt completes
//       the definition: the groups' boxes, the offsets of the later groups'
//       transforms, the later groups' items in the first group's order and
//       the "GREY" output style set
//   CONG [UPDate] [items ITEMREF refs]
//       UPDate carries edits of first-group items into every group; ITEMREF
//       copies the listed items into every other group, as sections "C<k>"
//       inside a section "AR<n>" at each ITEMREF place
//   CONGEND
//       forgets the definition
// Codes: "UIRSEC" (an item that is not a line), "UILSPA" (more than 29,900
// items), "UILNEX" (no items; CONG before any CONGDEF), "UILINV".
//
// The item-copy entries and the groups come from process-wide pools
// (engine thread only).
#include <cstdint>
#include <string_view>

#include "engine/base/item.h"
#include "engine/context/congruent_state.h"
#include "engine/context/cursor.h"

namespace engine {

struct CommandCall;
struct CommandHandlers;
struct EngineContext;

// --- pools ---
ItemCopyEntry* newItemCopyEntry();
// Frees each entry's item copy and path, returns the entries to the pool and
// nulls the head.
void freeItemRefList(ItemCopyEntry** head);
// Releases the pooled entries and groups to the system (engine stop).
void freeItemCopyPool();
RepeatGroup* newRepeatGroup();
// Returns the group record (not its entries) to the pool.
void releaseRepeatGroup(RepeatGroup** group);
// Returns one entry to the pool without touching its item or path; the
// pointer is nulled.
void releaseItemCopyEntry(ItemCopyEntry** entry);
// Groups of congruent sections and their members, zeroed from their pools;
// released records (the pointer nulled) keep nothing they held. A released
// group's items and members are the caller's.
SectionGroup* newSectionGroup();
void releaseSectionGroup(SectionGroup** group);
SectionGroupMember* newSectionGroupMember();
void releaseGroupMember(SectionGroupMember** member);
// Returns a whole member list and nulls the head.
void releaseGroupMembers(SectionGroupMember** head);
// The entry appended after `after` (or, without one, made the head with the
// old list following; with no list, the list): the item pointer as given,
// the cursor copied.
ItemCopyEntry* appendItemCopyEntry(ItemCopyEntry** head, ItemCopyEntry* after, Item* item,
                                   const SectionCursor& cursor);

// --- the definition ---
void clearRepeatGroups(EngineContext* workspace);
// Records the closing CONGEND line when the definition is complete, then
// clears it.
void closeRepeatGroups(EngineContext* workspace);
// The overlay layer n of a section path from the root (":O<n>" or below
// it), else 0.
int overlayLayerOfPath(std::string_view path);
// 1 when no definition is complete; otherwise whether the first group holds
// an item of that number in the cursor's section.
bool isItemInActiveList(EngineContext* workspace, const SectionCursor& cursor, const Item& item);
// Instance picking: nothing sets the picking flag, so it answers 0.
int pickRepeatGroup(EngineContext* workspace);
// The UPDate part of CONG.
void updateRepeatGroups(EngineContext* workspace);
// The user line type that mirrors the code (made, as "<name>_mirror", when
// none exists; the code unchanged when no code is free).
int mirrorLineType(EngineContext* workspace, int code);
// The boxes of the groups grown by the gaps between them.
void computeGroupBoxes(EngineContext* workspace);

void congDefCommand(const CommandCall& call);
void congCommand(const CommandCall& call);
void congEndCommand(const CommandCall& call);

void addRepeatedInstanceHandlers(CommandHandlers& table);

}  // namespace engine
