/*
 * Thin forwards between front-end callers and the drawing defaults of a workspace, which are held
 * in two places: as "PDEF." variables and as the drawingDefaults block. The Get and Set entries
 * move a record from and to the variables, the Copy and Store entries from and to the block, and
 * no entry carries values from one place to the other by itself. A caller that wants the block to
 * follow the variables reads with Get and passes the record on to Store. Small templates hold the
 * null checks and the call wrapping, so an entry need name just its part and its worker.
 */
#include "frontend/drawing_defaults_entries.h"

#include "engine/context/workspace.h"
#include "frontend/drawing_defaults_vars.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {

// The readers: forwards of a part's reader; 0 without a record to fill.
template <typename Part, typename Reader>
int readPart(EngineContext* workspace, Part* out, Reader reader) {
  // Only out is checked here; the readers themselves answer 0 for a null workspace. An answer of 0
  // can still leave the record partly filled, because the readers go on past a missing variable.
  return out ? reader(workspace, *out) : 0;
}

// A copy of a part of the workspace's own block.
template <typename Part>
void copyPart(EngineContext* workspace, Part* out, Part DrawingDefaultsBlock::*part) {
  // The member pointer picks the part, and as it shares the type Part with out, a record of
  // another part does not compile. With either pointer null, out is left as it was.
  if (workspace && out) *out = workspace->drawingDefaults.*part;
}

// A store, taking the engine's status afterwards.
template <typename Store>
auto storePart(EngineContext* workspace, Store store) {
  // The result type follows the store, so one helper serves the void stores and the two that
  // answer bool. The workspace is not tested here: the storeWorkspace functions do that
  // themselves.
  return callEntry(kLockedErrorCode, workspace, nullptr, store);
}

}  // namespace

int engineGetArrowDefaults(EngineContext* workspace, PdefArrow* out) { return readPart(workspace, out, getArrowDefaults); }
int engineGetDimensionDefaults(EngineContext* workspace, PdefDimension* out) {
  return readPart(workspace, out, getDimensionDefaults);
}
// The geometry values sit among the "PDEF.DIM." variables, beside those of the dimension part.
int engineGetGeometryDefaults(EngineContext* workspace, PdefGeometry* out) {
  return readPart(workspace, out, getGeometryDefaults);
}
// This read can also write: colour names that are too long are shortened in the variables
// themselves, see getGraphicDefaults.
int engineGetGraphicDefaults(EngineContext* workspace, PdefGraphic* out) {
  return readPart(workspace, out, getGraphicDefaults);
}
// With a workspace, the record is reset before the variables are read, so nothing it held
// survives, even when the answer is 0.
int engineGetHatchDefaults(EngineContext* workspace, PdefHatch* out) { return readPart(workspace, out, getHatchDefaults); }
int engineGetLineLabelDefaults(EngineContext* workspace, PdefLineLabel* out) {
  return readPart(workspace, out, getLineLabelDefaults);
}
int engineGetMateDefaults(EngineContext* workspace, PdefMate* out) { return readPart(workspace, out, getMateDefaults); }
int engineGetTextDefaults(EngineContext* workspace, PdefText* out) { return readPart(workspace, out, getTextDefaults); }

void engineSetArrowDefaults(EngineContext* workspace, const PdefArrow& part) { setArrowDefaults(workspace, part); }
void engineSetDimensionDefaults(EngineContext* workspace, const PdefDimension& part) {
  setDimensionDefaults(workspace, part);
}
void engineSetGeometryDefaults(EngineContext* workspace, const PdefGeometry& part) {
  setGeometryDefaults(workspace, part);
}
void engineSetGraphicDefaults(EngineContext* workspace, const PdefGraphic& part) { setGraphicDefaults(workspace, part); }
void engineSetHatchDefaults(EngineContext* workspace, const PdefHatch& part) { setHatchDefaults(workspace, part); }
void engineSetLineLabelDefaults(EngineContext* workspace, const PdefLineLabel& part) {
  setLineLabelDefaults(workspace, part);
}
void engineSetMateDefaults(EngineContext* workspace, const PdefMate& part) { setMateDefaults(workspace, part); }
void engineSetTextDefaults(EngineContext* workspace, const PdefText& part) { setTextDefaults(workspace, part); }

