#pragma once
// Congruent editing: the master items of a selection and every instance of
// the same geometry elsewhere in the section (turned or mirrored as the
// options allow), each with the transform that carries the master onto it
// and its items in the master's order (engine/context/congruent_state.h).
// While instances exist, the undo recorder tells this subsystem before items
// change and after new ones are stored, and the editing commands bring every
// instance up to date with the master at their end. BEGINCONG, ENDCONG and
// CONGSEC reach it through these services.
//
// The master list and each instance's list correspond entry by entry; where
// an instance's list is shorter (a new master item could not be placed in
// it), the walk stops at its end and the instance is marked failed.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/transform2d.h"
#include "engine/context/congruent_state.h"
#include "engine/context/cursor.h"

namespace engine {

struct CongruentEditHooks;
struct EngineContext;
struct ItemListEntry;

// The candidate transforms carrying item p onto item q, in the order turn,
// turn reversed, mirror, mirror reversed, as the options allow.
std::vector<Transform2D> findCandidateTransforms(const MatchOptions& options, const Item& p, const Item& q);
// The item of the cursor's section that matches t (already transformed)
// within the tolerance, as a copy the caller owns; null when none.
Item* findMatchingItem(const Item& t, const SectionCursor& cursor, const ItemFilter* filter, int level,
                       float tolerance);

// Builds the master list from the selection (the whole section under the
// filter without one) and the instances, replacing any earlier state.
void beginCongruentEdit(EngineContext* workspace, const MatchOptions& options, const SectionCursor& cursor,
                        const ItemFilter* filter, const ItemListEntry* selection);
void endCongruentEdit(EngineContext* workspace);
// Copies the master items' current state into every instance, then adds
// the items of the list (those not yet master items) as new master items.
void replicateCongruentChanges(EngineContext* workspace, const ItemListEntry* list);
// replicateCongruentChanges without a list when the workspace has instances.
void replicateIfCongruent(EngineContext* workspace);

// The lines and curves of the section whose length is within x of the
// longest (copies, in reverse walk order), the longest length and how many
// lines and curves the section holds.
Item* longestSectionItems(ItemTreeNode* section, float x, float* longest, int* count);
// The sub-sections directly below the cursor's section grouped by
// congruent contents, in the order of their first members (CONGSEC).
SectionGroup* groupCongruentSections(const SectionCursor& cursor, const MatchOptions& options);
// Frees each group's copies and members (and, when asked, each member's
// section tree first) and the groups.
void freeSectionGroups(SectionGroup** list, bool freeSections);

// The undo recorder's hooks (only while instances exist).
void noteCongruentRange(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last);
void noteCongruentNewItem(EngineContext* workspace, const SectionCursor& cursor, int16_t number);
void noteCongruentNewRange(EngineContext* workspace, const SectionCursor& cursor, int16_t first, int16_t last);
void addCongruentEditHooks(CongruentEditHooks& hooks);

}  // namespace engine
