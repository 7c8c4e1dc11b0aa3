#pragma once
// The frame every geometry command shares: where a new item goes (its number
// and section), numbered groups of items, item references in command text,
// and the attributes and bridges of new lines.
//
// A new item's place comes, first match wins, from ITEm (number and optional
// step, in the view's section), from ITEMREF (a reference text resolved from
// the root, whose last component may name a user group "U%d" or a
// construction group "C%d" that is made when missing), or from the view's
// next item number. After storing, the view's next number moves on past the
// new item, narrowing the step before the next used number; when no room is
// left the view loses its numbering with the warning "WILNUM".
//
// Everything runs inside a command handler with the current workspace and
// view set; failures leave the six-letter status in the engine's status word.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"
#include "engine/command_params/type_params.h"
#include "engine/context/cursor.h"
#include "engine/sections/section_tree.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct BridgeSet;

inline constexpr int16_t kGroupFullNumber = 29500;  // a group whose last item reaches it is full

// Options of the frame, by option number.
inline constexpr int kOptionItem = 139;
inline constexpr int kOptionItemRef = 140;
// kOptionType: engine/command_params/type_params.h.
inline constexpr int kOptionSubtype = 247;
inline constexpr int kOptionVAngle = 284;
inline constexpr int kOptionBridge = 15;
inline constexpr int kOptionWidth = 290;

// What the last component of an item reference names.
enum ItemRefKind : int {
  kItemRefUnresolved = 0,  // the part's layer section is missing
  kItemRefUserGroup = 1,
  kItemRefConstructionGroup = 2,
  kItemRefOther = 3,  // a plain section name
};

// The fields of a LINE item from its number on, filled before it is stored.
// The subtype is carried for the callers that read it back; the stored LINE
// item has no field for it.
struct LineFields {
  int16_t number = 0;
  int16_t lineType = 0;
  int16_t pointage = 0;  // the bevel code for bevel line types
  uint8_t subtype = 0;
  uint8_t flag = 0;      // the bridge mode byte of the stored line
  BridgeSet* bridges = nullptr;
  SegmentGeom geometry;
};

// ---- storing ----

// Stores an item (no prefix) or a list as a new numbered group (prefix plus
// the number in whole units; class written into its record; the list
// renumbered from 1.00 by its size or keeping its numbers). Returns the
// section node that received it, or null: the item or list is then freed and
// the caller must not use it again.
ItemTreeNode* storeNewItem(const char* prefix, bool ignoreItemOption, Item* items, int16_t groupClass,
                           bool renumber);
// storeNewItem with class 0 and the list numbered afresh.
ItemTreeNode* allocItemNumber(const char* prefix, bool ignoreItemOption, Item* items);

// "UWSCUR" or "UILCUR" when the view's next number cannot be had.
[[nodiscard]] bool checkCurrentItemNumber();
// "UWSCUR" or "UISWRT" when new items cannot go into the cursor's section.
[[nodiscard]] bool checkSectionWritable(const SectionCursor& cursor);

// ---- item references ----

// Splits a reference text: the path before its last ":" and the last
// component, blank-padded to ten characters when it is a letter with a
// number 1..1999.
ItemRefKind parseItemRefText(const std::string& text, std::string* path, std::array<char, 10>* lastComponent);
// Resolves the ITEMREF option into a cursor and an item number (hundredths;
// 30001 for none), making a missing user or construction group.
ItemRefKind resolveItemRefParam(EngineContext* workspace, SectionCursor* cursor, int16_t* number);
// The item number of a new group after the last number of its section.
int16_t newGroupNumber(const EngineContext* workspace, bool construction, int lastNumber);

// Where the next new item of a user (or construction) group goes.
struct GroupChoice {
  std::string partName;  // "P%d" or empty
  char letter = 'U';
  int groupNumber = 0;
  int16_t groupItemNumber = 0;  // the group's number in its section
  int16_t itemNumber = 0;       // the item's number inside the group
};
// part < 0: the current part. False with "UILSEC" in *status when the last
// entry below the group range is not a section.
[[nodiscard]] bool chooseGroupForNewItemInPart(const SectionCursor& cursor, bool construction, int part,
                                               GroupChoice* out, platform::StatusWord* status);
// The same without a part, reporting into the engine's status word, or into
// a caller's status word.
[[nodiscard]] bool chooseGroupForNewItem(const SectionCursor& cursor, bool construction, GroupChoice* out);
[[nodiscard]] bool chooseGroupForNewItemStatus(const SectionCursor& cursor, bool construction, GroupChoice* out,
                                               platform::StatusWord* status);

// The section path a reference is written against: layer -1 the view's
// section without a trailing group, 0 or more that layer's path, below -1
// empty.
void referenceSectionPath(EngineContext* workspace, const EngineView* view, int layer, std::string* out);
// "(:U1,5)", "(:S:U:U1,5)" or "(:S:U:P2:U1,5)". A path holding characters of
// the reference grammar (parentheses, comma, quotes, control bytes) is
// refused with "UISNAM".
[[nodiscard]] bool formatItemReference(EngineContext* workspace, const EngineView* view, int layer, int part,
                                       bool construction, std::string* out);
[[nodiscard]] bool formatCurrentItemReference(int layer, int part, bool construction, std::string* out);

// ---- numbered groups ----

// A new empty group prefix + number at the ITEMREF place (else the view's
// section and next number); the view's next number becomes number + 1.00.
ItemTreeNode* createNumberedSection(const char* prefix);
// A new group as createNumberedSection holding copies of the source
// section's items under the placement (construction items only with the
// flag): nested sections become nested groups, a nested section of class 99
// is left out with its contents, the source's own bracket is not copied.
ItemTreeNode* copySectionIntoNewGroup(const char* prefix, ItemTreeNode* source, bool withConstruction,
                                      const Transform2D& placement);
// A new group as createNumberedSection holding copies of a template design's
// items under the placement: the sections directly below the template's root
// are dissolved (their items go into the group), deeper ones are recreated,
// sections of class 99 and construction items are left out.
ItemTreeNode* instantiateTemplateSection(const char* prefix, EngineContext* templateWorkspace,
                                         const Transform2D& placement);
// Makes the caller's node that group; false (the node stays with the caller)
// on failure.
[[nodiscard]] bool nameNewGroup(const char* prefix, ItemTreeNode* node);
// Letter then the decimal number, blank-padded to ten characters.
void formatGroupName(int number, char letter, std::array<char, 10>* out);
// Replaces a trailing "P<digits>" (or appends) with "P<part>". A suffix that
// does not fit the ten characters is refused with "USNLNG", the name as it was.
[[nodiscard]] bool setPartSuffix(int part, std::array<char, 10>* name);

// ---- lines ----

// Line type and pointage from the workspace's current pair and TYPe,
// SUBTYPE, VANGLE (bevel types) and POIntage.
void applyLineAttributes(const EngineContext* workspace, LineFields* fields);
// Bridges of a new line from BRIdge and WIDth, else automatic bridging.
void applyNewLineBridges(EngineContext* workspace, LineItem* line);
// Stores a new LINE item with the fields; the view's current point and angle
// follow its end. Returns the stored item (owned by the tree) or null.
LineItem* storeLineItem(LineFields* fields);
void setCurrentPoint(Point2D point);

}  // namespace engine
