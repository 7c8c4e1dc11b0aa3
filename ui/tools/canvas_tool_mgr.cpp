/*
 * Passes the command id on unchanged and returns whatever tool comes back.
 */
#include "ui/tools/canvas_tool_mgr.h"

CTool* CCanvasToolMgr::CreateTool(int commandId) { return CDesToolMgr::CreateTool(commandId); }
