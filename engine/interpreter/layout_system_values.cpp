// Layout values of the system-value instruction.
#include "engine/interpreter/layout_system_values.h"

#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/design_extents.h"
#include "engine/layouts/layout_costs.h"
#include "engine/layouts/layout_entries.h"
#include "engine/layouts/layout_record.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

enum Selector : int {
  kShtSizeX = 103,  // SHTSIZEX
  kShtSizeY = 104,  // SHTSIZEY
  kCutSizeX = 107,  // CUTSIZEX, CUTSIZEY: the design's box
  kCutSizeY = 108,
  kTrimLeft = 143,  // SHTTRIML, SHTTRIMR, SHTTRIMT, SHTTRIMB
  kTrimBottom = 146,
  kSheetLeft = 200,   // SHTLEFTX, SHTLOWERY
  kSheetLower = 201,
  kMarginLeft = 202,  // SHTMARL, SHTMARR, SHTMART, SHTMARB
  kMarginBottom = 205,
  kRunValue = 115,
  kNupValue = 118,  // NUP
  kMkrtValue = 119,  // MKRT
  kMkrtaValue = 120,  // MKRTA
  kRunTimeValue = 140,
  kAreaNet = 206,        // AREAN: the net area, bridged holes not taken off
  kAreaBridgedHoles = 207,  // AREANH: the area of the bridged holes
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

// The box of the workspace's ":SHEET" section and of its main layer ":L1"
// (void when either is missing or empty).
struct SheetBoxes {
  BoundingBox sheet = emptyBox();
  BoundingBox design = emptyBox();
};

BoundingBox sectionBox(EngineContext* workspace, const char* path) {
  ItemTreeNode* section = workspace->root ? lookupSection(workspace, workspace->root, path) : nullptr;
  return section ? section->box : emptyBox();
}

SheetBoxes sheetBoxes(EngineContext* workspace) {
  return {sectionBox(workspace, ":SHEET"), sectionBox(workspace, ":L1")};
}

// The distances from the design's box to the sheet's edges (left, right,
// top, bottom) and the sheet's lower left corner; 0 when the design box is
// empty.
float sheetPlacement(const SheetBoxes& b, int selector) {
  if (boxIsVoid(b.design) || boxIsVoid(b.sheet)) return 0.0f;
  switch (selector) {
    case kTrimLeft: return b.design.xmin - b.sheet.xmin;
    case kTrimLeft + 1: return b.sheet.xmax - b.design.xmax;
    case kTrimLeft + 2: return b.sheet.ymax - b.design.ymax;
    case kTrimBottom: return b.design.ymin - b.sheet.ymin;
    case kSheetLeft: return b.sheet.xmin;
    default: return b.sheet.ymin;
  }
}

// The sheet margins as they are stored: STDR.P<p>.MARL .. MARB of a layout
// part, else LAY.SHT1.LEFT .. BOTTOM; 0 when not defined.
float sheetMargin(EngineContext* workspace, int part, int selector) {
  static constexpr const char* kPartNames[] = {"MARL", "MARR", "MART", "MARB"};
  static constexpr const char* kSheetNames[] = {"LEFT", "RIGHT", "TOP", "BOTTOM"};
  const size_t k = static_cast<size_t>(selector - kMarginLeft);
  const std::string name = part ? "STDR.P" + std::to_string(part) + "." + kPartNames[k]
                                : std::string("LAY.SHT1.") + kSheetNames[k];
  EngineStatus& status = engineStatus();
  const platform::StatusWord kept = status.statusCode;
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) != 1)
    value = 0.0f;
  status.statusCode = kept;
  return value;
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
    case kAreaNet:
    case kAreaBridgedHoles:
      if (workspace)
        *value = designExtentValue(workspace, selector == kAreaNet ? kExtentLoopNetArea : kExtentBridgedHoleArea,
                                   nullptr);
      return true;
    case kShtSizeX:
    case kShtSizeY:
      if (workspace) *value = sheetSide(workspace, selector == kShtSizeY) / unit;
      return true;
    case kCutSizeX:
    case kCutSizeY:
    case kTrimLeft:
    case kTrimLeft + 1:
    case kTrimLeft + 2:
    case kTrimBottom:
    case kSheetLeft:
    case kSheetLower: {
      // A layout part's design box is its own, which this edition does
      // not give here.
      if (!workspace) return true;
      if (currentLayoutPart(workspace)) return false;
      const SheetBoxes boxes = sheetBoxes(workspace);
      if (selector == kCutSizeX || selector == kCutSizeY) {
        if (!boxIsVoid(boxes.design))
          *value = selector == kCutSizeX ? boxes.design.xmax - boxes.design.xmin
                                         : boxes.design.ymax - boxes.design.ymin;
      } else {
        *value = sheetPlacement(boxes, selector);
      }
      *value /= unit;
      return true;
    }
    case kMarginLeft:
    case kMarginLeft + 1:
    case kMarginLeft + 2:
    case kMarginBottom:
      if (workspace) *value = sheetMargin(workspace, currentLayoutPart(workspace), selector);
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