// Goes through callLockedEntry, unlike the copies made by copyPart: the worker first adjusts the
// rounding value in the workspace's own block, so it can change the workspace as well as out.
void engineCopyDimensionDefaults(EngineContext* workspace, PdefDimension* out) {
  if (!workspace || !out) return;
  callLockedEntry(workspace, [&] { copyWorkspaceDimensionDefaults(workspace, *out); });
}
void engineCopyTextDefaults(EngineContext* workspace, PdefText* out) {
  if (!workspace || !out) return;
  callLockedEntry(workspace, [&] { copyWorkspaceTextDefaults(workspace, *out); });
}
void engineCopyArrowDefaults(EngineContext* workspace, PdefArrow* out) {
  copyPart(workspace, out, &DrawingDefaultsBlock::arrow);
}
void engineCopyGeometryDefaults(EngineContext* workspace, PdefGeometry* out) {
  copyPart(workspace, out, &DrawingDefaultsBlock::geometry);
}
void engineCopyGraphicDefaults(EngineContext* workspace, PdefGraphic* out) {
  copyPart(workspace, out, &DrawingDefaultsBlock::graphic);
}
void engineCopyLineLabelDefaults(EngineContext* workspace, PdefLineLabel* out) {
  copyPart(workspace, out, &DrawingDefaultsBlock::lineLabel);
}
void engineCopyMateDefaults(EngineContext* workspace, PdefMate* out) {
  copyPart(workspace, out, &DrawingDefaultsBlock::mate);
}
PdefHatch* engineCopyHatchDefaults(EngineContext* workspace, PdefHatch* out) {
  copyPart(workspace, out, &DrawingDefaultsBlock::hatch);
  return out;
}
void engineCopyUnnamedPart(EngineContext* workspace, std::array<uint8_t, kUnnamedDefaultsSize>* out) {
  copyPart(workspace, out, &DrawingDefaultsBlock::unnamed);
}

void engineStoreArrowDefaults(EngineContext* workspace, const PdefArrow& part) {
  storePart(workspace, [&] { storeWorkspaceArrowDefaults(workspace, part); });
}
void engineStoreGeometryDefaults(EngineContext* workspace, const PdefGeometry& part) {
  storePart(workspace, [&] { storeWorkspaceGeometryDefaults(workspace, part); });
}
void engineStoreGraphicDefaults(EngineContext* workspace, const PdefGraphic& part) {
  storePart(workspace, [&] { storeWorkspaceGraphicDefaults(workspace, part); });
}
void engineStoreHatchDefaults(EngineContext* workspace, const PdefHatch& part) {
  storePart(workspace, [&] { storeWorkspaceHatchDefaults(workspace, part); });
}
void engineStoreLineLabelDefaults(EngineContext* workspace, const PdefLineLabel& part) {
  storePart(workspace, [&] { storeWorkspaceLineLabelDefaults(workspace, part); });
}
void engineStoreMateDefaults(EngineContext* workspace, const PdefMate& part) {
  storePart(workspace, [&] { storeWorkspaceMateDefaults(workspace, part); });
}
void engineStoreUnnamedPart(EngineContext* workspace, const std::array<uint8_t, kUnnamedDefaultsSize>& part) {
  storePart(workspace, [&] { storeWorkspaceUnnamedPart(workspace, part); });
}
// False does not mean that nothing was stored: with a workspace, the part and the font code are
// set before the font table is searched.
bool engineStoreDimensionDefaults(EngineContext* workspace, const PdefDimension& part) {
  return storePart(workspace, [&] { return storeWorkspaceDimensionDefaults(workspace, part); });
}
// Sets the same font code as the dimension store, so whichever of the two runs last decides it.
bool engineStoreTextDefaults(EngineContext* workspace, const PdefText& part) {
  return storePart(workspace, [&] { return storeWorkspaceTextDefaults(workspace, part); });
}

// The record itself stays with the caller and its other fields keep their values, so it can be
// filled or emptied again. Clearing alone may keep the string's memory; shrink_to_fit asks for it
// to be given back.
void engineFreeHatchRecord(PdefHatch* hatch) {
  if (!hatch) return;
  hatch->patternFile.clear();
  hatch->patternFile.shrink_to_fit();
}

}  // namespace engine
