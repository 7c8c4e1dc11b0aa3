#pragma once
// Reading and writing the parts of a drawing-defaults block as a workspace's
// "PDEF." variables, and copying parts into and out of the workspace's own
// block (engine/context/drawing_defaults.h).
//
// Readers answer 1 when the part was read, 0 when the workspace is null or a
// required variable is missing; the part is then partly filled and the caller
// discards it. Writers define the part's group and set every variable of the
// part, optional ones included. A null workspace makes writers and copies do
// nothing. All of it runs on the user-interface thread.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/context/drawing_defaults.h"

namespace engine {

struct EngineContext;

int getArrowDefaults(EngineContext* workspace, PdefArrow& out);
int getGeometryDefaults(EngineContext* workspace, PdefGeometry& out);
int getDimensionDefaults(EngineContext* workspace, PdefDimension& out);
int getTextDefaults(EngineContext* workspace, PdefText& out);
int getGraphicDefaults(EngineContext* workspace, PdefGraphic& out);
int getHatchDefaults(EngineContext* workspace, PdefHatch& out);
int getLineLabelDefaults(EngineContext* workspace, PdefLineLabel& out);
int getMateDefaults(EngineContext* workspace, PdefMate& out);

void setArrowDefaults(EngineContext* workspace, const PdefArrow& part);
void setGeometryDefaults(EngineContext* workspace, const PdefGeometry& part);
void setDimensionDefaults(EngineContext* workspace, const PdefDimension& part);
void setTextDefaults(EngineContext* workspace, const PdefText& part);
void setGraphicDefaults(EngineContext* workspace, const PdefGraphic& part);
void setHatchDefaults(EngineContext* workspace, const PdefHatch& part);
void setLineLabelDefaults(EngineContext* workspace, const PdefLineLabel& part);
void setMateDefaults(EngineContext* workspace, const PdefMate& part);

// Reads "<prefix>DFCLR" (1 when missing) and "<prefix>CLR0" .. "<prefix>CLR3"
// (each 0 when missing) into colours; answers the switch when all four
// components exist, else 1.
int readColourVariables(EngineContext* workspace, std::string_view prefix, std::array<int32_t, 4>& colours);

// The rounding rule of dimension defaults: with format letter "S" the
// rounding value becomes 20 in twentieths mode; otherwise 20 becomes 0 and
// any other positive value 16.
void applyDimensionRounding(PdefDimension& part);

// Copies of the workspace's own block.
void copyWorkspaceDimensionDefaults(EngineContext* workspace, PdefDimension& out);
void copyWorkspaceTextDefaults(EngineContext* workspace, PdefText& out);
void storeWorkspaceArrowDefaults(EngineContext* workspace, const PdefArrow& part);
void storeWorkspaceGeometryDefaults(EngineContext* workspace, const PdefGeometry& part);
void storeWorkspaceGraphicDefaults(EngineContext* workspace, const PdefGraphic& part);
void storeWorkspaceHatchDefaults(EngineContext* workspace, const PdefHatch& part);
void storeWorkspaceLineLabelDefaults(EngineContext* workspace, const PdefLineLabel& part);
void storeWorkspaceMateDefaults(EngineContext* workspace, const PdefMate& part);
void storeWorkspaceUnnamedPart(EngineContext* workspace, const std::array<uint8_t, kUnnamedDefaultsSize>& part);
// Copy the part in and make the font it names (system font name, font name;
// added to the font table when missing, "NONE" for no font) the workspace's
// text font code, 20 when there is no font. True when the font table has an
// entry of that code; false for a null workspace.
bool storeWorkspaceDimensionDefaults(EngineContext* workspace, const PdefDimension& part);
bool storeWorkspaceTextDefaults(EngineContext* workspace, const PdefText& part);

}  // namespace engine

namespace engine {

struct BridgeSettings;

// A workspace's automatic-bridging settings as its "BRIF." variables, in the
// order of the 28-word record: widths, width limits, the rule (1 length and
// angle limits, 2 inset and counts), the on flag, the length and angle limits
// of rule 1, the inset values of rule 2. The reader answers 1 when the
// variables the rule needs exist (the fifth width, width limit, length and
// angle limit are optional), else 0; it starts from rule 1 and the flag on,
// zeroes slots 0-21 and leaves slots 22-27 as they were. The writer defines
// the group, removes the other rule's variables and sets the record's.
int getBridgingDefaults(EngineContext* workspace, BridgeSettings& record);
void setBridgingDefaults(EngineContext* workspace, const BridgeSettings& record);

}  // namespace engine
