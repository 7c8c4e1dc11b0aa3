// Nest records and the mirrored layout variables.
#include "engine/base/engine_status.h"
#include "engine/layouts/nest_records.h"

#include <string>

#include "engine/context/workspace.h"
#include "engine/layouts/layout_record.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

VariableStore* storeOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

bool readNumber(EngineContext* workspace, const std::string& name, float& value) {
  return getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
}

int whole(float value) {
  return static_cast<int>(value + 0.5f);
}

// Swaps two numbers when both exist; true when they did.
bool swapNumbers(EngineContext* workspace, const std::string& a, const std::string& b, float* oldA,
                 float* oldB) {
  float x = 0.0f;
  float y = 0.0f;
  if (!readNumber(workspace, a, x) || !readNumber(workspace, b, y)) return false;
  (void)setNumberVariable(storeOf(workspace), engineStatus().statusCode, a, y);
  (void)setNumberVariable(storeOf(workspace), engineStatus().statusCode, b, x);
  if (oldA) *oldA = x;
  if (oldB) *oldB = y;
  return true;
}

void negate(EngineContext* workspace, const std::string& name) {
  float v = 0.0f;
  if (readNumber(workspace, name, v))
    (void)setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, -v);
}

// Swaps the limits x1 and x2 and moves the offset within them to the other
// side: old x1 + offset - old x2.
void mirrorLimits(EngineContext* workspace, const std::string& x1, const std::string& x2,
                  const std::string& offset) {
  float a = 0.0f;
  float b = 0.0f;
  if (!swapNumbers(workspace, x1, x2, &a, &b) || offset.empty()) return;
  float off = 0.0f;
  if (readNumber(workspace, offset, off))
    (void)setNumberVariable(storeOf(workspace), engineStatus().statusCode, offset, a + off - b);
}

void keep(EngineContext* workspace, bool recordUndo, const char* group) {
  if (recordUndo) saveUndoVariableByName(workspace, group);
}

// The offset, tool limits and undo of one stripping tool group ("FS.", "MS.").
void mirrorTool(EngineContext* workspace, bool recordUndo, const std::string& prefix) {
  float ho = 0.0f;
  if (!readNumber(workspace, prefix + "HO", ho)) return;
  keep(workspace, recordUndo, prefix.c_str());
  negate(workspace, prefix + "HO");
  (void)swapNumbers(workspace, prefix + "X1", prefix + "X2", nullptr, nullptr);
}

}  // namespace

void writeNestRecords(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  VariableStore* store = storeOf(workspace);
  if (layout->nests.empty()) {
    (void)deleteVariable(store, engineStatus().statusCode, "LAY.NEST.");
    return;
  }
  (void)defineVariable(store, engineStatus().statusCode, "LAY.");
  (void)defineVariable(store, engineStatus().statusCode, "LAY.NEST.");
  int n = 0;
  for (const NestRecord& nest : layout->nests) {
    ++n;
    const std::string group = "LAY.NEST.N" + std::to_string(n) + ".";
    (void)defineVariable(store, engineStatus().statusCode, group);
    (void)setStringVariable(store, engineStatus().statusCode, group + "FILE1$",
                            nest.first ? nest.first->filePath : std::string());
    (void)setStringVariable(store, engineStatus().statusCode, group + "FILE2$",
                            nest.second ? nest.second->filePath : std::string());
    (void)setIntVariable(store, engineStatus().statusCode, group + "REV1", nest.firstReversed ? 1 : 0);
    (void)setIntVariable(store, engineStatus().statusCode, group + "REV2", nest.secondReversed ? 1 : 0);
    (void)setNumberVariable(store, engineStatus().statusCode, group + "XOFF", nest.xOffset);
  }
  (void)setIntVariable(store, engineStatus().statusCode, "LAY.NEST.NNESTS", n);
}

void mirrorLayoutVariables(EngineContext* workspace, bool recordUndo) {
  if (!workspace) return;
  VariableStore* store = storeOf(workspace);
  keep(workspace, recordUndo, "LAY.");
  float count = 0.0f;
  if (readNumber(workspace, "LAY.N1UPS", count)) {
    for (int f = 1; f <= whole(count); ++f) {
      const std::string group = "LAY.FIL" + std::to_string(f) + ".";
      float flip = 0.0f;
      const bool flipped = readNumber(workspace, group + "FLIP", flip);
      if (!flipped) (void)defineVariable(store, engineStatus().statusCode, group);
      (void)setIntVariable(store, engineStatus().statusCode, group + "FLIP", flipped ? 1 - whole(flip) : 1);
      (void)deleteVariable(store, engineStatus().statusCode, group + "NEST.");
    }
  }
  (void)swapNumbers(workspace, "LAY.SHT1.LEFT", "LAY.SHT1.RIGHT", nullptr, nullptr);
  float nests = 0.0f;
  if (readNumber(workspace, "LAY.NEST.NNESTS", nests))
    for (int n = 1; n <= whole(nests); ++n) negate(workspace, "LAY.NEST.N" + std::to_string(n) + ".XOFF");
  keep(workspace, recordUndo, "STRIP.");
  (void)swapNumbers(workspace, "STRIP.LEFT", "STRIP.RIGHT", nullptr, nullptr);
  if (isVariableDefined(store, engineStatus().statusCode, "DIE.")) {
    keep(workspace, recordUndo, "DIE.");
    negate(workspace, "DIE.HO");
    mirrorLimits(workspace, "DIE.X1", "DIE.X2", "DIE.XOFF");
  }
  mirrorTool(workspace, recordUndo, "FS.");
  mirrorTool(workspace, recordUndo, "MS.");
  if (isVariableDefined(store, engineStatus().statusCode, "MSTRP.")) {
    keep(workspace, recordUndo, "MSTRP.");
    mirrorLimits(workspace, "MSTRP.X1", "MSTRP.X2", "MSTRP.XOFF");
  }
  if (isVariableDefined(store, engineStatus().statusCode, "FSTR.")) {
    keep(workspace, recordUndo, "FSTR.");
    std::string p1;
    std::string p2;
    if (getStringVariableStd(store, engineStatus().statusCode, "FSTR.WTYP.P1$", p1) == 1 &&
        getStringVariableStd(store, engineStatus().statusCode, "FSTR.WTYP.P2$", p2) == 1) {
      (void)setStringVariable(store, engineStatus().statusCode, "FSTR.WTYP.P1$", p2);
      (void)setStringVariable(store, engineStatus().statusCode, "FSTR.WTYP.P2$", p1);
    }
    mirrorLimits(workspace, "FSTR.WOOD.X1", "FSTR.WOOD.X2", "FSTR.WOOD.XOFF");
  }
}

}  // namespace engine
