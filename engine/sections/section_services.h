#pragma once
// Services on whole sections for the commands: deleting sections by path,
// dropping class-99 sections, simplifying nesting (a section that holds one
// sub-section takes its content; a section's content pushed one level
// down), the crossing test of two trees, the rightmost line of a tree,
// counting external sections, part and class queries up the section chain,
// and small helpers (layer lists, part workspace names, masks from boxes).
//
// Entries are moved through the section tree's entry calls, so numbers,
// boxes and section links stay right.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/sections/section_cursor.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// Resolves the path from the workspace's current section and deletes that
// section with its content: 1; 0 with the status blank on a path error or
// for the root (which has no enclosing section).
[[nodiscard]] int deleteSectionByPath(EngineContext* workspace, std::string_view path);

// As deleteSectionByPath from the current view's target cursor (else the
// current workspace's current section); a path error stays in the status.
[[nodiscard]] int deleteSectionAtPath(std::string_view path);
// For each blank-separated token "path:name" (a name alone: the current
// section; ":name" the root) deletes the sub-sections directly in that
// section whose names the name abbreviates (equal without regard to case
// up to its length, the section's name going on with a blank or a
// lower-case letter). Returns how many were deleted; a path error stays in
// the status and ends the work.
int deleteSectionsByName(std::string_view text);
// A new copy (the caller frees it) of the item of that number directly in
// the section the path names from the current view or workspace, and the
// section's cursor; null with the status set when there is none.
Item* getItemByPath(std::string_view path, int16_t number, SectionCursor* cursor);

// The sub-sections of the node in number order: those of class 99 at depth
// 0 or below get class 0, deeper ones are deleted with their content; every
// section kept is handled the same way one level deeper.
void removeClass99Sections(ItemTreeNode* node, int depth);

// Drops empty sub-sections (and empty ones of the kept classes 903,
// 907..909, 991, 992 and 1001..2000, which are not collapsed themselves;
// others are collapsed first), then, when the section holds exactly one
// sub-section and no item, takes its content: for two sections of class
// 991; for a sub-section whose name begins with "LYR" under a section or
// ancestor whose name does; otherwise when the sub-section's class is none
// of the kept classes and the section's is not 100..1999. Unless the
// sub-section is of class 991, the section also takes its class, margin
// mode and margin.
void collapseSingleSection(ItemTreeNode* section);

// Moves the section's whole content into a new sub-section numbered 1.00
// with the name (10 characters, blank padded) and the section's class,
// margin 0; the section keeps only that child, which *out gets.
void pushContentIntoSubsection(ItemTreeNode* section, const char* name, ItemTreeNode** out);

// True when a line or arc of tree a crosses one of tree b (intersectSegments
// finds a point; lying along each other does not count). Nodes whose boxes
// lie more than 0.005 apart are not compared.
bool itemTreesIntersect(const ItemTreeNode* a, const ItemTreeNode* b);

// Descends into the child reaching farther right (the first on ties) down
// to a leaf; of its lines and arcs the one reaching farthest right gives its
// rightmost point (an end, or an arc's point at centre x + radius when its
// box reaches beyond the ends) and its segment. An empty tree gives
// (-1e10, 0) and false.
bool treeRightmostLine(const ItemTreeNode* node, Point2D* point, SegmentGeom* segment);

// The external sections in the section and its sub-sections (external
// content is not entered).
int countExternalSections(const ItemTreeNode* section);

// The next external section after item number `number` in document order,
// from the cursor's section: sub-sections are searched as they come, and a
// section searched to its end is left for the one holding it, after its own
// number. The cursor ends on the section holding the external section and
// *next gets its number: true. False with "UILNXT" when the topmost section
// (the one without an enclosing section) has nothing more; the cursor is then
// left as it was.
[[nodiscard]] bool nextExternalSection(int16_t number, int16_t* next, SectionCursor* cursor);

// The outermost section on the node's chain of enclosing sections (itself
// included) of class 700..799 or 900..1999; false when none.
bool findClassedAncestor(const ItemTreeNode* node, const ItemTreeNode** out, int16_t* sectionClass);
// Class 991 or 992, class 1000 with a margin mode above 0, or 1001..1999.
bool isSpecialClassSection(const ItemTreeNode* node);

// The part a section lies in, climbing the part sections (class 1001..1999,
// margin mode above 0) above the cursor's section: whether the outermost
// has a margin (its mode's last digit above 0) and two levels (mode above
// 9), its part number (class - 1000) and margin, and the outer part. True
// when a part or an outer part above 0 was found.
struct SectionPartInfo {
  bool hasMargin = false;
  bool twoLevel = false;
  int part = 0;
  float margin = 0.0f;
  int outerPart = 0;
};
bool sectionPartInfo(const SectionCursor& cursor, SectionPartInfo* info);

// Flags of the layers 1..250 a blank-separated list of numbers names; flag
// 0 is always set.
void parseLayerList(std::string_view text, std::array<uint8_t, 251>* flags);
// A workspace opened for an external section: its file name, one use, no
// root section and no next workspace.
void initSubWorkspace(EngineContext* workspace, const char* fileName);
// "-PartNumber-<n>".
std::string partWorkspaceName(int part);
// A new MASK item over the box: its centre, the box's width along x and its
// height across. The caller frees it.
MaskItem* maskItemFromBox(const BoundingBox& box);

}  // namespace engine
