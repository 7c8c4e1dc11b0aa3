/*
 * Turns a command id into a tool through one switch. Each matching call allocates with new and
 * nothing here keeps the pointer, so releasing the tool falls to whoever receives it.
 */
#include "ui/tools/des_tool_mgr.h"

#include "ui/tools/dimension_tools.h"
#include "ui/tools/measure_tool.h"
#include "ui/tools/pan_zoom_tools.h"

CTool* CDesToolMgr::CreateTool(int commandId) {
  switch (commandId) {
    case 25521: return new CZoomRect();
    case 25569: return new CNullTool();
    case 25584: return new CMakeZoomWindow();
    case 25597: return new CExtendTool();
    case 25603: return new CMeasureTool();
    case 25613: return new CAdjustDimAlignTool();
    case 25614: return new CChangeDimTextPosTool();
    case 25670: return new CRestartCurTool();
    case 25865: return new CZoomCenterPoint();
    case 25866: return new CPanZoomTool();
    default: return nullptr;
  }
}
