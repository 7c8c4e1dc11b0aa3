#pragma once
// The canvas control bar: the docking pane of the main frame that shows,
// for the active canvas view, the parts tree of the canvas. The pane
// (CCanvasControlBar) owns one control window (CCanvasControlWnd), made
// when the pane is first shown or its window first asked for, which holds
// the parts tree and lays it out over the pane's client area. The bar is
// bound to one canvas view at a time (not owned): the canvas stage binds it
// when it becomes the frame's stage, and the view unbinds it as it is
// destroyed.
#include <memory>

#include "ui/controls/dockable_pane.h"
#include "ui/views/parts_tree_ctrl.h"

namespace views {

class CCanvasView;

inline constexpr UINT kPartsTreeId = 1695;
inline constexpr UINT kCanvasControlWndId = 194;
inline constexpr UINT kCanvasControlBarIcon = 12917;

class CCanvasControlWnd : public CWnd {
 public:
  CCanvasControlWnd() = default;
  CCanvasControlWnd(const CCanvasControlWnd&) = delete;
  CCanvasControlWnd& operator=(const CCanvasControlWnd&) = delete;

  // Makes the parts tree inset in the window's client area; false when it
  // cannot be made.
  [[nodiscard]] bool CreateControls();
  // Lays the window out, empties the tree and, with a view, builds it from
  // the view's canvas and restores the view's expanded nodes.
  void FillControlWindow(CCanvasView* view);
  // Fills the pane's client area; the tree fills the window from 4 margins
  // below its top to one margin above its bottom, one margin in at the sides.
  void LayoutControlWindow(CWnd* pane);
  CPartsTreeCtrl& Tree() { return tree_; }
  CCanvasView* GetView() const { return view_; }
  void SetView(CCanvasView* view) { view_ = view; }

 protected:
  void OnTreeSelChanged(NMHDR* header, LRESULT* result);
  // The window's face in the system's button colour.
  BOOL OnEraseBkgnd(CDC* dc);
  // Begins and ends a paint, which erases the background between the controls.
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  int margin() const;

  CPartsTreeCtrl tree_;
  CCanvasView* view_ = nullptr;
};

class CCanvasControlBar : public CTrvxDockablePane {
  DECLARE_DYNAMIC(CCanvasControlBar)
 public:
  CCanvasControlBar();
  ~CCanvasControlBar() override;
  CCanvasControlBar(const CCanvasControlBar&) = delete;
  CCanvasControlBar& operator=(const CCanvasControlBar&) = delete;

  HICON GetCaptionIcon() override;
  // Binds the bar to the view (null: none) and fills the window from it;
  // without a view the tree is emptied. Before the window is made the view
  // is kept, and the window is filled from it when made.
  void AttachView(CCanvasView* view);
  // Unbinds the view when the bar shows it and empties the tree.
  void DetachView(CCanvasView* view);
  // Brings the tree up to date with the bound view's canvas.
  void RefreshTree();
  // Selects the node of the part with the ordinal (0: the canvas).
  void SelectPart(int ordinal);
  void AdjustLayout();

  CCanvasView* GetView() const { return view_; }
  // The control window, made on the first call (filled from the bound
  // view); null when it could not be made.
  CCanvasControlWnd* GetControlWindow();
  // Shown: the control window made first when it is not made yet.
  void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate) override;

 protected:
  int OnCreate(CREATESTRUCT* cs);
  void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Makes the control window over the pane when it is not made yet; false
  // when it cannot be made (the pane then shows nothing).
  bool makeControlWindow();

  std::unique_ptr<CCanvasControlWnd> window_;
  CCanvasView* view_ = nullptr;
  HICON icon_{};
};

// The canvas control bar of the main frames made after the call.
void InstallCanvasControlBar();
// The canvas control bar of the window's main frame (the application's main
// window when the window has none, or for null); null when that frame has
// no bar of this kind.
CCanvasControlBar* FindCanvasControlBar(CWnd* window);

}  // namespace views
