/*
 * Fills a SheetSettings from a layout part's "STDR.P<n>." variables, with the drawn edge deciding
 * the size when there is one. Each variable read clears the shared status code afterwards, so a
 * missing variable leaves no error behind for the caller.
 */
#include "engine/layouts/sheet_settings.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/layout_parts.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

float member(EngineContext* workspace, int part, const char* name) {
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode,
                        "STDR.P" + std::to_string(part) + "." + name, value) != 1)
    value = 0.0f;
  engineStatus().statusCode.clear();
  return value;
}

}  // namespace

// The sheet is reset before the workspace and the part number are checked, so a null workspace or
// a part below 1 hands back defaults and not the old contents.
void getPartSheet(EngineContext* workspace, int part, SheetSettings* sheet) {
  if (!sheet) return;
  *sheet = SheetSettings{};
  if (!workspace || part < 1) return;
  sheet->left = member(workspace, part, "MARL");
  sheet->right = member(workspace, part, "MARR");
  sheet->top = member(workspace, part, "MART");
  sheet->bottom = member(workspace, part, "MARB");
  sheet->gutter = member(workspace, part, "GUTTER");
  // Style and bleed are read as floats and lose their fraction toward zero, so 1.9 gives 1.
  sheet->style = static_cast<int>(std::trunc(member(workspace, part, "SSTYLE")));
  sheet->bleed = static_cast<int>(std::trunc(member(workspace, part, "TBLEED")));
  if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode,
                           "STDR.P" + std::to_string(part) + ".DPRSN$", sheet->pressName) != 1)
    sheet->pressName.clear();
  engineStatus().statusCode.clear();
  BoundingBox box;
  if (getPartEdgeBox(workspace, part, &box) > 0) {
    sheet->width = box.xmax - box.xmin;
    sheet->height = box.ymax - box.ymin;
  } else {
    sheet->width = member(workspace, part, "SHEETW");
    sheet->height = member(workspace, part, "SHEETH");
  }
}

}  // namespace engine
