#pragma once
// The stroke and fill commands on graphic groups (colour_commands.h gives
// the conventions): STROKE restrokes the graphic groups of a section (or
// reports the stroke of the first stroked one), CHSTROKE and CHFILL change
// the stroke and fill of the groups named by the item references, GFILL
// fills the closed loops of the referenced items as a new "FILL" group,
// GSTROKE strokes the referenced groups and line chains as a new "ST" group,
// OUTLNTEXT turns texts into an outline group "OT" and SENDBACK makes an item the first (drawn first, behind the others) of
// the first chunk section of a large section.
//
// The walk the graphics commands share goes through the real section tree:
// the target section's entries (or, when the command line has item
// references, the referenced entries of their sections), each section
// entry with its depth (1 for the entries of the section worked on) and
// each section's end at the same depth; a section placing another design is
// reported but never entered.
#include <cstdint>
#include <functional>

#include "engine/base/item.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineView;
struct ItemListEntry;
struct ItemTreeNode;
struct Loop;

enum class GroupVisit { Enter, Skip, Stop };

struct GroupWalkVisitor {
  // A section entry at its depth.
  std::function<GroupVisit(ItemTreeNode* section, int16_t depth)> enter;
  // The end of a section entry (entered or not), at its depth.
  std::function<void(ItemTreeNode* section, int16_t depth)> leave;
  // An item entry, the section holding it and that section's depth; false
  // ends the walk.
  std::function<bool(Item* item, ItemTreeNode* owner, int16_t depth)> item;
};
// The item references of the command line (the leading argument), from
// the view's target section; null when there are none. False with the
// status of a path lookup.
bool commandReferences(const CommandCall& call, ItemListEntry** out);
// Walks the target section, or with refs (kept by the caller) the
// referenced entries of their sections. False when a visit stopped it.
bool walkGraphicGroups(ItemTreeNode* target, const ItemListEntry* refs, const GroupWalkVisitor& visitor);

// Copies of one loop's items (from its tree when it has one).
Item* loopItemCopies(const Loop& loop);
// The number of a section node in its parent section.
int16_t sectionEntryNumber(const ItemTreeNode* section);
// Grows the pending redraw box by the section's box widened by margin.
void growPendingRedraw(const ItemTreeNode* section, float margin);
// Repaints the pending redraw area in the view (nothing without a screen).
void repaintPendingInView(EngineView* view);
// A new sub-section `name` numbered 1.00 holding all of the section's
// content: class copied, mode 0, width 0.
ItemTreeNode* pushContentIntoSection(EngineContext* workspace, ItemTreeNode* section, const char* name);

// STROKE [CLAss n] [STROKE s] [SWIDth w] [FILL] [VARiable a [b [c]]]
// [SECtion path].
void strokeCommand(const CommandCall& call);
// CHSTROKE refs [CMYK c m y k [name]] [STROKE s] [SWIDth w].
void chStrokeCommand(const CommandCall& call);
// CHFILL refs [CMYK c m y k [name]].
void chFillCommand(const CommandCall& call);
// GFILL refs ITEMREF ... [CMYK c m y k [name]]: "UFKEND" without a loop.
void gFillCommand(const CommandCall& call);
// GSTROKE refs ITEMREF ... [CMYK ...] [STROKE s] [SWIDth w].
void gStrokeCommand(const CommandCall& call);
// OUTLNTEXT refs ITEMREF ...: the referenced texts as outline group "OT"
// (class 1000), a section "CH1", "CH2", ... per character drawn as a fill
// area. MIDPT (etching paths) answers "UICSYS".
void outlineTextCommand(const CommandCall& call);
// SENDBACK (path,n).
void sendBackCommand(const CommandCall& call);

void addPaintCommandHandlers(CommandHandlers& table);

}  // namespace engine
