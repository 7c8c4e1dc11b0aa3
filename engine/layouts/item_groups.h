#pragma once
// The groups loose geometry is split into on its way into parts: each group
// a section tree of its own ("S" holding numbered sub-sections "S<k>" of up
// to 2000 items) with the dimensions, texts, arrows and images that belong
// to it, and the steps that build, merge and measure them.
//
// A group array owns its groups: a group holds its section tree and item
// lists by handle, freed when it goes or with freeItemGroups (freeItemGroup
// for one); groups move, they are not copied. The items filed into
// a group are copies; the sections they came from are not changed.
//
// Order of the grouping (groupLooseItems): collect the groups of a section
// (connected lines, arcs and curves), merge the groups that touch or
// overlap, attach the small loose items and the dimensions, and with
// mergeTouching merge close groups and make groups of the loose texts,
// arrows and images that are left.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemListEntry;
struct ItemTreeNode;

inline constexpr int kGroupArrayStep = 100;
inline constexpr int32_t kItemsPerGroupSubSection = 2000;

struct ItemGroup {
  ItemTreePtr section;                        // "S"; null until an item is filed
  ItemTreeNode* currentSubSection = nullptr;  // the "S<k>" that receives filed items
  int32_t subSectionCount = 0;
  int32_t itemsInSubSection = 0;
  int32_t totalItems = 0;
  int32_t code = 0;                  // class of the classed sub-section it came from, else 0
  ItemListPtr dimensionItems;
  ItemListPtr attachedItems;  // texts and arrows
  ItemListPtr imageItems;
  BoundingBox reachBox;    // the section's box with the attached items
  BoundingBox outlineBox;  // reachBox with the dimensions and images
};

static_assert(!std::is_copy_constructible_v<ItemGroup> && std::is_nothrow_move_constructible_v<ItemGroup>);

using ItemGroups = std::vector<ItemGroup>;

// A sub-section that stays whole: its section (in the tree walked) and the
// class of its outermost classed enclosing section.
struct ClassedSubSection {
  ItemTreeNode* section = nullptr;
  int16_t sectionClass = 0;
};

// The loose items a collection hands back (owned copies, chained lists).
struct LooseItemLists {
  std::vector<ClassedSubSection> subSections;
  Item* points = nullptr;      // lines and curves shorter than 0.005
  Item* dimensions = nullptr;  // kinds 5..8
  Item* textsAndArrows = nullptr;
  Item* images = nullptr;
};
void freeLooseItemLists(LooseItemLists* lists);

// Prunes the named sub-sections below the section (depth first) and removes
// those left without items; sections of class 901..909 are left whole.
void pruneEmptySections(ItemTreeNode* section);

// ---- records ----
bool isGroupEmpty(const ItemGroup& group);
void freeItemGroup(ItemGroup* group);
void freeItemGroups(ItemGroups* groups);
// A new empty group at the end; the array grows by 100 records at a time.
ItemGroup& appendItemGroup(ItemGroups* groups);

// Files the item (the group takes it) into the current sub-section, opening
// "S<k>" (item number k) when there is none or it holds 2000 items; the item
// is numbered by its place in the sub-section (hundredths).
void fileItemInGroupSection(ItemGroup* group, Item* item);

// reachBox = the section's box joined with the attached items' boxes;
// outlineBox = reachBox joined with the dimensions' and images' boxes.
void refreshGroupBox(ItemGroup* group);
void refreshGroupBoxes(ItemGroups* groups);
// Removes the empty groups at index `from` and above, keeping the order.
void compactGroups(ItemGroups* groups, size_t from);

// Whether the item comes within the tolerance of one of the items of the
// group's section (an end near it, or a crossing).
bool lineTouchesGroup(EngineContext* workspace, const Item& item, const ItemGroup& group, float tolerance);

// ---- merging ----
// The target takes the source's items (moving its sub-sections, or packing
// everything anew into sub-sections of 2000 when the two are fragmented),
// lists and code (when its own code is 1..999); the source is freed.
void mergeGroup(EngineContext* workspace, ItemGroup* source, ItemGroup* target);
// Both sections' boxes overlap within 0.1 and the first item of the smaller
// one (by width + height) starts inside the other's section.
bool groupsOverlap(EngineContext* workspace, const ItemGroup& a, const ItemGroup& b);
// Non-zero when the point lies inside the outline of the section's items,
// probed across its box along x and along y.
int pointInsideSection(EngineContext* workspace, Point2D point, const ItemTreeNode* section);
// Merges groups that lie close together: without force only while more than
// 150 groups remain; up to 10 passes.
void mergeNearGroups(EngineContext* workspace, bool force, ItemGroups* groups);

