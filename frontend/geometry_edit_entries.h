#pragma once
// The front end's entries behind the geometry manager of the views: what a
// line left behind (the automatic-repeat status, the areas to redraw), the
// selection kept with an open undo step, the parameters a line uses and
// their types in the workspace's parameter menus, the unit conversion of a
// line, the reference the next item of a layer will bear, the parts a line
// works on, the class of a line type and the parts-changed flag.
//
// The engine keeps no list of the items its commands changed and runs no
// automatic repeat: the changed areas of a line are the whole view, and the
// repeat status is always the normal 0. It has no analysis of how a line
// uses its parameters and no converter of expressions between units: no
// parameter use is found and a line is converted to itself (its lengths
// carry their unit suffixes). Canvas parts are not part of this edition:
// without parts a line works on no part and references carry no part.
#include <cstdint>
#include <string>

namespace engine {

struct EngineContext;
struct EngineView;
struct HintRecord;
struct Item;

// The automatic-repeat status of the last command: 0 or 1 normal, 11
// geometry outside the primary area, any other value geometry of a kind the
// repeat does not support.
int16_t engineRepeatStatus(EngineContext* workspace);

// Under the engine lock: while an undo step is open, keeps the selection's
// item-list text (at most 3800 characters) with it; nothing for an empty
// selection.
void engineRecordSelectionForUndo(EngineContext* workspace, EngineView* view, const Item* selection);

// The areas of what the last lines changed go into the record (a full
// redraw); 0 when there is nothing (no workspace or record).
int engineCollectChangedAreas(EngineContext* workspace, EngineView* view, HintRecord* record);
// The boxes of the selected items go into the record; a full redraw when one
// of them has no extent.
void engineCollectSelectionAreas(EngineContext* workspace, EngineView* view, const Item* selection,
                                 HintRecord* record);

// How a parameter of the line is used: 0 none (the name is left empty), 1 as
// a distance, 2 as an angle or number.
int engineFindParameterUse(EngineContext* workspace, EngineView* view, const std::string& line, std::string* name);
// The stored type of the parameter of that name in the workspace's parameter
// menus: 0 angle or number, 1 distance, 2 angle or offset (a number whose
// negative values are lengths), 3 and above any other (a text; 255 for a
// name no menu holds).
int engineParameterTypeByName(EngineContext* workspace, const std::string& name);
// The menu and position (both from 1) of the parameter of that name; false
// when no menu holds it.
bool engineFindMenuParameter(EngineContext* workspace, const std::string& name, int* menu, int* position);
// Sets the type of a parameter-menu entry: angle or number with the flag 1,
// distance with 0.
void engineSetParameterType(EngineContext* workspace, int menu, int position, int angleFlag);

// Converts the lengths of the line between the workspace's units and
// millimetres when asked (convert set): 0 or 1 converted (the text in place),
// 2 inconsistent dimensions (with the names of the two quantities), 3
// functions that cannot be converted, 4 variables without a type, 5 invalid
// syntax.
int engineConvertExpressionUnits(EngineContext* workspace, EngineView* view, int convert, std::string* text,
                                 std::string* firstName, std::string* secondName);

// The reference the next item made on the layer will bear, "(<section
// path>,<n>)"; false (the text emptied) when the layer has no section, or
// for a part.
bool engineNextItemReference(EngineContext* workspace, EngineView* view, int layer, int part, int forPart,
                             std::string* text);
// The part ordinal that every item reference of the line names; -1 when
// they name different parts or none.
int32_t enginePartOfCommand(EngineContext* workspace, const std::string& line);
// The part ordinal in which the line would make its item; 0 without parts.
int32_t enginePartOfReference(EngineContext* workspace, EngineView* view, const std::string& line);

// The class of a line type (2: a type without a point size).
int engineLineTypeClass(int lineType);

// 1 when the engine's list of parts changed.
int engineGetPartsChangedFlag();

}  // namespace engine
