#pragma once
// The mate-area tools of the 3D view. Designs carry mate areas, drawn
// areas of a panel that name where another design (or another panel) is to
// be attached:
//   25876 the mate tool connects a mate area with its partner, or, when the
//         partner is not found by itself, with a target area clicked next;
//   25877 the unmate tool disconnects a mated area;
//   25941 the delete-mate tool deletes a mate with the mates connected to
//         it, in 3D and in the linked flat designs.
// The engine does the work and answers status codes, which the tools show
// in the message pane; each connection, disconnection or deletion is one
// undo step of the scene. None of the tools finishes by itself.
#include <string>

#include "frontend/linked_design_entries.h"
#include "ui/app/coord_values.h"
#include "ui/tools/drag_tool.h"

namespace views {

inline constexpr int k3DGlueFacesToolId = 25876;
inline constexpr int k3DUnglueFacesToolId = 25877;
inline constexpr int k3DDeleteMateToolId = 25941;

// The string of a mate status code (0 for an empty message).
UINT MateMessageStringId(int code);
// The delete-mate tool's cursor and message of a hover code.
UINT DeleteMateCursorForCode(int code);
UINT DeleteMateStringForCode(int code);

// Shared by the three tools: the start (scene pick and selection cleared,
// mate-tool mode 1), the pick point and the snap flags.
class C3DMateAreaTool : public CDragTool {
 public:
  int GetLevel() override { return 0; }
  void ShowControls(int) override {}
  int Start(CCadView* view) override;
  int GetSnapFlags() override;
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  virtual void SetStep(int step);
  virtual void ShowPrompt() = 0;
  void UpdateStatusText() override { ShowPrompt(); }
  int Step() const { return step_; }

 protected:
  // The pick: the view under the cursor (the tool's own before the first
  // move), the point in its pixels and the snap tolerance.
  CCadView* pickView() const;
  CPoint pickPoint() const;
  float tolerance() const;
  void setMessage(const std::string& text);
  void notifyChanged();
  void redrawNow();

  int step_ = 0;
};

class C3DGlueFacesTool : public C3DMateAreaTool {
 public:
  ~C3DGlueFacesTool() override;
  int GetCommandId() override { return k3DGlueFacesToolId; }
  int IsFinished() override { return 0; }
  int IsDragging() const { return step_ < 2; }
  void Refresh() override;
  void ShowPrompt() override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  // Each mouse move: the hover of the area under the cursor.
  virtual void TrackDrag();
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void AfterSnap() override;
  virtual int PickMateArea();
  virtual void ShowMateMessage(int code);
  int HoverCode() const { return hoverCode_; }

 private:
  int hoverCode_ = 0;
  CCoord lastTracked_{0.0f, 0.0f};
};

class C3DUnglueFacesTool : public C3DMateAreaTool {
 public:
  ~C3DUnglueFacesTool() override;
  int GetCommandId() override { return k3DUnglueFacesToolId; }
  int IsFinished() override { return step_ == 1 ? 1 : 0; }
  int IsDragging() const { return 0; }
  void Refresh() override;
  void ShowPrompt() override;
  void AfterSnap() override;
};

class C3DDeleteMateTool : public C3DUnglueFacesTool {
 public:
  ~C3DDeleteMateTool() override;
  int GetCommandId() override { return k3DDeleteMateToolId; }
  int IsDragging() const { return 1; }
  void Refresh() override;
  void ShowControls(int show) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  virtual void TrackDrag();
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void AfterSnap() override;
  const engine::LinkedDesignList& LinkedDesigns() const { return linked_; }

 private:
  bool sceneHasAnimation() const;
  CCoord lastTracked_{0.0f, 0.0f};
  engine::LinkedDesignList linked_;
  int cursorId_ = 0;
};

}  // namespace views
