#pragma once
// Section names and paths. A name is ten characters, blank-padded. A path
// leads from a starting section (held in a cursor) to another: a leading ":"
// starts at the workspace's root section, each "^" climbs one level, and names
// separated by ":" descend into sub-sections, passing into external sections
// as if they were ordinary ones. Errors are six-letter status words:
//   "USNNOT" a section (or the level above a "^") does not exist; the unique
//            name searches use it for "this candidate is free"
//   "USNLNG" a name in a path has more than 10 characters
//   "UISNAM" a bad character in a name, or a path ending in ":"
//   "USNDEF" no unique name can be made, or an unknown mode was asked
//   "UWSLEV" a path enters more external sections than a cursor can hold
#include <array>
#include <cstdint>

#include "engine/base/item.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;

using SectionName = std::array<char, kSectionNameLength>;

// The length of the path proper: the text before a ".VN" found after the
// first character, else the whole length (at most 4095 characters).
int pathTextLength(const char* text, int length);

// The out cursor addresses the section the path leads to; *status is set
// blank first, then to an error word (the cursor must not be used then).
void resolveSectionPathTo(const char* text, int length, const SectionCursor& start, SectionCursor* out,
                          platform::StatusWord* status);
// As resolveSectionPathTo, reporting through the interpreter's status word.
void resolveSectionPath(const char* text, int length, const SectionCursor& start, SectionCursor* out);
// From the current view's target cursor, else the current workspace's
// current section; with neither the out cursor is empty.
void findSectionByName(const char* text, int length, SectionCursor* out);
// As resolveSectionPath; a relative path not found is tried once more from
// the level above the start (unless the start is the current workspace's
// current section).
void findSectionFrom(const char* text, int length, const SectionCursor& start, SectionCursor* out);
// The section node the text leads to from that section, or null; the
// interpreter's status is not touched.
ItemTreeNode* lookupSection(EngineContext* workspace, ItemTreeNode* section, const char* text);
// The section of that name directly below the section (not one found deeper
// or elsewhere), or null; the engine's status word is left blank.
ItemTreeNode* lookupChildSection(EngineContext* workspace, ItemTreeNode* section, const char* name);
// From the workspace's current section; 1 on success, else 0 with the status
// reset to blank.
int resolveFromWorkspace(EngineContext* workspace, const char* text, SectionCursor* out);
bool resolveFromWorkspace(EngineContext* workspace, const char* text, int length, SectionCursor* out);
// The section's own item number; 0 on error (the status reset).
int16_t sectionNumberByPath(EngineContext* workspace, const char* text);
// As sectionNumberByPath, -1 on error.
int16_t sectionNumberByPathOrMinus(EngineContext* workspace, const char* text);
// True when the path fails (status reset) or the section is empty.
bool isSectionEmptyByPath(EngineContext* workspace, const char* text);
// Resolves ":L1" from the cursor; true when it exists.
bool hasMainLayerSection(const SectionCursor& cursor, SectionCursor* out);
// Finds the direct sub-section of that name in the section (the cursor's
// own section aside); an external match is entered (pushed on the cursor's
// stack). Returns whether one was found; status gets "UWSLEV" when the
// cursor's stack is full.
bool findChildSection(ItemTreeNode* section, const SectionName& name, SectionCursor* out,
                      platform::StatusWord* status = nullptr);

// Makes the node a named section (name: the text up to its first blank or
// control character, at most 10) with the number, inserted into the parent.
ItemTreeNode* defineSection(ItemTreeNode* node, const char* nameText, int16_t number, ItemTreeNode* parentRoot);
// A new section node (kind 2) named by the string's first 10 characters.
ItemTreeNode* newNamedSectionNode(const char* name);
// Gives the node a new record named prefix + number ("S12" for 1200, "S0150"
// for 150, "S350" for 350), the class, margin 0 and the parent section; the
// node's children are cleared.
void newNumberedSectionRecord(ItemTreeNode* parentSection, ItemTreeNode* node, int16_t number, const char* prefix,
                              int16_t sectionClass);
// A SECTION item in front (name letter + number, item number given, class 0)
// and an END item at the back of the list.
void wrapInSection(char letter, int nameNumber, int16_t itemNumber, Item** list);
// Makes the name unique among the sub-sections reachable from the cursor:
// mode 1 varies the characters after the name, mode 2 counts its numeric
// suffix up. Leaves the outcome in the interpreter's status and returns it.
platform::StatusWord uniqueSectionName(int mode, const SectionCursor& cursor, SectionName* name);
// Before inserting a copied section node: its number moves up to the first
// free one and, when a sub-section of the root has its name, one character
// after the name is set to "A", "B", ... until the name is free.
void makeSectionNameUnique(ItemTreeNode* node, ItemTreeNode* root);

}  // namespace engine
