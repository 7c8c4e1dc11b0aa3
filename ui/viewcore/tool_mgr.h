#pragma once
// CToolMgr: every view owns one. It creates tools by command id, keeps the
// current tool and up to four held tools (one per level), suspends the tool
// under a newly selected one and resumes it when the new one has finished,
// and falls back to a default tool. Views reach it only through MToolMgr;
// subclasses supply CreateTool for their view kind.
#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/viewcore/tool.h"

class CCadView;

class CToolMgr {
 public:
  explicit CToolMgr(CCadView* view) : view_(view) {}
  virtual ~CToolMgr();
  CToolMgr(const CToolMgr&) = delete;
  CToolMgr& operator=(const CToolMgr&) = delete;

  virtual CTool* GetCurrentTool() { return current_; }
  virtual void SetCurrentTool(CTool* tool) { current_ = tool; }
  // A new, not yet started tool for the command id, or null.
  virtual CTool* CreateTool(int commandId) = 0;

  void SelectTool(int commandId, int checkFlag);
  // Drops a finished current tool and resumes what lies below: 1, 2 or 4.
  int ResumeAfterFinished();
  CTool* GetOrCreateTool(int commandId);
  int GetCurrentToolId();
  void ReleaseTools();

  void SetView(CCadView* view) { view_ = view; }
  CCadView* GetView() const { return view_; }
  void SetDefaultToolId(int id) { defaultToolId_ = id; }
  int GetDefaultToolId() const { return defaultToolId_; }
  int GetToolFlag() const { return toolFlag_; }
  void SetToolFlag(int value) { toolFlag_ = value; }
  CTool* GetHeldTool(int place) const { return held_[static_cast<size_t>(place)]; }
  int GetSavedSnapMode(int place) const { return savedSnapModes_[static_cast<size_t>(place)]; }

 private:
  void DropHeldTool(size_t place);
  void DropFinishedTool(size_t place);
  void TakeOverSavedLayer(CTool* tool);
  // After the cutting, cross-section and run-standard tools: whether the
  // default tool follows (a 3D view whose workspace has a scene mode and
  // whose eleventh 3D display switch is set) rather than the view-angle tool.
  bool ReturnsToDefaultAfter3DTool();
  void EndToolsAbove(CTool* tool, bool created);

 protected:
  CCadView* view_ = nullptr;
  CTool* current_ = nullptr;
  std::array<CTool*, 4> held_{};
  std::array<int32_t, 4> savedSnapModes_{};
  int32_t toolFlag_ = 0;
  int32_t defaultToolId_ = kNullToolId;
};