// ---- measures ----
// The larger side of the union of the outline boxes (a group whose outline
// box is 0.01 wide or less first takes its section's box).
float groupExtent(ItemGroups* groups);
// Width, height, centre x, centre y of each outline box.
std::vector<std::array<float, 4>> groupSizesAndCentres(const ItemGroups& groups);
// The gap between two boxes given as (width, height, cx, cy).
float groupBoxGap(const std::array<float, 4>& a, const std::array<float, 4>& b);

// ---- attaching loose items ----
// Moves the dimensions of the list into the groups they measure (three
// passes with a growing catch distance; in the first a dimension joining
// two groups merges them).
void attachDimensionsToGroups(EngineContext* workspace, ItemGroups* groups, Item** loose);
// Files the other items of the list into the nearest fitting group's
// section, with a tolerance growing from 0.005 up to at most 7.
void attachLooseItemsByDistance(EngineContext* workspace, ItemGroups* groups, Item** loose);

// ---- collecting ----
// Collects the groups of the section into the array (appending): lines,
// arcs and curves join the first group they touch or open one; with
// withLists copies of the short lines, dimensions, texts and arrows and
// images go to the loose lists and the non-empty classed sub-sections
// (unless they hold one dimension only) are listed whole instead of entered.
// singleGroup puts everything into one new group. At the workspace root the
// document-plot layers (classes 11 and 13) are passed over.
void collectGroups(EngineContext* workspace, ItemTreeNode* section, bool withLists, bool singleGroup,
                   ItemGroups* groups, LooseItemLists* loose);
// Makes groups of the loose texts and arrows (kind 1) or images (kind 2):
// each item a group, merged among themselves, then merged into the main
// groups that lie nearest; the rest are appended. The list is consumed.
void groupLooseList(EngineContext* workspace, Item** list, int kind, ItemGroups* groups);
// The index of the group whose item lies nearest to the probe (the point P,
// or the line from P to Q extended by catchDistance when Q lies 0.025 or
// more away), within 0.25 x catchDistance + 0.1; -1 when none.
int findGroupTouchingPoint(EngineContext* workspace, const ItemGroups& groups, Point2D p, Point2D q,
                           float catchDistance);

// The first group whose outline box meets the item's box grown by 0.05 and
// that holds an equal element: a line, arc or curve of its section with the
// same path, a text at the same place or an arrow with the same points among
// its attached items, a dimension of the same kind and points among its
// dimensions, an image with the same corners among its images. -1 when none.
int findUnitOfItem(EngineContext* workspace, const ItemGroups& groups, const Item& item);

// One item list per group of the section's items (by findUnitOfItem; items
// of no group are left out) in section-path order; each listed sub-section
// goes whole to the group of its first item (the last group when it has
// none). The caller releases the lists.
std::vector<ItemListEntry*> distributeItemsToGroups(EngineContext* workspace, const ItemGroups& groups,
                                                    const std::vector<ClassedSubSection>& subSections,
                                                    ItemTreeNode* section);

// Whether section a, shifted so that its box's lower left corner lies on
// b's, shows b's shape: each line or arc of a longer than 0.1 has a line of
// b of the same type and layer within 0.01 of its middle, but for fewer than
// a tenth of them whose lengths sum to less than 1.
bool sameShapeAfterShift(EngineContext* workspace, const ItemTreeNode* a, const ItemTreeNode* b);

// A section that repeats one pattern of groups: its number (from its name
// after the first two characters), the groups found, the period of the
// pattern in groups and how often it repeats; with keepTexts the item lists
// of the groups of one period as text.
struct RepeatRecord {
  int32_t number = 0;
  int32_t groupCount = 0;
  int32_t period = 0;
  int32_t repeats = 0;
  std::vector<std::string> texts;
};
inline constexpr int kMaxRepeatTexts = 251;
inline constexpr size_t kMaxItemListText = 3500;
// The section's groups (groupLooseItems merging touching groups) ordered by
// their first item; the period is the first group after the first that has
// its size (within 0.01) and its shape both ways. No groups: all 0.
void analyseRepeatedGroups(EngineContext* workspace, ItemTreeNode* section, bool keepTexts, RepeatRecord* out);
// The list as text: one "(path,ranges)" per entry, numbers in units.
std::string formatItemListText(const ItemListEntry* list, size_t limit);

// The grouping driver: the groups of the section with the small items and
// dimensions attached. mergeTouching merges only groups that touch (0.1)
// and lists the classed sub-sections whole; without it groups up to 3 apart
// merge. looseLeft tells whether short lines stayed loose.
ItemGroups groupLooseItems(EngineContext* workspace, ItemTreeNode* section, bool mergeTouching,
                           std::vector<ClassedSubSection>* subSections, bool* looseLeft);

}  // namespace engine
