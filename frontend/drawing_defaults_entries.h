#pragma once
// Front-end entries of the drawing defaults of new items: the parts of a
// workspace's drawing-defaults block read from and written to its "PDEF."
// variables (frontend/drawing_defaults_vars.h), copied out of the block and
// stored into it. Readers answer 1 when the part was complete, 0 at the first
// missing required variable; a null workspace reads, writes, copies and
// stores nothing. Stores take the engine status into the last-error buffer.
#include <array>
#include <cstdint>

#include "engine/context/drawing_defaults.h"

namespace engine {

struct EngineContext;

int engineGetArrowDefaults(EngineContext* workspace, PdefArrow* out);
int engineGetDimensionDefaults(EngineContext* workspace, PdefDimension* out);
int engineGetGeometryDefaults(EngineContext* workspace, PdefGeometry* out);
int engineGetGraphicDefaults(EngineContext* workspace, PdefGraphic* out);
int engineGetHatchDefaults(EngineContext* workspace, PdefHatch* out);
int engineGetLineLabelDefaults(EngineContext* workspace, PdefLineLabel* out);
int engineGetMateDefaults(EngineContext* workspace, PdefMate* out);
int engineGetTextDefaults(EngineContext* workspace, PdefText* out);

void engineSetArrowDefaults(EngineContext* workspace, const PdefArrow& part);
void engineSetDimensionDefaults(EngineContext* workspace, const PdefDimension& part);
void engineSetGeometryDefaults(EngineContext* workspace, const PdefGeometry& part);
void engineSetGraphicDefaults(EngineContext* workspace, const PdefGraphic& part);
void engineSetHatchDefaults(EngineContext* workspace, const PdefHatch& part);
void engineSetLineLabelDefaults(EngineContext* workspace, const PdefLineLabel& part);
void engineSetMateDefaults(EngineContext* workspace, const PdefMate& part);
void engineSetTextDefaults(EngineContext* workspace, const PdefText& part);

// Copies of the workspace's own block; nothing for a null workspace.
void engineCopyDimensionDefaults(EngineContext* workspace, PdefDimension* out);
void engineCopyTextDefaults(EngineContext* workspace, PdefText* out);
void engineCopyArrowDefaults(EngineContext* workspace, PdefArrow* out);
void engineCopyGeometryDefaults(EngineContext* workspace, PdefGeometry* out);
void engineCopyGraphicDefaults(EngineContext* workspace, PdefGraphic* out);
void engineCopyLineLabelDefaults(EngineContext* workspace, PdefLineLabel* out);
void engineCopyMateDefaults(EngineContext* workspace, PdefMate* out);
// The hatch part through the hatch record's copy; answers out (unchanged for
// a null workspace).
PdefHatch* engineCopyHatchDefaults(EngineContext* workspace, PdefHatch* out);
void engineCopyUnnamedPart(EngineContext* workspace, std::array<uint8_t, kUnnamedDefaultsSize>* out);

void engineStoreArrowDefaults(EngineContext* workspace, const PdefArrow& part);
void engineStoreGeometryDefaults(EngineContext* workspace, const PdefGeometry& part);
void engineStoreGraphicDefaults(EngineContext* workspace, const PdefGraphic& part);
void engineStoreHatchDefaults(EngineContext* workspace, const PdefHatch& part);
void engineStoreLineLabelDefaults(EngineContext* workspace, const PdefLineLabel& part);
void engineStoreMateDefaults(EngineContext* workspace, const PdefMate& part);
void engineStoreUnnamedPart(EngineContext* workspace, const std::array<uint8_t, kUnnamedDefaultsSize>& part);
// Also makes the part's font the workspace's text font code; true when the
// font table has an entry of that code.
bool engineStoreDimensionDefaults(EngineContext* workspace, const PdefDimension& part);
bool engineStoreTextDefaults(EngineContext* workspace, const PdefText& part);

// Empties the owned parts of a hatch record (its pattern file text).
void engineFreeHatchRecord(PdefHatch* hatch);

}  // namespace engine
