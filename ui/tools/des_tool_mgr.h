#pragma once
// CDesToolMgr: the tool manager of design views (canvas views use the same
// table). It makes the navigation tools, the measure tool, the two
// dimension tools, the null tool and the restart tool by command id; any
// other id has no tool here.
#include "ui/viewcore/tool_mgr.h"

class CDesToolMgr : public CToolMgr {
 public:
  explicit CDesToolMgr(CCadView* view) : CToolMgr(view) {}
  // A new, not yet started tool for the command id, or null.
  CTool* CreateTool(int commandId) override;
};
