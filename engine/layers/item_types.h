#pragma once
// The item types of a multi-part design (a canvas, or a design with several
// part types), kept in workspace variables under "TYPES.": type i (from 1)
// has its name "TYPES.I<i>.NAME$", its id "TYPES.I<i>.ID" and its overlay
// list (overlay_lists.h), the whole item numbers of the top-level sections
// that belong to it (item 5.00 is listed as 5). This file reads and writes
// that table as a list of records, tests and extends the membership of
// sections and gives parts and types their display names. Which item
// numbers make up a part is in part_items.h.
//
// Lookups that find nothing leave the status word blank.
#include <cstdint>
#include <string>

namespace engine {

struct EngineContext;
struct LayerTable;

// Names of types and parts are cut to this many characters.
constexpr size_t kItemTypeNameLength = 60;

// One item type. A list of them is linked through next and freed with
// freeItemTypeList; the user interface also keeps them in vectors, where
// next stays null.
struct ItemTypeEntry {
  int32_t id = 0;
  std::string name;     // at most 60 characters
  std::string overlay;  // the overlay list text
  ItemTypeEntry* next = nullptr;
};

// A new entry: empty name and overlay, id 0, next null.
ItemTypeEntry* newItemTypeEntry();
// Frees every entry of the list; the head becomes null.
void freeItemTypeList(ItemTypeEntry** list);
// The first 60 characters of the name, or empty for null; nothing for a
// null entry.
void setItemTypeName(ItemTypeEntry* entry, const char* name);

// Reads types 1..itemTypeCount into a new list (a missing name is empty, a
// missing id 0) and returns the count; 0 and an empty list without a
// workspace.
int readItemTypes(EngineContext* workspace, ItemTypeEntry** out);
// Writes the list as types 1, 2, ... (name, overlay list and id of each),
// stores the count and deletes the groups of the types above it up to the
// old count; when no entry carries the current type's id the first entry's
// id (1 for an empty list) becomes current. 0 as soon as the workspace's
// variables are nearly full, or when a name or id could not be stored; 1
// otherwise.
int writeItemTypes(EngineContext* workspace, const ItemTypeEntry* list);

// "TYPES.NITEMS" up to 100, above it 100 there and the count in
// "TYPES.NITEM2" (deleted otherwise); the current type in "TYPES.CITEM" and
// "TYPES.CITEM2" by the same rule.
void setItemTypeCount(EngineContext* workspace, int count);
void setCurrentItemType(EngineContext* workspace, int id);

// The number of item types (16-bit) through count; true when above 0.
bool hasItemTypes(EngineContext* workspace, int16_t* count);
// Whether type t (1-based) lists item number n (hundredths) as n / 100.
// True as well without a workspace, without item types and for t outside
// 1..count.
bool itemTypeHasNumber(EngineContext* workspace, int16_t n, int t);
// Lists item number n (as n / 100) in the type with the id, when it does not
// yet; nothing when no type has the id.
void addNumberToItemType(EngineContext* workspace, int16_t n, int32_t id);

// The name of type t (its "NAME$", cut to 60 characters), else the default
// name of part 0; returns its length. The status word is left blank.
int itemTypeDisplayName(EngineContext* workspace, int t, std::string* text);
// The name of part p's type when the part has one (ownName: the name is not
// empty), else the default name of the part; returns its length.
int partTypeName(EngineContext* workspace, int part, bool* ownName, std::string* text);
// Nothing when text is not empty; else the workspace's file title without
// its native extension, followed by ":" and p when p > 0, the title cut so
// that the whole keeps within 60 characters.
void defaultTypeName(EngineContext* workspace, int part, std::string* text);

// The layer of the type with the id on the given side: among the layers
// (1..table.count) whose sections the type lists, in index order, the first
// whose side (its class in the table) equals side and that is not busy (with
// mode 1, a layer locked in the workspace is busy; *busy is then set and the
// search goes on). 0 when none.
int layerOfItemType(EngineContext* workspace, const LayerTable& table, int32_t id, int mode, int side, bool* busy);

}  // namespace engine
