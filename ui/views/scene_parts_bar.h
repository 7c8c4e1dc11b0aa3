#pragma once
// The scene parts bar: the main frame's docking pane that lists the scene
// of one 3D view (not owned) in a scene parts tree. The pane owns its
// control window, which carries the tree. The 3D stage binds the bar to
// its view; the document, the view and the tools ask it to refill after
// the scene's contents change (Refresh) and to show the scene's selection
// again after they change it (SyncSelection). A hidden bar keeps its tree
// as it was and refills when it is shown. The control window is made when
// the bar is first shown or the window first asked for.
#include <memory>

#include "ui/controls/dockable_pane.h"
#include "ui/views/scene_parts_tree.h"

class CCadView;

namespace views {

class C3DView;

inline constexpr UINT kSceneTreeId = 1695;
inline constexpr UINT kSceneCtrlWndId = 194;
inline constexpr UINT kScenePartsBarIcon = 12917;

class C3DScenePartsCtrlWnd : public CWnd {
 public:
  C3DScenePartsCtrlWnd() = default;
  C3DScenePartsCtrlWnd(const C3DScenePartsCtrlWnd&) = delete;
  C3DScenePartsCtrlWnd& operator=(const C3DScenePartsCtrlWnd&) = delete;

  // Makes the tree 6 pixels in from every side; false when it cannot be made.
  bool CreateTree(CWnd* bar);
  C3DScenePartsTreeCtrl& Tree() { return tree_; }
  C3DView* GetView() const { return view_; }
  void SetView(C3DView* view) { view_ = view; }

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  C3DScenePartsTreeCtrl tree_;
  C3DView* view_ = nullptr;
};

class C3DScenePartsBar : public CTrvxDockablePane {
  DECLARE_DYNAMIC(C3DScenePartsBar)
 public:
  C3DScenePartsBar();
  ~C3DScenePartsBar() override;
  C3DScenePartsBar(const C3DScenePartsBar&) = delete;
  C3DScenePartsBar& operator=(const C3DScenePartsBar&) = delete;

  HICON GetCaptionIcon() override;
  // Binds the bar to the view (null: none, the tree emptied) and refills the
  // tree when the bar is visible or force is set (the tree made first then).
  void SetView(C3DView* view, bool force);
  // Refills from the bound view when visible.
  void Refresh();
  // The tree shows the scene's selection again (position: the design just
  // selected, 0 none); only while visible.
  void SyncSelection(int position);
  // The view goes away: the bar forgets it when it is bound to it.
  void OnViewDestroyed(C3DView* view);
  // The control window over the pane; the tree inside it with a margin m of
  // 6 pixels at 96 DPI: m from the sides and the bottom, 4m from the top.
  void LayoutControls();
  void AdjustLayout();
  // Shown after being hidden: refilled from the bound view.
  void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate) override;

  C3DView* GetView() const { return view_; }
  // The control window, made on the first call; null when it could not be
  // made.
  C3DScenePartsCtrlWnd* GetControlWindow();

 protected:
  void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Makes the control window with its tree over the bar when it is not made
  // yet, bound to the bar's view; false when it cannot be made (the bar then
  // shows nothing).
  bool makeControlWindow();

  std::unique_ptr<C3DScenePartsCtrlWnd> window_;
  C3DView* view_ = nullptr;
  HICON icon_{};
};

// The scene parts bar of the main frames made after the call, bound by the
// 3D stage.
void InstallScenePartsBar();
// The bar of the window's main frame (the application's main window for
// null); null when that frame has none of this kind.
C3DScenePartsBar* FindScenePartsBar(CWnd* window);

}  // namespace views
