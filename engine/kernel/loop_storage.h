#pragma once
// Loops kept in the design: the loops found in a section are stored under it
// as sub-sections ("F1", "H1", "N1", ..., grouped under "OUTSIDE   ",
// "OUTSIDEN  ", "INSIDE    " and "NONLOOPS  " for the modes whose lists mix
// kinds), so that commands, plotting and die-making address them by name.
// Also the section-tree operations the loop code needs: a section's curve
// items collected into runs, the loops of two sections combined, children
// moved between nodes, item numbers shifted, the part number of a "P<n>"
// section and the nearest named ancestor.
//
// Everything runs on the engine thread under the engine lock.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/kernel/loops.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

// Copies of the lines, arcs and Beziers below the node in number order
// (external sections not entered), appended to the list.
void collectPathItemCopies(const ItemTreeNode* node, Item** out, Item** tail);
// The named sections directly below the node's content, in number order.
void namedChildSections(ItemTreeNode* node, std::vector<ItemTreeNode*>* out);

// findLoops on the items of a section tree (its sub-sections' items
// included; a sub-section of class 1001..1999 gives the loops' rank). Modes
// 4 and 10 work on copies and leave the section alone; the other modes
// empty the section node (its items now live in the loops). Returns false,
// the section untouched, for a mode this edition does not build.
bool findSectionLoops(int mode, float gap, ItemTreeNode* section, LoopSearch* out);

// Stores the loops (consumed) under the section: numbers from the section's
// last number + step, the step (29900 - (last + 10)) / count rounded down;
// modes 1, 8 and 9 open a group section whenever the kind changes. Each
// loop section's class is rank % 1000 + 1000 (0 for rank 0) and its margin
// mode the loop's margin value when level is not 0. A level other than 0
// and 10 marks the section itself as a loop section. Nothing happens when
// count is 0 (the list stays with the caller).
void storeLoops(ItemTreeNode* section, int16_t level, int mode, int openFlag, bool dropUnstyled, Loop** loops,
                int16_t count);

// findSectionLoops, then storeLoops under the section (mode 10: under the
// current view's section); the view's next number moves past the stored
// loops. Returns the current view (null without one). False in *found when
// the mode is not built.
EngineView* findAndStoreLoops(int mode, float gap, ItemTreeNode* section, LoopSearch* out, bool* found = nullptr);

// Mode 0 with holes merged into their outer loops, stored when any loop
// was found.
void storeSectionLoops(float gap, ItemTreeNode* section);

// Merges each loop of rank below 1000 into the kept loop before it, gives
// the kept loops the margin value and rank, and stores them (mode 0, level =
// margin).
void storeLoopsMergingHoles(ItemTreeNode* section, int16_t margin, int16_t rank, Loop** loops, int16_t count);

// Raises by one the numbers from `from` to `to` held in the tree (node
// ranges and leaf items), not entering named sections.
void shiftItemNumbers(ItemTreeNode* node, int16_t from, int16_t to);

// n for a section named "P<n>" at depth 3 (4 when the section its links lead
// to begins with "S"); -1 otherwise.
int sectionPartNumber(const ItemTreeNode* node, int depth);

// The node itself or its nearest ancestor with a section record; null when
// none.
ItemTreeNode* namedAncestor(ItemTreeNode* node);

// Loop sections (class 1001..1999 with a margin mode m of 1 or more) of the
// workspace's current section, class-992 sections skipped: the first one
// met with m above 9 becomes, with flag clear, margin mode 0 and class 1000
// (m = 10) or 0; with flag set and m = 10, class classValue. Loop sections
// with m of 10 or more nested in it become, with flag set, class classValue;
// otherwise class 1000 and margin mode 0 when the outer m is 10, else the
// outer section's former class and margin mode outer m - 10.
void normaliseLoopSectionClasses(EngineContext* workspace, int16_t classValue, bool flag);

// A chain of run nodes, linked through their parent field; each holds one
// run of items in its first-child field (an item list, not a subtree).
// Walks the section's items in number order (consumed; the section keeps an
// empty node): lines, arcs and Beziers join the current run; a SECTION ends
// it (mode 0: at the top level, or deeper when its name does not begin with
// a blank; mode 1: loop sections of class 1000..1999 with a margin mode
// above 0); runs are made counterclockwise; other items are freed.
void collectSectionRuns(ItemTreeNode* section, int mode, ItemTreeNode** chain);
// Frees a chain of run nodes with their items.
void freeSectionRuns(ItemTreeNode** chain);

// The destination is emptied and takes the source's children and kind; the
// source keeps no children and an empty box.
void moveRecordChildren(ItemTreeNode* source, ItemTreeNode* destination);

// The runs of both sections (the first released) are made into loops and
// stored under the second; with dropFrame the items of the first loop not
// strictly inside its box shrunk by 0.005 (a frame around everything) are
// dropped. The second section's loops are found again (mode 7) with the
// extra loops appended, and stored.
void mergeSectionLoops(bool dropFrame, ItemTreeNode* first, Loop** extraLoops, int16_t extraCount,
                       ItemTreeNode* second);

// The loops of the first section merged into the second: both sections'
// loops are found and stored (mode 0, holes merged); when the second has no
// contents (or an empty box) the first's loops move into it, otherwise the
// second holds the outline of their union. The first section is emptied.
void combineSectionLoops(float gap, ItemTreeNode* first, ItemTreeNode* second);
// The second section's region loses the part the first section's region
// covers: both sections' loops are found and stored, and the second holds
// the outline of what is left (a ring where the first lies inside it). The
// first section is emptied; so it is when either section has no contents.
void combineLoopsWithFrame(float gap, ItemTreeNode* first, ItemTreeNode* second);

}  // namespace engine
