#pragma once
// CCanvasToolMgr: the tool manager of canvas views. A canvas view offers the
// tools of a design view, so every command id goes to the design tool
// manager's table; the class exists so that a canvas view's tools can be
// told from a design view's.
#include "ui/tools/des_tool_mgr.h"

class CCanvasToolMgr : public CDesToolMgr {
 public:
  explicit CCanvasToolMgr(CCadView* view) : CDesToolMgr(view) {}
  // The design tool manager's tool for the command id, or null.
  CTool* CreateTool(int commandId) override;
};
