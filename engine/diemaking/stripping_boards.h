#pragma once
// The section layout of the two stripping boards, rebuilt after a workspace
// is restored. Older versions, and hand edits, leave the lower board
// (section "FSTRIP") and the upper board ("MSTRIP") in other layouts than
// the one the stripping code works on; the rebuilds re-file their lines:
//
//   FSTRIP:STRIPOUT:DIE:FIXED  the board outline (line type 175)
//   FSTRIP:STRIPIN:H<k>        one lower stripping hole each (line type 176)
//   FSTRIP:MOD:M<k>            hole-modifier outlines (line type 180)
//   FSTRIP:GEOM:U<k>:NL<k>     whatever else, kept in holding sections
//   MSTRIP:STRIPIN             tool elements standing over a lower hole
//   MSTRIP:STRIPOUT:GUL        the other tool elements
//   MSTRIP:AIRH:H<k>           upper air holes (line type 191)
//
// Removals and new sections are noted in the workspace's open undo group,
// when there is one. Everything runs on the engine thread under the engine
// lock; while a rebuild runs its workspace is the current one, with no view.
#include <cstdint>

#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The undo flag the rebuilds hand between their steps: the undo group is
// asked once, at the first change, whether records are wanted.
inline constexpr int kUndoNotAsked = -1;
inline constexpr int kUndoNotWanted = 0;
inline constexpr int kUndoWanted = 1;
// Asks the workspace's undo group when not asked yet; whether records are
// wanted.
bool undoRecordsWanted(EngineContext* workspace, int& undo);

// Section classes of the stripping boards.
inline constexpr int16_t kRebuildMarkClass = 99;  // filed already, or to be removed
inline constexpr int16_t kGroupSectionClass = 1000;
inline constexpr int16_t kBlockOutlineClass = 950;
inline constexpr int16_t kPinClass = 951;
inline constexpr int16_t kBlockPinClass = 952;
inline constexpr int16_t kAirHoleClass = 953;
inline constexpr int16_t kToolSectionClass = 700;

// Line types of the stripping boards.
inline constexpr int16_t kLowerBoardEdgeType = 175;
inline constexpr int16_t kLowerHoleType = 176;
inline constexpr int16_t kHoleInsideModifierType = 180;
inline constexpr int16_t kHoleOutsideModifierType = 181;
inline constexpr int16_t kBlockLineType = 184;
inline constexpr int16_t kUpperRuleType = 186;
inline constexpr int16_t kPusherBaseType = 187;
inline constexpr int16_t kPusherActiveType = 188;
inline constexpr int16_t kPusherClearanceType = 190;
inline constexpr int16_t kUpperAirHoleType = 191;

// The two stripping-tool updates a restore runs (unless it leaves out the
// scene): the lower board's sections, then the upper board's.
int refreshFStripTool(EngineContext* workspace);
int refreshMStripTool(EngineContext* workspace);

// --- the lower board ---

// Re-files the lines of FSTRIP into the lower board's layout; 1 when an old
// section was handled or modifier lines were taken, else 0 (also without
// FSTRIP or without board lines, when nothing changes).
int rebuildLowerBoardSections(EngineContext* workspace);

// The loops found under the analysis tree A (groups OUTSIDE, INSIDE and
// NONLOOPS) are moved directly under it and named "F<n>" (frame outlines,
// reaching within 8 of the frame box on every side) or "H<n>" (holes, made
// counterclockwise); the emptied groups are removed.
void nameBoardLoops(EngineContext* workspace, ItemTreeNode* loops);

// The loop of A that section P of FSTRIP already matches (same class,
// overlapping box, the right place for its kind, lines of the right type
// and the same shape), or null.
ItemTreeNode* findMatchingBoardLoop(EngineContext* workspace, ItemTreeNode* section, ItemTreeNode* loops);

// Files the section (detached, owned by the callee) into the parent's "MOD"
// as "G<k>" of class 1000, MOD made when missing.
void fileUnderModSection(EngineContext* workspace, ItemTreeNode* parent, ItemTreeNode* section);

// Cuts the list (consumed) into chains and files them as "M<k>" sections of
// class 1000 into FSTRIP:MOD, made when missing. undo: whether records are
// wanted.
void fileModifierOutlines(EngineContext* workspace, Item** list, bool undo);

// Takes the hole-modifier lines out of the section: loose lines of type 180
// and the tool sections (classes 700..799) made only of types 180, 190 and
// 203 with at least one 180 (the others of their lines are dropped); other
// sections are searched below. Each taken child counts. The taken type-180
// lines, in order (the caller owns them).
Item* collectModifierLines(EngineContext* workspace, ItemTreeNode* section, int& count, int& undo);

// The parent's holding section under its "GEOM" (made when missing): GEOM's
// last section while its last number is at most 294.99, else a new "U<k>"
// from 150.00 on.
ItemTreeNode* nextUngroupedSection(EngineContext* workspace, ItemTreeNode* parent);

// --- the upper board ---

// Element kinds of the upper board, as findStripInHoleFor takes them.
inline constexpr int kElementNone = 0;
inline constexpr int kElementGeometryTool = 1;
inline constexpr int kElementPin = 2;
inline constexpr int kElementBlock = 3;
inline constexpr int kElementBlockPin = 4;
inline constexpr int kElementLooseTool = 5;
inline constexpr int kElementRule = 6;
inline constexpr int kElementAirHole = 7;

// Re-files the tool elements of MSTRIP; 1 when anything was moved, else 0
// (also without MSTRIP).
int rebuildUpperBoardSections(EngineContext* workspace);

// Removes every child section of the section that holds nothing; count
// rises per removal.
void removeEmptyChildSections(EngineContext* workspace, ItemTreeNode* section, int& count, int& undo);

// The first lower stripping hole (a child of FSTRIP:STRIPIN) under the
// outline: a block's interior point inside it, for other kinds most of the
// outline inside it; the outline no more than 1.5 times the hole's width
// and height.
bool findStripInHoleFor(EngineContext* workspace, const Item* outline, int kind, ItemTreeNode** hole);

// Moves each block pin (class 952) among the section's children into the
// block ("BLK..." child) whose lines hold its centre, as "PIN<k>".
void fileBlockPins(EngineContext* workspace, ItemTreeNode* section, int& undo);

}  // namespace engine
