// Layout values of the system-value instruction.
#include "engine/interpreter/layout_system_values.h"

#include "engine/base/bounding_box.h"
#include "engine/context/workspace.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/layout_costs.h"
#include "engine/layouts/layout_entries.h"
#include "engine/layouts/layout_record.h"

namespace engine {

namespace {

enum Selector : int {
  kShtSizeX = 103,  // SHTSIZEX
  kShtSizeY = 104,  // SHTSIZEY
  kRunValue = 115,
  kNupValue = 118,  // NUP
  kMkrtValue = 119,  // MKRT
  kMkrtaValue = 120,  // MKRTA
  kRunTimeValue = 140,
};

// The current canvas part when it is a layout part, else 0.
int currentLayoutPart(EngineContext* workspace) {
  const int part = getCurrentPart(workspace);
  return part > 0 && getPartType(workspace, part) == 4 ? part : 0;
}

// The sheet's width or height: a layout part's "EDGE" box, else the box of
// the workspace's ":SHEET" section; 0 without either.
float sheetSide(EngineContext* workspace, bool height) {
  float w = 0.0f;
  float h = 0.0f;
  if (const int part = currentLayoutPart(workspace)) {
    BoundingBox box;
    if (getPartEdgeBox(workspace, part, &box) != 0 && !boxIsVoid(box)) {
      w = box.xmax - box.xmin;
      h = box.ymax - box.ymin;
    }
  } else {
    (void)getSheetSize(workspace, &w, &h);
  }
  return height ? h : w;
}

// The run figures: of the cost record being evaluated, else the layout's
// run; 0 without a layout record.
float runFigure(EngineContext* workspace, int selector) {
  const LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return 0.0f;
  const CostCentre* record = layout->costRecord;
  if (!record) return selector == kRunValue ? static_cast<float>(layout->run) : 0.0f;
  const float sheets = static_cast<float>(record->sheets);
  switch (selector) {
    case kRunValue: return sheets;
    case kMkrtValue: return record->value(kMakeReadyTime);
    case kMkrtaValue: return record->value(kAddedMakeReadyTime);
    default: {
      const float speed = record->value(kRunSpeed);
      return speed > 0.0f ? sheets / speed : 0.0f;
    }
  }
}

}  // namespace

bool layoutSystemValue(EngineContext* workspace, int selector, float* value) {
  *value = 0.0f;
  const float unit = workspace && workspace->unitFactor != 0.0f ? workspace->unitFactor : 1.0f;
  switch (selector) {
    case kShtSizeX:
    case kShtSizeY:
      if (workspace) *value = sheetSide(workspace, selector == kShtSizeY) / unit;
      return true;
    case kNupValue:
      // A layout part counts its own placements, which this edition does
      // not give here.
      if (workspace && currentLayoutPart(workspace)) return false;
      *value = static_cast<float>(countLayoutEntries(workspace));
      return true;
    case kRunValue:
    case kMkrtValue:
    case kMkrtaValue:
    case kRunTimeValue:
      *value = runFigure(workspace, selector);
      return true;
    default:
      return false;
  }
}

}  // namespace engine
