#pragma once
// Instruction panels: the numbered frames of an assembly-instruction sheet,
// each a section (class 910, "ASM" and a number) holding its frame
// "BORDER", its window "WSIZE<n>" (the box the step drawing sits in, with
// the empty-panel mark "CROSS" while the drawing is missing) and the step
// drawing "GEOM<anchor>". PANELMOVE moves a panel's drawing into another
// panel or copies the panel into a new window, PANELSEQ renumbers panels;
// FILLPANEL fills the closed region round a point with a colour.
//
// Sections are looked up by name; node pointers are not kept across edits.
// Engine thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct EngineGlobals;
struct ItemTreeNode;
struct SectionCursor;

inline constexpr int16_t kInstructionPanelClass = 910;
inline constexpr int16_t kEmptyPanelCrossClass = 912;
inline constexpr int16_t kVisibleWindowType = 210;
inline constexpr int16_t kHiddenWindowType = 99;
inline constexpr int16_t kPanelCrossType = 209;

// The section's name up to its first blank.
std::string panelSectionName(const ItemTreeNode* section);
// The entry number of a child section in its parent (0 when it is none).
int16_t childEntryNumber(ItemTreeNode* parent, const ItemTreeNode* child);
// Deletes every entry of the section.
void emptyPanelSection(ItemTreeNode* section);
// No section, or one without entries.
bool panelSectionIsEmpty(ItemTreeNode* section);
// The section's name, blank-padded (cut to ten characters).
void setPanelSectionName(ItemTreeNode* section, const std::string& name);

// The first child section directly in the section whose name begins with
// the text; null when there is none.
ItemTreeNode* findChildSectionByName(ItemTreeNode* section, std::string_view nameStart);

// The panel a reference of the parsed command names: the section path of the
// text entry (the root without one) resolved from the root and the section
// at the item number of the number entry (times 100) in it; null when the
// path or the number names no section.
ItemTreeNode* panelFromReference(EngineGlobals& g, const SectionCursor& root, int numberEntry, int textEntry);

// The number of the panel's "WSIZE" section (the digits after "WSIZE"; 1
// when there are none); 0 without a window section.
int panelNumberOf(ItemTreeNode* panel);

// The box of a section's lines (empty when it has none).
BoundingBox sectionLineBox(ItemTreeNode* section);

// Empties the panel's window section and draws the box again (line type 210
// when visible, 99 otherwise); while the drawing section "GEOM" is empty
// and the window visible, the empty-panel mark follows: the text "Panel"
// (with a blank and the number when it is above 0) at the centre, made at
// height 10 in the current font and scaled to 0.2 of the panel's width,
// and a cross of two lines of type 209 reaching 0.05 of the width either
// side, as section "CROSS" (class 912, item 5.00). Style 2 gives the window
// class 1000 + colour, margin mode 7 and the width as margin; another style
// above 0 clears them; style 0 leaves them.
void redrawPanelWindow(EngineContext* workspace, ItemTreeNode* panel, const BoundingBox& box, bool visible,
                       int style, int colour, float width);

// Renames the window section "WSIZE" + the number (ten characters at most)
// and redraws it in its own box, visible unless its first item is of line
// type 99.
void setPanelNumber(EngineContext* workspace, ItemTreeNode* panel, int number);

// The transform that fits the box into the target (fitBoxTransform with fit,
// no mirror, aspect 1 and no margin) and then
// moves the box's anchor point onto the target's: anchor a in 0..8, column
// a mod 3 (left, centre, right), row a div 3 (top, middle, bottom).
Transform2D anchorTransform(const BoundingBox& box, const BoundingBox& target, int anchor);

// The step numbers of a text: the words of 1 to 3 digits bounded by blanks
// or punctuation (equal to only when it is 1 or more), each replaced by the
// new number. Texts longer than 4095 characters are left as they are.
std::string replaceStepNumbers(const std::string& text, int only, int number);

// Moves the items that the option (spelled as written, DCENXY, DTOX ...)
// lists, from the base section, by the offset (noted for undo); with a new
// number above 0 the step numbers of their texts become it.
void moveWindowItems(EngineContext* workspace, EngineGlobals& g, const char* option, const SectionCursor& base,
                     Point2D offset, int oldNumber, int newNumber);

// The command handlers.
void panelMoveCommand(const CommandCall& call);
void panelSeqCommand(const CommandCall& call);
void fillPanelCommand(const CommandCall& call);

}  // namespace engine
